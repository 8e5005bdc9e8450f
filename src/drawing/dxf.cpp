// The drawing as ASCII DXF of AutoCAD 2000 (AC1015), the oldest version with
// $INSUNITS, which CAD, laser and CNC programs all open. Only what a reader
// needs: the tables with their handles and owners, the two layout blocks,
// the entities, and the root dictionary.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing.hpp"
#include "gear/constants.hpp"
#include "gear/math.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"

namespace ratolin {

namespace {

// Group codes and values written to pieces of text, or only counted: the
// header names the next free handle, known once the body has taken its own.
class Dxf {
 public:
  explicit Dxf(Pieces* out) : out_(out) {}
  void pair(int code, const std::string& v) {
    if (out_ == nullptr) return;
    std::string& s = out_->text();
    s += std::to_string(code);
    s += '\n';
    s += v;
    s += '\n';
  }
  void pair(int code, int v) { pair(code, std::to_string(v)); }
  void real(int code, double v) {
    if (out_ == nullptr) return;
    std::string& s = out_->text();
    s += std::to_string(code);
    s += '\n';
    append_millimetres(s, v);
    s += '\n';
  }
  std::string handle() {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%X", next_++);
    return buf;
  }
  // Handles taken by entities that a count leaves unwritten.
  void skip(unsigned handles) { next_ += handles; }
  std::string seed() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%X", next_);
    return buf;
  }
  bool writes() const { return out_ != nullptr; }
  // Hands a full piece on; false once nothing more would arrive.
  bool pass() { return out_ == nullptr || out_->pass(); }

 private:
  Pieces* out_;
  unsigned next_ = 0x20;
};

struct Layer {
  const char* name;
  int colour;  // AutoCAD colour index
  const char* linetype;
};
const Layer kLayers[] = {
    {"0", 7, "CONTINUOUS"},       {"OUTLINE", 7, "CONTINUOUS"}, {"CIRCLES", 8, "CONTINUOUS"},
    {"CENTRE", 1, "CONTINUOUS"}, {"TABLE", 7, "CONTINUOUS"},    {"ACTION", 30, "CONTINUOUS"},
};

constexpr double kLetter = 2.5;  // the table's text height [mm]
constexpr double kRow = 4.2;     // its rows

// Text as a DXF string of this code page: ASCII as it is, every other
// character (and the marks a reader would take for codes: "\", "%%", "^")
// as \U+XXXX, so the user's own text stays text.
std::string dxf_text(const std::string& t) {
  std::string out;
  for (std::size_t i = 0; i < t.size();) {
    auto c = static_cast<unsigned char>(t[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t u = n == 1 ? c : c & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n && i + k < t.size(); ++k) u = (u << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    i += n;
    if (u >= 0x20 && u < 0x7F && u != '\\' && u != '%' && u != '^') {
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u <= 0xFFFF && !(u >= 0x7F && u < 0xA0)) {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(u));
      out += buf;
    } else {
      out += '?';
    }
  }
  return out;
}

// Where the table stands: right of the gears, its top at theirs.
struct TablePlace {
  double x0, y0;  // the top left corner
  TableColumns cols;
  double height;
  int rows;       // of text, the title's and the series' among them
};

TablePlace place_table(const Drawing& d, double gears_right, double gears_top) {
  TablePlace p{};
  p.cols = table_columns(d, kLetter);
  p.rows = static_cast<int>(d.table.size()) + 2 + (d.count == 2 ? 1 : 0);
  p.height = kRow * (p.rows + 1);
  p.x0 = gears_right + std::max(5.0, 0.08 * gears_top);
  p.y0 = gears_top;
  return p;
}

void table_head(Dxf& f, const char* name, const std::string& h, int count) {
  f.pair(0, "TABLE");
  f.pair(2, name);
  f.pair(5, h);
  f.pair(330, "0");
  f.pair(100, "AcDbSymbolTable");
  f.pair(70, count);
}

void record(Dxf& f, const char* type, const std::string& owner, const char* subclass) {
  f.pair(0, type);
  f.pair(5, f.handle());
  f.pair(330, owner);
  f.pair(100, "AcDbSymbolTableRecord");
  f.pair(100, subclass);
}

void entity(Dxf& f, const char* type, const std::string& owner, const char* layer, const char* subclass,
            const char* linetype = nullptr) {
  f.pair(0, type);
  f.pair(5, f.handle());
  f.pair(330, owner);
  f.pair(100, "AcDbEntity");
  f.pair(8, layer);
  if (linetype != nullptr) f.pair(6, linetype);
  f.pair(100, subclass);
}

void line(Dxf& f, const std::string& owner, const char* layer, Point a, Point b) {
  entity(f, "LINE", owner, layer, "AcDbLine");
  f.real(10, a.x);
  f.real(20, a.y);
  f.real(30, 0);
  f.real(11, b.x);
  f.real(21, b.y);
  f.real(31, 0);
}

// The tables' and layouts' handles, taken before they are used as owners.
struct Handles {
  std::string vport, ltype, layer, style, view, ucs, appid, dimstyle, block, model, paper, root, groups;
  explicit Handles(Dxf& f)
      : vport(f.handle()), ltype(f.handle()), layer(f.handle()), style(f.handle()), view(f.handle()),
        ucs(f.handle()), appid(f.handle()), dimstyle(f.handle()), block(f.handle()), model(f.handle()),
        paper(f.handle()), root(f.handle()), groups(f.handle()) {}
};

struct Extents {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Extents gears_extents(const Drawing& d) {
  Extents e;
  for (int i = 0; i < d.count; ++i) {
    const GearShape& o = d.gears[i].shape;
    e.x0 = std::min(e.x0, o.centre.x - o.circles.ra);
    e.x1 = std::max(e.x1, o.centre.x + o.circles.ra);
    e.y0 = std::min(e.y0, o.centre.y - o.circles.ra);
    e.y1 = std::max(e.y1, o.centre.y + o.circles.ra);
  }
  if (d.with_rack) {
    e.x0 = std::min(e.x0, d.rack.shape.from);
    e.x1 = std::max(e.x1, d.rack.shape.to);
    e.y0 = std::min(e.y0, d.rack.shape.back);
  }
  return e;
}

void rack_outline(Dxf& f, const std::string& owner, const RackShape& r) {
  entity(f, "LWPOLYLINE", owner, "OUTLINE", "AcDbPolyline");
  f.pair(90, int(r.size()));
  f.pair(70, 1);  // closed
  if (!f.writes()) return;
  for_each_rack_point(r, [&](Point p, double) {
    f.real(10, p.x);
    f.real(20, p.y);
    return f.pass();
  });
}

// The gears and their table.
Extents extents_of(const Drawing& d, const TablePlace& t) {
  Extents e = gears_extents(d);
  e.x1 = std::max(e.x1, t.x0 + t.cols.width);
  e.y0 = std::min(e.y0, t.y0 - t.height);
  e.y1 = std::max(e.y1, t.y0);
  return e;
}

// A line of text, its left end at (x, y) or, right aligned, its right end.
void text(Dxf& f, const std::string& owner, double x, double y, const std::string& t, bool right = false) {
  entity(f, "TEXT", owner, "TABLE", "AcDbText");
  f.real(10, x);
  f.real(20, y);
  f.real(30, 0);
  f.real(40, kLetter);
  f.pair(1, dxf_text(t));
  if (right) {
    f.pair(72, 2);
    f.real(11, x);
    f.real(21, y);
    f.real(31, 0);
  }
  f.pair(100, "AcDbText");
}

// The gear data table with its frame, the title above and the series and
// the date below, as on the SVG.
void table(Dxf& f, const std::string& owner, const Drawing& d, const TablePlace& p) {
  const bool pair = d.count == 2;
  const double x0 = p.x0, x1 = p.x0 + p.cols.width, bottom = p.y0 - p.height;
  for (auto [a, b] : {std::pair{Point{x0, p.y0}, Point{x1, p.y0}}, std::pair{Point{x1, p.y0}, Point{x1, bottom}},
                      std::pair{Point{x1, bottom}, Point{x0, bottom}}, std::pair{Point{x0, bottom}, Point{x0, p.y0}}})
    line(f, owner, "TABLE", a, b);
  double y = p.y0 - kRow;
  text(f, owner, x0 + 2, y, d.heading);
  text(f, owner, x1 - 2, y, "Ratolin", true);
  line(f, owner, "TABLE", {x0, y - kRow * 0.4}, {x1, y - kRow * 0.4});
  const double first = pair ? x1 - 2 - p.cols.value : x1 - 2;
  if (pair) {
    y -= kRow;
    text(f, owner, first, y, tr_utf8("kolo 1"), true);
    text(f, owner, x1 - 2, y, tr_utf8("kolo 2"), true);
  }
  for (const TableRow& r : d.table) {
    y -= kRow;
    if (!r.name.empty()) text(f, owner, x0 + 2, y, r.name);
    text(f, owner, x0 + 2 + p.cols.name, y, r.caption);
    text(f, owner, first, y, r.first, true);
    if (!r.second.empty()) text(f, owner, x1 - 2, y, r.second, true);
  }
  line(f, owner, "TABLE", {x0, y - kRow * 0.4}, {x1, y - kRow * 0.4});
  y -= kRow;
  text(f, owner, x0 + 2, y, d.series);
  text(f, owner, x1 - 2, y, worded(tr_utf8("Datum: %s"), {d.date}), true);
}

void outline(Dxf& f, const std::string& owner, const GearShape& o) {
  entity(f, "LWPOLYLINE", owner, "OUTLINE", "AcDbPolyline");
  f.pair(90, int(o.size()));
  f.pair(70, 1);  // closed
  if (!f.writes()) return;
  for_each_outline_point(o, [&](Point p, double bulge) {
    f.real(10, p.x);
    f.real(20, p.y);
    if (bulge != 0) f.pair(42, shortest_number(bulge));  // to the last bit: it sets the arc's radius
    return f.pass();
  });
}

// One side of a tooth, Béziers end to end: a cubic B-spline whose inner
// knots are triple, so each span is one of the Béziers.
void spline(Dxf& f, const std::string& owner, const std::vector<Point>& control) {
  const int pieces = static_cast<int>(control.size() - 1) / 3;
  entity(f, "SPLINE", owner, "OUTLINE", "AcDbSpline");
  f.pair(70, 8);  // planar
  f.pair(71, 3);
  f.pair(72, 3 * pieces + 5);
  f.pair(73, static_cast<int>(control.size()));
  f.pair(74, 0);
  for (int k = 0; k <= pieces; ++k)
    for (int i = k == 0 || k == pieces ? 4 : 3; i > 0; --i) f.pair(40, k);
  for (Point p : control) {
    f.real(10, p.x);
    f.real(20, p.y);
    f.real(30, 0);
  }
}

double degrees_about(Point c, Point p) {
  double a = math::atan2(p.y - c.y, p.x - c.x) * (180 / kPi);
  return a < 0 ? a + 360 : a;
}

// A land, counter-clockwise from `from` to `to` about the gear's centre;
// its angles to the last bit, as its ends must meet the splines' on a
// gear of a metre.
void land(Dxf& f, const std::string& owner, const GearShape& o, double radius, Point from, Point to) {
  entity(f, "ARC", owner, "OUTLINE", "AcDbCircle");
  f.real(10, o.centre.x);
  f.real(20, o.centre.y);
  f.real(30, 0);
  f.real(40, radius);
  f.pair(100, "AcDbArc");
  f.pair(50, shortest_number(degrees_about(o.centre, from)));
  f.pair(51, shortest_number(degrees_about(o.centre, to)));
}

void outline_splines(Dxf& f, const std::string& owner, const GearShape& o) {
  if (!f.writes()) {
    f.skip(4 * static_cast<unsigned>(o.z));  // two sides and two lands a tooth
    return;
  }
  std::vector<Point> side;
  for_each_outline_piece(
      o, [&](Point p) { side.assign(1, p); },
      [&](const OutlinePiece& k) {
        if (!k.land) {
          side.insert(side.end(), {k.c1, k.c2, k.to});
          return true;
        }
        spline(f, owner, side);
        land(f, owner, o, k.radius, side.back(), k.to);
        side.assign(1, k.to);
        return f.pass();
      });
}

// Everything after the header: the tables, the layouts' blocks, the
// entities and the objects.
void body(Dxf& f, const Drawing& d, const Extents& e, const TablePlace& place) {
  const Handles t(f);
  // Tables.
  f.pair(0, "SECTION");
  f.pair(2, "TABLES");
  table_head(f, "VPORT", t.vport, 1);
  record(f, "VPORT", t.vport, "AcDbViewportTableRecord");
  f.pair(2, "*Active");
  f.pair(70, 0);
  f.real(10, 0);
  f.real(20, 0);
  f.real(11, 1);
  f.real(21, 1);
  f.real(12, (e.x0 + e.x1) / 2);
  f.real(22, (e.y0 + e.y1) / 2);
  f.real(40, (e.y1 - e.y0) * 1.1);
  f.real(41, std::max(1.0, (e.x1 - e.x0) / (e.y1 - e.y0)));
  f.pair(0, "ENDTAB");

  table_head(f, "LTYPE", t.ltype, 3 + int(std::size(kCircleStyles)));
  for (const char* name : {"ByBlock", "ByLayer", "CONTINUOUS"}) {
    record(f, "LTYPE", t.ltype, "AcDbLinetypeTableRecord");
    f.pair(2, name);
    f.pair(70, 0);
    f.pair(3, std::string(name) == "CONTINUOUS" ? "Solid line" : "");
    f.pair(72, 65);
    f.pair(73, 0);
    f.real(40, 0);
  }
  const double scale = d.dash_scale;
  for (const CircleStyle& lt : kCircleStyles) {
    record(f, "LTYPE", t.ltype, "AcDbLinetypeTableRecord");
    f.pair(2, lt.linetype);
    f.pair(70, 0);
    f.pair(3, lt.description);
    f.pair(72, 65);
    f.pair(73, 4);
    double total = 0;
    for (double dash : lt.pattern) total += std::abs(dash) * scale;
    f.real(40, total);
    for (double dash : lt.pattern) {
      f.real(49, dash * scale);
      f.pair(74, 0);
    }
  }
  f.pair(0, "ENDTAB");

  int layers = d.count == 2 || d.with_rack ? 6 : 5;
  table_head(f, "LAYER", t.layer, layers);
  for (int i = 0; i < layers; ++i) {
    record(f, "LAYER", t.layer, "AcDbLayerTableRecord");
    f.pair(2, kLayers[i].name);
    f.pair(70, 0);
    f.pair(62, kLayers[i].colour);
    f.pair(6, kLayers[i].linetype);
  }
  f.pair(0, "ENDTAB");

  table_head(f, "STYLE", t.style, 1);
  record(f, "STYLE", t.style, "AcDbTextStyleTableRecord");
  f.pair(2, "Standard");
  f.pair(70, 0);
  f.real(40, 0);
  f.real(41, 1);
  f.real(50, 0);
  f.pair(71, 0);
  f.real(42, 2.5);
  f.pair(3, "txt");
  f.pair(4, "");
  f.pair(0, "ENDTAB");

  table_head(f, "VIEW", t.view, 0);
  f.pair(0, "ENDTAB");
  table_head(f, "UCS", t.ucs, 0);
  f.pair(0, "ENDTAB");

  table_head(f, "APPID", t.appid, 1);
  record(f, "APPID", t.appid, "AcDbRegAppTableRecord");
  f.pair(2, "ACAD");
  f.pair(70, 0);
  f.pair(0, "ENDTAB");

  table_head(f, "DIMSTYLE", t.dimstyle, 1);
  f.pair(100, "AcDbDimStyleTable");
  f.pair(0, "DIMSTYLE");
  f.pair(105, f.handle());  // a dimension style's handle has a code of its own
  f.pair(330, t.dimstyle);
  f.pair(100, "AcDbSymbolTableRecord");
  f.pair(100, "AcDbDimStyleTableRecord");
  f.pair(2, "Standard");
  f.pair(70, 0);
  f.pair(0, "ENDTAB");

  table_head(f, "BLOCK_RECORD", t.block, 2);
  for (const std::string* h : {&t.model, &t.paper}) {
    f.pair(0, "BLOCK_RECORD");
    f.pair(5, *h);
    f.pair(330, t.block);
    f.pair(100, "AcDbSymbolTableRecord");
    f.pair(100, "AcDbBlockTableRecord");
    f.pair(2, h == &t.model ? "*Model_Space" : "*Paper_Space");
  }
  f.pair(0, "ENDTAB");
  f.pair(0, "ENDSEC");

  // The layouts' blocks, empty: the drawing is in the entities.
  f.pair(0, "SECTION");
  f.pair(2, "BLOCKS");
  for (const std::string* h : {&t.model, &t.paper}) {
    const char* name = h == &t.model ? "*Model_Space" : "*Paper_Space";
    f.pair(0, "BLOCK");
    f.pair(5, f.handle());
    f.pair(330, *h);
    f.pair(100, "AcDbEntity");
    if (h == &t.paper) f.pair(67, 1);
    f.pair(8, "0");
    f.pair(100, "AcDbBlockBegin");
    f.pair(2, name);
    f.pair(70, 0);
    f.real(10, 0);
    f.real(20, 0);
    f.real(30, 0);
    f.pair(3, name);
    f.pair(1, "");
    f.pair(0, "ENDBLK");
    f.pair(5, f.handle());
    f.pair(330, *h);
    f.pair(100, "AcDbEntity");
    if (h == &t.paper) f.pair(67, 1);
    f.pair(8, "0");
    f.pair(100, "AcDbBlockEnd");
  }
  f.pair(0, "ENDSEC");

  f.pair(0, "SECTION");
  f.pair(2, "ENTITIES");
  for (int i = 0; i < d.count; ++i) {
    const DrawnGear& g = d.gears[i];
    if (g.shape.curves.form == CurveForm::beziers) outline_splines(f, t.model, g.shape);
    else outline(f, t.model, g.shape);
    for (int c = 0; c < kCircles; ++c) {
      entity(f, "CIRCLE", t.model, "CIRCLES", "AcDbCircle", kCircleStyles[c].linetype);
      f.real(10, g.shape.centre.x);
      f.real(20, g.shape.centre.y);
      f.real(30, 0);
      f.real(40, g.radius(Circle(c)));
    }
    for (const Stroke& k : g.centre_mark()) line(f, t.model, "CENTRE", k.from, k.to);
  }
  if (d.with_rack) {
    const DrawnRack& r = d.rack;
    rack_outline(f, t.model, r.shape);
    const std::pair<Circle, double> lines[] = {
        {Circle::reference, r.pitch_y()}, {Circle::tip, r.tip_y()}, {Circle::root, r.root_y()}};
    for (const auto& [c, y] : lines) {
      entity(f, "LINE", t.model, "CIRCLES", "AcDbLine", kCircleStyles[int(c)].linetype);
      f.real(10, r.shape.from);
      f.real(20, y);
      f.real(30, 0);
      f.real(11, r.shape.to);
      f.real(21, y);
      f.real(31, 0);
    }
  }
  if (d.count == 2 || d.with_rack) line(f, t.model, "ACTION", d.action_from, d.action_to);
  table(f, t.model, d, place);
  f.pair(0, "ENDSEC");

  f.pair(0, "SECTION");
  f.pair(2, "OBJECTS");
  f.pair(0, "DICTIONARY");
  f.pair(5, t.root);
  f.pair(330, "0");
  f.pair(100, "AcDbDictionary");
  f.pair(281, 1);
  f.pair(3, "ACAD_GROUP");
  f.pair(350, t.groups);
  f.pair(0, "DICTIONARY");
  f.pair(5, t.groups);
  f.pair(330, t.root);
  f.pair(100, "AcDbDictionary");
  f.pair(281, 1);
  f.pair(0, "ENDSEC");
  f.pair(0, "EOF");
}

void header(Dxf& f, const Extents& e, const std::string& seed) {
  f.pair(0, "SECTION");
  f.pair(2, "HEADER");
  f.pair(9, "$ACADVER");
  f.pair(1, "AC1015");
  f.pair(9, "$DWGCODEPAGE");
  f.pair(3, "ANSI_1252");
  f.pair(9, "$INSBASE");
  f.real(10, 0);
  f.real(20, 0);
  f.real(30, 0);
  f.pair(9, "$EXTMIN");
  f.real(10, e.x0);
  f.real(20, e.y0);
  f.real(30, 0);
  f.pair(9, "$EXTMAX");
  f.real(10, e.x1);
  f.real(20, e.y1);
  f.real(30, 0);
  f.pair(9, "$LTSCALE");
  f.real(40, 1);
  f.pair(9, "$INSUNITS");
  f.pair(70, 4);  // millimetres
  f.pair(9, "$MEASUREMENT");
  f.pair(70, 1);  // metric
  f.pair(9, "$HANDSEED");
  f.pair(5, seed);
  f.pair(0, "ENDSEC");
  f.pair(0, "SECTION");
  f.pair(2, "CLASSES");
  f.pair(0, "ENDSEC");
}

}  // namespace

void write_dxf(const Drawing& d, const TextSink& sink) {
  const Extents gears = gears_extents(d);
  const TablePlace place = place_table(d, gears.x1, gears.y1);
  const Extents e = extents_of(d, place);
  Dxf counted(nullptr);
  body(counted, d, e, place);
  Pieces out(sink);
  Dxf f(&out);
  header(f, e, counted.seed());
  body(f, d, e, place);
  out.flush();
}

}  // namespace ratolin
