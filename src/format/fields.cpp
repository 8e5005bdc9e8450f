#include "format/fields.hpp"

#include <limits>

#include "format/columns.hpp"
#include "gear/series.hpp"
#include "lang/tr.hpp"

namespace ratolin::format {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void visit_fields(const Sheet& s, const Request& r, const Result& g, FieldVisitor& v) {
  v.text("series", series_key(r.series));
  v.names("inputs", s.inputs);
  for (const Column& col : columns()) {
    if (!has_column(g, col)) continue;
    if (col.flag != nullptr) {
      v.flag(col.key, col.flag(g));
    } else if (col.text != nullptr) {
      // An empty text is none, as a number that does not exist.
      if (std::string t = column_text(col, g); t.empty()) v.number(col.key, kNone);
      else v.text(col.key, t);
    } else {
      v.number(col.key, col.value(g));
      if (col.why_key != nullptr) v.reason(col.why_key, missing_why(col, g));
    }
  }
  for (std::size_t i = 0; i < kIndicators; ++i) v.flag(kIndicatorNames[i].name, g.lit[i]);
  std::vector<Finding> said = g.findings;
  for (Finding& f : said) f.text = tr_said(f.text);
  v.findings("findings", said);
  v.number("m_below", g.below ? *g.below : kNone);
  v.number("m_above", g.above ? *g.above : kNone);
}

}  // namespace ratolin::format
