#include "calc/recalc.hpp"

#include <utility>

#include "calc/adapter.hpp"
#include "calc/beyond.hpp"
#include "calc/gearform.hpp"
#include "calc/routines.hpp"
#include "calc/vypocet.hpp"
#include "gear/formulas.hpp"
#include "ui/dispatch.hpp"

namespace ratolin {

namespace {

// Drawn in the order they are decided.
constexpr int kOrder[kHlaseni] = {kBp, kBv, kBz, kBm};

// The engine numbers the indicators as the form does.
static_assert(index_of(Indicator::bz) == std::size_t{kBz} && index_of(Indicator::bm) == std::size_t{kBm} &&
              index_of(Indicator::bv) == std::size_t{kBv} && index_of(Indicator::bp) == std::size_t{kBp});

unsigned take_indicators(const FormIndicators& d) {
  unsigned decided = 0;
  for (int i = 0; i < kHlaseni; ++i)
    if (d.decided[i]) {
      hlaseni[i].flags.lit = d.lit[i] ? 1 : 0;
      decided |= 1u << i;
    }
  return decided;
}

void draw_indicators(unsigned decided) {
  for (int index : kOrder)
    if (decided & 1u << index) drawpolicko(&hlaseni[index]);
}

// The whole form as it stands: its variables, whether the context is bound,
// the series of its module field, the shift and the engine's request.
FormValues form_values() {
  FormValues f;
  f.variables = reached_variables(promenne);
  f.bound = context_bound();
  if (const policko* m = field_named(name_of(Quantity::m))) {
    f.series_table = m->table;
    f.series_count = m->count;
  }
  f.x = g_form_beyond.x;
  if (Request r; form_request(r)) f.request = std::move(r);
  return f;
}

// Which formula the form's table reaches under each name; false when an
// entry holds a routine that is none of the form's, which only calling it
// can tell.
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

// A table that holds a routine of someone else's is run as it stands: each
// name called through it, as the form's own pass calls them.
void call_through_table() {
  clearvysledky();
  for (Quantity q : kPassOrder) callfunkce(name_of(q));
}

}  // namespace

void recalculate() {
  FormValues form = form_values();
  if (!form_formulas(form.formulas)) return call_through_table();
  const FormPass pass = run_form_pass(form);
  take_values(pass.variables);
  leave_message(pass.message);
}

void runvypocet() {
  FormValues form = form_values();
  if (!form_formulas(form.formulas)) {
    call_through_table();
    checkvysledek();
    return;
  }
  const FormPass pass = run_form_pass(form);
  take_values(pass.variables);
  leave_message(pass.left());
  draw_indicators(take_indicators(pass.indicators));
}

unsigned decide_indicators() {
  const FormIndicators d = decide_form_indicators(form_values());
  leave_message(d.message);
  return take_indicators(d);
}

void darken_indicators() {
  for (policko& h : hlaseni) h.flags.lit = 0;
}

int checkvysledek() {
  draw_indicators(decide_indicators());
  return 0;
}

}  // namespace ratolin
