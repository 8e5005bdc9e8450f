// The button row of the calculation screen, and the help and information screens.
#pragma once

#include <cstdint>

namespace ratolin {

// The button the row works on: 0 save, 1 print, 2 help. Kept between visits.
extern std::int16_t tlacitko;

// 0 when left with Enter or Esc, 1 after an error or an unexpected result.
int runtlacitka();

// The help text and the information text, each in its own window; 0, or -1
// when the file cannot be shown (after the message and a wait for Esc) or
// the window cannot be opened (reported, no wait).
int shownapoveda();
int showinfo();

// Windows closed and no button chosen (tests).
void reset_button_screen();

}  // namespace ratolin
