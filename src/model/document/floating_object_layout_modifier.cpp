/*
 * Drops a dragged floating object at a point: it picks a text position near the point, moves the
 * anchor run there and rewrites the offsets to match the drop. Commit drives this inside model
 * updates. CalculateAnchorLogPosition stores the hit test result and the page index, and the later
 * steps read both, so it has to run before them. TryMoveAnchorTo then either moves the anchor
 * through a history item or, when the anchor already stands at the position, changes the offsets
 * alone. Distances taken from the layout are converted to model units before they are added to
 * stored offsets.
 */
#include "model/document/floating_object_layout_modifier.h"

#include <algorithm>
#include <utility>

#include "model/core/history_rollback.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"

namespace qw {

FloatingObjectLayoutModifier::FloatingObjectLayoutModifier(IFloatingObjectDropHost& control,
                                                           FloatingObjectAnchorRun& run,
                                                           int32_t floating_object_anchor_run_index)
    : control_(&control),
      anchor_run_(&run),
      floating_object_anchor_run_index_(floating_object_anchor_run_index) {}

FloatingObjectLayoutModifier::~FloatingObjectLayoutModifier() = default;

// The type is written with qw:: in these methods because the member functions of the same name
// hide it inside the class.
qw::DocumentModel& FloatingObjectLayoutModifier::DocumentModel() const {
  return *AnchorPieceTable().DocumentModel();
}

// The hit test and the page lookups use this story, while the anchor is split off, moved and
// joined in the story that AnchorPieceTable() returns.
qw::PieceTable& FloatingObjectLayoutModifier::ActivePieceTable() const {
  return *AsPieceTable(DocumentModel().ActivePieceTable());
}

qw::PieceTable& FloatingObjectLayoutModifier::AnchorPieceTable() const {
  // Anchors live only in the stories of the full model.
  return *AsPieceTable(anchor_run_->PieceTable());
}

FloatingObjectProperties& FloatingObjectLayoutModifier::Properties() const {
  return anchor_run_->FloatingObjectProperties();
}

int32_t FloatingObjectLayoutModifier::ToModelUnits(int32_t layout_value) const {
  return DocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(layout_value);
}

// Setting a property here does not by itself cover the runs to lay out again; the caller names the
// range, and the properties supply the actions for it.
void FloatingObjectLayoutModifier::ApplyPropertiesChangeActions(int32_t first_run_index,
                                                                int32_t last_run_index) {
  AnchorPieceTable().ApplyChangesCore(Properties().BatchUpdateChangeActions(), first_run_index,
                                      last_run_index);
}

void FloatingObjectLayoutModifier::SetExcludeFromLayout(bool value) {
  anchor_run_->SetExcludeFromLayout(value);
  // The whole paragraph of the anchor is refreshed, not just the anchor's run, since the text
  // around the object flows differently without it.
  const SimpleParagraph& paragraph = *anchor_run_->Paragraph();
  ApplyPropertiesChangeActions(paragraph.FirstRunIndex(), paragraph.LastRunIndex());
}

// Dereferences the active view unchecked: the null test at the start of Commit is what the methods
// below rely on.
IRichEditView& FloatingObjectLayoutModifier::View() const { return *control_->ActiveView(); }

void FloatingObjectLayoutModifier::Commit(Point physical_point) {
  // Without a view there is no layout to drop onto: the object stays where it was.
  if (control_->ActiveView() == nullptr) return;
  qw::DocumentModel& model = DocumentModel();
  // The object leaves the layout in an update of its own, delivered before it comes back.
  InModelUpdate(model, [&] { SetExcludeFromLayout(true); });
  InModelUpdate(model, [&] {
    // Groups the split, the move, the join and the offset changes of one drop in a single history
    // transaction.
    HistoryTransaction transaction(&model.History());
    // Comes before the move, while the anchor still belongs to the paragraph it was excluded in,
    // so the same runs are refreshed for its return.
    SetExcludeFromLayout(false);
    UpdateAnchorPosition(physical_point);
  });
}

// A refused position is tried once more, one further on. If 40 stands on the end run of a field
// result, 41 is tried, provided that 40 lies before the document's end.
bool FloatingObjectLayoutModifier::UpdateAnchorPosition(Point physical_point) {
  const int32_t position = CalculateAnchorLogPosition(physical_point);
  if (TryMoveAnchorTo(position)) return true;
  if (position < AnchorPieceTable().DocumentEndLogPosition()) return TryMoveAnchorTo(position + 1);
  return false;
}

int32_t FloatingObjectLayoutModifier::CalculateAnchorLogPosition(Point physical_point) {
  IRichEditView& view = View();
  qw::PieceTable& piece_table = ActivePieceTable();
  const RichEditHitTestRequest request{.piece_table = &piece_table,
                                       .physical_point = physical_point,
                                       .accuracy = 0,
                                       .details_level = kHitTestRowLevel,
                                       .ignore_invalid_areas = true};
  page_view_info_ = view.GetPageIndexFromPoint(physical_point, false);
  current_hit_test_result_ = view.HitTestCore(request, false);
  // A miss yields position 0 rather than an error. If the row was missed,
  // MoveAnchorAndUpdateOffsets then refuses a real move there, while an anchor already at 0 just
  // has its offsets changed.
  if (!current_hit_test_result_ || !current_hit_test_result_->IsValid(kHitTestRowLevel) ||
      page_view_info_ < 0)
    return 0;
  const qw::PieceTable& anchor_story = AnchorPieceTable();
  const int32_t last_paragraph =
      anchor_story.FindParagraphIndex(view.PageLastLogPosition(page_view_info_, anchor_story));
  const int32_t row_start = current_hit_test_result_->row_first_log_position;
  // The first paragraph that starts on this page, from the one the row belongs to.
  for (int32_t p = piece_table.FindParagraphIndex(row_start); p <= last_paragraph; ++p) {
    // The row's paragraph may have begun on an earlier page, and its start is then passed over.
    // With paragraphs starting at 100 and 180 and a page covering 150 to 250, a row at 160 gives
    // 180.
    const int32_t start = piece_table.Paragraphs().GetItem(p)->LogPosition();
    if (IsPageContainsLogPosition(page_view_info_, piece_table, start)) return start;
  }
  // No paragraph starts on the page. An anchor that is already on it, at or before the row, keeps
  // its position, which leads TryMoveAnchorTo to the branch that changes offsets alone.
  const int32_t anchor = piece_table.GetRunLogPosition(floating_object_anchor_run_index_);
  if (IsPageContainsLogPosition(page_view_info_, piece_table, anchor) && anchor <= row_start)
    return anchor;
  return GetPositionAfterPreviousPage(page_view_info_);
}

// Searches by halving, so the first and last positions of the pages must rise with the page index.
bool FloatingObjectLayoutModifier::IsPageContainsLogPosition(int32_t page_index,
                                                             const CustomPieceTable& piece_table,
                                                             int32_t log_position) const {
  const IRichEditView& view = View();
  int32_t low = 0;
  int32_t high = view.PageCount() - 1;
  int32_t found = -1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (view.PageLastLogPosition(middle, piece_table) < log_position) {
      low = middle + 1;
    } else if (view.PageFirstLogPosition(middle, piece_table) > log_position) {
      high = middle - 1;
    } else {
      found = middle;
      break;
    }
  }
  // A position that no page covers counts as on the next page, or on the last one when it lies
  // past them all. With pages 0-99, 100-199 and 210-299, position 205 ends with low = 2 and so
  // does 350 after the cut from 3. Without pages the result is -1, which matches no real page.
  if (found < 0) found = std::min(low, view.PageCount() - 1);
  return found == page_index;
}

int32_t FloatingObjectLayoutModifier::GetPositionAfterPreviousPage(int32_t page_index) const {
  const qw::PieceTable& piece_table = ActivePieceTable();
  // The first page has no page before it, and stories other than the main one are not followed
  // from page to page here; both start at 0. For page 3 of the main story the answer is the last
  // position of page 2 plus one.
  if (page_index <= 0 || !piece_table.ContentType()->IsMain()) return 0;
  return View().PageLastLogPosition(page_index - 1, piece_table) + 1;
}

bool FloatingObjectLayoutModifier::TryMoveAnchorTo(int32_t log_position) {
  qw::PieceTable& piece_table = ActivePieceTable();
  const RunInfo at = piece_table.FindRunInfo(log_position, 1);
  // This refusal comes before the rollback point, as nothing has been changed yet.
  // UpdateAnchorPosition answers it by trying the next position.
  if (RunAs<FieldResultEndRun>(piece_table.Run(at.Start().RunIndex()))) return false;
  qw::DocumentModel& model = DocumentModel();
  // A refused move leaves nothing behind: the split made for it is taken back, on every path.
  HistoryRollbackPoint rollback(model.History());
  bool result = false;
  try {
    // A null item means that the anchor already stands at this position, not that something
    // failed.
    std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> item =
        CreateAnchorMovedHistoryItem(log_position);
    result =
        item ? MoveAnchorAndUpdateOffsets(item, log_position) : UpdateOffsetsInPlace(log_position);
  } catch (...) {
    rollback.Rollback();
    throw;
  }
  // The rollback also lets the second try of UpdateAnchorPosition start from unsplit runs.
  if (!result) rollback.Rollback();
  return result;
}

std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem>
FloatingObjectLayoutModifier::CreateAnchorMovedHistoryItem(int32_t log_position) {
  qw::PieceTable& piece_table = AnchorPieceTable();
  if (log_position == piece_table.GetRunLogPosition(floating_object_anchor_run_index_))
    return nullptr;
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(&piece_table, log_position);
  int32_t new_run_index = target.RunIndex();
  // The anchor can only be put between runs, so a target inside a run splits it. With run 5
  // starting at 20 and the target at 24, the run is cut after 4 positions and the anchor goes to
  // index 6.
  if (target.RunStartLogPosition() != log_position) {
    piece_table.SplitTextRun(target.ParagraphIndex(), target.RunIndex(),
                             log_position - target.RunStartLogPosition());
    ++new_run_index;
  }
  // The split may have moved the anchor's index.
  const int32_t anchor_index = piece_table.CalculateRunIndex(anchor_run_, -1);
  // The throw passes through the catch in TryMoveAnchorTo, which takes the split back.
  if (anchor_index < 0) ThrowInternalException();
  // Both run indexes count the split but not yet the move.
  return std::make_unique<FloatingObjectAnchorRunMovedHistoryItem>(
      &piece_table, FloatingObjectAnchorRunMovedHistoryItem::Move{
                        .paragraph_index = anchor_run_->Paragraph()->Index(),
                        .run_index = anchor_index,
                        .new_paragraph_index = target.ParagraphIndex(),
                        .new_run_index = new_run_index});
}

std::optional<LayoutRowPosition> FloatingObjectLayoutModifier::LayoutPositionOnHitPage(
    int32_t log_position) {
  std::optional<LayoutRowPosition> position =
      View().CreateLayoutPosition(ActivePieceTable(), log_position, page_view_info_);
  // A position laid out on another page is of no use: its row top would be measured against a
  // different page from the one dropped on.
  if (!position || position->page_index != page_view_info_) return std::nullopt;
  return position;
}

// The checks that can refuse come first, before any property or run is changed. The item is taken
// by reference and given away only when the move is certain to be made.
bool FloatingObjectLayoutModifier::MoveAnchorAndUpdateOffsets(
    std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem>& item, int32_t log_position) {
  if (!current_hit_test_result_ || !current_hit_test_result_->IsValid(kHitTestRowLevel))
    return false;
  const std::optional<LayoutRowPosition> position = LayoutPositionOnHitPage(log_position);
  if (!position) return false;
  // True means that an alignment was replaced and the offset already dealt with, so the matching
  // block further down must not set it again.
  const bool horizontal_aligned = TryResetHorizontalAlignment();
  const bool vertical_aligned = TryResetVerticalAlignment(log_position);
  // Read now, because the item is handed over to ExecuteAnchorMove and is null afterwards.
  const int32_t old_run_index = item->RunIndex();
  const int32_t old_paragraph_index = item->ParagraphIndex();
  // Moving from 8 to 3 puts the old neighbours 7 and 9 at 8 and 9, so the join is asked for at 9.
  // Moving from 3 to 8 puts the old neighbours 2 and 4 at 2 and 3, so it is asked for at 3.
  const bool moved_back = item->NewRunIndex() < old_run_index;
  ExecuteAnchorMove(std::move(item));
  // The runs that surrounded the anchor: after a move back both moved one on.
  JoinRunsAtOldAnchorPosition(moved_back ? old_run_index + 1 : old_run_index, old_paragraph_index);
  const Point logical = current_hit_test_result_->logical_point;
  IRichEditView& view = View();
  FloatingObjectProperties& properties = Properties();
  if (!horizontal_aligned) {
    properties.SetHorizontalOffset(view.CalculateHorizontalOffset(
        properties.HorizontalPositionType(), logical.x, CreatePlacementInfo(logical.x, 0)));
  }
  // The vertical offset is worked out with the top of the target row as origin, the horizontal one
  // with the drop point's own x.
  if (!vertical_aligned) {
    properties.SetVerticalOffset(view.CalculateVerticalOffset(
        properties.VerticalPositionType(), logical.y, CreatePlacementInfo(0, position->row_top)));
  }
  return true;
}

void FloatingObjectLayoutModifier::ExecuteAnchorMove(
    std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> item) {
  qw::PieceTable& piece_table = AnchorPieceTable();
  const int32_t run_index = item->RunIndex();
  const int32_t new_run_index = item->NewRunIndex();
  DocumentModel().History().Add(std::move(item))->Execute();
  // The range reaches from the lowest index touched to one past the highest, cut to the runs that
  // exist. For a move from 8 to 3 in a story of 9 runs, last is min(9, 8) = 8.
  const int32_t first = std::min({min_affected_run_index_, run_index, new_run_index});
  const int32_t last =
      std::min(std::max(run_index, new_run_index) + 1, piece_table.Runs().Count() - 1);
  piece_table.ApplyChangesCore(
      {DocumentModelChangeAction::Redraw, DocumentModelChangeAction::ResetPrimaryLayout},
      std::max(0, first), last);
  // Has to follow Execute(), since the move can take the anchor into or out of a table cell.
  Properties().SetLayoutInTableCell(anchor_run_->Paragraph()->IsInCell());
}

void FloatingObjectLayoutModifier::JoinRunsAtOldAnchorPosition(int32_t run_index,
                                                               int32_t paragraph_index) {
  qw::PieceTable& piece_table = AnchorPieceTable();
  // The index names the right-hand run of the pair. At 0 there is no left neighbour and at the run
  // count no right one, so nothing is joined.
  if (run_index < 1 || run_index >= piece_table.Runs().Count()) return;
  TextRunBase* left = piece_table.Run(run_index - 1);
  TextRunBase* right = piece_table.Run(run_index);
  if (left->Paragraph() != right->Paragraph() || !left->CanJoinWith(right)) return;
  piece_table.JoinTextRuns(paragraph_index, run_index - 1);
}

// The anchor stays, so the offsets grow by the distance dragged: a corner that went from x 100 to
// x 130 adds 30 layout units, converted. An axis that had an alignment has no offset to build on
// and is handled by its reset.
bool FloatingObjectLayoutModifier::UpdateOffsetsInPlace(int32_t log_position) {
  FloatingObjectProperties& properties = Properties();
  if (!TryResetHorizontalAlignment()) {
    properties.SetHorizontalOffset(
        properties.HorizontalOffset() +
        ToModelUnits(current_top_left_corner_.x - old_top_left_corner_.x));
  }
  if (!TryResetVerticalAlignment(log_position)) {
    properties.SetVerticalOffset(properties.VerticalOffset() +
                                 ToModelUnits(current_top_left_corner_.y - old_top_left_corner_.y));
  }
  const qw::PieceTable& piece_table = AnchorPieceTable();
  const int32_t paragraph_index = anchor_run_->Paragraph()->Index();
  // Refreshing starts one paragraph before the anchor's, or at paragraph 0 when the anchor is in
  // it.
  const int32_t first =
      piece_table.Paragraphs().GetItem(std::max(0, paragraph_index - 1))->FirstRunIndex();
  ApplyPropertiesChangeActions(first, anchor_run_->Paragraph()->LastRunIndex());
  return true;
}

// False leaves the properties untouched and the offset to the caller. True means that the object
// is now placed by an offset from its column.
bool FloatingObjectLayoutModifier::TryResetHorizontalAlignment() {
  FloatingObjectProperties& properties = Properties();
  if (properties.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::None)
    return false;
  properties.SetHorizontalPositionAlignment(RichEditShapeHorizontalAlignment::None);
  properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
  int32_t offset = 0;
  const RichEditHitTestResultCore* hit = current_hit_test_result_.get();
  if (hit && hit->IsValid(kHitTestColumnLevel)) {
    const bool in_cell = hit->IsValid(kHitTestTableCellLevel) && hit->table_cell_bounds;
    // Inside a table cell the cell's left edge stands in for the column's. With the corner at 500
    // and the edge at 200, the offset is 300 layout units in model units; without a valid column
    // it is 0.
    const int32_t edge = in_cell ? hit->table_cell_bounds->left : hit->column_bounds.left;
    offset = ToModelUnits(current_top_left_corner_.x - edge);
  }
  properties.SetHorizontalOffset(offset);
  return true;
}

bool FloatingObjectLayoutModifier::TryResetVerticalAlignment(int32_t log_position) {
  FloatingObjectProperties& properties = Properties();
  if (properties.VerticalPositionAlignment() == RichEditShapeVerticalAlignment::None) return false;
  properties.SetVerticalPositionAlignment(RichEditShapeVerticalAlignment::None);
  properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
  // Without a valid row, or a layout position on the page hit, the stored offset stays as it is
  // and the result is still true.
  if (current_hit_test_result_ && current_hit_test_result_->IsValid(kHitTestRowLevel)) {
    if (const std::optional<LayoutRowPosition> position = LayoutPositionOnHitPage(log_position)) {
      properties.SetVerticalOffset(View().CalculateVerticalOffset(
          RichEditShapeRelativeVerticalPosition::Paragraph,
          current_hit_test_result_->logical_point.y, CreatePlacementInfo(0, position->row_top)));
    }
  }
  return true;
}

FloatingObjectTargetPlacementInfo FloatingObjectLayoutModifier::CreatePlacementInfo(
    int32_t origin_x, int32_t origin_y) const {
  // Callers have to check for a hit that is valid at row level first, as both callers above do.
  const RichEditHitTestResultCore& hit = *current_hit_test_result_;
  FloatingObjectTargetPlacementInfo info{
      .page_index = hit.page_index, .origin_x = origin_x, .origin_y = origin_y};
  if (hit.IsValid(kHitTestTableCellLevel) && hit.table_cell_bounds) {
    // In a cell all three bounds become the cell's, so an offset relative to page, margins or
    // column is measured from the cell.
    info.page_bounds = info.page_client_bounds = info.column_bounds = *hit.table_cell_bounds;
  } else {
    info.page_bounds = hit.page_bounds;
    info.page_client_bounds = hit.page_client_bounds;
    info.column_bounds = hit.column_bounds;
  }
  return info;
}

bool FloatingObjectResizeLayoutModifier::UpdateAnchorPosition(Point physical_point) {
  const bool result = FloatingObjectLayoutModifier::UpdateAnchorPosition(physical_point);
  // Called once the anchor and offsets are settled, also after a refused move but not after an
  // exception. The value returned is the move's alone.
  if (finish_resize_) finish_resize_();
  return result;
}

}  // namespace qw
