// The outline checked against the curves a rack cutter makes, each computed
// here a second way (gear/second_way.hpp), not by the generator's meshing
// condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gear/outline.hpp"
#include "gear/polygon.hpp"
#include "gear/second_way.hpp"

namespace ratolin {
namespace {

using namespace second_way;

struct Sample {
  double X, Y;
};

// The half tooth's vertices and, with chords, three points on each chord
// between them (so every fourth sample is a vertex).
std::vector<Sample> samples(const HalfTooth& h, bool chords) {
  std::vector<Sample> out;
  Sample prev{};
  for (std::size_t i = 0; i < h.points.size(); ++i) {
    const auto& p = h.points[i];
    Sample a{p.radius * std::sin(p.theta), p.radius * std::cos(p.theta)};
    if (chords && i > 0)
      for (double f : {0.25, 0.5, 0.75}) out.push_back({prev.X + f * (a.X - prev.X), prev.Y + f * (a.Y - prev.Y)});
    out.push_back(a);
    prev = a;
  }
  return out;
}

// How far the outline stands inside the involute tooth, between the base and
// the tip circle: the undercut's depth [mm].
double undercut_depth(const Reference& g, const HalfTooth& h) {
  double worst = 0;
  for (Sample p : samples(h, true)) {
    double R = std::hypot(p.X, p.Y), t = std::atan2(p.X, p.Y);
    if (R < g.rb || R > g.ra - 1e-9) continue;
    worst = std::max(worst, (t - g.flank_theta(R)) * R);
  }
  return worst;
}

bool segments_cross(Sample a, Sample b, Sample c, Sample d) {
  auto side = [](Sample p, Sample q, Sample r) { return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X); };
  double d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

std::vector<double> shifts() {
  std::vector<double> xs;
  for (int i = -5; i <= 10; ++i) xs.push_back(i / 10.0);
  return xs;
}

// Over z = 6…150 and x = −0.5…1: every vertex on a generated curve, every
// chord within the tolerance of one, none inside what the cutter's rounding or
// straight flank sweeps while it rolls; the half tooth a simple curve inside
// its own sector.
// A pointed tooth is refused.
TEST(Outline, EveryPointOnTheCurvesTheCutterMakes) {
  for (int z = 6; z <= 150; ++z)
    for (double x : shifts()) {
      SCOPED_TRACE("z=" + std::to_string(z) + " x=" + std::to_string(x));
      Reference g(1, z, x);
      HalfTooth h;
      std::string why = half_tooth(1, z, x, h);
      if (g.tip_thickness() <= 0) {
        EXPECT_FALSE(why.empty());
        continue;
      }
      ASSERT_EQ(why, "");
      std::vector<Sample> pts = samples(h, true);
      for (std::size_t i = 0; i < pts.size(); ++i) {
        double X = pts[i].X, Y = pts[i].Y, R = std::hypot(X, Y), t = std::atan2(X, Y);
        double troch = g.trochoid_distance(X, Y);
        double d = std::min({std::abs(R - g.rf), std::abs(R - g.ra), g.involute_distance(R, t), std::abs(troch - g.rho)});
        bool vertex = i % 4 == 0;
        ASSERT_LE(d, vertex ? 1e-9 : kOutlineTolerance) << "point " << i << " R=" << R;
        ASSERT_GE(troch, g.rho - (vertex ? 1e-9 : kOutlineTolerance)) << "inside the rounding, point " << i;
        if (R >= g.flank_reach()) {  // not in what the straight flank sweeps
          ASSERT_GE((t - g.flank_theta(R)) * R, -(vertex ? 1e-9 : kOutlineTolerance)) << "point " << i;
        }
        ASSERT_GT(t, 0);
        ASSERT_LT(t, kPi / z);
      }
      std::vector<Sample> v = samples(h, false);
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        for (std::size_t j = i + 2; j + 1 < v.size(); ++j)
          ASSERT_FALSE(segments_cross(v[i], v[i + 1], v[j], v[j + 1])) << "segments " << i << " and " << j;
    }
}

// The whole outline: the thickness on the reference circle is s, the largest
// and smallest radii Da/2 and Df/2, over z = 6…150 and x = −0.5…1 and for
// other modules; a tip and a root land per tooth.
TEST(Outline, ThicknessAndCirclesOfTheWholeGear) {
  std::vector<int> every, some = {6, 8, 13, 17, 40, 150};
  for (int z = 6; z <= 150; ++z) every.push_back(z);
  for (double m : {1.0, 0.5, 2.5, 8.0})
    for (int z : m == 1 ? every : some)
      for (double x : shifts()) {
        SCOPED_TRACE("m=" + std::to_string(m) + " z=" + std::to_string(z) + " x=" + std::to_string(x));
        Reference g(m, z, x);
        if (g.tip_thickness() <= 0) continue;
        Outline o;
        ASSERT_EQ(gear_outline(m, z, x, {3, -4}, 0.7, o), "");
        ASSERT_EQ(o.points.size(), o.bulges.size());
        double lo = 1e18, hi = 0;
        std::vector<double> on_reference;
        int arcs = 0;
        for (std::size_t i = 0; i < o.points.size(); ++i) {
          double R = std::hypot(o.points[i].x - 3, o.points[i].y + 4);
          lo = std::min(lo, R);
          hi = std::max(hi, R);
          if (std::abs(R - g.r) < 1e-9 * m) on_reference.push_back(std::atan2(o.points[i].y + 4, o.points[i].x - 3));
          arcs += o.bulges[i] != 0;
        }
        EXPECT_NEAR(hi, g.ra, 1e-6);
        // The undercut can reach above the reference circle (z = 6, x = −0.5):
        // there the tooth is thinner than s, and no involute crosses it.
        HalfTooth h;
        ASSERT_EQ(half_tooth(m, z, x, h), "");
        if (h.form_radius > g.r) continue;
        EXPECT_NEAR(lo, g.rf, 1e-6);
        EXPECT_EQ(arcs, 2 * z);  // a tip and a root land per tooth
        ASSERT_EQ(on_reference.size(), 2u * z);
        // The first tooth's middle at 0.7 rad: its two flanks' crossings.
        double left = 1e9, right = -1e9;
        for (double a : on_reference) {
          double d = std::remainder(a - 0.7, 2 * kPi);
          if (std::abs(d) < kPi / z) (d > 0 ? left : right) = d;
        }
        EXPECT_NEAR(g.r * (left - right), g.s, 1e-6);
      }
}

// Undercut: the fillet's trochoid cutting into the involute above the base
// circle. Without correction it reaches from 17 teeth down (the theoretical
// limit 2/sin²α = 17.1 with this rack, whose straight flank ends 1.25·m −
// 0.38·m·(1 − sin α) = 0.99997·m deep); it vanishes at x = 0.99997 −
// z·sin²α/2 (ISO 21771, Niemann/Winter). Niemann/Winter's practical limit
// x_min = (14 − z)/17, which the program asks for, leaves a slight undercut
// by intent: for z = 8 a 7 µm band above the base circle, 0.8 µm deep at
// m = 1, against 17 µm at x = 0. "None" is within the polyline's tolerance
// (its chords lie inside the convex involute).
TEST(Outline, UndercutWhereTooFewTeeth) {
  const double sin2 = std::sin(kAlpha) * std::sin(kAlpha);
  const double straight = 1.25 - 0.38 * (1 - std::sin(kAlpha));
  struct Case {
    int z;
    double x, least, most;  // depth [mm] at m = 1
  };
  const double none = kOutlineTolerance;
  const Case cases[] = {
      {8, 0, 0.015, 0.02},  {8, (14 - 8) / 17.0, 1e-4, 1e-3}, {8, straight - 8 * sin2 / 2, 0, none},
      {6, 0, 0.02, 1},       {12, 0, 1e-3, 1},                 {12, (14 - 12) / 17.0, 0, 1e-3},
      {12, straight - 12 * sin2 / 2, 0, none}, {14, 0, 1e-4, 1}, {18, 0, 0, none},
      {40, 0, 0, none},      {30, -0.5, 0, none},              {20, -0.5, 1e-4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("z=" + std::to_string(c.z) + " x=" + std::to_string(c.x));
    Reference g(1, c.z, c.x);
    HalfTooth h;
    ASSERT_EQ(half_tooth(1, c.z, c.x, h), "");
    double depth = undercut_depth(g, h);
    EXPECT_GE(depth, c.least);
    EXPECT_LE(depth, c.most);
    if (depth > none) {
      EXPECT_TRUE(h.undercut);
    }
  }
}

// The outline's chords as a polygon (tests/gear/polygon.hpp).
bool inside(const Outline& o, Point p) { return polygon::inside(o.points, p); }
double distance_to(const Outline& o, Point p) { return polygon::distance_to(o.points, p); }
Point crossing(const Outline& o, Point a, Point b) { return polygon::crossing(o.points, a, b); }

// A pair meshed without backlash at aw: no vertex of one gear inside the
// other (beyond the chords' tolerance), and on the line of action, from the
// pitch point, the first gear's flank and the mate's are crossed at the same
// point: the flanks touch there.
TEST(Outline, PairMeshesOnTheLineOfAction) {
  struct Case {
    int z1;
    double x1;
    int z2;
    double x2;
  };
  // 14/34 with x = 0.75 and 1: its full tips would reach 0.067 mm into the
  // mates' roots; the pair is drawn with its shortened ones.
  for (Case c : {Case{20, 0, 40, 0}, Case{12, 0.3, 30, -0.1}, Case{17, 0, 17, 0}, Case{14, 0.5, 60, 0.5},
                 Case{25, -0.3, 25, 0.3}, Case{14, 0.75, 34, 1}}) {
    SCOPED_TRACE("z1=" + std::to_string(c.z1) + " z2=" + std::to_string(c.z2));
    const double m = 2, aw = working_centre_distance(m, c.z1, c.x1, c.z2, c.x2);
    Pair p;
    ASSERT_EQ(gear_pair(m, c.z1, c.x1, c.z2, c.x2, aw, p), "");
    EXPECT_NEAR(p.second.centre.x, aw, 1e-12);
    // The tips the pair has, and the rack's bottom clearance below each.
    const Mesh mesh_of = mesh(Gear{m, double(c.z1), c.x1}, Gear{m, double(c.z2), c.x2});
    EXPECT_EQ(p.first.circles.ra, mesh_of.da1 / 2);
    EXPECT_EQ(p.second.circles.ra, mesh_of.da2 / 2);
    EXPECT_NEAR(aw - p.first.circles.ra - p.second.circles.rf, 0.25 * m, 1e-9);
    EXPECT_NEAR(aw - p.second.circles.ra - p.first.circles.rf, 0.25 * m, 1e-9);
    for (const Outline* o : {&p.first, &p.second}) {
      const Outline& other = o == &p.first ? p.second : p.first;
      for (Point q : o->points) {
        if (std::hypot(q.x - other.centre.x, q.y - other.centre.y) > other.circles.ra) continue;
        if (inside(other, q)) {
          ASSERT_LE(distance_to(other, q), kOutlineTolerance);
        }
      }
    }
    // The line of action touches both base circles.
    EXPECT_NEAR(std::hypot(p.action_from.x, p.action_from.y), p.first.circles.rb, 1e-9);
    EXPECT_NEAR(std::hypot(p.action_to.x - aw, p.action_to.y), p.second.circles.rb, 1e-9);
    // From the pitch point, inside the first gear's tooth and in the mate's
    // space, towards the mate's base circle: the tooth's upper flank is left
    // where the mate's flank begins. The lower flank likewise on the line's
    // mirror image.
    Point c1 = p.pitch_point;
    ASSERT_TRUE(inside(p.first, c1));
    ASSERT_FALSE(inside(p.second, c1));
    for (Point far : {p.action_to, Point{p.action_to.x, -p.action_to.y}}) {
      // Short enough that each outline is crossed once.
      double len = std::hypot(far.x - c1.x, far.y - c1.y);
      Point end{c1.x + (far.x - c1.x) * 1.2 * m / len, c1.y + (far.y - c1.y) * 1.2 * m / len};
      Point on_first = crossing(p.first, c1, end), on_second = crossing(p.second, c1, end);
      EXPECT_LE(std::hypot(on_first.x - on_second.x, on_first.y - on_second.y), 2 * kOutlineTolerance);
    }
  }
}

// A pair is drawn only where mesh finds it sound, with mesh's reason.
TEST(Outline, PairRefusedWithTheMeshsReason) {
  struct Case {
    int z1;
    double x1;
    int z2;
    double x2;
    Tips tips;
    const char* why;
  } cases[] = {
      {8, 0.5, 17, 1, Tips::full, "Hlava kola zasahuje do patní kružnice protikola: hlavová vůle c = -0.0746 mm (hlavy nezkrácené)"},
      {8, 0.5, 17, 1, Tips::shortened, "Součinitel záběru eps_a = 0.9682 je menší než 1.1: kola nezabírají plynule"},
      {14, 0.75, 34, 1, Tips::full, "Hlava kola zasahuje do patní kružnice protikola: hlavová vůle c = -0.0336 mm (hlavy nezkrácené)"},
      {8, 0, 100, 0, Tips::shortened, "Interference: hlava protikola zasahuje pod začátek evolventy kola"},
      {20, -0.5, 20, -0.5, Tips::shortened, "Soukolí nelze sestavit: součet posunutí x + x2 je na z + z2 zubů příliš záporný"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("z1=" + std::to_string(c.z1) + " z2=" + std::to_string(c.z2));
    Mesh m = mesh(Gear{1, double(c.z1), c.x1}, Gear{1, double(c.z2), c.x2}, c.tips);
    Pair p;
    EXPECT_EQ(gear_pair(1, c.z1, c.x1, c.z2, c.x2, m.aw, p, c.tips), c.why);
  }
}

TEST(Outline, RefusedWhereThereIsNoTooth) {
  HalfTooth h;
  EXPECT_NE(half_tooth(1, 6, 1, h), "");  // pointed: sa < 0
  EXPECT_NE(half_tooth(1, 2, 0, h), "");
  EXPECT_NE(half_tooth(0, 20, 0, h), "");
  EXPECT_EQ(half_tooth(1, 6, 0.3, h), "");
}

}  // namespace
}  // namespace ratolin
