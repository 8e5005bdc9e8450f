// A helical gear's transverse section as the generator gives it, checked
// against the curves the real, three-dimensional rack cutter leaves, each
// computed here a second way (the least over the roll as in
// gear/second_way.hpp):
// - the flank: the transverse section of an involute helicoid is the
//   involute of the transverse base circle (ISO 21771: tan αt = tan αn /
//   cos β, db = z·mt·cos αt, st = mt·(π/2 + 2·x·tan αn));
// - the fillet: the cutter's tip rounding is a cylinder of radius ρ = 0.38·mn
//   about a line that leans by β in the rack's pitch plane (ISO 53, the
//   rounding in the normal section); a point of the gear's transverse plane
//   is cut where, rolled with the rack, it comes nearer than ρ to that line,
//   so the fillet is where the least distance over the roll is ρ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gear/cutting.hpp"
#include "gear/outline.hpp"
#include "gear/second_way.hpp"

namespace ratolin {
namespace {

constexpr double kDeg = kPi / 180;
const double kAlphaN = 20 * kDeg;
double inv(double a) { return std::tan(a) - a; }

struct Cutter3d {
  double mn, beta, x, z;
  double mt, r, rb, ra, rf, st, alpha_t, rho, vc, uc_n;
  Cutter3d(double mn_, double z_, double x_, double beta_) : mn(mn_), beta(beta_), x(x_), z(z_) {
    mt = mn / std::cos(beta);
    r = mt * z / 2;
    alpha_t = std::atan(std::tan(kAlphaN) / std::cos(beta));
    rb = r * std::cos(alpha_t);
    ra = r + mn * (1 + x);
    rf = r - mn * (1.25 - x);
    st = mt * (kPi / 2 + 2 * x * std::tan(kAlphaN));
    rho = 0.38 * mn;
    // In the normal section the rounding touches the tip line 1.25·mn deep
    // and the flank, which stands π·mn/4 from the tooth's middle on the datum.
    vc = 1.25 * mn - rho;
    uc_n = kPi * mn / 4 - vc * std::tan(kAlphaN) - rho / std::cos(kAlphaN);
  }
  // The tooth's flank facing the space's middle, at the radius R: its angle
  // from the space's middle.
  double flank_theta(double R) const { return kPi / z - (st / (2 * r) + inv(alpha_t) - inv(std::acos(rb / R))); }
  double involute_distance(double R, double t) const {
    if (R < rb) return 1e9;
    double theta0 = kPi / z - st / (2 * r) - inv(alpha_t);
    return std::abs(std::sqrt(R * R - rb * rb) - rb * (t + std::acos(rb / R) - theta0));
  }
  // The least distance over the roll from the gear's point (X, Y) (the
  // space's middle along +Y) to the rounding's axis. The rack moves r·φ
  // while the gear turns by φ; in the rack's frame the point has u along
  // the rack (transverse) and v from the datum line towards the centre, and
  // the axis, leaning by β, passes through u = uc_n / cos β at the plane
  // w = 0. A point's distance from a line of direction (sin β, 0, cos β) is
  // √((Δu·cos β)² + Δv²).
  double rounding_distance(double X, double Y) const {
    const double cb = std::cos(beta);
    auto d = [&](double phi) {
      double xr = X * std::cos(phi) + Y * std::sin(phi), yr = -X * std::sin(phi) + Y * std::cos(phi);
      double du = xr - r * phi - uc_n / cb, dv = (r + x * mn - yr) - vc;
      return std::hypot(du * cb, dv);
    };
    const double span = std::max(3 * kPi / z, 1.05 * (0.8 + 2.75 * (std::abs(x) + 1.25)) * mn / cb / r);
    return second_way::least_over_roll(d, span, 400, 90);
  }
};

struct Sample {
  double X, Y;
  bool vertex;
};

std::vector<Sample> samples(const HalfTooth& h) {
  std::vector<Sample> out;
  Sample prev{};
  for (std::size_t i = 0; i < h.points.size(); ++i) {
    const auto& p = h.points[i];
    Sample a{p.radius * std::sin(p.theta), p.radius * std::cos(p.theta), true};
    if (i > 0)
      for (double f : {0.25, 0.5, 0.75}) out.push_back({prev.X + f * (a.X - prev.X), prev.Y + f * (a.Y - prev.Y), false});
    out.push_back(a);
    prev = a;
  }
  return out;
}

TEST(HelicalOutline, EveryPointOnTheCurvesTheLeaningCutterMakes) {
  int checked = 0;
  for (double beta : {8.0, 15.0, 25.0, 35.0, 45.0})
    for (int z : {6, 9, 12, 17, 25, 40, 80})
      for (double x : {-0.5, -0.2, 0.0, 0.3, 0.6, 1.0}) {
        SCOPED_TRACE(testing::Message() << "beta " << beta << " z " << z << " x " << x);
        const HelicalGear gear{1, double(z), x, beta * kDeg};
        const Cutter3d c(1, z, x, beta * kDeg);
        HalfTooth h;
        std::string why = half_tooth(gear, tip_diameter(gear) / 2, h);
        if (!why.empty()) {
          EXPECT_TRUE(cut(gear).made.unsound());
          continue;
        }
        for (const Sample& s : samples(h)) {
          double R = std::hypot(s.X, s.Y), t = std::atan2(s.X, s.Y);
          double fillet = c.rounding_distance(s.X, s.Y);
          double d = std::min({std::abs(R - c.rf), std::abs(R - c.ra), c.involute_distance(R, t), std::abs(fillet - c.rho)});
          ASSERT_LE(d, s.vertex ? 1e-9 : kOutlineTolerance) << "R=" << R;
          ASSERT_GE(fillet, c.rho - (s.vertex ? 1e-9 : kOutlineTolerance)) << "inside the rounding, R=" << R;
          // Above the involute's start, nothing of the tooth is cut away.
          if (R >= h.form_radius && R <= c.ra) {
            ASSERT_GE((t - c.flank_theta(R)) * R, -(s.vertex ? 1e-9 : kOutlineTolerance)) << "R=" << R;
          }
          ASSERT_GT(t, 0);
          ASSERT_LT(t, kPi / z);
        }
        // On the reference circle the transverse thickness st, where the
        // involute crosses it.
        if (h.form_radius < c.r) {
          EXPECT_NEAR(c.flank_theta(c.r), kPi / z - c.st / (2 * c.r), 1e-15);
          auto on_reference = std::find_if(h.points.begin(), h.points.end(),
                                           [&](const HalfTooth::Polar& p) { return p.radius == c.r; });
          ASSERT_NE(on_reference, h.points.end());
          EXPECT_NEAR(on_reference->theta, kPi / z - c.st / (2 * c.r), 1e-9);
        }
        ++checked;
      }
  EXPECT_GT(checked, 180);
}

// The leaning rack undercuts below 2·cos β / sin²αt teeth (Niemann/Winter,
// Maschinenelemente II, the limit number of teeth of helical gears), this
// cutter's straight flank ending 0.99997·mn deep: a shift x ≥ 0.99997 −
// z·sin²αt / (2·cos β) keeps the involute whole down to the base circle.
TEST(HelicalOutline, UndercutBelowTheLimitOfTheLeaningRack) {
  const double straight = 1.25 - 0.38 * (1 - std::sin(kAlphaN));
  for (double beta : {10.0, 20.0, 30.0, 40.0})
    for (int z : {6, 9, 12, 15})
      for (double x : {-0.3, 0.0, 0.3}) {
        const double b = beta * kDeg, at = std::atan(std::tan(kAlphaN) / std::cos(b));
        const double limit = straight - z * std::sin(at) * std::sin(at) / (2 * std::cos(b));
        if (std::abs(x - limit) < 0.01) continue;  // too near to tell by the flag
        HelicalGear g{2, double(z), x, b};
        HalfTooth h;
        if (!half_tooth(g, tip_diameter(g) / 2, h).empty()) continue;
        EXPECT_EQ(h.undercut, x < limit) << beta << " " << z << " " << x;
        EXPECT_EQ(cut(g).undercut, x < limit);
      }
}

}  // namespace
}  // namespace ratolin
