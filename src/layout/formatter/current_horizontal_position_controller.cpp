/*
 * Tracks the x at which the next box of the current row goes. The base controller runs from the
 * row's left to its right edge; the floating-objects controller splits the strip the row covers
 * into free text areas and hops from one to the next. Checking the row's height against the
 * column, or changing that height, rebuilds the areas through UpdateTextAreas; the box queries
 * then read them together with the current area index, so position and index have to move
 * together. When no area is free, the row itself moves down. Finishing the row turns the areas its
 * boxes went into into box ranges, so it has to happen while those areas still stand.
 */
#include "layout/formatter/current_horizontal_position_controller.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/formatter/rows_controller.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"

namespace qw {

namespace {

// The same value as kUnboundedRowWidth, so both controllers give one answer when horizontal
// overfull is suppressed.
constexpr int32_t kMaxBoxWidthWithoutOverfull = 1073741823;

// Replaces the height and keeps the other edges; the sum is taken in 64 bits and clamped, so a
// huge height cannot overflow.
Rect WithHeight(const Rect& bounds, int32_t height) {
  return {bounds.left, bounds.top, bounds.right,
          ClampLayoutCoordinate(int64_t{bounds.top} + height)};
}

}  // namespace

void CurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(int32_t delta) {
  current_horizontal_position_ =
      ClampLayoutCoordinate(int64_t{current_horizontal_position_} + delta);
}

void CurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  current_horizontal_position_ = rows_controller_.CurrentRowLeft();
}

// Only the horizontal place is decided here, so the top stays 0: at position 300 a box of 50 by 20
// gets {300, 0, 350, 20}.
Rect CurrentHorizontalPositionController::CalculateBoxBounds(const BoxInfo& box_info) {
  return {current_horizontal_position_, 0,
          ClampLayoutCoordinate(int64_t{current_horizontal_position_} + box_info.size.cx),
          box_info.size.cy};
}

CanFitCurrentRowToColumnResult CurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t new_row_height) {
  // The bottom the row would have with the new height, measured from its present top; the row
  // itself is not changed by the question.
  const int64_t bottom = int64_t{rows_controller_.CurrentRow()->Bounds().top} + new_row_height;
  return rows_controller_.GetTablesController().CanFitRowToColumn(ClampLayoutCoordinate(bottom),
                                                                  rows_controller_.CurrentColumn());
}

// A box that ends exactly on the right edge still fits.
bool CurrentHorizontalPositionController::CanFitBoxToCurrentRow(Size box_size) {
  return int64_t{current_horizontal_position_} + box_size.cx <=
             rows_controller_.CurrentRow()->Bounds().right ||
         rows_controller_.SuppressHorizontalOverfull();
}

int32_t CurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (rows_controller_.SuppressHorizontalOverfull()) return kUnboundedRowWidth;
  const int64_t room =
      int64_t{rows_controller_.CurrentRow()->Bounds().right} - current_horizontal_position_;
  // With the right edge at 500 and the position at 520 the room is -20 and the answer 1.
  return static_cast<int32_t>(std::clamp<int64_t>(room, 1, kUnboundedRowWidth));
}

Rect CurrentHorizontalPositionController::CalculateFloatingObjectColumnBounds(Column& column) {
  return column.Bounds();
}

TextArea CurrentHorizontalPositionController::GetTextAreaForTable() {
  const Rect& bounds = rows_controller_.CurrentColumn()->Bounds();
  return {bounds.left, bounds.right};
}

// --- horizontal position controller ---

FloatingObjectsCurrentHorizontalPositionController::
    FloatingObjectsCurrentHorizontalPositionController(RowsController& rows_controller,
                                                       int32_t position)
    : CurrentHorizontalPositionController(rows_controller, position) {
  const CustomDocumentModel& model =
      *rows_controller.GetPieceTable().CustomPieceTable::DocumentModel();
  // Converts in two steps, twips to model units to layout units, because the limits are compared
  // with area widths in layout units.
  const auto twips = [&](int32_t value) {
    return model.ToDocumentLayoutUnitConverter().ToLayoutUnits(
        model.UnitConverter().TwipsToModelUnits(value));
  };
  // An eighth of an inch for an area at the row's left edge, a tenth of an inch for the others
  // (1440 twips to the inch).
  min_left_area_ = twips(180);
  min_area_ = twips(144);
}

// Starts with one area over the whole strip and lets the frames, then the objects, work on it;
// each kind keeps its own list of processed items.
std::vector<TextArea> FloatingObjectsCurrentHorizontalPositionController::CalculateTextAreas(
    const ParagraphFrameBoxList& paragraph_frame_items,
    const FloatingObjectBoxList& floating_object_items, const Rect& bounds) const {
  const int32_t a = std::min(bounds.left, bounds.right);
  // At least one unit wide, even for an empty or inverted row: left 500 and right 480 give the
  // area 480 to 481.
  const int32_t b = std::max(ClampLayoutCoordinate(int64_t{a} + 1), bounds.right);
  TextAreaCollectionEx areas;
  areas.Add({a, b});
  if (const ParagraphFramesLayout* frames =
          GetRowsController().GetFloatingObjectsController().GetParagraphFramesLayout()) {
    std::vector<ParagraphFrameBox*> processed;
    for (int32_t i = 0; i < paragraph_frame_items.Count(); ++i)
      frames->ProcessParagraphFrame(*paragraph_frame_items.GetItem(i), processed, areas, bounds);
  }
  std::vector<FloatingObjectBox*> processed;
  for (int32_t i = 0; i < floating_object_items.Count(); ++i)
    FloatingObjectsLayout::ProcessFloatingObject(*floating_object_items.GetItem(i), processed,
                                                 areas, bounds);
  areas.Sort();
  std::vector<TextArea> result = areas.DetachInnerList();
  // An untouched strip skips the width limits. With limits of 180 and 144, a free row 150 wide
  // would otherwise lose its only area, as it starts at the row's left and is under 180.
  if (!(result.size() == 1 && result[0] == TextArea{a, b})) RemoveNarrowTextAreas(result, a, b - a);
  return result;
}

void FloatingObjectsCurrentHorizontalPositionController::RemoveNarrowTextAreas(
    std::vector<TextArea>& areas, int32_t row_left, int32_t width) const {
  // A row no wider than the smaller limit keeps what it has, since no area in it could pass that
  // limit with width to spare.
  if (std::min(min_area_, min_left_area_) >= width) return;
  std::erase_if(areas, [&](const TextArea& area) {
    // A width equal to the limit stays. With limits 180 and 144 and the row at 0, the area 0 to
    // 170 goes and 400 to 545 stays.
    return area.GetWidth() < (area.start == row_left ? min_left_area_ : min_area_);
  });
}

// The first calculation counts as a change even when it finds no area.
bool FloatingObjectsCurrentHorizontalPositionController::TextAreasChanged(
    const std::vector<TextArea>& old_areas, bool had_areas,
    const std::vector<TextArea>& new_areas) {
  return !had_areas || old_areas != new_areas;
}

// Rebuilds the areas for a strip of the given height and tells whether they differ from those
// before. With ignore_objects the strip counts as free. Kept areas are reused only if there are
// some and the paragraph direction is the same.
bool FloatingObjectsCurrentHorizontalPositionController::UpdateTextAreas(int32_t height,
                                                                         const Rect& bounds,
                                                                         bool keep_text_areas,
                                                                         bool ignore_objects) {
  const Rect probe = WithHeight(bounds, height);
  // Copied before the rebuild overwrites the member, for the comparison at the end.
  const std::vector<TextArea> old_areas = text_areas_;
  const bool had_areas = has_text_areas_;
  // Areas kept from a paragraph of the other direction are mirrored the other way.
  const bool direction_changed = mirror_axis_.has_value() != GetRowsController().MirrorsRowIndent();
  if (!has_text_areas_ || text_areas_.empty() || !keep_text_areas || direction_changed) {
    // Stand in for the lists that are not fetched, when objects are ignored or a layout is absent.
    const FloatingObjectBoxList no_objects;
    const ParagraphFrameBoxList no_frames;
    std::unique_ptr<FloatingObjectBoxList> objects;
    std::unique_ptr<ParagraphFrameBoxList> frames;
    if (!ignore_objects) {
      if (const FloatingObjectsLayout* layout =
              GetRowsController().GetFloatingObjectsController().GetFloatingObjectsLayout())
        objects = layout->GetObjectsInRectangle(probe);
      if (const ParagraphFramesLayout* layout =
              GetRowsController().GetFloatingObjectsController().GetParagraphFramesLayout())
        frames = layout->GetObjectsInRectangle(probe);
    }
    text_areas_ =
        CalculateTextAreas(frames ? *frames : no_frames, objects ? *objects : no_objects, probe);
    // Cleared first, so that areas of a left-to-right paragraph never carry an old axis.
    mirror_axis_.reset();
    if (GetRowsController().MirrorsRowIndent()) {
      // The row fills a right-to-left paragraph's areas from the right.
      const int64_t axis = int64_t{probe.left} + probe.right;
      // Reversing the order and swapping start with end keeps the areas sorted, which the binary
      // searches need. In a strip from 100 to 500 the axis is 600: {100, 200}, {300, 500} become
      // {100, 300}, {400, 500}.
      std::reverse(text_areas_.begin(), text_areas_.end());
      for (TextArea& area : text_areas_)
        area = {ClampLayoutCoordinate(axis - area.end), ClampLayoutCoordinate(axis - area.start)};
      mirror_axis_ = axis;
    }
    has_text_areas_ = true;
  }
  if (!text_areas_.empty()) {
    const FittingArea first = FindFirstFittingTextArea(0);
    // The position only moves forward here: a row that already holds boxes must not go back over
    // them when its height changes.
    CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
        std::max(CurrentHorizontalPosition(), first.position));
    UpdateCurrentTextAreaIndex();
  }
  const bool changed = TextAreasChanged(old_areas, had_areas, text_areas_);
  // Remembers the greatest height whose areas brought a change; CanFitCurrentRowToColumn rebuilds
  // nothing for heights up to it until the row is finished.
  if (changed) max_row_height_ = std::max(height, max_row_height_);
  return changed;
}

// The indent applies only before the row's first box, and only in an area that does not begin at
// the row's left edge.
int32_t FloatingObjectsCurrentHorizontalPositionController::GetTextAreaIndent(int32_t index) const {
  const Row* row = GetRowsController().CurrentRow();
  if (!row || !row->Boxes().IsEmpty() ||
      text_areas_[static_cast<size_t>(index)].start == row->Bounds().left)
    return 0;
  return GetRowsController().CurrentRowIndentAfterFloatingObject();
}

FloatingObjectsCurrentHorizontalPositionController::FittingArea
FloatingObjectsCurrentHorizontalPositionController::FindFirstFittingTextArea(int32_t from) const {
  const auto count = static_cast<int32_t>(text_areas_.size());
  for (int32_t i = std::max(0, from); i < count; ++i) {
    const int32_t indent = GetTextAreaIndent(i);
    const TextArea& area = text_areas_[static_cast<size_t>(i)];
    // The last area is taken even when the indent fills it, so a non-empty list searched from 0
    // yields an area. With indent 50, {100, 140} is skipped and {200, 400} gives position 250.
    if (area.GetWidth() > indent || i == count - 1)
      return {ClampLayoutCoordinate(int64_t{area.start} + indent), i};
  }
  return {CurrentHorizontalPosition(), current_text_area_index_};
}

// Sets the index as given instead of looking it up: start plus indent can lie beyond the end of a
// narrow last area, where a lookup would not find it.
void FloatingObjectsCurrentHorizontalPositionController::ApplyTextAreaPosition(
    const FittingArea& area) {
  current_text_area_index_ = area.index;
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(area.position);
}

// Returns true only when the index moves to another area. For {0, 100}, {200, 300}, position 100
// still belongs to the first, 150 selects the second, and 350 leaves the index as it was.
bool FloatingObjectsCurrentHorizontalPositionController::UpdateCurrentTextAreaIndex() {
  const int32_t position = CurrentHorizontalPosition();
  // The first area that does not end before the position: it holds the position, or it is the
  // next one.
  const auto found = std::lower_bound(text_areas_.begin(), text_areas_.end(), position,
                                      [](const TextArea& area, int32_t x) { return area.end < x; });
  const auto index = static_cast<int32_t>(found - text_areas_.begin());
  const bool contains = found != text_areas_.end() && found->start <= position;
  if ((!contains && index >= static_cast<int32_t>(text_areas_.size())) ||
      index == current_text_area_index_)
    return false;
  current_text_area_index_ = index;
  return true;
}

bool FloatingObjectsCurrentHorizontalPositionController::CanFitBoxToTextArea(int32_t index,
                                                                             int32_t width) const {
  const TextArea& area = text_areas_[static_cast<size_t>(index)];
  return int64_t{area.end} >= int64_t{area.start} + GetTextAreaIndent(index) + width;
}

// Entering another area snaps the position to its start: with {0, 100}, {200, 300}, going from 80
// by 30 reaches 110 in the gap and ends at 200.
void FloatingObjectsCurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(
    int32_t delta) {
  CurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(delta);
  if (UpdateCurrentTextAreaIndex())
    CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
        text_areas_[static_cast<size_t>(current_text_area_index_)].start);
}

// Unlike an increment, this keeps the exact value; only the area index follows it.
void FloatingObjectsCurrentHorizontalPositionController::RollbackCurrentHorizontalPositionTo(
    int32_t value) {
  CurrentHorizontalPositionController::RollbackCurrentHorizontalPositionTo(value);
  UpdateCurrentTextAreaIndex();
}

void FloatingObjectsCurrentHorizontalPositionController::SetCurrentHorizontalPosition(
    int32_t value) {
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(value);
  UpdateCurrentTextAreaIndex();
}

void FloatingObjectsCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  if (text_areas_.empty()) {
    CurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition();
    return;
  }
  // Goes back to the first area with room after the indent, not to the row's left edge, which an
  // object may cover.
  ApplyTextAreaPosition(FindFirstFittingTextArea(0));
}

// The strip is taken from the row's own height and bounds, so these have to be up to date before
// the call.
void FloatingObjectsCurrentHorizontalPositionController::OnCurrentRowHeightChanged(
    bool keep_text_areas) {
  const Row* row = GetRowsController().CurrentRow();
  if (!row) return;
  UpdateTextAreas(row->Height(), row->Bounds(), keep_text_areas, false);
}

// Besides measuring, this can move the position to a later area and, when there are no areas yet,
// move the row down.
Rect FloatingObjectsCurrentHorizontalPositionController::CalculateBoxBounds(
    const BoxInfo& box_info) {
  if (text_areas_.empty()) {
    // Called for its effect, not its answer: it builds the areas, moving the row down if needed.
    CanFitCurrentRowToColumn(box_info.size.cy);
    if (!box_info.box || !box_info.box->HasSpaceBox())
      GetRowsController().UpdateCurrentRowHeight(box_info);
    if (text_areas_.empty())
      return CurrentHorizontalPositionController::CalculateBoxBounds(box_info);
  }
  const auto count = static_cast<int32_t>(text_areas_.size());
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  // Takes the first later area that holds the box, or ends in the last one if none does. With {0,
  // 100}, {150, 180}, {250, 400}, a box 60 wide at 80 passes over the second area and lies at 250
  // to 310.
  if (int64_t{current.end} < int64_t{CurrentHorizontalPosition()} + box_info.size.cx &&
      CanMoveBoxToNextTextArea(box_info.box)) {
    for (int32_t i = current_text_area_index_ + 1; i < count; ++i) {
      ApplyTextAreaPosition(
          {ClampLayoutCoordinate(int64_t{text_areas_[static_cast<size_t>(i)].start} +
                                 GetTextAreaIndent(i)),
           i});
      if (CanFitBoxToTextArea(i, box_info.size.cx)) break;
    }
  }
  return CurrentHorizontalPositionController::CalculateBoxBounds(box_info);
}

// A false answer leaves the box in its current area even when it runs past the end, so spaces,
// marks and breaks do not start a new area by themselves.
bool FloatingObjectsCurrentHorizontalPositionController::CanMoveBoxToNextTextArea(
    const Box* box) const {
  if (!box || box->HasSpaceBox()) return false;
  return !(box->IsParagraphMarkBox() || box->IsLineBreak() || box->IsSectionMarkBox() ||
           box->IsPageBreakBox() || box->IsColumnBreakBox());
}

// Looks at the areas in the same order as CalculateBoxBounds, which does the actual move; here the
// position stays.
bool FloatingObjectsCurrentHorizontalPositionController::CanFitBoxToCurrentRow(Size box_size) {
  if (GetRowsController().SuppressHorizontalOverfull()) return true;
  if (text_areas_.empty()) return false;
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  if (int64_t{current.end} >= int64_t{CurrentHorizontalPosition()} + box_size.cx) return true;
  for (auto i = static_cast<size_t>(current_text_area_index_) + 1; i < text_areas_.size(); ++i)
    if (CanFitBoxToTextArea(static_cast<int32_t>(i), box_size.cx)) return true;
  return false;
}

// Counts only the current area: room in a later one does not help a numbering list box.
bool FloatingObjectsCurrentHorizontalPositionController::CanFitNumberingListBoxToCurrentRow(
    Size box_size) {
  if (GetRowsController().SuppressHorizontalOverfull()) return true;
  if (text_areas_.empty()) return false;
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  return int64_t{current.end} >= int64_t{CurrentHorizontalPosition()} + box_size.cx;
}

// The widest single piece still available, not the sum. With {0, 100}, {150, 180}, {250, 400} and
// position 80 the candidates are 20, 30 and 150. Without areas it is 0, where the base controller
// gives at least 1.
int32_t FloatingObjectsCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (GetRowsController().SuppressHorizontalOverfull()) return kMaxBoxWidthWithoutOverfull;
  if (text_areas_.empty()) return 0;
  int64_t result = int64_t{text_areas_[static_cast<size_t>(current_text_area_index_)].end} -
                   CurrentHorizontalPosition();
  for (auto i = static_cast<size_t>(current_text_area_index_) + 1; i < text_areas_.size(); ++i)
    result = std::max(result, text_areas_[i].GetWidth());
  return static_cast<int32_t>(std::clamp<int64_t>(result, 0, kMaxBoxWidthWithoutOverfull));
}

int32_t FloatingObjectsCurrentHorizontalPositionController::NextChangeTop(int32_t top,
                                                                          int32_t height) const {
  // The areas of a strip change only where an object or frame starts or stops touching it: the
  // strip leaves one one unit below its bottom and meets one when its own bottom reaches the
  // top. Between these tops every strip has the same areas.
  int64_t next = INT64_MAX;
  const auto consider = [&](const Rect& bounds) {
    const int64_t leave = int64_t{bounds.bottom} + 1;
    const int64_t meet = int64_t{bounds.top} - height;
    // Only tops strictly below the present one count, so the callers' loops advance. For an object
    // from 200 to 300 and a strip 20 high, top 100 leads to 180, and 180 leads to 301.
    if (leave > top) next = std::min(next, leave);
    if (meet > top) next = std::min(next, meet);
  };
  if (const FloatingObjectsLayout* layout =
          GetRowsController().GetFloatingObjectsController().GetFloatingObjectsLayout())
    for (int32_t i = 0; i < layout->Items().Count(); ++i)
      consider(layout->Items().GetItem(i)->ExtendedBounds());
  if (const ParagraphFramesLayout* layout =
          GetRowsController().GetFloatingObjectsController().GetParagraphFramesLayout())
    for (int32_t i = 0; i < layout->Items().Count(); ++i)
      consider(layout->Items().GetItem(i)->ExtendedBounds());
  if (move_row_by_unit_steps_) return ClampLayoutCoordinate(int64_t{top} + 1);
  // With nothing left to meet or leave, the largest coordinate takes the caller past its column.
  return next == INT64_MAX ? static_cast<int32_t>(kMaxLayoutCoordinate)
                           : ClampLayoutCoordinate(next);
}

CanFitCurrentRowToColumnResult
FloatingObjectsCurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t new_row_height) {
  // Asked before the row moves, so this answer is for the original top; it is returned only if the
  // areas stay the same.
  const CanFitCurrentRowToColumnResult result =
      CurrentHorizontalPositionController::CanFitCurrentRowToColumn(new_row_height);
  // Areas built for at least this height still hold, so the row stays where it is.
  if (max_row_height_ >= new_row_height && !text_areas_.empty()) return result;
  RowsController& rows = GetRowsController();
  Row& row = *rows.CurrentRow();
  Rect bounds = row.Bounds();
  bool changed = UpdateTextAreas(new_row_height, bounds, false, false);
  const int32_t column_bottom = rows.CurrentColumn()->Bounds().bottom;
  // The first top at which a row of the default height passes the column's bottom.
  const int64_t stop = int64_t{column_bottom} - rows.DefaultRowHeight() + 1;
  while (text_areas_.empty()) {
    const int64_t next = NextChangeTop(bounds.top, std::max(1, new_row_height));
    // The step stops at the first top that is too low, but goes down by at least one unit. With
    // the column's bottom at 1000 and a default height of 20, a next change at 2000 is cut to 981.
    const auto top = static_cast<int32_t>(std::min(next, std::max<int64_t>(stop, bounds.top + 1)));
    bounds = {bounds.left, top, bounds.right,
              ClampLayoutCoordinate(int64_t{top} + rows.DefaultRowHeight())};
    if (column_bottom < bounds.bottom) {
      // A column without rows takes the row anyway, with the objects ignored so that it has an
      // area to fill; otherwise the areas stay empty.
      if (!rows.ColumnHasRows()) changed = UpdateTextAreas(new_row_height, bounds, false, true);
      row.SetBounds(bounds);
      return changed ? CanFitCurrentRowToColumnResult::TextAreasRecreated : result;
    }
    // The call stands left of the || so that it runs even when a change is already recorded; the
    // loop condition depends on the areas it builds.
    changed = UpdateTextAreas(new_row_height, bounds, false, false) || changed;
  }
  // A row that moved down gets the default height here; one that did not move gets its own bounds
  // back.
  row.SetBounds(bounds);
  return changed ? CanFitCurrentRowToColumnResult::TextAreasRecreated : result;
}

// Looks for the first top, down to the column's bottom, where a single area is wide enough, since
// a table cannot be split between areas. The areas are left as they are at the returned top.
int32_t FloatingObjectsCurrentHorizontalPositionController::MoveCurrentRowDownToFitTable(
    int32_t table_width, int32_t table_top) {
  const Rect column = GetRowsController().CurrentColumn()->Bounds();
  Rect probe{column.left, table_top, column.right, table_top};
  for (int32_t y = table_top; y <= column.bottom; y = NextChangeTop(y, 1)) {
    probe.top = probe.bottom = y;
    const bool changed = UpdateTextAreas(0, probe, false, false);
    // Unchanged areas were already turned down at the top before; the first top has to be judged
    // in any case.
    if ((changed || y == table_top) && text_areas_.size() == 1 &&
        text_areas_[0].GetWidth() >= table_width)
      return y;
    // Tops are clamped to this coordinate, so a column reaching it would repeat the same top
    // without end.
    if (y == kMaxLayoutCoordinate) break;
  }
  // No top had room: the table stays at the original top, with areas calculated as if there were
  // no objects.
  probe.top = probe.bottom = table_top;
  UpdateTextAreas(0, probe, false, true);
  return table_top;
}

// Mirroring is its own inverse: with the axis 600, 100 gives 500 and 500 gives 100.
int32_t FloatingObjectsCurrentHorizontalPositionController::Unmirror(int32_t x) const {
  return mirror_axis_ ? ClampLayoutCoordinate(*mirror_axis_ - x) : x;
}

// Mirrored areas run from the right, so the last one is leftmost, with its edges swapped: {400,
// 500} about 600 is {100, 200}.
TextArea FloatingObjectsCurrentHorizontalPositionController::GetTextAreaForTable() {
  // The leftmost area on the page.
  if (!text_areas_.empty() && mirror_axis_)
    return {Unmirror(text_areas_.back().end), Unmirror(text_areas_.back().start)};
  if (!text_areas_.empty()) return text_areas_.front();
  return CurrentHorizontalPositionController::GetTextAreaForTable();
}

void FloatingObjectsCurrentHorizontalPositionController::OnCurrentRowFinished() {
  // Reset even for a row without boxes, or the next row could reuse areas that belong to this
  // one's place.
  max_row_height_ = -1;
  Row* row = GetRowsController().CurrentRow();
  if (!row || row->Boxes().IsEmpty() || text_areas_.empty()) return;
  if (text_areas_.size() == 1) {
    // A single area as wide as the row needs no range of its own.
    if (!(text_areas_[0] == TextArea{row->Bounds().left, row->Bounds().right}))
      AddWholeRowRange(*row);
    return;
  }
  const BoxCollection& boxes = row->Boxes();
  int32_t first = 0;
  // Runs one step past the last box to close the final group; the count test keeps that step from
  // reading a box. Boxes at 0 to 40, 40 to 90 and 200 to 260 make the groups 0 to 1 and 2 to 2.
  for (int32_t i = 1; i <= boxes.Count(); ++i) {
    if (i < boxes.Count() &&
        boxes.GetItem(i)->Bounds().left == boxes.GetItem(i - 1)->Bounds().right)
      continue;
    const int32_t left = boxes.GetItem(first)->Bounds().left;
    const auto area = std::lower_bound(text_areas_.begin(), text_areas_.end(), left,
                                       [](const TextArea& a, int32_t x) { return a.end < x; });
    AddRowBoxRange(*row, first, i - 1, static_cast<int32_t>(area - text_areas_.begin()));
    first = i;
  }
}

void FloatingObjectsCurrentHorizontalPositionController::AddWholeRowRange(Row& row) {
  AddRowBoxRange(row, 0, row.Boxes().Count() - 1, 0);
}

void FloatingObjectsCurrentHorizontalPositionController::AddRowBoxRange(Row& row, int32_t first,
                                                                        int32_t last,
                                                                        int32_t area_index) {
  const auto last_area = static_cast<int32_t>(text_areas_.size()) - 1;
  // The search answers one past the end when a box starts beyond all areas; the last area serves
  // then.
  const TextArea& area = text_areas_[static_cast<size_t>(std::min(area_index, last_area))];
  // The range reaches from the first box to the end of the area, not of the last box, so it
  // includes the free room behind the text. A box starting past the area's end gives zero width.
  int32_t left = std::max(area.start, row.Boxes().GetItem(first)->Bounds().left);
  const int64_t width = std::max<int64_t>(int64_t{area.end} - left, 0);
  int32_t right = ClampLayoutCoordinate(left + width);
  // The final pass aligns each range on the page, where a mirrored area lies reversed.
  if (mirror_axis_) {
    // Saved because left is overwritten before right is derived from it. About 600, the range 100
    // to 300 becomes 300 to 500.
    const int32_t mirrored_left = left;
    left = Unmirror(right);
    right = Unmirror(mirrored_left);
  }
  row.BoxRanges().push_back({first, last, {left, row.Bounds().top, right, row.Bounds().bottom}});
}

// Moves on without checking width or indent; in the last area, or with no areas, nothing changes
// and the answer is false.
bool FloatingObjectsCurrentHorizontalPositionController::AdvanceHorizontalPositionToNextTextArea() {
  if (current_text_area_index_ + 1 >= static_cast<int32_t>(text_areas_.size())) return false;
  ++current_text_area_index_;
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
      text_areas_[static_cast<size_t>(current_text_area_index_)].start);
  return true;
}

}  // namespace qw
