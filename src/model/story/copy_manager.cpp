#include "model/story/copy_manager.h"

#include <cmath>

#include "model/formatting/document_cache.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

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
  DocumentModelPosition& pos = TargetPosition();
  pos.SetParagraphIndex(pos.ParagraphIndex() + 1);
  OnTargetRunInserted(source_run, target_run);
  if (FormattingCopyOptionsValue() == FormattingCopyOptions::KeepSourceFormatting)
    CopyParagraphFormatting(source, target);
}

void SimpleDocumentModelCopyManager::CopyCharacterFormatting(const TextRunBase& source_run,
                                                             TextRunBase& target_run) {
  const RunCharacterFormatting key{source_run.CharacterStyleIndex(),
                                   source_run.CharacterPropertiesIndex()};
  CharacterProperties& target = target_run.CharacterProperties();
  auto hit = character_formatting_cache_.find(key);
  if (hit != character_formatting_cache_.end()) {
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
  if (from.FontName() != to.FontName()) target.SetFontName(from.FontName());
  if (from.DoubleFontSize() != to.DoubleFontSize()) target.SetDoubleFontSize(from.DoubleFontSize());
  if (from.FontBold() != to.FontBold()) target.SetFontBold(from.FontBold());
  if (from.FontItalic() != to.FontItalic()) target.SetFontItalic(from.FontItalic());
  if (from.FontStrikeoutType() != to.FontStrikeoutType())
    target.SetFontStrikeoutType(from.FontStrikeoutType());
  if (from.FontUnderlineType() != to.FontUnderlineType())
    target.SetFontUnderlineType(from.FontUnderlineType());
  if (from.AllCaps() != to.AllCaps()) target.SetAllCaps(from.AllCaps());
  if (from.UnderlineWordsOnly() != to.UnderlineWordsOnly())
    target.SetUnderlineWordsOnly(from.UnderlineWordsOnly());
  if (from.StrikeoutWordsOnly() != to.StrikeoutWordsOnly())
    target.SetStrikeoutWordsOnly(from.StrikeoutWordsOnly());
  if (from.ForeColor() != to.ForeColor()) target.SetForeColor(from.ForeColor());
  if (from.BackColor() != to.BackColor()) target.SetBackColor(from.BackColor());
  if (from.UnderlineColor() != to.UnderlineColor()) target.SetUnderlineColor(from.UnderlineColor());
  if (from.StrikeoutColor() != to.StrikeoutColor()) target.SetStrikeoutColor(from.StrikeoutColor());
  if (from.Script() != to.Script()) target.SetScript(from.Script());
  if (from.Hidden() != to.Hidden()) target.SetHidden(from.Hidden());
  target.EndUpdate();
  character_formatting_cache_[key] = {target_run.CharacterStyleIndex(), target.Index()};
}

void SimpleDocumentModelCopyManager::CopyParagraphFormatting(const SimpleParagraph& source,
                                                             SimpleParagraph& target) {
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
  if (from.Alignment() != to.Alignment()) properties.SetAlignment(from.Alignment());
  if (from.LeftIndent() != to.LeftIndent()) properties.SetLeftIndent(from.LeftIndent());
  if (from.RightIndent() != to.RightIndent()) properties.SetRightIndent(from.RightIndent());
  if (from.SpacingBefore() != to.SpacingBefore()) properties.SetSpacingBefore(from.SpacingBefore());
  if (from.SpacingAfter() != to.SpacingAfter()) properties.SetSpacingAfter(from.SpacingAfter());
  if (from.LineSpacingType() != to.LineSpacingType())
    properties.SetLineSpacingType(from.LineSpacingType());
  // Compared as floating point: a NaN on either side counts as different.
  if (!(from.LineSpacing() == to.LineSpacing()) && !std::isnan(from.LineSpacing()))
    properties.SetLineSpacing(from.LineSpacing());
  if (from.FirstLineIndentType() != to.FirstLineIndentType())
    properties.SetFirstLineIndentType(from.FirstLineIndentType());
  if (from.FirstLineIndent() != to.FirstLineIndent())
    properties.SetFirstLineIndent(from.FirstLineIndent());
  if (from.SuppressHyphenation() != to.SuppressHyphenation())
    properties.SetSuppressHyphenation(from.SuppressHyphenation());
  if (from.SuppressLineNumbers() != to.SuppressLineNumbers())
    properties.SetSuppressLineNumbers(from.SuppressLineNumbers());
  if (from.ContextualSpacing() != to.ContextualSpacing())
    properties.SetContextualSpacing(from.ContextualSpacing());
  if (from.PageBreakBefore() != to.PageBreakBefore())
    properties.SetPageBreakBefore(from.PageBreakBefore());
  if (from.BeforeAutoSpacing() != to.BeforeAutoSpacing())
    properties.SetBeforeAutoSpacing(from.BeforeAutoSpacing());
  if (from.AfterAutoSpacing() != to.AfterAutoSpacing())
    properties.SetAfterAutoSpacing(from.AfterAutoSpacing());
  if (from.KeepWithNext() != to.KeepWithNext()) properties.SetKeepWithNext(from.KeepWithNext());
  if (from.KeepLinesTogether() != to.KeepLinesTogether())
    properties.SetKeepLinesTogether(from.KeepLinesTogether());
  if (from.WidowOrphanControl() != to.WidowOrphanControl())
    properties.SetWidowOrphanControl(from.WidowOrphanControl());
  if (from.OutlineLevel() != to.OutlineLevel()) properties.SetOutlineLevel(from.OutlineLevel());
  if (from.BackColor() != to.BackColor()) properties.SetBackColor(from.BackColor());
  properties.EndUpdate();
  paragraph_formatting_cache_[key] = {target.ParagraphStyleIndex(), properties.Index()};
}

}  // namespace qw
