// The computing floor of ratolin-calc's tables: the csv of z = from..to
// teeth of one module (series A, z and m entered, x = 0) computed by the
// formulas written out plainly, each value once, and written as ratolin-calc
// writes it. What ratolin-calc spends above it is its own structure: the
// lookups, the verdicts, the columns. Only gears that can be made and
// measured: an empty text where a row is not such a gear.
#pragma once

#include <string>

namespace ratolin::bench {

std::string floor_table(int from, int to, double m);

}  // namespace ratolin::bench
