#include "gear/cutting.hpp"

#include <cmath>

#include "gear/generation.hpp"
#include "gear/wording.hpp"

namespace ratolin {

namespace {

// The x in [lo, hi] where the normal tip thickness, falling with x, comes
// down to `level` (times mn); hi when it stays above.
double shift_where_tip_is(double z, double beta, double level, double lo, double hi) {
  auto above = [&](double x) { return normal_tip_thickness(HelicalGear{1, z, x, beta}) > level; };
  if (above(hi)) return hi;
  if (!above(lo)) return lo;
  for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
    double mid = (lo + hi) / 2;
    (above(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

Cut cut(const Gear& g) { return cut(helical(g)); }

Cut cut(const Gear& g, double da) { return cut(helical(g), da); }

Cut cut(const HelicalGear& g) { return cut(g, tip_diameter(g)); }

Cut cut(const HelicalGear& g, double da) {
  Cut c;
  ToothForm f;
  c.sa = tip_thickness(g, da);
  c.san = normal_tip_thickness(g, da, c.sa);
  if (std::string why = tooth_form(g, da / 2, f); !why.empty()) {
    c.form_diameter = NAN;
    c.made = unsound(why);
  } else {
    c.form_diameter = 2 * f.form_radius;
    c.undercut = f.undercut;
    if (g.beta == 0 && c.sa < kLeastTipThickness * g.mn)
      c.tip = warning(worded("Hlava zubu je téměř špičatá: tloušťka sa = %s mm je menší než 0.2·m = %s mm",
                             {shown(c.sa), shown(kLeastTipThickness * g.mn)}));
    else if (g.beta != 0 && c.san < kLeastTipThickness * g.mn)
      c.tip = warning(worded("Hlava zubu je téměř špičatá: tloušťka v normálném řezu san = %s mm je menší než "
                             "0.2·mn = %s mm",
                             {shown(c.san), shown(kLeastTipThickness * g.mn)}));
  }
  // The rule of too few teeth on a spur gear's z, on a helical gear's virtual zn.
  if (too_few_teeth(g)) {
    const std::string advice = shift_range(g.z, g.beta).advice.reason;
    c.shift = warning(g.beta == 0 ? worded("Zub je podříznutý: x = %s je menší než x_min = (14 - z)/17 = %s. %s",
                                           {shown(g.x), shown(least_shift(g)), advice})
                                  : worded("Zub je podříznutý: x = %s je menší než x_min = (14 - zn)/17, "
                                           "zn = z/cos³beta = %s = %s. %s",
                                           {shown(g.x), shown(virtual_teeth(g)), shown(least_shift(g)), advice}));
  }
  return c;
}

ShiftRange shift_range(double z, double beta) {
  const HelicalGear g{1, z, 0, beta};
  ShiftRange r;
  r.least = std::fmax(least_shift(g), kShiftLeast);
  r.pointed = shift_where_tip_is(z, beta, 0, r.least, kShiftMost);
  r.thin = shift_where_tip_is(z, beta, kLeastTipThickness, r.least, r.pointed);
  const std::string from = shown_up(r.least);
  const bool spur = beta == 0;
  if (!(r.pointed > r.least))
    r.advice = unsound(
        spur ? worded("Žádné posunutí profilu neodstraní podříznutí tak, aby zub zůstal: od x_min = (14 - z)/17 = %s "
                      "je zub špičatý (sa ≤ 0)",
                      {shown(least_shift(g))})
             : worded("Žádné posunutí profilu neodstraní podříznutí tak, aby zub zůstal: od x_min = (14 - zn)/17, "
                      "zn = z/cos³beta = %s = %s je zub špičatý (sa ≤ 0)",
                      {shown(virtual_teeth(g)), shown(least_shift(g))}));
  else if (!(r.thin > r.least))
    r.advice = warning(spur ? worded("Podříznutí odstraní posunutí profilu x = %s až %s, hlava zubu ale vyjde téměř "
                                     "špičatá (sa < 0.2·m)",
                                     {from, shown_down(r.pointed)})
                            : worded("Podříznutí odstraní posunutí profilu x = %s až %s, hlava zubu ale vyjde téměř "
                                     "špičatá (san < 0.2·mn)",
                                     {from, shown_down(r.pointed)}));
  else
    r.advice.reason = spur ? worded("Podříznutí odstraní posunutí profilu x = %s až %s (x_min = (14 - z)/17; do horní "
                                    "meze zůstane hlava zubu silná nejméně 0.2·m)",
                                    {from, shown_down(r.thin)})
                           : worded("Podříznutí odstraní posunutí profilu x = %s až %s (x_min = (14 - zn)/17, "
                                    "zn = z/cos³beta = %s; do horní meze zůstane hlava zubu silná nejméně 0.2·mn)",
                                    {from, shown_down(r.thin), shown(virtual_teeth(g))});
  return r;
}

}  // namespace ratolin
