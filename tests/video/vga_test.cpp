#include "video/vga.hpp"

#include <gtest/gtest.h>

#include <array>

#include "platform/console/console.hpp"
#include "platform/dos/flags.hpp"
#include "platform/console/headless.hpp"
#include "platform/dos/messages.hpp"
#include "video/font.hpp"

namespace ratolin {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

Rgb dac(int reg) { return {console_state().dac[reg][0], console_state().dac[reg][1], console_state().dac[reg][2]}; }

class Vga : public ::testing::Test {
 protected:
  void SetUp() override {
    textmode(C80);
    const std::uint8_t magenta[] = {63, 0, 21};
    write_dac(5, 1, magenta);
  }
  HeadlessBackend term;
};

TEST_F(Vga, Detection) {
  struct Case {
    bool novga, capable;
    int result, effects;
    const char* text;
  };
  const Case cases[] = {
      {false, true, 0, 1, ""},
      {false, false, -1, 0, "adaptér není VGA kompatibilní"_cp},
      {true, true, 0, 0, ""},
      {true, false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    novga = c.novga;
    term.vga = c.capable;
    vgaefekty = 1 - c.effects;
    setchyba("");
    EXPECT_EQ(detectvga(), c.result);
    EXPECT_EQ(vgaefekty, c.effects);
    EXPECT_STREQ(chyba, c.text);
  }
}

TEST_F(Vga, FadeOutAndInRestoresTheSavedColours) {
  ASSERT_EQ(detectvga(), 0);
  savedac();
  Dac before = console_state().dac;
  EXPECT_EQ((Rgb{paletasave[15], paletasave[16], paletasave[17]}), (Rgb{63, 0, 21}));

  int frames = term.frames;
  std::uint64_t start = term.clock_ms;
  fadeout(0);
  EXPECT_EQ(term.frames - frames, kFadeSteps);
  EXPECT_NEAR(static_cast<double>(term.clock_ms - start), 69 * 1000.0 / 70, 1.0);  // about one second
  for (int r = 0; r < 64; ++r) EXPECT_EQ(dac(r), (Rgb{0, 0, 0})) << r;
  for (int r = 64; r < 256; ++r) ASSERT_EQ(dac(r), (Rgb{before[r][0], before[r][1], before[r][2]})) << r;

  fadein(0);
  EXPECT_EQ(term.frames - frames, 2 * kFadeSteps);
  EXPECT_EQ(dac(5), (Rgb{63, 0, 21}));
  EXPECT_EQ(console_state().dac, before);
}

TEST_F(Vga, FadeWaitsThePauseEachStep) {
  ASSERT_EQ(detectvga(), 0);
  savedac();
  std::uint64_t start = term.clock_ms;
  fadein(10);  // nothing to change, and still 69 retraces and pauses
  EXPECT_EQ(term.frames, kFadeSteps + 1);  // and the one savedac waited for
  EXPECT_NEAR(static_cast<double>(term.clock_ms - start), 69 * (1000.0 / 70 + 10), 1.0);
  EXPECT_EQ(dac(5), (Rgb{63, 0, 21}));
}

TEST_F(Vga, WithoutEffectsNothingChangesOrWaits) {
  novga = 1;
  ASSERT_EQ(detectvga(), 0);
  Dac before = console_state().dac;
  savedac();
  fadeout(0);
  fadein(5);
  waitretrace();
  readdac();
  writedac();
  restoredac();
  EXPECT_EQ(console_state().dac, before);
  EXPECT_EQ(term.frames, 0);
  EXPECT_EQ(term.clock_ms, 0u);
  for (std::uint8_t c : paleta) ASSERT_EQ(c, 0);
}

TEST_F(Vga, RestoreWritesTheSavedPalette) {
  ASSERT_EQ(detectvga(), 0);
  savedac();
  const std::uint8_t black[3] = {};
  write_dac(5, 1, black);
  restoredac();
  EXPECT_EQ(dac(5), (Rgb{63, 0, 21}));
}

TEST_F(Vga, Blink) {
  blinkoff();  // also without VGA effects
  EXPECT_FALSE(console_state().blink);
  blinkon();
  EXPECT_TRUE(console_state().blink);
}

TEST_F(Vga, ResetFontKeepsTheScreenAndState) {
  set_charset(Charset::cp852);
  cestina = 1;
  textattr(0x1E);
  cputs("first row");
  window(10, 5, 60, 20);
  textattr(0x4F);
  gotoxy(7, 3);
  cputs("\x9C inside");  // a cp852 letter
  gotoxy(4, 9);
  set_blink(false);
  ConsoleState before = console_state();

  resetfont();

  const ConsoleState& after = console_state();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ((std::array{after.winleft, after.wintop, after.winright, after.winbottom}),
            (std::array{10, 5, 60, 20}));
  EXPECT_EQ(wherex(), 4);
  EXPECT_EQ(wherey(), 9);
  EXPECT_EQ(after.attr, 0x4F);
  EXPECT_EQ(after.charset, Charset::cp437);
  EXPECT_EQ(cestina, 0);
  EXPECT_TRUE(after.blink);  // the mode set's own blinking, as the BIOS leaves it
  EXPECT_EQ(after.dac, before.dac);
}

}  // namespace
}  // namespace ratolin
