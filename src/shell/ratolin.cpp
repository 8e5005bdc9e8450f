#include "shell/ratolin.hpp"

#include <cstring>

#include "platform/console/console.hpp"
#include "platform/dos/flags.hpp"
#include "shell/inicializace.hpp"
#include "shell/krit_dialog.hpp"
#include "shell/mainmenu.hpp"
#include "video/font.hpp"
#include "video/vga.hpp"

namespace ratolin {

namespace {

// Whole-argument comparison, ASCII letters without regard to case.
bool same_option(const char* arg, const char* option) {
  for (; *arg != '\0' && *option != '\0'; ++arg, ++option) {
    char a = *arg, b = *option;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return *arg == '\0' && *option == '\0';
}

}  // namespace

int readoptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (same_option(argv[i], "-novga")) {
      novga = 1;
    } else if (same_option(argv[i], "-noczech")) {
      noczech = 1;
    } else if (same_option(argv[i], "-nowaits")) {
      nowaits = 1;
    } else {
      dosprintf("Neznamy parametr: %s !\n", argv[i]);
      dosprintf("Mozne parametry jsou:\n");
      dosprintf("'-noczech' - neinicializovat cestinu\n");
      dosprintf("'-novga' - bez vga efektu\n");
      dosprintf("'-nowaits' - necekat na stisk klavesy jako potvrzeni varovneho hlaseni");
      return -1;
    }
  }
  return 0;
}

int ratolinmain(int argc, char** argv) {
  // A longer argument 0 is left out: cut, it could name another directory.
  const char* self = argc > 0 && argv[0] ? argv[0] : "";
  if (std::strlen(self) < kProgpathSize) std::strcpy(progpath, self);

  if (readoptions(argc, argv) != 0) return 3;

  textmode(C80);
  initkrit();

  if (inicializace() == -1) {
    if (!noczech) freefont();
    blinkon();
    setcursortype(NORMALCURSOR);
    return 3;
  }

  fadeout(0);
  clrscr();
  mainmenu();

  // The palette stays black from here until the closing banner fades in.
  fadeout(0);
  closeokno(&main_window);
  textattr(7);
  blinkon();
  clrscr();
  window(1, 1, kScreenWidth, kScreenHeight);
  dosprintf("\nRatolin v. %s - konec\n", kVersion);
  setcursortype(NORMALCURSOR);
  if (!noczech) {
    resetfont();
    freefont();
  }
  fadein(0);
  restoredac();
  return 0;
}

}  // namespace ratolin
