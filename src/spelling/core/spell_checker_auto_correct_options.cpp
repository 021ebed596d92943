#include "spelling/core/spell_checker_auto_correct_options.h"

#include "base/culture.h"

namespace qw {
namespace {

std::u16string Folded(std::u16string_view text) { return CurrentCulture()->ToLower(text); }

}  // namespace

size_t SpellCheckerReplacementList::Search(std::u16string_view text, bool& found) const {
  const std::u16string key = Folded(text);
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const std::u16string probe = Folded(items_[middle]->Text());
    if (probe == key) {
      found = true;
      return middle;
    }
    if (probe < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  found = false;
  return low;
}

void SpellCheckerReplacementList::Add(std::u16string_view text, std::u16string_view replacement) {
  auto item =
      std::make_unique<SpellCheckerReplacement>(std::u16string(text), std::u16string(replacement));
  if (allow_duplicates_) {
    items_.push_back(std::move(item));
    return;
  }
  bool found = false;
  const size_t index = Search(text, found);
  if (found) {
    items_[index]->ChangeReplacement(std::u16string(replacement));
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

const SpellCheckerReplacement* SpellCheckerReplacementList::FindReplacement(
    std::u16string_view text) const {
  if (allow_duplicates_) return nullptr;
  bool found = false;
  const size_t index = Search(text, found);
  return found ? items_[index].get() : nullptr;
}

void SpellCheckerReplacementList::Remove(std::u16string_view text) {
  if (allow_duplicates_) return;
  bool found = false;
  const size_t index = Search(text, found);
  if (found) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace qw
