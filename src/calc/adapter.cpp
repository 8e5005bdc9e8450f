#include "calc/adapter.hpp"

#include <cstdio>

#include "calc/vypocet.hpp"
#include "platform/dos/messages.hpp"
#include "platform/pc/cp852.hpp"

namespace ratolin {

FormVariables reached_variables(const policko* own) {
  FormVariables v{};
  for (std::size_t i = 0; i < kQuantities; ++i) {
    if (const policko* p = field_named(kQuantityNames[i].name))
      v[i] = {true, p->value, p->flags.input != 0};
    else if (own != nullptr)
      v[i] = {false, own[i].value, own[i].flags.input != 0};
    else
      v[i] = {false, 0.0, false};
  }
  return v;
}

void take_values(const FormVariables& variables) {
  for (std::size_t i = 0; i < kQuantities; ++i)
    if (policko* p = field_named(kQuantityNames[i].name)) p->value = variables[i].value;
}

void leave_message(const FormNote& note) {
  switch (note.kind) {
    case FormMessage::none:
      return;
    case FormMessage::not_bound:
      setchyba(kNotInitialised);
      return;
    case FormMessage::variable_not_found:
      setchyba(kVariableNotFound);
      return;
    case FormMessage::formula_not_found:
      setchyba(kFormulaNotFound);
      return;
    case FormMessage::own_missing: {
      char text[kChybaSize];
      std::snprintf(text, sizeof text, "Nemohu nalézt proměnnou '%s'"_cp, name_of(note.variable));
      setchyba(text);
      return;
    }
    case FormMessage::some_missing:
      setchyba("Nenalezeny některé proměnné"_cp);
      return;
  }
}

}  // namespace ratolin
