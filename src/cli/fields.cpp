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

namespace {

// One walk for a solved row and for every field: with no row (g null) each
// field is visited, with a stand-in value.
void walk_fields(const Command* c, const Result* g, FieldVisitor& v) {
  v.text("series", g != nullptr ? series_key(c->series) : "");
  v.names("inputs", g != nullptr ? entered_names(*c) : std::vector<std::string>{});
  for (const Column& col : columns()) {
    if (g != nullptr && !has_column(*g, col)) continue;
    if (col.flag != nullptr) {
      v.flag(col.key, g != nullptr && col.flag(*g));
    } else if (col.text != nullptr) {
      // An empty text is none, as a number that does not exist.
      if (g == nullptr) v.text(col.key, {});
      else if (std::string t = column_text(col, *g); t.empty()) v.number(col.key, kNone);
      else v.text(col.key, t);
    } else {
      v.number(col.key, g != nullptr ? col.value(*g) : kNone);
      if (col.why_key != nullptr) v.reason(col.why_key, g != nullptr ? missing_why(col, *g) : std::string());
    }
  }
  for (std::size_t i = 0; i < kIndicators; ++i) v.flag(kIndicatorNames[i].name, g != nullptr && g->lit[i]);
  std::vector<Finding> said = g != nullptr ? g->findings : std::vector<Finding>{};
  for (Finding& f : said) f.text = tr_said(f.text);
  v.findings("findings", said);
  v.number("m_below", g != nullptr && g->below ? *g->below : kNone);
  v.number("m_above", g != nullptr && g->above ? *g->above : kNone);
}

}  // namespace

void visit_fields(const Command& c, const Result& g, FieldVisitor& v) { walk_fields(&c, &g, v); }

void visit_every_field(FieldVisitor& v) { walk_fields(nullptr, nullptr, v); }

}  // namespace ratolin::cli
