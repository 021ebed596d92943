// The spell checker's autocorrect options: which rules run as the user types, the replacement
// table (to which the editor's autocorrect-to-suggestion command adds pairs) and the two exception
// lists, with their block-list XML form. The rules themselves are in spelling/editors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/core/spell_checker_options.h"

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
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const SpellCheckerReplacement& GetItem(int32_t index) const { return *items_.at(index); }
  // Puts the entries in the order of their texts without regard to case, equal texts in the
  // order they were added (for a list with duplicates; one without is kept in that order).
  void SortByText();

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

class SpellCheckerCustomAutoCorrectOptions;

// Words the autocorrect rules leave alone (abbreviations after which no capital follows, words
// that may start with two capitals), in the order added.
class SpellCheckerAutoCorrectExceptions {
 public:
  // May change the text being added or refuse it.
  using AddEvent = std::function<void(std::u16string& exception, bool& allow)>;
  using DeleteEvent = std::function<void(const std::u16string& exception, bool& allow)>;

  explicit SpellCheckerAutoCorrectExceptions(SpellCheckerCustomAutoCorrectOptions* options)
      : options_(options) {}

  // The autocorrect rules add a word here when the user undoes its correction.
  bool AutoInclude() const { return auto_include_; }
  void SetAutoInclude(bool value) { auto_include_ = value; }
  int32_t Count() const { return static_cast<int32_t>(list_.size()); }
  SpellCheckerCustomAutoCorrectOptions* Options() const { return options_; }

  // The index of the text (after the add event), present already or appended; -1 when refused
  // or empty.
  int32_t Add(std::u16string_view exception);
  // Case-sensitive; -1 when absent.
  int32_t Find(std::u16string_view exception) const;
  // Nothing for a bad index or when the delete event refuses.
  void Delete(int32_t index);
  void Delete(std::u16string_view exception) { Delete(Find(exception)); }
  // The delete event is not asked.
  void Clear();
  const std::u16string& GetException(int32_t index) const;
  void PopulateExceptions(std::vector<std::u16string>* list) const;

  void SetOnAdd(AddEvent handler) { on_add_ = std::move(handler); }
  void SetOnDelete(DeleteEvent handler) { on_delete_ = std::move(handler); }

 private:
  bool auto_include_ = true;
  std::vector<std::u16string> list_;
  mutable std::mutex lock_;
  SpellCheckerCustomAutoCorrectOptions* options_;
  AddEvent on_add_;
  DeleteEvent on_delete_;
};

using SpellCheckerAutoCorrectExceptionAddEvent = SpellCheckerAutoCorrectExceptions::AddEvent;
using SpellCheckerAutoCorrectExceptionDeleteEvent = SpellCheckerAutoCorrectExceptions::DeleteEvent;

class SpellCheckerCustomAutoCorrectOptions : public SpellCheckerCustomOptions {
 public:
  SpellCheckerCustomAutoCorrectOptions();

  bool Active() const { return active_; }
  // Switches the manager before the listeners hear of it.
  void SetActive(bool value);
  bool AutomaticallyUseSuggestions() const { return automatically_use_suggestions_; }
  void SetAutomaticallyUseSuggestions(bool value) {
    SetAndNotify(automatically_use_suggestions_, value);
  }
  bool CorrectCapsLock() const { return correct_caps_lock_; }
  void SetCorrectCapsLock(bool value) { SetAndNotify(correct_caps_lock_, value); }
  bool CorrectInitialCaps() const { return correct_initial_caps_; }
  void SetCorrectInitialCaps(bool value) { SetAndNotify(correct_initial_caps_, value); }
  bool CorrectSentenceCaps() const { return correct_sentence_caps_; }
  void SetCorrectSentenceCaps(bool value) { SetAndNotify(correct_sentence_caps_, value); }
  bool DisableCapsLock() const { return disable_caps_lock_; }
  void SetDisableCapsLock(bool value) { SetAndNotify(disable_caps_lock_, value); }
  bool ReplaceTextAsYouType() const { return replace_text_as_you_type_; }
  void SetReplaceTextAsYouType(bool value) { SetAndNotify(replace_text_as_you_type_, value); }

  // Lower case with a final full stop ("Mr" is kept as "mr.").
  SpellCheckerAutoCorrectExceptions& FirstLetterExceptions() { return first_letter_exceptions_; }
  // Two capitals, then lower case ("ids" is kept as "IDs").
  SpellCheckerAutoCorrectExceptions& InitialCapsExceptions() { return initial_caps_exceptions_; }
  SpellCheckerAutoCorrectReplacementList& Replacements() { return replacements_; }

  // The seven flags, without notifying; the lists are not copied.
  void DoAssign(const SpellCheckerCustomAutoCorrectOptions& source);

  // The add rules installed on the two exception lists.
  static void FirstLetterExceptionAdd(std::u16string& exception, bool& allow);
  static void InitialCapsExceptionAdd(std::u16string& exception, bool& allow);

 protected:
  virtual void ActiveChanged() = 0;

 private:
  bool active_ = false;
  bool automatically_use_suggestions_ = true;
  bool correct_caps_lock_ = true;
  bool correct_initial_caps_ = true;
  bool correct_sentence_caps_ = true;
  bool disable_caps_lock_ = false;
  SpellCheckerAutoCorrectExceptions first_letter_exceptions_;
  SpellCheckerAutoCorrectExceptions initial_caps_exceptions_;
  SpellCheckerAutoCorrectReplacementList replacements_;
  bool replace_text_as_you_type_ = true;
};

class SpellCheckerAutoCorrectOptions final : public SpellCheckerCustomAutoCorrectOptions {
 public:
  using ChangedEvent = std::function<void(SpellCheckerAutoCorrectOptions& sender)>;

  // The owner may be null: then no suggestions are used.
  explicit SpellCheckerAutoCorrectOptions(ISpellCheckerOptionsOwner* owner = nullptr)
      : owner_(owner) {}

  void SetOnChanged(ChangedEvent handler) { on_changed_ = std::move(handler); }
  void Assign(const SpellCheckerAutoCorrectOptions& source) { DoAssign(source); }

  // The table's replacement of the text (any letter case); else, with AutomaticallyUseSuggestions
  // and a text of letters only, the checker's suggestion when there is exactly one.
  [[nodiscard]] std::optional<std::u16string> GetReplacement(const std::u16string& text);

 protected:
  void DoChanged() override;
  void ActiveChanged() override;

 private:
  ISpellCheckerOptionsOwner* owner_;
  ChangedEvent on_changed_;
};

using SpellCheckerAutoCorrectOptionsChangedEvent = SpellCheckerAutoCorrectOptions::ChangedEvent;

}  // namespace qw
