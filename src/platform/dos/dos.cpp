// Drives, free space and the program itself.
#include "platform/dos/dos.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console/backend.hpp"
#include "platform/dos/flags.hpp"
#include "platform/dos/krit_hook.hpp"

namespace ratolin {

int getdisk() { return kDriveC; }

int disk_free(const char* target, std::uint64_t* bytes) {
  std::string path = native_path(target != nullptr ? target : "");
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  struct statvfs vfs {};
  int rc = device_call(kDiskC, Access::read, [&] {
    int r;
    do r = ::statvfs(dir.c_str(), &vfs);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
  });
  if (rc != 0) return -1;
  std::uint64_t n;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(vfs.f_bavail), static_cast<std::uint64_t>(vfs.f_frsize), &n))
    n = UINT64_MAX;
  *bytes = n;
  return 0;
}

int program_dir(char* dir) {
  dir[0] = '\0';
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  exe[n > 0 ? n : 0] = '\0';
  // The link is exact; argument 0 is the fallback (and may be relative).
  for (const char* candidate : {static_cast<const char*>(exe), static_cast<const char*>(progpath)}) {
    std::string path = native_path(candidate);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 > static_cast<std::size_t>(kMaxNativePath - 1)) continue;
    std::memcpy(dir, path.data(), slash + 1);
    dir[slash + 1] = '\0';
    return 0;
  }
  return -1;
}

void dos_exit(int code) {
  close_backend();
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace ratolin
