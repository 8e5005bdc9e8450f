#include "platform/pc/vga_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"

namespace ratolin {
namespace {

using Rgb3 = std::array<std::uint8_t, 3>;

// The pixel at picture column px and row py.
Rgb3 pixel(const std::vector<std::uint8_t>& picture, int px, int py) {
  std::size_t i = (static_cast<std::size_t>(py) * kPictureWidth + px) * 4;
  EXPECT_EQ(picture[i + 3], 255);
  return {picture[i], picture[i + 1], picture[i + 2]};
}

// The nine dots of one scan line of cell (x, y), as '#' for the colour fg and '.' otherwise.
std::string dots(const std::vector<std::uint8_t>& picture, int x, int y, int line, Rgb3 fg) {
  std::string out;
  for (int d = 0; d < kCellWidth; ++d)
    out += pixel(picture, (x - 1) * kCellWidth + d, (y - 1) * kGlyphHeight + line) == fg ? '#' : '.';
  return out;
}

// A font file of the data directory: its 4096 pattern bytes.
FontPatterns font_file(const char* name) {
  std::string path = std::string(RATOLIN_DATA_SOURCE) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  FontPatterns f{};
  EXPECT_EQ(bytes.size(), 4099u) << path;
  if (bytes.size() == 4099)
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(bytes[3 + i]);
  return f;
}

std::string bits_of(std::uint8_t row) {
  std::string out;
  for (int b = 7; b >= 0; --b) out += (row >> b) & 1 ? '#' : '.';
  return out;
}

constexpr Rgb3 kWhite{255, 255, 255}, kBlue{0, 0, 170}, kBrown{170, 85, 0}, kGrey{85, 85, 85};

TEST(VgaPicture, ColoursGoThroughTheAttributeMapAndTheDac) {
  ConsoleState s;
  struct Case {
    int colour;
    Rgb3 rgb;
  };
  // Brown is DAC register 20, the bright colours 56..63; 42 of 63 is 170 of 255.
  for (Case c : {Case{0, {0, 0, 0}}, Case{1, kBlue}, Case{6, kBrown}, Case{7, {170, 170, 170}},
                 Case{8, kGrey}, Case{14, {255, 255, 85}}, Case{15, kWhite}})
    EXPECT_EQ(vga_colour(s, c.colour), c.rgb) << c.colour;
  s.dac[20] = {63, 0, 21};
  s.dac[6] = {1, 2, 3};  // a register the map does not use
  EXPECT_EQ(vga_colour(s, 6), (Rgb3{255, 0, 85}));
}

TEST(VgaPicture, CellsShowTheirGlyphRowsFromTheFontFile) {
  struct Case {
    const char* file;
    std::uint8_t code;
  };
  const Case cases[] = {
      {"cp437.fnt", 'A'},  {"cp437.fnt", 0xE0 /* α */}, {"cp437.fnt", 0x03 /* ♥ */},
      {"cp437.fnt", 0xB3 /* │ */}, {"latin2.fnt", 0x9F /* č */}, {"latin2.fnt", 0xFD /* ř */},
      {"latin2.fnt", 0xCD /* ═ */}, {"latin2.fnt", 'g'},
  };
  for (const Case& c : cases) {
    FontPatterns font = font_file(c.file);
    ConsoleState s;
    s.font = &font;
    s.cursor = NOCURSOR;
    s.at(7, 3) = Cell{c.code, 0x1F};
    auto picture = vga_picture(s);
    bool line_graphics = c.code >= 0xC0 && c.code <= 0xDF;
    for (int line = 0; line < kGlyphHeight; ++line) {
      std::string row = bits_of(font[c.code * 16 + line]);
      EXPECT_EQ(dots(picture, 7, 3, line, kWhite), row + (line_graphics ? row.back() : '.'))
          << c.file << " code " << int(c.code) << " line " << line;
    }
    // The neighbours are blank.
    EXPECT_EQ(pixel(picture, 5 * kCellWidth + 8, 2 * kGlyphHeight + 8), (Rgb3{0, 0, 0}));
    EXPECT_EQ(pixel(picture, 7 * kCellWidth, 2 * kGlyphHeight + 8), (Rgb3{0, 0, 0}));
  }
  EXPECT_EQ(font_file("cp437.fnt"), kStandardFont);
}

TEST(VgaPicture, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  FontPatterns font{};
  for (auto& row : font) row = 0x01;  // only the eighth dot
  struct Case {
    std::uint8_t code;
    bool repeated;
  };
  for (Case c : {Case{0xBF, false}, Case{0xC0, true}, Case{0xC4, true}, Case{0xCD, true}, Case{0xDF, true},
                 Case{0xE0, false}, Case{'A', false}, Case{0x00, false}}) {
    ConsoleState s;
    s.cursor = NOCURSOR;
    s.at(80, 25) = Cell{c.code, 0x4E};
    std::vector<std::uint8_t> picture(kPictureBytes);
    std::string want = c.repeated ? ".......##" : ".......#.";
    draw_vga(s, font, 0, picture.data());
    EXPECT_EQ(dots(picture, 80, 25, 5, {255, 255, 85}), want) << int(c.code);
  }
  // A line-graphics glyph with a blank eighth dot leaves the ninth blank too.
  for (auto& row : font) row = 0xFE;
  ConsoleState s;
  s.at(1, 1) = Cell{0xC4, 0x07};
  std::vector<std::uint8_t> picture(kPictureBytes);
  draw_vga(s, font, 0, picture.data());
  EXPECT_EQ(dots(picture, 1, 1, 0, {170, 170, 170}), "#######..");
}

TEST(VgaPicture, FadeStepsDimEveryColour) {
  HeadlessBackend term;
  textmode(C80);
  setcursortype(NOCURSOR);
  textattr(0x1F);
  cputs("\xDB ");  // █: every dot in the foreground, then a blank
  struct Case {
    int steps;
    std::uint8_t white, blue;  // 6-bit values after that many steps
  };
  for (Case c : {Case{0, 63, 42}, Case{1, 62, 41}, Case{21, 42, 21}, Case{42, 21, 0}, Case{63, 0, 0}}) {
    std::array<std::uint8_t, 192> dac;
    // As a fade-out does: every component above 0 one less, per step.
    Dac start = default_dac();
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 3; ++k) dac[i * 3 + k] = static_cast<std::uint8_t>(std::max(0, start[i][k] - c.steps));
    write_dac(0, 64, dac.data());
    auto picture = vga_picture(console_state());
    auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); };
    EXPECT_EQ(dots(picture, 1, 1, 4, {widen(c.white), widen(c.white), widen(c.white)}), "#########") << c.steps;
    EXPECT_EQ(pixel(picture, kCellWidth + 4, 4), (Rgb3{0, 0, widen(c.blue)})) << c.steps;
  }
}

TEST(VgaPicture, CursorRowsShapesAndBlink) {
  struct Case {
    int shape;
    unsigned frame;
    int first, last;  // -1: no cursor
  };
  const Case cases[] = {
      {NORMALCURSOR, 0, 13, 14}, {NORMALCURSOR, 7, 13, 14}, {NORMALCURSOR, 8, -1, -1},
      {NORMALCURSOR, 15, -1, -1}, {NORMALCURSOR, 16, 13, 14}, {SOLIDCURSOR, 0, 0, 15},
      {SOLIDCURSOR, 9, -1, -1},   {NOCURSOR, 0, -1, -1},
  };
  for (const Case& c : cases) {
    ConsoleState s;
    s.cursor = c.shape;
    s.curx = 40;
    s.cury = 12;
    s.at(40, 12) = Cell{' ', 0x1E};  // the cursor takes the cell's foreground
    auto picture = vga_picture(s, c.frame);
    for (int line = 0; line < kGlyphHeight; ++line) {
      bool on = line >= c.first && line <= c.last;
      EXPECT_EQ(dots(picture, 40, 12, line, {255, 255, 85}), on ? "#########" : ".........")
          << c.shape << " frame " << c.frame << " line " << line;
    }
  }
  // Off the screen (standard output's cursor below the last row) no cell shows it.
  ConsoleState s;
  s.cury = 26;
  auto picture = vga_picture(s);
  for (std::size_t i = 0; i < picture.size(); i += 4) ASSERT_EQ(picture[i], 0);
}

TEST(VgaPicture, BitSevenBlinksOrBrightensTheBackground) {
  struct Case {
    bool blink;
    unsigned frame;
    bool dots_shown;
    Rgb3 background;
  };
  const Case cases[] = {
      {true, 0, true, kBlue},   {true, 15, true, kBlue},  {true, 16, false, kBlue},
      {true, 32, true, kBlue},  {false, 16, true, {85, 85, 255}},
  };
  for (const Case& c : cases) {
    ConsoleState s;
    s.cursor = NOCURSOR;
    s.blink = c.blink;
    s.at(2, 2) = Cell{0xDB /* █ */, 0x9E};
    s.at(3, 2) = Cell{0xDB, 0x1E};  // no bit 7: never blinks
    auto picture = vga_picture(s, c.frame);
    Rgb3 yellow{255, 255, 85};
    EXPECT_EQ(pixel(picture, kCellWidth + 3, kGlyphHeight + 3), c.dots_shown ? yellow : c.background)
        << c.blink << " frame " << c.frame;
    EXPECT_EQ(pixel(picture, 2 * kCellWidth + 3, kGlyphHeight + 3), yellow) << c.frame;
  }
}

TEST(VgaPicture, TheConsoleKnowsWhichFontIsInstalled) {
  HeadlessBackend term;
  textmode(C80);
  EXPECT_EQ(console_state().font, &kStandardFont);
  FontPatterns czech = font_file("latin2.fnt");
  const FontPatterns original = czech;
  load_font(&czech);
  EXPECT_EQ(console_state().font, &czech);  // used where it is
  release_font(&kStandardFont);              // not the one shown: nothing happens
  EXPECT_EQ(console_state().font, &czech);
  release_font(&czech);  // its memory goes: the generator keeps a copy
  czech.fill(0xAA);
  EXPECT_NE(console_state().font, &czech);
  EXPECT_EQ(*console_state().font, original);
  set_video_mode3();  // the mode set loads the adapter's own font again
  EXPECT_EQ(console_state().font, &kStandardFont);
  load_font(&czech);
  set_video_mode3();
  release_font(&czech);  // no longer shown: no copy
  EXPECT_EQ(console_state().font, &kStandardFont);
}

// Redrawn cell by cell, the kept picture is always the whole picture of the
// state; each step redraws only the cells whose look it changes.
TEST(VgaPicture, AKeptPictureRedrawsOnlyWhatChanged) {
  static FontPatterns czech = font_file("latin2.fnt");
  ConsoleState s;
  s.blink = true;
  s.curx = 10;
  s.cury = 5;
  s.at(2, 2) = Cell{'A', 0x9E};  // blinks
  struct Step {
    const char* what;
    void (*change)(ConsoleState&);
    unsigned frame;
    std::size_t redrawn;  // cells
  };
  const Step steps[] = {
      {"first present", [](ConsoleState&) {}, 0, 2000},
      {"nothing", [](ConsoleState&) {}, 1, 0},
      {"a character", [](ConsoleState& t) { t.at(70, 20).ch = 'x'; }, 2, 1},
      {"an attribute", [](ConsoleState& t) { t.at(70, 21).attr = 0x1F; }, 3, 1},
      {"the cursor's blink phase", [](ConsoleState&) {}, 8, 1},
      {"the cursor moved while hidden", [](ConsoleState& t) { t.curx = 11; }, 9, 0},
      {"the cursor shown again, moved; blinking text hidden", [](ConsoleState&) {}, 16, 2},
      {"the cursor moved", [](ConsoleState& t) { t.curx = 12; }, 17, 2},
      {"the cursor's shape", [](ConsoleState& t) { t.cursor = SOLIDCURSOR; }, 18, 1},
      {"the text's blink phase", [](ConsoleState&) {}, 32 + 8, 1 + 1},  // the blinking cell and the cursor
      {"a DAC register", [](ConsoleState& t) { t.dac[1] = {10, 20, 30}; }, 41, 2000},
      {"a DAC register no colour uses", [](ConsoleState& t) { t.dac[100] = {1, 2, 3}; }, 42, 0},
      {"the bright background", [](ConsoleState& t) { t.blink = false; }, 43, 2000},
      {"the font", [](ConsoleState& t) { t.font = &czech; }, 44, 2000},
  };
  KeptPicture kept;
  for (const Step& step : steps) {
    step.change(s);
    const CellMask& redrawn = kept.update(s, step.frame);
    EXPECT_EQ(static_cast<std::size_t>(std::count(redrawn.begin(), redrawn.end(), true)), step.redrawn) << step.what;
    for (int row = 0; row < kScreenHeight; ++row) {  // the rows' spans: from the first cell redrawn to the last
      int first = -1, last = -1;
      for (int col = 0; col < kScreenWidth; ++col)
        if (redrawn[static_cast<std::size_t>(row * kScreenWidth + col)]) {
          if (first < 0) first = col;
          last = col;
        }
      EXPECT_EQ(kept.rows()[static_cast<std::size_t>(row)].first, first) << step.what << " row " << row;
      EXPECT_EQ(kept.rows()[static_cast<std::size_t>(row)].last, last) << step.what << " row " << row;
    }
    auto whole = vga_picture(s, step.frame);
    ASSERT_TRUE(std::equal(whole.begin(), whole.end(), kept.rgba())) << step.what;
  }
}

// The same state at later frames: only the cursor's cell and, when the
// text's phase turns, the blinking cells are redrawn, and the kept picture is
// still the whole picture of the frame; a change of the state between them
// is taken by update as before. Every dot that changed lies in a redrawn
// cell, within the lines the picture names: a blink of the cursor alone
// changes only the cursor's own.
TEST(VgaPicture, AdvancingTheSameStateRedrawsOnlyTheBlinks) {
  ConsoleState s;
  s.blink = true;
  s.curx = 10;
  s.cury = 5;
  s.at(2, 2) = Cell{'A', 0x9E};
  s.at(79, 24) = Cell{'B', 0xF1};
  constexpr KeptPicture::Lines kAll{0, 15}, kUnderline{13, 14};
  struct Step {
    const char* what;
    void (*change)(ConsoleState&);  // null: the same state, advanced
    unsigned frame;
    std::size_t redrawn;
    KeptPicture::Lines lines;  // where anything is redrawn
  };
  const Step steps[] = {
      {"within the phases", nullptr, 3, 0, {}},
      {"the cursor hidden", nullptr, 8, 1, kUnderline},
      {"the cursor shown, the text hidden", nullptr, 16, 3, kAll},
      {"the cursor hidden again", nullptr, 24, 1, kUnderline},
      {"the text shown, the cursor too", nullptr, 32, 3, kAll},
      {"phases skipped: the cursor's back where it was", nullptr, 48, 2, kAll},
      {"moved by the program", [](ConsoleState& t) { t.curx = 30; }, 49, 2, kAll},
      {"the moved cursor hidden", nullptr, 56, 1, kUnderline},
      {"no cursor", [](ConsoleState& t) { t.cursor = NOCURSOR; }, 64, 2, kAll},
      {"no cursor, the text's phase", nullptr, 80, 2, kAll},
      {"bright backgrounds: nothing blinks", [](ConsoleState& t) { t.blink = false; }, 81, 2000, kAll},
      {"bright backgrounds, the text's phase", nullptr, 96, 0, {}},
      {"a block cursor", [](ConsoleState& t) { t.cursor = SOLIDCURSOR; }, 97, 1, kAll},
      {"the block cursor hidden", nullptr, 104, 1, kAll},
  };
  KeptPicture kept;
  kept.update(s, 0);
  for (const Step& step : steps) {
    const std::vector<std::uint8_t> before(kept.rgba(), kept.rgba() + kPictureBytes);
    if (step.change != nullptr) step.change(s);
    const CellMask& redrawn = step.change != nullptr ? kept.update(s, step.frame) : kept.advance(s, step.frame);
    EXPECT_EQ(static_cast<std::size_t>(std::count(redrawn.begin(), redrawn.end(), true)), step.redrawn) << step.what;
    for (int row = 0; row < kScreenHeight; ++row) {
      int first = -1, last = -1;
      for (int col = 0; col < kScreenWidth; ++col)
        if (redrawn[static_cast<std::size_t>(row * kScreenWidth + col)]) {
          if (first < 0) first = col;
          last = col;
        }
      EXPECT_EQ(kept.rows()[static_cast<std::size_t>(row)].first, first) << step.what << " row " << row;
      EXPECT_EQ(kept.rows()[static_cast<std::size_t>(row)].last, last) << step.what << " row " << row;
    }
    if (step.redrawn > 0) {
      EXPECT_EQ(kept.lines().first, step.lines.first) << step.what;
      EXPECT_EQ(kept.lines().last, step.lines.last) << step.what;
    }
    auto whole = vga_picture(s, step.frame);
    ASSERT_TRUE(std::equal(whole.begin(), whole.end(), kept.rgba())) << step.what;
    int outside = 0;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        std::size_t at = (static_cast<std::size_t>(y) * kPictureWidth + x) * 4;
        if (std::equal(&before[at], &before[at] + 4, whole.begin() + static_cast<std::ptrdiff_t>(at))) continue;
        int line = y % kGlyphHeight;
        outside += !redrawn[static_cast<std::size_t>(y / kGlyphHeight * kScreenWidth + x / kCellWidth)] ||
                   line < kept.lines().first || line > kept.lines().last;
      }
    EXPECT_EQ(outside, 0) << step.what << ": dots changed outside what the picture names";
  }
}

}  // namespace
}  // namespace ratolin
