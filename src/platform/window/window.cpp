#include "platform/window/window.hpp"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/cp852.hpp"
#include "platform/pc/keys.hpp"
#include "platform/console/pointer.hpp"
#include "platform/pc/timing.hpp"
#include "platform/pc/vga_picture.hpp"
#include "platform/window/sdl_keys.hpp"
#include "platform/pc/scale.hpp"
#include "platform/window/sdl.hpp"
#include "platform/window/tone.hpp"
#include "platform/window/x11_window.hpp"

namespace ratolin {

namespace {

// The display going away ends the run as a hang-up does: Xlib would print
// and exit(1), and the exit handlers would then talk to the dead connection.
using XlibIoErrorHandler = int (*)(void*);

int on_display_lost(void*) { _exit(128 + SIGHUP); }

// Xlib's report of a failed request (XErrorEvent, as Xlib lays it out).
struct XlibError {
  int type;
  void* display;
  unsigned long resource;
  unsigned long serial;
  unsigned char error_code, request_code, minor_code;
};
using XlibErrorHandler = int (*)(void*, XlibError*);
XlibErrorHandler g_xlib_error = nullptr;
bool g_window_destroyed = false;
constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;

// A window destroyed by another client (xdotool windowclose, a killed frame)
// is a closed window; any other error is reported as Xlib does.
int on_x_error(void* display, XlibError* e) {
  if (e->error_code == kBadWindow || e->error_code == kBadDrawable) {
    g_window_destroyed = true;
    return 0;
  }
  return g_xlib_error != nullptr ? g_xlib_error(display, e) : 0;
}

// Set before SDL starts, so that SDL takes ours for Xlib's own: SDL puts
// its safety net in front of it, which passes errors on to ours, and puts
// ours back when it ends. A request of SDL's own still in flight to the
// window it has just destroyed (its wake-up of the event loop) is then no
// Xlib report on standard error and no exit(1) at the very end.
void catch_x_errors() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);  // kept loaded: SDL uses it
  if (x11 == nullptr) return;
  using Set = XlibErrorHandler (*)(XlibErrorHandler);
  if (auto set = reinterpret_cast<Set>(dlsym(x11, "XSetErrorHandler"))) {
    // A window opened again finds its own handler there, which must not pass errors to itself.
    XlibErrorHandler before = set(on_x_error);
    if (before != on_x_error) g_xlib_error = before;
  }
}

// Only where SDL has loaded Xlib (its X11 driver).
void watch_display() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetIo = XlibIoErrorHandler (*)(XlibIoErrorHandler);
  if (auto set = reinterpret_cast<SetIo>(dlsym(x11, "XSetIOErrorHandler"))) set(on_display_lost);
  dlclose(x11);
}

// A terminating signal ends the run with 128 + its number, as in the
// terminal; the window goes with the process. Ignored signals stay ignored.
void on_terminating_signal(int sig) { _exit(128 + sig); }

void catch_terminating_signals() {
  for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = on_terminating_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

// The sound library's own complaints (no sound card: "ALSA lib ...") never
// reach the terminal that started the program; the tone stays silent.
void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using Set = int (*)(Handler);
  if (auto set = reinterpret_cast<Set>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(alsa_says_nothing);
  // Kept loaded: SDL uses the same library, with the handler set.
}

// Where no session bus runs (ssh -X, a bare X session), D-Bus would start
// one for SDL (dbus-launch --autolaunch) that outlives the program. SDL does
// without: it wants the bus only for an input method and the screensaver.
void no_bus_of_our_own() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
    struct stat st {};
    if (stat((std::string(run) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;  // the user's bus
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

constexpr int kFrameHz = 70;
constexpr int kAudioLingerMs = 2000;  // a device kept open after its tones, for the next ones
constexpr int kMargin = 64;  // of the desktop left around a new window
// Dots of an update sent as they are (a blink, a menu's move); more go
// through SDL's shared memory.
constexpr long kSmallUpdateDots = 1L << 16;

// Ctrl+C and Ctrl+Break end the program as in the terminal (SIGINT), and
// Ctrl+backslash (SIGQUIT); 0 for any other key.
int break_signal(SDL_Keycode sym, Uint16 mod) {
  if ((mod & KMOD_CTRL) == 0 || (mod & (KMOD_ALT | KMOD_GUI)) != 0) return 0;
  if (sym == SDLK_c || sym == SDLK_PAUSE || sym == SDLK_CANCEL) return SIGINT;
  if (sym == SDLK_BACKSLASH) return SIGQUIT;
  return 0;
}

class WindowBackend final : public Backend {
 public:
  WindowBackend(const WindowHost& host, const Sdl& sdl, SDL_Window* window, bool whole)
      : host_(host), sdl_(sdl), window_(window), whole_(whole), x11_(sdl, window), epoch_(monotonic_ns()) {}
  ~WindowBackend() override { teardown(); }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void present(const ConsoleState& state) override {
    // Copied, never made: a state of its own would need the program's font and DAC.
    if (!last_)
      last_.emplace(state);
    else if (&state != &*last_)
      *last_ = state;
    presented_ = true;
    pump();
    draw();
  }
  int read_key() override;
  void wait_frame() override {
    sleep_until_ns(next_tick_ns(epoch_, monotonic_ns(), kFrameHz));
    pump();
  }
  void delay(unsigned ms) override { wait_until(monotonic_ns() + std::int64_t{ms} * 1'000'000); }
  void play(const Tone* tones, int count) override;
  void bell() override {
    const Tone beep{800, 100};
    queue_tones(&beep, 1);
  }
  bool vga_capable() override { return true; }
  bool stdout_is_screen() override { return true; }  // the window is the DOS screen
  void write_stdout(std::string_view cp852) override {
    std::string utf8 = cp852_to_utf8(cp852);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
  void close(const ConsoleState& state) override {
    if (closed_) return;
    present(state);
    linger(host_.ending_code != nullptr ? host_.ending_code() : -1);
    teardown();
  }

 private:
  unsigned frame_now() const {
    return static_cast<unsigned>((monotonic_ns() - epoch_) * kFrameHz / 1'000'000'000);
  }
  // Hidden or minimized, as SDL keeps it from the window's events.
  bool unseen() const { return (sdl_.SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0; }
  bool blinks() const;
  int blink_wait_ms() const;
  int idle_wait_ms() const;
  void draw();
  bool take_surface();
  void paint(const PixelRect& r, bool with_bars);
  void handle(const SDL_Event& e);
  void pump();
  void wait_until(std::int64_t deadline_ns);
  void queue_tones(const Tone* tones, int count);
  // An open device's thread wakes a hundred times a second even in silence.
  void close_idle_audio() {
    if (audio_ != 0 && monotonic_ns() > audio_idle_ns_ && sdl_.SDL_GetQueuedAudioSize(audio_) == 0) {
      sdl_.SDL_CloseAudioDevice(audio_);
      audio_ = 0;
    }
  }
  void teardown();
  void point(int wx, int wy, PointerAction action);
  void toggle_full_screen();
  void linger(int code);
  // A closed window ends the run as a hang-up of the terminal does, once no
  // file is being written.
  void hang_up_if_closed() {
    if (g_window_destroyed) close_requested_ = true;
    if (close_requested_ && host_.files_being_written() == 0) {
      teardown();
      _exit(128 + SIGHUP);
    }
  }

  WindowHost host_;
  const Sdl& sdl_;
  SDL_Window* window_;
  bool whole_;  // RATOLIN_SCALE=whole: whole factors only, black bars
  // The window's own pixels, kept between presents: only what changed is
  // scaled into them and sent to the display.
  SDL_Surface* surface_ = nullptr;
  int surface_w_ = 0, surface_h_ = 0;
  PixelLayout layout_;
  bool direct_ = false;  // 32-bit pixels the scaler writes itself; else through frame_
  std::vector<std::uint32_t> frame_;
  PictureScaler scaler_;  // its fit: where the picture lies, in the surface's pixels
  std::vector<SDL_Rect> rects_;
  X11Window x11_;
  bool maximized_ = false;  // before full screen
  SDL_AudioDeviceID audio_ = 0;
  bool audio_tried_ = false, audio_failed_ = false;
  std::int64_t audio_idle_ns_ = 0;  // the device is closed after this, its thread gone
  KeptPicture picture_;
  std::optional<ConsoleState> last_;  // the state last presented
  bool presented_ = false;            // since the last draw: else only the blink phases move
  std::deque<int> keys_;
  std::int64_t epoch_;
  bool dirty_ = true;  // exposed or resized: draw even if unchanged
  bool suppress_text_ = false;
  bool close_requested_ = false;
  bool closed_ = false;
};

bool WindowBackend::blinks() const {
  if (!last_ || unseen()) return false;
  if (last_->cursor != NOCURSOR) return true;
  if (!last_->blink) return false;
  return std::any_of(last_->cells.begin(), last_->cells.end(), [](const Cell& c) { return c.attr & 0x80; });
}

// Until the cursor or the blinking characters change phase; -1: nothing blinks.
int WindowBackend::blink_wait_ms() const {
  if (!blinks()) return -1;
  std::int64_t period = 1'000'000'000LL * kCursorBlinkFrames / kFrameHz;
  std::int64_t since = (monotonic_ns() - epoch_) % period;
  return static_cast<int>((period - since) / 1'000'000) + 1;
}

// How long to wait for an event: until the next blink or the sound device's
// closing, or a second; unseen, for nothing but those events (-1).
int WindowBackend::idle_wait_ms() const {
  int blink = blink_wait_ms();
  int wait = blink >= 0 ? blink : unseen() ? -1 : 1000;
  if (audio_ != 0) {
    int audio = static_cast<int>(std::max<std::int64_t>((audio_idle_ns_ - monotonic_ns()) / 1'000'000 + 1, 1));
    wait = wait < 0 ? audio : std::min(wait, audio);
  }
  return wait;
}

// The window's surface, taken anew after a resize; false when there is none.
bool WindowBackend::take_surface() {
  SDL_Surface* surface = sdl_.SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (surface == surface_ && surface->w == surface_w_ && surface->h == surface_h_) return true;
  surface_ = surface;
  surface_w_ = surface->w;
  surface_h_ = surface->h;
  const SDL_PixelFormat* f = surface->format;
  direct_ = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  if (direct_) {
    layout_ = PixelLayout{f->Rshift, f->Gshift, f->Bshift, ~(f->Rmask | f->Gmask | f->Bmask)};
    frame_.clear();
  } else {
    layout_ = PixelLayout{};  // SDL_PIXELFORMAT_ARGB8888, converted on the way
    frame_.assign(static_cast<std::size_t>(surface_w_) * static_cast<std::size_t>(surface_h_), 0);
  }
  PictureFit fit = whole_ ? fit_picture(surface_w_, surface_h_) : fit_picture_sharp(surface_w_, surface_h_);
  scaler_ = PictureScaler(fit);
  dirty_ = true;
  return true;
}

// The pixels of r from the picture, and the black bars beside it where asked.
void WindowBackend::paint(const PixelRect& r, bool with_bars) {
  std::uint32_t* pixels = direct_ ? static_cast<std::uint32_t*>(surface_->pixels) : frame_.data();
  std::size_t stride = direct_ ? static_cast<std::size_t>(surface_->pitch) / 4 : static_cast<std::size_t>(surface_w_);
  if (with_bars)
    for (int y = r.y; y < r.y + r.h; ++y)
      std::fill_n(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.x), r.w, layout_.fill);
  scaler_.scale(picture_.rgba(), r, layout_, pixels, stride);
  if (!direct_) {
    auto* to = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(r.y) * surface_->pitch +
               static_cast<std::size_t>(r.x) * surface_->format->BytesPerPixel;
    sdl_.SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
                           frame_.data() + static_cast<std::size_t>(r.y) * stride + static_cast<std::size_t>(r.x),
                           static_cast<int>(stride * 4), surface_->format->format, to, surface_->pitch);
  }
  rects_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
}

void WindowBackend::draw() {
  // Hidden or minimized, only what the display asks for (an expose) is
  // drawn; shown again, it asks for the whole.
  if (closed_ || !last_ || (unseen() && !dirty_) || !take_surface()) return;
  if (presented_)
    picture_.update(*last_, frame_now());
  else
    picture_.advance(*last_, frame_now());
  presented_ = false;
  rects_.clear();
  if (SDL_MUSTLOCK(surface_) && sdl_.SDL_LockSurface(surface_) != 0) {
    dirty_ = true;  // what changed is drawn with the rest next time
    return;
  }
  const PixelRect window{0, 0, surface_w_, surface_h_};
  auto within_window = [&](PixelRect r) {
    int x1 = std::min(r.x + r.w, window.w), y1 = std::min(r.y + r.h, window.h);
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    r.w = x1 - r.x;
    r.h = y1 - r.y;
    return r;
  };
  if (dirty_) {
    paint(window, true);
  } else {
    // The rows redrawn, those next to each other together: a menu's move is
    // two short rectangles, a fade one of the whole picture, a blink of the
    // cursor its lines.
    const auto& rows = picture_.rows();
    const KeptPicture::Lines& lines = picture_.lines();
    for (int row = 0; row < kScreenHeight;) {
      if (rows[static_cast<std::size_t>(row)].first < 0) {
        ++row;
        continue;
      }
      int first = rows[static_cast<std::size_t>(row)].first, last = rows[static_cast<std::size_t>(row)].last;
      int end = row + 1;
      for (; end < kScreenHeight && rows[static_cast<std::size_t>(end)].first >= 0; ++end) {
        first = std::min(first, rows[static_cast<std::size_t>(end)].first);
        last = std::max(last, rows[static_cast<std::size_t>(end)].last);
      }
      PixelRect dots{first * kCellWidth, row * kGlyphHeight + lines.first, (last - first + 1) * kCellWidth,
                     (end - row - 1) * kGlyphHeight + lines.last - lines.first + 1};
      if (PixelRect r = within_window(scaler_.reach(dots)); !r.empty()) paint(r, false);
      row = end;
    }
  }
  if (SDL_MUSTLOCK(surface_)) sdl_.SDL_UnlockSurface(surface_);
  dirty_ = false;
  if (rects_.empty()) return;
  // A blink or a menu's move: sent as it is. More goes faster through SDL's
  // shared memory, which then waits for the display to have taken it.
  long dots = 0;
  for (const SDL_Rect& r : rects_) dots += long{r.w} * r.h;
  if (dots > kSmallUpdateDots || !x11_.put(surface_, rects_.data(), static_cast<int>(rects_.size())))
    sdl_.SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

// A click or the wheel at a point of the window (SDL's coordinates, which
// on a high-density screen may be fewer than the surface's pixels).
void WindowBackend::point(int wx, int wy, PointerAction action) {
  int ww = 0, wh = 0;
  sdl_.SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return;
  int px = static_cast<int>(static_cast<long>(wx) * surface_w_ / ww);
  int py = static_cast<int>(static_cast<long>(wy) * surface_h_ / wh);
  int x = 0, y = 0;
  if (cell_at(scaler_.fit(), px, py, x, y)) keys_.push_back(pointer_key({x, y, action}));
}

// Back from full screen as it was: SDL gives back the window's size, not
// whether the window manager had maximized it.
void WindowBackend::toggle_full_screen() {
  Uint32 flags = sdl_.SDL_GetWindowFlags(window_);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
    sdl_.SDL_SetWindowFullscreen(window_, 0);
    if (maximized_) sdl_.SDL_MaximizeWindow(window_);
  } else {
    maximized_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    sdl_.SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  dirty_ = true;
}

void WindowBackend::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) point(e.button.x, e.button.y, PointerAction::click);
      if (e.button.button == SDL_BUTTON_RIGHT) keys_.push_back(kKeyEsc);  // back, as in the terminal
      break;
    case SDL_MOUSEWHEEL: {
      int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int mx = 0, my = 0;
      sdl_.SDL_GetMouseState(&mx, &my);
      if (turn != 0) point(mx, my, turn > 0 ? PointerAction::wheel_up : PointerAction::wheel_down);
      break;
    }
    case SDL_KEYDOWN: {
      // Full screen and back, as DOS emulators do; the program has no use for F11.
      SDL_Keycode sym = e.key.keysym.sym;
      if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0)) {
        if (e.key.repeat == 0) toggle_full_screen();
        break;
      }
      if (int sig = break_signal(e.key.keysym.sym, e.key.keysym.mod); sig != 0) {
        raise(sig);  // as the terminal's driver sends it
        break;
      }
      int key = bios_key(e.key.keysym.sym, e.key.keysym.mod);
      // Alt+digit is F1..F10; the digit's text that follows is not typed.
      suppress_text_ = key >= 0 && (e.key.keysym.mod & KMOD_LALT) != 0;
      if (key >= 0) keys_.push_back(key);
      break;
    }
    case SDL_TEXTINPUT:
      if (suppress_text_) {
        suppress_text_ = false;
        break;
      }
      for (int k : text_keys(e.text.text)) keys_.push_back(k);
      break;
    default:
      break;
  }
}

void WindowBackend::pump() {
  SDL_Event e;
  while (sdl_.SDL_PollEvent(&e)) handle(e);
  hang_up_if_closed();
  if (dirty_) draw();
}

void WindowBackend::wait_until(std::int64_t deadline_ns) {
  for (;;) {
    pump();
    draw();  // the blink phases go on
    std::int64_t left = deadline_ns - monotonic_ns();
    if (left <= 0) return;
    int wait = static_cast<int>((left + 999'999) / 1'000'000);
    int blink = blink_wait_ms();
    if (blink >= 0) wait = std::min(wait, blink);
    if (wait <= 1) {
      sleep_until_ns(deadline_ns);
      continue;
    }
    SDL_Event e;
    if (sdl_.SDL_WaitEventTimeout(&e, wait - 1)) handle(e);
  }
}

int WindowBackend::read_key() {
  bool woken = true;  // by an event, or at the start: SDL is to take what came
  for (;;) {
    if (woken) pump();
    // Closed while a file is being written: every question is answered
    // with Esc, which gives the operation up; then the run ends.
    if (close_requested_) return kKeyEsc;
    if (!keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    draw();
    hang_up_if_closed();  // Xlib may have told of a destroyed window while it drew
    close_idle_audio();
    if (x11_.ready()) {
      woken = x11_.wait(idle_wait_ms());
      continue;
    }
    SDL_Event e;
    if (sdl_.SDL_WaitEventTimeout(&e, idle_wait_ms())) handle(e);
  }
}

// The last screen stays a while, as the terminal keeps it: the log of a
// failed start until a key, the closing banner a few seconds or until a key;
// closing the window ends the wait.
void WindowBackend::linger(int code) {
  if (code != 0 && code != 3) return;
  constexpr std::int64_t kBannerNs = 3'000'000'000;
  std::int64_t deadline = monotonic_ns() + kBannerNs;
  keys_.clear();
  for (;;) {
    SDL_Event e;
    while (sdl_.SDL_PollEvent(&e)) handle(e);
    if (close_requested_ || g_window_destroyed || !keys_.empty()) return;
    draw();
    int wait = idle_wait_ms();
    if (code == 0) {
      std::int64_t left = deadline - monotonic_ns();
      if (left <= 0) return;
      int banner = static_cast<int>(left / 1'000'000 + 1);
      wait = wait < 0 ? banner : std::min(wait, banner);
    }
    if (sdl_.SDL_WaitEventTimeout(&e, wait)) handle(e);
  }
}

void WindowBackend::queue_tones(const Tone* tones, int count) {
  if (!audio_tried_) {
    audio_tried_ = true;
    silence_alsa();
    audio_failed_ = sdl_.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
  }
  if (audio_ == 0 && !audio_failed_) {
    SDL_AudioSpec want{}, have{};
    want.freq = kToneRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = sdl_.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    audio_failed_ = audio_ == 0;
  }
  if (audio_ == 0) return;  // no sound device: the tones are silent, their length kept
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) total += tones[i].ms;
  audio_idle_ns_ = monotonic_ns() + (total + kAudioLingerMs) * 1'000'000;
  std::vector<std::int16_t> samples = square_wave(tones, count);
  sdl_.SDL_ClearQueuedAudio(audio_);
  sdl_.SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof samples[0]));
  sdl_.SDL_PauseAudioDevice(audio_, 0);
}

void WindowBackend::play(const Tone* tones, int count) {
  queue_tones(tones, count);
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) total += tones[i].ms;
  wait_until(monotonic_ns() + total * 1'000'000);
}

void WindowBackend::teardown() {
  if (closed_) return;
  closed_ = true;
  if (g_window_destroyed) return;  // gone already, and the process is ending
  if (audio_ != 0) sdl_.SDL_CloseAudioDevice(audio_);
  x11_.release();
  sdl_.SDL_DestroyWindow(window_);
  sdl_.SDL_Quit();
}

Backend* open_window(const WindowHost& host, std::string& why) {
  const Sdl* sdl = load_sdl(why);
  if (sdl == nullptr) return nullptr;
  sdl->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would turn SIGINT and SIGTERM into a close of the window (exit 129).
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  no_bus_of_our_own();
  catch_x_errors();
  if (sdl->SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = sdl->SDL_GetError();
    return nullptr;
  }
  // Without a desktop SDL falls back to drivers that show nothing; a window
  // nobody sees would wait for keys forever. Only when asked for by name.
  const char* driver = sdl->SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) &&
      (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    why = std::string("no desktop to show the window on (SDL chose ") + driver + ")";
    sdl->SDL_Quit();
    return nullptr;
  }
  // X's own image of the window, sent in the rectangles that changed; SDL's
  // default there is a texture, which a software OpenGL redraws whole on
  // every present. Elsewhere (Wayland) SDL has only that.
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect usable{0, 0, 1024, 768};
  sdl->SDL_GetDisplayUsableBounds(0, &usable);
  const char* scale = std::getenv("RATOLIN_SCALE");
  bool whole = scale != nullptr && std::strcmp(scale, "whole") == 0;
  int room_w = std::max(usable.w - kMargin, kPictureWidth), room_h = std::max(usable.h - kMargin, kPictureHeight);
  PictureFit fit = whole ? fit_picture(room_w, room_h) : fit_picture_sharp(room_w, room_h);
  // Hidden until its surface is made: where that is a texture, its OpenGL
  // renderer makes the window anew, and the first one would flash on the
  // desktop and vanish.
  SDL_Window* window = sdl->SDL_CreateWindow("Ratolin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fit.w, fit.h,
                                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr || sdl->SDL_GetWindowSurface(window) == nullptr) {
    why = sdl->SDL_GetError();
    if (window) sdl->SDL_DestroyWindow(window);
    sdl->SDL_Quit();
    return nullptr;
  }
  sdl->SDL_SetWindowMinimumSize(window, kPictureWidth, kPictureHeight);
  sdl->SDL_ShowWindow(window);
  g_window_destroyed = false;  // a window of an earlier opening is no concern of this one
  watch_display();
  catch_terminating_signals();
  sdl->SDL_StartTextInput();
  return new WindowBackend(host, *sdl, window, whole);
}

}  // namespace
}  // namespace ratolin

extern "C" __attribute__((visibility("default"))) ratolin::Backend* ratolin_open_window(
    const ratolin::WindowHost* host, char* why, std::size_t why_size) {
  std::string reason;
  ratolin::Backend* b = host != nullptr ? ratolin::open_window(*host, reason) : nullptr;
  if (b == nullptr && why != nullptr && why_size > 0) {
    std::snprintf(why, why_size, "%s", reason.empty() ? "no host" : reason.c_str());
  }
  return b;
}
