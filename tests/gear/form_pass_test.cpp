// The program's form as values: its pass, its lookups and its indicators in
// the states a request describes (where they must agree with solve() bit for
// bit) and in those it cannot: variables missing, formulas missing, inputs
// that make no variant, the text a failure leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "gear/form_pass.hpp"
#include "gear/formulas.hpp"

namespace ratolin {
namespace {

using Entered = std::vector<std::pair<Quantity, double>>;
using Quantities = std::vector<Quantity>;

constexpr std::int16_t kDone = kFormulaDone, kFailed = kFormulaFailed, kNone = kFormulaNone;

}  // namespace

void PrintTo(const FormNote& n, std::ostream* os) {
  *os << "message " << static_cast<int>(n.kind) << " (" << name_of(n.variable) << ")";
}

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A form with every variable computed and 0.0 but the entered ones, and
// those absent that its fields lack (keeping the value given for them).
FormVariables variables(const Entered& entered, const Entered& absent = {}) {
  FormVariables v{};
  for (const auto& [q, value] : entered) v[index_of(q)] = {true, value, true};
  for (const auto& [q, value] : absent) v[index_of(q)] = {false, value, false};
  return v;
}

FormValues form(const Entered& entered, Series series = Series::a) {
  FormValues f;
  f.variables = variables(entered);
  const std::span<const double> table = series_values(series);
  f.series_table = table.empty() ? nullptr : table.data();
  f.series_count = static_cast<int>(table.size());
  return f;
}

// Where a request describes the form, the pass is solve()'s: the same
// thirteen to the bit and the same indicators of the thirteen, and both
// follow the basic relations of the 20° rack (ISO 21771, DIN 3960):
// d = z·m, da = m·(z + 2 + 2x), df = m·(z − 2.5 + 2x), h = 2.25·m,
// c = 0.25·m, p = π·m, s = p/2, pb = p·cos 20°.
TEST(FormPass, WhereARequestDescribesTheFormItIsSolve) {
  struct Case {
    Series series;
    int variant;
    double first, second;  // in the variant's order
    double x;
  };
  const Case cases[] = {
      // KHK Gear Technical Reference, standard spur gear: m = 3, z = 12 gives
      // d = 36, da = 42, df = 28.5 (and 12 teeth need a correction).
      {Series::a, 1, 12, 3, 0},    {Series::a, 2, 3, 36, 0},    {Series::a, 3, 3, 42, 0},
      {Series::a, 4, 3, 28.5, 0},  {Series::a, 5, 24, 72, 0},   {Series::a, 6, 24, 78, 0},
      {Series::a, 7, 24, 64.5, 0}, {Series::a, 5, 20, 45, 0},   {Series::b, 5, 20, 45, 0},
      {Series::own, 5, 20, 45, 0}, {Series::a, 1, 12, 2, 0.12}, {Series::own, 6, 12, 29, 0.25},
      {Series::own, 7, 12, 20, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "series " << static_cast<int>(c.series) << " variant " << c.variant
                                      << " x " << c.x);
    const Variant& v = kVariantInputs[c.variant - 1];
    FormValues f = form({{v.first, c.first}, {v.second, c.second}}, c.series);
    f.x = c.x;
    const FormPass pass = run_form_pass(f);

    Request r;
    r.series = c.series;
    r.variant = c.variant;
    r.first = c.first;
    r.second = c.second;
    r.x = c.x;
    const Result g = solve(r);
    ASSERT_EQ(g.refused, "");
    for (std::size_t i = 0; i < kQuantities; ++i) {
      EXPECT_TRUE(same_bits(pass.variables[i].value, g.values[i])) << kQuantityNames[i].name;
      EXPECT_EQ(pass.answers[i], kDone) << kQuantityNames[i].name;
    }
    EXPECT_EQ(pass.indicators.lit, g.form_lit);
    EXPECT_EQ(pass.left(), FormNote{});

    auto at = [&](Quantity q) { return pass.variables[index_of(q)].value; };
    const double m = at(Quantity::m), z = at(Quantity::z);
    EXPECT_NEAR(at(Quantity::D), z * m, 1e-9);
    EXPECT_NEAR(at(Quantity::Da), m * (z + 2 + 2 * c.x), 1e-9);
    EXPECT_NEAR(at(Quantity::Df), m * (z - 2.5 + 2 * c.x), 1e-9);
    EXPECT_NEAR(at(Quantity::h), at(Quantity::ha) + at(Quantity::hf), 1e-12);
    EXPECT_NEAR(at(Quantity::ca), at(Quantity::hf) - at(Quantity::ha), 1e-12);
    EXPECT_NEAR(at(Quantity::b), at(Quantity::t) / 2, 1e-12);
    EXPECT_NEAR(at(Quantity::tb), at(Quantity::t) * std::cos(20 * kPi / 180), 1e-12);
  }
}

// The answers in the order of the quantities: m, ha, hf, h, ca, D, Da, Df, z, t, b, alfa, tb.
using Answers = std::array<std::int16_t, kQuantities>;
constexpr Answers kAllDone{};

TEST(FormPass, StatesNoRequestDescribes) {
  struct Case {
    const char* what;
    FormValues form;
    Entered values;  // what the pass leaves, where the case says so
    Answers answers;
    FormNote message, left;
    Lit decided, lit;  // bz, bm, bv, bp
  };
  const Lit all{true, true, true, true};
  const Lit only_bp_bv{false, false, true, true};
  const FormNote none{};
  const FormNote not_found{FormMessage::variable_not_found};

  FormValues without_z = form({{Quantity::m, 2}, {Quantity::D, 40}});
  without_z.variables = variables({{Quantity::m, 2}, {Quantity::D, 40}}, {{Quantity::z, 20}});
  FormValues without_d = form({{Quantity::z, 20}, {Quantity::m, 2}});
  without_d.variables = variables({{Quantity::z, 20}, {Quantity::m, 2}}, {{Quantity::D, 40}});
  FormValues without_d_formula = form({{Quantity::z, 20}, {Quantity::m, 2}});
  without_d_formula.formulas[index_of(Quantity::D)] = std::nullopt;
  // Fields never bound: none found, none cleared (a stale D stays).
  FormValues unbound = form({});
  unbound.bound = false;
  for (FormVariable& v : unbound.variables) v.present = false;
  unbound.variables[index_of(Quantity::D)].value = 40;
  unbound.variables[index_of(Quantity::z)].value = 20;

  const Case cases[] = {
      {"z missing: its own formula fails, the indicators stop before bz",
       without_z,
       {{Quantity::z, 20}, {Quantity::Da, 44}, {Quantity::Df, 35}},
       {0, 0, 0, 0, 0, 0, 0, 0, kFailed, 0, 0, 0, 0},
       {FormMessage::own_missing, Quantity::z},
       not_found,
       only_bp_bv,
       {false, false, false, false}},
      {"D missing: Da and Df cannot look it up",
       without_d,
       {{Quantity::D, 40}, {Quantity::Da, 0}, {Quantity::Df, 0}, {Quantity::ha, 2}},
       {0, 0, 0, 0, 0, kFailed, kFailed, kFailed, 0, 0, 0, 0, 0},
       {FormMessage::some_missing},
       {FormMessage::some_missing},
       all,
       {false, false, true, false}},
      {"the table lacks D's formula: D stays cleared, Da and Df follow from nothing",
       without_d_formula,
       {{Quantity::D, 0}, {Quantity::Da, 0}, {Quantity::Df, 0}, {Quantity::t, 2 * kPi}},
       {0, 0, 0, 0, 0, kFailed, kNone, kNone, 0, 0, 0, 0, 0},
       {FormMessage::formula_not_found},
       {FormMessage::formula_not_found},
       all,
       {false, false, true, false}},
      {"never bound: every formula misses its own variable, the last one is told",
       unbound,
       {{Quantity::D, 40}, {Quantity::alfa, 0}},
       {kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed,
        kFailed},
       {FormMessage::own_missing, Quantity::tb},
       not_found,
       only_bp_bv,
       {false, false, true, false}},
      {"one input is no variant: nothing follows from z alone but alfa",
       form({{Quantity::z, 20}}),
       {{Quantity::m, 0}, {Quantity::D, 0}, {Quantity::alfa, 20}},
       {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0, kNone, kNone, 0, kNone},
       none,
       none,
       all,
       {false, true, true, false}},
      {"three inputs that disagree: each kept, the rest from m and D",
       form({{Quantity::z, 20}, {Quantity::m, 2}, {Quantity::D, 50}}),
       {{Quantity::z, 20}, {Quantity::D, 50}, {Quantity::Da, 54}, {Quantity::Df, 45}},
       kAllDone,
       none,
       none,
       all,
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormPass pass = run_form_pass(c.form);
    for (const auto& [q, value] : c.values) EXPECT_EQ(pass.variables[index_of(q)].value, value) << name_of(q);
    EXPECT_EQ(pass.answers, c.answers);
    EXPECT_EQ(pass.message, c.message);
    EXPECT_EQ(pass.left(), c.left);
    EXPECT_EQ(pass.indicators.decided, c.decided);
    for (std::size_t i = 0; i < kIndicators; ++i)
      if (c.decided[i]) {
        EXPECT_EQ(pass.indicators.lit[i], c.lit[i]) << kIndicatorNames[i].name;
      }
  }
}

// A formula looks up the variables of an alternative just before it tries
// it: what is missing fails the routine only once it is needed, and what is
// never needed may be missing. Only the variables listed are present.
TEST(FormPass, LookupsHappenPerAlternative) {
  struct Case {
    Quantity formula;
    Entered present;  // the first is the formula's own, computed
    std::int16_t answer;
    FormNote message;
    double own_after;
  };
  const FormNote some{FormMessage::some_missing};
  const Case cases[] = {
      {Quantity::m, {}, kFailed, {FormMessage::own_missing, Quantity::m}, 0},
      {Quantity::alfa, {}, kFailed, {FormMessage::own_missing, Quantity::alfa}, 0},
      {Quantity::alfa, {{Quantity::alfa, 5}}, kDone, {}, 20},
      // m looks z up anew for each of its first three alternatives.
      {Quantity::m, {{Quantity::m, 5}}, kFailed, some, 5},
      {Quantity::m, {{Quantity::m, 5}, {Quantity::z, 20}, {Quantity::D, 40}}, kDone, {}, 2},
      {Quantity::m, {{Quantity::m, 5}, {Quantity::z, 20}, {Quantity::D, 0}}, kFailed, some, 5},
      {Quantity::m, {{Quantity::m, 5}, {Quantity::z, 20}, {Quantity::D, 0}, {Quantity::Da, 0}}, kFailed, some, 5},
      // The guard z = −2 ends the routine before Df is looked up.
      {Quantity::m, {{Quantity::m, 5}, {Quantity::z, -2}, {Quantity::D, 0}, {Quantity::Da, 44}}, kNone, {}, 0},
      // D looks m up once, for all three; Df is never needed when Da gives D.
      {Quantity::D, {{Quantity::D, 5}, {Quantity::z, 0}, {Quantity::m, 2}}, kFailed, some, 5},
      {Quantity::D, {{Quantity::D, 5}, {Quantity::z, 0}, {Quantity::m, 2}, {Quantity::Da, 44}}, kDone, {}, 40},
      {Quantity::D, {{Quantity::D, 5}, {Quantity::z, 0}, {Quantity::m, 2}, {Quantity::Da, 0}}, kFailed, some, 5},
      {Quantity::z, {{Quantity::z, 5}, {Quantity::m, 0}}, kFailed, some, 5},
      // b and tb need the pitch only when the module is zero.
      {Quantity::b, {{Quantity::b, 5}, {Quantity::m, 2}}, kDone, {}, kPi},
      {Quantity::b, {{Quantity::b, 5}, {Quantity::m, 0}}, kFailed, some, 5},
      {Quantity::tb, {{Quantity::tb, 5}, {Quantity::m, 0}, {Quantity::t, 0}}, kNone, {}, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << "case " << i << ", " << name_of(c.formula));
    FormVariables v = variables({});
    for (FormVariable& each : v) each.present = false;
    for (const auto& [q, value] : c.present) v[index_of(q)] = {true, value, false};
    const FormStep step = run_form_formula(c.formula, v, 0);
    EXPECT_EQ(step.answer, c.answer);
    EXPECT_EQ(step.message, c.message);
    EXPECT_EQ(step.variables[index_of(c.formula)].value, c.own_after);
    // Nothing but the formula's own variable changes.
    for (std::size_t q = 0; q < kQuantities; ++q)
      if (q != index_of(c.formula)) {
        EXPECT_EQ(step.variables[q].value, v[q].value) << kQuantityNames[q].name;
      }
  }
}

// The indicators on the values as they stand.
TEST(FormPass, IndicatorsOfTheFormAsItStands) {
  struct Case {
    const char* what;
    FormValues form;
    Lit decided, lit;  // bz, bm, bv, bp
    FormNote message;
  };
  const Lit all{true, true, true, true};
  auto solved = [](Entered entered, Series series, double x = 0) {
    FormValues f = form(entered, series);
    f.x = x;
    f.variables = run_form_pass(f).variables;
    return f;
  };
  auto with = [](FormValues f, Quantity q, double value) {
    f.variables[index_of(q)].value = value;
    return f;
  };
  auto without = [](FormValues f, Quantity q) {
    f.variables[index_of(q)].present = false;
    return f;
  };
  // A mate for a gear of module 2: what only the request shows.
  auto with_mate = [](FormValues f, double z, double z2) {
    Request r;
    r.first = z;
    r.second = 2;
    r.x = f.x;
    r.z2 = z2;
    f.request = r;
    return f;
  };
  const FormValues gear = solved({{Quantity::z, 20}, {Quantity::m, 1}}, Series::own);
  const FormValues pinion = solved({{Quantity::z, 12}, {Quantity::m, 2}}, Series::a, 0.12);
  const Lit own{true, false, true, true};

  const Case cases[] = {
      // Strict thresholds, over every one of the thirteen.
      {"b at 0.0001 loses nothing", with(gear, Quantity::b, 0.0001), own, {}, {}},
      {"b below 0.0001 is lost", with(gear, Quantity::b, 0.00009999), own, {false, false, false, true}, {}},
      {"b of 1e-300 is lost", with(gear, Quantity::b, 1e-300), own, {false, false, false, true}, {}},
      {"b of 0 is nonsense", with(gear, Quantity::b, 0), own, {false, false, true, false}, {}},
      {"a negative b is nonsense", with(gear, Quantity::b, -0.00001), own, {false, false, true, false}, {}},
      // A value the pass cannot reach is judged all the same.
      {"an absent ha of 0", with(without(gear, Quantity::ha), Quantity::ha, 0), own, {false, false, true, false}, {}},
      {"z absent ends before bz", without(gear, Quantity::z), {false, false, true, true}, {},
       {FormMessage::variable_not_found}},
      {"m absent ends before bm", without(solved({{Quantity::z, 20}, {Quantity::m, 0.07}}, Series::a), Quantity::m),
       {true, false, true, true}, {}, {FormMessage::variable_not_found}},
      {"the first value of A is in A", solved({{Quantity::z, 20}, {Quantity::m, 0.05}}, Series::a), all, {}, {}},
      {"0.07 is out of A", solved({{Quantity::z, 20}, {Quantity::m, 0.07}}, Series::a), all,
       {false, true, false, false}, {}},
      // x_min = (14 − z)/17 (DIN 3960; Niemann/Winter, Maschinenelemente II):
      // 0.1176 for 12 teeth.
      {"12 teeth shifted by 0.12", pinion, all, {}, {}},
      {"12 teeth shifted by 0.1176", solved({{Quantity::z, 12}, {Quantity::m, 2}}, Series::a, 0.1176), all,
       {true, false, false, false}, {}},
      // The mate's tip reaches below the pinion's involute.
      {"12 teeth shifted by 0.12 and a mate of 30", with_mate(pinion, 12, 30), all, {false, false, true, false}, {}},
      {"20 teeth and a mate of 40", with_mate(solved({{Quantity::z, 20}, {Quantity::m, 2}}, Series::a), 20, 40), all,
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormIndicators d = decide_form_indicators(c.form);
    EXPECT_EQ(d.decided, c.decided);
    for (std::size_t i = 0; i < kIndicators; ++i)
      if (c.decided[i]) {
        EXPECT_EQ(d.lit[i], c.lit[i]) << kIndicatorNames[i].name;
      }
    EXPECT_EQ(d.message, c.message);
  }
}

}  // namespace
}  // namespace ratolin
