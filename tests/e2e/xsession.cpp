/*
 * Runs child processes in sessions of their own, drives a private X server through command line
 * tools, and turns window dumps into pixels and PNG files. An XDisplay owns its server as a
 * Spawned; the constructor reads the display number into name_, which tool then hands to each
 * program as DISPLAY, so callers check ok() first. find_window yields the window id that
 * screenshot and request_close take. The /proc helpers work apart from Spawned: they find
 * processes by session id, and so also reach those that moved to another process group.
 */
#include "xsession.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace ratolin::test {

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds on the steady clock, so a change of the system time cannot stretch or cut a
// timeout.
int ms_since(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Runs in the child between fork and exec. An entry "NAME=value" sets a variable, a bare "NAME"
// removes it. When the exec fails, _exit ends the copy without running the parent's exit handlers
// or flushing its buffered output a second time.
[[noreturn]] void exec_in_child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  for (const std::string& e : env) {
    std::size_t eq = e.find('=');
    if (eq == std::string::npos) {
      unsetenv(e.c_str());
    } else {
      // "LC_ALL=C.UTF-8" has eq at 6: the name is the first six characters and the value starts at
      // 7. Later equals signs stay in the value.
      setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
    }
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execvp finds the end of the arguments by this null. The pointers borrow from argv, which must
  // stay alive until the exec.
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  // A missing PATH falls back to the two usual directories. Empty entries between colons are
  // skipped.
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// The parent returns right after the fork, so a failed exec shows only later, as a child that
// ended with 127. If the fork itself fails, pid_ is -1 and the object behaves like an empty one.
Spawned::Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
                 int keep_fd) {
  pid_ = fork();
  if (pid_ == 0) {
    // Makes the child's pid also its session and group id. Without this, kill(-pid_) in stop and
    // running would not reach its descendants.
    setsid();
    // Gone with the test, even when a timeout kills it before its teardown.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // An ignored signal stays ignored across exec, so a test that ignores SIGPIPE would pass that
    // on.
    signal(SIGPIPE, SIG_DFL);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (std::getenv("RATOLIN_X11_VERBOSE") == nullptr) dup2(null, STDERR_FILENO);
    // Nothing of the test's own open files goes with it.
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != keep_fd) close(fd);
    // Comes before the exec, so a relative program path containing a slash is looked up from cwd.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    exec_in_child(argv, env);
  }
}

Spawned& Spawned::operator=(Spawned&& other) noexcept {
  if (this != &other) {
    // The process held so far must be ended and reaped first, or its pid would be lost. This can
    // block for as long as stop does.
    stop();
    pid_ = other.pid_;
    // The source lets go of the pid, otherwise its destructor would kill the process just moved.
    other.pid_ = -1;
  }
  return *this;
}

// More than a query: when the child has ended, this reaps it and clears pid_, so pid() gives -1
// from then on.
bool Spawned::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    kill(-pid_, SIGKILL);  // what it left in its group
    pid_ = -1;
    return false;
  }
  return true;
}

// Polls every 20 ms. The process is looked at before the clock, so one that has already ended
// counts as ended even with ms at 0.
bool Spawned::wait_exit(int ms) {
  auto start = Clock::now();
  while (running()) {
    if (ms_since(start) > ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// SIGTERM gives the process 1.5 seconds to clean up. If it ends in time, running has already
// reaped it and killed the rest of its group; if not, SIGKILL cannot be caught, so the blocking
// waitpid gets its answer. A second call finds pid_ at -1 and does nothing.
void Spawned::stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  if (!wait_exit(1500)) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

std::string proc_file(pid_t pid, const char* what) {
  // Plain reads: an ifstream throws when the process ends between open and read (ESRCH).
  std::string path = "/proc/" + std::to_string(pid) + "/" + what;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    // A signal only interrupts the read, so it is tried again. On other errors the part already
    // read is dropped, so callers get no half file.
    if (n < 0) {
      if (errno == EINTR) continue;
      text.clear();
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

char proc_state(pid_t pid) {
  std::string text = proc_file(pid, "stat");
  // In "7 (sh) S 1" the last parenthesis is at index 5 and the state two further on, at 7.
  // Searching from the end skips parentheses inside the process name.
  std::size_t at = text.rfind(')');
  return at != std::string::npos && at + 2 < text.size() ? text[at + 2] : '-';
}

// A shell with job control gives its jobs groups of their own, which a signal to one group misses;
// they still share the session id.
std::vector<pid_t> session_members(pid_t sid) {
  std::vector<pid_t> found;
  if (sid <= 0) return found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    // Keeps purely numeric names: "self" converts to 0, and a name like "12ab" stops before its
    // end.
    if (pid <= 0 || *end != '\0') continue;
    std::string text = proc_file(static_cast<pid_t>(pid), "stat");
    // pid (comm) state ppid pgrp session: comm may hold blanks and parentheses.
    std::size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream rest(text.substr(close_paren + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    rest >> state >> ppid >> pgrp >> session;
    // A zombie is already dead and takes no signal; listing it would keep kill_session looping
    // until its time limit.
    if (session == sid && state != "Z") found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

// Lists again after each round because a process may fork between the listing and its kill. Gives
// up after 3 seconds even if something is left.
void kill_session(pid_t sid) {
  auto start = Clock::now();
  for (std::vector<pid_t> left = session_members(sid); !left.empty() && ms_since(start) < 3000;
       left = session_members(sid)) {
    for (pid_t p : left) kill(p, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// --- images

namespace {

// The caller must make sure that four bytes exist at that offset. The cast through unsigned char
// keeps bytes from 0x80 up from being sign-extended over the others.
std::uint32_t be32(const std::string& b, std::size_t at) {
  auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Counts the zero bits below the mask: 0xFF0000 gives 16. A zero mask gives 0, and the test for it
// keeps the loop from running forever.
int shift_of(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

std::uint32_t crc32(const std::string& data) {
  static std::uint32_t table[256] = {};
  // The table is filled on first use; entry 1 is nonzero once built, so zero there means not yet.
  if (table[1] == 0) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  std::uint32_t c = 0xFFFFFFFFU;
  for (unsigned char ch : data) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

// Most significant byte first, as PNG numbers and the zlib checksum are stored.
void put32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND
// therefore has length 0 but takes 12 bytes. The type must be four characters long.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, crc32(body));
}

}  // namespace

// The header words are read most significant byte first; the byte_order field applies to the pixel
// data only.
std::optional<Image> parse_xwd(const std::string& bytes) {
  constexpr std::size_t kHeader = 100;
  if (bytes.size() < kHeader) return std::nullopt;
  std::uint32_t header_size = be32(bytes, 0), format = be32(bytes, 8), depth = be32(bytes, 12);
  std::uint32_t width = be32(bytes, 16), height = be32(bytes, 20), byte_order = be32(bytes, 28);
  std::uint32_t bits_per_pixel = be32(bytes, 44), bytes_per_line = be32(bytes, 48);
  std::uint32_t red = be32(bytes, 56), green = be32(bytes, 60), blue = be32(bytes, 64);
  std::uint32_t ncolors = be32(bytes, 76);
  (void)depth;
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24) || width == 0 || height == 0 ||
      width > 10000 || height > 10000)
    return std::nullopt;
  // The pixels follow the header and a colour table of 12 bytes per entry: a header_size of 110
  // and 256 colours put them at 110 + 3072 = 3182.
  std::size_t data = header_size + static_cast<std::size_t>(ncolors) * 12;
  if (bytes.size() < data + static_cast<std::size_t>(bytes_per_line) * height) return std::nullopt;
  Image img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.pixels.resize(static_cast<std::size_t>(width) * height);
  std::size_t step = bits_per_pixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows start bytes_per_line apart, which may be more than width * step when they are padded.
      std::size_t at = data + static_cast<std::size_t>(y) * bytes_per_line + x * step;
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < step; ++i) {
        auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
        // With byte_order 0 the bytes 30 20 10 00 (hex) become 0x00102030; otherwise the first
        // byte is the highest.
        v |= byte_order == 0 ? b << (8 * i) : b << (8 * (step - 1 - i));  // 0: LSBFirst
      }
      // The mask picks a channel and the shift brings it down: 0x102030 under the red mask
      // 0xFF0000 gives 0x10.
      img.pixels[static_cast<std::size_t>(y) * width + x] = {static_cast<std::uint8_t>((v & red) >> shift_of(red)),
                                                             static_cast<std::uint8_t>((v & green) >> shift_of(green)),
                                                             static_cast<std::uint8_t>((v & blue) >> shift_of(blue))};
    }
  }
  return img;
}

bool Image::save_png(const std::string& path) const {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      const Pixel& p = at(x, y);
      raw += static_cast<char>(p.r);
      raw += static_cast<char>(p.g);
      raw += static_cast<char>(p.b);
    }
  }
  // A zlib stream of stored blocks: no compressor needed.
  std::string z = "\x78\x01";
  // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465, the
  // second marked as last. The test for at == 0 lets empty input still produce its one final
  // block.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    // The length is repeated with its bits inverted, low byte first both times: 5 is written 05 00
    // FA FF.
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  // The Adler-32 checksum runs over the uncompressed bytes, without the block headers. A single
  // byte 97 gives a = 98 and b = 98, stored as 0x00620062.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  // The explicit length is needed because the bytes include zeros, where a plain C string would
  // end.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << png;
  return static_cast<bool>(out);
}

// --- the display

XDisplay::XDisplay() {
  if (!on_path("Xvfb")) {
    error_ = "Xvfb is not installed";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe";
    return;
  }
  // The server picks a free display number itself and writes it to the pipe.
  // No autorepeat: on a busy machine xdotool's release may come late enough
  // for a key to repeat, typing it twice.
  server_ = Spawned({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", "-r"},
                    {}, "", fds[1]);
  // With the parent's copy of the write end closed, a server that dies early shows as end of file
  // instead of a wait for the full 10 seconds.
  close(fds[1]);
  std::string got;
  auto start = Clock::now();
  while (got.find('\n') == std::string::npos && ms_since(start) < 10000) {
    pollfd p{fds[0], POLLIN, 0};
    // The short poll brings the loop back to its time check; the number may also arrive in several
    // pieces.
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (got.find('\n') == std::string::npos || got.size() < 2) {
    error_ = "Xvfb gave no display number";
    server_.stop();
    return;
  }
  // "99" and a line feed become ":99". Only here does ok() turn true; every earlier return leaves
  // name_ empty.
  name_ = ":" + got.substr(0, got.find('\n'));
}

std::optional<std::string> XDisplay::tool(std::vector<std::string> argv, int timeout_ms) const {
  int out[2];
  // Both pipe ends close on exec, while the copy dup2 makes as standard output stays open for the
  // tool.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    if (std::getenv("RATOLIN_X11_VERBOSE") == nullptr) dup2(null, STDERR_FILENO);
    // xdotool reads the text it types in the locale's character set.
    exec_in_child(argv, {"DISPLAY=" + name_, "LC_ALL=C.UTF-8"});
  }
  // Without this the parent would itself hold the pipe open, and the read loop would never see end
  // of file.
  close(out[1]);
  std::string text;
  auto start = Clock::now();
  bool timed_out = false;
  for (;;) {
    // The remaining time is worked out anew each round, so output that trickles in cannot extend
    // the limit.
    int left = timeout_ms - ms_since(start);
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    int r = poll(&p, 1, left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      timed_out = true;
      break;
    }
    char buf[65536];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // The group must be killed before waitpid, which would otherwise wait for a tool that is still
  // running.
  if (timed_out) kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::optional<std::string> XDisplay::find_window(const std::string& title, int timeout_ms) const {
  auto start = Clock::now();
  // Tries at least once, even with timeout_ms at 0. One search may take 3 seconds, so the call can
  // outlast its timeout. The anchors keep "term" from matching "xterm 2", and of several matches
  // the first is taken.
  do {
    if (auto ids = tool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, 3000)) {
      std::istringstream in(*ids);
      std::string id;
      if (in >> id) return id;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (ms_since(start) < timeout_ms);
  return std::nullopt;
}

std::optional<Image> XDisplay::screenshot(const std::string& window) const {
  auto dump = tool({"xwd", "-silent", "-id", window}, 10000);
  if (!dump) return std::nullopt;
  return parse_xwd(*dump);
}

namespace {

// Enough of Xlib's event types for one client message; the library is loaded
// when it is used, so the tests build without its headers.
struct ClientMessage {
  // The library reads these fields by position, so their order and types must match Xlib's own
  // structure.
  int type;
  unsigned long serial;
  int send_event;
  void* display;
  unsigned long window;
  unsigned long message_type;
  int format;
  long data[5];
};
union AnyEvent {
  ClientMessage message;
  // Xlib handles an event as a union of 24 longs, so the whole of that space must exist.
  long pad[24];
};

}  // namespace

bool XDisplay::request_close(const std::string& window) const {
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return false;
  using OpenDisplay = void* (*)(const char*);
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using SendEvent = int (*)(void*, unsigned long, int, long, AnyEvent*);
  using Flush = int (*)(void*);
  auto open_display = reinterpret_cast<OpenDisplay>(dlsym(lib, "XOpenDisplay"));
  auto intern_atom = reinterpret_cast<InternAtom>(dlsym(lib, "XInternAtom"));
  auto send_event = reinterpret_cast<SendEvent>(dlsym(lib, "XSendEvent"));
  auto sync = reinterpret_cast<Flush>(dlsym(lib, "XSync"));
  auto close_display = reinterpret_cast<Flush>(dlsym(lib, "XCloseDisplay"));
  bool sent = false;
  if (open_display && intern_atom && send_event && sync && close_display) {
    if (void* dpy = open_display(name_.c_str())) {
      AnyEvent e{};
      e.message.type = 33;  // ClientMessage
      // Base 0 accepts both decimal and 0x-prefixed ids.
      e.message.window = std::strtoul(window.c_str(), nullptr, 0);
      e.message.message_type = intern_atom(dpy, "WM_PROTOCOLS", 0);
      e.message.format = 32;
      e.message.data[0] = static_cast<long>(intern_atom(dpy, "WM_DELETE_WINDOW", 0));
      e.message.data[1] = 0;  // CurrentTime
      // With an event mask of 0 the message goes to the client that created the window. True means
      // it was sent, not that the window has closed.
      sent = send_event(dpy, e.message.window, 0, 0, &e) != 0;
      sync(dpy);
      close_display(dpy);
    }
  }
  dlclose(lib);
  return sent;
}

}  // namespace ratolin::test
