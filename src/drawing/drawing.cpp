#include "drawing/drawing.hpp"

#include <algorithm>
#include <cmath>

#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"

namespace ratolin {

namespace {

std::string value_text(double v) { return std::isfinite(v) ? shown_number(v) : "-"; }

std::string deviation(double d) {
  if (!std::isfinite(d)) return "-";
  std::string t = shown_number(d);
  return t == "0" || t[0] == '-' ? t : "+" + t;
}

// A dimension with its upper and lower deviations, as a drawing gives it:
// "15.3209 -0.047/-0.094".
std::string with_limits(double nominal, const Limits* limits) {
  if (limits == nullptr || !std::isfinite(nominal)) return value_text(nominal);
  return value_text(nominal) + " " + deviation(limits->upper - nominal) + "/" + deviation(limits->lower - nominal);
}

std::size_t letters(const std::string& t) {
  std::size_t n = 0;
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// The gear data table of ISO 1340: what the shop needs to make and inspect
// the gear, in the order it cuts and measures; in the language spoken, so
// the table is as wide as its own texts.
std::vector<TableRow> table_of(const Result& g, const Drawing& d, const std::string& grade) {
  const bool pair = d.count == 2;
  const Mate* mate = pair ? &*g.mate : nullptr;
  std::vector<TableRow> rows;
  auto both = [&](const char* name, const char* caption, std::string first, std::string second) {
    rows.push_back({name, tr_utf8(caption), std::move(first), pair ? std::move(second) : std::string()});
  };
  auto drawn = [&](const char* name, const char* caption, auto get) {
    both(name, caption, value_text(get(d.gears[0])), pair ? value_text(get(d.gears[1])) : "");
  };
  const AllowedInspection* a1 = g.allowed ? &*g.allowed : nullptr;
  const AllowedInspection* a2 = mate != nullptr && mate->allowed ? &*mate->allowed : nullptr;
  const Inspection& i1 = g.inspection;
  const Inspection* i2 = mate != nullptr ? &mate->inspection : nullptr;

  const bool helical = d.gears[0].beta != 0;
  auto hand = [](Hand h) { return std::string(tr_utf8(h == Hand::right ? "pravé" : "levé")); };
  drawn("m", helical ? "Normálný modul ozubení [mm]" : "Modul ozubení [mm]", [](const DrawnGear& x) { return x.m; });
  drawn("z", "Počet zubů [1]", [](const DrawnGear& x) { return double(x.z); });
  if (helical) {
    drawn("β", "Úhel sklonu zubů [°]", [](const DrawnGear& x) { return x.beta; });
    both("", "Smysl stoupání zubů", hand(d.gears[0].hand), pair ? hand(d.gears[1].hand) : "");
    drawn("mt", "Čelní modul [mm]", [](const DrawnGear& x) { return x.mt; });
  }
  both("α", "Úhel záběru základního profilu [°]", "20", "20");
  drawn("x", "Součinitel posunutí profilu [1]", [](const DrawnGear& x) { return x.x; });
  drawn("D", "Průměr roztečné kružnice [mm]", [](const DrawnGear& x) { return 2 * x.radius(Circle::reference); });
  drawn("Da", "Průměr hlavové kružnice [mm]", [](const DrawnGear& x) { return 2 * x.radius(Circle::tip); });
  drawn("Df", "Průměr patní kružnice [mm]", [](const DrawnGear& x) { return 2 * x.radius(Circle::root); });
  drawn("db", "Průměr základní kružnice [mm]", [](const DrawnGear& x) { return 2 * x.radius(Circle::base); });
  both("s", "Tloušťka zubu na roztečné kružnici [mm]", with_limits(i1.s, a1 ? &a1->s : nullptr),
       i2 ? with_limits(i2->s, a2 ? &a2->s : nullptr) : "");
  both("k", "Počet měřených zubů [1]", std::to_string(i1.k), i2 ? std::to_string(i2->k) : "");
  both("Wk", "Rozměr přes k zubů [mm]", with_limits(i1.wk, a1 ? &a1->wk : nullptr),
       i2 ? with_limits(i2->wk, a2 ? &a2->wk : nullptr) : "");
  // A helical gear is measured over balls.
  both("dp", helical ? "Průměr měřicích kuliček [mm]" : "Průměr měřicích válečků [mm]", value_text(i1.dp),
       i2 ? value_text(i2->dp) : "");
  both("M", helical ? "Rozměr přes kuličky [mm]" : "Rozměr přes válečky [mm]",
       with_limits(i1.mp, a1 ? &a1->mp : nullptr), i2 ? with_limits(i2->mp, a2 ? &a2->mp : nullptr) : "");
  if (!grade.empty()) both("", "Stupeň přesnosti", grade, grade);
  if (pair) {
    const Limits* aa = nullptr;
    Limits around;
    if (mate->backlash) {
      around = {d.aw + mate->backlash->aa.upper, d.aw + mate->backlash->aa.lower};
      aa = &around;
    }
    rows.push_back({"aw", tr_utf8("Osová vzdálenost soukolí [mm]"), with_limits(d.aw, aa), ""});
    if (mate->backlash)
      rows.push_back({"jn", tr_utf8("Normálová boční vůle [mm]"),
                      worded(tr_utf8("%s až %s"),
                             {value_text(mate->backlash->jn_least), value_text(mate->backlash->jn_greatest)}),
                      ""});
  }
  if (d.with_rack) {
    rows.push_back({"", tr_utf8("Osa kola od roztečné přímky hřebene [mm]"), value_text(d.rack.position), ""});
    rows.push_back({"", tr_utf8("Posuv hřebene na otáčku kola [mm]"), value_text(d.rack.travel), ""});
    if (helical) rows.push_back({"", tr_utf8("Smysl stoupání zubů hřebene"), hand(d.rack.hand), ""});
  }
  return rows;
}

}  // namespace

// The reference circle as a chain line, as drawings mark pitch circles; the
// others dashed, each its own way.
const std::array<CircleStyle, kCircles> kCircleStyles = {{
    {"roztečná kružnice d", "#b03a2e", "6 1 1 1", "CENTER", "Center: reference circle d ____ _ ____", {6, -1, 1, -1}},
    {"základní kružnice db", "#1f618d", "2.5 1.2", "DASHED", "Dashed: base circle db __ __ __", {2.5, -1.2, 2.5, -1.2}},
    {"hlavová kružnice da", "#6c3483", "1.2 0.8", "DIVIDE", "Divide: tip circle da ___ . . ___", {2.5, -0.8, 0, -0.8}},
    {"patní kružnice df", "#117864", "0.5 0.7", "DOT", "Dot: root circle df . . . .", {0, -0.8, 0, -0.8}},
}};

double DrawnGear::radius(Circle c) const {
  const GearCircles& r = shape.circles;
  switch (c) {
    case Circle::reference: return r.r;
    case Circle::base: return r.rb;
    case Circle::tip: return r.ra;
    case Circle::root: return r.rf;
  }
  return 0;
}

std::array<Stroke, 2> DrawnGear::centre_mark() const {
  const double k = std::min(shape.circles.rf * 0.25, 6.0);
  const Point c = shape.centre;
  return {{{{c.x - k, c.y}, {c.x + k, c.y}}, {{c.x, c.y - k}, {c.x, c.y + k}}}};
}

bool Pieces::flush() {
  if (ok_ && !text_.empty()) ok_ = sink_(text_);
  text_.clear();
  return ok_;
}

TableColumns table_columns(const Drawing& d, double letter) {
  std::size_t name = 0, caption = 0, value = 0;
  for (const TableRow& r : d.table) {
    name = std::max(name, letters(r.name));
    caption = std::max(caption, letters(r.caption));
    value = std::max({value, letters(r.first), letters(r.second)});
  }
  // Letters of the sans-serif faces a reader has are about 0.55 of their
  // height wide, digits 0.64.
  TableColumns c;
  c.name = std::max(8.0, name * 0.64 * letter + 2);
  c.caption = caption * 0.55 * letter + 3;
  c.value = std::max(20.0, value * 0.64 * letter + 2);
  c.width = 2 + c.name + c.caption + c.value * d.count;
  return c;
}

std::string make_drawing(const Result& g, const std::string& series, const std::string& date, Drawing& out,
                         const std::string& grade, CurveForm curves) {
  out = {};
  if (!g.refused.empty()) return g.refused;
  if (g.is_lit(Indicator::bv)) {
    // Said as the numbers say it, so a drawing refused and a row judged agree.
    std::string reasons;
    for (const Finding& f : g.findings)
      if (f.indicator == Indicator::bv) reasons = reasons.empty() ? f.text : worded("%s; %s", {reasons, f.text});
    const char* caption = kIndicatorNames[index_of(Indicator::bv)].caption;
    if (reasons.empty()) return worded("%s: takové kolo nelze nakreslit", {caption});
    return worded("%s (%s): takové kolo nelze nakreslit", {caption, reasons});
  }
  const double m = g.gear.m, z = g.gear.z;
  if (std::floor(z) != z) return worded("Počet zubů z = %s není celé číslo: takové kolo nelze nakreslit", {shown_number(z)});
  // The form's own bounds keep a drawing's time and size bounded too.
  if (z > kMostDrawnTeeth)
    return worded("Počet zubů z = %s je větší než největší počet zubů formuláře (%s): takové kolo nelze nakreslit",
                  {shown_number(z), std::to_string(kMostDrawnTeeth)});
  if (m > kLargestDrawnModule)
    return worded("Modul m = %s je větší než největší modul formuláře (%s): takové kolo nelze nakreslit",
                  {shown_number(m), shown_number(kLargestDrawnModule)});
  PairShape shape;
  if (std::string why = shape_of(g, shape, curves); !why.empty()) return why;
  out.curves = curves;
  out.count = shape.count;
  const double beta = g.helix ? g.helix->beta : 0.0, mt = transverse_module(g.helical);
  out.gears[0] = {m, g.gear.x, static_cast<int>(z), beta, g.helical.hand, mt, std::move(shape.first)};
  if (shape.with_rack) {
    out.with_rack = true;
    out.rack = {std::move(shape.rack), g.rack->rack.hand, g.rack->mesh.position, g.rack->mesh.travel};
    out.action_from = shape.action_from;
    out.action_to = shape.action_to;
    out.pitch_point = shape.pitch_point;
  }
  if (shape.count == 2) {
    const Gear& mate = g.mate->gear;
    out.gears[1] = {m, mate.x, static_cast<int>(mate.z), beta, g.mate->helical.hand, mt, std::move(shape.second)};
    out.aw = shape.aw;
    out.action_from = shape.action_from;
    out.action_to = shape.action_to;
    out.pitch_point = shape.pitch_point;
  }
  out.dash_scale = std::clamp(m / 3, 0.2, 1.5);
  out.series = series;
  out.date = date;
  const bool helical = g.helix && g.helix->beta != 0;
  const char* heading = out.count == 2 ? (helical ? "Soukolí čelních ozubených kol se šikmými zuby"
                                                  : "Soukolí čelních ozubených kol")
                        : out.with_rack ? (helical ? "Čelní ozubené kolo se šikmými zuby a hřeben"
                                                   : "Čelní ozubené kolo a hřeben")
                        : helical ? "Čelní ozubené kolo se šikmými zuby"
                                  : "Čelní ozubené kolo";
  out.heading = tr_utf8(heading);
  out.table = table_of(g, out, grade);
  return {};
}

}  // namespace ratolin
