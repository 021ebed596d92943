// Turns misspelled intervals into error boxes on the layout rows: one box per row an interval
// touches, holding the underline across the row and the clip rectangle of the interval's part.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/spell_check_interfaces.h"

namespace qw {

class Box;
class BoxMeasurer;
class DocumentLayout;
class DocumentLayoutPosition;
class ErrorBox;
class Page;
class PieceTable;
class Row;

class SpellCheckerErrorBoxCalculator {
 public:
  // `measurer` may be null: partial boxes then measure as whole ones.
  SpellCheckerErrorBoxCalculator(DocumentLayout& document_layout, BoxMeasurer* measurer,
                                 PieceTable& piece_table)
      : document_layout_(document_layout), measurer_(measurer), piece_table_(piece_table) {}

  // Error boxes for the characters from `start` to `end`, both included, on the page.
  void Calculate(int32_t page_index, const DocumentModelPosition& start,
                 const DocumentModelPosition& end, SpellingError error_type);
  // Removes the error boxes of every row from the row of `start` to the row of `end`, header
  // and footer rows of the pages passed included.
  void ClearErrorBoxes(int32_t start, int32_t end);

  // The rows of a page in the order the calculator walks them: header, footer, then the main
  // areas column by column.
  static std::vector<Row*> PageRows(Page& page);

 private:
  std::unique_ptr<DocumentLayoutPosition> MakePosition(int32_t log_position,
                                                       int32_t page_index) const;
  void AddErrorBox(Row& row, ErrorBox& error_box, Box& first_box, Box& last_box,
                   const DocumentModelPosition& start, const DocumentModelPosition& end);
  int32_t GetLeadingCharsWidth(Box& box, int32_t count);
  int32_t GetTrailingCharsWidth(Box& box, int32_t count);

  DocumentLayout& document_layout_;
  BoxMeasurer* measurer_;
  PieceTable& piece_table_;
  Row* last_processed_row_ = nullptr;
};

}  // namespace qw
