// Moving between input fields: the neighbour of a field in the direction of
// a navigation code, found from the fields' positions alone.
#pragma once

#include <cstdint>

#include "ui/policko.hpp"

namespace ratolin {

// The input field to go to from current for a navigation code, wrapping
// around the screen; null with a text in chyba when there is none or the
// code does not navigate.
policko* findsoused(policko* fields, const policko* current, int code, std::int16_t count);
// Index of the record in the array (by address), or -1.
int indexpolicko(const policko* fields, const policko* field, int count);

}  // namespace ratolin
