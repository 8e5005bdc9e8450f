#include "cli/fields.hpp"

#include <limits>
#include <utility>

#include "cli/columns.hpp"
#include "lang/tr.hpp"

namespace ratolin::cli {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::vector<std::string> entered_names(const Command& c) {
  if (c.measured == Measured::span) return {"Wk", "k", "z"};
  if (c.measured == Measured::pins) return {"M", "dp", "z"};
  if (c.measured == Measured::several) {
    const Measurements& m = c.readings;
    std::vector<std::string> names;
    for (auto [given, name] : {std::pair{m.wk > 0, "Wk"}, std::pair{m.wk > 0, "k"}, std::pair{m.wk1 > 0, "Wk2"},
                               std::pair{m.mp > 0, "M"}, std::pair{m.mp > 0, "dp"}, std::pair{m.da > 0, "Da"},
                               std::pair{m.df > 0, "Df"}})
      if (given) names.emplace_back(name);
    names.emplace_back("z");
    return names;
  }
  return {c.inputs[0].name, c.inputs[1].name};
}

void visit_fields(const Command& c, const Result& g, FieldVisitor& v) {
  v.text("series", series_key(c.series));
  v.names("inputs", entered_names(c));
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

}  // namespace ratolin::cli
