#include "format/text_format.hpp"

#include <cmath>
#include <string_view>

#include "format/columns.hpp"
#include "gear/numbers.hpp"
#include "gear/series.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"
#include "platform/pc/translit.hpp"

namespace ratolin::format {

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
std::string readings_named(const Request& r) {
  const Measurements& m = r.readings;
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

std::string header(const Request& r) {
  const char* series = tr_utf8(series_name(r.series));
  if (r.measured == Measured::span)
    return worded(tr_utf8("%s, modul z rozměru přes zuby %s"), {series, span_name(r.k)}) + "\n";
  if (r.measured == Measured::pins)
    return worded(r.beta ? tr_utf8("%s, modul z rozměru přes kuličky M") : tr_utf8("%s, modul z rozměru přes válečky M"),
                  {series}) +
           "\n";
  if (r.measured == Measured::several)
    return worded(tr_utf8("%s, kolo určené z měření %s"), {series, readings_named(r)}) + "\n";
  return worded(tr_utf8("%s, varianta %s"), {series, kVariantInputs[r.variant - 1].text}) + "\n";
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

std::string text_label(const Column& col, const Sheet& s, const Request& r, const Result& g) {
  std::string label = tr_utf8(col.caption);
  for (std::size_t at = label.find('#'); at != std::string::npos; at = label.find('#', at))
    label.replace(at, 1, std::to_string(spanned_of(col, g)));
  if (*col.unit != '\0') label.append(" [").append(col.unit).append("]");
  if (col.part == Part::form && r.measured != Measured::none && std::string_view(col.key) == "m")
    return r.measured == Measured::span      ? worded(tr_utf8("%s, určeno z %s"), {label, span_name(r.k)})
           : r.measured == Measured::several ? worded(tr_utf8("%s, určeno z měření"), {label})
                                             : worded(tr_utf8("%s, určeno z M"), {label});
  if (col.given(s, r, g)) label = worded(tr_utf8("%s, zadáno"), {label});
  if (col.note != nullptr) label += tr_said(col.note(r, g));
  return label;
}

// A yes-or-no or text column in the text: name, what it is, the text.
std::string text_line(const Column& col, std::size_t width, const Sheet& s, const Request& r, const Result& g) {
  std::string v = col.flag != nullptr ? (col.flag(g) ? tr_utf8("ano") : tr_utf8("ne")) : column_text(col, g);
  if (v.empty()) v = "-";
  std::string name = col.key;
  return std::string(name.size() < width ? width - name.size() : 0, ' ') + name + ": " + text_label(col, s, r, g) +
         ": " + v + "\n";
}

}  // namespace

std::string text_of(const Sheet& s, const Request& r, const Result& g) {
  std::string t;
  t.reserve(4096);
  t += header(r);
  for (const Column& col : columns())
    if (col.part == Part::form) t += line(col.key, 4, shown_number(col.value(g)), text_label(col, s, r, g));
  std::string lit;
  for (std::size_t i = 0; i < kIndicators; ++i)
    if (g.lit[i]) lit += (lit.empty() ? "" : ", ") + std::string(tr_utf8(kIndicatorNames[i].caption));
  t += worded(tr_utf8("Hlášení: %s"), {lit.empty() ? tr_utf8("žádné") : lit}) + "\n";
  if (g.below || g.above)
    t += worded(tr_utf8("Nejbližší moduly řady %s: %s a %s"),
                  {series_key(r.series), g.below ? shown_number(*g.below) : tr_utf8("(menší není)"),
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
    if (col.flag != nullptr || col.text != nullptr) t += text_line(col, width, s, r, g);
    else t += line(text_name(col, g), width, text_value(col.value(g), col.rounding), text_label(col, s, r, g));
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
  return for_locale(t, s.utf8);
}

std::string for_locale(const std::string& text, bool utf8) { return utf8 ? text : to_ascii(text); }

}  // namespace ratolin::format
