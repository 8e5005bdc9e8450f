#include "platform/dos/krit_hook.hpp"

#include <utility>

namespace ratolin {

namespace {
CriticalHandler g_handler;
bool g_in_handler = false;

struct InHandler {
  InHandler() { g_in_handler = true; }
  ~InHandler() { g_in_handler = false; }
};
}  // namespace

void harderr(CriticalHandler handler) { g_handler = std::move(handler); }

int critical_code(int err, const CriticalDevice& device, Access access) {
  switch (err) {
    case EROFS:
      return 0;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case ETIMEDOUT:
    case ESTALE:
    case ENOTCONN:
      return 2;
    case EIO:
    case EUCLEAN:
      return access == Access::write ? 10 : 11;
    case ENOSPC:
      return device.disk ? -1 : 9;  // a full disk is an ordinary error
    default:
      return -1;
  }
}

bool critical_retry(int err, const CriticalDevice& device, Access access) {
  int code = critical_code(err, device, access);
  if (code < 0 || !g_handler || g_in_handler) return false;
  int ax = (device.disk ? 2 : kCriticalNotDisk) | (access == Access::write ? kCriticalWrite : 0);
  InHandler guard;
  return g_handler(code, ax, device.name) == kCriticalRetry;
}

void reset_critical_hook() {
  g_handler = nullptr;
  g_in_handler = false;
}

}  // namespace ratolin
