#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos.hpp"
#include "platform/dos/krit_hook.hpp"
#include "support/print.hpp"

namespace ratolin {
namespace {

using test::PrintTo;

const CriticalDevice kLpt2{false, "LPT2"};

struct CodeCase {
  int err;
  bool disk;
  Access access;
  int code;  // -1: an ordinary error
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << "errno " << c.err << (c.disk ? " on a disk" : " on a device") << (c.access == Access::write ? " writing" : " reading"); }

class CriticalCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CriticalCode, ClassifiesErrno) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(critical_code(c.err, c.disk ? kDiskC : kLpt2, c.access), c.code) << "errno " << c.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CriticalCode,
    ::testing::Values(CodeCase{EROFS, true, Access::write, 0}, CodeCase{ENOMEDIUM, true, Access::read, 2},
                      CodeCase{ENXIO, false, Access::write, 2}, CodeCase{ENODEV, true, Access::read, 2},
                      CodeCase{ETIMEDOUT, false, Access::write, 2}, CodeCase{ESTALE, true, Access::read, 2},
                      CodeCase{ENOTCONN, true, Access::write, 2}, CodeCase{EIO, true, Access::write, 10},
                      CodeCase{EIO, true, Access::read, 11}, CodeCase{EUCLEAN, true, Access::write, 10},
                      CodeCase{EUCLEAN, false, Access::read, 11}, CodeCase{ENOSPC, false, Access::write, 9},
                      CodeCase{ENOSPC, true, Access::write, -1}, CodeCase{ENOENT, true, Access::read, -1},
                      CodeCase{EACCES, true, Access::write, -1}, CodeCase{EEXIST, true, Access::write, -1},
                      CodeCase{EINTR, true, Access::write, -1}, CodeCase{0, true, Access::write, -1}));

// A handler that records its calls and gives the scripted answers in turn.
struct Recorder {
  struct Call {
    int errval, ax;
    std::string device;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> calls;
  std::vector<int> answers;

  void install() {
    harderr([this](int errval, int ax, const char* device) {
      calls.push_back({errval, ax, device});
      errno = 0;  // the dialog's own work must not disturb the caller's errno
      return answers.at(calls.size() - 1);
    });
  }
};

struct HookCase {
  const char* name;
  const CriticalDevice* device;
  Access access;
  std::vector<int> results;  // of the operation's attempts; the last repeats
  std::vector<int> answers;
  int attempts;
  std::vector<Recorder::Call> calls;
  int rc, err;
};

class CriticalHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(CriticalHook, AsksTheHandlerAndRetries) {
  const HookCase& c = GetParam();
  Recorder handler;
  handler.answers = c.answers;
  handler.install();

  int attempts = 0;
  errno = 0;
  int rc = device_call(*c.device, c.access, [&] {
    ++attempts;
    return c.results[std::min<std::size_t>(attempts - 1, c.results.size() - 1)];
  });
  EXPECT_EQ(rc, c.rc);
  if (rc != 0) {
    EXPECT_EQ(errno, c.err);
  }
  EXPECT_EQ(attempts, c.attempts);
  EXPECT_EQ(handler.calls, c.calls);
  // A disk fault names the current drive, the one the save dialog reports on.
  if (c.device->disk) {
    for (const Recorder::Call& call : handler.calls) EXPECT_EQ(call.ax & 0xFF, getdisk());
  }
  harderr(nullptr);
}

const Recorder::Call kRofsOnC{0, kCriticalWrite | 2, "C:"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CriticalHook,
    ::testing::Values(
        HookCase{"WriteProtectedRetriedUntilIgnored", &kDiskC, Access::write, {EROFS}, {kCriticalRetry, kCriticalRetry, kCriticalIgnore},
                 3, {kRofsOnC, kRofsOnC, kRofsOnC}, -1, EROFS},
        HookCase{"RetryThatSucceeds", &kDiskC, Access::write, {EROFS, 0}, {kCriticalRetry}, 2, {kRofsOnC}, 0, 0},
        HookCase{"ReadFaultOnDisk", &kDiskC, Access::read, {EIO}, {kCriticalFail}, 1, {{11, 2, "C:"}}, -1, EIO},
        HookCase{"PrinterOutOfPaper", &kLpt2, Access::write, {ENOSPC, ENOSPC, 0}, {kCriticalRetry, kCriticalRetry}, 3,
                 {{9, kCriticalNotDisk | kCriticalWrite, "LPT2"}, {9, kCriticalNotDisk | kCriticalWrite, "LPT2"}}, 0, 0},
        HookCase{"PrinterNotReadyFails", &kLpt2, Access::write, {ENXIO}, {kCriticalFail}, 1,
                 {{2, kCriticalNotDisk | kCriticalWrite, "LPT2"}}, -1, ENXIO},
        HookCase{"NoSuchFileIsOrdinary", &kDiskC, Access::read, {ENOENT}, {}, 1, {}, -1, ENOENT},
        HookCase{"FullDiskIsOrdinary", &kDiskC, Access::write, {ENOSPC}, {}, 1, {}, -1, ENOSPC},
        HookCase{"AccessDeniedIsOrdinary", &kDiskC, Access::write, {EACCES}, {}, 1, {}, -1, EACCES},
        HookCase{"Success", &kDiskC, Access::write, {0}, {}, 1, {}, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CriticalHook, WithoutHandlerAFaultIsAnError) {
  int attempts = 0;
  EXPECT_EQ(device_call(kDiskC, Access::write, [&] { return ++attempts, EROFS; }), -1);
  EXPECT_EQ(errno, EROFS);
  EXPECT_EQ(attempts, 1);
}

TEST(CriticalHook, FaultInsideTheHandlerIsNotSentToIt) {
  int calls = 0, inner = 0;
  harderr([&](int, int, const char*) {
    ++calls;
    inner = device_call(kDiskC, Access::write, [] { return EIO; });
    return kCriticalIgnore;
  });
  EXPECT_EQ(device_call(kDiskC, Access::write, [] { return EIO; }), -1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner, -1);
  harderr(nullptr);
}

}  // namespace
}  // namespace ratolin
