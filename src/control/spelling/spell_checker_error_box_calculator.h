// Turns misspelled intervals into error boxes on the layout rows: one box per row an interval
// touches, holding the underline across the row and the clip rectangle of what the interval
// covers on it. Successive intervals of one page are located from the end of the one before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/spell_check_interfaces.h"

namespace qw {

class Box;
class BoxLayoutInfo;
class BoxMeasurer;
class DocumentLayout;
class DocumentLayoutIterator;
class ErrorBox;
class ExpandedDocumentLayoutPosition;
class Page;
class PieceTable;
class Row;

class SpellCheckerErrorBoxCalculator {
 public:
  // `measurer` may be null: partial boxes then measure as whole ones.
  SpellCheckerErrorBoxCalculator(DocumentLayout& document_layout, BoxMeasurer* measurer,
                                 PieceTable& piece_table);
  ~SpellCheckerErrorBoxCalculator();

  // Error boxes for the characters from `start` to `end`, both included, on the page.
  void Calculate(int32_t page_index, const DocumentModelPosition& start,
                 const DocumentModelPosition& end, SpellingError error_type);
  // Removes the error boxes of every row from the row of `start` to the row of `end`, header
  // and footer rows of the pages passed included.
  void ClearErrorBoxes(int32_t start, int32_t end);

  // The rows of a page in the order the calculator walks them: header, footer, then the main
  // areas column by column.
  static std::vector<Row*> PageRows(Page& page);

  // How many intervals were located through the page rather than from the one before.
  int32_t PageLookups() const { return page_lookups_; }

 private:
  void CalculateSingleRow(BoxLayoutInfo& info, const DocumentModelPosition& start,
                          const DocumentModelPosition& end, SpellingError error_type);
  void CalculateRows(DocumentLayoutIterator& iterator, const DocumentModelPosition& start,
                     const DocumentModelPosition& end, SpellingError error_type);
  void CalculateRow(Row& row, BoxLayoutInfo& info, const DocumentModelPosition& start,
                    const DocumentModelPosition& end, SpellingError error_type);
  void AddErrorBox(Row& row, ErrorBox& error_box, Box& first_box, Box& last_box,
                   const DocumentModelPosition& start, const DocumentModelPosition& end);
  void CalculateErrorBoxBounds(Row& row, ErrorBox& error_box, Box& first_box, Box& last_box,
                               const DocumentModelPosition& start,
                               const DocumentModelPosition& end);
  int32_t GetErrorBoxLeft(Box& first_box, const DocumentModelPosition& start);
  int32_t GetErrorBoxRight(Box& last_box, const DocumentModelPosition& end);
  int32_t GetLeadingCharsWidth(Box& box, int32_t count);
  int32_t GetTrailingCharsWidth(Box& box, int32_t count);

  DocumentLayout& document_layout_;
  BoxMeasurer* measurer_;
  PieceTable& piece_table_;
  Row* last_processed_row_ = nullptr;
  // The end of the interval calculated last, found on its page.
  std::unique_ptr<ExpandedDocumentLayoutPosition> last_calc_layout_pos_;
  int32_t page_lookups_ = 0;
};

}  // namespace qw
