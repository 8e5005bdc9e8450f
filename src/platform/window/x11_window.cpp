#include "platform/window/x11_window.hpp"

// Brings Xlib's header along (its macros clash with ours): kept to this file.
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>

#include <string_view>

namespace ratolin {

// Xlib's functions, from the library SDL has loaded.
struct XlibCalls {
  decltype(&::XEventsQueued) events_queued = nullptr;
  decltype(&::XGetWindowAttributes) window_attributes = nullptr;
  decltype(&::XCreateGC) create_gc = nullptr;
  decltype(&::XFreeGC) free_gc = nullptr;
  decltype(&::XCreateImage) create_image = nullptr;
  decltype(&::XPutImage) put_image = nullptr;
  decltype(&::XFlush) flush = nullptr;
  decltype(&::XConnectionNumber) connection_number = nullptr;
};

namespace {

template <typename F>
bool resolve(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

void drop(XImage* image) {
  image->data = nullptr;  // the surface's pixels, SDL's to free
  XDestroyImage(image);
}

// Loaded once, the library staying: SDL keeps it to its end, and dlclose leaves it so.
const XlibCalls* xlib_loaded() {
  static XlibCalls x;
  static bool ok = [] {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (lib == nullptr) return false;
    bool all = resolve(lib, "XEventsQueued", x.events_queued) &&
               resolve(lib, "XGetWindowAttributes", x.window_attributes) && resolve(lib, "XCreateGC", x.create_gc) &&
               resolve(lib, "XFreeGC", x.free_gc) && resolve(lib, "XCreateImage", x.create_image) &&
               resolve(lib, "XPutImage", x.put_image) && resolve(lib, "XFlush", x.flush) &&
               resolve(lib, "XConnectionNumber", x.connection_number);
    dlclose(lib);
    return all;
  }();
  return ok ? &x : nullptr;
}

}  // namespace

X11Window::X11Window(const Sdl& sdl, SDL_Window* window) {
  if (std::string_view(sdl.SDL_GetCurrentVideoDriver() ? sdl.SDL_GetCurrentVideoDriver() : "") != "x11") return;
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (lib == nullptr) return;
  auto wm_info = reinterpret_cast<decltype(&SDL_GetWindowWMInfo)>(dlsym(lib, "SDL_GetWindowWMInfo"));
  has_events_ = reinterpret_cast<HasEvents>(dlsym(lib, "SDL_HasEvents"));
  dlclose(lib);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (wm_info == nullptr || has_events_ == nullptr || !wm_info(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  x_ = xlib_loaded();
  if (x_ == nullptr) return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  connection_ = x_->connection_number(static_cast<Display*>(display_));
}

X11Window::~X11Window() { release(); }

void X11Window::release() {
  if (image_ != nullptr) drop(static_cast<XImage*>(image_));
  if (gc_ != nullptr) x_->free_gc(static_cast<Display*>(display_), static_cast<GC>(gc_));
  image_ = gc_ = nullptr;
  image_of_ = nullptr;
  connection_ = -1;
}

bool X11Window::wait(int ms) const {
  if (has_events_(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  // A reply waited for (SDL's XSync after a large update) brings the events
  // before it into Xlib's queue or XCB's; QueuedAfterReading looks into both.
  // XFlush after a put has done so, and no request has been made since.
  auto* display = static_cast<Display*>(display_);
  bool read = NextRequest(display) == flushed_at_;
  if (x_->events_queued(display, read ? QueuedAlready : QueuedAfterReading) > 0) return true;
  pollfd p{connection_, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

bool X11Window::put(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (!ready() || refused_) return false;
  auto* display = static_cast<Display*>(display_);
  if (image_ != nullptr && (surface != image_of_ || surface->pixels != image_pixels_ ||
                            static_cast<XImage*>(image_)->width != surface->w ||
                            static_cast<XImage*>(image_)->height != surface->h)) {
    drop(static_cast<XImage*>(image_));
    image_ = nullptr;
  }
  if (image_ == nullptr) {
    // Asked once: a window whose pixels are not 32 bits is left to SDL.
    XWindowAttributes a{};
    refused_ = surface->format->BytesPerPixel != 4 || x_->window_attributes(display, window_, &a) == 0;
    if (refused_) return false;
    // As SDL makes its own image of the surface: the window's visual, 32-bit pixels.
    XImage* image = x_->create_image(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0,
                                     static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                     static_cast<unsigned>(surface->h), 32, surface->pitch);
    refused_ = image == nullptr || image->bits_per_pixel != 32 || image->bytes_per_line != surface->pitch;
    if (refused_) {
      if (image != nullptr) drop(image);
      return false;
    }
    image_ = image;
    image_of_ = surface;
    image_pixels_ = surface->pixels;
  }
  if (gc_ == nullptr) {
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = x_->create_gc(display, window_, GCGraphicsExposures, &values);
    refused_ = gc_ == nullptr;
    if (refused_) return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    if (r.w <= 0 || r.h <= 0) continue;
    x_->put_image(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                  static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  x_->flush(display);  // with XCB's Xlib, it takes in what has come, too
  flushed_at_ = NextRequest(display);
  return true;
}

}  // namespace ratolin
