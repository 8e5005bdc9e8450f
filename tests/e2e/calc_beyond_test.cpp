// ratolin-calc beyond the program's form: inspection dimensions, profile
// shift, a mate, and a gear identified by its span or by pins; what it
// refuses, what a second reader makes of its csv and json, and that x = 0
// leaves the program's own output alone.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "gear/series.hpp"
#include "calc_records.hpp"

namespace ratolin::test {
namespace {

struct Refused {
  const char* what;
  std::vector<std::string> args;
  const char* reason;
};

TEST(CalcBeyondRefuses, EachWithItsReasonExitStatus2AndNoOutput) {
  const Refused cases[] = {
      {"x below -1", {"z=20", "m=2", "x=-1.2"}, "x=-1.2: posunutí profilu x musí být od -1 do 2"},
      {"x above 2", {"z=20", "m=2", "x=2.5"}, "musí být od -1 do 2"},
      {"x in a range too far", {"z=20", "m=2", "x=0..3"}, "musí být od -1 do 2"},
      {"x not a number", {"z=20", "m=2", "x=0.2.1"}, "x=0.2.1: Neplatné číslo"},
      {"x2 out of range", {"z=20", "m=2", "z2=40", "x2=-2"}, "posunutí profilu x2 musí být od -1 do 2"},
      {"k below 1", {"Wk=15.3", "k=0", "z=20"}, "k=0: počet měřených zubů k je celé číslo, nejméně 1"},
      {"k not whole", {"Wk=15.3", "k=2.5", "z=20"}, "nejméně 1"},
      {"k as many as the teeth", {"Wk=15.3", "k=20", "z=20"}, "k=20: měří se přes méně zubů, než jich kolo má (z=20)"},
      {"k more than the teeth of one row", {"Wk=15.3", "k=3", "z=20", "z=3"}, "(z=3)"},
      {"dp zero", {"z=20", "m=2", "dp=0"}, "dp=0: průměr válečku dp musí být kladný"},
      {"dp negative", {"z=20", "m=2", "dp=-3"}, "dp=-3: průměr válečku dp musí být kladný"},
      {"z2 not whole", {"z=20", "m=2", "z2=40.5"}, "z2=40.5: Hodnota musí být celé číslo"},
      {"x2 without z2", {"z=20", "m=2", "x2=0.3"}, "Posunutí x2 patří protikolu"},
      {"a span of no module", {"Wk=0", "k=3", "z=20"}, "Wk=0: z rozměru přes zuby (k=3) nevychází kladný modul"},
      {"a negative span", {"Wk=-15", "k=3", "z=20"}, "nevychází kladný modul"},
      {"pins of no module", {"M=5", "dp=3", "z=20"}, "M=5: z rozměru přes válečky dp=3 nevychází kladný modul"},
      {"a span without k", {"Wk=15.3", "z=20"}, "potřebuje počet měřených zubů k"},
      {"k without a span", {"k=3", "z=20", "m=2"}, "Počet zubů k patří k rozměru přes zuby"},
      {"pins without dp", {"M=44.78", "z=20"}, "potřebuje jejich průměr dp"},
      {"a span without z", {"Wk=15.3", "k=3"}, "se určuje s počtem zubů z"},
      {"a span with m too", {"Wk=15.3", "k=3", "z=20", "m=2"}, "a bez dalších veličin"},
      {"a span over k + 1 teeth alone", {"Wk2=21.2", "z=20"}, "Wk2 je rozměr přes k + 1 zubů: zadejte i Wk"},
      {"a name in the wrong case", {"wk=15.3", "k=3", "z=20"}, "Neznámá veličina wk (velikost písmen: Wk)"},
      // A span or pins that could not have touched the gear they would give
      // (the caliper's contact circle √(db² + Wk²) or the pin off the usable
      // involute) give no module: k = 19 is longer than the gear, k = 5 a
      // miscounted span whose contact stands above the tip.
      {"a span over more teeth than can be measured", {"Wk=15.3209", "k=19", "z=20"},
       "Při k = 19 se čelisti dotknou boků nad hlavovou kružnicí (na průměru 16.1939 mm, Da = 6.1401 mm); měřit lze pro k = 1 až 4"},
      {"a miscounted span", {"Wk=15.3209", "k=5", "z=20"},
       "Rozměr W5 = 15.3209 mm nemohl být naměřen, u kola s m = 1.1295 mm: Při k = 5 se čelisti dotknou boků nad hlavovou kružnicí"},
      {"pins that could not have touched", {"M=10", "dp=3", "z=20"},
       "u kola s m = 0.1663 mm: Váleček dp = 3 mm by ležel na hranách hlav zubů, boků se nedotkne; použitelné válečky dp = 0.2688 až 0.5851 mm"},
      {"a module above the form's", {"Wk=1000000000000000000000000000000", "k=3", "z=20"},
       "Z rozměru vychází modul m = 1.3054e+29 mm, větší než největší hodnota 1000"},
      {"a pin named as entered", {"M=100", "dp=0.00001", "z=20"}, "M=100: z rozměru přes válečky dp=0.00001 nevychází"},
      {"tips without a mate", {"z=20", "m=2", "tips=full"}, "Hlavy tips= patří soukolí: zadejte i z2"},
      {"tips of no kind", {"z=20", "m=2", "z2=40", "tips=long"}, "tips=long: hlavy soukolí jsou tips=shortened"},
      {"the report of a span", {"Wk=15.3209", "k=3", "z=20", "-f", "report"}, "nemá určení modulu"},
      // A drawing is bounded by the form's largest z and m: 5534037 teeth would take minutes and gigabytes.
      {"a drawing of more teeth than the form has", {"Da=553.4039", "m=0.0001", "-s", "own", "-f", "dxf"},
       "Počet zubů z = 5534037 je větší než největší počet zubů formuláře (1000): takové kolo nelze nakreslit"},
      {"a drawing of a module above the form's", {"Df=1000", "z=3", "-s", "own", "-f", "svg"},
       "Modul m = 2000 je větší než největší modul formuláře (1000): takové kolo nelze nakreslit"},
  };
  for (const Refused& c : cases) {
    Outcome o = calc(c.args);
    EXPECT_EQ(status_of(o), 2) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.what << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.what;
  }
}

TEST(CalcBeyond, TheExamplesOfTheManual) {
  // The correction the program asks for: 12 teeth need x ≥ (14 − 12)/17.
  Outcome needs = calc({"z=12", "m=2"});
  EXPECT_NE(needs.out.find("Hlášení: Nutná korekce\n"), std::string::npos) << needs.out;
  EXPECT_NE(needs.out.find("Podříznutí odstraní posunutí profilu x = 0.1177 až 0.6021"), std::string::npos)
      << needs.out;
  Outcome corrected = calc({"z=12", "m=2", "x=0.2"});
  EXPECT_EQ(status_of(corrected), 0);
  EXPECT_NE(corrected.out.find("Hlášení: žádné\n"), std::string::npos) << corrected.out;
  EXPECT_NE(corrected.out.find("  Da: 28.8 "), std::string::npos) << "m·(z + 2 + 2x)";
  EXPECT_NE(corrected.out.find("  Df: 19.8 "), std::string::npos) << "m·(z − 2.5 + 2x)";
  EXPECT_NE(corrected.out.find("     x: 0.2         Součinitel posunutí profilu [1], zadáno\n"), std::string::npos);
  Outcome least = calc({"z=12", "m=2", "x=0.1177"});
  EXPECT_NE(least.out.find("Hlášení: žádné\n"), std::string::npos) << least.out;

  // A pair: 20 and 40 teeth of module 2 without shift work on a = 60.
  Outcome pair = calc({"z=20", "m=2", "z2=40"});
  EXPECT_EQ(status_of(pair), 0) << pair.err;
  for (const char* line : {"Kontrolní rozměry:\n", "    db: 37.5877     Průměr základní kružnice [mm]\n",
                           "    W3: 15.3209     Rozměr přes zuby W3 [mm]\n", "Soukolí s protikolem:\n",
                           "     a: 60          Roztečná osová vzdálenost [mm]\n",
                           "    aw: 60          Osová vzdálenost soukolí [mm]\n",
                           "alfa_w: 20          Provozní úhel záběru [°]\n", "     i: 2           Převodový poměr z2/z [1]\n",
                           "   Da2: 84          Průměr hlavové kružnice protikola [mm]\n"})
    EXPECT_NE(pair.out.find(line), std::string::npos) << line << pair.out;

  // A gear identified by its span, W3 = 15.3209 for m = 2 to four decimals:
  // m = 2.0000014, which the form takes as the 2 of series A.
  Outcome measured = calc({"Wk=15.3209", "k=3", "z=20"});
  EXPECT_EQ(status_of(measured), 0) << measured.err;
  EXPECT_NE(measured.out.find("Modul řady A, modul z rozměru přes zuby W3\n"), std::string::npos) << measured.out;
  EXPECT_NE(measured.out.find("   m: 2           Modul ozubení [mm], určeno z W3\n"), std::string::npos);
  EXPECT_NE(measured.out.find("Hlášení: žádné\n"), std::string::npos) << measured.out;
  // Worn by 0.02 mm: m = 1.9974, between the series' 1.5 and 2.
  Outcome worn = calc({"Wk=15.3009", "k=3", "z=20"});
  EXPECT_NE(worn.out.find("   m: 1.9974      Modul ozubení [mm], určeno z W3\n"), std::string::npos) << worn.out;
  EXPECT_NE(worn.out.find("Nejbližší moduly řady A: 1.5 a 2\n"), std::string::npos) << worn.out;
}

TEST(CalcBeyond, MeaninglessPairsAndPointedTeethSayWhyAndExit1) {
  struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"z=8", "m=2", "z2=100"}, "Interference: hlava protikola zasahuje pod začátek evolventy kola\n"},
      {{"z=8", "m=1", "x=1"}, "Zub vychází špičatý (tloušťka hlavy sa ≤ 0)"},
      {{"z=20", "m=2", "z2=20", "x=-0.5", "x2=-0.5"}, "Soukolí nelze sestavit: součet posunutí x + x2"},
      // z computed from D = 41 is 20.5: no pair meshes with it.
      {{"D=41", "m=2", "z2=40"}, "Soukolí potřebuje celý počet zubů kola, z = 20.5"},
      {{"D=41", "m=2", "z2=rack"}, "Soukolí potřebuje celý počet zubů kola, z = 20.5"},
  };
  for (const auto& c : cases) {
    Outcome o = calc(c.args);
    EXPECT_EQ(status_of(o), 1) << c.args[0] << " " << o.err;
    EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Nesmyslný výsledek"), std::string::npos) << o.out;
  }
}

// The program's window takes a mate whatever the form's variant: so does
// ratolin-calc, and a z computed whole meshes as the same z given.
TEST(CalcBeyond, AMateOfAComputedNumberOfTeeth) {
  Outcome computed = calc({"D=40", "m=2", "z2=40", "-f", "json"});
  Outcome given = calc({"z=20", "m=2", "z2=40", "-f", "json"});
  ASSERT_EQ(status_of(computed), 0) << computed.err;
  for (const char* key : {"\"aw\"", "\"eps_a\"", "\"k2\"", "\"Wk2\"", "\"c2\""}) {
    auto value_of = [&](const std::string& out) {
      std::size_t at = out.find(key);
      return at == std::string::npos ? std::string() : out.substr(at, out.find_first_of(",\n}", at) - at);
    };
    EXPECT_NE(value_of(given.out), "") << key;
    EXPECT_EQ(value_of(computed.out), value_of(given.out)) << key;
  }
}

// Every series module gives back a span and a dimension over pins that
// identify exactly it again; a span worn by 0.02 mm lies just below it.
TEST(CalcBeyond, IdentificationRoundTripsEverySeriesModule) {
  struct Series {
    const char* option;
    std::vector<double> modules;
  };
  const Series all[] = {{"A", {radaa.begin(), radaa.end()}}, {"B", {radab.begin(), radab.end()}}};
  for (const Series& s : all)
    for (const char* z : {"20", "37"}) {
      SCOPED_TRACE(std::string(s.option) + " z=" + z);
      std::vector<std::string> args = {"-s", s.option, std::string("z=") + z, "-f", "json"};
      for (double m : s.modules) args.push_back("m=" + std::to_string(m));
      std::vector<std::string> made = records(calc(args).out);
      ASSERT_EQ(made.size(), s.modules.size());
      std::string k = field(made[0], "k");
      std::vector<std::string> exact = {"-s", s.option, std::string("z=") + z, "k=" + k, "-f", "json"};
      std::vector<std::string> worn = exact;
      for (const std::string& r : made) {
        exact.push_back("Wk=" + field(r, "Wk"));
        char less[64];
        std::snprintf(less, sizeof less, "Wk=%.4f", number(r, "Wk") - 0.02);
        worn.push_back(less);
      }
      std::vector<std::string> back = records(calc(exact).out), near = records(calc(worn).out);
      ASSERT_EQ(back.size(), s.modules.size());
      ASSERT_EQ(near.size(), s.modules.size());
      for (std::size_t i = 0; i < s.modules.size(); ++i) {
        EXPECT_EQ(number(back[i], "m"), number(made[i], "m")) << back[i];
        EXPECT_EQ(field(back[i], "bm"), "false") << back[i];
        EXPECT_EQ(number(near[i], "m_above"), number(made[i], "m")) << near[i];
        if (i > 0) {
          EXPECT_EQ(number(near[i], "m_below"), number(made[i - 1], "m")) << near[i];
        }
        // Over pins: the dimension and the pin diameter that made it.
        Outcome pins = calc({"-s", s.option, std::string("z=") + z, "M=" + field(made[i], "M"),
                             "dp=" + field(made[i], "dp"), "-f", "json"});
        std::vector<std::string> p = records(pins.out);
        ASSERT_EQ(p.size(), 1u) << pins.err;
        EXPECT_EQ(number(p[0], "m"), number(made[i], "m")) << p[0];
        EXPECT_EQ(field(p[0], "bm"), "false") << p[0];
      }
    }
}

TEST(CalcBeyond, CsvAndJsonReadBySecondReaders) {
  // Python's own readers: the same rows, the names in order, every number
  // readable, and a pair without a shift sum on its reference circles.
  const char* script = R"(
import csv, io, json, subprocess, sys
args = sys.argv[1:]
table = subprocess.run(args + ['-f', 'csv'], capture_output=True, text=True).stdout
rows = list(csv.DictReader(io.StringIO(table)))
records = json.loads(subprocess.run(args + ['-f', 'json'], capture_output=True, text=True).stdout)
names = ['db','dFf','s','sa','k','k_min','k_max','Wk','Wk_why','dp','M','M_why','dp_min','dp_max','dp_std','M_std',
         'x','z2','x2','a','aw','alfa_w','y','k_tip','i','eps_a','Da1','c','c2','db2','s2','sa2','k2','Wk2','Wk2_why',
         'M2','M2_why','Da2','Df2']
head = list(rows[0].keys())
assert head[15:15 + len(names)] == names, head
assert list(records[0].keys())[15:15 + len(names)] == names
assert len(rows) == len(records)
for row, rec in zip(rows, records):
    for n in names:
        if n.endswith('_why'):
            assert row[n] == (rec[n] or ''), (n, row[n], rec[n])
        else:
            assert (float(row[n]) if row[n] else None) == rec[n], (n, row[n], rec[n])
    if rec['x'] + rec['x2'] == 0:
        assert rec['aw'] == rec['a'] and rec['alfa_w'] == 20, rec
    assert rec['bv'] == (row['bv'] == 'true')
print(len(rows))
)";
  Outcome o = run({"/usr/bin/python3", "-c", script, RATOLIN_CALC, "z=17..19", "m=2", "x=0", "x=0.5", "z2=40..41",
                   "x2=0", "x2=-0.5"},
                  {"LANG=C.UTF-8"});
  EXPECT_EQ(status_of(o), 0) << o.err;
  EXPECT_EQ(o.out, "24\n") << o.err;
}

std::string undated(const std::string& report) {
  static const std::regex date("Datum porizeni: [^\r]*");
  return std::regex_replace(report, date, "<date>");
}

TEST(CalcBeyond, NoShiftIsTheProgramsGear) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"z=13", "m=2"}, {"Da=44.11", "z=20"}, {"-s", "B", "D=45", "z=20"}, {"Df=10", "z=2", "-s", "own"}}) {
    std::vector<std::string> with = args;
    with.push_back("x=0");
    for (const char* format : {"report", "json", "text"}) {
      std::vector<std::string> a = args, w = with;
      a.insert(a.end(), {"-f", format});
      w.insert(w.end(), {"-f", format});
      Outcome plain = calc(a), shifted = calc(w);
      EXPECT_EQ(status_of(plain), status_of(shifted));
      EXPECT_EQ(undated(plain.out), undated(shifted.out)) << args[0] << " " << format;
    }
  }
}

// The program's report with what its window adds, after the program's own
// part, which stays as it is: 20 and 40 teeth of module 2 without shift work
// on a = aw = 60 at 20° with the rack's bottom clearance 0.25·m and no
// backlash; db = 40·cos 20° and W3 = 15.3209 (KHK Gear Technical Reference).
TEST(CalcBeyond, TheReportWithTheWindowsValues) {
  Outcome plain = calc({"z=20", "m=2", "-f", "report"});
  Outcome pair = calc({"z=20", "m=2", "z2=40", "-f", "report"});
  ASSERT_EQ(status_of(pair), 0) << pair.err;
  const std::string ending = "\r\n\r\nKonec protokolu\r\n";
  ASSERT_TRUE(plain.out.ends_with(ending)) << plain.out;
  std::string own = undated(plain.out.substr(0, plain.out.size() - ending.size()));
  EXPECT_EQ(undated(pair.out).substr(0, own.size()), own);
  for (const char* part :
       {"\r\nChybova hlaseni:\r\n\r\n\r\nKorekce a kontrolni rozmery:\r\nZadane parametry:\r\n\r\n\r\n"
        "Vypoctene parametry:\r\nx_min: -0.3529\t\tdb: 37.5877\t\ts: 3.1416\t\t\r\n",
        "\t\tk: 3     \t\tWk: 15.3209\t\t\r\n",
        "\r\n\r\nProtikolo a soukoli:\r\nZadane parametry:\r\nz2: 40     \t\t\r\n\r\nVypoctene parametry:\r\n"
        "a: 60     \t\taw: 60     \t\talfa_w: 20     \t\t\r\ni: 2     \t\teps_a: ",
        "\t\tc1: 0.5   \t\t\r\nc2: 0.5   \t\tjt_min: 0     \t\tjt_max: 0     \t\t\r\n"
        "jn_min: 0     \t\tjn_max: 0     \t\t\r\n\r\nKonec protokolu\r\n"})
    EXPECT_NE(pair.out.find(part), std::string::npos) << part << "\nin\n" << pair.out;

  // The correction entered, and why an indicator is lit said after the values.
  Outcome shifted = calc({"z=12", "m=2", "x=0.2", "-f", "report"});
  EXPECT_EQ(status_of(shifted), 0) << shifted.err;
  EXPECT_NE(shifted.out.find("Zadane parametry:\r\nx: 0.2   \t\t\r\n\r\nVypoctene parametry:\r\nx_min: 0.1177\t\t"),
            std::string::npos)
      << shifted.out;
  Outcome pin = calc({"z=20", "m=2", "dp=3.5", "z2=40", "-f", "report"});
  EXPECT_NE(pin.out.find("Zadane parametry:\r\ndp: 3.5   \t\t\r\n"), std::string::npos) << pin.out;
}

}  // namespace
}  // namespace ratolin::test
