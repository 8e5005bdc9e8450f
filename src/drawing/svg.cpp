// The drawing as SVG, 1:1 in millimetres. The picture's y runs down, the
// drawing's up: every y is written negated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/drawing.hpp"
#include "drawing/svg_path.hpp"
#include "gear/math.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"

namespace ratolin {

namespace {

constexpr double kText = 2.5;       // title block's letters [mm]
constexpr double kRow = 4.2;        // its rows
constexpr double kThick = 0.25;     // title block's frame (ISO 128: 0.25 and 0.13)
constexpr double kThin = 0.13;      // its rules
constexpr const char* kFill = "#dce6f0";
constexpr const char* kStroke = "#1b2a41";

// Lines as thick as ISO 128's for a gear of m = 5 and more; thinner for a
// small one, so its teeth are not buried under them (0.05 mm at least, what
// a printer still draws). Dashes scale alike.
struct Pen {
  double outline, thin, dash;
};
Pen pen_for(const Drawing& d) {
  double k = std::clamp(d.gears[0].m / 5, 0.2, 1.0);
  return {0.25 * k, 0.13 * std::max(k, 0.4), d.dash_scale};
}

std::string dashes(const char* pattern, double scale) {
  std::string out;
  const char* p = pattern;
  while (*p != '\0') {
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p) break;
    out += (out.empty() ? "" : " ") + millimetres(v * scale);
    p = end;
  }
  return out;
}

// Text as XML character data: whatever the user wrote stays text.
std::string escaped(const std::string& t) {
  std::string out;
  out.reserve(t.size());
  for (char c : t) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

void bezier_path(const GearShape& o, Pieces& out);
void arc_path(const GearShape& o, Pieces& out);

// A filled outline's path up to its first point.
void path_start(const Pen& pen, std::string& s) {
  s += "<path fill=\"";
  s += kFill;
  s += "\" stroke=\"";
  s += kStroke;
  s += "\" stroke-width=\"" + millimetres(pen.outline) + "\" stroke-linejoin=\"round\" d=\"M";
}

// The outline as one path, written while its points are generated.
void outline_path(const DrawnGear& g, const Pen& pen, Pieces& out) {
  std::string& s = out.text();
  path_start(pen, s);
  const GearShape& o = g.shape;
  if (o.curves.form != CurveForm::lines) {
    if (o.curves.form == CurveForm::beziers) bezier_path(o, out);
    else arc_path(o, out);
    s += "Z\"/>\n";
    return;
  }
  // Each segment is written once its end is known; the last joins the first.
  auto segment = [&](Point next, double bulge, bool closing) {
    if (bulge != 0 || !closing) append_svg_segment(s, o, next, bulge);
  };
  bool first = true;
  Point start{}, last{};
  double last_bulge = 0;
  for_each_outline_point(o, [&](Point p, double bulge) {
    if (first) {
      s += svg_point(p);
      start = p;
      first = false;
    } else {
      segment(p, last_bulge, false);
    }
    last = p;
    last_bulge = bulge;
    return out.pass();
  });
  if (!first) segment(start, last_bulge, true);
  s += "Z\"/>\n";
}

void put_point(std::string& s, Point p) {
  append_millimetres(s, p.x);
  s += ',';
  append_millimetres(s, -p.y);
}

// An arc to p of the given radius. Counter-clockwise in the drawing (a
// positive bulge) is counter-clockwise on the screen, which in the
// picture's y running down is the way of decreasing angles: sweep 0.
void put_arc(std::string& s, double radius, double bulge, Point p) {
  s += 'A';
  append_millimetres(s, radius);
  s += ',';
  append_millimetres(s, radius);
  s += std::abs(bulge) > 1 ? " 0 1 " : " 0 0 ";
  s += bulge > 0 ? "0 " : "1 ";
  put_point(s, p);
}

// The outline's sides in Béziers, a command letter for a run of them, the
// lands as arcs of their circles.
void bezier_path(const GearShape& o, Pieces& out) {
  std::string& s = out.text();
  bool in_run = false;
  for_each_outline_piece(
      o, [&](Point p) { put_point(s, p); },
      [&](const OutlinePiece& k) {
        if (k.land) {
          put_arc(s, k.radius, k.bulge, k.to);
          in_run = false;
          return out.pass();
        }
        s += in_run ? ' ' : 'C';
        put_point(s, k.c1);
        s += ' ';
        put_point(s, k.c2);
        s += ' ';
        put_point(s, k.to);
        in_run = true;
        return true;
      });
}

// The outline's sides in biarcs: each arc's radius from its chord and bulge,
// the lands' their circles'.
void arc_path(const GearShape& o, Pieces& out) {
  std::string& s = out.text();
  const std::size_t per_tooth = 2 * o.side().size();
  std::size_t i = 0;  // the points seen
  Point start{}, last{};
  double last_bulge = 0;
  auto segment = [&](Point next) {
    const std::size_t at = (i - 1) % per_tooth;  // the point it leaves, in its tooth
    if (last_bulge == 0) {
      s += 'L';
      put_point(s, next);
      return;
    }
    double radius = at == per_tooth / 2 - 1 ? o.circles.ra : at == per_tooth - 1 ? o.circles.rf : 0;
    if (radius == 0) {
      const double chord = math::hypot(next.x - last.x, next.y - last.y);
      radius = chord * (1 + last_bulge * last_bulge) / (4 * std::abs(last_bulge));
    }
    put_arc(s, radius, last_bulge, next);
  };
  for_each_outline_point(o, [&](Point p, double bulge) {
    if (i == 0) put_point(s, start = p);
    else segment(p);
    ++i;
    last = p;
    last_bulge = bulge;
    return out.pass();
  });
  if (i > 0) segment(start);
}

// The rack's outline: one path of straight segments.
void rack_path(const RackShape& r, const Pen& pen, Pieces& out) {
  std::string& s = out.text();
  path_start(pen, s);
  bool first = true;
  for_each_rack_point(r, [&](Point p, double) {
    s += (first ? "" : "L") + svg_point(p);
    first = false;
    return out.pass();
  });
  s += "Z\"/>\n";
}

void circle(Point c, double r, const CircleStyle& st, const Pen& pen, std::string& s) {
  s += "<circle cx=\"" + millimetres(c.x) + "\" cy=\"" + millimetres(-c.y) + "\" r=\"" + millimetres(r) + "\" fill=\"none\" stroke=\"" + st.colour +
       "\" stroke-width=\"" + millimetres(pen.thin) + "\" stroke-dasharray=\"" + dashes(st.dashes, pen.dash) + "\"/>\n";
}

void line(Point a, Point b, const char* colour, double width, std::string& s, const char* dashes = nullptr) {
  s += "<line x1=\"" + millimetres(a.x) + "\" y1=\"" + millimetres(-a.y) + "\" x2=\"" + millimetres(b.x) + "\" y2=\"" + millimetres(-b.y) +
       "\" stroke=\"" + colour + "\" stroke-width=\"" + millimetres(width) + "\"";
  if (dashes != nullptr) s += std::string(" stroke-dasharray=\"") + dashes + "\"";
  s += "/>\n";
}

void centre_mark(const DrawnGear& g, const Pen& pen, std::string& s) {
  for (const Stroke& k : g.centre_mark()) line(k.from, k.to, kStroke, pen.thin, s);
}

void text(double x, double y, const std::string& t, std::string& s, const char* extra = "") {
  s += "<text x=\"" + millimetres(x) + "\" y=\"" + millimetres(y) + "\"" + extra + ">" + t + "</text>\n";
}

}  // namespace

void write_svg(const Drawing& d, const TextSink& sink) {
  const bool pair = d.count == 2, rack = d.with_rack;
  const bool helical = d.gears[0].beta != 0;
  const GearCircles& a = d.gears[0].shape.circles;
  const GearCircles* b = pair ? &d.gears[1].shape.circles : nullptr;
  double ra_max = std::max(a.ra, pair ? b->ra : 0.0);
  double margin = std::max(5.0, 0.08 * ra_max);
  double left = -a.ra - margin, right = (pair ? d.aw + b->ra : a.ra) + margin;
  double top = ra_max + margin, bottom = -ra_max - margin;  // in the drawing's y
  if (rack) {
    left = std::min(left, d.rack.shape.from - margin);
    right = std::max(right, d.rack.shape.to + margin);
    bottom = std::min(bottom, d.rack.shape.back - margin);
  }

  // The title block, in the corner below right of the gears: the gear data
  // table, as wide as its texts, at least as wide as it always was.
  const TableColumns cols = table_columns(d, kText);
  const double width = std::max(pair || rack ? 112.0 : 96.0, cols.width);
  const std::vector<TableRow>& rows = d.table;
  const int legend = pair || rack ? 5 : 4;
  // Title, rows, legend and the series' row, with their rules and margins.
  const double height = kRow * (rows.size() + legend + (pair ? 1 : 0) + 4.3);
  double bx = right, by = bottom + margin / 2 + height;  // its top left in the drawing's y
  right = bx + width + margin;
  if (by > top) top = by;

  Pieces out(sink);
  std::string& s = out.text();
  const double W = right - left, H = top - bottom;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + millimetres(W) + "mm\" height=\"" + millimetres(H) + "mm\" viewBox=\"" +
       millimetres(left) + " " + millimetres(-top) + " " + millimetres(W) + " " + millimetres(H) + "\">\n";
  const std::string z = std::to_string(d.gears[0].z), m = shown_number(d.gears[0].m);
  std::string title = pair   ? worded(tr_utf8("Soukolí z = %s a %s, m = %s"), {z, std::to_string(d.gears[1].z), m})
                      : rack ? worded(tr_utf8("Ozubené kolo z = %s a hřeben, m = %s"), {z, m})
                             : worded(tr_utf8("Ozubené kolo z = %s, m = %s"), {z, m});
  if (helical)
    title = worded(tr_utf8(d.gears[0].hand == Hand::right ? "%s, β = %s°, pravé stoupání" : "%s, β = %s°, levé stoupání"),
                   {title, shown_number(d.gears[0].beta)});
  s += "<title>" + title + "</title>\n";
  s += "<rect x=\"" + millimetres(left) + "\" y=\"" + millimetres(-top) + "\" width=\"" + millimetres(W) + "\" height=\"" + millimetres(H) +
       "\" fill=\"#ffffff\"/>\n";
  const Pen pen = pen_for(d);
  for (int i = 0; i < d.count; ++i) outline_path(d.gears[i], pen, out);
  if (rack) rack_path(d.rack.shape, pen, out);
  for (int i = 0; i < d.count; ++i) {
    const DrawnGear& g = d.gears[i];
    for (int c = 0; c < kCircles; ++c) circle(g.shape.centre, g.radius(Circle(c)), kCircleStyles[c], pen, s);
    centre_mark(g, pen, s);
  }
  if (rack) {
    const DrawnRack& r = d.rack;
    const Circle lines[] = {Circle::reference, Circle::tip, Circle::root};
    const double ys[] = {r.pitch_y(), r.tip_y(), r.root_y()};
    for (int i = 0; i < 3; ++i) {
      const CircleStyle& st = kCircleStyles[int(lines[i])];
      const std::string pattern = dashes(st.dashes, pen.dash);
      line({r.shape.from, ys[i]}, {r.shape.to, ys[i]}, st.colour, pen.thin, s, pattern.c_str());
    }
  }
  if (pair || rack) {
    line(d.action_from, d.action_to, "#d35400", pen.outline, s);
    s += "<circle cx=\"" + millimetres(d.pitch_point.x) + "\" cy=\"" + millimetres(-d.pitch_point.y) + "\" r=\"" +
         millimetres(std::max(0.3, 0.15 * d.gears[0].m)) + "\" fill=\"#d35400\"/>\n";
  }

  // Title block.
  const double x0 = bx, y0 = -by;  // picture coordinates
  s += "<g font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" font-size=\"" + millimetres(kText) +
       "\" fill=\"" + kStroke + "\">\n";
  s += "<rect x=\"" + millimetres(x0) + "\" y=\"" + millimetres(y0) + "\" width=\"" + millimetres(width) + "\" height=\"" + millimetres(height) +
       "\" fill=\"#ffffff\" stroke=\"" + kStroke + "\" stroke-width=\"" + millimetres(kThick) + "\"/>\n";
  double y = y0 + kRow * 1.2;
  text(x0 + 2, y, d.heading, s, " font-weight=\"bold\"");
  text(x0 + width - 2, y, "Ratolin", s, " text-anchor=\"end\"");
  y += kRow * 0.5;
  line({x0, -y}, {x0 + width, -y}, kStroke, kThin, s);
  if (pair) {
    y += kRow;
    text(x0 + width - 2 - cols.value, y, tr_utf8("kolo 1"), s, " text-anchor=\"end\"");
    text(x0 + width - 2, y, tr_utf8("kolo 2"), s, " text-anchor=\"end\"");
  }
  for (const TableRow& r : rows) {
    y += kRow;
    if (!r.name.empty()) text(x0 + 2, y, escaped(r.name), s);
    text(x0 + 2 + cols.name, y, escaped(r.caption), s);
    text(x0 + width - (pair ? 2 + cols.value : 2), y, escaped(r.first), s, " text-anchor=\"end\"");
    if (!r.second.empty()) text(x0 + width - 2, y, escaped(r.second), s, " text-anchor=\"end\"");
  }
  y += kRow * 0.5;
  line({x0, -y}, {x0 + width, -y}, kStroke, kThin, s);
  for (const CircleStyle& st : kCircleStyles) {
    y += kRow;
    line({x0 + 2, -(y - kText * 0.35)}, {x0 + 14, -(y - kText * 0.35)}, st.colour, kThick, s, st.dashes);
    text(x0 + 17, y, tr_utf8(st.legend), s);
  }
  if (pair || rack) {
    y += kRow;
    line({x0 + 2, -(y - kText * 0.35)}, {x0 + 14, -(y - kText * 0.35)}, "#d35400", kThick, s);
    text(x0 + 17, y, tr_utf8("přímka záběru"), s);
  }
  y += kRow * 0.5;
  line({x0, -y}, {x0 + width, -y}, kStroke, kThin, s);
  y += kRow;
  text(x0 + 2, y, escaped(d.series), s);
  text(x0 + width - 2, y, worded(tr_utf8("Datum: %s"), {d.date}), s, " text-anchor=\"end\"");
  s += "</g>\n</svg>\n";
  out.flush();
}

}  // namespace ratolin
