// The floor of an idle window whose cursor blinks: an X client that does
// nothing but what such a window must, so that what is left above its
// figure is the window backend's own cost and not the machine's price of
// waking a process and sending to the display.
//   bench_blink_floor WIDTH HEIGHT
// maps a window titled "Blink floor", then at each of the VGA cursor's turns
// (every 8 frames of 70 Hz) puts a WIDTH x HEIGHT rectangle of 32-bit pixels
// into it and flushes, sleeping on its connection between; ends on SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  if (w <= 0 || h <= 0) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const int screen = DefaultScreen(d);
  // In the corner a centred window leaves free, so that neither covers the other.
  Window win = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(w),
                                   static_cast<unsigned>(h), 0, 0, 0);
  XStoreName(d, win, "Blink floor");
  XSelectInput(d, win, StructureNotifyMask | ExposureMask);
  XMapWindow(d, win);
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(d, win, GCGraphicsExposures, &values);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                               0, reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(w),
                               static_cast<unsigned>(h), 32, w * 4);
  if (image == nullptr) return 1;
  const std::int64_t period = 1'000'000'000LL * 8 / 70;
  const std::int64_t epoch = now_ns();
  bool shown = false;
  for (;;) {
    // Events (the map, exposures) are read only when they come: nothing more than a wait between turns.
    if (XQLength(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      continue;
    }
    std::int64_t since = (now_ns() - epoch) % period;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>((period - since) / 1'000'000) + 1) > 0) {
      XEventsQueued(d, QueuedAfterReading);
      continue;
    }
    shown = !shown;
    std::fill(pixels.begin(), pixels.end(), shown ? 0xFFAAAAAAu : 0xFF000000u);
    XPutImage(d, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(d);
  }
}
