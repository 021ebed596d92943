#include "model/fields/uri_stream_service.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/utf.h"

namespace qw {

namespace {

// "%20" and the like back to bytes; a broken escape keeps its characters.
std::string DecodePercent(std::u16string_view text) {
  std::string utf8 = Utf16ToUtf8(text);
  std::string decoded;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '%' && i + 2 < utf8.size()) {
      const int high = HexDigit(static_cast<char16_t>(utf8[i + 1]));
      const int low = HexDigit(static_cast<char16_t>(utf8[i + 2]));
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += utf8[i];
  }
  return decoded;
}

std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path) {
  // Only plain files: a device or a pipe could block the program or never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (info.st_size < 0 || info.st_size > UriStreamService::kMaxStreamSize) return std::nullopt;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return std::nullopt;
  return bytes;
}

}  // namespace

bool UriStreamService::IsHttpAddress(std::u16string_view uri) {
  return StartsWithIgnoringAsciiCase(uri, u"http://") ||
         StartsWithIgnoringAsciiCase(uri, u"https://");
}

std::optional<std::string> UriStreamService::ToLocalPath(std::u16string_view uri) {
  std::string path;
  if (StartsWithIgnoringAsciiCase(uri, u"file://")) {
    std::u16string_view rest = uri.substr(7);
    // "file://localhost/x" and "file:///x" name the same file; another host is not local.
    if (StartsWithIgnoringAsciiCase(rest, u"localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != u'/') return std::nullopt;
    path = DecodePercent(rest);
  } else {
    // Any other "scheme:" is no path (a drive letter is no path here either).
    const size_t colon = uri.find(u':');
    const size_t slash = uri.find(u'/');
    if (colon != std::u16string_view::npos && (slash == std::u16string_view::npos || colon < slash))
      return std::nullopt;
    path = Utf16ToUtf8(uri);
  }
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  if (!std::filesystem::path(path).is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::vector<uint8_t>> UriStreamService::GetStream(std::u16string_view uri) {
  if (IsHttpAddress(uri)) {
    if (!http_fetcher_) return std::nullopt;
    return http_fetcher_(Utf16ToUtf8(uri));
  }
  const std::optional<std::string> path = ToLocalPath(uri);
  if (!path) return std::nullopt;
  return ReadRegularFile(*path);
}

}  // namespace qw
