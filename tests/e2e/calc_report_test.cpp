// ratolin-calc's report against the program's own: for every input variant
// under series A, B and a module of one's own, the real program in a
// pseudo-terminal saves its report, and ratolin-calc -f report for the same
// inputs gives the same bytes (the date line aside, which both must have).
#include <gtest/gtest.h>

#include <iterator>
#include <regex>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

const char* const kHelp[] = {"Modul ozubení [mm]", "Průměr roztečné kružnice [mm]", "Průměr hlavové kružnice [mm]",
                             "Průměr patní kružnice [mm]", "Počet zubů [1]"};
enum Field { kM, kD, kDa, kDf, kZ };

// One value as it is entered: in the series' list by steps of + or -, or typed.
struct Entry {
  Field field;
  const char* keys;   // what the user presses in the field
  const char* value;  // what ratolin-calc is given
};

struct Row {
  int variant;  // 1..7, in menu order
  Entry first, second;  // in the order the cursor reaches them
};

struct Series {
  const char* name;
  int item;  // in the series menu
  const char* option;
  std::vector<Row> rows;
};

const char* const kNames[] = {"m", "D", "Da", "Df", "z"};

std::string undated(const std::string& report) {
  static const std::regex date("Datum porizeni: \\d{1,2}\\.\\d{1,2}\\.\\d{4}  Cas porizeni: [ 12]\\d:[0-5]\\d:[0-5]\\d");
  auto found = std::distance(std::sregex_iterator(report.begin(), report.end(), date), std::sregex_iterator());
  return found == 1 ? std::regex_replace(report, date, "<date>") : "no single date line in:\n" + report;
}

bool leads_to(PtyProgram& p, std::string_view keys, std::string_view shows) {
  p.send(keys);
  return p.wait_text(shows, kPatience);
}

class SameReport : public ::testing::TestWithParam<Series> {};

TEST_P(SameReport, ForEveryVariant) {
  const Series& series = GetParam();
  TempDir dir;
  PtyOptions o;
  o.cwd = dir.path().string();
  PtyProgram p(ratolin(), o);
  VtScreen& s = p.screen();
  ASSERT_TRUE(p.wait_text(kMainMenu, kPatience)) << s.dump();
  ASSERT_TRUE(leads_to(p, "\r", "Modul řady A")) << s.dump();
  std::string down;
  for (int i = 1; i < series.item; ++i) down += "\x1b[B";
  ASSERT_TRUE(leads_to(p, down + "\r", "Df, z")) << s.dump();

  int at = 1;  // the variant menu keeps the item chosen last
  for (const Row& row : series.rows) {
    SCOPED_TRACE(std::string(kNames[row.first.field]) + "=" + row.first.value + " " + kNames[row.second.field] + "=" +
                 row.second.value);
    std::string keys;
    for (; at < row.variant; ++at) keys += "\x1b[B";
    ASSERT_TRUE(leads_to(p, keys + "\r", kHelp[row.first.field])) << s.dump();
    ASSERT_TRUE(leads_to(p, std::string(row.first.keys) + "\t", kHelp[row.second.field])) << s.dump();
    p.send(row.second.keys);
    ASSERT_TRUE(leads_to(p, "\x1b[21~", "Uložení vypočítaných hodnot do souboru")) << s.dump();
    std::string name = "r" + std::to_string(row.variant) + ".txt";
    ASSERT_TRUE(leads_to(p, "\r", "Zadej jméno souboru:")) << s.dump();
    ASSERT_TRUE(leads_to(p, name + "\r", "Soubor uložen!")) << s.dump();
    ASSERT_TRUE(leads_to(p, " ", kHelp[row.second.field])) << s.dump();
    ASSERT_TRUE(leads_to(p, "\x1b", "Df, z")) << s.dump();

    Outcome calc = run({RATOLIN_CALC, "-s", series.option, std::string(kNames[row.first.field]) + "=" + row.first.value,
                        std::string(kNames[row.second.field]) + "=" + row.second.value, "-f", "report"});
    bool meaningless = calc.out.find("Nesmyslny vysledek") != std::string::npos;
    EXPECT_TRUE(exited_with(calc.status, meaningless ? 1 : 0)) << calc.err;
    EXPECT_EQ(calc.err, "");
    EXPECT_EQ(undated(calc.out), undated(read_bytes(dir / name)));
  }
  ASSERT_TRUE(leads_to(p, "\x1b", "Modul řady A")) << s.dump();
  ASSERT_TRUE(leads_to(p, "\x1b", kMainMenu)) << s.dump();
  p.send("\x1b");
  EXPECT_TRUE(exited_with(p.wait_exit(kPatience), 0)) << s.dump();
}

// In a series the module is stepped from its start (A: 1, B: 0.055); one's
// own is typed over the 1 it starts at. Every other field starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Calculations, SameReport,
    ::testing::Values(
        Series{"A", 1, "A",
               {{1, {kM, "+++", "2"}, {kZ, "\b20", "20"}},
                {2, {kM, "++++", "2.5"}, {kD, "\b45", "45"}},
                {3, {kM, "+++++", "3"}, {kDa, "\b66.6", "66,6"}},
                {4, {kM, "---", "0.5"}, {kDf, "\b12", "12"}},                  // z = 26.5: a correction
                {5, {kD, "\b45", "45"}, {kZ, "\b20", "20"}},                    // m = 2.25, out of series A
                {6, {kDa, "\b44.11", "44.11"}, {kZ, "\b20", "20"}},             // a worn gear: m = 2.005
                {7, {kDf, "\b35", "35"}, {kZ, "\b13", "13"}}}},
        Series{"B", 2, "B",
               {{1, {kM, "++++++++++++++++", "2.25"}, {kZ, "\b20", "20"}},
                {2, {kM, "+", "0.07"}, {kD, "\b0.175", "0.175"}},               // Df is -2.8e-17
                {3, {kM, "+++++++++++++", "1.125"}, {kDa, "\b30", "30"}},
                {4, {kM, "", "0.055"}, {kDf, "\b1.5", "1.5"}},
                {5, {kD, "\b45", "45"}, {kZ, "\b20", "20"}},                    // 2.25 is in series B
                {6, {kDa, "\b100", "100"}, {kZ, "\b40", "40"}},
                {7, {kDf, "\b0.5", "0.5"}, {kZ, "\b3", "3"}}}},
        Series{"Own", 3, "own",
               {{1, {kM, "\b2.5", "2,5"}, {kZ, "\b20", "20"}},
                {2, {kM, "\b0.0002", "0.0002"}, {kD, "\b1", "1"}},              // a loss of precision
                {3, {kM, "\b1.23456", "1.23456"}, {kDa, "\b50", "50"}},         // stored rounded
                {4, {kM, "\b4", "4"}, {kDf, "\b5", "5"}},
                {5, {kD, "\b1000", "1000"}, {kZ, "\b1000", "1000"}},
                {6, {kDa, "\b0.001", "0.001"}, {kZ, "\b1", "1"}},
                {7, {kDf, "\b10", "10"}, {kZ, "\b2", "2"}}}}),                  // m = -20: meaningless
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ratolin::test
