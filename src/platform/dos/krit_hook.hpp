// The critical-error hook: what DOS did when a device failed in the middle of
// a file or device call. The platform's file and device calls classify the
// errno of a failure; a device fault (a write-protected or missing medium, a
// read or write fault, a printer out of paper) goes to the installed handler,
// and the call is repeated while the handler answers retry. Ordinary failures
// (no such file, access denied, disk full, ...) come back as errors at once.
#pragma once

#include <cerrno>
#include <functional>

namespace ratolin {

// The handler's answers.
inline constexpr int kCriticalIgnore = 0;  // the user let the failure stand
inline constexpr int kCriticalRetry = 1;   // repeat the operation
inline constexpr int kCriticalFail = 2;    // the operation returns to the program as failed

// Bits of the AX-like value: a character device (not a disk), a write.
inline constexpr int kCriticalNotDisk = 0x8000;
inline constexpr int kCriticalWrite = 0x0100;

// errval: the critical-error code (0 write-protected, 2 not ready, 9 out of
// paper, 10 write fault, 11 read fault); ax: kCriticalNotDisk for a device other
// than a disk, kCriticalWrite for a write, low byte the drive (2 for C:);
// device: "C:" or the device's name ("LPT1").
using CriticalHandler = std::function<int(int errval, int ax, const char* device)>;

// Installs the handler for the rest of the run; an empty one removes it.
void harderr(CriticalHandler handler);

struct CriticalDevice {
  bool disk;         // false: a printer or another character device
  const char* name;  // "C:", "LPT1", ...
};
inline constexpr CriticalDevice kDiskC{true, "C:"};

enum class Access { read, write };

// The critical-error code of a failure, or -1 for an ordinary error.
int critical_code(int err, const CriticalDevice& device, Access access);

// After a failure with err: true when the operation is to be repeated (a
// device fault that the handler answered with retry). Any other answer, or no
// handler, leaves the operation failed: a device call that did not happen is
// never reported as done. The handler is not called again while it runs.
bool critical_retry(int err, const CriticalDevice& device, Access access);

// Runs op, which returns 0 or an errno value, until it succeeds or its
// failure is not to be retried. Returns 0, or -1 with errno set.
template <class Op>
int device_call(const CriticalDevice& device, Access access, Op&& op) {
  for (;;) {
    int err = op();
    if (err == 0) return 0;
    if (!critical_retry(err, device, access)) {
      errno = err;
      return -1;
    }
  }
}

// No handler installed, as at start (tests).
void reset_critical_hook();

}  // namespace ratolin
