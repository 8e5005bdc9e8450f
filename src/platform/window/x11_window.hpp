// The window's side of its X connection, where SDL's driver is x11: waiting
// for events on the connection alone, and sending small changes of the
// picture without a round trip.
//
// SDL's own wait looks for events of every kind twice on each wake, and its
// update of the window's surface ends with XSync, a second sleep and wake
// for each blink of the cursor: together most of an idle window's time.
#pragma once

#include "platform/window/sdl.hpp"

namespace ratolin {

struct XlibCalls;

class X11Window {
 public:
  // Ready where the window is on X; elsewhere ready() is false, and SDL's
  // own wait and update are the ones to use.
  X11Window(const Sdl& sdl, SDL_Window* window);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;
  bool ready() const { return connection_ >= 0; }
  // Whether an event is there or comes within ms (-1: no limit): in SDL's
  // queue, in Xlib's and XCB's, or on the connection. SDL's poll then takes it.
  bool wait(int ms) const;
  // The rectangles of the window's surface sent to the window, copied into
  // the requests, so that the surface may change at once; false where that
  // cannot be done (the caller then asks SDL). Worth it for a few thousand
  // pixels: a whole picture goes faster through SDL's shared memory.
  bool put(SDL_Surface* surface, const SDL_Rect* rects, int count);
  // Before SDL closes the display.
  void release();

 private:
  using HasEvents = SDL_bool (*)(Uint32, Uint32);
  HasEvents has_events_ = nullptr;
  const XlibCalls* x_ = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  int connection_ = -1;
  unsigned long flushed_at_ = 0;  // the request number next after the last put
  void* gc_ = nullptr;
  void* image_ = nullptr;  // over the surface's pixels; remade with a new surface
  const SDL_Surface* image_of_ = nullptr;
  void* image_pixels_ = nullptr;
  bool refused_ = false;  // no image or GC to be had: SDL sends every update
};

}  // namespace ratolin
