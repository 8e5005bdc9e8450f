#include "gear/identify.hpp"

#include <algorithm>
#include <cmath>

#include "gear/allowance.hpp"
#include "gear/math.hpp"

namespace ratolin {

// The pitches of the Brown & Sharpe involute form cutters (Machinery's
// Handbook, the gear cutters' table) and the fine pitches of ANSI/AGMA.
const std::array<double, 37> kDiametralPitches = {1,  1.25, 1.5, 1.75, 2,  2.25, 2.5, 2.75, 3,  3.5, 4,  5,  6,
                                                  7,  8,    9,   10,   11, 12,   14,  16,   18, 20,  22, 24, 26,
                                                  28, 30,   32,  36,   40, 48,   64,  72,   80, 96,  120};

namespace {

const double kTan = math::tan(kRackAngle);
const double kCos = math::cos(kRackAngle);

// Nearly as good: the sum of squares within three uncertainties of the best's.
constexpr double kNearlyAsGood = 9;

struct Fit {
  Candidate c;
  double chi2 = 0;
};

double squared(double v) { return v * v; }

// The flanks' thickness beyond the unshifted tooth, e = 2·x·m·tan α − thinning,
// by least squares over the spans and the pins; NaN where the pins fall
// through the candidate's spaces.
double fit_flanks(const Measurements& in, double m) {
  const Gear g{m, in.z, 0};
  struct Term {
    double y, sigma;
    int k;  // span over k teeth, or 0: the pins
  };
  Term terms[3];
  int n = 0;
  if (in.wk > 0) terms[n++] = {in.wk, in.flank_uncertainty, in.k};
  if (in.wk1 > 0) terms[n++] = {in.wk1, in.flank_uncertainty, in.k + 1};
  if (in.mp > 0) terms[n++] = {in.mp, in.flank_uncertainty, 0};
  auto model = [&](const Term& t, double e) {
    return t.k > 0 ? thinned_span(g, t.k, e) : thinned_pin_dimension(g, in.dp, e);
  };
  // A span is linear in e (one step solves it); the pins nearly so:
  // Gauss-Newton from e = 0.
  double e = 0;
  for (int step = 0; step < (in.mp > 0 ? 50 : 1); ++step) {
    double num = 0, den = 0;
    for (int i = 0; i < n; ++i) {
      double r = terms[i].y - model(terms[i], e);
      double h = 1e-6 * m;
      double j = terms[i].k > 0 ? kCos : (model(terms[i], e + h) - model(terms[i], e - h)) / (2 * h);
      num += j * r / squared(terms[i].sigma);
      den += j * j / squared(terms[i].sigma);
    }
    double de = num / den;
    if (!std::isfinite(de)) return NAN;
    e += de;
    if (std::abs(de) <= 1e-12 * m) break;  // below the derivative's own noise
  }
  return e;
}

Fit fit(const Measurements& in, PitchKind kind, double m, double dp_inch) {
  Fit f;
  Candidate& c = f.c;
  c.kind = kind;
  c.m = m;
  c.diametral_pitch = dp_inch;
  // The shift from the diameters, weighted by their uncertainties.
  double wx = 0, sx = 0;
  if (in.da > 0) {
    double w = squared(2 * m / in.tip_uncertainty);
    wx += w, sx += w * (in.da / m - in.z - 2) / 2;
  }
  if (in.df > 0) {
    double w = squared(2 * m / in.root_uncertainty);
    wx += w, sx += w * (in.df / m - in.z + kRackDedendum * 2) / 2;
  }
  c.x_measured = wx > 0;
  c.x = c.x_measured ? sx / wx : 0.0;
  const Gear g{m, in.z, c.x};
  if (in.da > 0) c.residual.da = in.da - tip_diameter(g), f.chi2 += squared(c.residual.da / in.tip_uncertainty);
  if (in.df > 0) c.residual.df = in.df - root_diameter(g), f.chi2 += squared(c.residual.df / in.root_uncertainty);

  if (in.wk > 0 || in.mp > 0) {
    double e = fit_flanks(in, m);
    const Gear plain{m, in.z, 0};
    c.flank_shift = e / (2 * m * kTan);
    c.thinning = 2 * c.x * m * kTan - e;
    if (in.wk > 0) c.residual.wk = in.wk - thinned_span(plain, in.k, e);
    if (in.wk1 > 0) c.residual.wk1 = in.wk1 - thinned_span(plain, in.k + 1, e);
    if (in.mp > 0) c.residual.mp = in.mp - thinned_pin_dimension(plain, in.dp, e);
    for (double r : {c.residual.wk, c.residual.wk1, c.residual.mp})
      if (!std::isnan(r)) f.chi2 += squared(r / in.flank_uncertainty);
    if (std::isnan(e) || (in.mp > 0 && std::isnan(c.residual.mp))) f.chi2 = NAN;
  }
  int n = 0;
  for (double r : {c.residual.wk, c.residual.wk1, c.residual.da, c.residual.df, c.residual.mp}) n += !std::isnan(r);
  c.misfit = std::sqrt(f.chi2 / n);
  return f;
}

// A shift outside what the program accepts is no explanation of a gear.
bool plausible(const Fit& f) {
  if (!std::isfinite(f.chi2)) return false;
  auto within = [](double x) { return std::isnan(x) || (x >= kShiftLeast && x <= kShiftMost); };
  return within(f.c.x) && within(f.c.flank_shift);
}

}  // namespace

std::string measurements_refusal(const Measurements& in) {
  if (!(in.z >= 3) || in.z != std::floor(in.z) || in.z > 100000) return "Počet zubů musí být celé číslo, nejméně 3";
  for (double v : {in.wk, in.wk1, in.da, in.df, in.dp, in.mp})
    if (!(v >= 0) || !std::isfinite(v)) return "Naměřená hodnota musí být kladné číslo";
  for (double v : {in.flank_uncertainty, in.tip_uncertainty, in.root_uncertainty})
    if (!(v > 0) || !std::isfinite(v)) return "Nejistota měření musí být kladná";
  if ((in.wk > 0 || in.wk1 > 0) && !(in.k >= 1 && in.k < in.z)) return "Rozpětí musí být přes 1 až z − 1 zubů";
  if (in.wk1 > 0 && !(in.wk > 0)) return "Rozpětí přes k + 1 zubů potřebuje i rozpětí přes k zubů";
  if (in.wk1 > 0 && !(in.wk1 > in.wk)) return "Rozpětí přes k + 1 zubů musí být větší než přes k zubů";
  if ((in.mp > 0) != (in.dp > 0)) return "Rozměr přes válečky potřebuje i průměr válečků";
  if (in.mp > 0 && !(in.mp > in.dp)) return "Rozměr přes válečky musí být větší než průměr válečků";
  if (in.da > 0 && in.df > 0 && !(in.da > in.df)) return "Hlavová kružnice musí být větší než patní";
  if (!(in.wk > 0 || in.wk1 > 0 || in.mp > 0 || in.da > 0 || in.df > 0)) return "Nic nebylo změřeno";
  return {};
}

std::optional<Candidate> worn_reading(const Measurements& in, double at_zero_shift, std::span<const double> series_a,
                                      std::span<const double> series_b) {
  std::optional<Candidate> best;
  auto try_series = [&](std::span<const double> s, PitchKind kind) {
    auto above = std::lower_bound(s.begin(), s.end(), at_zero_shift);
    if (above == s.end()) return;
    Fit f = fit(in, kind, *above, 0);
    if (!plausible(f) || !(f.c.thinning >= 0) || f.c.thinning > kMostWear * f.c.m) return;
    if (!best || f.c.thinning < best->thinning) best = f.c;
  };
  try_series(series_a, PitchKind::series_a);
  try_series(series_b, PitchKind::series_b);
  return best;
}

std::string identify(const Measurements& in, std::span<const double> series_a, std::span<const double> series_b,
                     Identification& out) {
  out = {};
  if (std::string why = measurements_refusal(in); !why.empty()) return why;
  int flanks = (in.wk > 0) + (in.wk1 > 0) + (in.mp > 0);
  int diameters = (in.da > 0) + (in.df > 0);

  if (in.wk1 > 0) {
    out.base_pitch = in.wk1 - in.wk;
    out.module_from_base_pitch = out.base_pitch / (kPi * kCos);
  }
  if (in.wk > 0)
    out.module_at_zero_shift = module_from_span(in.wk, in.k, in.z, 0);
  else if (in.mp > 0)
    out.module_at_zero_shift = module_from_pins(in.mp, in.dp, in.z, 0);
  // The flanks fix one thickness and the diameters one shift: only what is
  // measured beyond those tells one module from another.
  if (std::max(flanks - 1, 0) + std::max(diameters - 1, 0) == 0) {
    out.needs_second_span = true;
    return {};
  }

  std::vector<Fit> fits;
  for (double m : series_a) fits.push_back(fit(in, PitchKind::series_a, m, 0));
  for (double m : series_b) fits.push_back(fit(in, PitchKind::series_b, m, 0));
  for (double dp : kDiametralPitches) fits.push_back(fit(in, PitchKind::diametral, kMillimetresPerInch / dp, dp));
  std::erase_if(fits, [](const Fit& f) { return !plausible(f); });
  std::stable_sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.chi2 < b.chi2; });
  for (const Fit& f : fits) {
    if (f.chi2 > fits.front().chi2 + kNearlyAsGood) break;
    out.candidates.push_back(f.c);
  }
  return {};
}

}  // namespace ratolin
