// Every formatting cache of one document. The model makes it when it is created and frees it
// with itself; a clear takes every cache back to its default records. Between clears items are
// never removed, so an index stays valid. Creation order matters: the formatting caches build
// their default records from the value caches made before them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/custom_document_model.h"

#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/table_info_caches.h"
#include "model/formatting/text_box_properties.h"
#include "model/formatting/value_caches.h"

namespace qw {

class DocumentCache : public CustomDocumentCache {
 public:
  DocumentCache();
  ~DocumentCache() override;
  // Needs the model's main story and unit converter.
  void Initialize(CustomDocumentModel& document_model) override;
  // The default records depend only on the model, its main story and its unit converter, which
  // live as long as the model, and on whether plain text paragraph settings are on (a plain text
  // load clears the model with them): while all of these are as Initialize found them, each
  // cache keeps its default records and drops the rest.
  bool ResetToInitialState(CustomDocumentModel& document_model) override;
  DocumentCache(const DocumentCache&) = delete;
  DocumentCache& operator=(const DocumentCache&) = delete;

  qw::DocumentInfoCache& DocumentInfoCache() { return *document_info_; }
  qw::CharacterFormattingInfoCache& MergedCharacterFormattingInfoCache() {
    return *merged_character_info_;
  }
  qw::CharacterFormattingInfoCache& CharacterFormattingInfoCache() { return *character_info_; }
  qw::CharacterFormattingCache& CharacterFormattingCache() { return *character_formatting_; }
  qw::ParagraphFormattingInfoCache& ParagraphFormattingInfoCache() { return *paragraph_info_; }
  qw::ParagraphFrameFormattingCache& ParagraphFrameFormattingCache() { return *frame_formatting_; }
  qw::ParagraphFormattingInfoCache& MergedParagraphFormattingInfoCache() {
    return *merged_paragraph_info_;
  }
  qw::ParagraphFormattingCache& ParagraphFormattingCache() { return *paragraph_formatting_; }
  qw::InlinePictureInfoCache& InlinePictureInfoCache() { return *inline_picture_info_; }
  qw::InlineCustomObjectInfoCache& InlineCustomObjectInfoCache() {
    return *inline_custom_object_info_;
  }
  WidthUnitInfoCache& UnitInfoCache() { return *unit_info_; }
  qw::BorderInfoCache& BorderInfoCache() { return *border_info_; }
  qw::HeightUnitInfoCache& HeightUnitInfoCache() { return *height_unit_info_; }
  qw::TabFormattingInfoCache& TabFormattingInfoCache() { return *tab_info_; }
  qw::ParagraphFrameFormattingInfoCache& ParagraphFrameFormattingInfoCache() {
    return *frame_info_;
  }
  qw::ParagraphFrameFormattingInfoCache& MergedParagraphFrameFormattingInfoCache() {
    return *merged_frame_info_;
  }
  qw::ListLevelInfoCache& ListLevelInfoCache() { return *list_level_info_; }
  // Margins, page, general settings, page numbering, columns, line numbering and notes.
  SectionInfoCaches& SectionCaches() { return *section_info_; }
  qw::DocumentProtectionInfoCache& DocumentProtectionInfoCache() { return *protection_info_; }
  qw::RangePermissionInfoCache& RangePermissionInfoCache() { return *range_permission_info_; }
  qw::TableFloatingPositionInfoCache& TableFloatingPositionInfoCache() {
    return table_info_->TableFloatingPositionInfoCache();
  }
  qw::TableGeneralSettingsInfoCache& TableGeneralSettingsInfoCache() {
    return table_info_->TableGeneralSettingsInfoCache();
  }
  qw::TablePropertiesOptionsCache& TablePropertiesOptionsCache() {
    return table_info_->TablePropertiesOptionsCache();
  }
  qw::TableRowPropertiesOptionsCache& TableRowPropertiesOptionsCache() {
    return table_info_->TableRowPropertiesOptionsCache();
  }
  qw::TableRowGeneralSettingsInfoCache& TableRowGeneralSettingsInfoCache() {
    return table_info_->TableRowGeneralSettingsInfoCache();
  }
  qw::TableCellPropertiesOptionsCache& TableCellPropertiesOptionsCache() {
    return table_info_->TableCellPropertiesOptionsCache();
  }
  qw::TableCellGeneralSettingsInfoCache& TableCellGeneralSettingsInfoCache() {
    return table_info_->TableCellGeneralSettingsInfoCache();
  }
  qw::FloatingObjectInfoCache& FloatingObjectInfoCache() { return *floating_info_; }
  qw::FloatingObjectFormattingCache& FloatingObjectFormattingCache() {
    return *floating_formatting_;
  }
  qw::ShapeInfoCache& ShapeInfoCache() { return *shape_info_; }
  qw::ShapeFormattingCache& ShapeFormattingCache() { return *shape_formatting_; }
  qw::TextBoxInfoCache& TextBoxInfoCache() { return *text_box_info_; }
  qw::TextBoxFormattingCache& TextBoxFormattingCache() { return *text_box_formatting_; }

 private:
  // Calls `visit` on every cache, always in the same order.
  template <typename Visit>
  void VisitCaches(Visit&& visit);

  // What Initialize used, and how many records each cache held when it ended (in visiting order).
  const CustomDocumentModel* initialized_for_ = nullptr;
  const CustomPieceTable* initial_main_piece_table_ = nullptr;
  const DocumentModelUnitConverter* initial_unit_converter_ = nullptr;
  bool initial_plain_text_paragraphs_ = false;
  std::vector<int32_t> initial_counts_;

  std::unique_ptr<qw::DocumentInfoCache> document_info_;
  std::unique_ptr<qw::CharacterFormattingInfoCache> merged_character_info_;
  std::unique_ptr<qw::CharacterFormattingInfoCache> character_info_;
  std::unique_ptr<qw::CharacterFormattingCache> character_formatting_;
  std::unique_ptr<qw::ParagraphFormattingInfoCache> paragraph_info_;
  std::unique_ptr<qw::ParagraphFrameFormattingCache> frame_formatting_;
  std::unique_ptr<qw::ParagraphFormattingInfoCache> merged_paragraph_info_;
  std::unique_ptr<qw::ParagraphFormattingCache> paragraph_formatting_;
  std::unique_ptr<qw::InlinePictureInfoCache> inline_picture_info_;
  std::unique_ptr<qw::InlineCustomObjectInfoCache> inline_custom_object_info_;
  std::unique_ptr<WidthUnitInfoCache> unit_info_;
  std::unique_ptr<qw::BorderInfoCache> border_info_;
  std::unique_ptr<qw::HeightUnitInfoCache> height_unit_info_;
  std::unique_ptr<qw::TabFormattingInfoCache> tab_info_;
  std::unique_ptr<qw::ParagraphFrameFormattingInfoCache> frame_info_;
  std::unique_ptr<qw::ParagraphFrameFormattingInfoCache> merged_frame_info_;
  std::unique_ptr<qw::ListLevelInfoCache> list_level_info_;
  std::unique_ptr<SectionInfoCaches> section_info_;
  std::unique_ptr<qw::DocumentProtectionInfoCache> protection_info_;
  std::unique_ptr<qw::RangePermissionInfoCache> range_permission_info_;
  std::unique_ptr<TableInfoCaches> table_info_;
  std::unique_ptr<qw::TextBoxInfoCache> text_box_info_;
  std::unique_ptr<qw::TextBoxFormattingCache> text_box_formatting_;
  std::unique_ptr<qw::ShapeInfoCache> shape_info_;
  std::unique_ptr<qw::ShapeFormattingCache> shape_formatting_;
  std::unique_ptr<qw::FloatingObjectInfoCache> floating_info_;
  std::unique_ptr<qw::FloatingObjectFormattingCache> floating_formatting_;
};

}  // namespace qw
