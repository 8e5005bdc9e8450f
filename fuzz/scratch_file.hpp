// The fuzz input as a file, since the loaders open files by name: a file in
// memory, named through /proc so that no disk is written per input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace ratolin::fuzz {

class ScratchFile {
 public:
  ScratchFile() {
    fd_ = ::memfd_create("ratolin-fuzz", MFD_CLOEXEC);
    if (fd_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~ScratchFile() { ::close(fd_); }

  // Replaces the file's contents.
  void write(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    if (size > 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  }

  // A name with a directory: the loaders take it as it is, without a search.
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace ratolin::fuzz
