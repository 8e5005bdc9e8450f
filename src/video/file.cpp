#include "video/file.hpp"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "platform/dos/dos.hpp"
#include "platform/dos/messages.hpp"
#include "video/search.hpp"

namespace ratolin {

DataFile open_data(const char* name) {
  char path[kMaxNativePath];
  if (resolvesoubor(name, path) != 0) return nullptr;
  DataFile f(std::fopen(native_path(path).c_str(), "rb"));
  // A directory opens on Linux; DOS refuses it, and so do the loaders.
  struct stat st {};
  if (f && ::fstat(::fileno(f.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
    f.reset();
    errno = EISDIR;
  }
  if (!f) setdoschyba();
  return f;
}

std::int64_t file_length(std::FILE* f) {
  if (::fseeko(f, 0, SEEK_END) != 0) return -1;
  return static_cast<std::int64_t>(::ftello(f));
}

bool seek_to(std::FILE* f, std::int64_t offset) {
  return offset >= 0 && ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace ratolin
