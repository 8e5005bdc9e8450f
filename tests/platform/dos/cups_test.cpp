#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/printer.hpp"
#include "support/private_cups.hpp"
#include "support/tempdir.hpp"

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
  auto out = open_lpt("lpt3");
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
  auto out = open_lpt("lpt1");
  ASSERT_NE(out, nullptr);
  out->printf("Konec protokolu\n\f");
  EXPECT_NE(out->close(), 0);
  ::setenv("RATOLIN_LPT1", "cups:nonexistent", 1);
  out = open_lpt("lpt1");
  ASSERT_NE(out, nullptr);
  out->printf("Konec protokolu\n\f");
  EXPECT_NE(out->close(), 0);
}

// A server that takes every connection (the kernel's backlog does) and never
// answers: each question to it must end at the port's deadline, as "Timeout".
TEST(CupsPort, AServerThatNeverAnswersIsATimeoutAtTheDeadline) {
  if (::dlopen("libcups.so.2", RTLD_NOW) == nullptr) GTEST_SKIP() << "libcups is not installed";
  test::TempDir dir;
  const std::string path = dir / "cups.sock";
  int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 64), 0);
  ::setenv("CUPS_SERVER", path.c_str(), 1);
  PrivateCups::point_libcups(path.c_str());
  ::setenv("RATOLIN_LPT1", "cups:", 1);
  ::setenv("RATOLIN_LPT2", "cups:Kancelar", 1);
  constexpr int kDeadlineMs = 300;
  set_lpt_deadlines(kDeadlineMs, kDeadlineMs);

  using Clock = std::chrono::steady_clock;
  auto seconds_since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  // Far below libcups's own minute per question, well above the deadline.
  constexpr double kLimit = 5.0;
  struct Case {
    const char* what;
    int port;
    const char* device;
  } const cases[] = {{"the default destination", 0, "lpt1"}, {"a named queue", 1, "lpt2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(biosprint(2, 0, c.port), LPT_TIMEOUT);
    EXPECT_LT(seconds_since(start), kLimit) << "the printer check";

    start = Clock::now();
    auto out = open_lpt(c.device);
    ASSERT_NE(out, nullptr);
    out->printf("Konec protokolu\n\f");
    EXPECT_NE(out->close(), 0);
    EXPECT_LT(seconds_since(start), kLimit) << "the job";
  }
  set_lpt_deadlines(2000, 30000);
  PrivateCups::point_libcups(nullptr);
  for (const char* var : {"CUPS_SERVER", "RATOLIN_LPT1", "RATOLIN_LPT2"}) ::unsetenv(var);
  ::close(server);
}

}  // namespace
}  // namespace ratolin
