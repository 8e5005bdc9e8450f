// What the screen looks like in the character set the terminal's locale names.
#include <gtest/gtest.h>

#include <ostream>

#include "ratolin.hpp"
#include "support/print.hpp"

namespace ratolin::test {
namespace {

using test::PrintTo;

struct LocaleCase {
  const char* name;
  std::vector<std::string> env;
  std::string charset;  // what the terminal shows its bytes in
  const char* status;   // the main menu's status line
  const char* corner;   // the frame's top left corner
  const char* logo;     // the logo's first letter, top row
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, ShowWhatTheCharacterSetHas) {
  const LocaleCase& c = GetParam();
  PtyOptions o;
  o.env = c.env;
  o.charset = c.charset;
  PtyProgram p(ratolin(), o);
  ASSERT_TRUE(p.wait_text(c.status, kPatience)) << p.screen().dump();
  EXPECT_EQ(cells(p.screen(), 1, 1, 1), c.corner);
  EXPECT_EQ(cells(p.screen(), 2, 21, 26), c.logo) << p.screen().dump();
  p.send("\x1b");
  EXPECT_TRUE(exited_with(p.wait_exit(kPatience), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, Locales,
    ::testing::Values(
        // A name that says UTF-8 is enough, installed or not.
        LocaleCase{"utf8_by_name", {"LC_ALL", "LANG=cs_CZ.UTF-8"}, "", kMainMenu, "╔", "██▀▀█▄"},
        LocaleCase{"utf8_by_name_lc_ctype", {"LC_ALL", "LANG=C", "LC_CTYPE=cs_CZ.utf8"}, "", kMainMenu, "╔", "██▀▀█▄"},
        // Latin 2 has every Czech letter; frames and blocks are ASCII.
        LocaleCase{"latin2", {"LC_ALL", "LANG=cs_CZ.ISO-8859-2"}, "ISO-8859-2", kMainMenu, "+", "##\"\"#_"},
        LocaleCase{"ascii", {"LC_ALL=C"}, "", "Vypocet ozubeni dle Vami zvolene varianty vstupnich dat", "+",
                   "##\"\"#_"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ratolin::test
