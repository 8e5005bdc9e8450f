// A tmpfs in a mount namespace of the test process alone: nobody else sees
// it, and it goes away with the process whatever happens; the destructor
// unmounts it earlier, so the directory under it can be removed.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>

namespace ratolin::test {

class PrivateTmpfs {
 public:
  PrivateTmpfs(const std::filesystem::path& where, unsigned long flags, const char* options) : where_(where) {
    if (::unshare(CLONE_NEWNS) != 0) return;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    std::filesystem::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", flags, options) == 0;
  }
  ~PrivateTmpfs() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

  // False where mounting is not allowed (no privilege, a locked-down container).
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace ratolin::test
