// One recalculation pass over the gear form, and the four indicators that
// tell the user what to make of its results: the form's fields copied into
// the engine's form pass (gear/form_pass.hpp) and its answer back.
#pragma once

namespace ratolin {

// Clears the computed variables, calls every formula once in the fixed
// order, then updates the indicators.
void runvypocet();
// Lights or darkens bp, bv, bz and bm from the form's values and redraws
// each one it decides on. The result carries nothing.
int checkvysledek();

// The two halves without the screen, for whatever shows the form otherwise:
// the pass alone, and the indicators decided but not drawn. The result of
// decide_indicators has bit i set for each hlaseni[i] it decided on.
void recalculate();
unsigned decide_indicators();
// Every indicator dark, as the calculation screen opens.
void darken_indicators();

}  // namespace ratolin
