/*
 * Gives the table width calculation a view of a story's paragraphs as plain box widths and kinds.
 * A paragraph is checked for valid boxes, run through the character formatter when it has none,
 * and then read back; reading never formats by itself. A small wrapper builds the text filter,
 * this view and the widths calculator for one story.
 */
#include "layout/formatter/paragraph_content_boxes.h"

#include <algorithm>
#include <memory>

#include "layout/boxes/row.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"

namespace qw {

bool ParagraphContentBoxes::IsValid(int32_t paragraph_index) const {
  const SimpleParagraphBoxCollection* boxes =
      BoxCollectionOf(*piece_table_.Paragraphs()[paragraph_index]);
  return boxes && boxes->IsValid();
}

void ParagraphContentBoxes::Format(int32_t paragraph_index) {
  Paragraph& paragraph = *piece_table_.Paragraphs()[paragraph_index];
  ParagraphCharacterFormatter formatter(piece_table_, measurer_);
  formatter.Format(
      std::make_unique<ParagraphCharacterIterator>(paragraph, piece_table_, visible_text_filter_));
}

std::span<const ParagraphContentBox> ParagraphContentBoxes::Boxes(int32_t paragraph_index) const {
  boxes_.clear();
  const SimpleParagraphBoxCollection* boxes =
      BoxCollectionOf(*piece_table_.Paragraphs()[paragraph_index]);
  // A paragraph without a box collection reads as an empty span, just like one with no boxes;
  // IsValid is what tells whether Format has to run first.
  if (!boxes) return {};
  for (int32_t i = 0; i < boxes->Count(); ++i) {
    const Box& box = *boxes->GetItem(i);
    boxes_.push_back({.width = box.Bounds().Width(),
                      .is_line_break = box.IsLineBreak(),
                      .is_not_white_space = box.IsNotWhiteSpaceBox()});
  }
  return boxes_;
}

const TableCell* ParagraphContentBoxes::GetCell(int32_t paragraph_index) const {
  // Every cell of a story is a table cell of the model.
  return AsTableCell(piece_table_.Paragraphs()[paragraph_index]->GetCellCore());
}

int64_t ParagraphContentBoxes::HorizontalIndents(int32_t paragraph_index) const {
  const Paragraph& paragraph = *piece_table_.Paragraphs()[paragraph_index];
  // The widest line start counts. With left 300, right 100 and a first line indented by 200 the
  // result is 500 + 100 = 600; hanging by 200 it is max(300, 100) + 100 = 400. A negative right
  // indent counts as 0.
  const int64_t left = paragraph.LeftIndent();
  int64_t first_line = left;
  switch (paragraph.FirstLineIndentType()) {
    case ParagraphFirstLineIndent::Indented:
      first_line += paragraph.FirstLineIndent();
      break;
    case ParagraphFirstLineIndent::Hanging:
      first_line -= paragraph.FirstLineIndent();
      break;
    default:
      break;
  }
  return std::max({left, first_line, int64_t{0}}) + std::max<int64_t>(paragraph.RightIndent(), 0);
}

// Member order matters: boxes_ refers to filter_ and widths_ takes the raw pointer of boxes_, so
// each must be built before its user and outlive it.
MeasuredTableWidths::MeasuredTableWidths(PieceTable& piece_table, BoxMeasurer* measurer,
                                         int32_t percent_base_width)
    : filter_(piece_table),
      boxes_(measurer ? std::make_unique<ParagraphContentBoxes>(piece_table, *measurer, filter_)
                      : nullptr),
      widths_(piece_table.CustomPieceTable::DocumentModel()->ToDocumentLayoutUnitConverter(),
              percent_base_width, boxes_.get()) {}

}  // namespace qw
