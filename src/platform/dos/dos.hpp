// The DOS services the program calls, on POSIX.
//
// Names are the program's own: "/" separates directories and "\" counts as
// "/" (DOS took both), there are no drive letters (":" is an ordinary
// character), and the current drive is C:, the file system of the working
// directory. Every output buffer is kMaxPath bytes and is never overrun.
// The environment is std::getenv; the date and time are in clock.hpp.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace ratolin {

inline constexpr int kMaxPath = 80;  // a path: at most 79 characters and the NUL
// A path the program forms from the system's own (its directory, PATH): as
// long as the system allows, not cut to what a user types.
inline constexpr int kMaxNativePath = PATH_MAX;

// --- Directory search ------------------------------------------------------
// Attribute bits of a directory entry.
inline constexpr int FA_RDONLY = 0x01;
inline constexpr int FA_HIDDEN = 0x02;  // a dot file
inline constexpr int FA_SYSTEM = 0x04;
inline constexpr int FA_LABEL = 0x08;
inline constexpr int FA_DIREC = 0x10;
inline constexpr int FA_ARCH = 0x20;

// 0 when an entry of that name matches the mask, else -1 with errno.
// Without FA_DIREC: regular files only, links followed, dot files only with
// FA_HIDDEN (so 0x27 finds any regular file, and no directory, FIFO, device
// or dangling link). With FA_DIREC (0x37): any entry there is, links
// themselves, dangling ones too. The name is taken literally (no wildcards).
int findfirst(const char* name, int attrib);

// --- Path split -------------------------------------------------------------
inline constexpr int WILDCARDS = 0x01;
inline constexpr int EXTENSION = 0x02;
inline constexpr int FILENAME = 0x04;
inline constexpr int DIRECTORY = 0x08;
inline constexpr int DRIVE = 0x10;  // never set: there are no drive letters

// Splits path into its directory (up to and including the last separator,
// which comes out as "/"), base name and extension (from the last '.' of the
// name, with the dot; a dot file's leading dot is part of its name). drive is
// always empty. Each non-null output is a kMaxPath buffer; a longer part is
// cut. Returns the flags of the parts present (and WILDCARDS for '*' or '?').
int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);

// The program's name as the system takes it: every "\" as "/".
std::string native_path(std::string_view name);

// --- Drives -----------------------------------------------------------------
inline constexpr int kDriveC = 2;
int getdisk();  // the current drive, 0 for A: always C:

// The bytes free to an unprivileged user in the file system that a new file
// named target would go to (its directory, or the working directory), 64-bit.
// 0, or -1 with errno; a device fault goes to the critical-error handler.
int disk_free(const char* target, std::uint64_t* bytes);

// --- The program ------------------------------------------------------------
// The directory the program was started from, with its trailing "/", into a
// kMaxNativePath buffer: from /proc/self/exe, else the directory part of
// progpath. 0, or -1 and "" when there is none or it does not fit.
int program_dir(char* dir);

// Ends the program: gives the terminal back, then exits with code.
[[noreturn]] void dos_exit(int code);

}  // namespace ratolin
