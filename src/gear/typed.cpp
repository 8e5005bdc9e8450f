#include "gear/typed.hpp"

#include <cmath>
#include <cstdlib>

#include "gear/numbers.hpp"
#include "gear/worded.hpp"

namespace ratolin {

double round_as_typed(double v) {
  // The scale is a float constant and the half a double: the rounding's exact arithmetic.
  constexpr float scale = 10000.0f;
  if (v >= 0) return std::floor(v * scale + 0.50001) / scale;
  return std::ceil(v * scale - 0.50001) / scale;
}

std::string typed_refusal(std::string_view text, const TypedRules& rules, double* value) {
  if (text.empty()) return "Chybí hodnota";
  if (text.size() > kTypedLengthMost) return "Příliš dlouhé číslo";
  std::string edit = " ";
  bool point = false;
  for (char c : text) {
    if (is_decimal_point(c)) {
      if (rules.integer) return "Hodnota musí být celé číslo";
      if (point) return "Neplatné číslo (číslice a nejvýše jedna desetinná tečka nebo čárka)";
      point = true;
      edit += '.';
    } else if (c >= '0' && c <= '9') {
      edit += c;
    } else {
      return "Neplatné číslo (číslice a nejvýše jedna desetinná tečka nebo čárka)";
    }
  }
  double v = std::strtod(edit.c_str(), nullptr);
  if (v > rules.max) return worded("Hodnota je větší než %s", {shown_number(round_as_typed(rules.max))});
  // As the editor stores it: the text with a blank behind, rounded.
  edit += ' ';
  v = std::strtod(edit.c_str(), nullptr);
  if (rules.nonzero && v == 0) return "Hodnota nesmí být nulová";
  v = round_as_typed(v);
  if (rules.nonzero && v == 0) return "Hodnota se na čtyři desetinná místa zaokrouhlí na 0";
  *value = v;
  return {};
}

}  // namespace ratolin
