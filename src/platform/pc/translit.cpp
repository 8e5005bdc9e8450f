#include "platform/pc/translit.hpp"

#include <array>
#include <string_view>

#include "platform/pc/utf8.hpp"

namespace ratolin {

namespace {

// U+00A0..U+00FF and U+0100..U+017F, one character each.
constexpr std::string_view kLatin1 =
    " !cL*Y|S\"Ca<--R-o+23'uP.,1o>%%%?"
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kLatinExtA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kLatin1.size() == 0x60 && kLatinExtA.size() == 0x80);

struct Likeness {
  char32_t u;
  char c;
};
// The rest of code pages 437 and 852 and the VGA glyphs of the control codes.
constexpr std::array<Likeness, 50> kOthers = {{
    {0x0192, 'f'}, {0x02C7, 'v'}, {0x02D8, 'u'}, {0x02D9, '.'}, {0x02DB, ','}, {0x02DD, '"'},
    {0x0393, 'G'}, {0x0398, 'O'}, {0x03A3, 'S'}, {0x03A6, 'F'}, {0x03A9, 'O'}, {0x03B1, 'a'},
    {0x03B4, 'd'}, {0x03B5, 'e'}, {0x03C0, 'p'}, {0x03C3, 's'}, {0x03C4, 't'}, {0x03C6, 'f'},
    {0x2022, '*'}, {0x203C, '!'}, {0x207F, 'n'}, {0x20A7, 'P'}, {0x2190, '<'}, {0x2191, '^'},
    {0x2192, '>'}, {0x2193, 'v'}, {0x2194, '-'}, {0x2195, '|'}, {0x21A8, '|'}, {0x2219, '.'},
    {0x221A, 'v'}, {0x221E, '8'}, {0x221F, '+'}, {0x2229, 'n'}, {0x2248, '~'}, {0x2261, '='},
    {0x2264, '<'}, {0x2265, '>'}, {0x2302, '^'}, {0x2310, '-'}, {0x2320, '|'}, {0x2321, '|'},
    {0x25A0, '#'}, {0x25AC, '-'}, {0x25B2, '^'}, {0x25BA, '>'}, {0x25BC, 'v'}, {0x25C4, '<'},
    {0x25CB, 'o'}, {0x2665, '*'},
}};

constexpr bool horizontal_line(char32_t u) {
  return u == 0x2500 || u == 0x2501 || u == 0x2504 || u == 0x2505 || u == 0x2508 || u == 0x2509 ||
         u == 0x254C || u == 0x254D || u == 0x2550;
}
constexpr bool vertical_line(char32_t u) {
  return u == 0x2502 || u == 0x2503 || u == 0x2506 || u == 0x2507 || u == 0x250A || u == 0x250B ||
         u == 0x254E || u == 0x254F || u == 0x2551;
}

}  // namespace

char to_ascii(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<char>(u);
  if (u >= 0xA0 && u < 0x100) return kLatin1[u - 0xA0];
  if (u >= 0x100 && u < 0x180) return kLatinExtA[u - 0x100];
  if (horizontal_line(u)) return '-';
  if (vertical_line(u)) return '|';
  if (u >= 0x2500 && u < 0x2580) return '+';
  // Half blocks keep the logo's letters apart: the upper half high, the lower low.
  if (u == 0x2580) return '"';
  if (u == 0x2584) return '_';
  if (u >= 0x2580 && u < 0x25A0) return '#';
  for (const Likeness& l : kOthers)
    if (l.u == u) return l.c;
  return '?';
}

std::string to_ascii(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(utf8, i, u);
    out += n == 0 ? '?' : u < 0x80 ? static_cast<char>(u) : to_ascii(u);
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace ratolin
