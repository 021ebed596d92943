// Undoable case changes of one text run: lower case, upper case and toggled case. Each character
// is mapped as a whole code point, so letters outside the basic plane change too and a surrogate
// pair is never split.
#pragma once

#include <cstdint>
#include <string>

#include "model/story/run_history_items.h"

namespace qw {

class TextRunChangeCaseHistoryItem : public RichEditHistoryItem {
 public:
  // Throws the "runIndex" argument error unless the index names a run of the piece table.
  TextRunChangeCaseHistoryItem(SimplePieceTable* piece_table, int32_t run_index);
  int32_t RunIndex() const { return run_index_; }
  // Keeps the run's current text for undo, then changes it.
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual char32_t ConvertCase(char32_t c, bool all_caps) const = 0;

 private:
  void WriteText(const std::u16string& text);

  const int32_t run_index_;
  std::u16string original_text_;
};

class TextRunMakeLowerCaseHistoryItem final : public TextRunChangeCaseHistoryItem {
 public:
  using TextRunChangeCaseHistoryItem::TextRunChangeCaseHistoryItem;

 protected:
  char32_t ConvertCase(char32_t c, bool all_caps) const override;
};

class TextRunMakeUpperCaseHistoryItem final : public TextRunChangeCaseHistoryItem {
 public:
  using TextRunChangeCaseHistoryItem::TextRunChangeCaseHistoryItem;

 protected:
  char32_t ConvertCase(char32_t c, bool all_caps) const override;
};

// A lower-case letter becomes upper case unless the run is formatted all caps; an upper-case
// letter becomes lower case; anything else stays.
class TextRunToggleCaseHistoryItem final : public TextRunChangeCaseHistoryItem {
 public:
  using TextRunChangeCaseHistoryItem::TextRunChangeCaseHistoryItem;

 protected:
  char32_t ConvertCase(char32_t c, bool all_caps) const override;
};

}  // namespace qw
