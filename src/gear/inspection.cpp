#include "gear/inspection.hpp"

#include <cmath>

#include "gear/constants.hpp"
#include "gear/helical.hpp"
#include "gear/math.hpp"

namespace ratolin {

// A spur gear is the helical gear of β = 0 (gear/helical.hpp): one geometry.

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

double base_diameter(const Gear& g) { return base_diameter(helical(g)); }
double tip_diameter(const Gear& g) { return tip_diameter(helical(g)); }
double root_diameter(const Gear& g) { return root_diameter(helical(g)); }
double tooth_thickness(const Gear& g) { return tooth_thickness(helical(g)); }
double tip_thickness(const Gear& g) { return tip_thickness(helical(g)); }
double tip_thickness(const Gear& g, double da) { return tip_thickness(helical(g), da); }
double involute_start_diameter(const Gear& g) { return involute_start_diameter(helical(g)); }

int span_teeth(const Gear& g) { return span_teeth(helical(g)); }

double span_per_module(double z, double x, int k) { return span(HelicalGear{1, z, x, 0}, k); }

double span(const Gear& g, int k) { return span(helical(g), k); }

double pin_dimension(const Gear& g, double dp) { return ball_dimension(helical(g), dp); }

double module_from_span(double wk, int k, double z, double x) { return normal_module_from_span(wk, k, z, x, 0); }

double module_from_pins(double mp, double dp, double z, double x) {
  return normal_module_from_balls(mp, dp, z, x, 0);
}

double tip_shortening(const Gear& g1, const Gear& g2, double aw) {
  return tip_shortening(helical(g1), helical(g2), aw);
}

Mesh mesh(const Gear& g1, const Gear& g2, Tips tips) { return mesh(helical(g1), helical(g2), tips); }

}  // namespace ratolin
