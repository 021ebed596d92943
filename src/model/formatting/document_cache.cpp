#include "model/formatting/document_cache.h"

#include "model/core/unit_converters.h"
#include "model/formatting/paragraph_formatting_info.h"

namespace qw {

DocumentCache::DocumentCache() = default;

template <typename Visit>
void DocumentCache::VisitCaches(Visit&& visit) {
  visit(*document_info_);
  visit(*merged_character_info_);
  visit(*character_info_);
  visit(*character_formatting_);
  visit(*paragraph_info_);
  visit(*frame_formatting_);
  visit(*merged_paragraph_info_);
  visit(*paragraph_formatting_);
  visit(*inline_picture_info_);
  visit(*inline_custom_object_info_);
  visit(*unit_info_);
  visit(*border_info_);
  visit(*height_unit_info_);
  visit(*tab_info_);
  visit(*frame_info_);
  visit(*merged_frame_info_);
  visit(*list_level_info_);
  visit(section_info_->MarginsInfoCache());
  visit(section_info_->PageInfoCache());
  visit(section_info_->GeneralSectionInfoCache());
  visit(section_info_->PageNumberingInfoCache());
  visit(section_info_->ColumnsInfoCache());
  visit(section_info_->LineNumberingInfoCache());
  visit(section_info_->FootNoteInfoCache());
  visit(*protection_info_);
  visit(*range_permission_info_);
  visit(table_info_->TableFloatingPositionInfoCache());
  visit(table_info_->TableGeneralSettingsInfoCache());
  visit(table_info_->TablePropertiesOptionsCache());
  visit(table_info_->TableRowPropertiesOptionsCache());
  visit(table_info_->TableRowGeneralSettingsInfoCache());
  visit(table_info_->TableCellPropertiesOptionsCache());
  visit(table_info_->TableCellGeneralSettingsInfoCache());
  visit(*text_box_info_);
  visit(*text_box_formatting_);
  visit(*shape_info_);
  visit(*shape_formatting_);
  visit(*floating_info_);
  visit(*floating_formatting_);
}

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
  initialized_for_ = document_model;
  initial_main_piece_table_ = main_piece_table;
  initial_unit_converter_ = &unit_converter;
  initial_plain_text_paragraphs_ = ParagraphFormattingInfo::PlainTextParagraphSettings();
  initial_counts_.clear();
  VisitCaches([this](const auto& cache) { initial_counts_.push_back(cache.Count()); });
}

bool DocumentCache::ResetToInitialState(CustomDocumentModel& model) {
  if (initialized_for_ != &model || initial_main_piece_table_ != model.MainPieceTable() ||
      initial_unit_converter_ != &model.UnitConverter() ||
      initial_plain_text_paragraphs_ != ParagraphFormattingInfo::PlainTextParagraphSettings())
    return false;
  size_t next = 0;
  VisitCaches([this, &next](auto& cache) { cache.KeepFirstItems(initial_counts_[next++]); });
  return true;
}

DocumentCache::~DocumentCache() = default;

}  // namespace qw
