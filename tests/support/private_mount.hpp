// A tmpfs in a mount namespace of the test process alone: it goes away with
// the process whatever happens, and nobody else sees it.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>

namespace ratolin::testing {

// False where mounting is not allowed (no privilege, a locked-down container).
inline bool private_tmpfs(const std::filesystem::path& where, unsigned long flags, const char* options) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  std::filesystem::create_directories(where);
  return ::mount("tmpfs", where.c_str(), "tmpfs", flags, options) == 0;
}

}  // namespace ratolin::testing
