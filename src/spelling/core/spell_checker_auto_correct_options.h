// The spell checker's autocorrect options as the editor uses them: whether autocorrect is on and
// the replacement table, to which the editor's autocorrect-to-suggestion command adds pairs. The
// rules that use the table belong to the checker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class SpellCheckerReplacement {
 public:
  SpellCheckerReplacement(std::u16string text, std::u16string replacement)
      : replacement_(std::move(replacement)), text_(std::move(text)) {}
  const std::u16string& Replacement() const { return replacement_; }
  const std::u16string& Text() const { return text_; }
  void ChangeReplacement(std::u16string value) { replacement_ = std::move(value); }

 private:
  std::u16string replacement_;
  std::u16string text_;
};

// Text -> replacement pairs. Without duplicates the list is sorted by text without regard to case
// (the current culture's lower case) and holds one entry per text; with duplicates entries stay in
// the order added and are never searched.
class SpellCheckerReplacementList {
 public:
  explicit SpellCheckerReplacementList(bool allow_duplicates)
      : allow_duplicates_(allow_duplicates) {}
  virtual ~SpellCheckerReplacementList() = default;

  // Without duplicates an entry for the text takes the new replacement.
  void Add(std::u16string_view text, std::u16string_view replacement);
  // Null when absent, and always for a list that allows duplicates.
  const SpellCheckerReplacement* FindReplacement(std::u16string_view text) const;
  void Remove(std::u16string_view text);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const SpellCheckerReplacement& GetItem(int32_t index) const { return *items_.at(index); }

 private:
  // The position of the text's entry, or where it would go; found tells which.
  size_t Search(std::u16string_view text, bool& found) const;

  bool allow_duplicates_;
  std::vector<std::unique_ptr<SpellCheckerReplacement>> items_;
};

class SpellCheckerAutoCorrectReplacementList final : public SpellCheckerReplacementList {
 public:
  SpellCheckerAutoCorrectReplacementList() : SpellCheckerReplacementList(false) {}
};

class SpellCheckerAutoCorrectOptions {
 public:
  bool Active() const { return active_; }
  void SetActive(bool value) { active_ = value; }
  SpellCheckerAutoCorrectReplacementList& Replacements() { return replacements_; }

 private:
  bool active_ = false;
  SpellCheckerAutoCorrectReplacementList replacements_;
};

}  // namespace qw
