// ratolin-calc for the workshop: a drawing's allowances with the limits of
// the span and the pins, a pair's backlash, a worn gear identified from its
// measurements, and the figures for the milling machine; what it refuses,
// and that text, csv and json name every quantity alike.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gear/allowance.hpp"
#include "gear/inspection.hpp"
#include "calc_records.hpp"
#include "ratolin.hpp"
#include "support/tempdir.hpp"

namespace ratolin::test {
namespace {

std::string reading(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

TEST(CalcWorkshopRefuses, EachWithItsReasonExitStatus2AndNoOutput) {
  TempDir dir;
  write_bytes(dir / "plates", "15 16 # the first plate\n17 x18\n");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {"a decimal comma in the pair", {"z=20", "m=2", "As=-0,05,-0,10"},
       "As=-0,05,-0,10: horní a dolní úchylka se oddělují čárkou a píší s desetinnou tečkou"},
      {"one allowance of the pair", {"z=20", "m=2", "As=-0.05"}, "se oddělují čárkou"},
      {"the upper alone", {"z=20", "m=2", "As_ne=-0.05"}, "As_ne potřebuje i As_ni"},
      {"both ways at once", {"z=20", "m=2", "As=-0.05,-0.1", "As_ni=-0.1"}, "jsou tytéž úchylky"},
      {"twice", {"z=20", "m=2", "Aa_e=0.1", "Aa_e=0.2"}, "Aa_e je zadáno dvakrát"},
      {"not a number", {"z=20", "m=2", "As=-0.05,x"}, "As=-0.05,x: Neplatné číslo"},
      {"upper below lower", {"z=20", "m=2", "As=-0.1,-0.05"}, "As: horní úchylka As_ne = -0.1 je menší než dolní"},
      {"the mate's without a mate", {"z=20", "m=2", "As2=0,-0.1"}, "patří soukolí: zadejte i protikolo z2"},
      {"the centre distance's without a mate", {"z=20", "m=2", "Aa_e=0.1", "Aa_i=0"}, "zadejte i protikolo z2"},
      {"a name in the wrong case", {"z=20", "m=2", "as=0,-0.1"}, "Neznámá veličina as (velikost písmen: As)"},
      {"measurements given twice", {"Wk=15.3", "Wk=15.4", "Wk2=21.2", "k=3", "z=20"}, "Wk je zadáno víckrát"},
      {"a shift with measurements", {"Wk=15.3", "Wk2=21.2", "k=3", "z=20", "x=0.1"},
       "se posunutí profilu x nezadává: určí ho Da nebo Df"},
      {"a mate with measurements", {"Wk=15.3", "Wk2=21.2", "k=3", "z=20", "z2=40"}, "bez protikola (z2)"},
      {"one span and the tip", {"Wk=15.3009", "k=3", "Da=44", "z=20"}, "změřte i rozměr přes k + 1 zubů (Wk2)"},
      {"spans that shrink", {"Wk=21.2", "Wk2=15.3", "k=3", "z=20"}, "Rozpětí přes k + 1 zubů musí být větší"},
      {"the module too", {"Wk=15.3", "Wk2=21.2", "k=3", "z=20", "m=2"}, "a bez dalších veličin"},
      {"the grade in a table", {"z=20", "m=2", "grade=8"}, "patří do tabulky výkresu"},
      {"a grade of control characters", {"z=20", "m=2", "grade=8\x1b[2J", "-f", "svg"}, "nesmí obsahovat řídicí znaky"},
      {"a grade turned round", {"z=20", "m=2", "grade=8 \u202e3962", "-f", "svg"}, "nesmí obsahovat řídicí znaky"},
      {"a grade not in UTF-8", {"z=20", "m=2", "grade=\xe8", "-f", "dxf"}, "není text v UTF-8"},
      {"the machine in a drawing", {"z=20", "m=2", "--machine", "-f", "svg"}, "nemá údaje pro frézku"},
      {"the machine in the report", {"z=20", "m=2", "--machine", "-f", "report"}, "nemá údaje pro frézku"},
      {"no plates", {"z=20", "m=2", "--plates", dir / "none"}, "nelze otevřít: "},
      {"a plate of a word", {"z=20", "m=2", "--plates", dir / "plates"}, ", řádek 2: x18 není celé číslo"},
      {"a FIFO, not waited on", {"z=20", "m=2", "--plates", dir / "fifo"}, "není obyčejný soubor"},
      {"a circle of no holes", {"z=20", "m=2", "--plates=0,15"}, "počet musí být od 1 do 10000"},
      {"the plates twice", {"z=20", "m=2", "--plates=15", "--plates=16"}, "--plates je zadána dvakrát"},
  };
  for (const Case& c : cases) {
    Outcome o = calc(c.args);
    EXPECT_EQ(status_of(o), 2) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.what << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.what;
  }
}

TEST(CalcWorkshop, AllowancesOfAPublishedGear) {
  // Elements of Metric Gear Technology (SDP/SI, T-81), table 10-1: m = 10,
  // z = 12, x = +0.3: s = 17.8918; with As = −0.10/−0.25 the tooth is
  // 17.7918…17.6418. The span moves by As·cos α (ISO 21771): over the k of
  // the gear it is W less 0.0940 and 0.2349.
  for (std::vector<std::string> given : {std::vector<std::string>{"As=-0.10,-0.25"}, {"As_ne=-0.10", "As_ni=-0,25"}}) {
    std::vector<std::string> args = {"z=12", "m=10", "x=0.3", "-f", "json"};
    args.insert(args.end(), given.begin(), given.end());
    Outcome o = calc(args);
    ASSERT_EQ(status_of(o), 0) << o.err;
    EXPECT_EQ(std::round(number(o.out, "s") * 1e4) / 1e4, 17.8918);
    EXPECT_EQ(std::round(number(o.out, "s_max") * 1e4) / 1e4, 17.7918);
    EXPECT_EQ(std::round(number(o.out, "s_min") * 1e4) / 1e4, 17.6418);
    EXPECT_EQ(number(o.out, "As_ne"), -0.1);
    EXPECT_EQ(number(o.out, "As_ni"), -0.25);
    EXPECT_NEAR(number(o.out, "Wk") - number(o.out, "Wk_max"), 0.10 * std::cos(kRackAngle), 1e-12);
    EXPECT_NEAR(number(o.out, "Wk") - number(o.out, "Wk_min"), 0.25 * std::cos(kRackAngle), 1e-12);
    // The pins over the thinned tooth, as the rack moved in by As/(2·tan α) cuts it.
    Gear thin{10, 12, 0.3 - 0.25 / (2 * 10 * std::tan(kRackAngle))};
    EXPECT_NEAR(number(o.out, "M_min"), pin_dimension(thin, number(o.out, "dp")), 1e-9);
  }
}

TEST(CalcWorkshop, ThePairsBacklashAndWhenItJams) {
  Outcome o = calc({"z=20", "m=2", "z2=40", "As=-0.05,-0.10", "As2=-0.05,-0.10", "Aa=0.03,-0.03"});
  EXPECT_EQ(status_of(o), 0) << o.err;
  for (const char* line : {"Boční vůle soukolí:\n", "        Aa_e: 0.03        Horní úchylka osové vzdálenosti [mm], zadáno\n",
                           "      aw_min: 59.97       Nejmenší osová vzdálenost [mm]\n",
                           "      jn_min: 0.0735      Nejmenší normálová boční vůle [mm]\n",
                           "        jams: Soukolí se zasekne (nejmenší vůle není kladná): ne\n",
                           "     Wk2_max: 27.6426     Horní mezní rozměr přes zuby W5 protikola [mm]\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;
  // The theoretical teeth touch: no backlash is a pair that jams.
  Outcome tight = calc({"z=20", "m=2", "z2=40", "As=0,0"});
  EXPECT_EQ(status_of(tight), 1);
  EXPECT_NE(tight.out.find("Soukolí se zasekne: nejmenší boční vůle jn = 0 mm"), std::string::npos) << tight.out;
  EXPECT_NE(tight.out.find("Nesmyslný výsledek"), std::string::npos);
}

TEST(CalcWorkshop, TheReadmesWornGear) {
  // One span keeps today's module at x = 0 and says that two identify better.
  Outcome one = calc({"Wk=15.3009", "k=3", "z=20"});
  EXPECT_EQ(status_of(one), 0);
  EXPECT_NE(one.out.find("   m: 1.9974      Modul ozubení [mm], určeno z W3\n"), std::string::npos) << one.out;
  EXPECT_NE(one.out.find("rozměry přes k a k + 1 zubů (Wk2=) určí modul, posunutí profilu i ztenčení zubu\n"),
            std::string::npos)
      << one.out;
  // and reads it as the workshop does: module 2 with its tooth worn thin by
  // 0.0200 / cos 20°, in the block and the keys of an identification.
  for (const char* line : {"Nejlépe odpovídá modul 2 řady A, ztenčení zubu 0.0213 mm při x = 0",
                           "    thinning: 0.0213 "})
    EXPECT_NE(one.out.find(line), std::string::npos) << line << one.out;
  Outcome json = calc({"Wk=15.3009", "k=3", "z=20", "-f", "json"});
  EXPECT_NE(json.out.find("\"fits\":\"A\""), std::string::npos) << json.out;
  // A new gear of the series, or a shift given, is no worn one.
  for (std::vector<std::string> args : {std::vector<std::string>{"Wk=15.3209", "k=3", "z=20"},
                                        std::vector<std::string>{"Wk=15.3009", "k=3", "z=20", "x=0.1"}})
    EXPECT_EQ(calc(args).out.find("Nejlépe odpovídá"), std::string::npos) << args[0];
  // Two spans: W4 − W3 = 5.9042 = π·2·cos 20°, module 2; W3 is 0.0200 short
  // of the new gear's 15.3209 (KHK Gear Technical Reference: 7.6604 for
  // m = 1), a tooth 0.0213 thinner.
  Outcome two = calc({"Wk=15.3009", "Wk2=21.2051", "k=3", "z=20"});
  EXPECT_EQ(status_of(two), 0) << two.err;
  for (const char* line : {"Modul řady A, kolo určené z měření W3, W4\n",
                           "   m: 2           Modul ozubení [mm], určeno z měření\n",
                           "Nejlépe odpovídá modul 2 řady A, ztenčení zubu 0.0213 mm při x = 0",
                           "          pb: 5.9042      Základní rozteč", "    thinning: 0.0213 "})
    EXPECT_NE(two.out.find(line), std::string::npos) << line << two.out;
  EXPECT_EQ(two.out.find("Modul mimo řadu"), std::string::npos);
}

TEST(CalcWorkshop, IdentificationRoundTripsThroughJson) {
  // Gears of both series (and an inch gear), shifted and thinned: their
  // spans over k and k + 1 teeth and their tip as a micrometer reads them,
  // identified again.
  struct Case {
    double m, z, x, thinning;
    const char* fits;
  } cases[] = {{2, 20, 0, 0.02, "\"A\""},     {1.25, 33, 0.4, 0.05, "\"A\""}, {4.5, 57, -0.3, 0.08, "\"B\""},
               {0.5, 24, 0.3, 0.01, "\"A\""}, {11, 80, 1, 0.1, "\"B\""},     {25.4 / 14, 30, 0.3, 0, "\"DP\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "m " << c.m << " z " << c.z << " x " << c.x);
    Gear g{c.m, c.z, c.x};
    int k = span_teeth(g);
    Outcome o = calc({"Wk=" + reading(thinned_span(g, k, -c.thinning)),
                      "Wk2=" + reading(thinned_span(g, k + 1, -c.thinning)), "k=" + std::to_string(k),
                      "Da=" + reading(tip_diameter(g)), "z=" + std::to_string(int(c.z)), "-s", "own", "-f", "json"});
    ASSERT_EQ(status_of(o), 0) << o.err;
    EXPECT_EQ(field(o.out, "fits"), c.fits);
    EXPECT_EQ(number(o.out, "m"), c.m);
    EXPECT_EQ(field(o.out, "x_measured"), "true");
    EXPECT_NEAR(number(o.out, "x"), c.x, 0.0005 / c.m);
    EXPECT_NEAR(number(o.out, "thinning"), c.thinning, 0.0015);
    EXPECT_NE(o.out.find("\"inputs\":[\"Wk\",\"k\",\"Wk2\",\"Da\",\"z\"]"), std::string::npos) << o.out;
    if (std::string(c.fits) == "\"DP\"") {
      EXPECT_EQ(number(o.out, "DP"), 14);
    }
  }
}

TEST(CalcWorkshop, MeasurementsOfNoOneGearAreNotSound) {
  // A span of module 2 and pins of another gear.
  Outcome o = calc({"Wk=15.3", "k=3", "M=44", "dp=3", "z=20"});
  EXPECT_EQ(status_of(o), 1);
  EXPECT_NE(o.out.find("Měření si neodpovídají: i nejlépe odpovídající kolo se od nich liší o "), std::string::npos)
      << o.out;
}

TEST(CalcWorkshop, AtTheMillingMachine) {
  // 40/52 turns: 30 holes on the 39 circle of Brown & Sharpe's plates, or
  // 10 on a plate of 13 of one's own, from a list or a file.
  Outcome plain = calc({"z=52", "m=2", "--machine"});
  EXPECT_EQ(status_of(plain), 0) << plain.err;
  EXPECT_NE(plain.out.find("Na frézce s dělicím přístrojem:\n     cutter8: 6 "), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("    indexing: Dělení: 30 děr na kruhu o 39 dírách\n"), std::string::npos) << plain.out;
  TempDir dir;
  write_bytes(dir / "plate", "# our plate\n13, 17\n");
  for (const std::string& plates : {std::string("--plates=13"), "--plates=" + (dir / "plate")}) {
    Outcome own = calc({"z=52", "m=2", plates});
    EXPECT_NE(own.out.find("Dělení: 10 děr na kruhu o 13 dírách\n"), std::string::npos) << plates << own.out;
  }
  // 53 divisions have no circle: counted as 54 (40/54 = 20 holes on the
  // 27 circle), the plate turned with the crank by the change gears
  // 40·(54 − 53)/54 = 20/27 = (32/24)·(40/72).
  Outcome diff = calc({"z=53", "m=2", "--machine", "-f", "json"});
  EXPECT_EQ(field(diff.out, "differential"), "true");
  EXPECT_EQ(number(diff.out, "counted"), 54);
  EXPECT_EQ(text(diff.out, "change_gears"), "32/24 · 40/72");
  EXPECT_NE(text(diff.out, "indexing").find("Diferenciální dělení jako na 54 dílů: 20 děr na kruhu o 27 dírách; "
                                             "výměnná kola 32/24 · 40/72"),
            std::string::npos)
      << diff.out;
  // Eleven teeth: no cutter of the sets, and why.
  Outcome few = calc({"z=11", "m=2", "--machine", "-f", "json"});
  EXPECT_EQ(field(few.out, "cutter8"), "null");
  EXPECT_EQ(text(few.out, "machining_note"), "Sada modulových fréz začíná 12 zuby");
}

TEST(CalcWorkshop, TextCsvAndJsonNameEveryQuantity) {
  // Python's own readers: the csv header is the json's keys, every value the
  // same, and the text names each key of the parts beyond the form.
  const char* script = R"(
import csv, io, json, re, subprocess, sys
first, args = sys.argv[1], sys.argv[2:]
run = lambda *more: subprocess.run(args + list(more), capture_output=True, text=True).stdout
rows = list(csv.DictReader(io.StringIO(run('-f', 'csv'))))
records = json.loads(run('-f', 'json'))
text = run()
# findings is the json's alone: the reasons as a list.
keys = [k for k in records[0].keys() if k != 'findings']
assert list(rows[0].keys()) == keys, (list(rows[0].keys()), keys)
beyond = keys[keys.index(first):keys.index('bz')]
for key in beyond:
    assert re.search(r'^ *' + re.escape(key) + ': ', text, re.M), key
for row, rec in zip(rows, records):
    for key in beyond:
        v = rec[key]
        if v is None:
            assert row[key] == '', (key, row[key])
        elif isinstance(v, bool):
            assert row[key] == ('true' if v else 'false'), key
        elif isinstance(v, str):
            assert row[key] == v, (key, row[key], v)
        else:
            assert float(row[key]) == v, (key, row[key], v)
print(len(beyond))
)";
  Outcome pair = run({"/usr/bin/python3", "-c", script, "As_ne", RATOLIN_CALC, "z=20", "m=2", "z2=40", "As=-0.05,-0.10",
                      "As2=-0.04,-0.08", "Aa=0.02,-0.02", "--machine"},
                     {"LANG=C.UTF-8"});
  EXPECT_EQ(status_of(pair), 0) << pair.err;
  EXPECT_EQ(pair.out, "40\n") << pair.err;
  // A small gear's identification: of 0.08, 0.09 and 0.07 the diameters
  // hardly tell, so the near candidates are a text with a comma in it.
  Outcome worn = run({"/usr/bin/python3", "-c", script, "fits", RATOLIN_CALC, "Wk=0.371", "k=2", "Da=1.36", "Df=1",
                      "z=15"},
                     {"LANG=C.UTF-8"});
  EXPECT_EQ(status_of(worn), 0) << worn.err;
  EXPECT_EQ(worn.out, "14\n") << worn.err;
}

}  // namespace
}  // namespace ratolin::test
