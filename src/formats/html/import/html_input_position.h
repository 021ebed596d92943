// The HTML reader's insertion point with everything the next text or paragraph takes: character
// and paragraph formatting, the alignment inner blocks inherit, the indent of quotations, the
// tab stops of preformatted text and what style sheets give list levels, tables, rows, cells and
// pictures. Copies restore formatting, never the place of insertion.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/html/css/css_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/input_position.h"

namespace qw {
class PieceTable;
}

namespace qw::html {

struct HtmlParagraphAlignment {
  ParagraphAlignment value = ParagraphAlignment::Left;
  bool used = false;
  void Set(ParagraphAlignment alignment) {
    value = alignment;
    used = true;
  }
};

class HtmlInputPosition : public InputPosition {
 public:
  explicit HtmlInputPosition(qw::PieceTable& piece_table);

  ParagraphFormattingBase& ParagraphFormatting() const { return *paragraph_formatting_; }
  int32_t AdditionalIndent() const { return additional_indent_; }
  void SetAdditionalIndent(int32_t value) { additional_indent_ = value; }
  HtmlParagraphAlignment& DefaultAlignment() { return default_alignment_; }
  TabFormattingInfo& ParagraphTabs() { return paragraph_tabs_; }
  int32_t LevelIndex() const { return level_index_; }
  // Nine levels at most: a larger index is ignored.
  void SetLevelIndex(int32_t value) {
    if (value < 9) level_index_ = value;
  }
  int32_t TableCellRowSpan() const { return table_cell_row_span_; }
  void SetTableCellRowSpan(int32_t value);
  HtmlListLevelProperties& ListLevelProperties() { return list_level_properties_; }
  HtmlTableProperties& TableProperties() { return table_properties_; }
  HtmlTableRowProperties& RowProperties() { return row_properties_; }
  CssCellProperties& CellProperties() { return cell_properties_; }
  HtmlImageProperties& ImageProperties() { return image_properties_; }
  int32_t NextTableRowHeight() const { return next_table_row_height_; }
  void SetNextTableRowHeight(int32_t value) { next_table_row_height_ = value; }

  // The formatting of another position; the log position, the paragraph index and the next row
  // height stay.
  void CopyFrom(const HtmlInputPosition& other);

 private:
  std::unique_ptr<ParagraphFormattingBase> paragraph_formatting_;
  int32_t additional_indent_ = 0;
  HtmlParagraphAlignment default_alignment_;
  TabFormattingInfo paragraph_tabs_;
  HtmlListLevelProperties list_level_properties_;
  HtmlTableProperties table_properties_;
  HtmlTableRowProperties row_properties_;
  CssCellProperties cell_properties_;
  HtmlImageProperties image_properties_;
  int32_t level_index_ = -1;
  int32_t table_cell_row_span_ = 1;
  int32_t next_table_row_height_ = 0;
};

}  // namespace qw::html
