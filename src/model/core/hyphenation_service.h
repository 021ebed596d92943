// Where the layout finds the points at which a word may be hyphenated. The document registers one
// service with its services (the fields' service factories do); every document formatter the
// program makes is given it, and the paragraph formatter asks it only while the document's
// settings turn hyphenation on. A break position is the one-based position in the word of the
// first character after a permitted break ("hy-phen" gives 3); an empty list permits none.
//
// The document's own hyphenator finds none: lines break at spaces and hyphens until another one
// is given to the service.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qw {

class IHyphenator {
 public:
  virtual ~IHyphenator() = default;
  virtual std::vector<int32_t> Hyphenate(std::u16string_view word) const = 0;
};

class EmptyHyphenator final : public IHyphenator {
 public:
  std::vector<int32_t> Hyphenate(std::u16string_view) const override { return {}; }
};

class IHyphenationService {
 public:
  virtual ~IHyphenationService() = default;
  virtual std::vector<int32_t> Hyphenate(std::u16string_view word) = 0;
};

// The service over one hyphenator, which it owns.
class HyphenationService final : public IHyphenationService {
 public:
  explicit HyphenationService(std::unique_ptr<IHyphenator> hyphenator)
      : hyphenator_(std::move(hyphenator)) {}
  std::vector<int32_t> Hyphenate(std::u16string_view word) override {
    return hyphenator_->Hyphenate(word);
  }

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
