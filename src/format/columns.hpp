// The quantities ratolin-calc writes, one row each: the text, csv and json
// are all written from this table, so a new quantity is a new row.
#pragma once

#include <span>
#include <string>

#include "format/sheet.hpp"
#include "gear/solve.hpp"

namespace ratolin::format {

// Where a quantity stands: among the form's thirteen, the checks of the
// gear beyond them, a helical gear's (only with beta), the pair's (only
// with a mate, its helical ones with beta too), the rack's (only with the
// rack as the mate); and, only where they were asked for, the limits of the
// gear's and the mate's allowances, the pair's backlash, the gear identified
// from its measurements, and the figures of the milling machine.
enum class Part {
  form, checks, helix, pair, pair_helix, rack, rack_helix,
  allowances, mate_allowances, backlash, identification, machining
};
// Its name for a reader of the table (the workshop page): form, checks,
// helix, pair (its helical ones too), rack (its helical ones too), …
const char* part_key(Part p);

// How the text rounds a value to its four decimals: a bound of a range
// inwards, so that the value shown lies inside the range.
enum class Rounding { nearest, up, down };

struct Column {
  const char* key;      // in json and csv; the name in the text, where "Wk" is named after k
  const char* caption;  // Czech, translated where shown; "#" stands for k
  const char* unit;
  Part part;
  double (*value)(const Result&);
  // Marked ", zadáno" in the text.
  bool (*given)(const Sheet&, const Request&, const Result&);
  // In place of a number, a yes or no, or a text (empty: none); value then
  // gives 1 or 0, or NaN.
  bool (*flag)(const Result&) = nullptr;
  std::string (*text)(const Result&) = nullptr;
  // The k that "#" in the caption stands for, where not the gear's own.
  int (*spanned)(const Result&) = nullptr;
  // Why there is no value, where there may be none: in the text a line
  // under its dash, in csv and json under its own key (a measurement's).
  std::string (*why)(const Result&) = nullptr;
  const char* why_key = nullptr;
  // Said after the caption in the text (a pair's tips as they are).
  const char* (*note)(const Request&, const Result&) = nullptr;
  Rounding rounding = Rounding::nearest;
};

// Every column in the order written.
std::span<const Column> columns();

// The columns a result has: the pair's only with a mate, the others only
// where they were asked for.
bool has_column(const Result& g, const Column& c);

// Why the column has no value for g, in the language spoken; empty where it
// has one.
std::string missing_why(const Column& c, const Result& g);

// The text's heading above a part beyond the form's (Czech).
const char* part_heading(Part p);

// A text column's value in the language spoken.
std::string column_text(const Column& c, const Result& g);

}  // namespace ratolin::format
