// ratolin-calc chooses its language by the locale as gettext does: Czech,
// its own, in the C locales and every Czech one, byte for byte the same in
// every format; English where the locale or RATOLIN_LANG asks; a language it
// has not refused with the locale's words. And csv's row of units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

Outcome calc(std::vector<std::string> args, std::vector<std::string> env) {
  args.insert(args.begin(), RATOLIN_CALC);
  env.push_back("SOURCE_DATE_EPOCH=1700000000");  // the drawings' date
  return run(args, env);
}

int status_of(const Outcome& o) { return WIFEXITED(o.status) ? WEXITSTATUS(o.status) : -1; }

// Every format of a gear and of a pair with a reason, and a refusal.
const std::vector<std::vector<std::string>> kRuns = {
    {"z=12", "m=2", "z2=13"},
    {"z=12", "m=2", "z2=13", "-f", "json"},
    {"z=12", "m=2", "z2=13", "-f", "csv", "-u"},
    {"z=20", "m=2", "-f", "svg"},
    {"z=20", "m=2", "z2=40", "-f", "dxf"},
    {"z=20", "m=2.2"},
    {"--help"},
};

struct Locale {
  const char* name;
  std::vector<std::string> env;
};

// The C.UTF-8 output is the program's own Czech: these give the same bytes.
TEST(CalcLocale, CzechLocalesGiveTheSameBytes) {
  const Locale czech[] = {
      {"cs_utf8", {"LC_ALL", "LANG=cs_CZ.UTF-8"}},
      {"lc_all_czech_over_lang", {"LC_ALL=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}},
      {"c_utf8_with_language", {"LC_ALL=C.UTF-8", "LANGUAGE=en"}},
      {"override_czech", {"LC_ALL", "LANG=en_US.UTF-8", "RATOLIN_LANG=cs"}},
      {"no_locale_of_ours", {"LC_ALL", "LANG=de_DE.UTF-8"}},
  };
  for (const std::vector<std::string>& args : kRuns) {
    const Outcome own = calc(args, {"LC_ALL=C.UTF-8"});
    ASSERT_NE(own.out + own.err, "");
    for (const Locale& l : czech) {
      SCOPED_TRACE(l.name);
      Outcome o = calc(args, l.env);
      EXPECT_EQ(o.out, own.out);
      EXPECT_EQ(o.err, own.err);
      EXPECT_EQ(o.status, own.status);
    }
  }
  // Without UTF-8 the text is the Czech one in ASCII, in C and POSIX alike.
  EXPECT_EQ(calc(kRuns[0], {"LC_ALL=C"}).out, calc(kRuns[0], {"LC_ALL=POSIX"}).out);
  EXPECT_NE(calc(kRuns[0], {"LC_ALL=C"}).out.find("Hlaseni: Nutna korekce, Nesmyslny vysledek\n"), std::string::npos);
}

TEST(CalcLocale, EnglishWhereTheLocaleAsksInEveryFormat) {
  const Locale english[] = {
      {"lang", {"LC_ALL", "LANG=en_US.UTF-8"}},
      {"lc_messages", {"LC_ALL", "LANG=cs_CZ.UTF-8", "LC_MESSAGES=en_GB.UTF-8"}},
      {"language_list", {"LC_ALL", "LANG=de_DE.UTF-8", "LANGUAGE=fr:en:cs"}},
      {"override", {"LC_ALL=C.UTF-8", "RATOLIN_LANG=en"}},
  };
  for (const Locale& l : english) {
    SCOPED_TRACE(l.name);
    Outcome o = calc(kRuns[0], l.env);
    EXPECT_TRUE(o.out.starts_with("Module series A, variant z, m\n   m: 2           Module [mm], entered\n")) << o.out;
    EXPECT_NE(o.out.find("\nInterference: the mate's tip reaches below the start of the gear's involute"),
              std::string::npos);
  }
  const std::vector<std::string> en = {"LC_ALL", "LANG=en_US.UTF-8"};
  // The numbers and keys are the same in every language; the texts are not.
  const Outcome csv_cs = calc(kRuns[2], {"LC_ALL=C.UTF-8"}), csv_en = calc(kRuns[2], en);
  EXPECT_EQ(csv_en.out, csv_cs.out);
  Outcome json = calc(kRuns[1], en);
  EXPECT_NE(json.out.find("Interference: the gear's tip reaches below the start of the mate's involute\""),
            std::string::npos)
      << json.out;
  EXPECT_EQ(json.out.find("\"text\":\"Interference: hlava"), std::string::npos);
  Outcome svg = calc(kRuns[3], en);
  for (const char* text : {">Spur gear<", ">Module [mm]<", ">reference circle d<", ">Module series A<", ">Date: 14.11.2023<"})
    EXPECT_NE(svg.out.find(text), std::string::npos) << text;
  Outcome dxf = calc(kRuns[4], en);
  for (const char* text : {"\n1\nSpur gear pair\n", "\n1\ngear 1\n", "\n1\nWorking centre distance [mm]\n"})
    EXPECT_NE(dxf.out.find(text), std::string::npos) << text;
  Outcome refused = calc(kRuns[5], en);
  EXPECT_EQ(status_of(refused), 2);
  EXPECT_EQ(refused.err,
            "ratolin-calc: The module 2.2 is not in series A; the nearest values of the series: 2 and 2.5 "
            "(your own module: -s own)\n");
  // English without UTF-8: English in ASCII.
  Outcome ascii = calc(kRuns[0], {"LC_ALL", "LANG=en_US"});
  EXPECT_NE(ascii.out.find("alfa: 20          Pressure angle [o]\n"), std::string::npos) << ascii.out;
}

TEST(CalcLocale, ALanguageItHasNotIsRefusedInTheLocalesWords) {
  const Locale cases[] = {
      {"english_locale", {"LC_ALL", "LANG=en_US.UTF-8", "RATOLIN_LANG=de"}},
      {"czech_locale", {"LC_ALL=C.UTF-8", "RATOLIN_LANG=english"}},
  };
  const char* said[] = {"ratolin-calc: RATOLIN_LANG=de: no such language; the languages are cs and en\n",
                        "ratolin-calc: RATOLIN_LANG=english: takový jazyk neznám, jazyky jsou cs a en\n"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Outcome o = calc({"z=20", "m=2"}, cases[i].env);
    EXPECT_EQ(status_of(o), 2) << cases[i].name;
    EXPECT_EQ(o.out, "") << cases[i].name;
    EXPECT_EQ(o.err, said[i]) << cases[i].name;
  }
}

// -u: a second header row, a unit under each key (none where a column is no
// quantity), so the rows below read as they always did.
TEST(CalcUnits, ASecondHeaderRowOfUnits) {
  Outcome o = calc({"z=20", "m=2", "z2=40", "-f", "csv", "-u"}, {"LC_ALL=C.UTF-8"});
  ASSERT_EQ(status_of(o), 0) << o.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < o.out.size();) {
    std::size_t end = o.out.find('\n', at);
    lines.push_back(o.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u);
  auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
      if (c == ',') out.emplace_back();
      else out.back().push_back(c);
    }
    return out;
  };
  const std::vector<std::string> keys = cells(lines[0]), units = cells(lines[1]), row = cells(lines[2]);
  ASSERT_EQ(units.size(), keys.size());
  ASSERT_EQ(row.size(), keys.size());
  struct Unit {
    const char* key;
    const char* unit;
  };
  for (const Unit& u : {Unit{"series", ""}, Unit{"inputs", ""}, Unit{"m", "mm"}, Unit{"z", "1"}, Unit{"alfa", "°"},
                        Unit{"alfa_w", "°"}, Unit{"eps_a", "1"}, Unit{"Wk2", "mm"}, Unit{"bz", ""}, Unit{"bp", ""},
                        Unit{"m_below", "mm"}, Unit{"m_above", "mm"}}) {
    auto at = std::find(keys.begin(), keys.end(), u.key);
    ASSERT_NE(at, keys.end()) << u.key;
    EXPECT_EQ(units[at - keys.begin()], u.unit) << u.key;
  }
  // Spelled out as the help and the manual give it too.
  EXPECT_EQ(calc({"z=20", "m=2", "z2=40", "-f", "csv", "--units"}, {"LC_ALL=C.UTF-8"}).out, o.out);
  // The same rows as without -u, and the option is csv's alone.
  Outcome plain = calc({"z=20", "m=2", "z2=40", "-f", "csv"}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(plain.out, lines[0] + "\n" + lines[2] + "\n");
  Outcome ascii = calc({"z=20", "m=2", "-f", "csv", "-u"}, {"LC_ALL=C"});
  EXPECT_NE(ascii.out.find(",mm,o,mm,"), std::string::npos) << ascii.out;
  Outcome refused = calc({"z=20", "m=2", "-u"}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(status_of(refused), 2);
  EXPECT_EQ(refused.err, "ratolin-calc: Volba -u (jednotky v záhlaví) patří k formátu csv: -f csv -u\n");
}

}  // namespace
}  // namespace ratolin::test
