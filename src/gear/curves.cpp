#include "gear/curves.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "gear/generation.hpp"
#include "gear/math.hpp"

namespace ratolin {

namespace {

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double norm(Vec a) { return math::hypot(a.x, a.y); }
Vec of(Point p) { return {p.x, p.y}; }

// A fit is made for a little less than the tolerance: its error is found
// from samples, and the greatest may fall between two.
constexpr double kFitTolerance = 0.9 * kOutlineTolerance;
constexpr int kSamples = 32;  // of the true curve, per piece

// A curve of the half tooth by its own parameter, with its derivative.
struct Curve {
  const Generation* g;
  bool fillet;
  Vec at(double t) const { return of(fillet ? g->fillet(t) : g->flank(t)); }
  Vec rate(double t) const { return of(fillet ? g->fillet_rate(t) : g->flank_rate(t)); }
  // The direction the curve leaves t in; at a cusp (the involute on the
  // base circle) the direction it comes from.
  Vec tangent(double t, double towards) const {
    Vec d = rate(t);
    if (norm(d) == 0) d = at(t + (towards - t) * 1e-6) - at(t);
    double n = norm(d);
    return n == 0 ? Vec{} : (towards < t ? -1.0 : 1.0) * ((1 / n) * d);
  }
};

// ---- Cubic Béziers ----

struct Cubic {
  Vec p0, p1, p2, p3;
  Vec at(double s) const {
    double r = 1 - s;
    return (r * r * r) * p0 + (3 * r * r * s) * p1 + (3 * r * s * s) * p2 + (s * s * s) * p3;
  }
  Vec rate(double s) const {
    double r = 1 - s;
    return (3 * r * r) * (p1 - p0) + (6 * r * s) * (p2 - p1) + (3 * s * s) * (p3 - p2);
  }
  Vec bend(double s) const { return (6 * (1 - s)) * (p2 - 2 * p1 + p0) + (6 * s) * (p3 - 2 * p2 + p1); }
  // The distance of q from the curve, from a parameter near its foot.
  double distance(Vec q, double& s) const {
    for (int i = 0; i < 6; ++i) {
      Vec d = at(s) - q, v = rate(s);
      double slope = dot(v, v) + dot(d, bend(s));
      if (!(slope > 0)) break;
      double next = std::clamp(s - dot(d, v) / slope, 0.0, 1.0);
      if (next == s) break;
      s = next;
    }
    return norm(at(s) - q);
  }
};

// The cubic with the curve's ends and end tangents through the curve's
// middle point; where that asks for no or negative handles, the cubic
// Hermite of the curve's own derivatives.
Cubic cubic_of(const Curve& c, double a, double b, Vec p0, Vec p3, Vec middle) {
  Vec t0 = c.tangent(a, b), t3 = c.tangent(b, a);  // t3 points back along the curve
  // B(1/2) = (p0 + p3)/2 + 3/8·(l0·t0 + l3·t3)
  Vec want = (8.0 / 3) * (middle - 0.5 * (p0 + p3));
  double det = cross(t0, t3);
  double chord = norm(p3 - p0);
  if (std::abs(det) > 1e-9) {
    double l0 = cross(want, t3) / det, l3 = cross(t0, want) / det;
    if (l0 > 0 && l3 > 0 && l0 < chord && l3 < chord) return {p0, p0 + l0 * t0, p3 + l3 * t3, p3};
  }
  double h = (b - a) / 3;
  return {p0, p0 + h * c.rate(a), p3 - h * c.rate(b), p3};
}

double cubic_error(const Curve& c, double a, double b, const Cubic& k) {
  double worst = 0, s = 0;  // each foot sought from the last one's
  for (int i = 1; i < kSamples; ++i) {
    worst = std::max(worst, k.distance(c.at(a + (b - a) * i / kSamples), s));
  }
  return worst;
}

// ---- Biarcs ----

// An arc from p with bulge, and the distance of q from it (of its nearer
// end where q is beyond its sweep).
double arc_distance(Vec p, Vec e, double bulge, Vec q) {
  Vec chord = e - p;
  if (std::abs(bulge) < 1e-12) {
    double t = std::clamp(dot(q - p, chord) / dot(chord, chord), 0.0, 1.0);
    return norm(p + t * chord - q);
  }
  Vec centre = 0.5 * (p + e) + ((1 - bulge * bulge) / (4 * bulge)) * Vec{-chord.y, chord.x};
  double radius = norm(chord) * (1 + bulge * bulge) / (4 * std::abs(bulge));
  Vec a = p - centre, b = e - centre, v = q - centre;
  double turn = bulge > 0 ? 1 : -1;  // counter-clockwise or not
  if (turn * cross(a, v) >= 0 && turn * cross(v, b) >= 0) return std::abs(norm(v) - radius);
  return std::min(norm(q - p), norm(q - e));
}

// The bulge of the arc that leaves p along t and ends at e.
double bulge_of(Vec p, Vec t, Vec e) {
  Vec chord = e - p;
  return math::tan(math::atan2(cross(t, chord), dot(t, chord)) / 2);
}

struct Biarc {
  Vec p0, join, p1;
  double bulge0 = 0, bulge1 = 0;
  bool ok = false;
};

// The biarc of equal tangent lengths between the curve's ends (Bolton 1975;
// Meek and Walton): the join where the arcs meet with a common tangent.
Biarc biarc_of(const Curve& c, double a, double b, Vec p0, Vec p1) {
  Biarc k{p0, {}, p1};
  Vec t0 = c.tangent(a, b), t1 = -1.0 * c.tangent(b, a);  // both along the curve
  Vec v = p1 - p0, t = t0 + t1;
  double vt = dot(v, t), vv = dot(v, v), denom = 2 * (1 - dot(t0, t1)), d;
  if (denom < 1e-12) {
    double vt1 = dot(v, t1);
    if (!(vt1 > 0)) return k;
    d = vv / (4 * vt1);
  } else {
    d = (-vt + std::sqrt(vt * vt + denom * vv)) / denom;
  }
  if (!(d > 0)) return k;
  k.join = 0.5 * (p0 + p1 + d * (t0 - t1));
  k.bulge0 = bulge_of(p0, t0, k.join);
  k.bulge1 = -bulge_of(p1, -1.0 * t1, k.join);
  k.ok = std::abs(k.bulge0) < 1 && std::abs(k.bulge1) < 1;  // less than half circles
  return k;
}

double biarc_error(const Curve& c, double a, double b, const Biarc& k) {
  if (!k.ok) return 1e300;
  double worst = 0;
  for (int i = 1; i < kSamples; ++i) {
    Vec q = c.at(a + (b - a) * i / kSamples);
    worst = std::max(worst, std::min(arc_distance(k.p0, k.join, k.bulge0, q), arc_distance(k.join, k.p1, k.bulge1, q)));
  }
  return worst;
}

// ---- Pieces as long as the tolerance allows ----

// Each piece from the end of the last, as long as fits: the error of a
// piece grows about as its length to the power `order` (3 or, taken as 4,
// more), which guides the search for the longest between one that fits
// and one that does not.
template <class Piece, class Make, class Error, class Take>
void cover(const Curve& c, double a, double b, Vec start, double order, const Make& make, const Error& error,
           const Take& take) {
  double t = a;
  Vec p = start;
  for (int pieces = 0; t < b && pieces < 100000; ++pieces) {
    double fits = t, fails = b;  // the ends known to fit and not to
    Piece best{};
    Vec best_end{};
    double end = b;
    for (int tries = 0; tries < 40; ++tries) {
      Vec e = c.at(end);
      Piece k = make(c, t, end, p, e);
      double err = error(c, t, end, k);
      if (err <= kFitTolerance) {
        fits = end, best = k, best_end = e;
        if (end == b) break;
      } else {
        fails = end;
      }
      if (fits > t && (fails - fits) <= 0.02 * (fails - t)) break;
      const double ratio = 0.95 * kFitTolerance / std::max(err, 1e-300);
      double guess = t + (end - t) * (order == 3 ? math::cbrt(ratio) : std::sqrt(std::sqrt(ratio)));
      if (!(guess > fits && guess < fails)) guess = fits + (fails - fits) / 2;
      end = guess;
    }
    if (fits == t) {  // nothing fits a length the doubles still tell apart
      fits = fails, best_end = c.at(fails), best = make(c, t, fails, p, best_end);
    }
    take(best);
    t = fits;
    p = best_end;
  }
}

HalfTooth::Polar polar(Vec v) { return {math::hypot(v.x, v.y), math::atan2(v.x, v.y)}; }

}  // namespace

std::string half_tooth_curves(double m, int z, double x, double ra, CurveForm form, HalfToothCurves& out) {
  return half_tooth_curves(HelicalGear{m, double(z), x, 0}, ra, form, out);
}

std::string half_tooth_curves(const HelicalGear& g, double ra, CurveForm form, HalfToothCurves& out) {
  out = {};
  out.form = form;
  ToothForm f;
  if (std::string why = tooth_form(g, ra, f); !why.empty()) return why;
  if (form == CurveForm::lines) return {};
  const Curve fillet{&f.gen, true}, flank{&f.gen, false};
  const Vec start = of(f.gen.fillet(0)), join = of(f.gen.fillet(f.beta_end));
  std::vector<Vec> pts{start};
  for (const auto& [curve, a, b, from] : {std::tuple{fillet, 0.0, f.beta_end, start},
                                          std::tuple{flank, f.w_start, f.w_tip, join}}) {
    if (form == CurveForm::beziers) {
      auto make = [](const Curve& c, double s, double e, Vec p0, Vec p3) {
        return cubic_of(c, s, e, p0, p3, c.at((s + e) / 2));
      };
      cover<Cubic>(curve, a, b, from, 5, make, cubic_error, [&](const Cubic& k) {
        pts.push_back(k.p1);
        pts.push_back(k.p2);
        pts.push_back(k.p3);
      });
    } else {
      auto make = [](const Curve& c, double s, double e, Vec p0, Vec p1) { return biarc_of(c, s, e, p0, p1); };
      cover<Biarc>(curve, a, b, from, 3, make, biarc_error, [&](const Biarc& k) {
        pts.push_back(k.join);
        pts.push_back(k.p1);
        out.bulges.push_back(k.bulge0);
        out.bulges.push_back(k.bulge1);
      });
    }
  }
  out.points.reserve(pts.size());
  for (Vec v : pts) out.points.push_back(polar(v));
  // On the circles exactly, as the polyline's ends.
  out.points.front().radius = f.rf;
  out.points.back().radius = ra;
  return {};
}

}  // namespace ratolin
