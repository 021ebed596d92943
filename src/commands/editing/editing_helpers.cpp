/*
 * Adjusts deletion ranges, clears the formatting that a fully deleted story keeps, and answers
 * small questions about paragraphs and the caret. The functions hold no state and do not call one
 * another, apart from the surrogate check reading single characters through a local helper.
 */
#include "commands/editing/editing_helpers.h"

#include <string>

#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/input_position.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

namespace {

char16_t CharacterAt(const PieceTable& story, int32_t log_position) {
  // Out-of-range positions give 0, which is no surrogate, so callers may probe one place before or
  // after their range.
  if (log_position < 0 || log_position > story.DocumentEndLogPosition()) return 0;
  const std::u16string text = story.GetPlainText(log_position, 1);
  return text.empty() ? 0 : text.front();
}

}  // namespace

void WidenToWholeCodePoints(const PieceTable& story, int32_t& from, int32_t& length) {
  if (length <= 0) return;
  // With a pair at 4 and 5, a range from 5 of length 1 becomes from 4 of length 2. The end stays
  // put, so it can be checked separately below.
  if (IsLowSurrogate(CharacterAt(story, from)) && IsHighSurrogate(CharacterAt(story, from - 1))) {
    --from;
    ++length;
  }
  const int32_t last = from + length - 1;
  if (IsHighSurrogate(CharacterAt(story, last)) && IsLowSurrogate(CharacterAt(story, last + 1)))
    ++length;
}

void ResetStoryFinalFormatting(PieceTable& story) {
  auto* last_run = RunAs<TextRunBase>(story.Runs().Last());
  if (last_run != nullptr) {
    last_run->SetCharacterStyleIndex(0);
    last_run->ResetCharacterProperties();
  }
  Paragraph& paragraph = *story.Paragraphs()[story.Paragraphs().Count() - 1];
  paragraph.SetParagraphStyleIndex(0);
  paragraph.ParagraphProperties().Reset();
  if (paragraph.GetOwnTabs()->Count() > 0) paragraph.SetOwnTabs(TabFormattingInfo());
  if (paragraph.IsInList()) story.Numbering().RemoveNumberingFromParagraph(paragraph);
}

bool HasIndent(const Paragraph& paragraph) {
  return paragraph.LeftIndent() != 0 ||
         (paragraph.FirstLineIndentType() != ParagraphFirstLineIndent::None &&
          paragraph.FirstLineIndent() != 0);
}

InputPosition& CaretInputPositionAt(CaretPosition& caret, int32_t log_position) {
  const InputPosition* current = caret.TryGetInputPosition();
  // A position cached for another place is dropped first, because GetInputPosition could otherwise
  // hand back the old one.
  if (current != nullptr && current->LogPosition() != log_position) caret.InvalidateInputPosition();
  return caret.GetInputPosition();
}

bool IsParagraphNotEmpty(const Paragraph& paragraph) { return paragraph.Length() > 1; }

}  // namespace qw
