// The keys of a PC keyboard as the BIOS reports them, for the backends that
// get keys rather than bytes (a window, a web page). Keys are named by their
// USB HID usage, which SDL's scancodes and the browser's KeyboardEvent.code
// both follow, so one table serves every such backend.
#pragma once

namespace ratolin {

// Modifier bits of a key.
inline constexpr unsigned kModShift = 1, kModCtrl = 2, kModAlt = 4;

// Usages of the keys the table knows.
inline constexpr int kUsageDigit1 = 0x1E, kUsageDigit0 = 0x27;
inline constexpr int kUsageEnter = 0x28, kUsageEsc = 0x29, kUsageBackspace = 0x2A, kUsageTab = 0x2B;
inline constexpr int kUsageF1 = 0x3A, kUsageF12 = 0x45;
inline constexpr int kUsageInsert = 0x49, kUsageHome = 0x4A, kUsagePageUp = 0x4B, kUsageDelete = 0x4C;
inline constexpr int kUsageEnd = 0x4D, kUsagePageDown = 0x4E;
inline constexpr int kUsageRight = 0x4F, kUsageLeft = 0x50, kUsageDown = 0x51, kUsageUp = 0x52;
inline constexpr int kUsageKeypadEnter = 0x58;

// The BIOS key (a character code, or kExtendedKey with a scan code) of a key
// that is not typed as a character; 0 for one the program has no code for.
// Alt+1 ... Alt+0 are F1 ... F10, for where F1 or F10 is kept by the system.
int bios_key(int usage, unsigned mods);

// The BIOS key of a typed character: its code page 852 code; 0 when it has none.
int bios_char(char32_t c);

}  // namespace ratolin
