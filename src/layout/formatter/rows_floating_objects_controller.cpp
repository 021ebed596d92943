/*
 * Places the floating objects and paragraph frames that the rows controller meets, keeps them in
 * the page controller's two object layouts, and tells the rows controller when text already on the
 * page must be laid out again. Both kinds take the same path: the size and position controller
 * sets the bounds, the restart calculation compares them with the rows on the page, and the add
 * step formats or refreshes the box, stores it and locks it if text wraps round it. The lock ends
 * the cycle, because restarted formatting leaves a locked box alone. The layout pointers are
 * cached and must be refreshed when the page controller changes its layouts.
 */
#include "layout/formatter/rows_floating_objects_controller.h"

#include <algorithm>

#include "base/finally.h"
#include "base/ui_dispatcher.h"

#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/layout_coordinates.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_object_size_controller.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/floating/text_box_content_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tables_controller.h"
#include "model/core/unit_converters.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"

namespace qw {

namespace {

// A page whose objects restart formatting more often than this keeps the rest of them where the
// text already is: each restart lays the page's text out again.
constexpr int32_t kMaxRestartsPerPage = 64;

// Null covers two cases, content of another kind and a text box that is not there, so a result
// that is not null can be formatted at once.
TextBoxFloatingObjectContent* TextBoxContentOf(FloatingObjectContent& content) {
  if (content.ContentKind() != FloatingObjectContent::Kind::TextBox || !content.TextBox())
    return nullptr;
  return static_cast<TextBoxFloatingObjectContent*>(&content);
}

const TextBoxFloatingObjectContent* TextBoxContentOf(const FloatingObjectContent& content) {
  return TextBoxContentOf(const_cast<FloatingObjectContent&>(content));
}

// Edges that merely meet do not count as an intersection.
bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The column of the page that the point falls in horizontally, else the nearest one.
Column* FindColumnAt(Page& page, Point point) {
  Column* best = nullptr;
  int64_t best_distance = INT64_MAX;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      Column* column = columns.GetItem(c);
      const Rect& bounds = column->Bounds();
      // The rows are read just below, so a column without them has to be passed over first.
      if (column->Rows().IsEmpty()) continue;
      int64_t distance = 0;
      if (point.x < bounds.left) distance = int64_t{bounds.left} - point.x;
      // A point on the right edge is already outside, at distance 1, so that a column starting at
      // that very x wins with distance 0.
      if (point.x >= bounds.right) distance = int64_t{point.x} - bounds.right + 1;
      const Rect& first = column->Rows().First()->Bounds();
      const Rect& last = column->Rows().Last()->Bounds();
      // A column that ends above the point, or starts below it, is a poorer match.
      if (point.y >= last.bottom || point.y < first.top) distance += int64_t{1} << 32;
      // Of equally near columns the first one met is kept.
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
  RowCollection& rows = column.Rows();
  Row* last = nullptr;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    Row* row = rows.GetItem(i);
    if (row->Boxes().IsEmpty()) continue;
    // The first row that ends below y is taken, even if it starts below y too; a gap between rows
    // therefore gives the row after the gap.
    if (row->Bounds().bottom > y) return row;
    last = row;
  }
  return last;
}

// Deeper nesting than any file can hold; the climb through parent cells stops there.
constexpr int32_t kMaxTableNesting = 4096;

// The row whose bounds hold the point, or none.
Row* FindRowHolding(Column& column, Point point) {
  // Stricter than FindRowAt: the point must lie within the row both ways, with the left and top
  // edges included and the right and bottom ones not. For cells 0..100 and 100..200 of equal
  // height, x = 100 gives the row of the second cell, where a search by height alone would stop at
  // the first.
  RowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    Row* row = rows.GetItem(i);
    const Rect& bounds = row->Bounds();
    if (row->Boxes().IsEmpty()) continue;
    if (point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
        point.y < bounds.bottom)
      return row;
  }
  return nullptr;
}

}  // namespace

// Keeps a reference to the rows controller, which must outlive this object. The page controller is
// reached through the rows controller's column controller, so that one has to be in place before
// this constructor runs.
RowsFloatingObjectsController::RowsFloatingObjectsController(RowsController& rows_controller)
    : rows_controller_(rows_controller), piece_table_(rows_controller.GetPieceTable()) {
  PageController& pages = GetPageController();
  floating_objects_layout_ = pages.GetFloatingObjectsLayout();
  paragraph_frames_layout_ = pages.GetParagraphFramesLayout();
  last_restart_due_to_floating_object_model_position_ = DocumentModelPosition(&piece_table_);
}

// Looked up on each call and not cached, unlike the two layouts.
PageController& RowsFloatingObjectsController::GetPageController() const {
  return rows_controller_.ColumnController().GetPageAreaController().GetPageController();
}

// To be called after the page controller has got another floating objects layout; until then this
// class goes on reading and filling the old one.
void RowsFloatingObjectsController::OnFloatingObjectsLayoutChanged() {
  floating_objects_layout_ = GetPageController().GetFloatingObjectsLayout();
}

void RowsFloatingObjectsController::OnParagraphFramesLayoutChanged() {
  paragraph_frames_layout_ = GetPageController().GetParagraphFramesLayout();
}

// --- the placement of objects ---

PieceTable& RowsFloatingObjectsController::GetPieceTable() const { return piece_table_; }

const Row* RowsFloatingObjectsController::CurrentRow() const {
  return rows_controller_.CurrentRow();
}

FloatingObjectTargetPlacementInfo RowsFloatingObjectsController::CreatePlacementInfo(
    bool layout_in_table_cell) const {
  // Collects what an object's position can be measured from. For layout in a table cell the page
  // and column rectangles come from the current column and its controller; otherwise they come
  // from the page controller, the top level column controller and the top level column, so that
  // the cell does not count.
  FloatingObjectTargetPlacementInfo info;
  CustomColumnController& columns = rows_controller_.ColumnController();
  PageController& pages = columns.GetPageAreaController().GetPageController();
  Column* column = rows_controller_.CurrentColumn();
  CurrentHorizontalPositionController& positions = rows_controller_.HorizontalPositionController();
  // Stays at its default when there is no current column.
  Rect column_bounds;
  if (layout_in_table_cell) {
    info.page_bounds = columns.GetCurrentPageBounds(nullptr, column);
    info.page_client_bounds = columns.GetCurrentPageClientBounds(nullptr, column);
    if (column) column_bounds = positions.CalculateFloatingObjectColumnBounds(*column);
  } else {
    CustomColumnController& top = rows_controller_.GetTopLevelColumnController();
    info.page_bounds = pages.PageBounds();
    info.page_client_bounds = top.GetCurrentPageClientBounds(nullptr, nullptr);
    if (column)
      column_bounds = positions.CalculateFloatingObjectColumnBounds(column->TopLevelColumn());
  }
  info.SetColumnBounds(column_bounds);
  // The index counts from zero, so three pages give 2; before the first page exists the result is
  // 0 and not -1.
  info.page_index = std::max(0, pages.PageCount() - 1);
  info.is_inside_table = rows_controller_.GetTablesController().IsInsideTable();
  // The column as it stands, without the adjustment that the position controller makes for the
  // column bounds above.
  if (column) info.original_column_bounds = column->Bounds();
  // The origin is the place reached in the current row and the top of that row, the same point
  // that the restart calculation compares objects with.
  info.origin_x = positions.CurrentHorizontalPosition();
  if (const Row* row = rows_controller_.CurrentRow()) info.origin_y = row->Bounds().top;
  return info;
}

// --- the object's box ---

void RowsFloatingObjectsController::ApplyFloatingObjectBoxProperties(
    FloatingObjectBox& box, const FloatingObjectProperties& properties) {
  box.SetCanPutTextAtLeft(properties.CanPutTextAtLeft());
  box.SetCanPutTextAtRight(properties.CanPutTextAtRight());
  box.SetPutTextAtLargestSide(properties.PutTextAtLargestSide());
  box.SetPieceTable(&piece_table_);
  // The alignment "None" means that the position is an offset; other values mark the box as
  // aligned.
  box.SetVerticalPlacement(properties.VerticalPositionAlignment() ==
                                   RichEditShapeVerticalAlignment::None
                               ? FloatingObjectVerticalPlacement::Offset
                               : FloatingObjectVerticalPlacement::Aligned);
}

void RowsFloatingObjectsController::ApplyFloatingObjectBoxBounds(
    FloatingObjectBox& box, FloatingObjectAnchorBox& anchor_box) {
  // The anchor's ActualBounds are stored as ExtendedBounds, the very rectangle that
  // ShouldChangeExistingFloatingObjectBounds compares later. Storing it elsewhere would make each
  // refresh look like a change.
  box.SetExtendedBounds(anchor_box.ActualBounds());
  box.SetBounds(anchor_box.ShapeBounds());
  box.SetContentBounds(anchor_box.ContentBounds());
  box.SetActualSizeBounds(anchor_box.ActualSizeBounds());
}

void RowsFloatingObjectsController::UpdateCurrentTableCellBottom(FloatingObjectBox& box) {
  const auto* run = RunAs<FloatingObjectAnchorRun>(box.GetRun(piece_table_));
  // An object without wrapping claims no room, so the cell is not stretched down to it.
  if (!run || run->FloatingObjectProperties().TextWrapType() == DrawingObjectTextWrapType::None)
    return;
  rows_controller_.GetTablesController().UpdateCurrentCellBottom(box.ExtendedBounds().bottom);
}

Ref<FloatingObjectBox> RowsFloatingObjectsController::CreateFloatingObjectBox(
    FloatingObjectAnchorBox& anchor_box, FloatingObjectAnchorRun& object_anchor_run) {
  // Expects an anchor that the size and position controller has already placed, since its bounds
  // are copied as they are.
  auto box = MakeRef<FloatingObjectBox>();
  box->SetStartPos(anchor_box.StartPos());
  ApplyFloatingObjectBoxProperties(*box, object_anchor_run.FloatingObjectProperties());
  anchor_box.SetFloatingObjectRun(&object_anchor_run);
  ApplyFloatingObjectBoxBounds(*box, anchor_box);
  anchor_box.SetFloatingObjectBox(box.Get());
  // Comes last because the formatter needs the box's content bounds, and because fitting to the
  // text may change the height of both the box and the anchor.
  if (TextBoxContentOf(object_anchor_run.Content()))
    FormatFloatingObjectTextBox(*box, object_anchor_run.Content(), anchor_box);
  return box;
}

bool RowsFloatingObjectsController::ShouldChangeExistingFloatingObjectBounds(
    const FloatingObjectBox& box, const FloatingObjectAnchorBox& anchor_box) const {
  return anchor_box.ActualBounds() != box.ExtendedBounds();
}

void RowsFloatingObjectsController::RefreshFloatingObjectBox(FloatingObjectAnchorBox& anchor_box,
                                                             FloatingObjectAnchorRun& run,
                                                             FloatingObjectBox& box) {
  // Unchanged outer bounds mean that the text inside keeps its layout, so the costly nested
  // formatting is not repeated.
  if (!ShouldChangeExistingFloatingObjectBounds(box, anchor_box)) return;
  ApplyFloatingObjectBoxBounds(box, anchor_box);
  if (TextBoxContentOf(run.Content())) FormatFloatingObjectTextBox(box, run.Content(), anchor_box);
}

// --- a floating object met in a row ---

RowsFloatingObjectsController::FloatingObjectAnchorProcessResult
RowsFloatingObjectsController::ProcessFloatingObjectAnchorBox(FloatingObjectAnchorBox& anchor_box,
                                                              const BoxInfo& box_info,
                                                              bool is_page_empty) {
  // Restart asks for formatting to go back to the position handed to SetRestartModelPosition.
  // Placed means that formatting can go on, and NothingToDo that the object has no bearing on the
  // text or was settled before.
  auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[box_info.start_pos.run_index]);
  if (!run) return FloatingObjectAnchorProcessResult::NothingToDo;
  FloatingObjectBox* existing =
      floating_objects_layout_ ? floating_objects_layout_->GetFloatingObject(run) : nullptr;
  if (existing) {
    // A locked box was placed before a restart that led back here. Placing it again could move it
    // and call for yet another restart.
    if (existing->LockPosition()) return FloatingObjectAnchorProcessResult::NothingToDo;
    existing->SetWasRestart(false);
  }
  // Sets the anchor's bounds, which the new box and the restart calculation below both read.
  rows_controller_.CreateFloatingObjectSizeAndPositionController()->UpdateFloatingObjectBox(
      anchor_box);
  if (run->ExcludeFromLayout()) return FloatingObjectAnchorProcessResult::NothingToDo;
  // Keeps the box alive through the calls below, in particular while it is passed on to the
  // layout.
  Ref<FloatingObjectBox> box(existing);
  if (!box) box = CreateFloatingObjectBox(anchor_box, *run);
  if (run->FloatingObjectProperties().TextWrapType() == DrawingObjectTextWrapType::None)
    return FloatingObjectAnchorProcessResult::NothingToDo;
  // This needs the fresh bounds of the anchor, not those of a box placed earlier.
  const DocumentModelPosition restart = CalculateRestartPositionDueFloatingObject(anchor_box);
  if (is_page_empty || !IsRestartOnCurrentPage(restart, box_info))
    return FloatingObjectAnchorProcessResult::Placed;
  // Going back to the anchor itself would repeat nothing but the anchor, so the position is
  // recorded and formatting goes on.
  if (restart.RunIndex() == box_info.start_pos.run_index &&
      restart.GetRunOffset() == box_info.start_pos.offset) {
    last_restart_due_to_floating_object_model_position_ = restart;
    return FloatingObjectAnchorProcessResult::Placed;
  }
  // Adding comes first and takes effect even when no restart may follow. For an object already in
  // the layout it gives false, and the method ends with Placed.
  if (AddFloatingObjectToLayout(anchor_box, box_info) &&
      rows_controller_.CanRestartDueFloatingObject()) {
    // Asked last, because asking counts as a restart. When the page has had its share, the object
    // stays in the layout and the text before it stays as it is.
    if (!CanRestartOnCurrentPage()) return FloatingObjectAnchorProcessResult::Placed;
    box->SetWasRestart(true);
    rows_controller_.SetRestartModelPosition(restart);
    last_restart_due_to_floating_object_model_position_ = restart;
    return FloatingObjectAnchorProcessResult::Restart;
  }
  return FloatingObjectAnchorProcessResult::Placed;
}

bool RowsFloatingObjectsController::IsRestartOnCurrentPage(const DocumentModelPosition& restart,
                                                           const BoxInfo& box_info) const {
  // The run index is tested against the collection as well, since a position may be set and still
  // lie outside the runs.
  if (!restart.IsValid() || restart.RunIndex() < 0 ||
      restart.RunIndex() >= piece_table_.Runs().Count())
    return false;
  const FormatterPosition& anchor = box_info.start_pos;
  // A position after the anchor would leave out the text in between.
  if (restart.RunIndex() > anchor.run_index ||
      (restart.RunIndex() == anchor.run_index && restart.GetRunOffset() > anchor.offset))
    return false;
  const Page* page = GetPageController().LastPage();
  if (!page || page->IsEmpty()) return false;
  // Positions before the page's first one belong to pages that are already finished. For a page
  // starting at run 7, offset 3, a restart at 7/3 is accepted and one at 7/2 is not.
  const FormatterPosition first = page->GetFirstFormatterPosition();
  return restart.RunIndex() > first.run_index ||
         (restart.RunIndex() == first.run_index && restart.GetRunOffset() >= first.offset);
}

bool RowsFloatingObjectsController::AddFloatingObjectToLayout(FloatingObjectAnchorBox& anchor_box,
                                                              const BoxInfo& box_info) {
  // The result is true only for an object that was not in the layout before;
  // ProcessFloatingObjectAnchorBox takes that as the condition for a restart.
  auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[box_info.start_pos.run_index]);
  if (!run || run->ExcludeFromLayout() || !floating_objects_layout_) return false;
  const bool wraps =
      run->FloatingObjectProperties().TextWrapType() != DrawingObjectTextWrapType::None;
  if (FloatingObjectBox* existing = floating_objects_layout_->GetFloatingObject(run)) {
    // An object met again is settled too: it is locked, and its bounds are brought up to date if
    // they differ.
    if (wraps) existing->SetLockPosition(true);
    RefreshFloatingObjectBox(anchor_box, *run, *existing);
    return false;
  }
  // Set when the anchor has been through CreateFloatingObjectBox already; the box is then reused
  // with its text.
  Ref<FloatingObjectBox> box(anchor_box.GetFloatingObjectBox());
  if (box) {
    RefreshFloatingObjectBox(anchor_box, *run, *box);
  } else {
    // An anchor that reached the row without a fit test has not been placed yet.
    rows_controller_.CreateFloatingObjectSizeAndPositionController()->UpdateFloatingObjectBox(
        anchor_box);
    box = CreateFloatingObjectBox(anchor_box, *run);
  }
  floating_objects_layout_->Add(*run, *box);
  UpdateCurrentTableCellBottom(*box);
  // Done after the object has joined the layout, so that the new controller is made with the
  // object in place.
  rows_controller_.RecreateHorizontalPositionController();
  if (wraps) box->SetLockPosition(true);
  return true;
}

// --- a paragraph frame met at its paragraph's start ---

namespace {

// The least model height that lays out at least `layout_height` tall. Both conversions
// truncate, so a layout height converted to model units and back can come out a unit short:
// the next layout of the model would find the box too low for its text and grow it again.
int32_t ModelHeightLaidOutAs(const DocumentModelUnitToLayoutUnitConverter& converter,
                             int64_t layout_height) {
  // Starts from the truncated conversion and steps up. If, for instance, 3 model units made 2
  // layout units, a layout height of 5 would convert to 7, which lays out as 4; one step to 8 lays
  // out as 5 and ends the loop.
  int64_t height = std::max(1, SafeToModelUnits(converter, layout_height));
  // A layout unit is at most a few model units: a few steps reach it.
  constexpr int kMaxSteps = 64;
  // The test against INT32_MAX comes before the conversion, so the narrowing to 32 bits there and
  // in the return keeps the value.
  for (int step = 0; step < kMaxSteps && height < INT32_MAX &&
                     converter.ToLayoutUnits(static_cast<int32_t>(height)) < layout_height;
       ++step)
    ++height;
  return static_cast<int32_t>(height);
}

// An index outside the runs gives null, which callers treat as "no frame here".
SimpleParagraph* FrameParagraphOf(PieceTable& piece_table, const BoxInfo& box_info) {
  const int32_t run_index = box_info.start_pos.run_index;
  if (run_index < 0 || run_index >= piece_table.Runs().Count()) return nullptr;
  return piece_table.Runs()[run_index]->Paragraph();
}

// A frame without properties counts as one that text does not wrap round, so it is neither locked
// nor a cause for a restart.
bool WrapsText(const ParagraphFrameBox& frame) {
  const std::unique_ptr<MergedFrameProperties> properties = frame.GetFrameProperties();
  return properties && properties->Info().text_wrap_type != ParagraphFrameTextWrapType::None;
}

// Keeps the top edge and moves the bottom one; the sum is formed in 64 bits and clamped to the
// range of layout coordinates.
Rect WithHeight(const Rect& r, int32_t height) {
  return {r.left, r.top, r.right, ClampLayoutCoordinate(int64_t{r.top} + height)};
}

// Moves the left edge back by the shift and measures the width from there: a left edge at 300, a
// shift of 40 and a width of 80 give 260..340. Top and bottom stay.
Rect MovedAndSized(const Rect& r, int32_t shift, int32_t width) {
  const int32_t left = ClampLayoutCoordinate(int64_t{r.left} - shift);
  return {left, r.top, ClampLayoutCoordinate(int64_t{left} + width), r.bottom};
}

}  // namespace

// Changes state: each call counts one restart, so it belongs behind the other conditions, where a
// yes really leads to a restart.
bool RowsFloatingObjectsController::CanRestartOnCurrentPage() {
  const PageController& controller = GetPageController();
  const Page* page = controller.LastPage();
  // A restart that goes back to the page's top lays the page out again as a new object: with a
  // layout the page is known by its index, so such restarts still count.
  const DocumentLayout* layout = controller.Layout();
  // The index of the last page, or -1 without a layout; in that case the page object itself tells
  // pages apart.
  const int32_t index = layout ? layout->Pages().Count() - 1 : -1;
  if (layout ? index != restart_page_index_ : page != restart_page_) {
    restart_page_ = page;
    restart_page_index_ = index;
    restarts_on_page_ = 0;
  }
  // The count goes up first, so the 64th call for a page still gives true and the 65th false.
  return ++restarts_on_page_ <= kMaxRestartsPerPage;
}

bool RowsFloatingObjectsController::ProcessParagraphFrameBox(const BoxInfo& box_info,
                                                             bool is_first) {
  // True means that formatting goes on from here, false that a restart position has been set. A
  // box that is not a paragraph frame, or whose run has no paragraph, passes straight through.
  if (!box_info.box || !box_info.box->IsParagraphFrameBox()) return true;
  SimpleParagraph* paragraph = FrameParagraphOf(piece_table_, box_info);
  if (!paragraph) return true;
  auto* frame = static_cast<ParagraphFrameBox*>(box_info.box);
  // A frame met again is represented by the box in the layout, not by the one just met in the row:
  // the lock and the restart mark are kept on the stored box, so the work goes on with that one.
  if (paragraph_frames_layout_ && paragraph_frames_layout_->ContainsParagraph(*paragraph)) {
    if (ParagraphFrameBox* existing = paragraph_frames_layout_->GetFloatingObject(*paragraph)) {
      if (existing->LockPosition()) return true;
      existing->SetWasRestart(false);
      frame = existing;
    }
  }
  rows_controller_.CreateFloatingObjectSizeAndPositionController()->UpdateParagraphFrameBox(*frame);
  // No search for a restart is made for the first box or for a frame that text does not wrap
  // round.
  if (is_first || !WrapsText(*frame)) return true;
  const DocumentModelPosition restart = CalculateRestartPositionDueParagraphFrame(*frame);
  if (!IsRestartOnCurrentPage(restart, box_info)) return true;
  // A restart at the frame's own paragraph would lead straight back to this frame, so the position
  // is recorded and formatting continues.
  if (restart.RunIndex() == frame->GetParagraph()->FirstRunIndex()) {
    last_restart_due_to_floating_object_model_position_ = restart;
    return true;
  }
  // The frame is added even if the conditions after it fail, and the counting call stands last so
  // that refused restarts do not use up the page's share. A frame already in the layout makes the
  // add give false, so it does not restart again.
  if (AddParagraphFrameToLayout(*frame, box_info) &&
      rows_controller_.CanRestartDueFloatingObject() && CanRestartOnCurrentPage()) {
    frame->SetWasRestart(true);
    rows_controller_.SetRestartModelPosition(restart);
    last_restart_due_to_floating_object_model_position_ = restart;
    return false;
  }
  return true;
}

bool RowsFloatingObjectsController::AddParagraphFrameToLayout(ParagraphFrameBox& frame_box,
                                                              const BoxInfo& box_info) {
  // Gives true only when the frame was added by this call; a paragraph that already has a frame in
  // the layout gives false and keeps it.
  if (!paragraph_frames_layout_ || !box_info.box || !box_info.box->IsParagraphFrameBox())
    return false;
  SimpleParagraph* paragraph = FrameParagraphOf(piece_table_, box_info);
  if (!paragraph || paragraph_frames_layout_->ContainsParagraph(*paragraph)) return false;
  AddParagraphFrameToLayoutCore(frame_box, box_info);
  if (WrapsText(frame_box)) frame_box.SetLockPosition(true);
  return true;
}

void RowsFloatingObjectsController::AddParagraphFrameToLayoutCore(ParagraphFrameBox& frame_box,
                                                                  const BoxInfo& box_info) {
  frame_box.SetStartPos(box_info.start_pos);
  // The frame may be another box than the one met in the row; it then takes over the bounds of the
  // row's box, which are the ones its text has to be formatted in.
  if (&frame_box != box_info.box)
    ApplyParagraphFrameBoxBounds(frame_box, static_cast<const ParagraphFrameBox&>(*box_info.box));
  // Formatting settles the frame's height and, for a frame without a width, its width and left
  // edge, so it has to come before the frame joins the layout that text is fitted round.
  FormatParagraphFrameTextBox(frame_box);
  paragraph_frames_layout_->AddParagraphFrameBox(&frame_box);
  rows_controller_.RecreateHorizontalPositionController();
}

void RowsFloatingObjectsController::ApplyParagraphFrameBoxBounds(
    ParagraphFrameBox& frame_box, const ParagraphFrameBox& new_frame_box) {
  // Copies the same four rectangles that later sizing and alignment change together; leaving one
  // out would pull the frame's parts apart.
  frame_box.SetExtendedBounds(new_frame_box.ExtendedBounds());
  frame_box.SetBounds(new_frame_box.Bounds());
  frame_box.SetContentBounds(new_frame_box.ContentBounds());
  frame_box.SetActualSizeBounds(new_frame_box.ActualSizeBounds());
}

Size RowsFloatingObjectsController::CalculateParagraphFrameColumnSize(
    const ParagraphFrameBox& frame_box) const {
  const std::unique_ptr<MergedFrameProperties> properties = frame_box.GetFrameProperties();
  const Rect& content = frame_box.ContentBounds();
  int32_t width = content.Width();
  // Width 0 means that the frame is as wide as its text. The text is then first laid out at the
  // width of the current column, and FormatParagraphFrameTextBox narrows the frame afterwards.
  if (!properties || properties->Info().width == 0)
    width = rows_controller_.CurrentColumn() ? rows_controller_.CurrentColumn()->Bounds().Width()
                                             : content.Width();
  // Only an exact height cuts the text off; a frame of automatic or least height grows to it.
  const bool exact = properties &&
                     properties->Info().horizontal_rule == ParagraphFrameHorizontalRule::Exact &&
                     content.Height() > 0;
  // Despite its name, horizontal_rule is read here as the rule for the height. The width is at
  // least 1, so that the formatter gets a column to work in.
  return {std::max(1, width), exact ? content.Height() : RowsController::kUnboundedHeight};
}

// The text gets `height`; the frame keeps the room of its top and bottom borders around it.
void RowsFloatingObjectsController::SetParagraphFrameBoxHeight(ParagraphFrameBox& frame_box,
                                                               int32_t height) const {
  const Rect& content = frame_box.ContentBounds();
  // The room above the text is taken from the present bounds, before they are changed below.
  const int64_t above = std::max(0, content.top - frame_box.Bounds().top);
  int64_t below = 0;
  if (const SimpleParagraph* paragraph =
          frame_box.PieceTable() ? frame_box.GetParagraph() : nullptr) {
    // The bottom border needs its line and its distance from the text; without a border, or
    // without a piece table to find the paragraph in, nothing is added below.
    const BorderInfo& border = paragraph->MergedParagraphFormatting().bottom_border;
    if (border.style != BorderLineStyle::None && border.style != BorderLineStyle::Nil)
      below = std::max(0, rows_controller_.ToLayoutUnits(int64_t{border.width} + border.offset));
  }
  // With 10 above, 200 of text and 6 below the frame becomes 216 high. The content rectangle gets
  // the 200 and the other three get the 216.
  const int32_t outer = ClampLayoutCoordinate(above + height + below);
  frame_box.SetBounds(WithHeight(frame_box.Bounds(), outer));
  frame_box.SetExtendedBounds(WithHeight(frame_box.ExtendedBounds(), outer));
  frame_box.SetContentBounds(WithHeight(content, height));
  frame_box.SetActualSizeBounds(WithHeight(frame_box.ActualSizeBounds(), outer));
}

int32_t RowsFloatingObjectsController::AlignParagraphFrameBoxHorizontally(
    ParagraphFrameBox& frame_box, ParagraphFrameHorizontalPositionAlignment alignment,
    int32_t width) {
  using A = ParagraphFrameHorizontalPositionAlignment;
  // Expects the frame's left edge to stand on the line it is aligned to. At 500 with a width of
  // 90, right and outside alignment shift by 90 to 410..500, and centre shifts by 45 to 455..545.
  // Other alignments keep the left edge and change just the width. The shift is returned so that
  // the text can be moved as well.
  int32_t shift = 0;
  if (alignment == A::Right || alignment == A::Outside) shift = width;
  if (alignment == A::Center) shift = width / 2;
  frame_box.SetBounds(MovedAndSized(frame_box.Bounds(), shift, width));
  frame_box.SetExtendedBounds(MovedAndSized(frame_box.ExtendedBounds(), shift, width));
  frame_box.SetContentBounds(MovedAndSized(frame_box.ContentBounds(), shift, width));
  frame_box.SetActualSizeBounds(MovedAndSized(frame_box.ActualSizeBounds(), shift, width));
  return shift;
}

namespace {

// The first column of the content layout's first page, or null.
Column* FirstContentColumn(DocumentLayout* layout, PageArea** area = nullptr) {
  // The area is written only when a column is found; on a null result the caller's pointer keeps
  // its value.
  if (!layout || layout->Pages().IsEmpty()) return nullptr;
  PageAreaCollection& areas = layout->Pages().First()->Areas();
  if (areas.IsEmpty() || areas.First()->Columns().IsEmpty()) return nullptr;
  if (area) *area = areas.First();
  return areas.First()->Columns().First();
}

// The right edge of the text of the column's rows: trailing spaces, tabs, line breaks and marks
// do not count.
int32_t TextRight(Column& column) {
  int32_t right = 0;
  RowCollection& rows = column.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    BoxCollection& boxes = rows.GetItem(r)->Boxes();
    // Walks back from the row's end and stops at the first box that counts, relying on the boxes
    // standing from left to right.
    for (int32_t b = boxes.Count() - 1; b >= 0; --b) {
      const Box* box = boxes.GetItem(b);
      if (box->IsLineBreak() || !box->IsNotWhiteSpaceBox()) continue;
      right = std::max(right, box->Bounds().right);
      break;
    }
  }
  // Stays 0 when no row has such a box; the caller raises it to the column's left edge, so that
  // the width comes out as 0.
  return right;
}

}  // namespace

// Lays the frame's text out, fits the height by the height rule, and for a frame without a width
// takes the width from the text, moves the frame to its alignment and formats the text a second
// time in its new place. At the end the area and the column get the frame's height. Without a
// measurer or frame properties the frame is left as it was.
void RowsFloatingObjectsController::FormatParagraphFrameTextBox(ParagraphFrameBox& frame_box) {
  BoxMeasurer* measurer = rows_controller_.ColumnController().Measurer();
  const std::unique_ptr<MergedFrameProperties> properties = frame_box.GetFrameProperties();
  if (!measurer || !properties) return;
  Page* page = GetPageController().LastPage();
  // A copy, not a reference: the frame's content bounds change below, while both passes of the
  // formatting count from the original place.
  const Rect content = frame_box.ContentBounds();
  const Size size = CalculateParagraphFrameColumnSize(frame_box);
  // Formats the frame's paragraph from the same piece table as the text around it. It is a
  // function of the left edge because a shifted frame needs a second pass with the same top and
  // size.
  const auto format = [&](int32_t left) -> std::unique_ptr<DocumentLayout> {
    std::unique_ptr<ITextBoxContentFormatter> formatter =
        CreateTextBoxContentFormatter(piece_table_, page, *measurer);
    if (!formatter) return nullptr;
    formatter->SetFrameParagraphIndex(frame_box.ParagraphIndex());
    formatter->SetColumnLocation({left, content.top});
    formatter->SetColumnSize(size);
    formatter->Format(ClampLayoutCoordinate(int64_t{content.top} + size.cy));
    // The value -1 carries no paragraph, so the index found earlier is kept.
    if (formatter->FrameParagraphIndex() != -1)
      frame_paragraph_index_ = formatter->FrameParagraphIndex();
    return formatter->ReleaseDocumentLayout();
  };
  frame_box.SetDocumentLayout(format(content.left));
  Column* column = FirstContentColumn(frame_box.GetDocumentLayout());
  if (!column) return;
  int32_t height = 0;
  // Measured from the top of the first row to the bottom of the last; a column without rows gives
  // 0.
  if (!column->Rows().IsEmpty()) {
    height = std::max(0, ClampLayoutCoordinate(int64_t{column->Rows().Last()->Bounds().bottom} -
                                               column->Rows().First()->Bounds().top));
  }
  const ParagraphFrameFormattingInfo& info = properties->Info();
  // An automatic height follows the text both ways, while a least height only grows: a frame 100
  // high becomes taller for 140 of text and stays as it is for 80. Under the exact rule the height
  // is left alone.
  if (info.horizontal_rule == ParagraphFrameHorizontalRule::Auto ||
      (info.horizontal_rule == ParagraphFrameHorizontalRule::AtLeast &&
       frame_box.Bounds().Height() < height))
    SetParagraphFrameBoxHeight(frame_box, height);
  // The width runs from the column's left edge to the rightmost text: an edge at 100 and text up
  // to 340 give 240.
  if (info.width == 0) {
    const int32_t column_left = column->Bounds().left;
    const int32_t width = std::max(
        0, ClampLayoutCoordinate(int64_t{std::max(TextRight(*column), column_left)} - column_left));
    const int32_t shift =
        AlignParagraphFrameBoxHorizontally(frame_box, info.horizontal_position_alignment, width);
    // The text keeps its rows: laid out again further left, it ends where the frame now does.
    if (shift != 0) {
      frame_box.SetDocumentLayout(format(ClampLayoutCoordinate(int64_t{content.left} - shift)));
      // The second pass has replaced the layout, and the earlier column went with it, so the
      // pointer must be fetched again before use.
      column = FirstContentColumn(frame_box.GetDocumentLayout());
      if (!column) return;
    }
  }
  PageArea* area = nullptr;
  column = FirstContentColumn(frame_box.GetDocumentLayout(), &area);
  if (!column) return;
  // Read after the height has been fitted, so that the area and the column end where the frame
  // does.
  const int32_t frame_height = frame_box.ActualSizeBounds().Height();
  area->SetBounds(WithHeight(column->Bounds(), frame_height));
  column->SetBounds(WithHeight(column->Bounds(), frame_height));
}

// --- restart positions ---

DocumentModelPosition RowsFloatingObjectsController::CalculateRestartPositionDueFloatingObject(
    FloatingObjectAnchorBox& anchor_box) {
  const RunBase* run = piece_table_.Runs()[anchor_box.StartPos().run_index];
  // Matters on an empty page only, where an object already in the layout asks for no restart.
  const bool contains = floating_objects_layout_ && floating_objects_layout_->ContainsRun(run);
  return CalculateRestartPositionDueFloatingObject(
      anchor_box, anchor_box.ActualBounds(), contains,
      {rows_controller_.HorizontalPositionController().CurrentHorizontalPosition(),
       rows_controller_.CurrentRow()->Bounds().top});
}

DocumentModelPosition RowsFloatingObjectsController::CalculateRestartPositionDueParagraphFrame(
    ParagraphFrameBox& frame_box) {
  // Frames follow the same rule as floating objects, with their extended bounds as the area that
  // pushes text away.
  const bool contains = paragraph_frames_layout_ &&
                        paragraph_frames_layout_->ContainsParagraph(*frame_box.GetParagraph());
  return CalculateRestartPositionDueFloatingObject(
      frame_box, frame_box.ExtendedBounds(), contains,
      {rows_controller_.HorizontalPositionController().CurrentHorizontalPosition(),
       rows_controller_.CurrentRow()->Bounds().top});
}

DocumentModelPosition RowsFloatingObjectsController::CalculateRestartPositionDueFloatingObject(
    const Box& box, const Rect& bounds, bool is_contains, Point current_position) {
  // Right of and below the place reached there is no text yet, so nothing has to be repeated.
  // Either edge lying before that place is enough to go on with the search.
  if (bounds.left >= current_position.x && bounds.top >= current_position.y)
    return DocumentModelPosition::Null();
  Page* page = GetPageController().LastPage();
  if (!page || page->IsEmpty()) {
    // An object already in the layout was taken into account from the page's start, so going back
    // would bring nothing new.
    if (is_contains) return DocumentModelPosition::Null();
    // The current row is the paragraph's first on this page, so the paragraph can be repeated from
    // its start; otherwise the row's own first position is used, or that of the box if the row is
    // still empty.
    if (rows_controller_.GetParagraph() &&
        rows_controller_.paragraph_first_row_on_page_ == rows_controller_.CurrentRow())
      return DocumentModelPosition::FromParagraphStart(&piece_table_,
                                                       rows_controller_.GetParagraph()->Index());
    if (!rows_controller_.CurrentRow()->Boxes().IsEmpty())
      return rows_controller_.CurrentRow()->GetFirstPosition(piece_table_);
    return box.GetFirstPosition(piece_table_);
  }
  const bool in_table = rows_controller_.GetTablesController().IsInsideTable();
  // The search does not start left of the paragraph, so an object reaching into the margin still
  // finds the text it stands beside.
  const Point point{std::max(bounds.left, rows_controller_.ParagraphLeft()), bounds.top};
  Column* column = FindColumnAt(*page, point);
  if (!column) return DocumentModelPosition::Null();
  // Inside a table the rows of cells beside each other share their heights: the row under the
  // point is the one that holds it both ways, when one does.
  Row* row = in_table ? FindRowHolding(*column, point) : nullptr;
  // Taken outside tables, and inside one when no row holds the point both ways, for example when
  // it falls between cells.
  if (!row) row = FindRowAt(*column, point.y);
  if (!row) return DocumentModelPosition::Null();
  // Fails only for the column's last row when that row ends above the object's top: the object
  // then stands clear of the text laid out so far.
  const bool restart = row != column->Rows().Last() || row->Bounds().bottom >= bounds.top ||
                       Intersects(row->Bounds(), bounds);
  if (!restart) return DocumentModelPosition::Null();
  const auto* paragraph = AsParagraph(row->Paragraph());
  const auto* hit_cell = paragraph ? AsTableCell(paragraph->GetCellCore()) : nullptr;
  // The answer for plain text. For a table that is no longer open it is replaced below, and for an
  // open table it serves to find the table row.
  DocumentModelPosition position = row->GetFirstPosition(piece_table_);
  if (hit_cell && !rows_controller_.GetTablesController().IsTableOpen(hit_cell->Table())) {
    // A row of a table laid out before (above, or nested in an earlier cell of an open table):
    // that table is laid out again as a whole after the object, from the paragraph that follows
    // it. Climb to the outermost table below the open ones.
    const Table* table = hit_cell->Table();
    // With an open table A, a table B in one of its cells and a table C in a cell of B, a hit in C
    // climbs to B and stops there, because the table above B is open. The restart then follows B,
    // inside A.
    for (int32_t depth = 0;
         depth < kMaxTableNesting && table->ParentCell() &&
         !rows_controller_.GetTablesController().IsTableOpen(table->ParentCell()->Table());
         ++depth)
      table = table->ParentCell()->Table();
    const int32_t end = table->EndParagraphIndex();
    // A table that ends with the last paragraph but one, or later, is followed by no text that
    // could be repeated, so there is no restart.
    if (end < paragraph->Index() || end >= piece_table_.Paragraphs().Count() - 1)
      return DocumentModelPosition::Null();
    const int32_t index = GetNextVisibleParagraphIndex(end + 1);
    // The search can fall back to the last paragraph, so the result has to be checked: it must lie
    // after the row that was hit.
    if (index <= paragraph->Index()) return DocumentModelPosition::Null();
    position = DocumentModelPosition::FromParagraphStart(&piece_table_, index);
  }
  // Outside tables the position can be used as it is.
  if (!in_table) return position;
  // Text of an open table is laid out again from the start of its table row (the paragraph
  // formatter rolls the table back there); text before the tables from where it is hit.
  const int32_t row_start =
      rows_controller_.GetTablesController().GetRestartParagraphDueFloatingObject(
          position.ParagraphIndex());
  // A negative result means that no open table row holds the position, so it stands as found.
  if (row_start < 0) return position;
  return DocumentModelPosition::FromParagraphStart(&piece_table_, row_start);
}

// Gives the first paragraph from the index on that has at least one visible run, or else the last
// paragraph, which is not tested. A negative index counts as 0, and a piece table without
// paragraphs gives 0.
int32_t RowsFloatingObjectsController::GetNextVisibleParagraphIndex(int32_t paragraph_index) const {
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

Size RowsFloatingObjectsController::CalculateTextBoxColumnSize(
    const FloatingObjectAnchorBox& anchor_box, const FloatingObjectContent& content,
    const Rect& bounds, bool use_bounds) const {
  // Called twice for a text box: with use_bounds false for the room to format in, where the height
  // is mostly left open so that the text can be measured, and with true for the final size of the
  // column.
  const Size bounded{bounds.Width(), bounds.Height()};
  const Size unbounded_height{bounds.Width(), RowsController::kUnboundedHeight};
  const TextBoxFloatingObjectContent* text_box = TextBoxContentOf(content);
  if (!text_box) return use_bounds ? bounded : unbounded_height;
  const TextBoxProperties& properties = text_box->TextBoxProperties();
  // Comes before the rotation test, so a box that fits itself to its text has an open height
  // however it is turned.
  if (properties.ResizeShapeToFitText()) return unbounded_height;
  if (properties.Upright()) {
    const auto* run =
        RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[anchor_box.StartPos().run_index]);
    int64_t degrees = run ? int64_t{run->Shape().Rotation()} / 60000 % 360 : 0;
    // The remainder of a negative angle is negative: -45 becomes 315 here, which counts as level
    // below.
    if (degrees < 0) degrees += 360;
    if (degrees < 45 || (degrees >= 135 && degrees < 225) || degrees >= 315) return bounded;
    // The shape lies on its side, so a box 300 wide and 100 high gives its upright text a column
    // 100 wide with an open height.
    return {bounds.Height(), RowsController::kUnboundedHeight};
  }
  return use_bounds ? bounded : unbounded_height;
}

void RowsFloatingObjectsController::FormatFloatingObjectTextBox(
    FloatingObjectBox& box, FloatingObjectContent& content, FloatingObjectAnchorBox& anchor_box) {
  TextBoxFloatingObjectContent* text_box = TextBoxContentOf(content);
  BoxMeasurer* measurer = rows_controller_.ColumnController().Measurer();
  // Returns before anything is changed, so the box keeps the layout it had.
  if (!text_box || !measurer) return;
  const TextBoxProperties& properties = text_box->TextBoxProperties();
  const TextBoxMargins margins{
      .left = rows_controller_.ToLayoutUnits(properties.LeftMargin()),
      .top = rows_controller_.ToLayoutUnits(properties.TopMargin()),
      .right = rows_controller_.ToLayoutUnits(properties.RightMargin()),
      .bottom = rows_controller_.ToLayoutUnits(properties.BottomMargin()),
  };
  // The rectangle inside the margins; its top left corner is where the text column starts, and the
  // text's height is measured from its top.
  const Rect bounds = box.GetTextBoxContentBounds(margins);
  Page* page = GetPageController().LastPage();
  std::unique_ptr<ITextBoxContentFormatter> formatter =
      CreateTextBoxContentFormatter(text_box->TextBox()->PieceTable(), page, *measurer);
  if (!formatter) return;
  formatter->SetColumnLocation({bounds.left, bounds.top});
  const Size size = CalculateTextBoxColumnSize(anchor_box, content, bounds, false);
  formatter->SetColumnSize(size);
  // The limit is the top plus an often very large height, hence the sum in 64 bits and the clamp.
  const int32_t bottom = formatter->Format(ClampLayoutCoordinate(int64_t{bounds.top} + size.cy));
  // Format returns the coordinate where the text ends, so the top is taken off to get its height.
  const int32_t actual = std::max(0, ClampLayoutCoordinate(int64_t{bottom} - bounds.top));
  // Handed to the box first; the bounds of its area and column are set on the stored layout
  // further down, after the box has its final size.
  box.SetDocumentLayout(formatter->ReleaseDocumentLayout());
  // The content bounds are at least 1 high: the room a box lower than its margins has is less,
  // and fitting to the bounds' height would leave such a box short of its text.
  if (properties.ResizeShapeToFitText())
    ResizeFloatingObjectBoxToFitText(
        box, anchor_box, int64_t{box.ContentBounds().Height()} - margins.top - margins.bottom,
        actual);
  DocumentLayout* layout = box.GetDocumentLayout();
  // A formatter that produced no page or no column leaves nothing to size.
  if (!layout || layout->Pages().IsEmpty()) return;
  PageAreaCollection& areas = layout->Pages().First()->Areas();
  if (areas.IsEmpty() || areas.First()->Columns().IsEmpty()) return;
  Column& column = *areas.First()->Columns().First();
  const Rect& column_bounds = column.Bounds();
  // The area is as high as the text, whatever the height of the box, while the column is given the
  // size of the box's room.
  areas.First()->SetBounds({column_bounds.left, column_bounds.top, column_bounds.right,
                            ClampLayoutCoordinate(int64_t{column_bounds.top} + actual)});
  // The content bounds are worked out anew here because the fitting above may have changed the
  // box's height.
  const Size column_size = CalculateTextBoxColumnSize(
      anchor_box, content,
      box.GetTextBoxContentBounds(TextBoxMargins{
          .left = rows_controller_.ToLayoutUnits(properties.LeftMargin()),
          .top = rows_controller_.ToLayoutUnits(properties.TopMargin()),
          .right = rows_controller_.ToLayoutUnits(properties.RightMargin()),
          .bottom = rows_controller_.ToLayoutUnits(properties.BottomMargin()),
      }),
      true);
  column.SetBounds({column_bounds.left, column_bounds.top,
                    ClampLayoutCoordinate(int64_t{column_bounds.left} + column_size.cx),
                    ClampLayoutCoordinate(int64_t{column_bounds.top} + column_size.cy)});
}

void RowsFloatingObjectsController::ResizeFloatingObjectBoxToFitText(
    FloatingObjectBox& box, FloatingObjectAnchorBox& anchor_box, int64_t text_room,
    int32_t actual_size) {
  // The room may be negative. A box 10 high with margins of 8 and 8 has a room of -6; text 20 high
  // gives a change of 26, and the box becomes 36, the text plus both margins.
  const int32_t delta = ClampLayoutCoordinate(int64_t{actual_size} - text_room);
  if (delta == 0) return;
  // The box and the anchor change by the same amount; AddFloatingObjectToLayout compares the two
  // later and would otherwise format the text again.
  box.IncreaseHeight(delta);
  anchor_box.IncreaseHeight(delta);
  UpdateFloatingObjectBoxVerticalPosition(box, anchor_box, delta);
  // The model keeps the fitted height, without an undo step or a notification of its own.
  const int32_t run_index = anchor_box.StartPos().run_index;
  // From here on only the model is concerned; the boxes of this layout are already fitted.
  if (run_index < 0 || run_index >= piece_table_.Runs().Count()) return;
  auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[run_index]);
  if (!run) return;
  const Size size = run->FloatingObjectProperties().ActualSize();
  const DocumentModelUnitToLayoutUnitConverter& converter = rows_controller_.Converter();
  // The height is kept as the model height that lays out as the fitted box, so that laying the
  // same model out again finds the box fitted and leaves it as it is.
  const int64_t layout_height = int64_t{converter.ToLayoutUnits(size.cy)} + delta;
  // The result is at least 1 high and stays within the layout range before it is converted. The
  // width is passed on unchanged.
  const Size fitted{
      size.cx,
      ModelHeightLaidOutAs(converter, std::clamp<int64_t>(layout_height, 1, kMaxLayoutCoordinate))};
  // Nothing is written when the model already has the fitted height, so laying out the same text
  // again does not touch the model.
  if (fitted == size) return;
  PieceTable* piece_table = &piece_table_;
  // Captures by value, since it may run after this method has returned.
  const auto write = [piece_table, run_index, run, fitted] {
    // The runs may have changed while the write waited; it is dropped unless the same run still
    // stands at the same index.
    if (run_index >= piece_table->Runs().Count() || piece_table->Runs()[run_index] != run) return;
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    const bool old = properties.DisableHistory();
    properties.SetDisableHistory(true);
    // Puts the earlier setting back when the scope ends, so that later changes to the object are
    // recorded as before.
    Finally restore([&] { properties.SetDisableHistory(old); });
    run->SetActualSize(fitted);
  };
  DocumentLayout* layout = GetPageController().Layout();
  IUiDispatcher* dispatcher = layout ? layout->ModelWriteDispatcher() : nullptr;
  // Without a dispatcher the write is made at once, on the thread that does the layout.
  if (!dispatcher) {
    write();
    return;
  }
  // Beside the interface thread the write waits for it; a layout gone by then writes nothing.
  dispatcher->Post([alive = layout->AliveToken(), write] {
    if (!alive.expired()) write();
  });
}

// A box aligned at its centre or its bottom keeps that line when it grows to its text.
void RowsFloatingObjectsController::UpdateFloatingObjectBoxVerticalPosition(
    FloatingObjectBox& box, FloatingObjectAnchorBox& anchor_box, int32_t delta) {
  const int32_t run_index = anchor_box.StartPos().run_index;
  if (run_index < 0 || run_index >= piece_table_.Runs().Count()) return;
  const auto* run = RunAs<FloatingObjectAnchorRun>(piece_table_.Runs()[run_index]);
  if (!run) return;
  int32_t shift = 0;
  switch (run->FloatingObjectProperties().VerticalPositionAlignment()) {
    case RichEditShapeVerticalAlignment::Center:
      // Halved towards zero: a growth of 41 moves the box up by 20, and a change of 1 moves it not
      // at all.
      shift = delta / 2;
      break;
    case RichEditShapeVerticalAlignment::Bottom:
      // The whole growth goes upwards, so the bottom edge stays where it was: a box from 100 to
      // 200 that grows by 40 ends up from 60 to 200.
      shift = delta;
      break;
    default:
      // With other alignments the top edge stays and the box grows downwards.
      return;
  }
  if (shift == 0) return;
  // A positive shift moves up, hence the minus; when the text is shorter than the room, the shift
  // is negative and the box moves down.
  box.MoveVerticallyCore(-shift);
  // The anchor's four rectangles are moved one by one to follow the box. If they stayed behind,
  // the next comparison of their bounds would find a difference and set the box back.
  anchor_box.SetActualBounds(OffsetRect(anchor_box.ActualBounds(), 0, -shift));
  anchor_box.SetShapeBounds(OffsetRect(anchor_box.ShapeBounds(), 0, -shift));
  anchor_box.SetContentBounds(OffsetRect(anchor_box.ContentBounds(), 0, -shift));
  anchor_box.SetActualSizeBounds(OffsetRect(anchor_box.ActualSizeBounds(), 0, -shift));
}

}  // namespace qw
