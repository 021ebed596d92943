#include "model/formatting/document_cache.h"

#include "model/core/unit_converters.h"

namespace qw {

DocumentCache::DocumentCache() = default;

void DocumentCache::Initialize(CustomDocumentModel& model) {
  CustomDocumentModel* document_model = &model;
  CustomPieceTable* main_piece_table = model.MainPieceTable();
  const DocumentModelUnitConverter& unit_converter = model.UnitConverter();
  const int32_t ten_points = unit_converter.PointsToModelUnits(10);
  document_info_ = std::make_unique<qw::DocumentInfoCache>(unit_converter.TwipsToModelUnits(720));
  merged_character_info_ = std::make_unique<qw::CharacterFormattingInfoCache>();
  character_info_ = std::make_unique<qw::CharacterFormattingInfoCache>();
  character_formatting_ = std::make_unique<qw::CharacterFormattingCache>(
      document_model, main_piece_table, character_info_->DefaultItem());
  paragraph_info_ = std::make_unique<qw::ParagraphFormattingInfoCache>(ten_points);
  frame_formatting_ =
      std::make_unique<qw::ParagraphFrameFormattingCache>(document_model, main_piece_table);
  merged_paragraph_info_ = std::make_unique<qw::ParagraphFormattingInfoCache>(ten_points);
  paragraph_formatting_ = std::make_unique<qw::ParagraphFormattingCache>(
      document_model, main_piece_table, paragraph_info_->DefaultItem());
  inline_picture_info_ = std::make_unique<qw::InlinePictureInfoCache>();
  inline_custom_object_info_ = std::make_unique<qw::InlineCustomObjectInfoCache>();
  unit_info_ = std::make_unique<WidthUnitInfoCache>();
  border_info_ = std::make_unique<qw::BorderInfoCache>();
  height_unit_info_ = std::make_unique<qw::HeightUnitInfoCache>();
  tab_info_ = std::make_unique<qw::TabFormattingInfoCache>();
  frame_info_ = std::make_unique<qw::ParagraphFrameFormattingInfoCache>();
  merged_frame_info_ = std::make_unique<qw::ParagraphFrameFormattingInfoCache>();
  list_level_info_ = std::make_unique<qw::ListLevelInfoCache>();
  section_info_ = std::make_unique<SectionInfoCaches>(unit_converter);
  protection_info_ = std::make_unique<qw::DocumentProtectionInfoCache>();
  range_permission_info_ = std::make_unique<qw::RangePermissionInfoCache>();
  table_info_ = std::make_unique<TableInfoCaches>();
  text_box_info_ = std::make_unique<qw::TextBoxInfoCache>(unit_converter);
  text_box_formatting_ = std::make_unique<qw::TextBoxFormattingCache>(
      document_model, main_piece_table, unit_converter);
  shape_info_ = std::make_unique<qw::ShapeInfoCache>();
  shape_formatting_ = std::make_unique<qw::ShapeFormattingCache>(document_model, main_piece_table);
  floating_info_ = std::make_unique<qw::FloatingObjectInfoCache>();
  floating_formatting_ =
      std::make_unique<qw::FloatingObjectFormattingCache>(document_model, main_piece_table);
}

DocumentCache::~DocumentCache() = default;

}  // namespace qw
