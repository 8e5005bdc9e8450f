#include "gear/inspection.hpp"

#include <cmath>

#include "gear/constants.hpp"
#include "gear/cutting.hpp"
#include "gear/math.hpp"
#include "gear/wording.hpp"

namespace ratolin {

namespace {

const double kTan = math::tan(kRackAngle);
const double kSin = math::sin(kRackAngle);
const double kCos = math::cos(kRackAngle);
const double kInv = involute(kRackAngle);

bool even(double z) { return std::fmod(z, 2.0) == 0.0; }

// Along the line of action from the base circle's tangency point: the roll
// length where the involute begins.
double start_roll(const Gear& g) {
  double rb = base_diameter(g) / 2;
  // The rack's straight flank ends where its tip fillet begins, below the
  // datum line by the dedendum less the fillet's rise, and the shift lifts it.
  double depth = (kRackDedendum - kRackFillet * (1 - kSin) - g.x) * g.m;
  double roll = rb * kTan - depth / kSin;
  return roll > 0 ? roll : 0.0;
}

// The roll length of a point at the diameter d on the line of action.
double roll_at(const Gear& g, double d) {
  double r = d / 2, rb = base_diameter(g) / 2;
  return std::sqrt(r * r - rb * rb);
}

}  // namespace

double involute(double alpha) { return math::tan(alpha) - alpha; }

double inverse_involute(double inv) {
  if (!(inv >= 0)) return NAN;
  if (inv == 0) return 0.0;
  // Both starts lie above the root (inv α > α³/3, tan α < inv + π/2), and
  // the involute is convex there, so Newton's steps fall monotonically onto
  // it; the first step that does not fall is the end.
  double a = std::fmin(math::cbrt(3 * inv), math::atan(inv + kPi / 2));
  for (int i = 0; i < 200; ++i) {
    double t = math::tan(a);
    double next = a - (t - a - inv) / (t * t);
    if (!(next < a)) break;
    a = next;
  }
  return a;
}

double least_shift(double z) { return (14.0 - z) / 17.0; }

bool too_few_teeth(double z, double x) { return x < least_shift(z); }

double base_diameter(const Gear& g) { return g.m * g.z * kCos; }
double tip_diameter(const Gear& g) { return g.m * (g.z + 2 + 2 * g.x); }
double root_diameter(const Gear& g) { return g.m * (g.z - 2.5 + 2 * g.x); }
double tooth_thickness(const Gear& g) { return g.m * (kPi / 2 + 2 * g.x * kTan); }

double tip_thickness(const Gear& g) { return tip_thickness(g, tip_diameter(g)); }

double tip_thickness(const Gear& g, double da) {
  double alpha_a = math::acos(base_diameter(g) / da);
  return da * (tooth_thickness(g) / (g.m * g.z) + kInv - involute(alpha_a));
}

double involute_start_diameter(const Gear& g) {
  double rb = base_diameter(g) / 2, roll = start_roll(g);
  return 2 * std::sqrt(rb * rb + roll * roll);
}

int span_teeth(const Gear& g) {
  double c = g.z + 2 * g.x > 0 ? g.z * kCos / (g.z + 2 * g.x) : 1.0;
  double alpha_x = math::acos(std::fmin(c, 1.0));
  double k = g.z / kPi * (math::tan(alpha_x) - 2 * g.x * kTan / g.z - kInv) + 0.5;
  long n = std::lround(k);
  return n < 1 || !std::isfinite(k) ? 1 : static_cast<int>(n);
}

double span_per_module(double z, double x, int k) { return kCos * (kPi * (k - 0.5) + z * kInv) + 2 * x * kSin; }

double span(const Gear& g, int k) { return g.m * span_per_module(g.z, g.x, k); }

double pin_dimension(const Gear& g, double dp) {
  double db = base_diameter(g);
  double phi = inverse_involute(dp / db - kPi / (2 * g.z) + kInv + 2 * g.x * kTan / g.z);
  double dm = db / math::cos(phi);
  return (even(g.z) ? dm : dm * math::cos(kPi / (2 * g.z))) + dp;
}

double module_from_span(double wk, int k, double z, double x) {
  double m = wk / span_per_module(z, x, k);
  return m > 0 && std::isfinite(m) ? m : 0.0;
}

double module_from_pins(double mp, double dp, double z, double x) {
  if (!(mp > dp && dp > 0 && z > 0)) return 0.0;
  // With m unknown the pin circle's angle φ is: inv φ = K / cos φ + c0; the
  // difference falls to its least at sin φ = K and then rises for good.
  double c = even(z) ? 1.0 : math::cos(kPi / (2 * z));
  double k = dp * c / (mp - dp);
  double c0 = -kPi / (2 * z) + kInv + 2 * x * kTan / z;
  auto g = [&](double phi) { return math::tan(phi) - phi - c0 - k / math::cos(phi); };
  if (k >= 1) return 0.0;
  double lo = math::asin(k), hi = kPi / 2;
  if (!(g(lo) < 0)) return 0.0;
  for (int i = 0; i < 200; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (g(mid) < 0 ? lo : hi) = mid;
  }
  double m = (mp - dp) * math::cos(lo) / (c * z * kCos);
  return m > 0 && std::isfinite(m) ? m : 0.0;
}

double tip_shortening(const Gear& g1, const Gear& g2, double aw) {
  if (g1.x + g2.x == 0) return 0.0;
  double a = g1.m * (g1.z + g2.z) / 2;
  return g1.x + g2.x - (aw - a) / g1.m;
}

Mesh mesh(const Gear& g1, const Gear& g2, Tips tips) {
  Mesh r{};
  r.a = g1.m * (g1.z + g2.z) / 2;
  r.i = g2.z / g1.z;
  double shift = g1.x + g2.x;
  // Without a shift sum the pair works on its reference circles, exactly.
  r.alpha_w = shift == 0 ? kRackAngle : inverse_involute(kInv + 2 * kTan * shift / (g1.z + g2.z));
  r.aw = r.a * (kCos / math::cos(r.alpha_w));
  r.y = (r.aw - r.a) / g1.m;
  r.k = tip_shortening(g1, g2, r.aw);
  double cut_by = tips == Tips::shortened && r.k > 0 ? 2 * r.k * g1.m : 0.0;
  r.da1 = tip_diameter(g1) - cut_by;
  r.da2 = tip_diameter(g2) - cut_by;
  r.sa1 = tip_thickness(g1, r.da1);
  r.sa2 = tip_thickness(g2, r.da2);
  r.c1 = r.aw - r.da1 / 2 - root_diameter(g2) / 2;
  r.c2 = r.aw - r.da2 / 2 - root_diameter(g1) / 2;
  if (!std::isfinite(r.alpha_w)) {
    r.assembly = unsound("Soukolí nelze sestavit: součet posunutí x + x2 je na z + z2 zubů příliš záporný");
    r.eps_a = NAN;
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
  Cut cut1 = cut(g1, r.da1), cut2 = cut(g2, r.da2);
  r.tip_1 = cut1.made.unsound() ? cut1.made : cut1.tip;
  r.tip_2 = cut2.made.unsound() ? unsound(worded("Protikolo: %s", {cut2.made.reason}))
                                : cut2.tip.sound() ? cut2.tip : warning(worded("Protikolo: %s", {cut2.tip.reason}));
  double line = r.aw * math::sin(r.alpha_w);  // between the two tangency points
  double tip1 = roll_at(g1, r.da1), tip2 = roll_at(g2, r.da2);
  r.eps_a = (tip1 + tip2 - line) / (kPi * g1.m * kCos);
  // The mate's tip must stay on the usable involute, where the cutter left one.
  auto start = [](const Gear& g, const Cut& c) {
    return std::isfinite(c.form_diameter) ? roll_at(g, c.form_diameter) : start_roll(g);
  };
  r.interferes_1 = !(line - tip2 >= start(g1, cut1));
  r.interferes_2 = !(line - tip1 >= start(g2, cut2));
  if (!(r.eps_a >= kLeastContactRatio))
    r.contact = unsound(worded("Součinitel záběru eps_a = %s je menší než 1.1: kola nezabírají plynule", {shown(r.eps_a)}));
  const char* into_1 = "Interference: hlava protikola zasahuje pod začátek evolventy kola";
  const char* into_2 = "Interference: hlava kola zasahuje pod začátek evolventy protikola";
  if (r.interferes_1 || r.interferes_2)
    r.interference = unsound(r.interferes_1 && r.interferes_2 ? worded("%s; %s", {into_1, into_2})
                             : r.interferes_1                 ? into_1
                                                              : into_2);
  return r;
}

}  // namespace ratolin
