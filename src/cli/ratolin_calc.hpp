// ratolin-calc: the gear calculation of the program from the command line.
#pragma once

#include <string>
#include <vector>

namespace ratolin::cli {

inline constexpr int kExitDone = 0;        // every row computed
inline constexpr int kExitMeaningless = 1;  // some row's result is "Nesmyslný výsledek"
inline constexpr int kExitRefused = 2;      // bad usage, a refused input, or no output written

// The whole program over its arguments (without the program name).
int ratolin_calc(const std::vector<std::string>& args);

}  // namespace ratolin::cli
