// The console in a window of its own: the picture of the VGA scaled by whole
// factors, keys through SDL's key and text events, tones through SDL audio.
// libSDL2 is loaded only when this backend is opened.
#pragma once

#include <memory>
#include <string>

#include "platform/console/backend.hpp"

namespace ratolin {

// Opens the window; null, with the reason in why, when there is no SDL or
// no display.
std::unique_ptr<Backend> open_window_backend(std::string& why);

}  // namespace ratolin
