// Where a document finds the points at which words may be hyphenated. The document's own
// hyphenator finds none: lines break at spaces and hyphens until another one is registered.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qw {

class IHyphenator {
 public:
  virtual ~IHyphenator() = default;
  // The offsets inside the word after which a hyphen may go, in order.
  virtual std::vector<int32_t> Hyphenate(std::u16string_view word) const = 0;
};

class EmptyHyphenator final : public IHyphenator {
 public:
  std::vector<int32_t> Hyphenate(std::u16string_view) const override { return {}; }
};

class IHyphenationService {
 public:
  virtual ~IHyphenationService() = default;
  virtual const IHyphenator& Hyphenator() const = 0;
};

class HyphenationService final : public IHyphenationService {
 public:
  explicit HyphenationService(std::unique_ptr<IHyphenator> hyphenator)
      : hyphenator_(std::move(hyphenator)) {}
  const IHyphenator& Hyphenator() const override { return *hyphenator_; }

 private:
  std::unique_ptr<IHyphenator> hyphenator_;
};

inline std::unique_ptr<IHyphenator> CreateHyphenator() {
  return std::make_unique<EmptyHyphenator>();
}

inline std::shared_ptr<IHyphenationService> CreateHyphenationService() {
  return std::make_shared<HyphenationService>(CreateHyphenator());
}

}  // namespace qw
