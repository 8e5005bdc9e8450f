// The calculation screen's window beyond the DOS form, driven by key scripts
// on the headless console: the correction it offers and the form following
// it, a refused value, a mate, the way on to the buttons, and the pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/beyond.hpp"
#include "calc/gearform.hpp"
#include "calc/vypocet.hpp"
#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/console/pointer.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/keys.hpp"
#include "screens/moduly.hpp"
#include "screens/obrazovka.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"
#include "program_screen.hpp"

namespace ratolin {
namespace {

class Beyond : public ::testing::Test {
 protected:
  HeadlessBackend term;
  okno main_window = fullscreen_window(0);
  sline status{};
  std::vector<ConsoleState> seen;  // the screen at every key read

  void SetUp() override {
    const char* build = std::getenv("RATOLIN_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(chdir(build), 0);  // the logo and the help text beside the program
    test::start_program_screen(main_window, status);
    term.on_read = [this](const ConsoleState& s) { seen.push_back(s); };
  }
  void TearDown() override { closeokno(&main_window); }

  int next() const { return static_cast<int>(term.keys_left()); }
  // Series A, "z, m", m = 2 and z typed: the form recalculated, back in m.
  void form_with_teeth(const char* z) { term.keys("\r\r+++\t").keys(z).keys("\t"); }
  void more() { term.ext(scan_f(3)); }
  void leave() { term.keys("\x1b\x1b\x1b"); }  // calculation, variants, series
  void point(int x, int y) { term.key(pointer_key({x, y, PointerAction::click})); }

  std::string row(int at, int y, int x1 = 2, int x2 = 79) const {
    std::string out;
    for (int x = x1; x <= x2; ++x) out += static_cast<char>(seen.at(at).at(x, y).ch);
    return out.erase(out.find_last_not_of(' ') + 1);
  }
  std::uint8_t attr(int at, int x, int y) const { return seen.at(at).at(x, y).attr; }
  int error_tones() const {
    int n = 0;
    for (const auto& s : term.sounds) n += s == HeadlessBackend::Sound{300, 200};
    return n;
  }
};

constexpr std::uint8_t kLit = 0x0C, kDark = 0x08;

// 12 teeth need x ≥ (14 − 12)/17 = 0.1176…: the window offers 0.1177, and
// x = 0.12 clears the correction there and in the form, whose diameters grow
// by 2·x·m (ISO 21771: da = m·(z + 2 + 2x), df = m·(z − 2.5 + 2x)); the
// tooth thickness is s = m·(π/2 + 2·x·tan 20°) = 3.3163.
TEST_F(Beyond, TheCorrectionOfferedTakenAndFollowedByTheForm) {
  form_with_teeth("12");
  int form = next();
  more();
  int opened = next();
  term.keys("0.12\t");
  int shifted = next();
  term.keys("\x1b");
  int back = next();
  leave();
  EXPECT_EQ(selmodul(), 0);

  EXPECT_EQ(attr(form, 10, 22), kLit);
  EXPECT_EQ(row(opened, 8), "  Korekce a kontrolní rozměry kola"_cp);
  EXPECT_EQ(row(opened, 10, 4, 36), " x_min:0.1177          db:22.5526");
  // The reason over both rows, so that the shifts it advises are seen.
  EXPECT_EQ(row(opened, 19), "  Zub je podříznutý: x = 0 je menší než x_min = (14 - z)/17 = 0.1176."_cp);
  EXPECT_EQ(row(opened, 21), "  Podříznutí odstraní posunutí profilu x = 0.1177 až 0.6021"_cp);
  EXPECT_EQ(attr(opened, 4, 19), kLit);
  EXPECT_EQ(attr(opened, 10, 22), kLit);
  EXPECT_EQ(row(opened, 24), " Součinitel posunutí profilu x [1], -1 až 2 (znaménko klávesami - a +)"_cp);

  EXPECT_EQ(attr(shifted, 10, 22), kDark);
  EXPECT_EQ(row(shifted, 19), "");
  EXPECT_EQ(row(shifted, 9, 4, 20), "     x:0.12");
  EXPECT_EQ(row(shifted, 10, 42, 58), "     s:3.3163");

  EXPECT_EQ(row(back, 14, 32, 40), "Da:28.48");
  EXPECT_EQ(row(back, 16, 32, 40), "Df:19.48");
  EXPECT_EQ(attr(back, 10, 22), kDark);
  for (int y : {1, 2, 7, 9, 12, 18, 20, 24}) EXPECT_EQ(row(back, y), row(form, y)) << "row " << y;
  EXPECT_EQ(g_form_beyond.x, 0.12);
}

// x = −1.5 is past the rack's −1: the reason, the error tone, and the form
// keeps what it had; −0.5 is taken.
TEST_F(Beyond, ARefusedValueIsNotTaken) {
  form_with_teeth("20");
  more();
  term.keys("-1.5\r");
  int refused = next();
  term.keys("\b-0.5\x1b");
  int taken = next();
  leave();
  EXPECT_EQ(selmodul(), 0);

  EXPECT_EQ(row(refused, 19), "  x=-1.5: posunutí profilu x musí být od -1 do 2"_cp);
  EXPECT_EQ(row(refused, 9, 4, 20), "     x:0");
  EXPECT_EQ(error_tones(), 1);
  EXPECT_EQ(row(taken, 14, 32, 40), "Da:42");  // 2·(20 + 2 − 1)
  EXPECT_EQ(g_form_beyond.x, -0.5);
}

// 20 and 40 teeth of module 2 mesh at a = aw = 60 at 20° with the rack's
// bottom clearance 0.25·m; the pin's 0 is the rule's 1.728·m; F10 goes on to
// the form's buttons.
TEST_F(Beyond, AMateAndOnToTheButtons) {
  form_with_teeth("20");
  more();
  term.keys("\t\b\b\b\b\b0\t");  // the pin: 3.456 deleted, 0
  int pin = next();
  term.ext(kScanDown).ext(kScanLeft).ext(kScanLeft).keys("40\r");  // As_ne, As2_ne, x2, z2
  int pair = next();
  term.ext(scan_f(10));
  int buttons = next();
  term.keys("\x1b");
  leave();
  EXPECT_EQ(selmodul(), 0);

  EXPECT_EQ(row(pin, 9, 23, 39), "    dp:3.456");
  EXPECT_EQ(g_form_beyond.dp, 0.0);
  EXPECT_EQ(row(pair, 15, 42, 77), "     a:60              aw:60");
  EXPECT_EQ(row(pair, 16, 4, 58), "alfa_w:20               i:2            eps_a:1.6352");
  EXPECT_EQ(row(pair, 17, 4, 39), "    c1:0.5             c2:0.5");
  EXPECT_EQ(attr(buttons, 10, 9), 0x0E);
  EXPECT_EQ(row(buttons, 24), " Uložení vypočítaných hodnot do souboru - vytvoření 'protokolu'"_cp);
  EXPECT_EQ(g_form_beyond.z2, 40.0);
}

// A click on "Nutná korekce" opens the window, a click on one of its fields
// goes there, a click on the frame's Esc leaves it.
TEST_F(Beyond, ThePointerOpensItMovesInItAndLeavesIt) {
  form_with_teeth("12");
  point(12, 22);
  int opened = next();
  point(52, 14);  // As2_ne
  int moved = next();
  point(52, 25);  // " Esc výpočet " in the bottom frame
  int back = next();
  leave();
  EXPECT_EQ(selmodul(), 0);

  EXPECT_EQ(row(opened, 8), "  Korekce a kontrolní rozměry kola"_cp);
  EXPECT_EQ(attr(moved, 50, 14), 0x1E);
  EXPECT_EQ(row(moved, 24), " Horní úchylka tloušťky zubu protikola As2_ne [mm]"_cp);
  EXPECT_EQ(row(back, 24), " Modul ozubení [mm]"_cp);
  EXPECT_EQ(row(back, 12, 10, 14), "   m:");
}

}  // namespace
}  // namespace ratolin
