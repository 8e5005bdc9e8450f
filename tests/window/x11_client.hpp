// A small X client for the window tests: finds a window by its title, reads
// its pixels, presses its close button. Kept apart: Xlib's macros clash with
// GoogleTest's names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ratolin {

using Picture = std::vector<std::uint8_t>;
using Window = unsigned long;

class X {
 public:
  explicit X(const std::string& display);
  ~X();
  X(const X&) = delete;
  X& operator=(const X&) = delete;
  bool open() const { return dpy_ != nullptr; }

  // The mapped top-level window of that title, waited for; 0 when none came.
  Window find(const char* title, int ms);
  void size(Window w, int& width, int& height);
  // One pixel as 0xRRGGBB; -1 when the window is gone.
  long pixel(Window w, int x, int y);
  // The window's content scaled back to 720x400 RGBA (one dot of each sx x sy block).
  std::optional<Picture> picture(Window w);
  // What a window manager sends for the close button.
  void close(Window w);

 private:
  void* dpy_;
};

}  // namespace ratolin
