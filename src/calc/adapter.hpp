// The gear form as the engine's form pass takes it (gear/form_pass.hpp),
// and the engine's answer put back: the form keeps its fields, its message
// slot and its indicators; the engine keeps the rules.
#pragma once

#include "gear/form_pass.hpp"

#include "ui/policko.hpp"

namespace ratolin {

// The thirteen as the calculation context reaches them by name: present
// with the field's value and input mark, or not present with the value of
// the form's own field (own, in the order of the quantities; null: 0.0),
// which the indicators judge all the same.
FormVariables reached_variables(const policko* own);

// The values into the fields the context reaches; the others are not the
// pass's to change.
void take_values(const FormVariables& variables);

// The text of the note into the message slot; none leaves the slot alone.
void leave_message(const FormNote& note);

}  // namespace ratolin
