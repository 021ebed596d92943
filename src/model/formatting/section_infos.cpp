#include "model/formatting/section_infos.h"

#include <algorithm>

#include "model/core/paper_size_calculator.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

// Tolerance of the paper-kind check: one sixth of an inch.
constexpr int32_t kPaperKindTolerance = 240;

}  // namespace

size_t MarginsInfo::Hash() const {
  return HashFields(bottom_, footer_offset_, gutter_, gutter_alignment_, header_offset_, left_,
                    right_, top_);
}

size_t PageInfo::Hash() const { return HashFields(height_, landscape_, paper_kind_, width_); }

void PageInfo::ValidatePaperKind(const DocumentModelUnitConverter& unit_converter) {
  const Size paper = PaperSizeCalculator::CalculatePaperSize(paper_kind_);
  if (width_ <= 0) width_ = unit_converter.TwipsToModelUnits(landscape_ ? paper.cy : paper.cx);
  if (height_ <= 0) height_ = unit_converter.TwipsToModelUnits(landscape_ ? paper.cx : paper.cy);
  const Size portrait = landscape_ ? Size{height_, width_} : Size{width_, height_};
  paper_kind_ = PaperSizeCalculator::CalculatePaperKind(
      unit_converter.ModelUnitsToTwips(portrait), RichEditPaperKind::Custom, kPaperKindTolerance,
      RichEditPaperKind::Letter);
}

size_t GeneralSectionInfo::Hash() const {
  return HashFields(different_first_page_, first_page_paper_source_,
                    only_allow_editing_of_form_fields_, other_page_paper_source_, start_type_,
                    text_direction_, vertical_text_alignment_);
}

size_t PageNumberingInfo::Hash() const {
  return HashFields(chapter_separator_, chapter_header_style_, numbering_format_,
                    first_page_number_, continue_numbering_);
}

void PageNumberingInfo::SetContinueNumbering(bool v) {
  if (continue_numbering_ == v) return;
  continue_numbering_ = v;
  if (!v && first_page_number_ == -1) first_page_number_ = 1;
}

size_t ColumnInfo::Hash() const { return HashFields(width_, space_); }

size_t ColumnsInfo::Hash() const {
  size_t hash = HashFields(column_count_, draw_vertical_separator_, equal_width_columns_, space_);
  for (const ColumnInfo& column : columns_) hash = HashCombine(hash, column.Hash());
  return hash;
}

ColumnInfoView ColumnsInfo::ColumnsView() const {
  ColumnInfoView view;
  view.reserve(columns_.size());
  for (const ColumnInfo& column : columns_) view.push_back(&column);
  return view;
}

int32_t ColumnsInfo::GetActualColumnsCount() const {
  const int32_t count =
      equal_width_columns_ ? column_count_ : static_cast<int32_t>(columns_.size());
  return std::max(count, 1);
}

size_t LineNumberingInfo::Hash() const {
  return HashFields(distance_, numbering_restart_type_, starting_line_number_, step_);
}

size_t FootNoteInfo::Hash() const {
  return HashFields(position_, numbering_format_, numbering_restart_type_, starting_number_,
                    custom_mark_);
}

}  // namespace qw
