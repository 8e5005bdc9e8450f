#include "calc/routines.hpp"

#include "calc/adapter.hpp"
#include "calc/beyond.hpp"

namespace ratolin {

namespace {

template <Quantity Q>
std::int16_t over_form() {
  const FormStep step = run_form_formula(Q, reached_variables(nullptr), g_form_beyond.x);
  take_values(step.variables);
  leave_message(step.message);
  return step.answer;
}

}  // namespace

std::int16_t calcm() { return over_form<Quantity::m>(); }
std::int16_t calcd() { return over_form<Quantity::D>(); }
std::int16_t calcz() { return over_form<Quantity::z>(); }
std::int16_t calcda() { return over_form<Quantity::Da>(); }
std::int16_t calcdf() { return over_form<Quantity::Df>(); }
std::int16_t calcha() { return over_form<Quantity::ha>(); }
std::int16_t calchf() { return over_form<Quantity::hf>(); }
std::int16_t calch() { return over_form<Quantity::h>(); }
std::int16_t calcca() { return over_form<Quantity::ca>(); }
std::int16_t calct() { return over_form<Quantity::t>(); }
std::int16_t calcb() { return over_form<Quantity::b>(); }
std::int16_t calcalfa() { return over_form<Quantity::alfa>(); }
std::int16_t calctb() { return over_form<Quantity::tb>(); }

const std::array<FormRoutine, kQuantities> kFormRoutines = {calcm, calcha, calchf, calch,  calcca, calcd,  calcda,
                                                            calcdf, calcz, calct,  calcb,  calcalfa, calctb};

std::optional<Quantity> formula_of_routine(FormRoutine routine) {
  for (std::size_t i = 0; i < kQuantities; ++i)
    if (kFormRoutines[i] == routine) return static_cast<Quantity>(i);
  return std::nullopt;
}

}  // namespace ratolin
