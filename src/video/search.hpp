// Finding the program's data files, which it names without a directory.
//
// Tried in order: the name itself (the current directory), the program's own
// directory, <program dir>/../share/ratolin (the installed layout), then the
// PATH directories from the last to the first. The candidates are the
// system's paths (kMaxNativePath); one longer still is skipped. A name with a
// directory part is what the user or the program named: at most 79 characters.
#pragma once

#include "platform/dos/dos.hpp"

namespace ratolin {

// 0 when name has a directory part ("/", or a typed "\"); -1 for a bare name.
int hascesta(const char* name);
// 0 with the path found copied into out (kMaxNativePath bytes); -1 when none
// was found, out untouched.
int findsoubor(const char* name, char* out);
// The path a loader opens: a name with a directory part as it is, a bare one
// searched for, into a kMaxNativePath buffer. -1 with "Soubor nenalezen" in
// the message slot.
int resolvesoubor(const char* name, char* out);

// Sees every candidate that is looked up, in order (null: none). For tests.
using SearchTrace = void (*)(const char* candidate);
void set_search_trace(SearchTrace trace);

void reset_search();  // no trace (tests)

}  // namespace ratolin
