#include "video/image.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/dos/messages.hpp"
#include "video/scratch.hpp"
#include "video/vga.hpp"

namespace ratolin {
namespace {

using test::Bytes;
using test::Scratch;

// W x H characters 'A', 'B', ... by row; free bytes 0xEE; delta bytes more or fewer.
Bytes image(int w, int h, int delta = 0) {
  Bytes b = {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h), 0xEE, 0xEE};
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) b.push_back(static_cast<std::uint8_t>('A' + r % 26));
    b.push_back(0xEE);
    b.push_back(0xEE);
  }
  if (delta > 0) b.insert(b.end(), static_cast<std::size_t>(delta), 0xEE);
  if (delta < 0) b.resize(b.size() - static_cast<std::size_t>(-delta));
  return b;
}

class Image : public ::testing::Test {
 protected:
  void SetUp() override { textmode(C80); }
  HeadlessBackend term;
  Scratch scratch;
};

TEST_F(Image, SizeAndPosition) {
  struct Case {
    const char* what;
    Bytes file;
    int x, y;
    const char* text;  // null: accepted
  };
  const char* kPos = "Špatná kombinace velikosti + souř."_cp;
  const char* kFormat = "Špatný formát souboru"_cp;
  const Case cases[] = {
      {"width 59 at column 21", image(59, 3), 21, 2, nullptr},
      {"width 60 at column 21", image(60, 3), 21, 2, kPos},
      {"height 22 at row 2", image(5, 22), 21, 2, nullptr},
      {"height 23 at row 2", image(5, 23), 21, 2, kPos},
      {"width 79 at column 1", image(79, 1), 1, 1, nullptr},
      {"height 23 at row 1", image(2, 23), 1, 1, nullptr},
      {"one byte long", image(4, 2, +1), 21, 2, kFormat},
      {"one byte short", image(4, 2, -1), 21, 2, kFormat},
      {"header only, H rows missing", image(4, 2, -12), 21, 2, kFormat},
      {"shorter than a header", {3}, 21, 2, kFormat},
      {"empty", {}, 21, 2, kFormat},
      {"bad format before bad position", image(70, 2, 1), 21, 2, kFormat},
      {"width 0", image(0, 5), 21, 2, nullptr},
      {"height 0", image(7, 0), 21, 2, nullptr},
      {"column 0", image(3, 1), 0, 2, kPos},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case under a name of its own, so nothing is drawn from memory.
    std::string name = "img" + std::to_string(++n) + ".wmg";
    Scratch::write(name, c.file);
    auto x = static_cast<std::uint8_t>(c.x), y = static_cast<std::uint8_t>(c.y);
    for (auto op : {checkobrazek, putobrazek}) {
      textmode(C80);
      setchyba("");
      int rc = op(name.c_str(), x, y);
      EXPECT_EQ(rc, c.text ? -1 : 0) << c.what;
      EXPECT_STREQ(chyba, c.text ? c.text : "") << c.what;
      int w = c.file.size() > 1 ? c.file[0] : 0;
      int h = c.file.size() > 1 ? c.file[1] : 0;
      bool drawn = op == putobrazek && rc == 0 && w * h > 0;
      std::string row = std::string(80, ' ');
      if (drawn) row.replace(static_cast<std::size_t>(c.x - 1), static_cast<std::size_t>(w), std::string(w, 'A'));
      // Drawn at its place and nowhere else; a check draws nothing.
      EXPECT_EQ(row_text(c.y > 0 ? c.y : 1), row) << c.what;
    }
  }
}

TEST_F(Image, HeldImageDrawsFromMemory) {
  Scratch::write("logo.wmg", image(3, 2));
  textcolor(15);
  ASSERT_EQ(putobrazek("logo.wmg", 21, 2), 0);
  EXPECT_EQ(row_text(3, 21, 23), "BBB");
  EXPECT_EQ(attr_at(21, 2), 0x0F);
  std::filesystem::remove("logo.wmg");

  textmode(C80);
  textattr(0x1E);
  int frames = term.frames;
  ASSERT_EQ(putobrazek("LOGO.WMG", 30, 5), 0);  // the file is gone; the name matches
  EXPECT_EQ(row_text(5, 30, 32), "AAA");
  EXPECT_EQ(attr_at(31, 6), 0x0F);  // the attribute of the first load
  EXPECT_EQ(term.frames, frames);   // no retrace wait without VGA effects

  EXPECT_EQ(putobrazek("Logo.wmg", 78, 2), -1);  // the held image is checked for its place too
  EXPECT_STREQ(chyba, "Špatná kombinace velikosti + souř."_cp);
  EXPECT_EQ(putobrazek("other.wmg", 21, 2), -1);
  EXPECT_STREQ(chyba, "Soubor nenalezen");
  // That failure let go of the held image.
  EXPECT_EQ(putobrazek("logo.wmg", 21, 2), -1);
}

TEST_F(Image, FailedLoadIsReadAgain) {
  Scratch::write("logo.wmg", image(3, 2, 1));
  EXPECT_EQ(putobrazek("logo.wmg", 21, 2), -1);
  EXPECT_STREQ(chyba, "Špatný formát souboru"_cp);
  Scratch::write("logo.wmg", image(3, 2));
  EXPECT_EQ(putobrazek("logo.wmg", 21, 2), 0);
}

TEST_F(Image, CheckLeavesTheHeldImage) {
  Scratch::write("logo.wmg", image(3, 2));
  Scratch::write("other.wmg", image(60, 2));
  ASSERT_EQ(putobrazek("logo.wmg", 21, 2), 0);
  EXPECT_EQ(checkobrazek("other.wmg", 21, 2), -1);
  EXPECT_EQ(checkobrazek("logo.wmg", 21, 2), 0);
  std::filesystem::remove("logo.wmg");
  EXPECT_EQ(putobrazek("logo.wmg", 21, 2), 0);
}

TEST_F(Image, RetraceBeforeTheCopy) {
  vgaefekty = 1;
  Scratch::write("logo.wmg", image(3, 2));
  ASSERT_EQ(putobrazek("logo.wmg", 21, 2), 0);
  EXPECT_EQ(term.frames, 1);
  ASSERT_EQ(putobrazek("logo.wmg", 21, 2), 0);
  EXPECT_EQ(term.frames, 2);
  EXPECT_EQ(checkobrazek("logo.wmg", 21, 2), 0);
  EXPECT_EQ(term.frames, 2);
}

TEST_F(Image, OpenFailureGivesTheSystemText) {
  EXPECT_EQ(putobrazek("./nothing.wmg", 21, 2), -1);
  EXPECT_STREQ(chyba, "Soubor/adresář nenalezen"_cp);
  EXPECT_EQ(checkobrazek("nothing.wmg", 21, 2), -1);
  EXPECT_STREQ(chyba, "Soubor nenalezen");
}

}  // namespace
}  // namespace ratolin
