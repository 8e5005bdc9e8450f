#include "calc/adapter.hpp"

#include <cstdio>

#include "calc/beyond.hpp"
#include "calc/gearform.hpp"
#include "calc/routines.hpp"
#include "calc/vypocet.hpp"
#include "platform/dos/messages.hpp"
#include "platform/pc/cp852.hpp"

namespace ratolin {

FormVariables reached_variables() {
  FormVariables v{};
  for (std::size_t i = 0; i < kQuantities; ++i) {
    if (const policko* p = field_named(kQuantityNames[i].name))
      v[i] = {true, p->value, p->flags.input != 0};
    else
      v[i] = {false, promenne[i].value, promenne[i].flags.input != 0};
  }
  return v;
}

FormValues form_values() {
  FormValues f;
  f.variables = reached_variables();
  f.bound = context_bound();
  if (const policko* m = field_named(name_of(Quantity::m))) {
    f.series_table = m->table;
    f.series_count = m->count;
  }
  f.x = g_form_beyond.x;
  if (Request r; form_request(r)) f.request = std::move(r);
  return f;
}

bool form_formulas(FormFormulas& out) {
  for (std::size_t i = 0; i < kQuantities; ++i) {
    const funkce* f = formula_named(kQuantityNames[i].name);
    // An entry not yet filled in has no routine: as good as no entry.
    if (f == nullptr || f->routine == nullptr) {
      out[i] = std::nullopt;
      continue;
    }
    out[i] = formula_of_routine(f->routine);
    if (!out[i]) return false;
  }
  return true;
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
