// The secondary pass over finished pages: per row it applies line spacing and paragraph
// alignment and computes underlines, strikeouts, highlight areas, hidden-text underlines, the
// special text boxes and the bookmark and range-permission brackets; per column it sizes the
// paragraph frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "layout/boxes/box_lists.h"
#include "layout/final_pass/character_line_calculators.h"
#include "layout/final_pass/line_spacing_calculators.h"
#include "layout/final_pass/row_mark_boxes.h"
#include "model/core/geometry.h"
#include "model/marks/bookmark.h"
#include "model/marks/bookmark_boundary_iterator.h"

namespace qw {

class Column;
class ColumnTables;
class DocumentLayout;
class DocumentModel;
class Page;
class PageArea;
class PageCollection;
class ParagraphAlignmentCalculatorBase;
class PieceTable;
class Row;
class TableCellViewInfo;
class RowCollection;
class SimpleParagraph;
class BoxCollection;
class FloatingObjectBox;
class FloatingObjectBoxList;
class LayoutDependentTextBox;
class LineNumberBox;
class ParagraphFrameBox;

// Orders a column's rows by paragraph index, for the binary search of a paragraph's rows.
struct RowParagraphComparer {
  int32_t index;
  int32_t CompareTo(const Row& row) const;
};

// Kept by the final formatter for the marks an application pins in the text; what such a mark
// looks like on a row is the application's, so the pass makes no boxes of its own for them.
class CustomMarkBoxCalculator {
 public:
  explicit CustomMarkBoxCalculator(DocumentLayout& document_layout)
      : document_layout_(document_layout) {}
  DocumentLayout& GetDocumentLayout() const { return document_layout_; }

 private:
  DocumentLayout& document_layout_;
};

class ParagraphFinalFormatter : public IRowBoxMetrics {
 public:
  explicit ParagraphFinalFormatter(DocumentLayout& document_layout);
  virtual ~ParagraphFinalFormatter();
  ParagraphFinalFormatter(const ParagraphFinalFormatter&) = delete;
  ParagraphFinalFormatter& operator=(const ParagraphFinalFormatter&) = delete;

  PieceTable& GetPieceTable() const { return *piece_table_; }
  // Switches the calculators to the story too.
  void SetPieceTable(PieceTable& piece_table);
  DocumentModel& GetDocumentModel() const;
  qw::BookmarkBoxCalculator& BookmarkCalculator() const { return *bookmark_calculator_; }
  qw::RangePermissionBoxCalculator& RangePermissionCalculator() const {
    return *range_permission_calculator_;
  }
  qw::CustomMarkBoxCalculator& CustomMarkCalculator() const { return *custom_mark_calculator_; }
  qw::RangePermissionColorer& RangePermissionColorer() const { return *range_permission_colorer_; }
  // After a model change the brackets are found again from each story's first boundary.
  void ResetCalculators();
  // Editable ranges are shaded on screen only: printing turns the shading off.
  void SetShadeEditableRanges(bool value) { shade_editable_ranges_ = value; }

  void FormatPages(PageCollection& pages);
  void FormatPage(Page& page);
  void FormatPageArea(PageArea& area);
  void FormatColumn(Column& column);
  // The column's tables align their cells' content vertically.
  void ApplyTableCellsVerticalContentAlignment(Column& column);
  // A line number stands on its row's base line.
  void AlignLineNumberToBaseLine(LineNumberBox& box);
  void Format(RowCollection& rows);
  void Format(Row& row);

  void UpdateCurrentParagraph(SimpleParagraph& paragraph);
  // Layout-dependent text that the finished layout decides (the page count) is computed, given a
  // font that shows it and measured again.
  void UpdateLayoutDependentBox(Row& row);
  void SubstituteLayoutDependentTextFont(LayoutDependentTextBox& box);
  // The rows of text boxes, each in its own story.
  void FormatFloatingObjects(FloatingObjectBoxList* floating_objects);
  void FormatFloatingObjectTextBox(FloatingObjectBox& floating_object);
  void FormatRowCore(Row& row);
  Rect CalculateTightRowBounds(Row& row);
  void CalculateBackgroundHighlight(Row& row, const Rect& tight_row_bounds);
  void CalculateFieldsHighlight(Row& row, const Rect& tight_row_bounds);
  // The first field whose last run is at or after the run; -1 when none is.
  int32_t LookupFirstFieldIndexByRunIndex(int32_t run_index) const;
  // The first box from `from` on that starts at or after the run; the box count when none does.
  static int32_t FindBoxIndex(const BoxCollection& boxes, int32_t from, int32_t run_index);
  // Over the boxes of the runs; the null area when no box shows them.
  static HighlightArea CreateFieldHighlightAreaCore(const BoxCollection& boxes,
                                                    int32_t start_run_index, int32_t end_run_index,
                                                    const Rect& tight_row_bounds, AlphaColor color);
  // The brackets of the bookmarks and range permissions that start or end in the row.
  void CalculateBookmarkBoxes(Row& row);
  // The editable ranges of the row, each over the boxes of its runs, from its brackets when the
  // row shows them.
  void CalculateRangePermissionHighlight(Row& row, const Rect& tight_row_bounds);
  HighlightArea CreateRangePermissionHighlightAreaCore(Row& row, const RangePermission& permission,
                                                       int32_t start_run_index,
                                                       int32_t end_run_index,
                                                       const Rect& tight_row_bounds);
  // Custom marks have no bounds of their own in this pass.
  [[noreturn]] static void CalculateCustomMarkBounds();
  void CalculateHiddenTextBoxes(Row& row);
  void CalculateSpecialTextBoxes(Row& row);
  void FormatParagraphFrames(Column& column);
  // The frame spans its paragraph's rows in the column; a frame of the next paragraph with the
  // same indents continues it without a gap.
  void FormatParagraphFrame(Column& column, ParagraphFrameBox& frame,
                            const ParagraphFrameBox* next);
  static bool ShouldMergeParagraphFrameBoxes(const ParagraphFrameBox& frame,
                                             const ParagraphFrameBox* next);
  // The row the frame ends with: the one before the next paragraph's first row, else the last
  // row of the frame's cell, else the column's last row.
  static const Row& CalculateBottomRow(Column& column, int32_t next_paragraph_index,
                                       const TableCellViewInfo* cell);
  static int32_t CalculateBottomPosition(const ParagraphFrameBox& frame,
                                         const ParagraphFrameBox* next, const Row& bottom_row);
  static int32_t FindRowByParagraphIndex(const RowCollection& rows, int32_t paragraph_index);
  static int32_t CalculateRowBoxesTop(const Row& row);
  static int32_t CalculateRowBoxesBottom(const Row& row);

  // --- the box metrics the line spacing works with ---
  int32_t CalcBaseBoxAscentAndFree(Box& box) override;
  int32_t CalcBaseBoxDescent(Box& box) override;
  int32_t CalcBoxDescent(Box& box) override;
  int32_t CalcBoxAscentAndFree(Box& box) override;
  int32_t GetScriptOffset(Box& box) override;

 private:
  PieceTable* piece_table_;  // not owned
  SimpleParagraph* current_paragraph_ = nullptr;
  // Whether the current paragraph is laid out from the right (its own direction), whether it holds
  // right-to-left text, and its direction once a row asked.
  bool current_paragraph_right_to_left_ = false;
  bool current_paragraph_right_to_left_text_ = false;
  std::optional<uint8_t> current_paragraph_bidi_level_;
  Column* current_column_ = nullptr;
  // The page FormatPage writes; its counts are what the fields counting pages show.
  const Page* current_page_ = nullptr;
  std::unique_ptr<LineSpacingCalculatorBase> line_spacing_calculator_;
  const ParagraphAlignmentCalculatorBase* alignment_calculator_ = nullptr;
  std::unique_ptr<UnderlineCalculator> underline_calculator_;
  std::unique_ptr<StrikeoutCalculator> strikeout_calculator_;
  LayoutBookmarkBoxMeasurer bookmark_measurer_;
  std::unique_ptr<qw::BookmarkBoxCalculator> bookmark_calculator_;
  std::unique_ptr<qw::RangePermissionBoxCalculator> range_permission_calculator_;
  std::unique_ptr<qw::CustomMarkBoxCalculator> custom_mark_calculator_;
  std::unique_ptr<qw::RangePermissionColorer> range_permission_colorer_;
  // The end of the last row whose brackets each story's calculators placed: the calculators only
  // go forwards, so a row at or before it (a page formatted again, or an earlier one) starts them
  // again from the story's first boundary.
  std::map<const PieceTable*, FormatterPosition> bookmark_positions_;
  bool shade_editable_ranges_ = true;
  DocumentLayout& document_layout_;
};

}  // namespace qw
