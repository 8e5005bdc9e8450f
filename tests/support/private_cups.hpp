// A private CUPS server for one test: its own directory, socket and queue
// "ci" (Generic Text-Only on a file device), started here and stopped by the
// destructor. The server dies with the test process even when the test crashes.
#pragma once

#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/tempdir.hpp"

namespace ratolin::test {

class PrivateCups {
 public:
  // Why it cannot run here, or "" once the server answers and the queue exists.
  std::string unavailable;

  PrivateCups() {
    namespace fs = std::filesystem;
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat"}) {
      if (::access(tool, X_OK) != 0) {
        unavailable = std::string(tool) + " is not installed";
        return;
      }
    }
    char tmpl[] = "/tmp/ratolin-cups.XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) {
      unavailable = "no temporary directory";
      return;
    }
    dir_ = tmpl;
    // The filters run as user lp and must reach the spool and the output.
    ::chmod(dir_.c_str(), 0755);
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log"}) fs::create_directories(dir_ / sub);
    std::ofstream(dir_ / "etc/cupsd.conf") << "Listen " << socket() << "\n"
                                           << "LogLevel warn\nBrowsing No\nWebInterface No\n"
                                              "DefaultAuthType None\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                              "  </Limit>\n</Policy>\n";
    std::ofstream(dir_ / "etc/cups-files.conf")
        << "ServerRoot " << (dir_ / "etc").string() << "\nRequestRoot " << (dir_ / "spool").string()
        << "\nTempDir " << (dir_ / "spool/tmp").string() << "\nCacheDir " << (dir_ / "cache").string()
        << "\nStateDir " << (dir_ / "state").string() << "\nErrorLog " << (dir_ / "log/error_log").string()
        << "\nAccessLog " << (dir_ / "log/access_log").string() << "\nPageLog "
        << (dir_ / "log/page_log").string() << "\nFileDevice Yes\nSystemGroup root\n";

    pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      std::string conf = (dir_ / "etc/cupsd.conf").string(), files = (dir_ / "etc/cups-files.conf").string();
      std::freopen("/dev/null", "r", stdin);
      std::freopen((dir_ / "log/stdout").c_str(), "w", stdout);
      std::freopen((dir_ / "log/stdout").c_str(), "a", stderr);
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      ::_exit(127);
    }
    if (pid_ < 0) {
      unavailable = "cannot start cupsd";
      return;
    }
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    point_libcups(socket().c_str());
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
      up = run("lpstat -r >/dev/null 2>&1");
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (!up) {
      unavailable = "cupsd did not start: " + slurp(dir_ / "log/stdout");
      return;
    }
    // No margins, so the output is the text and nothing else.
    std::string add = "lpadmin -p ci -E -v file://" + output().string() +
                      " -m drv:///cupsfilters.drv/textonly.ppd -o page-left-default=0 -o page-top-default=0"
                      " -o page-bottom-default=0 >>" + (dir_ / "log/lpadmin").string() + " 2>&1";
    bool added = false;
    for (int i = 0; i < 5 && !added; ++i) {
      added = run(add);
      if (!added) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!added) unavailable = "no Generic Text-Only queue (cups-filters): " + slurp(dir_ / "log/lpadmin");
  }

  ~PrivateCups() {
    stop();
    ::unsetenv("CUPS_SERVER");
    point_libcups(nullptr);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // A command with CUPS_SERVER set to this server; true when it succeeded.
  static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

  std::string socket() const { return (dir_ / "cups.sock").string(); }
  std::filesystem::path output() const { return dir_ / "out.prn"; }

  // What the printer received once the queue has printed every job (waits up to 10 s).
  std::string printed() const {
    for (int i = 0; i < 400; ++i) {
      if (!run("lpstat -o ci 2>/dev/null | grep -q .")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return slurp(output());
  }

  // A text as the text-only driver prints it: tabs expanded to stops of 8,
  // trailing blanks dropped, CR LF line ends; form feeds kept.
  static std::string as_printed(const std::string& text) {
    std::string out, line;
    auto end_line = [&] {
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      line.clear();
    };
    for (char c : text) {
      if (c == '\t') {
        line.append(8 - line.size() % 8, ' ');
      } else if (c == '\n') {
        end_line();
        out += "\r\n";
      } else if (c == '\f') {
        end_line();
        out += c;
      } else {
        line += c;
      }
    }
    end_line();
    return out;
  }

  static std::string slurp(const std::filesystem::path& p) { return read_bytes(p.string()); }

  // libcups keeps the server it first talked to; a later test in the same
  // process must reach its own.
  static void point_libcups(const char* server) {
    if (void* h = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
      if (auto set = reinterpret_cast<void (*)(const char*)>(::dlsym(h, "cupsSetServer"))) set(server);
      ::dlclose(h);
    }
  }

 private:

  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

}  // namespace ratolin::test
