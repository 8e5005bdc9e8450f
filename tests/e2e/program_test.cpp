// The product without a terminal: it says so and ends with exit code 3.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

TEST(Program, UsageNeedsNoTerminal) {
  Outcome r = run(ratolin({"-bad"}), {}, true);
  EXPECT_TRUE(exited_with(r.status, 3)) << r.status;
  EXPECT_TRUE(r.out.starts_with("Neznamy parametr: -bad !\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Program, WithoutATerminalSaysSoAndEndsWithCode3) {
  Outcome r = run(ratolin({"-novga"}), {}, true);
  EXPECT_TRUE(exited_with(r.status, 3)) << r.status;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ratolin::test
