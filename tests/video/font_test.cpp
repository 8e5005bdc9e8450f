#include "video/font.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/dos/messages.hpp"
#include "video/scratch.hpp"
#include "video/vga.hpp"

namespace ratolin {
namespace {

using test::Bytes;
using test::Scratch;

// A font file: signature, height, the free byte, and patterns i*7 mod 256.
Bytes fontfile(std::size_t size = kFontFileSize, std::uint8_t sig = 0xFF, std::uint8_t height = 16,
               std::uint8_t free = 0) {
  Bytes b(size);
  for (std::size_t i = 3; i < size; ++i) b[i] = static_cast<std::uint8_t>((i - 3) * 7);
  if (size > 0) b[0] = sig;
  if (size > 1) b[1] = height;
  if (size > 2) b[2] = free;
  return b;
}

TEST(Font, LoaderChecksInOrder) {
  struct Case {
    const char* what;
    Bytes file;
    const char* text;  // null: accepted
  };
  const Case cases[] = {
      {"one byte short", fontfile(4098), "Neplatna velikost souboru"},
      {"one byte long", fontfile(4100), "Neplatna velikost souboru"},
      {"empty", {}, "Neplatna velikost souboru"},
      {"short with a bad signature and height", fontfile(4098, 0xFE, 14), "Neplatna velikost souboru"},
      {"signature 0xFE", fontfile(4099, 0xFE), "Neplatna signatura souboru"},
      {"bad signature before bad height", fontfile(4099, 0x00, 14), "Neplatna signatura souboru"},
      {"height 14", fontfile(4099, 0xFF, 14), "Jine fonty nez pro 80x25 nejsou podporovany !"},
      {"height 8", fontfile(4099, 0xFF, 8), "Jine fonty nez pro 80x25 nejsou podporovany !"},
      {"the free byte holds anything", fontfile(4099, 0xFF, 16, 0xA5), nullptr},
  };
  ASSERT_EQ(allocfont(), 0);
  for (const Case& c : cases) {
    Scratch s;
    Scratch::write("latin2.fnt", c.file);
    setchyba("");
    if (c.text) {
      EXPECT_EQ(loadfont("latin2.fnt"), -1) << c.what;
      EXPECT_STREQ(chyba, c.text) << c.what;
    } else {
      EXPECT_EQ(loadfont("latin2.fnt"), 0) << c.what;
      EXPECT_EQ(std::memcmp(font_data(), c.file.data() + 3, 4096), 0) << c.what;
    }
  }
}

TEST(Font, MissingOrUnopenable) {
  Scratch s;
  ASSERT_EQ(allocfont(), 0);
  EXPECT_EQ(loadfont("latin2.fnt"), -1);
  EXPECT_STREQ(chyba, "Soubor nenalezen");
  EXPECT_EQ(loadfont("./latin2.fnt"), -1);  // not searched for: the open says why
  EXPECT_STREQ(chyba, "Soubor/adresář nenalezen"_cp);
  std::filesystem::create_directory("dir.fnt");
  EXPECT_EQ(loadfont("./dir.fnt"), -1);
  EXPECT_STREQ(chyba, "Přístup odepřen"_cp);
}

TEST(Font, BufferLifecycle) {
  Scratch s;
  Scratch::write("latin2.fnt", fontfile());
  // Without a buffer, as after a failed allocation: each names the missing memory.
  EXPECT_EQ(loadfont("latin2.fnt"), -1);
  EXPECT_STREQ(chyba, "Pamet nebyla alokovana");
  EXPECT_EQ(setfont(), -1);
  EXPECT_STREQ(chyba, "Nebyla alokovana pamet");
  EXPECT_EQ(freefont(), -1);
  EXPECT_STREQ(chyba, "Pamet nebyla alokovana");

  ASSERT_EQ(allocfont(), 0);
  ASSERT_EQ(loadfont("latin2.fnt"), 0);
  const std::uint8_t* buffer = font_data();
  EXPECT_EQ(allocfont(), 0);  // a second one keeps the buffer and what it holds
  EXPECT_EQ(font_data(), buffer);
  EXPECT_EQ(font_data()[1], 7);
  EXPECT_EQ(freefont(), 0);
  EXPECT_EQ(font_data(), nullptr);
}

TEST(Font, InstallSwitchesTheCharacterSetAndTheGenerator) {
  HeadlessBackend term;
  textmode(C80);
  ASSERT_EQ(allocfont(), 0);
  Scratch dir;
  Scratch::write("latin2.fnt", fontfile());
  ASSERT_EQ(loadfont("latin2.fnt"), 0);
  EXPECT_EQ(console_state().charset, Charset::cp437);
  EXPECT_EQ(console_state().font, &kStandardFont);
  EXPECT_EQ(setfont(), 0);
  EXPECT_EQ(cestina, 1);
  EXPECT_EQ(console_state().charset, Charset::cp852);
  // The generator holds its own copy: the buffer may go, the glyphs stay.
  EXPECT_EQ(std::memcmp(console_state().font->data(), font_data(), kFontFileSize - 3), 0);
  EXPECT_EQ(freefont(), 0);
  EXPECT_EQ((*console_state().font)[1], 7);
  resetfont();
  EXPECT_EQ(cestina, 0);
  EXPECT_EQ(console_state().charset, Charset::cp437);
  EXPECT_EQ(console_state().font, &kStandardFont);
}

}  // namespace
}  // namespace ratolin
