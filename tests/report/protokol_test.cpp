#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calc/vypocet.hpp"
#include "calc/gear_setup.hpp"
#include "calc/gearform.hpp"
#include "platform/dos/clock.hpp"
#include "platform/dos/stream.hpp"
#include "report/protokol.hpp"
#include "support/english.hpp"

namespace ratolin {
namespace {

using test::calculate;

TEST(Formathodnota, TrailingZerosAndPointBecomeBlanks) {
  struct Case {
    double x;
    const char* text;
  } const cases[] = {
      {2, "2     "},          {2.5, "2.5   "},   {3.14159, "3.1416"},   {100, "100     "},
      {0.00004, "0     "},    {-1.5, "-1.5   "}, {1000, "1000     "}, {0.5, "0.5   "},
      {10.0001, "10.0001"},   {0, "0     "},
      // What rounds to zero is zero, whatever its sign; a true negative keeps it.
      {-0.0, "0     "},       {-2.8e-17, "0     "}, {-0.00004, "0     "}, {-0.0001, "-0.0001"},
      {-0.5, "-0.5   "},
      // Beyond 99 characters the exponent form keeps the magnitude right.
      {1e94, "1.0000e+94"},   {-DBL_MAX, "-1.7977e+308"},
      {INFINITY, "inf"},      {-INFINITY, "-inf"},  {NAN, "nan"},
  };
  for (const Case& c : cases) EXPECT_STREQ(formathodnota(c.x), c.text) << c.x;
  // The longest fixed form that fits is kept whole.
  const char* longest = formathodnota(1e93);
  EXPECT_EQ(std::strlen(longest), 99u);
  EXPECT_EQ(std::strchr(longest, 'e'), nullptr);
}

class Protokol : public ::testing::Test {
 protected:
  void SetUp() override {
    test::setup_gear_form();
    set_datetime_override(&kWhen);
  }
  void TearDown() override { set_datetime_override(nullptr); }

  std::string report() {
    MemoryStream out;
    writeprotokol(out);
    return out.text;
  }

  static constexpr DosDateTime kWhen = {5, 3, 2024, 9, 5, 7};
};

constexpr const char* kHead =
    "Protokol o vypoctu ozubeneho kola:\n\n"
    "Datum porizeni: 5.3.2024  Cas porizeni:  9:05:07\n\n";

TEST_F(Protokol, WritesTheFormAsText) {
  struct Case {
    const char* what;
    test::Inputs inputs;
    std::uint8_t lit;  // bit i lights hlaseni[i]
    const char* body;
  } const cases[] = {
      {"two entered, nothing lit",
       {{"z", 20}, {"m", 2}},
       0,
       "Zadane parametry:\n"
       "m: 2     \t\tz: 20     \t\t\n\n"
       "Vypoctene parametry:\n"
       "ha: 2     \t\thf: 2.5   \t\th: 4.5   \t\t\n"
       "ca: 0.5   \t\tD: 40     \t\tDa: 44     \t\t\n"
       "Df: 35     \t\tt: 6.2832\t\tb: 3.1416\t\t\n"
       "alfa: 20     \t\ttb: 5.9043\t\t\n\n"
       "Chybova hlaseni:\n\n\n"
       "Konec protokolu\n"},
      {"nothing entered, all lit",
       {},
       0x0F,
       "Zadane parametry:\n\n\n"
       "Vypoctene parametry:\n"
       "m: 0     \t\tha: 0     \t\thf: 0     \t\t\n"
       "h: 0     \t\tca: 0     \t\tD: 0     \t\t\n"
       "Da: 0     \t\tDf: 0     \t\tz: 0     \t\t\n"
       "t: 0     \t\tb: 0     \t\talfa: 20     \t\t\n"
       "tb: 0     \t\t\n\n"
       "Chybova hlaseni:\n"
       "Nutna korekce\nModul mimo radu\nNesmyslny vysledek\nZtrata presnosti\n\n\n"
       "Konec protokolu\n"},
      {"one lit",
       {{"m", 5}, {"D", 10}},
       0x04,
       "Zadane parametry:\n"
       "m: 5     \t\tD: 10     \t\t\n\n"
       "Vypoctene parametry:\n"
       "ha: 5     \t\thf: 6.25  \t\th: 11.25  \t\t\n"
       "ca: 1.25  \t\tDa: 20     \t\tDf: -2.5   \t\t\n"
       "z: 2     \t\tt: 15.708 \t\tb: 7.854 \t\t\n"
       "alfa: 20     \t\ttb: 14.7607\t\t\n\n"
       "Chybova hlaseni:\n"
       "Nesmyslny vysledek\n\n\n"
       "Konec protokolu\n"},
  };
  for (const Case& c : cases) {
    calculate(c.inputs);
    for (int i = 0; i < kHlaseni; ++i) hlaseni[i].flags.lit = (c.lit >> i) & 1;
    EXPECT_EQ(report(), std::string(kHead) + c.body) << c.what;
  }
}

// In an English locale the report is English in its own plain ASCII, its
// rows as the Czech report has them and no wider.
TEST_F(Protokol, InEnglishTheSameReportInEnglish) {
  calculate({{"m", 5}, {"D", 10}});
  for (int i = 0; i < kHlaseni; ++i) hlaseni[i].flags.lit = 1;
  const std::string czech = report();
  std::string english;
  {
    test::SpeakingEnglish en;
    english = report();
  }
  EXPECT_EQ(english,
            "Report of the gear calculation:\n\n"
            "Date made: 5.3.2024  Time made:  9:05:07\n\n"
            "Entered parameters:\n"
            "m: 5     \t\tD: 10     \t\t\n\n"
            "Computed parameters:\n"
            "ha: 5     \t\thf: 6.25  \t\th: 11.25  \t\t\n"
            "ca: 1.25  \t\tDa: 20     \t\tDf: -2.5   \t\t\n"
            "z: 2     \t\tt: 15.708 \t\tb: 7.854 \t\t\n"
            "alfa: 20     \t\ttb: 14.7607\t\t\n\n"
            "Indicators:\n"
            "Shift needed\nModule off series\nMeaningless value\nPrecision lost\n\n\n"
            "End of report\n");
  auto widest = [](const std::string& t) {
    std::size_t most = 0;
    for (std::size_t at = 0, end; at < t.size(); at = end + 1) {
      end = t.find('\n', at);
      most = std::max(most, end - at);
    }
    return most;
  };
  EXPECT_LE(widest(english), widest(czech));
  EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), std::count(czech.begin(), czech.end(), '\n'));
  EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return c > 0; }));
  EXPECT_EQ(report(), czech);  // Czech again, byte for byte
}

TEST_F(Protokol, ARootDiameterOfRoundingNoiseIsZero) {
  // D - 2.5 m leaves -2.8e-17 (series B) and -5.6e-17 (series A, from Da).
  const test::Inputs cases[] = {{{"m", 0.07}, {"D", 0.175}}, {{"m", 0.08}, {"Da", 0.36}}};
  for (const test::Inputs& inputs : cases) {
    calculate(inputs);
    std::string text = report();
    EXPECT_NE(text.find("Df: 0     \t\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("-0 "), std::string::npos) << text;
  }
}

TEST_F(Protokol, DateLine) {
  struct Case {
    DosDateTime when;
    const char* line;
  } const cases[] = {
      {{5, 3, 2024, 9, 5, 7}, "Datum porizeni: 5.3.2024  Cas porizeni:  9:05:07"},
      {{31, 12, 1999, 23, 59, 59}, "Datum porizeni: 31.12.1999  Cas porizeni: 23:59:59"},
      {{1, 1, 2000, 0, 0, 0}, "Datum porizeni: 1.1.2000  Cas porizeni:  0:00:00"},
  };
  for (const Case& c : cases) {
    set_datetime_override(&c.when);
    std::string text = report();
    std::size_t start = text.find("Datum");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), c.line);
  }
}

// Records how much text had arrived at each flush.
class FlushLog : public MemoryStream {
 public:
  std::vector<std::size_t> flushed_at;

 protected:
  int do_flush() override {
    flushed_at.push_back(text.size());
    return 0;
  }
};

TEST_F(Protokol, FlushesOnceAtTheEnd) {
  FlushLog out;
  writeprotokol(out);
  EXPECT_EQ(out.flushed_at, std::vector<std::size_t>{out.text.size()});
}

TEST_F(Protokol, AnyValueAndUnterminatedTextsStayBounded) {
  const double values[] = {1e300, -DBL_MAX, INFINITY, NAN, -0.0, DBL_MIN};
  for (int i = 0; i < NPROMENNYCH; ++i) promenne[i].value = values[i % std::size(values)];
  // A caption and a name that fill their whole arrays.
  std::memset(hlaseni[0].popisascii, 'x', sizeof hlaseni[0].popisascii);
  std::memset(promenne[0].name, 'n', sizeof promenne[0].name);
  hlaseni[0].flags.lit = 1;
  std::string text = report();
  EXPECT_NE(text.find("nnnnn: 1.0000e+300\t\t"), std::string::npos);
  EXPECT_NE(text.find("\n" + std::string(25, 'x') + "\n"), std::string::npos);
  EXPECT_NE(text.find("-1.7977e+308"), std::string::npos);
  EXPECT_TRUE(text.ends_with("Konec protokolu\n"));
}

}  // namespace
}  // namespace ratolin
