// What the workshop page asks of ratolin-calc, called in the process as the
// page calls it in WebAssembly: its answer byte for byte the program's own
// output, the catalogue the page is built from, json text and the findings,
// and the one tooth the page repeats into the whole outline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/page.hpp"
#include "cli/ratolin_calc.hpp"
#include "drawing/drawing.hpp"
#include "format/columns.hpp"
#include "format/json.hpp"
#include "gear/constants.hpp"
#include "gear/numbers.hpp"
#include "gear/solve.hpp"
#include "support/command.hpp"
#include "support/tempdir.hpp"

namespace ratolin::cli {
namespace {

using format::append_json_string;
using format::Column;
using format::columns;

std::string calc_binary() { return std::string(std::getenv("RATOLIN_BUILD_DIR")) + "/ratolin-calc"; }
// Drawings dated alike in the process and in the program.
const char* const kEpoch = "SOURCE_DATE_EPOCH=1700000000";

// The report's date line, which may be a second apart between two runs.
std::string undated(const std::string& s) {
  static const std::regex date("Datum porizeni: [^\r\n]*");
  return std::regex_replace(s, date, "<date>");
}

// Python's json module, the independent reader: what the expression prints for
// the document read from the file.
std::string python_json(const std::string& json, const std::string& expression) {
  test::TempDir dir;
  test::write_bytes(dir / "in.json", json);
  test::Outcome o = test::run({"python3", "-c",
                               "import json,sys\nd=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                               "sys.stdout.buffer.write((" + expression + ").encode('utf-8'))",
                               dir / "in.json"});
  EXPECT_EQ(o.status, 0) << o.err;
  return o.out;
}

TEST(Answer, IsWhatTheProgramWritesAndSays) {
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  const std::vector<std::vector<std::string>> commands = {
      {"z=20", "m=2", "-f", "json"},
      {"z=12", "m=2", "z2=40", "x=0.2", "-f", "json"},
      {"-s", "own", "z=17..19", "m=1.3", "-f", "csv"},
      {"z=20", "m=2", "z2=31", "x=0.2"},
      {"-s", "B", "D=45", "z=20", "-f", "report"},
      {"z=20", "m=2", "z2=31", "-f", "svg"},
      {"z=20", "m=2", "-f", "dxf"},
      {"Wk=15.3209", "k=3", "z=20", "-f", "json"},
      {"z=2", "m=2"},                 // "Nesmyslný výsledek": 1
      {"z=20", "m=2.25"},             // not in series A: refused
      {"z=20", "m=2", "x=3"},         // beyond the shift's range
      {"z=2", "m=2", "-f", "svg"},    // no drawing of it
      {"--version"},
  };
  for (const auto& args : commands) {
    std::vector<std::string> argv = {calc_binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    const test::Outcome o = test::run(argv, {"LC_ALL=C.UTF-8", kEpoch});
    const Answer a = answer(args);
    std::string what;
    for (const std::string& s : args) what += s + " ";
    ASSERT_TRUE(WIFEXITED(o.status)) << what;
    EXPECT_EQ(a.code, WEXITSTATUS(o.status)) << what;
    EXPECT_EQ(undated(a.out), undated(o.out)) << what;
    EXPECT_EQ(a.said.empty() ? "" : "ratolin-calc: " + a.said + "\n", o.err) << what;
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
}

TEST(Answer, WritesNoFile) {
  test::TempDir dir;
  const Answer a = answer({"z=20", "m=2", "-o", dir / "kolo.txt"});
  EXPECT_EQ(a.code, kExitRefused);
  EXPECT_EQ(a.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "kolo.txt"));
}

// RFC 8259, section 7: the two that must be escaped, control characters,
// and anything beyond ASCII as \u, above U+FFFF as its UTF-16 surrogates.
TEST(Json, StringsAreAsciiAndReadBack) {
  const struct {
    std::string utf8, json;
  } cases[] = {
      {"Da", "\"Da\""},
      {"a \"b\" \\ c", "\"a \\\"b\\\" \\\\ c\""},
      {"\n\t\x1f\x7f", "\"\\u000a\\u0009\\u001f\\u007f\""},
      {"zasahuje pod začátek", "\"zasahuje pod za\\u010d\\u00e1tek\""},
      {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
      {"a\xff" "b", "\"a\\ufffdb\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.utf8);
    EXPECT_EQ(out, c.json) << c.utf8;
  }
  // Read back by another reader as the same text (the broken byte aside).
  std::string doc = "[";
  for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
    if (i > 0) doc += ",";
    append_json_string(doc, cases[i].utf8);
  }
  doc += "]";
  std::string expected;
  for (std::size_t i = 0; i + 1 < std::size(cases); ++i) expected += cases[i].utf8 + "|";
  EXPECT_EQ(python_json(doc, "''.join(s + '|' for s in d)"), expected);
}

// The reasons in the json are those the text format says, in its order.
TEST(Json, FindingsAreTheTextsReasons) {
  const std::vector<std::vector<std::string>> commands = {
      {"z=12", "m=2"},                        // the least shift that removes the correction
      {"z=12", "m=2", "z2=10", "x2=-0.5"},   // interference both ways, a pointed mate
      {"z=20", "m=2", "x=2"},                 // a pointed tooth
      {"z=20", "m=1", "x=1"},                 // a thin tip: a warning, which lights none
      {"z=20", "m=2"},                        // none
  };
  for (auto args : commands) {
    Command c;
    ASSERT_EQ(read_command(args, c), "");
    const Result g = solve(request_of(c, rows_of(c).at(0)));
    std::string expected;
    for (const Finding& f : g.findings)
      expected += std::string(f.indicator ? kIndicatorNames[index_of(*f.indicator)].name : "None") + " " + f.text + "\n";
    args.insert(args.end(), {"-f", "json"});
    const std::string json = answer(args).out;
    EXPECT_EQ(python_json(json, "''.join(str(f['indicator']) + ' ' + f['text'] + '\\n' for f in d[0]['findings'])"),
              expected);
    args.resize(args.size() - 2);
    const std::string text = answer(args).out;
    for (const Finding& f : g.findings) EXPECT_NE(text.find(f.text + "\n"), std::string::npos) << f.text;
  }
}

TEST(Catalogue, IsTheTablesRatolinCalcIsBuiltFrom) {
  const std::string json = catalogue();
  // Every column, in the order written, with its caption, unit and part.
  std::string columns;
  for (const Column& c : format::columns())
    columns += std::string(c.key) + "|" + c.caption + "|" + c.unit + "|" + part_key(c.part) + "\n";
  EXPECT_EQ(python_json(json, "''.join('|'.join((c['key'], c['caption'], c['unit'], c['part'])) + '\\n' "
                              "for c in d['columns'])"),
            columns);
  EXPECT_EQ(python_json(json, "' '.join(d['arguments'])"),
            "z m D Da Df x z2 x2 tips dp Wk k M Wk2 beta hand bw As_ne As_ni As2_ne As2_ni Aa_e Aa_i");
  EXPECT_EQ(python_json(json, "' '.join(o['name'] + ('=' if o['value'] else '') for o in d['options'])"),
            "machine plates= change-gears=");
  EXPECT_EQ(python_json(json, "' '.join(i['name'] + ':' + i['caption'] for i in d['indicators'])"),
            "bz:Nutná korekce bm:Modul mimo řadu bv:Nesmyslný výsledek bp:Ztráta přesnosti");
  EXPECT_EQ(python_json(json, "' '.join(v['first'] + v['second'] for v in d['variants'])"),
            "zm mD mDa mDf zD zDa zDf");
  // The series' values read back as the very doubles of the tables.
  std::string a, b;
  for (double v : radaa) a += shortest_number(v) + " ";
  for (double v : radab) b += shortest_number(v) + " ";
  EXPECT_EQ(python_json(json, "' '.join(repr(v) if v != int(v) else str(int(v)) for v in d['series'][0]['values']) + ' '"),
            a);
  EXPECT_EQ(python_json(json, "' '.join(repr(v) if v != int(v) else str(int(v)) for v in d['series'][1]['values']) + ' '"),
            b);
  EXPECT_EQ(python_json(json, "str(len(d['series'][2]['values'])) + d['series'][2]['key']"), "0own");
}

// Every name and option the catalogue offers is one ratolin-calc reads.
TEST(Catalogue, OffersOnlyNamesTheCommandTakes) {
  for (const std::string& name : argument_names()) {
    Command c;
    const std::string why = read_command({name + "=1", "z=20", "m=2"}, c);
    EXPECT_EQ(why.find("Neznámá veličina"), std::string::npos) << name << ": " << why;
  }
  for (const LongOption& o : computing_options()) {
    Command c;
    const std::string option = std::string("--") + o.name + (o.value ? "=39" : "");
    EXPECT_EQ(read_command({option, "z=20", "m=2"}, c), "") << option;
    EXPECT_TRUE(c.machining) << option;
  }
}

// The numbers of a path's data, in order.
std::vector<double> numbers_of(const std::string& d) {
  std::vector<double> out;
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod(it->str()));
  return out;
}

// The points of a path (its M, L and A ends), arcs' radii and flags left out.
std::vector<Point> points_of(const std::string& d) {
  std::vector<Point> out;
  static const std::regex piece("([MLA])([^MLAZ]*)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), piece); it != std::sregex_iterator(); ++it) {
    std::vector<double> n = numbers_of((*it)[2]);
    if (n.size() >= 2) out.push_back({n[n.size() - 2], n[n.size() - 1]});
  }
  return out;
}

// The page draws tooth j as the tooth turned by −360°·j/z about the centre
// (the picture's y runs down): turned so, the tooth lies on the outline's
// points of the teeth that follow, as the drawing's SVG writes them.
TEST(Picture, OneToothTurnedIsTheWholeOutline) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"z=20", "m=2"}, {"z=17", "m=3", "x=0.3", "z2=40", "x2=-0.2"}}) {
    const Answer a = picture(args);
    ASSERT_EQ(a.code, 0) << a.said;
    Command c;
    ASSERT_EQ(read_command(args, c), "");
    Drawing d;
    ASSERT_EQ(make_drawing(solve(request_of(c, rows_of(c).at(0))), "", "", d), "");
    for (int gear = 0; gear < d.count; ++gear) {
      const GearShape& shape = d.gears[gear].shape;
      std::vector<Point> outline;
      for_each_outline_point(shape, [&](Point p, double) {
        outline.push_back({p.x, -p.y});
        return true;
      });
      const std::string tooth = python_json(a.out, "d['gears'][" + std::to_string(gear) + "]['tooth']");
      const std::vector<Point> one = points_of(tooth);
      const std::size_t n = one.size() - 1;  // the last is the next tooth's first
      ASSERT_EQ(n, 2 * shape.half.points.size());
      const double cx = shape.centre.x, cy = -shape.centre.y;
      for (int j : {0, 1, shape.z / 2, shape.z - 1}) {
        const double turn = -2 * kPi * j / shape.z;  // SVG's rotate(): clockwise for a positive angle
        for (std::size_t i = 0; i <= n; ++i) {
          const double x = one[i].x - cx, y = one[i].y - cy;
          const Point p{cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)};
          const Point& q = outline[(j * n + i) % outline.size()];
          EXPECT_NEAR(p.x, q.x, 1e-6) << gear << " tooth " << j << " point " << i;
          EXPECT_NEAR(p.y, q.y, 1e-6) << gear << " tooth " << j << " point " << i;
        }
      }
      EXPECT_EQ(python_json(a.out, "str(d['gears'][" + std::to_string(gear) + "]['z'])"), std::to_string(shape.z));
    }
  }
}

TEST(Picture, RefusedAsTheDrawingIs) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"z=2", "m=2"}, "Nesmyslný výsledek (Kolo potřebuje kladný modul a nejméně 3 zuby): takové kolo nelze nakreslit"},
      {{"z=20", "m=2", "-f", "json"}, "Volba -f je zadána dvakrát"},
      {{"z=20..22", "m=2"}, "Formát svg kreslí jedno kolo"},
      {{"z=20", "m=2", "-o", "kolo.svg"}, "Kreslí se jen kolo"},
      {{"--help"}, "Kreslí se jen kolo"},
  };
  for (const auto& c : cases) {
    const Answer a = picture(c.args);
    EXPECT_EQ(a.code, kExitRefused) << c.said;
    EXPECT_EQ(a.out, "") << c.said;
    EXPECT_NE(a.said.find(c.said), std::string::npos) << a.said;
  }
}

}  // namespace
}  // namespace ratolin::cli
