// Inspection dimensions, profile shift and pairs: published values, and every
// formula checked a second way, from points of the involute flanks built from
// the base circle and the tooth thickness alone (gear/second_way.hpp).
#include <gtest/gtest.h>

#include <cmath>

#include "gear/cutting.hpp"
#include "gear/constants.hpp"
#include "gear/inspection.hpp"
#include "gear/measurement.hpp"
#include "gear/second_way.hpp"

namespace ratolin {
namespace {

using namespace second_way;
constexpr double kDeg = kPi / 180;

struct Published {
  double z;
  int k;
  double w;  // for m = 1, x = 0
};

TEST(Span, PublishedValuesForModuleOne) {
  // KHK Gear Technical Reference, span measurement of standard spur gears
  // (m = 1, α = 20°): z = 20, k = 3, W = 7.6604 and z = 30, k = 4, W = 10.7526.
  const Published cases[] = {{20, 3, 7.6604}, {30, 4, 10.7526}};
  for (const Published& c : cases) {
    Gear g{1, c.z, 0};
    EXPECT_EQ(span_teeth(g), c.k) << c.z;
    EXPECT_NEAR(span(g, c.k), c.w, 0.5e-4) << c.z;
    for (double m : {0.5, 2.0, 3.0, 12.0}) {
      Gear gm{m, c.z, 0};
      EXPECT_EQ(span_teeth(gm), c.k);
      EXPECT_NEAR(span(gm, c.k), m * span(g, c.k), 1e-12 * m) << "W scales with m";
    }
  }
  // Adding one tooth to the span adds one base pitch, π·m·cos α.
  Gear g{2, 41, 0.3};
  EXPECT_NEAR(span(g, 6) - span(g, 5), kPi * 2 * std::cos(20 * kDeg), 1e-12);
  // A positive shift widens the span by 2·x·m·sin α.
  EXPECT_NEAR(span(g, 5) - span(Gear{2, 41, 0}, 5), 2 * 0.3 * 2 * std::sin(20 * kDeg), 1e-12);
}

TEST(Pair, PublishedProfileShiftedExample) {
  // KHK Gear Technical Reference, 4.3 Profile shifted spur gears, the
  // calculation of a profile shifted pair: m = 3, z = 12 and 24, x = 0.6 and
  // 0.36: inv αw = 0.034316, αw = 26.0886°, a = 54, ax = 56.4999, centre
  // distance modification y = 0.8333, tip diameters (shortened) 44.840 and
  // 79.400, root diameters 32.100 and 66.660; and its contact ratio
  // (section 11, contact ratio of the same pair) εα = 1.2021. The same table
  // is reproduced on bolsover.com, Profile Shifted External Spur Gears
  // (1.202 to three decimals).
  const Gear g1{3, 12, 0.6}, g2{3, 24, 0.36};
  Mesh p = mesh(g1, g2);
  EXPECT_NEAR(involute(p.alpha_w), 0.034316, 0.5e-6);
  EXPECT_NEAR(p.alpha_w / kDeg, 26.0886, 0.5e-4);
  EXPECT_EQ(p.a, 54.0);
  EXPECT_NEAR(p.aw, 56.4999, 0.5e-4);
  EXPECT_EQ(p.i, 2.0);
  EXPECT_NEAR(p.y, 0.8333, 0.5e-4);
  EXPECT_NEAR(p.da1, 44.840, 0.5e-3);
  EXPECT_NEAR(p.da2, 79.400, 0.5e-3);
  EXPECT_NEAR(p.eps_a, 1.2021, 0.5e-4);
  EXPECT_TRUE(p.clearance.sound() && p.contact.sound() && p.interference.sound());
  // The clearance against the printed root circles: the rack's 0.25·m.
  EXPECT_NEAR(p.c1, p.aw - 44.840 / 2 - 66.660 / 2, 1e-3);
  EXPECT_NEAR(p.c1, 0.75, 1e-12);
  EXPECT_NEAR(p.c2, 0.75, 1e-12);
  // Unshortened on request: the tips m·(z + 2 + 2x) and the contact ratio
  // they would give, 12 % more than the pair has.
  Mesh full = mesh(g1, g2, Tips::full);
  EXPECT_DOUBLE_EQ(full.da1, 45.6);
  EXPECT_DOUBLE_EQ(full.da2, 80.16);
  EXPECT_NEAR(full.eps_a, 1.3478, 0.5e-4);
  EXPECT_NEAR(full.c1, 0.75 - 3 * p.k, 1e-12);
}

TEST(Pair, NoShiftSumWorksOnTheReferenceCircles) {
  for (double z1 : {12.0, 20.0, 57.0})
    for (double x : {0.0, 0.25, -0.4, 1.0}) {
      Mesh p = mesh(Gear{2.5, z1, x}, Gear{2.5, 40, -x});
      EXPECT_EQ(p.aw, p.a) << z1 << " " << x;
      EXPECT_EQ(p.alpha_w, kRackAngle);
      EXPECT_EQ(p.k, 0.0);  // nothing to shorten
      EXPECT_EQ(p.da1, tip_diameter(Gear{2.5, z1, x}));
    }
}

TEST(Involute, InverseToTheLastBits) {
  for (double a = 1e-4; a < 1.55; a += 0.00937) {
    double inv = involute(a);
    double back = inverse_involute(inv);
    EXPECT_NEAR(involute(back), inv, 1e-12 * std::fmax(1.0, inv)) << a;
    EXPECT_NEAR(back, a, 1e-9) << a;
  }
  EXPECT_EQ(inverse_involute(0), 0.0);
  EXPECT_TRUE(std::isnan(inverse_involute(-1e-3)));
}

TEST(ProfileShift, LeastShiftClearsTooFewTeeth) {
  // x_min = (14 − z)/17: the practical limit of undercut for ha* = 1
  // (Niemann/Winter, Maschinenelemente II, profile shift). Below it the rack
  // undercuts whatever z: with 20 teeth and x = −1 it cuts 2.4·m into the
  // flank. Without a shift it is the program's z < 14.
  struct {
    double z, x;
    bool few;
  } cases[] = {
      {12, 0, true},       {12, 0.1176, true},  {12, 2.0 / 17, false}, {12, 0.2, false},  {14, 0, false},
      {13.5, 0, true},     {14.5, 0, false},    {20, -0.3, false},     {20, -0.36, true}, {20, -1, true},
      {14, -0.01, true},   {40, -1, false},     {6, 0.47, true},       {6, 0.48, false},
  };
  for (const auto& c : cases) EXPECT_EQ(too_few_teeth(c.z, c.x), c.few) << c.z << " " << c.x;
}

TEST(Inspection, DefaultsAndFormulaShapes) {
  Gear g{2, 20, 0};
  Inspection in = inspect(g);
  EXPECT_DOUBLE_EQ(in.db, 40 * std::cos(20 * kDeg));
  EXPECT_DOUBLE_EQ(in.s, kPi);  // half the pitch
  EXPECT_EQ(in.k, 3);
  EXPECT_DOUBLE_EQ(in.dp, 1.728 * 2);
  EXPECT_EQ(inspect(g, 4.0, 4).k, 4);
  EXPECT_EQ(inspect(g, 4.0, 4).dp, 4.0);
  EXPECT_DOUBLE_EQ(tip_diameter(Gear{2, 12, 0.2}), 2 * (12 + 2 + 0.4));
  EXPECT_DOUBLE_EQ(root_diameter(Gear{2, 12, 0.2}), 2 * (12 - 2.5 + 0.4));
  // A tooth shifted too far comes to a point.
  EXPECT_LE(tip_thickness(Gear{1, 8, 1.0}), 0.0);
}

struct Checked {
  int cases = 0, sa = 0, wk = 0, pins = 0;
};

// Whether a contact at the roll angle t lies on the usable involute, from
// `from` to `to`; unknown (-1) within `near` of either end (the golden
// section finds a maximum's place to some 1e-8).
int on_flank(double t, double from, double to, double near = 1e-6) {
  if (std::abs(t - from) < near || std::abs(t - to) < near) return -1;
  return t > from && t < to;
}

TEST(Inspection, SecondWayFromTheFlanks) {
  Checked n;
  for (double m : {1.0, 2.5})
    for (int z = 6; z <= 200; ++z)
      for (double x = -0.5; x <= 1.0001; x += 0.25) {
        Gear g{m, static_cast<double>(z), x};
        SCOPED_TRACE(testing::Message() << "m " << m << " z " << z << " x " << x);
        ++n.cases;
        Tooth th = tooth_of(m, z, x);
        if (th.ra <= th.rb) continue;
        Inspection in = inspect(g);

        // Tip thickness: the arc between the flanks' crossings of the tip circle.
        Vec a = th.flank(th.roll_tip, 0), b = th.other_flank(th.roll_tip, 0);
        double sa = th.ra * (std::atan2(a.y, a.x) - std::atan2(b.y, b.x));
        if (sa <= 0) {
          EXPECT_LE(in.sa, 1e-9) << "pointed";
          EXPECT_TRUE(in.wk_verdict.unsound() && in.mp_verdict.unsound());
          continue;
        }
        ++n.sa;
        EXPECT_NEAR(in.sa, sa, 1e-9);
        // The usable involute: from where the cutter's involute begins.
        const double from = roll_at(th, Reference(m, z, x).form_radius()), reach = 3 * th.roll_tip;

        // Span: measurable where both lines touch the usable involute.
        Caliper c = caliper(th, z, in.k, reach);
        EXPECT_NEAR(c.lead, c.trail, 1e-6);  // two maxima found to some 1e-8
        if (int on = on_flank(c.lead, from, th.roll_tip); on >= 0) {
          EXPECT_EQ(in.wk_verdict.sound(), on == 1) << in.wk_verdict.reason;
          if (on == 1) {
            ++n.wk;
            EXPECT_NEAR(in.wk, c.span, 1e-9);
          } else {
            EXPECT_TRUE(std::isnan(in.wk));
          }
        }

        // Pins: measurable where the pin rests on the usable involute and
        // stands above the tips.
        Seat p = seat(th, z, in.dp, reach);
        int on = p.radius == 0 ? 0 : on_flank(p.touch, from, th.roll_tip);
        if (on == 1 && std::abs(p.radius + in.dp / 2 - th.ra) < 1e-6) on = -1;
        if (on == 1 && !(p.radius + in.dp / 2 > th.ra)) on = 0;
        if (on < 0) continue;
        EXPECT_EQ(in.mp_verdict.sound(), on == 1) << in.mp_verdict.reason;
        if (on == 1) {
          ++n.pins;
          EXPECT_NEAR(in.mp, over_pins(p, z, in.dp), 1e-9);
        } else {
          EXPECT_TRUE(std::isnan(in.mp));
        }
      }
  // Most gears are measurable; the rest are pointed, undercut or touched off the flank.
  EXPECT_GT(n.sa, n.cases * 9 / 10);
  EXPECT_GT(n.wk, n.cases * 9 / 10);
  EXPECT_GT(n.pins, n.cases * 8 / 10);
}

// The arc thickness of a tooth at radius r, from its flanks' points.
double thickness_at(const Tooth& th, double r) {
  double t = bisect([&](double s) { return norm(unwound(th.rb, s)) - r; }, 0, 10);
  Vec a = th.flank(t, 0), b = th.other_flank(t, 0);
  return r * (std::atan2(a.y, a.x) - std::atan2(b.y, b.x));
}

// A pair's tips as handbooks give them (KHK Gear Technical Reference, 4.3,
// tip diameter of a profile shifted pair): da1 = d1 + 2·m·(1 + y − x2), y
// from the working centre distance, found here by bisection.
TEST(Pair, SecondWayWithoutBacklashAndAlongTheLineOfAction) {
  int checked = 0;
  for (double z1 : {10.0, 14.0, 20.0, 33.0})
    for (double z2 : {12.0, 40.0, 101.0})
      for (double x1 : {-0.3, 0.0, 0.5})
        for (double x2 : {0.0, 0.4, 1.0})
          for (Tips tips : {Tips::shortened, Tips::full}) {
            const double m = 2;
            Gear g1{m, z1, x1}, g2{m, z2, x2};
            SCOPED_TRACE(testing::Message() << z1 << "/" << z2 << " x " << x1 << "/" << x2
                                            << (tips == Tips::full ? " full" : ""));
            Mesh p = mesh(g1, g2, tips);
            double inv_w = inv(kAlpha) + 2 * std::tan(kAlpha) * (x1 + x2) / (z1 + z2);
            EXPECT_NEAR(involute(p.alpha_w), inv_w, 1e-12);
            double aw = working_centre_distance(m, z1, x1, z2, x2), y = (aw - m * (z1 + z2) / 2) / m;
            EXPECT_NEAR(p.aw, aw, 1e-9);
            double ra1 = m * z1 / 2 + m * (1 + x1), ra2 = m * z2 / 2 + m * (1 + x2);
            if (tips == Tips::shortened && x1 + x2 != 0) {
              ra1 = m * z1 / 2 + m * (1 + y - x2);
              ra2 = m * z2 / 2 + m * (1 + y - x1);
            }
            EXPECT_NEAR(p.da1, 2 * ra1, 1e-9);
            EXPECT_NEAR(p.da2, 2 * ra2, 1e-9);
            // Bottom clearance: the tip against the mate's root circle at aw.
            EXPECT_NEAR(p.c1, aw - ra1 - (m * z2 / 2 - m * (1.25 - x2)), 1e-9);
            EXPECT_NEAR(p.c2, aw - ra2 - (m * z1 / 2 - m * (1.25 - x1)), 1e-9);
            EXPECT_EQ(p.clearance.unsound(), p.c1 < 0 || p.c2 < 0);
            Tooth t1 = tooth_of(m, z1, x1, ra1), t2 = tooth_of(m, z2, x2, ra2);
            // No backlash: on the working circles the two teeth fill one pitch.
            double rw1 = p.aw * z1 / (z1 + z2), rw2 = p.aw * z2 / (z1 + z2);
            EXPECT_NEAR(thickness_at(t1, rw1) + thickness_at(t2, rw2), 2 * kPi * rw1 / z1, 1e-9);
            // Contact ratio: the path where the tip circles cross the line that
            // touches both base circles, over the base pitch.
            double theta = std::acos((t1.rb + t2.rb) / p.aw);
            Vec o2 = {p.aw, 0}, a = rotate({t1.rb, 0}, theta), b = o2 - rotate({t2.rb, 0}, theta);
            auto along = [&](double s) { return Vec{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}; };
            // Past a tangency point where a tip reaches beyond it: the line goes on.
            double s2 = bisect([&](double s) { return t2.ra - norm(along(s) - o2); }, -1, 1);
            double s1 = bisect([&](double s) { return norm(along(s)) - t1.ra; }, 0, 2);
            double path = (s1 - s2) * norm(b - a);
            EXPECT_NEAR(p.eps_a, path / (2 * kPi * t1.rb / z1), 1e-9);
            ++checked;
          }
  EXPECT_EQ(checked, 216);
}

TEST(Pair, InterferenceAndContactRatio) {
  // Standard gears of 20 and 40 teeth mesh cleanly, with ε between 1.6 and 1.7.
  Mesh good = mesh(Gear{2, 20, 0}, Gear{2, 40, 0});
  EXPECT_FALSE(good.interferes_1);
  EXPECT_FALSE(good.interferes_2);
  EXPECT_GT(good.eps_a, 1.6);
  EXPECT_LT(good.eps_a, 1.7);
  // A pinion of 8 teeth against a large wheel: the wheel's tip digs below the
  // pinion's involute.
  Mesh bad = mesh(Gear{2, 8, 0}, Gear{2, 100, 0});
  EXPECT_TRUE(bad.interferes_1);
  EXPECT_FALSE(bad.interferes_2);
  EXPECT_EQ(bad.interference.reason, "Interference: hlava protikola zasahuje pod začátek evolventy kola");
  // Shifted by x = 1 the pinion's involute begins on its reference circle,
  // 3.42 mm up the line of action (m = 1); the wheel's full tip reaches down
  // to 3.29 mm, short of the tangency point but into the fillet. At x = 0.5
  // the involute begins at 1.96 mm and the tip stays at 2.13 mm.
  EXPECT_TRUE(mesh(Gear{1, 20, 1}, Gear{1, 60, 0}, Tips::full).interferes_1);
  EXPECT_FALSE(mesh(Gear{1, 20, 0.5}, Gear{1, 60, 0}, Tips::full).interferes_1);
  // An undercut pinion's involute begins where the undercut ends, above the
  // base circle, not where the rack's straight flank would have begun it:
  // 13 teeth against 12, which the straight flank alone would pass.
  Mesh undercut = mesh(Gear{1, 13, 0}, Gear{1, 12, 0});
  const double rb1 = 6.5 * std::cos(kAlpha), rb2 = 6 * std::cos(kAlpha);
  const double form = Reference(1, 13, 0).form_radius();
  const double reach = undercut.aw * std::sin(undercut.alpha_w) - std::sqrt(std::pow(undercut.da2 / 2, 2) - rb2 * rb2);
  EXPECT_LT(reach, std::sqrt(form * form - rb1 * rb1));
  EXPECT_GT(reach, roll_at(tooth_of(1, 13, 0), Reference(1, 13, 0).flank_reach()) * rb1);
  EXPECT_TRUE(undercut.interferes_1);
}

// The pair: the tips of z = 8, x = 0.5 and z = 17, x = 1 (m = 1) cut
// 0.075 mm into the mate's roots unshortened: da1/2 + df2/2 = 5.5 + 8.25 =
// 13.75 against aw = 13.6754 (ISO 21771 circles). Shortened, the clearance is
// the rack's 0.25·m, and the contact ratio of the tips the pair has, 0.97,
// is what refuses it.
TEST(Pair, BottomClearance) {
  const Gear g1{1, 8, 0.5}, g2{1, 17, 1};
  Mesh full = mesh(g1, g2, Tips::full);
  EXPECT_NEAR(full.aw, 13.6754, 0.5e-4);
  EXPECT_NEAR(full.c1, 13.6754 - 13.75, 0.5e-4);
  EXPECT_NEAR(full.c2, full.c1, 1e-12);
  EXPECT_EQ(full.clearance.reason,
            "Hlava kola zasahuje do patní kružnice protikola: hlavová vůle c = -0.0746 mm (hlavy nezkrácené)");
  Mesh shortened = mesh(g1, g2);
  EXPECT_NEAR(shortened.c1, 0.25, 1e-12);
  EXPECT_TRUE(shortened.clearance.sound());
  EXPECT_NEAR(shortened.eps_a, 0.968, 0.5e-3);
  EXPECT_TRUE(shortened.contact.unsound());
  // Over a grid of pairs, unshortened tips that reach the mate's root are
  // all refused, and shortened ones keep 0.25·m.
  int refused = 0;
  for (double z1 = 8; z1 <= 30; z1 += 2)
    for (double z2 = 12; z2 <= 60; z2 += 6)
      for (double x1 = 0; x1 <= 1; x1 += 0.25)
        for (double x2 = 0; x2 <= 1; x2 += 0.25) {
          Gear a{1, z1, x1}, b{1, z2, x2};
          Mesh f = mesh(a, b, Tips::full), s = mesh(a, b);
          double aw = working_centre_distance(1, static_cast<int>(z1), x1, static_cast<int>(z2), x2);
          bool digs = (z1 / 2 + 1 + x1) + (z2 / 2 - 1.25 + x2) > aw + 1e-12;
          EXPECT_EQ(f.clearance.unsound(), digs) << z1 << "/" << z2 << " " << x1 << "/" << x2;
          refused += digs;
          EXPECT_NEAR(std::fmin(s.c1, s.c2), 0.25, 1e-9);
        }
  EXPECT_GT(refused, 30);
}

// The gear a pair is made of has the pair's tip: 8 teeth at x = 0.6 come
// to a point at their own tip, but shortened against 20 teeth they keep a
// thin one (sa by ISO 21771 at da1 = d1 + 2·m·(1 + y − x2)).
TEST(Pair, TheTipsThePairHasAreJudged) {
  const Gear pinion{1, 8, 0.6}, wheel{1, 20, 0};
  EXPECT_TRUE(cut(pinion).made.unsound());
  Mesh p = mesh(pinion, wheel);
  double aw = working_centre_distance(1, 8, 0.6, 20, 0), y = aw - 14;
  Reference shortened(1, 8, 0.6);
  shortened.ra = 4 + (1 + y - 0);
  EXPECT_NEAR(p.sa1, shortened.tip_thickness(), 1e-12);
  EXPECT_GT(p.sa1, 0);
  EXPECT_EQ(p.tip_1.level, Soundness::warning);
  EXPECT_EQ(p.tip_1.reason, "Hlava zubu je téměř špičatá: tloušťka sa = 0.1079 mm je menší než 0.2·m = 0.2 mm");
  EXPECT_TRUE(p.tip_2.sound());
  // Unshortened, the pinion has no tip; the mate's refusal says whose it is.
  EXPECT_TRUE(mesh(pinion, wheel, Tips::full).tip_1.unsound());
  EXPECT_EQ(mesh(wheel, pinion, Tips::full).tip_2.reason.rfind("Protikolo: Zub vychází špičatý", 0), 0u);
}

TEST(Identification, ModuleBackFromSpanAndPins) {
  for (double m : {0.5, 1.0, 2.0, 2.25, 7.0})
    for (double z : {9.0, 20.0, 31.0, 120.0})
      for (double x : {-0.2, 0.0, 0.6}) {
        Gear g{m, z, x};
        int k = span_teeth(g);
        EXPECT_NEAR(module_from_span(span(g, k), k, z, x), m, 1e-14 * m);
        double dp = 1.728 * m;
        EXPECT_NEAR(module_from_pins(pin_dimension(g, dp), dp, z, x), m, 1e-12 * m) << m << " " << z << " " << x;
      }
  EXPECT_EQ(module_from_span(0, 3, 20, 0), 0.0);
  EXPECT_EQ(module_from_span(-5, 3, 20, 0), 0.0);
  EXPECT_EQ(module_from_pins(3, 4, 20, 0), 0.0);  // M not over dp
}

// The module from pins near the ends of the usable pins (the pin that just
// stands above the tips, the one that touches where the involute begins),
// at extreme shifts and teeth, odd and even: the solve must land on the
// gear's module, and agree with a second way that knows nothing of the
// ball circle's angle: bisection on m of M(m), which rises with m.
TEST(Identification, ModuleFromPinsNearTheEndsOfThePinRange) {
  struct Hard {
    double m, z, x;
  };
  const Hard cases[] = {{0.05, 3, 0}, {0.05, 4, 0.2}, {0.05, 7, 0},    {1, 5, 0.2},   {1, 6, 0.4},   {1, 9, -0.2},
                        {2, 17, 0},   {2, 20, -0.5},  {3, 31, 1.2},    {5, 101, -0.9}, {8, 400, 1.9}, {25, 997, 0.3}};
  for (const Hard& c : cases) {
    const Gear g{c.m, c.z, c.x};
    const PinRange range = pin_range(g);
    ASSERT_TRUE(std::isfinite(range.least)) << c.m << " " << c.z << " " << c.x;
    const double most = std::isfinite(range.most) ? range.most : 4 * range.least;
    for (double dp : {range.least, range.least * (1 + 1e-9), std::sqrt(range.least * most), most * (1 - 1e-9), most}) {
      const double M = pin_dimension(g, dp);
      if (!std::isfinite(M)) continue;
      const double found = module_from_pins(M, dp, c.z, c.x);
      EXPECT_NEAR(found, c.m, 1e-12 * c.m) << c.m << " " << c.z << " " << c.x << " dp " << dp;
      double lo = c.m / 2, hi = c.m * 2;
      for (int i = 0; i < 200 && lo < hi; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (pin_dimension(Gear{mid, c.z, c.x}, dp) < M ? lo : hi) = mid;
      }
      EXPECT_NEAR(found, lo, 1e-12 * c.m) << c.m << " " << c.z << " " << c.x << " dp " << dp;
    }
  }
}

}  // namespace
}  // namespace ratolin
