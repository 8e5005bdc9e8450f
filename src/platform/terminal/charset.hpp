// The character set the terminal's locale writes in.
#pragma once

#include <array>
#include <string_view>

namespace ratolin {

// UTF-8, or the characters of the set's single bytes 0x80..0xFF (0 where a
// byte has none); a set known by none of them is plain ASCII.
struct LocaleCharset {
  bool utf8 = false;
  std::array<char32_t, 128> high{};
};

// The locale's name as the C library picks it: LC_ALL, LC_CTYPE, LANG.
std::string_view locale_name();
// The codeset a locale's name gives ("cs_CZ.ISO-8859-2@euro" -> "ISO-8859-2").
std::string_view codeset_of(std::string_view locale);
// A codeset by its name, through iconv; ASCII when iconv does not know it.
LocaleCharset charset_named(std::string_view codeset);
// The locale's set; a locale that is named but not installed still says
// which set the terminal shows.
LocaleCharset locale_charset();

}  // namespace ratolin
