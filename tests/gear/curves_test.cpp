// The half tooth's Béziers and biarcs against the curves a rack cutter
// makes, each computed here a second way (gear/second_way.hpp): every point
// of every piece within the outline's tolerance of the involute or the
// fillet, the pieces joined with a common tangent, and far fewer of them
// than the polyline's vertices.
#include "gear/curves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gear/second_way.hpp"

namespace ratolin {
namespace {

using namespace second_way;

Vec cartesian(const HalfTooth::Polar& p) { return {p.radius * std::sin(p.theta), p.radius * std::cos(p.theta)}; }

struct Piece {
  std::vector<Vec> points;  // along the piece, densely
  Vec start_tangent, end_tangent;
};

// Each piece of the curves as dense points, evaluated by de Casteljau's
// construction or from the arc's centre.
std::vector<Piece> pieces_of(const HalfToothCurves& c, int per_piece) {
  std::vector<Piece> out;
  std::vector<Vec> v;
  for (const auto& p : c.points) v.push_back(cartesian(p));
  if (c.form == CurveForm::beziers) {
    for (std::size_t i = 0; i + 3 < v.size(); i += 3) {
      Piece k;
      for (int j = 0; j <= per_piece; ++j) {
        double s = double(j) / per_piece;
        auto lerp = [s](Vec a, Vec b) { return Vec{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}; };
        Vec a = lerp(v[i], v[i + 1]), b = lerp(v[i + 1], v[i + 2]), d = lerp(v[i + 2], v[i + 3]);
        k.points.push_back(lerp(lerp(a, b), lerp(b, d)));
      }
      k.start_tangent = v[i + 1] - v[i];
      k.end_tangent = v[i + 3] - v[i + 2];
      out.push_back(k);
    }
  } else {
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      const double b = c.bulges[i], sweep = 4 * std::atan(b);
      const Vec p = v[i], chord = v[i + 1] - p;
      Piece k;
      if (b == 0) {
        for (int j = 0; j <= per_piece; ++j) k.points.push_back({p.x + chord.x * j / per_piece, p.y + chord.y * j / per_piece});
        k.start_tangent = k.end_tangent = chord;
      } else {
        // The centre from the chord and the sweep: the chord subtends it.
        const double half = norm(chord) / 2, r = half / std::sin(std::abs(sweep) / 2);
        const double to_centre = r * std::cos(sweep / 2) * (b > 0 ? 1 : -1);
        const Vec mid{p.x + chord.x / 2, p.y + chord.y / 2}, left{-chord.y / (2 * half), chord.x / (2 * half)};
        const Vec centre{mid.x + to_centre * left.x, mid.y + to_centre * left.y};
        const double a0 = std::atan2(p.y - centre.y, p.x - centre.x);
        for (int j = 0; j <= per_piece; ++j) {
          double a = a0 + sweep * j / per_piece;
          k.points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        auto tangent = [&](double a) { return Vec{-std::sin(a) * sweep, std::cos(a) * sweep}; };
        k.start_tangent = tangent(a0);
        k.end_tangent = tangent(a0 + sweep);
      }
      out.push_back(k);
    }
  }
  return out;
}

double angle_between(Vec a, Vec b) { return std::atan2(a.x * b.y - a.y * b.x, dot(a, b)); }

struct Case {
  double m;
  int z;
  double x, ra;  // ra 0: the gear's own tip
};

TEST(Curves, WithinTheToleranceOfTheCurvesTheCutterMakes) {
  const Case cases[] = {
      {1, 6, 0, 0},    {1, 8, 0, 0},      {1, 8, 0.3529411764705882, 0}, {1, 12, -0.2, 0}, {2, 24, 0, 0},
      {1, 17, 0, 0},   {2, 12, 0.3, 0},   {1, 30, -0.5, 0},              {3, 20, 1, 0},    {0.5, 13, 0, 0},
      {1.25, 57, 0, 0}, {1, 150, 0.5, 0}, {2, 200, 0, 0},                {8, 40, 0.2, 0},  {1000, 1000, 0, 0},
      {0.05, 1000, 0, 0}, {1000, 20, 0.1, 0},
      {3, 12, 0.6, 44.840 / 2},  // KHK Gear Technical Reference, 4.3: a pair's shortened tip
  };
  for (const Case& c : cases) {
    Reference g(c.m, c.z, c.x);
    const double ra = c.ra > 0 ? c.ra : g.ra;
    HalfTooth polyline;
    ASSERT_EQ(half_tooth(c.m, c.z, c.x, ra, polyline), "");
    const double form = g.form_radius(), band = 1e-3 * c.m;
    for (CurveForm f : {CurveForm::beziers, CurveForm::biarcs}) {
      SCOPED_TRACE("m=" + std::to_string(c.m) + " z=" + std::to_string(c.z) + " x=" + std::to_string(c.x) +
                   (f == CurveForm::beziers ? " beziers" : " biarcs"));
      HalfToothCurves curves;
      ASSERT_EQ(half_tooth_curves(c.m, c.z, c.x, ra, f, curves), "");
      ASSERT_EQ(curves.form, f);
      // The ends are the polyline's, where the root and tip lands begin.
      EXPECT_EQ(curves.points.front().radius, polyline.points.front().radius);
      EXPECT_EQ(curves.points.front().theta, polyline.points.front().theta);
      EXPECT_EQ(curves.points.back().radius, polyline.points.back().radius);
      EXPECT_EQ(curves.points.back().theta, polyline.points.back().theta);
      const std::vector<Piece> pieces = pieces_of(curves, 120);
      double worst = 0;
      for (const Piece& k : pieces)
        for (Vec q : k.points) {
          const double R = norm(q), t = std::atan2(q.x, q.y);
          // Above the form circle the involute bounds the tooth, below it the
          // fillet (or, where it begins, the root circle); near it either.
          const double involute = g.involute_distance(R, t);
          const double fillet = std::min(std::abs(g.trochoid_distance(q.x, q.y) - g.rho), std::abs(R - g.rf));
          const double d = R > form + band ? involute : R < form - band ? fillet : std::min(involute, fillet);
          worst = std::max(worst, d);
          ASSERT_LE(R, ra + kOutlineTolerance);
        }
      EXPECT_LE(worst, kOutlineTolerance);
      // Smooth joins: each piece leaves along the last one's end tangent, but
      // where an undercut's fillet meets the involute at a corner.
      int corners = 0;
      for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (std::abs(angle_between(pieces[i].end_tangent, pieces[i + 1].start_tangent)) > 1e-7) ++corners;
      EXPECT_LE(corners, polyline.undercut ? 1 : 0);
      // A few pieces where the polyline has a hundred chords or more.
      EXPECT_LE(pieces.size() * (f == CurveForm::beziers ? 8 : 4), polyline.points.size()) << pieces.size() << " pieces";
    }
  }
}

}  // namespace
}  // namespace ratolin
