/*
 * Implements the upper levels of the layout tree, where a page holds areas, an area columns and a
 * column rows, and builds the character-level detail of a row on request. Positions and vertical
 * moves are passed down from level to level, and an empty level answers with MaxValue. Optional
 * lists are made at first use, so code that only reads tests the member for null. A column may
 * also owe work, which is settled before its extended boxes are handed out. Searches for a log
 * position walk down the same levels through ExactPageComparable.
 */
#include "layout/boxes/document_layout.h"

#include <algorithm>
#include <limits>

#include "layout/boxes/character_box_exporter.h"
#include "layout/boxes/layout_coordinates.h"
#include "model/core/custom_piece_table.h"
#include "model/core/layout_unit_converters.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

// Neutral start for a maximum: it equals what a column's tables report when they have no rows, so
// such tables leave the result unchanged.
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

template <typename T>
T& Made(std::unique_ptr<T>& list) {
  if (!list) list = std::make_unique<T>();
  return *list;
}

// Deletes, from the last item down, the boxes whose start run is at or after `run_index` in the
// piece table (every box when no piece table is given).
template <typename List>
void ClearListFrom(List* list, int32_t run_index, const CustomPieceTable* piece_table) {
  if (!list) return;
  // Going down keeps the indexes still to be visited valid after a deletion. The loop does not
  // stop at the first box that stays, so the list may be in any order.
  for (int32_t i = list->Count() - 1; i >= 0; --i) {
    auto* box = list->GetItem(i);
    if (!piece_table ||
        (box->PieceTable() == piece_table && box->StartPos().run_index >= run_index))
      list->Delete(i);
  }
}

// The right edge of the last box that is not a line break, over the rows of a column.
int32_t RowsRight(const Column& column) {
  // Because the maximum starts at 0, a column without rows, or with boxes ending left of 0, gives
  // 0 and not a negative edge.
  int32_t result = 0;
  const RowCollection& rows = column.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const BoxCollection& boxes = rows.GetItem(r)->Boxes();
    // One box per row is enough, so the search runs from the row's end and stops at the first box
    // that counts. A row of nothing but line breaks adds nothing.
    for (int32_t i = boxes.Count() - 1; i >= 0; --i) {
      if (boxes.GetItem(i)->IsLineBreak()) continue;
      result = std::max(result, boxes.GetItem(i)->Bounds().right);
      break;
    }
  }
  return result;
}

}  // namespace

// Boxes at this level have no run, copy or text to give, so these calls raise an internal error
// instead of returning something empty that a caller might go on with.
RunBase* LayoutLevelBox::GetRun(CustomPieceTable& /*piece_table*/) const { ThrowLevelError(); }
Ref<Box> LayoutLevelBox::CreateBox() const { ThrowLevelError(); }
std::u16string LayoutLevelBox::GetText(SimplePieceTable& /*table*/) const { ThrowLevelError(); }
void LayoutLevelBox::ThrowLevelError() const {
  if (RaisesEngineInternalError()) throw InternalException();
  ThrowInternalException();
}

ParagraphFrameBoxCollection& ColumnExtendedBoxes::ParagraphFrames() {
  return Made(paragraph_frames_);
}

Column::Column() = default;
Column::~Column() = default;

ColumnExtendedBoxes& Column::ExtendedBoxes() {
  SettleOwedWork();
  return Made(extended_boxes_);
}

// Dereferences the owed work without a test, so it may be called only while something is owed. The
// work is dropped when this returns, and also if Settle throws, so it runs at most once.
void Column::SettleOwedWorkCore() const {
  // Taken first: the work reads the column, which then owes nothing.
  const std::unique_ptr<ColumnOwedWork> work = std::move(owed_work_);
  // Settling changes the column although readers reach it through const methods, hence the cast.
  work->Settle(const_cast<Column&>(*this));
}

// Settles first because the owed work may itself add frames; unlike ExtendedBoxes, it does not
// create the extended boxes when they are missing.
ParagraphFrameBoxCollection* Column::InnerParagraphFrames() const {
  SettleOwedWork();
  return extended_boxes_ ? extended_boxes_->InnerParagraphFrames() : nullptr;
}

bool Column::ShouldProcessParagraphFrames() const {
  const auto* frames = InnerParagraphFrames();
  return frames && frames->Count() > 0;
}

// Keeps at most one frame per pair of paragraph index and piece table: adding the same pair again
// does nothing. The index alone would not do, since paragraphs of different stories can share it.
void Column::AddParagraphFrame(SimplePieceTable* piece_table, int32_t paragraph_index) {
  ParagraphFrameBoxCollection& frames = ParagraphFrames();
  for (int32_t i = 0; i < frames.Count(); ++i) {
    const ParagraphFrameBox* frame = frames.GetItem(i);
    if (frame->ParagraphIndex() == paragraph_index && frame->PieceTable() == piece_table) return;
  }
  frames.Add(MakeRef<ParagraphFrameBox>(piece_table, paragraph_index).Get());
}

void Column::ClearInvalidatedParagraphFrames(int32_t from) {
  ClearInvalidatedParagraphFramesCore(from, std::numeric_limits<int32_t>::max());
}

void Column::ClearInvalidatedParagraphFramesCore(int32_t from, int32_t to) {
  if (auto* frames = InnerParagraphFrames()) frames->ClearInvalidatedParagraphFrames(from, to);
}

FormatterPosition Column::GetFirstFormatterPosition() const {
  return rows_.IsEmpty() ? FormatterPosition::MaxValue()
                         : rows_.First()->GetFirstFormatterPosition();
}
FormatterPosition Column::GetLastFormatterPosition() const {
  return rows_.IsEmpty() ? FormatterPosition::MaxValue() : rows_.Last()->GetLastFormatterPosition();
}
DocumentModelPosition Column::GetFirstPosition(CustomPieceTable& piece_table) const {
  return rows_.IsEmpty() ? DocumentModelPosition::MaxValue()
                         : rows_.First()->GetFirstPosition(piece_table);
}
DocumentModelPosition Column::GetLastPosition(CustomPieceTable& piece_table) const {
  return rows_.IsEmpty() ? DocumentModelPosition::MaxValue()
                         : rows_.Last()->GetLastPosition(piece_table);
}

void Column::MoveVertically(int32_t delta_y) {
  // Down and across commute: what the column owes stays owed.
  Box::MoveVertically(delta_y);
  rows_.MoveVertically(delta_y);
  // The member is read directly here, because the accessors would settle the owed work.
  if (!extended_boxes_) return;
  if (ColumnTables* tables = extended_boxes_->InnerTables()) tables->MoveVertically(delta_y);
  if (auto* frames = extended_boxes_->InnerParagraphFrames()) frames->MoveVertically(delta_y);
}

PageArea::PageArea(ContentTypeBase* content_type, CustomSection* section)
    : section_(section), content_type_(content_type) {}
PageArea::~PageArea() = default;

CustomPieceTable* PageArea::PieceTable() const {
  return content_type_ ? content_type_->PieceTable() : nullptr;
}

// Judged by the first column alone, so an area whose first column is empty counts as empty
// whatever the later ones hold.
bool PageArea::IsEmpty() const { return columns_.IsEmpty() || columns_.First()->IsEmpty(); }

FormatterPosition PageArea::GetFirstFormatterPosition() const {
  return columns_.IsEmpty() ? FormatterPosition::MaxValue()
                            : columns_.First()->GetFirstFormatterPosition();
}
FormatterPosition PageArea::GetLastFormatterPosition() const {
  return columns_.IsEmpty() ? FormatterPosition::MaxValue()
                            : columns_.Last()->GetLastFormatterPosition();
}
DocumentModelPosition PageArea::GetFirstPosition(CustomPieceTable& piece_table) const {
  return columns_.IsEmpty() ? DocumentModelPosition::MaxValue()
                            : columns_.First()->GetFirstPosition(piece_table);
}
DocumentModelPosition PageArea::GetLastPosition(CustomPieceTable& piece_table) const {
  return columns_.IsEmpty() ? DocumentModelPosition::MaxValue()
                            : columns_.Last()->GetLastPosition(piece_table);
}

void PageArea::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  columns_.MoveVertically(delta_y);
  line_numbers_.MoveVertically(delta_y);
}

int32_t FootNotePageArea::RowCount() const {
  return Columns().IsEmpty() ? 0 : Columns().First()->Rows().Count();
}

// Removes rows from the end while they reach below `bottom`, but leaves at least `min_rows` of
// them, a negative minimum counting as 0. With row bottoms at 100, 120 and 140, a limit of 125 and
// a minimum of 0, two rows stay and the area ends at 120; with a minimum of 3 nothing is cut and
// the result is false.
bool FootNotePageArea::CutRowsBelow(int32_t bottom, int32_t min_rows) {
  if (Columns().IsEmpty()) return false;
  Column& column = *Columns().First();
  RowCollection& rows = column.Rows();
  int32_t keep = rows.Count();
  while (keep > std::max(0, min_rows) && rows.GetItem(keep - 1)->Bounds().bottom > bottom) --keep;
  if (keep == rows.Count()) return false;
  while (rows.Count() > keep) rows.Delete(rows.Count() - 1);
  // The area and its column must both end at the last row that stays. When no row is left, both
  // bottoms go to the area's top, which leaves the area without height.
  const int32_t content_bottom = rows.IsEmpty() ? Bounds().top : rows.Last()->Bounds().bottom;
  Rect bounds = Bounds();
  bounds.bottom = content_bottom;
  SetBounds(bounds);
  Rect column_bounds = column.Bounds();
  column_bounds.bottom = content_bottom;
  column.SetBounds(column_bounds);
  return true;
}

void FootNotePageArea::MoveVertically(int32_t delta_y) {
  PageArea::MoveVertically(delta_y);
  // An all-zero rectangle means that no separator has been placed. Moving it would turn it into
  // one that looks placed.
  if (separator_bounds_ == Rect{}) return;
  // The sum is made in 64 bits, since in 32 bits it could overflow before the clamp sees it.
  separator_bounds_.top = ClampLayoutCoordinate(int64_t{separator_bounds_.top} + delta_y);
  separator_bounds_.bottom = ClampLayoutCoordinate(int64_t{separator_bounds_.bottom} + delta_y);
}

Page::Page(Page* page_number_source) : page_number_source_(page_number_source) {}

// Lets go of the frames, floating objects and notes first and the header and footer after them;
// the areas go last, with the remaining members.
Page::~Page() {
  paragraph_frames_.reset();
  ClearFloatingObjects();
  foot_notes_.reset();
  header_.Reset();
  footer_.Reset();
}

void Page::SetHeader(HeaderPageArea* value) {
  if (header_.Get() != value) header_ = Ref<HeaderPageArea>(value);
}

void Page::SetFooter(FooterPageArea* value) {
  if (footer_.Get() != value) footer_ = Ref<FooterPageArea>(value);
}

FloatingObjectBoxList& Page::FloatingObjects() { return Made(floating_objects_); }
FloatingObjectBoxList& Page::ForegroundFloatingObjects() {
  return Made(foreground_floating_objects_);
}
FloatingObjectBoxList& Page::BackgroundFloatingObjects() {
  return Made(background_floating_objects_);
}
ParagraphFrameBoxList& Page::ParagraphFrames() { return Made(paragraph_frames_); }
FootNotePageAreaList& Page::FootNotes() { return Made(foot_notes_); }

// Looks only at the first area, so a page that has just a header, a footer or floating objects
// counts as empty.
bool Page::IsEmpty() const { return areas_.IsEmpty() || areas_.First()->IsEmpty(); }

// Picks the area that shows the given story: the header or footer when the story is theirs,
// otherwise the first body area for the main story. Any other story gives nullptr, so callers must
// test the result.
PageArea* Page::GetActiveFirstArea(CustomPieceTable& piece_table) const {
  if (header_ && header_->PieceTable() == &piece_table) return header_.Get();
  if (footer_ && footer_->PieceTable() == &piece_table) return footer_.Get();
  return piece_table.IsMain() ? areas_.First() : nullptr;
}

PageArea* Page::GetActiveLastArea(CustomPieceTable& piece_table) const {
  if (header_ && header_->PieceTable() == &piece_table) return header_.Get();
  if (footer_ && footer_->PieceTable() == &piece_table) return footer_.Get();
  return piece_table.IsMain() ? areas_.Last() : nullptr;
}

Column* Page::GetLastColumn() const {
  if (areas_.IsEmpty()) return nullptr;
  return areas_.Last()->Columns().Last();
}

// Goes through the normal, foreground and background lists in that order and returns the first box
// whose run is the very same object. The run is looked up in the box's own piece table, as run
// indexes mean nothing across stories, and boxes without a piece table are passed over.
FloatingObjectBox* Page::FindFloatingObject(const RunBase* run) const {
  for (const auto* list : {floating_objects_.get(), foreground_floating_objects_.get(),
                           background_floating_objects_.get()}) {
    if (!list) continue;
    for (int32_t i = 0; i < list->Count(); ++i) {
      FloatingObjectBox* box = list->GetItem(i);
      if (box->PieceTable() && box->GetRun(*box->PieceTable()) == run) return box;
    }
  }
  return nullptr;
}

// Returns a new list, normal objects before foreground ones, so sorting the result leaves the
// page's own lists in their order.
std::unique_ptr<FloatingObjectBoxList> Page::GetNonBackgroundFloatingObjects() {
  auto result = std::make_unique<FloatingObjectBoxList>();
  if (floating_objects_)
    for (int32_t i = 0; i < floating_objects_->Count(); ++i)
      result->Add(floating_objects_->GetItem(i));
  // This accessor creates the foreground list if there is none, which is why the method is not
  // const.
  const FloatingObjectBoxList& foreground = ForegroundFloatingObjects();
  for (int32_t i = 0; i < foreground.Count(); ++i) result->Add(foreground.GetItem(i));
  return result;
}

std::unique_ptr<FloatingObjectBoxList> Page::GetSortedNonBackgroundFloatingObjects() {
  auto result = GetNonBackgroundFloatingObjects();
  result->SortByZOrder();
  return result;
}

std::unique_ptr<ParagraphFrameBoxList> Page::GetParagraphFrames() const {
  auto result = std::make_unique<ParagraphFrameBoxList>();
  if (paragraph_frames_)
    for (int32_t i = 0; i < paragraph_frames_->Count(); ++i)
      result->Add(paragraph_frames_->GetItem(i));
  return result;
}

std::unique_ptr<ParagraphFrameBoxList> Page::GetSortedParagraphFrames() const {
  auto result = GetParagraphFrames();
  result->SortByParagraphIndex();
  return result;
}

void Page::ClearFloatingObjects() {
  floating_objects_.reset();
  foreground_floating_objects_.reset();
  background_floating_objects_.reset();
}

// Drops what has to be laid out again from a run on. With run 40 and a given piece table, a box of
// that table at run 39 stays and one at run 40 goes, while boxes of other tables stay.
void Page::ClearInvalidatedContent(int32_t run_index, CustomPieceTable* piece_table) {
  ClearListFrom(floating_objects_.get(), run_index, piece_table);
  ClearListFrom(foreground_floating_objects_.get(), run_index, piece_table);
  ClearListFrom(background_floating_objects_.get(), run_index, piece_table);
  ClearListFrom(paragraph_frames_.get(), run_index, piece_table);
  // Notes are chosen by the run index of their reference alone; the piece table plays no part
  // here.
  ClearFootNotes(run_index);
}

void Page::ClearFootNotes(int32_t run_index) {
  if (!foot_notes_) return;
  for (int32_t i = foot_notes_->Count() - 1; i >= 0; --i)
    if (foot_notes_->GetItem(i)->ReferenceRunIndex() >= run_index) foot_notes_->Delete(i);
}

// Gives INT32_MIN for a page with no columns and no floating objects, so callers must expect that
// value. As soon as an area has a column, the result is at least 0, because RowsRight does not go
// below that.
int32_t Page::CalculateContentRight() const {
  int32_t result = kMinInt;
  for (int32_t i = 0; i < areas_.Count(); ++i) {
    const PageArea& area = *areas_.GetItem(i);
    // An area without columns holds no content.
    if (area.Columns().IsEmpty()) continue;
    result = std::max(result, RowsRight(*area.Columns().First()));
    // Tables may reach past the text: their rows count in every column.
    for (int32_t c = 0; c < area.Columns().Count(); ++c)
      if (const ColumnTables* tables = area.Columns().GetItem(c)->InnerTables())
        result = std::max(result, tables->GetMaxRight());
  }
  if (floating_objects_)
    for (int32_t i = 0; i < floating_objects_->Count(); ++i)
      result = std::max(result, floating_objects_->GetItem(i)->Bounds().right);
  return result;
}

FormatterPosition Page::GetFirstFormatterPosition() const {
  return areas_.IsEmpty() ? FormatterPosition::MaxValue()
                          : areas_.First()->GetFirstFormatterPosition();
}
FormatterPosition Page::GetLastFormatterPosition() const {
  return areas_.IsEmpty() ? FormatterPosition::MaxValue()
                          : areas_.Last()->GetLastFormatterPosition();
}

DocumentModelPosition Page::GetFirstPosition(CustomPieceTable& piece_table) const {
  if (IsEmpty()) return DocumentModelPosition::MaxValue();
  const PageArea* area = GetActiveFirstArea(piece_table);
  return area ? area->GetFirstPosition(piece_table) : DocumentModelPosition::MaxValue();
}

// Finds the area that shows the story and asks it for its last position. An empty page gives a
// plain MaxValue before any area is looked for.
DocumentModelPosition Page::GetLastPosition(CustomPieceTable& piece_table) const {
  if (IsEmpty()) return DocumentModelPosition::MaxValue();
  const PageArea* area = GetActiveLastArea(piece_table);
  if (area) return area->GetLastPosition(piece_table);
  // The page has content, but none of its areas shows this story. The result goes through
  // Invalidate, which sets it apart from the plain MaxValue of an empty page; GetFirstPosition
  // makes no such difference.
  DocumentModelPosition result = DocumentModelPosition::MaxValue();
  result.Invalidate();
  return result;
}

void Page::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  areas_.MoveVertically(delta_y);
  if (header_) header_->MoveVertically(delta_y);
  if (footer_) footer_->MoveVertically(delta_y);
  client_bounds_ = OffsetRect(client_bounds_, 0, delta_y);
}

namespace {

// The shared shape of the page and area comparisons: the first position decides unless the box
// starts before the key; then the first child, and, when the key lies beyond it, the last one.
template <typename Children, typename CompareChild>
int32_t CompareLevel(const BoxBase& box, const Children& children, const ExactPageComparable& key,
                     CompareChild&& compare_child) {
  // Results are seen from the box: 1 when it lies after the key, -1 when it ends before it, 0 when
  // the key belongs to it. Take a page with areas covering 100 to 299 and 300 to 450. Key 320 lies
  // beyond the first area, then the last area reports 0, so the page matches. Key 500 lies beyond
  // both and gives -1, and key 99 gives 1 at once.
  const int32_t first = box.GetFirstPosition(*key.piece_table).LogPosition();
  if (first > key.log_position) return 1;
  if (first == key.log_position) return 0;
  // The box starts before the key and has no children that could reach it.
  if (children.IsEmpty()) return -1;
  const int32_t result = compare_child(*children.First());
  if (children.Count() == 1 || result >= 0) return result;
  // With three or more children the key may lie in a middle one: the first then reports -1 and the
  // last 1. That still means inside the box, so only a last child that ends before the key makes
  // the result -1.
  return compare_child(*children.Last()) < 0 ? -1 : 0;
}

}  // namespace

int32_t ExactPageComparable::ExactPageAndLogPositionCompare(const Page& page) const {
  return CompareLevel(page, page.Areas(), *this, [this](const PageArea& area) {
    return ExactPageAreaAndLogPositionCompare(area);
  });
}

int32_t ExactPageComparable::ExactPageAreaAndLogPositionCompare(const PageArea& area) const {
  return CompareLevel(area, area.Columns(), *this, [this](const Column& column) {
    return ExactColumnAndLogPositionCompare(column);
  });
}

// Ends the descent, as a column is compared by its own first and last position. The last one still
// belongs to it: for a column from 100 to 180, key 180 gives 0 and key 181 gives -1.
int32_t ExactPageComparable::ExactColumnAndLogPositionCompare(const Column& column) const {
  const int32_t first = column.GetFirstPosition(*piece_table).LogPosition();
  if (first > log_position) return 1;
  if (first == log_position) return 0;
  return column.GetLastPosition(*piece_table).LogPosition() < log_position ? -1 : 0;
}

CommentPadding CommentPadding::GetDefaultCommentPadding(
    const DocumentLayoutUnitConverter& converter) {
  // Paddings are given in document units and the button in pixels; converting both here puts all
  // the sizes into the layout units of the given converter.
  CommentPadding result;
  result.comment_left = converter.DocumentsToLayoutUnits(112);
  result.comment_right = converter.DocumentsToLayoutUnits(37);
  result.content_left = converter.DocumentsToLayoutUnits(20);
  result.content_top = converter.DocumentsToLayoutUnits(10);
  result.content_right = converter.DocumentsToLayoutUnits(20);
  result.content_bottom = converter.DocumentsToLayoutUnits(10);
  result.distance_between_comments = converter.DocumentsToLayoutUnits(6);
  result.more_button_size = converter.PixelsToLayoutUnits(Size{23, 14}, 96, 96);
  result.more_button_horizontal_alignment = MoreButtonHorizontalAlignment::Right;
  return result;
}

DocumentLayout::DocumentLayout(CustomDocumentModel* document_model,
                               std::shared_ptr<IBoxMeasurerProvider> measurer_provider)
    : document_model_(document_model), measurer_provider_(std::move(measurer_provider)) {
  // Both note counters exist from the start, so looking them up by id succeeds until they are
  // unregistered or cleared. A new counter begins at 0, and only its Reset makes the numbering
  // start at 1.
  counters_.RegisterCounter(kFootNotesCounterId);
  counters_.RegisterCounter(kEndNotesCounterId);
}

DocumentLayout::~DocumentLayout() = default;

// Makes an exporter that writes into the new row's character list and lets the callback choose
// what to export. The exporter lives only during the callback, which must not keep it.
std::unique_ptr<DetailRow> DocumentLayout::BuildDetailRow(
    const std::function<void(IDetailRowExporter&)>& export_row) {
  auto detail_row = std::make_unique<DetailRow>();
  // A factory that has been set takes precedence, and it may be handed a null measurer. Without a
  // factory the standard exporter is used, which needs a measurer; with neither, the detail row
  // stays empty and is still returned.
  if (character_box_level_exporter_factory_) {
    const std::unique_ptr<IDetailRowExporter> exporter =
        character_box_level_exporter_factory_(detail_row->Characters(), Measurer());
    export_row(*exporter);
  } else if (BoxMeasurer* measurer = Measurer()) {
    CharacterBoxLevelDocumentLayoutExporter exporter(detail_row->Characters(), *measurer);
    export_row(exporter);
  }
  return detail_row;
}

std::unique_ptr<DetailRow> DocumentLayout::BuildDetailRowAnnounced(
    const std::function<void(IDetailRowExporter&)>& export_row) {
  // Raised outside the try block: if a handler throws here, nothing is built and the after event
  // is not raised.
  on_before_create_detail_row_(*this);
  try {
    auto detail_row = BuildDetailRow(export_row);
    on_after_create_detail_row_(*this);
    return detail_row;
  } catch (...) {
    // Formatting was suspended for the build: it resumes whatever happened.
    on_after_create_detail_row_(*this);
    throw;
  }
}

std::unique_ptr<DetailRow> DocumentLayout::CreateDetailRow(Row& row) {
  return BuildDetailRowAnnounced([&row](IDetailRowExporter& exporter) { exporter.ExportRow(row); });
}

// Does for a single box what CreateDetailRow does for a whole row. With suppression neither event
// is raised, so nothing here makes formatting pause during the build.
std::unique_ptr<DetailRow> DocumentLayout::CreateDetailRowForBox(Row& row, Box& box,
                                                                 bool suppress_suspend_formatting) {
  const auto export_box = [&row, &box](IDetailRowExporter& exporter) {
    exporter.ExportRowBox(row, box);
  };
  return suppress_suspend_formatting ? BuildDetailRow(export_box)
                                     : BuildDetailRowAnnounced(export_box);
}

// Asks the provider at each call and keeps nothing, so a provider that changes its measurer takes
// effect at once. Without a provider the result is nullptr.
BoxMeasurer* DocumentLayout::Measurer() const {
  return measurer_provider_ ? measurer_provider_->GetMeasurer() : nullptr;
}

}  // namespace qw
