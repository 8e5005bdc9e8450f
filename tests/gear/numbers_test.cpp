// The shortest text of a double made with printf alone (what the browser's
// C++ library, without the floating to_chars, writes) against the standard
// library's to_chars, which defines it: the same text for every double.
#include "gear/numbers.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

std::string printf_text(double v, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string fixed_text(double v, int decimals) {
  std::string t = "<";  // appended, not replaced
  append_fixed(t, v, decimals);
  return t.substr(1);
}

// Fixed decimals made from the bits against printf's "%.*f", which defines
// them (C17 7.21.6.1: correctly rounded; glibc rounds a tie to even).
TEST(Fixed, AsPrintfToTheLastDigit) {
  const double hard[] = {
      0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.625,       // halves, ties to even at 0 and 2 places
      0.00000005, 0.00000015, 0.00000025, -0.00000005,            // near the seventh place's half
      9.99999995, 9.9999999, 0.99999999999, -0.99999995, 99.999999950000001,  // carries of 9s
      999999.99999999, 1e-7, 1e-8, 4.9999999e-8, 5e-324, -5e-324, 2.2250738585072014e-308,
      123456.7890123, 4503599627370495.5, 4503599627370497.0, 9007199254740993.0,  // whole parts to 2^53
      9.2233720368547748e18, 9.2233720368547758e18, 1e19, 1.7976931348623157e308,  // around 2^63 and beyond
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double v : hard)
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(fixed_text(v, d), printf_text(v, d)) << v << " to " << d;
  std::mt19937_64 rng(38);
  std::uniform_real_distribution<double> lengths(-600000, 600000);
  int differ = 0;
  for (int i = 0; i < 60000; ++i) {
    double v = lengths(rng);
    if (i % 4 == 0) v = std::ldexp(v, -static_cast<int>(rng() % 60));  // small ones
    if (i % 4 == 1) v = std::round(v * 1e7) / 1e7 + 5e-8;                // at a tie of the seventh place
    if (i % 4 == 2) {
      const std::uint64_t bits = rng();  // any double at all
      std::memcpy(&v, &bits, sizeof v);
    }
    const int d = static_cast<int>(rng() % 10);
    if (fixed_text(v, d) != printf_text(v, d) && differ++ < 5)
      ADD_FAILURE() << printf_text(v, d) << " written " << fixed_text(v, d);
  }
  EXPECT_EQ(differ, 0);
}

// A drawing's millimetres: seven places, trailing zeros and a bare point
// dropped, and nothing that rounds to zero written as "-0".
TEST(Fixed, Millimetres) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{0, "0"},           {-0.0, "0"},         {-4e-8, "0"},          {-6e-8, "-0.0000001"}, {2, "2"},
               {-2.5, "-2.5"},     {0.1, "0.1"},        {1.99999999, "2"},     {-9.99999996, "-10"},
               {22.0000000499, "22"}, {123.45678905, "123.456789"}, {500000.1234567, "500000.1234567"}};
  for (const auto& c : cases) EXPECT_EQ(millimetres(c.v), c.text) << c.text;
  std::string t = "L";
  append_millimetres(t, 1.25);
  append_millimetres(t, -0.0);
  EXPECT_EQ(t, "L1.250");
}

TEST(Worded, EachValueInItsPlace) {
  EXPECT_EQ(worded("Modul %s není v řadě %s", {"2.2", "A"}), "Modul 2.2 není v řadě A");
  EXPECT_EQ(worded("%s: %s", {"x=3", "posunutí"}), "x=3: posunutí");
  EXPECT_EQ(worded("100 %% z %s", {"7"}), "100 % z 7");
  EXPECT_EQ(worded("bez hodnot", {}), "bez hodnot");
}

}  // namespace
}  // namespace ratolin
