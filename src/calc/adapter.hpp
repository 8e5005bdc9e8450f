// The gear form as the engine's form pass takes it (gear/form_pass.hpp),
// and the engine's answer put back: the form keeps its fields, its message
// slot and its indicators; the engine keeps the rules.
#pragma once

#include "gear/form_pass.hpp"

namespace ratolin {

// The thirteen as the calculation context reaches them by name: present
// with the field's value and input mark, or not present with the value of
// the form's own field, which the indicators judge all the same.
FormVariables reached_variables();

// The whole form as it stands: its variables, whether the context is bound,
// the series of its module field, the shift and the engine's request.
FormValues form_values();

// Which formula the form's table reaches under each name; false when an
// entry holds a routine that is none of the form's, which only calling it
// can tell.
bool form_formulas(FormFormulas& out);

// The values into the fields the context reaches; the others are not the
// pass's to change.
void take_values(const FormVariables& variables);

// The text of the note into the message slot; none leaves the slot alone.
void leave_message(const FormNote& note);

}  // namespace ratolin
