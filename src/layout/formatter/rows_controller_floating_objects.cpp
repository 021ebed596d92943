// The rows controller's share for objects outside the text flow: floating objects met in rows are
// placed, put into the page's objects layout and given their text box content; an object that
// lands on text already laid out asks for that text to be formatted again.
#include <algorithm>

#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/formatter/floating_object_size_controller.h"
#include "layout/formatter/floating_objects_layout.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/text_box_content_formatter.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/text_box_properties.h"

namespace qw {

namespace {

// A page whose objects restart formatting more often than this keeps the rest of them where the
// text already is: each restart lays the page's text out again.
constexpr int32_t kMaxRestartsPerPage = 64;

// Gives null for content of another kind and also for text box content without a text box, so
// callers can use the result as the test for "has text to lay out" and then read TextBox() without
// a check of their own.
TextBoxFloatingObjectContent* TextBoxContentOf(FloatingObjectContent& content) {
  if (content.ContentKind() != FloatingObjectContent::Kind::TextBox || !content.TextBox())
    return nullptr;
  return static_cast<TextBoxFloatingObjectContent*>(&content);
}

// The cast drops const just to share the test above, which reads the content and changes nothing;
// the result is const again.
const TextBoxFloatingObjectContent* TextBoxContentOf(const FloatingObjectContent& content) {
  return TextBoxContentOf(const_cast<FloatingObjectContent&>(content));
}

// The comparisons are strict, so rectangles that merely touch do not intersect: one that ends at
// 100 and one that starts at 100 give false.
bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The column of the page that the point falls in horizontally, else the nearest one.
Column* FindColumnAt(Page& page, Point point) {
  Column* best = nullptr;
  // Starting from the largest value lets the first column that has rows win, whatever its
  // distance.
  int64_t best_distance = INT64_MAX;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      Column* column = columns.GetItem(c);
      const Rect& bounds = column->Bounds();
      // Must come before the First() and Last() calls below, which need a row. A page whose
      // columns have no rows gives null.
      if (column->Rows().IsEmpty()) continue;
      // Counted in 64 bits, since the difference of two 32-bit coordinates may not fit in 32. The
      // penalty added below for a vertical miss, 2^32, dwarfs the horizontal distances on a page,
      // so height is judged before width.
      int64_t distance = 0;
      if (point.x < bounds.left) distance = int64_t{bounds.left} - point.x;
      // The right edge lies outside the column, hence the 1: for columns 0..100 and 100..200 and a
      // point at x = 100 the first gets distance 1 and the second 0, so the second is chosen.
      if (point.x >= bounds.right) distance = int64_t{point.x} - bounds.right + 1;
      const Rect& first = column->Rows().First()->Bounds();
      const Rect& last = column->Rows().Last()->Bounds();
      // A column that ends above the point, or starts below it, is a poorer match.
      if (point.y >= last.bottom || point.y < first.top) distance += int64_t{1} << 32;
      // Strictly less, so the earlier of two equally distant columns is kept.
      if (distance < best_distance) {
        best_distance = distance;
        best = column;
      }
    }
  }
  return best;
}

// The row under the point: the row that holds it vertically, else the first below it, else the
// column's last row; rows without boxes hold no position to restart from.
Row* FindRowAt(Column& column, int32_t y) {
  // Relies on the rows standing from top to bottom. With rows 0..20 and 20..40, y = 20 gives the
  // second row, because a bottom equal to y does not count, and y = 50 gives the second row again
  // as the last one. The result is null when no row has boxes.
  RowCollection& rows = column.Rows();
  Row* last = nullptr;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    Row* row = rows.GetItem(i);
    if (row->Boxes().IsEmpty()) continue;
    if (row->Bounds().bottom > y) return row;
    last = row;
  }
  return last;
}

}  // namespace

// --- the object's box ---

void RowsController::ApplyFloatingObjectBoxProperties(FloatingObjectBox& box,
                                                      const FloatingObjectProperties& properties) {
  box.SetCanPutTextAtLeft(properties.CanPutTextAtLeft());
  box.SetCanPutTextAtRight(properties.CanPutTextAtRight());
  box.SetPutTextAtLargestSide(properties.PutTextAtLargestSide());
  box.SetPieceTable(&piece_table_);
  // An object without a vertical alignment stands at an offset; one with an alignment is marked as
  // aligned.
  box.SetVerticalPlacement(properties.VerticalPositionAlignment() ==
                                   RichEditShapeVerticalAlignment::None
                               ? FloatingObjectVerticalPlacement::Offset
                               : FloatingObjectVerticalPlacement::Aligned);
}

// The two boxes name their rectangles differently: the anchor's ActualBounds become the box's
// ExtendedBounds, and its ShapeBounds become Bounds. ShouldChangeExistingFloatingObjectBounds
// compares the first of these pairs, so the mapping here and the comparison there have to change
// together.
void RowsController::ApplyFloatingObjectBoxBounds(FloatingObjectBox& box,
                                                  FloatingObjectAnchorBox& anchor_box) {
  box.SetExtendedBounds(anchor_box.ActualBounds());
  box.SetBounds(anchor_box.ShapeBounds());
  box.SetContentBounds(anchor_box.ContentBounds());
  box.SetActualSizeBounds(anchor_box.ActualSizeBounds());
}

// Makes the table cell reach down to the object's lower edge. An object that text does not wrap
// round takes no room in the cell, so it leaves the cell's bottom alone.
void RowsController::UpdateCurrentTableCellBottom(FloatingObjectBox& box) {
  const auto* run = RunAs<FloatingObjectAnchorRun>(box.GetRun(piece_table_));
  if (!run || run->FloatingObjectProperties().TextWrapType() == DrawingObjectTextWrapType::None)
    return;
  tables_controller_->UpdateCurrentCellBottom(box.ExtendedBounds().bottom);
}

// Builds a box from an anchor that has already been placed. It does not add the box to the objects
// layout; AddFloatingObjectToLayout does that, and finds the box through the anchor.
Ref<FloatingObjectBox> RowsController::CreateFloatingObjectBox(
    FloatingObjectAnchorBox& anchor_box, FloatingObjectAnchorRun& object_anchor_run) {
  auto box = MakeRef<FloatingObjectBox>();
  box->SetStartPos(anchor_box.StartPos());
  ApplyFloatingObjectBoxProperties(*box, object_anchor_run.FloatingObjectProperties());
  anchor_box.SetFloatingObjectRun(&object_anchor_run);
  // The bounds must be set before the text box is formatted below, because the formatting takes
  // its column from the box's content bounds.
  ApplyFloatingObjectBoxBounds(*box, anchor_box);
  anchor_box.SetFloatingObjectBox(box.Get());
  if (TextBoxContentOf(object_anchor_run.Content()))
    FormatFloatingObjectTextBox(*box, object_anchor_run.Content(), anchor_box);
  return box;
}

// Compares the outer rectangles alone; a difference in the shape or content bounds by itself does
// not count as a change.
bool RowsController::ShouldChangeExistingFloatingObjectBounds(
    const FloatingObjectBox& box, const FloatingObjectAnchorBox& anchor_box) const {
  return anchor_box.ActualBounds() != box.ExtendedBounds();
}

void RowsController::RefreshFloatingObjectBox(FloatingObjectAnchorBox& anchor_box,
                                              FloatingObjectAnchorRun& run,
                                              FloatingObjectBox& box) {
  // With the same outer bounds the box keeps its text as laid out before, which spares a whole run
  // of the nested formatter.
  if (!ShouldChangeExistingFloatingObjectBounds(box, anchor_box)) return;
  ApplyFloatingObjectBoxBounds(box, anchor_box);
  if (TextBoxContentOf(run.Content())) FormatFloatingObjectTextBox(box, run.Content(), anchor_box);
}

// --- a floating object met in a row ---

RowsController::FloatingObjectAnchorProcessResult RowsController::ProcessFloatingObjectAnchorBox(
    FloatingObjectAnchorBox& anchor_box, const BoxInfo& box_info, bool is_page_empty) {
  // NothingToDo is returned for a run that is no anchor, a locked box, an object left out of the
  // layout and one that text does not wrap round. Restart is returned only after
  // restart_model_position_ has been set; the remaining paths return Placed.
  auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[box_info.start_pos.run_index]);
  if (!run) return FloatingObjectAnchorProcessResult::NothingToDo;
  FloatingObjectBox* existing =
      floating_objects_layout_ ? floating_objects_layout_->GetFloatingObject(run) : nullptr;
  if (existing) {
    // A restart brings formatting back to the same anchor. Its box was locked when it was added,
    // so it stays where it is here and does not ask for another restart, which could go on without
    // end.
    if (existing->LockPosition()) return FloatingObjectAnchorProcessResult::NothingToDo;
    existing->SetWasRestart(false);
  }
  // Has to run before a box is created, since CreateFloatingObjectBox copies the bounds that this
  // sets on the anchor.
  FloatingObjectSizeAndPositionController(*this).UpdateFloatingObjectBox(anchor_box);
  if (run->ExcludeFromLayout()) return FloatingObjectAnchorProcessResult::NothingToDo;
  // Holds a reference for the rest of the method, whether the box comes from the layout or is
  // created here.
  Ref<FloatingObjectBox> box(existing);
  if (!box) box = CreateFloatingObjectBox(anchor_box, *run);
  // Text runs on regardless of such an object, so nothing laid out earlier is affected by it.
  if (run->FloatingObjectProperties().TextWrapType() == DrawingObjectTextWrapType::None)
    return FloatingObjectAnchorProcessResult::NothingToDo;
  const DocumentModelPosition restart = CalculateRestartPositionDueFloatingObject(anchor_box);
  // On an empty page there is no text to go back to.
  if (is_page_empty || !IsRestartOnCurrentPage(restart, box_info))
    return FloatingObjectAnchorProcessResult::Placed;
  // A restart at the anchor itself would lay out nothing anew, as formatting already stands there.
  // The position is just recorded, and the object is not added to the layout on this path.
  if (restart.RunIndex() == box_info.start_pos.run_index &&
      restart.GetRunOffset() == box_info.start_pos.offset) {
    last_restart_due_to_floating_object_model_position_ = restart;
    return FloatingObjectAnchorProcessResult::Placed;
  }
  // The order matters: the object is added first, whether or not a restart is then allowed. The
  // add gives false for an object that is already in the layout, so that one asks for no further
  // restart.
  if (AddFloatingObjectToLayout(anchor_box, box_info) && CanRestartDueFloatingObject()) {
    const Page* page = column_controller_->GetPageAreaController().GetPageController().LastPage();
    // The count belongs to one page and starts again when the last page is another one.
    if (page != restart_page_) {
      restart_page_ = page;
      restarts_on_page_ = 0;
    }
    // Counted before the comparison, so the 64th restart still goes ahead and the 65th is refused.
    // The refused object is in the layout by now and affects the text from here on.
    if (++restarts_on_page_ > kMaxRestartsPerPage) return FloatingObjectAnchorProcessResult::Placed;
    box->SetWasRestart(true);
    restart_model_position_ = restart;
    last_restart_due_to_floating_object_model_position_ = restart;
    return FloatingObjectAnchorProcessResult::Restart;
  }
  return FloatingObjectAnchorProcessResult::Placed;
}

// Accepts positions from the page's first one up to the anchor, both included. With a page that
// starts at run 10, offset 5, and an anchor at run 20, offset 0, the position 10/5 passes and 10/4
// fails; 20/0 passes and 20/1 fails.
bool RowsController::IsRestartOnCurrentPage(const DocumentModelPosition& restart,
                                            const BoxInfo& box_info) const {
  if (!restart.IsValid() || restart.RunIndex() < 0 ||
      restart.RunIndex() >= piece_table_.Runs().Count())
    return false;
  const FormatterPosition& anchor = box_info.start_pos;
  // Restarting beyond the anchor would skip the text between the two.
  if (restart.RunIndex() > anchor.run_index ||
      (restart.RunIndex() == anchor.run_index && restart.GetRunOffset() > anchor.offset))
    return false;
  const Page* page = column_controller_->GetPageAreaController().GetPageController().LastPage();
  if (!page || page->IsEmpty()) return false;
  const FormatterPosition first = page->GetFirstFormatterPosition();
  return restart.RunIndex() > first.run_index ||
         (restart.RunIndex() == first.run_index && restart.GetRunOffset() >= first.offset);
}

// Gives true only when the object is new to the layout. For an object already there the bounds are
// refreshed and the result is false, which callers read as "no restart needed".
bool RowsController::AddFloatingObjectToLayout(FloatingObjectAnchorBox& anchor_box,
                                               const BoxInfo& box_info) {
  auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[box_info.start_pos.run_index]);
  if (!run || run->ExcludeFromLayout() || !floating_objects_layout_) return false;
  const bool wraps =
      run->FloatingObjectProperties().TextWrapType() != DrawingObjectTextWrapType::None;
  if (FloatingObjectBox* existing = floating_objects_layout_->GetFloatingObject(run)) {
    if (wraps) existing->SetLockPosition(true);
    RefreshFloatingObjectBox(anchor_box, *run, *existing);
    return false;
  }
  // Present when CreateFloatingObjectBox has already run for this anchor, as it does in
  // ProcessFloatingObjectAnchorBox.
  Ref<FloatingObjectBox> box(anchor_box.GetFloatingObjectBox());
  if (box) {
    RefreshFloatingObjectBox(anchor_box, *run, *box);
  } else {
    // An anchor that reached the row without a fit test has not been placed yet.
    FloatingObjectSizeAndPositionController(*this).UpdateFloatingObjectBox(anchor_box);
    box = CreateFloatingObjectBox(anchor_box, *run);
  }
  // Added before the horizontal position controller is recreated, so that the recreation happens
  // with the object already in the layout.
  floating_objects_layout_->Add(*run, *box);
  UpdateCurrentTableCellBottom(*box);
  RecreateHorizontalPositionController();
  // From here on ProcessFloatingObjectAnchorBox leaves the box where it is.
  if (wraps) box->SetLockPosition(true);
  return true;
}

// Framed paragraphs stay in the text flow: they are laid out where they stand, as plain
// paragraphs, and the frames layout keeps none of them.
bool RowsController::AddParagraphFrameToLayout(ParagraphFrameBox& /*frame_box*/,
                                               const BoxInfo& /*box_info*/) {
  return false;
}

// --- restart positions ---

DocumentModelPosition RowsController::CalculateRestartPositionDueFloatingObject(
    FloatingObjectAnchorBox& anchor_box) {
  const RunBase* run = piece_table_.Runs()[anchor_box.StartPos().run_index];
  const bool contains = floating_objects_layout_ && floating_objects_layout_->ContainsRun(run);
  // The current position pairs the place reached in the row with the top of that row; the object
  // is compared with this point to tell text already laid out from text still to come.
  return CalculateRestartPositionDueFloatingObject(
      anchor_box, anchor_box.ActualBounds(), contains,
      {horizontal_position_controller_->CurrentHorizontalPosition(), current_row_->Bounds().top});
}

DocumentModelPosition RowsController::CalculateRestartPositionDueParagraphFrame(
    ParagraphFrameBox& frame_box) {
  const bool contains = paragraph_frames_layout_ &&
                        paragraph_frames_layout_->ContainsParagraph(*frame_box.GetParagraph());
  return CalculateRestartPositionDueFloatingObject(
      frame_box, frame_box.ExtendedBounds(), contains,
      {horizontal_position_controller_->CurrentHorizontalPosition(), current_row_->Bounds().top});
}

DocumentModelPosition RowsController::CalculateRestartPositionDueFloatingObject(
    const Box& box, const Rect& bounds, bool is_contains, Point current_position) {
  // An object that starts both right of and below the current position can meet only text that is
  // yet to be laid out, so an empty position, meaning no restart, is returned. At position (300,
  // 500) an object at (350, 500) ends here, while one at (100, 520) goes on because its left edge
  // is further left.
  if (bounds.left >= current_position.x && bounds.top >= current_position.y) return {};
  Page* page = column_controller_->GetPageAreaController().GetPageController().LastPage();
  // Nothing is on the page yet, so there is no row to search. The candidates are, in order, the
  // start of the paragraph if its first row is the current one, the start of the current row, and
  // the box itself.
  if (!page || page->IsEmpty()) {
    if (is_contains) return {};
    if (paragraph_ && paragraph_first_row_on_page_ == current_row_.Get())
      return DocumentModelPosition::FromParagraphStart(&piece_table_, paragraph_->Index());
    if (!current_row_->Boxes().IsEmpty()) return current_row_->GetFirstPosition(piece_table_);
    return box.GetFirstPosition(piece_table_);
  }
  // Objects anchored in table cells push only the text after them: the cell's rows were laid out
  // in a column of the table, and going back into it would undo the table's own layout.
  if (tables_controller_->IsInsideTable()) return {};
  // An object that hangs out to the left of the paragraph is looked up at the paragraph's left
  // edge, so that the text beside it is found.
  const Point point{std::max(bounds.left, paragraph_left_), bounds.top};
  Column* column = FindColumnAt(*page, point);
  if (!column) return {};
  Row* row = FindRowAt(*column, point.y);
  if (!row) return {};
  // Only the column's last row can fail this: when it ends above the object's top, the object lies
  // below the text laid out so far. A last row that ends exactly at the top still counts.
  const bool restart = row != column->Rows().Last() || row->Bounds().bottom >= bounds.top ||
                       Intersects(row->Bounds(), bounds);
  if (!restart) return {};
  const auto* paragraph = static_cast<const Paragraph*>(row->Paragraph());
  if (paragraph && paragraph->GetCellCore()) {
    // A row of a table: the table is laid out again as a whole after the object, from the
    // paragraph that follows it.
    int32_t index = paragraph->Index();
    const int32_t last = piece_table_.Paragraphs().Count() - 1;
    while (index < last && piece_table_.Paragraphs()[index]->GetCellCore()) ++index;
    // The paragraph after the table may be hidden, and a hidden one gives no row to restart from.
    index = GetNextVisibleParagraphIndex(index);
    if (index <= paragraph->Index()) return {};
    return DocumentModelPosition::FromParagraphStart(&piece_table_, index);
  }
  return row->GetFirstPosition(piece_table_);
}

// Finds the first paragraph from the given index on that has a visible run. The last paragraph is
// the answer when none is found, without being tested itself: with five paragraphs and all from 2
// to 3 hidden, a start at 2 gives 4. A start beyond the end gives the last index, which is lower
// than the start, so callers compare the result.
int32_t RowsController::GetNextVisibleParagraphIndex(int32_t paragraph_index) const {
  const ParagraphCollection& paragraphs = piece_table_.Paragraphs();
  const int32_t last = paragraphs.Count() - 1;
  const IVisibleTextFilter& filter = piece_table_.GetVisibleTextFilter();
  for (int32_t i = std::max(0, paragraph_index); i < last; ++i) {
    const Paragraph& paragraph = *paragraphs[i];
    for (int32_t run = paragraph.FirstRunIndex(); run <= paragraph.LastRunIndex(); ++run)
      if (filter.IsRunVisible(run)) return i;
  }
  return std::max(0, last);
}

// --- text box content ---

Size RowsController::CalculateTextBoxColumnSize(const FloatingObjectAnchorBox& anchor_box,
                                                const FloatingObjectContent& content,
                                                const Rect& bounds, bool use_bounds) const {
  // With use_bounds false this is the room the text is formatted in, with true the size the
  // finished column gets. Boxes that fit their height to the text get an unbounded height both
  // times.
  const Size bounded{bounds.Width(), bounds.Height()};
  const Size unbounded_height{bounds.Width(), kUnboundedHeight};
  const TextBoxFloatingObjectContent* text_box = TextBoxContentOf(content);
  if (!text_box) return use_bounds ? bounded : unbounded_height;
  const TextBoxProperties& properties = text_box->TextBoxProperties();
  if (properties.ResizeShapeToFitText()) return unbounded_height;
  if (properties.Upright()) {
    const auto* run =
        RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[anchor_box.StartPos().run_index]);
    // The remainder keeps the sign of the rotation, so negative angles are brought into 0..359
    // below: -5400000 gives -90 and then 270.
    int64_t degrees = run ? int64_t{run->Shape().Rotation()} / 60000 % 360 : 0;
    if (degrees < 0) degrees += 360;
    // Upright text does not turn with its shape. From 45 to 134 and from 225 to 314 degrees the
    // shape lies on its side, so its height becomes the width of the text column.
    if (degrees < 45 || (degrees >= 135 && degrees < 225) || degrees >= 315) return bounded;
    return {bounds.Height(), kUnboundedHeight};
  }
  return use_bounds ? bounded : unbounded_height;
}

// Lays the text out, measures it, fits the box to it if the box asks for that, and last sets the
// bounds of the finished area and column. Without a measurer or a formatter the box is left as it
// was.
void RowsController::FormatFloatingObjectTextBox(FloatingObjectBox& box,
                                                 FloatingObjectContent& content,
                                                 FloatingObjectAnchorBox& anchor_box) {
  TextBoxFloatingObjectContent* text_box = TextBoxContentOf(content);
  BoxMeasurer* measurer = column_controller_->Measurer();
  if (!text_box || !measurer) return;
  const TextBoxProperties& properties = text_box->TextBoxProperties();
  const Rect bounds = box.GetTextBoxContentBounds(TextBoxMargins{
      .left = ToLayoutUnits(properties.LeftMargin()),
      .top = ToLayoutUnits(properties.TopMargin()),
      .right = ToLayoutUnits(properties.RightMargin()),
      .bottom = ToLayoutUnits(properties.BottomMargin()),
  });
  Page* page = column_controller_->GetPageAreaController().GetPageController().LastPage();
  std::unique_ptr<ITextBoxContentFormatter> formatter =
      CreateTextBoxContentFormatter(text_box->TextBox()->PieceTable(), page, *measurer);
  if (!formatter) return;
  formatter->SetColumnLocation({bounds.left, bounds.top});
  const Size size = CalculateTextBoxColumnSize(anchor_box, content, bounds, false);
  formatter->SetColumnSize(size);
  const int32_t bottom = formatter->Format(ClampLayoutCoordinate(int64_t{bounds.top} + size.cy));
  // Format gives a bottom coordinate, not a height: a top of 1000 and a bottom of 1240 make 240.
  // Text that ends above its top counts as 0.
  const int32_t actual = std::max(0, ClampLayoutCoordinate(int64_t{bottom} - bounds.top));
  box.SetDocumentLayout(formatter->ReleaseDocumentLayout());
  if (properties.ResizeShapeToFitText())
    ResizeFloatingObjectBoxToFitText(box, anchor_box, bounds, actual);
  // The layout now belongs to the box, so it is read back from there.
  DocumentLayout* layout = box.GetDocumentLayout();
  if (!layout || layout->Pages().IsEmpty()) return;
  PageAreaCollection& areas = layout->Pages().First()->Areas();
  if (areas.IsEmpty() || areas.First()->Columns().IsEmpty()) return;
  Column& column = *areas.First()->Columns().First();
  const Rect& column_bounds = column.Bounds();
  // The area takes the height of the text itself, while the column below takes the room of the
  // box.
  areas.First()->SetBounds({column_bounds.left, column_bounds.top, column_bounds.right,
                            ClampLayoutCoordinate(int64_t{column_bounds.top} + actual)});
  // The content bounds are asked for again, since fitting the box to its text may have changed its
  // height.
  const Size column_size =
      CalculateTextBoxColumnSize(anchor_box, content,
                                 box.GetTextBoxContentBounds(TextBoxMargins{
                                     .left = ToLayoutUnits(properties.LeftMargin()),
                                     .top = ToLayoutUnits(properties.TopMargin()),
                                     .right = ToLayoutUnits(properties.RightMargin()),
                                     .bottom = ToLayoutUnits(properties.BottomMargin()),
                                 }),
                                 true);
  column.SetBounds({column_bounds.left, column_bounds.top,
                    ClampLayoutCoordinate(int64_t{column_bounds.left} + column_size.cx),
                    ClampLayoutCoordinate(int64_t{column_bounds.top} + column_size.cy)});
}

void RowsController::ResizeFloatingObjectBoxToFitText(FloatingObjectBox& box,
                                                      FloatingObjectAnchorBox& anchor_box,
                                                      const Rect& text_box_content,
                                                      int32_t actual_size) {
  // Positive when the text needs more room, negative when it leaves some over: 240 of text in 200
  // of room gives 40. The box and its anchor get the same change so that they stay in step.
  const int32_t delta = ClampLayoutCoordinate(int64_t{actual_size} - text_box_content.Height());
  if (delta == 0) return;
  box.IncreaseHeight(delta);
  anchor_box.IncreaseHeight(delta);
}

}  // namespace qw
