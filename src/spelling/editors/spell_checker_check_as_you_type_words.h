// The word lists of checking as you type in an edit box: the words a pass found correct (not
// looked up again while they stay) and the misspelled ones with their underline rectangles in
// the box's client coordinates. Items are marked dirty when a pass begins and those a complete
// pass did not meet again are removed at its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_core.h"
#include "spelling/text/check_rules.h"

namespace qw {

struct SpellCheckerRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(ScreenPoint point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  bool operator==(const SpellCheckerRect&) const = default;
};

class SpellCheckerSpelledWord {
 public:
  SpellCheckerSpelledWord(std::u16string word, SpellCheckerPositionPtr start,
                          SpellCheckerPositionPtr finish);
  virtual ~SpellCheckerSpelledWord() = default;

  bool Dirty() const { return dirty_; }
  void SetDirty(bool value) { dirty_ = value; }
  const SpellCheckerPositionPtr& PositionStart() const { return start_; }
  const SpellCheckerPositionPtr& PositionFinish() const { return finish_; }
  const std::u16string& Word() const { return word_; }

  virtual void Assign(const SpellCheckerSpelledWord& source);
  // start <= index < finish.
  bool Contains(const ISpellCheckerPosition& index) const;
  // Takes both ends when either differs; true when they did.
  bool UpdatePosition(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish);

 private:
  bool dirty_ = false;
  SpellCheckerPositionPtr finish_;
  SpellCheckerPositionPtr start_;
  std::u16string word_;
};

class SpellCheckerMisspelledWord final : public SpellCheckerSpelledWord {
 public:
  using SpellCheckerSpelledWord::Contains;
  using SpellCheckerSpelledWord::SpellCheckerSpelledWord;

  void AddRect(const SpellCheckerRect& rect) { rects_.push_back(rect); }
  void DeleteUnderlineRects() { rects_.clear(); }
  int32_t UnderlineRectCount() const { return static_cast<int32_t>(rects_.size()); }
  // The band of three pixels under the text of line `index`: from the line's bottom - 2 to its
  // bottom + 1.
  SpellCheckerRect GetUnderlineRect(int32_t index) const;
  // The point lies on one of the word's lines.
  bool Contains(ScreenPoint point) const;
  std::unique_ptr<SpellCheckerMisspelledWord> Clone() const;
  void Assign(const SpellCheckerSpelledWord& source) override;

  bool ShowSquiggle() const { return show_squiggle_; }
  void SetShowSquiggle(bool value) { show_squiggle_ = value; }
  SpellCheckerSpellingCode SpellingCode() const { return spelling_code_; }
  void SetSpellingCode(SpellCheckerSpellingCode value) { spelling_code_ = value; }

 private:
  std::vector<SpellCheckerRect> rects_;
  bool show_squiggle_ = true;
  SpellCheckerSpellingCode spelling_code_ = SpellCheckerSpellingCode::Misspelled;
};

template <class Item>
class SpellCheckerTrackedWordList {
 public:
  Item& AddWord(std::u16string word, SpellCheckerPositionPtr start,
                SpellCheckerPositionPtr finish) {
    items_.push_back(std::make_unique<Item>(std::move(word), std::move(start), std::move(finish)));
    return *items_.back();
  }
  // The first item with exactly this word (letter case counts); with `dirty_only` a dirty one.
  Item* FindWord(const std::u16string& word, bool dirty_only) const {
    for (const auto& item : items_) {
      if (item->Word() == word && (!dirty_only || item->Dirty())) return item.get();
    }
    return nullptr;
  }
  void MarkItemsDirty() {
    for (const auto& item : items_) item->SetDirty(true);
  }
  void RemoveDirtyItems() {
    for (size_t i = items_.size(); i-- > 0;) {
      if (items_[i]->Dirty()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  void RemoveItem(const Item* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->get() == item) {
        items_.erase(it);
        return;
      }
    }
  }
  bool Contains(const Item* item) const {
    for (const auto& own : items_) {
      if (own.get() == item) return true;
    }
    return false;
  }
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  Item& At(int32_t index) const { return *items_.at(static_cast<size_t>(index)); }

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

using SpellCheckerSpelledWordList = SpellCheckerTrackedWordList<SpellCheckerSpelledWord>;

class SpellCheckerMisspelledWordList final
    : public SpellCheckerTrackedWordList<SpellCheckerMisspelledWord> {
 public:
  bool Valid() const { return valid_; }
  void SetValid(bool value) { valid_ = value; }
  // The first word whose range holds the position / whose lines hold the point.
  SpellCheckerMisspelledWord* ItemAtIndex(const ISpellCheckerPosition& position) const;
  SpellCheckerMisspelledWord* ItemAtPos(ScreenPoint point) const;

 private:
  bool valid_ = false;
};

}  // namespace qw
