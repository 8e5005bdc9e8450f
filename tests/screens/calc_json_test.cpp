// ratolin-calc's numbers against the form's: every variant under series A,
// B and one's own is calculated through the program's screens with the
// user's keys, and ratolin-calc -f json for the same inputs gives exactly
// the doubles and indicators left in the form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/vypocet.hpp"
#include "calc/gearform.hpp"
#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/pc/keys.hpp"
#include "screens/moduly.hpp"
#include "screens/obrazovka.hpp"
#include "support/calc_cases.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"
#include "program_screen.hpp"

namespace ratolin {
namespace {

using test::CalcSeries;
using test::Row;

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// The text after "key": in a one-record json line.
std::string json_field(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "(missing)";
  at += key.size() + 3;
  return json.substr(at, json.find_first_of(",}", at) - at);
}

class SameNumbers : public ::testing::TestWithParam<CalcSeries> {
 protected:
  HeadlessBackend term;
  okno hlavni = fullscreen_window(0);
  sline status{};
  std::string build;

  void SetUp() override {
    const char* dir = std::getenv("RATOLIN_BUILD_DIR");
    ASSERT_NE(dir, nullptr);
    build = dir;
    ASSERT_EQ(chdir(dir), 0);  // the logo beside the program
    test::start_program_screen(hlavni, status);
  }
  void TearDown() override { closeokno(&hlavni); }

  // The row typed into the screens; the form as they leave it.
  void calculate(int series, const Row& row) {
    for (int i = 1; i < series; ++i) term.ext(kScanDown);
    term.keys("\r");
    for (int i = 1; i < row.variant; ++i) term.ext(kScanDown);
    term.keys("\r");
    term.keys(row.first.keys).keys("\t").keys(row.second.keys).keys("\r");
    term.keys("\x1b\x1b\x1b");  // calculation, variants, series
    selmodul();
  }
};

TEST_P(SameNumbers, AsTheFormLeavesThem) {
  const CalcSeries& series = GetParam();
  for (const Row& row : series.rows) {
    SCOPED_TRACE(row.first.arg() + " " + row.second.arg());
    calculate(series.item, row);
    std::string json = output_of("'" + build + "/ratolin-calc' -f json -s " + series.option + " " + row.first.arg() + " " +
                                 row.second.arg());
    for (const policko& p : promenne) {
      std::string text = json_field(json, p.name);
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), p.value) << p.name << " as " << text << " in " << json;
      EXPECT_EQ(std::signbit(std::strtod(text.c_str(), nullptr)), std::signbit(p.value)) << p.name;
    }
    for (const policko& h : hlaseni) EXPECT_EQ(json_field(json, h.name), h.flags.lit ? "true" : "false") << h.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Calculations, SameNumbers, ::testing::ValuesIn(test::kCalcSeries),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ratolin
