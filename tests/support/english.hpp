// The English catalogue the build makes from po/en.po, for tests that speak
// English in the test's own process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "lang/catalogue.hpp"
#include "lang/tr.hpp"

namespace ratolin::test {

inline Catalogue built_english() {
  const char* build = std::getenv("RATOLIN_BUILD_DIR");
  std::ifstream in(catalogue_path(std::string(build != nullptr ? build : ".") + "/locale", Language::en),
                   std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<Catalogue> c = Catalogue::from_mo(bytes);
  if (!c) throw std::runtime_error("no English catalogue in the build (RATOLIN_BUILD_DIR)");
  return std::move(*c);
}

// English for the life of the object, Czech again after it.
class SpeakingEnglish {
 public:
  SpeakingEnglish() { speak(Language::en, built_english()); }
  ~SpeakingEnglish() { reset_language(); }
  SpeakingEnglish(const SpeakingEnglish&) = delete;
  SpeakingEnglish& operator=(const SpeakingEnglish&) = delete;
};

}  // namespace ratolin::test
