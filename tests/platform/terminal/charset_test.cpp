#include "platform/terminal/charset.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ratolin {
namespace {

TEST(Charset, CodesetFromTheLocalesName) {
  struct Case {
    const char* locale;
    const char* codeset;
  };
  for (Case c : {Case{"cs_CZ.UTF-8", "UTF-8"}, Case{"cs_CZ.ISO-8859-2@euro", "ISO-8859-2"}, Case{"C", ""},
                 Case{"", ""}, Case{"sr_RS.utf8@latin", "utf8"}})
    EXPECT_EQ(codeset_of(c.locale), c.codeset) << c.locale;
}

TEST(Charset, SetsByName) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8"}) EXPECT_TRUE(charset_named(name).utf8) << name;
  LocaleCharset latin2 = charset_named("ISO-8859-2");
  EXPECT_FALSE(latin2.utf8);
  EXPECT_EQ(latin2.high[0xE8 - 0x80], U'č');
  EXPECT_EQ(latin2.high[0xA9 - 0x80], U'Š');
  EXPECT_EQ(latin2.high[0xF9 - 0x80], U'ů');
  for (const char* name : {"", "no-such-set", "ANSI_X3.4-1968"}) {
    LocaleCharset cs = charset_named(name);
    EXPECT_FALSE(cs.utf8) << name;
    EXPECT_EQ(cs.high, (std::array<char32_t, 128>{})) << name;
  }
}

// LC_ALL, then LC_CTYPE, then LANG; a UTF-8 name is UTF-8 installed or not.
TEST(Charset, TheLocaleInEffect) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},      {nullptr, "xx_XX.utf8", "C", true},
      {nullptr, nullptr, "C.utf8", true},        {"C", "C.UTF-8", "C.UTF-8", false},
      {"", "", "C.UTF-8", true},                 {"POSIX", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},       {"xx_XX.UTF-8@euro", nullptr, nullptr, true},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const Case& c : cases) {
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(names[i], values[i], 1);
      } else {
        unsetenv(names[i]);
      }
    }
    EXPECT_EQ(locale_charset().utf8, c.utf8) << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
                                             << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace ratolin
