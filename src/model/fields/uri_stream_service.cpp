#include "model/fields/uri_stream_service.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/base64.h"
#include "base/regex.h"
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

[[nodiscard]] std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path) {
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

std::optional<std::string> UriStreamService::ToLocalPath(
    std::u16string_view uri, const std::filesystem::path& base_directory) {
  std::string path;
  if (StartsWithIgnoringAsciiCase(uri, u"file://")) {
    std::u16string_view rest = uri.substr(7);
    // "file://localhost/x" and "file:///x" name the same file; another host is not local.
    if (StartsWithIgnoringAsciiCase(rest, u"localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != u'/') return std::nullopt;
    // A query makes the address no file name.
    if (rest.find(u'?') != std::u16string_view::npos) return std::nullopt;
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
  if (!std::filesystem::path(path).is_absolute()) {
    // Relative to the document's folder only: the process's current folder is no place a
    // document may name.
    if (base_directory.empty() || !base_directory.is_absolute()) return std::nullopt;
    return (base_directory / path).lexically_normal().string();
  }
  return path;
}

UriStreamService::UriStreamService()
    : web_(std::make_shared<WebUriStreamProvider>()),
      local_(std::make_shared<LocalUriStreamProvider>()) {
  RegisterProvider(web_);
  RegisterProvider(local_);
}

void UriStreamService::RegisterProvider(std::shared_ptr<IUriStreamProvider> provider) {
  if (provider) providers_.insert(providers_.begin(), std::move(provider));
}

void UriStreamService::UnregisterProvider(const IUriStreamProvider* provider) {
  for (auto it = providers_.begin(); it != providers_.end(); ++it) {
    if (it->get() == provider) {
      providers_.erase(it);
      return;
    }
  }
}

bool UriStreamService::IsAsyncLoadingSupported(std::u16string_view uri) const {
  for (const auto& provider : providers_) {
    if (!provider->IsAsyncLoadingSupported(uri)) return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> UriStreamService::AsyncGetStream(
    std::u16string_view uri, int32_t timeout_milliseconds, const UriCancelStatus& cancel) {
  const size_t first = uri.find_first_not_of(u" \t\r\n");
  if (first == std::u16string_view::npos) return std::nullopt;
  // A provider may be unregistered while one works: walk a copy.
  const std::vector<std::shared_ptr<IUriStreamProvider>> providers = providers_;
  for (const auto& provider : providers) {
    if (cancel && cancel()) return std::nullopt;
    try {
      std::optional<std::vector<uint8_t>> bytes;
      if (auto* cancellable = dynamic_cast<IUriStreamProvider2*>(provider.get())) {
        bytes = cancellable->AsyncGetStream(uri, timeout_milliseconds, cancel);
      } else {
        bytes = provider->GetStream(uri, timeout_milliseconds);
      }
      if (bytes) return bytes;
    } catch (const std::exception&) {
      // A provider that fails has nothing; the next one is asked.
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> LocalUriStreamProvider::GetStream(std::u16string_view uri,
                                                                      int32_t) {
  const std::optional<std::string> path = UriStreamService::ToLocalPath(uri, base_directory_);
  if (!path) return std::nullopt;
  return ReadRegularFile(*path);
}

std::optional<std::vector<uint8_t>> WebUriStreamProvider::AsyncGetStream(
    std::u16string_view uri, int32_t timeout_milliseconds, const UriCancelStatus& cancel) {
  if (!web_access_allowed_ || !http_fetcher_ || !UriStreamService::IsHttpAddress(uri)) {
    return std::nullopt;
  }
  if (cancel && cancel()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes =
      http_fetcher_(Utf16ToUtf8(uri), timeout_milliseconds, cancel);
  if (!bytes || (cancel && cancel())) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> DataStringUriStreamProvider::GetStream(std::u16string_view uri,
                                                                           int32_t) {
  return DecodeDataUri(uri);
}

namespace {

[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase64OrEscaped(std::u16string_view text) {
  if (auto bytes = DecodeBase64(text)) return bytes;
  // Base64 written into an address may have its "+", "/" and "=" percent-encoded.
  return DecodeBase64(DecodePercent(text));
}

}  // namespace

std::optional<std::vector<uint8_t>> DecodeDataUri(std::u16string_view uri) {
  if (!StartsWithIgnoringAsciiCase(uri, u"data:")) return std::nullopt;
  // The patterns are case-sensitive: "DATA:" passes the test above and matches neither.
  static const Regex kImage(
      uR"(\s*data:\s*image\s*\/\s*(?<imagetype>\w*)\s*;\s*(?<capacity>\w+)\s*,\s*(?<image>[\s\S]*)\s*)");
  static const Regex kApplication(
      uR"(\s*data:\s*application\s*\/\s*(?<mediatype>[-\+\w]+)\s*;\s*(?<capacity>\w+)\s*,\s*(?<content>.*)\s*)");
  try {
    // A picture's header ends at the first comma (none of its fields may hold one): only the header
    // goes through the pattern, and the Base64 text after it is decoded where it stands instead
    // of being copied out of a match of the whole address.
    if (const size_t comma = uri.find(u','); comma != std::u16string_view::npos) {
      const RegexMatch header = kImage.Match(uri.substr(0, comma + 1));
      if (header.Success()) {
        if (header.Group(u"capacity").value != u"base64") return std::nullopt;
        std::u16string_view image = uri.substr(comma + 1);
        // What the pattern's blanks after the comma take, the picture's text does not hold.
        while (!image.empty() &&
               (image.front() == u' ' || (image.front() >= 9 && image.front() <= 13)))
          image.remove_prefix(1);
        return DecodeBase64OrEscaped(image);
      }
    }
    RegexMatch match = kImage.Match(uri);
    if (match.Success()) {
      if (match.Group(u"capacity").value != u"base64") return std::nullopt;
      return DecodeBase64OrEscaped(match.Group(u"image").value);
    }
    match = kApplication.Match(uri);
    if (match.Success() && match.Group(u"mediatype").value == u"octet-stream" &&
        match.Group(u"capacity").value == u"base64") {
      return DecodeBase64OrEscaped(match.Group(u"content").value);
    }
  } catch (const RegexError&) {
    // A match past its work limit reads as no match.
  }
  return std::nullopt;
}

}  // namespace qw
