// The engine's answers as Python values: a row's fields as ratolin-calc's
// json has them, and a solved gear kept for its outline and drawings.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "cli/command.hpp"
#include "gear/solve.hpp"

namespace ratolin::python {

// ValueError with what the reader, the engine or a drawing said (Czech), in
// the language spoken.
[[noreturn]] void refuse(const std::string& why);

// The command ratolin-calc's reader makes of the arguments; ValueError with
// its reason when it refuses them. Call with the GIL held: the reader scans
// with getopt, whose state is the process's.
cli::Command command_of(const std::vector<std::string>& args);

// What the engine says of the row, by indicator key: the lit ones, each
// with the reasons said (the same lines the text format gives), in the
// language spoken.
pybind11::dict reasons_of(const Result& g);

// One gear of ratolin.gear().
struct SolvedGear {
  cli::Command command;  // of its one row
  Result result;
  pybind11::dict fields;
};

SolvedGear solve_one(const cli::Command& c);

// The rows of a command, solved with the GIL released, as dicts; ValueError
// with the engine's reason at the first row it refuses.
pybind11::list solve_table(const cli::Command& c);

}  // namespace ratolin::python
