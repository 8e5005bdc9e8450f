// The calculation screens driven by key scripts on the headless console.
#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "calc/vypocet.hpp"
#include "calc/gearform.hpp"
#include "calc/rady.hpp"
#include "platform/console/console.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/console/headless.hpp"
#include "platform/pc/keys.hpp"
#include "platform/console/pointer.hpp"
#include "screens/moduly.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"
#include "program_screen.hpp"

namespace ratolin {
namespace {

enum Var { M, HA, HF, H, CA, D, DA, DF, Z, T, B, ALFA, TB };

struct Seen {
  std::array<policko, NPROMENNYCH> form;
  ConsoleState screen;
};

class Screens : public ::testing::Test {
 protected:
  HeadlessBackend term;
  okno main_window = fullscreen_window(0);
  sline status{};
  std::vector<Seen> seen;  // the form and the screen at every key read

  void SetUp() override {
    const char* build = std::getenv("RATOLIN_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(chdir(build), 0);  // the logo and the help text beside the program
    test::start_program_screen(main_window, status);
    term.on_read = [this](const ConsoleState& s) {
      Seen now;
      std::memcpy(now.form.data(), promenne, sizeof promenne);
      now.screen = s;
      seen.push_back(now);
    };
  }

  void TearDown() override { closeokno(&main_window); }

  // The number of keys scripted so far: the index in `seen` of the read of the next key.
  int next() const { return static_cast<int>(term.keys_left()); }

  // Series k (1 A, 2 B, 3 own) and variant v (1..7) chosen from the menus.
  void choose(int series, int variant) {
    for (int i = 1; i < series; ++i) term.ext(kScanDown);
    term.keys("\r");
    for (int i = 1; i < variant; ++i) term.ext(kScanDown);
    term.keys("\r");
  }
  void leave() { term.keys("\x1b\x1b\x1b"); }  // calculation, variants, series

  int run() { return selmodul(); }
};

std::uint8_t attr(const Seen& s, int x, int y) { return s.screen.at(x, y).attr; }
std::string text(const Seen& s, int y, int x1, int x2) {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(s.screen.at(x, y).ch);
  return out;
}
// A field under the editor shows its text in yellow on blue.
bool editing(const Seen& s, const policko& f) { return attr(s, f.x + 1, f.y) == 0x1E; }

struct Start {
  int series, variant;
  std::uint8_t typ;
  double m;
  bool m_input;
  Var first;     // where the cursor starts
  Var inputs[2];
};
void PrintTo(const Start& c, std::ostream* os) { *os << "series " << c.series << " variant " << c.variant; }

class StartOfCalculation : public Screens, public ::testing::WithParamInterface<Start> {};

TEST_P(StartOfCalculation, FormIsPreparedForTheVariant) {
  const Start& c = GetParam();
  choose(c.series, c.variant);
  int calc = next();
  leave();
  EXPECT_EQ(run(), 0);

  const Seen& s = seen.at(calc);
  const policko& m = s.form[M];
  EXPECT_EQ(m.typ, c.typ);
  EXPECT_EQ(m.value, c.m);
  EXPECT_EQ(m.flags.input, c.m_input);
  for (int i = 0; i < NPROMENNYCH; ++i) {
    bool entered = i == c.inputs[0] || i == c.inputs[1];
    EXPECT_EQ(s.form[i].flags.input, entered) << s.form[i].name;
    if (i != M) {
      EXPECT_EQ(s.form[i].value, 0.0) << s.form[i].name;  // nothing computed yet
    }
  }
  EXPECT_TRUE(editing(s, s.form[c.first])) << s.form[c.first].name;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, StartOfCalculation,
    ::testing::Values(Start{1, 1, TYPLIST, 1.0, true, M, {Z, M}},      // series A, z and m
                      Start{2, 1, TYPLIST, 0.055, true, M, {Z, M}},    // series B has no 1.0
                      Start{3, 2, TYPNUM, 1.0, true, M, {M, D}},       // own module, D and m
                      Start{3, 1, TYPNUM, 1.0, true, M, {Z, M}},       // own module, z and m
                      Start{1, 5, TYPNUM, 0.0, false, D, {Z, D}},      // D and z: D comes before z
                      Start{1, 6, TYPNUM, 0.0, false, DA, {Z, DA}},    // the module is computed
                      Start{2, 7, TYPNUM, 0.0, false, DF, {Z, DF}},
                      Start{3, 6, TYPNUM, 0.0, false, DA, {Z, DA}}));

// The windows opened before the one that fails stay as they are.
TEST_F(Screens, HelpWindowThatCannotOpenLeavesTheCalculationAsItWas) {
  static int opened;
  opened = 0;
  set_window_alloc([](std::size_t size) -> void* { return ++opened <= 3 ? std::malloc(size) : nullptr; });
  choose(1, 1);  // series, variant, calculation: the fourth window is refused
  int before = next();
  term.ext(kScanF1);
  int after = next();
  leave();
  EXPECT_EQ(run(), 0);

  EXPECT_EQ(opened, 4);
  const ConsoleState& a = seen.at(before).screen;
  const ConsoleState& b = seen.at(after).screen;
  EXPECT_TRUE(a.cells == b.cells) << "the calculation screen changed";
  EXPECT_EQ(std::tie(a.winleft, a.wintop, a.winright, a.winbottom, a.curx, a.cury, a.attr),
            std::tie(b.winleft, b.wintop, b.winright, b.winbottom, b.curx, b.cury, b.attr));
  EXPECT_EQ(term.stdout_text, "Chyba při otevírání okna: Není dost paměti pro buffer\n"_cp);
  EXPECT_EQ(term.sounds.back(), (HeadlessBackend::Sound{300, 200}));
}

TEST_F(Screens, SeriesTableStaysWithTheModule) {
  choose(1, 6);  // series A, Da and z: m computed, but still compared with series A
  int series_a = next();
  term.keys("\x1b\x1b");  // back to the series menu
  choose(3, 1);  // then the own module: no table any more
  int own = next();
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen.at(series_a).form[M].table, radaa.data());
  EXPECT_EQ(seen.at(own).form[M].table, nullptr);
}

TEST_F(Screens, ModuleComputedFromTipDiameterAndTeeth) {
  choose(1, 6);  // Da, z: the cursor starts in Da
  term.keys("44\t");  // Da = 44, then on to z
  term.keys("20\t");  // z = 20
  int after = next();
  leave();
  run();
  const auto& f = seen.at(after).form;
  EXPECT_EQ(f[M].value, 2.0);
  EXPECT_EQ(f[D].value, 40.0);
  EXPECT_EQ(f[DF].value, 35.0);
}

TEST_F(Screens, RecalculationFollowsChanges) {
  choose(1, 1);  // series A, z and m; the cursor is in m
  term.keys("\t");  // unchanged m: on to z without a recalculation
  int at_z = next();
  term.keys("20").ext(kScanF1);  // typed, then help: kept, not recalculated
  int in_help = next();
  term.keys("\x1b");
  int back = next();
  term.keys("\r");  // the edit started from 20: unchanged, nothing happens
  int after_enter = next();
  term.ext(kScanF10);  // always recalculates, then the buttons
  int buttons_row = next();
  term.keys("\x1b");
  int back_from_buttons = next();
  term.keys("\b\b3\t");  // changed and left with Tab: recalculated before the move
  int after_tab = next();
  term.keys("+\r");  // m = 1.25 confirmed with Enter: recalculated, the cursor stays
  int after_plus = next();
  leave();
  EXPECT_EQ(run(), 0);

  EXPECT_TRUE(editing(seen.at(at_z), promenne[Z]));
  EXPECT_NE(text(seen.at(in_help), 2, 2, 79).find("NÁPOVĚDA"_cp), std::string::npos);
  EXPECT_EQ(seen.at(back).form[Z].value, 20.0);
  EXPECT_EQ(seen.at(back).form[D].value, 0.0);
  EXPECT_TRUE(editing(seen.at(back), promenne[Z]));
  EXPECT_EQ(seen.at(after_enter).form[D].value, 0.0);
  EXPECT_EQ(seen.at(buttons_row).form[D].value, 20.0);
  EXPECT_TRUE(editing(seen.at(back_from_buttons), promenne[Z]));
  EXPECT_EQ(seen.at(after_tab).form[D].value, 3.0);
  EXPECT_TRUE(editing(seen.at(after_tab), promenne[M]));
  EXPECT_EQ(seen.at(after_plus).form[M].value, 1.25);
  EXPECT_EQ(seen.at(after_plus).form[D].value, 3.75);
  EXPECT_EQ(attr(seen.at(after_plus), promenne[M].x + 1, promenne[M].y), 0x1E);
}

TEST_F(Screens, OpeningShowsNameTagsAndDarkIndicators) {
  for (policko& h : hlaseni) h.flags.lit = 1;
  choose(1, 1);
  int calc = next();
  leave();
  run();
  const Seen& s = seen.at(calc);
  EXPECT_EQ(text(s, 12, 10, 14), "   m:");
  EXPECT_EQ(text(s, 14, 30, 34), "  Da:");
  EXPECT_EQ(text(s, 20, 10, 14), "alfa:");
  EXPECT_EQ(text(s, 12, 50, 54), "   z:");
  for (const policko& h : hlaseni) {
    EXPECT_EQ(attr(s, h.x, h.y), 0x08) << h.name;
    EXPECT_EQ(s.form[0].flags.lit, 0);
  }
  EXPECT_EQ(text(s, 9, 10, 29), " Uložení do souboru "_cp);
  EXPECT_EQ(text(s, 22, 10, 22), "Nutná korekce"_cp);
}

TEST_F(Screens, ButtonRowRemembersItsButton) {
  choose(1, 1);
  term.ext(kScanF10);
  int first = next();
  term.keys("\t\x1b");  // on to " Tisk ", and back to the form
  term.ext(kScanF10);
  int second = next();
  term.ext(kScanRight);
  int help_button = next();
  term.ext(kScanRight);
  int wrapped = next();
  term.ext(kScanLeft);
  int back_again = next();
  term.ext(kScanF10);  // does nothing here
  int f10 = next();
  term.keys("\r");  // " Nápověda ": the help, then back to the form
  int help = next();
  term.keys("\x1b");
  int form = next();
  leave();
  run();

  EXPECT_EQ(attr(seen.at(first), 10, 9), 0x0E);
  EXPECT_EQ(attr(seen.at(first), 30, 9), 0x07);
  EXPECT_EQ(attr(seen.at(second), 30, 9), 0x0E);
  EXPECT_EQ(attr(seen.at(help_button), 36, 9), 0x0E);
  EXPECT_EQ(attr(seen.at(wrapped), 10, 9), 0x0E);
  EXPECT_EQ(attr(seen.at(back_again), 36, 9), 0x0E);
  EXPECT_EQ(attr(seen.at(f10), 36, 9), 0x0E);
  EXPECT_NE(text(seen.at(help), 2, 2, 79).find("NÁPOVĚDA"_cp), std::string::npos);
  EXPECT_TRUE(editing(seen.at(form), promenne[M]));
  EXPECT_EQ(tlacitko, 2);
}

// A click goes as the keys that lead to what was clicked: a menu item is
// moved to and chosen, a field is reached with Tab, a list field's markers
// step through its table, a button is reached through F10 and pressed; the
// help pages on with a click and scrolls with the wheel; a click on nothing
// does nothing at all.
TEST_F(Screens, PointerStandsForTheKeys) {
  auto point = [&](int x, int y, PointerAction a = PointerAction::click) { term.key(pointer_key({x, y, a})); };
  point(40, 14);  // series B
  term.keys("\x1b");
  int series = next();
  point(40, 12);  // series A, from B: Up and Enter
  point(40, 12);  // "z, m"
  int form = next();
  const policko& m = promenne[M];
  for (int i = 0; i < 3; ++i) point(m.x + m.size - 1, m.y);  // the '+' marker
  point(m.x, m.y);  // the '-' marker
  point(m.x + m.size - 1, m.y);
  int module = next();
  point(promenne[Z].x + 3, promenne[Z].y);
  int at_z = next();
  term.keys("20");
  point(promenne[D].x + 1, promenne[D].y);  // computed: no way there
  int computed = next();
  point(5, 4);  // the logo
  int nothing = next();
  point(g_buttons[2].x + 2, g_buttons[2].y);  // " Nápověda "
  int help = next();
  point(40, 20);  // the lower half: a page on
  int page = next();
  point(40, 5, PointerAction::wheel_up);
  int wheeled = next();
  point(40, 5);  // the upper half: a page back
  int back = next();
  term.keys("\x1b");
  int done = next();
  leave();
  EXPECT_EQ(run(), 0);

  EXPECT_EQ(text(seen.at(series), 14, 29, 31), ">Mo") << "the series menu again, after the variants";
  EXPECT_EQ(seen.at(form).form[M].typ, TYPLIST) << "series A";
  EXPECT_TRUE(editing(seen.at(form), seen.at(form).form[M]));
  EXPECT_EQ(seen.at(module).form[M].value, 1.0);  // not yet stored: the list is being edited
  EXPECT_TRUE(editing(seen.at(at_z), seen.at(at_z).form[Z]));
  EXPECT_EQ(seen.at(at_z).form[M].value, 2.0);  // 1, 1.25, 1.5, 2 and back, and on
  EXPECT_TRUE(editing(seen.at(computed + 1), seen.at(computed + 1).form[Z]));
  // Each index is the read after the click: the logo's click is read at nothing - 1.
  EXPECT_EQ(seen.at(nothing - 1).screen.cells, seen.at(nothing).screen.cells);
  EXPECT_EQ(seen.at(nothing - 1).screen.curx, seen.at(nothing).screen.curx);
  EXPECT_NE(text(seen.at(help), 2, 2, 79).find("NÁPOVĚDA"_cp), std::string::npos);
  EXPECT_EQ(text(seen.at(page), 2, 2, 79), text(seen.at(wheeled), 5, 2, 79)) << "three rows up";
  EXPECT_EQ(text(seen.at(back), 2, 2, 79), text(seen.at(help), 2, 2, 79));
  const Seen& after = seen.at(done);
  EXPECT_EQ(after.form[Z].value, 20.0);
  EXPECT_EQ(after.form[D].value, 40.0);
  EXPECT_EQ(tlacitko, 2);
}

TEST_F(Screens, HelpFromEveryScreen) {
  std::vector<int> helps;
  term.ext(kScanF1);  // series menu
  helps.push_back(next());
  term.keys("\x1b\r");
  term.ext(kScanF1);  // variant menu
  helps.push_back(next());
  term.keys("\x1b\r");
  term.ext(kScanF1);  // calculation screen
  helps.push_back(next());
  term.keys("\x1b");
  term.ext(kScanF10).ext(kScanF1);  // button row
  helps.push_back(next());
  term.keys("\x1b\x1b");
  leave();
  EXPECT_EQ(run(), 0);
  for (int i : helps) EXPECT_NE(text(seen.at(i), 2, 2, 79).find("NÁPOVĚDA"_cp), std::string::npos) << i;
}

TEST_F(Screens, LeavingTheFormShowsTheVariantMenuAsItWas) {
  term.keys("\r");
  term.ext(kScanDown).ext(kScanDown);
  int menu_before = next();
  term.keys("\r\x1b");  // "Da, m", and straight back
  int menu_after = next();
  term.keys("\x1b\x1b");
  run();
  const Seen& before = seen.at(menu_before);
  const Seen& after = seen.at(menu_after);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(text(after, y, 1, 80), text(before, y, 1, 80)) << "row " << y;
  EXPECT_EQ(text(after, 14, 29, 35), ">Da, m ");
  EXPECT_EQ(attr(after, 30, 14), 15);
  EXPECT_EQ(text(after, 24, 3, 19), "Výpočet s volitel"_cp);
}

TEST_F(Screens, MissingModuleEndsTheSeriesScreen) {
  initvypocet(tabfunkce, NPROMENNYCH, promenne, 0);  // no variable can be found
  term.keys("\rx\r\x1b");  // Enter on series A; then only Esc ends the wait
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(term.stdout_text, "Chyba při vyhledávání modulu: Proměnná nenalezena\n"_cp);
  EXPECT_EQ(term.sounds, (std::vector<HeadlessBackend::Sound>{{500, 200}, {0, 50}, {500, 200}}));
}

}  // namespace
}  // namespace ratolin
