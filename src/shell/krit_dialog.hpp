// The critical-error dialog: what the user answers on the bottom row when a
// device fails in the middle of a file or device operation.
//
// A disk: " Chyba: [C] <reason>", Enter retries, Esc gives up. Another device
// (a printer): the failure is shown, and any key lets the operation fail.
// kritchyba (platform/flags.hpp) is 1 after a failure that was not retried.
// Row 25, the text window, the attribute and the cursor are put back.
#pragma once

#include <array>

namespace ratolin {

inline constexpr int kCriticalCodeCount = 47;  // codes 0..46

// Texts by critical-error code; the plain-ASCII set while the Czech font is off.
extern const std::array<const char*, kCriticalCodeCount> kritchyby;
extern const std::array<const char*, kCriticalCodeCount> kritchybyascii;

// The text for a code; one past the tables is an unrecognised error.
const char* critical_text(int code);

// Installs handlekrit as the program's critical-error handler (harderr).
void initkrit();
// errval: the critical-error code in its low byte; ax: kCriticalNotDisk for a
// device other than a disk, the drive (0 for A) in the low byte. Returns the
// answer: kCriticalRetry (Enter), kCriticalIgnore (Esc on a disk) or kCriticalFail
// (another device, after any key).
int handlekrit(int errval, int ax, const char* device);
// Waits for Enter (1) or Esc (0); every other key is ignored.
int getodpoved();

}  // namespace ratolin
