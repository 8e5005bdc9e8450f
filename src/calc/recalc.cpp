#include "calc/recalc.hpp"

#include <cmath>

#include "calc/context.hpp"
#include "calc/gearform.hpp"
#include "ui/dispatch.hpp"
#include "ui/listfield.hpp"

namespace ratolin {

namespace {

// The module comes first and the pitch diameter and teeth next, so that one
// pass is enough for every input pair.
constexpr const char* kPassOrder[NPROMENNYCH] = {"m", "D", "z", "Da", "Df", "ha", "hf",
                                                 "h", "ca", "t", "b", "alfa", "tb"};

// Indexes into hlaseni.
constexpr int kBz = 0;
constexpr int kBm = 1;
constexpr int kBv = 2;
constexpr int kBp = 3;

template <class Test>
bool anyvalue(Test test) {
  for (const policko& p : promenne)
    if (test(p.value)) return true;
  return false;
}

void setlit(policko& indicator, bool lit) {
  indicator.flags.lit = lit ? 1 : 0;
  drawpolicko(&indicator);
}

}  // namespace

void runvypocet() {
  clearvysledky();
  // What a formula reports is shown by the indicators, not here.
  for (const char* name : kPassOrder) callfunkce(name);
  checkvysledek();
}

int checkvysledek() {
  setlit(hlaseni[kBp], anyvalue([](double v) { return v > 0 && v < 0.0001; }));
  setlit(hlaseni[kBv], anyvalue([](double v) { return v <= 0; }));

  const policko* z = findpromenna("z");
  if (z == nullptr) return 0;
  setlit(hlaseni[kBz], z->value < 14.0 || std::floor(z->value) != z->value);

  const policko* m = findpromenna("m");
  // A module of the user's own has no series to be out of.
  if (m == nullptr || m->table == nullptr) return 0;
  bool inseries = indexof(m->table, m->value, m->count) != 0 || m->table[0] == m->value;
  setlit(hlaseni[kBm], !inseries);
  return 0;
}

}  // namespace ratolin
