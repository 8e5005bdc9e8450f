// The program's form as values: its recalculation pass and its four
// indicators over the thirteen variables as the form holds them, for the
// states of the form that no Request describes: a variable its fields lack,
// a formula its table lacks, inputs that make no variant, and the text a
// failure leaves in its message slot. The form copies its fields in and the
// answer back (calc/), so the rules stay here, the lookup order and the
// alternatives of each formula (gear/formulas.hpp) included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gear/indicators.hpp"
#include "gear/quantities.hpp"
#include "gear/solve.hpp"

namespace ratolin {

// One variable as the pass finds it. A variable that is not present has no
// field of its name for the formulas to find, but its value is still one of
// the form's thirteen that the indicators judge.
struct FormVariable {
  bool present = true;
  double value = 0.0;
  bool input = false;
};
using FormVariables = std::array<FormVariable, kQuantities>;  // by index_of(Quantity)

// The last failure told, which the form's message slot keeps: each lookup
// that finds nothing tells one, and the formula that made it tells its own
// after it.
enum class FormMessage {
  none,
  not_bound,           // the form's variables were never bound (nothing to clear)
  variable_not_found,  // a lookup by name found no variable
  formula_not_found,   // the table holds no formula of a name
  own_missing,         // a formula's own variable is missing (FormNote::variable)
  some_missing,        // a variable an alternative needs is missing
};
struct FormNote {
  FormMessage kind = FormMessage::none;
  Quantity variable = Quantity::m;  // own_missing: the formula's own
  friend bool operator==(const FormNote&, const FormNote&) = default;
};

// Under each quantity's name the form's table holds the formula of a
// quantity, normally its own, or none.
using FormFormulas = std::array<std::optional<Quantity>, kQuantities>;  // by index_of(Quantity)
inline constexpr FormFormulas kOwnFormulas = {Quantity::m,  Quantity::ha, Quantity::hf, Quantity::h,   Quantity::ca,
                                              Quantity::D,  Quantity::Da, Quantity::Df, Quantity::z,   Quantity::t,
                                              Quantity::b,  Quantity::alfa, Quantity::tb};

struct FormValues {
  FormVariables variables{};
  bool bound = true;  // false: no variable is present, and clearing them tells not_bound
  FormFormulas formulas = kOwnFormulas;
  // The series the module's field lists, as the field holds it (null: a
  // module of one's own, which has none to be out of).
  const double* series_table = nullptr;
  int series_count = 0;
  double x = 0;  // the profile shift, which moves the formulas and the correction indicator
  // The engine's request for the whole form, when its inputs make a
  // variant: a gear asked beyond the program's form that cannot be made,
  // meshed or measured is "Nesmyslný výsledek" too.
  std::optional<Request> request;
};

// The indicators decided, in the form's order; those not decided keep
// whatever the form shows.
struct FormIndicators {
  Lit decided{};  // by index_of(Indicator)
  Lit lit{};
  FormNote message;  // a lookup of z or m that found nothing ends the decisions
};

struct FormPass {
  FormVariables variables{};
  // What each formula answered (kFormulaDone, kFormulaFailed, kFormulaNone),
  // by the quantity whose name the pass called.
  std::array<std::int16_t, kQuantities> answers{};
  FormNote message;  // left by the clearing and the formulas
  FormIndicators indicators;
  // What the form's message slot holds after the whole pass.
  FormNote left() const { return indicators.message.kind != FormMessage::none ? indicators.message : message; }
};

// One recalculation: every present computed variable 0.0, each name of
// kPassOrder called once through the form's table, then the indicators
// decided on the values it gives.
FormPass run_form_pass(const FormValues& form);

// The indicators on the form's values as they stand, with no pass: "bp" and
// "bv" over all thirteen, then "bz" when z is present, then "bm" when m is
// present and its field lists a series.
FormIndicators decide_form_indicators(const FormValues& form);

// One formula called by itself over the variables, with the shift x: the
// values it leaves, its answer and its message.
struct FormStep {
  FormVariables variables{};
  std::int16_t answer = 0;
  FormNote message;
};
FormStep run_form_formula(Quantity formula, const FormVariables& variables, double x);

}  // namespace ratolin
