// The language the environment asks for (lang/language.hpp), spoken from
// the catalogue files where a program keeps them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "lang/catalogue.hpp"

namespace ratolin {

// The catalogue in a .mo file; nothing when there is none, or it is too large
// or no catalogue.
std::optional<Catalogue> read_catalogue(const std::string& path);

// Speaks the first wished language whose catalogue is found below one of
// the directories of catalogues, in their order (Czech needs none). Empty,
// or RATOLIN_LANG's value when it names no language of the program's.
std::string speak_wished(std::span<const std::string> dirs);

// The directory of the running program with its "/" (/proc/self/exe), else
// of the path it was started by; empty when neither has one.
std::string running_program_dir(const char* argv0);

}  // namespace ratolin
