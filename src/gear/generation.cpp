#include "gear/generation.hpp"

#include <algorithm>
#include <cmath>

#include "gear/math.hpp"

namespace ratolin {

namespace {

// The largest angle towards the tooth's middle that the fillet reaches over
// [0, beta_end]: a scan, then the golden section about its best sample.
double fillet_reach(const Generation& g, double beta_end) {
  constexpr int kScan = 32;
  int best = 0;
  double best_theta = -1e9;
  for (int i = 0; i <= kScan; ++i) {
    double t = theta_of(g.fillet(beta_end * i / kScan));
    if (t > best_theta) best_theta = t, best = i;
  }
  double lo = beta_end * std::max(best - 1, 0) / kScan, hi = beta_end * std::min(best + 1, kScan) / kScan;
  const double r = (std::sqrt(5.0) - 1) / 2;
  double a = hi - r * (hi - lo), b = lo + r * (hi - lo);
  double fa = theta_of(g.fillet(a)), fb = theta_of(g.fillet(b));
  for (int i = 0; i < 50; ++i) {
    if (fa > fb) {
      hi = b, b = a, fb = fa, a = hi - r * (hi - lo), fa = theta_of(g.fillet(a));
    } else {
      lo = a, a = b, fa = fb, b = lo + r * (hi - lo), fb = theta_of(g.fillet(b));
    }
  }
  return std::max({best_theta, fa, fb});
}

}  // namespace

std::string tooth_form(const HelicalGear& gear, double ra, ToothForm& out) {
  out = {};
  const double m = gear.mn;
  if (!(m > 0) || !(gear.z >= 3)) return "Kolo potřebuje kladný modul a nejméně 3 zuby";
  const double alpha = transverse_pressure_angle(gear.beta);
  out.r = reference_diameter(gear) / 2;
  out.rb = base_diameter(gear) / 2;
  out.ra = ra;
  out.rf = root_diameter(gear) / 2;
  out.s = tooth_thickness(gear);
  out.inv_a = involute(alpha);
  out.half_pitch = kPi / gear.z;
  if (!(out.rf > 0)) return "Patní kružnice by neměla kladný průměr";
  if (!(ra > out.rb && out.psi(ra) > 0))
    return "Zub vychází špičatý (tloušťka hlavy sa ≤ 0): kolo s touto korekcí nemá hlavovou kružnici Da";

  Generation& g = out.gen;
  g.m = transverse_module(gear);
  g.r = out.r;
  g.xm = gear.x * m;
  g.rho = kRackFillet * m;
  g.cos_b = math::cos(gear.beta);
  g.stretch = 1 / g.cos_b;
  g.tan_a = math::tan(alpha);
  g.vc = kRackDedendum * m - g.rho;
  g.uc = (kPi * m / 4 - g.vc * math::tan(kRackAngle) - g.rho / math::cos(kRackAngle)) * g.stretch;

  const double r = out.r, sin2 = math::sin(alpha) * math::sin(alpha);
  const double w_lim = -r * sin2;  // touches on the base circle: below it the flank undercuts
  const double w_fillet_end = g.xm - (g.vc + g.rho * math::sin(kRackAngle));
  // The flank's height that reaches a radius on the involute's own branch.
  auto w_at = [&](double R) { return (-r + std::sqrt(r * r - (r * r - R * R) / sin2)) * sin2; };
  out.w_tip = w_at(ra);
  out.beta_end = kPi / 2 - kRackAngle;
  out.w_start = w_fillet_end;
  out.form_radius = radius_of(g.flank(w_fillet_end));
  if (w_fillet_end < w_lim) {
    // The rounding's trochoid crosses the involute: below the crossing the
    // fillet bounds the tooth, above it the involute. The angle by which the
    // fillet stands into the tooth beyond the involute's place.
    auto into_tooth = [&](double beta) {
      Point p = g.fillet(beta);
      double R = radius_of(p);
      return R <= out.rb ? 1.0 : theta_of(p) - (out.half_pitch - out.psi(R));
    };
    const double beta_end = out.beta_end;
    double hi = beta_end, lo = beta_end;
    constexpr int kScan = 400;
    for (int i = 1; i <= kScan && into_tooth(lo) < 0; ++i) {
      hi = lo;
      lo = beta_end * (kScan - i) / kScan;
    }
    if (into_tooth(lo) < 0) return "Podříznutí nelze určit";
    for (int i = 0; i < 200; ++i) {
      double mid = lo + (hi - lo) / 2;
      if (mid <= lo || mid >= hi) break;  // lo and hi are neighbours
      (into_tooth(mid) < 0 ? hi : lo) = mid;
    }
    out.beta_end = lo;
    out.undercut = true;
    out.form_radius = radius_of(g.fillet(lo));
    out.w_start = std::max(w_lim, w_at(std::max(out.form_radius, out.rb)));
  }
  if (!(out.w_start < out.w_tip)) return "Patní přechodová křivka sahá až k hlavové kružnici";
  // An undercut deep enough meets the other side's in the tooth's middle.
  if (out.undercut && !(fillet_reach(g, out.beta_end) < out.half_pitch)) return "Zuby se podříznutím protínají";
  return {};
}

}  // namespace ratolin
