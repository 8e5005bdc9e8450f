// Reading a message catalogue (the GNU .mo format, as msgfmt writes it) and
// speaking from it.
#include "lang/catalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "lang/tr.hpp"
#include "platform/pc/cp852.hpp"
#include "support/print.hpp"

namespace ratolin {
namespace {

using test::PrintTo;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A .mo file as the GNU gettext manual lays it out: the header's seven words,
// the table of originals, the table of translations, then the strings.
std::string mo(const Pairs& pairs, bool big_endian = false) {
  std::string out;
  auto word = [&](std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out += static_cast<char>(v >> (8 * (big_endian ? 3 - b : b)));
  };
  auto n = static_cast<std::uint32_t>(pairs.size());
  std::uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string text;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, strs;
  for (const auto& [id, str] : pairs) {
    ids.push_back({static_cast<std::uint32_t>(id.size()), strings + static_cast<std::uint32_t>(text.size())});
    text += id + '\0';
  }
  for (const auto& [id, str] : pairs) {
    strs.push_back({static_cast<std::uint32_t>(str.size()), strings + static_cast<std::uint32_t>(text.size())});
    text += str + '\0';
  }
  for (auto [length, offset] : ids) word(length), word(offset);
  for (auto [length, offset] : strs) word(length), word(offset);
  return out + text;
}

const Pairs kPairs = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Výpočet ozubení", "Gear calculation"},
    {"Alfa [°]", "Pressure angle [°]"},
    {" Soubor %s se nepodařilo uložit!", " The file %s could not be saved!"},
};

TEST(Catalogue, ReadsEitherByteOrder) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    std::optional<Catalogue> c = Catalogue::from_mo(mo(kPairs, big));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->entries().size(), 3u);  // the header is no text
    EXPECT_EQ(c->left_out(), 0u);
    ASSERT_NE(c->find("Výpočet ozubení"_cp), nullptr);
    EXPECT_STREQ(c->find("Výpočet ozubení"_cp), "Gear calculation");
    EXPECT_STREQ(c->find("Alfa [°]"_cp), "Pressure angle [°]"_cp);  // code page 852 for the screen
    EXPECT_STREQ(c->find_utf8("Alfa [°]"), "Pressure angle [°]");  // UTF-8 for standard error
    EXPECT_EQ(c->find("Konec programu"_cp), nullptr);
    EXPECT_EQ(c->find(""), nullptr);
  }
}

// What the program could not show as it stands stays Czech.
TEST(Catalogue, LeavesOutWhatCannotStand) {
  Pairs pairs = {
      {"Tisk", ""},                                  // untranslated
      {" Systém vrátil: %s", " The system said: %d"},  // another argument
      {"Chyba: [%c] %s", "Error: %s [%c]"},           // the arguments swapped
      {" Soubor %s", " The file %n"},                 // %n writes
      {"Hlavová vůle", "底隙"},                        // not in code page 852
      {"zub\0zuby", "tooth\0teeth"},                  // a plural form
      {"menu\x04Konec", "Quit"},                      // a context
      {"Konec programu", "Quit"},
  };
  pairs[5] = {std::string("zub\0zuby", 8), std::string("tooth\0teeth", 11)};
  std::optional<Catalogue> c = Catalogue::from_mo(mo(pairs));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->entries().size(), 1u);
  EXPECT_EQ(c->left_out(), 5u);  // plural forms and contexts are not the program's at all
  EXPECT_STREQ(c->find("Konec programu"_cp), "Quit");
  EXPECT_EQ(c->find(" Systém vrátil: %s"_cp), nullptr);
}

// A text the engine put together from a format is translated whole, each
// part put in translated the same way; the texts of standard output alone may
// have characters the screen has not.
TEST(Catalogue, SaysWhatALowerRoomPutTogether) {
  const Pairs pairs = {
      {"Zub je podříznutý: x = %s je menší než %s", "The tooth is undercut: x = %s is less than %s"},
      {"Protikolo: %s", "Mate: %s"},
      {"Rozměr přes zuby nelze určit: %s", "No span measurement: %s"},
      {"Zub vychází špičatý", "The tooth comes out pointed"},
      {"%s a %s", "%s and %s"},
      {"%s: %s", "%s - %s"},
      {"%s: chybný rozsah", "%s: a bad range"},
      {"zub je ≤ 0", "the tooth is ≤ 0"},
      {"100 %% a %s", "100 %% and %s"},
      {"%s%s", "%s%s"},  // no fixed text between: never a format to read back
      {"Neplatné číslo (číslice a tečka)", "Invalid number (digits and a point)"},
  };
  std::optional<Catalogue> c = Catalogue::from_mo(mo(pairs));
  ASSERT_TRUE(c);
  struct Case {
    const char* czech;
    const char* english;
  };
  for (const Case& k : {
           Case{"Zub vychází špičatý", "The tooth comes out pointed"},
           Case{"Zub je podříznutý: x = -0.1 je menší než 0.1765", "The tooth is undercut: x = -0.1 is less than 0.1765"},
           Case{"Protikolo: Rozměr přes zuby nelze určit: Zub vychází špičatý",
                "Mate: No span measurement: The tooth comes out pointed"},
           Case{"3 otáčky a 5 děr", "3 otáčky and 5 děr"},        // parts without an entry stay
           Case{"z=1..: chybný rozsah", "z=1..: a bad range"},    // the most fixed text wins
           // ... of what is known of the whole: " a " does not cut through a reason of its own
           Case{"m=x: Neplatné číslo (číslice a tečka)", "m=x - Invalid number (digits and a point)"},
           Case{"a: b: c", "a - b - c"},                          // split where a piece first stands
           Case{"zub je ≤ 0", "the tooth is ≤ 0"},                 // not on the screen, so not code page 852
           Case{"100 % a 3", "100 % and 3"},
           Case{"Protikolo: ", "Protikolo: "},                    // a part is never empty
           Case{" a ", " a "},
           Case{"12", "12"},
           Case{"", ""},
       }) {
    SCOPED_TRACE(k.czech);
    EXPECT_EQ(c->said(k.czech), k.english);
  }
  EXPECT_EQ(c->find("zub je ≤ 0"), nullptr);  // no code page 852 of it to look up
}

TEST(Catalogue, RefusesADamagedFile) {
  std::string good = mo(kPairs);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string past_end = good;
  past_end[28 + 4 + 3] = '\x7f';  // the first original's offset beyond the file
  std::string no_nul = good;
  no_nul.back() = 'x';  // the last string runs to the file's end
  std::string many = good;
  many[8] = '\xff';  // a count the file cannot hold
  std::string revision = good;
  revision[6] = 2;  // a major revision no reader knows
  for (const Case& c : {Case{"empty", ""}, Case{"short", good.substr(0, 20)}, Case{"not_a_catalogue", "hello, world"},
                        Case{"truncated", good.substr(0, good.size() - 10)}, Case{"offset_past_end", past_end},
                        Case{"no_nul", no_nul}, Case{"count", many}, Case{"revision", revision}}) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(Catalogue::from_mo(c.bytes, &why));
    EXPECT_FALSE(why.empty());
  }
}

struct Conversions {
  const char* name;
  const char* original;
  const char* translation;
  bool same;
};

class SameConversions : public ::testing::TestWithParam<Conversions> {};

TEST_P(SameConversions, AsPrintfReadsTheArguments) {
  EXPECT_EQ(same_conversions(GetParam().original, GetParam().translation), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SameConversions,
    ::testing::Values(Conversions{"none", "Konec", "Quit", true}, Conversions{"string", "%s: %s", "%s - %s", true},
                      Conversions{"ints", "(%d×%d)", "%d by %d", true},
                      Conversions{"width_aside", "%5.2f mm", "%f mm", true},
                      Conversions{"same_class", "%d", "%i", true},
                      Conversions{"percent_sign", "100%%", "all", true},
                      Conversions{"other_kind", "%s", "%d", false}, Conversions{"swapped", "%c %s", "%s %c", false},
                      Conversions{"missing", "%s %s", "%s", false}, Conversions{"extra", "%s", "%s %s", false},
                      Conversions{"length", "%ld", "%d", false}, Conversions{"star", "%*d", "%d", false},
                      Conversions{"writes", "%s", "%n", false}, Conversions{"positional", "%1$s", "%1$s", false},
                      Conversions{"lone_percent", "50 %", "50 %", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Tr, CzechUntilACatalogueIsSpoken) {
  const char* text = "Výpočet ozubení"_cp;
  EXPECT_EQ(tr(text), text);  // the very text, so Czech stays byte for byte
  EXPECT_EQ(localized_name("help.nfo"), "help.nfo");
  speak(Language::en, *Catalogue::from_mo(mo(kPairs)));
  EXPECT_EQ(current_language(), Language::en);
  EXPECT_STREQ(tr(text), "Gear calculation");
  const char* other = "Konec programu"_cp;
  EXPECT_EQ(tr(other), other);
  EXPECT_EQ(tr(nullptr), nullptr);
  EXPECT_STREQ(tr_utf8("Alfa [°]"), "Pressure angle [°]");
  // A record's fixed array is read no further than its size.
  char field[8];
  std::memcpy(field, "Výpočet"_cp, 7);
  field[7] = 'X';
  EXPECT_EQ(tr(field, sizeof field), field);
  EXPECT_EQ(localized_name("help.nfo"), "help.en.nfo");
  EXPECT_EQ(localized_name("logo.wmg"), "logo.en.wmg");
  EXPECT_EQ(localized_name("latin2"), "latin2.en");
  reset_language();
  EXPECT_EQ(tr(text), text);
  EXPECT_EQ(current_catalogue(), nullptr);
}

TEST(Tr, CatalogueBelowADirectory) {
  EXPECT_EQ(catalogue_path("/usr/share/locale", Language::en), "/usr/share/locale/en/LC_MESSAGES/ratolin.mo");
  EXPECT_EQ(catalogue_path("build/locale/", Language::en), "build/locale/en/LC_MESSAGES/ratolin.mo");
}

// The English catalogue the build makes from po/en.po with msgfmt.
TEST(Catalogue, TheBuiltEnglishOneReadsWhole) {
  const char* build = std::getenv("RATOLIN_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  std::ifstream in(catalogue_path(std::string(build) + "/locale", Language::en), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<Catalogue> c = Catalogue::from_mo(bytes);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->left_out(), 0u);
  EXPECT_GT(c->entries().size(), 200u);
  EXPECT_STREQ(c->find("Průměr hlavové kružnice [mm]"_cp), "Tip diameter [mm]");
  EXPECT_STREQ(c->find("Výpočet ozubení"_cp), "Gear calculation");
}

}  // namespace
}  // namespace ratolin
