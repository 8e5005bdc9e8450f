// The shortest text of a double made with printf alone (what the browser's
// C++ library, without the floating to_chars, writes) against the standard
// library's to_chars, which defines it: the same text for every double.
#include "gear/numbers.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
// The value a shown number reads back as, by arithmetic, against the text
// itself read back (strtod of "%.4f"): the same bits, the sign of a zero too.
TEST(ShownValue, AsTheTextReadsBack) {
  auto by_text = [](double v) { return std::strtod(shown_number(v).c_str(), nullptr); };
  auto same = [&](double v) {
    const double a = shown_value(v), b = by_text(v);
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
  };
  // Ties of four decimals that a double holds exactly (…5 over a power of
  // two), to even both ways; the neighbours of ties; what rounds to ±0; the
  // ends of the arithmetic and beyond.
  const double cases[] = {1.03125,  1.03135,  -1.03125, 0.00005,   -0.00005, 0.000049999, -0.000049999,
                          0.0,      -0.0,     1e-300,   -1e-300,   0.15625,  0.46875,     -2.84375,
                          123.5625, 1.00005,  0.99995,  999999999, -999999999.99995, 1e9, 1e12,
                          -1e15,    1e300,    INFINITY, -INFINITY, NAN,      5e-324,      -0.3294117647058824};
  for (double v : cases) {
    EXPECT_TRUE(same(v)) << shown_number(v);
    for (double n : {std::nextafter(v, INFINITY), std::nextafter(v, -INFINITY)}) EXPECT_TRUE(same(n)) << n;
  }
  std::mt19937_64 rng(52);
  // Near every k/10⁴ and k/10⁴ + 1/2·10⁻⁴ within a few ulps, over the range
  // the profile shifts and lengths take, and any magnitude below 1e9.
  std::uniform_int_distribution<long long> k(-200000, 200000);
  std::uniform_int_distribution<int> ulps(-4, 4);
  for (int i = 0; i < 150000; ++i) {
    double v = (k(rng) + (i % 2 == 0 ? 0.0 : 0.5)) / 10000;
    for (int u = ulps(rng); u != 0; u += u > 0 ? -1 : 1) v = std::nextafter(v, u > 0 ? INFINITY : -INFINITY);
    ASSERT_TRUE(same(v)) << v;
  }
  std::uniform_real_distribution<double> exponent(-30, 9);
  for (int i = 0; i < 150000; ++i) {
    const double v = (i % 2 == 0 ? 1 : -1) * std::pow(10.0, exponent(rng));
    ASSERT_TRUE(same(v)) << v;
  }
  for (int i = 0; i < 150000; ++i) {
    double v;
    const std::uint64_t bits = rng();  // any double at all
    std::memcpy(&v, &bits, sizeof v);
    ASSERT_TRUE(same(v)) << v;
  }
}

TEST(Worded, EachValueInItsPlace) {
  EXPECT_EQ(worded("Modul %s není v řadě %s", {"2.2", "A"}), "Modul 2.2 není v řadě A");
  EXPECT_EQ(worded("%s: %s", {"x=3", "posunutí"}), "x=3: posunutí");
  EXPECT_EQ(worded("100 %% z %s", {"7"}), "100 % z 7");
  EXPECT_EQ(worded("bez hodnot", {}), "bez hodnot");
}

}  // namespace
}  // namespace ratolin
