// A fault while the terminal is raw: the terminal is given back first, then
// the fault goes to the handler that was there before (a sanitizer's), so a
// crash is still reported; without one, the process dies of the signal.
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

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

// A second Ctrl+Z while the first is being handled (typed twice, or held
// down): one stop, and after the continue the program runs on, not stopped
// once more where the shell does not see it.
TEST(Signals, ASecondStopWhileTheFirstIsHandledStopsOnce) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int news[2];  // the program's pid, then what became of it
  ASSERT_EQ(pipe(news), 0);
  pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    // A session on the terminal; the program in a group of its own there, in
    // the foreground, so that its group is not orphaned and can stop.
    close(master);
    close(news[0]);
    setsid();
    if (ioctl(slave, TIOCSCTTY, 0) != 0) _exit(90);
    signal(SIGTTOU, SIG_IGN);
    pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);
      tcsetpgrp(slave, getpgrp());
      signal(SIGTTOU, SIG_DFL);
      // Output stopped (as by Ctrl+S), so that the handler's leave waits in write().
      if (tcflow(slave, TCOOFF) != 0) _exit(93);
      SignalRestore restore;
      restore.fd = slave;
      tcgetattr(slave, &restore.cooked);
      restore.raw = restore.cooked;
      restore.leave = "LEAVE";
      arm_signals(restore, -1);
      pid_t me = getpid();
      if (write(news[1], &me, sizeof me) != sizeof me) _exit(91);
      for (;;) {
        pause();
        if (take_continued()) _exit(0);
      }
    }
    for (;;) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED) != program) _exit(92);
      char what = WIFSTOPPED(status) ? 'S' : WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'E' : 'X';
      if (write(news[1], &what, 1) != 1 || what != 'S') _exit(0);
    }
  }
  close(news[1]);
  pid_t program = -1;
  ASSERT_EQ(read(news[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
  auto in_write = [&] {
    std::ifstream in("/proc/" + std::to_string(program) + "/syscall");
    long nr = -1;
    in >> nr;
    return nr == SYS_write;
  };
  // The first stop; the second once the handler waits in write().
  ASSERT_EQ(kill(program, SIGTSTP), 0);
  auto start = std::chrono::steady_clock::now();
  while (!in_write() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(in_write()) << "the handler never wrote the leave";
  ASSERT_EQ(kill(program, SIGTSTP), 0);
  ASSERT_EQ(tcflow(slave, TCOON), 0);
  std::string shown;
  char buf[4096];
  while (shown.find("LEAVE") == std::string::npos) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_NE(shown.find("LEAVE"), std::string::npos) << "the terminal is given back";
  char what = 0;
  ASSERT_EQ(read(news[0], &what, 1), 1);
  EXPECT_EQ(what, 'S') << "stopped";
  ASSERT_EQ(kill(program, SIGCONT), 0);
  ASSERT_EQ(read(news[0], &what, 1), 1);
  EXPECT_EQ(what, 'E') << "continued, it runs on (S: stopped once more)";
  if (what == 'S') kill(program, SIGKILL);
  waitpid(leader, nullptr, 0);
  close(news[0]);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace ratolin
