#include "gear/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

namespace ratolin {

namespace {

constexpr int kReportTextSize = 100;  // the report's value text, with its NUL

}  // namespace

std::string report_number(double v) {
  char text[kReportTextSize];
  int n = std::snprintf(text, sizeof text, "%.4f", v);
  if (n < 0 || n >= kReportTextSize) {
    // Too long to show in full: the exponent form keeps the magnitude right.
    std::snprintf(text, sizeof text, "%.4e", v);
    return text;
  }
  // A negative that rounds to zero (rounding noise, -0.0) is a zero: the
  // screen shows 0, so the report must not say -0.
  if (text[0] == '-' && std::strspn(text + 1, "0.") == static_cast<std::size_t>(n - 1)) {
    std::memmove(text, text + 1, static_cast<std::size_t>(n));
    --n;
  }
  for (int i = n - 1; i >= 0; --i) {
    if (text[i] == '0') {
      text[i] = ' ';
    } else {
      if (text[i] == '.') text[i] = ' ';
      break;
    }
  }
  return text;
}

std::string shown_number(double v) {
  std::string t = report_number(v);
  return t.erase(t.find_last_not_of(' ') + 1);
}

double shown_value(double v) {
  if (!(std::fabs(v) < 1e9)) return std::strtod(shown_number(v).c_str(), nullptr);
  // Of the magnitude, where the fraction of the product is exact; a tie to
  // even goes the same way on both sides of zero. p + e is |v|·10⁴ exactly
  // (Dekker's product: 10⁴ has 14 bits, each half of v times it is exact),
  // so the tie and the side of it are decided exactly.
  constexpr double kScale = 10000;
  const double a = std::fabs(v), p = a * kScale;
  const double split = 134217729.0 * a;  // 2²⁷ + 1
  const double hi = split - (split - a), lo = a - hi;
  const double e = (hi * kScale - p) + lo * kScale;
  const double whole = std::floor(p);
  const double beyond_half = ((p - whole) - 0.5) + e;  // its sign is exact
  double n = whole;
  if (beyond_half > 0 || (beyond_half == 0 && std::fmod(whole, 2) != 0)) n = whole + 1;
  // n/10⁴ is rounded once, as strtod rounds the decimal text; what shows
  // as 0 is +0.
  if (n == 0) return 0.0;
  return v < 0 ? -n / kScale : n / kScale;
}

std::string entered_number(double v) {
  std::string t = shown_number(v);
  if (t != "0" || v == 0 || !std::isfinite(v)) return t;
  char buf[400];
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec == std::errc()) return std::string(buf, end);
#else
  for (int digits = 5; digits <= 340; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
#endif
  return t;
}

void append_shortest(std::string& out, double v) {
#if defined(__cpp_lib_to_chars)
  char buf[64];  // the longest double is 24 characters
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) out.append(buf, end);
#else
  out += shortest_by_printf(v);
#endif
}

std::string shortest_by_printf(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  // The fewest significant digits that read back, correctly rounded.
  char buf[400];  // the largest whole double has 309 digits
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    if (digits == 17 || std::strtod(buf, nullptr) == v) break;
  }
  const std::string sci = buf;  // [-]d[.ddd]e±XX, as to_chars writes it too
  const bool negative = sci[0] == '-';
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  const int exponent = std::atoi(sci.c_str() + e + 1);
  const int n = static_cast<int>(digits.size());
  std::string fixed = negative ? "-" : "";
  if (exponent < 0) {
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (n < exponent + 1) {
    // Whole beyond its digits: every digit of the integer, as long and exact.
    std::snprintf(buf, sizeof buf, "%.0f", v);
    fixed = buf;
  } else if (n == exponent + 1) {
    fixed += digits;
  } else {
    fixed += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  // The shorter of the two forms, the fixed one where they are as long.
  return fixed.size() <= sci.size() ? fixed : sci;
}

std::string shortest_number(double v) {
  std::string t;
  append_shortest(t, v);
  return t;
}

std::string millimetres(double v) {
  if (std::abs(v) < 5e-8) v = 0;  // no "-0"
  char buf[64];
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 7);
  if (ec != std::errc()) return "0";
  std::string t(buf, end);
#else
  int n = std::snprintf(buf, sizeof buf, "%.7f", v);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return "0";
  std::string t(buf, static_cast<std::size_t>(n));
#endif
  t.erase(t.find_last_not_of('0') + 1);
  if (t.back() == '.') t.pop_back();
  return t;
}

}  // namespace ratolin
