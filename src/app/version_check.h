// The program's version and the published one: parsing and comparing version texts, fetching
// the version file of the program's web server and the usage report's address. The HTTP GET is a
// seam, so tests answer it and nothing reaches the network without the user's consent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qw {

// The program's own version, "major.minor.release.build".
std::u16string GetAppVersion();

// Three or four decimal parts separated by points, each within a signed 32-bit integer; the
// fourth counts as 0 when absent. Raises with "Neplatné číslo verze: " and the text otherwise.
std::array<int32_t, 4> ParseVersion(std::u16string_view text);
// 1 when `a` is newer, -1 when `b` is, 0 when equal; raises what ParseVersion raises.
int32_t CompareVersions(std::u16string_view a, std::u16string_view b);

struct HttpAnswer {
  int32_t status = 0;
  std::string body;
};
struct HttpRequest {
  std::string url;
  int32_t connect_timeout_milliseconds = 0;
  int32_t response_timeout_milliseconds = 0;
  int64_t max_bytes = 0;
};
// Nothing when no answer came (no connection, a time-out, a body past the cap).
using HttpGet = std::function<std::optional<HttpAnswer>(const HttpRequest& request)>;
// libcurl, https only and no redirects, so an answer never comes from another scheme or host.
// `ca_file` names the certificates (PEM) trusted instead of the system's; empty: the system's.
HttpGet SystemHttpGet(std::string ca_file = {});

// An address of the https scheme (letter case of the scheme ignored) with something after it.
bool IsHttpsUrl(std::string_view url);

// The version file's body is read up to this many bytes and no further.
inline constexpr int64_t kVersionFileMaxBytes = 4096;

// The version text of the file at `url`: UTF-8, a byte-order mark and white space around it
// dropped. Raises for another status than 200, no answer, an address that is not https or an
// empty text.
std::u16string GetLatestVersion(const HttpGet& get, const std::string& url);

// The usage report's request for the version; the answer is ignored.
HttpRequest UsageReportRequest(const std::string& report_url, std::u16string_view version);

}  // namespace qw
