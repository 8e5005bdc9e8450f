// Flags the whole program shares; each is a byte that is 0 at start.
#pragma once

#include <cstdint>

namespace ratolin {

inline constexpr int kProgpathSize = 80;

extern std::uint8_t novga;    // "-novga", or a DOS box of Windows: no VGA effects
extern std::uint8_t noczech;  // "-noczech": the Czech font is left alone
extern std::uint8_t nowaits;  // "-nowaits": no beep or key wait after warnings
extern char progpath[kProgpathSize];  // argument 0, for the data-file search
// Set by the critical-error dialog when a device failure was not retried.
extern std::uint8_t kritchyba;

// Every flag 0 and progpath empty, as at start (tests).
void reset_flags();

}  // namespace ratolin
