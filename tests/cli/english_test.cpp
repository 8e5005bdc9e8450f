// ratolin-calc in English, run in the process as the workshop page runs it:
// every kind of command in every format read back with no Czech word or
// letter left, the engine's reasons translated whole inside the refusals
// and findings, and every English line of the help and the text within the
// screen's 79 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/page.hpp"
#include "cli/ratolin_calc.hpp"
#include "format/columns.hpp"
#include "gear/indicators.hpp"
#include "gear/quantities.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/utf8.hpp"
#include "support/czech_words.hpp"
#include "support/english.hpp"

namespace ratolin::cli {
namespace {

using format::Column;
using format::columns;

// The names the program keeps in every language: quantities, json keys,
// arguments, indicators.
std::vector<std::string> symbols() {
  std::vector<std::string> out = argument_names();
  for (const Column& c : columns()) out.emplace_back(c.key);
  for (const IndicatorName& i : kIndicatorNames) out.emplace_back(i.name);
  for (const QuantityName& q : kQuantityNames) out.emplace_back(q.name);
  return out;
}

class English : public ::testing::Test {
 protected:
  test::SpeakingEnglish english;
  const std::set<std::string> czech = test::czech_words(*current_catalogue(), symbols());

  // What is Czech in a text of ratolin-calc's (UTF-8).
  std::vector<std::string> czech_in(const std::string& utf8) const {
    return test::czech_in(utf8_to_cp852_shown(utf8), czech);
  }
};

// The lines of a text and their widths in characters.
std::vector<std::pair<std::string, std::size_t>> lines_of(const std::string& utf8) {
  std::vector<std::pair<std::string, std::size_t>> out;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(at, end - at);
    std::size_t chars = 0;
    for (unsigned char c : line) chars += (c & 0xC0) != 0x80;
    out.emplace_back(line, chars);
    at = end + 1;
  }
  return out;
}

// Commands of each kind: the variants, a shift, pins, a mate, a pair that
// cannot mesh, measurements, allowances, the milling machine, an inch gear;
// helical gears (balls, the face the span needs, a pair) and racks.
const std::vector<std::vector<std::string>> kCommands = {
    {"z=20", "m=2"},
    {"-s", "B", "D=44", "m=2.25"},
    {"-s", "own", "Da=44.11", "z=20"},
    {"Df=35", "m=2"},
    {"z=12", "m=2"},                    // undercut, a shift that removes it
    {"z=7", "m=2", "x=0.5"},            // pointed
    {"z=20", "m=2", "x=-1"},
    {"z=20", "m=2.2", "-s", "own"},
    {"z=20", "m=2", "dp=1"},            // pins that cannot measure
    {"z=20", "m=2", "dp=8"},
    {"z=20", "m=2", "k=9", "Wk=55"},
    {"z=12", "m=2", "z2=13"},           // interference
    {"z=10", "m=2", "z2=10", "x=-1", "x2=-1"},  // no assembly
    {"z=20", "m=2", "z2=40", "x=0.5", "x2=0.5"},
    {"Wk=15.3209", "k=3", "z=20"},
    {"M=44.78", "dp=3.456", "z=20"},
    {"Wk=15.3009", "Wk2=21.2051", "k=3", "z=20"},
    {"Wk=15.3009", "Wk2=21.2051", "k=3", "z=20", "Da=44.2"},
    {"Wk=25.9", "Wk2=35.1", "k=3", "z=20"},  // no series module fits
    {"Wk=15.3", "k=3", "z=20", "Da=44"},     // one span and the diameters
    {"z=20", "m=2", "z2=40", "As=-0.05,-0.1", "As2=-0.05,-0.1", "Aa=0.03,-0.03", "grade=8 DIN 3962"},
    {"z=20", "m=2", "z2=40", "As=0.5,0.4", "As2=0.5,0.4", "Aa=-0.2,-0.3"},  // jams
    {"z=20", "m=2", "As=-3.1,-3.2"},
    {"z=20", "m=2", "--machine"},
    {"z=97", "m=2", "--machine"},       // differential indexing
    {"z=8", "m=2", "--machine"},        // no cutter
    {"z=17..19", "m=2"},
    {"z=20", "m=2", "beta=15"},                     // no face width for the span
    {"z=24", "m=3", "x=0.4", "beta=25", "bw=10"},   // a face too narrow
    {"z=8", "m=2", "beta=20"},                      // undercut by the virtual teeth
    {"z=7", "m=2", "x=0.8", "beta=30"},             // pointed in the normal section
    {"z=20", "m=2", "beta=15", "dp=0.5"},           // balls that cannot measure
    {"z=20", "m=2", "beta=10..12", "hand=L", "bw=30"},
    {"-s", "own", "z=12", "m=3", "x=0.09809", "beta=30", "hand=L", "z2=60", "bw=20"},
    {"z=12", "m=3", "beta=30", "z2=13", "x=-0.5", "x2=-0.5", "bw=5"},  // not a smooth pair
    {"z=20", "m=2", "z2=rack"},
    {"z=20", "m=2.5", "beta=10.96361111", "hand=L", "z2=rack", "bw=20"},
    {"z=8", "m=2", "z2=rack"},                      // the rack digs into the pinion
    {"Wk=42.0085", "k=5", "z=24", "x=0.4", "beta=25", "bw=40"},
    {"M=46.5", "dp=3.5", "z=20", "beta=15"},
    {"D=41", "m=2", "z2=40"},  // a computed z not whole meshes with nothing
};

// A helical gear's or a rack's drawing has rows of its own.
bool drawn_helix_or_rack(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a.starts_with("beta=") || a == "z2=rack"; });
}

TEST_F(English, EveryFormatOfEveryKindOfCommandHasNoCzech) {
  int read = 0;
  for (const std::vector<std::string>& args : kCommands) {
    // A drawing's texts are its table's: a few kinds of gear show them all.
    const bool drawn = &args - kCommands.data() < 3 || args.size() > 6 || drawn_helix_or_rack(args);
    for (const char* format : {"text", "csv", "json", "report", "svg", "dxf"}) {
      if (!drawn && (std::string(format) == "svg" || std::string(format) == "dxf")) continue;
      std::vector<std::string> a = args;
      a.insert(a.end(), {"-f", format});
      if (std::string(format) == "csv") a.push_back("-u");
      Answer got = answer(a);
      std::string all = got.out + "\n" + got.said;
      SCOPED_TRACE(all);
      EXPECT_EQ(czech_in(all), std::vector<std::string>{});
      read += !got.out.empty();
    }
    if (!drawn) continue;
    Answer live = picture(args);
    EXPECT_EQ(czech_in(live.out + live.said), std::vector<std::string>{}) << live.out << live.said;
  }
  EXPECT_GT(read, 75);  // most of them gave their output, not only a refusal
}

TEST_F(English, RefusalsOfEachKindAreEnglish) {
  const std::vector<std::vector<std::string>> refused = {
      {"q=3", "z=20"}, {"d=40", "z=20"}, {"t=6", "z=20"}, {"D=40", "Da=44"}, {"z=20", "m=2", "D=40"},
      {"z=20"}, {}, {"z=20", "m=abc"}, {"z=2.5", "m=2"}, {"z=20", "m=2000"}, {"z=20", "m=0"},
      {"z=20", "m=2.2"}, {"-s", "C", "z=20", "m=2"}, {"-f", "pdf", "z=20", "m=2"}, {"--what", "z=20"},
      {"-f"}, {"-s", "A", "-s", "B"}, {"z=60..17", "m=2"}, {"z=a..b", "m=2"}, {"z=20", "m=2", "x=3"},
      {"z=20", "m=2", "x2=0.1"}, {"z=20", "m=2", "k=3"}, {"Wk=15", "z=20"}, {"M=44", "z=20"},
      {"Wk=15", "Wk2=14", "k=3", "z=20"}, {"z=20", "m=2", "z2=40.5"}, {"Wk=15.3209", "k=3", "z=20", "-f", "report"},
      {"z=17..19", "m=2", "-f", "svg"}, {"z=20", "m=2", "-u"}, {"z=20", "m=2", "As=-0.05"},
      {"z=20", "m=2", "As_ne=-0.05"}, {"z=20", "m=2", "As=-0.1,-0.05"}, {"z=20", "m=2", "Aa=0.1,-0.1"},
      {"z=20", "m=2", "grade="}, {"z=20", "m=2", "--plates", "1,x"}, {"z=20", "m=2", "--plates", "/nonexistent"},
      {"z=20", "m=2", "-o", "file"}, {"M=2", "dp=3", "z=20"}, {"Wk=15", "k=30", "z=20"}, {"z=1000", "m=1000", "-f", "svg"},
      {"z=20", "m=2", "z2=40", "x=-1", "x2=-1", "-f", "svg"},
      {"z=20", "m=2", "beta=50"}, {"z=20", "m=2", "beta=a..b"}, {"z=20", "m=2", "hand=left"},
      {"z=20", "m=2", "beta=15", "hand=up"}, {"z=20", "m=2", "beta=15", "hand=R", "hand=L"},
      {"z=20", "m=2", "bw=30"}, {"z=20", "m=2", "beta=15", "bw=0"}, {"z=20", "m=2", "beta=15", "bw=20", "bw=30"},
      {"z=20", "m=2", "z2=rack", "z2=40"}, {"z=20", "m=2", "z2=rack", "x2=0.3"}, {"D=41", "m=2", "z2=rack", "-f", "svg"},
      {"z=20", "m=2", "beta=15", "-f", "report"}, {"z=20", "m=2", "z2=rack", "-f", "report"},
      {"z=20", "m=2", "beta=15", "As=-0.05,-0.1"}, {"z=20", "m=2", "z2=rack", "--machine"},
      {"M=2", "dp=3", "z=20", "beta=15"}, {"Wk=15", "k=30", "z=20", "beta=15"},
      {"z=12", "m=3", "beta=30", "z2=13", "x=-0.5", "x2=-0.5", "bw=5", "-f", "svg"},
  };
  for (const std::vector<std::string>& args : refused) {
    Answer got = answer(args);
    std::string typed;
    for (const std::string& a : args) typed += a + " ";
    SCOPED_TRACE(typed + "→ " + got.said);
    EXPECT_EQ(got.code, kExitRefused);
    EXPECT_FALSE(got.said.empty());
    EXPECT_EQ(czech_in(got.said), std::vector<std::string>{});
  }
}

// Line for line the Czech help's, each within the screen's 79 columns or,
// where the Czech line is wider (an example as typed), no wider than it.
TEST_F(English, TheHelpIsEnglishLineForLine) {
  Answer help = answer({"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: ratolin-calc ")) << help.out;
  EXPECT_EQ(czech_in(help.out), std::vector<std::string>{});
  reset_language();
  const auto czech = lines_of(answer({"--help"}).out);
  const auto english = lines_of(help.out);
  ASSERT_EQ(english.size(), czech.size());
  for (std::size_t i = 0; i < english.size(); ++i)
    EXPECT_LE(english[i].second, std::max<std::size_t>(79, czech[i].second)) << english[i].first;
}

// A reason put together of several of the engine's is translated whole,
// each reason inside it too.
TEST_F(English, AReasonInsideAReasonIsTranslatedToo) {
  Answer got = answer({"z=20", "m=2.2"});
  EXPECT_EQ(got.said,
            "The module 2.2 is not in series A; the nearest values of the series: 2 and 2.5 (your own module: -s own)");
  got = answer({"z=20", "m=abc"});
  EXPECT_EQ(got.said, "m=abc: Invalid number (digits and at most one decimal point or comma)");
  got = answer({"z=12", "m=2", "-f", "json"});
  EXPECT_NE(got.out.find("\"text\":\"The tooth is undercut: x = 0 is less than x_min = (14 - z)/17 = 0.1176. A "
                         "profile shift of x = 0.1177 to 0.6021 removes the undercut"),
            std::string::npos)
      << got.out;
}

// Without a catalogue every text is the program's own Czech.
TEST(Czech, WithoutACatalogueEveryTextIsTheProgramsOwn) {
  reset_language();
  EXPECT_EQ(answer({"z=20", "m=2.2"}).said,
            "Modul 2.2 není v řadě A; nejbližší hodnoty řady: 2 a 2.5 (vlastní modul: -s own)");
  EXPECT_TRUE(answer({"--help"}).out.starts_with("Použití: ratolin-calc "));
}

}  // namespace
}  // namespace ratolin::cli
