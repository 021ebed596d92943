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
  if (from.font_name != to.font_name) target.SetFontName(from.font_name);
  if (from.double_font_size != to.double_font_size) target.SetDoubleFontSize(from.double_font_size);
  if (from.font_bold != to.font_bold) target.SetFontBold(from.font_bold);
  if (from.font_italic != to.font_italic) target.SetFontItalic(from.font_italic);
  if (from.font_strikeout_type != to.font_strikeout_type)
    target.SetFontStrikeoutType(from.font_strikeout_type);
  if (from.font_underline_type != to.font_underline_type)
    target.SetFontUnderlineType(from.font_underline_type);
  if (from.all_caps != to.all_caps) target.SetAllCaps(from.all_caps);
  if (from.underline_words_only != to.underline_words_only)
    target.SetUnderlineWordsOnly(from.underline_words_only);
  if (from.strikeout_words_only != to.strikeout_words_only)
    target.SetStrikeoutWordsOnly(from.strikeout_words_only);
  if (from.fore_color != to.fore_color) target.SetForeColor(from.fore_color);
  if (from.back_color != to.back_color) target.SetBackColor(from.back_color);
  if (from.underline_color != to.underline_color) target.SetUnderlineColor(from.underline_color);
  if (from.strikeout_color != to.strikeout_color) target.SetStrikeoutColor(from.strikeout_color);
  if (from.script != to.script) target.SetScript(from.script);
  if (from.hidden != to.hidden) target.SetHidden(from.hidden);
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
  if (from.alignment != to.alignment) properties.SetAlignment(from.alignment);
  if (from.left_indent != to.left_indent) properties.SetLeftIndent(from.left_indent);
  if (from.right_indent != to.right_indent) properties.SetRightIndent(from.right_indent);
  if (from.spacing_before != to.spacing_before) properties.SetSpacingBefore(from.spacing_before);
  if (from.spacing_after != to.spacing_after) properties.SetSpacingAfter(from.spacing_after);
  if (from.line_spacing_type != to.line_spacing_type)
    properties.SetLineSpacingType(from.line_spacing_type);
  // Compared as floating point: a NaN on either side counts as different.
  if (!(from.line_spacing == to.line_spacing) && !std::isnan(from.line_spacing))
    properties.SetLineSpacing(from.line_spacing);
  if (from.first_line_indent_type != to.first_line_indent_type)
    properties.SetFirstLineIndentType(from.first_line_indent_type);
  if (from.first_line_indent != to.first_line_indent)
    properties.SetFirstLineIndent(from.first_line_indent);
  if (from.suppress_hyphenation != to.suppress_hyphenation)
    properties.SetSuppressHyphenation(from.suppress_hyphenation);
  if (from.suppress_line_numbers != to.suppress_line_numbers)
    properties.SetSuppressLineNumbers(from.suppress_line_numbers);
  if (from.contextual_spacing != to.contextual_spacing)
    properties.SetContextualSpacing(from.contextual_spacing);
  if (from.page_break_before != to.page_break_before)
    properties.SetPageBreakBefore(from.page_break_before);
  if (from.before_auto_spacing != to.before_auto_spacing)
    properties.SetBeforeAutoSpacing(from.before_auto_spacing);
  if (from.after_auto_spacing != to.after_auto_spacing)
    properties.SetAfterAutoSpacing(from.after_auto_spacing);
  if (from.keep_with_next != to.keep_with_next) properties.SetKeepWithNext(from.keep_with_next);
  if (from.keep_lines_together != to.keep_lines_together)
    properties.SetKeepLinesTogether(from.keep_lines_together);
  if (from.widow_orphan_control != to.widow_orphan_control)
    properties.SetWidowOrphanControl(from.widow_orphan_control);
  if (from.outline_level != to.outline_level) properties.SetOutlineLevel(from.outline_level);
  if (from.back_color != to.back_color) properties.SetBackColor(from.back_color);
  properties.EndUpdate();
  paragraph_formatting_cache_[key] = {target.ParagraphStyleIndex(), properties.Index()};
}

}  // namespace qw
