#include "platform/console/cp852.hpp"

namespace ratolin {

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
    return;
  }
  // One append for the whole sequence: a frame is thousands of these.
  char b[4];
  std::size_t n;
  if (u < 0x800) {
    b[0] = static_cast<char>(0xC0 | (u >> 6));
    n = 2;
  } else if (u < 0x10000) {
    b[0] = static_cast<char>(0xE0 | (u >> 12));
    n = 3;
  } else {
    b[0] = static_cast<char>(0xF0 | (u >> 18));
    n = 4;
  }
  for (std::size_t k = 1; k < n; ++k) b[k] = static_cast<char>(0x80 | ((u >> (6 * (n - 1 - k))) & 0x3F));
  out.append(b, n);
}

std::string cp852_to_utf8(std::string_view cp852) {
  std::string out;
  out.reserve(cp852.size() + cp852.size() / 4);
  for (unsigned char c : cp852) {
    // Control characters of a stream keep their meaning; only letters change.
    append_utf8(out, c < 0x80 ? char32_t{c} : char32_t{kCp852High[c - 0x80]});
  }
  return out;
}

std::size_t utf8_length(std::string_view s, std::size_t i, char32_t& u) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    u = c;
    return 1;
  }
  std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  u = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    u = (u << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (u < kLeast[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return n;
}

std::string visible_argument(std::string_view arg) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < arg.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(arg, i, u);
    if (n == 0 || (u >= 0x80 && u < 0xA0)) {
      // A byte no terminal shows as a character, or a C1 control: its number.
      for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k) {
        auto b = static_cast<unsigned char>(arg[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      i += n == 0 ? 1 : n;
    } else if (u < 0x20 || u == 0x7F) {
      out += '^';
      out += static_cast<char>(u ^ 0x40);
      ++i;
    } else {
      out.append(arg, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace ratolin
