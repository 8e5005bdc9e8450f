#include "gear/cutting.hpp"

#include <cmath>

#include "gear/generation.hpp"
#include "gear/wording.hpp"

namespace ratolin {

namespace {

// The x in [lo, hi] where the tip thickness, falling with x, comes down to
// `level` (times m); hi when it stays above.
double shift_where_tip_is(double z, double level, double lo, double hi) {
  auto above = [&](double x) { return tip_thickness(Gear{1, z, x}) > level; };
  if (above(hi)) return hi;
  if (!above(lo)) return lo;
  for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
    double mid = (lo + hi) / 2;
    (above(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

Cut cut(const Gear& g) { return cut(g, tip_diameter(g)); }

Cut cut(const Gear& g, double da) {
  Cut c;
  ToothForm f;
  c.sa = tip_thickness(g, da);
  if (std::string why = tooth_form(g.m, g.z, g.x, da / 2, f); !why.empty()) {
    c.form_diameter = NAN;
    c.made = unsound(why);
  } else {
    c.form_diameter = 2 * f.form_radius;
    c.undercut = f.undercut;
    if (c.sa < kLeastTipThickness * g.m)
      c.tip = warning(worded("Hlava zubu je téměř špičatá: tloušťka sa = %s mm je menší než 0.2·m = %s mm",
                             {shown(c.sa), shown(kLeastTipThickness * g.m)}));
  }
  if (too_few_teeth(g.z, g.x))
    c.shift = warning(worded("Zub je podříznutý: x = %s je menší než x_min = (14 - z)/17 = %s. %s",
                             {shown(g.x), shown(least_shift(g.z)), shift_range(g.z).advice.reason}));
  return c;
}

ShiftRange shift_range(double z) {
  ShiftRange r;
  r.least = std::fmax(least_shift(z), kShiftLeast);
  r.pointed = shift_where_tip_is(z, 0, r.least, kShiftMost);
  r.thin = shift_where_tip_is(z, kLeastTipThickness, r.least, r.pointed);
  const std::string from = shown_up(r.least);
  if (!(r.pointed > r.least))
    r.advice = unsound(
        worded("Žádné posunutí profilu neodstraní podříznutí tak, aby zub zůstal: od x_min = (14 - z)/17 = %s je zub "
               "špičatý (sa ≤ 0)",
               {shown(least_shift(z))}));
  else if (!(r.thin > r.least))
    r.advice = warning(worded("Podříznutí odstraní posunutí profilu x = %s až %s, hlava zubu ale vyjde téměř špičatá "
                              "(sa < 0.2·m)",
                              {from, shown_down(r.pointed)}));
  else
    r.advice.reason = worded("Podříznutí odstraní posunutí profilu x = %s až %s (x_min = (14 - z)/17; do horní meze "
                             "zůstane hlava zubu silná nejméně 0.2·m)",
                             {from, shown_down(r.thin)});
  return r;
}

}  // namespace ratolin
