/*
 * Keeps a log position and a paragraph index within one story, together with the formatting for
 * text put there. Both setters check a new value against the story's paragraphs as they are at
 * that moment; nothing here checks it again after a later edit. Copying positions goes through the
 * same setters.
 */
#include "model/story/input_position.h"

#include "base/exception.h"
#include "model/formatting/document_cache.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

InputPosition::InputPosition(SimplePieceTable* piece_table)
    : piece_table_(piece_table),
      character_formatting_(piece_table->DocumentModel()->CreateEmptyCharacterFormatting()),
      merged_character_formatting_(std::make_unique<CharacterFormattingInfo>()) {}

bool InputPosition::IsValidLogPosition(int32_t value) const {
  const SimpleParagraph* last = piece_table_->Paragraphs().Last();
  // With the last paragraph at 10 and 5 long, 14 is valid and 15 is not. The sum is made in 64
  // bits so that it cannot overflow.
  return value >= 0 && last && int64_t{value} < int64_t{last->LogPosition()} + last->Length();
}

bool InputPosition::IsValidParagraphIndex(int32_t value) const {
  return value >= 0 && value < piece_table_->Paragraphs().Count();
}

void InputPosition::SetLogPosition(int32_t value) {
  if (value == log_position_) return;
  if (!IsValidLogPosition(value)) throw RichEditException(u"Bad LogPosition");
  log_position_ = value;
}

void InputPosition::SetParagraphIndex(int32_t value) {
  if (value == paragraph_index_) return;
  if (!IsValidParagraphIndex(value)) throw RichEditException(u"Bad ParagraphIndex");
  paragraph_index_ = value;
}

void InputPosition::CopyFrom(const InputPosition& other) {
  // Both values are checked against this object's own piece table. Formatting comes last, so a
  // refused position leaves it untouched.
  SetLogPosition(other.log_position_);
  SetParagraphIndex(other.paragraph_index_);
  CopyFormattingFrom(other);
}

void InputPosition::CopyFormattingFrom(const InputPosition& other) {
  CopyCharacterFormattingFrom(other);
  merged_character_formatting_->CopyFrom(*other.merged_character_formatting_);
}

void InputPosition::CopyCharacterFormattingFrom(const InputPosition& other) {
  character_style_index_ = other.character_style_index_;
  character_formatting_->CopyFrom(*other.character_formatting_);
}

bool InputPosition::IsHidden() const {
  // The hidden value counts only while its use option is set; the merged formatting is not
  // consulted.
  return character_formatting_->Options().GetValue(UsedCharacterFormattingOption::UseHidden) &&
         character_formatting_->Hidden();
}

}  // namespace qw
