#include "computing_floor.hpp"

#include <algorithm>
#include <cmath>

#include "gear/constants.hpp"
#include "gear/generation.hpp"
#include "gear/helical.hpp"
#include "gear/inspection.hpp"
#include "gear/math.hpp"
#include "gear/numbers.hpp"

namespace ratolin::bench {

namespace {

constexpr const char* kHeader =
    "series,inputs,m,ha,hf,h,ca,D,Da,Df,z,t,b,alfa,tb,db,dFf,s,sa,k,k_min,k_max,Wk,Wk_why,dp,M,M_why,dp_min,dp_max,"
    "dp_std,M_std,x,bz,bm,bv,bp,m_below,m_above\n";

void put(std::string& t, double v) {
  t += ',';
  append_shortest(t, v);
}

// The gauge pins' set: 0.1 to 20 mm in steps of 0.01 mm.
constexpr double kPinsFrom = 0.1, kPinsTo = 20, kPinsPerMm = 100;

}  // namespace

std::string floor_table(int from, int to, double m) {
  const Transverse a = transverse(0.0);  // cos β = 1, α = 20°
  const double tan_n = math::tan(kRackAngle), sin_n = math::sin(kRackAngle), cos_n = math::cos(kRackAngle);
  const double cos20 = math::cos(kAlfa20);
  std::string t = kHeader;
  for (int teeth = from; teeth <= to; ++teeth) {
    const double z = teeth;
    // The form's thirteen.
    const double d = m * z, da = d + 2.0 * m, df = d - 2.5 * m;
    t += "A,z m";
    for (double v : {m, m, 1.25 * m, 2.25 * m, 0.25 * m, d, da, df, z, kPi * m, (m * kPi) * 0.5, 20.0,
                     cos20 * (m * kPi)})
      put(t, v);
    // The tooth the rack cuts, and its usable involute as roll lengths.
    const double db = m * z * a.cos_a, rb = db / 2, ra = (m * (z + 2 + 0.0)) / 2;
    ToothForm form;
    if (!tooth_form(HelicalGear{m, z, 0, 0}, ra, form).empty()) return {};
    const double rf = form.form_radius;
    const double start = std::sqrt(std::fmax(rf * rf - rb * rb, 0.0)), end = std::sqrt(ra * ra - rb * rb);
    const double s = m * (kPi / 2 + 0.0);
    const double sa = 2 * ra * (s / (m * z) + a.inv_a - involute(math::acos(db / (2 * ra))));
    // The span: the k whose half span touches the usable involute, the
    // standard one where it does.
    auto span_of = [&](int k) { return m * (cos_n * (kPi * (k - 0.5) + z * a.inv_a) + 0.0 * sin_n); };
    auto touches = [&](int k) {
      const double roll = span_of(k) * a.cos_bb / 2;
      return roll >= start && roll <= end;
    };
    auto k_at = [&](double roll) { return ((2 * roll / a.cos_bb / m - 0.0) / cos_n - z * a.inv_a) / kPi + 0.5; };
    const double cap = std::fmin(z - 1, 1e9);
    int least = static_cast<int>(std::fmin(std::fmax(std::ceil(k_at(start)), 1.0), cap + 1));
    int most = static_cast<int>(std::fmin(std::fmax(std::floor(k_at(end)), 0.0), cap));
    if (least > 1 && touches(least - 1)) --least;
    while (least <= most && !touches(least)) ++least;
    if (most + 1 < z && touches(most + 1)) ++most;
    while (most >= least && !touches(most)) --most;
    if (least > most) return {};
    const double alpha_c = math::acos(std::fmin(z * a.cos_a / z, 1.0));
    const double rule = z / kPi * (math::tan(alpha_c) / (a.cos_bb * a.cos_bb) - 0.0 / z - a.inv_a) + 0.5;
    const long standard = std::lround(rule) < 1 || !std::isfinite(rule) ? 1 : std::lround(rule);
    const int k = standard >= least && standard <= most ? static_cast<int>(standard) : (least + most) / 2;
    const double wk = span_of(k);
    // The pins: the one of 1.728·m over the space's middle, and the range
    // of those that touch the usable involute and stand above the tips.
    const double eta = kPi / (2 * z) - a.inv_a - 0.0 / z;
    auto over = [&](double dp) {
      const double phi = inverse_involute(dp / (db * a.cos_bb) - kPi / (2 * z) + a.inv_a + 0.0 / z);
      const double dm = db / math::cos(phi);
      return (teeth % 2 == 0 ? dm : dm * math::cos(kPi / (2 * z))) + dp;
    };
    const double dp = kPinPerModule * m, mp = over(dp);
    {
      const double phi = inverse_involute(dp / (2 * rb * a.cos_bb) - eta);
      const double contact = rb * math::tan(phi) - dp * a.cos_bb / 2, top = rb / math::cos(phi) + dp / 2;
      if (!(contact >= start) || contact > end || !(top > ra)) return {};
    }
    auto pin_at = [&](double roll) {
      const double angle = roll / rb + eta;
      return angle < kPi / 2 ? 2 * (rb * math::tan(angle) - roll) : INFINITY;
    };
    auto above = [&](double roll) {
      const double p = pin_at(roll);
      return p > 0 ? math::hypot(rb, roll + p * a.cos_bb / 2) + p / 2 - ra : -INFINITY;
    };
    double lo = start;
    const double hi = end, at_hi = above(hi);
    if (!(at_hi > 0)) return {};
    if (double at_lo = above(lo); !(at_lo > 0)) {
      // Regula falsi (Illinois) to the last bit, as the engine finds it.
      double l = lo, h = hi, fl = at_lo, fh = at_hi;
      int kept = 0;
      for (int i = 0; i < 200; ++i) {
        double mid = std::isfinite(fl) ? h - fh * (h - l) / (fh - fl) : l + (h - l) / 2;
        if (!(mid > l && mid < h)) mid = l + (h - l) / 2;
        if (mid <= l || mid >= h) break;
        const double fm = above(mid);
        if (fm > 0) {
          h = mid, fh = fm;
          if (kept == 1) fl /= 2;
          kept = 1;
        } else {
          l = mid, fl = fm;
          if (kept == -1) fh /= 2;
          kept = -1;
        }
      }
      lo = h;
    }
    const double dp_least = pin_at(lo), dp_most = pin_at(hi);
    double first = std::ceil(std::fmax(dp_least, kPinsFrom) * kPinsPerMm);
    double last = std::floor(std::fmin(dp_most, kPinsTo) * kPinsPerMm);
    if (first / kPinsPerMm < dp_least) ++first;
    if (last / kPinsPerMm > dp_most) --last;
    if (first > last) return {};
    const double rv = m * (z / a.cos_b + 0.0) / 2, v = std::sqrt(std::fmax(rv * rv - rb * rb, 0.0));
    const double ideal = pin_at(v >= lo && v <= hi ? v : (lo + hi) / 2);
    const double dp_std = std::clamp(std::round(ideal * kPinsPerMm), first, last) / kPinsPerMm;

    for (double v2 : {db, 2 * rf, s, sa}) put(t, v2);
    for (double v2 : {double(k), double(least), double(most), wk}) put(t, v2);
    t += ',';
    put(t, dp);
    put(t, mp);
    t += ',';
    put(t, dp_least);
    put(t, dp_most);
    put(t, dp_std);
    put(t, over(dp_std));
    t += ",0";
    t += z < 14.0 ? ",true" : ",false";
    t += ",false,false,false,,\n";
  }
  return t;
}

}  // namespace ratolin::bench
