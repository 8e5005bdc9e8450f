#include "video/viewer.hpp"

#include <cstdint>

#include "platform/console/console.hpp"
#include "platform/console/keys.hpp"
#include "video/textfile.hpp"

namespace ratolin {

int viewsoubor(const char* name, HelpRoutine help) {
  std::int64_t pages = 0;
  if (countobrazovky(name, &pages) != 0) return -1;
  const std::int64_t rows = pages * kTextRows;
  const std::int64_t last = rows - (kTextRows - 1);  // the top of the last full screen
  std::int64_t top = 1;
  for (;;) {
    if (putobrazovka(name, top) != 0) return -1;
    int key = getch();
    if (key == KEY_ESC) return 0;
    if (key != 0) continue;
    switch (getch()) {
      case SCAN_F1:
        if (help) help();
        break;
      case SCAN_HOME: top = 1; break;
      case SCAN_UP:
        if (top > 1) --top;
        break;
      case SCAN_PGUP: top = top - kTextRows >= 1 ? top - kTextRows : 1; break;
      case SCAN_END: top = last; break;
      case SCAN_DOWN:
        if (top < last) ++top;
        break;
      case SCAN_PGDN: top = top + 2 * kTextRows < rows ? top + kTextRows : last; break;
      default: break;
    }
  }
}

}  // namespace ratolin
