#include <gtest/gtest.h>

#include <string>

#include "calc/vypocet.hpp"
#include "calc/gear_setup.hpp"
#include "calc/gearform.hpp"
#include "calc/recalc.hpp"
#include "platform/console/headless.hpp"
#include "platform/dos/messages.hpp"
#include "platform/pc/cp852.hpp"

namespace ratolin {
namespace {

constexpr double kSeriesA[] = {0.05, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6,
                               0.8,  1,    1.25, 1.5, 2,    2.5,  3,   4,    5,   6,   8,   10,
                               12,   16,   20,   25,  32,   40,   50,  60,   80,  100};
constexpr double kSeriesB[] = {0.055, 0.07, 0.09, 0.11, 0.14, 0.18, 0.22, 0.28, 0.35, 0.45, 0.55,
                               0.7,   0.9,  1.125, 1.375, 1.75, 2.25, 2.75, 3.5, 4.5,  5.5,  7,
                               9,     11,   14,   18,   22,   28,   36,   45,   55,   70,   90};

enum class Series { a, b, own };

// The module field as the series selection leaves it.
void chooseseries(Series s) {
  policko& m = promenne[0];
  if (s == Series::own) {
    m.typ = TYPNUM;
    m.table = nullptr;
  } else {
    m.typ = TYPLIST;
    m.table = s == Series::a ? kSeriesA : kSeriesB;
    m.count = s == Series::a ? 34 : 33;
  }
}

void enter(const test::Inputs& inputs) {
  freeall();
  for (const auto& [name, value] : inputs) {
    setpromenna(name, value);
    fixpromenna(name);
  }
}

// Marks the cells of every indicator, so that a redraw shows.
void scribble() {
  for (const policko& p : hlaseni)
    for (int x = p.x; x < p.x + p.size; ++x) {
      const std::uint8_t cell[2] = {'#', 0x70};
      puttext(x, p.y, x, p.y, cell);
    }
}

bool redrawn(const policko& p) {
  std::uint8_t want = p.flags.lit ? 0x0C : 0x08;
  for (int x = p.x; x < p.x + p.size; ++x)
    if (attr_at(x, p.y) != want || console_state().at(x, p.y).ch != static_cast<std::uint8_t>(p.popis[x - p.x]))
      return false;
  return true;
}

bool scribbled(const policko& p) { return row_text(p.y, p.x, p.x + p.size - 1) == std::string(p.size, '#'); }

class Recalc : public ::testing::Test {
 protected:
  void SetUp() override {
    textmode(C80);
    test::setup_gear_form();
  }
  HeadlessBackend term;
};

using test::Lit;
using test::lit;

TEST_F(Recalc, Indicators) {
  struct Case {
    const char* what;
    Series series;
    test::Inputs inputs;
    Lit lit;
  } cases[] = {
      {"A: z 20, m 2, all dark", Series::a, {{"z", 20}, {"m", 2}}, {false, false, false, false}},
      {"A: z 13 is too few teeth", Series::a, {{"z", 13}, {"m", 2}}, {true, false, false, false}},
      {"A: D 100, m 3 gives z not whole", Series::a, {{"D", 100}, {"m", 3}}, {true, false, false, false}},
      {"A: D 45, z 20 gives m 2.25, not in A", Series::a, {{"D", 45}, {"z", 20}}, {false, true, false, false}},
      {"B: D 45, z 20 gives m 2.25, in B", Series::b, {{"D", 45}, {"z", 20}}, {false, false, false, false}},
      {"A: Da 44, z 0 gives nothing", Series::a, {{"Da", 44}, {"z", 0}}, {true, true, true, false}},
      {"A: D 10, m 5 gives a negative Df", Series::a, {{"D", 10}, {"m", 5}}, {true, false, true, false}},
      {"A: the first series value", Series::a, {{"z", 20}, {"m", 0.05}}, {false, false, false, false}},
      {"B: the first series value", Series::b, {{"z", 20}, {"m", 0.055}}, {false, false, false, false}},
      {"own module 0.0002 loses precision", Series::own, {{"z", 20}, {"m", 0.0002}}, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chooseseries(c.series);
    enter(c.inputs);
    scribble();
    runvypocet();
    EXPECT_EQ(lit(), c.lit);
    for (const policko& p : hlaseni) EXPECT_TRUE(redrawn(p) || (c.series == Series::own && &p == &hlaseni[1])) << p.name;
  }
}

TEST_F(Recalc, TheOwnModuleLeavesBmAlone) {
  chooseseries(Series::a);
  enter({{"D", 45}, {"z", 20}});
  runvypocet();
  ASSERT_TRUE(hlaseni[1].flags.lit);
  chooseseries(Series::own);
  scribble();
  runvypocet();
  EXPECT_TRUE(hlaseni[1].flags.lit);
  EXPECT_TRUE(scribbled(hlaseni[1]));
  EXPECT_TRUE(redrawn(hlaseni[0]) && redrawn(hlaseni[2]) && redrawn(hlaseni[3]));
}

TEST_F(Recalc, InputsKeepTheirValuesAndComputedOnesStartFromZero) {
  chooseseries(Series::a);
  enter({{"z", 20}, {"m", 2}});
  runvypocet();
  EXPECT_EQ(promenne[5].value, 40);  // D
  // A second variant: what was computed before is cleared and computed anew.
  enter({{"D", 100}, {"m", 3}});
  promenne[8].value = 20;  // a stale z
  runvypocet();
  EXPECT_EQ(promenne[8].value, 33.333333333333336);
  EXPECT_EQ(promenne[5].value, 100);
  EXPECT_EQ(promenne[0].value, 3);
}

TEST_F(Recalc, AMissingVariableEndsTheIndicatorsEarly) {
  struct Case {
    const char* what;
    policko* fields;
    std::int16_t count;
    bool bzdecided;
  } cases[] = {
      {"without z", promenne, 8, false},      // z is index 8
      {"without m", promenne + 1, 12, true},  // m is index 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::setup_gear_form();
    chooseseries(Series::a);
    enter({{"z", 20}, {"m", 0.07}});  // bz dark and bm lit, if decided
    for (policko& p : hlaseni) p.flags.lit = 1;
    initvypocet(tabfunkce, NPROMENNYCH, c.fields, c.count);
    scribble();
    runvypocet();
    EXPECT_TRUE(redrawn(hlaseni[3]));
    EXPECT_TRUE(redrawn(hlaseni[2]));
    EXPECT_EQ(!hlaseni[0].flags.lit, c.bzdecided);
    EXPECT_EQ(redrawn(hlaseni[0]), c.bzdecided);
    EXPECT_EQ(scribbled(hlaseni[0]), !c.bzdecided);
    EXPECT_TRUE(hlaseni[1].flags.lit);
    EXPECT_TRUE(scribbled(hlaseni[1]));
  }
}

// The slot keeps the last failure told: a formula's own after the lookup's,
// the indicators' lookup of z or m after the formulas'.
TEST_F(Recalc, TheMessageSlotKeepsTheLastFailure) {
  struct Case {
    const char* what;
    policko* fields;
    std::int16_t field_count, formula_count;
    const char* after_pass;
    const char* after_indicators;
  } cases[] = {
      {"the whole form", promenne, NPROMENNYCH, NPROMENNYCH, "Žádná chyba"_cp, "Žádná chyba"_cp},
      // The first eight, m to Df: z, t, b, alfa and tb miss their own.
      {"without z", promenne, 8, NPROMENNYCH, "Nemohu nalézt proměnnou 'tb'"_cp, "Proměnná nenalezena"_cp},
      // Every formula after m's needs m, but alfa.
      {"without m", promenne + 1, 12, NPROMENNYCH, "Nenalezeny některé proměnné"_cp, "Proměnná nenalezena"_cp},
      {"without fields", promenne, 0, NPROMENNYCH, "Nemohu nalézt proměnnou 'tb'"_cp, "Proměnná nenalezena"_cp},
      {"without formulas", promenne, NPROMENNYCH, 0, "Funkce nenalezena"_cp, "Funkce nenalezena"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::setup_gear_form();
    chooseseries(Series::a);
    enter({{"z", 20}, {"m", 2}});
    initvypocet(tabfunkce, c.formula_count, c.fields, c.field_count);
    clearchyba();
    recalculate();
    EXPECT_STREQ(chyba, c.after_pass);
    clearchyba();
    runvypocet();
    EXPECT_STREQ(chyba, c.after_indicators);
  }
}

TEST_F(Recalc, TheThresholdsAreStrict) {
  struct Case {
    double value;
    bool bp, bv;
  } cases[] = {{0.0001, false, false}, {0.00009999, true, false}, {0, false, true}, {-0.00001, false, true},
               {1e-300, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    chooseseries(Series::own);
    enter({{"z", 20}, {"m", 1}});
    runvypocet();
    promenne[10].value = c.value;  // b
    checkvysledek();
    EXPECT_EQ(bool(hlaseni[3].flags.lit), c.bp);
    EXPECT_EQ(bool(hlaseni[2].flags.lit), c.bv);
  }
}

}  // namespace
}  // namespace ratolin
