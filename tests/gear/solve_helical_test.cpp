// The engine asked for helical gears and racks: the thirteen of a helical
// gear (m the normal module) against ISO 21771's relations written here
// apart from the engine (d = z·mn / cos β, da = d + 2·mn·(1 + x), df = d −
// 2·mn·(1.25 − x), tan αt = tan αn / cos β, zn = z / cos³β, pz = π·d /
// tan β) and against KHK Gear Technical Reference's worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gear/solve.hpp"

namespace ratolin {
namespace {

constexpr double kDeg = kPi / 180;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Request helical_request(int variant, double first, double second, double x, double beta) {
  Request r;
  r.series = Series::own;
  r.variant = variant;
  r.first = first;
  r.second = second;
  r.x = x;
  r.beta = beta;
  return r;
}

TEST(SolveHelical, EveryVariantGivesTheNormalSystemGear) {
  // KHK, profile shifted helical gear of the normal system: mn = 3, z = 12,
  // β = 30°, xn = 0.09809: mt = 3.46410, αt = 22.79588°, d = 41.569.
  const double mn = 3, z = 12, x = 0.09809, beta = 30;
  const double cb = std::cos(beta * kDeg), d = z * mn / cb;
  const double da = d + 2 * mn * (1 + x), df = d - 2 * mn * (1.25 - x);
  auto typed = [](double v) { return std::round(v * 10000) / 10000; };
  struct Case {
    int variant;
    double first, second;
  } const cases[] = {{1, z, mn}, {2, mn, typed(d)}, {3, mn, typed(da)}, {4, mn, typed(df)},
                     {5, z, typed(d)}, {6, z, typed(da)}, {7, z, typed(df)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const Result g = solve(helical_request(c.variant, c.first, c.second, x, beta));
    ASSERT_EQ(g.refused, "");
    // Typed to four decimals, a diameter moves the module by some 1e-6.
    EXPECT_NEAR(g[Quantity::m], mn, 2e-5);
    EXPECT_NEAR(g[Quantity::z], z, 1e-4);
    EXPECT_NEAR(g[Quantity::D], d, 1e-4);
    EXPECT_NEAR(g[Quantity::Da], da, 1e-4);
    EXPECT_NEAR(g[Quantity::Df], df, 1e-4);
    EXPECT_FALSE(g.is_lit(Indicator::bz)) << "zn = 18.5";
    ASSERT_TRUE(g.helix);
    EXPECT_NEAR(g.helix->mt, 3.46410, 0.5e-5 + 1e-5);
    EXPECT_NEAR(g.helix->alpha_t, 22.79588, 0.5e-5);
    EXPECT_NEAR(g.helix->zn, z / (cb * cb * cb), 1e-3);
  }
  const Result g = solve(helical_request(1, z, mn, x, beta));
  EXPECT_NEAR(g[Quantity::D], 41.569, 0.5e-3);
  EXPECT_EQ(g[Quantity::ha], mn);
  EXPECT_EQ(g[Quantity::t], kPi * mn) << "the normal pitch";
  EXPECT_NEAR(g.helix->lead, kPi * d / std::tan(beta * kDeg), 1e-9);
  // The base helix: sin βb = sin β·cos αn.
  EXPECT_NEAR(std::sin(g.helix->beta_b * kDeg), std::sin(beta * kDeg) * std::cos(20 * kDeg), 1e-15);
  EXPECT_NEAR(g.inspection.db, 38.322, 0.5e-3);
  EXPECT_NEAR(g.inspection.sn, mn * (kPi / 2 + 2 * x * std::tan(20 * kDeg)), 1e-12);
  EXPECT_NEAR(g.inspection.s, g.inspection.sn / cb, 1e-12);
}

TEST(SolveHelical, NoHelixAskedIsTheSpurGearToTheBit) {
  for (double x : {-0.3, 0.0, 0.5})
    for (int variant : {1, 5}) {
      Request spur = helical_request(variant, 17, variant == 1 ? 2.5 : 42.5, x, 0);
      spur.beta.reset();
      Request zero = spur;
      zero.beta = 0;
      zero.z2 = 40;
      spur.z2 = 40;
      const Result a = solve(spur), b = solve(zero);
      for (std::size_t i = 0; i < kQuantities; ++i) EXPECT_TRUE(same_bits(a.values[i], b.values[i])) << i;
      EXPECT_EQ(a.lit, b.lit);
      EXPECT_TRUE(same_bits(a.inspection.wk, b.inspection.wk));
      EXPECT_TRUE(same_bits(a.mate->mesh.eps_a, b.mate->mesh.eps_a));
      EXPECT_FALSE(a.helix);
      ASSERT_TRUE(b.helix);
      EXPECT_EQ(b.helix->mt, b[Quantity::m]);
      EXPECT_EQ(b.helix->lead, INFINITY);
    }
}

TEST(SolveHelical, TooFewTeethByTheVirtualTeeth) {
  // 12 teeth at 30° count as 18.5: no correction; at 10° as 12.6: below 14.
  struct Case {
    double beta, x;
    bool lit;
  } const cases[] = {{30, 0, false}, {10, 0, true}, {10, 0.1, false}, {0, 0.1, true}};
  for (const Case& c : cases) {
    const Result g = solve(helical_request(1, 12, 2, c.x, c.beta));
    EXPECT_EQ(g.is_lit(Indicator::bz), c.lit) << c.beta << " " << c.x;
  }
  const Result g = solve(helical_request(1, 12, 2, 0, 10));
  ASSERT_FALSE(g.findings.empty());
  // x_min = (14 − 12/cos³10°)/17 = 0.08447: shown to four decimals, the least that clears it.
  EXPECT_EQ(g.least_x, 0.0845);
  EXPECT_EQ(g.findings[0].indicator, Indicator::bz);
  EXPECT_NE(g.findings[0].text.find("zn = z/cos³beta = 12.564"), std::string::npos) << g.findings[0].text;
  EXPECT_NE(g.findings[0].text.find("posunutí profilu x = 0.0845 až"), std::string::npos) << g.findings[0].text;
  EXPECT_FALSE(solve(helical_request(1, 12, 2, 0.0845, 10)).is_lit(Indicator::bz));
  EXPECT_TRUE(solve(helical_request(1, 12, 2, 0.0844, 10)).is_lit(Indicator::bz));
}

TEST(SolveHelical, APairOfOppositeHands) {
  // KHK, the normal system pair: mn = 3, z = 12 and 60, β = 30°, xn =
  // 0.09809 and 0: a = 125.000 (the shift leaves it), αwt = 23.1126°, and the
  // contact ratio εα = 1.2939 of the tips shortened to 48.153 and 213.842.
  Request r = helical_request(1, 12, 3, 0.09809, 30);
  r.z2 = 60;
  r.hand = Hand::left;
  r.face = 20;
  const Result g = solve(r);
  ASSERT_TRUE(g.mate);
  const HelicalMesh& p = g.mate->mesh;
  EXPECT_EQ(g.mate->helical.hand, Hand::right);
  EXPECT_EQ(p.misfit, Misfit::none);
  EXPECT_NEAR(p.aw, 125.000, 0.5e-3);
  EXPECT_NEAR(p.alpha_w / kDeg, 23.1126, 0.5e-4);
  EXPECT_NEAR(p.da1, 48.153, 1.5e-3);
  EXPECT_NEAR(p.da2, 213.842, 0.5e-3);
  EXPECT_NEAR(p.eps_a, 1.2939, 0.5e-4);
  // Overlap: the face's axial length over the axial pitch π·mn / sin β.
  EXPECT_NEAR(p.eps_b, 20 / (kPi * 3 / std::sin(30 * kDeg)), 1e-12);
  EXPECT_DOUBLE_EQ(p.eps_g, p.eps_a + p.eps_b);
  EXPECT_TRUE(g.sound());
  // Without the face it runs on εα alone, and still does.
  r.face = 0;
  EXPECT_TRUE(solve(r).sound());
}

// A helical pair's gears are measured on the tips the pair gives them, as a
// spur pair's: the tip thickness on them (ISO 21771: sat = da·(st/d + inv αt
// − inv αat), cos αat = db/da; san = sat·cos βa, tan βa = tan β·da/d), the
// largest ball touching there; with full tips on each gear's own.
TEST(SolveHelical, APairMeasuredOnTheTipsItHas) {
  Request r = helical_request(1, 12, 3, 0.09809, 30);
  r.z2 = 60;
  r.face = 20;
  for (Tips tips : {Tips::shortened, Tips::full}) {
    r.tips = tips;
    const Result g = solve(r);
    ASSERT_TRUE(g.mate);
    const HelicalMesh& p = g.mate->mesh;
    SCOPED_TRACE(p.da1);
    if (tips == Tips::shortened) EXPECT_NEAR(p.da1, 48.153, 1.5e-3);  // KHK, as above
    else EXPECT_EQ(p.da1, tip_diameter(g.helical));
    struct Side {
      const HelicalGear& gear;
      const HelicalInspection& seen;
      const PinRange& balls;
      double da;
    } const sides[] = {{g.helical, g.inspection, g.pins, p.da1},
                       {g.mate->helical, g.mate->inspection, g.mate->pins, p.da2}};
    for (const Side& s : sides) {
      const double b = s.gear.beta, mn = s.gear.mn, z = s.gear.z, x = s.gear.x;
      const double d = z * mn / std::cos(b), at = std::atan(std::tan(20 * kDeg) / std::cos(b));
      const double db = d * std::cos(at), st = mn * (kPi / 2 + 2 * x * std::tan(20 * kDeg)) / std::cos(b);
      const double aa = std::acos(db / s.da);
      const double sat = s.da * (st / d + (std::tan(at) - at) - (std::tan(aa) - aa));
      EXPECT_NEAR(s.seen.sa, sat, 1e-9);
      EXPECT_NEAR(s.seen.san, sat * std::cos(std::atan(std::tan(b) * s.da / d)), 1e-9);
      EXPECT_NEAR(pin_contact_diameter(s.gear, s.balls.most), s.da, 1e-9);
    }
  }
}

TEST(SolveHelical, APinionAndItsRack) {
  // KHK, a profile shifted spur gear and a rack: m = 3, z = 12, x = 0.6:
  // the rack's pitch line d/2 + x·m = 19.8 from the pinion's axis.
  Request r = helical_request(1, 12, 3, 0.6, 0);
  r.beta.reset();
  r.rack = true;
  Result g = solve(r);
  ASSERT_TRUE(g.rack);
  EXPECT_FALSE(g.mate);
  EXPECT_DOUBLE_EQ(g.rack->mesh.position, 19.8);
  EXPECT_NEAR(g.rack->mesh.travel, kPi * 36, 1e-12);
  EXPECT_TRUE(g.sound()) << (g.findings.empty() ? "" : g.findings.back().text);
  // KHK, a helical rack: mn = 2.5, z = 20, β = 10°57'49": its pitch 8 mm,
  // 160 mm of travel per revolution; the rack is of the other hand.
  r = helical_request(1, 20, 2.5, 0, 10 + 57 / 60.0 + 49 / 3600.0);
  r.rack = true;
  g = solve(r);
  ASSERT_TRUE(g.rack);
  EXPECT_NEAR(g.rack->basic.pt, 8.0, 0.5e-5);
  EXPECT_NEAR(g.rack->mesh.travel, 160.0, 1e-4);
  EXPECT_EQ(g.rack->rack.hand, Hand::left);
  // 12 teeth undercut against it: the rack's tip passes the tangency point.
  r = helical_request(1, 12, 3, 0, 0);
  r.rack = true;
  g = solve(r);
  EXPECT_FALSE(g.sound());
  EXPECT_EQ(g.findings.back().text, "Interference: hlava hřebene zasahuje pod začátek evolventy kola");
}

TEST(SolveHelical, AHelicalGearFromItsSpan) {
  // KHK, span of a normal system helical gear: mn = 3, z = 24, β = 25°,
  // xn = 0.4: W5 = 42.0085.
  Request r;
  r.measured = Measured::span;
  r.first = 24;
  r.second = 42.0085;
  r.k = 5;
  r.x = 0.4;
  r.beta = 25;
  const Result g = solve(r);
  ASSERT_EQ(g.refused, "");
  EXPECT_NEAR(g[Quantity::m], 3, 1e-5);
  EXPECT_FALSE(g.is_lit(Indicator::bm));
  // The face width was not given: the span is said to need one.
  ASSERT_FALSE(g.findings.empty());
  EXPECT_FALSE(g.findings.back().indicator);  // a warning lights none
  EXPECT_EQ(g.findings.back().text.rfind("Šířka ozubení není zadána: rozměr přes zuby W5 potřebuje", 0), 0u);
  EXPECT_TRUE(g.sound());
}

TEST(SolveHelical, WhatIsNotAHelicalGearSaysWhy) {
  struct Refused {
    const char* what;
    Request r;
    const char* reason;
  };
  auto with = [](auto change) {
    Request r = helical_request(1, 20, 2, 0, 15);
    change(r);
    return r;
  };
  const Refused cases[] = {
      {"too steep", with([](Request& r) { r.beta = 50; }), "beta=50: úhel sklonu zubů beta musí být od 0 do 45°"},
      {"leaning back", with([](Request& r) { r.beta = -5; }), "beta=-5: úhel sklonu zubů beta musí být od 0 do 45°"},
      {"a face below nothing", with([](Request& r) { r.face = -1; }),
       "bw=-1: šířka ozubení bw musí být kladná, nejvýše 10000 mm"},
      {"a rack of teeth", with([](Request& r) {
         r.rack = true;
         r.z2 = 40;
       }),
       "Hřeben je protikolem sám: nemá počet zubů z2 ani posunutí x2 (jeho polohu dává posunutí x kola)"},
      // The workshop's allowances and backlash are a spur pair's.
      {"allowances of a helix", with([](Request& r) { r.as = Limits{-0.05, -0.1}; }),
       "Úchylky, boční vůle, frézování a určení kola z více měření jsou jen pro přímé zuby a soukolí dvou kol, ne "
       "pro šikmé zuby (beta) ani hřeben"},
  };
  for (const Refused& c : cases) EXPECT_EQ(solve(c.r).refused, c.reason) << c.what;
}

}  // namespace
}  // namespace ratolin
