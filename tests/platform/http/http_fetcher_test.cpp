/*
 * Checks that the fetcher accepts only http and https addresses and answers a refusal, a missing
 * file, an oversized body or a cancelled request with no value. The second test needs a real local
 * server and is skipped when that does not start.
 */
#include "platform/http/http_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/local_http_server.h"

namespace qw {
namespace {

TEST(HttpFetcher, OnlyHttpAndHttpsAddressesAreFetched) {
  EXPECT_TRUE(IsHttpUrl("http://example.org/a.png"));
  EXPECT_TRUE(IsHttpUrl("HTTPS://example.org/"));
  for (const char* url : {"ftp://example.org/a.png", "file:///etc/passwd", "gopher://x",
                          "dict://localhost:11211/", "/etc/passwd", ""}) {
    EXPECT_FALSE(IsHttpUrl(url)) << url;
    // FetchHttp has to refuse the address by itself, without relying on its caller to ask
    // IsHttpUrl first.
    EXPECT_EQ(FetchHttp(url), std::nullopt) << url;
  }
}

// Opt-in: serves a folder with python3 -m http.server on 127.0.0.1 (QW_HTTP_TESTS=1).
TEST(HttpFetcher, FetchesFromALocalServerWithinTheCap) {
  testing::LocalHttpServer server;
  if (!server.Start()) GTEST_SKIP() << "set QW_HTTP_TESTS=1 to run the local server tests";
  server.AddFile("small.bin", std::string(1000, 'a'));
  server.AddFile("large.bin", std::string(300000, 'b'));
  auto small = FetchHttp(server.Url("small.bin"), {.timeout_milliseconds = 5000});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->size(), 1000u);
  // A body of 300000 bytes against a cap of 1000 gives nothing, not its first 1000 bytes.
  EXPECT_EQ(FetchHttp(server.Url("large.bin"), {.timeout_milliseconds = 5000, .max_bytes = 1000}),
            std::nullopt);
  EXPECT_EQ(FetchHttp(server.Url("missing.bin"), {.timeout_milliseconds = 5000}), std::nullopt);
  EXPECT_EQ(FetchHttp(server.Url("small.bin"),
                      {.timeout_milliseconds = 5000, .cancel = [] { return true; }}),
            std::nullopt);
}

}  // namespace
}  // namespace qw
