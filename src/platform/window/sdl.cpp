#include "platform/window/sdl.hpp"

#include <dlfcn.h>

namespace ratolin {

const Sdl* load_sdl(std::string& why) {
  static Sdl sdl;
  static bool loaded = false;
  static std::string failure;
  if (loaded) return &sdl;
  if (!failure.empty()) {
    why = failure;
    return nullptr;
  }
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* e = dlerror();
    why = failure = e != nullptr ? e : "libSDL2-2.0.so.0 not found";
    return nullptr;
  }
#define RATOLIN_SDL_RESOLVE(name)                                          \
  sdl.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));       \
  if (sdl.name == nullptr) {                                               \
    why = failure = "libSDL2 lacks " #name;                                \
    dlclose(lib);                                                          \
    return nullptr;                                                        \
  }
  RATOLIN_SDL_FUNCTIONS(RATOLIN_SDL_RESOLVE)
#undef RATOLIN_SDL_RESOLVE
  loaded = true;
  return &sdl;
}

}  // namespace ratolin
