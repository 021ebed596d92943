// Where typed text goes, with the character formatting it will get.
#pragma once

#include <cstdint>
#include <memory>

#include "model/formatting/character_properties.h"

namespace qw {

class SimplePieceTable;

class InputPosition {
 public:
  explicit InputPosition(SimplePieceTable* piece_table);
  InputPosition(const InputPosition&) = delete;
  InputPosition& operator=(const InputPosition&) = delete;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  int32_t LogPosition() const { return log_position_; }
  // Writing the current value does nothing; a position outside the story raises "Bad LogPosition"
  // and keeps the old one.
  void SetLogPosition(int32_t value);
  int32_t ParagraphIndex() const { return paragraph_index_; }
  // As SetLogPosition, with "Bad ParagraphIndex".
  void SetParagraphIndex(int32_t value);
  CharacterFormattingBase& CharacterFormatting() const { return *character_formatting_; }
  CharacterFormattingInfo& MergedCharacterFormatting() const {
    return *merged_character_formatting_;
  }
  int32_t CharacterStyleIndex() const { return character_style_index_; }
  void SetCharacterStyleIndex(int32_t value) { character_style_index_ = value; }

  void CopyFrom(const InputPosition& other);
  void CopyFormattingFrom(const InputPosition& other);
  void CopyCharacterFormattingFrom(const InputPosition& other);
  bool IsHidden() const;
  // 0 or more and below the end of the last paragraph.
  bool IsValidLogPosition(int32_t value) const;
  bool IsValidParagraphIndex(int32_t value) const;

 private:
  SimplePieceTable* piece_table_;
  int32_t log_position_ = 0;
  int32_t paragraph_index_ = 0;
  std::unique_ptr<CharacterFormattingBase> character_formatting_;
  std::unique_ptr<CharacterFormattingInfo> merged_character_formatting_;
  int32_t character_style_index_ = 0;
};

}  // namespace qw
