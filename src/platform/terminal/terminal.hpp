// The product's backend: the console shown in the terminal the program runs in.
#pragma once

#include <memory>

#include "platform/console/backend.hpp"

namespace ratolin {

// Opens /dev/tty and takes the screen. Without a terminal it says so on
// standard error and gives null.
std::unique_ptr<Backend> open_terminal_backend();

}  // namespace ratolin
