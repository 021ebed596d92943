// Where Up and Down take the caret: the character under the caret's remembered X on the row above
// or below, in the same column, else in the neighbouring column, page area or page. A position in
// the right half of a character lands after it; a row shorter than X ends at its last position.
//
// Rows inside tables are stepped through as the column holds them; the moves between table cells
// by X and the page rows of the screen are not followed here.
#pragma once

#include <cstdint>

#include "model/core/document_model_position.h"

namespace qw {

class CaretPosition;
class Column;
class IRichEditControl;
class Page;
class PieceTable;
class RichEditView;
class Row;

class NextCaretPositionVerticalDirectionCalculator {
 public:
  explicit NextCaretPositionVerticalDirectionCalculator(IRichEditControl& control)
      : control_(control) {}
  virtual ~NextCaretPositionVerticalDirectionCalculator() = default;
  NextCaretPositionVerticalDirectionCalculator(
      const NextCaretPositionVerticalDirectionCalculator&) = delete;
  NextCaretPositionVerticalDirectionCalculator& operator=(
      const NextCaretPositionVerticalDirectionCalculator&) = delete;

  IRichEditControl& Control() const { return control_; }
  // The position to move to; the null position when there is none (the extending calculators:
  // the story's start or end).
  DocumentModelPosition CalculateNextPosition(CaretPosition& caret);

 protected:
  virtual bool IsUp() const = 0;
  virtual DocumentModelPosition GetDefaultTargetPosition() const;
  PieceTable& ActivePieceTable() const;

 private:
  struct Target {
    Row* row = nullptr;
    Page* page = nullptr;
  };
  // The row above or below in the caret's column, else the entry row of the next column.
  Target GetTargetRow(CaretPosition& caret) const;
  Target EntryRowAfterColumn(Page& page, int32_t area_index, int32_t column_index) const;
  Target EntryRow(Page& page, int32_t area_index, int32_t column_index) const;
  DocumentModelPosition GetTargetPosition(const Target& target, int32_t x) const;

  IRichEditControl& control_;
};

class NextCaretPositionUpDirectionCalculator : public NextCaretPositionVerticalDirectionCalculator {
 public:
  using NextCaretPositionVerticalDirectionCalculator::NextCaretPositionVerticalDirectionCalculator;

 protected:
  bool IsUp() const override { return true; }
};

class NextCaretPositionDownDirectionCalculator
    : public NextCaretPositionVerticalDirectionCalculator {
 public:
  using NextCaretPositionVerticalDirectionCalculator::NextCaretPositionVerticalDirectionCalculator;

 protected:
  bool IsUp() const override { return false; }
};

class NextCaretPositionLineUpCalculator : public NextCaretPositionUpDirectionCalculator {
 public:
  using NextCaretPositionUpDirectionCalculator::NextCaretPositionUpDirectionCalculator;
};

class NextCaretPositionLineDownCalculator : public NextCaretPositionDownDirectionCalculator {
 public:
  using NextCaretPositionDownDirectionCalculator::NextCaretPositionDownDirectionCalculator;
};

// Extending up from the first row reaches the start of the first paragraph.
class ExtendNextCaretPositionLineUpCalculator final : public NextCaretPositionLineUpCalculator {
 public:
  using NextCaretPositionLineUpCalculator::NextCaretPositionLineUpCalculator;

 protected:
  DocumentModelPosition GetDefaultTargetPosition() const override;
};

// Extending down from the last row reaches the end of the last paragraph.
class ExtendNextCaretPositionLineDownCalculator final : public NextCaretPositionLineDownCalculator {
 public:
  using NextCaretPositionLineDownCalculator::NextCaretPositionLineDownCalculator;

 protected:
  DocumentModelPosition GetDefaultTargetPosition() const override;
};

}  // namespace qw
