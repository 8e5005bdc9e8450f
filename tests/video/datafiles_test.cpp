// The data files the build makes pass the loaders that read them at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/dos/messages.hpp"
#include "video/font.hpp"
#include "video/image.hpp"
#include "video/textfile.hpp"

namespace ratolin {
namespace {

TEST(DataFiles, AcceptedByTheirLoaders) {
  // Found by the search in the current directory, as when started beside them.
  const char* dir = std::getenv("RATOLIN_BUILD_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "logo.wmg"))
    GTEST_SKIP() << "data files not built";
  std::filesystem::current_path(dir);
  HeadlessBackend term;
  textmode(C80);
  EXPECT_EQ(checkobrazek("logo.wmg", 21, 2), 0) << chyba;
  EXPECT_EQ(putobrazek("logo.wmg", 21, 2), 0) << chyba;
  for (const char* text : {"info.nfo", "help.nfo"}) {
    std::int64_t pages = 0;
    EXPECT_EQ(countobrazovky(text, &pages), 0) << text << ": " << chyba;
    EXPECT_GT(pages, 0) << text;
  }
  ASSERT_EQ(allocfont(), 0);
  EXPECT_EQ(loadfont("latin2.fnt"), 0) << chyba;
}

}  // namespace
}  // namespace ratolin
