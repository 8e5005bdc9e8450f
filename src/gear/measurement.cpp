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
const double kSin = math::sin(kRackAngle);
const double kCos = math::cos(kRackAngle);

// A spur gear is measured over pins, a helical one over balls: each reason
// whole in both, as a language words them apart.
struct Words {
  const char* not_found;     // the gear cannot be made
  const char* none_stands;   // no size stands above the tips
  const char* outside_set;   // the usable range misses the set
  const char* usable_from;   // the usable range without an upper end
  const char* usable;        // the usable range
  const char* not_positive;  // dp <= 0
  const char* on_edges;      // it would rest on the tips' edges
  const char* misfit;        // this one does not fit: why; the usable range
  const char* no_module;     // identification gives no module
};
constexpr Words kPins{
    "Rozměr přes válečky nelze určit: %s",
    "Rozměr přes válečky nelze měřit: žádný váleček se nedotkne boků na evolventě tak, aby vyčníval nad hlavy zubů",
    "Použitelné válečky dp = %s až %s mm leží mimo sadu kalibrů %s až %s mm",
    "použitelné válečky od dp = %s mm, výchozí %s mm",
    "použitelné válečky dp = %s až %s mm, výchozí %s mm",
    "Průměr válečku dp musí být kladný",
    "by ležel na hranách hlav zubů, boků se nedotkne",
    "Váleček dp = %s mm %s; %s",
    "Z rozměru přes válečky dp = %s mm nevychází kladný modul",
};
constexpr Words kBalls{
    "Rozměr přes kuličky nelze určit: %s",
    "Rozměr přes kuličky nelze měřit: žádná kulička se nedotkne boků na evolventě tak, aby vyčnívala nad hlavy zubů",
    "Použitelné kuličky dp = %s až %s mm leží mimo sadu kuliček %s až %s mm",
    "použitelné kuličky od dp = %s mm, výchozí %s mm",
    "použitelné kuličky dp = %s až %s mm, výchozí %s mm",
    "Průměr kuličky dp musí být kladný",
    "by ležela na hranách hlav zubů, boků se nedotkne",
    "Kulička dp = %s mm %s; %s",
    "Z rozměru přes kuličky dp = %s mm nevychází kladný modul",
};

// The usable involute of one flank as roll lengths along the transverse line
// of action from the base circle's tangency point, and what the pins need
// besides.
struct UsableFlank {
  HelicalGear g;
  Cut cut;
  double rb, ra;
  double from, to;  // roll lengths where the usable involute begins and ends
  double eta_b;     // half the space's angle on the base circle
  double cos_bb;    // the flank's normal leans by βb out of the transverse plane
  const Words* words;
};

// made: how the cutter made g with the tip da, where the caller has it.
UsableFlank usable_flank(const HelicalGear& g, double da, const Cut* made = nullptr) {
  UsableFlank f{g, made != nullptr && da > 0 ? *made : cut(g, da > 0 ? da : tip_diameter(g)), 0, 0, 0, 0, 0, 1,
                g.beta == 0 ? &kPins : &kBalls};
  f.rb = base_diameter(g) / 2;
  f.ra = (da > 0 ? da : tip_diameter(g)) / 2;
  double rf = f.cut.form_diameter / 2;
  f.from = std::sqrt(std::fmax(rf * rf - f.rb * f.rb, 0.0));
  f.to = std::sqrt(f.ra * f.ra - f.rb * f.rb);
  const Transverse t = transverse(g.beta);
  f.eta_b = kPi / (2 * g.z) - t.inv_a - 2 * g.x * kTan / g.z;
  f.cos_bb = t.cos_bb;
  return f;
}

double roll_diameter(const UsableFlank& f, double t) { return 2 * math::hypot(f.rb, t); }

// ---- The span ----

// The faces touch each flank at half the span, Wk·cos βb / 2 along the
// transverse line of action.
double span_roll(const UsableFlank& f, int k) { return span(f.g, k) * f.cos_bb / 2; }

bool span_touches(const UsableFlank& f, int k) {
  double t = span_roll(f, k);
  return t >= f.from && t <= f.to;
}

SpanRange span_range_of(const UsableFlank& f) {
  SpanRange r;
  if (f.cut.made.unsound()) {
    r.verdict = unsound(worded("Rozměr přes zuby nelze určit: %s", {f.cut.made.reason}));
    return r;
  }
  // Half the span grows by half a base pitch a tooth: the k at a roll length t.
  const HelicalGear& g = f.g;
  const double inv_a = transverse(g.beta).inv_a;
  auto k_at = [&](double t) { return ((2 * t / f.cos_bb / g.mn - 2 * g.x * kSin) / kCos - g.z * inv_a) / kPi + 0.5; };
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

// A helical gear's anvils stand Wk·sin βb apart along the axis.
Verdict face_verdict(const UsableFlank& f, int k) {
  if (f.g.beta == 0) return {};
  const double least = span_least_face(f.g, k);
  const std::string need = worded("W%s potřebuje šířku ozubení nejméně Wk·sin(beta_b) + %s = %s mm",
                                  {std::to_string(k), shown(kSpanFaceMargin), shown(least)});
  if (f.g.b == 0) return warning(worded("Šířka ozubení není zadána: rozměr přes zuby %s", {need}));
  if (!(f.g.b >= least))
    return unsound(worded("Šířka ozubení %s mm nestačí: rozměr přes zuby %s", {shown(f.g.b), need}));
  return {};
}

Verdict span_verdict_of(const UsableFlank& f, int k) {
  if (f.cut.made.unsound()) return unsound(worded("Rozměr přes zuby nelze určit: %s", {f.cut.made.reason}));
  if (k < 1) return unsound("Počet měřených zubů k musí být nejméně 1");
  if (span_touches(f, k)) return face_verdict(f, k);
  double t = span_roll(f, k);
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

// A ball stands in its centre's transverse plane as a pin of dp / cos βb;
// its contact lies off that plane, dp·cos βb / 2 short of the centre along
// the line of action.
PinPlace pin_place(const UsableFlank& f, double dp) {
  double phi = inverse_involute(dp / (2 * f.rb * f.cos_bb) - f.eta_b);
  return {f.rb * math::tan(phi) - dp * f.cos_bb / 2, f.rb / math::cos(phi) + dp / 2};
}

// The pin that touches at the roll length t: its centre is dp/2 further out
// on the normal, on the space's middle, so atan(roll of the centre / rb) =
// t/rb + η_b. Infinite where no pin reaches so far.
double pin_touching_at(const UsableFlank& f, double t) {
  if (f.cos_bb == 1) {
    double angle = t / f.rb + f.eta_b;
    return angle < kPi / 2 ? 2 * (f.rb * math::tan(angle) - t) : INFINITY;
  }
  // A ball whose centre stands at the angle φ: dp = 2·rb·cos βb·(inv φ + η_b),
  // touching at t = rb·tan φ − dp·cos βb / 2, which grows with φ.
  const double c2 = f.cos_bb * f.cos_bb;
  auto ball = [&](double phi) { return 2 * f.rb * f.cos_bb * (involute(phi) + f.eta_b); };
  auto touch = [&](double phi) { return f.rb * math::tan(phi) - c2 * f.rb * (involute(phi) + f.eta_b); };
  double lo = 0, hi = kPi / 2;
  if (!(touch(lo) <= t)) return ball(lo);
  for (int i = 0; i < 200; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (touch(mid) <= t ? lo : hi) = mid;
  }
  return hi < kPi / 2 ? ball(lo) : INFINITY;
}

// The top of the pin dp that touches at t; a ball's centre stands
// dp·cos βb / 2 beyond its contact along the line of action.
double pin_top_at(const UsableFlank& f, double t, double dp) {
  return math::hypot(f.rb, t + dp * f.cos_bb / 2) + dp / 2;
}

PinRange pin_range_of(const UsableFlank& f, const PinSet& set) {
  PinRange r;
  r.least = r.most = r.first = r.last = r.dp = r.mp = NAN;
  if (f.cut.made.unsound()) {
    r.verdict = unsound(worded(f.words->not_found, {f.cut.made.reason}));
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
    r.verdict = unsound(f.words->none_stands);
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
    r.mp = std::isfinite(r.dp) ? ball_dimension(f.g, r.dp) : NAN;
    r.verdict = warning(worded(f.words->outside_set, {shown_up(r.least), shown_down(r.most), shown(set.from),
                                                       shown(set.to)}));
    return r;
  }
  r.first = first / n;
  r.last = last / n;
  // The choice touches on the V circle, d + 2·x·m, where the flank is
  // measured best, or in the middle of the usable involute when that lies
  // outside it.
  const double rv = f.g.mn * (f.g.z / cos_of(f.g.beta) + 2 * f.g.x) / 2;
  double v = std::sqrt(std::fmax(rv * rv - f.rb * f.rb, 0.0));
  double ideal = pin_touching_at(f, v >= lo && v <= hi ? v : (lo + hi) / 2);
  r.dp = std::clamp(std::round(ideal * n), first, last) / n;
  r.mp = ball_dimension(f.g, r.dp);
  return r;
}

std::string pin_range_text(const PinRange& r, const Words& w) {
  if (std::isnan(r.least)) return r.verdict.reason;
  if (!std::isfinite(r.most))
    return worded(w.usable_from, {shown_up(r.least), shown(r.dp)});
  return worded(w.usable, {shown_up(r.least), shown_down(r.most), shown(r.dp)});
}

Verdict pin_verdict_of(const UsableFlank& f, double dp) {
  if (f.cut.made.unsound()) return unsound(worded(f.words->not_found, {f.cut.made.reason}));
  if (!(dp > 0)) return unsound(f.words->not_positive);
  PinPlace p = pin_place(f, dp);
  std::string why;
  if (!(p.contact >= f.from))
    why = worded("se dotkne boků pod začátkem evolventy (ta začíná na průměru %s mm)", {shown(f.cut.form_diameter)});
  else if (p.contact > f.to)
    why = f.words->on_edges;
  else if (!(p.top > f.ra))
    why = worded("nevyčnívá nad hlavy zubů (jeho vrchol na průměru %s mm, Da = %s mm)", {shown(2 * p.top), shown(2 * f.ra)});
  else
    return {};
  return unsound(worded(f.words->misfit, {shown(dp), why, pin_range_text(pin_range_of(f, {}), *f.words)}));
}

std::string too_large(double m, double largest) {
  return worded("Z rozměru vychází modul m = %s mm, větší než největší hodnota %s", {shown(m), shown(largest)});
}

}  // namespace

double span_contact_diameter(const Gear& g, int k) { return span_contact_diameter(helical(g), k); }

SpanRange span_range(const Gear& g, double da) { return span_range(helical(g), da); }
SpanRange span_range(const HelicalGear& g, double da) { return span_range_of(usable_flank(g, da)); }

Verdict span_verdict(const Gear& g, int k, double da) { return span_verdict(helical(g), k, da); }
Verdict span_verdict(const HelicalGear& g, int k, double da) { return span_verdict_of(usable_flank(g, da), k); }

double pin_contact_diameter(const Gear& g, double dp) { return pin_contact_diameter(helical(g), dp); }
double pin_contact_diameter(const HelicalGear& g, double dp) {
  UsableFlank f = usable_flank(g, 0);
  double t = pin_place(f, dp).contact;
  return t >= 0 ? roll_diameter(f, t) : NAN;
}

double pin_top_diameter(const Gear& g, double dp) { return pin_top_diameter(helical(g), dp); }
double pin_top_diameter(const HelicalGear& g, double dp) { return 2 * pin_place(usable_flank(g, 0), dp).top; }

PinRange pin_range(const Gear& g, double da, const PinSet& set) { return pin_range(helical(g), da, set); }
PinRange pin_range(const HelicalGear& g, double da, const PinSet& set) {
  return pin_range_of(usable_flank(g, da), set);
}

Verdict pin_verdict(const Gear& g, double dp, double da) { return pin_verdict(helical(g), dp, da); }
Verdict pin_verdict(const HelicalGear& g, double dp, double da) { return pin_verdict_of(usable_flank(g, da), dp); }

Identified identify_from_span(double wk, int k, double z, double x, double largest_module, double beta) {
  Identified r{normal_module_from_span(wk, k, z, x, beta), {}};
  if (r.m == 0)
    r.verdict = unsound(worded("Z rozměru přes zuby W%s nevychází kladný modul", {std::to_string(k)}));
  else if (r.m > largest_module)
    r.verdict = unsound(too_large(r.m, largest_module));
  else if (Verdict v = span_verdict(HelicalGear{r.m, z, x, beta}, k); v.unsound())
    r.verdict = unsound(worded(beta == 0 ? "Rozměr W%s = %s mm nemohl být naměřen, u kola s m = %s mm: %s"
                                         : "Rozměr W%s = %s mm nemohl být naměřen, u kola s mn = %s mm: %s",
                               {std::to_string(k), shown(wk), shown(r.m), v.reason}));
  return r;
}

Identified identify_from_pins(double mp, double dp, double z, double x, double largest_module, double beta) {
  Identified r{normal_module_from_balls(mp, dp, z, x, beta), {}};
  const Words& w = beta == 0 ? kPins : kBalls;
  if (r.m == 0)
    r.verdict = unsound(worded(w.no_module, {shown(dp)}));
  else if (r.m > largest_module)
    r.verdict = unsound(too_large(r.m, largest_module));
  else if (Verdict v = pin_verdict(HelicalGear{r.m, z, x, beta}, dp); v.unsound())
    r.verdict = unsound(worded(beta == 0 ? "Rozměr M = %s mm nemohl být naměřen, u kola s m = %s mm: %s"
                                         : "Rozměr M = %s mm nemohl být naměřen, u kola s mn = %s mm: %s",
                               {shown(mp), shown(r.m), v.reason}));
  return r;
}

Measurable measurable(const Gear& g, double dp, int k, double da, const PinSet& set) {
  return measurable(helical(g), dp, k, da, set);
}

namespace {

Measurable measurable_of(const HelicalGear& g, double dp, int k, double da, const PinSet& set, const Cut* made) {
  UsableFlank f = usable_flank(g, da, made);
  Measurable out{f.cut, {}, span_range_of(f), pin_range_of(f, set)};
  HelicalInspection& r = out.inspection;
  r.db = base_diameter(g);
  r.s = tooth_thickness(g);
  r.sa = f.cut.sa;  // the cut's own, on the tip 2·ra
  r.sn = normal_tooth_thickness(g);
  r.san = f.cut.san;
  r.k = k > 0 ? k : out.spans.k > 0 ? out.spans.k : span_teeth(g);
  r.wk_verdict = span_verdict_of(f, r.k);
  r.wk = r.wk_verdict.unsound() ? NAN : span(g, r.k);
  r.dp = dp > 0 ? dp : kPinPerModule * g.mn;
  r.mp_verdict = pin_verdict_of(f, r.dp);
  r.mp = r.mp_verdict.unsound() ? NAN : ball_dimension(g, r.dp);
  return out;
}

}  // namespace

Measurable measurable(const HelicalGear& g, double dp, int k, double da, const PinSet& set) {
  return measurable_of(g, dp, k, da, set, nullptr);
}

Measurable measurable(const HelicalGear& g, const Cut& made, double dp, int k, double da, const PinSet& set) {
  return measurable_of(g, dp, k, da, set, &made);
}

Inspection inspect(const Gear& g, double dp, int k) { return measurable(g, dp, k).inspection; }
HelicalInspection inspect(const HelicalGear& g, double dp, int k) { return measurable(g, dp, k).inspection; }

}  // namespace ratolin
