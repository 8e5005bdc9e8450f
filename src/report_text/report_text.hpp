// The calculation report's text: what the program's report says of a gear,
// whoever writes it (the save and print dialogs from the form, ratolin-calc
// from a solved gear), in the language spoken. Plain ASCII, "\n" line ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "gear/solve.hpp"

namespace ratolin {

inline constexpr int kValueTextSize = 100;

// x as the report shows it (gear/numbers.hpp: report_number), in one static
// buffer that the next call overwrites.
const char* formathodnota(double x);

// When the report was made, as the clock gave it.
struct ReportMoment {
  int day, month, year;  // year with four digits
  int hour, minute, second;
};

// One value of the report: the variable's name, its value, and whether it
// was entered or computed.
struct ReportValue {
  std::string_view name;
  double value;
  bool entered;
};

// The report of values in their order and of the lit indicators' ASCII
// captions in theirs, then the sections beyond the form (beyond_text) when
// there are any.
std::string report_text(std::span<const ReportValue> values, std::span<const std::string_view> lit,
                        const ReportMoment& when, std::string_view beyond = {});
// The report of a solved request: the thirteen, its lit indicators and what
// it asked beyond the form.
std::string report_text(const Request& r, const Result& g, const ReportMoment& when);

// The report's sections beyond the form, in its style: the shift and the
// inspection dimensions, the mate and the mesh, the reasons of the
// indicators. Empty when the request asks nothing beyond the form
// (asks_beyond_form), so that the report is the program's own.
std::string beyond_text(const Request& r, const Result& g);

}  // namespace ratolin
