#include "gear/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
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

void append_fixed(std::string& out, double v, int decimals) {
  static constexpr std::uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
#if defined(__SIZEOF_INT128__)
  // Whole parts of 2^63 and more, infinities and NaN: the general path.
  if (biased < 1023 + 63) {
    using Wide = unsigned __int128;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // v = ±mantissa·2^exponent
    if (biased != 0) mantissa |= std::uint64_t{1} << 52, exponent = biased - 1075;
    std::uint64_t whole = 0, digits = 0;
    const std::uint64_t ten = kTens[decimals];
    if (exponent >= 0) {
      whole = mantissa << exponent;
    } else if (const int shift = -exponent; shift <= 100) {
      // Below 2^-47 nothing reaches the ninth place, nor half of it.
      whole = shift >= 64 ? 0 : mantissa >> shift;
      const Wide mask = (Wide{1} << shift) - 1;
      const Wide scaled = (Wide{mantissa} & mask) * ten;  // below 2^83
      digits = static_cast<std::uint64_t>(scaled >> shift);
      const Wide rest = scaled & mask, half = Wide{1} << (shift - 1);
      const std::uint64_t last = decimals > 0 ? digits : whole;  // the last digit shown, odd or even
      if (rest > half || (rest == half && (last & 1) != 0)) ++digits;
      if (digits == ten) digits = 0, ++whole;
    }
    char buf[40];
    char* end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < decimals; ++i, digits /= 10) *--p = static_cast<char>('0' + digits % 10);
    if (decimals > 0) *--p = '.';
    do *--p = static_cast<char>('0' + whole % 10); while ((whole /= 10) != 0);
    if ((bits >> 63) != 0) *--p = '-';
    out.append(p, end);
    return;
  }
#endif
  char buf[400];  // the largest double has 309 whole digits
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  if (n > 0 && n < static_cast<int>(sizeof buf)) out.append(buf, static_cast<std::size_t>(n));
}

void append_millimetres(std::string& out, double v) {
  const std::size_t start = out.size();
  append_fixed(out, v, 7);
  std::size_t last = out.find_last_not_of('0');
  if (out[last] == '.') --last;
  out.resize(last + 1);
  if (out.compare(start, std::string::npos, "-0") == 0) out.erase(start, 1);  // no "-0"
}

std::string millimetres(double v) {
  std::string t;
  append_millimetres(t, v);
  return t;
}

}  // namespace ratolin
