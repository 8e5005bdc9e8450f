#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/terminal/colours.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/translit.hpp"
#include "platform/terminal/glyph_width.hpp"

namespace ratolin {
namespace {

TEST(Glyphs, AsciiLikenesses) {
  struct Case {
    char32_t u;
    char ascii;
  };
  const Case cases[] = {
      {U'č', 'c'}, {U'Ř', 'R'}, {U'ů', 'u'}, {U'Ž', 'Z'}, {U'ď', 'd'}, {U'É', 'E'}, {U'ß', 's'},
      {U'─', '-'}, {U'═', '-'}, {U'│', '|'}, {U'║', '|'}, {U'╔', '+'}, {U'┼', '+'}, {U'╢', '+'},
      {U'█', '#'}, {U'▀', '"'}, {U'▄', '_'}, {U'░', '#'}, {U'■', '#'}, {U'→', '>'}, {U'▼', 'v'}, {U'☺', '?'}, {U'x', 'x'},
  };
  for (const Case& c : cases) EXPECT_EQ(to_ascii(c.u), c.ascii) << static_cast<int>(c.u);
}

// A text for a locale that is not UTF-8: one stand-in a character, and one
// '?' for each byte that begins no well-formed sequence.
TEST(Glyphs, AsciiTextCharacterByCharacter) {
  struct Case {
    const char* utf8;
    const char* ascii;
  };
  const Case cases[] = {
      {"Rozměr přes zuby W3 [mm]", "Rozmer pres zuby W3 [mm]"},
      {"úhel 20°, ±0,05", "uhel 20o, +0,05"},
      {"a\xff b", "a? b"},           // a byte no sequence begins with
      {"konec \xc5", "konec ?"},      // a sequence cut short at the end
      {"\xe2\x82z", "??z"},          // cut short before a letter
      {"\xf0\x9f\x98\x80!", "?!"},  // four bytes, one character without a likeness
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(to_ascii(std::string_view(c.utf8)), c.ascii) << c.utf8;
}

// '?' is also what a character without a likeness becomes, so it counts only
// for the question marks and the symbols that ASCII has nothing like.
constexpr char32_t kWithoutLikeness[] = {U'?', U'¿', U'☺', U'☻', U'♦', U'♣', U'♠',
                                         U'◘', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼'};

TEST(Glyphs, EveryCodeOfBothSetsHasAPrintableLikeness) {
  for (Charset set : {Charset::cp437, Charset::cp852})
    for (int code = 0; code < 256; ++code) {
      char32_t u = glyph(static_cast<std::uint8_t>(code), set);
      char c = to_ascii(u);
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
      if (c == '?') {
        EXPECT_NE(std::find(std::begin(kWithoutLikeness), std::end(kWithoutLikeness), u), std::end(kWithoutLikeness))
            << "code " << code << (set == Charset::cp852 ? " of 852" : " of 437") << ", U+" << std::hex
            << static_cast<unsigned>(u) << ", has no likeness of its own";
      }
    }
}

TEST(Colours, DacAndAnsiNumbers) {
  EXPECT_EQ(dac_rgb({63, 42, 21}), (Rgb{255, 170, 85}));
  EXPECT_EQ(dac_rgb({0, 0, 0}), (Rgb{0, 0, 0}));
  struct Case {
    int vga, ansi;
  };
  // blue, red, brown, light blue, yellow keep their meaning
  for (Case c : {Case{1, 4}, Case{4, 1}, Case{6, 3}, Case{7, 7}, Case{9, 12}, Case{14, 11}})
    EXPECT_EQ(ansi_colour(c.vga), c.ansi) << c.vga;
}

TEST(Colours, XtermPalette) {
  struct Case {
    int index;
    Rgb rgb;
  };
  const Case cases[] = {{16, {0, 0, 0}},      {21, {0, 0, 255}},       {67, {95, 135, 175}},
                        {196, {255, 0, 0}},   {231, {255, 255, 255}},  {232, {8, 8, 8}},
                        {255, {238, 238, 238}}};
  for (const Case& c : cases) {
    EXPECT_EQ(xterm256_rgb(c.index), c.rgb) << c.index;
    EXPECT_EQ(nearest_xterm256(c.rgb), c.index) << c.index;
  }
  EXPECT_EQ(nearest_xterm256({85, 85, 85}), 240) << "VGA dark grey is nearest a grey";
  EXPECT_EQ(nearest_xterm256({170, 85, 0}), 130) << "VGA brown";
}

}  // namespace
}  // namespace ratolin
