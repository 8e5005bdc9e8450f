// Names: the path split, the separator, and the directory search.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.hpp"
#include "platform/dos/krit_hook.hpp"

namespace ratolin {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Copies text into a kMaxPath buffer, "\" as "/", cut to fit.
void put_part(char* out, std::string_view text) {
  if (out == nullptr) return;
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(kMaxPath - 1));
  for (std::size_t i = 0; i < n; ++i) out[i] = text[i] == '\\' ? '/' : text[i];
  out[n] = '\0';
}

bool is_dot_file(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return !base.empty() && base.front() == '.';
}

}  // namespace

std::string native_path(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
  std::string_view p = path != nullptr ? path : "";
  std::size_t cut = 0;  // start of the file part
  for (std::size_t i = 0; i < p.size(); ++i)
    if (is_separator(p[i])) cut = i + 1;
  std::string_view d = p.substr(0, cut), file = p.substr(cut);

  // The leading dots of a dot file (and "." and "..") belong to the name.
  std::size_t first = file.find_first_not_of('.');
  std::size_t dot = first == std::string_view::npos ? std::string_view::npos : file.rfind('.');
  if (dot != std::string_view::npos && dot < first) dot = std::string_view::npos;
  std::string_view base = file.substr(0, dot), extension = dot == std::string_view::npos ? "" : file.substr(dot);

  put_part(drive, "");
  put_part(dir, d);
  put_part(name, base);
  put_part(ext, extension);

  int flags = 0;
  if (p.find_first_of("*?") != std::string_view::npos) flags |= WILDCARDS;
  if (!d.empty()) flags |= DIRECTORY;
  if (!base.empty()) flags |= FILENAME;
  if (!extension.empty()) flags |= EXTENSION;
  return flags;
}

int findfirst(const char* name, int attrib) {
  std::string path = native_path(name != nullptr ? name : "");
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // With directories asked for, any entry counts, a link as itself; otherwise
  // only what a link leads to, and only a regular file.
  const bool any = (attrib & FA_DIREC) != 0;
  struct stat st {};
  if (device_call(kDiskC, Access::read, [&] {
        int rc = any ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
        return rc == 0 ? 0 : errno;
      }) != 0)
    return -1;
  if ((!any && !S_ISREG(st.st_mode)) || (is_dot_file(path) && (attrib & FA_HIDDEN) == 0)) {
    errno = ENOENT;
    return -1;
  }
  return 0;
}

}  // namespace ratolin
