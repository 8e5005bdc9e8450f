// The frame of the run: command line, start-up, main menu, shutdown.
#pragma once

#include <string>
#include <string_view>

namespace ratolin {

inline constexpr const char* kVersion = "1.16f";

// The program; returns the exit code (0, or 3 for a bad argument or a failed start).
int ratolinmain(int argc, char** argv);

// Reads the options into the flags; -1 after printing the usage for an unknown one.
int readoptions(int argc, char** argv);

// An argument as the user typed it, in UTF-8, with every character a terminal
// would obey shown instead: controls as ^[ (^? for DEL), C1 controls and bytes
// that are not UTF-8 as \x9b.
std::string visible_argument(std::string_view arg);

}  // namespace ratolin
