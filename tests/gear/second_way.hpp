// The second way of the gear tests, built from the definitions and not from
// the code under test:
// - the flanks as involutes unwound from the base circle, placed by the
//   tooth thickness on the reference circle (ISO 21771: db = m·z·cos α,
//   s = m·(π/2 + 2·x·tan α));
// - the basic rack: ISO 53 profile A (20°, dedendum 1.25·m, root rounding
//   0.38·m), and the curves it cuts: circles and tooth thickness by ISO 21771
//   (da = d + 2·m·(1 + x), df = d − 2·m·(1.25 − x), sa = da·(s/d + inv α −
//   inv αa)); the involute's normals are the base circle's tangents, so the
//   distance of a point from an involute is its roll length less the
//   involute's (Litvin & Fuentes, Gear Geometry and Applied Theory, ch. 10);
//   the fillet is the envelope of the cutter's tip rounding, the curve at ρ
//   from the trochoid that the rounding's centre traces (Litvin & Fuentes,
//   ch. 6 and 10; Niemann/Winter, Maschinenelemente II, the root fillet).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace ratolin::second_way {

inline const double kAlpha = 20 * std::numbers::pi / 180;
inline double inv(double a) { return std::tan(a) - a; }

// ---- The flanks as points ----

struct Vec {
  double x, y;
};
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double norm(Vec a) { return std::hypot(a.x, a.y); }
inline Vec rotate(Vec p, double angle) {
  return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
}

// The involute unwound from the base circle of radius rb at angle 0, at roll t.
inline Vec unwound(double rb, double t) { return {rb * (std::cos(t) + t * std::sin(t)), rb * (std::sin(t) - t * std::cos(t))}; }

// The root of f in [lo, hi] (f(lo) < 0 < f(hi)).
inline double bisect(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

// Where f is greatest on [lo, hi] (f unimodal), by the golden section.
inline double golden_max(const std::function<double(double)>& f, double lo, double hi) {
  const double r = (std::sqrt(5.0) - 1) / 2;
  double a = hi - r * (hi - lo), b = lo + r * (hi - lo), fa = f(a), fb = f(b);
  for (int i = 0; i < 120 && hi - lo > 1e-15; ++i) {
    if (fa < fb) {
      lo = a, a = b, fa = fb, b = lo + r * (hi - lo), fb = f(b);
    } else {
      hi = b, b = a, fb = fa, a = hi - r * (hi - lo), fa = f(a);
    }
  }
  return (lo + hi) / 2;
}

// One tooth centred on the x axis: its flank on the side of positive angles
// as a curve of the roll t, from the base circle (t = 0) to the tip circle.
struct Tooth {
  double rb, ra, beta;  // beta: the flank's start on the base circle, from the centre line
  double roll_tip;
  Vec flank(double t, double centre) const {  // mirrored: the flank leans towards the centre line
    Vec p = unwound(rb, t);
    return rotate({p.x, -p.y}, beta + centre);
  }
  Vec other_flank(double t, double centre) const {
    Vec p = unwound(rb, t);
    return rotate(p, centre - beta);
  }
};

// ra 0: the tip of the basic rack, r + m·(1 + x).
inline Tooth tooth_of(double m, double z, double x, double ra = 0) {
  Tooth th{};
  double r = m * z / 2;
  th.rb = r * std::cos(kAlpha);
  th.ra = ra > 0 ? ra : r + m * (1 + x);
  // The flank passes the reference circle at half the tooth thickness, an arc.
  double half = m * (std::numbers::pi / 2 + 2 * x * std::tan(kAlpha)) / 2 / r;
  double t_ref = bisect([&](double t) { return norm(unwound(th.rb, t)) - r; }, 0, 10);
  Vec at_ref = unwound(th.rb, t_ref);
  th.beta = half + std::atan2(at_ref.y, at_ref.x);
  th.roll_tip = bisect([&](double t) { return norm(unwound(th.rb, t)) - th.ra; }, 0, 10);
  return th;
}

// The roll angle (the t of unwound) where the flank reaches the radius R.
inline double roll_at(const Tooth& th, double R) { return std::sqrt(std::fmax(R * R - th.rb * th.rb, 0.0)) / th.rb; }

// A caliper over k teeth: the two parallel lines that touch the outer flanks
// of k teeth, square to the k teeth's middle, and the roll angles they touch
// at; the involutes taken on to the roll angle `reach`, beyond the tip, to
// see where a line would touch.
struct Caliper {
  double span, lead, trail;
};
inline Caliper caliper(const Tooth& th, int z, int k, double reach) {
  double tau = 2 * std::numbers::pi / z, middle = (k - 1) * tau / 2;
  Vec u = {std::cos(middle + std::numbers::pi / 2), std::sin(middle + std::numbers::pi / 2)};
  auto lead = [&](double t) { return dot(th.flank(t, (k - 1) * tau), u); };
  auto trail = [&](double t) { return -dot(th.other_flank(t, 0), u); };
  double t1 = golden_max(lead, 0, reach), t2 = golden_max(trail, 0, reach);
  return {lead(t1) + trail(t2), t1, t2};
}

// A pin of diameter dp in a space, its centre on the space's centre line,
// resting on the flanks (the involutes taken on to `reach`): the radius of
// its centre and the roll angle it touches at; radius 0 where it falls
// through to the base circle.
struct Seat {
  double radius, touch;
};
inline Seat seat(const Tooth& th, int z, double dp, double reach) {
  double rp = dp / 2, mid = std::numbers::pi / z, touch = 0;
  auto gap = [&](double radius) {
    Vec c = rotate({radius, 0}, mid);
    touch = golden_max([&](double t) { return -norm(th.flank(t, 0) - c); }, 0, reach);
    return norm(th.flank(touch, 0) - c) - rp;
  };
  // Down from outside the gear to where the circle no longer fits.
  double step = rp / 8, lo = th.ra + dp;
  while (lo > th.rb - dp && gap(lo) >= 0) lo -= step;
  if (!(gap(lo) < 0)) return {0, 0};
  double radius = bisect(gap, lo, lo + step);
  gap(radius);
  return {radius, touch};
}
// Over two pins: across the diameter, or for odd z the nearest spaces to it.
inline double over_pins(const Seat& s, int z, double dp) {
  double tau = 2 * std::numbers::pi / z, mid = tau / 2;
  Vec c1 = rotate({s.radius, 0}, mid), c2 = rotate({s.radius, 0}, mid + (z / 2) * tau);
  return norm(c1 - c2) + dp;
}

// ---- The rack cutter's curves ----

// The least of a distance d over the rolls [−span, span]: a scan of `steps`,
// then the golden section about the best sample.
template <class D>
double least_over_roll(const D& d, double span, int steps, int iterations) {
  int best = 0;
  double best_d = 1e18;
  for (int i = 0; i <= steps; ++i) {
    double v = d(-span + 2 * span * i / steps);
    if (v < best_d) best_d = v, best = i;
  }
  double lo = -span + 2 * span * (best - 1) / steps, hi = -span + 2 * span * (best + 1) / steps;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo), fa = d(a), fb = d(b);
  for (int i = 0; i < iterations; ++i) {
    if (fa < fb) hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = d(a);
    else lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = d(b);
  }
  return std::min(fa, fb);
}

// A gear as the standards give it, and the trochoid of the rounding's centre.
struct Reference {
  double m, x, r, rb, ra, rf, s, rho, uc, vc;
  int z;
  Reference(double m_, int z_, double x_) : m(m_), x(x_), z(z_) {
    r = m * z / 2;
    rb = r * std::cos(kAlpha);
    ra = (m * z + 2 * m * (1 + x)) / 2;
    rf = (m * z - 2 * m * (1.25 - x)) / 2;
    s = m * (std::numbers::pi / 2 + 2 * x * std::tan(kAlpha));
    rho = 0.38 * m;
    vc = 1.25 * m - rho;  // the rounding touches the cutter's tip line
    // ... and its flank, which stands πm/4 from the tooth's middle on the datum line.
    uc = std::numbers::pi * m / 4 - vc * std::tan(kAlpha) - rho / std::cos(kAlpha);
  }
  // The radius down to which the cutter's straight flank reaches, the end of
  // its contact on the line of action (ISO 21771, the generated form circle);
  // the base circle when the flank reaches past its tangent point.
  double flank_reach() const {
    double depth = 1.25 * m - rho * (1 - std::sin(kAlpha)) - x * m;  // below the rolling line
    double along = depth / std::sin(kAlpha), to_tangent = r * std::sin(kAlpha);
    return along >= to_tangent ? rb : std::hypot(rb, to_tangent - along);
  }
  double flank_theta(double R) const { return std::numbers::pi / z - (s / (2 * r) + inv(kAlpha) - inv(std::acos(rb / R))); }
  double tip_thickness() const {
    double aa = std::acos(rb / ra);
    return 2 * ra * (s / (2 * r) + inv(kAlpha) - inv(aa));
  }
  // Distance from the involute of the tooth's flank that faces the space's
  // middle: it leaves the base circle at theta0 and unwinds towards +theta.
  double involute_distance(double R, double t) const {
    if (R < rb) return 1e9;
    double theta0 = std::numbers::pi / z - s / (2 * r) - inv(kAlpha);
    return std::abs(std::sqrt(R * R - rb * rb) - rb * (t + std::acos(rb / R) - theta0));
  }
  // The rounding's centre in the gear's frame after the gear turned by phi
  // and the rack moved r·phi (space's middle along +Y).
  void centre(double phi, double& X, double& Y) const {
    double x0 = uc + r * phi, y0 = r + x * m - vc;
    X = x0 * std::cos(phi) - y0 * std::sin(phi);
    Y = x0 * std::sin(phi) + y0 * std::cos(phi);
  }
  double trochoid_distance(double X, double Y) const {
    auto d = [&](double phi) {
      double cx, cy;
      centre(phi, cx, cy);
      return std::hypot(X - cx, Y - cy);
    };
    // The turn at which the rounding touches grows with the depth it cuts at
    // (|w|·tan β up to (|x| + 1.25)·m·tan 70° along the rolling line).
    const double pitch_span = 3 * std::numbers::pi / z;
    const double span = std::max(pitch_span, 1.05 * (0.8 + 2.75 * (std::abs(x) + 1.25)) * m / r);
    return least_over_roll(d, span, static_cast<int>(std::ceil(96 * span / pitch_span)), 80);
  }
  // Where the involute the cutter leaves begins: where the rounding's sweep
  // crosses it (an undercut), else where the straight flank's contact ends.
  double form_radius() const {
    auto stays = [&](double R) {  // > 0: the involute's point at R is not swept away
      double t = flank_theta(R);
      return trochoid_distance(R * std::sin(t), R * std::cos(t)) - rho;
    };
    double lo = rb * (1 + 1e-12), hi = ra;
    if (stays(lo) >= 0) return flank_reach();
    return bisect(stays, lo, hi);
  }
};

// The working pressure angle from inv αw = inv α + 2·tan α·(x1 + x2)/(z1 + z2)
// (ISO 21771), solved here by bisection; aw = a·cos α / cos αw.
inline double working_centre_distance(double m, int z1, double x1, int z2, double x2) {
  double target = inv(kAlpha) + 2 * std::tan(kAlpha) * (x1 + x2) / (z1 + z2), lo = 0, hi = 1.5;
  for (int i = 0; i < 200; ++i) {
    double mid = (lo + hi) / 2;
    (inv(mid) < target ? lo : hi) = mid;
  }
  return m * (z1 + z2) / 2 * std::cos(kAlpha) / std::cos(lo);
}

}  // namespace ratolin::second_way
