// The engine called as a library: requests in, solved gears out, with no
// state between the calls. Each quantity is checked against the basic
// relations of a spur gear of the 20° basic rack (ISO 21771, DIN 3960:
// d = z·m, da = d + 2·m·(1 + x), df = d − 2·m·(1.25 − x), h = ha + hf,
// c = hf − ha, p = π·m, pb = p·cos α), written here apart from the formulas
// the engine evaluates, and published examples where there are some.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gear/solve.hpp"

namespace ratolin {
namespace {

constexpr double kDeg = kPi / 180;

struct Case {
  const char* what;
  Series series;
  int variant;
  double first, second;  // in the variant's order
  double x;
  double m, z;  // the gear that should come out
  Lit lit;
};

// bz, bm, bv, bp.
constexpr Lit kDark{false, false, false, false};
constexpr Lit kCorrection{true, false, false, false};
constexpr Lit kOutOfSeries{false, true, false, false};

const Case kCases[] = {
    // KHK Gear Technical Reference, calculation of standard spur gears:
    // m = 3, z = 12: d = 36, da = 42, df = 28.5, h = 6.75 (12 teeth need a correction).
    {"z, m", Series::a, 1, 12, 3, 0, 3, 12, kCorrection},
    {"D, m", Series::a, 2, 3, 36, 0, 3, 12, kCorrection},
    {"Da, m", Series::a, 3, 3, 42, 0, 3, 12, kCorrection},
    {"Df, m", Series::a, 4, 3, 28.5, 0, 3, 12, kCorrection},
    {"D, z", Series::a, 5, 24, 72, 0, 3, 24, kDark},
    {"Da, z", Series::a, 6, 24, 78, 0, 3, 24, kDark},
    {"Df, z", Series::a, 7, 24, 64.5, 0, 3, 24, kDark},
    // A worn gear: Da 44.11 over 20 teeth is m = 2.005, between 2 and 2.5 of series A.
    {"worn, A", Series::a, 6, 20, 44.11, 0, 2.005, 20, kOutOfSeries},
    {"2.25 is in B", Series::b, 5, 20, 45, 0, 2.25, 20, kDark},
    {"one's own module has no series", Series::own, 5, 20, 45, 0, 2.25, 20, kDark},
    // Typed values are rounded as the form rounds them: 1.23456 is 1.2346.
    {"typed rounding", Series::own, 1, 20, 1.23456, 0, 1.2346, 20, kDark},
    // The least shift (14 − z)/17 clears the correction of 12 teeth.
    {"shift 0.2 for 12 teeth", Series::a, 1, 12, 2, 0.2, 2, 12, kDark},
    {"shift 0.1176 is too little", Series::a, 1, 12, 2, 0.1176, 2, 12, kCorrection},
    // Below x_min the rack undercuts whatever z: 20 teeth at x = −1 are cut
    // 2.4·m into the flank (Niemann/Winter, Maschinenelemente II).
    {"14 teeth below the least shift", Series::a, 1, 14, 2, -0.5, 2, 14, kCorrection},
    {"20 teeth below the least shift", Series::a, 1, 20, 2, -1, 2, 20, kCorrection},
    {"20 teeth above the least shift", Series::a, 1, 20, 2, -0.35, 2, 20, kDark},
    {"shifted, from the tip", Series::a, 6, 12, 29, 0.25, 2, 12, kDark},
    {"shifted, from the root", Series::a, 7, 12, 20, 0.25, 2, 12, kDark},
    {"shifted, module from the root", Series::a, 4, 2, 20, 0.25, 2, 12, kDark},
};

// The thirteen by the basic relations.
void expect_gear(const Result& g, double m, double z, double x) {
  const double d = z * m, ha = m, hf = 1.25 * m, p = kPi * m;
  EXPECT_NEAR(g[Quantity::m], m, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::z], z, 1e-12 * z);
  EXPECT_NEAR(g[Quantity::D], d, 1e-12 * d);
  EXPECT_NEAR(g[Quantity::Da], d + 2 * m * (1 + x), 1e-12 * d);
  EXPECT_NEAR(g[Quantity::Df], d - 2 * m * (1.25 - x), 1e-12 * d);
  EXPECT_NEAR(g[Quantity::ha], ha, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::hf], hf, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::h], ha + hf, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::ca], hf - ha, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::t], p, 1e-12 * m);
  EXPECT_NEAR(g[Quantity::b], p / 2, 1e-12 * m);
  EXPECT_EQ(g[Quantity::alfa], 20.0);
  EXPECT_NEAR(g[Quantity::tb], p * std::cos(20 * kDeg), 1e-12 * m);
  // The checks beyond the form are of the same gear.
  EXPECT_NEAR(g.inspection.db, d * std::cos(20 * kDeg), 1e-12 * d);
  EXPECT_NEAR(g.inspection.s, m * (kPi / 2 + 2 * x * std::tan(20 * kDeg)), 1e-12 * m);
}

Request request_of(const Case& c) {
  Request r;
  r.series = c.series;
  r.variant = c.variant;
  r.first = c.first;
  r.second = c.second;
  r.x = c.x;
  return r;
}

TEST(Solve, EveryVariantGivesTheGear) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Result g = solve(request_of(c));
    ASSERT_EQ(g.refused, "");
    expect_gear(g, c.m, c.z, c.x);
    EXPECT_EQ(g.lit, c.lit);
    const Variant& v = kVariantInputs[c.variant - 1];
    for (std::size_t i = 0; i < kQuantities; ++i)
      EXPECT_EQ(g.entered[i], static_cast<Quantity>(i) == v.first || static_cast<Quantity>(i) == v.second) << i;
  }
}

TEST(Solve, KhkStandardGearNumbers) {
  // KHK Gear Technical Reference, standard spur gears m = 3, z = 12: db = 33.829.
  const Result g = solve(request_of(kCases[0]));
  EXPECT_EQ(g[Quantity::D], 36.0);
  EXPECT_EQ(g[Quantity::Da], 42.0);
  EXPECT_EQ(g[Quantity::Df], 28.5);
  EXPECT_EQ(g[Quantity::h], 6.75);
  EXPECT_NEAR(g.inspection.db, 33.829, 0.5e-3);
}

TEST(Solve, WhatIsNotAGearSaysWhy) {
  struct Refused {
    const char* what;
    Request r;
    const char* reason;
  };
  auto with = [](auto change) {
    Request r;
    r.first = 20;
    r.second = 2;
    change(r);
    return r;
  };
  const Refused cases[] = {
      {"no such variant", with([](Request& r) { r.variant = 8; }), "Varianta musí být 1 až 7"},
      {"a module out of series A", with([](Request& r) { r.second = 2.25; }),
       "Modul 2.25 není v řadě A; nejbližší hodnoty řady: 2 a 2.5"},
      {"more than a field holds", with([](Request& r) { r.first = 1200; }), "z=1200: hodnota musí být od 0 do 1000"},
      {"teeth not whole", with([](Request& r) { r.first = 20.5; }), "z=20.5: Hodnota musí být celé číslo"},
      {"a shift past the rack's", with([](Request& r) { r.x = 2.5; }), "x=2.5: posunutí profilu x musí být od -1 do 2"},
      {"a span over all the teeth",
       with([](Request& r) {
         r.measured = Measured::span;
         r.second = 15.3;
         r.k = 20;
       }),
       "k=20: měří se přes méně zubů, než jich kolo má (z=20)"},
      {"allowances the wrong way round", with([](Request& r) { r.as = {-0.1, -0.05}; }),
       "As: horní úchylka As_ne = -0.1 je menší než dolní As_ni = -0.05"},
      {"the centre distance's the wrong way round",
       with([](Request& r) {
         r.z2 = 40;
         r.aa = {0, 0.02};
       }),
       "Aa: horní úchylka Aa_e = 0 je menší než dolní Aa_i = 0.02"},
      {"a span of no module",
       with([](Request& r) {
         r.measured = Measured::span;
         r.second = -1;
         r.k = 3;
       }),
       "Wk=-1: z rozměru přes zuby (k=3) nevychází kladný modul"},
  };
  for (const Refused& c : cases) EXPECT_EQ(solve(c.r).refused, c.reason) << c.what;
}

TEST(Solve, AMeasuredGearIsItsSeriesModule) {
  // KHK Gear Technical Reference, span of a standard spur gear: z = 20,
  // k = 3, W = 7.6604 for m = 1. W3 = 15.3209 is then m = 2.000003, which
  // the form shows as the 2 of series A; worn by 0.02 mm it is 1.9974,
  // between 1.5 and 2.
  Request r;
  r.measured = Measured::span;
  r.first = 20;
  r.second = 15.3209;
  r.k = 3;
  Result g = solve(r);
  EXPECT_NEAR(g[Quantity::m], 15.3209 / 7.6604, 2e-5);
  EXPECT_NE(g[Quantity::m], 2.0);
  EXPECT_EQ(g.lit, kDark) << "judged as the form shows it";
  r.second = 15.3009;
  g = solve(r);
  EXPECT_NEAR(g[Quantity::m], 1.9974, 0.5e-4);
  EXPECT_TRUE(g.is_lit(Indicator::bm));
  EXPECT_EQ(g.below, 1.5);
  EXPECT_EQ(g.above, 2.0);
}

// A table checks every row's measurement before writing any and hands the
// module on: the row solves to the same bits as one that finds it itself.
// Spans and pins of a series module exactly (the series module takes the
// place of the one measured), worn, shifted, helical; and refused ones.
TEST(Solve, ACheckedModuleSolvesAsTheMeasurement) {
  struct {
    Measured measured;
    double z, value, x;
    int k;
    double dp, beta;
  } const cases[] = {
      {Measured::span, 20, span(HelicalGear{2, 20, 0, 0}, 3), 0, 3, 0, 0},
      {Measured::span, 20, 15.3009, 0, 3, 0, 0},
      {Measured::span, 31, 40.1, 0.4, 4, 0, 0},
      {Measured::span, 25, 30.2, 0.1, 3, 0, 15},
      {Measured::pins, 20, ball_dimension(HelicalGear{2, 20, 0, 0}, 3.5), 0, 0, 3.5, 0},
      {Measured::pins, 21, 47.3, 0, 0, 3.5, 0},
      {Measured::pins, 17, 41.13, 0.3, 0, 4, 0},
      {Measured::pins, 24, 69.8, 0, 0, 4.32, 20},
      {Measured::span, 20, 15.3, 0, 25, 0, 0},  // more teeth spanned than the gear has
      {Measured::pins, 20, 3, 0, 0, 3.5, 0},    // no module
  };
  for (const auto& c : cases) {
    Request r;
    r.measured = c.measured;
    r.first = c.z;
    r.second = c.value;
    r.x = c.x;
    r.k = c.k;
    r.dp = c.dp;
    if (c.beta != 0) r.beta = c.beta;
    SCOPED_TRACE(c.value);
    ModuleFound found;
    const std::string why = measured_module(r, found);
    const Result itself = solve(r);
    EXPECT_EQ(itself.refused, why);
    EXPECT_EQ(why.empty(), &c < &cases[8]) << why;
    if (!why.empty()) continue;
    r.module_found = found;
    const Result handed = solve(r);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(handed[Quantity::m]), std::bit_cast<std::uint64_t>(itself[Quantity::m]));
    EXPECT_EQ(handed.identification.has_value(), itself.identification.has_value());
    if (itself.identification)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(handed.identification->module_at_zero_shift),
                std::bit_cast<std::uint64_t>(itself.identification->module_at_zero_shift));
    EXPECT_EQ(handed.lit, itself.lit);
    ASSERT_EQ(handed.findings.size(), itself.findings.size());
    for (std::size_t i = 0; i < itself.findings.size(); ++i) EXPECT_EQ(handed.findings[i].text, itself.findings[i].text);
  }
}

TEST(Solve, APairThatCannotMeshIsNotSound) {
  // A pinion of 8 teeth against 100: the wheel's tip digs below the pinion's involute.
  Request r;
  r.first = 8;
  r.second = 2;
  r.z2 = 100;
  Result g = solve(r);
  ASSERT_TRUE(g.mate);
  EXPECT_FALSE(g.sound());
  ASSERT_FALSE(g.findings.empty());
  EXPECT_EQ(g.findings.back().text, "Interference: hlava protikola zasahuje pod začátek evolventy kola");
  // KHK, profile shifted spur gears: m = 3, z = 12 and 24, x = 0.6 and 0.36: aw = 56.4999, αw = 26.0886°.
  r = Request{};
  r.series = Series::own;
  r.first = 12;
  r.second = 3;
  r.x = 0.6;
  r.z2 = 24;
  r.x2 = 0.36;
  g = solve(r);
  ASSERT_TRUE(g.mate);
  EXPECT_NEAR(g.mate->mesh.aw, 56.4999, 0.5e-4);
  EXPECT_NEAR(g.mate->mesh.alpha_w / kDeg, 26.0886, 0.5e-4);
}

TEST(Solve, TheLeastShiftAsAdvised) {
  // x_min = (14 − z)/17 (Niemann/Winter, Maschinenelemente II, for the 20°
  // rack without undercut), rounded up at the fourth decimal so that it clears.
  struct Case {
    double z, least;
  };
  for (Case c : {Case{12, 0.1177}, Case{7, 0.4118}, Case{14, 0}, Case{20, -0.3529}}) {
    Request r;
    r.first = c.z;
    r.second = 2;
    Result g = solve(r);
    EXPECT_EQ(g.least_x, c.least) << c.z;
    EXPECT_GE(g.least_x, (14 - c.z) / 17) << c.z;
    r.x = g.least_x;
    EXPECT_FALSE(solve(r).is_lit(Indicator::bz)) << c.z;
  }
}

TEST(Solve, AllowancesGiveTheLimitsAndTheBacklash) {
  // m = 2, z = 20 and 40, unshifted, As = −0.05…−0.10 on both, Aa = +0.03…0.
  // DIN 3967: the span's allowances are As·cos α, and to first order
  // jt = −(As1 + As2)·cos α / cos αw + 2·Aa·tan αw, with αw = α here.
  Request r;
  r.first = 20;
  r.second = 2;
  r.as = {-0.05, -0.10};
  r.z2 = 40;
  r.as2 = {-0.05, -0.10};
  r.aa = {0.03, 0};
  const Result g = solve(r);
  ASSERT_EQ(g.refused, "");
  EXPECT_TRUE(g.sound());
  const double cos_a = std::cos(20 * kDeg), tan_a = std::tan(20 * kDeg);
  EXPECT_EQ(g.allowed->k, g.inspection.k);
  EXPECT_NEAR(g.allowed->wk.upper, g.inspection.wk - 0.05 * cos_a, 1e-12);
  EXPECT_NEAR(g.allowed->wk.lower, g.inspection.wk - 0.10 * cos_a, 1e-12);
  EXPECT_LT(g.allowed->mp.lower, g.allowed->mp.upper);
  EXPECT_LT(g.allowed->mp.upper, g.inspection.mp);
  ASSERT_TRUE(g.mate);
  EXPECT_NEAR(g.mate->allowed->wk.lower, g.mate->inspection.wk - 0.10 * cos_a, 1e-12);
  EXPECT_NEAR(g.mate->backlash->jt_least, 0.10, 1e-12);
  EXPECT_NEAR(g.mate->backlash->jt_greatest, 0.20 + 0.06 * tan_a, 3e-4);
  EXPECT_NEAR(g.mate->backlash->jn_least, 0.10 * cos_a, 1e-12);
  ASSERT_TRUE(g.allowed);

  // Without allowances the pair has none and does not bind, whatever the last bit.
  for (double z2 : {25.0, 31.0, 40.0, 77.0}) {
    Request plain;
    plain.first = 13;
    plain.second = 2;
    plain.x = 0.3;
    plain.z2 = z2;
    plain.x2 = 0.1;
    const Result p = solve(plain);
    ASSERT_TRUE(p.mate);
    EXPECT_NEAR(backlash_shown(p).jn_least, 0, 1e-12) << z2;
    EXPECT_TRUE(p.sound()) << z2;
  }
}

TEST(Solve, AllowancesThatMakeNoPairAreNotSound) {
  struct Case {
    const char* what;
    Limits as, as2, aa;
    const char* finding;
  };
  const Case cases[] = {
      // s = π·m/2 = 3.1416 for m = 2: a lower allowance of −3.2 leaves nothing.
      {"thinned away", {0, -3.2}, {}, {}, "Úchylky tloušťky zubu As: Dolní úchylka ubírá celou tloušťku zubu"},
      {"the mate widened over its pitch", {}, {3.2, 0}, {}, "Úchylky tloušťky zubu protikola As2: Horní úchylka by zub rozšířila přes celou rozteč"},
      // Thick teeth on the shortest distance: jn = −(0.02 + 0.02)·cos α − 2·0.02·sin α < 0.
      {"binds", {0.02, 0}, {0.02, 0}, {0, -0.02},
       "Soukolí se zasekne: nejmenší boční vůle jn = -0.0513 mm (nejtlustší zuby při nejkratší osové vzdálenosti) není kladná"},
      // The base circles (18.79 and 37.59) overlap at 60 − 4.
      {"too short a distance", {}, {}, {0, -4},
       "Soukolí nelze sestavit: Osová vzdálenost je menší než součet poloměrů základních kružnic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Request r;
    r.first = 20;
    r.second = 2;
    r.z2 = 40;
    r.as = c.as;
    r.as2 = c.as2;
    r.aa = c.aa;
    const Result g = solve(r);
    ASSERT_EQ(g.refused, "");
    EXPECT_FALSE(g.sound());
    std::vector<std::string> said;
    for (const Finding& f : g.findings) said.push_back(f.text);
    EXPECT_NE(std::find(said.begin(), said.end(), c.finding), said.end()) << ::testing::PrintToString(said);
  }
}

TEST(Solve, ADenominatorOfZeroGivesNoModule) {
  // z − 2.5 + 2x = 0 for z = 3, x = −0.25.
  Request r;
  r.series = Series::own;
  r.variant = 7;
  r.first = 3;
  r.second = 10;
  r.x = -0.25;
  const Result g = solve(r);
  EXPECT_EQ(g[Quantity::m], 0.0);
  EXPECT_TRUE(g.is_lit(Indicator::bv));
}

TEST(Solve, TheSameFromManyThreadsAtOnce) {
  std::vector<Request> requests;
  for (const Case& c : kCases) requests.push_back(request_of(c));
  Request pair;
  pair.first = 20;
  pair.second = 2;
  pair.z2 = 40;
  pair.x2 = 0.3;
  requests.push_back(pair);
  std::vector<Result> once;
  for (const Request& r : requests) once.push_back(solve(r));
  // Bit for bit: a measurement that cannot be taken is NaN in both.
  auto same_bits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  auto same = [&](const Result& a, const Result& b) {
    return std::memcmp(a.values.data(), b.values.data(), sizeof a.values) == 0 && a.lit == b.lit &&
           a.findings.size() == b.findings.size() && same_bits(a.inspection.mp, b.inspection.mp) &&
           (!a.mate || same_bits(a.mate->mesh.eps_a, b.mate->mesh.eps_a));
  };
  constexpr int kThreads = 8, kRounds = 200;
  std::vector<int> differing(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (std::size_t i = 0; i < requests.size(); ++i)
          if (!same(solve(requests[(i + t) % requests.size()]), once[(i + t) % requests.size()])) ++differing[t];
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(differing[t], 0) << "thread " << t;
}

// The formulas find their variables by the form's rule of names (the same
// length, ASCII letters in either case) through the slot lookup; it must
// answer as the search over the names does, for every name in every case and
// for names that are none.
TEST(Names, SlotLookupAnswersAsTheSearch) {
  static_assert(quantity_slot("Da") == static_cast<int>(Quantity::Da));
  static_assert(quantity_slot("alfa ") < 0);
  std::vector<std::string> names = {"", "s", "a", "al", "alf", "alfas", "alfa ", " m", "Dx", "Daa", "hb", "ta",
                                    "tbb", "c", "ca2", "d\xe1", "\xc4a", "m\n"};
  for (const QuantityName& q : kQuantityNames) {
    const std::string n = q.name;
    std::string upper = n, lower = n, mixed = n;
    for (std::size_t i = 0; i < n.size(); ++i) {
      upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[i])));
      lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
      mixed[i] = i % 2 == 0 ? upper[i] : lower[i];
    }
    names.insert(names.end(), {n, upper, lower, mixed, n + "x", n.substr(1)});
  }
  for (const std::string& n : names) {
    Quantity q{};
    const int searched = find_quantity(n, &q) ? static_cast<int>(q) : -1;
    EXPECT_EQ(quantity_slot(n.c_str()), searched) << "\"" << n << "\"";
  }
}

}  // namespace
}  // namespace ratolin
