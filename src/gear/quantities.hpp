// The thirteen quantities of a gear, in the order of the program's form, and
// the names every surface knows them by.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ratolin {

// Named as in the form; the order is the form's (and the report's).
enum class Quantity { m, ha, hf, h, ca, D, Da, Df, z, t, b, alfa, tb };
inline constexpr std::size_t kQuantities = 13;

struct QuantityName {
  const char* name;     // as the form names the variable
  const char* caption;  // in Czech (UTF-8)
  const char* unit;     // "mm", "1", "°"
};

inline constexpr std::array<QuantityName, kQuantities> kQuantityNames = {{
    {"m", "Modul ozubení", "mm"},
    {"ha", "Výška hlavy", "mm"},
    {"hf", "Výška paty", "mm"},
    {"h", "Výška zubu", "mm"},
    {"ca", "Hlavová vůle", "mm"},
    {"D", "Průměr roztečné kružnice", "mm"},
    {"Da", "Průměr hlavové kružnice", "mm"},
    {"Df", "Průměr patní kružnice", "mm"},
    {"z", "Počet zubů", "1"},
    {"t", "Rozteč mezi zuby", "mm"},
    {"b", "Šířka zubu", "mm"},
    {"alfa", "Alfa", "°"},
    {"tb", "Základní (záběrová) rozteč", "mm"},
}};

constexpr std::size_t index_of(Quantity q) { return static_cast<std::size_t>(q); }
constexpr const char* name_of(Quantity q) { return kQuantityNames[index_of(q)].name; }

// The values of the thirteen, by index_of(Quantity).
using Values = std::array<double, kQuantities>;

// Two names are the same when they have the same length and agree letter by
// letter, ASCII letters in either case: a lower-case d is "D", but "D" is
// not "Da".
bool same_name(std::string_view a, std::string_view b);
// The quantity of that name by the rule above; false when there is none.
bool find_quantity(std::string_view name, Quantity* q);

// The same rule for a NUL-terminated name, without a search: the formulas
// ask for their variables by literal names many times a row, and inlined
// this folds to the slot.
constexpr int quantity_slot(const char* n) {
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  auto at = [](Quantity q) { return static_cast<int>(q); };
  if (n[0] == '\0') return -1;
  const char a = up(n[0]), b = up(n[1]);
  if (b == '\0') {
    switch (a) {
      case 'M': return at(Quantity::m);
      case 'H': return at(Quantity::h);
      case 'D': return at(Quantity::D);
      case 'Z': return at(Quantity::z);
      case 'T': return at(Quantity::t);
      case 'B': return at(Quantity::b);
      default: return -1;
    }
  }
  if (n[2] == '\0') {
    if (a == 'H' && b == 'A') return at(Quantity::ha);
    if (a == 'H' && b == 'F') return at(Quantity::hf);
    if (a == 'C' && b == 'A') return at(Quantity::ca);
    if (a == 'D' && b == 'A') return at(Quantity::Da);
    if (a == 'D' && b == 'F') return at(Quantity::Df);
    if (a == 'T' && b == 'B') return at(Quantity::tb);
    return -1;
  }
  if (a == 'A' && b == 'L' && up(n[2]) == 'F' && up(n[3]) == 'A' && n[4] == '\0') return at(Quantity::alfa);
  return -1;
}
// The quantity of exactly that name, letter case too.
bool find_quantity_exactly(std::string_view name, Quantity* q);

}  // namespace ratolin
