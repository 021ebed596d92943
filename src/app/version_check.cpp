/*
 * Fetches a published version text through a replaceable HTTP function, and parses and compares
 * version texts as numbers. GetLatestVersion returns the cleaned text without parsing it, so a
 * malformed version raises only when it reaches ParseVersion, directly or through CompareVersions.
 * The usage report is only put together here; sending it is the caller's step.
 */
#include "app/version_check.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "app/app_version.h"
#include "base/utf.h"
#include "platform/http/http_fetcher.h"

namespace qw {
namespace {

constexpr int32_t kVersionConnectMs = 5000;
constexpr int32_t kVersionResponseMs = 5000;
// Through SystemHttpGet the report can take at most 2000 + 2000 = 4000 ms, against 10000 ms for
// the version file.
constexpr int32_t kReportConnectMs = 2000;
constexpr int32_t kReportResponseMs = 2000;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) return false;
  }
  return true;
}

std::u16string GetAppVersion() { return Utf8ToUtf16(kAppVersion); }

std::array<int32_t, 4> ParseVersion(std::u16string_view text) {
  // Quotes the text as it was given, before trimming.
  const auto malformed = [text] {
    return std::runtime_error("Neplatné číslo verze: " + Utf16ToUtf8(text));
  };
  std::vector<std::u16string_view> parts;
  std::u16string_view rest = Trimmed(text);
  for (;;) {
    const size_t dot = rest.find(u'.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::u16string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // "1.2" has too few parts. "1.2.3." passes with four, but its last part is empty and is refused
  // below.
  if (parts.size() < 3 || parts.size() > 4) throw malformed();
  std::array<int32_t, 4> numbers{};
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::u16string_view part = parts[i];
    if (part.empty()) throw malformed();
    std::string digits;
    for (const char16_t c : part) {
      // Checked by hand because from_chars would accept a leading minus sign.
      if (c < u'0' || c > u'9') throw malformed();
      digits.push_back(static_cast<char>(c));
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A part such as 2147483648 does not fit and is reported as out of range.
    if (error != std::errc() || end != digits.data() + digits.size()) throw malformed();
    numbers[i] = value;
  }
  return numbers;
}

int32_t CompareVersions(std::u16string_view a, std::u16string_view b) {
  const std::array<int32_t, 4> left = ParseVersion(a);
  const std::array<int32_t, 4> right = ParseVersion(b);
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i]) return left[i] > right[i] ? 1 : -1;
  }
  return 0;
}

HttpGet SystemHttpGet(std::string ca_file) {
  // The path is moved into the function, which therefore does not depend on the caller's string.
  return [ca_file = std::move(ca_file)](const HttpRequest& request) -> std::optional<HttpAnswer> {
    if (!IsHttpsUrl(request.url)) return std::nullopt;
    HttpFetchOptions options;
    options.connect_timeout_milliseconds = request.connect_timeout_milliseconds;
    // The second limit covers the whole transfer, connecting included, so the two waits are added.
    // Time not used for connecting is left for the response.
    options.timeout_milliseconds =
        request.connect_timeout_milliseconds + request.response_timeout_milliseconds;
    options.max_bytes = request.max_bytes;
    options.max_redirects = 0;
    options.ca_file = ca_file;
    std::optional<std::vector<uint8_t>> body = FetchHttp(request.url, options);
    // The fetcher answers only a success; every other status reads as no answer.
    if (!body) return std::nullopt;
    return HttpAnswer{200, std::string(body->begin(), body->end())};
  };
}

std::u16string GetLatestVersion(const HttpGet& get, const std::string& url) {
  // Checked here as well because `get` may be any function, not just the one from SystemHttpGet.
  if (!IsHttpsUrl(url)) throw std::runtime_error("The version file's address is not https.");
  const std::optional<HttpAnswer> answer =
      get(HttpRequest{url, kVersionConnectMs, kVersionResponseMs, kVersionFileMaxBytes});
  if (!answer) throw std::runtime_error("The version file could not be fetched.");
  // Reached only with a `get` that passes other statuses on; SystemHttpGet turns a 404 into no
  // answer, which raises above.
  if (answer->status != 200) {
    throw std::runtime_error("Server vrátil chybu HTTP " + std::to_string(answer->status) + ".");
  }
  std::string_view body = answer->body;
  if (static_cast<int64_t>(body.size()) > kVersionFileMaxBytes) {
    body = body.substr(0, kVersionFileMaxBytes);
  }
  const std::u16string decoded = Utf8ToUtf16(body);
  std::u16string_view text = Trimmed(decoded);
  // The mark is not white space to IsBlank, so it stops the first trim; blanks behind it need a
  // second one. A mark, a space, "1.2.3" and a newline end as "1.2.3".
  if (!text.empty() && text.front() == u'\uFEFF') text = Trimmed(text.substr(1));
  if (text.empty()) throw std::runtime_error("Server nevrátil číslo verze.");
  return std::u16string(text);
}

// The query is appended with its own "?", so `report_url` must not already carry one.
HttpRequest UsageReportRequest(const std::string& report_url, std::u16string_view version) {
  // The version is the program's own text: digits and points only, nothing to escape.
  return HttpRequest{report_url + "?app=voku&verze=" + Utf16ToUtf8(version), kReportConnectMs,
                     kReportResponseMs, kVersionFileMaxBytes};
}

}  // namespace qw
