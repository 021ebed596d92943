/*
 * Builds a story's rows one at a time: boxes are appended to a pending row, its height grows with
 * the largest ascent, descent and picture seen, and EndRow commits it to the current column and
 * opens the next one below it. Reset or a restart method first puts the column, the pending row
 * and the line count in place. BeginParagraph then sets the paragraph, its line spacing and the
 * edges rows are cut to, and EndParagraph adds the spacing after to the last committed row.
 * StartNewWord and RemoveLastTextBoxes bracket a word, so that it can be taken back when it does
 * not fit. The horizontal position controller holds the pen, and the table, floating object and
 * tab helpers share the same pending row and column.
 */
#include "layout/formatter/rows_controller.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "base/exception.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/floating/floating_object_size_controller.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/display_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/formatting/list_level_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model/tables/table_grid_calculator.h"

namespace qw {

namespace {

// Adapts a font cache to the interface the font metrics calls take. It holds a reference only, so
// it must not outlive the cache; the ascent and descent helpers below build one on the stack for a
// single call.
class CacheFontsContainer final : public IFontsContainer {
 public:
  explicit CacheFontsContainer(FontCache& cache) : cache_(cache) {}
  FontCache& GetFontCache() const override { return cache_; }

 private:
  FontCache& cache_;
};

// The flags a run hands the row it stands in: the ones collected from runs, not the row's own.
RowProcessingFlags RunFlags(RunBase* run) {
  // A run that is not a text run gives no flags, so its box leaves the row's flags as they were.
  const auto* text_run = RunAs<TextRunBase>(run);
  if (!text_run) return {};
  RowProcessingFlags flags;
  const RowProcessingFlags all = text_run->GetRowProcessingFlags();
  // The list has to match the one in WithoutRunFlags: a flag collected here but not cleared there
  // would stay on a row after its boxes are gone.
  for (RowProcessingFlag flag :
       {RowProcessingFlag::ProcessCharacterLines, RowProcessingFlag::ProcessHiddenText,
        RowProcessingFlag::ProcessTextHighlight, RowProcessingFlag::ProcessSpecialTextBoxes,
        RowProcessingFlag::ProcessLayoutDependentText})
    if (all.Contains(flag)) flags.Include(flag);
  return flags;
}

// Clears what came from runs and keeps the row's own flags, such as FirstParagraphRow, so that a
// row emptied by ClearRow is still known as the first of its paragraph.
RowProcessingFlags WithoutRunFlags(RowProcessingFlags flags) {
  for (RowProcessingFlag flag :
       {RowProcessingFlag::ProcessCharacterLines, RowProcessingFlag::ProcessHiddenText,
        RowProcessingFlag::ProcessTextHighlight, RowProcessingFlag::ProcessSpecialTextBoxes,
        RowProcessingFlag::ProcessLayoutDependentText})
    flags.Exclude(flag);
  return flags;
}

// Sums are made in 64 bits and each edge is clamped on its own, so an extreme offset cannot
// overflow; at the limit the rectangle loses width or height instead of wrapping round.
Rect Offset(const Rect& rect, int32_t dx, int32_t dy) {
  return {ClampLayoutCoordinate(int64_t{rect.left} + dx),
          ClampLayoutCoordinate(int64_t{rect.top} + dy),
          ClampLayoutCoordinate(int64_t{rect.right} + dx),
          ClampLayoutCoordinate(int64_t{rect.bottom} + dy)};
}

// Whether the rows of `page` from its first column up to `column` (included) are all rows of
// table cells; false when `column` is not one of the page's.
bool OnlyTableRowsUpTo(Page& page, const Column& column) {
  // The first row that is not a table row ends the walk with false, so columns after it are not
  // looked at. The column is compared by address after its own rows have been checked, which lets
  // an empty column pass.
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      const Column& each = *area.Columns().GetItem(c);
      const RowCollection& rows = each.Rows();
      for (int32_t r = 0; r < rows.Count(); ++r)
        if (!rows.GetItem(r)->IsTableCellRow()) return false;
      if (&each == &column) return true;
    }
  }
  return false;
}

}  // namespace

// The helpers are handed this object while it is still under construction. The horizontal position
// controller and the line spacing calculator are not made here but in Initialize, which has to run
// before rows are laid out.
RowsController::RowsController(PieceTable& piece_table, CustomColumnController& column_controller,
                               bool match_horizontal_table_indents_to_text_edge)
    : column_controller_(&column_controller),
      piece_table_(piece_table),
      tables_(*this, match_horizontal_table_indents_to_text_edge),
      floating_objects_(*this) {}

RowsController::~RowsController() = default;

void RowsController::Initialize() {
  tables_.Initialize();
  horizontal_position_controller_ = CreateCurrentHorizontalPositionController();
  // Single spacing serves until PrepareCurrentRowBounds picks the calculator that suits the
  // paragraph.
  line_spacing_calculator_ = std::make_unique<SingleSpacingCalculator>();
}

const DocumentModelUnitToLayoutUnitConverter& RowsController::Converter() const {
  return piece_table_.DocumentModel()->ToDocumentLayoutUnitConverter();
}

RichEditLayoutOptions& RowsController::LayoutOptions() const {
  return piece_table_.DocumentModel()->Options().LayoutOptions();
}

DocumentSettings& RowsController::DocumentSettings() const {
  return piece_table_.DocumentModel()->DocumentSettings();
}

DocumentSelections& RowsController::Selections() const {
  return piece_table_.DocumentModel()->Selections();
}

LineNumberCommonRun& RowsController::LineNumberRun() const {
  return piece_table_.DocumentModel()->LineNumberRun();
}

// The limit is the same on both sides, which leaves out INT32_MIN, so the value handed to the
// converter can be negated. The result is clamped again because the unit ratio may carry it past
// the layout range.
int32_t RowsController::ToLayoutUnits(int64_t model_value) const {
  constexpr int64_t kLimit = INT32_MAX;
  const auto value = static_cast<int32_t>(std::clamp<int64_t>(model_value, -kLimit, kLimit));
  return ClampLayoutCoordinate(Converter().ToLayoutUnits(value));
}

BoxMeasurer& RowsController::Measurer() const { return *column_controller_->Measurer(); }

// --- factories and events ---

std::unique_ptr<CurrentHorizontalPositionController>
RowsController::CreateCurrentHorizontalPositionController(int32_t position) {
  return std::make_unique<CurrentHorizontalPositionController>(*this, position);
}

std::unique_ptr<TablesController> RowsController::CreateTablesController() {
  return std::make_unique<TablesController>(
      &column_controller_->GetPageAreaController().GetPageController(), *this);
}

std::unique_ptr<FloatingObjectSizeAndPositionController>
RowsController::CreateFloatingObjectSizeAndPositionController() {
  return std::make_unique<FloatingObjectSizeAndPositionController>(floating_objects_);
}

std::unique_ptr<TableGridCalculator> RowsController::CreateTableGridCalculator(
    TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const {
  const bool allow = LayoutOptions().PrintLayoutView().AllowTablesToExtendIntoMargins();
  return std::make_unique<TableGridCalculator>(
      &widths_calculator, max_table_width,
      TableGridCalculatorOptions{.allow_tables_to_extend_into_margins = allow});
}

// Reads paragraph_, so a paragraph must be set before the call; BeginParagraph sets it just before
// PrepareCurrentRowBounds comes here.
std::unique_ptr<LineSpacingCalculatorBase> RowsController::CreateLineSpacingCalculator() {
  return LineSpacingCalculatorBase::GetLineSpacingCalculator(*paragraph_);
}

void RowsController::RaiseBeginNextSectionFormatting(int32_t section_index) {
  on_begin_next_section_formatting_.Invoke(this, section_index);
}

// --- sections, resets and restarts ---

void RowsController::Reset(Section& section, bool keep_floating_objects) {
  // Clearing the column first also keeps the first section from asking for another page:
  // EnforceNextRowToStartFromNewPage does nothing without a current column, so
  // BeginSectionFormatting below only settles spacing and line numbers.
  current_column_ = nullptr;
  // The paragraph of the last layout may be gone (a new document); the first one is taken below,
  // once the row it starts in is set up.
  paragraph_ = nullptr;
  // The last layout may have stopped inside a table cell, with the cell's controller still set
  // here; a new one starts from the top of the chain.
  column_controller_ = Ref<CustomColumnController>(&GetTopLevelColumnController());
  SetInitialLineNumber(section.LineNumbering().StartingLineNumber());
  SetLineNumberStep(section.LineNumbering().Step());
  BeginSectionFormatting(section);
  current_column_ = column_controller_->GetNextColumn(nullptr, keep_floating_objects);
  current_row_ = column_controller_->CreateRow();
  const int32_t top = current_column_->Bounds().top;
  // The row has no width yet. BeginParagraph gives it its left and right edges and keeps this top.
  current_row_->SetBounds({0, top, 0, top});
  RecreateHorizontalPositionController();
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
  // The story must have a paragraph. It is set before the line number is assigned, because a
  // paragraph that suppresses line numbers turns the row's number negative.
  paragraph_ = piece_table_.Paragraphs()[0];
  AssignCurrentRowLineNumber();
  tables_.GetTablesController().Reset();
}

// A section starts as if no paragraph stood before it: the spacing after is zero and marked valid,
// so the first paragraph gets its full spacing before and nothing is looked up in the previous
// section.
void RowsController::BeginSectionFormatting(Section& section) {
  ApplySectionStart(section, column_controller_->TopLevelColumnsCount());
  spacing_after_prev_paragraph_ = 0;
  is_spacing_after_prev_paragraph_valid_ = true;
}

void RowsController::ApplySectionStart(Section& section, int32_t current_columns_count) {
  switch (section.GeneralSettings().StartType()) {
    // The three page starts are treated alike: the row is pushed to the column's end, and no
    // choice between odd and even pages is made here.
    case RichEditSectionStartType::NextPage:
    case RichEditSectionStartType::OddPage:
    case RichEditSectionStartType::EvenPage:
      EnforceNextRowToStartFromNewPage();
      break;
    // A column start can stay on the page only while the number of columns is the same. Going from
    // two columns to three sends the row to a new page.
    case RichEditSectionStartType::Column:
      if (section.Columns().GetActualColumnsCount() != current_columns_count)
        EnforceNextRowToStartFromNewPage();
      break;
    case RichEditSectionStartType::Continuous:
      break;
  }
  // With any other restart type neither the count nor the step is touched, and numbering runs on
  // from the section before.
  const RichEditLineNumberingRestart restart = GetEffectiveLineNumberingRestartType(section);
  if (restart == RichEditLineNumberingRestart::NewPage ||
      restart == RichEditLineNumberingRestart::NewSection) {
    SetInitialLineNumber(section.LineNumbering().StartingLineNumber());
    SetLineNumberStep(section.LineNumbering().Step());
  }
}

// Replays a section break below what the column still holds: the row is set up, ApplySectionStart
// may push it to the column's bottom, then the column is completed and the row moves on. The
// suppress flag goes up after the line count has been settled and comes down once the row has
// moved, so it covers just the completion and the move.
void RowsController::RestartFormattingFromTheStartOfSection(Section& section, Column* column) {
  current_column_ = column;
  CreateNewCurrentRowAfterRestart(section, column);
  ApplySectionStart(section, column_controller_->TopLevelColumnsCount());
  suppress_line_numbering_recalculation_for_last_page_ = true;
  column_controller_->CompleteCurrentColumnFormatting(current_column_);
  MoveRowToNextColumn();
  suppress_line_numbering_recalculation_for_last_page_ = false;
}

// The paragraph before was not laid out in this pass, so its spacing after is marked unknown;
// BeginParagraph then works it out from the model through EnsureSpacingAfterPrevParagraphValid.
void RowsController::RestartFormattingFromTheMiddleOfSection(Section& section, Column* column) {
  is_spacing_after_prev_paragraph_valid_ = false;
  current_column_ = column;
  CreateNewCurrentRowAfterRestart(section, column);
  RecreateHorizontalPositionController();
}

// A null column is allowed here: the controller is then asked for the column that follows none,
// with floating objects kept. The horizontal position controller is not recreated, unlike in the
// restart from the middle of a section.
void RowsController::RestartFormattingFromTheStartOfRowAtCurrentPage(Section& section,
                                                                     Column* column) {
  is_spacing_after_prev_paragraph_valid_ = false;
  current_column_ = column ? column : column_controller_->GetNextColumn(nullptr, true);
  CreateNewCurrentRowAfterRestart(section, current_column_);
}

// Recovers the line count from the layout that is left: the column's last own row, else the last
// row of the previous column, else the section's starting number. Numbers that are not to be shown
// are stored negative, hence the absolute values. If the last row carries -7 and the paragraph
// before counts its lines, the new row gets number 7 + 1 = 8. paragraph_ must already be the
// paragraph that layout restarts at.
void RowsController::CreateNewCurrentRowAfterRestart(Section& section, Column* column) {
  Row* last = column && !column->GetOwnRows().IsEmpty() ? column->GetOwnRows().Last() : nullptr;
  SetInitialLineNumber(section.LineNumbering().StartingLineNumber());
  Page* page = column_controller_->GetPageAreaController().GetPageController().LastPage();
  if (last && page && paragraph_ && !paragraph_->IsInCell() &&
      GetEffectiveLineNumberingRestartType(section) == RichEditLineNumberingRestart::NewPage &&
      OnlyTableRowsUpTo(*page, *column)) {
    // Below rows of tables only, on a page whose count restarts: the count restarted as the page
    // before completed (with the table, when the table went on from there), and table rows count
    // no lines; their numbers on this page may still be those of the page before.
    line_number_ = initial_line_number_;
  } else if (last) {
    line_number_ = std::abs(last->LineNumber());
  } else if (Column* previous = column_controller_->GetPreviousColumn(column);
             previous && !previous->Rows().IsEmpty()) {
    line_number_ = std::abs(previous->Rows().Last()->LineNumber());
  } else {
    line_number_ = initial_line_number_;
  }
  // The row found above holds the number it was given itself, so the new row's is one higher. A
  // paragraph that suppresses numbers or stands in a cell adds nothing, the same rule by which
  // EndRowCore counts.
  if (paragraph_ && paragraph_->Index() > 0) {
    const Paragraph* before = piece_table_.Paragraphs()[paragraph_->Index() - 1];
    if (!before->SuppressLineNumbers() && !before->IsInCell()) ++line_number_;
  }
  SetLineNumberStep(section.LineNumbering().Step());
  // A reservation belongs to the row that made it, and that row is gone. In the main story the
  // page controller then fits the top-level column to its footnotes, before the new row is placed
  // in it.
  footnotes_reserved_ = false;
  if (column && piece_table_.IsMain())
    column_controller_->GetPageAreaController().GetPageController().FitColumnAboveFootNotes(
        column->TopLevelColumn());
  CreateNewCurrentRow(last, true);
}

// The column controller and the tables' state are left alone, so a table that was open stays open;
// ClearInvalidatedContent drops both.
void RowsController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    Column& column, const FormatterPosition& pos, int32_t paragraph_index) {
  ClearInvalidatedContentCore(column, pos, paragraph_index);
  RecreateHorizontalPositionController();
}

void RowsController::ClearInvalidatedContent(Column& column, const FormatterPosition& pos,
                                             int32_t paragraph_index) {
  ClearInvalidatedContentCore(column, pos, paragraph_index);
  // In a nested table the way up to the body's column controller goes through the cell column
  // controllers of the enclosing tables, which their table states own: it is taken before the
  // states go, or the nested table's controller kept here would lead to freed parents.
  column_controller_ = Ref<CustomColumnController>(&GetTopLevelColumnController());
  tables_.GetTablesController().ClearInvalidatedContent();
  RecreateHorizontalPositionController();
}

RichEditLineNumberingRestart RowsController::GetEffectiveLineNumberingRestartType(
    Section& section) {
  return section.LineNumbering().NumberingRestartType();
}

// Deletes rows from the first one that does not start before `pos` down to the column's end; a row
// that starts earlier stays whole even if `pos` lies inside it. With rows starting at offsets 0,
// 40 and 80 of a run and `pos` at 40, the first stays and the other two go.
void RowsController::ClearInvalidatedContentCore(Column& column, const FormatterPosition& pos,
                                                 int32_t paragraph_index) {
  column.ClearInvalidatedParagraphFrames(paragraph_index);
  RowCollection& rows = column.Rows();
  int32_t first = rows.Count();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    if (!(rows.GetItem(i)->GetFirstFormatterPosition() < pos)) {
      first = i;
      break;
    }
  }
  while (rows.Count() > first) rows.Delete(rows.Count() - 1);
  // The paragraph is set before the bounds are applied, because its indents are part of them. The
  // bounds are those of the last SaveCurrentInfo, not the ones the column has now.
  paragraph_ = piece_table_.Paragraphs()[paragraph_index];
  ApplyCurrentColumnBounds(saved_current_column_bounds_);
}

// Keeps the column's bounds for a later ClearInvalidatedContentCore. Without a current column the
// bounds saved earlier stay.
void RowsController::SaveCurrentInfo() {
  if (current_column_) saved_current_column_bounds_ = current_column_->Bounds();
}

// Nothing above a cell's first paragraph shares its spacing, so that paragraph gets its spacing
// before in full.
void RowsController::OnCellStart() {
  spacing_after_prev_paragraph_ = 0;
  is_spacing_after_prev_paragraph_valid_ = true;
}

// --- paragraph bounds ---

void RowsController::ObtainRowIndents() {
  // current_row_indent_ belongs to the row being built and regular_row_indent_ to the rows after
  // the first; OnCurrentRowFinished copies the second over the first, so the first-line indent
  // lasts for one row.
  const Paragraph& paragraph = *paragraph_;
  const int32_t first_line = ToLayoutUnits(paragraph.FirstLineIndent());
  switch (paragraph.FirstLineIndentType()) {
    case ParagraphFirstLineIndent::Indented:
      current_row_indent_ = first_line;
      regular_row_indent_ = 0;
      current_row_indent_after_floating_object_ = first_line;
      break;
    // A hanging first line starts before the other rows, so its indent is negative. With a left
    // indent of 720 and a hanging indent of 360 it is -360, and the indent after a floating object
    // is 720 - 360 = 360. With a left indent of 200 that sum would be -160 and is raised to 0.
    case ParagraphFirstLineIndent::Hanging:
      current_row_indent_ = ClampLayoutCoordinate(-int64_t{first_line});
      regular_row_indent_ = 0;
      current_row_indent_after_floating_object_ = ClampLayoutCoordinate(std::max<int64_t>(
          0, int64_t{ToLayoutUnits(paragraph.LeftIndent())} + current_row_indent_));
      break;
    default:
      current_row_indent_ = regular_row_indent_ = current_row_indent_after_floating_object_ = 0;
  }
}

// Sets the paragraph's edges from the column's, then the pen, then the tab origin.
// UpdateRightToLeftTabOrigin has to come last: it reads the edges and column_right_ stored here
// and replaces the tab origin and right edge set just before it. Without a paragraph the indents
// are zero. The horizontal position controller must exist.
void RowsController::ApplyCurrentColumnBounds(const Rect& bounds) {
  int32_t left_indent = paragraph_ ? ToLayoutUnits(paragraph_->LeftIndent()) : 0;
  int32_t right_indent = paragraph_ ? ToLayoutUnits(paragraph_->RightIndent()) : 0;
  // A right-to-left paragraph's indents mirror: its start (left) indent is on the right.
  if (paragraph_ && paragraph_->RightToLeft()) std::swap(left_indent, right_indent);
  // In a column from 1000 to 5000 with a left indent of 300 and a right indent of 100 the edges
  // are 1300 and 4900; in a right-to-left paragraph they are 1100 and 4700.
  paragraph_left_ = ClampLayoutCoordinate(int64_t{bounds.left} + left_indent);
  paragraph_right_ = ClampLayoutCoordinate(int64_t{bounds.right} - right_indent);
  horizontal_position_controller_->SetCurrentRowInitialHorizontalPosition();
  column_right_ = bounds.right;
  tabs_controller_.SetColumnLeft(bounds.left);
  tabs_controller_.SetParagraphRight(paragraph_right_);
  UpdateRightToLeftTabOrigin();
}

void RowsController::UpdateRightToLeftTabOrigin() {
  // The row's boxes go from its left in reading order; a right-to-left paragraph's stops are
  // measured from the column's right edge, so that a stop lies as far into the row from its start
  // (its right edge) as the stop is from the column's right. The row's end, where right and
  // centred tabs stop growing, is its left edge, the row's right end as the boxes go.
  if (!MirrorsRowIndent()) return;
  // Take a column from 0 to 5000 and a row from 100 to 4700: the origin is 100 + 4700 - 5000 =
  // -200. A stop 500 from the column's right edge then lies at 300, which is 200 into the row from
  // its left, just as the stop itself is 200 in from the row's right edge.
  tabs_controller_.SetColumnLeft(
      ClampLayoutCoordinate(int64_t{CurrentRowLeft()} + CurrentRowRight() - column_right_));
  tabs_controller_.SetParagraphRight(CurrentRowRight());
}

// Decides which edge the first-line indent moves: the right one in a right-to-left paragraph, the
// left one otherwise. CurrentRowLeft, CurrentRowRight and the tab origin all ask here and so stay
// in step.
bool RowsController::MirrorsRowIndent() const { return paragraph_ && paragraph_->RightToLeft(); }

int32_t RowsController::CurrentRowLeft() const {
  if (MirrorsRowIndent()) return paragraph_left_;
  return ClampLayoutCoordinate(int64_t{paragraph_left_} + current_row_indent_);
}

int32_t RowsController::CurrentRowRight() const {
  if (MirrorsRowIndent())
    return ClampLayoutCoordinate(int64_t{paragraph_right_} - current_row_indent_);
  return paragraph_right_;
}

// The height is a starting value from the paragraph's line spacing, which gives a row without
// boxes an extent. EndRowCore replaces it with the spaced height of the row's contents.
Rect RowsController::CalcDefaultRowBounds(int32_t y) const {
  return {CurrentRowLeft(), y, CurrentRowRight(),
          ClampLayoutCoordinate(int64_t{y} + default_row_height_)};
}

// Each step feeds the next: the calculator gives the default height, the indents and the column's
// bounds give the row's edges, and the row is cut to the result while keeping its top. A paragraph
// taken up after its first row gets the regular indent at once, before the edges are used.
void RowsController::PrepareCurrentRowBounds(Paragraph& paragraph,
                                             bool begin_from_paragraph_start) {
  line_spacing_calculator_ = CreateLineSpacingCalculator();
  default_row_height_ = line_spacing_calculator_->DefaultRowHeight();
  ObtainRowIndents();
  if (!begin_from_paragraph_start) current_row_indent_ = regular_row_indent_;
  tabs_controller_.BeginParagraph(paragraph);
  ApplyCurrentColumnBounds(current_column_->Bounds());
  current_row_->SetBounds(CalcDefaultRowBounds(current_row_->Bounds().top));
}

// Changes the left and right edges alone, so spacing already added to the row's top is not lost.
void RowsController::RecalcRowBounds() {
  Rect bounds = current_row_->Bounds();
  bounds.left = CurrentRowLeft();
  bounds.right = CurrentRowRight();
  current_row_->SetBounds(bounds);
}

// Repeats the horizontal part of BeginParagraph for the current paragraph. The row keeps its top,
// its spacing before and its line number.
void RowsController::OnDeferredBeginParagraph() {
  ObtainRowIndents();
  RecalcRowBounds();
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
  horizontal_position_controller_->SetCurrentRowInitialHorizontalPosition();
}

// --- paragraphs ---

void RowsController::BeginParagraph(Paragraph& paragraph, bool begin_from_paragraph_start,
                                    bool paragraph_frame_started) {
  tables_.GetTablesController().SettleMovesOwedFor(paragraph);
  // Must come before CalculateSpacingBefore below, which takes the previous paragraph's spacing
  // after off this paragraph's spacing before.
  EnsureSpacingAfterPrevParagraphValid(paragraph);
  paragraph_ = &paragraph;
  PrepareCurrentRowBounds(paragraph, begin_from_paragraph_start);
  if (!paragraph_frame_started) {
    tables_.GetTablesController().BeginParagraph(paragraph);
  } else if (tables_.GetTablesController().IsInsideTable()) {
    tables_.GetTablesController().LeaveCurrentTableCore();
  }
  // Done a second time because entering or leaving a table above can change the current column and
  // replace the pending row, and with them the bounds the first pass worked from.
  PrepareCurrentRowBounds(paragraph, begin_from_paragraph_start);
  int32_t offset = CalculateSpacingBefore();
  RowProcessingFlags flags = current_row_->ProcessingFlags();
  tables_.SetInvisibleEmptyParagraphInCellAfterNestedTable(
      tables_.ShouldIgnoreParagraphHeight(paragraph));
  // An empty paragraph after a nested table at the end of a cell takes no room: no height, no
  // spacing before, and no spacing after in EndParagraph.
  if (tables_.InvisibleEmptyParagraphInCellAfterNestedTable()) {
    flags.Include(RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable);
    current_row_->SetHeight(0);
    offset = 0;
  }
  flags.Include(RowProcessingFlag::FirstParagraphRow);
  current_row_->SetProcessingFlags(flags);
  // The spacing is stored on the row as well as added to its top. EndRowCore needs it to stretch
  // the row back over the spacing, and a move to another column needs it to apply the spacing
  // again.
  if (ShouldApplySpacingBefore(paragraph)) {
    current_row_->SetSpacingBefore(offset);
    OffsetCurrentRow(offset);
  }
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
  horizontal_position_controller_->SetCurrentRowInitialHorizontalPosition();
  AssignCurrentRowLineNumber();
  if (tabs_controller_.SingleDecimalTabInTable()) AddSingleDecimalTabInTable();
  if (begin_from_paragraph_start) {
    paragraph_first_row_on_page_ = current_row_.Get();
    paragraph_first_column_on_page_ = current_column_;
  }
}

// Needs the paragraph's last row to be committed already. The spacing goes both into that row's
// bottom and onto the pending row's top, which keeps the two touching: with a spacing of 200, a
// last row that ended at 1000 ends at 1200, and the pending row starts there. It is also
// remembered, so that the next paragraph's spacing before can be reduced by it.
void RowsController::EndParagraph() {
  const int32_t spacing_after = tables_.InvisibleEmptyParagraphInCellAfterNestedTable()
                                    ? 0
                                    : CalculateSpacingAfter(*paragraph_);
  Row* last = IncreaseLastRowHeight(spacing_after);
  if (last) {
    RowProcessingFlags flags = last->ProcessingFlags();
    flags.Include(RowProcessingFlag::LastParagraphRow);
    last->SetProcessingFlags(flags);
  }
  tables_.GetTablesController().EndParagraph(last);
  OffsetCurrentRow(spacing_after);
  spacing_after_prev_paragraph_ = spacing_after;
  is_spacing_after_prev_paragraph_valid_ = true;
}

// The event names the section of the next paragraph, so it is raised only when there is one. The
// page controller is told of the next section before the column is completed and the row moved, as
// the move asks for a new column.
void RowsController::EndSection() {
  EndParagraph();
  const int32_t next = paragraph_->Index() + 1;
  if (next < piece_table_.Paragraphs().Count()) {
    auto* model = piece_table_.DocumentModel();
    RaiseBeginNextSectionFormatting(model->LookupSectionIndexByParagraphIndex(next));
  }
  column_controller_->GetPageAreaController().GetPageController().SetNextSection(true);
  column_controller_->CompleteCurrentColumnFormatting(current_column_);
  MoveRowToNextColumn();
}

// --- rows ---

void RowsController::EndRow(ParagraphBoxFormatter& formatter) {
  EndRowCore(*paragraph_, formatter);
}

namespace {

bool IsDrawnBorder(const BorderInfo& border) {
  return border.style != BorderLineStyle::None && border.style != BorderLineStyle::Nil &&
         border.style != BorderLineStyle::Disabled;
}

}  // namespace

// The paragraph frame of a paragraph in the text flow draws the paragraph's colour and its
// borders: a paragraph with borders and no colour needs one too, or its borders never show.
bool RowsController::ShouldAddParagraphBackgroundFrameBox(const Paragraph& paragraph) const {
  const AlphaColor color = paragraph.BackColor();
  const ParagraphFormattingInfo& formatting = paragraph.MergedParagraphFormatting();
  const bool shows = (color != 0 && color != 0xFFFFFF) || IsDrawnBorder(formatting.left_border) ||
                     IsDrawnBorder(formatting.right_border) ||
                     IsDrawnBorder(formatting.top_border) ||
                     IsDrawnBorder(formatting.bottom_border);
  // A colour of 0 or 0xFFFFFF does not count as one to show. Outside a cell, a paragraph that has
  // a paragraph frame gets no background frame here.
  return shows && (paragraph.IsInCell() || !paragraph.HasParagraphFrame());
}

// The order is fixed. Tab widths are settled first, a header or footer is held against its limit
// before the row joins the column, and the line count, final bounds and footnotes follow. Only
// then are the indents reset and the next row made, since that row starts at this one's final
// bottom.
void RowsController::EndRowCore(Paragraph& paragraph, ParagraphBoxFormatter& formatter) {
  ExpandLastTab(formatter);
  current_row_->SetParagraph(&paragraph);
  if (ShouldAddParagraphBackgroundFrameBox(paragraph))
    current_column_->AddParagraphFrame(&piece_table_, paragraph.Index());
  force_formatting_complete_ = false;
  // The limit is tested only once the column has a row, so the first row of a header or footer is
  // kept however tall it is.
  if (!current_column_->Rows().IsEmpty() && !paragraph.HasParagraphFrame() &&
      !paragraph.IsInCell()) {
    Section* section =
        column_controller_->GetPageAreaController().GetPageController().CurrentSection();
    const Rect page = column_controller_->GetPageAreaController().GetPageController().PageBounds();
    const int64_t bottom = current_row_->Bounds().bottom;
    // With a page 2000 high and a header offset of 300, a header row is dropped once its bottom
    // passes 300 + 1000 = 1300. A footer row on a page that ends at 2000, with a footer offset of
    // 300, is dropped past 1700.
    if (section && piece_table_.ContentType()->IsHeader()) {
      force_formatting_complete_ =
          bottom > int64_t{ToLayoutUnits(section->Margins().HeaderOffset())} + page.Height() / 2;
    } else if (section && piece_table_.ContentType()->IsFooter()) {
      force_formatting_complete_ =
          bottom > int64_t{page.bottom} - ToLayoutUnits(section->Margins().FooterOffset());
    }
  }
  if (force_formatting_complete_) {
    // A header or footer past its limit: the row is dropped and formatting stops.
    OnCurrentRowFinished();
    // The new row takes the dropped row's top, and the line count does not move, so the dropped
    // row leaves no gap.
    const int32_t top = current_row_->Bounds().top;
    current_row_ = column_controller_->CreateRow();
    current_row_->SetBounds(CalcDefaultRowBounds(top));
    InitCurrentRow(false);
    return;
  }
  current_column_->Rows().Add(current_row_.Get());
  // This row took its number when it was set up; the increase is for the next row, which reads the
  // count in InitCurrentRow.
  if (!paragraph.SuppressLineNumbers() && !tables_.GetTablesController().IsInsideTable())
    ++line_number_;
  const int32_t height = line_spacing_calculator_->CalculateSpacing(
      current_row_->Height(), max_ascent_and_free_, ShouldUseMaxDescent() ? max_descent_ : 0,
      max_picture_height_);
  // The row was moved down by its spacing before; here it is stretched back over it. With a top of
  // 1100, a spacing of 100 and a spaced height of 300, it ends up from 1000 to 1400.
  Rect bounds = current_row_->Bounds();
  bounds.top = ClampLayoutCoordinate(int64_t{bounds.top} - current_row_->SpacingBefore());
  bounds.bottom =
      ClampLayoutCoordinate(int64_t{bounds.top} + height + current_row_->SpacingBefore());
  current_row_->SetBounds(bounds);
  // Both tests are needed: ReserveFootNote makes no reservation for the first row of a column or
  // for rows in tables, yet such a row can still contain footnotes. The commit waits until the
  // row's bounds are final.
  if (piece_table_.IsMain() && (footnotes_reserved_ || current_row_->ContainsFootNotes())) {
    footnotes_reserved_ = false;
    column_controller_->GetPageAreaController().GetPageController().CommitRowFootNotes(
        *current_row_, current_column_->TopLevelColumn());
  }
  OnCurrentRowFinished();
  CreateNewCurrentRow(current_row_.Get(), false);
}

// A row that is just one inline object, with or without the paragraph mark after it, hands the
// spacing calculator no descent. An object followed by text or by another object keeps the
// descent, as does a row that starts with text or is empty.
bool RowsController::ShouldUseMaxDescent() const {
  const BoxCollection& boxes = current_row_->Boxes();
  if (boxes.IsEmpty()) return true;
  if (!RunIs<InlineObjectRun>(boxes.GetItem(0)->GetRun(piece_table_))) return true;
  if (boxes.Count() == 1) return false;
  return !(boxes.Count() == 2 && boxes.GetItem(1)->IsParagraphMarkBox());
}

// The row indent falls back to the regular one here. In a right-to-left paragraph the tab origin
// depends on that indent, so it is worked out again before the next row is made.
void RowsController::OnCurrentRowFinished() {
  current_row_indent_ = regular_row_indent_;
  current_row_indent_after_floating_object_ = regular_row_indent_;
  UpdateRightToLeftTabOrigin();
  tables_.GetTablesController().OnCurrentRowFinished();
  horizontal_position_controller_->OnCurrentRowFinished();
}

void RowsController::CreateNewCurrentRow(Row* prev_current_row, bool after_restart) {
  // The caller passes the row that current_row_ holds, and current_row_ is replaced below; the
  // extra reference keeps the old row alive for the whole call.
  const Ref<Row> keep_previous(prev_current_row);
  Ref<Row> row = column_controller_->CreateRow();
  row->SetBounds(CalcDefaultRowBounds(CalcPrevBottom(prev_current_row, after_restart, *row)));
  current_row_ = row;
  InitCurrentRow(false);
}

int32_t RowsController::CalcPrevBottom(Row* prev_row, bool after_restart, Row& /*new_row*/) const {
  if (!prev_row) return current_column_->Bounds().top;
  // Laid out again after a table that the column's rows end with, layout goes on below the
  // table, as it does when it leaves the table: the last row listed is the last cell's, and an
  // earlier cell may reach lower.
  if (after_restart && prev_row->IsTableCellRow() && prev_row->GetCellViewInfo() &&
      current_column_ == &current_column_->TopLevelColumn()) {
    // The walk climbs from a nested table to the outermost one, whose bottom counts. If the last
    // cell's row ends at 900 and another cell reaches 1200, the new row starts at 1200.
    const TableViewInfo* piece = &prev_row->GetCellViewInfo()->GetTableViewInfo();
    // Bounded by the nesting depth of the story's tables.
    while (piece->ParentTableCellViewInfo())
      piece = &piece->ParentTableCellViewInfo()->GetTableViewInfo();
    return std::max(prev_row->Bounds().bottom, piece->GetTableBottom());
  }
  return prev_row->Bounds().bottom;
}

// Sets the per-row state back to that of an empty row. The run index becomes -1, which no run has,
// so the first box added raises the row's height even when it comes from run 0. Boxes are not
// removed here; ClearRow does that before it calls this.
void RowsController::InitCurrentRow(bool keep_text_areas) {
  suppress_horizontal_overfull_ = false;
  horizontal_position_controller_->OnCurrentRowHeightChanged(keep_text_areas);
  horizontal_position_controller_->SetCurrentRowInitialHorizontalPosition();
  max_ascent_and_free_ = max_descent_ = max_picture_height_ = 0;
  current_run_index_ = -1;
  current_row_->SetProcessingFlags(WithoutRunFlags(current_row_->ProcessingFlags()));
  tabs_controller_.ClearLastTabPosition();
  // The last tab has just been forgotten, and a cell's single decimal tab has no box that would
  // enter it again, so it is entered here for the new row.
  if (tabs_controller_.SingleDecimalTabInTable()) AddSingleDecimalTabInTable();
  AssignCurrentRowLineNumber();
}

// Room reserved for footnotes is given back first, because the references that asked for it leave
// with the boxes.
void RowsController::ClearRow(bool keep_text_areas) {
  DropReservedFootNotes();
  current_row_->Boxes().Clear();
  current_row_->ClearBoxRanges();
  InitCurrentRow(keep_text_areas);
}

void RowsController::OffsetCurrentRow(int32_t offset) {
  current_row_->SetBounds(Offset(current_row_->Bounds(), 0, offset));
}

// Stores the height the row had before the spacing after became part of its bounds. Returns null
// when the column has no committed row, so callers have to check.
Row* RowsController::IncreaseLastRowHeight(int32_t delta) {
  if (!current_column_ || current_column_->Rows().IsEmpty()) return nullptr;
  Row* last = current_column_->Rows().Last();
  last->SetLastParagraphRowOriginalHeight(last->Height());
  Rect bounds = last->Bounds();
  bounds.bottom = ClampLayoutCoordinate(int64_t{bounds.bottom} + delta);
  last->SetBounds(bounds);
  return last;
}

// A box the info carries is placed in the row itself, not copied, so the bounds AddBox sets are
// set on the carried box. Anchor and paragraph frame boxes are the exception: the row gets a new
// box from the factory with the same start and end.
Ref<Box> RowsController::GetBox(BoxFactory box_type, const BoxInfo& box_info) {
  Box* carried = box_info.box;
  if (carried && !carried->IsFloatingObjectAnchorBox() && !carried->IsParagraphFrameBox())
    return Ref<Box>(carried);
  // The row keeps the new box; no list of every box made is kept besides.
  Ref<Box> box = box_type();
  box->SetStartPos(box_info.start_pos);
  box->SetEndPos(box_info.end_pos);
  return box;
}

// The bounds are taken at the pen before the pen moves on by the box's width; in the other order
// the box would lie one width too far along. The run's flags are added to the ones the row already
// has.
Box& RowsController::AddBox(BoxFactory box_type, BoxInfo& box_info) {
  const Ref<Box> box = GetBox(box_type, box_info);
  box->SetBounds(horizontal_position_controller_->CalculateBoxBounds(box_info));
  if (box->HasSpaceBox()) box->SetMinWidth(box_info.size.cx);
  current_row_->Boxes().Add(box.Get());
  horizontal_position_controller_->IncrementCurrentHorizontalPosition(box_info.size.cx);
  current_row_->SetProcessingFlags(current_row_->ProcessingFlags() |
                                   RunFlags(piece_table_.Runs()[box_info.start_pos.run_index]));
  return *box;
}

// Puts the mark at the end of the row already committed instead of opening a row for it. The
// column must have a row, which ColumnHasRows tells. The pen belongs to the pending row and is not
// moved.
void RowsController::AddSectionBreakBoxToPrevRow(BoxFactory box_type, const BoxInfo& box_info) {
  Row* previous = current_column_->Rows().Last();
  Box* box = box_info.box;
  Ref<Box> made;
  if (!box) {
    made = box_type();
    made->SetStartPos(box_info.start_pos);
    made->SetEndPos(box_info.end_pos);
    box = made.Get();
  }
  const int32_t left = previous->Boxes().IsEmpty() ? previous->Bounds().left
                                                   : previous->Boxes().Last()->Bounds().right;
  box->SetBounds(
      {left, 0, ClampLayoutCoordinate(int64_t{left} + box_info.size.cx), box_info.size.cy});
  previous->Boxes().Add(box);
}

// Cuts the top-level column off where the pending row starts, which leaves no room below it. A
// column from 1000 to 9000 with the row at 4000 ends at 4000; if the row's top were above the
// column, the height would be held at 0.
void RowsController::AddPageBreakBeforeRow() {
  Column& column = current_column_->TopLevelColumn();
  Rect bounds = column.Bounds();
  const int64_t height = std::max<int64_t>(int64_t{current_row_->Bounds().top} - bounds.top, 0);
  bounds.bottom = ClampLayoutCoordinate(bounds.top + height);
  column.SetBounds(bounds);
}

// --- words and row height ---

void RowsController::StartNewWord() {
  // Takes a snapshot of what the boxes of a word can change in the row. RemoveLastTextBoxes
  // restores the same fields, so a field added to one has to be added to the other.
  start_word_box_index_ = current_row_->Boxes().Count();
  height_before_word_ = current_row_->Height();
  max_ascent_before_word_ = max_ascent_and_free_;
  max_descent_before_word_ = max_descent_;
  max_picture_height_before_word_ = max_picture_height_;
  run_index_before_word_ = current_run_index_;
  row_processing_flags_before_word_ = current_row_->ProcessingFlags();
}

// Takes back the boxes added since StartNewWord and restores the snapshot. The run index matters
// as much as the heights: UpdateCurrentRowHeight skips the run it saw last, so a stale index would
// keep the word's run from raising the height when the word is added to this row again.
void RowsController::RemoveLastTextBoxes() {
  BoxCollection& boxes = current_row_->Boxes();
  while (boxes.Count() > start_word_box_index_) boxes.Delete(boxes.Count() - 1);
  current_row_->SetHeight(std::max(0, height_before_word_));
  max_ascent_and_free_ = max_ascent_before_word_;
  max_descent_ = max_descent_before_word_;
  max_picture_height_ = max_picture_height_before_word_;
  current_run_index_ = run_index_before_word_;
  current_row_->SetProcessingFlags(row_processing_flags_before_word_);
  // The pen returns to where the word began: the right of the last box kept, else the right of the
  // number, which is not among the row's boxes, else the row's start.
  int32_t position = 0;
  if (!boxes.IsEmpty()) {
    position = boxes.Last()->Bounds().right;
  } else if (NumberingListBox* number = current_row_->GetNumberingListBox()) {
    position = number->Bounds().right;
  } else {
    position = CurrentRowLeft();
  }
  horizontal_position_controller_->RollbackCurrentHorizontalPositionTo(position);
  // The last tab is remembered by its box index, so the tabs controller has to learn how many
  // boxes are left.
  tabs_controller_.UpdateLastTabPosition(boxes.Count());
}

int32_t RowsController::GetFontAscentAndFree(const BoxInfo& box_info) {
  const CacheFontsContainer container(CurrentFontCache(piece_table_));
  return box_info.GetFontInfo(piece_table_).GetBaseAscentAndFree(container);
}

int32_t RowsController::GetFontDescent(const BoxInfo& box_info) {
  const CacheFontsContainer container(CurrentFontCache(piece_table_));
  return box_info.GetFontInfo(piece_table_).GetBaseDescent(container);
}

int32_t RowsController::GetFontAscentAndFree(RunBase& run) {
  const CacheFontsContainer container(CurrentFontCache(piece_table_));
  return GetRunFontInfo(run).GetBaseAscentAndFree(container);
}

int32_t RowsController::GetFontDescent(RunBase& run) {
  const CacheFontsContainer container(CurrentFontCache(piece_table_));
  return GetRunFontInfo(run).GetBaseDescent(container);
}

void RowsController::UpdateMaxAscentAndDescent(const BoxInfo& box_info) {
  max_ascent_and_free_ = std::max(max_ascent_and_free_, GetFontAscentAndFree(box_info));
  max_descent_ = std::max(max_descent_, GetFontDescent(box_info));
}

// The row's height is raised once for each stretch of boxes from one run; further boxes of that
// run return at once. A forced update gets past this test and does not record its run, so the next
// ordinary box of the run is still measured.
void RowsController::UpdateCurrentRowHeight(const BoxInfo& box_info) {
  const bool forced = box_info.ForceUpdateCurrentRowHeight();
  if (box_info.start_pos.run_index == current_run_index_ && !forced) return;
  if (!forced) current_run_index_ = box_info.start_pos.run_index;
  UpdateMaxAscentAndDescent(box_info);
  const int32_t old_height = current_row_->Height();
  // The largest ascent and the largest descent are kept apart because they can come from different
  // fonts. Ascents of 80 and 100 with descents of 30 and 20 give a text height of 100 + 30 = 130,
  // more than either font needs alone.
  const int32_t height = line_spacing_calculator_->CalcRowHeight(
      old_height, ClampLayoutHeight(int64_t{max_ascent_and_free_} + max_descent_));
  current_row_->SetHeight(std::max(0, height));
  // A taller row can reach a floating object that a lower one passed above, so the horizontal
  // position controller hears of each real change.
  if (height != old_height) horizontal_position_controller_->OnCurrentRowHeightChanged(false);
  tables_.GetTablesController().UpdateCurrentCellHeight();
}

// The object's height is kept apart from the text's ascent, since the spacing calculator takes the
// two separately in EndRowCore. The run's font raises the ascent but leaves the descent alone.
void RowsController::UpdateCurrentRowHeightFromInlineObjectRun(InlineObjectRun& run, Box& /*box*/,
                                                               BoxMeasurer& measurer) {
  max_ascent_and_free_ = std::max(max_ascent_and_free_, GetFontAscentAndFree(run));
  max_picture_height_ = std::max(max_picture_height_, measurer.MeasureRectangularObject(run).cy);
  current_row_->SetHeight(
      std::max(0, line_spacing_calculator_->CalcRowHeightFromInlineObject(
                      current_row_->Height(), max_picture_height_, max_descent_)));
  tables_.GetTablesController().UpdateCurrentCellHeight();
}

// Works on copies of the maxima, so a box can be tried before it is added to the row. An inline
// object's height counts as ascent: a row with ascent 100 and descent 30 that is offered a picture
// 400 high would need 430.
int32_t RowsController::CalcRowTextHeightWithBox(const BoxInfo& new_box_info) {
  int32_t ascent = GetFontAscentAndFree(new_box_info);
  RunBase* run = piece_table_.Runs()[new_box_info.start_pos.run_index];
  if (RunIs<InlineObjectRun>(run)) ascent = std::max(ascent, new_box_info.size.cy);
  return ClampLayoutHeight(int64_t{std::max(max_ascent_and_free_, ascent)} +
                           std::max(max_descent_, GetFontDescent(new_box_info)));
}

int32_t RowsController::CalcNewCurrentRowHeight(const BoxInfo& new_box_info) {
  return line_spacing_calculator_->CalcRowHeight(current_row_->Height(),
                                                 CalcRowTextHeightWithBox(new_box_info));
}

// --- fit tests ---

CanFitCurrentRowToColumnResult RowsController::CanFitCurrentRowToColumn() {
  return CanFitCurrentRowToColumnCore(current_row_->Height());
}

CanFitCurrentRowToColumnResult RowsController::CanFitCurrentRowToColumn(
    const BoxInfo& new_box_info) {
  const Page* last_page =
      column_controller_->GetPageAreaController().GetPageController().LastPage();
  // A run past the page's last one sends the row on, except from an empty page: refusing there as
  // well could leave layout without a page that accepts the row.
  const bool page_empty = !last_page || last_page->IsEmpty();
  if (column_controller_->PageLastRunIndex() < new_box_info.start_pos.run_index && !page_empty)
    return CanFitCurrentRowToColumnResult::PlainRowNotFitted;
  if (new_box_info.box && new_box_info.box->IsFloatingObjectAnchorBox()) {
    auto& anchor_box = static_cast<FloatingObjectAnchorBox&>(*new_box_info.box);
    // An anchor is answered by what became of its object, not by the row's height. An object that
    // was placed is also held against the table row it stands in, through its actual bottom.
    switch (
        floating_objects_.ProcessFloatingObjectAnchorBox(anchor_box, new_box_info, page_empty)) {
      case RowsFloatingObjectsController::FloatingObjectAnchorProcessResult::NothingToDo:
        return CanFitCurrentRowToColumnResult::RowFitted;
      case RowsFloatingObjectsController::FloatingObjectAnchorProcessResult::Restart:
        return CanFitCurrentRowToColumnResult::RestartDueFloatingObject;
      case RowsFloatingObjectsController::FloatingObjectAnchorProcessResult::Placed:
        return tables_.GetTablesController().CanFitFloatingObjectInTableRow(
            anchor_box.ActualBounds().bottom, current_column_);
    }
  }
  if (new_box_info.box && new_box_info.box->IsParagraphFrameBox()) {
    return floating_objects_.ProcessParagraphFrameBox(new_box_info, page_empty)
               ? CanFitCurrentRowToColumnResult::RowFitted
               : CanFitCurrentRowToColumnResult::RestartDueFloatingObject;
  }
  // A section mark with nothing before it in the row fits whatever room is left, so a full column
  // does not send it to the next one by itself.
  if (current_row_->Boxes().IsEmpty() && new_box_info.box && new_box_info.box->IsSectionMarkBox())
    return CanFitCurrentRowToColumnResult::RowFitted;
  // Reserved before the height is tested, so that the test already counts with the room set aside
  // for the note.
  ReserveFootNote(new_box_info.start_pos.run_index);
  return CanFitCurrentRowToColumnCore(CalcNewCurrentRowHeight(new_box_info));
}

void RowsController::ReserveFootNote(int32_t run_index) {
  // A row with a footnote reference must leave room for the note below it. The first row of a
  // column stays wherever its note goes (the note then continues on the next page); table rows
  // break over pages by their own rules.
  if (!piece_table_.IsMain() || !current_column_ || current_column_->Rows().IsEmpty() ||
      tables_.GetTablesController().IsInsideTable())
    return;
  if (run_index < 0 || run_index >= piece_table_.Runs().Count() ||
      !RunIs<FootNoteRun>(piece_table_.Runs()[run_index]))
    return;
  PageController& pages = column_controller_->GetPageAreaController().GetPageController();
  // The mark is set only if room was really set aside. EndRowCore later commits that room with the
  // row, or DropReservedFootNotes gives it back when the row is cleared.
  if (pages.ReserveFootNote(run_index, *current_column_) > 0) footnotes_reserved_ = true;
}

void RowsController::DropReservedFootNotes() {
  if (!footnotes_reserved_) return;
  footnotes_reserved_ = false;
  if (current_column_)
    column_controller_->GetPageAreaController().GetPageController().DropReservedFootNotes(
        current_column_->TopLevelColumn());
}

// Differs from CanFitCurrentRowToColumn in three ways: whether the run limit may be passed is
// judged by the rows of the column, not by the page; anchor boxes get no handling of their own;
// and no footnote room is reserved.
CanFitCurrentRowToColumnResult RowsController::CanFitCurrentRowWithFrameToColumn(
    const BoxInfo& new_box_info) {
  const int32_t rows = current_column_ ? current_column_->Rows().Count() : 0;
  if (column_controller_->PageLastRunIndex() < new_box_info.start_pos.run_index && rows > 0)
    return CanFitCurrentRowToColumnResult::PlainRowNotFitted;
  if (new_box_info.box && new_box_info.box->IsParagraphFrameBox()) {
    const auto& frame = static_cast<const ParagraphFrameBox&>(*new_box_info.box);
    if (frame.GetParagraph()->HasMergedFrameProperties() &&
        !floating_objects_.ProcessParagraphFrameBox(new_box_info, rows < 1))
      return CanFitCurrentRowToColumnResult::RestartDueFloatingObject;
  }
  return CanFitCurrentRowToColumnCore(CalcNewCurrentRowHeight(new_box_info));
}

CanFitCurrentRowToColumnResult RowsController::CanFitCurrentRowToColumnCore(
    int32_t new_row_height) {
  // The row ends with its line spacing applied: a row that fits only without it would reach
  // past the column's bottom.
  const int32_t spaced =
      line_spacing_calculator_->CalculateSpacing(new_row_height, new_row_height, 0, 0);
  return horizontal_position_controller_->CanFitCurrentRowToColumn(
      std::max(new_row_height, spaced));
}

bool RowsController::CanFitBoxToCurrentRow(Size box_size) {
  return horizontal_position_controller_->CanFitBoxToCurrentRow(box_size);
}

bool RowsController::CanFitNumberingListBoxToCurrentRow(Size box_size) {
  return horizontal_position_controller_->CanFitNumberingListBoxToCurrentRow(box_size);
}

bool RowsController::HaveAvailableSpaceInRow() const {
  return horizontal_position_controller_->CurrentHorizontalPosition() < paragraph_right_;
}

int32_t RowsController::GetMaxBoxWidth() {
  return horizontal_position_controller_->GetMaxBoxWidth();
}

// --- moving rows ---

void RowsController::MoveCurrentRowToNextColumnCore() {
  // The row is emptied before it moves, as its text has to be measured against the new column's
  // edges. It is done while current_column_ is still the old column, because reserved footnote
  // room is given back to that one.
  ClearRow(false);
  current_column_ = column_controller_->GetNextColumn(current_column_, false);
  ApplyCurrentColumnBounds(current_column_->Bounds());
  current_row_->SetBounds(CalcDefaultRowBounds(current_column_->Bounds().top));
  // The spacing before survives ClearRow, so it can be applied again below the new column's top,
  // unless the controller wants it dropped at this move.
  if (column_controller_->ShouldZeroSpacingBeforeWhenMoveRowToNextColumn()) {
    current_row_->SetSpacingBefore(0);
  } else {
    OffsetCurrentRow(current_row_->SpacingBefore());
  }
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
  // AddNumberingListBox had replaced the number's measured bounds with its place in the row. They
  // are put back and the row lets go of the number, so that it can be placed afresh in the new
  // column.
  if (NumberingListBox* number = current_row_->GetNumberingListBox()) {
    number->SetBounds(current_paragraph_numbering_list_bounds_);
    current_row_->SetNumberingListBox(nullptr);
  }
}

// The tables controller is called on both sides of the move: first with the old column still
// current, then with the new one.
void RowsController::MoveRowToNextColumn() {
  tables_.GetTablesController().BeforeMoveRowToNextColumn();
  MoveCurrentRowToNextColumnCore();
  tables_.GetTablesController().AfterMoveRowToNextColumn();
}

// The column controller is reset before the next column is asked for, so the columns left on this
// page are not used.
void RowsController::MoveRowToNextPage() {
  tables_.GetTablesController().BeforeMoveRowToNextPage();
  column_controller_->ResetToFirstColumn();
  MoveCurrentRowToNextColumnCore();
  tables_.GetTablesController().AfterMoveRowToNextPage();
}

void RowsController::OnPageBreakBeforeParagraph() { column_controller_->ResetToFirstColumn(); }

// Moves the row no further than the column's bottom, where no height is left for it; the step to a
// new page is taken by a later move. Without a column or a row it does nothing, which Reset relies
// on.
void RowsController::EnforceNextRowToStartFromNewPage() {
  if (!current_column_ || !current_row_) return;
  current_row_->SetBounds(CalcDefaultRowBounds(current_column_->Bounds().bottom));
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
}

CompleteFormattingResult RowsController::CompleteCurrentColumnFormatting() {
  return column_controller_->CompleteCurrentColumnFormatting(current_column_);
}

bool RowsController::ColumnHasRows() const {
  return current_column_ && !current_column_->Rows().IsEmpty();
}

CustomColumnController& RowsController::GetTopLevelColumnController() const {
  CustomColumnController* controller = column_controller_.Get();
  while (controller->Parent()) controller = controller->Parent();
  return *controller;
}

// The replacement row takes over only the bounds and the line number, so a row that already has
// boxes is refused: its boxes would be lost. The row is made anew because rows come from the
// column controller in charge.
void RowsController::SetColumnController(CustomColumnController& new_column_controller) {
  if (!current_row_->Boxes().IsEmpty()) ThrowInternalException();
  column_controller_ = Ref<CustomColumnController>(&new_column_controller);
  Ref<Row> row = column_controller_->CreateRow();
  row->SetBounds(current_row_->Bounds());
  row->SetLineNumber(current_row_->LineNumber());
  current_row_ = row;
}

// --- spacing ---

int32_t RowsController::CalculateSpacingAfter(const Paragraph& paragraph) {
  return std::max(0, ToLayoutUnits(paragraph.ContextualSpacingAfter()));
}

int32_t RowsController::CalculateSpacingBefore() {
  // The gap between two paragraphs is the larger of the two spacings, not their sum. With 200
  // after the previous paragraph and 300 before this one, 100 is added here; with 150 before,
  // nothing is.
  const int32_t spacing = std::max(0, ToLayoutUnits(paragraph_->ContextualSpacingBefore()));
  if (spacing < spacing_after_prev_paragraph_) return 0;
  return spacing - spacing_after_prev_paragraph_;
}

// Finds from the model what EndParagraph would have stored, including zero for a paragraph whose
// height is ignored. A negative index, as for the paragraph before a story's first, gives zero.
int32_t RowsController::GetActualSpacingAfter(int32_t paragraph_index) {
  if (paragraph_index < 0) return 0;
  const Paragraph& paragraph = *piece_table_.Paragraphs()[paragraph_index];
  if (tables_.ShouldIgnoreParagraphHeight(paragraph)) return 0;
  return CalculateSpacingAfter(paragraph);
}

void RowsController::EnsureSpacingAfterPrevParagraphValid(const Paragraph& current_paragraph) {
  if (is_spacing_after_prev_paragraph_valid_) return;
  spacing_after_prev_paragraph_ = GetActualSpacingAfter(current_paragraph.Index() - 1);
  is_spacing_after_prev_paragraph_valid_ = true;
}

// A paragraph with a frame gets its spacing before only while FrameParagraphIndex is something
// other than -1.
bool RowsController::ShouldApplySpacingBefore(const Paragraph& paragraph) const {
  return !(paragraph.HasParagraphFrame() && floating_objects_.FrameParagraphIndex() == -1);
}

// Takes back what BeginParagraph added to the row's top. The stored spacing becomes zero, so a
// second call changes nothing, and EndRowCore no longer stretches the row. The text areas are kept
// across the change of position.
void RowsController::ResetSpacingBefore() {
  const int32_t spacing = current_row_->SpacingBefore();
  if (spacing == 0) return;
  OffsetCurrentRow(ClampLayoutCoordinate(-int64_t{spacing}));
  current_row_->SetSpacingBefore(0);
  horizontal_position_controller_->OnCurrentRowHeightChanged(true);
}

// --- tabs ---

void RowsController::AddTabBox(const TabInfo& tab, BoxInfo& box_info) {
  const int32_t position = horizontal_position_controller_->CurrentHorizontalPosition();
  int32_t x = position;
  // A left tab's width is known at once: with the pen at 1200 and the stop at 1500 it is 300. The
  // other alignments depend on the text that follows, so their box is widened later, through
  // ExpandLastTab.
  if (tab.alignment == TabAlignmentType::Left) {
    x = tabs_controller_.TabLayoutX(tab);
    box_info.size.cx = ClampLayoutCoordinate(int64_t{x} - position);
  }
  // A stop that was set past the right edge lets the row run over it; a default stop does not.
  // InitCurrentRow withdraws the permission for the next row.
  if (x > paragraph_right_ && !tab.is_default) suppress_horizontal_overfull_ = true;
  // Saved before the box is added, when the number of boxes is the index the tab's box is about to
  // get.
  tabs_controller_.SaveLastTabPosition(current_row_->Boxes().Count());
  auto& box = static_cast<TabSpaceBox&>(AddBox(NewBox<TabSpaceBox>, box_info));
  box.SetTabInfo(tab);
  box.SetLeaderCount(tabs_controller_.CalculateLeaderCount(box, piece_table_));
}

void RowsController::AddSingleDecimalTabInTable() {
  if (horizontal_position_controller_->CurrentHorizontalPosition() > paragraph_right_)
    suppress_horizontal_overfull_ = true;
  // This tab has no box in the row, so -1 is passed where a box index would go.
  tabs_controller_.SaveLastTabPosition(-1);
}

// Once the text after the last tab is in the row, the tab's width can be worked out. The pen moves
// on by the same amount and so stays at the end of the boxes.
void RowsController::ExpandLastTab(ParagraphBoxFormatter& formatter) {
  horizontal_position_controller_->IncrementCurrentHorizontalPosition(
      tabs_controller_.CalcLastTabWidth(*current_row_, formatter.Measurer()));
}

TabInfo RowsController::GetNextTab(ParagraphBoxFormatter& formatter) {
  // The tab before this one is widened first, because the pen's place decides which stop comes
  // next.
  ExpandLastTab(formatter);
  const int32_t position = horizontal_position_controller_->CurrentHorizontalPosition();
  int64_t query = SafeToModelUnits(Converter(), int64_t{position} - tabs_controller_.ColumnLeft());
  // Each probe starts at or after the stop found before: a few probes, whatever the stops.
  for (int iteration = 0; iteration < 64; ++iteration) {
    const TabInfo tab = tabs_controller_.GetNextTab(
        static_cast<int32_t>(std::clamp<int64_t>(query, INT32_MIN, INT32_MAX - 1)));
    // Layout and model units need not convert evenly, so a stop past the query can still come out
    // at or before the pen, which would leave the tab no width. The search then goes on further
    // along: if a query of 100 finds a stop at 101 that lies at the pen, the next query is 101.
    // The query grows by at least one each round.
    if (tabs_controller_.TabLayoutX(tab) > position || query >= INT32_MAX - 1) return tab;
    query = std::max<int64_t>(query + 1, tab.position);
  }
  // When the probes run out, a default stop made from the place one layout unit past the pen ends
  // the search, so the caller still gets a stop.
  return TabInfo::CreateDefault(
      SafeToModelUnits(Converter(), int64_t{position} + 1 - tabs_controller_.ColumnLeft()));
}

TabInfo RowsController::GetActualTabInfo(const TabInfo& tab_info,
                                         const Paragraph& paragraph) const {
  // In a hanging paragraph the text after the number belongs at the left indent. With a left
  // indent of 720, a stop at 1000 or any default stop gives way to 720, while a set stop at 400 is
  // kept.
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging &&
      (tab_info.is_default || tab_info.position > paragraph.LeftIndent()))
    return TabInfo::CreateDefault(paragraph.LeftIndent());
  return tab_info;
}

// The pen is moved back to the tab's left edge before the box is deleted, since the edge is read
// from that box. The row's height is not lowered.
bool RowsController::TryToRemoveLastTabBox() {
  BoxCollection& boxes = current_row_->Boxes();
  if (boxes.IsEmpty() || !boxes.Last()->IsTabSpaceBox()) return false;
  const int32_t index = boxes.Count() - 1;
  horizontal_position_controller_->RollbackCurrentHorizontalPositionTo(boxes.Last()->Bounds().left);
  boxes.Delete(index);
  tabs_controller_.UpdateLastTabPosition(index);
  return true;
}

// --- numbering list box ---

void RowsController::AddNumberingListBox(NumberingListBox& box,
                                         const ListLevelProperties& properties,
                                         ParagraphBoxFormatter& formatter) {
  // Saved before the box gets its place in the row, because MoveCurrentRowToNextColumnCore has to
  // restore the measured bounds.
  current_paragraph_numbering_list_bounds_ = box.Bounds();
  const Rect bounds = CalculateNumberingListBoxBounds(box, properties, formatter);
  box.SetBounds(bounds);
  horizontal_position_controller_->SetCurrentHorizontalPosition(bounds.right);
}

Rect RowsController::CalculateNumberingListBoxBounds(NumberingListBox& box,
                                                     const ListLevelProperties& properties,
                                                     ParagraphBoxFormatter& formatter) {
  const int32_t row_left = current_row_->Bounds().left;
  const Rect bounds = CalculateNumberingListBoxBoundsCore(box, properties, formatter);
  // The text offset runs from the row's left edge to the end of the number together with its
  // separator.
  current_row_->SetTextOffset(ClampLayoutCoordinate(int64_t{bounds.right} - row_left));
  return bounds;
}

Rect RowsController::CalculateNumberingListBoxBoundsCore(NumberingListBox& box,
                                                         const ListLevelProperties& properties,
                                                         ParagraphBoxFormatter& formatter) {
  // Only the size of the measured bounds is used; the left edge comes from the number's alignment.
  const Rect initial = box.Bounds();
  const int32_t left = CalculateNumberingListBoxLeft(initial.Width(), properties.Alignment());
  Rect bounds{left, 0, ClampLayoutCoordinate(int64_t{left} + initial.Width()), initial.Height()};
  current_row_->SetNumberingListBox(&box);
  if (auto* with_separator = dynamic_cast<NumberingListBoxWithSeparator*>(&box)) {
    Box* separator = with_separator->GetSeparatorBox();
    int32_t width = 0;
    // A separator made of space keeps its own measured width. Another kind has to be worked out
    // from the tab stops or the legacy settings, and the result is written back to it, so that its
    // box agrees with the room added to the number.
    if (separator->HasSpaceBox()) {
      width = separator->Bounds().Width();
    } else {
      width = properties.Legacy() ? GetLegacyNumberingListBoxSeparatorWidth(*with_separator, bounds,
                                                                            properties, formatter)
                                  : GetNumberingListBoxSeparatorWidth(*with_separator, bounds,
                                                                      properties, formatter);
      const Rect sep = separator->Bounds();
      separator->SetBounds(
          {sep.left, sep.top, ClampLayoutCoordinate(int64_t{sep.left} + width), sep.bottom});
    }
    bounds.right = ClampLayoutCoordinate(int64_t{bounds.right} + width);
  }
  return bounds;
}

int32_t RowsController::CalculateNumberingListBoxLeft(int32_t box_width,
                                                      ListNumberAlignment alignment) const {
  const int32_t position = horizontal_position_controller_->CurrentHorizontalPosition();
  // The pen is the point the number is aligned to. With the pen at 1000 and a number 301 wide,
  // right alignment starts it at 699, centring at 849.5 cut to 849, and otherwise it starts at
  // 1000.
  switch (alignment) {
    case ListNumberAlignment::Right:
      return ClampLayoutCoordinate(int64_t{position} - box_width);
    case ListNumberAlignment::Center:
      return ClampLayoutCoordinate(
          static_cast<int64_t>(std::trunc(position - static_cast<double>(box_width) / 2)));
    default:
      return position;
  }
}

int32_t RowsController::GetNumberingListBoxSeparatorWidth(NumberingListBoxWithSeparator& /*box*/,
                                                          const Rect& bounds,
                                                          const ListLevelProperties& /*props*/,
                                                          ParagraphBoxFormatter& formatter) {
  // The stop is searched from the pen, so the pen is first put at the number's right edge.
  horizontal_position_controller_->SetCurrentHorizontalPosition(bounds.right);
  const TabInfo tab = GetNextTab(formatter);
  const TabInfo actual = GetActualTabInfo(tab, *paragraph_);
  const int64_t right = int64_t{bounds.right} - tabs_controller_.ColumnLeft();
  const int64_t width = int64_t{SafeTabLayoutPosition(Converter(), actual)} - right;
  // A number can be wider than the room before the left indent. If it ends 500 from the tab
  // origin, the left indent is 360 and the next stop is 720, the first width is 360 - 500 = -140,
  // so the stop found is used instead and the separator is 720 - 500 = 220 wide.
  if (width < 0)
    return ClampLayoutCoordinate(int64_t{SafeTabLayoutPosition(Converter(), tab)} - right);
  return ClampLayoutCoordinate(width);
}

int32_t RowsController::GetLegacyNumberingListBoxSeparatorWidth(
    NumberingListBoxWithSeparator& /*box*/, const Rect& bounds,
    const ListLevelProperties& properties, ParagraphBoxFormatter& /*formatter*/) {
  // The pen is read before it is moved, since the legacy indent and the hanging indent count from
  // it, while the legacy space counts from the number's end. With the pen at 1000, the number
  // ending at 1250, an indent of 360 and a space of 50, the text starts at 1360 and the separator
  // is 110 wide; a hanging indent of 500 makes it 250.
  const int64_t position = horizontal_position_controller_->CurrentHorizontalPosition();
  const int64_t right = bounds.right;
  horizontal_position_controller_->SetCurrentHorizontalPosition(bounds.right);
  int64_t distance = std::max(position + ToLayoutUnits(properties.LegacyIndent()),
                              right + ToLayoutUnits(properties.LegacySpace()));
  if (paragraph_->FirstLineIndentType() == ParagraphFirstLineIndent::Hanging)
    distance = std::max(distance, position + ToLayoutUnits(paragraph_->FirstLineIndent()));
  return ClampLayoutCoordinate(std::max<int64_t>(distance - right, 0));
}

// --- floating objects, frames and line numbers ---

void RowsController::UpdateCurrentRowHeightFromFloatingObject(RunBase& run, BoxMeasurer& measurer) {
  max_ascent_and_free_ = std::max(max_ascent_and_free_, GetFontAscentAndFree(run));
  // The object's height goes into a local value and not into max_picture_height_, so the spacing
  // EndRowCore computes does not take it for an inline picture. The ascent of the run's font does
  // stay in the maximum.
  int32_t height = max_ascent_and_free_;
  if (auto* object = RunAs<TextRunBase>(&run); object && object->GetRectangularObject())
    height =
        std::max(height, measurer.MeasureRectangularObject(*object->GetRectangularObject()).cy);
  current_row_->SetHeight(
      std::max(0, line_spacing_calculator_->CalcRowHeight(current_row_->Height(), height)));
  tables_.GetTablesController().UpdateCurrentCellHeight();
}

// Picks the kind of controller by whether there are floating objects or paragraph frames to go
// round, and keeps the present one if it is already of that kind. A new one takes over the pen's
// position. The exact type is compared because the floating kind derives from the plain one, so a
// cast to the plain kind would succeed for both.
void RowsController::RecreateHorizontalPositionController() {
  const int32_t position = horizontal_position_controller_
                               ? horizontal_position_controller_->CurrentHorizontalPosition()
                               : 0;
  const FloatingObjectsLayout* objects = floating_objects_.GetFloatingObjectsLayout();
  const ParagraphFramesLayout* frames = floating_objects_.GetParagraphFramesLayout();
  const bool has_items =
      (objects && objects->Count() > 0) || (frames && frames->Items().Count() > 0);
  CurrentHorizontalPositionController* current = horizontal_position_controller_.get();
  if (has_items) {
    if (!current || typeid(*current) != typeid(FloatingObjectsCurrentHorizontalPositionController))
      horizontal_position_controller_ =
          std::make_unique<FloatingObjectsCurrentHorizontalPositionController>(*this, position);
  } else if (!current || typeid(*current) != typeid(CurrentHorizontalPositionController)) {
    horizontal_position_controller_ = CreateCurrentHorizontalPositionController(position);
  }
  horizontal_position_controller_->OnCurrentRowHeightChanged(false);
}

// A negative number marks a row whose number is not to be shown; the count can still be read back
// from it as its absolute value. With a step of 5, row 7 gets -7 and row 10 gets 10. The step is a
// divisor here and must not be zero. The tables controller may not exist yet, so it is asked for
// in a way that allows null.
void RowsController::AssignCurrentRowLineNumber() {
  if (!current_row_) return;
  const TablesController* tables = tables_.TablesControllerOrNull();
  const bool counted_only = (paragraph_ && paragraph_->SuppressLineNumbers()) ||
                            (tables && tables->IsInsideTable()) ||
                            line_number_ % line_number_step_ != 0;
  current_row_->SetLineNumber(counted_only ? -line_number_ : line_number_);
}

// Sets the running count as well as the value that restarts return to, so numbering starts over at
// once. CreateNewCurrentRowAfterRestart therefore calls it first and puts the recovered count in
// afterwards.
void RowsController::SetInitialLineNumber(int32_t value) {
  initial_line_number_ = value;
  line_number_ = value;
}

}  // namespace qw
