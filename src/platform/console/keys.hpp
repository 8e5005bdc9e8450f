// Keys as DOS reports them: a character code, or 0 followed by a scan code.
#pragma once

namespace ratolin {

inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_ESC = 27;

// Scan codes of the keys without a character.
inline constexpr int SCAN_SHIFT_TAB = 15;
inline constexpr int SCAN_F1 = 59;
inline constexpr int SCAN_F10 = 68;
inline constexpr int SCAN_HOME = 71;
inline constexpr int SCAN_UP = 72;
inline constexpr int SCAN_PGUP = 73;
inline constexpr int SCAN_LEFT = 75;
inline constexpr int SCAN_RIGHT = 77;
inline constexpr int SCAN_END = 79;
inline constexpr int SCAN_DOWN = 80;
inline constexpr int SCAN_PGDN = 81;
inline constexpr int SCAN_INS = 82;
inline constexpr int SCAN_DEL = 83;
inline constexpr int SCAN_F11 = 133;
inline constexpr int SCAN_F12 = 134;
constexpr int scan_f(int n) { return n <= 10 ? SCAN_F1 + n - 1 : n == 11 ? SCAN_F11 : SCAN_F12; }

}  // namespace ratolin
