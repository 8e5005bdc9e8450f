// The first screen of a calculation: standard series A, B, or a module of one's own.
#pragma once

namespace ratolin {

// 0 when left with Esc or when its window could not be opened (reported), -1 when the module "m" is missing (after the message).
int selmodul();

void reset_series_screen();  // window closed, menu unchosen (tests)

}  // namespace ratolin
