// Opening a data file: the search, the open and its error text in one step,
// and a handle that closes the file on every path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace ratolin {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using DataFile = std::unique_ptr<std::FILE, FileCloser>;

// Resolves name and opens it for binary reading; null with the reason in the
// message slot ("Soubor nenalezen" or the DOS error text).
DataFile open_data(const char* name);
// The length of an open file (from a seek to its end), -1 when unknown.
std::int64_t file_length(std::FILE* f);
// Seeks to an absolute offset; false when the seek fails.
bool seek_to(std::FILE* f, std::int64_t offset);

}  // namespace ratolin
