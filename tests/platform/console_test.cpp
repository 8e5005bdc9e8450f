#include <gtest/gtest.h>

#include "platform/console.hpp"
#include "platform/headless.hpp"

namespace ratolin {
namespace {

TEST(Console, Smoke) {
  HeadlessBackend term;
  textmode(C80);
  cputs("abc");
  EXPECT_EQ(row_text(1, 1, 3), "abc");
}

}  // namespace
}  // namespace ratolin
