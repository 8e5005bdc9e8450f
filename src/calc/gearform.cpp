#include "calc/gearform.hpp"

#include <array>
#include <utility>

#include "calc/beyond.hpp"
#include "calc/routines.hpp"
#include "gear/indicators.hpp"
#include "gear/quantities.hpp"
#include "gear/typed.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/text.hpp"

namespace ratolin {

policko promenne[NPROMENNYCH] = {};
policko g_buttons[kButtons] = {};
policko hlaseni[kHlaseni] = {};
funkce tabfunkce[NPROMENNYCH] = {};

namespace {

// Where each variable stands on the screen; the names and help texts are the
// engine's quantities, the help text a caption with its unit.
struct Placing {
  std::int8_t x, y;
};
constexpr Placing kPlacings[NPROMENNYCH] = {
    {15, 12}, {15, 14}, {15, 16}, {15, 18}, {35, 18}, {35, 12}, {35, 14},
    {35, 16}, {55, 12}, {55, 14}, {55, 16}, {15, 20}, {55, 18},
};

template <std::size_t... I>
constexpr std::array<std::array<char, kHelptextSize>, sizeof...(I)> helptexts(std::index_sequence<I...>) {
  return {cp852_array<kHelptextSize>({kQuantityNames[I].caption, " [", kQuantityNames[I].unit, "]"})...};
}
constexpr auto kHelptexts = helptexts(std::make_index_sequence<NPROMENNYCH>{});

struct ButtonDef {
  const char* name;
  const char* popis;
  std::int8_t x, size;
  const char* helptext;
};

constexpr ButtonDef kButtonDefs[kButtons] = {
    {"svfl", " Uložení do souboru "_cp, 10, 20, "Uložení vypočítaných hodnot do souboru - vytvoření 'protokolu'"_cp},
    {"tisk", " Tisk "_cp, 30, 6, "Tisk protokolu na tiskárně"_cp},
    {"help", " Nápověda "_cp, 36, 10, "Základní informace o ozubení a jeho výpočtu"_cp},
};

// Where each indicator stands; the names and captions are the engine's.
struct IndicatorPlacing {
  std::int8_t x, y, size;
};
constexpr IndicatorPlacing kIndicatorPlacings[kHlaseni] = {{10, 22, 13}, {32, 22, 17}, {52, 22, 18}, {52, 20, 16}};

template <std::size_t... I>
constexpr std::array<std::array<char, kPopisSize>, sizeof...(I)> captions(std::index_sequence<I...>) {
  return {cp852_array<kPopisSize>({kIndicatorNames[I].caption})...};
}
constexpr auto kCaptions = captions(std::make_index_sequence<kHlaseni>{});

constexpr bool fits(const char* text, std::size_t size) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n < size;
}

constexpr bool texts_fit() {
  for (const auto& d : kQuantityNames)
    if (!fits(d.name, kNameSize) || !fits(d.name, kFunkceNameSize)) return false;
  for (const auto& d : kButtonDefs)
    if (!fits(d.name, kNameSize) || !fits(d.popis, kPopisSize) || !fits(d.helptext, kHelptextSize)) return false;
  for (const auto& d : kIndicatorNames)
    if (!fits(d.name, kNameSize) || !fits(d.ascii, kPopisSize)) return false;
  return true;
}
static_assert(texts_fit(), "a text of the gear form is longer than its member");

}  // namespace

void initfunkce() {
  for (int i = 0; i < NPROMENNYCH; ++i) {
    tabfunkce[i].routine = kFormRoutines[i];
    copy_text(tabfunkce[i].name, kQuantityNames[i].name);
  }
}

void initpolicka() {
  for (int i = 0; i < NPROMENNYCH; ++i) {
    policko& p = promenne[i];
    p.typ = TYPNUM;
    p.size = 12;
    p.x = kPlacings[i].x;
    p.y = kPlacings[i].y;
    copy_text(p.name, kQuantityNames[i].name);
    copy_text(p.helptext, kHelptexts[i].data());
    p.flags = flags_of(i == static_cast<int>(Quantity::z) ? kShowhelp | kInteger : kShowhelp);
    p.value = i == static_cast<int>(Quantity::m) ? 1.0 : 0.0;
    p.max = kFieldMax;
  }
  for (int i = 0; i < kButtons; ++i) {
    policko& p = g_buttons[i];
    const ButtonDef& d = kButtonDefs[i];
    p.typ = TYPBUTTON;
    p.size = d.size;
    p.x = d.x;
    p.y = 9;
    copy_text(p.popis, d.popis);
    copy_text(p.name, d.name);
    copy_text(p.helptext, d.helptext);
    p.flags = flags_of(kShowhelp | kInput);
  }
  for (int i = 0; i < kHlaseni; ++i) {
    policko& p = hlaseni[i];
    const IndicatorPlacing& d = kIndicatorPlacings[i];
    p.typ = TYPBUTTON;
    p.size = d.size;
    p.x = d.x;
    p.y = d.y;
    copy_text(p.popis, kCaptions[i].data());
    copy_text(p.popisascii, kIndicatorNames[i].ascii);
    copy_text(p.name, kIndicatorNames[i].name);
    p.flags = flags_of(kShowhelp);
  }
}

void reset_gear_form() {
  reset_form_beyond();
  for (policko& p : promenne) p = {};
  for (policko& p : g_buttons) p = {};
  for (policko& p : hlaseni) p = {};
  for (funkce& f : tabfunkce) f = {};
}

}  // namespace ratolin
