// ratolin-calc with helical gears and racks: what it refuses, the worked
// examples of KHK Gear Technical Reference through the program, csv and
// json read by a second reader, and a spur gear unchanged unless a helix
// is asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

Outcome calc(std::vector<std::string> args) {
  args.insert(args.begin(), RATOLIN_CALC);
  return run(args, {"LANG=C.UTF-8", "SOURCE_DATE_EPOCH=1700000000"});
}

int status_of(const Outcome& o) { return WIFEXITED(o.status) ? WEXITSTATUS(o.status) : -1; }

std::string field(const std::string& record, const std::string& key) {
  std::size_t at = record.find("\"" + key + "\":");
  if (at == std::string::npos) return "(missing)";
  at += key.size() + 3;
  return record.substr(at, record.find_first_of(",}", at) - at);
}
double number(const std::string& record, const std::string& key) { return std::strtod(field(record, key).c_str(), nullptr); }

TEST(CalcHelicalRefuses, EachWithItsReasonExitStatus2AndNoOutput) {
  struct Refused {
    const char* what;
    std::vector<std::string> args;
    const char* reason;
  } const cases[] = {
      {"too steep", {"z=20", "m=2", "beta=50"}, "beta=50: úhel sklonu zubů beta musí být od 0 do 45°"},
      {"a range too steep", {"z=20", "m=2", "beta=40..50"}, "musí být od 0 do 45°"},
      {"a negative angle", {"z=20", "m=2", "beta=-5"}, "beta=-5: Neplatné číslo"},
      {"a hand of no helix", {"z=20", "m=2", "hand=left"}, "Smysl stoupání hand patří šikmým zubům"},
      {"no such hand", {"z=20", "m=2", "beta=15", "hand=up"}, "hand=up: smysl stoupání zubů je right (R, pravé) nebo left (L, levé)"},
      {"two hands", {"z=20", "m=2", "beta=15", "hand=R", "hand=L"}, "Smysl stoupání hand je zadán dvakrát"},
      {"a face of no helix", {"z=20", "m=2", "bw=30"}, "Šířka ozubení bw patří šikmým zubům"},
      {"a face of nothing", {"z=20", "m=2", "beta=15", "bw=0"}, "bw=0: šířka ozubení bw musí být kladná"},
      {"two faces", {"z=20", "m=2", "beta=15", "bw=20", "bw=30"}, "Šířka ozubení bw se zadává jednou"},
      {"a rack and a wheel", {"z=20", "m=2", "z2=rack", "z2=40"}, "Protikolem je buď hřeben (z2=rack), nebo kolo"},
      {"a rack shifted", {"z=20", "m=2", "z2=rack", "x2=0.3"}, "Hřeben nemá posunutí x2"},
      {"the report with a helix", {"z=20", "m=2", "beta=15", "-f", "report"}, "nemá šikmé zuby (beta)"},
      {"the report with a rack", {"z=20", "m=2", "z2=rack", "-f", "report"}, "nemá hřeben jako protikolo (z2=rack)"},
      {"a case of its own", {"z=20", "m=2", "Beta=15"}, "Neznámá veličina Beta (velikost písmen: beta)"},
      {"allowances of a helix", {"z=20", "m=2", "beta=15", "As=-0.05,-0.1"},
       "Úchylky, boční vůle, frézování a určení kola z více měření jsou jen pro přímé zuby a soukolí dvou kol"},
      {"the milling machine for a rack", {"z=20", "m=2", "z2=rack", "--machine"}, "ne pro šikmé zuby (beta) ani hřeben"},
  };
  for (const Refused& c : cases) {
    Outcome o = calc(c.args);
    EXPECT_EQ(status_of(o), 2) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.what << ": " << o.err;
  }
}

TEST(CalcHelical, TheWorkedExamples) {
  // KHK, the profile shifted helical pair of the normal system: mn = 3,
  // β = 30°, z = 12 and 60, xn = 0.09809 and 0: d = 41.569, db = 38.322,
  // αt = 22.79588°, αwt = 23.1126°, a = 125.000, εα = 1.2939 (its tips
  // shortened to da = 48.153 and 213.842).
  Outcome pair = calc({"-s", "own", "z=12", "m=3", "x=0.09809", "beta=30", "hand=L", "z2=60", "bw=20"});
  EXPECT_EQ(status_of(pair), 0) << pair.err;
  for (const char* line : {"   D: 41.5692     Průměr roztečné kružnice [mm]\n", "Šikmé zuby:\n",
                           "  beta: 30          Úhel sklonu zubů [°], zadáno\n",
                           "  hand: Smysl stoupání zubů (right pravé, left levé), zadáno: left\n",
                           "    db: 38.3223     Průměr základní kružnice [mm]\n",
                           "alfa_t: 22.7959     Čelní úhel záběru [°]\n", "    aw: 125         Osová vzdálenost soukolí [mm]\n",
                           "alfa_w: 23.1126     Provozní úhel záběru [°]\n",
                           " eps_a: 1.2939      Součinitel záběru profilu [1]\n", "Hlášení: žádné\n"})
    EXPECT_NE(pair.out.find(line), std::string::npos) << line << pair.out;
  // KHK, span of a normal system helical gear: mn = 3, z = 24, β = 25°,
  // xn = 0.4: k = 5, W = 42.0085; and back from it, β known.
  Outcome span = calc({"z=24", "m=3", "x=0.4", "beta=25", "bw=40", "-f", "json"});
  EXPECT_NEAR(number(span.out, "Wk"), 42.0085, 0.5e-4);
  EXPECT_EQ(field(span.out, "k"), "5");
  Outcome back = calc({"Wk=42.0085", "k=5", "z=24", "x=0.4", "beta=25", "bw=40"});
  EXPECT_NE(back.out.find("   m: 3           Modul ozubení [mm], určeno z W5\n"), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("Hlášení: žádné\n"), std::string::npos) << back.out;
  Outcome as_spur = calc({"Wk=42.0085", "k=5", "z=24", "x=0.4"});
  // Taken for a spur gear, the same span is m = 42.0085 / (cos α·(4.5·π + 24·inv α) + 0.8·sin α) = 3.0234.
  EXPECT_NE(as_spur.out.find("   m: 3.0234 "), std::string::npos) << "the helix matters: " << as_spur.out;
  // KHK, a pinion and a rack: m = 3, z = 12, x = 0.6: the pitch line
  // d/2 + x·m = 19.8 from the axis; the helical one of mn = 2.5, z = 20,
  // β = 10°57'49": its pitch 8 mm, 160 mm of travel a revolution.
  Outcome rack = calc({"z=12", "m=3", "x=0.6", "z2=rack"});
  EXPECT_EQ(status_of(rack), 0) << rack.out;
  EXPECT_NE(rack.out.find("Záběr s hřebenem:\nrack_a: 19.8 "), std::string::npos) << rack.out;
  Outcome helical_rack = calc({"z=20", "m=2.5", "beta=10.96361111", "z2=rack", "-f", "json"});
  EXPECT_NEAR(number(helical_rack.out, "rack_p"), 8.0, 0.5e-5);
  EXPECT_NEAR(number(helical_rack.out, "travel"), 160.0, 1e-4);
  EXPECT_NEAR(number(helical_rack.out, "alfa_t"), 20.34160, 0.5e-5);
}

TEST(CalcHelical, CsvAndJsonReadBySecondReaders) {
  // Python's own readers: the same rows, the hand a word, every number
  // readable; each helical quantity from its definition (ISO 21771).
  const char* script = R"(
import csv, io, json, math, subprocess, sys
args = sys.argv[1:]
table = subprocess.run(args + ['-f', 'csv'], capture_output=True, text=True).stdout
rows = list(csv.DictReader(io.StringIO(table)))
records = json.loads(subprocess.run(args + ['-f', 'json'], capture_output=True, text=True).stdout)
assert len(rows) == len(records) == 6, (len(rows), len(records))
for row, rec in zip(rows, records):
    assert list(row.keys()) == [k for k in rec.keys() if k != 'findings']
    assert row['hand'] == rec['hand'] == 'right'
    for n, v in rec.items():
        if isinstance(v, float) or isinstance(v, int) and not isinstance(v, bool):
            assert float(row[n]) == v, (n, row[n], v)
    b = math.radians(rec['beta'])
    mn, z = rec['m'], rec['z']
    assert abs(rec['mt'] - mn / math.cos(b)) < 1e-12
    assert abs(rec['D'] - z * mn / math.cos(b)) < 1e-9
    assert abs(math.tan(math.radians(rec['alfa_t'])) - math.tan(math.radians(20)) / math.cos(b)) < 1e-12
    assert abs(rec['zn'] - z / math.cos(b) ** 3) < 1e-9
    if b > 0:
        assert abs(rec['pz'] - math.pi * rec['D'] / math.tan(b)) < 1e-6
    else:
        assert rec['pz'] is None and row['pz'] == ''
    assert rec['M'] is None if b > 0 else rec['M'] == rec['Mb']
    assert abs(rec['eps_b'] - 30 * math.sin(b) / (math.pi * mn)) < 1e-12
    assert abs(rec['eps_g'] - rec['eps_a'] - rec['eps_b']) < 1e-12
print(len(rows))
)";
  Outcome o = run({"/usr/bin/python3", "-c", script, RATOLIN_CALC, "z=19", "z=23", "m=2", "beta=0", "beta=12", "beta=25",
                   "z2=40", "bw=30"},
                  {"LANG=C.UTF-8"});
  EXPECT_EQ(status_of(o), 0) << o.err;
  EXPECT_EQ(o.out, "6\n") << o.err;
}

// A helical gear is measured over balls: M and M_std over pins are missing
// with the reason, the balls' own the set's ball dp_std gives as an entered
// one does, a ball outside the range says which can be used; a face the
// span needs is a warning that lights nothing.
TEST(CalcHelical, OverBallsAndWhyNotOverPins) {
  for (const char* beta : {"beta=15", "beta=35"}) {
    SCOPED_TRACE(beta);
    const std::vector<std::string> args = {"z=19", "m=2", "x=0.2", beta, "z2=40", "-f", "json"};
    const std::string r = calc(args).out;
    EXPECT_EQ(field(r, "M"), "null");
    EXPECT_EQ(field(r, "M_std"), "null");
    EXPECT_EQ(field(r, "M_why"), "\"\\u0161ikm\\u00e9 zuby se m\\u011b\\u0159\\u00ed p\\u0159es kuli\\u010dky: Mb\"");
    EXPECT_EQ(field(r, "M2"), "null");
    EXPECT_EQ(field(r, "Mb_why"), "null");
    EXPECT_EQ(field(r, "Mb2_why"), "null");
    const double least = number(r, "dp_min"), most = number(r, "dp_max"), chosen = number(r, "dp_std");
    EXPECT_LT(least, chosen);
    EXPECT_LT(chosen, most);
    std::vector<std::string> with_ball = args;
    with_ball.push_back("dp=" + field(r, "dp_std"));
    EXPECT_EQ(field(calc(with_ball).out, "Mb"), field(r, "Mb_std"));
    with_ball.back() = "dp=" + std::to_string(most + 0.01);
    const std::string off = calc(with_ball).out;
    EXPECT_EQ(field(off, "Mb"), "null");
    EXPECT_NE(off.find("pou\\u017eiteln\\u00e9 kuli\\u010dky dp = ", off.find("\"Mb_why\":")), std::string::npos) << off;
    // No face width: said, and nothing lit by it.
    EXPECT_NE(r.find("{\"indicator\":null,\"text\":\"\\u0160\\u00ed\\u0159ka ozuben\\u00ed nen\\u00ed zad\\u00e1na"),
              std::string::npos)
        << r;
    EXPECT_EQ(field(r, "bv"), "false");
    Outcome text = calc({"z=19", "m=2", "x=0.2", beta});
    EXPECT_NE(text.out.find("\n     M: -           Rozměr přes válečky [mm]\n        šikmé zuby se měří přes kuličky: Mb\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nUpozornění: Šířka ozubení není zadána: rozměr přes zuby W"), std::string::npos) << text.out;
  }
}

// A spur gear asked as one of β = 0 has the same numbers and drawing, and the
// helical quantities beside them; not asked, none of them appear.
TEST(CalcHelical, NoHelixIsTheSpurGear) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"z=13", "m=2", "x=0.3"}, {"Da=44.11", "z=20"}, {"z=20", "m=2", "z2=40", "x2=0.4"}, {"Wk=15.3209", "k=3", "z=20"}}) {
    std::vector<std::string> spur = args, zero = args;
    spur.insert(spur.end(), {"-f", "json"});
    zero.insert(zero.end(), {"beta=0", "-f", "json"});
    const std::string a = calc(spur).out, b = calc(zero).out;
    EXPECT_EQ(a.find("\"beta\""), std::string::npos);
    EXPECT_NE(b.find("\"beta\":0"), std::string::npos);
    // Every key of the spur gear's record stands in the other with its value.
    for (std::size_t at = a.find(",\""); at != std::string::npos; at = a.find(",\"", at + 1)) {
      std::string key = a.substr(at + 2, a.find('"', at + 2) - at - 2);
      EXPECT_EQ(field(a, key), field(b, key)) << key;
    }
    for (const char* format : {"svg", "dxf"}) {
      if (args.size() == 4 && args[0] == "z=20") continue;  // a pair with its mate drawn below
      std::vector<std::string> s = args, z = args;
      s.insert(s.end(), {"-f", format});
      z.insert(z.end(), {"beta=0", "-f", format});
      EXPECT_EQ(calc(s).out, calc(z).out) << args[0] << " " << format;
    }
  }
}

}  // namespace
}  // namespace ratolin::test
