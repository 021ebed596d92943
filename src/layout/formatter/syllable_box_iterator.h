// Presents the word at the main iterator to the hyphenation states with a hyphen mark (U+001F)
// before every character where the hyphenation service permits a break. Creating it moves the
// main iterator behind the word.
//
// A word longer than kMaxHyphenatedWordLength is never handed to the service: a run from a file
// can be a million characters without a space, and such a word is only split between characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/formatter/paragraph_iterators.h"
#include "model/core/hyphenation_service.h"

namespace qw {

inline constexpr int32_t kMaxHyphenatedWordLength = 100;

class SyllableBoxIterator : public ParagraphBoxIterator {
 public:
  static constexpr char16_t kHyphenChar = u'\x1F';
  static constexpr char16_t HyphenChar() { return kHyphenChar; }

  SyllableBoxIterator(ParagraphBoxIterator& iterator, IHyphenationService* hyphenation_service);

  IHyphenationService* Hyphenator() const { return hyphenation_service_; }
  const std::vector<FormatterPosition>& HyphenPositions() const { return hyphen_positions_; }
  const FormatterPosition& EndPos() const { return end_pos_; }

  bool IsEnd() const override;
  char16_t CurrentChar() const override;
  using ParagraphBoxIterator::SetPosition;
  void SetPosition(const FormatterPosition& pos) override;
  void SetPosition(int32_t run_index, int32_t offset) override;
  ParagraphIteratorResult Next() override;

  static bool IsWhiteSpace(char16_t ch) { return ch == u' ' || ch == u'\t'; }
  static bool IsBreak(char16_t ch) { return ch == u'\v' || ch == u'\f' || ch == u'\x0E'; }
  static bool IsEndOfWord(char16_t ch) { return IsWhiteSpace(ch) || IsBreak(ch); }

 private:
  // Moves the main iterator past the word; answers the word while it is short enough to hand to
  // the service.
  std::u16string GetCurrentWord();
  void HyphenateCurrentWord();
  void SetInvalidHyphenPos();
  void UpdateHyphenPosAfterMove();

  ParagraphBoxIterator& iterator_;
  IHyphenationService* hyphenation_service_;  // the formatter's, may be null
  std::vector<FormatterPosition> hyphen_positions_;
  FormatterPosition hyphen_pos_{-1, -1, -1};
  int32_t hyphen_pos_index_ = -1;
  bool hyphen_at_current_position_ = false;
  FormatterPosition end_pos_;
};

}  // namespace qw
