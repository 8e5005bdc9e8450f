#include "gear/measurement.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gear/cutting.hpp"
#include "gear/math.hpp"
#include "gear/wording.hpp"

namespace ratolin {

namespace {

const double kTan = math::tan(kRackAngle);
const double kInv = involute(kRackAngle);

// The usable involute of one flank as roll lengths along the line of action
// from the base circle's tangency point, and what the pins need besides.
struct UsableFlank {
  Gear g;
  Cut cut;
  double rb, ra;
  double from, to;  // roll lengths where the usable involute begins and ends
  double eta_b;     // half the space's angle on the base circle
};

UsableFlank usable_flank(const Gear& g, double da) {
  UsableFlank f{g, cut(g, da > 0 ? da : tip_diameter(g)), 0, 0, 0, 0, 0};
  f.rb = base_diameter(g) / 2;
  f.ra = (da > 0 ? da : tip_diameter(g)) / 2;
  double rf = f.cut.form_diameter / 2;
  f.from = std::sqrt(std::fmax(rf * rf - f.rb * f.rb, 0.0));
  f.to = std::sqrt(f.ra * f.ra - f.rb * f.rb);
  f.eta_b = kPi / (2 * g.z) - kInv - 2 * g.x * kTan / g.z;
  return f;
}

double roll_diameter(const UsableFlank& f, double t) { return 2 * math::hypot(f.rb, t); }

// ---- The span ----

bool span_touches(const UsableFlank& f, int k) {
  double t = span(f.g, k) / 2;  // the faces touch each flank at half the span
  return t >= f.from && t <= f.to;
}

SpanRange span_range_of(const UsableFlank& f) {
  SpanRange r;
  if (f.cut.made.unsound()) {
    r.verdict = unsound(worded("Rozměr přes zuby nelze určit: %s", {f.cut.made.reason}));
    return r;
  }
  // Half the span grows by half a base pitch a tooth: the k at a roll length t.
  const Gear& g = f.g;
  auto k_at = [&](double t) {
    return ((2 * t / g.m - 2 * g.x * math::sin(kRackAngle)) / math::cos(kRackAngle) - g.z * kInv) / kPi + 0.5;
  };
  double lo = std::ceil(k_at(f.from)), hi = std::floor(k_at(f.to));
  const double cap = std::fmin(g.z - 1, 1e9);  // an int, whatever z
  int least = static_cast<int>(std::fmin(std::fmax(lo, 1.0), cap + 1));
  int most = static_cast<int>(std::fmin(std::fmax(hi, 0.0), cap));
  // The estimate to the last bit, by the test itself.
  if (least > 1 && span_touches(f, least - 1)) --least;
  while (least <= most && !span_touches(f, least)) ++least;
  if (most + 1 < g.z && span_touches(f, most + 1)) ++most;
  while (most >= least && !span_touches(f, most)) --most;
  if (least > most) {
    r.verdict = unsound(
        "Rozměr přes zuby nelze měřit pro žádný počet zubů k: čelisti se dotknou buď pod začátkem evolventy, "
        "nebo nad hlavovou kružnicí");
    return r;
  }
  r.least = least;
  r.most = most;
  int standard = span_teeth(g);
  r.k = standard >= least && standard <= most ? standard : (least + most) / 2;
  return r;
}

std::string span_range_text(const SpanRange& r) {
  if (r.least == 0) return "pro žádné k se čelisti nedotknou evolventy";
  if (r.least == r.most) return worded("měřit lze jen pro k = %s", {std::to_string(r.least)});
  return worded("měřit lze pro k = %s až %s", {std::to_string(r.least), std::to_string(r.most)});
}

Verdict span_verdict_of(const UsableFlank& f, int k) {
  if (f.cut.made.unsound()) return unsound(worded("Rozměr přes zuby nelze určit: %s", {f.cut.made.reason}));
  if (k < 1) return unsound("Počet měřených zubů k musí být nejméně 1");
  if (span_touches(f, k)) return {};
  double t = span(f.g, k) / 2;
  std::string where =
      t < f.from ? worded("pod začátkem evolventy (na průměru %s mm, evolventa začíná na %s mm)",
                          {shown(roll_diameter(f, t)), shown(f.cut.form_diameter)})
                 : worded("nad hlavovou kružnicí (na průměru %s mm, Da = %s mm)", {shown(roll_diameter(f, t)), shown(2 * f.ra)});
  return unsound(worded("Při k = %s se čelisti dotknou boků %s; %s",
                        {std::to_string(k), where, span_range_text(span_range_of(f))}));
}

// ---- The pins ----

// The pin's centre on the space's middle: its angle φ on the line of action
// (inv φ = dp/db − η_b), the roll length of its contact, and its top.
struct PinPlace {
  double contact, top;  // roll length of the contact; radius of the pin's top
};

PinPlace pin_place(const UsableFlank& f, double dp) {
  double phi = inverse_involute(dp / (2 * f.rb) - f.eta_b);
  return {f.rb * math::tan(phi) - dp / 2, f.rb / math::cos(phi) + dp / 2};
}

// The pin that touches at the roll length t: its centre is dp/2 further out
// on the normal, on the space's middle, so atan(roll of the centre / rb) =
// t/rb + η_b. Infinite where no pin reaches so far.
double pin_touching_at(const UsableFlank& f, double t) {
  double angle = t / f.rb + f.eta_b;
  return angle < kPi / 2 ? 2 * (f.rb * math::tan(angle) - t) : INFINITY;
}

// The top of the pin dp that touches at t.
double pin_top_at(const UsableFlank& f, double t, double dp) { return math::hypot(f.rb, t + dp / 2) + dp / 2; }

PinRange pin_range_of(const UsableFlank& f, const PinSet& set) {
  PinRange r;
  r.least = r.most = r.first = r.last = r.dp = NAN;
  if (f.cut.made.unsound()) {
    r.verdict = unsound(worded("Rozměr přes válečky nelze určit: %s", {f.cut.made.reason}));
    return r;
  }
  // From the usable involute's start, or where a pin first fits at all and
  // stands above the tips, to its end at the tip circle; both grow with t.
  // How far the top of the pin that touches at t stands above the tips;
  // -inf where no pin touches there.
  auto above = [&](double t) {
    const double dp = pin_touching_at(f, t);
    return dp > 0 ? pin_top_at(f, t, dp) - f.ra : -INFINITY;
  };
  double lo = f.from, hi = f.to;
  double at_hi = lo < hi ? above(hi) : -INFINITY;
  if (!(at_hi > 0)) {
    r.verdict = unsound("Rozměr přes válečky nelze měřit: žádný váleček se nedotkne boků na evolventě tak, "
                        "aby vyčníval nad hlavy zubů");
    return r;
  }
  if (double at_lo = above(lo); !(at_lo > 0)) {
    // The first t that fits, to the last bit: regula falsi (Illinois) keeps
    // the bracket and closes it in a few steps where bisection takes sixty.
    double a = lo, b = hi, fa = at_lo, fb = at_hi;
    int kept = 0;  // which end the last steps kept: −1 a, +1 b
    for (int i = 0; i < 200; ++i) {
      double mid = std::isfinite(fa) ? b - fb * (b - a) / (fb - fa) : a + (b - a) / 2;
      if (!(mid > a && mid < b)) mid = a + (b - a) / 2;
      if (mid <= a || mid >= b) break;  // a and b are neighbours
      double fm = above(mid);
      if (fm > 0) {
        b = mid, fb = fm;
        if (kept == 1) fa /= 2;
        kept = 1;
      } else {
        a = mid, fa = fm;
        if (kept == -1) fb /= 2;
        kept = -1;
      }
    }
    lo = b;
  }
  r.least = pin_touching_at(f, lo);
  r.most = pin_touching_at(f, hi);
  const double n = set.per_mm;
  double first = std::ceil(std::fmax(r.least, set.from) * n), last = std::floor(std::fmin(r.most, set.to) * n);
  if (first / n < r.least) ++first;  // the bounds of the set's pins inside the range, to the last bit
  if (last / n > r.most) --last;
  if (first > last) {
    r.dp = pin_touching_at(f, (lo + hi) / 2);
    r.verdict = warning(worded("Použitelné válečky dp = %s až %s mm leží mimo sadu kalibrů %s až %s mm",
                               {shown_up(r.least), shown_down(r.most), shown(set.from), shown(set.to)}));
    return r;
  }
  r.first = first / n;
  r.last = last / n;
  // The choice touches on the V circle, d + 2·x·m, where the flank is
  // measured best, or in the middle of the usable involute when that lies
  // outside it.
  const double rv = f.g.m * (f.g.z + 2 * f.g.x) / 2;
  double v = std::sqrt(std::fmax(rv * rv - f.rb * f.rb, 0.0));
  double ideal = pin_touching_at(f, v >= lo && v <= hi ? v : (lo + hi) / 2);
  r.dp = std::clamp(std::round(ideal * n), first, last) / n;
  return r;
}

std::string pin_range_text(const PinRange& r) {
  if (std::isnan(r.least)) return r.verdict.reason;
  if (!std::isfinite(r.most))
    return worded("použitelné válečky od dp = %s mm, výchozí %s mm", {shown_up(r.least), shown(r.dp)});
  return worded("použitelné válečky dp = %s až %s mm, výchozí %s mm",
                {shown_up(r.least), shown_down(r.most), shown(r.dp)});
}

Verdict pin_verdict_of(const UsableFlank& f, double dp) {
  if (f.cut.made.unsound()) return unsound(worded("Rozměr přes válečky nelze určit: %s", {f.cut.made.reason}));
  if (!(dp > 0)) return unsound("Průměr válečku dp musí být kladný");
  PinPlace p = pin_place(f, dp);
  std::string why;
  if (!(p.contact >= f.from))
    why = worded("se dotkne boků pod začátkem evolventy (ta začíná na průměru %s mm)", {shown(f.cut.form_diameter)});
  else if (p.contact > f.to)
    why = "by ležel na hranách hlav zubů, boků se nedotkne";
  else if (!(p.top > f.ra))
    why = worded("nevyčnívá nad hlavy zubů (jeho vrchol na průměru %s mm, Da = %s mm)", {shown(2 * p.top), shown(2 * f.ra)});
  else
    return {};
  return unsound(worded("Váleček dp = %s mm %s; %s", {shown(dp), why, pin_range_text(pin_range_of(f, {}))}));
}

std::string too_large(double m, double largest) {
  return worded("Z rozměru vychází modul m = %s mm, větší než největší hodnota %s", {shown(m), shown(largest)});
}

}  // namespace

double span_contact_diameter(const Gear& g, int k) { return math::hypot(base_diameter(g), span(g, k)); }

SpanRange span_range(const Gear& g, double da) { return span_range_of(usable_flank(g, da)); }

Verdict span_verdict(const Gear& g, int k, double da) { return span_verdict_of(usable_flank(g, da), k); }

double pin_contact_diameter(const Gear& g, double dp) {
  UsableFlank f = usable_flank(g, 0);
  double t = pin_place(f, dp).contact;
  return t >= 0 ? roll_diameter(f, t) : NAN;
}

double pin_top_diameter(const Gear& g, double dp) { return 2 * pin_place(usable_flank(g, 0), dp).top; }

PinRange pin_range(const Gear& g, double da, const PinSet& set) { return pin_range_of(usable_flank(g, da), set); }

Verdict pin_verdict(const Gear& g, double dp, double da) { return pin_verdict_of(usable_flank(g, da), dp); }

Identified identify_from_span(double wk, int k, double z, double x, double largest_module) {
  Identified r{module_from_span(wk, k, z, x), {}};
  if (r.m == 0)
    r.verdict = unsound(worded("Z rozměru přes zuby W%s nevychází kladný modul", {std::to_string(k)}));
  else if (r.m > largest_module)
    r.verdict = unsound(too_large(r.m, largest_module));
  else if (Verdict v = span_verdict(Gear{r.m, z, x}, k); !v.sound())
    r.verdict = unsound(worded("Rozměr W%s = %s mm nemohl být naměřen, u kola s m = %s mm: %s",
                               {std::to_string(k), shown(wk), shown(r.m), v.reason}));
  return r;
}

Identified identify_from_pins(double mp, double dp, double z, double x, double largest_module) {
  Identified r{module_from_pins(mp, dp, z, x), {}};
  if (r.m == 0)
    r.verdict = unsound(worded("Z rozměru přes válečky dp = %s mm nevychází kladný modul", {shown(dp)}));
  else if (r.m > largest_module)
    r.verdict = unsound(too_large(r.m, largest_module));
  else if (Verdict v = pin_verdict(Gear{r.m, z, x}, dp); !v.sound())
    r.verdict = unsound(worded("Rozměr M = %s mm nemohl být naměřen, u kola s m = %s mm: %s",
                               {shown(mp), shown(r.m), v.reason}));
  return r;
}

Measurable measurable(const Gear& g, double dp, int k, double da, const PinSet& set) {
  UsableFlank f = usable_flank(g, da);
  Measurable out{f.cut, {}, span_range_of(f), pin_range_of(f, set)};
  Inspection& r = out.inspection;
  r.db = base_diameter(g);
  r.s = tooth_thickness(g);
  r.sa = tip_thickness(g, 2 * f.ra);
  r.k = k > 0 ? k : out.spans.k > 0 ? out.spans.k : span_teeth(g);
  r.wk_verdict = span_verdict_of(f, r.k);
  r.wk = r.wk_verdict.unsound() ? NAN : span(g, r.k);
  r.dp = dp > 0 ? dp : kPinPerModule * g.m;
  r.mp_verdict = pin_verdict_of(f, r.dp);
  r.mp = r.mp_verdict.unsound() ? NAN : pin_dimension(g, r.dp);
  return out;
}

Inspection inspect(const Gear& g, double dp, int k) { return measurable(g, dp, k).inspection; }

}  // namespace ratolin
