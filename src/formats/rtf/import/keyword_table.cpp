#include "formats/rtf/import/keyword_table.h"

#include <algorithm>
#include <bit>

#include "base/exception.h"
#include "base/messages.h"

namespace qw::rtf {

void KeywordTranslatorTable::Add(std::string_view keyword, TranslateKeywordEvent handler) {
  const uint32_t hash = HashOf(keyword);
  if (Find(keyword, hash)) throw Exception(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
  Insert(keyword, hash, handler);
}

void KeywordTranslatorTable::AddOrSetValue(std::string_view keyword,
                                           TranslateKeywordEvent handler) {
  const uint32_t hash = HashOf(keyword);
  if (const Slot* slot = Find(keyword, hash)) {
    slots_[static_cast<size_t>(slot - slots_.data())].handler = handler;
    return;
  }
  Insert(keyword, hash, handler);
}

void KeywordTranslatorTable::Insert(std::string_view keyword, uint32_t hash,
                                    TranslateKeywordEvent handler) {
  if (static_cast<size_t>(count_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = FirstSlotOf(hash);
  while (slots_[i].used) i = (i + 1) & mask;
  Slot& slot = slots_[i];
  slot.hash = hash;
  slot.used = true;
  slot.keyword = std::string(keyword);
  slot.handler = handler;
  ++count_;
}

void KeywordTranslatorTable::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const size_t size = std::max<size_t>(16, old.size() * 2);
  slots_.resize(size);
  shift_ = 32 - std::countr_zero(size);
  count_ = 0;
  for (Slot& slot : old)
    if (slot.used) Insert(slot.keyword, slot.hash, slot.handler);
}

std::vector<std::string> KeywordTranslatorTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count_));
  for (const Slot& slot : slots_)
    if (slot.used) keys.push_back(slot.keyword);
  return keys;
}

void KeywordTranslatorTable::Clear() {
  slots_.clear();
  shift_ = 32;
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
