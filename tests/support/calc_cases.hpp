// Calculations through the program's screens and through ratolin-calc, for
// the tests that compare the two: every input variant under series A, B and
// a module of one's own, with the keys the user presses for each value.
#pragma once

#include <string>
#include <vector>

namespace ratolin::test {

enum Field { kM, kD, kDa, kDf, kZ };
inline const char* const kFieldNames[] = {"m", "D", "Da", "Df", "z"};
// The status line while the field is edited, UTF-8.
inline const char* const kFieldHelp[] = {"Modul ozubení [mm]", "Průměr roztečné kružnice [mm]",
                                         "Průměr hlavové kružnice [mm]", "Průměr patní kružnice [mm]",
                                         "Počet zubů [1]"};

// One value as it is entered: in the series' list by steps of + or -, or typed.
struct Entry {
  Field field;
  const char* keys;   // what the user presses in the field
  const char* value;  // what ratolin-calc is given
  std::string arg() const { return std::string(kFieldNames[field]) + "=" + value; }
};

struct Row {
  int variant;          // 1..7, in menu order
  Entry first, second;  // in the order the cursor reaches them
};

struct CalcSeries {
  const char* name;
  int item;  // in the series menu
  const char* option;
  std::vector<Row> rows;  // in menu order
};

// In a series the module is stepped from its start (A: 1, B: 0.055); one's
// own is typed over the 1 it starts at. Every other field starts at 0.
inline const std::vector<CalcSeries> kCalcSeries = {
    {"A", 1, "A",
     {{1, {kM, "+++", "2"}, {kZ, "\b20", "20"}},
      {2, {kM, "++++", "2.5"}, {kD, "\b45", "45"}},
      {3, {kM, "+++++", "3"}, {kDa, "\b66.6", "66,6"}},
      {4, {kM, "---", "0.5"}, {kDf, "\b12", "12"}},        // z = 26.5: a correction
      {5, {kD, "\b45", "45"}, {kZ, "\b20", "20"}},          // m = 2.25, out of series A
      {6, {kDa, "\b44.11", "44.11"}, {kZ, "\b20", "20"}},   // a worn gear: m = 2.005
      {7, {kDf, "\b35", "35"}, {kZ, "\b13", "13"}}}},
    {"B", 2, "B",
     {{1, {kM, "++++++++++++++++", "2.25"}, {kZ, "\b20", "20"}},
      {2, {kM, "+", "0.07"}, {kD, "\b0.175", "0.175"}},     // Df is -2.8e-17
      {3, {kM, "+++++++++++++", "1.125"}, {kDa, "\b30", "30"}},
      {4, {kM, "", "0.055"}, {kDf, "\b1.5", "1.5"}},
      {5, {kD, "\b45", "45"}, {kZ, "\b20", "20"}},          // 2.25 is in series B
      {6, {kDa, "\b100", "100"}, {kZ, "\b40", "40"}},
      {7, {kDf, "\b0.5", "0.5"}, {kZ, "\b3", "3"}}}},
    {"Own", 3, "own",
     {{1, {kM, "\b2.5", "2,5"}, {kZ, "\b20", "20"}},
      {2, {kM, "\b0.0002", "0.0002"}, {kD, "\b1", "1"}},    // a loss of precision
      {3, {kM, "\b1,23456", "1.23456"}, {kDa, "\b50", "50"}},  // a typed comma; stored rounded
      {4, {kM, "\b4", "4"}, {kDf, "\b5", "5"}},
      {5, {kD, "\b1000", "1000"}, {kZ, "\b1000", "1000"}},
      {6, {kDa, "\b0.001", "0.001"}, {kZ, "\b1", "1"}},
      {7, {kDf, "\b10", "10"}, {kZ, "\b2", "2"}}}},         // m = -20: meaningless
};

}  // namespace ratolin::test
