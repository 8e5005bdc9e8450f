#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/backend.hpp"
#include "platform/dos/filestream.hpp"
#include "platform/dos/krit_hook.hpp"
#include "platform/dos/open_writes.hpp"
#include "support/print.hpp"
#include "support/private_fat.hpp"
#include "support/tempdir.hpp"

namespace ratolin {
namespace {

using test::PrintTo;

using test::read_bytes;
using test::TempDir;
using test::write_bytes;

TEST(ReportFile, LineEndsAreCrLf) {
  TempDir dir;
  struct {
    std::string text, bytes;
  } cases[] = {
      {"", ""},
      {"Konec protokolu\n\f", "Konec protokolu\r\n\f"},
      {"\n\na\nb", "\r\n\r\na\r\nb"},
      {"a\r\nb\n", "a\r\r\nb\r\n"},  // every line feed, as DOS text mode does
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string name = dir / ("r" + std::to_string(n++) + ".txt");
    FileStream out;
    ASSERT_EQ(out.create(name.c_str()), 0);
    out.printf("%s", c.text.c_str());
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(read_bytes(name), c.bytes);
  }
}

TEST(ReportFile, BinaryModeAndAnAttachedDescriptorWriteBytesAsGiven) {
  TempDir dir;
  std::string name = dir / "data.csv";
  FileStream file;
  ASSERT_EQ(file.create(name.c_str()), 0);
  file.set_text(false);
  file.printf("m,z\n2,20\n");
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(read_bytes(name), "m,z\n2,20\n");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FileStream out;
  ASSERT_EQ(out.attach(fds[1]), 0);
  out.printf("a\nb\n");
  EXPECT_EQ(out.close(), 0) << "a pipe cannot be synced, and that is no failure";
  char got[16] = {};
  EXPECT_EQ(read(fds[0], got, sizeof got), 6);
  EXPECT_STREQ(got, "a\r\nb\r\n");
  close(fds[0]);
  EXPECT_EQ(out.attach(-1), -1);
}

TEST(ReportFile, LongTextArrivesWhole) {
  TempDir dir;
  std::string text, bytes;
  for (int i = 0; i < 3000; ++i) {
    std::string line = "radek " + std::to_string(i);
    text += line + "\n";
    bytes += line + "\r\n";
  }
  FileStream out;
  ASSERT_EQ(out.create((dir / "big.txt").c_str()), 0);
  for (std::size_t at = 0; at < text.size(); at += 1000) out.write(text.data() + at, std::min<std::size_t>(1000, text.size() - at));
  EXPECT_EQ(out.close(), 0);
  EXPECT_EQ(read_bytes(dir / "big.txt"), bytes);
}

TEST(ReportFile, ModeIsRwLessUmask) {
  TempDir dir;
  for (mode_t mask : {022, 077, 0}) {
    mode_t old = ::umask(mask);
    std::string name = dir / ("m" + std::to_string(mask));
    FileStream out;
    ASSERT_EQ(out.create(name.c_str()), 0);
    ::umask(old);
    ASSERT_EQ(out.close(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
  }
}

// Nothing is created, overwritten or written through a link.
TEST(ReportFile, RefusesAnyExistingEntry) {
  TempDir dir;
  write_bytes(dir / "existing", "keep");
  std::filesystem::create_symlink(dir / "existing", dir / "link");
  std::filesystem::create_symlink(dir / "target", dir / "dangling");
  std::filesystem::create_directory(dir / "directory");
  for (const char* name : {"existing", "link", "dangling", "directory"}) {
    FileStream out;
    errno = 0;
    EXPECT_EQ(out.create((dir / name).c_str()), -1) << name;
    EXPECT_EQ(errno, EEXIST) << name;
    EXPECT_FALSE(out.is_open());
    out.printf("oops\n");
    EXPECT_EQ(out.close(), -1);
  }
  EXPECT_EQ(read_bytes(dir / "existing"), "keep");
  EXPECT_FALSE(std::filesystem::exists(dir / "target"));
}

TEST(ReportFile, FailedOpenIsAnOrdinaryError) {
  int calls = 0;
  harderr([&](int, int, const char*) { return ++calls, kCriticalRetry; });
  FileStream out;
  errno = 0;
  EXPECT_EQ(out.create("/surely/no/such/dir/report.txt"), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(calls, 0);
  harderr(nullptr);
}

// The new file has no name until it is complete, and never takes a name
// that appeared meanwhile: the entry there is left as it is.
TEST(ReportFile, NamedOnlyWhenCompleteAndNeverOverAnEntry) {
  TempDir dir;
  const std::string name = dir / "protokol.txt";
  {
    FileStream out;
    ASSERT_EQ(out.create(name.c_str()), 0);
    out.printf("%s\n", std::string(10000, 'x').c_str());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing in the directory while it is written";
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(read_bytes(name), std::string(10000, 'x') + "\r\n");
  }
  const std::string other = dir / "other.txt";
  FileStream out;
  ASSERT_EQ(out.create(other.c_str()), 0);
  out.printf("mine\n");
  write_bytes(other, "theirs");  // another program took the name meanwhile
  errno = 0;
  EXPECT_EQ(out.close(), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(out.remove(), 0);
  EXPECT_EQ(read_bytes(other), "theirs");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.txt", "protokol.txt"}));
}

// Where the file system has no unnamed files: written under a hidden name
// of its own beside the name, linked to the name when complete, and the
// hidden name gone in every case.
class HiddenNamedFile : public FileStream {
 protected:
  bool try_unnamed() const override { return false; }
};

TEST(ReportFile, WithoutUnnamedFilesAHiddenNameIsUsedAndNeverLeft) {
  TempDir dir;
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string name = dir / "protokol.txt";
  {
    HiddenNamedFile out;
    ASSERT_EQ(out.create(name.c_str()), 0);
    out.printf("Konec\n");
    std::vector<std::string> during = entries();
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].rfind(".protokol.txt.", 0), 0u) << during[0] << ": hidden, beside the name";
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"protokol.txt"});
    EXPECT_EQ(read_bytes(name), "Konec\r\n");
  }
  {
    HiddenNamedFile out;  // never closed: the destructor takes the hidden name back
    ASSERT_EQ(out.create((dir / "dropped.txt").c_str()), 0);
    out.printf("x\n");
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"protokol.txt"});
  HiddenNamedFile late;
  ASSERT_EQ(late.create((dir / "late.txt").c_str()), 0);
  write_bytes(dir / "late.txt", "theirs");
  EXPECT_EQ(late.close(), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(late.remove(), 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"late.txt", "protokol.txt"}));
  EXPECT_EQ(read_bytes(dir / "late.txt"), "theirs");
}

// A FAT file system through FUSE has no unnamed files, no hard links and no
// exclusive rename: the complete file is copied into the name made
// exclusively. Nothing is ever written over an entry, and a copy that fails
// leaves nothing under the name.
class FailingCopy : public FileStream {
 public:
  int first_fd = -1;  // the hidden file's; the copy goes to another

 protected:
  long sys_write(int fd, const char* data, std::size_t size) override {
    if (first_fd < 0) first_fd = fd;
    if (fd != first_fd) {
      errno = ENOSPC;
      return -1;
    }
    return FileStream::sys_write(fd, data, size);
  }
};

TEST(ReportFile, OnAFatStickTheNameIsMadeExclusivelyAndFilledWhole) {
  test::PrivateFat fat;
  if (!fat.mounted()) GTEST_SKIP() << fat.why();
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fat.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string body(10000, 'x');
  {
    FileStream out;
    ASSERT_EQ(out.create((fat / "protokol.txt").c_str()), 0);
    out.printf("%s\n", body.c_str());
    std::vector<std::string> during = entries();
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].rfind(".protokol.txt.", 0), 0u) << during[0] << ": hidden while written";
    EXPECT_EQ(out.close(), 0) << std::strerror(errno);
    EXPECT_EQ(entries(), std::vector<std::string>{"protokol.txt"});
    EXPECT_EQ(read_bytes(fat / "protokol.txt"), body + "\r\n");
    // What the created-file hook may still undo is the copy under the name.
    EXPECT_EQ(out.remove(), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{});
  }
  {
    FileStream late;
    ASSERT_EQ(late.create((fat / "late.txt").c_str()), 0);
    late.printf("mine\n");
    write_bytes(fat / "late.txt", "theirs");
    EXPECT_EQ(late.close(), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(late.remove(), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"late.txt"});
    EXPECT_EQ(read_bytes(fat / "late.txt"), "theirs");
  }
  FailingCopy cut;
  ASSERT_EQ(cut.create((fat / "cut.txt").c_str()), 0);
  cut.printf("%s\n", body.c_str());
  EXPECT_EQ(cut.close(), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(std::filesystem::exists(fat / "cut.txt")) << "a copy cut short is gone from the name";
  EXPECT_EQ(cut.remove(), 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"late.txt"});
}

// A real failure: the file-size limit cuts the second write short and fails the next.
TEST(ReportFile, WriteFailureIsReportedAndTheFileRemoved) {
  TempDir dir;
  std::string name = dir / "cut.txt";
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  FileStream out;
  ASSERT_EQ(out.create(name.c_str()), 0);
  out.printf("%s\n", std::string(40, 'x').c_str());
  int rc = out.close();
  int err = errno;
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(rc, -1);
  EXPECT_EQ(err, EFBIG);
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(std::filesystem::exists(name)) << "an incomplete file never has its name";
  EXPECT_EQ(files_being_written(), 1) << "the incomplete file is still being dealt with";
  EXPECT_EQ(out.remove(), 0);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(files_being_written(), 0);
}

TEST(ReportFile, BeingWrittenFromTheOpenUntilComplete) {
  // What a closed window waits for before it ends the program.
  TempDir dir;
  EXPECT_EQ(files_being_written(), 0);
  {
    FileStream a, b;
    ASSERT_EQ(a.create((dir / "a.txt").c_str()), 0);
    EXPECT_EQ(files_being_written(), 1);
    ASSERT_EQ(b.append((dir / "b.txt").c_str(), kDiskC), 0);
    EXPECT_EQ(files_being_written(), 2);
    a.printf("x\n");
    EXPECT_EQ(a.close(), 0);
    EXPECT_EQ(files_being_written(), 1);
    EXPECT_EQ(a.close(), -1);  // twice changes nothing
    EXPECT_EQ(files_being_written(), 1);
    FileStream refused;
    EXPECT_EQ(refused.create((dir / "a.txt").c_str()), -1);  // taken
    EXPECT_EQ(files_being_written(), 1);
  }  // b goes unclosed
  EXPECT_EQ(files_being_written(), 0);
}

TEST(ReportFile, RemoveLeavesAReplacedEntryAlone) {
  TempDir dir;
  std::string name = dir / "r.txt";
  FileStream out;
  ASSERT_EQ(out.create(name.c_str()), 0);
  ASSERT_EQ(out.close(), 0);
  std::filesystem::rename(name, dir / "moved.txt");
  write_bytes(name, "someone else's");
  EXPECT_EQ(out.remove(), -1);
  EXPECT_EQ(read_bytes(name), "someone else's");
}

// --- Injected faults ------------------------------------------------------------
// Each step is one call of the system's write: an errno to fail with, or at
// most so many bytes taken. Past the script every write is whole.
struct Step {
  int err;
  std::size_t most;
};

class ScriptedFile : public FileStream {
 public:
  std::vector<Step> script;
  std::size_t calls = 0;

 protected:
  long sys_write(int fd, const char* data, std::size_t size) override {
    Step s = calls < script.size() ? script[calls] : Step{0, size};
    ++calls;
    if (s.err != 0) {
      errno = s.err;
      return -1;
    }
    return FileStream::sys_write(fd, data, std::min(size, s.most));
  }
};

struct FaultCase {
  const char* name;
  std::vector<Step> script;
  std::vector<int> answers;  // the handler's, in turn
  std::vector<int> codes;    // the critical-error codes it was called with
  int rc, err;
};

class ReportFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReportFault, WritesAreCheckedAndRetried) {
  const FaultCase& c = GetParam();
  TempDir dir;
  std::vector<int> codes;
  harderr([&](int errval, int ax, const char* device) {
    EXPECT_EQ(ax, kCriticalWrite | 2);
    EXPECT_STREQ(device, "C:");
    codes.push_back(errval);
    return c.answers.at(codes.size() - 1);
  });

  std::string name = dir / "r.txt";
  ScriptedFile out;
  out.script = c.script;
  ASSERT_EQ(out.create(name.c_str()), 0);
  out.printf("Modul\n%s\n", "Konec");
  errno = 0;
  int rc = out.close();
  int err = errno;
  harderr(nullptr);

  EXPECT_EQ(rc, c.rc);
  EXPECT_EQ(codes, c.codes);
  if (c.rc == 0) {
    EXPECT_EQ(read_bytes(name), "Modul\r\nKonec\r\n");
  } else {
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out.error(), c.err);
    EXPECT_EQ(out.remove(), 0);
    EXPECT_FALSE(std::filesystem::exists(name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFault,
    ::testing::Values(FaultCase{"ShortWrites", {{0, 3}, {0, 1}, {0, 4}}, {}, {}, 0, 0},
                      FaultCase{"Interrupted", {{EINTR, 0}, {0, 2}, {EINTR, 0}}, {}, {}, 0, 0},
                      FaultCase{"WriteFaultRetried", {{EIO, 0}, {0, 5}, {EIO, 0}}, {kCriticalRetry, kCriticalRetry}, {10, 10}, 0, 0},
                      FaultCase{"WriteFaultIgnored", {{0, 5}, {EIO, 0}}, {kCriticalIgnore}, {10}, -1, EIO},
                      FaultCase{"WriteProtected", {{EROFS, 0}}, {kCriticalIgnore}, {0}, -1, EROFS},
                      FaultCase{"DiskFull", {{0, 2}, {ENOSPC, 0}}, {}, {}, -1, ENOSPC},
                      FaultCase{"NothingTaken", {{0, 0}}, {kCriticalFail}, {10}, -1, EIO}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Appending to a plain file ------------------------------------------------------
TEST(AppendFile, AddsCrLfTextAtTheEnd) {
  TempDir dir;
  const CriticalDevice lpt1{false, "LPT1"};
  write_bytes(dir / "printer.txt", "old\r\n");
  for (const char* name : {"printer.txt", "new.txt"}) {
    FileStream out;
    ASSERT_EQ(out.append((dir / name).c_str(), lpt1), 0) << name;
    out.printf("Konec protokolu\n\f");
    EXPECT_EQ(out.close(), 0);
  }
  EXPECT_EQ(read_bytes(dir / "printer.txt"), "old\r\nKonec protokolu\r\n\f");
  EXPECT_EQ(read_bytes(dir / "new.txt"), "Konec protokolu\r\n\f");
}

TEST(AppendFile, RefusesWhatIsNoPlainFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no reader: an open would block
  std::filesystem::create_directory(dir / "directory");
  for (std::string name : {dir / "fifo", dir / "directory", std::string("/dev/null")}) {
    FileStream out;
    errno = 0;
    EXPECT_EQ(out.append(name.c_str(), CriticalDevice{false, "LPT1"}), -1) << name;
    EXPECT_EQ(errno, EINVAL) << name;
  }
}

TEST(AppendFile, PrinterFaultsAreThePrinters) {
  TempDir dir;
  std::vector<int> codes;
  harderr([&](int errval, int ax, const char* device) {
    EXPECT_EQ(ax & kCriticalNotDisk, kCriticalNotDisk);
    EXPECT_STREQ(device, "LPT3");
    codes.push_back(errval);
    return kCriticalRetry;
  });
  ScriptedFile out;
  out.script = {{ENOSPC, 0}};
  ASSERT_EQ(out.append((dir / "p.txt").c_str(), CriticalDevice{false, "LPT3"}), 0);
  out.printf("x\n");
  EXPECT_EQ(out.close(), 0);
  harderr(nullptr);
  EXPECT_EQ(codes, std::vector<int>{9});  // out of paper
  EXPECT_EQ(read_bytes(dir / "p.txt"), "x\r\n");
}

// The hook hears of each new file once it is on the disk complete, never of
// an appended one; its failure is the close's.
TEST(CreatedFileHook, HearsOfEachCompleteNewFileAndCanFailTheClose) {
  TempDir dir;
  // A hook is a plain function, so what it hears lives here; set afresh for
  // every run of the test (--gtest_repeat).
  static std::vector<std::string> heard;
  static int answer;
  heard.clear();
  answer = 0;
  set_created_file_hook([](const std::string& path) {
    heard.push_back(path + "=" + read_bytes(path));
    return answer;
  });
  const std::string report = dir / "protokol.txt", appended = dir / "lpt.txt";
  {
    FileStream out;
    ASSERT_EQ(out.create(report.c_str()), 0);
    out.printf("Konec\n");
    EXPECT_EQ(out.close(), 0);
  }
  {
    FileStream out;
    ASSERT_EQ(out.append(appended.c_str(), {false, "LPT1"}), 0);
    out.printf("Konec\n");
    EXPECT_EQ(out.close(), 0);
  }
  EXPECT_EQ(heard, std::vector<std::string>{report + "=Konec\r\n"});

  answer = EIO;
  FileStream out;
  ASSERT_EQ(out.create((dir / "second.txt").c_str()), 0);
  errno = 0;
  EXPECT_EQ(out.close(), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(out.remove(), 0) << "the caller can take the file back";
  set_created_file_hook(nullptr);
}

}  // namespace
}  // namespace ratolin
