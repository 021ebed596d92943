// Reads the bytes a document names by address: the picture of an INCLUDEPICTURE field, a linked
// or HTML picture. One service per document asks its providers in order: data addresses (when
// a reader registers their provider), local files, then the web.
//
// Only what the user asked for is read. Local files are plain files named by an absolute path, a
// "file:" address, or a path relative to the document's own folder (never the process's current
// folder). The web is reached only for http and https, only through the fetcher the program
// supplies, and only once the user has allowed it for the document; until then a web address
// gives nothing. Nothing is ever run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// Asked during a fetch; true ends it without a result.
using UriCancelStatus = std::function<bool()>;

class IUriStreamProvider {
 public:
  virtual ~IUriStreamProvider() = default;
  // The bytes at the address, or nothing when this provider cannot read it.
  [[nodiscard]] virtual std::optional<std::vector<uint8_t>> GetStream(
      std::u16string_view uri, int32_t timeout_milliseconds) = 0;
  virtual bool IsAsyncLoadingSupported(std::u16string_view) const { return true; }
};

// A provider that can be cancelled while it works.
class IUriStreamProvider2 : public IUriStreamProvider {
 public:
  [[nodiscard]] virtual std::optional<std::vector<uint8_t>> AsyncGetStream(
      std::u16string_view uri, int32_t timeout_milliseconds, const UriCancelStatus& cancel) = 0;
};

class IUriStreamService {
 public:
  virtual ~IUriStreamService() = default;
  // The bytes at the address, or nothing when there is nothing to read there.
  [[nodiscard]] virtual std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) = 0;
  [[nodiscard]] virtual std::optional<std::vector<uint8_t>> GetStream(
      std::u16string_view uri, int32_t timeout_milliseconds) = 0;
  [[nodiscard]] virtual std::optional<std::vector<uint8_t>> AsyncGetStream(
      std::u16string_view uri, int32_t timeout_milliseconds, const UriCancelStatus& cancel) = 0;
  // Goes in front of the providers there are; null is ignored.
  virtual void RegisterProvider(std::shared_ptr<IUriStreamProvider> provider) = 0;
  virtual void UnregisterProvider(const IUriStreamProvider* provider) = 0;
  virtual bool IsAsyncLoadingSupported(std::u16string_view uri) const = 0;
};

// The service's cancellable reading is part of the one interface above.
using IUriStreamService2 = IUriStreamService;

// Local files: absolute paths, "file:" addresses, and paths relative to the document's folder.
class LocalUriStreamProvider final : public IUriStreamProvider {
 public:
  [[nodiscard]] std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri,
                                                              int32_t) override;
  // The folder relative paths are read from; none reads no relative path.
  void SetBaseDirectory(std::filesystem::path value) { base_directory_ = std::move(value); }

 private:
  std::filesystem::path base_directory_;
};

// http and https through the program's fetcher, once allowed.
class WebUriStreamProvider final : public IUriStreamProvider2 {
 public:
  // Fetches an http or https address within the time-out; nothing when it cannot or is
  // cancelled.
  using HttpFetcher = std::function<std::optional<std::vector<uint8_t>>(
      const std::string& url, int32_t timeout_milliseconds, const UriCancelStatus& cancel)>;

  [[nodiscard]] std::optional<std::vector<uint8_t>> GetStream(
      std::u16string_view uri, int32_t timeout_milliseconds) override {
    return AsyncGetStream(uri, timeout_milliseconds, {});
  }
  [[nodiscard]] std::optional<std::vector<uint8_t>> AsyncGetStream(
      std::u16string_view uri, int32_t timeout_milliseconds,
      const UriCancelStatus& cancel) override;
  void SetHttpFetcher(HttpFetcher value) { http_fetcher_ = std::move(value); }
  bool WebAccessAllowed() const { return web_access_allowed_; }
  void SetWebAccessAllowed(bool value) { web_access_allowed_ = value; }

 private:
  HttpFetcher http_fetcher_;
  bool web_access_allowed_ = false;
};

// "data:" addresses of pictures (image/...) and of bytes (application/octet-stream) in Base64.
class DataStringUriStreamProvider final : public IUriStreamProvider {
 public:
  [[nodiscard]] std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri,
                                                              int32_t) override;
};

class UriStreamService final : public IUriStreamService {
 public:
  // Larger files are no pictures worth reading into a document.
  static constexpr int64_t kMaxStreamSize = 256LL * 1024 * 1024;
  static constexpr int32_t kDefaultTimeoutMilliseconds = 30000;
  using HttpFetcher = WebUriStreamProvider::HttpFetcher;

  // With the web provider, then the local one in front of it.
  UriStreamService();

  [[nodiscard]] std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) override {
    return GetStream(uri, kDefaultTimeoutMilliseconds);
  }
  [[nodiscard]] std::optional<std::vector<uint8_t>> GetStream(
      std::u16string_view uri, int32_t timeout_milliseconds) override {
    return AsyncGetStream(uri, timeout_milliseconds, {});
  }
  // Nothing for a blank address, without asking anyone; else the first provider's bytes. A
  // provider that throws counts as having none.
  [[nodiscard]] std::optional<std::vector<uint8_t>> AsyncGetStream(
      std::u16string_view uri, int32_t timeout_milliseconds,
      const UriCancelStatus& cancel) override;
  void RegisterProvider(std::shared_ptr<IUriStreamProvider> provider) override;
  void UnregisterProvider(const IUriStreamProvider* provider) override;
  bool IsAsyncLoadingSupported(std::u16string_view uri) const override;
  const std::vector<std::shared_ptr<IUriStreamProvider>>& Providers() const { return providers_; }

  // The web provider's fetcher (the program installs the libcurl one) and the user's permission.
  void SetHttpFetcher(HttpFetcher value) { web_->SetHttpFetcher(std::move(value)); }
  void SetWebAccessAllowed(bool value) { web_->SetWebAccessAllowed(value); }
  bool WebAccessAllowed() const { return web_->WebAccessAllowed(); }
  // The document's folder, for relative paths.
  void SetBaseDirectory(std::filesystem::path value) { local_->SetBaseDirectory(std::move(value)); }

  // An absolute local path for a path or a "file:" address, a relative path joined to
  // `base_directory` when one is given; nothing for any other address (http, https or another
  // scheme).
  [[nodiscard]] static std::optional<std::string> ToLocalPath(
      std::u16string_view uri, const std::filesystem::path& base_directory = {});
  static bool IsHttpAddress(std::u16string_view uri);

 private:
  std::vector<std::shared_ptr<IUriStreamProvider>> providers_;
  std::shared_ptr<WebUriStreamProvider> web_;
  std::shared_ptr<LocalUriStreamProvider> local_;
};

// The bytes of a "data:" address (see DataStringUriStreamProvider); nothing for any other.
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeDataUri(std::u16string_view uri);

}  // namespace qw
