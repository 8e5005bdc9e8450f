#include "report_text/report_text.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "gear/constants.hpp"
#include "gear/numbers.hpp"
#include "lang/tr.hpp"
#include "platform/pc/text.hpp"
#include "platform/pc/translit.hpp"

namespace ratolin {

namespace {

void add_value(std::string& t, const ReportValue& v) {
  // Beyond the form a value may be missing (a pin that cannot touch).
  t.append(v.name).append(": ").append(std::isfinite(v.value) ? report_number(v.value) : "-").append("\t\t");
}

// The values as the form's part lists them: the entered ones on one line,
// the computed ones three to a line.
void add_values(std::string& t, std::span<const ReportValue> values) {
  t.append(tr_utf8("Zadane parametry:")).append("\n");
  for (const ReportValue& v : values)
    if (v.entered) add_value(t, v);

  t.append("\n\n").append(tr_utf8("Vypoctene parametry:")).append("\n");
  int computed = 0;
  for (const ReportValue& v : values) {
    if (v.entered) continue;
    if (computed > 0 && computed % 3 == 0) t += "\n";
    add_value(t, v);
    ++computed;
  }
}

}  // namespace

const char* formathodnota(double x) {
  static char text[kValueTextSize];
  copy_text(text, report_number(x).c_str());
  return text;
}

std::string report_text(std::span<const ReportValue> values, std::span<const std::string_view> lit,
                        const ReportMoment& when, std::string_view beyond) {
  std::string t = std::string(tr_utf8("Protokol o vypoctu ozubeneho kola:")) + "\n\n";
  char date[128];
  std::snprintf(date, sizeof date, tr_utf8("Datum porizeni: %d.%d.%d  Cas porizeni: %2d:%02d:%02d"), when.day,
                when.month, when.year, when.hour, when.minute, when.second);
  t.append(date).append("\n\n");

  add_values(t, values);

  t.append("\n\n").append(tr_utf8("Chybova hlaseni:")).append("\n");
  for (std::string_view caption : lit) t.append(tr_utf8(std::string(caption).c_str())).append("\n");

  t += beyond;
  t.append("\n\n").append(tr_utf8("Konec protokolu")).append("\n");
  return t;
}

std::string report_text(const Request& r, const Result& g, const ReportMoment& when) {
  std::vector<ReportValue> values;
  for (std::size_t i = 0; i < kQuantities; ++i) values.push_back({kQuantityNames[i].name, g.values[i], g.entered[i]});
  // The program's report says what its form says: the DOS form's own
  // indicators, or the whole judgement once its window asked for more.
  std::vector<std::string_view> lit;
  for (std::size_t i = 0; i < kIndicators; ++i)
    if ((asks_beyond_form(r) ? g.lit : g.form_lit)[i]) lit.emplace_back(kIndicatorNames[i].ascii);
  return report_text(values, lit, when, beyond_text(r, g));
}

std::string beyond_text(const Request& r, const Result& g) {
  if (!asks_beyond_form(r)) return {};
  // An input beyond the form is listed where it was given; the pin's
  // diameter is the rule's otherwise.
  const AllowedInspection a = limits_shown(g);
  std::vector<ReportValue> v;
  auto input = [&](const char* name, double value) {
    if (value != 0) v.push_back({name, value, true});
  };
  input("x", r.x);
  const Limits as = r.as.value_or(Limits{}), as2 = r.as2.value_or(Limits{}), aa = r.aa.value_or(Limits{});
  input("As_ne", as.upper);
  input("As_ni", as.lower);
  v.insert(v.end(), {{"x_min", g.least_x, false},
                     {"db", g.inspection.db, false},
                     {"s", g.inspection.s, false},
                     {"sa", g.inspection.sa, false},
                     {"k", static_cast<double>(g.inspection.k), false},
                     {"Wk", g.inspection.wk, false},
                     {"Wk_max", a.wk.upper, false},
                     {"Wk_min", a.wk.lower, false},
                     {"dp", g.inspection.dp, r.dp != 0},
                     {"M", g.inspection.mp, false},
                     {"M_max", a.mp.upper, false},
                     {"M_min", a.mp.lower, false}});
  std::string t = std::string("\n\n") + tr_utf8("Korekce a kontrolni rozmery:") + "\n";
  add_values(t, v);

  if (g.mate) {
    const Mate& m = *g.mate;
    v.clear();
    input("z2", r.z2);
    input("x2", r.x2);
    input("As2_ne", as2.upper);
    input("As2_ni", as2.lower);
    input("Aa_e", aa.upper);
    input("Aa_i", aa.lower);
    const Backlash b = backlash_shown(g);
    v.insert(v.end(), {{"a", m.mesh.a, false},
                       {"aw", m.mesh.aw, false},
                       {"alfa_w", m.mesh.alpha_w * 180.0 / kPi, false},  // as ratolin-calc turns it
                       {"i", m.mesh.i, false},
                       {"eps_a", m.mesh.eps_a, false},
                       {"c1", m.mesh.c1, false},
                       {"c2", m.mesh.c2, false},
                       {"jt_min", b.jt_least, false},
                       {"jt_max", b.jt_greatest, false},
                       {"jn_min", b.jn_least, false},
                       {"jn_max", b.jn_greatest, false}});
    t.append("\n\n").append(tr_utf8("Protikolo a soukoli:")).append("\n");
    add_values(t, v);
  }

  if (!g.findings.empty()) {
    t.append("\n\n").append(tr_utf8("Duvody hlaseni:")).append("\n");
    for (const Finding& f : g.findings) t.append(to_ascii(tr_said(f.text))).append("\n");
  }
  return t;
}

}  // namespace ratolin
