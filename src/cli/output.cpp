#include "cli/output.hpp"

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "format/csv.hpp"
#include "format/json.hpp"
#include "format/text_format.hpp"
#include "lang/tr.hpp"
#include "platform/dos/clock.hpp"
#include "report_text/report_text.hpp"

namespace ratolin::cli {

namespace {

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

// The command goes no further than the row's request and the sheet: the
// formats take what the engine answered, and only bytes come back here.
Written write_rows(const Command& c, bool utf8, OutStream& out) {
  const format::Sheet sheet = sheet_of(c, utf8);
  const Format f = c.format;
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
    std::string t;
    switch (f) {
      case Format::text:
        t = (first ? "" : "\n") + format::text_of(sheet, r, g);
        break;
      case Format::report:
        t = (first ? "" : "\f") + report_text(r, g, now());
        break;
      case Format::csv:
        t = (first ? format::csv_header(sheet, g) : "") + format::csv_line(sheet, r, g);
        break;
      case Format::json:
        t = first ? "[\n" : ",\n";
        format::append_json_object(t, sheet, r, g);
        break;
      case Format::svg:
      case Format::dxf:
        break;  // drawn by write_drawing
    }
    out.write(t.data(), t.size());
    if (f == Format::report) out.flush();
    first = false;
    return !out.failed();  // nothing more would arrive
  });
  if (f == Format::json && !first) out.write("\n]\n", 3);
  return w;
}

std::string prepare_drawing(const Command& c, Drawing& d) {
  Request r = request_of(c, rows_of(c).at(0));
  if (!c.modules_found.empty()) r.module_found = c.modules_found[0];
  return make_drawing(solve(r), tr_utf8(series_name(c.series)), drawing_date(), d, c.grade, c.curves);
}

void write_drawing(const Command& c, const Drawing& d, OutStream& out) {
  const TextSink sink = [&](std::string_view piece) { return out.write(piece.data(), piece.size()); };
  if (c.format == Format::svg) write_svg(d, sink);
  else write_dxf(d, sink);
}

}  // namespace ratolin::cli
