#include "screens/moduly.hpp"

#include "calc/context.hpp"
#include "calc/rady.hpp"
#include "platform/console/console.hpp"
#include "platform/console/cp852.hpp"
#include "platform/dos/messages.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "screens/varianta.hpp"
#include "ui/dispatch.hpp"
#include "ui/menu.hpp"
#include "ui/okno.hpp"

namespace ratolin {

namespace {

okno modul_okno = fullscreen_okno(1);
polozka modul_polozky[3];
menu modul_menu;

}  // namespace

int selmodul() {
  openokno(&modul_okno);
  drawlogo();
  textcolor(7);

  setpolozka(modul_polozky[0], "Modul řady A"_cp, "Výpočet ozubení s možností výběru modulu řady A"_cp);
  setpolozka(modul_polozky[1], "Modul řady B"_cp, "Výpočet ozubení s možností výběru modulu řady B"_cp);
  setpolozka(modul_polozky[2], "Nestandardní modul"_cp,
             "Výpočet ozubení s možností definice nestandardního (vlastního) modulu"_cp);
  modul_menu = menu{.items = modul_polozky, .count = 3, .width = 30, .current = 1, .spacing = 1, .showhelp = 1,
                    .x = 29, .y = 12};

  while (vybermenu(&modul_menu) == KEYENTER) {
    policko* m = findpromenna("m");
    if (m == nullptr) return chybimodul(&modul_okno);
    beepklik();
    choose_series(m, modul_menu.current);
    selvarianta();
  }
  closeokno(&modul_okno);
  return 0;
}

}  // namespace ratolin
