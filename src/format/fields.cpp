#include "format/fields.hpp"

#include <limits>

#include "format/columns.hpp"
#include "gear/series.hpp"
#include "lang/tr.hpp"

namespace ratolin::format {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// One walk for a solved row and for every field: with no row (g null) each
// field is visited, with a stand-in value.
void walk_fields(const Sheet* s, const Request* r, const Result* g, FieldVisitor& v) {
  v.text("series", g != nullptr ? series_key(r->series) : "");
  v.names("inputs", g != nullptr ? s->inputs : std::vector<std::string>{});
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

void visit_fields(const Sheet& s, const Request& r, const Result& g, FieldVisitor& v) { walk_fields(&s, &r, &g, v); }

void visit_every_field(FieldVisitor& v) { walk_fields(nullptr, nullptr, nullptr, v); }

}  // namespace ratolin::format
