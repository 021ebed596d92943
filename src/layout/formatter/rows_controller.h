// Builds the rows of the current column one at a time for the row states: places the boxes they
// add, keeps the running maxima the row height comes from, applies indents, spacing before and
// after, tabs and the numbering list box, ends rows, paragraphs and sections, and moves the row to
// the next column or page.
//
// Columns come from the column controller. Tables go through the tables controller, which the
// rows controller's tables share owns (RowsTablesController). A floating object or paragraph
// frame met in a row goes to the floating-objects share (RowsFloatingObjectsController): placed on
// the page and put into the page's layouts, which the text then wraps around; one that lands on
// text already laid out restarts the formatting there.
#pragma once

#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "base/ref_counted.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "layout/final_pass/line_spacing_calculators.h"
#include "layout/formatter/column_controller.h"
#include "layout/formatter/current_horizontal_position_controller.h"
#include "layout/formatter/rows_floating_objects_controller.h"
#include "layout/formatter/rows_tables_controller.h"
#include "layout/formatter/tables_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "model/core/api_enums.h"
#include "model/core/document_model_position.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/list_level_info.h"

namespace qw {

class BoxMeasurer;
class FloatingObjectAnchorBox;
class FloatingObjectSizeAndPositionController;
class FloatingObjectAnchorRun;
class FloatingObjectBox;
class FloatingObjectContent;
class FloatingObjectProperties;
class Page;
class InlineObjectRun;
class LineNumberCommonRun;
class ListLevelProperties;
class NumberingListBoxWithSeparator;
class Paragraph;
class ParagraphBoxFormatter;
class ParagraphFrameBox;
class DocumentSelections;
class DocumentSettings;
class PieceTable;
class RichEditLayoutOptions;
class RunBase;
class Section;
class TableGridCalculator;
class TableWidthsCalculatorBase;

using BoxFactory = Ref<Box> (*)();
template <typename T>
Ref<Box> NewBox() {
  return MakeRef<T>();
}

class RowsController {
 public:
  // A controller of kind T, its factory methods run once it is complete.
  template <typename T = RowsController, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    std::unique_ptr<T> controller(new T(std::forward<Args>(args)...));
    controller->Initialize();
    return controller;
  }
  virtual ~RowsController();
  RowsController(const RowsController&) = delete;
  RowsController& operator=(const RowsController&) = delete;

  PieceTable& GetPieceTable() const { return piece_table_; }
  // The concerns of the story's document that the rows controllers of the views and the
  // formatters of the rows read.
  RichEditLayoutOptions& LayoutOptions() const;
  qw::DocumentSettings& DocumentSettings() const;
  DocumentSelections& Selections() const;
  // The document's run whose formatting the line numbers beside the rows take.
  LineNumberCommonRun& LineNumberRun() const;
  Row* CurrentRow() const { return current_row_.Get(); }
  void SetCurrentRow(Row* value) { current_row_ = Ref<Row>(value); }
  Column* CurrentColumn() const { return current_column_; }
  void SetCurrentColumn(Column* value) { current_column_ = value; }
  CustomColumnController& ColumnController() const { return *column_controller_; }
  TablesController& GetTablesController() const { return tables_.GetTablesController(); }
  // The shares of the work for tables and for objects outside the text flow.
  RowsTablesController& GetRowsTablesController() { return tables_; }
  const RowsTablesController& GetRowsTablesController() const { return tables_; }
  RowsFloatingObjectsController& GetFloatingObjectsController() { return floating_objects_; }
  const RowsFloatingObjectsController& GetFloatingObjectsController() const {
    return floating_objects_;
  }
  TabsController& GetTabsController() { return tabs_controller_; }
  CurrentHorizontalPositionController& HorizontalPositionController() const {
    return *horizontal_position_controller_;
  }
  LineSpacingCalculatorBase& LineSpacingCalculator() const { return *line_spacing_calculator_; }
  Paragraph* GetParagraph() const { return paragraph_; }
  const DocumentModelPosition& RestartModelPosition() const { return restart_model_position_; }
  void SetRestartModelPosition(const DocumentModelPosition& value) {
    restart_model_position_ = value;
  }
  bool SupportsColumnAndPageBreaks() const { return supports_column_and_page_breaks_; }
  bool SuppressHorizontalOverfull() const { return suppress_horizontal_overfull_; }
  bool ForceFormattingComplete() const { return force_formatting_complete_; }
  int32_t ParagraphLeft() const { return paragraph_left_; }
  int32_t ParagraphRight() const { return paragraph_right_; }
  int32_t CurrentRowIndent() const { return current_row_indent_; }
  // Where the current row's text may start and end: the paragraph's bounds with the row's
  // indent (on the right in a right-to-left paragraph).
  int32_t CurrentRowLeft() const;
  int32_t CurrentRowRight() const;
  // A right-to-left paragraph takes its row indent off the right edge and lays its row out
  // mirrored: from the row's left in the order of its text, turned round in the final pass.
  bool MirrorsRowIndent() const;
  int32_t CurrentRowIndentAfterFloatingObject() const {
    return current_row_indent_after_floating_object_;
  }
  // The height of an empty row of the current paragraph.
  int32_t DefaultRowHeight() const { return default_row_height_; }
  int32_t LineNumber() const { return line_number_; }
  int32_t LineNumberStep() const { return line_number_step_; }
  MulticastEvent<RowsController*, int32_t>& BeginNextSectionFormatting() {
    return on_begin_next_section_formatting_;
  }

  // --- virtual operations, as the views override them ---
  virtual std::unique_ptr<CurrentHorizontalPositionController>
  CreateCurrentHorizontalPositionController(int32_t position = 0);
  virtual void RaiseBeginNextSectionFormatting(int32_t section_index);
  virtual void Reset(Section& section, bool keep_floating_objects);
  virtual void ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(Column& column,
                                                                     const FormatterPosition& pos,
                                                                     int32_t paragraph_index);
  virtual void ClearInvalidatedContent(Column& column, const FormatterPosition& pos,
                                       int32_t paragraph_index);
  void ClearInvalidatedContentCore(Column& column, const FormatterPosition& pos,
                                   int32_t paragraph_index);
  virtual void BeginSectionFormatting(Section& section);
  virtual void RestartFormattingFromTheStartOfSection(Section& section, Column* column);
  virtual void RestartFormattingFromTheMiddleOfSection(Section& section, Column* column);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage(Section& section, Column* column);
  virtual void CreateNewCurrentRowAfterRestart(Section& section, Column* column);
  virtual std::unique_ptr<TablesController> CreateTablesController();
  // Places the floating objects and frames of the rows.
  virtual std::unique_ptr<FloatingObjectSizeAndPositionController>
  CreateFloatingObjectSizeAndPositionController();
  // The grid calculator of a table laid out here; tables may reach into the margins as the print
  // layout view's options say.
  virtual std::unique_ptr<TableGridCalculator> CreateTableGridCalculator(
      TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const;
  virtual Box& AddBox(BoxFactory box_type, BoxInfo& box_info);
  virtual void AddNumberingListBox(NumberingListBox& box, const ListLevelProperties& properties,
                                   ParagraphBoxFormatter& formatter);
  virtual bool CanRestartDueFloatingObject() const { return true; }
  virtual RichEditLineNumberingRestart GetEffectiveLineNumberingRestartType(Section& section);
  virtual void OnPageFormattingComplete(Section& /*section*/, Page& /*page*/) {}
  virtual void CreateLineNumberBoxes(Section& /*section*/, Page& /*page*/) {}
  virtual void OnCellStart();
  virtual int32_t GetFontAscentAndFree(const BoxInfo& box_info);
  virtual int32_t GetFontDescent(const BoxInfo& box_info);
  virtual int32_t GetFontAscentAndFree(RunBase& run);
  virtual int32_t GetFontDescent(RunBase& run);
  virtual std::unique_ptr<LineSpacingCalculatorBase> CreateLineSpacingCalculator();
  // Core moves the row; MoveRowToNextColumn and MoveRowToNextPage tell the tables around it.
  virtual void MoveCurrentRowToNextColumnCore();
  virtual void OnDeferredBeginParagraph();
  virtual void RecalcRowBounds();
  virtual void ObtainRowIndents();
  virtual void ApplySectionStart(Section& section, int32_t current_columns_count);

  // --- paragraphs, rows and boxes ---
  void BeginParagraph(Paragraph& paragraph, bool begin_from_paragraph_start,
                      bool paragraph_frame_started);
  void EndParagraph();
  void EndSection();
  void EndRow(ParagraphBoxFormatter& formatter);
  void EndRowCore(Paragraph& paragraph, ParagraphBoxFormatter& formatter);
  Ref<Box> GetBox(BoxFactory box_type, const BoxInfo& box_info);
  void AddSectionBreakBoxToPrevRow(BoxFactory box_type, const BoxInfo& box_info);
  void AddPageBreakBeforeRow();
  void StartNewWord();
  void RemoveLastTextBoxes();
  void UpdateCurrentRowHeight(const BoxInfo& box_info);
  void UpdateCurrentRowHeightFromInlineObjectRun(InlineObjectRun& run, Box& box,
                                                 BoxMeasurer& measurer);
  void UpdateMaxAscentAndDescent(const BoxInfo& box_info);
  int32_t CalcNewCurrentRowHeight(const BoxInfo& new_box_info);

  // --- fit tests ---
  CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn();
  CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(const BoxInfo& new_box_info);
  CanFitCurrentRowToColumnResult CanFitCurrentRowWithFrameToColumn(const BoxInfo& new_box_info);
  CanFitCurrentRowToColumnResult CanFitCurrentRowToColumnCore(int32_t new_row_height);
  // Room for the footnote referenced at the run, while the current row is filled.
  void ReserveFootNote(int32_t run_index);
  void DropReservedFootNotes();
  bool CanFitBoxToCurrentRow(Size box_size);
  bool CanFitNumberingListBoxToCurrentRow(Size box_size);
  bool HaveAvailableSpaceInRow() const;
  bool IsPositionOutsideRightParagraphBound(int32_t pos) const { return paragraph_right_ < pos; }
  int32_t GetMaxBoxWidth();

  // --- moving rows ---
  void MoveRowToNextColumn();
  void MoveRowToNextPage();
  void OnPageBreakBeforeParagraph();
  void EnforceNextRowToStartFromNewPage();
  CompleteFormattingResult CompleteCurrentColumnFormatting();
  bool ColumnHasRows() const;
  void ClearRow(bool keep_text_areas);
  void InitCurrentRow(bool keep_text_areas);
  void CreateNewCurrentRow(Row* prev_current_row, bool after_restart);
  int32_t CalcPrevBottom(Row* prev_row, bool after_restart, Row& new_row) const;
  Rect CalcDefaultRowBounds(int32_t y) const;
  void OffsetCurrentRow(int32_t offset);
  Row* IncreaseLastRowHeight(int32_t delta);
  void ApplyCurrentColumnBounds(const Rect& bounds);
  void SaveCurrentInfo();
  CustomColumnController& GetTopLevelColumnController() const;
  // Raises the internal error while the current row holds boxes.
  void SetColumnController(CustomColumnController& new_column_controller);

  // --- spacing, tabs and the numbering list box ---
  int32_t CalculateSpacingBefore();
  int32_t CalculateSpacingAfter(const Paragraph& paragraph);
  int32_t GetActualSpacingAfter(int32_t paragraph_index);
  void EnsureSpacingAfterPrevParagraphValid(const Paragraph& current_paragraph);
  bool ShouldApplySpacingBefore(const Paragraph& paragraph) const;
  void ResetSpacingBefore();
  void AddTabBox(const TabInfo& tab, BoxInfo& box_info);
  void AddSingleDecimalTabInTable();
  void ExpandLastTab(ParagraphBoxFormatter& formatter);
  TabInfo GetNextTab(ParagraphBoxFormatter& formatter);
  TabInfo GetActualTabInfo(const TabInfo& tab_info, const Paragraph& paragraph) const;
  [[nodiscard]] bool TryToRemoveLastTabBox();
  Rect CalculateNumberingListBoxBounds(NumberingListBox& box, const ListLevelProperties& properties,
                                       ParagraphBoxFormatter& formatter);
  // Core answers the bounds; the member above also offsets the row's text past them.
  Rect CalculateNumberingListBoxBoundsCore(NumberingListBox& box,
                                           const ListLevelProperties& properties,
                                           ParagraphBoxFormatter& formatter);
  int32_t CalculateNumberingListBoxLeft(int32_t box_width, ListNumberAlignment alignment) const;
  int32_t GetNumberingListBoxSeparatorWidth(NumberingListBoxWithSeparator& box, const Rect& bounds,
                                            const ListLevelProperties& properties,
                                            ParagraphBoxFormatter& formatter);
  int32_t GetLegacyNumberingListBoxSeparatorWidth(NumberingListBoxWithSeparator& box,
                                                  const Rect& bounds,
                                                  const ListLevelProperties& properties,
                                                  ParagraphBoxFormatter& formatter);

  // --- floating objects and paragraph frames (the rest is the floating-objects share's) ---
  void UpdateCurrentRowHeightFromFloatingObject(RunBase& run, BoxMeasurer& measurer);
  void RecreateHorizontalPositionController();

  static constexpr int32_t kUnboundedHeight = 0x1FFFFFFF;

  // --- line numbers ---
  void AssignCurrentRowLineNumber();
  void SetInitialLineNumber(int32_t value);
  void SetLineNumberStep(int32_t value) { line_number_step_ = std::max(1, value); }

 protected:
  RowsController(PieceTable& piece_table, CustomColumnController& column_controller,
                 bool match_horizontal_table_indents_to_text_edge = false);
  void Initialize();
  const DocumentModelUnitToLayoutUnitConverter& Converter() const;
  int32_t ToLayoutUnits(int64_t model_value) const;

 private:
  // Sets where a right-to-left row's tab stops count from.
  void UpdateRightToLeftTabOrigin();
  friend class RowsFloatingObjectsController;
  void PrepareCurrentRowBounds(Paragraph& paragraph, bool begin_from_paragraph_start);
  void OnCurrentRowFinished();
  bool ShouldUseMaxDescent() const;
  bool ShouldAddParagraphBackgroundFrameBox(const Paragraph& paragraph) const;
  int32_t CalcRowTextHeightWithBox(const BoxInfo& new_box_info);
  BoxMeasurer& Measurer() const;

  Rect saved_current_column_bounds_;
  Ref<CustomColumnController> column_controller_;
  Ref<Row> current_row_;
  Column* current_column_ = nullptr;  // the column controller's; not owned
  int32_t default_row_height_ = 0;
  int32_t current_row_indent_ = 0;
  int32_t current_row_indent_after_floating_object_ = 0;
  int32_t paragraph_left_ = 0;
  int32_t column_right_ = 0;  // the column's right edge: a right-to-left row's tab origin
  bool suppress_horizontal_overfull_ = false;
  Paragraph* paragraph_ = nullptr;
  int32_t initial_line_number_ = 0;
  DocumentModelPosition restart_model_position_;
  int32_t line_number_ = 0;
  int32_t line_number_step_ = 1;
  PieceTable& piece_table_;
  std::unique_ptr<CurrentHorizontalPositionController> horizontal_position_controller_;
  bool supports_column_and_page_breaks_ = true;
  int32_t paragraph_right_ = 0;
  int32_t regular_row_indent_ = 0;
  int32_t start_word_box_index_ = 0;
  int32_t height_before_word_ = 0;
  std::unique_ptr<LineSpacingCalculatorBase> line_spacing_calculator_;
  int32_t max_picture_height_ = 0;
  int32_t max_ascent_and_free_ = 0;
  int32_t max_ascent_before_word_ = 0;
  int32_t max_descent_ = 0;
  int32_t max_descent_before_word_ = 0;
  int32_t max_picture_height_before_word_ = 0;
  int32_t run_index_before_word_ = -1;
  int32_t current_run_index_ = -1;
  RowProcessingFlags row_processing_flags_before_word_;
  TabsController tabs_controller_;
  Rect current_paragraph_numbering_list_bounds_;
  int32_t spacing_after_prev_paragraph_ = 0;
  bool is_spacing_after_prev_paragraph_valid_ = false;
  Row* paragraph_first_row_on_page_ = nullptr;        // not owned
  Column* paragraph_first_column_on_page_ = nullptr;  // not owned
  bool suppress_line_numbering_recalculation_for_last_page_ = false;
  bool force_formatting_complete_ = false;
  // Room was reserved for notes referenced in the row being filled.
  bool footnotes_reserved_ = false;
  MulticastEvent<RowsController*, int32_t> on_begin_next_section_formatting_;
  // Last: they read the members above when they are made.
  RowsTablesController tables_;
  RowsFloatingObjectsController floating_objects_;
};

}  // namespace qw
