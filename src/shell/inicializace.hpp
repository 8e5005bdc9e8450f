// The start-up checks and preparations, with their progress log on standard output.
#pragma once

namespace ratolin {

// The DOS version the program finds itself under; DOS 7 on this platform.
inline constexpr int kDosMajor = 7;

// 0 when every step succeeded; -1 when one failed (already reported).
int inicializace();

}  // namespace ratolin
