#include "cli/output.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "cli/columns.hpp"
#include "cli/fields.hpp"
#include "cli/json.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"
#include "platform/dos/clock.hpp"
#include "platform/pc/translit.hpp"
#include "platform/pc/utf8.hpp"
#include "report_text/report_text.hpp"

namespace ratolin::cli {

namespace {

// A value of the blocks beyond the form; "-" where it has none.
std::string text_value(double v, Rounding rounding) {
  if (!std::isfinite(v)) return "-";
  if (rounding != Rounding::nearest && std::abs(v) < 1e7)
    v = (rounding == Rounding::up ? std::ceil(v * 1e4) : std::floor(v * 1e4)) / 1e4;
  return shown_number(v);
}

std::string span_name(int k) { return "W" + std::to_string(k); }

// name: value, then what it is: the form's names in four columns, the
// others in six.
std::string line(const std::string& name, std::size_t width, const std::string& value, const std::string& label) {
  return std::string(name.size() < width ? width - name.size() : 0, ' ') + name + ": " + value +
         std::string(value.size() < 12 ? 12 - value.size() : 1, ' ') + label + "\n";
}

// What a gear identified from several measurements was measured by: "W3,
// W4, Da".
std::string readings_named(const Command& c) {
  const Measurements& m = c.readings;
  std::string t;
  auto add = [&](bool given, const std::string& name) {
    if (given) t += (t.empty() ? "" : ", ") + name;
  };
  add(m.wk > 0, span_name(m.k));
  add(m.wk1 > 0, span_name(m.k + 1));
  add(m.mp > 0, "M");
  add(m.da > 0, "Da");
  add(m.df > 0, "Df");
  return t;
}

std::string header(const Command& c, const Row& row) {
  const char* series = tr_utf8(series_name(c.series));
  if (c.measured == Measured::span)
    return worded(tr_utf8("%s, modul z rozměru přes zuby %s"), {series, span_name(row.k)}) + "\n";
  if (c.measured == Measured::pins)
    return worded(c.beta.empty() ? tr_utf8("%s, modul z rozměru přes válečky M")
                                 : tr_utf8("%s, modul z rozměru přes kuličky M"),
                  {series}) +
           "\n";
  if (c.measured == Measured::several)
    return worded(tr_utf8("%s, kolo určené z měření %s"), {series, readings_named(c)}) + "\n";
  return worded(tr_utf8("%s, varianta %s"), {series, kVariantInputs[c.variant - 1].text}) + "\n";
}

// The best candidate in a sentence.
std::string identified_as(const Result& g) {
  const Candidate& c = g.identification->candidates.front();
  const std::string what =
      c.kind == PitchKind::diametral
          ? worded(tr_utf8("palcové kolo %s DP (m = 25.4/DP = %s mm)"), {shown_number(c.diametral_pitch), shown_number(c.m)})
          : worded(tr_utf8("modul %s řady %s"), {shown_number(c.m), c.kind == PitchKind::series_a ? "A" : "B"});
  const bool thinned = std::isfinite(c.thinning);
  std::string t;
  if (c.x_measured && thinned)
    t = worded(tr_utf8("Nejlépe odpovídá %s, posunutí profilu x = %s z průměrů, ztenčení zubu %s mm"),
               {what, shown_number(c.x), shown_number(c.thinning)});
  else if (c.x_measured)
    t = worded(tr_utf8("Nejlépe odpovídá %s, posunutí profilu x = %s z průměrů"), {what, shown_number(c.x)});
  else if (thinned)  // the flanks alone cannot tell a shift from a thinning
    t = worded(tr_utf8("Nejlépe odpovídá %s, ztenčení zubu %s mm při x = 0, nebo nové kolo s x = %s (Da je rozliší)"),
               {what, shown_number(c.thinning), shown_number(c.flank_shift)});
  else
    t = worded(tr_utf8("Nejlépe odpovídá %s"), {what});
  return t + "\n";
}

constexpr const char* kSecondSpan =
    "Jeden rozměr určí modul jen u nového kola se zadaným x; rozměry přes k a k + 1 zubů (Wk2=) určí modul, "
    "posunutí profilu i ztenčení zubu\n";

// How the text names a column and says what it is.
std::string text_name(const Column& col, const Result& g) {
  return std::string_view(col.key) == "Wk" ? span_name(g.inspection.k) : col.key;
}

// The k that "#" stands for: the mate's for its span, else the gear's own.
int spanned_of(const Column& col, const Result& g) {
  if (col.spanned != nullptr) return col.spanned(g);
  return std::string_view(col.key) == "Wk2" ? g.mate->inspection.k : g.inspection.k;
}

std::string text_label(const Column& col, const Command& c, const Result& g, const Row& row) {
  std::string label = tr_utf8(col.caption);
  for (std::size_t at = label.find('#'); at != std::string::npos; at = label.find('#', at))
    label.replace(at, 1, std::to_string(spanned_of(col, g)));
  if (*col.unit != '\0') label.append(" [").append(col.unit).append("]");
  if (col.part == Part::form && c.measured != Measured::none && std::string_view(col.key) == "m")
    return c.measured == Measured::span      ? worded(tr_utf8("%s, určeno z %s"), {label, span_name(row.k)})
           : c.measured == Measured::several ? worded(tr_utf8("%s, určeno z měření"), {label})
                                             : worded(tr_utf8("%s, určeno z M"), {label});
  if (col.given(c, g)) label = worded(tr_utf8("%s, zadáno"), {label});
  if (col.note != nullptr) label += tr_said(col.note(c, g));
  return label;
}

// A yes-or-no or text column in the text: name, what it is, the text.
std::string text_line(const Column& col, std::size_t width, const Command& c, const Result& g, const Row& row) {
  std::string v = col.flag != nullptr ? (col.flag(g) ? tr_utf8("ano") : tr_utf8("ne")) : column_text(col, g);
  if (v.empty()) v = "-";
  std::string name = col.key;
  return std::string(name.size() < width ? width - name.size() : 0, ' ') + name + ": " + text_label(col, c, g, row) +
         ": " + v + "\n";
}

// A text for csv: quoted where it holds a comma, a quote or a line end.
void append_csv_text(std::string& t, const std::string& v) {
  if (v.find_first_of(",\"\r\n") == std::string::npos) {
    t += v;
    return;
  }
  t += '"';
  for (char ch : v) t += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  t += '"';
}

void write_text(const Command& c, const Row& row, const Result& g, bool utf8, OutStream& out) {
  std::string t;
  t.reserve(4096);
  t += header(c, row);
  for (const Column& col : columns())
    if (col.part == Part::form) t += line(col.key, 4, shown_number(col.value(g)), text_label(col, c, g, row));
  std::string lit;
  for (std::size_t i = 0; i < kIndicators; ++i)
    if (g.lit[i]) lit += (lit.empty() ? "" : ", ") + std::string(tr_utf8(kIndicatorNames[i].caption));
  t += worded(tr_utf8("Hlášení: %s"), {lit.empty() ? tr_utf8("žádné") : lit}) + "\n";
  if (g.below || g.above)
    t += worded(tr_utf8("Nejbližší moduly řady %s: %s a %s"),
                  {series_key(c.series), g.below ? shown_number(*g.below) : tr_utf8("(menší není)"),
                   g.above ? shown_number(*g.above) : tr_utf8("(větší není)")}) +
         "\n";
  for (const Finding& f : g.findings)
    if (f.indicator && f.with_quantities) t += tr_said(f.text) + "\n";
  t += std::string(tr_utf8(part_heading(Part::checks))) + "\n";
  Part part = Part::checks;
  std::string said;  // the reason last said under a dash, not said again under the next
  for (const Column& col : columns()) {
    if (col.part == Part::form || !has_column(g, col)) continue;
    if (col.part != part && *part_heading(col.part) != '\0') {
      t += std::string(tr_utf8(part_heading(col.part))) + "\n";
      if (col.part == Part::identification) t += identified_as(g);
    }
    part = col.part;
    // The program's checks and the pair as they always were, a helical gear's
    // and a rack's beside them; the longer names after them aligned on their own.
    const std::size_t width = col.part <= Part::rack_helix ? 6 : 12;
    if (col.flag != nullptr || col.text != nullptr) t += text_line(col, width, c, g, row);
    else t += line(text_name(col, g), width, text_value(col.value(g), col.rounding), text_label(col, c, g, row));
    if (std::string why = missing_why(col, g); !why.empty() && why != said) {
      t += "        " + why + "\n";
      said = why;
    }
  }
  for (const Finding& f : g.findings)
    if (f.indicator && !f.with_quantities) t += tr_said(f.text) + "\n";
  if (g.identification && g.identification->needs_second_span) t += tr_utf8(kSecondSpan);
  for (const Finding& f : g.findings)
    if (!f.indicator) t += worded(tr_utf8("Upozornění: %s"), {tr_said(f.text)}) + "\n";
  t = for_locale(t, utf8);
  out.write(t.data(), t.size());
}

// The keys; with units, a second row of the columns' units (none where a
// column is no quantity: the series, the inputs, the indicators, a reason).
void write_csv_header(const Result& g, bool units, bool utf8, OutStream& out) {
  std::string t = "series,inputs", u = ",";
  for (const Column& col : columns()) {
    if (!has_column(g, col)) continue;
    t += std::string(",") + col.key;
    u += std::string(",") + col.unit;
    if (col.why_key != nullptr) t += std::string(",") + col.why_key, u += ",";
  }
  for (const IndicatorName& i : kIndicatorNames) t += std::string(",") + i.name, u += ",";
  t += ",m_below,m_above\n";
  if (units) t += for_locale(u + ",mm,mm\n", utf8);
  out.write(t.data(), t.size());
}

std::string inputs_of(const Command& c) {
  std::string t;
  for (const std::string& n : entered_names(c)) t += (t.empty() ? "" : " ") + n;
  return t;
}

void write_csv(const Command& c, const Result& g, OutStream& out) {
  std::string t = std::string(series_key(c.series)) + "," + inputs_of(c);
  // The columns come part by part, and a part is there or not as a whole.
  std::optional<Part> part;
  bool there = false;
  for (const Column& col : columns()) {
    if (col.part != part) part = col.part, there = has_column(g, col);
    if (!there) continue;
    t += ',';
    if (col.flag != nullptr) {
      t += col.flag(g) ? "true" : "false";
      continue;
    }
    if (col.text != nullptr) {
      append_csv_text(t, column_text(col, g));
      continue;
    }
    // The form's values as they are; beyond it, an empty cell where there is none.
    double v = col.value(g);
    if (col.part == Part::form || std::isfinite(v)) append_shortest(t, v);
    if (col.why_key != nullptr) {
      t += ',';
      if (col.why != nullptr && !std::isfinite(v)) append_csv_text(t, missing_why(col, g));
    }
  }
  for (bool lit : g.lit) t += lit ? ",true" : ",false";
  t += "," + (g.below ? shortest_number(*g.below) : "") + "," + (g.above ? shortest_number(*g.above) : "") + "\n";
  out.write(t.data(), t.size());
}

// A row's fields as one json object.
class JsonObject : public FieldVisitor {
 public:
  explicit JsonObject(std::string& out) : t_(out) {}
  void text(const char* key, const std::string& value) override { append_json_string(start(key), value); }
  void names(const char* key, const std::vector<std::string>& value) override {
    start(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) append_json_string(i == 0 ? t_ : t_ += ',', value[i]);
    t_ += ']';
  }
  void reason(const char* key, const std::string& why) override {
    if (why.empty()) start(key) += "null";
    else append_json_string(start(key), why);
  }
  void number(const char* key, double value) override {
    start(key);
    if (std::isfinite(value)) append_shortest(t_, value);
    else t_ += "null";
  }
  void flag(const char* key, bool value) override { start(key) += value ? "true" : "false"; }
  void findings(const char* key, const std::vector<Finding>& value) override {
    start(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A warning lights no indicator: null.
      const std::optional<Indicator>& lit = value[i].indicator;
      t_.append(i == 0 ? "{\"indicator\":" : ",{\"indicator\":")
          .append(lit ? std::string("\"") + kIndicatorNames[index_of(*lit)].name + "\"" : "null")
          .append(",\"text\":");
      append_json_string(t_, value[i].text);
      t_ += '}';
    }
    t_ += ']';
  }

 private:
  std::string& start(const char* key) {
    t_.append(first_ ? "{\"" : ",\"").append(key).append("\":");
    first_ = false;
    return t_;
  }
  std::string& t_;
  bool first_ = true;
};

void write_json(const Command& c, const Result& g, bool first, OutStream& out) {
  std::string t = first ? "[\n" : ",\n";
  JsonObject object(t);
  visit_fields(c, g, object);
  t += '}';
  out.write(t.data(), t.size());
}

ReportMoment now() {
  DosDateTime t = dos_date_time();
  return {t.day, t.month, t.year, t.hour, t.minute, t.second};
}

// The date of a drawing, as the report gives it; SOURCE_DATE_EPOCH
// (reproducible builds) fixes it, so the drawings in the documentation stay
// the same from one build to the next.
std::string drawing_date() {
  DosDateTime now = dos_date_time();
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    long long t = std::strtoll(epoch, &end, 10);
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (*end == '\0' && t >= 0 && gmtime_r(&tt, &tm) != nullptr)
      now = {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, 0, 0, 0};
  }
  return std::to_string(now.day) + "." + std::to_string(now.month) + "." + std::to_string(now.year);
}

}  // namespace

Written write_rows(const Command& c, bool utf8, OutStream& out) {
  Written w;
  bool first = true;
  std::size_t index = 0;
  for_each_row(c, [&](const Row& row) {
    Request r = request_of(c, row);
    if (index < c.modules_found.size()) r.module_found = c.modules_found[index];
    ++index;
    const Result g = solve(r);
    if (!g.refused.empty()) {
      w.refused = g.refused;
      return false;
    }
    if (!g.sound()) w.sensible = false;
    switch (c.format) {
      case Format::text:
        if (!first) out.write("\n", 1);
        write_text(c, row, g, utf8, out);
        break;
      case Format::report: {
        if (!first) out.write("\f", 1);
        const std::string t = report_text(r, g, now());
        out.write(t.data(), t.size());
        out.flush();
        break;
      }
      case Format::csv:
        if (first) write_csv_header(g, c.units, utf8, out);
        write_csv(c, g, out);
        break;
      case Format::json:
        write_json(c, g, first, out);
        break;
      case Format::svg:
      case Format::dxf:
        break;  // drawn by write_drawing
    }
    first = false;
    return !out.failed();  // nothing more would arrive
  });
  if (c.format == Format::json && !first) out.write("\n]\n", 3);
  return w;
}

std::string prepare_drawing(const Command& c, Drawing& d) {
  Request r = request_of(c, rows_of(c).at(0));
  if (!c.modules_found.empty()) r.module_found = c.modules_found[0];
  return make_drawing(solve(r), tr_utf8(series_name(c.series)), drawing_date(), d, c.grade);
}

void write_drawing(const Command& c, const Drawing& d, OutStream& out) {
  const TextSink sink = [&](std::string_view piece) { return out.write(piece.data(), piece.size()); };
  if (c.format == Format::svg) write_svg(d, sink);
  else write_dxf(d, sink);
}

std::string for_locale(const std::string& text, bool utf8) {
  if (utf8) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(text, i, u);
    out += n == 0 ? '?' : u < 0x80 ? static_cast<char>(u) : to_ascii(u);
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace ratolin::cli
