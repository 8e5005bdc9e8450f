#include "shell/ratolin.hpp"

#include <cstring>

#include "platform/console/console.hpp"
#include "platform/console/text.hpp"
#include "platform/dos/flags.hpp"
#include "shell/inicializace.hpp"
#include "shell/krit_dialog.hpp"
#include "shell/mainmenu.hpp"
#include "video/font.hpp"
#include "video/vga.hpp"

namespace ratolin {

namespace {

// The length of the well-formed UTF-8 sequence at s[i], 0 if there is none.
std::size_t utf8_length(std::string_view s, std::size_t i, char32_t& u) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    u = c;
    return 1;
  }
  std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  u = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    u = (u << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (u < kLeast[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string visible_argument(std::string_view arg) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < arg.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(arg, i, u);
    if (n == 0 || (u >= 0x80 && u < 0xA0)) {
      // A byte no terminal shows as a character, or a C1 control: its number.
      for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k) {
        auto b = static_cast<unsigned char>(arg[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      i += n == 0 ? 1 : n;
    } else if (u < 0x20 || u == 0x7F) {
      out += '^';
      out += static_cast<char>(u ^ 0x40);
      ++i;
    } else {
      out.append(arg, i, n);
      i += n;
    }
  }
  return out;
}

int readoptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (ascii_iequal(argv[i], "-novga")) {
      novga = 1;
    } else if (ascii_iequal(argv[i], "-noczech")) {
      noczech = 1;
    } else if (ascii_iequal(argv[i], "-nowaits")) {
      nowaits = 1;
    } else {
      // The argument as typed, its control characters shown, never obeyed.
      dosprintf("Neznamy parametr: ");
      dosputs_utf8(visible_argument(argv[i]));
      dosprintf(" !\n");
      dosprintf("Mozne parametry jsou:\n");
      dosprintf("'-noczech' - neinicializovat cestinu\n");
      dosprintf("'-novga' - bez vga efektu\n");
      dosprintf("'-nowaits' - necekat na stisk klavesy jako potvrzeni varovneho hlaseni");
      // A shell prompt starts on a line of its own, as it does after DOS.
      if (stdout_is_terminal()) dosprintf("\n");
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
