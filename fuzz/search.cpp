// The data-file search with a hostile PATH, program path and name: any
// bytes, very long components, empty ones, separators of every kind. The
// result is a NUL-terminated path within its buffer, or the buffer is left
// as it was; nothing is written anywhere.
//   the input: the name, PATH and argument 0, separated by NUL
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.hpp"
#include "platform/dos/flags.hpp"
#include "video/search.hpp"
#include "nul_fields.hpp"

using namespace ratolin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::nul_fields(data, size, 3);
  parts.resize(3);
  const std::string& name = parts[0];
  // One buffer the environment points into: setenv would keep every old value.
  static std::vector<char> path_var;
  std::string var = "PATH=" + parts[1];
  if (path_var.size() < var.size() + 1) {
    std::vector<char> bigger(var.size() + 1 + 4096, '\0');
    std::memcpy(bigger.data(), var.c_str(), var.size() + 1);
    ::putenv(bigger.data());  // replaces the old entry before the old buffer goes
    path_var.swap(bigger);
  } else {
    std::memcpy(path_var.data(), var.c_str(), var.size() + 1);
  }
  std::memset(progpath, 0, kProgpathSize);
  std::strncpy(progpath, parts[2].c_str(), kProgpathSize - 1);

  // Exactly the buffer's size, so that a byte beyond it is a sanitizer's finding.
  auto out = std::make_unique<char[]>(kMaxNativePath);
  std::memset(out.get(), 'X', kMaxNativePath);
  int found = findsoubor(name.c_str(), out.get());
  if (found == 0) {
    if (std::memchr(out.get(), '\0', kMaxNativePath) == nullptr) std::abort();
  } else {
    for (int i = 0; i < kMaxNativePath; ++i)
      if (out[i] != 'X') std::abort();
  }
  std::memset(out.get(), 'X', kMaxNativePath);
  if (resolvesoubor(name.c_str(), out.get()) == 0 && std::memchr(out.get(), '\0', kMaxNativePath) == nullptr)
    std::abort();
  return 0;
}
