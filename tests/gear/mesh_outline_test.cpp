// The drawn rack against the basic rack it stands for, and the drawings of
// a pinion with its rack and of a helical pair: meshed without backlash,
// so nothing of one stands inside the other and the flanks touch on the
// line of action. The rack's second way is ISO 53 in the normal section:
// straight flanks at αn, pitch π·mn, addendum mn, dedendum 1.25·mn, a root
// fillet circle of 0.38·mn tangent to the flank and the root line, every
// length along the rack divided by cos β in the transverse section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gear/polygon.hpp"
#include "gear/solve.hpp"

namespace ratolin {
namespace {

constexpr double kDeg = kPi / 180;
const double kAlphaN = 20 * kDeg;

// The distance of a rack point (x from a tooth's middle, y from the pitch
// line) from the basic rack's half tooth, measured in the normal section.
double from_basic_rack(double mn, double beta, Point p) {
  const double xn = p.x * std::cos(beta), y = p.y, ha = mn, hf = 1.25 * mn, rho = 0.38 * mn;
  const double half = kPi * mn / 4, t = std::tan(kAlphaN), c = std::cos(kAlphaN), sn = std::sin(kAlphaN);
  // The fillet circle: its centre rho above the root line and rho from the flank.
  const double yc = -hf + rho, xc = half - yc * t + rho / c;
  const double tip = std::abs(y - ha) + (xn <= half - ha * t + 1e-12 ? 0 : 1e9);
  const double flank_end = -hf + rho * (1 - sn);
  const double flank = y <= ha + 1e-12 && y >= flank_end - 1e-12 ? std::abs((xn - (half - y * t)) * c) : 1e9;
  const double fillet = y <= flank_end + 1e-12 && xn <= xc + 1e-12 ? std::abs(std::hypot(xn - xc, y - yc) - rho) : 1e9;
  const double root = std::abs(y + hf) + (xn >= xc - 1e-12 && xn <= kPi * mn / 2 + 1e-12 ? 0 : 1e9);
  return std::min({tip, flank, fillet, root});
}

TEST(RackOutline, EveryPointOnTheBasicRack) {
  for (double beta : {0.0, 10.0, 25.0, 40.0})
    for (double mn : {0.5, 2.0, 7.0}) {
      SCOPED_TRACE(testing::Message() << "beta " << beta << " mn " << mn);
      const double b = beta * kDeg;
      RackProfile r = rack_profile(mn, b);
      EXPECT_NEAR(r.pitch, kPi * mn / std::cos(b), 1e-12);
      ASSERT_GE(r.points.size(), 4u);
      Point prev{0, mn};  // the tip's middle
      for (const Point& p : r.points) {
        EXPECT_LE(from_basic_rack(mn, b, p), 1e-12 * mn) << p.x << " " << p.y;
        // Along the fillet's chords, within the tolerance (the straight parts exactly).
        for (double f : {0.25, 0.5, 0.75})
          EXPECT_LE(from_basic_rack(mn, b, {prev.x + f * (p.x - prev.x), prev.y + f * (p.y - prev.y)}), kOutlineTolerance);
        prev = p;
      }
      // The tooth half the pitch on the pitch line: its flank crosses y = 0 at a quarter pitch.
      const Point tip = r.points[0], end = r.points[1];
      EXPECT_NEAR(tip.x + (end.x - tip.x) * tip.y / (tip.y - end.y), r.pitch / 4, 1e-12 * mn);
      // The flank at αt along the rack: tan αt = tan αn / cos β.
      EXPECT_NEAR((end.x - tip.x) / (tip.y - end.y), std::tan(kAlphaN) / std::cos(b), 1e-12);
      EXPECT_EQ(r.points.back().x, r.pitch / 2);
      EXPECT_EQ(r.points.back().y, -1.25 * mn);
    }
}

using polygon::crossing;
using polygon::distance_to;
using polygon::inside;

// Chords of the lands (arcs) are inside the gear: the lands taken as their vertices.
std::vector<Point> points_of(const GearShape& g) {
  std::vector<Point> out;
  for_each_outline_point(g, [&](Point p, double) {
    out.push_back(p);
    return true;
  });
  return out;
}

std::vector<Point> points_of(const RackShape& r) {
  std::vector<Point> out;
  for_each_rack_point(r, [&](Point p, double) {
    out.push_back(p);
    return true;
  });
  return out;
}

// towards: a point on the line of action; mirror: its image across the line of centres.
void expect_meshed(const std::vector<Point>& a, const std::vector<Point>& b, Point pitch, Point towards, Point mirror,
                   double mn) {
  for (const auto* poly : {&a, &b}) {
    const auto& other = poly == &a ? b : a;
    int touching = 0;
    for (Point q : *poly)
      if (inside(other, q)) {
        EXPECT_LE(distance_to(other, q), kOutlineTolerance) << q.x << " " << q.y;
        ++touching;
      }
    EXPECT_LT(touching, 20);
  }
  // From the pitch point along the line of action, and along its mirror
  // image: where the first's outline is left the other's begins.
  ASSERT_TRUE(inside(a, pitch));
  ASSERT_FALSE(inside(b, pitch));
  for (Point far : {towards, mirror}) {
    const double len = std::hypot(far.x - pitch.x, far.y - pitch.y);
    Point end{pitch.x + (far.x - pitch.x) * 1.2 * mn / len, pitch.y + (far.y - pitch.y) * 1.2 * mn / len};
    Point on_a = crossing(a, pitch, end), on_b = crossing(b, pitch, end);
    EXPECT_LE(std::hypot(on_a.x - on_b.x, on_a.y - on_b.y), 2 * kOutlineTolerance) << far.x << " " << far.y;
  }
}

TEST(RackOutline, APinionMeshedWithItsRack) {
  struct Case {
    double z, x, beta;
  } const cases[] = {{20, 0, 0}, {12, 0.6, 0}, {30, -0.3, 0}, {20, 0, 15}, {12, 0.3, 30}, {40, 0.5, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " x " << c.x << " beta " << c.beta);
    Request r;
    r.series = Series::own;
    r.first = c.z;
    r.second = 2.5;
    r.x = c.x;
    if (c.beta != 0) r.beta = c.beta;
    r.rack = true;
    const Result g = solve(r);
    ASSERT_TRUE(g.sound()) << g.findings.back().text;
    PairShape shape;
    ASSERT_EQ(shape_of(g, shape), "");
    ASSERT_TRUE(shape.with_rack);
    // The rack's pitch line d/2 + x·mn below the axis; its space under the pinion's tooth.
    EXPECT_EQ(shape.rack.pitch_line, -g.rack->mesh.position);
    EXPECT_NEAR(shape.pitch_point.y, -reference_diameter(g.helical) / 2, 1e-12);
    // The line of action touches the base circle and passes the pitch point at αt.
    EXPECT_NEAR(std::hypot(shape.action_from.x, shape.action_from.y), base_diameter(g.helical) / 2, 1e-9);
    const double at = transverse_pressure_angle(g.helical.beta);
    EXPECT_NEAR(std::atan2(shape.action_from.y - shape.action_to.y, shape.action_to.x - shape.action_from.x), at, 1e-12);
    expect_meshed(points_of(shape.first), points_of(shape.rack), shape.pitch_point, shape.action_to,
                  {-shape.action_to.x, shape.action_to.y}, 2.5);
  }
}

TEST(RackOutline, AHelicalPairMeshedInTheTransverseSection) {
  struct Case {
    double z1, x1, z2, x2, beta;
  } const cases[] = {{12, 0.09809, 60, 0, 30}, {19, 0, 40, 0, 15}, {14, 0.4, 33, 0.2, 25}, {25, -0.2, 25, 0.3, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z1 << "/" << c.z2 << " beta " << c.beta);
    Request r;
    r.series = Series::own;
    r.first = c.z1;
    r.second = 2;
    r.x = c.x1;
    r.z2 = c.z2;
    r.x2 = c.x2;
    r.beta = c.beta;
    const Result g = solve(r);
    ASSERT_TRUE(g.sound()) << g.findings.back().text;
    PairShape shape;
    ASSERT_EQ(shape_of(g, shape), "");
    EXPECT_EQ(shape.aw, g.mate->mesh.aw);
    EXPECT_EQ(shape.first.circles.ra, g.mate->mesh.da1 / 2);
    expect_meshed(points_of(shape.first), points_of(shape.second), shape.pitch_point, shape.action_to,
                  {shape.action_to.x, -shape.action_to.y}, 2);
  }
}

}  // namespace
}  // namespace ratolin
