#include "spelling/hunspell/affix_tables.h"

#include <algorithm>

namespace qw::hunspell {

void ConvertTable::Add(ReplaceEntry entry) {
  // Sorted insertion that keeps equal texts in file order.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.text,
                             [](const std::u16string& text, const ReplaceEntry& e) { return text < e.text; });
  entries_.insert(at, std::move(entry));
}

bool ConvertTable::Convert(std::u16string_view word, std::u16string& out) const {
  if (entries_.empty()) return false;
  std::u16string result;
  bool changed = false;
  for (size_t i = 0; i < word.size();) {
    std::u16string_view rest = word.substr(i);
    // Every entry whose text begins `rest` sorts at or before `rest` and shares its first
    // character, so walking back from the last entry <= rest finds them all; the longest wins.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), rest,
                               [](std::u16string_view r, const ReplaceEntry& e) { return r < std::u16string_view(e.text); });
    const ReplaceEntry* best = nullptr;
    while (it != entries_.begin()) {
      --it;
      if (it->text.empty() || it->text[0] != rest[0]) break;
      if (rest.starts_with(it->text) && (best == nullptr || it->text.size() > best->text.size())) best = &*it;
    }
    if (best != nullptr) {
      result += best->replacement;
      i += best->text.size();
      changed = true;
    } else {
      result += word[i];
      ++i;
    }
  }
  if (changed) out = std::move(result);
  return changed;
}

void PhoneTable::Add(std::u16string rule, std::u16string replacement) {
  rules_.emplace_back(std::move(rule), std::move(replacement));
}

void PhoneTable::Clear() {
  rules_.clear();
  first_rule_.clear();
}

void PhoneTable::Finish() {
  first_rule_.clear();
  for (size_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].first.empty()) continue;
    char16_t c = rules_[i].first[0];
    auto it = std::lower_bound(first_rule_.begin(), first_rule_.end(), c,
                               [](const std::pair<char16_t, int32_t>& p, char16_t v) { return p.first < v; });
    if (it == first_rule_.end() || it->first != c) first_rule_.insert(it, {c, static_cast<int32_t>(i)});
  }
}

int32_t PhoneTable::FirstRule(char16_t c) const {
  auto it = std::lower_bound(first_rule_.begin(), first_rule_.end(), c,
                             [](const std::pair<char16_t, int32_t>& p, char16_t v) { return p.first < v; });
  return it != first_rule_.end() && it->first == c ? it->second : -1;
}

}  // namespace qw::hunspell
