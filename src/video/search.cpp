#include "video/search.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/cp852.hpp"
#include "platform/flags.hpp"
#include "platform/messages.hpp"

namespace ratolin {

namespace {

SearchTrace g_trace = nullptr;

// Directory search with the data files' mask: a regular file, links
// followed; hidden (dot) files count, directories and devices do not.
bool soubor_existuje(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool je_oddelovac(char c) { return c == '/' || c == '\\'; }

// The directory part of a path, with its trailing separator; empty for none.
std::string adresar(const char* path) {
  const char* last = nullptr;
  for (const char* p = path; *p != '\0'; ++p)
    if (je_oddelovac(*p)) last = p;
  return last ? std::string(path, static_cast<std::size_t>(last - path + 1)) : std::string();
}

// The program's own directory: where the kernel says the executable is,
// else what argument 0 says.
std::string program_dir() {
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    return adresar(exe);
  }
  return adresar(progpath);
}

// Forms a candidate in a kCestaSize buffer; false when it would not fit.
bool kandidat(char* cand, const char* fmt, const char* a, const char* b) {
  int n = std::snprintf(cand, kCestaSize, fmt, a, b);
  return n >= 0 && n < kCestaSize;
}

bool zkus(const char* cand, char* out) {
  if (g_trace) g_trace(cand);
  if (!soubor_existuje(cand)) return false;
  std::memcpy(out, cand, std::strlen(cand) + 1);
  return true;
}

}  // namespace

void set_search_trace(SearchTrace trace) { g_trace = trace; }

int hascesta(const char* name) {
  for (const char* p = name; *p != '\0'; ++p)
    if (je_oddelovac(*p)) return 0;
  return -1;
}

int findsoubor(const char* name, char* out) {
  char cand[kCestaSize];

  if (kandidat(cand, "%s%s", name, "") && zkus(cand, out)) return 0;

  std::string dir = program_dir();
  if (kandidat(cand, "%s%s", dir.c_str(), name) && zkus(cand, out)) return 0;
  // The installed layout: <prefix>/bin/ratolin, <prefix>/share/ratolin/<data>.
  if (!dir.empty()) {
    dir += "../share/ratolin/";
    if (kandidat(cand, "%s%s", dir.c_str(), name) && zkus(cand, out)) return 0;
  }

  const char* path = std::getenv("PATH");
  if (path == nullptr) return -1;
  std::size_t len = std::strlen(path);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[len + 10]);
  if (!copy) return -1;
  std::memcpy(copy.get(), path, len + 1);

  // From the last directory to the first; an empty one means the root.
  for (;;) {
    char* sep = std::strrchr(copy.get(), ':');
    const char* component = sep ? sep + 1 : copy.get();
    if (kandidat(cand, "%s/%s", component, name) && zkus(cand, out)) return 0;
    if (sep == nullptr) return -1;
    *sep = '\0';
  }
}

int resolvesoubor(const char* name, char* out) {
  if (hascesta(name) == 0) {
    // Passed on as given; the open reports what is wrong with it. One too
    // long for the buffer is not cut, since the cut name is another file.
    std::size_t len = std::strlen(name);
    if (len >= kCestaSize) {
      setchyba("Soubor nenalezen"_cp);
      return -1;
    }
    std::memcpy(out, name, len + 1);
    return 0;
  }
  if (findsoubor(name, out) != 0) {
    setchyba("Soubor nenalezen"_cp);
    return -1;
  }
  return 0;
}

}  // namespace ratolin
