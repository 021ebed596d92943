// A stand-in for a document's address reader: answers from a table of addresses and counts the
// requests, so that a test can tell what a document asked for.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/fields/uri_stream_service.h"

namespace qw {

class TableUriStreams : public IUriStreamService {
 public:
  std::map<std::u16string, std::vector<uint8_t>> files;
  std::atomic<int> calls = 0;
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) override {
    return GetStream(uri, 0);
  }
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri, int32_t) override {
    ++calls;
    auto it = files.find(std::u16string(uri));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::vector<uint8_t>> AsyncGetStream(std::u16string_view uri, int32_t timeout,
                                                     const UriCancelStatus&) override {
    return GetStream(uri, timeout);
  }
  void RegisterProvider(std::shared_ptr<IUriStreamProvider>) override {}
  void UnregisterProvider(const IUriStreamProvider*) override {}
  bool IsAsyncLoadingSupported(std::u16string_view) const override { return true; }
};

}  // namespace qw
