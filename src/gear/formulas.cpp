#include "gear/formulas.hpp"

namespace ratolin {

void ValueTable::recalculate() {
  for (Variable& v : slots_)
    if (!v.input) v.value = 0.0;
  // What a formula answers shows in the values and the indicators.
  for (Quantity q : kPassOrder) formula_of(q, *this);
}

}  // namespace ratolin
