#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/flags.hpp"
#include "platform/console/headless.hpp"
#include "shell/ratolin.hpp"
#include "support/command.hpp"
#include "support/print.hpp"

namespace ratolin {
namespace {

using test::PrintTo;

// The real program, without a terminal: input from /dev/null, output collected.
test::Outcome run_ratolin(const std::vector<std::string>& args) {
  const char* build = std::getenv("RATOLIN_BUILD_DIR");
  std::vector<std::string> argv{std::string(build != nullptr ? build : ".") + "/ratolin"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run(argv);
}

std::string usage(const std::string& arg) {
  return "Neznamy parametr: " + arg +
         " !\n"
         "Mozne parametry jsou:\n"
         "'-noczech' - neinicializovat cestinu\n"
         "'-novga' - bez vga efektu\n"
         "'-nowaits' - necekat na stisk klavesy jako potvrzeni varovneho hlaseni";
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  std::string refused;
};

class BadOption : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOption, PrintsTheUsageAndExits3) {
  if (std::getenv("RATOLIN_BUILD_DIR") == nullptr) GTEST_SKIP() << "RATOLIN_BUILD_DIR is set by ctest";
  const BadCase& c = GetParam();
  test::Outcome run = run_ratolin(c.args);
  EXPECT_TRUE(test::exited_with(run.status, 3)) << run.status;
  EXPECT_EQ(run.out, usage(c.refused));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadOption,
                         ::testing::Values(BadCase{"Short", {"-novg"}, "-novg"},
                                           BadCase{"Slash", {"/novga"}, "/novga"},
                                           BadCase{"NoDash", {"novga"}, "novga"},
                                           BadCase{"TrailingBlank", {"-novga "}, "-novga "},
                                           BadCase{"AfterAGoodOne", {"-noczech", "-x"}, "-x"},
                                           BadCase{"Utf8AsGiven", {"-žluť"}, "-žluť"},
                                           BadCase{"ControlsShown", {"\x1b]2;TITLE\a\x1b[2J"}, "^[]2;TITLE^G^[[2J"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct GoodCase {
  const char* name;
  std::vector<const char*> args;
  int result;
  std::uint8_t novga, noczech, nowaits;
  bool usage;
};

class ReadOptions : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ReadOptions, SetsTheFlags) {
  const GoodCase& c = GetParam();
  HeadlessBackend term;
  novga = noczech = nowaits = 0;
  std::vector<char*> argv{const_cast<char*>("ratolin")};
  for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  EXPECT_EQ(read_options(static_cast<int>(argv.size()) - 1, argv.data()), c.result);
  EXPECT_EQ((std::vector<int>{novga, noczech, nowaits}), (std::vector<int>{c.novga, c.noczech, c.nowaits}));
  EXPECT_EQ(term.stdout_text.empty(), !c.usage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptions,
    ::testing::Values(GoodCase{"None", {}, 0, 0, 0, 0, false},
                      GoodCase{"AllInAnyCase", {"-NOVGA", "-NoCzech", "-nowaits"}, 0, 1, 1, 1, false},
                      GoodCase{"Repeated", {"-novga", "-NoVGA", "-novga"}, 0, 1, 0, 0, false},
                      GoodCase{"AnyOrder", {"-nowaits", "-noczech"}, 0, 0, 1, 1, false},
                      GoodCase{"StopsAtTheFirstUnknown", {"-noczech", "-x", "-novga"}, -1, 0, 1, 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Usage, ArgumentsShownNeverObeyed) {
  struct Case {
    const char* arg;
    const char* shown;
  };
  const Case cases[] = {
      {"-žluť", "-žluť"},
      {"plain", "plain"},
      {"\x1b[2J\r\n\t\x7f", "^[[2J^M^J^I^?"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},   // C1 CSI in UTF-8
      {"\x9b" "31m\xff", "\\x9b31m\\xff"},    // not UTF-8
      {"\xc3", "\\xc3"},                          // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},              // overlong
      {"日本", "日本"},
  };
  for (const Case& c : cases) EXPECT_EQ(visible_argument(c.arg), c.shown) << c.arg;
}

TEST(Progpath, KeepsArgumentZeroOrLeavesItOut) {
  for (std::size_t length : {10, 79, 80, 200}) {
    HeadlessBackend term;
    progpath[0] = '\0';
    std::string self(length, 'p');
    char* argv[] = {self.data(), const_cast<char*>("-x"), nullptr};
    EXPECT_EQ(ratolin_main(2, argv), 3);
    // Cut, a long path could name another directory: it is left out instead.
    EXPECT_EQ(std::string(progpath), length < kProgpathSize ? self : "") << length;
  }
}

}  // namespace
}  // namespace ratolin
