// The product without a terminal: it says so and ends with exit code 3.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(int fd) {
  std::string s;
  char buf[1024];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// In a session of its own, so that there is no controlling terminal.
Outcome run_without_terminal(const char* arg) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execl(RATOLIN_BINARY, RATOLIN_BINARY, arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome r;
  r.out = slurp(out[0]);
  r.err = slurp(err[0]);
  close(out[0]);
  close(err[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

TEST(Program, UsageNeedsNoTerminal) {
  Outcome r = run_without_terminal("-bad");
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 3);
  EXPECT_TRUE(r.out.starts_with("Neznamy parametr: -bad !\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Program, WithoutATerminalSaysSoAndEndsWithCode3) {
  Outcome r = run_without_terminal("-novga");
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

}  // namespace
