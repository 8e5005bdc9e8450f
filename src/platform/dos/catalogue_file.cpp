#include "platform/dos/catalogue_file.hpp"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "lang/tr.hpp"

namespace ratolin {

namespace {

// A catalogue is a few kilobytes; a file much larger is not one.
constexpr std::streamsize kLargestCatalogue = 1 << 22;

}  // namespace

std::optional<Catalogue> read_catalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::streamoff size = in.tellg();
  if (size < 0 || size > kLargestCatalogue) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return Catalogue::from_mo(bytes);
}

std::string speak_wished(std::span<const std::string> dirs) {
  LanguageWish wish = wished_languages([](const char* name) -> const char* { return std::getenv(name); });
  for (Language language : wish.languages) {
    if (language == Language::cs) break;
    for (const std::string& dir : dirs) {
      if (std::optional<Catalogue> catalogue = read_catalogue(catalogue_path(dir, language))) {
        speak(language, std::move(*catalogue));
        return wish.refused;
      }
    }
  }
  return wish.refused;
}

std::string running_program_dir(const char* argv0) {
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : argv0 != nullptr ? argv0 : "";
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace ratolin
