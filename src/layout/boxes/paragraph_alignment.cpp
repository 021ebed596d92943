/*
 * Places the boxes of a laid-out row horizontally for its paragraph's alignment, changing only
 * their left and right edges. A shared calculator is picked by alignment and direction; its row
 * entry points pass each part of the row to AlignRowCore, which each alignment implements its own
 * way. Once the text boxes stand, a closing break mark is stretched over the rest of the row, and
 * the list number is put beside the text last because its place is read from the aligned boxes.
 * The overflow test reads the positions boxes already have, so a row must be laid out before it is
 * aligned.
 */
#include "layout/boxes/paragraph_alignment.h"

#include <algorithm>
#include <cstdlib>

#include "layout/boxes/box.h"
#include "layout/boxes/layout_coordinates.h"
#include "layout/boxes/row.h"
#include "model/formatting/paragraph_formatting_info.h"

namespace qw {

namespace {

// Boxes with a space count at their minimum width, not their current one, because justification
// stores stretched widths in the bounds. Aligning the same row again therefore starts from the
// unstretched spaces.
int32_t AlignedWidth(const Box& box) {
  return box.HasSpaceBox() ? box.MinWidth() : box.Bounds().Width();
}

void PlaceAt(Box& box, int32_t x, int32_t width) {
  Rect bounds = box.Bounds();
  bounds.left = x;
  bounds.right = x + width;
  box.SetBounds(bounds);
}

// Moves boxes from..to so that the first starts at x: the rows controller lays a right-to-left
// row's boxes out mirrored, so that their places say nothing of the page but their widths and
// distances; the alignment then sees whether they overflow the part of the row they are aligned in.
void MoveBoxesToStartAt(BoxCollection& boxes, int32_t from, int32_t to, int32_t x) {
  // An empty or out-of-range part is left alone, which also covers a row without boxes, where `to`
  // is -1.
  if (from < 0 || to < from || to >= boxes.Count()) return;
  // Taken once, before the first box itself moves. With boxes starting at 300 and 340 and x = 100,
  // delta is -200 and they end up at 100 and 140, gap and widths kept.
  const int64_t delta = int64_t{x} - boxes.GetItem(from)->Bounds().left;
  for (int32_t i = from; i <= to; ++i) {
    Box& box = *boxes.GetItem(i);
    PlaceAt(box, ClampLayoutCoordinate(box.Bounds().left + delta), box.Bounds().Width());
  }
}

}  // namespace

// Left and right mean the start and end side of the text, so they swap for a right-to-left
// paragraph, while centring is the same both ways. Every other alignment value falls to
// justification. The returned calculators are function-local statics shared by all callers, so
// they must not keep anything about a row.
const ParagraphAlignmentCalculatorBase& ParagraphAlignmentCalculatorBase::GetAlignmentCalculator(
    ParagraphAlignment alignment, bool right_to_left) {
  static const ParagraphLeftAlignmentCalculator kLeft;
  static const ParagraphRightAlignmentCalculator kRight;
  static const ParagraphCenterAlignmentCalculator kCenter;
  static const ParagraphJustifyAlignmentCalculator kJustify;
  static const ParagraphRightToLeftJustifyAlignmentCalculator kRightToLeftJustify;
  switch (alignment) {
    case ParagraphAlignment::Left:
      if (right_to_left) return kRight;
      return kLeft;
    case ParagraphAlignment::Right:
      if (right_to_left) return kLeft;
      return kRight;
    case ParagraphAlignment::Center:
      return kCenter;
    default:
      if (right_to_left) return kRightToLeftJustify;
      return kJustify;
  }
}

void ParagraphAlignmentCalculatorBase::AlignRow(SimpleRow& row) const {
  if (row.InnerBoxRanges()) {
    AlignMultipartRow(row.Bounds(), row);
  } else {
    AlignRow(row.Bounds(), row);
  }
}

// For an empty row `to` becomes -1, so AlignRowCore must accept a range whose end lies before its
// start.
void ParagraphAlignmentCalculatorBase::AlignRow(const Rect& row_bounds, SimpleRow& row) const {
  BoxCollection& boxes = row.Boxes();
  AlignRowCore(row_bounds, row.TextOffset(), boxes, 0, boxes.Count() - 1,
               row.ShouldProcessLayoutDependentText());
  FinishRow(row_bounds, row);
}

// Each range is aligned within its own bounds as if it were a row, so an overflow in one part does
// not change how the others are placed. The closing mark and the number are then handled once,
// against the bounds of the whole row.
void ParagraphAlignmentCalculatorBase::AlignMultipartRow(const Rect& row_bounds,
                                                         SimpleRow& row) const {
  for (const RowBoxRange& range : row.BoxRanges())
    AlignRowCore(range.bounds, row.TextOffset(), row.Boxes(), range.first_box_index,
                 range.last_box_index, row.ShouldProcessLayoutDependentText());
  FinishRow(row_bounds, row);
}

// The number stands right of the text here, so the text offset is taken from the right edge of the
// bounds and AlignRowCore gets an offset of 0. Each part is first moved to the left edge of its
// bounds, since the overflow rule compares current right edges with the row's.
void ParagraphAlignmentCalculatorBase::AlignRightToLeftRow(SimpleRow& row) const {
  BoxCollection& boxes = row.Boxes();
  const bool layout_dependent = row.ShouldProcessLayoutDependentText();
  int32_t first_part_last = boxes.Count() - 1;
  if (const RowBoxRangeCollection* ranges = row.InnerBoxRanges(); ranges && !ranges->empty()) {
    // The first part's bounds already end where its first box starts, after the number.
    for (const RowBoxRange& range : *ranges) {
      MoveBoxesToStartAt(boxes, range.first_box_index, range.last_box_index, range.bounds.left);
      AlignRowCore(range.bounds, 0, boxes, range.first_box_index, range.last_box_index,
                   layout_dependent);
    }
    // The number belongs beside the first part only; the minimum keeps the index inside the
    // collection.
    first_part_last = std::min(ranges->front().last_box_index, first_part_last);
  } else {
    Rect bounds = row.Bounds();
    bounds.right = ClampLayoutCoordinate(int64_t{bounds.right} - row.TextOffset());
    MoveBoxesToStartAt(boxes, 0, boxes.Count() - 1, bounds.left);
    AlignRowCore(bounds, 0, boxes, 0, boxes.Count() - 1, layout_dependent);
  }
  if (!AlignBreakBox(row.Bounds(), row)) return;
  // Visual ordering keeps the span of the part's boxes, so the number goes right of it now.
  const int32_t last_visible = FindLastVisibleBoxIndex(boxes, 0, first_part_last);
  // When the first part shows nothing, the number starts at the left edge of the row's first box.
  // The early return above guarantees that this box exists.
  const int32_t x = last_visible >= 0 ? boxes.GetItem(last_visible)->Bounds().right
                                      : boxes.First()->Bounds().left;
  AlignRightToLeftNumberingListBox(row.GetNumberingListBoxCore(), x);
}

// The result tells whether the row has boxes, not whether a break was found; callers rely on it
// before they read the first box. Only the last box is examined for a break.
bool ParagraphAlignmentCalculatorBase::AlignBreakBox(const Rect& row_bounds, SimpleRow& row) const {
  BoxCollection& boxes = row.Boxes();
  // A row without boxes has nothing to place (the formatter never hands one over).
  if (boxes.IsEmpty()) return false;
  const Box& last = *boxes.Last();
  if (last.IsSectionMarkBox() || last.IsPageBreakBox() || last.IsColumnBreakBox())
    AlignLastBreakBox(row_bounds, boxes);
  return true;
}

void ParagraphAlignmentCalculatorBase::FinishRow(const Rect& row_bounds, SimpleRow& row) const {
  if (!AlignBreakBox(row_bounds, row)) return;
  AlignNumberingListBox(row.GetNumberingListBoxCore(), *row.Boxes().First());
}

// Uses the right edge of the box before the mark, so the text must already be aligned. With the
// row ending at 100, a start of 60 gives a mark from 60 to 100, a start of 100 gives width 1, and
// a start of 120 gives a mark from 100 to 120.
void ParagraphAlignmentCalculatorBase::AlignLastBreakBox(const Rect& row_bounds,
                                                         BoxCollection& boxes) const {
  const int32_t count = boxes.Count();
  const int32_t start =
      count >= 2 ? boxes.GetItem(count - 2)->Bounds().right : GetEmptyRowStartX(row_bounds);
  // The mark fills the rest of the row and stays visible when nothing is left.
  const int32_t width = std::max(1, std::abs(row_bounds.right - start));
  PlaceAt(*boxes.Last(), std::min(row_bounds.right, start), width);
}

// The number keeps its width and ends exactly where the first box begins: with that box at 50 and
// a width of 20 it spans 30 to 50.
void ParagraphAlignmentCalculatorBase::AlignNumberingListBox(Box* numbering_list_box,
                                                             const Box& first_row_box) {
  if (!numbering_list_box) return;
  const int32_t width = numbering_list_box->Bounds().Width();
  PlaceAt(*numbering_list_box, first_row_box.Bounds().left - width, width);
}

// Going right from x, the separator comes first and the number after it. With x = 200, a separator
// 10 wide and a number 25 wide, they span 200 to 210 and 210 to 235. A null box fails the cast and
// nothing is placed.
void ParagraphAlignmentCalculatorBase::AlignRightToLeftNumberingListBox(Box* numbering_list_box,
                                                                        int32_t x) {
  auto* number = dynamic_cast<NumberingListBox*>(numbering_list_box);
  if (!number) return;
  // The number's own width is its initial one; the separator keeps the width the row pass gave
  // it. Both are read again each time, so that aligning the row again gives the same places.
  int32_t separator_width = 0;
  if (auto* with_separator = dynamic_cast<NumberingListBoxWithSeparator*>(number)) {
    if (Box* separator = with_separator->GetSeparatorBox()) {
      separator_width = separator->Bounds().Width();
      PlaceAt(*separator, x, separator_width);
    }
  }
  PlaceAt(*number, ClampLayoutCoordinate(int64_t{x} + separator_width),
          number->InitialBounds().Width());
}

// Packs the boxes from x without gaps and returns the position after the last one. An empty range
// returns x unchanged, which justification uses when no part of the row has to stay unstretched.
int32_t ParagraphAlignmentCalculatorBase::ArrangeBoxes(BoxCollection& boxes, int32_t x,
                                                       int32_t from, int32_t to) {
  for (int32_t i = from; i <= to; ++i) {
    Box& box = *boxes.GetItem(i);
    const int32_t width = AlignedWidth(box);
    PlaceAt(box, x, width);
    x += width;
  }
  return x;
}

// Returns from - 1 when no box is visible, so that last_visible + 1 is then `from` and the callers
// treat the whole range as trailing boxes.
int32_t ParagraphAlignmentCalculatorBase::FindLastVisibleBoxIndex(const BoxCollection& boxes,
                                                                  int32_t from, int32_t to) {
  for (int32_t i = to; i >= from; --i)
    if (boxes.GetItem(i)->IsVisible()) return i;
  return from - 1;
}

// A part whose only visible box is its first never counts as overflowing, however wide it is; nor
// does one that ends exactly at the right edge.
bool ParagraphAlignmentCalculatorBase::IsLastVisibleBoxBeyondRow(const Rect& row_bounds,
                                                                 int32_t from,
                                                                 const BoxCollection& boxes,
                                                                 int32_t last_visible) {
  return last_visible > from && boxes.GetItem(last_visible)->Bounds().right > row_bounds.right;
}

// True means the boxes have been packed from the left edge and the caller must stop; false leaves
// the placing to the caller. Text that does not fit thus starts at the left in whatever alignment
// calls this.
bool ParagraphAlignmentCalculatorBase::ApplyOverflowRule(const Rect& row_bounds,
                                                         int32_t text_offset, BoxCollection& boxes,
                                                         int32_t from, int32_t to,
                                                         bool process_layout_dependent_text,
                                                         int32_t last_visible) {
  if (!IsLastVisibleBoxBeyondRow(row_bounds, from, boxes, last_visible)) return false;
  ArrangeBoxes(boxes, row_bounds.left + text_offset, from, to);
  // Only layout-dependent text (a page number just filled in) may fit after all.
  if (!process_layout_dependent_text) return true;
  // Packing has just reset the spaces to their minimum widths and closed the gaps, so the second
  // test can give another answer than the first.
  return IsLastVisibleBoxBeyondRow(row_bounds, from, boxes, last_visible);
}

void ParagraphLeftAlignmentCalculator::AlignRowCore(const Rect& row_bounds, int32_t text_offset,
                                                    BoxCollection& boxes, int32_t from, int32_t to,
                                                    bool /*process_layout_dependent_text*/) const {
  ArrangeBoxes(boxes, row_bounds.left + text_offset, from, to);
}

// Works backwards from the right edge: in a row from 0 to 100, visible boxes 30 and 20 wide land
// at 50 and 80. The text offset matters only when the overflow rule packs the row from the left.
void ParagraphRightAlignmentCalculator::AlignRowCore(const Rect& row_bounds, int32_t text_offset,
                                                     BoxCollection& boxes, int32_t from, int32_t to,
                                                     bool process_layout_dependent_text) const {
  if (to < from) return;
  const int32_t last_visible = FindLastVisibleBoxIndex(boxes, from, to);
  if (ApplyOverflowRule(row_bounds, text_offset, boxes, from, to, process_layout_dependent_text,
                        last_visible))
    return;
  // Trailing spaces and marks start at the right edge and do not push the text.
  ArrangeBoxes(boxes, row_bounds.right, last_visible + 1, to);
  int32_t x = row_bounds.right;
  for (int32_t i = last_visible; i >= from; --i) {
    Box& box = *boxes.GetItem(i);
    const int32_t width = AlignedWidth(box);
    // The left edge is the limit: a single box 120 wide in a row from 0 to 100 starts at 0 and
    // runs past the right edge.
    x = std::max(row_bounds.left, x - width);
    PlaceAt(box, x, width);
  }
}

void ParagraphCenterAlignmentCalculator::AlignRowCore(const Rect& row_bounds, int32_t text_offset,
                                                      BoxCollection& boxes, int32_t from,
                                                      int32_t to,
                                                      bool process_layout_dependent_text) const {
  if (to < from) return;
  const int32_t last_visible = FindLastVisibleBoxIndex(boxes, from, to);
  if (ApplyOverflowRule(row_bounds, text_offset, boxes, from, to, process_layout_dependent_text,
                        last_visible))
    return;
  // Only boxes up to the last visible one are measured, so trailing spaces do not shift the
  // centre; they are still placed after the text. In a row from 0 to 100 with offset 10 and text
  // 30 wide, start is (0 + 100 - 30 + 10) / 2 = 40, the middle of the span from 10 to 100.
  int64_t width = 0;
  for (int32_t i = from; i <= last_visible; ++i) width += AlignedWidth(*boxes.GetItem(i));
  // In 64 bits: the sum of both edges may pass the 32-bit range on a wide layout.
  const int64_t start = (int64_t{row_bounds.left} + row_bounds.right - width + text_offset) / 2;
  const int32_t x = static_cast<int32_t>(std::max<int64_t>(row_bounds.left, start));
  ArrangeBoxes(boxes, x, from, to);
}

void ParagraphJustifyAlignmentCalculator::AlignUnjustifiedRow(
    const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from, int32_t to,
    bool process_layout_dependent_text) const {
  ParagraphLeftAlignmentCalculator().AlignRowCore(row_bounds, text_offset, boxes, from, to,
                                                  process_layout_dependent_text);
}

// A right-to-left row that is not stretched keeps to the right edge, where its text begins.
void ParagraphRightToLeftJustifyAlignmentCalculator::AlignUnjustifiedRow(
    const Rect& row_bounds, int32_t text_offset, BoxCollection& boxes, int32_t from, int32_t to,
    bool process_layout_dependent_text) const {
  ParagraphRightAlignmentCalculator().AlignRowCore(row_bounds, text_offset, boxes, from, to,
                                                   process_layout_dependent_text);
}

// Returns the index just before the first box to stretch. Text up to the last tab must keep its
// place, so with text, space, tab, text, space, text at 0 to 5 the backward scan stops at the tab
// and returns 3, leaving 4 and 5 to be justified. Without a tab it returns from - 1 and the whole
// part is stretched.
int32_t ParagraphJustifyAlignmentCalculator::FindFirstJustifiedBoxIndex(const BoxCollection& boxes,
                                                                        int32_t from,
                                                                        int32_t last_visible) {
  int32_t lowest_non_space = last_visible;
  for (int32_t i = last_visible; i >= from; --i) {
    const Box& box = *boxes.GetItem(i);
    if (box.IsTabSpaceBox()) return lowest_non_space;
    if (!box.IsSpaceBox()) lowest_non_space = i;
  }
  return from - 1;
}

void ParagraphJustifyAlignmentCalculator::AlignRowCore(const Rect& row_bounds, int32_t text_offset,
                                                       BoxCollection& boxes, int32_t from,
                                                       int32_t to,
                                                       bool process_layout_dependent_text) const {
  // Must come first, since the paragraph-mark test reads the box at `to`.
  if (to < from) return;
  // The last row of a paragraph is not justified.
  if (boxes.GetItem(to)->IsParagraphMarkBox() ||
      (to > from && boxes.GetItem(to - 1)->IsParagraphMarkBox())) {
    AlignUnjustifiedRow(row_bounds, text_offset, boxes, from, to, process_layout_dependent_text);
    return;
  }
  const int32_t last_visible = FindLastVisibleBoxIndex(boxes, from, to);
  if (ApplyOverflowRule(row_bounds, text_offset, boxes, from, to, process_layout_dependent_text,
                        last_visible))
    return;
  ArrangeBoxes(boxes, row_bounds.right, last_visible + 1, to);
  const int32_t first_justified = FindFirstJustifiedBoxIndex(boxes, from, last_visible);
  // `total` is the unstretched width of all boxes to be justified, while `spaces` adds up only the
  // minimum widths of those with a space and serves as the divisor when free space is shared.
  int64_t total = 0;
  int64_t spaces = 0;
  for (int32_t i = first_justified + 1; i <= last_visible; ++i) {
    const Box& box = *boxes.GetItem(i);
    total += AlignedWidth(box);
    if (box.HasSpaceBox()) spaces += box.MinWidth();
  }
  // Without spaces there is nothing to stretch, and JustifyBoxes would divide by zero. The
  // fallback places the whole range again, including the trailing boxes just put at the right
  // edge.
  if (spaces == 0) {
    AlignUnjustifiedRow(row_bounds, text_offset, boxes, from, to, process_layout_dependent_text);
    return;
  }
  // The boxes up to the first text after the last tab are packed at their normal widths; x is
  // where the stretched part begins, and what lies between it and the right edge, less `total`, is
  // the free space.
  const int32_t x = ArrangeBoxes(boxes, row_bounds.left + text_offset, from, first_justified);
  JustifyBoxes(boxes, x, int64_t{row_bounds.right} - x - total, spaces, first_justified + 1,
               last_visible);
}

void ParagraphJustifyAlignmentCalculator::JustifyBoxes(BoxCollection& boxes, int32_t x,
                                                       int64_t free, int64_t spaces, int32_t from,
                                                       int32_t to) {
  // The free space is shared in proportion to each space's minimum width; each remainder is
  // carried to the next space so that the row ends exactly at the right edge. 64 bits: free
  // space times width may pass the 32-bit range.
  int64_t carry = 0;
  for (int32_t i = from; i <= to; ++i) {
    Box& box = *boxes.GetItem(i);
    int32_t width = box.Bounds().Width();
    if (box.HasSpaceBox()) {
      // With 10 units free and three spaces of 4, `spaces` is 12 and the shares are 40, 44 and 48:
      // they add 3, 3 and 4 with remainders 4, 8 and 0. The widths become 7, 7 and 8, which uses
      // up all 10 units.
      const int64_t share = free * box.MinWidth() + carry;
      carry = share % spaces;
      width = box.MinWidth() + static_cast<int32_t>(share / spaces);
    }
    PlaceAt(box, x, width);
    x += width;
  }
}

}  // namespace qw
