#include "platform/terminal/charset.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace ratolin {

namespace {

bool is_utf8_name(std::string_view codeset) {
  std::string n;
  for (char c : codeset)
    if (c != '-' && c != '_') n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return n == "utf8";
}

}  // namespace

std::string_view locale_name() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return "";
}

std::string_view codeset_of(std::string_view locale) {
  std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "";
  std::string_view cs = locale.substr(dot + 1);
  return cs.substr(0, cs.find('@'));
}

LocaleCharset charset_named(std::string_view codeset) {
  LocaleCharset cs;
  if (is_utf8_name(codeset)) {
    cs.utf8 = true;
    return cs;
  }
  if (codeset.empty()) return cs;
  iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return cs;
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[4] = {};
    char* ip = &in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && ol == 0)
      cs.high[b - 0x80] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }
  iconv_close(cd);
  return cs;
}

LocaleCharset locale_charset() {
  // A name that says UTF-8 is UTF-8, installed or not: nothing to load.
  if (is_utf8_name(codeset_of(locale_name()))) return charset_named("UTF-8");
  // The program's own locale stays "C"; this one is only looked at.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return charset_named(codeset_of(locale_name()));
  LocaleCharset cs;
  cs.utf8 = std::string_view(nl_langinfo_l(CODESET, loc)) == "UTF-8";
  if (!cs.utf8) {
    locale_t previous = uselocale(loc);
    for (int b = 0x80; b < 0x100; ++b) {
      char c = static_cast<char>(b);
      wchar_t w = 0;
      std::mbstate_t st{};
      if (std::mbrtowc(&w, &c, 1, &st) == 1) cs.high[b - 0x80] = static_cast<char32_t>(w);
    }
    uselocale(previous);
  }
  freelocale(loc);
  return cs;
}

}  // namespace ratolin
