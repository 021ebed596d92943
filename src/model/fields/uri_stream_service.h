// Reads the bytes a document names by path or address (a picture of an INCLUDEPICTURE field).
// Only what the user asked for is read: local files and file addresses here, http and https
// addresses through a fetcher the program supplies. No other kind of address is followed and
// nothing is ever run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class IUriStreamService {
 public:
  virtual ~IUriStreamService() = default;
  // The bytes at the address, or nothing when there is nothing to read there.
  virtual std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) = 0;
};

class UriStreamService final : public IUriStreamService {
 public:
  // Larger files are no pictures worth reading into a document.
  static constexpr int64_t kMaxStreamSize = 256LL * 1024 * 1024;
  // Fetches an http or https address; nothing when it cannot.
  using HttpFetcher = std::function<std::optional<std::vector<uint8_t>>(const std::string& url)>;

  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) override;
  void SetHttpFetcher(HttpFetcher value) { http_fetcher_ = std::move(value); }

  // An absolute local path for a path or a "file:" address; nothing for any other address
  // (http, https or another scheme) and for a relative path, which names no place by itself.
  static std::optional<std::string> ToLocalPath(std::u16string_view uri);
  static bool IsHttpAddress(std::u16string_view uri);

 private:
  HttpFetcher http_fetcher_;
};

}  // namespace qw
