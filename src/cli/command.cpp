#include "cli/command.hpp"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <string_view>

#include "cli/lists.hpp"
#include "gear/inspection.hpp"
#include "gear/numbers.hpp"
#include "gear/quantities.hpp"
#include "gear/typed.hpp"
#include "gear/variants.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/text.hpp"
#include "platform/pc/utf8.hpp"

namespace ratolin::cli {

namespace {

// The inputs beyond the program's form, as the messages list them.
constexpr const char* kExtraList =
    "x, z2, x2, tips, dp, Wk s k, Wk2, M s dp, As, As_ne, As_ni, As2, As2_ne, As2_ni, Aa, Aa_e, Aa_i, grade, beta, hand, "
    "bw";

// The names a variant enters, from the variant table.
bool is_input_name(std::string_view name) {
  for (const Variant& v : kVariantInputs)
    if (name == name_of(v.first) || name == name_of(v.second)) return true;
  return false;
}

// Each name once, in the order the variants name them.
std::vector<std::string> variant_names() {
  std::vector<std::string> names;
  for (const Variant& v : kVariantInputs)
    for (Quantity q : {v.first, v.second})
      if (std::find(names.begin(), names.end(), name_of(q)) == names.end()) names.emplace_back(name_of(q));
  return names;
}

std::string input_names() {
  std::string out;
  for (const std::string& n : variant_names()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string variant_list() {
  std::string out;
  for (const Variant& v : kVariantInputs) out += (out.empty() ? "" : "; ") + std::string(v.text);
  return out;
}

std::string unknown_name(const std::string& name) {
  Quantity q;
  if (find_quantity_exactly(name, &q))
    return worded("Veličina %s se počítá, nezadává se; zadávají se %s", {visible_argument(name), input_names()});
  // The form's lookup ignores the case of letters.
  if (find_quantity(name, &q) && is_input_name(name_of(q)))
    return worded("Neznámá veličina %s (velikost písmen jako na obrazovce: %s)", {visible_argument(name), name_of(q)});
  return worded("Neznámá veličina %s; zadávají se %s; dále %s", {visible_argument(name), input_names(), kExtraList});
}

bool whole(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of one text by the field's rules; an input is never zero.
std::string take(bool teeth, const std::string& text, double* value) {
  return typed_refusal(text, {.integer = teeth, .nonzero = true, .max = kFieldMax}, value);
}

// NAME=VALUE, NAME=FROM..TO.
std::string read_values(const std::string& arg, bool teeth, Input& in) {
  std::string text = arg.substr(arg.find('=') + 1);
  std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    double v = 0;
    if (std::string why = take(teeth, text, &v); !why.empty()) return worded("%s: %s", {visible_argument(arg), why});
    in.values.push_back(v);
    return {};
  }
  std::string from = text.substr(0, dots), to = text.substr(dots + 2);
  if (!whole(from) || !whole(to))
    return worded("%s: chybný rozsah; rozsah je OD..DO z celých čísel po 1, např. z=17..60", {visible_argument(arg)});
  double a = 0, b = 0;
  if (std::string why = take(teeth, to, &b); !why.empty()) return worded("%s: %s", {visible_argument(arg), why});
  if (std::string why = take(teeth, from, &a); !why.empty()) return worded("%s: %s", {visible_argument(arg), why});
  if (a > b) return worded("%s: chybný rozsah; začátek je větší než konec", {visible_argument(arg)});
  for (double v = a; v <= b; v += 1) in.values.push_back(v);
  return {};
}

// A module typed with a series must be one of its values.
std::string check_series(const Command& c) {
  for (const Input& in : c.inputs) {
    if (in.name != "m") continue;
    for (double m : in.values)
      if (std::string why = series_refusal(c.series, m); !why.empty()) return worded("%s (vlastní modul: -s own)", {why});
  }
  return {};
}

// What an option was typed as, for its message: a long one as typed, else
// the short one getopt names.
std::string typed_option(char* const* argv, bool missing_value) {
  std::string a = argv[optind - 1];
  if ((missing_value || optopt == 0) && a.rfind("--", 0) == 0) return a.substr(0, a.find('='));
  return std::string("-") + static_cast<char>(optopt);
}

// The value of -s, -f or -o, which each may be given once.
std::string take_option(int opt, const std::string& value, Command& r, bool seen[3]) {
  int which = opt == 's' ? 0 : opt == 'f' ? 1 : 2;
  if (seen[which]) return worded("Volba -%s je zadána dvakrát", {std::string(1, static_cast<char>(opt))});
  seen[which] = true;
  if (opt == 's') {
    if (value == "A" || value == "a") r.series = Series::a;
    else if (value == "B" || value == "b") r.series = Series::b;
    else if (value == "own") r.series = Series::own;
    else return worded("Neznámá řada %s; řady jsou A, B a own (vlastní modul)", {visible_argument(value)});
  } else if (opt == 'f') {
    if (value == "text") r.format = Format::text;
    else if (value == "report") r.format = Format::report;
    else if (value == "csv") r.format = Format::csv;
    else if (value == "json") r.format = Format::json;
    else if (value == "svg") r.format = Format::svg;
    else if (value == "dxf") r.format = Format::dxf;
    else return worded("Neznámý formát %s; formáty jsou text, report, csv, json, svg a dxf", {visible_argument(value)});
  } else {
    if (value.empty()) return "Volba -o potřebuje jméno souboru";
    r.output = value;
  }
  return {};
}

// The long options of the milling machine and of a drawing's curves.
constexpr int kMachine = 1000, kPlates = 1001, kGears = 1002, kCurves = 1003;
constexpr LongOption kComputing[] = {{"machine", false}, {"plates", true}, {"change-gears", true}};
constexpr int kComputingCodes[] = {kMachine, kPlates, kGears};
static_assert(std::size(kComputing) == std::size(kComputingCodes));

// --curves=spline (the default), arcs or lines.
std::string read_curves(const std::string& value, Command& r) {
  if (r.curves_given) return "Volba --curves je zadána dvakrát";
  r.curves_given = true;
  if (value == "spline") r.curves = CurveForm::beziers;
  else if (value == "arcs") r.curves = CurveForm::biarcs;
  else if (value == "lines") r.curves = CurveForm::lines;
  else return worded("Neznámý tvar křivek %s; tvary jsou spline, arcs a lines", {visible_argument(value)});
  return {};
}

// The options, by getopt_long: the operands in their order into operands.
// Empty, or why the options do not stand (help and version win over that).
std::string read_options(const std::vector<std::string>& args, Command& r, std::vector<std::string>& operands) {
  static const std::vector<option> kLong = [] {
    std::vector<option> o = {
        {"series", required_argument, nullptr, 's'}, {"format", required_argument, nullptr, 'f'},
        {"output", required_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'}, {"units", no_argument, nullptr, 'u'},
    };
    for (std::size_t i = 0; i < std::size(kComputing); ++i)
      o.push_back({kComputing[i].name, kComputing[i].value ? required_argument : no_argument, nullptr,
                   kComputingCodes[i]});
    o.push_back({"curves", required_argument, nullptr, kCurves});
    o.push_back({nullptr, 0, nullptr, 0});
    return o;
  }();
  std::vector<std::string> copies;
  copies.reserve(args.size() + 1);
  copies.emplace_back("ratolin-calc");
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& c : copies) argv.push_back(c.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(copies.size());
  std::string why;
  bool seen[3] = {};
  optind = 0;  // a whole new scan
  opterr = 0;
  for (int opt; (opt = getopt_long(argc, argv.data(), ":s:f:o:hu", kLong.data(), nullptr)) != -1;) {
    std::string problem;
    if (opt == 'h') {
      r.help = true;
    } else if (opt == 'V') {
      r.version = true;
    } else if (opt == 'u') {
      r.units = true;
    } else if (opt == ':') {
      problem = worded("Volba %s potřebuje hodnotu", {visible_argument(typed_option(argv.data(), true))});
    } else if (opt == '?') {
      problem = worded("Neznámá volba %s (nápověda: ratolin-calc --help)",
                       {visible_argument(typed_option(argv.data(), false))});
    } else if (opt == kCurves) {
      problem = read_curves(optarg, r);
    } else if (opt == kMachine) {
      r.machining = true;
    } else if (opt == kPlates || opt == kGears) {
      std::vector<int>& list = opt == kPlates ? r.circles : r.change_gears;
      r.machining = true;
      if (!list.empty())
        problem = worded("Volba %s je zadána dvakrát", {opt == kPlates ? "--plates" : "--change-gears"});
      else problem = opt == kPlates ? read_circles(optarg, list) : read_change_gears(optarg, list);
    } else {
      problem = take_option(opt, optarg, r, seen);
    }
    if (why.empty()) why = problem;
  }
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
  return r.help || r.version ? std::string() : why;
}

// The inputs beyond the program's form.
constexpr const char* kExtraNames[] = {"x", "z2", "x2", "tips", "dp", "Wk", "k", "M", "Wk2", "beta", "hand", "bw"};
// Given once each, not as lists: the allowances and the grade.
constexpr const char* kOnceNames[] = {"As",  "As_ne", "As_ni", "As2", "As2_ne",
                                      "As2_ni", "Aa", "Aa_e", "Aa_i", "grade"};

const char* once_name(std::string_view name) {
  for (const char* n : kOnceNames)
    if (name == n) return n;
  return nullptr;
}

const char* extra_name(std::string_view name) {
  for (const char* n : kExtraNames)
    if (name == n) return n;
  return nullptr;
}

// The same name but for the case of its letters.
const char* extra_like(std::string_view name) {
  for (const char* n : kExtraNames) {
    if (std::string_view(n).size() == name.size() && ascii_iequal(n, name.data(), name.size())) return n;
  }
  for (const char* n : kOnceNames) {
    if (std::string_view(n).size() == name.size() && ascii_iequal(n, name.data(), name.size())) return n;
  }
  return nullptr;
}

// A plain decimal number, "." or "," as the point, a minus only where signed.
std::string decimal(const std::string& text, bool sign, double* v) {
  if (text.empty()) return "Chybí hodnota";
  std::string t = text;
  std::size_t at = sign && t[0] == '-' ? 1 : 0;
  int digits = 0, points = 0;
  for (std::size_t i = at; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') ++digits;
    else if (is_decimal_point(t[i])) ++points, t[i] = '.';
    else return "Neplatné číslo";
  }
  if (digits == 0 || points > 1 || t.size() > 40) return "Neplatné číslo";
  *v = std::strtod(t.c_str(), nullptr);
  return {};
}

bool signed_whole(std::string_view t) { return whole(t.substr(!t.empty() && t[0] == '-' ? 1 : 0)); }

// x, x2, dp, Wk, k or M: one value, a list when given again, or FROM..TO
// of whole numbers for x, x2 and k.
std::string read_extra(const std::string& arg, const std::string& name, std::vector<double>& values) {
  std::string text = arg.substr(arg.find('=') + 1);
  bool shift = name == "x" || name == "x2", count = name == "k", angle = name == "beta";
  std::vector<double> got;
  if (std::size_t dots = text.find(".."); dots != std::string::npos && (shift || count || angle)) {
    std::string from = text.substr(0, dots), to = text.substr(dots + 2);
    if (!signed_whole(from) || !signed_whole(to) || from.size() > 6 || to.size() > 6)
      return worded(angle ? "%s: chybný rozsah; rozsah je OD..DO z celých čísel po 1, např. beta=10..20"
                          : "%s: chybný rozsah; rozsah je OD..DO z celých čísel po 1, např. x=0..1",
                    {visible_argument(arg)});
    long a = std::strtol(from.c_str(), nullptr, 10), b = std::strtol(to.c_str(), nullptr, 10);
    if (a > b) return worded("%s: chybný rozsah; začátek je větší než konec", {visible_argument(arg)});
    for (long v = a; v <= b; ++v) got.push_back(static_cast<double>(v));
  } else {
    double v = 0;
    if (std::string why = decimal(text, shift || name == "Wk" || name == "Wk2" || name == "M" || name == "dp", &v);
        !why.empty())
      return visible_argument(arg) + ": " + why;
    got.push_back(v);
  }
  for (double v : got) {
    if (shift && !(v >= kShiftLeast && v <= kShiftMost))
      return worded("%s: posunutí profilu %s musí být od -1 do 2", {visible_argument(arg), name});
    if (count && !(v >= 1 && std::floor(v) == v))
      return worded("%s: počet měřených zubů k je celé číslo, nejméně 1", {visible_argument(arg)});
    if (name == "dp" && !(v > 0)) return worded("%s: průměr válečku dp musí být kladný", {visible_argument(arg)});
    if (angle && !(v >= 0 && v <= kMostHelixDegrees))
      return worded("%s: úhel sklonu zubů beta musí být od 0 do %s°",
                    {visible_argument(arg), shown_number(kMostHelixDegrees)});
    if (name == "bw" && !(v > 0)) return worded("%s: šířka ozubení bw musí být kladná", {visible_argument(arg)});
  }
  values.insert(values.end(), got.begin(), got.end());
  return {};
}

// tips=shortened (the default) or tips=full: a pair's tips as handbooks
// shorten them, or each gear's own.
std::string read_tips(const std::string& arg, Command& r) {
  std::string text = arg.substr(arg.find('=') + 1);
  if (text == "shortened") r.tips = Tips::shortened;
  else if (text == "full") r.tips = Tips::full;
  else return worded("%s: hlavy soukolí jsou tips=shortened (zkrácené, výchozí) nebo tips=full", {visible_argument(arg)});
  return {};
}

template <class T>
std::vector<T> or_one(const std::vector<T>& v, T none) {
  return v.empty() ? std::vector<T>{none} : v;
}

// hand=right|left (R, L).
std::string read_hand(const std::string& arg, Command& c) {
  const std::string v = arg.substr(arg.find('=') + 1);
  if (c.hand_given) return "Smysl stoupání hand je zadán dvakrát";
  if (v == "right" || v == "R") c.hand = Hand::right;
  else if (v == "left" || v == "L") c.hand = Hand::left;
  else return worded("%s: smysl stoupání zubů je right (R, pravé) nebo left (L, levé)", {visible_argument(arg)});
  c.hand_given = true;
  return {};
}

// What the rows need beyond the form's rules: a module for every measurement.
std::string check_rows(Command& c) {
  if (c.measured == Measured::none) return {};
  std::string why;
  std::vector<ModuleFound> found;
  for_each_row(c, [&](const Row& row) {
    ModuleFound f;
    why = measured_module(request_of(c, row), f);
    if (c.measured != Measured::several && found.size() < kModulesKept) found.push_back(f);
    return why.empty();
  });
  if (why.empty()) c.modules_found = std::move(found);
  return why;
}

constexpr const char* kSeveralExample = "Wk=15.3009 Wk2=21.2051 k=3 z=20";

// Several measurements of one gear: each value once, no shift and no mate
// (the measurements give them, or the gear stands alone).
std::string take_readings(std::map<std::string, std::vector<double>>& e, const std::vector<Input>& named,
                          Command& r) {
  for (const char* n : {"Wk", "Wk2", "M", "dp", "k"})
    if (e.count(n) != 0 && e[n].size() > 1)
      return worded("Kolo určované z více měření: každou veličinu zadejte jednou (%s je zadáno víckrát)", {n});
  for (const Input& in : named)
    if (in.values.size() > 1)
      return worded("Kolo určované z více měření: každou veličinu zadejte jednou (%s je zadáno víckrát)", {in.name});
  if (e.count("x") != 0)
    return "Kolu určovanému z více měření se posunutí profilu x nezadává: určí ho Da nebo Df";
  if (e.count("z2") != 0) return "Kolo určované z více měření se počítá bez protikola (z2)";
  auto one = [&](const char* n) { return e.count(n) != 0 ? e[n][0] : 0.0; };
  Measurements& m = r.readings;
  m.k = static_cast<int>(one("k"));
  m.wk = one("Wk");
  m.wk1 = one("Wk2");
  m.mp = one("M");
  m.dp = m.mp != 0 ? one("dp") : 0.0;
  for (const Input& in : named) {
    if (in.name == "Da") m.da = in.values[0];
    if (in.name == "Df") m.df = in.values[0];
  }
  r.measured = Measured::several;
  return {};
}

// The inputs beyond the form into the request, and which go together.
std::string take_extras(std::map<std::string, std::vector<double>>& e, const std::vector<Input>& named, Command& r) {
  auto given = [&](const char* n) { return e.count(n) != 0; };
  if (given("x")) r.x = e["x"];
  if (given("x2")) r.x2 = e["x2"];
  if (given("dp")) r.dp = e["dp"];
  if (given("z2")) r.z2 = e["z2"];
  if (given("k")) r.k = e["k"];
  if (given("beta")) r.beta = e["beta"];
  if (given("bw")) {
    if (e["bw"].size() > 1) return "Šířka ozubení bw se zadává jednou (platí pro kolo i protikolo)";
    r.face = e["bw"][0];
  }
  if (r.hand_given && !given("beta"))
    return "Smysl stoupání hand patří šikmým zubům: zadejte i úhel sklonu beta, např. beta=15 hand=left";
  if (given("bw") && !given("beta"))
    return "Šířka ozubení bw patří šikmým zubům: zadejte i úhel sklonu beta, např. beta=15 bw=30";
  if (r.rack && given("z2"))
    return "Protikolem je buď hřeben (z2=rack), nebo kolo o z2 zubech, ne obojí v jednom příkazu";
  if (r.rack && given("x2"))
    return "Hřeben nemá posunutí x2: jeho polohu vůči kolu dává posunutí profilu kola x";
  if (given("x2") && !given("z2")) return "Posunutí x2 patří protikolu: zadejte i z2, např. z2=40 x2=0.3";
  if (given("k") && !given("Wk")) return "Počet zubů k patří k rozměru přes zuby: zadejte i Wk, např. Wk=15.3209 k=3 z=20";
  if (given("Wk2") && !given("Wk"))
    return worded("Wk2 je rozměr přes k + 1 zubů: zadejte i Wk přes k zubů, např. %s", {kSeveralExample});
  if (!given("Wk") && !given("M")) return {};
  bool span = given("Wk");
  const char* example = span ? "Wk=15.3209 k=3 z=20" : "M=44.78 dp=3.456 z=20";
  if (span && !given("k")) return worded("Rozměr přes zuby Wk potřebuje počet měřených zubů k, např. %s", {example});
  if (given("M") && !given("dp"))
    return "Rozměr přes válečky M potřebuje jejich průměr dp, např. M=44.78 dp=3.456 z=20";
  bool teeth = false, diameters = false, other = false;
  for (const Input& in : named) {
    if (in.name == "z") teeth = true;
    else if (in.name == "Da" || in.name == "Df") diameters = true;
    else other = true;
  }
  if (!teeth || other)
    return worded("Modul z %s se určuje s počtem zubů z a bez dalších veličin (z naměřených ještě Da, Df), např. %s",
                  {span ? "Wk" : "M", example});
  if (given("Wk2") || (span && given("M")) || diameters) return take_readings(e, named, r);
  r.measured = span ? Measured::span : Measured::pins;
  return {};
}

// One allowance pair: NAME=UPPER,LOWER, or the two by their own names.
std::string read_limits(const std::map<std::string, std::string>& once, const char* pair, const char* upper,
                        const char* lower, std::optional<Limits>& out) {
  auto at = [&](const char* n) {
    auto i = once.find(n);
    return i == once.end() ? nullptr : &i->second;
  };
  const std::string *p = at(pair), *u = at(upper), *l = at(lower);
  if (p == nullptr && u == nullptr && l == nullptr) return {};
  if (p != nullptr && (u != nullptr || l != nullptr))
    return worded("%s a %s, %s jsou tytéž úchylky: zadejte je jen jedním způsobem", {pair, upper, lower});
  auto value = [](const std::string& arg, const std::string& text, double* v) {
    std::string why = decimal(text, true, v);
    return why.empty() ? why : visible_argument(arg) + ": " + why;
  };
  Limits v;
  if (p != nullptr) {
    std::string text = p->substr(p->find('=') + 1);
    std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
      return worded("%s: horní a dolní úchylka se oddělují čárkou a píší s desetinnou tečkou, např. %s=-0.05,-0.10 "
                    "(nebo zvlášť %s= a %s=)",
                    {visible_argument(*p), pair, upper, lower});
    if (std::string why = value(*p, text.substr(0, comma), &v.upper); !why.empty()) return why;
    if (std::string why = value(*p, text.substr(comma + 1), &v.lower); !why.empty()) return why;
  } else {
    if (u == nullptr || l == nullptr)
      return worded("%s potřebuje i %s, např. %s=-0.05 %s=-0.10",
                    {u != nullptr ? upper : lower, u != nullptr ? lower : upper, upper, lower});
    if (std::string why = value(*u, u->substr(u->find('=') + 1), &v.upper); !why.empty()) return why;
    if (std::string why = value(*l, l->substr(l->find('=') + 1), &v.lower); !why.empty()) return why;
  }
  out = v;
  return {};
}

// Marks that would hide or turn the text round where a drawing shows it.
bool hidden_or_turning(char32_t u) {
  return u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) ||
         (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF;
}

constexpr std::size_t kLongestGrade = 40;

// The accuracy grade, text as the user gives it: any letters, within a line.
std::string read_grade(const std::string& arg, std::string& out) {
  std::string text = arg.substr(arg.find('=') + 1);
  if (text.empty()) return "grade=: chybí stupeň přesnosti, např. grade=\"8 DIN 3962\"";
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    char32_t u = 0;
    std::size_t n = utf8_length(text, i, u);
    if (n == 0) return worded("%s: stupeň přesnosti není text v UTF-8", {visible_argument(arg)});
    if (hidden_or_turning(u)) return worded("%s: stupeň přesnosti nesmí obsahovat řídicí znaky", {visible_argument(arg)});
    i += n;
  }
  if (chars > kLongestGrade)
    return worded("%s: stupeň přesnosti má nejvýše %s znaků", {visible_argument(arg), std::to_string(kLongestGrade)});
  out = text;
  return {};
}

// The allowances and the grade, each given once.
std::string take_once(const std::map<std::string, std::string>& once, Command& r) {
  if (std::string why = read_limits(once, "As", "As_ne", "As_ni", r.as); !why.empty()) return why;
  if (std::string why = read_limits(once, "As2", "As2_ne", "As2_ni", r.as2); !why.empty()) return why;
  if (std::string why = read_limits(once, "Aa", "Aa_e", "Aa_i", r.aa); !why.empty()) return why;
  if (auto g = once.find("grade"); g != once.end())
    if (std::string why = read_grade(g->second, r.grade); !why.empty()) return why;
  return {};
}

// The program's report says what its form and its window give; a module
// measured from Wk or M and the milling machine's figures are neither.
std::string check_report(const Command& r) {
  if (r.format != Format::report) return {};
  const char* what = nullptr;
  if (r.measured != Measured::none) what = "určení modulu z Wk nebo M";
  else if (!r.beta.empty()) what = "šikmé zuby (beta)";
  else if (r.rack) what = "hřeben jako protikolo (z2=rack)";
  else if (r.machining) what = "údaje pro frézku (--machine)";
  if (what == nullptr) return {};
  return worded("Protokol programu (-f report) nemá %s; použijte -f text, csv nebo json", {what});
}

}  // namespace

std::vector<std::string> argument_names() {
  std::vector<std::string> names = variant_names();
  names.insert(names.end(), std::begin(kExtraNames), std::end(kExtraNames));
  // The allowances one by one, as a form has a field for each limit.
  for (std::string_view n : kOnceNames)
    if (n.find('_') != std::string_view::npos) names.emplace_back(n);
  return names;
}

std::vector<std::string> input_keywords() {
  std::vector<std::string> names = variant_names();
  names.insert(names.end(), std::begin(kExtraNames), std::end(kExtraNames));
  names.insert(names.end(), std::begin(kOnceNames), std::end(kOnceNames));
  return names;
}

std::span<const LongOption> computing_options() { return kComputing; }

void for_each_row(const Command& r, const std::function<bool(const Row&)>& visit) {
  const std::vector<double> ks = or_one(r.k, 0.0), dps = or_one(r.dp, 0.0), z2s = or_one(r.z2, 0.0);
  const std::vector<double> betas = or_one(r.beta, double(NAN));
  for (double a : r.inputs[0].values)
    for (double b : r.inputs[1].values)
      for (double x : r.x)
        for (double beta : betas)
          for (double k : ks)
            for (double dp : dps)
              for (double z2 : z2s)
                for (double x2 : r.x2)
                  if (!visit(Row{a, b, x, static_cast<int>(k), dp, z2, x2, beta})) return;
}

std::vector<Row> rows_of(const Command& r) {
  std::vector<Row> rows;
  for_each_row(r, [&](const Row& row) {
    rows.push_back(row);
    return true;
  });
  return rows;
}

Request request_of(const Command& c, const Row& row) {
  Request r;
  r.series = c.series;
  r.variant = c.variant;
  r.measured = c.measured;
  // The variant takes its inputs in its own order, whatever order they were named in.
  bool named_in_order = c.measured != Measured::none || c.variant < 1 ||
                        c.inputs[0].name == name_of(kVariantInputs[c.variant - 1].first);
  r.first = named_in_order ? row.first : row.second;
  r.second = named_in_order ? row.second : row.first;
  r.x = row.x;
  r.k = row.k;
  r.dp = row.dp;
  r.z2 = row.z2;
  r.x2 = row.x2;
  r.tips = c.tips;
  if (!std::isnan(row.beta)) r.beta = row.beta;
  r.hand = c.hand;
  r.face = c.face;
  r.rack = c.rack;
  r.as = c.as;
  r.as2 = c.as2;
  r.aa = c.aa;
  if (c.measured == Measured::several) r.readings = c.readings;
  r.machining = c.machining;
  r.circles = c.circles;
  r.change_gears = c.change_gears;
  return r;
}

std::vector<std::string> entered_names(const Command& c) {
  if (c.measured == Measured::span) return {"Wk", "k", "z"};
  if (c.measured == Measured::pins) return {"M", "dp", "z"};
  if (c.measured == Measured::several) {
    const Measurements& m = c.readings;
    std::vector<std::string> names;
    for (auto [given, name] : {std::pair{m.wk > 0, "Wk"}, std::pair{m.wk > 0, "k"}, std::pair{m.wk1 > 0, "Wk2"},
                               std::pair{m.mp > 0, "M"}, std::pair{m.mp > 0, "dp"}, std::pair{m.da > 0, "Da"},
                               std::pair{m.df > 0, "Df"}})
      if (given) names.emplace_back(name);
    names.emplace_back("z");
    return names;
  }
  return {c.inputs[0].name, c.inputs[1].name};
}

format::Sheet sheet_of(const Command& c, bool utf8) {
  format::Sheet s;
  s.inputs = entered_names(c);
  s.shift_given = c.x.size() != 1 || c.x[0] != 0;
  s.mate_shift_given = c.x2.size() != 1 || c.x2[0] != 0;
  s.hand_given = c.hand_given;
  s.utf8 = utf8;
  s.units = c.units;
  return s;
}

namespace {

// A drawing is one gear, or one pair with z2: one row. Its grade is for
// its table alone; the milling machine's figures are no drawing's.
std::string check_drawing(const Command& r) {
  if (!r.grade.empty() && !is_drawing(r.format))
    return "Stupeň přesnosti grade= patří do tabulky výkresu (-f svg nebo -f dxf)";
  if (r.curves_given && !is_drawing(r.format))
    return "Tvar křivek --curves patří výkresu (-f svg nebo -f dxf)";
  if (r.machining && is_drawing(r.format))
    return "Výkres (-f svg, dxf) nemá údaje pro frézku (--machine); použijte -f text, csv nebo json";
  int rows = 0;
  for_each_row(r, [&](const Row&) { return ++rows <= 1; });
  if (!is_drawing(r.format) || rows <= 1) return {};
  return worded("Formát %s kreslí jedno kolo (s z2 jednu dvojici): seznam ani rozsah hodnot zde nelze, zadejte každou "
                "veličinu jednou",
                {r.format == Format::svg ? "svg" : "dxf"});
}

// What the engine refuses of the whole command (the allowances, the
// measurements, the plates), said before anything is written.
std::string check_first_row(const Command& c) {
  std::string why;
  for_each_row(c, [&](const Row& row) {
    why = solve(request_of(c, row)).refused;
    return false;
  });
  return why;
}

// Everything the rows share, checked once the inputs stand.
std::string check_command(const Command& r) {
  if (std::string why = check_drawing(r); !why.empty()) return why;
  if (std::string why = check_report(r); !why.empty()) return why;
  return check_first_row(r);
}

}  // namespace

std::string read_command(const std::vector<std::string>& args, Command& r) {
  std::vector<std::string> operands;
  if (std::string why = read_options(args, r, operands); !why.empty()) return why;
  if (r.help || r.version) return {};
  if (r.units && r.format != Format::csv) return "Volba -u (jednotky v záhlaví) patří k formátu csv: -f csv -u";

  std::vector<Input> named;
  std::map<std::string, std::vector<double>> extras;
  bool tips_given = false;
  std::map<std::string, std::string> once;
  // A measured gear may come with its measured diameters besides z.
  const bool measuring = std::any_of(operands.begin(), operands.end(), [](const std::string& a) {
    return a.rfind("Wk=", 0) == 0 || a.rfind("M=", 0) == 0;
  });
  for (const std::string& a : operands) {
    std::size_t eq = a.find('=');
    if (eq == std::string::npos || eq == 0)
      return worded("Nerozumím argumentu %s; vstup se zadává jako NÁZEV=HODNOTA, např. z=20", {visible_argument(a)});
    std::string name = a.substr(0, eq);
    if (extra_name(name) != nullptr) {
      if (name == "hand") {
        if (std::string why = read_hand(a, r); !why.empty()) return why;
      } else if (name == "z2" && a.substr(eq + 1) == "rack") {
        r.rack = true;
      } else if (name == "tips") {
        if (std::string why = read_tips(a, r); !why.empty()) return why;
        tips_given = true;
      } else if (name == "z2") {
        Input in{name, {}};
        if (std::string why = read_values(a, true, in); !why.empty()) return why;
        extras["z2"].insert(extras["z2"].end(), in.values.begin(), in.values.end());
      } else if (std::string why = read_extra(a, name, extras[name]); !why.empty()) {
        return why;
      }
      continue;
    }
    if (once_name(name) != nullptr) {
      if (once.count(name) != 0)
        return worded("%s je zadáno dvakrát: úchylky a stupeň přesnosti platí pro všechny řádky", {name});
      once[name] = a;
      continue;
    }
    if (const char* like = extra_like(name); like != nullptr && !is_input_name(name))
      return worded("Neznámá veličina %s (velikost písmen: %s)", {visible_argument(name), like});
    if (!is_input_name(name)) return unknown_name(name);
    Input* in = nullptr;
    for (Input& n : named)
      if (n.name == name) in = &n;
    if (in == nullptr) {
      if (named.size() == 2 && !measuring)
        return worded("Zadány tři různé veličiny (%s, %s, %s); varianta má dvě: %s",
                      {named[0].name, named[1].name, name, variant_list()});
      in = &named.emplace_back(Input{name, {}});
    }
    if (std::string why = read_values(a, name == "z", *in); !why.empty()) return why;
  }

  if (std::string why = take_extras(extras, named, r); !why.empty()) return why;
  if (tips_given && r.z2.empty()) return "Hlavy tips= patří soukolí: zadejte i z2, např. z=12 m=3 x=0.6 z2=24 tips=full";
  if (std::string why = take_once(once, r); !why.empty()) return why;
  if (r.measured != Measured::none) {
    r.variant = 1;
    for (const Input& in : named)
      if (in.name == "z") r.inputs[0] = in;
    const char* measured = extras.count("Wk") != 0 ? "Wk" : "M";
    r.inputs[1] = Input{measured, extras[measured]};
    if (std::string why = check_rows(r); !why.empty()) return why;
    return check_command(r);
  }
  if (named.empty()) return "Chybí vstup: zadejte dvě veličiny jedné varianty, např. z=20 m=2";
  if (named.size() == 1)
    return worded("Zadána jen veličina %s; varianta má dvě: %s", {named[0].name, variant_list()});
  Quantity a, b;
  if (find_quantity_exactly(named[0].name, &a) && find_quantity_exactly(named[1].name, &b)) r.variant = variant_of(a, b);
  if (r.variant == 0)
    return worded("Dvojice %s a %s není vstupní variantou; varianty: %s", {named[0].name, named[1].name, variant_list()});
  r.inputs[0] = named[0];
  r.inputs[1] = named[1];
  if (std::string why = check_series(r); !why.empty()) return why;
  return check_command(r);
}

}  // namespace ratolin::cli
