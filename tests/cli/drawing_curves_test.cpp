// The outline as a reader takes it from the files: the SVG path's Béziers,
// arcs and lines and the DXF's B-splines, arcs and bulges parsed back and
// evaluated here (de Casteljau, de Boor, the SVG arc's centre from its
// ends: SVG 1.1 F.6.5), every evaluated point within the outline's
// tolerance of the curves a rack cutter makes, computed a second way
// (gear/second_way.hpp) as the outline's own tests do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing.hpp"
#include "gear/second_way.hpp"
#include "gear/solve.hpp"

namespace ratolin {
namespace {

using second_way::Reference;
using second_way::Vec;
constexpr double kPi = 3.141592653589793;

// A gear of the drawing and where it stands.
struct Placed {
  Reference ref;
  Vec centre;
  double tooth_angle;  // the first tooth's middle
  double form;         // where the involute begins
};

// How far p stands from the gear's true outline: the point folded into
// one half tooth (the space's middle at 0, the tooth's at π/z), then the
// involute above the form circle, the fillet or the root circle below it,
// and the tip circle beyond the flank's end.
double off_profile(const Placed& g, Vec p) {
  const Reference& r = g.ref;
  const double dx = p.x - g.centre.x, dy = p.y - g.centre.y, R = std::hypot(dx, dy);
  const double space = g.tooth_angle + kPi / r.z;
  const double t = std::abs(std::remainder(std::atan2(dy, dx) - space, 2 * kPi / r.z));
  const double X = R * std::sin(t), Y = R * std::cos(t), band = 1e-3 * r.m;
  double d = 1e300;
  if (R > g.form - band) d = std::min(d, r.involute_distance(R, t));
  if (R < g.form + band) d = std::min({d, std::abs(r.trochoid_distance(X, Y) - r.rho), std::abs(R - r.rf)});
  if (t >= r.flank_theta(std::min(R, r.ra)) - 1e-9) d = std::min(d, std::abs(R - r.ra));
  return d;
}

double off_drawing(const std::vector<Placed>& gears, Vec p) {
  double d = 1e300;
  for (const Placed& g : gears) d = std::min(d, off_profile(g, p));
  return d;
}

// ---- The SVG's outline paths ----

struct Reader {
  std::istringstream in;
  explicit Reader(const std::string& s) : in(s) {}
  bool number(double& v) {
    in >> std::ws;
    if (in.peek() == ',') in.get();
    int c = in.peek();
    if (!(std::isdigit(c) || c == '-' || c == '.')) return false;
    in >> v;
    return !in.fail();
  }
  Vec point() {
    Vec v{};
    EXPECT_TRUE(number(v.x) && number(v.y));
    return {v.x, -v.y};  // the picture's y runs down
  }
};

Vec lerp(Vec a, Vec b, double s) { return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}; }

// The points of each path with a "d" of the outline, `per` to a segment.
std::vector<Vec> svg_outline_points(const std::string& svg, int per, int* segments) {
  std::vector<Vec> out;
  for (std::size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) {
    const std::size_t d = svg.find(" d=\"", at) + 4;
    Reader r(svg.substr(d, svg.find('"', d) - d));
    Vec pen{}, start{};
    char command = 0;
    for (;;) {
      r.in >> std::ws;
      int c = r.in.peek();
      if (c == EOF) break;
      if (std::isalpha(c)) command = static_cast<char>(r.in.get());
      if (command == 'Z') {
        EXPECT_LT(std::hypot(pen.x - start.x, pen.y - start.y), 1e-6) << "the last piece ends where the first began";
        continue;
      }
      ++*segments;
      if (command == 'M') {
        pen = start = r.point();
      } else if (command == 'L') {
        Vec e = r.point();
        for (int i = 1; i <= per; ++i) out.push_back(lerp(pen, e, double(i) / per));
        pen = e;
      } else if (command == 'C') {
        Vec a = r.point(), b = r.point(), e = r.point();
        for (int i = 1; i <= per; ++i) {
          double s = double(i) / per;
          Vec p = lerp(pen, a, s), q = lerp(a, b, s), w = lerp(b, e, s);
          out.push_back(lerp(lerp(p, q, s), lerp(q, w, s), s));
        }
        pen = e;
      } else if (command == 'A') {
        double rx = 0, ry = 0, turn = 0, large = 0, sweep = 0;
        EXPECT_TRUE(r.number(rx) && r.number(ry) && r.number(turn) && r.number(large) && r.number(sweep));
        EXPECT_EQ(rx, ry);
        EXPECT_EQ(turn, 0);
        Vec e = r.point();
        // In the picture's coordinates, as SVG defines the arc.
        const double x1 = pen.x, y1 = -pen.y, x2 = e.x, y2 = -e.y;
        const double hx = (x1 - x2) / 2, hy = (y1 - y2) / 2, h2 = hx * hx + hy * hy;
        double k = std::sqrt(std::max(0.0, (rx * rx - h2) / h2));
        if (large == sweep) k = -k;
        const double cx = k * hy + (x1 + x2) / 2, cy = -k * hx + (y1 + y2) / 2, radius = std::max(rx, std::sqrt(h2));
        const double a1 = std::atan2(y1 - cy, x1 - cx);
        double da = std::remainder(std::atan2(y2 - cy, x2 - cx) - a1, 2 * kPi);
        if (sweep == 0 && da > 0) da -= 2 * kPi;
        if (sweep == 1 && da < 0) da += 2 * kPi;
        for (int i = 1; i <= per; ++i) {
          double a = a1 + da * i / per;
          out.push_back({cx + radius * std::cos(a), -(cy + radius * std::sin(a))});
        }
        pen = e;
      } else {
        ADD_FAILURE() << "command " << command;
        break;
      }
    }
  }
  return out;
}

// ---- The DXF's outline entities ----

struct Group {
  int code;
  std::string value;
};

std::vector<Group> groups_of(const std::string& dxf) {
  std::vector<Group> g;
  std::istringstream in(dxf);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) g.push_back({std::atoi(code.c_str()), value});
  return g;
}

// The point of a B-spline of degree p at u, by de Boor's algorithm.
Vec de_boor(const std::vector<double>& U, const std::vector<Vec>& P, int p, double u) {
  int k = p;
  while (k + 1 < static_cast<int>(P.size()) && u >= U[k + 1]) ++k;
  std::vector<Vec> d(P.begin() + (k - p), P.begin() + k + 1);
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const int i = j + k - p;
      const double a = (u - U[i]) / (U[i + p + 1 - r] - U[i]);
      d[j] = lerp(d[j - 1], d[j], a);
    }
  return d[p];
}

void bulge_points(Vec a, Vec b, double bulge, int per, std::vector<Vec>& out) {
  if (bulge == 0) {
    for (int i = 1; i <= per; ++i) out.push_back(lerp(a, b, double(i) / per));
    return;
  }
  const double sweep = 4 * std::atan(bulge), chord = std::hypot(b.x - a.x, b.y - a.y);
  const double radius = chord / 2 / std::sin(std::abs(sweep) / 2);
  // The centre left of the chord for a counter-clockwise arc less than half a turn.
  const double off = radius * std::cos(sweep / 2) * (bulge > 0 ? 1 : -1);
  const Vec m = lerp(a, b, 0.5), c{m.x - off * (b.y - a.y) / chord, m.y + off * (b.x - a.x) / chord};
  const double a0 = std::atan2(a.y - c.y, a.x - c.x);
  for (int i = 1; i <= per; ++i)
    out.push_back({c.x + radius * std::cos(a0 + sweep * i / per), c.y + radius * std::sin(a0 + sweep * i / per)});
}

std::vector<Vec> dxf_outline_points(const std::string& dxf, int per, int* entities) {
  const std::vector<Group> g = groups_of(dxf);
  std::vector<Vec> out;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].code != 0) continue;
    std::size_t end = i + 1;
    while (end < g.size() && g[end].code != 0) ++end;
    bool outline = false;
    for (std::size_t j = i + 1; j < end; ++j) outline |= g[j].code == 8 && g[j].value == "OUTLINE";
    if (!outline) continue;
    ++*entities;
    std::vector<double> knots, bulges;
    std::vector<Vec> control;
    double degree = 0, r = 0, from = 0, to = 0, closed = 0;
    Vec c{};
    for (std::size_t j = i + 1; j < end; ++j) {
      const double v = std::atof(g[j].value.c_str());
      switch (g[j].code) {
        case 10: control.push_back({v, 0}), bulges.push_back(0), c.x = v; break;
        case 20: control.back().y = v, c.y = v; break;
        case 40: knots.push_back(v), r = v; break;
        case 42: bulges.back() = v; break;
        case 50: from = v; break;
        case 51: to = v; break;
        case 70: closed = v; break;
        case 71: degree = v; break;
      }
    }
    if (g[i].value == "SPLINE") {
      const int p = static_cast<int>(degree);
      EXPECT_EQ(knots.size(), control.size() + p + 1);
      for (std::size_t k = p; k + 1 < knots.size() - p; ++k) {
        if (knots[k + 1] == knots[k]) continue;
        for (int s = 0; s <= per; ++s) {
          double u = knots[k] + (knots[k + 1] - knots[k]) * s / per;
          out.push_back(de_boor(knots, control, p, s == per ? std::nextafter(u, knots[k]) : u));
        }
      }
    } else if (g[i].value == "ARC") {
      double sweep = std::remainder(to - from, 360.0);
      if (sweep < 0) sweep += 360;
      for (int s = 0; s <= per; ++s) {
        double a = (from + sweep * s / per) * kPi / 180;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
      }
    } else if (g[i].value == "LWPOLYLINE") {
      EXPECT_EQ(static_cast<int>(closed) & 1, 1);
      for (std::size_t k = 0; k < control.size(); ++k)
        bulge_points(control[k], control[(k + 1) % control.size()], bulges[k], per, out);
    } else {
      ADD_FAILURE() << g[i].value << " on the outline's layer";
    }
  }
  return out;
}

// ---- The drawings ----

struct Case {
  const char* name;
  double m;
  int z;
  double x;
  int z2 = 0;
  double x2 = 0;
};

std::string written(const Drawing& d, bool svg) {
  std::string text;
  const TextSink sink = [&](std::string_view piece) {
    text += piece;
    return true;
  };
  if (svg) write_svg(d, sink);
  else write_dxf(d, sink);
  return text;
}

TEST(DrawingCurves, EveryPointAReaderDrawsIsOnTheTrueProfile) {
  const Case cases[] = {
      {"z=24 m=2", 2, 24, 0},
      {"undercut, z=8 m=1", 1, 8, 0},
      {"z=6 m=5", 5, 6, 0},
      {"z=30 m=1 x=-0.5", 1, 30, -0.5},
      {"z=20 m=3 x=1", 3, 20, 1},
      {"z=200 m=0.5", 0.5, 200, 0},
      {"a pair with shortened tips, z=12 x=0.3 and z2=30", 2, 12, 0.3, 30, 0},
  };
  for (const Case& c : cases) {
    Request q;
    q.first = c.z;  // variant 1: z and m
    q.second = c.m;
    q.x = c.x;
    q.z2 = c.z2;
    q.x2 = c.x2;
    const Result g = solve(q);
    ASSERT_EQ(g.refused, "");
    std::vector<Placed> gears;
    for (int i = 0; i < (c.z2 > 0 ? 2 : 1); ++i) {
      const int z = i == 0 ? c.z : c.z2;
      Placed p{Reference(c.m, z, i == 0 ? c.x : c.x2), {}, 0, 0};
      if (c.z2 > 0) {
        p.ref.ra = (i == 0 ? g.mate->mesh.da1 : g.mate->mesh.da2) / 2;
        p.centre = {i == 0 ? 0 : g.mate->mesh.aw, 0};
        p.tooth_angle = i == 0 ? 0 : kPi + kPi / z;
      } else {
        p.tooth_angle = kPi / 2;
      }
      p.form = p.ref.form_radius();
      gears.push_back(p);
    }
    for (CurveForm form : {CurveForm::beziers, CurveForm::biarcs, CurveForm::lines}) {
      Drawing d;
      ASSERT_EQ(make_drawing(g, "A", "1.1.2027", d, "", form), "");
      for (bool svg : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (svg ? " svg " : " dxf ") + std::to_string(static_cast<int>(form)));
        int pieces = 0;
        const std::string text = written(d, svg);
        const std::vector<Vec> points =
            svg ? svg_outline_points(text, 12, &pieces) : dxf_outline_points(text, 12, &pieces);
        ASSERT_GT(points.size(), 0u);
        // Every tooth of a few, every so many of many: all are the same
        // half tooth turned, each with numbers of its own.
        const std::size_t stride = points.size() > 40000 ? 7 : 1;
        double worst = 0;
        for (std::size_t i = 0; i < points.size(); i += stride) worst = std::max(worst, off_drawing(gears, points[i]));
        EXPECT_LE(worst, kOutlineTolerance);
      }
    }
  }
}

}  // namespace
}  // namespace ratolin
