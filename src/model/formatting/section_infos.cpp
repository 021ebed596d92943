/*
 * Holds the hashes of the section records and the few rules that go beyond storing values. Equal
 * records must hash equally, so a hash may use only fields that operator== compares.
 */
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
  return HashFields(bottom, footer_offset, gutter, gutter_alignment, header_offset, left, right,
                    top);
}

size_t PageInfo::Hash() const { return HashFields(height, landscape, paper_kind, width); }

// Missing sizes are filled in before paper_kind is overwritten, because they come from the old
// kind. The kind is then looked up in portrait and in twips: a landscape Letter page without a
// size becomes 15840 by 12240, is turned to 12240 by 15840 and stays Letter.
void PageInfo::ValidatePaperKind(const DocumentModelUnitConverter& unit_converter) {
  const Size paper = PaperSizeCalculator::CalculatePaperSize(paper_kind);
  if (width <= 0) width = unit_converter.TwipsToModelUnits(landscape ? paper.cy : paper.cx);
  if (height <= 0) height = unit_converter.TwipsToModelUnits(landscape ? paper.cx : paper.cy);
  const Size portrait = landscape ? Size{height, width} : Size{width, height};
  paper_kind = PaperSizeCalculator::CalculatePaperKind(
      unit_converter.ModelUnitsToTwips(portrait), RichEditPaperKind::Custom, kPaperKindTolerance,
      RichEditPaperKind::Letter);
}

size_t GeneralSectionInfo::Hash() const {
  return HashFields(different_first_page, first_page_paper_source,
                    only_allow_editing_of_form_fields, other_page_paper_source, start_type,
                    text_direction, vertical_text_alignment);
}

size_t PageNumberingInfo::Hash() const {
  return HashFields(chapter_separator, chapter_header_style, numbering_format, first_page_number,
                    continue_numbering_);
}

// Only -1 is replaced: a starting number of 5 survives the switch. Switching continuation on again
// leaves the number as it is.
void PageNumberingInfo::SetContinueNumbering(bool v) {
  if (continue_numbering_ == v) return;
  continue_numbering_ = v;
  if (!v && first_page_number == -1) first_page_number = 1;
}

size_t ColumnInfo::Hash() const { return HashFields(width, space); }

size_t ColumnsInfo::Hash() const {
  size_t hash = HashFields(column_count, draw_vertical_separator, equal_width_columns, space);
  for (const ColumnInfo& column : columns) hash = HashCombine(hash, column.Hash());
  return hash;
}

// The pointers lead into `columns` and dangle once that list reallocates or the record is
// destroyed.
ColumnInfoView ColumnsInfo::ColumnsView() const {
  ColumnInfoView view;
  view.reserve(columns.size());
  for (const ColumnInfo& column : columns) view.push_back(&column);
  return view;
}

// With equal widths off, three listed columns give 3 whatever column_count says, and an empty list
// gives 1.
int32_t ColumnsInfo::GetActualColumnsCount() const {
  const int32_t count = equal_width_columns ? column_count : static_cast<int32_t>(columns.size());
  return std::max(count, 1);
}

size_t LineNumberingInfo::Hash() const {
  return HashFields(distance, numbering_restart_type, starting_line_number, step);
}

size_t FootNoteInfo::Hash() const {
  return HashFields(position, numbering_format, numbering_restart_type, starting_number,
                    custom_mark);
}

}  // namespace qw
