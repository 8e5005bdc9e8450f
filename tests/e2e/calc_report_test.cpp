// ratolin-calc's report against the program's own: for every input variant
// under series A, B and a module of one's own, the real program in a
// pseudo-terminal saves its report, and ratolin-calc -f report for the same
// inputs gives the same bytes (the date line aside, which both must have).
#include <gtest/gtest.h>

#include <iterator>
#include <regex>

#include "ratolin.hpp"
#include "support/calc_cases.hpp"

namespace ratolin::test {
namespace {

const std::regex kDate("Datum porizeni: (\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})  Cas porizeni: ([ 12]\\d):([0-5]\\d):([0-5]\\d)");

std::string undated(const std::string& report) {
  auto found = std::distance(std::sregex_iterator(report.begin(), report.end(), kDate), std::sregex_iterator());
  return found == 1 ? std::regex_replace(report, kDate, "<date>") : "no single date line in:\n" + report;
}

// The moment of the date line, in seconds of its day (-1 without one); the
// day itself must be the same.
long moment(const std::string& report, std::string* day) {
  std::smatch m;
  if (!std::regex_search(report, m, kDate)) return -1;
  *day = m[1].str() + "." + m[2].str() + "." + m[3].str();
  return std::stol(m[4].str()) * 3600 + std::stol(m[5].str()) * 60 + std::stol(m[6].str());
}

bool leads_to(PtyProgram& p, std::string_view keys, std::string_view shows) {
  p.send(keys);
  return p.wait_text(shows, kPatience);
}

class SameReport : public ::testing::TestWithParam<CalcSeries> {};

TEST_P(SameReport, ForEveryVariant) {
  const CalcSeries& series = GetParam();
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
    SCOPED_TRACE(row.first.arg() + " " + row.second.arg());
    std::string keys;
    for (; at < row.variant; ++at) keys += "\x1b[B";
    ASSERT_TRUE(leads_to(p, keys + "\r", kFieldHelp[row.first.field])) << s.dump();
    ASSERT_TRUE(leads_to(p, std::string(row.first.keys) + "\t", kFieldHelp[row.second.field])) << s.dump();
    p.send(row.second.keys);
    ASSERT_TRUE(leads_to(p, "\x1b[21~", "Uložení vypočítaných hodnot do souboru")) << s.dump();
    std::string name = "r" + std::to_string(row.variant) + ".txt";
    ASSERT_TRUE(leads_to(p, "\r", "Zadej jméno souboru:")) << s.dump();
    ASSERT_TRUE(leads_to(p, name + "\r", "Soubor uložen!")) << s.dump();
    ASSERT_TRUE(leads_to(p, " ", kFieldHelp[row.second.field])) << s.dump();
    ASSERT_TRUE(leads_to(p, "\x1b", "Df, z")) << s.dump();

    Outcome calc = run({RATOLIN_CALC, "-s", series.option, row.first.arg(), row.second.arg(), "-f", "report"});
    bool meaningless = calc.out.find("Nesmyslny vysledek") != std::string::npos;
    EXPECT_TRUE(exited_with(calc.status, meaningless ? 1 : 0)) << calc.err;
    EXPECT_EQ(calc.err, "");
    std::string saved = read_bytes(dir / name);
    EXPECT_EQ(undated(calc.out), undated(saved));
    // The two were made seconds apart, the one after the other.
    std::string calc_day, saved_day;
    long calc_at = moment(calc.out, &calc_day), saved_at = moment(saved, &saved_day);
    if (calc_day == saved_day) {
      EXPECT_GE(calc_at, saved_at);
      EXPECT_LE(calc_at - saved_at, 30);
    } else {
      EXPECT_LT(calc_at, 30) << "only across midnight";
    }
  }
  ASSERT_TRUE(leads_to(p, "\x1b", "Modul řady A")) << s.dump();
  ASSERT_TRUE(leads_to(p, "\x1b", kMainMenu)) << s.dump();
  p.send("\x1b");
  EXPECT_TRUE(exited_with(p.wait_exit(kPatience), 0)) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Calculations, SameReport, ::testing::ValuesIn(kCalcSeries),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ratolin::test
