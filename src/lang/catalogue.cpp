#include "lang/catalogue.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/pc/cp852.hpp"
#include "platform/pc/utf8.hpp"

namespace ratolin {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

bool digit(char c) { return c >= '0' && c <= '9'; }

// The arguments a format reads, one signature each ("d", "ld", "*s", "f"...);
// false for a format the program never hands to printf from a catalogue.
bool signatures(std::string_view s, std::vector<std::string>& out) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != '%') continue;
    if (++i < n && s[i] == '%') continue;
    std::string sig;
    while (i < n && std::strchr("-+ #0'", s[i]) != nullptr) ++i;
    if (i < n && s[i] == '*') {
      sig += '*';
      ++i;
    } else {
      while (i < n && digit(s[i])) ++i;
      if (i < n && s[i] == '$') return false;
    }
    if (i < n && s[i] == '.') {
      ++i;
      if (i < n && s[i] == '*') {
        sig += '*';
        ++i;
      } else {
        while (i < n && digit(s[i])) ++i;
      }
    }
    while (i < n && std::strchr("hlLqjzt", s[i]) != nullptr) sig += s[i++];
    if (i >= n) return false;
    char c = s[i];
    if (c == 'd' || c == 'i') sig += 'd';
    else if (std::strchr("ouxX", c) != nullptr) sig += 'u';
    else if (std::strchr("eEfFgGaA", c) != nullptr) sig += 'f';
    else if (c == 'c' || c == 's' || c == 'p') sig += c;
    else return false;  // %n, or no conversion at all
    out.push_back(std::move(sig));
  }
  return true;
}

class MoReader {
 public:
  explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

  bool header() {
    std::uint32_t magic = 0;
    if (!word(0, magic)) return false;
    if (magic != kMagic) {
      swapped_ = true;
      if (!word(0, magic) || magic != kMagic) return false;
    }
    std::uint32_t revision = 0;
    return word(4, revision) && (revision >> 16) <= 1 && word(8, count_) && word(12, originals_) &&
           word(16, translations_);
  }

  std::uint32_t count() const { return count_; }

  // The k-th original and translation; false when the table points outside the file.
  bool pair(std::uint32_t k, std::string_view& id, std::string_view& text) const {
    return string(originals_, k, id) && string(translations_, k, text);
  }

 private:
  bool word(std::size_t at, std::uint32_t& out) const {
    if (at > bytes_.size() || bytes_.size() - at < 4) return false;
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) {
      auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + b]));
      v |= swapped_ ? byte << (8 * (3 - b)) : byte << (8 * b);
    }
    out = v;
    return true;
  }

  // A string of a table: its length and offset; it must end with a NUL inside the file.
  bool string(std::uint32_t table, std::uint32_t k, std::string_view& out) const {
    std::uint32_t length = 0, offset = 0;
    std::size_t at = static_cast<std::size_t>(table) + 8 * static_cast<std::size_t>(k);
    if (!word(at, length) || !word(at + 4, offset)) return false;
    if (offset >= bytes_.size() || bytes_.size() - offset <= length || bytes_[offset + length] != '\0') return false;
    out = bytes_.substr(offset, length);
    return true;
  }

  std::string_view bytes_;
  bool swapped_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

void say(std::string* why, const char* text) {
  if (why != nullptr) *why = text;
}

bool is_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(s, i, u);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The fixed pieces around a format's %s ("%%" a percent sign); false for a
// format with any other conversion, two %s side by side or no fixed text.
bool pieces_of(std::string_view f, std::vector<std::string>& out) {
  out.assign(1, std::string());
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') {
      out.back() += f[i];
      continue;
    }
    if (++i >= f.size()) return false;
    if (f[i] == '%') {
      out.back() += '%';
    } else if (f[i] == 's') {
      if (out.size() > 1 && out.back().empty()) return false;
      out.emplace_back();
    } else {
      return false;
    }
  }
  std::size_t fixed = 0;
  for (const std::string& p : out) fixed += p.size();
  return out.size() > 1 && fixed > 0;
}

}  // namespace

bool same_conversions(std::string_view original, std::string_view translation) {
  std::vector<std::string> a, b;
  return signatures(original, a) && signatures(translation, b) && a == b;
}

std::optional<std::string> utf8_to_cp852(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(utf8, i, u);
    if (n == 0) return std::nullopt;
    std::uint8_t c = unicode_to_cp852(u);
    if (c == 0) return std::nullopt;
    out += static_cast<char>(c);
    i += n;
  }
  return out;
}

std::optional<Catalogue> Catalogue::from_mo(std::string_view bytes, std::string* why) {
  MoReader mo(bytes);
  if (!mo.header()) {
    say(why, "not a message catalogue");
    return std::nullopt;
  }
  Catalogue c;
  // Each entry takes at least its two table rows: a count beyond that is a damaged file.
  if (mo.count() > bytes.size() / 16) {
    say(why, "the catalogue's tables run past its end");
    return std::nullopt;
  }
  c.entries_.reserve(mo.count());
  for (std::uint32_t k = 0; k < mo.count(); ++k) {
    std::string_view id, text;
    if (!mo.pair(k, id, text)) {
      say(why, "the catalogue's tables run past its end");
      return std::nullopt;
    }
    // The header, plural forms and contexts: none of them is a text of the program's.
    if (id.empty() || id.find('\0') != std::string_view::npos || id.find('\x04') != std::string_view::npos)
      continue;
    std::optional<std::string> id_cp852 = utf8_to_cp852(id);
    std::optional<std::string> text_cp852 = utf8_to_cp852(text);
    bool screen = id_cp852.has_value();
    if (text.empty() || text.find('\0') != std::string_view::npos || (screen && !text_cp852) ||
        !is_utf8(id) || !is_utf8(text) || !same_conversions(id, text)) {
      ++c.left_out_;
      continue;
    }
    c.entries_.push_back({std::string(id), std::string(text), screen ? std::move(*id_cp852) : utf8_to_cp852_shown(id),
                          text_cp852 ? std::move(*text_cp852) : utf8_to_cp852_shown(text), screen});
  }
  for (std::size_t i = 0; i < c.entries_.size(); ++i) {
    const Entry& e = c.entries_[i];
    if (e.screen) c.by_cp852_.emplace(e.id_cp852, i);
    c.by_utf8_.emplace(e.id_utf8, i);
    Format f;
    if (pieces_of(e.id_utf8, f.id_pieces) && pieces_of(e.text_utf8, f.text_pieces) &&
        f.id_pieces.size() == f.text_pieces.size()) {
      for (const std::string& p : f.id_pieces) f.fixed += p.size();
      c.formats_.push_back(std::move(f));
    }
  }
  std::stable_sort(c.formats_.begin(), c.formats_.end(),
                   [](const Format& a, const Format& b) { return a.fixed > b.fixed; });
  return c;
}

bool Catalogue::made_by(const Format& f, std::string_view text, std::vector<std::string_view>& parts) const {
  const std::vector<std::string>& p = f.id_pieces;
  const std::string& last = p.back();
  if (text.size() < f.fixed + p.size() - 1 || text.substr(0, p[0].size()) != p[0] ||
      text.substr(text.size() - last.size()) != last)
    return false;
  parts.clear();
  std::size_t at = p[0].size();
  const std::size_t end = text.size() - last.size();
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    // Each part is one character at least; the first place the next piece stands ends it.
    std::size_t next = text.find(p[i], at + 1);
    if (next == std::string_view::npos || next + p[i].size() > end) return false;
    parts.push_back(text.substr(at, next - at));
    at = next + p[i].size();
  }
  if (at >= end) return false;
  parts.push_back(text.substr(at, end - at));
  return true;
}

Catalogue::Said Catalogue::said_of(std::string_view utf8, std::unordered_map<std::string_view, Said>& seen) const {
  if (const char* whole = find_utf8(utf8); whole != nullptr) return {whole, utf8.size()};
  if (auto it = seen.find(utf8); it != seen.end()) return it->second;
  Said best{std::string(utf8), 0};
  std::vector<std::string_view> parts;
  for (const Format& f : formats_) {
    if (best.known == utf8.size()) break;  // all of it known: none can do better
    if (!made_by(f, utf8, parts)) continue;
    Said s{f.text_pieces[0], f.fixed};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Said part = said_of(parts[i], seen);
      s.text.append(part.text).append(f.text_pieces[i + 1]);
      s.known += part.known;
    }
    if (s.known > best.known) best = std::move(s);
  }
  seen.emplace(utf8, best);
  return best;
}

std::string Catalogue::said(std::string_view utf8) const {
  std::unordered_map<std::string_view, Said> seen;
  return said_of(utf8, seen).text;
}

const char* Catalogue::find(std::string_view cp852) const {
  auto it = by_cp852_.find(cp852);
  return it != by_cp852_.end() ? entries_[it->second].text_cp852.c_str() : nullptr;
}

const char* Catalogue::find_utf8(std::string_view utf8) const {
  auto it = by_utf8_.find(utf8);
  return it != by_utf8_.end() ? entries_[it->second].text_utf8.c_str() : nullptr;
}

}  // namespace ratolin
