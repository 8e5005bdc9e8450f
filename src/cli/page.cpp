#include "cli/page.hpp"

#include <utility>

#include "cli/command.hpp"
#include "cli/output.hpp"
#include "drawing/picture.hpp"
#include "format/columns.hpp"
#include "format/json.hpp"
#include "gear/numbers.hpp"
#include "lang/tr.hpp"

namespace ratolin::cli {

namespace {

void append_key(std::string& s, const char* key, std::string_view value) {
  s += '"';
  s += key;
  s += "\":";
  format::append_json_string(s, value);
}

}  // namespace

std::string catalogue() {
  std::string s = "{";
  append_key(s, "version", RATOLIN_VERSION);
  s += ",\"arguments\":[";
  bool first = true;
  for (const std::string& n : argument_names()) {
    if (!std::exchange(first, false)) s += ",";
    format::append_json_string(s, n);
  }
  s += "],\"options\":[";
  first = true;
  for (const LongOption& o : computing_options()) {
    s += std::exchange(first, false) ? "{" : ",{";
    append_key(s, "name", o.name);
    s += o.value ? ",\"value\":true}" : ",\"value\":false}";
  }
  s += "],\"columns\":[";
  first = true;
  for (const format::Column& c : format::columns()) {
    s += first ? "{" : ",{";
    first = false;
    append_key(s, "key", c.key);
    s += ",";
    append_key(s, "caption", tr_utf8(c.caption));
    s += ",";
    append_key(s, "unit", c.unit);
    s += ",";
    append_key(s, "part", format::part_key(c.part));
    s += "}";
  }
  s += "],\"indicators\":[";
  for (std::size_t i = 0; i < kIndicators; ++i) {
    s += i == 0 ? "{" : ",{";
    append_key(s, "name", kIndicatorNames[i].name);
    s += ",";
    append_key(s, "caption", tr_utf8(kIndicatorNames[i].caption));
    s += "}";
  }
  s += "],\"series\":[";
  for (Series k : {Series::a, Series::b, Series::own}) {
    s += k == Series::a ? "{" : ",{";
    append_key(s, "key", series_key(k));
    s += ",";
    append_key(s, "name", tr_utf8(series_name(k)));
    s += ",\"values\":[";
    first = true;
    for (double v : series_values(k)) {
      if (!std::exchange(first, false)) s += ",";
      append_shortest(s, v);
    }
    s += "]}";
  }
  s += "],\"variants\":[";
  for (const Variant& v : kVariantInputs) {
    s += &v == kVariantInputs.data() ? "{" : ",{";
    append_key(s, "text", v.text);
    s += ",";
    append_key(s, "first", name_of(v.first));
    s += ",";
    append_key(s, "second", name_of(v.second));
    s += "}";
  }
  return s + "]}";
}

Answer picture(const std::vector<std::string>& args) {
  Answer a;
  std::vector<std::string> with_format = args;
  with_format.insert(with_format.end(), {"-f", "svg"});
  Command c;
  Drawing d;
  std::string why = read_command(with_format, c);
  if (why.empty() && (c.help || c.version || !c.output.empty())) why = "Kreslí se jen kolo: bez -h, --version a -o";
  c.curves = CurveForm::lines;  // the page draws its own picture of the points
  if (why.empty()) why = prepare_drawing(c, d);
  if (!why.empty()) {
    a.code = kExitRefused;
    a.said = tr_said(why);
    return a;
  }
  a.out = picture_json(d);
  return a;
}

}  // namespace ratolin::cli
