#include "screens/varianta.hpp"

#include "calc/context.hpp"
#include "platform/console/console.hpp"
#include "platform/console/cp852.hpp"
#include "platform/dos/messages.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "screens/vypocet.hpp"
#include "ui/dispatch.hpp"
#include "ui/listfield.hpp"
#include "ui/menu.hpp"
#include "ui/okno.hpp"

namespace ratolin {

namespace {

struct Varianta {
  const char* text;
  const char* helptext;
  const char* first;  // the inputs, marked in this order
  const char* second;
};

const Varianta kVarianty[] = {
    {"z, m", "Výpočet s volitelným modulem a počtem zubů"_cp, "z", "m"},
    {"D, m", "Výpočet s volitelným modulem a průměrem roztečné kružnice"_cp, "m", "D"},
    {"Da, m", "Výpočet s volitelným modulem a průměrem hlavové kružnice"_cp, "m", "Da"},
    {"Df, m", "Výpočet s volitelným modulem a průměrem patní kružnice"_cp, "m", "Df"},
    {"D, z", "Výpočet s volitelným počtem zubů a průměrem roztečné kružnice"_cp, "z", "D"},
    {"Da, z", "Výpočet s volitelným počtem zubů a průměrem hlavové kružnice"_cp, "z", "Da"},
    {"Df, z", "Výpočet s volitelným počtem zubů a průměrem patní kružnice"_cp, "z", "Df"},
};
constexpr int kPocet = sizeof kVarianty / sizeof kVarianty[0];
constexpr int kPrvniBezModulu = 5;  // from this item on the module is computed

okno varianta_okno = fullscreen_okno(1);
polozka varianta_polozky[kPocet];
menu varianta_menu;

// A series module starts at 1.0 when the series has it, else at the series' first value.
void startmodul(policko* m) {
  if (m->table != nullptr) {
    m->typ = TYPLIST;
    m->value = m->table[indexof(m->table, 1.0, m->count)];
  } else {
    m->typ = TYPNUM;
    m->value = 1.0;
  }
}

}  // namespace

int selvarianta() {
  openokno(&varianta_okno);
  drawlogo();
  textcolor(7);

  for (int i = 0; i < kPocet; ++i) setpolozka(varianta_polozky[i], kVarianty[i].text, kVarianty[i].helptext);
  varianta_menu = menu{.items = varianta_polozky, .count = kPocet, .width = 30, .current = 1, .spacing = 0,
                       .showhelp = 1, .x = 29, .y = 12};

  while (vybermenu(&varianta_menu) == KEYENTER) {
    int item = varianta_menu.current;
    freeall();
    clearvysledky();
    policko* m = findpromenna("m");
    if (m == nullptr) return chybimodul(&varianta_okno);
    startmodul(m);
    beepklik();
    if (item >= kPrvniBezModulu) {
      m->value = 0.0;
      m->typ = TYPNUM;
    }
    fixpromenna(kVarianty[item - 1].first);
    fixpromenna(kVarianty[item - 1].second);
    editvypocet();
  }
  closeokno(&varianta_okno);
  return 0;
}

}  // namespace ratolin
