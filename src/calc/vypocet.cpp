#include "calc/vypocet.hpp"

#include <cstring>
#include <string_view>

#include "gear/quantities.hpp"
#include "platform/dos/messages.hpp"
#include "platform/pc/cp852.hpp"

namespace ratolin {

CalculationContext vypocet = {};

const char* const kVariableNotFound = "Proměnná nenalezena"_cp;
const char* const kNotInitialised = "Nebyla volána initvypocet()"_cp;
const char* const kFormulaNotFound = "Funkce nenalezena"_cp;

namespace {

// A stored name fills at most its whole array, with or without a NUL; the
// comparison is the engine's.
bool name_matches(const char* stored, int stored_size, const char* wanted) {
  if (wanted == nullptr) return false;
  return same_name(std::string_view(stored, strnlen(stored, static_cast<std::size_t>(stored_size))), wanted);
}

// The lookup has said it already; the operation says it once more itself.
int not_found() {
  setchyba(kVariableNotFound);
  return -1;
}

bool context_ready() {
  if (!context_bound()) {
    setchyba(kNotInitialised);
    return false;
  }
  return true;
}

}  // namespace

void initvypocet(funkce* formula_table, std::int16_t formula_count, policko* fields, std::int16_t field_count) {
  vypocet.formulas = formula_table;
  vypocet.fields = fields;
  vypocet.field_count = field_count;
  vypocet.formula_count = formula_count;
}

policko* field_named(const char* name) {
  for (int i = 0; i < vypocet.field_count; ++i)
    if (name_matches(vypocet.fields[i].name, kNameSize, name)) return &vypocet.fields[i];
  return nullptr;
}

funkce* formula_named(const char* name) {
  for (int i = 0; i < vypocet.formula_count; ++i)
    if (name_matches(vypocet.formulas[i].name, kFunkceNameSize, name)) return &vypocet.formulas[i];
  return nullptr;
}

bool context_bound() { return vypocet.fields != nullptr && vypocet.field_count != 0; }

policko* findpromenna(const char* name) {
  policko* p = field_named(name);
  if (p == nullptr) setchyba(kVariableNotFound);
  return p;
}

int setpromenna(const char* name, double value) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->value = value;
  return 0;
}

int fixpromenna(const char* name) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->flags.input = 1;
  return 0;
}

int freepromenna(const char* name) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->flags.input = 0;
  return 0;
}

int freeall() {
  if (!context_ready()) return -1;
  for (int i = 0; i < vypocet.field_count; ++i) vypocet.fields[i].flags.input = 0;
  return 0;
}

int clearvysledky() {
  if (!context_ready()) return -1;
  for (int i = 0; i < vypocet.field_count; ++i)
    if (!vypocet.fields[i].flags.input) vypocet.fields[i].value = 0.0;
  return 0;
}

funkce* findfunkce(const char* name) {
  funkce* f = formula_named(name);
  if (f == nullptr) setchyba(kFormulaNotFound);
  return f;
}

int callfunkce(const char* name) {
  funkce* f = findfunkce(name);
  // An entry not yet filled in has no routine: as good as no entry.
  if (f == nullptr || f->routine == nullptr) {
    setchyba(kFormulaNotFound);
    return -1;
  }
  return f->routine();
}

void reset_context() { vypocet = {}; }

}  // namespace ratolin
