// Solved rows as csv: one header from the column table, one line a row; an
// empty cell where a value beyond the form cannot be had, its reason under
// its own key.
#pragma once

#include <string>

#include "format/sheet.hpp"
#include "gear/solve.hpp"

namespace ratolin::format {

// The keys of the columns the first row has; with the sheet's units, a
// second row of the columns' units.
std::string csv_header(const Sheet& s, const Result& g);
std::string csv_line(const Sheet& s, const Request& r, const Result& g);

}  // namespace ratolin::format
