// The shortest text of a double made with printf alone (what the browser's
// C++ library, without the floating to_chars, writes) against the standard
// library's to_chars, which defines it: the same text for every double.
#include "gear/numbers.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "gear/worded.hpp"

namespace ratolin {
namespace {

std::string to_chars_text(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "";
}

TEST(Shortest, ByPrintfAsToChars) {
  // The forms side by side: where the fixed one is shorter, as long, or longer.
  const struct {
    double v;
    const char* text;
  } cases[] = {{40, "40"},          {20, "20"},        {1e4, "10000"},     {1e5, "1e+05"},
               {0.001, "0.001"},    {1e-4, "1e-04"},   {0.0005, "5e-04"}, {0.0015, "0.0015"}, {123456.5, "123456.5"},
               {-2.5, "-2.5"},      {-0.0, "-0"},      {0.0, "0"},         {1e21, "1e+21"}, {144659019689589653504.0, "144659019689589653504"},
               {6.283185307179586, "6.283185307179586"}, {5e-324, "5e-324"},
               {std::numeric_limits<double>::max(), "1.7976931348623157e+308"}};
  for (const auto& c : cases) {
    EXPECT_EQ(shortest_by_printf(c.v), c.text) << c.text;
    EXPECT_EQ(to_chars_text(c.v), c.text) << c.text;
  }
  std::mt19937_64 rng(35);
  std::uniform_real_distribution<double> lengths(-2000, 2000);
  int differ = 0;
  for (int i = 0; i < 40000; ++i) {
    double v;
    if (i % 3 == 0) {
      const std::uint64_t bits = rng();  // any double at all
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) continue;
    } else if (i % 3 == 1) {
      v = lengths(rng);
    } else {
      v = std::round(lengths(rng) * 1e4) / 1e4;  // a value as typed
    }
    if (shortest_by_printf(v) != to_chars_text(v) && differ++ < 5)
      ADD_FAILURE() << to_chars_text(v) << " written " << shortest_by_printf(v);
  }
  EXPECT_EQ(differ, 0);
}

// A reason's values into its format, in their order.
TEST(Worded, EachValueInItsPlace) {
  EXPECT_EQ(worded("Modul %s není v řadě %s", {"2.2", "A"}), "Modul 2.2 není v řadě A");
  EXPECT_EQ(worded("%s: %s", {"x=3", "posunutí"}), "x=3: posunutí");
  EXPECT_EQ(worded("100 %% z %s", {"7"}), "100 % z 7");
  EXPECT_EQ(worded("bez hodnot", {}), "bez hodnot");
}

}  // namespace
}  // namespace ratolin
