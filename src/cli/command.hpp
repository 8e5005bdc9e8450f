// What ratolin-calc is asked to do: the command line read and checked by the
// gear form's own rules (the engine's, gear/typed.hpp) before anything is
// computed, and each of its rows as a request to the engine.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/sheet.hpp"
#include "gear/series.hpp"
#include "gear/solve.hpp"

namespace ratolin::cli {

enum class Format { text, report, csv, json, svg, dxf };

// The two drawings: one gear (or one pair) per file.
inline bool is_drawing(Format f) { return f == Format::svg || f == Format::dxf; }

// One input variable and its values in the order given (a range expanded).
struct Input {
  std::string name;  // as in the form: m, D, Da, Df, z
  std::vector<double> values;
};

struct Command {
  bool help = false, version = false;
  Series series = Series::a;
  Format format = Format::text;
  std::string output;  // empty: standard output
  bool units = false;  // csv: a second header row, the columns' units
  int variant = 0;     // 1..7
  Input inputs[2];     // in the order first named; each row is one pair
  // Beyond the program's form, each a list; every combination is a row.
  std::vector<double> x{0.0};   // profile shift coefficient
  std::vector<double> dp;       // pin or ball diameter; none: 1.728·m
  std::vector<double> z2;       // the mate's teeth; none: no mate
  std::vector<double> x2{0.0};  // the mate's profile shift
  std::vector<double> k;        // teeth spanned, with Wk
  Tips tips = Tips::shortened;  // a pair's tips
  Measured measured = Measured::none;  // then inputs are z and the Wk or M values
  // A helical gear: its helix angles [°] (none: the form's spur gear), its
  // hand, the face width [mm] (0: not known); a rack as the mate (z2=rack).
  std::vector<double> beta;
  Hand hand = Hand::right;
  bool hand_given = false;
  double face = 0;
  bool rack = false;
  // Measured::several: what else was measured (the span over k + 1 teeth,
  // the diameters), each once; z, Wk or M, k and dp are in the rows.
  Measurements readings;
  // A drawing's allowances, the same for every row.
  std::optional<Limits> as, as2, aa;
  // At the milling machine; the plates' circles and the change gears given
  // (empty: the usual ones).
  bool machining = false;
  std::vector<int> circles, change_gears;
  std::string grade;  // the accuracy grade as the drawing's table shows it (UTF-8)
  // A span or pins: the module of each row as read_command checked it, so
  // that the rows written need not solve their measurement again; of the
  // first kModulesKept rows only, as a table of a million is never held.
  std::vector<ModuleFound> modules_found;
  // A drawing's flanks and fillets: Béziers and splines, biarcs, or chords.
  CurveForm curves = CurveForm::beziers;
  bool curves_given = false;
};
inline constexpr std::size_t kModulesKept = 1 << 16;

// One row: the two inputs (with a measurement: z and Wk or M) and the rest.
struct Row {
  double first, second;
  double x;
  int k;      // 0: the standard rule
  double dp;  // 0: 1.728·m
  double z2;  // 0: no mate
  double x2;
  double beta = NAN;  // NaN: none asked
};
// Each row in turn, in the order first, second, x, beta, k, dp, z2, x2,
// until visit returns false (a table of a million rows is never held whole).
void for_each_row(const Command& c, const std::function<bool(const Row&)>& visit);
// The rows of a command that has few (a measurement, a drawing).
std::vector<Row> rows_of(const Command& c);

// What the engine is asked for one row.
Request request_of(const Command& c, const Row& row);

// What the writers need of the command besides each row's request and
// result, made once before the rows are solved; utf8: the locale's
// character set.
format::Sheet sheet_of(const Command& c, bool utf8);

// The names the rows' inputs were entered by, in the order given; for an
// identification Wk k z or M dp z, from several measurements those given
// (Wk k Wk2 M dp Da Df) and z.
std::vector<std::string> entered_names(const Command& c);

// Every NAME of NAME=VALUE that read_command takes: the variants' inputs,
// then those beyond the form, so a surface offers a field for each.
std::vector<std::string> argument_names();

// Every NAME of NAME=VALUE that read_command takes, each once: the
// variants' inputs, those beyond the form, the allowances in both their
// forms and the grade.
std::vector<std::string> input_keywords();

// The long options that say what is computed (not where or how it is
// written): --machine and what it takes.
struct LongOption {
  const char* name;
  bool value;  // --name VALUE, else a switch
};
std::span<const LongOption> computing_options();

// Reads and checks the arguments (without the program name). Empty when the
// command stands; otherwise why not, in UTF-8, arguments shown safely.
std::string read_command(const std::vector<std::string>& args, Command& c);

}  // namespace ratolin::cli
