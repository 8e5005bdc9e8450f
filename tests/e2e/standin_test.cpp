// The terminal backend where the product cannot show it, through the stand-in
// program: keys the product has no use for, a bright background (the product
// draws none) and how long a tone holds the program.
#include <gtest/gtest.h>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

struct StandIn {
  StandIn() : p({RATOLIN_STANDIN}) { EXPECT_TRUE(p.wait_text("Ratolin - zkouška terminálu", kPatience)) << p.screen().dump(); }
  PtyProgram p;
};

TEST(StandIn, KeysTheProductIgnoresArriveAsDosCodes) {
  StandIn s;
  struct Case {
    const char* bytes;
    const char* shown;
  };
  const Case cases[] = {{"č", "key=159."}, {"\x1b[24~", "key=0,134."}, {"\x1b[23~", "key=0,133."}};
  for (const Case& c : cases) {
    s.p.send("z");  // a known state between keys
    ASSERT_TRUE(s.p.wait_text("key=122.", kPatience));
    s.p.send(c.bytes);
    EXPECT_TRUE(s.p.wait_text(c.shown, kPatience)) << c.shown << "\n" << s.p.screen().dump();
  }
}

TEST(StandIn, Bit7IsABrightBackgroundWhenBlinkingIsOff) {
  StandIn s;
  VtCell bright = s.p.screen().cell(70, 10);
  EXPECT_EQ(bright.bg, (VtRgb{255, 85, 85}));
  EXPECT_FALSE(bright.blink);
}

int sound_ms(PtyProgram& p) {
  std::string row = p.screen().text(23);
  return row.starts_with("zvuk ") ? std::stoi(row.substr(5)) : -1;
}

TEST(StandIn, ToneHoldsTheProgramForItsWholeLength) {
  struct Case {
    char key;
    int ms;
  };
  StandIn s;
  for (Case c : {Case{'c', 10}, Case{'b', 200}, Case{'w', 450}}) {
    s.p.send("z");
    ASSERT_TRUE(s.p.wait_text("key=122.", kPatience));
    s.p.send(std::string(1, c.key));
    ASSERT_TRUE(s.p.wait_for([&] { return sound_ms(s.p) >= 0; }, kPatience)) << c.key;
    EXPECT_GE(sound_ms(s.p), c.ms) << c.key;
  }
}

}  // namespace
}  // namespace ratolin::test
