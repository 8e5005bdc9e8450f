// Printing the report: the dialog that asks for the port (LPT1..LPT3),
// checks the printer and sends the report to it with a form feed.
#pragma once

#include <cstdint>

namespace ratolin {

// 0 when printed or left with Esc; -1 when its window could not be opened
// (reported), after a display or editing failure
// ("Špatně nastavené parametry"), or when the port could not be opened or the
// print failed (the DOS error text in chyba).
std::int16_t printprotokol(void (*help)());

// Port 0..2. 0 with "Tiskárna OK" in chyba once the printer is ready and has
// taken a line feed; -1 with the reason.
std::int16_t checktiskarna(std::int16_t port);

void reset_print_dialog();  // the dialog's window closed (tests)

}  // namespace ratolin
