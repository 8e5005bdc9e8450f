// The calculation context: the engine's variables are the numeric fields of
// one form, reached by name, and each has a formula reached by the same name.
#pragma once

#include <cstdint>

#include "ui/policko.hpp"

namespace ratolin {

inline constexpr int kFunkceNameSize = 5;

// One entry of the formula table. The routine returns 0 (done, or an input
// left alone), -1 (failed, text in the message slot) or -2 (not computable
// from the present values; its variable was set to 0.0).
struct funkce {
  std::int16_t (*routine)();
  char name[kFunkceNameSize];
};

// Owns neither array; the counts are trusted as given.
struct CalculationContext {
  funkce* formulas;
  policko* fields;
  std::int16_t field_count;
  std::int16_t formula_count;
};

extern CalculationContext vypocet;  // empty until initvypocet

void initvypocet(funkce* formula_table, std::int16_t formula_count, policko* fields, std::int16_t field_count);

// Lookups compare whole names, ignoring the case of ASCII letters only.
policko* findpromenna(const char* name);           // null: "Proměnná nenalezena"
int setpromenna(const char* name, double value);   // value stored even into an input
int fixpromenna(const char* name);                 // mark as input
int freepromenna(const char* name);                // mark as computed
int freeall();                                     // every variable computed
int clearvysledky();                               // every computed value 0.0
funkce* findfunkce(const char* name);              // null: "Funkce nenalezena"
int callfunkce(const char* name);                  // the routine's result, or -1

// The lookups without a message, for the engine's adapter (calc/adapter.hpp),
// and whether initvypocet bound fields for freeall and clearvysledky.
policko* field_named(const char* name);
funkce* formula_named(const char* name);
bool context_bound();

// The texts the operations leave in the message slot.
extern const char* const kVariableNotFound;  // "Proměnná nenalezena"
extern const char* const kNotInitialised;    // "Nebyla volána initvypocet()"
extern const char* const kFormulaNotFound;   // "Funkce nenalezena"

// The context empty, as before initvypocet (tests).
void reset_context();

}  // namespace ratolin
