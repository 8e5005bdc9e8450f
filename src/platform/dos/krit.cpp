#include "platform/dos/krit.hpp"

#include <utility>

namespace ratolin {

namespace {
KritHandler g_handler;
bool g_in_handler = false;

struct InHandler {
  InHandler() { g_in_handler = true; }
  ~InHandler() { g_in_handler = false; }
};
}  // namespace

void harderr(KritHandler handler) { g_handler = std::move(handler); }

int kritcode(int err, const KritDevice& device, Access access) {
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

bool kritretry(int err, const KritDevice& device, Access access) {
  int code = kritcode(err, device, access);
  if (code < 0 || !g_handler || g_in_handler) return false;
  int ax = (device.disk ? 2 : KRIT_NOTDISK) | (access == Access::write ? KRIT_WRITE : 0);
  InHandler guard;
  return g_handler(code, ax, device.name) == KRIT_RETRY;
}

}  // namespace ratolin
