// Small helpers of the Hunspell engine's tests: dictionaries made from text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf.h"
#include "spelling/hunspell/hunspell_content.h"

namespace qw::hunspell::testing {

inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Loads a dictionary from UTF-8 affix and word file texts; `ok` receives whether it loaded and
// `error` the reader's error when it did not.
inline std::unique_ptr<HunspellContent> MakeContent(std::string_view aff, std::string_view dic,
                                                    bool* ok = nullptr, int32_t language = 1033,
                                                    std::optional<ReadError>* error = nullptr) {
  auto content = std::make_unique<HunspellContent>(language);
  ReadResult result = content->Load(Bytes(aff), Bytes(dic));
  if (ok != nullptr) *ok = result.Ok();
  if (error != nullptr) *error = result.Error();
  return content;
}

inline std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

}  // namespace qw::hunspell::testing
