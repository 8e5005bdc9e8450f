// What ratolin-calc is asked to do: the command line read and checked by the
// gear form's own rules before anything is computed.
#pragma once

#include <string>
#include <vector>

#include "calc/rady.hpp"

namespace ratolin::cli {

enum class Format { text, report, csv, json };

// One input variable and its values in the order given (a range expanded).
struct Input {
  std::string name;  // as in the form: m, D, Da, Df, z
  std::vector<double> values;
};

struct Request {
  bool help = false, version = false;
  int series = kSeriesA;  // the series menu's item
  Format format = Format::text;
  std::string output;  // empty: standard output
  int variant = 0;     // 1..7
  Input inputs[2];     // in the order first named; each row is one pair
};

// Reads and checks the arguments (without the program name). Empty when the
// request stands; otherwise why not, in UTF-8, arguments shown safely.
// Needs the gear form set up.
std::string read_request(const std::vector<std::string>& args, Request& r);

}  // namespace ratolin::cli
