// A fault while the terminal is raw: the terminal is given back first, then
// the fault goes to the handler that was there before (a sanitizer's), so a
// crash is still reported; without one, the process dies of the signal.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/signals.hpp"

namespace ratolin {
namespace {

int g_report = -1;

void report_siginfo(int sig, siginfo_t* info, void*) {
  char line[] = "siginfo 00";
  line[8] = static_cast<char>('0' + sig / 10);
  line[9] = static_cast<char>('0' + sig % 10);
  ssize_t ignored = write(g_report, line, info != nullptr && info->si_signo == sig ? sizeof line - 1 : 0);
  (void)ignored;
  _exit(42);
}

void report_plain(int) {
  ssize_t ignored = write(g_report, "plain", 5);
  (void)ignored;
  _exit(43);
}

TEST(Signals, AFaultRestoresTheTerminalThenReachesTheHandlerBefore) {
  enum Before { kSiginfo, kPlain, kDefault };
  struct Case {
    const char* name;
    int sig;
    Before before;
    bool exits;  // else killed by sig
    int code;
    const char* reported;
  } const cases[] = {
      {"a sanitizer's kind of handler", SIGSEGV, kSiginfo, true, 42, "siginfo 11"},
      {"a plain handler", SIGFPE, kPlain, true, 43, "plain"},
      {"none: the usual death", SIGBUS, kDefault, false, 0, ""},
      {"abort without a handler", SIGABRT, kDefault, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int terminal[2], report[2];
    ASSERT_EQ(pipe(terminal), 0);
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(terminal[0]);
      close(report[0]);
      g_report = report[1];
      struct sigaction sa{};
      sigemptyset(&sa.sa_mask);
      if (c.before == kSiginfo) {
        sa.sa_sigaction = report_siginfo;
        sa.sa_flags = SA_SIGINFO;
      } else {
        sa.sa_handler = c.before == kPlain ? report_plain : SIG_DFL;
      }
      sigaction(c.sig, &sa, nullptr);
      SignalRestore restore;
      restore.fd = terminal[1];
      restore.leave = "LEAVE";
      arm_signals(restore, -1);
      raise(c.sig);
      _exit(99);
    }
    close(terminal[1]);
    close(report[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto drain = [](int fd) {
      std::string s;
      char buf[64];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
      close(fd);
      return s;
    };
    EXPECT_EQ(drain(terminal[0]), "LEAVE") << "the terminal is given back first";
    EXPECT_EQ(drain(report[0]), c.reported);
    if (c.exits) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
    }
  }
}

}  // namespace
}  // namespace ratolin
