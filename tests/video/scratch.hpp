// A private scratch directory that is the current directory for one test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tempdir.hpp"

namespace ratolin::test {

using Bytes = std::vector<std::uint8_t>;

class Scratch {
 public:
  Scratch() : old_(std::filesystem::current_path()) { std::filesystem::current_path(tmp_.path()); }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& dir() const { return tmp_.path(); }

  // Writes a file (relative to the scratch directory unless absolute).
  static void write(const std::filesystem::path& path, const Bytes& data) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

 private:
  TempDir tmp_;
  std::filesystem::path old_;
};

// Sets an environment variable for one test (unset with null).
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace ratolin::test
