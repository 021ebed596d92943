/*
 * Sets up the HTML reader's insertion point with its default font and copies formatting between
 * positions, which is how the position saved when a tag opened can be restored when it ends.
 */
#include "formats/html/import/html_input_position.h"

#include "base/exception.h"
#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/story/simple_document_model.h"

namespace qw::html {

HtmlInputPosition::HtmlInputPosition(qw::PieceTable& piece_table)
    : InputPosition(&piece_table),
      paragraph_formatting_(
          piece_table.SimplePieceTable::DocumentModel()->CreateEmptyParagraphFormatting()) {
  // Defaults that are not written into runs as direct formatting.
  CharacterFormatting().SetFontName(u"Times New Roman");
  // Double points: 24 is 12 points, the same number the importer starts its root font size with.
  CharacterFormatting().SetDoubleFontSize(24);
  CharacterFormatting().ResetUse(UINT16_MAX);
}

void HtmlInputPosition::SetTableCellRowSpan(int32_t value) {
  if (value < 0)
    throw RichEditException(u"'" + Utf8ToUtf16(std::to_string(value)) +
                            u"' is not a valid value for 'RowSpan'");
  table_cell_row_span_ = value;
}

void HtmlInputPosition::CopyFrom(const HtmlInputPosition& other) {
  CopyFormattingFrom(other);
  // Each position owns its paragraph formatting, so the values go into the existing object and a
  // reference taken from ParagraphFormatting() stays valid.
  paragraph_formatting_->CopyFrom(*other.paragraph_formatting_);
  additional_indent_ = other.additional_indent_;
  default_alignment_ = other.default_alignment_;
  paragraph_tabs_ = other.paragraph_tabs_;
  list_level_properties_ = other.list_level_properties_;
  table_properties_.CopyFrom(other.table_properties_);
  row_properties_ = other.row_properties_;
  cell_properties_ = other.cell_properties_;
  image_properties_ = other.image_properties_;
  level_index_ = other.level_index_;
  table_cell_row_span_ = other.table_cell_row_span_;
}

}  // namespace qw::html
