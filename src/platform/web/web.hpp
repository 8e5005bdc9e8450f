// The console in a web page: the VGA picture on a canvas, keys from the page,
// tones through WebAudio. The program's blocking waits (key reads, delays,
// tones, frames) give the browser its turn through Asyncify, so the program
// runs as it is written.
#pragma once

#include <memory>

#include "platform/console/backend.hpp"

namespace ratolin {

std::unique_ptr<Backend> open_web_backend();

// The blink frame of the picture now on the canvas, for the page's tests.
unsigned web_picture_frame();

}  // namespace ratolin
