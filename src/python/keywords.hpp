// The keywords of ratolin.gear and ratolin.table as ratolin-calc's
// arguments, so that ratolin-calc's own reader checks them: every input,
// option and message it has, the module has the same.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace ratolin::python {

// series="A"|"B"|"own" as -s; machine=True as --machine, plates= and
// change_gears= as theirs (a list as its items with commas); each other
// keyword NAME as NAME=VALUE, one for each value when lists are taken (a
// list, tuple, range or any iterable but a string). A value is a number or
// the text a user types; None is a keyword not given. TypeError for a value
// that is neither.
std::vector<std::string> arguments_of(const pybind11::kwargs& kw, bool lists);

// A number as a user types it: the shortest decimal, without an exponent,
// that reads back as the same double.
std::string typed_number(double v);

}  // namespace ratolin::python
