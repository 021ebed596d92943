#include "formats/rtf/import/keyword_table.h"

#include <algorithm>

#include "base/exception.h"
#include "base/messages.h"

namespace qw::rtf {

size_t KeywordTranslatorTable::ChainOf(std::string_view keyword) {
  // FNV-1a over the upper-cased letters: "B" and "b" share a chain and are told apart there.
  uint32_t hash = 2166136261u;
  for (const char c : keyword) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    hash ^= static_cast<uint8_t>(upper);
    hash *= 16777619u;
  }
  return hash % kChainCount;
}

void KeywordTranslatorTable::Add(std::string_view keyword, TranslateKeywordEvent handler) {
  if (ContainsKey(keyword)) throw Exception(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
  chains_[ChainOf(keyword)].emplace_back(std::string(keyword), handler);
  ++count_;
}

void KeywordTranslatorTable::AddOrSetValue(std::string_view keyword,
                                           TranslateKeywordEvent handler) {
  for (auto& entry : chains_[ChainOf(keyword)]) {
    if (entry.first == keyword) {
      entry.second = handler;
      return;
    }
  }
  chains_[ChainOf(keyword)].emplace_back(std::string(keyword), handler);
  ++count_;
}

bool KeywordTranslatorTable::ContainsKey(std::string_view keyword) const {
  const Chain& chain = chains_[ChainOf(keyword)];
  return std::any_of(chain.begin(), chain.end(),
                     [&](const auto& entry) { return entry.first == keyword; });
}

TranslateKeywordEvent KeywordTranslatorTable::TryGetValue(std::string_view keyword) const {
  for (const auto& entry : chains_[ChainOf(keyword)])
    if (entry.first == keyword) return entry.second;
  return nullptr;
}

std::vector<std::string> KeywordTranslatorTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count_));
  for (const Chain& chain : chains_)
    for (const auto& entry : chain) keys.push_back(entry.first);
  return keys;
}

void KeywordTranslatorTable::Clear() {
  for (Chain& chain : chains_) chain.clear();
  count_ = 0;
}

void ControlCharTranslatorTable::Add(char16_t ch, TranslateControlCharEvent handler) {
  if (ch >= handlers_.size()) return;
  if (handlers_[ch]) throw Exception(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
  handlers_[ch] = handler;
}

int32_t ControlCharTranslatorTable::Count() const {
  return static_cast<int32_t>(
      std::count_if(handlers_.begin(), handlers_.end(), [](auto h) { return h != nullptr; }));
}

}  // namespace qw::rtf
