/*
 * Keeps a target position in step with content copied from one story to another, and carries
 * formatting over when the source look is kept. The caller inserts a run or paragraph into the
 * target first, then reports it here with its source. Each report moves the shared position before
 * formatting is copied. Both formatting copies look first in a map from source indexes to target
 * indexes, which lives as long as the manager, and compare values only on a miss.
 */
#include "model/story/copy_manager.h"

#include <cmath>

#include "model/formatting/document_cache.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

// Copying starts at the target's paragraph 0 unless the caller moves TargetPosition() first.
CustomDocumentModelCopyManager::CustomDocumentModelCopyManager(
    SimplePieceTable* source_piece_table, SimplePieceTable* target_piece_table,
    ParagraphNumerationCopyOptions paragraph_numeration_copy_options,
    FormattingCopyOptions formatting_copy_options)
    : source_piece_table_(source_piece_table),
      target_piece_table_(target_piece_table),
      paragraph_numeration_copy_options_(paragraph_numeration_copy_options),
      formatting_copy_options_(formatting_copy_options),
      target_position_(DocumentModelPosition::FromParagraphStart(target_piece_table, 0)) {}

SimpleDocumentModel* CustomDocumentModelCopyManager::SourceModel() const {
  return source_piece_table_->DocumentModel();
}

SimpleDocumentModel* CustomDocumentModelCopyManager::TargetModel() const {
  return target_piece_table_->DocumentModel();
}

void SimpleDocumentModelCopyManager::OnTargetRunInserted(const TextRunBase& source_run,
                                                         TextRunBase& target_run) {
  // Held by reference, so the setters change the manager's own position. A run of length 5 copied
  // at log position 10 as run 3 leaves log position 15 and run index 4, whatever the formatting
  // option.
  DocumentModelPosition& pos = TargetPosition();
  const int32_t length = source_run.Length();
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() + length);
  pos.SetLogPosition(pos.LogPosition() + length);
  pos.SetRunIndex(pos.RunIndex() + 1);
  if (FormattingCopyOptionsValue() == FormattingCopyOptions::KeepSourceFormatting)
    CopyCharacterFormatting(source_run, target_run);
}

void SimpleDocumentModelCopyManager::OnTargetParagraphInserted(const SimpleParagraph& source,
                                                               SimpleParagraph& target,
                                                               const TextRunBase& source_run,
                                                               TextRunBase& target_run) {
  // The mark is a run as well, so OnTargetRunInserted adds its length and run index and copies its
  // character formatting; just the paragraph index is advanced here.
  DocumentModelPosition& pos = TargetPosition();
  pos.SetParagraphIndex(pos.ParagraphIndex() + 1);
  OnTargetRunInserted(source_run, target_run);
  if (FormattingCopyOptionsValue() == FormattingCopyOptions::KeepSourceFormatting)
    CopyParagraphFormatting(source, target);
}

void SimpleDocumentModelCopyManager::CopyCharacterFormatting(const TextRunBase& source_run,
                                                             TextRunBase& target_run) {
  // The key holds indexes of the source model, the value found under it indexes of the target
  // model; the two must not be mixed.
  const RunCharacterFormatting key{source_run.CharacterStyleIndex(),
                                   source_run.CharacterPropertiesIndex()};
  CharacterProperties& target = target_run.CharacterProperties();
  auto hit = character_formatting_cache_.find(key);
  if (hit != character_formatting_cache_.end()) {
    // The cached properties were worked out against the cached style, so the run needs both to
    // show the same look.
    target_run.SetCharacterStyleIndex(hit->second.character_style_index);
    target.CopyFrom(TargetModel()->Cache().CharacterFormattingCache().GetItem(
        hit->second.character_properties_index));
    return;
  }
  // The effective values, so the target shows the source's look over its own style. NoProof is
  // a property of the text's language, not of its look, and is not carried.
  const CharacterFormattingInfo& from = source_run.MergedCharacterFormatting();
  const CharacterFormattingInfo& to = target_run.MergedCharacterFormatting();
  target.BeginUpdate();
  namespace c = character_value;
  CharacterProperties::SetDifferingValues(
      target, to, from, c::kFontName, c::kDoubleFontSize, c::kFontBold, c::kFontItalic,
      c::kFontStrikeoutType, c::kFontUnderlineType, c::kAllCaps, c::kUnderlineWordsOnly,
      c::kStrikeoutWordsOnly, c::kForeColor, c::kBackColor, c::kUnderlineColor, c::kStrikeoutColor,
      c::kScript, c::kHidden);
  target.EndUpdate();
  // Stored after EndUpdate, when the target's properties are complete; a later run with the same
  // source pair then skips the comparison.
  character_formatting_cache_[key] = {target_run.CharacterStyleIndex(), target.Index()};
}

void SimpleDocumentModelCopyManager::CopyParagraphFormatting(const SimpleParagraph& source,
                                                             SimpleParagraph& target) {
  // Own list index and level take part in the key, so paragraphs alike in style and properties but
  // in different lists get separate entries. The value holds no list data, and this method sets
  // none on the target.
  const RunParagraphFormattingKey key{
      source.ParagraphStyleIndex(), source.ParagraphPropertiesIndex(),
      source.GetOwnNumberingListIndex(), source.GetOwnListLevelIndex()};
  ParagraphProperties& properties = target.ParagraphProperties();
  auto hit = paragraph_formatting_cache_.find(key);
  if (hit != paragraph_formatting_cache_.end()) {
    target.SetParagraphStyleIndexCore(hit->second.paragraph_style_index);
    properties.CopyFrom(TargetModel()->Cache().ParagraphFormattingCache().GetItem(
        hit->second.paragraph_properties_index));
    return;
  }
  const ParagraphFormattingInfo& from = source.MergedParagraphFormatting();
  const ParagraphFormattingInfo& to = target.MergedParagraphFormatting();
  properties.BeginUpdate();
  namespace v = paragraph_value;
  // Line spacing is left out of both value lists because it needs a NaN test of its own: a source
  // of 1.5 over a target NaN is written, while a source NaN leaves the target's value alone.
  ParagraphProperties::SetDifferingValues(properties, to, from, v::kAlignment, v::kLeftIndent,
                                          v::kRightIndent, v::kSpacingBefore, v::kSpacingAfter,
                                          v::kLineSpacingType);
  // Compared as floating point: a NaN on either side counts as different.
  if (!(from.line_spacing == to.line_spacing) && !std::isnan(from.line_spacing))
    properties.SetLineSpacing(from.line_spacing);
  ParagraphProperties::SetDifferingValues(
      properties, to, from, v::kFirstLineIndentType, v::kFirstLineIndent, v::kSuppressHyphenation,
      v::kSuppressLineNumbers, v::kContextualSpacing, v::kPageBreakBefore, v::kBeforeAutoSpacing,
      v::kAfterAutoSpacing, v::kKeepWithNext, v::kKeepLinesTogether, v::kWidowOrphanControl,
      v::kOutlineLevel, v::kBackColor, v::kRightToLeft);
  properties.EndUpdate();
  paragraph_formatting_cache_[key] = {target.ParagraphStyleIndex(), properties.Index()};
}

}  // namespace qw
