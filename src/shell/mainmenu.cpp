#include "shell/mainmenu.hpp"

#include "platform/console/console.hpp"
#include "platform/console/cp852.hpp"
#include "platform/dos/messages.hpp"
#include "screens/moduly.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "ui/dispatch.hpp"
#include "ui/menu.hpp"
#include "video/vga.hpp"

namespace ratolin {

okno hlavniokno = fullscreen_okno(0);
sline statusline;

namespace {

polozka hlavni_polozky[3];
menu hlavni_menu;

}  // namespace

void mainmenu() {
  setpolozka(hlavni_polozky[0], "Informace o programu"_cp,
             "Základní informace o programu (důvod vzniku, autor, licence, ...)"_cp);
  setpolozka(hlavni_polozky[1], "Výpočet ozubení"_cp, "Výpočet ozubení dle Vámi zvolené varianty vstupních dat"_cp);
  setpolozka(hlavni_polozky[2], "Konec programu"_cp, "Ukončení programu a návrat do Dosu"_cp);
  hlavni_menu = menu{.items = hlavni_polozky, .count = 3, .width = 30, .current = 2, .spacing = 1, .showhelp = 1,
                     .x = 29, .y = 12};

  openokno(&hlavniokno);

  statusline = sline{.x = 3, .y = 24, .len = 76, .text = {}, .attr = 7};
  if (initsline(&statusline) == -1) {
    printchyba("Chyba při inicializaci statusline"_cp);
    beepchyba();
  }

  drawlogo();
  textcolor(7);

  bool running = true;
  if (drawmenu(&hlavni_menu) == -1) {
    running = false;
    printchyba("\nChyba při inicializaci menu"_cp);
    beepvarovani();
  }

  fadein(0);

  while (running && vybermenu(&hlavni_menu) == KEYENTER) {
    beepklik();
    switch (hlavni_menu.current) {
      case 1: showinfo(); break;
      case 2: running = selmodul() != -1; break;
      default: running = false; break;
    }
  }
}

}  // namespace ratolin
