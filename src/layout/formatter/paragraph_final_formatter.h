// The secondary pass over finished pages: per row it applies line spacing and paragraph
// alignment and computes underlines, strikeouts, highlight areas, hidden-text underlines and the
// special text boxes; per column it sizes the paragraph frames.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/boxes/box_lists.h"
#include "layout/formatter/character_line_calculators.h"
#include "layout/formatter/line_spacing_calculators.h"
#include "model/core/geometry.h"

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
  void CalculateHiddenTextBoxes(Row& row);
  void CalculateSpecialTextBoxes(Row& row);
  void FormatParagraphFrames(Column& column);
  // The frame spans its paragraph's rows in the column; a frame of the next paragraph with the
  // same indents continues it without a gap.
  void FormatParagraphFrame(Column& column, ParagraphFrameBox& frame,
                            const ParagraphFrameBox* next);
  static bool ShouldMergeParagraphFrameBoxes(const ParagraphFrameBox& frame,
                                             const ParagraphFrameBox* next);
  static const Row& CalculateBottomRow(const RowCollection& rows, int32_t next_paragraph_index);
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
  Column* current_column_ = nullptr;
  std::unique_ptr<LineSpacingCalculatorBase> line_spacing_calculator_;
  const ParagraphAlignmentCalculatorBase* alignment_calculator_ = nullptr;
  std::unique_ptr<UnderlineCalculator> underline_calculator_;
  std::unique_ptr<StrikeoutCalculator> strikeout_calculator_;
  DocumentLayout& document_layout_;
};

}  // namespace qw
