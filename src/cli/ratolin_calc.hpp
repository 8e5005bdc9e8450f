// ratolin-calc: the gear calculation of the program from the command line.
#pragma once

#include <string>
#include <vector>

namespace ratolin::cli {

inline constexpr int kExitDone = 0;        // every row computed
inline constexpr int kExitMeaningless = 1;  // some row's result is "Nesmyslný výsledek"
inline constexpr int kExitRefused = 2;      // bad usage, a refused input, or no output written

// The whole program over its arguments (without the program name), in the
// language spoken (lang/tr.hpp); refused_language: what RATOLIN_LANG asked
// for when it names no language of the program's, which refuses the run.
int ratolin_calc(const std::vector<std::string>& args, const std::string& refused_language = {});

// The same run held in memory, for a surface without files or a terminal
// (the workshop page): what the program writes on standard output (UTF-8
// text; the report with CR LF, as saved), what it says on standard error
// (without its name), and its exit code, in the language spoken. -o is
// refused: nothing is written.
struct Answer {
  int code = kExitDone;
  std::string out;
  std::string said;
};
Answer answer(const std::vector<std::string>& args);

}  // namespace ratolin::cli
