// A solved row as ratolin-calc's text format says it: a heading, the form's
// thirteen with what they are, the indicators and why they are lit, then the
// parts beyond the form from the column table; in the language spoken.
#pragma once

#include <string>

#include "format/sheet.hpp"
#include "gear/solve.hpp"

namespace ratolin::format {

// The row's block, in UTF-8 or in ASCII stand-ins as the sheet says.
std::string text_of(const Sheet& s, const Request& r, const Result& g);

// UTF-8 text in the locale's character set: as it is, or ASCII stand-ins.
std::string for_locale(const std::string& text, bool utf8);

}  // namespace ratolin::format
