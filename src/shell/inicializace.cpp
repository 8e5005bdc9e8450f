#include "shell/inicializace.hpp"

#include <cstdlib>

#include "calc/context.hpp"
#include "calc/gearform.hpp"
#include "platform/console/console.hpp"
#include "platform/dos/flags.hpp"
#include "platform/dos/messages.hpp"
#include "ui/dispatch.hpp"
#include "shell/ratolin.hpp"
#include "video/font.hpp"
#include "video/image.hpp"
#include "video/textfile.hpp"
#include "video/vga.hpp"

namespace ratolin {

namespace {

int fail(const char* text) {
  printchyba(text);
  beepvarovani();
  return -1;
}

}  // namespace

int inicializace() {
  clrscr();
  blinkoff();
  setcursortype(NOCURSOR);

  dosprintf("\nRatolin v. %s - program pro vypocet ozubeni\n", kVersion);
  dosprintf("* Inicializace:\n");

  dosprintf("* Detekuji Operacni system ...");
  bool windows = false;
  if (kDosMajor < 3) {
    dosprintf(" Ms-Dos verze 2.X a nizsi !\n");
    dosprintf("\n! Program vyzaduje Dos 3.0 a vyssi ke svemu bezproblemovemu behu ...\n\n");
    dosprintf("- Stisknete cokoli pro ukonceni programu ...");
    beepvarovani();
    waitkey();
    return -1;
  }
  if (kDosMajor > 6 && std::getenv("windir") != nullptr) {
    dosprintf(
        "Windows95 !\n\n! Program byl spusten pod Windows 95 - to muze zpusobit nepredvidatelne chyby\n"
        "  pri vykonavani programu.");
    dosprintf(
        " Zaroven nebudou dostupne nektere funkce z duvodu\n  zamezeni pristupu k registrum VGA "
        "videokarty\n\n");
    if (!nowaits) beepvarovani();
    novga = 1;
    windows = true;
  } else {
    dosprintf(" Ms-Dos ... ok\n");
  }

  dosprintf("* Overuji volnou pamet ...");
  void* probe = std::malloc(64000);
  if (probe == nullptr) {
    dosprintf(
        " fail!\n- Neni dostatek pameti pro inicializaci programu...\n! Uvolnete prosim minimalne 164 KB "
        "pameti a zkuste to znovu ...\n");
    beepvarovani();
    return -1;
  }
  std::free(probe);
  dosprintf(" ok\n");

  if (novga) {
    vgaefekty = 0;
    if (!windows)
      dosprintf("\n! Program spusten v modu bez vga efektu, nektere funkce mohou byt nedostupne ...\n\n");
  } else {
    dosprintf("* Detekuji VGA adapter ...");
    if (detectvga() == -1) {
      printchyba(" fail!\n- Chyba pri detekci VGA karty");
      // The terminal shows no programmable colours: say how to go on.
      dosprintf("! Terminal neumi programovatelne barvy: spustte program s -novga,\n"
                "  nebo s RATOLIN_COLORS=256 (truecolor), umi-li terminal 256 barev\n");
      beepvarovani();
      return -1;
    }
    dosprintf(" ok\n");
    dosprintf("* Ukladam DAC registr ...");
    savedac();
    dosprintf(" ok\n");
  }

  if (!noczech) {
    dosprintf("* Alokuji pamet pro zavedeni ceskeho fontu ...");
    if (allocfont() == -1) return fail(" fail!\n- Chyba pri alokaci pameti");
    dosprintf(" ok\n");
    dosprintf("* Nahravam font ...");
    if (loadfont("latin2.fnt") == -1) return fail(" fail!\n- Chyba pri nacitani latin2.fnt");
    dosprintf(" ok\n");
  }

  dosprintf("* Overuji soubory .");
  if (checkobrazek("logo.wmg", 21, 2) == -1) return fail(" fail!\n- Chyba pri overovani logo.wmg");
  dosprintf(".");
  if (checkobrazovky("info.nfo") == -1) return fail(" fail!\n- Chyba pri kontrole info.nfo");
  dosprintf(".");
  if (checkobrazovky("help.nfo") == -1) return fail(" fail!\n- Chyba pri kontrole help.nfo");
  dosprintf(". ok\n");

  if (!noczech) {
    dosprintf("* Inicializuji cestinu ...");
    if (setfont() == -1) return fail(" fail!\n- Chyba pri inicializaci cestiny");
    dosprintf(" ok\n");
  }

  initvypocet(tabfunkce, NPROMENNYCH, promenne, NPROMENNYCH);
  initfunkce();
  initpolicka();

  dosprintf("* Inicializace: ok\n");

  if (novga && !nowaits) {
    dosprintf("+ Stisknete cokoli pro pokracovani\n");
    waitkey();
  }
  return 0;
}

}  // namespace ratolin
