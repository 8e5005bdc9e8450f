#include "shell/choose_language.hpp"

#include <cstdio>
#include <string>

#include "lang/tr.hpp"
#include "platform/dos/catalogue_file.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/cp852.hpp"

#ifndef RATOLIN_LOCALE_INSTALLED
#define RATOLIN_LOCALE_INSTALLED "../share/locale"
#endif

namespace ratolin {

namespace {

// The program's directory with its "/": where it runs from, else as argument 0 names it.
std::string own_directory(const char* argv0) {
  char dir[kMaxNativePath];
  if (program_dir(dir) == 0) return dir;
  std::string named = argv0 != nullptr ? argv0 : "";
  std::size_t slash = named.rfind('/');
  return slash == std::string::npos ? std::string() : named.substr(0, slash + 1);
}

}  // namespace

bool start_language(const char* argv0) {
  const std::string dir = own_directory(argv0);
  const std::string dirs[] = {dir + "locale", dir + RATOLIN_LOCALE_INSTALLED};
  std::string refused = speak_wished(dirs);
  if (refused.empty()) return true;
  std::fprintf(stderr, tr_utf8("ratolin: RATOLIN_LANG=%s neznam (cs nebo en)\n"), visible_argument(refused).c_str());
  return false;
}

}  // namespace ratolin
