#include "gear/outline.hpp"

#include <algorithm>
#include <cmath>

#include "gear/constants.hpp"
#include "gear/generation.hpp"
#include "gear/math.hpp"

namespace ratolin {

namespace {

double chord_deviation(Point a, Point b, Point p) {
  double dx = b.x - a.x, dy = b.y - a.y, len = math::hypot(dx, dy);
  if (len == 0) return math::hypot(p.x - a.x, p.y - a.y);
  return std::abs(dx * (p.y - a.y) - dy * (p.x - a.x)) / len;
}

// Appends the points of f over (a, b], chords halved until the curve's middle
// and quarters stand within half the tolerance of them; f(a) is already in.
template <class F>
void refine(const F& f, double a, Point pa, double b, Point pb, int depth, std::vector<Point>& out) {
  double mid = (a + b) / 2;
  Point pm = f(mid);
  double dev = chord_deviation(pa, pb, pm);
  if (depth < 48 && dev > kOutlineTolerance / 2) {
    refine(f, a, pa, mid, pm, depth + 1, out);
    refine(f, mid, pm, b, pb, depth + 1, out);
    return;
  }
  // The middle alone can miss a bend near the ends: look at the quarters too.
  if (depth < 48 && (chord_deviation(pa, pb, f((a + mid) / 2)) > kOutlineTolerance / 2 ||
                     chord_deviation(pa, pb, f((mid + b) / 2)) > kOutlineTolerance / 2)) {
    refine(f, a, pa, mid, pm, depth + 1, out);
    refine(f, mid, pm, b, pb, depth + 1, out);
    return;
  }
  out.push_back(pb);
}

template <class F>
void sample(const F& f, double a, double b, std::vector<Point>& out) {
  constexpr int kStart = 8;
  double t0 = a;
  Point p0 = f(a);
  for (int i = 1; i <= kStart; ++i) {
    double t1 = i == kStart ? b : a + (b - a) * i / kStart;
    Point p1 = f(t1);
    refine(f, t0, p0, t1, p1, 0, out);
    t0 = t1;
    p0 = p1;
  }
}

}  // namespace

GearCircles gear_circles(double m, int z, double x) { return gear_circles(HelicalGear{m, double(z), x, 0}); }

GearCircles gear_circles(const HelicalGear& g) {
  return {reference_diameter(g) / 2, base_diameter(g) / 2, tip_diameter(g) / 2, root_diameter(g) / 2};
}

std::string half_tooth(double m, int z, double x, double ra, HalfTooth& out) {
  return half_tooth(HelicalGear{m, double(z), x, 0}, ra, out);
}

std::string half_tooth(const HelicalGear& gear, double ra, HalfTooth& out) {
  out = {};
  ToothForm f;
  if (std::string why = tooth_form(gear, ra, f); !why.empty()) return why;
  const Generation& g = f.gen;
  std::vector<Point> pts;
  pts.push_back(g.fillet(0));
  sample([&](double b) { return g.fillet(b); }, 0.0, f.beta_end, pts);
  auto flank = [&](double w) { return g.flank(w); };
  std::size_t pitch_vertex = 0;
  if (f.w_start < 0 && 0 < f.w_tip) {
    // The pitch point (w = 0) stands on the reference circle: a vertex there.
    sample(flank, f.w_start, 0.0, pts);
    pitch_vertex = pts.size() - 1;
    sample(flank, 0.0, f.w_tip, pts);
  } else {
    sample(flank, f.w_start, f.w_tip, pts);
  }

  out.undercut = f.undercut;
  out.form_radius = f.form_radius;
  out.points.reserve(pts.size());
  for (Point p : pts) out.points.push_back({radius_of(p), theta_of(p)});
  out.points.front().radius = f.rf;  // on the circles exactly, not within rounding
  out.points.back().radius = ra;
  if (pitch_vertex != 0) out.points[pitch_vertex].radius = f.r;
  return {};
}

namespace {

std::string outline_to(double m, int z, double x, double ra, Point centre, double tooth_angle, Outline& out) {
  out = {};
  HalfTooth h;
  if (std::string why = half_tooth(m, z, x, ra, h); !why.empty()) return why;
  out.circles = gear_circles(m, z, x);
  out.circles.ra = ra;
  out.centre = centre;
  const double pitch = 2 * kPi / z, offset = tooth_angle + kPi / z;
  const std::size_t n = h.points.size();
  // Built clockwise (theta grows clockwise), then turned round.
  std::vector<Point> cw;
  std::vector<double> cw_bulge;
  cw.reserve(z * 2 * n);
  cw_bulge.reserve(z * 2 * n);
  auto put = [&](double R, double t, int k, double bulge) {
    double a = offset - t - k * pitch;
    cw.push_back({centre.x + R * math::cos(a), centre.y + R * math::sin(a)});
    cw_bulge.push_back(bulge);
  };
  const double tip_bulge = -math::tan((kPi / z - h.points.back().theta) / 2);
  const double root_bulge = -math::tan(h.points.front().theta / 2);
  for (int k = 0; k < z; ++k) {
    for (std::size_t i = 0; i < n; ++i) put(h.points[i].radius, h.points[i].theta, k, i + 1 == n ? tip_bulge : 0);
    for (std::size_t i = n; i-- > 0;) put(h.points[i].radius, pitch - h.points[i].theta, k, i == 0 ? root_bulge : 0);
  }
  const std::size_t N = cw.size();
  out.points.resize(N);
  out.bulges.resize(N);
  for (std::size_t i = 0; i < N; ++i) {
    out.points[i] = cw[N - 1 - i];
    out.bulges[i] = -cw_bulge[i + 1 < N ? N - 2 - i : N - 1];
  }
  return {};
}

}  // namespace

RackProfile rack_profile(double mn, double beta) {
  RackProfile out;
  const double stretch = 1 / math::cos(beta), tan_t = math::tan(transverse_pressure_angle(beta));
  const double rho = kRackFillet * mn, flank_end = (kRackDedendum - kRackFillet * (1 - math::sin(kRackAngle))) * mn;
  out.pitch = kPi * mn * stretch;
  out.ha = mn;
  out.hf = kRackDedendum * mn;
  const double half = out.pitch / 4;  // half the tooth on the pitch line
  // The fillet's centre in the normal section, where it is a circle tangent
  // to the flank and the root line; phi from its lowest point towards the flank.
  const double uc = kPi * mn / 4 + (out.hf - rho) * math::tan(kRackAngle) + rho / math::cos(kRackAngle);
  const double vc = -out.hf + rho;
  auto fillet = [&](double phi) { return Point{(uc - rho * math::sin(phi)) * stretch, vc - rho * math::cos(phi)}; };
  out.points.push_back({half - out.ha * tan_t, out.ha});
  out.points.push_back({half + flank_end * tan_t, -flank_end});
  std::vector<Point> arc;
  const double phi_end = kPi / 2 - kRackAngle;
  sample(fillet, phi_end, 0.0, arc);
  out.points.insert(out.points.end(), arc.begin(), arc.end());
  out.points.back() = {uc * stretch, -out.hf};  // on the root line exactly
  out.points.push_back({out.pitch / 2, -out.hf});
  return out;
}

std::string half_tooth(double m, int z, double x, HalfTooth& out) {
  return half_tooth(m, z, x, gear_circles(m, z, x).ra, out);
}

std::string gear_outline(double m, int z, double x, Point centre, double tooth_angle, Outline& out) {
  return outline_to(m, z, x, gear_circles(m, z, x).ra, centre, tooth_angle, out);
}

std::string gear_pair(double m, int z, double x, int z2, double x2, double aw, Pair& out, Tips tips) {
  out = {};
  const Mesh p = mesh(Gear{m, static_cast<double>(z), x}, Gear{m, static_cast<double>(z2), x2}, tips);
  for (const Verdict* v : {&p.assembly, &p.tip_1, &p.tip_2, &p.clearance, &p.contact, &p.interference})
    if (v->unsound()) return v->reason;
  if (std::string why = outline_to(m, z, x, p.da1 / 2, {0, 0}, 0, out.first); !why.empty()) return why;
  if (std::string why = outline_to(m, z2, x2, p.da2 / 2, {aw, 0}, kPi + kPi / z2, out.second); !why.empty())
    return "Protikolo: " + why;
  double rb1 = out.first.circles.rb, rb2 = out.second.circles.rb;
  double cos_w = (rb1 + rb2) / aw;
  if (!(cos_w < 1)) return "Osová vzdálenost je menší než součet poloměrů základních kružnic";
  double sin_w = std::sqrt(1 - cos_w * cos_w);
  out.action_from = {rb1 * cos_w, -rb1 * sin_w};
  out.action_to = {aw - rb2 * cos_w, rb2 * sin_w};
  out.pitch_point = {aw * z / (z + z2), 0};
  return {};
}

}  // namespace ratolin
