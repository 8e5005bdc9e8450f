#include "gear/helical.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "gear/constants.hpp"
#include "gear/cutting.hpp"
#include "gear/math.hpp"
#include "gear/wording.hpp"

namespace ratolin {

namespace {

const double kTanN = math::tan(kRackAngle);
const double kSinN = math::sin(kRackAngle);
const double kCosN = math::cos(kRackAngle);
const double kInvN = involute(kRackAngle);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Transverse transverse_of(double beta) {
  Transverse t{};
  t.cos_b = math::cos(beta);
  t.alpha = transverse_pressure_angle(beta);
  t.tan_a = math::tan(t.alpha);
  t.sin_a = math::sin(t.alpha);
  t.cos_a = math::cos(t.alpha);
  t.inv_a = involute(t.alpha);
  t.cos_bb = math::cos(base_helix_angle(beta));
  return t;
}


bool even(double z) { return std::fmod(z, 2.0) == 0.0; }

// Along the transverse line of action from the base circle's tangency point:
// the roll length where the involute begins (0 when the rack undercuts). The
// rack's straight flank ends at one depth in the normal and the transverse
// section alike.
double start_roll(const HelicalGear& g, const Transverse& t) {
  double rb = base_diameter(g) / 2;
  double depth = (kRackDedendum - kRackFillet * (1 - kSinN) - g.x) * g.mn;
  double roll = rb * t.tan_a - depth / t.sin_a;
  return roll > 0 ? roll : 0.0;
}

// The roll length of a point at the diameter d on the transverse line of action.
double roll_at(const HelicalGear& g, double d) {
  double r = d / 2, rb = base_diameter(g) / 2;
  return std::sqrt(r * r - rb * rb);
}

// Wk / mn.
double span_per_normal_module(double z, double x, double beta, int k) {
  return kCosN * (kPi * (k - 0.5) + z * transverse(beta).inv_a) + 2 * x * kSinN;
}

// The ball circle's angle φ: the root of f(φ) = tan φ − φ − c0 − k / cos φ
// on (lo, hi), f rising from f(lo) < 0, as bisection finds it: the last φ
// below the root, to the last bit. Safeguarded Newton finds the root in a
// few steps; the bisection's own steps are then taken again, evaluating f
// only where its sign is not certain (within its rounding of the root), so
// the answer is the bisection's bit for bit at a fraction of its cost.
double ball_angle(double k, double c0, double lo, double hi) {
  struct Value {
    double v, noise;  // f, and a bound of its rounding: a few units in the last place of its terms
    double slope;     // f' = tan φ · (tan φ − k / cos φ)
  };
  auto at = [&](double phi) {
    const double tan = math::tan(phi), secant = k / math::cos(phi);
    return Value{tan - phi - c0 - secant,
                 8 * std::numeric_limits<double>::epsilon() * (std::fabs(tan) + phi + std::fabs(c0) + secant),
                 tan * (tan - secant)};
  };
  double below = lo, above = hi;  // f certainly < 0 up to below, > 0 from above on
  double a = lo, b = hi;          // the bracket Newton keeps
  // Starting where inv φ ≈ φ³/3 and cos φ ≈ 1 put the root, a few per cent off.
  double phi = math::cbrt(3 * (c0 + k));
  if (!(phi > lo && phi < hi)) phi = lo + (hi - lo) / 2;
  Value f{};
  for (int i = 0; i < 100; ++i) {
    f = at(phi);
    (f.v < 0 ? a : b) = phi;
    if (f.v < -f.noise) below = phi;
    if (f.v > f.noise) above = phi;
    if (std::fabs(f.v) <= f.noise) break;
    double next = phi - f.v / f.slope;
    if (!(next > a && next < b)) next = a + (b - a) / 2;
    if (next == phi) break;
    phi = next;
  }
  // Certain signs close on both sides of the root: f moves by its slope
  // and must leave its rounding behind.
  const double least = 4 * std::numeric_limits<double>::epsilon() * phi;
  const double slope = std::fmax(f.slope, 1e-3);
  for (double step = std::fmax(1.25 * (f.noise + f.v) / slope, least); phi - step > below; step *= 4)
    if (const Value g = at(phi - step); g.v < -g.noise) {
      below = phi - step;
      break;
    }
  for (double step = std::fmax(1.25 * (f.noise - f.v) / slope, least); phi + step < above; step *= 4)
    if (const Value g = at(phi + step); g.v > g.noise) {
      above = phi + step;
      break;
    }
  double l = lo, h = hi;
  for (int i = 0; i < 200; ++i) {
    double mid = l + (h - l) / 2;
    if (mid <= l || mid >= h) break;
    bool negative = mid <= below;
    if (!negative && mid < above) {
      const Value f = at(mid);
      negative = f.v < 0;
      if (f.v < -f.noise) below = mid;
      if (f.v > f.noise) above = mid;
    }
    (negative ? l : h) = mid;
  }
  return l;
}

const char* misfit_reason(Misfit m) {
  switch (m) {
    case Misfit::none: break;
    case Misfit::modules: return "Kola nezaberou: mají různé normálové moduly";
    case Misfit::helix_angles: return "Kola nezaberou: mají různé úhly sklonu zubů beta";
    case Misfit::hands: return "Kola nezaberou: vnější kola se šikmými zuby potřebují opačný smysl stoupání (pravé s levým)";
  }
  return "";
}

}  // namespace

Hand opposite(Hand h) { return h == Hand::right ? Hand::left : Hand::right; }

// Nearly every gear is a spur gear: its angles once, not at every call.
Transverse transverse(double beta) {
  static const Transverse spur = transverse_of(0.0);
  return beta == 0 ? spur : transverse_of(beta);
}
double cos_of(double beta) {
  static const double spur = math::cos(0.0);
  return beta == 0 ? spur : math::cos(beta);
}

HelicalGear helical(const Gear& g) { return HelicalGear{g.m, g.z, g.x, 0.0}; }

double transverse_pressure_angle(double beta) { return beta == 0 ? kRackAngle : math::atan(kTanN / math::cos(beta)); }

double base_helix_angle(double beta) { return math::asin(math::sin(beta) * kCosN); }

double transverse_module(const HelicalGear& g) { return g.mn / cos_of(g.beta); }

double reference_diameter(const HelicalGear& g) { return transverse_module(g) * g.z; }

double base_diameter(const HelicalGear& g) {
  return transverse_module(g) * g.z * transverse(g.beta).cos_a;
}

double tip_diameter(const HelicalGear& g) {
  return g.mn * (g.z / cos_of(g.beta) + 2 + 2 * g.x - 2 * g.tip_shortening);
}

double root_diameter(const HelicalGear& g) { return g.mn * (g.z / cos_of(g.beta) - 2.5 + 2 * g.x); }

double lead(const HelicalGear& g) {
  if (g.beta == 0) return std::numeric_limits<double>::infinity();
  return kPi * reference_diameter(g) / math::tan(g.beta);
}

double tooth_thickness(const HelicalGear& g) { return transverse_module(g) * (kPi / 2 + 2 * g.x * kTanN); }

double normal_tooth_thickness(const HelicalGear& g) { return g.mn * (kPi / 2 + 2 * g.x * kTanN); }

double tip_thickness(const HelicalGear& g) { return tip_thickness(g, tip_diameter(g)); }

double tip_thickness(const HelicalGear& g, double da) {
  double alpha_a = math::acos(base_diameter(g) / da);
  return da * (tooth_thickness(g) / (transverse_module(g) * g.z) + transverse(g.beta).inv_a - involute(alpha_a));
}

double normal_tip_thickness(const HelicalGear& g) { return normal_tip_thickness(g, tip_diameter(g)); }

double normal_tip_thickness(const HelicalGear& g, double da) {
  return normal_tip_thickness(g, da, tip_thickness(g, da));
}

double normal_tip_thickness(const HelicalGear& g, double da, double sat) {
  if (g.beta == 0) return sat;
  return sat * math::cos(math::atan(math::tan(g.beta) * da / reference_diameter(g)));
}

double involute_start_diameter(const HelicalGear& g) {
  double rb = base_diameter(g) / 2, roll = start_roll(g, transverse(g.beta));
  return 2 * std::sqrt(rb * rb + roll * roll);
}

double virtual_teeth(const HelicalGear& g) {
  double c = cos_of(g.beta);
  return g.z / (c * c * c);
}

double span_virtual_teeth(const HelicalGear& g) { return g.z * transverse(g.beta).inv_a / kInvN; }

double least_shift(const HelicalGear& g) { return least_shift(virtual_teeth(g)); }

bool too_few_teeth(const HelicalGear& g) { return too_few_teeth(virtual_teeth(g), g.x); }

int span_teeth(const HelicalGear& g) {
  Transverse t = transverse(g.beta);
  // The circle d + 2x·mn in transverse modules, and its pressure angle αc.
  double shifted = g.z + 2 * g.x * t.cos_b;
  double c = shifted > 0 ? g.z * t.cos_a / shifted : 1.0;
  double alpha_c = math::acos(std::fmin(c, 1.0));
  // On the caliper's axis the contact lies Wk·cos βb / 2 from the base
  // tangent plane's middle, which is db/2·tan αc there.
  double k = g.z / kPi * (math::tan(alpha_c) / (t.cos_bb * t.cos_bb) - 2 * g.x * kTanN / g.z - t.inv_a) + 0.5;
  long n = std::lround(k);
  return n < 1 || !std::isfinite(k) ? 1 : static_cast<int>(n);
}

double span(const HelicalGear& g, int k) { return g.mn * span_per_normal_module(g.z, g.x, g.beta, k); }

double span_contact_diameter(const HelicalGear& g, int k) {
  return math::hypot(base_diameter(g), span(g, k) * transverse(g.beta).cos_bb);
}

double span_least_face(const HelicalGear& g, int k) {
  if (g.beta == 0) return 0.0;
  return span(g, k) * math::sin(base_helix_angle(g.beta)) + kSpanFaceMargin;
}

double ball_dimension(const HelicalGear& g, double dp) {
  Transverse t = transverse(g.beta);
  double db = base_diameter(g);
  // A ball on the helicoids stands in its transverse plane as a pin of
  // diameter dp / cos βb: the flank's normal leans by βb out of that plane.
  double phi = inverse_involute(dp / (db * t.cos_bb) - kPi / (2 * g.z) + t.inv_a + 2 * g.x * kTanN / g.z);
  double dm = db / math::cos(phi);
  return (even(g.z) ? dm : dm * math::cos(kPi / (2 * g.z))) + dp;
}

double normal_module_from_span(double wk, int k, double z, double x, double beta) {
  double m = wk / span_per_normal_module(z, x, beta, k);
  return m > 0 && std::isfinite(m) ? m : 0.0;
}

double normal_module_from_balls(double mb, double dp, double z, double x, double beta) {
  if (!(mb > dp && dp > 0 && z > 0)) return 0.0;
  Transverse t = transverse(beta);
  // With mn unknown the ball circle's angle φ is: inv φ = K / cos φ + c0;
  // the difference falls to its least at sin φ = K and then rises for good.
  double c = even(z) ? 1.0 : math::cos(kPi / (2 * z));
  double k = dp * c / (mb - dp) / t.cos_bb;
  double c0 = -kPi / (2 * z) + t.inv_a + 2 * x * kTanN / z;
  auto f = [&](double phi) { return math::tan(phi) - phi - c0 - k / math::cos(phi); };
  if (k >= 1) return 0.0;
  const double lo = math::asin(k), hi = kPi / 2;
  if (!(f(lo) < 0)) return 0.0;
  const double phi = ball_angle(k, c0, lo, hi);
  // db = mn·z·cos αt / cos β.
  double m = (mb - dp) * math::cos(phi) / (c * z * t.cos_a) * t.cos_b;
  return m > 0 && std::isfinite(m) ? m : 0.0;
}

Misfit misfit(const HelicalGear& g1, const HelicalGear& g2) {
  if (g1.mn != g2.mn) return Misfit::modules;
  if (g1.beta != g2.beta) return Misfit::helix_angles;
  if (g1.beta != 0 && g1.hand == g2.hand) return Misfit::hands;
  return Misfit::none;
}

double tip_shortening(const HelicalGear& g1, const HelicalGear& g2, double aw) {
  if (g1.x + g2.x == 0) return 0.0;
  double a = g1.mn * (g1.z + g2.z) / 2 / cos_of(g1.beta);
  return g1.x + g2.x - (aw - a) / g1.mn;
}

HelicalMesh mesh(const HelicalGear& g1, const HelicalGear& g2, Tips tips) {
  HelicalMesh r{};
  r.misfit = misfit(g1, g2);
  if (r.misfit != Misfit::none) {
    r.a = r.aw = r.alpha_w = r.i = r.y = r.k = r.da1 = r.da2 = r.sa1 = r.sa2 = r.c1 = r.c2 = kNaN;
    r.eps_a = r.eps_b = r.eps_g = kNaN;
    r.assembly = unsound(misfit_reason(r.misfit));
    return r;
  }
  const Transverse t = transverse(g1.beta);
  const double mn = g1.mn;
  r.a = mn * (g1.z + g2.z) / 2 / t.cos_b;
  r.i = g2.z / g1.z;
  double shift = g1.x + g2.x;
  // Without a shift sum the pair works on its reference circles, exactly.
  r.alpha_w = shift == 0 ? t.alpha : inverse_involute(t.inv_a + 2 * kTanN * shift / (g1.z + g2.z));
  r.aw = r.a * (t.cos_a / math::cos(r.alpha_w));
  r.y = (r.aw - r.a) / mn;
  r.k = tip_shortening(g1, g2, r.aw);
  // Shortened, the pair's k replaces what the gears were given.
  auto tip = [&](HelicalGear g) {
    if (tips != Tips::shortened || !(r.k > 0)) return tip_diameter(g);
    g.tip_shortening = 0;
    return tip_diameter(g) - 2 * r.k * mn;
  };
  r.da1 = tip(g1);
  r.da2 = tip(g2);
  r.cut_1 = cut(g1, r.da1);
  r.cut_2 = cut(g2, r.da2);
  r.sa1 = r.cut_1->sa;
  r.sa2 = r.cut_2->sa;
  r.c1 = r.aw - r.da1 / 2 - root_diameter(g2) / 2;
  r.c2 = r.aw - r.da2 / 2 - root_diameter(g1) / 2;
  r.eps_b = std::fmin(g1.b, g2.b) * math::sin(g1.beta) / (kPi * mn);
  if (!std::isfinite(r.alpha_w)) {
    r.assembly = unsound("Soukolí nelze sestavit: součet posunutí x + x2 je na z + z2 zubů příliš záporný");
    r.eps_a = r.eps_g = NAN;
    r.interferes_1 = r.interferes_2 = false;
    return r;
  }
  if (!(r.c1 >= 0) || !(r.c2 >= 0)) {
    const bool full = tips == Tips::full;
    r.clearance = unsound(
        !(r.c1 >= 0)
            ? worded(full ? "Hlava kola zasahuje do patní kružnice protikola: hlavová vůle c = %s mm (hlavy nezkrácené)"
                          : "Hlava kola zasahuje do patní kružnice protikola: hlavová vůle c = %s mm",
                     {shown(r.c1)})
            : worded(full ? "Hlava protikola zasahuje do patní kružnice kola: hlavová vůle c2 = %s mm (hlavy nezkrácené)"
                          : "Hlava protikola zasahuje do patní kružnice kola: hlavová vůle c2 = %s mm",
                     {shown(r.c2)}));
  }
  const Cut &cut1 = *r.cut_1, &cut2 = *r.cut_2;
  r.tip_1 = cut1.made.unsound() ? cut1.made : cut1.tip;
  r.tip_2 = cut2.made.unsound() ? unsound(worded("Protikolo: %s", {cut2.made.reason}))
                                : cut2.tip.sound() ? cut2.tip : warning(worded("Protikolo: %s", {cut2.tip.reason}));
  double line = r.aw * math::sin(r.alpha_w);  // between the two tangency points
  double tip1 = roll_at(g1, r.da1), tip2 = roll_at(g2, r.da2);
  r.eps_a = (tip1 + tip2 - line) / (kPi * transverse_module(g1) * t.cos_a);
  r.eps_g = r.eps_a + r.eps_b;
  // The mate's tip must stay on the usable involute, where the cutter left one.
  auto start = [&](const HelicalGear& g, const Cut& c) {
    return std::isfinite(c.form_diameter) ? roll_at(g, c.form_diameter) : start_roll(g, t);
  };
  r.interferes_1 = !(line - tip2 >= start(g1, cut1));
  r.interferes_2 = !(line - tip1 >= start(g2, cut2));
  // A helical pair runs smoothly on its total contact ratio.
  if (g1.beta == 0 && !(r.eps_a >= kLeastContactRatio))
    r.contact = unsound(worded("Součinitel záběru eps_a = %s je menší než 1.1: kola nezabírají plynule", {shown(r.eps_a)}));
  else if (g1.beta != 0 && !(r.eps_g >= kLeastContactRatio))
    r.contact = unsound(
        worded("Celkový součinitel záběru eps_g = %s je menší než 1.1: kola nezabírají plynule", {shown(r.eps_g)}));
  const char* into_1 = "Interference: hlava protikola zasahuje pod začátek evolventy kola";
  const char* into_2 = "Interference: hlava kola zasahuje pod začátek evolventy protikola";
  if (r.interferes_1 || r.interferes_2)
    r.interference = unsound(r.interferes_1 && r.interferes_2 ? worded("%s; %s", {into_1, into_2})
                             : r.interferes_1                 ? into_1
                                                              : into_2);
  return r;
}

HelicalGear shortened(const HelicalGear& g, const HelicalMesh& m) {
  HelicalGear s = g;
  s.tip_shortening = m.k;
  return s;
}

}  // namespace ratolin
