// A gear's whole outline with the memory of one half tooth: the half tooth
// is generated once (outline.hpp) and the teeth are given point by point,
// turned into place, as a drawing writes them. The points and bulges are
// those of gear_outline and gear_pair, to the last bit.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "gear/curves.hpp"
#include "gear/math.hpp"
#include "gear/outline.hpp"

namespace ratolin {

struct GearShape {
  HalfTooth half;
  HalfToothCurves curves;  // the same side as Béziers or biarcs, where asked for
  GearCircles circles;
  Point centre;
  double tooth_angle = 0;  // where the first tooth's middle points, radians
  int z = 0;
  // The closed outline's points: both sides of every tooth.
  std::size_t size() const { return 2 * static_cast<std::size_t>(z) * side().size(); }
  // The points of one side: the biarcs' ends, else the polyline's.
  const std::vector<HalfTooth::Polar>& side() const {
    return curves.form == CurveForm::biarcs ? curves.points : half.points;
  }
};

// Empty when the gear has a tooth, else why not (UTF-8), as gear_outline;
// its sides also in the curves of `form`.
std::string gear_shape(double m, int z, double x, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form = CurveForm::lines);
// With a tip circle of radius ra of its own: a pair's shortened tip.
std::string gear_shape(double m, int z, double x, double ra, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form = CurveForm::lines);
// A helical gear's transverse section, with a tip circle of radius ra.
std::string gear_shape(const HelicalGear& g, double ra, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form = CurveForm::lines);

// The rack meshing with a pinion about the origin whose tooth points down
// (−y): the rack below it, its pitch line at y = −position, a space of it
// under the pinion's tooth (at x = 0), whole teeth as far as the pinion's
// tip circle and a pitch beyond on each side, its back 2·mn below the root.
struct RackShape {
  RackProfile profile;
  double pitch_line = 0;     // y
  double from = 0, to = 0;   // x of the first and the last space's middle
  double back = 0;           // y
  int teeth = 0;
  // The closed outline's points.
  std::size_t size() const { return 3 + static_cast<std::size_t>(teeth) * (2 * profile.points.size() - 1); }
};
RackShape rack_shape(double mn, double beta, double position, double pinion_tip_radius);

// Each point of the rack's closed outline in turn, counter-clockwise (the
// back from left to right, then the teeth from right to left), every
// segment straight: visit(point, 0). visit returns false to stop.
template <class Visit>
void for_each_rack_point(const RackShape& r, Visit&& visit);

// Each point of the closed outline in turn, counter-clockwise, with the
// bulge of the segment to the next one (0 a chord, else the arc as DXF
// gives it: about the centre on the lands, a biarc's on the sides); the last
// joins the first. visit(point, bulge) returns false to stop. The polyline,
// or with biarcs their ends.
template <class Visit>
void for_each_outline_point(const GearShape& g, Visit&& visit);

// A piece of the closed outline in Béziers, from the last piece's end.
struct OutlinePiece {
  bool land = false;  // an arc of the tip or root circle about the centre, else a cubic
  Point c1, c2;       // the cubic's control points
  Point to;
  double bulge = 0;   // the land's, as for_each_outline_point gives it
  double radius = 0;  // the land's
};

// The outline of a shape made with Béziers, counter-clockwise: start(point)
// once, then visit(piece) for each piece in turn, the last ending where the
// first began; visit returns false to stop.
template <class Start, class Visit>
void for_each_outline_piece(const GearShape& g, Start&& start, Visit&& visit);

// A pair meshed at aw as gear_pair places it: the first gear about the
// origin with a tooth along +x, the mate about (aw, 0) with a space facing it.
struct PairShape {
  GearShape first, second;
  int count = 1;  // 2 with the mate
  double aw = 0;
  Point action_from, action_to;  // the line of action between the base circles
  Point pitch_point;
  // With a rack as the mate (count stays 1): the first gear's tooth points
  // down into the rack's space, and the line of action runs from the base
  // circle through the pitch point to the rack's root line.
  bool with_rack = false;
  RackShape rack;
};

// ---------------------------------------------------------------------------

template <class Visit>
void for_each_outline_point(const GearShape& g, Visit&& visit) {
  const std::vector<HalfTooth::Polar>& side = g.side();
  const std::size_t n = side.size();
  if (n == 0 || g.z <= 0) return;
  const double pitch = 2 * kPi / g.z, offset = g.tooth_angle + kPi / g.z;
  const double tip_bulge = -math::tan((kPi / g.z - side.back().theta) / 2);
  const double root_bulge = -math::tan(side.front().theta / 2);
  // A biarc's bulge in the half tooth's frame: either side turns it the
  // other way, one mirrored, the other run backwards.
  const bool arcs = g.curves.form == CurveForm::biarcs;
  auto arc = [&](std::size_t i) { return arcs ? -g.curves.bulges[i] : -0.0; };
  auto at = [&](double radius, double theta, int k) {
    double a = offset - theta - k * pitch;
    return Point{g.centre.x + radius * math::cos(a), g.centre.y + radius * math::sin(a)};
  };
  // Counter-clockwise is the teeth from the last to the first, each from
  // its trailing side's root up to the tip and down its leading side.
  for (int k = g.z - 1; k >= 0; --k) {
    for (std::size_t i = 0; i < n; ++i) {
      const HalfTooth::Polar& p = side[i];
      if (!visit(at(p.radius, pitch - p.theta, k), i + 1 == n ? -tip_bulge : arc(i))) return;
    }
    for (std::size_t i = n; i-- > 0;) {
      const HalfTooth::Polar& p = side[i];
      if (!visit(at(p.radius, p.theta, k), i == 0 ? -root_bulge : arc(i - 1))) return;
    }
  }
}

template <class Start, class Visit>
void for_each_outline_piece(const GearShape& g, Start&& start, Visit&& visit) {
  const std::vector<HalfTooth::Polar>& p = g.curves.points;
  const std::size_t n = p.size();
  if (n < 4 || g.z <= 0 || g.curves.form != CurveForm::beziers) return;
  const double pitch = 2 * kPi / g.z, offset = g.tooth_angle + kPi / g.z;
  const double tip_bulge = math::tan((kPi / g.z - p.back().theta) / 2);
  const double root_bulge = math::tan(p.front().theta / 2);
  // The trailing side of a tooth is the half tooth mirrored, the leading
  // side the half tooth turned.
  auto at = [&](const HalfTooth::Polar& q, int k, bool trailing) {
    double a = offset - (trailing ? pitch - q.theta : q.theta) - k * pitch;
    return Point{g.centre.x + q.radius * math::cos(a), g.centre.y + q.radius * math::sin(a)};
  };
  const Point first = at(p[0], g.z - 1, true);
  start(first);
  for (int k = g.z - 1; k >= 0; --k) {
    for (std::size_t i = 1; i + 2 < n; i += 3)
      if (!visit(OutlinePiece{false, at(p[i], k, true), at(p[i + 1], k, true), at(p[i + 2], k, true)})) return;
    if (!visit(OutlinePiece{true, {}, {}, at(p[n - 1], k, false), tip_bulge, g.circles.ra})) return;
    for (std::size_t i = n - 1; i >= 3; i -= 3)
      if (!visit(OutlinePiece{false, at(p[i - 1], k, false), at(p[i - 2], k, false), at(p[i - 3], k, false)})) return;
    if (!visit(OutlinePiece{true, {}, {}, k == 0 ? first : at(p[0], k - 1, true), root_bulge, g.circles.rf})) return;
  }
}

template <class Visit>
void for_each_rack_point(const RackShape& r, Visit&& visit) {
  const std::vector<Point>& half = r.profile.points;
  if (half.empty() || r.teeth <= 0) return;
  if (!visit(Point{r.from, r.back}, 0.0) || !visit(Point{r.to, r.back}, 0.0)) return;
  const double pitch = r.profile.pitch;
  // From the right: each tooth's right half up from its space's middle, its
  // left half down to the next space's; a space's middle once.
  if (!visit(Point{r.to, r.pitch_line + half.back().y}, 0.0)) return;
  for (int j = r.teeth - 1; j >= 0; --j) {
    const double middle = r.from + pitch / 2 + j * pitch;
    for (std::size_t i = half.size() - 1; i-- > 0;)
      if (!visit(Point{middle + half[i].x, r.pitch_line + half[i].y}, 0.0)) return;
    for (const Point& p : half)
      if (!visit(Point{middle - p.x, r.pitch_line + p.y}, 0.0)) return;
  }
}

}  // namespace ratolin
