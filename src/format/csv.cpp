#include "format/csv.hpp"

#include <cmath>
#include <optional>

#include "format/columns.hpp"
#include "format/text_format.hpp"
#include "gear/numbers.hpp"
#include "gear/series.hpp"

namespace ratolin::format {

namespace {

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

}  // namespace

// A unit is none where a column is no quantity: the series, the inputs, the
// indicators, a reason.
std::string csv_header(const Sheet& s, const Result& g) {
  std::string t = "series,inputs", u = ",";
  for (const Column& col : columns()) {
    if (!has_column(g, col)) continue;
    t += std::string(",") + col.key;
    u += std::string(",") + col.unit;
    if (col.why_key != nullptr) t += std::string(",") + col.why_key, u += ",";
  }
  for (const IndicatorName& i : kIndicatorNames) t += std::string(",") + i.name, u += ",";
  t += ",m_below,m_above\n";
  if (s.units) t += for_locale(u + ",mm,mm\n", s.utf8);
  return t;
}

std::string csv_line(const Sheet& s, const Request& r, const Result& g) {
  std::string inputs;
  for (const std::string& n : s.inputs) inputs += (inputs.empty() ? "" : " ") + n;
  std::string t = std::string(series_key(r.series)) + "," + inputs;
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
  return t;
}

}  // namespace ratolin::format
