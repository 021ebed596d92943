// Horizontal placement of a finished row's boxes: left, right, centred or justified.
//
// The rows controller has laid the boxes out left to right at their measured widths; alignment
// only moves them and, for space boxes, sets their width from MinWidth plus what justification
// adds. Every alignment starts from MinWidth, so aligning a row again gives the same result. A row
// split into text areas by floating objects is aligned range by range. The calculators keep no
// state: one shared instance of each serves every row.
#pragma once

#include <cstdint>

#include "model/core/geometry.h"

namespace qw {

class Box;
class BoxCollection;
class SimpleRow;
enum class ParagraphAlignment : uint8_t;

class ParagraphAlignmentCalculatorBase {
 public:
  virtual ~ParagraphAlignmentCalculatorBase() = default;

  // The shared calculator of an alignment; justify for anything else. A right-to-left paragraph
  // starts its rows at the right: left and right swap, and its unjustified rows keep right.
  static const ParagraphAlignmentCalculatorBase& GetAlignmentCalculator(
      ParagraphAlignment alignment, bool right_to_left = false);

  void AlignRow(SimpleRow& row) const;
  void AlignRow(const Rect& row_bounds, SimpleRow& row) const;
  void AlignMultipartRow(const Rect& row_bounds, SimpleRow& row) const;
  // A row of a right-to-left paragraph, whose boxes are still in the order of its text and are
  // ordered visually afterwards (see row_bidi.h): the text offset (the number's room) is kept at
  // the row's right, and the numbering box stands right of the text of the row's first part,
  // its separator between them.
  void AlignRightToLeftRow(SimpleRow& row) const;
  // Places the numbering box so that it ends where the row's first box begins.
  static void AlignNumberingListBox(Box* numbering_list_box, const Box& first_row_box);
  // Places the numbering box of a right-to-left row at x, its separator first: the number is read
  // first, at the right.
  static void AlignRightToLeftNumberingListBox(Box* numbering_list_box, int32_t x);

  // Places boxes from..to (inclusive) inside the row bounds.
  virtual void AlignRowCore(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes,
                            int32_t from, int32_t to, bool process_layout_dependent_text) const = 0;
  // Where a row holding only a break mark starts.
  virtual int32_t GetEmptyRowStartX(const Rect& row_bounds) const { return row_bounds.left; }

 protected:
  // Lays the boxes out one after another from x; answers the x after the last one.
  static int32_t ArrangeBoxes(BoxCollection& boxes, int32_t x, int32_t from, int32_t to);
  // The last visible box in from..to; from - 1 when none is.
  static int32_t FindLastVisibleBoxIndex(const BoxCollection& boxes, int32_t from, int32_t to);
  static bool IsLastVisibleBoxBeyondRow(const Rect& row_bounds, int32_t from,
                                        const BoxCollection& boxes, int32_t last_visible);
  // A row whose text does not fit is laid out from the left; true when that ends the alignment.
  static bool ApplyOverflowRule(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes,
                                int32_t from, int32_t to, bool process_layout_dependent_text,
                                int32_t last_visible);

 private:
  void AlignLastBreakBox(const Rect& row_bounds, BoxCollection& boxes) const;
  void FinishRow(const Rect& row_bounds, SimpleRow& row) const;
  // Places the last break box; false when the row has no boxes.
  bool AlignBreakBox(const Rect& row_bounds, SimpleRow& row) const;
};

class ParagraphLeftAlignmentCalculator : public ParagraphAlignmentCalculatorBase {
 public:
  void AlignRowCore(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from,
                    int32_t to, bool process_layout_dependent_text) const override;
};

class ParagraphRightAlignmentCalculator : public ParagraphAlignmentCalculatorBase {
 public:
  void AlignRowCore(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from,
                    int32_t to, bool process_layout_dependent_text) const override;
  int32_t GetEmptyRowStartX(const Rect& row_bounds) const override { return row_bounds.right; }
};

class ParagraphCenterAlignmentCalculator : public ParagraphAlignmentCalculatorBase {
 public:
  void AlignRowCore(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from,
                    int32_t to, bool process_layout_dependent_text) const override;
  int32_t GetEmptyRowStartX(const Rect& row_bounds) const override {
    return (row_bounds.left + row_bounds.right) / 2;
  }
};

class ParagraphJustifyAlignmentCalculator : public ParagraphAlignmentCalculatorBase {
 public:
  void AlignRowCore(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from,
                    int32_t to, bool process_layout_dependent_text) const override;

 protected:
  // The paragraph's last row, and a row without a space, stand at the row's start.
  virtual void AlignUnjustifiedRow(const Rect& row_bounds, int32_t text_offset,
                                   BoxCollection& boxes, int32_t from, int32_t to,
                                   bool process_layout_dependent_text) const;

 private:
  // Everything up to the first word after the last tab keeps its place; -1 before `from` when the
  // row has no tab.
  static int32_t FindFirstJustifiedBoxIndex(const BoxCollection& boxes, int32_t from,
                                            int32_t last_visible);
  // Places boxes from..to from x, widening each space by its share of the free space.
  static void JustifyBoxes(BoxCollection& boxes, int32_t x, int64_t free, int64_t spaces,
                           int32_t from, int32_t to);
};

class ParagraphRightToLeftJustifyAlignmentCalculator : public ParagraphJustifyAlignmentCalculator {
 public:
  int32_t GetEmptyRowStartX(const Rect& row_bounds) const override { return row_bounds.right; }

 protected:
  void AlignUnjustifiedRow(const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes,
                           int32_t from, int32_t to,
                           bool process_layout_dependent_text) const override;
};

}  // namespace qw
