// A private X display (Xvfb) with real terminal emulators on it: processes
// in groups of their own that are always ended, keys typed through the XTEST
// extension (xdotool), and screenshots (xwd) read as pixels.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ratolin::test {

// Whether an executable of that name is on PATH.
bool on_path(const std::string& name);

// A process started in a session (and so a process group) of its own.
class Spawned {
 public:
  Spawned() = default;
  Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd = "",
          int keep_fd = -1);
  ~Spawned() { stop(); }
  Spawned(Spawned&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Spawned& operator=(Spawned&& other) noexcept;
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to ms for the process to end by itself; whether it has.
  bool wait_exit(int ms);
  // The whole group: SIGTERM, then SIGKILL; the process reaped.
  void stop();

 private:
  pid_t pid_ = -1;
};

// /proc/<pid>/<what>; empty when the process has gone (even between open and read).
std::string proc_file(pid_t pid, const char* what);
// The state letter of /proc/<pid>/stat ('R', 'S', 'T', ...); '-' when the process has gone.
char proc_state(pid_t pid);
// The processes of a session, as /proc lists them.
std::vector<pid_t> session_members(pid_t sid);
// SIGKILL to every process of the session; waits until none is left.
void kill_session(pid_t sid);

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // An uncompressed PNG, for a person to look at.
  bool save_png(const std::string& path) const;
};

// An XWD dump (as xwd writes it) as pixels; none when its format is not a true-colour one.
std::optional<Image> parse_xwd(const std::string& bytes);

// A display of the test's own, numbered by the server itself.
class XDisplay {
 public:
  XDisplay();
  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  const std::string& error() const { return error_; }

  // A tool run against this display to its end (killed after timeout_ms); its standard output.
  std::optional<std::string> tool(std::vector<std::string> argv, int timeout_ms = 10000) const;
  // The top-level window whose title is title, once it is mapped.
  std::optional<std::string> find_window(const std::string& title, int timeout_ms) const;
  std::optional<Image> screenshot(const std::string& window) const;
  // The window manager's close request (WM_DELETE_WINDOW), as a click on the close button sends it.
  bool request_close(const std::string& window) const;

 private:
  Spawned server_;
  std::string name_, error_;
};

}  // namespace ratolin::test
