#include "drawing/picture.hpp"

#include "drawing/svg_path.hpp"
#include "gear/numbers.hpp"
#include "lang/tr.hpp"

namespace ratolin {

namespace {

std::string pair_of(Point p) { return "[" + millimetres(p.x) + "," + millimetres(-p.y) + "]"; }
std::string stroke_of(Point a, Point b) {
  return "[" + millimetres(a.x) + "," + millimetres(-a.y) + "," + millimetres(b.x) + "," + millimetres(-b.y) + "]";
}

constexpr const char* kCircleNames[kCircles] = {"reference", "base", "tip", "root"};

// One tooth: its 2n points and the first of the next tooth, which closes
// the root land between them.
std::string tooth_path(const GearShape& o) {
  const std::size_t points = 2 * o.half.points.size() + 1;
  std::string s;
  std::size_t seen = 0;
  double last_bulge = 0;
  Point first{};
  for_each_outline_point(o, [&](Point p, double bulge) {
    if (seen == 0) s += "M" + svg_point(first = p);
    else append_svg_segment(s, o, p, last_bulge);
    last_bulge = bulge;
    return ++seen < points;
  });
  // A gear of one tooth: its next tooth is itself.
  if (seen > 0 && seen < points) append_svg_segment(s, o, first, last_bulge);
  return s;
}

void append_gear(const DrawnGear& g, std::string& s) {
  s += "{\"z\":" + std::to_string(g.z) + ",\"m\":" + shortest_number(g.m) + ",\"x\":" + shortest_number(g.x) +
       ",\"centre\":" + pair_of(g.shape.centre) + ",\"circles\":[";
  for (int c = 0; c < kCircles; ++c) {
    const CircleStyle& st = kCircleStyles[c];
    s += std::string(c == 0 ? "" : ",") + "{\"name\":\"" + kCircleNames[c] + "\",\"r\":" +
         millimetres(g.radius(Circle(c))) + ",\"legend\":\"" + tr_utf8(st.legend) + "\",\"dashes\":\"" + st.dashes + "\"}";
  }
  const auto mark = g.centre_mark();
  s += "],\"mark\":[" + stroke_of(mark[0].from, mark[0].to) + "," + stroke_of(mark[1].from, mark[1].to) + "]";
  s += ",\"tooth\":\"" + tooth_path(g.shape) + "\"}";
}

}  // namespace

std::string picture_json(const Drawing& d) {
  std::string s = "{\"count\":" + std::to_string(d.count) + ",\"gears\":[";
  for (int i = 0; i < d.count; ++i) {
    if (i > 0) s += ",";
    append_gear(d.gears[i], s);
  }
  s += "]";
  if (d.count == 2)
    s += ",\"aw\":" + shortest_number(d.aw) + ",\"action\":" + stroke_of(d.action_from, d.action_to) +
         ",\"pitch_point\":" + pair_of(d.pitch_point);
  s += ",\"dash_scale\":" + shortest_number(d.dash_scale) + "}";
  return s;
}

}  // namespace ratolin
