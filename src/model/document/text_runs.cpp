/*
 * Manages the style and cached formatting of text runs, reads their text and decides which runs
 * can join. A run stores no characters, only a start index and length into the story's shared
 * buffer. Changing the style drops the cached font and merged formatting, and reports the change
 * once the run's paragraph is in the tree.
 */
#include "model/document/text_runs.h"

#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/document/simple_paragraph.h"
#include "model/document/simple_piece_table.h"

namespace qw {

TextRunBase::TextRunBase(SimpleParagraph* paragraph, int32_t startIndex, int32_t length)
    : RunBase(paragraph, startIndex, length) {}

// The cast is unchecked and relies on the constructor accepting only a SimpleParagraph.
SimpleParagraph* TextRunBase::Paragraph() const {
  return static_cast<SimpleParagraph*>(RunBase::Paragraph());
}

SimplePieceTable* TextRunBase::PieceTable() const {
  return static_cast<SimplePieceTable*>(RunBase::PieceTable());
}

void TextRunBase::SetCharacterStyleIndexCore(int32_t value) {
  if (value == character_style_index_) return;
  character_style_index_ = value;
  ResetCachedFormatting();
  SimpleParagraph* paragraph = Paragraph();
  // A run outside the tree just keeps the new style: it has no run index to report a change for.
  if (!paragraph || !paragraph->IsInTree()) return;
  int32_t index = paragraph->GetRunIndex(this);
  if (index < 0) return;
  using A = DocumentModelChangeAction;
  PieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
       A::ResetCaretInputPositionFormatting, A::SplitRunByCharset},
      index, index);
}

// Replaces the whole set, so the target ends without ProcessLayoutDependentText even if it had
// that flag before.
void TextRunBase::CopyRowProcessingFlags(const TextRunBase& run) {
  RowProcessingFlags flags = run.GetRowProcessingFlags();
  flags.Exclude(RowProcessingFlag::ProcessLayoutDependentText);
  SetRowProcessingFlags(flags);
}

void TextRunBase::ResetMergedCharacterFormattingIndex() {
  // -1 means no merged formatting is cached. The flags are cleared with it, as
  // InheritStyleAndFormattingFromCore also copies the two together.
  merged_character_formatting_cache_index_ = -1;
  row_processing_flags_ = {};
}

void TextRunBase::ResetCachedFormatting() {
  ResetFontCacheIndex();
  ResetMergedCharacterFormattingIndex();
}

// A reset of type Paragraph leaves the run's caches alone.
void TextRunBase::ResetCachedIndices(ResetFormattingCacheType type) {
  if (type != ResetFormattingCacheType::Paragraph) ResetCachedFormatting();
}

std::u16string TextRunBase::GetTextFast(const ChunkedStringBuilder& buffer) const {
  return buffer.ToString(StartIndex(), Length());
}

// Both ends are inclusive and relative to the run: with start index 10, from 2 to 4 reads 3
// characters at 12.
std::u16string TextRunBase::GetText(const ChunkedStringBuilder& buffer, int32_t from,
                                    int32_t to) const {
  return buffer.ToString(StartIndex() + from, to - from + 1);
}

std::u16string TextRunBase::GetNonEmptyText(const ChunkedStringBuilder& buffer) const {
  return buffer.ToString(StartIndex(), Length());
}

std::u16string TextRunBase::Text() const { return GetTextFast(PieceTable()->TextBuffer()); }

// Sets the fields directly, without resetting caches or reporting a change. The font cache index
// is not taken over.
void TextRunBase::InheritStyleAndFormattingFromCore(const TextRunBase& run, bool) {
  character_style_index_ = run.character_style_index_;
  merged_character_formatting_cache_index_ = run.merged_character_formatting_cache_index_;
  CopyRowProcessingFlags(run);
}

int32_t TextRunBase::GetRunIndex() const {
  const SimpleParagraph* paragraph = Paragraph();
  int32_t index = paragraph && paragraph->IsInTree() ? paragraph->GetRunIndex(this) : -1;
  if (index >= 0) return index;
  // Searches the story's whole run list when the paragraph cannot supply the index; a run found in
  // neither place is an error.
  index = PieceTable() ? PieceTable()->Runs().IndexOf(this) : -1;
  if (index < 0) ThrowInternalException();
  return index;
}

int32_t TextRunBase::CalculateFontIndex() { ThrowNotImplementedException(u"CalculateFontIndex"); }

// Runs join only when they touch in the buffer, within one paragraph and with one character style:
// a run at 5 of length 3 needs the next to start at 8. A null argument throws, while a run of
// another kind gives false.
bool TextRun::CanJoinWith(const TextRunBase* nextRun) const {
  if (!nextRun) ThrowArgumentExceptionForObjectValue(u"nextRun", nullptr);
  const auto* next = dynamic_cast<const TextRun*>(nextRun);
  if (!next || next->IsFieldMarkRun()) return false;
  return next->Paragraph() == Paragraph() && StartIndex() + Length() == next->StartIndex() &&
         next->CharacterStyleIndex() == CharacterStyleIndex();
}

// The new run gets a position only; style and formatting are left for the caller to pass on.
std::unique_ptr<TextRunBase> TextRun::CreateRun(SimpleParagraph* paragraph, int32_t startIndex,
                                                int32_t length) const {
  return std::make_unique<TextRun>(paragraph, startIndex, length);
}

// Keeps the start index, so the new run stands for the same character of the buffer.
std::unique_ptr<ParagraphRun> SectionRun::CreateParagraphRun() const {
  auto run = std::make_unique<ParagraphRun>(Paragraph(), StartIndex());
  run->InheritStyleAndFormattingFromCore(*this, false);
  return run;
}

}  // namespace qw
