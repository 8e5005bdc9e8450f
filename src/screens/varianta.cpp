#include "screens/varianta.hpp"

#include "calc/varianty.hpp"
#include "platform/console/console.hpp"
#include "platform/dos/messages.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "screens/vypocet.hpp"
#include "ui/dispatch.hpp"
#include "ui/menu.hpp"
#include "ui/okno.hpp"

namespace ratolin {

namespace {

okno varianta_okno = fullscreen_okno(1);
polozka varianta_polozky[kVariants];
menu varianta_menu;

}  // namespace

int selvarianta() {
  openokno(&varianta_okno);
  drawlogo();
  textcolor(7);

  for (int i = 0; i < kVariants; ++i) setpolozka(varianta_polozky[i], variants[i].text, variants[i].helptext);
  varianta_menu = menu{.items = varianta_polozky, .count = kVariants, .width = 30, .current = 1, .spacing = 0,
                       .showhelp = 1, .x = 29, .y = 12};

  while (vybermenu(&varianta_menu) == KEYENTER) {
    if (prepare_variant(varianta_menu.current) != 0) return chybimodul(&varianta_okno);
    beepklik();
    editvypocet();
  }
  closeokno(&varianta_okno);
  return 0;
}

}  // namespace ratolin
