// The text-file viewer: scrolls a text file row by row and page by page
// until Esc.
#pragma once

namespace ratolin {

using HelpRoutine = void (*)();

// 0 when the user left with Esc; -1 when the file is invalid or a screen of
// it cannot be read (the file is read anew for every draw, so one that goes
// away while shown ends the viewer at the next key). F1 calls help, if given.
int viewsoubor(const char* name, HelpRoutine help);

}  // namespace ratolin
