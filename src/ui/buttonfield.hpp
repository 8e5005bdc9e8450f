// Button fields: a fixed caption. With the input mark a button that Enter
// presses; without it an indicator, drawn lit or dim.
#pragma once

#include "ui/policko.hpp"

namespace ratolin {

// 0, or -1 with a text in chyba.
int drawbutton(policko* field);
// The result code of the key that ended the edit (Enter runs the action first), or -1.
int editbutton(policko* field);
// Draws the caption into the field's text window, which the caller has set.
void showbutton(const policko* field, int focused);

}  // namespace ratolin
