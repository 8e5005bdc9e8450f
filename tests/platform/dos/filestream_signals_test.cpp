// A terminating signal while a new file is written, where the file has a
// name of its own before it is complete: a hidden name (no unnamed files, as
// on FUSE or with /proc hidden), or its own name while the complete file is
// copied into it (a FAT stick through FUSE). Neither is left behind, and the
// signal ends the process as it would have without the file: by its default
// action, or through the handler that was there (the terminal's restore, the
// window's exit). An ignored signal stays ignored and the file is written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/filestream.hpp"
#include "support/private_fat.hpp"
#include "support/tempdir.hpp"

namespace ratolin {
namespace {

using test::read_bytes;

enum class Before { default_action, exits, ignored };
enum class During { writing, copying };

// The file as a file system without unnamed files makes it; the signal
// raised while it is written, or while its copy goes into the name.
class SignalledFile : public FileStream {
 public:
  int sig = 0;
  During during = During::writing;

 protected:
  bool try_unnamed() const override { return false; }
  long sys_write(int fd, const char* data, std::size_t size) override {
    if (first_fd_ < 0) first_fd_ = fd;
    if (during == During::copying && fd != first_fd_) ::raise(sig);
    return FileStream::sys_write(fd, data, size);
  }

 private:
  int first_fd_ = -1;
};

void exit_as_the_terminal_does(int sig) { _exit(128 + sig); }

// The child's end, as waitpid gives it.
int write_signalled(const std::string& name, int sig, Before before, During during) {
  pid_t pid = fork();
  if (pid == 0) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = before == Before::exits ? exit_as_the_terminal_does
                    : before == Before::ignored ? SIG_IGN
                                                : SIG_DFL;
    sigaction(sig, &sa, nullptr);
    SignalledFile out;
    out.sig = sig;
    out.during = during;
    if (out.create(name.c_str()) != 0) _exit(10);
    out.printf("%s\n", std::string(5000, 'x').c_str());
    out.flush();
    if (during == During::writing) ::raise(sig);
    if (out.close() != 0) _exit(11);
    // Ignored: the handlers are as they were once the file is complete.
    struct sigaction now {}, term {};
    sigaction(sig, nullptr, &now);
    sigaction(SIGTERM, nullptr, &term);
    _exit(now.sa_handler == SIG_IGN && (sig == SIGTERM || term.sa_handler == SIG_DFL) ? 0 : 12);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

std::vector<std::string> entries_now(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A FUSE file system keeps a file removed while open as .fuse_hidden… until
// it hears that the last descriptor is closed, which it hears some time
// after the process has ended; so such a name is given a while to go.
std::vector<std::string> entries(const std::filesystem::path& dir) {
  auto hidden_by_fuse = [](const std::string& name) { return name.starts_with(".fuse_hidden"); };
  std::vector<std::string> names = entries_now(dir);
  for (int i = 0; i < 100 && std::any_of(names.begin(), names.end(), hidden_by_fuse); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    names = entries_now(dir);
  }
  return names;
}

void expect_nothing_left(const std::filesystem::path& dir, During during) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (Before before : {Before::default_action, Before::exits}) {
      const std::string name = (dir / "protokol.txt").string();
      int status = write_signalled(name, sig, before, during);
      if (before == Before::default_action)
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << ": " << status;
      else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << "signal " << sig << ": " << status;
      EXPECT_EQ(entries(dir), std::vector<std::string>{}) << "signal " << sig;
      std::filesystem::remove_all(dir / "protokol.txt");
    }
  }
  const std::string name = (dir / "nohup.txt").string();
  int status = write_signalled(name, SIGHUP, Before::ignored, during);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(entries(dir), std::vector<std::string>{"nohup.txt"});
  EXPECT_EQ(read_bytes(name), std::string(5000, 'x') + "\r\n");
  std::filesystem::remove(name);
}

TEST(ReportFileSignalled, HiddenNameGoesWithTheProcess) {
  test::TempDir dir;
  expect_nothing_left(dir.path(), During::writing);
}

TEST(ReportFileSignalled, OnAFatStickNeitherTheHiddenNameNorAPartialCopyStays) {
  test::PrivateFat fat;
  if (!fat.mounted()) GTEST_SKIP() << fat.why();
  expect_nothing_left(fat.path(), During::writing);
  expect_nothing_left(fat.path(), During::copying);
}

}  // namespace
}  // namespace ratolin
