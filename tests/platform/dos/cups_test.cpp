#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dos/printer.hpp"
#include "support/private_cups.hpp"

namespace ratolin {
namespace {

using test::PrivateCups;

TEST(CupsPort, StatesOfARealQueue) {
  PrivateCups cups;
  if (!cups.unavailable.empty()) GTEST_SKIP() << cups.unavailable;
  ::setenv("RATOLIN_LPT2", "cups:ci", 1);
  ::setenv("RATOLIN_LPT3", "cups:nonexistent", 1);
  struct Case {
    const char* command;
    int bios;
  } cases[] = {
      {"true", LPT_READY},
      {"cupsdisable ci", LPT_NOTBUSY},
      {"cupsenable ci && cupsreject ci", LPT_NOTBUSY},
      {"cupsaccept ci", LPT_READY},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PrivateCups::run(c.command)) << c.command;
    EXPECT_EQ(biosprint(2, 0, 1), c.bios) << c.command;
  }
  EXPECT_EQ(biosprint(2, 0, 2), LPT_TIMEOUT);

  // LPT1 without a setting is the default destination.
  ::unsetenv("RATOLIN_LPT1");
  if (lpt_target(0).kind == LptTarget::cups) {
    ASSERT_TRUE(PrivateCups::run("lpadmin -d ci"));
    EXPECT_EQ(biosprint(2, 0, 0), LPT_READY);
  }

  cups.stop();
  EXPECT_EQ(biosprint(2, 0, 1), LPT_TIMEOUT);
}

TEST(CupsPort, JobArrivesAsTextWithItsFormFeed) {
  PrivateCups cups;
  if (!cups.unavailable.empty()) GTEST_SKIP() << cups.unavailable;
  ::setenv("RATOLIN_LPT3", "cups:ci", 1);
  auto out = openlpt("lpt3");
  ASSERT_NE(out, nullptr);
  const std::string text = "Protokol o vypoctu:\n\nm: 2     \t\tz: 20     \t\t\nKonec protokolu\n\f";
  out->printf("%s", text.c_str());
  ASSERT_EQ(out->close(), 0);
  // The text-only driver makes the CR LF line ends itself.
  EXPECT_EQ(PrivateCups::as_printed(text), "Protokol o vypoctu:\r\n\r\nm: 2                    z: 20\r\nKonec protokolu\r\n\f");
  EXPECT_EQ(cups.printed(), PrivateCups::as_printed(text));
}

TEST(CupsPort, RefusedJobIsReportedAsFailed) {
  PrivateCups cups;
  if (!cups.unavailable.empty()) GTEST_SKIP() << cups.unavailable;
  ASSERT_TRUE(PrivateCups::run("cupsreject ci"));
  ::setenv("RATOLIN_LPT1", "cups:ci", 1);
  auto out = openlpt("lpt1");
  ASSERT_NE(out, nullptr);
  out->printf("Konec protokolu\n\f");
  EXPECT_NE(out->close(), 0);
  ::setenv("RATOLIN_LPT1", "cups:nonexistent", 1);
  out = openlpt("lpt1");
  ASSERT_NE(out, nullptr);
  out->printf("Konec protokolu\n\f");
  EXPECT_NE(out->close(), 0);
}

}  // namespace
}  // namespace ratolin
