/*
 * Works out where each caret move lands. Character, word, paragraph and document moves ask the
 * active story and its filter of visible text; line and page moves start from the caret's place in
 * the layout. A move that finds no target usually answers with the current position, which leaves
 * the caret where it is. Page Up and Page Down differ: they replace the selection step itself,
 * scroll first and then look for the position now under the caret's old point on screen.
 */
#include "commands/navigation/caret_navigation_commands.h"

#include <algorithm>
#include "base/rounding.h"
#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/caret_visibility_commands.h"
#include "commands/navigation/place_caret_commands.h"
#include "commands/navigation/vertical_caret_calculators.h"

#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/run_base.h"
#include "model/document/piece_table.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"

namespace qw {

// Reads the two UTF-16 units on either side of the position. With a surrogate pair at 5 and 6,
// position 6 lies between its halves: forward gives 7 and backward gives 5. Positions 5 and 7 come
// back unchanged.
int32_t ModelCaretMoveCommand::ToCodePointBoundary(int32_t log_position, bool forward) const {
  const PieceTable& story = GetActivePieceTable();
  // At the story's start there is no unit before the position to read. A position past the end is
  // let through as it is, since an extended selection may reach one beyond the final paragraph
  // mark.
  if (log_position <= story.DocumentStartLogPosition() ||
      log_position > story.DocumentEndLogPosition())
    return log_position;
  const std::u16string pair = story.GetPlainText(log_position - 1, 2);
  // The size is tested first because fewer than two units may come back near the end of the story.
  if (pair.size() == 2 && IsHighSurrogate(pair[0]) && IsLowSurrogate(pair[1]))
    return forward ? log_position + 1 : log_position - 1;
  return log_position;
}

bool ModelCaretMoveCommand::IsSelectionEmpty() const { return GetSelection().Length() == 0; }

// Characters -------------------------------------------------------------------------------------

int32_t PreviousCharacterCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  // UseSelectionStartAsCurrent has already chosen the edge to collapse to, so returning current is
  // the collapse. A Shift twin skips this and moves on from its end of the selection.
  if (!ExtendsSelection() && !IsSelectionEmpty()) return current.LogPosition();
  const PieceTable& story = GetActivePieceTable();
  if (current.LogPosition() <= story.DocumentStartLogPosition()) return current.LogPosition();
  const int32_t previous =
      story.NavigationVisibleTextFilter().GetPrevVisibleLogPosition(current, true);
  // An answer before the story's start is no place for the caret, so it stays.
  if (previous < story.DocumentStartLogPosition()) return current.LogPosition();
  return ToCodePointBoundary(previous, false);
}

int32_t NextCharacterCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  if (!ExtendsSelection() && !IsSelectionEmpty()) return current.LogPosition();
  const PieceTable& story = GetActivePieceTable();
  // With the story's end at 20, a plain move stops at 20, while an extending one may go from 20 to
  // 21 and so take in the final paragraph mark.
  const int32_t limit = story.DocumentEndLogPosition() + (ExtendsSelection() ? 1 : 0);
  if (current.LogPosition() >= limit) return current.LogPosition();
  const int32_t next = story.NavigationVisibleTextFilter().GetNextVisibleLogPosition(
      current, {.skip_field_result_end = true});
  return ToCodePointBoundary(next, true);
}

// Words ------------------------------------------------------------------------------------------

int32_t PreviousWordCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  if (!ExtendsSelection() && !IsSelectionEmpty()) return current.LogPosition();
  PieceTable& story = GetActivePieceTable();
  VisibleWordsIterator words(&story, story.NavigationVisibleTextFilter());
  // Word ends are found in units, so the result is still moved off the middle of a pair, backward
  // here and forward in NextWordCommand, never against the move.
  return ToCodePointBoundary(words.MoveBack(current).LogPosition(), false);
}

int32_t NextWordCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  if (!ExtendsSelection() && !IsSelectionEmpty()) return current.LogPosition();
  PieceTable& story = GetActivePieceTable();
  VisibleWordsIterator words(&story, story.NavigationVisibleTextFilter());
  return ToCodePointBoundary(words.MoveForward(current).LogPosition(), true);
}

// Paragraphs -------------------------------------------------------------------------------------

int32_t ParagraphMoveCommandBase::VisibleParagraphStart(int32_t paragraph_index,
                                                        bool backward) const {
  PieceTable& story = GetActivePieceTable();
  const VisibleTextFilterBase& filter = story.NavigationVisibleTextFilter();
  const Paragraph& paragraph = *story.Paragraphs()[paragraph_index];
  const int32_t first_run = paragraph.FirstRunIndex();
  if (filter.IsRunVisible(first_run)) return paragraph.LogPosition();
  int32_t run = filter.FindVisibleRunForward(first_run);
  // When the whole paragraph is hidden, the next visible run belongs to a later one. Going
  // backward, that would carry the caret the wrong way, so the visible run before the paragraph is
  // taken instead.
  if (backward && story.Runs()[run]->Paragraph()->Index() > paragraph_index)
    run = filter.GetPrevVisibleRunIndex(first_run);
  return DocumentModelPosition::FromRunStart(&story, run).LogPosition();
}

int32_t ParagraphMoveCommandBase::FirstVisiblePosition() const {
  PieceTable& story = GetActivePieceTable();
  const VisibleTextFilterBase& filter = story.NavigationVisibleTextFilter();
  const int32_t start = story.DocumentStartLogPosition();
  // An empty story, or one whose first run is visible, needs no search.
  if (filter.IsRunVisible(0) || start >= story.DocumentEndLogPosition()) return start;
  // The filter's answer is taken as the position just after the first visible character, hence the
  // step back. With positions 0 to 4 hidden, it answers 6 and the result is 5.
  return filter.GetNextVisibleLogPosition(start, {}) - 1;
}

int32_t ParagraphMoveCommandBase::LastVisiblePosition() const {
  PieceTable& story = GetActivePieceTable();
  const VisibleTextFilterBase& filter = story.NavigationVisibleTextFilter();
  const Paragraph& last = *story.Paragraphs()[story.Paragraphs().Count() - 1];
  const int32_t end = last.EndLogPosition();
  if (filter.IsRunVisible(last.LastRunIndex()) || end <= story.DocumentStartLogPosition())
    return end;
  // The mirror of FirstVisiblePosition: the search backward ends before the last visible
  // character, and adding one puts the caret after it.
  return filter.GetPrevVisibleLogPosition(end, false) + 1;
}

int32_t PreviousParagraphCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const PieceTable& story = GetActivePieceTable();
  const int32_t index = current.ParagraphIndex();
  const int32_t visible_start = VisibleParagraphStart(index, true);
  const int32_t position = current.LogPosition();
  // Both the paragraph's own start and its visible start count as being at the start. If a
  // paragraph begins at 10 with its first visible run at 14, a caret at 20 goes to 14, and from 14
  // it goes on to the previous paragraph. Without the second test it would stay at 14 forever.
  if (position != story.Paragraphs()[index]->LogPosition() && position != visible_start)
    return visible_start;
  return index > 0 ? VisibleParagraphStart(index - 1, true) : FirstVisiblePosition();
}

int32_t NextParagraphCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const PieceTable& story = GetActivePieceTable();
  const int32_t next = current.ParagraphIndex() + 1;
  if (next < story.Paragraphs().Count()) return VisibleParagraphStart(next, false);
  // In the last paragraph there is no next start to go to. Extending takes in the final paragraph
  // mark, while a plain caret stops after the last visible text.
  return ExtendsSelection() ? story.DocumentEndLogPosition() + 1 : LastVisiblePosition();
}

// Line ends ------------------------------------------------------------------------------------

const Row* LineEndMoveCommandBase::CaretRow() const {
  CaretPosition* caret = GetCaretPosition();
  // The layout position may be older than the layout or not reach down to a row; Home and End then
  // leave the caret in place.
  if (caret == nullptr || !caret->LayoutPosition().IsValid(DocumentLayoutDetailsLevel::Row))
    return nullptr;
  return caret->LayoutPosition().GetRow();
}

int32_t StartOfLineCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const Row* row = CaretRow();
  if (row == nullptr) return current.LogPosition();
  return ToVisibleLogPosition(row->GetFirstPosition(GetActivePieceTable()));
}

int32_t EndOfLineCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const Row* row = CaretRow();
  if (row == nullptr) return current.LogPosition();
  // This is the position before the row's last character, not after it. ChangeSelectionEnd makes
  // the last step, because only there is it known what that character is.
  return row->GetLastPosition(GetActivePieceTable()).LogPosition();
}

// Takes the end from the row's last position to the place after it, and returns whether that step
// was made. For a row holding 10 to 19, End arrives here with 19 and leaves with 20, unless 19 is
// a paragraph mark or a line break.
bool EndOfLineCommand::ChangeSelectionEnd(Selection& selection, int32_t log_position) {
  selection.SetEnd(log_position);
  PieceTable& story = GetActivePieceTable();
  if (ExtendsSelection()) {
    // A twin takes the mark or break into the selection too, so only the story's end stops it.
    if (selection.End() >= story.DocumentEndLogPosition()) return false;
    selection.SetEnd(selection.End() + 1);
    return true;
  }
  // Read after SetEnd above, so it describes the new end and not the one before the move.
  const DocumentModelPosition& end = selection.Interval().End();
  if (RunIs<ParagraphRun>(story.Runs()[end.RunIndex()])) return false;
  // The vertical tab is the line break character. A caret after it would belong to the next row.
  if (story.GetPlainText(end.LogPosition(), 1) == u"\v") return false;
  selection.SetEnd(selection.End() + 1);
  return true;
}

// Lines ----------------------------------------------------------------------------------------

int32_t LineMoveCommandBase::CalculateNewPosition(const DocumentModelPosition& current) {
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return current.LogPosition();
  const DocumentModelPosition target = CreateCalculator()->CalculateNextPosition(*caret);
  // The calculator found no row in this direction, so the caret stays.
  if (target.LogPosition() == DocumentModelPosition::kNullLogPosition) return current.LogPosition();
  return ToVisibleLogPosition(target);
}

std::unique_ptr<NextCaretPositionVerticalDirectionCalculator>
PreviousLineCommand::CreateCalculator() {
  if (ExtendsSelection()) return std::make_unique<ExtendNextCaretPositionLineUpCalculator>(*this);
  return std::make_unique<NextCaretPositionLineUpCalculator>(*this);
}
std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> NextLineCommand::CreateCalculator() {
  if (ExtendsSelection()) return std::make_unique<ExtendNextCaretPositionLineDownCalculator>(*this);
  return std::make_unique<NextCaretPositionLineDownCalculator>(*this);
}

// Pages ----------------------------------------------------------------------------------------

int32_t PageMoveCommandBase::CaretPageIndex() const {
  CaretPosition* caret = GetCaretPosition();
  RichEditView* view = GetActiveView();
  if (caret == nullptr || view == nullptr ||
      !caret->LayoutPosition().IsValid(DocumentLayoutDetailsLevel::Page))
    return -1;
  const PageCollection& pages = view->DocumentLayout().Pages();
  const Page* page = caret->LayoutPosition().GetPageValue();
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages.GetItem(i) == page) return i;
  return -1;
}

std::unique_ptr<Command> PageMoveCommandBase::CreateEnsureCaretVisibleVerticallyCommand() {
  auto command =
      std::make_unique<EnsureCaretVisibleVerticallyForMovePrevNextPageCommand>(RichEditControl());
  const RichEditView* view = GetActiveView();
  const float scale = view != nullptr ? view->ScaleFactor() : 1.0F;
  // 72 points make an inch. Dividing by the zoom keeps the gap an inch on screen: if an inch were
  // 1440 layout units, a scale of 2 would give 720.
  const float inch = GetSimpleDocumentModel().LayoutUnitConverter().PointsToFontUnitsF(72.0F);
  command->SetPhysicalOffsetAboveTargetRow(RoundHalfEvenToInt32(inch / scale));
  return command;
}

// Needs an active view and an index within its pages; neither is tested here. Callers get both
// from CaretPageIndex, which answers -1 without a view.
int32_t PageMoveCommandBase::PageStart(int32_t page_index) const {
  PieceTable& story = GetActivePieceTable();
  Page& page = *GetActiveView()->DocumentLayout().Pages().GetItem(page_index);
  return ToVisibleLogPosition(page.GetFirstPosition(story));
}

int32_t PreviousPageCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const int32_t index = CaretPageIndex();
  if (index < 0) return current.LogPosition();
  // On the first page the index is held at 0, so the caret goes to the start of that page.
  return PageStart(std::max(index - 1, 0));
}

int32_t NextPageCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  const int32_t index = CaretPageIndex();
  if (index < 0) return current.LogPosition();
  RichEditView& view = *GetActiveView();
  // A next page not laid out yet is laid out now.
  if (index + 1 >= view.DocumentLayout().Pages().Count())
    view.EnsureFormattingCompleteForPreferredPage(index + 1);
  // The count is read again because the formatting just asked for may have added the page. If it
  // is still missing, the caret is on the last page.
  if (index + 1 < view.DocumentLayout().Pages().Count()) return PageStart(index + 1);
  return ExtendsSelection() ? GetActivePieceTable().DocumentEndLogPosition() : PageStart(index);
}

// Document ends ----------------------------------------------------------------------------------

int32_t StartOfDocumentCommand::CalculateNewPosition(const DocumentModelPosition& /*current*/) {
  return GetActivePieceTable().DocumentStartLogPosition();
}

int32_t EndOfDocumentCommand::CalculateNewPosition(const DocumentModelPosition& /*current*/) {
  return GetActivePieceTable().DocumentEndLogPosition();
}

// Texts ------------------------------------------------------------------------------------------

// Page Up and Page Down ------------------------------------------------------------------------

int32_t ScreenMoveCommandBase::CalculateNewPosition(const DocumentModelPosition& /*current*/) {
  const PieceTable& story = GetActivePieceTable();
  // The current position is not used, which is why PositionAtPoint can call this with a null one.
  return IsUp() ? story.DocumentStartLogPosition() : story.DocumentEndLogPosition();
}

bool ScreenMoveCommandBase::ScrollScreen() {
  RichEditView& view = *GetActiveView();
  RichEditViewVerticalScrollController& controller = view.VerticalScrollController();
  // The scroll bar's value is the test for movement: if it is the same after the page scroll,
  // either the end was reached or the bar does not drive this view, and the second attempt below
  // tells which.
  const int64_t before = controller.ScrollBarAdapter().Value();
  if (IsUp())
    controller.ScrollPageUp();
  else
    controller.ScrollPageDown();
  if (controller.ScrollBarAdapter().Value() != before) {
    // Moving the bar does not by itself count as done here; the view is told, so that it follows
    // before the caret is placed.
    view.OnVerticalScroll();
    return true;
  }
  // A view without the control's bar pages by its own height.
  ScrollVerticallyByPhysicalOffsetCommand by_window(RichEditControl());
  // Negative is up: a window 600 high scrolls by -600 for Page Up and by 600 for Page Down.
  by_window.SetPhysicalOffset(IsUp() ? -view.Bounds().Height() : view.Bounds().Height());
  by_window.Execute();
  return by_window.ExecutedSuccessfully();
}

// The order matters: the caret's point is taken before scrolling, the view scrolls, and the caret
// is then placed at that same point over the new content. Taken afterwards, the point would have
// moved along with the text.
void ScreenMoveCommandBase::ChangeSelection(Selection& selection) {
  RichEditView* view = GetActiveView();
  CaretPosition* caret = GetCaretPosition();
  if (view == nullptr || caret == nullptr) return;
  if (!caret->Update(DocumentLayoutDetailsLevel::Character) || caret->GetPageViewInfo() == nullptr)
    return;  // no place on screen to keep
  const Rect bounds = caret->CalculateCaretBounds();
  const Point point =
      view->CreatePhysicalPoint(*caret->GetPageViewInfo(), {bounds.left, bounds.top});
  if (!ScrollScreen()) {
    // At the top or bottom of the document: the story's start or end.
    RichEditSelectionCommand::ChangeSelection(selection);
    return;
  }
  // Kept to find out whether the placement below moved the end at all.
  const int32_t remembered_end = selection.End();
  std::unique_ptr<PlaceCaretToPhysicalPointCommand> place;
  if (ExtendsSelection())
    place = std::make_unique<ExtendSelectionToPhysicalPointCommand>(RichEditControl());
  else
    place = std::make_unique<PlaceCaretToPhysicalPointCommand>(RichEditControl());
  place->SetPhysicalPoint(point);
  // The remembered X stays, so repeated Page Up and Page Down keep to the same column even across
  // short lines.
  place->SetUpdateCaretX(false);
  place->Execute();
  // An end that changed means the placement worked. Going up with the end at 0, there is nothing
  // earlier to find, so an unchanged end is right too.
  if (selection.End() != remembered_end || (IsUp() && selection.End() == 0)) return;
  const std::optional<int32_t> position = PositionAtPoint(point, remembered_end);
  if (!position) return;
  selection.SetEnd(*position);
  // A plain move leaves a bare caret; the twin keeps its anchor.
  if (!ExtendsSelection()) selection.SetStart(*position);
}

std::optional<int32_t> ScreenMoveCommandBase::PositionAtPoint(Point physical,
                                                              int32_t remembered_end) {
  RichEditView& view = *GetActiveView();
  PieceTable& story = GetActivePieceTable();
  PageViewInfoRow* page_row = view.PageViewInfoGenerator().GetPageRowAtPoint(physical, false);
  PageViewInfo* page_view_info = page_row ? page_row->GetPageAtPoint(physical, false) : nullptr;
  if (page_view_info == nullptr || page_view_info->GetPage() == nullptr) return std::nullopt;
  // Hit testing uses physical points, while columns and rows are measured in the page's logical
  // ones.
  const Point logical = view.CreateLogicalPoint(page_view_info->ClientBounds(), physical);
  std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> calculator;
  // The line calculators are borrowed for their searches of column, row and character; which one
  // is used sets the direction in which they look.
  if (IsUp())
    calculator = std::make_unique<NextCaretPositionLineUpCalculator>(*this);
  else
    calculator = std::make_unique<NextCaretPositionLineDownCalculator>(*this);
  Column* column = calculator->GetTargetColumn(*page_view_info->GetPage(), logical.x);
  if (column == nullptr || column->Rows().Count() == 0) return std::nullopt;
  int32_t x = logical.x;
  Row* row = nullptr;
  // The first or last row itself already counts as beyond. Going up with a first row from 100 to
  // 120, a y of 110 is beyond; going down with a last row starting at 700, so is 710.
  const bool beyond_column = IsUp() ? logical.y < column->Rows().First()->Bounds().bottom
                                    : logical.y > column->Rows().Last()->Bounds().top;
  if (beyond_column) {
    row = calculator->ObtainTargetRowFromCurrentPageViewInfoAndCaretX(*page_view_info, nullptr, x);
    // No row further on in this direction, so the answer is the story's start or end.
    if (row == nullptr) return CalculateNewPosition(DocumentModelPosition::Null());
  } else {
    row = IsUp() ? column->Rows().Last() : column->Rows().First();
  }
  // The column is the main text's: with the caret in a header, a footer or a text box its rows
  // are another story's, and the place command has put the caret already.
  if (row->Paragraph() == nullptr || row->Paragraph()->PieceTable() != &story) return std::nullopt;
  // Used when the row has no character box at x.
  int32_t position = row->GetFirstPosition(story).LogPosition();
  if (const Ref<CharacterBox> character = calculator->GetTargetCharacter(*row, x))
    position = character->GetFirstPosition(story).LogPosition();
  // Page Up must end before the old position and Page Down after it. With the old end at 50, going
  // up to 55 is refused and a move by one line from the caret is tried instead.
  const bool in_direction = IsUp() ? position < remembered_end : position > remembered_end;
  if (in_direction) return position;
  CaretPosition& caret = *GetCaretPosition();
  if (!caret.Update(DocumentLayoutDetailsLevel::Row)) return std::nullopt;
  const DocumentModelPosition next = calculator->CalculateNextPosition(caret);
  // With no further line to go to, the position under the point is used even though it does not
  // advance.
  if (!next.IsValid()) return position;
  return next.LogPosition();
}

}  // namespace qw
