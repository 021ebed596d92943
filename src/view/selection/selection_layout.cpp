#include "view/selection/selection_layout.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/document_model_position.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"

namespace qw {

namespace {

using Level = DocumentLayoutDetailsLevel;

SelectionLayoutPosition ToItemPosition(const DocumentLayoutPosition& position) {
  SelectionLayoutPosition result;
  if (const CharacterBox* character = position.Character())
    result.character_bounds = character->Bounds();
  if (const Row* row = position.GetRow()) {
    result.row_bounds = row->Bounds();
    if (position.Character() == nullptr) result.character_bounds = row->Bounds();
    if (row->Boxes().Count() > 0) {
      result.row_first_box_bounds = row->Boxes().GetItem(0)->Bounds();
      result.row_last_box_bounds = row->Boxes().GetItem(row->Boxes().Count() - 1)->Bounds();
    }
  }
  return result;
}

const VisibleTextFilterBase* FilterOf(CustomPieceTable& piece_table) {
  return dynamic_cast<const VisibleTextFilterBase*>(
      &AsSimplePieceTable(piece_table).GetVisibleTextFilter());
}

int32_t CellStart(CustomPieceTable& piece_table, const TableCell& cell) {
  return piece_table.Paragraphs().GetItemBase(cell.StartParagraphIndex())->LogPosition();
}

int32_t CellEnd(CustomPieceTable& piece_table, const TableCell& cell) {
  return piece_table.Paragraphs().GetItemBase(cell.EndParagraphIndex())->EndLogPosition();
}

TableCell* CellOfParagraphAt(CustomPieceTable& piece_table, int32_t log_position) {
  const int32_t index = piece_table.FindParagraphIndex(log_position);
  if (index < 0) return nullptr;
  const auto* paragraph =
      dynamic_cast<const SimpleParagraph*>(piece_table.Paragraphs().GetItemBase(index));
  if (paragraph == nullptr) return nullptr;
  return const_cast<TableCell*>(dynamic_cast<const TableCell*>(paragraph->GetCellCore()));
}

// The floating object anchored at the run, on the page, of the story.
FloatingObjectBox* FindAnchoredBox(const Page& page, const RunBase* run,
                                   const CustomPieceTable& piece_table) {
  FloatingObjectBox* box = page.FindFloatingObject(run);
  return box != nullptr && box->PieceTable() == &piece_table ? box : nullptr;
}

}  // namespace

// TableCellSelectionLayout ------------------------------------------------------------------

TableCellSelectionLayout::TableCellSelectionLayout(TableCellViewInfo& cell, qw::Page* page)
    : RowSelectionLayoutBase(page), cell_(&cell), table_(&cell.GetTableViewInfo()) {}

TableCellSelectionLayout::~TableCellSelectionLayout() = default;

bool TableCellSelectionLayout::Update() {
  SetBounds(cell_->GetBounds());
  return true;
}

// DocumentSelectionLayout -------------------------------------------------------------------

// The state of one row walk over the item's range.
struct DocumentSelectionLayout::Walk {
  int32_t position;
  int32_t selection_start;
  int32_t selection_end;
  int32_t story_end;
  // The last selected visible position.
  int32_t last_position;
};

DocumentSelectionLayout::DocumentSelectionLayout(SelectionLayout& selection_layout,
                                                 std::unique_ptr<DocumentLayoutPosition> start,
                                                 std::unique_ptr<DocumentLayoutPosition> end)
    : selection_layout_(selection_layout),
      start_(std::move(start)),
      end_(std::move(end)),
      piece_table_(&selection_layout.ActivePieceTable()) {}

DocumentSelectionLayout::~DocumentSelectionLayout() = default;

const SelectionLayoutItemList* DocumentSelectionLayout::PageItems(int32_t page_index) const {
  const auto found = nested_items_.find(page_index);
  return found == nested_items_.end() ? nullptr : &found->second;
}

std::unique_ptr<DocumentLayoutPosition> DocumentSelectionLayout::CreateDocumentLayoutPosition(
    int32_t log_position) {
  return selection_layout_.CreateDocumentLayoutPosition(log_position);
}

void DocumentSelectionLayout::AddItem(Page& page, SelectionLayoutItemPtr item) {
  nested_items_[page.PageIndex()].Add(std::move(item));
}

void DocumentSelectionLayout::ClearItems() {
  hot_zones_.clear();
  nested_items_.clear();
}

void DocumentSelectionLayout::ForceUpdateForEmptySelection() {
  ClearItems();
  updated_successfully_ = true;
}

void DocumentSelectionLayout::AddToPageSelection(const Page& page,
                                                 SelectionLayoutItemList& target) const {
  if (const SelectionLayoutItemList* items = PageItems(page.PageIndex())) target.AddRange(*items);
}

bool DocumentSelectionLayout::Update() {
  ClearItems();
  AddTextBoxFrame();
  bool success = UpdateCore();
  for (auto& [page_index, items] : nested_items_) {
    for (int32_t i = 0; success && i < items.Count(); ++i) success = items.GetItem(i).Update();
    if (!success) break;
  }
  updated_successfully_ = success;
  return success;
}

void DocumentSelectionLayout::Draw(ISelectionPainter& /*painter*/) {
  ThrowNotImplementedException();
}

bool DocumentSelectionLayout::HitTest(int32_t log_position, Point /*point*/) {
  return start_->LogPosition() <= log_position && log_position < end_->LogPosition();
}

PageCollection& LayoutPages(SelectionLayout& owner) {
  return owner.View().DocumentLayout().Pages();
}

bool DocumentSelectionLayout::IsBeyondLayout(int32_t log_position) const {
  PageCollection& pages = LayoutPages(selection_layout_);
  if (pages.Count() == 0) return true;
  if (!piece_table_->IsMain()) return false;
  return pages.GetItem(pages.Count() - 1)->GetLastPosition(*piece_table_).LogPosition() <
         log_position;
}

int32_t DocumentSelectionLayout::NextVisible(int32_t log_position) const {
  const VisibleTextFilterBase* filter = FilterOf(*piece_table_);
  const int32_t next =
      filter ? filter->GetNextVisibleLogPosition(log_position, {}) : log_position + 1;
  return std::max(next, log_position + 1);
}

// The last visible character before the position, run by run (the filter's own step answers the
// same position at a run boundary).
int32_t DocumentSelectionLayout::PreviousVisible(int32_t log_position) const {
  if (log_position <= 0) return 0;
  const VisibleTextFilterBase* filter = FilterOf(*piece_table_);
  DocumentModelPosition at = DocumentModelPosition::FromLogPosition(piece_table_, log_position - 1);
  if (filter == nullptr || filter->IsRunVisible(at.RunIndex())) return log_position - 1;
  for (int32_t run = at.RunIndex() - 1; run >= 0; --run) {
    if (filter->IsRunVisible(run))
      return piece_table_->GetRunLogPosition(run) + piece_table_->Runs()[run]->Length() - 1;
  }
  return 0;
}

bool DocumentSelectionLayout::TryAddObjectSelection() {
  const int32_t start = start_->LogPosition();
  const int32_t end = end_->LogPosition();
  if (end - start != 1) return false;
  std::unique_ptr<DocumentLayoutPosition> position = CreateDocumentLayoutPosition(start);
  if (!position->Update(LayoutPages(selection_layout_), Level::Box)) return false;
  Page* page = position->GetPageValue();
  const DocumentModelPosition model_position =
      DocumentModelPosition::FromLogPosition(piece_table_, start);
  const RunBase* run = piece_table_->Runs()[model_position.RunIndex()];
  BoxBase* object = FindAnchoredBox(*page, run, *piece_table_);
  if (object == nullptr) object = dynamic_cast<InlinePictureBox*>(position->GetBox());
  if (object == nullptr) return false;
  std::shared_ptr<RectangularObjectSelectionLayout> item =
      RectangularObjectSelectionLayout::CreateResizableLayout(selection_layout_, *object, start,
                                                              *piece_table_);
  if (auto* floating = dynamic_cast<FloatingObjectBox*>(object))
    item->SetHitTestTransform(floating->GetBoxEffectiveRotationAngle());
  AddItem(*page, std::move(item));
  return true;
}

void DocumentSelectionLayout::AddFloatingObjectAnchors() {
  const int32_t start = start_->LogPosition();
  const int32_t end = std::min(end_->LogPosition(), piece_table_->DocumentEndLogPosition() + 1);
  if (start >= end) return;
  const int32_t first_run = DocumentModelPosition::FromLogPosition(piece_table_, start).RunIndex();
  const int32_t last_run =
      DocumentModelPosition::FromLogPosition(piece_table_, std::max(start, end - 1)).RunIndex();
  int32_t run_start = piece_table_->GetRunLogPosition(first_run);
  for (int32_t index = first_run; index <= last_run; ++index) {
    const RunBase* run = piece_table_->Runs()[index];
    const int32_t run_position = run_start;
    run_start += run->Length();
    if (RunAs<FloatingObjectAnchorRun>(run) == nullptr) continue;
    std::unique_ptr<DocumentLayoutPosition> position = CreateDocumentLayoutPosition(run_position);
    if (!position->Update(LayoutPages(selection_layout_), Level::Page)) continue;
    Page* page = position->GetPageValue();
    FloatingObjectBox* box = FindAnchoredBox(*page, run, *piece_table_);
    if (box == nullptr) continue;
    AddItem(*page, std::make_shared<RectangularObjectSelectionLayout>(selection_layout_, *box,
                                                                      run_position, *piece_table_));
  }
}

bool DocumentSelectionLayout::UpdateCore() {
  if (TryAddObjectSelection()) return true;
  AddFloatingObjectAnchors();
  Walk walk{start_->LogPosition(), start_->LogPosition(), end_->LogPosition(),
            piece_table_->DocumentEndLogPosition(), 0};
  walk.last_position = PreviousVisible(std::min(walk.selection_end, walk.story_end + 1));
  while (walk.position < walk.selection_end) {
    if (!AdvanceRow(walk)) return false;
  }
  return true;
}

bool DocumentSelectionLayout::AdvanceRow(Walk& walk) {
  std::unique_ptr<DocumentLayoutPosition> position = CreateDocumentLayoutPosition(walk.position);
  if (!position->Update(LayoutPages(selection_layout_), Level::Row)) {
    if (IsBeyondLayout(walk.position)) return false;
    // Hidden or not shown here: on to the next visible character, not one position on.
    walk.position = NextVisible(walk.position);
    return true;
  }
  TableCell* cell = CellOfParagraphAt(*piece_table_, walk.position);
  if (cell != nullptr && cell->IsContinueVerticalMerging()) {
    // The merged cell's first row shows the text: its paragraphs give nothing of their own.
    walk.position = std::max(walk.position + 1, CellEnd(*piece_table_, *cell) + 1);
    return true;
  }
  const int32_t row_start = position->GetRow()->GetFirstPosition(*piece_table_).LogPosition();
  if (walk.position < row_start) {
    walk.position = row_start;
    return true;
  }
  return AddRowSelection(walk, *position, cell);
}

bool DocumentSelectionLayout::AddRowSelection(Walk& walk, DocumentLayoutPosition& position,
                                              TableCell* cell) {
  CustomPieceTable& piece_table = *piece_table_;
  TableCell* whole_cell = nullptr;
  int32_t end = 0;
  if (cell != nullptr && CellStart(piece_table, *cell) >= walk.selection_start &&
      CellEnd(piece_table, *cell) < walk.selection_end) {
    // Climb while the parent cell is selected whole too: the outermost one covers the rest.
    whole_cell = cell;
    for (TableCell* parent = whole_cell->Table()->ParentCell();
         parent != nullptr && CellStart(piece_table, *parent) >= walk.selection_start &&
         CellEnd(piece_table, *parent) < walk.selection_end;
         parent = whole_cell->Table()->ParentCell())
      whole_cell = parent;
    end = CellEnd(piece_table, *whole_cell);
    if (walk.selection_end <= end) end = PreviousVisible(walk.selection_end);
  } else {
    end = walk.last_position;
  }
  return AddCellOrRowSelection(walk, position, whole_cell, end);
}

bool DocumentSelectionLayout::AddCellOrRowSelection(Walk& walk, DocumentLayoutPosition& position,
                                                    TableCell* cell, int32_t end) {
  PageCollection& pages = LayoutPages(selection_layout_);
  std::unique_ptr<DocumentLayoutPosition> end_position = CreateDocumentLayoutPosition(end);
  if (!end_position->Update(pages, Level::Row)) {
    if (!IsBeyondLayout(end)) return false;
    // The layout ends before the selection does: this row's part is shown now, the rest when
    // the walk reaches the end of the layout and the build is done again.
    cell = nullptr;
    end = position.GetRow()->GetLastPosition(*piece_table_).LogPosition();
    end_position = CreateDocumentLayoutPosition(end);
    if (!end_position->Update(pages, Level::Row)) return false;
  }
  Page& page = *position.GetPageValue();
  SelectionLayoutItemPtr item;
  if (cell != nullptr) {
    TableCellViewInfo* view_info = position.TableCell();
    while (view_info != nullptr && &view_info->Cell() != cell)
      view_info = view_info->GetTableViewInfo().ParentTableCellViewInfo();
    if (view_info != nullptr) {
      Column& column = *position.GetColumn();
      if (end_position->GetColumn() != &column) {
        // The cell goes on in the next column: this item ends with its last row here.
        if (Row* last = view_info->GetLastRow(column))
          end = last->GetLastPosition(*piece_table_).LogPosition();
      }
      item = std::make_shared<TableCellSelectionLayout>(*view_info, &page);
    }
  }
  if (item == nullptr) {
    if (end_position->GetRow() != position.GetRow()) {
      end = position.GetRow()->GetLastPosition(*piece_table_).LogPosition();
      end_position = CreateDocumentLayoutPosition(end);
    }
    const bool partial = walk.position == walk.selection_start || end == walk.last_position;
    const Level level = partial ? Level::Character : Level::Row;
    if (!position.Update(pages, level) || !end_position->Update(pages, level)) return false;
    const SelectionLayoutPosition from = ToItemPosition(position);
    const SelectionLayoutPosition to = ToItemPosition(*end_position);
    if (partial)
      item = std::make_shared<RowSelectionLayout>(from, to, &page);
    else
      item = std::make_shared<EntireRowSelectionLayout>(from, to, &page);
  }
  AddItem(page, std::move(item));
  // On a layout that does not follow the text yet, the row found can end before the walk's
  // position: the walk still moves on, so that it ends.
  walk.position = std::max(walk.position + 1, NextVisible(end));
  return true;
}

// TextBoxDocumentSelectionLayout ------------------------------------------------------------

void TextBoxDocumentSelectionLayout::AddTextBoxFrame() {
  auto* content = dynamic_cast<TextBoxContentType*>(PieceTable().ContentType());
  if (content == nullptr || content->AnchorRun() == nullptr) return;
  FloatingObjectAnchorRun& anchor = *content->AnchorRun();
  CustomPieceTable* anchor_story = anchor.PieceTable();
  PageCollection& pages = LayoutPages(Owner());
  int32_t first = 0;
  int32_t last = pages.Count() - 1;
  if (Start().Update(pages, Level::Page)) first = Start().GetPageValue()->PageIndex();
  if (End().Update(pages, Level::Page)) last = End().GetPageValue()->PageIndex();
  for (int32_t index = first; index <= last && index < pages.Count(); ++index) {
    Page& page = *pages.GetItem(index);
    FloatingObjectBox* box = page.FindFloatingObject(&anchor);
    if (box == nullptr) continue;
    const int32_t anchor_position = anchor_story ? anchor_story->GetRunLogPosition(&anchor) : 0;
    std::shared_ptr<RectangularObjectSelectionLayout> item =
        RectangularObjectSelectionLayout::CreateResizableLayout(
            Owner(), *box, anchor_position, anchor_story ? *anchor_story : PieceTable());
    item->SetHitTestTransform(box->GetBoxEffectiveRotationAngle());
    AddItem(page, std::move(item));
    return;
  }
}

void TextBoxDocumentSelectionLayout::ForceUpdateForEmptySelection() {
  DocumentSelectionLayout::ForceUpdateForEmptySelection();
  AddTextBoxFrame();
  for (int32_t page = 0; page < LayoutPages(Owner()).Count(); ++page) {
    if (const SelectionLayoutItemList* items = PageItems(page)) {
      for (int32_t i = 0; i < items->Count(); ++i) items->GetItem(i).Update();
    }
  }
}

// SelectionLayout ---------------------------------------------------------------------------

SelectionLayout::SelectionLayout(RichEditView& view, int32_t preferred_page_index)
    : view_(view), preferred_page_index_(preferred_page_index) {}

SelectionLayout::~SelectionLayout() = default;

CustomPieceTable& SelectionLayout::ActivePieceTable() const {
  CustomPieceTable* active = view_.Selections().ActivePieceTable();
  return active ? *active : view_.MainPieceTable();
}

DocumentSelectionLayout* SelectionLayout::LastDocumentSelectionLayout() const {
  if (!document_selection_layouts_ || document_selection_layouts_->empty()) return nullptr;
  return document_selection_layouts_->back().get();
}

std::unique_ptr<DocumentSelectionLayout> SelectionLayout::CreateDocumentSelectionLayout(
    std::unique_ptr<DocumentLayoutPosition> start, std::unique_ptr<DocumentLayoutPosition> end) {
  return std::make_unique<DocumentSelectionLayout>(*this, std::move(start), std::move(end));
}

std::unique_ptr<DocumentLayoutPosition> SelectionLayout::CreateDocumentLayoutPosition(
    int32_t log_position) {
  return std::make_unique<DocumentLayoutPosition>(&view_.DocumentLayout(), &ActivePieceTable(),
                                                  log_position);
}

void SelectionLayout::Invalidate() { document_selection_layouts_.reset(); }

void SelectionLayout::Update() {
  if (DocumentSelectionLayout* last = LastDocumentSelectionLayout();
      last != nullptr && last->UpdatedSuccessfully())
    return;
  document_selection_layouts_.emplace();
  Selection* selection = view_.Selections().Full();
  if (selection == nullptr) return;
  const int32_t count = selection->Count();
  for (int32_t i = 0; i < count; ++i) {
    const SelectionItem& item = *selection->GetItem(i);
    std::unique_ptr<DocumentLayoutPosition> start =
        CreateDocumentLayoutPosition(item.NormalizedStart());
    start->SetLeftOffset(item.LeftOffset());
    std::unique_ptr<DocumentLayoutPosition> end =
        CreateDocumentLayoutPosition(item.NormalizedEnd());
    end->SetRightOffset(item.RightOffset());
    document_selection_layouts_->push_back(
        CreateDocumentSelectionLayout(std::move(start), std::move(end)));
    DocumentSelectionLayout& layout = *document_selection_layouts_->back();
    if (item.Length() != 0 || count > 1 || item.LeftOffset() != 0 || item.RightOffset() != 0)
      layout.Update();
    else
      layout.ForceUpdateForEmptySelection();
  }
}

std::unique_ptr<SelectionLayoutItemList> SelectionLayout::GetPageSelection(const Page& page) {
  if (!document_selection_layouts_) ThrowInternalException();
  auto result = std::make_unique<SelectionLayoutItemList>();
  for (const auto& layout : *document_selection_layouts_) layout->AddToPageSelection(page, *result);
  if (result->Count() == 0) return nullptr;
  return result;
}

bool SelectionLayout::HitTest(int32_t log_position, Point point) {
  Update();
  for (const auto& layout : *document_selection_layouts_)
    if (layout->HitTest(log_position, point)) return true;
  return false;
}

HotZone* SelectionLayout::CalculateHotZone(const BoxHitTestResult& result) {
  Update();
  DocumentSelectionLayout* last = LastDocumentSelectionLayout();
  if (last == nullptr) return nullptr;
  const Point point = result.LogicalPoint();
  for (const auto& zone : last->HotZones()) {
    // The zone's catching square, in the object's unrotated frame like the zones themselves.
    const Rect& bounds = zone->ExtendedBounds();
    if (point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
        point.y < bounds.bottom)
      return zone.get();
  }
  return nullptr;
}

bool SelectionLayout::IsSelectionStartFromBeginRow() {
  DocumentLayoutPosition* start = StartLayoutPosition();
  if (start == nullptr || start->Character() == nullptr || start->GetRow() == nullptr) return false;
  const Row& row = *start->GetRow();
  if (row.Boxes().Count() == 0) return false;
  return start->Character()->StartPos() == row.Boxes().GetItem(0)->StartPos();
}

DocumentLayoutPosition* SelectionLayout::StartLayoutPosition() {
  if (!document_selection_layouts_) Update();
  if (document_selection_layouts_->empty()) return nullptr;
  DocumentLayoutPosition& start = document_selection_layouts_->front()->Start();
  start.Update(view_.DocumentLayout().Pages(), Level::Character);
  return &start;
}

DocumentLayoutPosition* SelectionLayout::EndLayoutPosition() {
  if (!document_selection_layouts_) Update();
  if (document_selection_layouts_->empty()) return nullptr;
  DocumentLayoutPosition& end = document_selection_layouts_->back()->End();
  end.Update(view_.DocumentLayout().Pages(), Level::Character);
  return &end;
}

const DocumentLayoutUnitConverter& SelectionLayout::UnitConverter() const {
  return view_.LayoutUnitConverter();
}

float SelectionLayout::DefaultDpi() const { return UnitConverter().ScreenDpi(); }

std::optional<SelectionLayoutPosition> SelectionLayout::CreateLayoutPosition(
    const CustomPieceTable& /*piece_table*/, int32_t log_position) {
  std::unique_ptr<DocumentLayoutPosition> position = CreateDocumentLayoutPosition(log_position);
  if (!position->Update(view_.DocumentLayout().Pages(), Level::Row)) return std::nullopt;
  return ToItemPosition(*position);
}

HotZoneCollection& SelectionLayout::HotZones() {
  DocumentSelectionLayout* last = LastDocumentSelectionLayout();
  return last ? last->HotZones() : no_hot_zones_;
}

// The kinds ---------------------------------------------------------------------------------

std::unique_ptr<DocumentLayoutPosition> HeaderFooterSelectionLayout::CreateDocumentLayoutPosition(
    int32_t log_position) {
  return std::make_unique<HeaderFooterDocumentLayoutPosition>(
      &View().DocumentLayout(), &ActivePieceTable(), log_position, PreferredPageIndex());
}

std::unique_ptr<DocumentLayoutPosition> TextBoxSelectionLayout::CreateDocumentLayoutPosition(
    int32_t log_position) {
  auto* content = dynamic_cast<TextBoxContentType*>(ActivePieceTable().ContentType());
  if (content == nullptr) return SelectionLayout::CreateDocumentLayoutPosition(log_position);
  return std::make_unique<TextBoxDocumentLayoutPosition>(&View().DocumentLayout(), content,
                                                         log_position, PreferredPageIndex());
}

std::unique_ptr<DocumentSelectionLayout> TextBoxSelectionLayout::CreateDocumentSelectionLayout(
    std::unique_ptr<DocumentLayoutPosition> start, std::unique_ptr<DocumentLayoutPosition> end) {
  return std::make_unique<TextBoxDocumentSelectionLayout>(*this, std::move(start), std::move(end));
}

std::unique_ptr<SelectionLayout> CreateSelectionLayoutForActiveStory(RichEditView& view,
                                                                     int32_t preferred_page_index) {
  CustomPieceTable* active = view.Selections().ActivePieceTable();
  ContentTypeBase* content = active ? active->ContentType() : nullptr;
  if (content != nullptr && content->IsHeaderFooter())
    return std::make_unique<HeaderFooterSelectionLayout>(view, preferred_page_index);
  if (content != nullptr && content->IsTextBox())
    return std::make_unique<TextBoxSelectionLayout>(view, preferred_page_index);
  return std::make_unique<SelectionLayout>(view, preferred_page_index);
}

}  // namespace qw
