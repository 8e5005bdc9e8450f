// A gear identified from what was measured on it: the examples of a worn
// gear, an inch gear, and round trips over every standard module.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <string>

#include "gear/allowance.hpp"
#include "gear/identify.hpp"
#include "outline_probe.hpp"

namespace ratolin {
namespace {

// The form's series A and B of standard modules, as calc/rady.cpp has them.
constexpr std::array<double, 34> kSeriesA = {0.05, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6,
                                             0.8,  1,    1.25, 1.5, 2,    2.5,  3,   4,    5,   6,   8,   10,
                                             12,   16,   20,   25,  32,   40,   50,  60,   80,  100};
constexpr std::array<double, 33> kSeriesB = {0.055, 0.07, 0.09, 0.11, 0.14, 0.18, 0.22, 0.28, 0.35, 0.45, 0.55,
                                             0.7,   0.9,  1.125, 1.375, 1.75, 2.25, 2.75, 3.5, 4.5,  5.5,  7,
                                             9,     11,   14,   18,   22,   28,   36,   45,   55,   70,   90};

const double kCos = std::cos(kRackAngle), kTan = std::tan(kRackAngle);

// A reading as a micrometer gives it.
double read(double v, double step = 0.001) { return std::round(v / step) * step; }

Identification identified(const Measurements& in) {
  Identification id;
  EXPECT_EQ(identify(in, kSeriesA, kSeriesB, id), "");
  return id;
}

TEST(Identify, OneSpanKeepsTheUnshiftedModuleAndAsksForASecond) {
  // 20 teeth, W3 = 15.3009: with x = 0 the module is W3 over the span of
  // m = 1 (7.6604, KHK Gear Technical Reference): 1.9974.
  Measurements in;
  in.z = 20, in.k = 3, in.wk = 15.3009;
  Identification id = identified(in);
  EXPECT_TRUE(id.needs_second_span);
  EXPECT_TRUE(id.candidates.empty());
  EXPECT_NEAR(id.module_at_zero_shift, 1.9974, 0.5e-4);
  // One span and the tip leave the thinning free as well.
  in.da = 44.0;
  EXPECT_TRUE(identified(in).needs_second_span);
}

TEST(Identify, OneSpanOffTheSeriesReadAsAWornGear) {
  // W3 = 15.3009 of 20 teeth is 0.0200 short of module 2's 15.3209 (KHK Gear
  // Technical Reference, W3 of m = 1 is 7.6604): module 2 of series A with
  // its tooth 0.0200 / cos 20° = 0.0213 thinner, or a new gear of that
  // flank shift, −0.0213 / (2·2·tan 20°).
  Measurements in;
  in.z = 20, in.k = 3, in.wk = 15.3009;
  std::optional<Candidate> worn = worn_reading(in, module_from_span(in.wk, 3, 20, 0), kSeriesA, kSeriesB);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->kind, PitchKind::series_a);
  EXPECT_EQ(worn->m, 2.0);
  EXPECT_NEAR(worn->thinning, 0.0200 / kCos, 1e-4);
  EXPECT_NEAR(worn->flank_shift, -0.0200 / kCos / (2 * 2 * kTan), 1e-4);
  EXPECT_FALSE(worn->x_measured);

  // Round trip, the second way being the thinned tooth's own span: every
  // module of both series, its tooth worn by up to nine tenths of the
  // least wear refused, gives back itself and its wear (B's modules lie
  // between A's, so the least wear is the module's own series).
  for (auto [series, kind] : {std::pair{std::span<const double>(kSeriesA), PitchKind::series_a},
                              std::pair{std::span<const double>(kSeriesB), PitchKind::series_b}})
    for (double m : series)
      for (int z : {10, 20, 57, 150})
        for (double part : {0.01, 0.04, 0.09}) {
          const Gear g{m, static_cast<double>(z), 0};
          Measurements one;
          one.z = z, one.k = span_teeth(g), one.wk = thinned_span(g, one.k, -part * m);
          std::optional<Candidate> c =
              worn_reading(one, module_from_span(one.wk, one.k, z, 0), kSeriesA, kSeriesB);
          ASSERT_TRUE(c) << m << " " << z << " " << part;
          EXPECT_EQ(c->m, m) << z << " " << part;
          EXPECT_EQ(c->kind, kind) << m;
          EXPECT_NEAR(c->thinning, part * m, 1e-9 * m) << m << " " << z;
        }

  // More wear than a tenth of the module is no worn gear of it: W3 = 15.0
  // would be module 2 thinner by 0.34 mm.
  in.wk = 15.0;
  EXPECT_FALSE(worn_reading(in, module_from_span(in.wk, 3, 20, 0), kSeriesA, kSeriesB));
}

TEST(Identify, TwoSpansOfAWornGearSayModuleTwoThinned) {
  // The same W3 = 15.3009 and W4 = W3 + π·2·cos 20° = 21.2051: the base
  // pitch says module 2; the span is 0.0200 short of the new gear's 15.3209,
  // a tooth 0.0200 / cos 20° = 0.0213 thinner.
  Measurements in;
  in.z = 20, in.k = 3, in.wk = 15.3009, in.wk1 = 21.2051;
  Identification id = identified(in);
  EXPECT_FALSE(id.needs_second_span);
  EXPECT_NEAR(id.base_pitch, 5.9042, 1e-9);
  EXPECT_NEAR(id.module_from_base_pitch, 2.0, 1e-4);
  ASSERT_FALSE(id.candidates.empty());
  const Candidate& best = id.candidates.front();
  EXPECT_EQ(best.kind, PitchKind::series_a);
  EXPECT_EQ(best.m, 2.0);
  EXPECT_FALSE(best.x_measured);
  EXPECT_NEAR(best.thinning, 0.0213, 0.5e-4);
  EXPECT_NEAR(best.flank_shift, -0.0213 / (2 * 2 * kTan), 1e-4);
  EXPECT_EQ(id.candidates.size(), 1u) << "no other module comes near";
  // A gear thinned by 0.02 on its tooth: the same answer with that thinning.
  Gear g{2, 20, 0};
  in.wk = read(thinned_span(g, 3, -0.02), 0.0001), in.wk1 = read(thinned_span(g, 4, -0.02), 0.0001);
  Identification thinned = identified(in);
  ASSERT_FALSE(thinned.candidates.empty());
  EXPECT_EQ(thinned.candidates.front().m, 2.0);
  EXPECT_NEAR(thinned.candidates.front().thinning, 0.02, 1e-4);
}

TEST(Identify, EveryMeasurementWithItsResidual) {
  // m = 3, z = 41, x = 0.25, thinned 0.05; every reading off by a little.
  Gear g{3, 41, 0.25};
  Measurements in;
  in.z = 41, in.k = 5;
  in.wk = thinned_span(g, 5, -0.05) + 0.001;
  in.wk1 = thinned_span(g, 6, -0.05) - 0.001;
  in.da = tip_diameter(g) - 0.002;
  in.df = root_diameter(g) - 0.05 / kTan;  // cut deeper for the thinning
  in.dp = 5.0, in.mp = thinned_pin_dimension(g, 5.0, -0.05) + 0.0005;
  Identification id = identified(in);
  ASSERT_FALSE(id.candidates.empty());
  const Candidate& c = id.candidates.front();
  EXPECT_EQ(c.m, 3.0);
  EXPECT_TRUE(c.x_measured);
  EXPECT_NEAR(c.x, 0.25, 0.005);
  EXPECT_NEAR(c.thinning, 0.05, 0.005);
  // Residuals are what was measured less the candidate's gear: they sum the
  // reading errors back.
  for (double r : {c.residual.wk, c.residual.wk1, c.residual.mp}) EXPECT_LT(std::abs(r), 0.002);
  EXPECT_LT(std::abs(c.residual.da), 0.02);
  EXPECT_LT(std::abs(c.residual.df), 0.2);
  EXPECT_LT(c.misfit, 1.0);
  // The candidate's gear rebuilt gives each measurement less its residual.
  Gear back{c.m, 41, c.x};
  EXPECT_NEAR(thinned_span(back, 5, -c.thinning) + c.residual.wk, in.wk, 1e-9);
  EXPECT_NEAR(thinned_pin_dimension(back, 5.0, -c.thinning) + c.residual.mp, in.mp, 1e-9);
  EXPECT_NEAR(tip_diameter(back) + c.residual.da, in.da, 1e-9);
  // A span and the pins are two flanks as well: they tell the module alone.
  Measurements flanks;
  flanks.z = 41, flanks.k = 5, flanks.wk = in.wk, flanks.dp = in.dp, flanks.mp = in.mp;
  Identification two = identified(flanks);
  ASSERT_FALSE(two.candidates.empty());
  EXPECT_EQ(two.candidates.front().m, 3.0);
  EXPECT_NEAR(two.candidates.front().flank_shift, 0.25 - 0.05 / (2 * 3 * kTan), 0.002);
}

TEST(Identify, AnInchGearIsNamedByItsDiametralPitch) {
  // 14 DP: m = 25.4 / 14 = 1.81429, between the modules 1.75 and 2.
  const double m = 25.4 / 14;
  for (double x : {0.0, 0.3})
    for (double z : {18.0, 30.0, 75.0}) {
      Gear g{m, z, x};
      Measurements in;
      in.z = z, in.k = span_teeth(g);
      in.wk = read(span(g, in.k)), in.wk1 = read(span(g, in.k + 1)), in.da = read(tip_diameter(g));
      Identification id = identified(in);
      ASSERT_FALSE(id.candidates.empty());
      EXPECT_EQ(id.candidates.front().kind, PitchKind::diametral) << z;
      EXPECT_EQ(id.candidates.front().diametral_pitch, 14.0);
      EXPECT_NEAR(id.candidates.front().x, x, 0.001);
    }
}

TEST(Identify, NearlyAsGoodCandidatesWhereTheReadingsAreLoose) {
  // 28 DP (m = 0.90714) and module 0.9 differ in the base pitch by 0.021 mm:
  // read to 0.002 mm only the inch gear fits, read to 0.02 mm both do.
  Gear g{25.4 / 28, 40, 0};
  Measurements in;
  in.z = 40, in.k = 5, in.wk = read(span(g, 5)), in.wk1 = read(span(g, 6));
  EXPECT_EQ(identified(in).candidates.size(), 1u);
  in.flank_uncertainty = 0.02;
  Identification loose = identified(in);
  ASSERT_GE(loose.candidates.size(), 2u);
  EXPECT_EQ(loose.candidates[0].diametral_pitch, 28.0);
  EXPECT_EQ(loose.candidates[1].m, 0.9);
  EXPECT_GT(loose.candidates[1].misfit, loose.candidates[0].misfit);
}

TEST(Identify, SecondWayFromTheOutlineOnTheBench) {
  // The blank turned to the shift's tip, the teeth cut with the rack moved in
  // by the thinning; the spans taken with a caliper on that outline.
  struct Case {
    double m, z, x, thinning;
  } cases[] = {{2, 20, 0, 0.02}, {1.25, 33, 0.4, 0.05}, {4, 57, -0.2, 0.08}, {0.5, 24, 0.3, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "m " << c.m << " z " << c.z);
    Gear g{c.m, c.z, c.x};
    probe::PlacedGear cut(c.m, static_cast<int>(c.z), c.x - c.thinning / (2 * c.m * kTan));
    ASSERT_TRUE(cut.ok);
    Measurements in;
    in.z = c.z, in.k = span_teeth(g), in.da = read(tip_diameter(g));
    bool first = false, second = false;
    in.wk = read(probe::caliper_span(cut, in.k, &first));
    in.wk1 = read(probe::caliper_span(cut, in.k + 1, &second));
    ASSERT_TRUE(first && second);
    Identification id = identified(in);
    ASSERT_FALSE(id.candidates.empty());
    EXPECT_EQ(id.candidates.front().m, c.m);
    EXPECT_NEAR(id.candidates.front().x, c.x, 0.001);
    EXPECT_NEAR(id.candidates.front().thinning, c.thinning, 0.001);
  }
}

TEST(Identify, RoundTripOverEveryStandardModule) {
  // Spans over k and k + 1 teeth and the tip, read to 0.001 mm, of every
  // module of series A and B: the module exactly, the shift and the thinning
  // to what the readings' rounding leaves (half a step each).
  int gears = 0;
  for (auto series : {std::span<const double>(kSeriesA), std::span<const double>(kSeriesB)})
    for (double m : series)
      for (int z = 10; z <= 150; ++z)
        for (double x = -0.5; x <= 1.0001; x += 0.25)
          for (double t : {0.0, 0.05, 0.1}) {
            double thinning = std::fmin(t, 0.1 * m);  // a tenth of the module at most
            Gear g{m, static_cast<double>(z), x};
            Measurements in;
            in.z = z, in.k = span_teeth(g);
            in.wk = read(thinned_span(g, in.k, -thinning));
            in.wk1 = read(thinned_span(g, in.k + 1, -thinning));
            in.da = read(tip_diameter(g));
            Identification id;
            ASSERT_EQ(identify(in, kSeriesA, kSeriesB, id), "");
            ASSERT_FALSE(id.candidates.empty()) << m << " " << z << " " << x;
            const Candidate& c = id.candidates.front();
            ASSERT_EQ(c.m, m) << z << " " << x << " " << thinning;
            ASSERT_NE(c.kind, PitchKind::diametral);
            double dx = 0.0005 / (2 * m);
            ASSERT_NEAR(c.x, x, dx + 1e-12) << m << " " << z;
            ASSERT_NEAR(c.thinning, thinning, 0.0005 / kCos + 2 * m * kTan * dx + 1e-12) << m << " " << z;
            ++gears;
          }
  EXPECT_EQ(gears, 67 * 141 * 7 * 3);
}

TEST(Identify, Refused) {
  struct Case {
    Measurements in;
    const char* starts;
  } cases[] = {
      {{.z = 20.5, .k = 3, .wk = 15}, "Počet zubů"},
      {{.z = 20, .k = 0, .wk = 15}, "Rozpětí musí být"},
      {{.z = 20, .k = 3, .wk1 = 21}, "Rozpětí přes k + 1 zubů potřebuje"},
      {{.z = 20, .k = 3, .wk = 21, .wk1 = 15}, "Rozpětí přes k + 1 zubů musí"},
      {{.z = 20, .mp = 44}, "Rozměr přes válečky potřebuje"},
      {{.z = 20, .dp = 4, .mp = 3}, "Rozměr přes válečky musí"},
      {{.z = 20, .da = 40, .df = 44}, "Hlavová kružnice"},
      {{.z = 20, .da = -1}, "Naměřená hodnota"},
      {{.z = 20}, "Nic nebylo"},
      {{.z = 20, .k = 3, .wk = 15, .flank_uncertainty = 0}, "Nejistota"},
  };
  for (const Case& c : cases) {
    Identification id;
    std::string why = identify(c.in, kSeriesA, kSeriesB, id);
    EXPECT_EQ(why.rfind(c.starts, 0), 0u) << why;
  }
}

}  // namespace
}  // namespace ratolin
