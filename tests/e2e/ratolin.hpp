// The real program in a pseudo-terminal: how it is started, what its screens
// show, and how the terminal must look once it has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/command.hpp"
#include "support/tempdir.hpp"
#include "pty.hpp"

namespace ratolin::test {

// Waits are generous: the suite runs in parallel, and under the sanitizers.
constexpr int kPatience = 15000;

// The main menu as it first shows: its status line.
inline constexpr const char* kMainMenu = "Výpočet ozubení dle Vámi zvolené varianty vstupních dat";
inline constexpr const char* kStartUp = "Ratolin v. 1.16f - program pro vypocet ozubeni";

// The program's command line: the built binary, or another, and the arguments;
// by default the quickest start, without palette fades and key waits.
std::vector<std::string> ratolin(std::vector<std::string> args = {"-novga", "-nowaits"},
                                 const std::string& binary = RATOLIN_BINARY);

// A directory of the test's own with a copy of the program and the data files
// named; with PATH cleared the program finds nothing else.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::vector<std::string>& data_files);
  std::string binary() const { return dir_ / "ratolin"; }
  std::string dir() const { return dir_.path().string(); }

 private:
  test::TempDir dir_;
};

// The terminal as a shell expects it back: cooked, signals on, cursor shown, plain pen.
void expect_restored(PtyProgram& p, const std::string& how);

// The report of series A, z = 20 and m = 2, its date line as "<date>".
extern const std::string kReportZ20M2;
// The report with its date line, which must be there once, as "<date>".
std::string undated(const std::string& report);

// Cells x1 to x2 of row y as UTF-8, blanks kept.
std::string cells(const VtScreen& screen, int y, int x1, int x2);

}  // namespace ratolin::test
