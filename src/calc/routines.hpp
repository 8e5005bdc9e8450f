// The form's formula routines, each reached through the formula table: the
// engine's formula of its variable (gear/formulas.hpp) run over the fields
// the calculation context reaches by name, so that a variable that is
// missing leaves its text in the message slot. Results as for funkce.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gear/quantities.hpp"

namespace ratolin {

std::int16_t calcm();     // module
std::int16_t calcd();     // pitch diameter
std::int16_t calcz();     // number of teeth
std::int16_t calcda();    // tip diameter
std::int16_t calcdf();    // root diameter
std::int16_t calcha();    // addendum
std::int16_t calchf();    // dedendum
std::int16_t calch();     // tooth height
std::int16_t calcca();    // tip clearance
std::int16_t calct();     // pitch
std::int16_t calcb();     // tooth width
std::int16_t calcalfa();  // pressure angle, degrees
std::int16_t calctb();    // base pitch

using FormRoutine = std::int16_t (*)();

// The routines in the order of the quantities, which is the formula table's.
extern const std::array<FormRoutine, kQuantities> kFormRoutines;

// The quantity whose formula the routine is; none for a routine that is not
// one of the above.
std::optional<Quantity> formula_of_routine(FormRoutine routine);

}  // namespace ratolin
