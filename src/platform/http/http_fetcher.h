// Fetches the bytes at an http or https address with libcurl: no other protocol (also not after
// a redirect), time-outs on connecting and on the whole transfer, and a cap on the size, so that
// an address taken from a document can neither reach other kinds of resources nor hang or flood
// the program.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

struct HttpFetchOptions {
  // The whole transfer; 0 takes the default.
  int32_t timeout_milliseconds = 30000;
  int32_t connect_timeout_milliseconds = 10000;
  int64_t max_bytes = 64LL * 1024 * 1024;
  int32_t max_redirects = 5;
  // The certificates (PEM) trusted for https instead of the system's; empty: the system's.
  std::string ca_file;
  // Asked while the transfer runs; true ends it without a result.
  std::function<bool()> cancel;
};

// True for an address whose scheme is http or https (letter case ignored).
bool IsHttpUrl(std::string_view url);

// The body of a successful (2xx) answer; nothing for any failure, another scheme, a body past
// the cap, a time-out or a cancel.
[[nodiscard]] std::optional<std::vector<uint8_t>> FetchHttp(const std::string& url,
                                                            const HttpFetchOptions& options = {});

}  // namespace qw
