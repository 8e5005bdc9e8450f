// ratolin-calc for the workshop page: the program's own run over its
// arguments, in WebAssembly. Each call leaves its output and its message
// here until the next; the page copies them out at once.
#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/page.hpp"
#include "cli/ratolin_calc.hpp"
#include "gear/numbers.hpp"
#include "lang/tr.hpp"

namespace {

ratolin::cli::Answer g_last;
std::string g_text;

std::vector<std::string> arguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace

// From now on in the language of this catalogue (the bytes of its .mo file,
// which the page fetches): 0, or -1 when they are no catalogue.
extern "C" EMSCRIPTEN_KEEPALIVE int ratolin_engine_speak(const char* bytes, unsigned size, const char* language) {
  std::optional<ratolin::Catalogue> c = ratolin::Catalogue::from_mo(std::string_view(bytes, size));
  std::optional<ratolin::Language> l = ratolin::language_of(language);
  if (!c || !l) return -1;
  ratolin::speak(*l, std::move(*c));
  return 0;
}

// ratolin-calc with these arguments; its exit code.
extern "C" EMSCRIPTEN_KEEPALIVE int ratolin_engine_answer(int argc, const char* const* argv) {
  g_last = ratolin::cli::answer(arguments(argc, argv));
  return g_last.code;
}

// The drawing of these arguments as the page draws it; 0, or 2 refused.
extern "C" EMSCRIPTEN_KEEPALIVE int ratolin_engine_picture(int argc, const char* const* argv) {
  g_last = ratolin::cli::picture(arguments(argc, argv));
  return g_last.code;
}

// What the last call wrote and said, UTF-8, NUL-terminated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ratolin_engine_out() { return g_last.out.c_str(); }
extern "C" EMSCRIPTEN_KEEPALIVE unsigned ratolin_engine_out_size() { return g_last.out.size(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* ratolin_engine_said() { return g_last.said.c_str(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* ratolin_engine_catalogue() {
  g_text = ratolin::cli::catalogue();
  return g_text.c_str();
}

// A value as ratolin-calc's text and the report show it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ratolin_engine_shown(double v) {
  g_text = ratolin::shown_number(v);
  return g_text.c_str();
}
