#include "gear/form_pass.hpp"

#include "gear/formulas.hpp"

namespace ratolin {

namespace {

// The form's variables as the formulas' table: a variable not present is
// not found, and every failure is noted where the form's slot would keep it.
class FormTable {
 public:
  using Variable = FormVariable;

  FormTable(FormVariables& variables, double x, FormNote& note) : variables_(variables), x_(x), note_(note) {}

  FormVariable* find(const char* name) {
    Quantity q;
    if (find_quantity(name, &q) && variables_[index_of(q)].present) return &variables_[index_of(q)];
    note_ = {FormMessage::variable_not_found};
    return nullptr;
  }
  static double& value(FormVariable& v) { return v.value; }
  static bool input(const FormVariable& v) { return v.input; }
  void own_missing(const char* name) {
    Quantity q = Quantity::m;
    find_quantity_exactly(name, &q);
    note_ = {FormMessage::own_missing, q};
  }
  void some_missing() { note_ = {FormMessage::some_missing}; }
  double shift() const { return x_; }

 private:
  FormVariables& variables_;
  double x_;
  FormNote& note_;
};

// Asked beyond the program's form, a tooth or a pair that cannot be made,
// meshed or measured is no sound result either.
bool meaningless_beyond(const FormValues& form) {
  if (!form.request || !asks_beyond_form(*form.request)) return false;
  const Result g = solve(*form.request);
  return g.refused.empty() && g.is_lit(Indicator::bv);
}

}  // namespace

FormIndicators decide_form_indicators(const FormValues& form) {
  FormIndicators d;
  auto decide = [&d](Indicator i, bool lit) {
    d.decided[index_of(i)] = true;
    d.lit[index_of(i)] = lit;
  };
  bool lost = false, meaningless_value = false;
  for (const FormVariable& v : form.variables) {
    lost = lost || loses_precision(v.value);
    meaningless_value = meaningless_value || meaningless(v.value);
  }
  decide(Indicator::bp, lost);
  decide(Indicator::bv, meaningless_value || meaningless_beyond(form));

  const FormVariable& z = form.variables[index_of(Quantity::z)];
  if (!z.present) {
    d.message = {FormMessage::variable_not_found};
    return d;
  }
  decide(Indicator::bz, needs_correction(z.value, form.x));

  const FormVariable& m = form.variables[index_of(Quantity::m)];
  if (!m.present) {
    d.message = {FormMessage::variable_not_found};
    return d;
  }
  // A module of the user's own has no series to be out of.
  if (form.series_table != nullptr) decide(Indicator::bm, out_of_series(form.series_table, form.series_count, m.value));
  return d;
}

FormPass run_form_pass(const FormValues& form) {
  FormPass pass;
  pass.variables = form.variables;
  if (!form.bound)
    pass.message = {FormMessage::not_bound};
  else
    for (FormVariable& v : pass.variables)
      if (v.present && !v.input) v.value = 0.0;

  FormTable table(pass.variables, form.x, pass.message);
  for (Quantity q : kPassOrder) {
    const std::optional<Quantity>& formula = form.formulas[index_of(q)];
    if (formula) {
      pass.answers[index_of(q)] = formula_of(*formula, table);
    } else {
      pass.message = {FormMessage::formula_not_found};
      pass.answers[index_of(q)] = kFormulaFailed;
    }
  }

  FormValues after = form;
  after.variables = pass.variables;
  pass.indicators = decide_form_indicators(after);
  return pass;
}

FormStep run_form_formula(Quantity formula, const FormVariables& variables, double x) {
  FormStep step;
  step.variables = variables;
  FormTable table(step.variables, x, step.message);
  step.answer = formula_of(formula, table);
  return step;
}

}  // namespace ratolin
