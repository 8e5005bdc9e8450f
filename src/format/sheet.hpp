// What the writers of a command's rows need of the command beyond each
// row's request and result. Made once, before the first row is solved, so
// a row goes down from the reader through the engine to the writers and the
// command never follows it.
#pragma once

#include <string>
#include <vector>

namespace ratolin::format {

struct Sheet {
  // The names the rows were entered by, in the order given: the variant's
  // two, Wk k z or M dp z, or what was measured and z.
  std::vector<std::string> inputs;
  // Typed, so the text marks them ", zadáno" in every row of the list (a
  // shift of 0 given alone is the default, not an input).
  bool shift_given = false, mate_shift_given = false, hand_given = false;
  bool utf8 = true;    // the text and csv's units in UTF-8, else in ASCII stand-ins
  bool units = false;  // csv: a second header row, the columns' units
};

}  // namespace ratolin::format
