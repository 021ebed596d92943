#include "layout/formatter/document_formatting_controller.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/row.h"
#include "layout/formatter/line_number_boxes.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "layout/formatter/table_state.h"
#include "layout/formatter/table_view_info_manager.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"

namespace qw {

namespace {

const TableCell* CellOf(const Paragraph& paragraph) { return AsTableCell(paragraph.GetCellCore()); }

// The start paragraph of the cell holding the paragraph, or 0 outside tables.
int32_t CellStartLimit(const Paragraph& paragraph) {
  const TableCell* cell = CellOf(paragraph);
  return cell ? cell->StartParagraphIndex() : 0;
}

bool IsSectionRun(PieceTable& piece_table, int32_t run_index) {
  return RunIs<SectionRun>(piece_table.Runs()[run_index]);
}

// Line numbers are counted on from the row before a restart at a paragraph's start, so layout
// restarts inside a paragraph only where no section numbers its lines.
bool AnySectionNumbersLines(const SectionCollection& sections) {
  for (int32_t i = 0; i < sections.Count(); ++i)
    if (sections.GetItem(i)->LineNumbering().Step() > 0) return true;
  return false;
}

// The first row of a page layout can restart at: a plain page of one area and one column of
// text, laid out whole. A restart in a later column is not tried.
const Row* RestartableFirstRow(const Page& page) {
  if (page.IsEmpty() || !page.PrimaryFormattingComplete() || page.Areas().Count() != 1 ||
      !IsPlainPage(page))
    return nullptr;
  const PageArea& area = *page.Areas().First();
  if (area.Columns().Count() != 1 || area.Columns().First()->Rows().IsEmpty()) return nullptr;
  return area.Columns().First()->Rows().First();
}

// Whether two paragraphs have the same style, formatting and list: the paragraph an Enter made
// has what the one it was split from had, unless the command changed it (as an Enter in an
// empty list item takes the item out of its list).
bool SameParagraphFormatting(const Paragraph& a, const Paragraph& b) {
  return a.ParagraphStyleIndex() == b.ParagraphStyleIndex() &&
         a.ParagraphPropertiesIndex() == b.ParagraphPropertiesIndex() &&
         a.GetNumberingListIndex() == b.GetNumberingListIndex() &&
         a.GetListLevelIndex() == b.GetListLevelIndex() && !a.HasFrameProperties() &&
         !b.HasFrameProperties();
}

}  // namespace

DocumentModelPosition EnsureTopLevelParagraph(const DocumentModelPosition& position) {
  auto* piece_table = AsPieceTable(position.PieceTable());
  if (!piece_table) return position;
  int32_t index = position.ParagraphIndex();
  const auto& paragraphs = piece_table->Paragraphs();
  if (index < 0 || index >= paragraphs.Count()) return position;
  if (const TableCell* cell = CellOf(*paragraphs[index])) {
    const Table* table = cell->Table();
    // Bounded by the nesting depth of the story's tables.
    while (table && table->ParentCell()) table = table->ParentCell()->Table();
    if (table && table->FirstRow() && table->FirstRow()->FirstCell())
      index = table->FirstRow()->FirstCell()->StartParagraphIndex();
  } else {
    while (index > 0 && paragraphs[index - 1]->HasFrameProperties() &&
           !paragraphs[index - 1]->IsInCell())
      --index;
  }
  if (index == position.ParagraphIndex()) return position;
  return DocumentModelPosition::FromParagraphStart(piece_table, index);
}

DocumentFormattingController::DocumentFormattingController(
    DocumentLayout& document_layout, PieceTable& piece_table,
    FloatingObjectsLayout* floating_objects_layout, ParagraphFramesLayout* paragraph_frames_layout)
    : document_layout_(document_layout),
      piece_table_(piece_table),
      floating_objects_layout_(floating_objects_layout),
      paragraph_frames_layout_(paragraph_frames_layout) {
  if (!dynamic_cast<const VisibleTextFilterBase*>(&piece_table.GetVisibleTextFilter()))
    own_visible_text_filter_ = std::make_unique<qw::VisibleTextFilter>(piece_table);
}

const VisibleTextFilterBase& DocumentFormattingController::VisibleTextFilter() const {
  if (own_visible_text_filter_) return *own_visible_text_filter_;
  if (const auto* filter =
          dynamic_cast<const VisibleTextFilterBase*>(&piece_table_.GetVisibleTextFilter()))
    return *filter;
  // The story's filters are all of the base's kind (the constructor checked the first).
  ThrowInternalException();
}

void DocumentFormattingController::SetVisibleTextFilter(
    std::unique_ptr<VisibleTextFilterBase> filter) {
  own_visible_text_filter_ = std::move(filter);
}

DocumentFormattingController::~DocumentFormattingController() {
  rows_controller_.reset();
  page_area_controller_.reset();
  column_controller_ = {};
  page_controller_.reset();
}

void DocumentFormattingController::Initialize() {
  page_controller_ = CreatePageController();
  paragraph_frames_layout_ = page_controller_->GetParagraphFramesLayout();
  page_controller_->FloatingObjectsLayoutChanged().Add([this](DocumentPageController*) {
    if (rows_controller_)
      rows_controller_->GetFloatingObjectsController().OnFloatingObjectsLayoutChanged();
  });
  page_controller_->ParagraphFramesLayoutChanged().Add([this](DocumentPageController*) {
    if (rows_controller_)
      rows_controller_->GetFloatingObjectsController().OnParagraphFramesLayoutChanged();
  });
  page_area_controller_ = CreatePageAreaController();
  SetColumnController(CreateColumnController().Get());
  rows_controller_ = CreateRowController();
  Reset(false);
  page_controller_->PageFormattingStarted().Add(
      [this](DocumentPageController*, const PageFormattingCompleteEventArgs& e) {
        RaisePageFormattingStarted(*e.page);
      });
  page_controller_->PageFormattingComplete().Add(
      [this](DocumentPageController*, const PageFormattingCompleteEventArgs& e) {
        OnPageFormattingComplete(*e.page);
      });
  page_controller_->PageCountChanged().Add(
      [this](DocumentPageController*) { RaisePageCountChanged(); });
  rows_controller_->BeginNextSectionFormatting().Add(
      [this](RowsController*, int32_t section_index) {
        BeginNextSectionFormatting(section_index);
      });
}

DocumentModel& DocumentFormattingController::GetDocumentModel() const {
  return *AsDocumentModel(document_layout_.DocumentModel());
}

RichEditLayoutOptions& DocumentFormattingController::LayoutOptions() const {
  return GetDocumentModel().Options().LayoutOptions();
}

void DocumentFormattingController::SetColumnController(qw::ColumnController* value) {
  if (column_controller_.Get() == value) return;
  column_controller_ = Ref<qw::ColumnController>(value);
}

std::unique_ptr<DocumentPageAreaController>
DocumentFormattingController::CreatePageAreaController() {
  return std::make_unique<DocumentPageAreaController>(*page_controller_);
}

void DocumentFormattingController::RememberLaidOutCounts() {
  laid_out_run_count_ = piece_table_.Runs().Count();
  laid_out_end_log_position_ = piece_table_.DocumentEndLogPosition();
  laid_out_paragraph_count_ = piece_table_.Paragraphs().Count();
}

void DocumentFormattingController::Reset(bool keep_floating_objects) {
  // Told nothing of what changed: the tables are set up again.
  rows_controller_->GetTablesController().ForgetTableSetups();
  ResetCore(keep_floating_objects);
}

void DocumentFormattingController::ResetCore(bool keep_floating_objects) {
  RememberLaidOutCounts();
  document_layout_.GetCounters().Reset();
  page_controller_->Reset(keep_floating_objects);
  Section& section = *page_controller_->CurrentSection();
  page_area_controller_->Reset(section);
  column_controller_->Reset(section);
  rows_controller_->Reset(section, keep_floating_objects);
}

void DocumentFormattingController::CheckTableSetups(const DocumentModelPosition& from,
                                                    const DocumentModelPosition& change_end) {
  TablesController& tables = rows_controller_->GetTablesController();
  if (from.PieceTable() != &piece_table_ || change_end.PieceTable() != &piece_table_) {
    tables.ForgetTableSetups();
    return;
  }
  tables.CheckTableSetups(piece_table_,
                          std::min(from.ParagraphIndex(), change_end.ParagraphIndex()),
                          std::max(from.ParagraphIndex(), change_end.ParagraphIndex()));
}

void DocumentFormattingController::KeepPagesAfterChange(const DocumentModelPosition& from,
                                                        const DocumentModelPosition& change_end) {
  // Runs added or removed move the kept pages' run indices. The kept rows know their paragraphs
  // themselves, not by index, so paragraphs added or removed move nothing more.
  page_controller_->DropKeptPages();
  if (laid_out_run_count_ < 0 || change_end.PieceTable() != &piece_table_) return;
  int32_t changed_end = std::max(change_end.RunIndex(), from.RunIndex());
  // A paragraph split or joined changes where the paragraph after the change begins: its rows
  // are laid out anew from there, and a page is taken as equal only after it.
  const auto& paragraphs = piece_table_.Paragraphs();
  if (paragraphs.Count() != laid_out_paragraph_count_) {
    const int32_t next = std::max(change_end.ParagraphIndex(), from.ParagraphIndex()) + 1;
    if (next < 0 || next >= paragraphs.Count()) return;
    changed_end = std::max(changed_end, paragraphs[next]->LastRunIndex());
  }
  page_controller_->KeepNextReleasedPages(changed_end,
                                          piece_table_.Runs().Count() - laid_out_run_count_);
  // Note numbers from before the edit at or after its end move with it; those inside are laid out
  // again and compared.
  kept_change_end_log_position_ = std::max(change_end.LogPosition(), from.LogPosition());
  kept_log_delta_ = piece_table_.DocumentEndLogPosition() - laid_out_end_log_position_;
  // The setups the change left, checked already (CheckTableSetups).
  kept_table_grids_ = rows_controller_->GetTablesController().SetupGrids();
}

DocumentModelPosition DocumentFormattingController::ResetFrom(
    DocumentModelPosition& from, const DocumentModelPosition& change_end,
    bool keep_floating_objects) {
  CheckTableSetups(from, change_end);
  KeepPagesAfterChange(from, change_end);
  const DocumentModelPosition restart = ResetFromCore(from, keep_floating_objects);
  // No page was released: nothing to keep.
  if (page_controller_->KeptPageCount() == 0) page_controller_->DropKeptPages();
  return restart;
}

int32_t DocumentFormattingController::FindRowRestartPage(const Paragraph& paragraph,
                                                         const FormatterPosition& change) const {
  PageCollection& pages = page_controller_->Pages();
  const FormatterPosition paragraph_start(paragraph.FirstRunIndex(), 0, 0);
  // The last page that starts before the change, found by halving: pages are in story order.
  // Their positions are those they were laid out with: a page after a change that split its run
  // starts at an offset past the end of the shorter run now, and lies after the change.
  const TextRunCollection& runs = piece_table_.Runs();
  const auto starts_before_change = [&](const Page& page) {
    const FormatterPosition first = page.GetFirstFormatterPosition();
    return first < change && first.run_index >= 0 && first.run_index < runs.Count() &&
           first.offset < runs[first.run_index]->Length();
  };
  int32_t low = 0;
  int32_t high = pages.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (starts_before_change(*pages.GetItem(middle)))
      low = middle + 1;
    else
      high = middle;
  }
  // At most one page back: the change may be in the first row of the page found.
  for (int32_t index = low - 1; index >= 0 && index >= low - 2; --index) {
    const Row* first_row = RestartableFirstRow(*pages.GetItem(index));
    if (!first_row) return -1;
    const Row& row = *first_row;
    const FormatterPosition first = row.GetFirstFormatterPosition();
    // The page must start inside the paragraph, after its first row, and inside a run: where a
    // row starts at a run's start, the run before may leave an empty box to the row.
    if (!(paragraph_start < first) || first.run_index > paragraph.LastRunIndex() ||
        first.offset == 0)
      return -1;
    // The row's positions are those it was laid out with: an edit that split its run leaves the
    // run shorter, and a position past the run's new end is at or after the change.
    const FormatterPosition last = row.GetLastFormatterPosition();
    if (!(last < change) || last.run_index > paragraph.LastRunIndex() ||
        first.offset >= piece_table_.Runs()[first.run_index]->Length() ||
        last.offset >= piece_table_.Runs()[last.run_index]->Length())
      continue;
    return index;
  }
  return -1;
}

std::optional<DocumentFormattingController::RowRestart>
DocumentFormattingController::ResetFromTheRowBeforeChange(const DocumentModelPosition& change_start,
                                                          const DocumentModelPosition& change_end,
                                                          bool keep_floating_objects) {
  if (change_start.PieceTable() != &piece_table_ || !piece_table_.IsMain()) return std::nullopt;
  const auto& paragraphs = piece_table_.Paragraphs();
  const int32_t paragraph_index = change_start.ParagraphIndex();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return std::nullopt;
  const Paragraph& paragraph = *paragraphs[paragraph_index];
  if (paragraph.HasFrameProperties()) return std::nullopt;
  if (AnySectionNumbersLines(AsSectionCollection(document_layout_.DocumentModel()->Sections())))
    return std::nullopt;
  // A row of a table restarts at a row above the change whether or not the change added or
  // took paragraphs inside its cells: the rows above it keep theirs, and a change of the rows
  // themselves gives the table a new setup, which restarts it from its start.
  if (paragraph.IsInCell())
    return ResetFromTheTableRowBeforeChange(paragraph, change_start, change_end,
                                            keep_floating_objects);
  // One paragraph more: an Enter split the paragraph; one fewer: the next paragraph was joined
  // to it. The change then begins where the paragraph's text or runs first differ from those its
  // rows were laid out from, found from the boxes' source the rows' paragraph keeps.
  const int32_t added = paragraphs.Count() - laid_out_paragraph_count_;
  if (added < -1 || added > 1) return std::nullopt;
  if (paragraph.KeepLinesTogether()) return std::nullopt;
  // The rows before the change were laid out in the paragraph the text before it was in: after
  // a split, the one after the new paragraph, which takes the story's paragraph object on.
  const Paragraph* laid_out_as = &paragraph;
  DocumentModelPosition change = change_start;
  if (added != 0) {
    if (added == 1) {
      if (paragraph_index + 1 >= paragraphs.Count()) return std::nullopt;
      laid_out_as = paragraphs[paragraph_index + 1];
      if (!SameParagraphFormatting(paragraph, *laid_out_as)) return std::nullopt;
    }
    // A first part cut from a paragraph keeps the boxes of its text where the paragraph's cache
    // could hand them over; else the second part keeps those of the whole paragraph.
    int32_t unchanged = added == 1 ? UnchangedTextLength(paragraph, paragraph) : 0;
    if (unchanged <= 0) unchanged = UnchangedTextLength(paragraph, *laid_out_as);
    if (unchanged <= 0) return std::nullopt;
    change = DocumentModelPosition::FromLogPosition(
        &piece_table_, std::max(change_start.LogPosition(), paragraph.LogPosition() + unchanged));
    if (change.ParagraphIndex() != paragraph_index) return std::nullopt;
  }
  const int32_t page_index =
      FindRowRestartPage(paragraph, FormatterPosition::FromModelPosition(change));
  if (page_index < 0) return std::nullopt;
  const Row& row = *page_controller_->Pages()
                        .GetItem(page_index)
                        ->Areas()
                        .First()
                        ->Columns()
                        .First()
                        ->Rows()
                        .First();
  if (row.Paragraph() != static_cast<const CustomParagraph*>(laid_out_as)) return std::nullopt;
  RowRestart restart{RowStart(row.GetFirstFormatterPosition()), {}};
  if (restart.from.ParagraphIndex() != paragraph_index) return std::nullopt;
  if (added == 1) TakeOverRowsBeforeSplit(page_index, paragraph, *laid_out_as);
  CheckTableSetups(change, change_end);
  KeepPagesAfterChange(change, change_end);
  restart.secondary = ResetFromCore(restart.from, keep_floating_objects, true);
  if (page_controller_->KeptPageCount() == 0) page_controller_->DropKeptPages();
  return restart;
}

namespace {

// No object, frame or note on the page, one area of one column.
bool IsPageOfOneColumnWithoutObjects(const Page& page) {
  const auto empty = [](const auto* list) { return !list || list->Count() == 0; };
  if (!page.PrimaryFormattingComplete() || !empty(page.InnerFloatingObjects()) ||
      !empty(page.InnerForegroundFloatingObjects()) ||
      !empty(page.InnerBackgroundFloatingObjects()) || !empty(page.InnerParagraphFrames()) ||
      !empty(page.InnerFootNotes()) || page.Areas().Count() != 1)
    return false;
  // Read as the column stands: what it owes moves its rows across, and neither their number nor
  // its frames.
  const ColumnCollection& columns = page.Areas().First()->Columns();
  if (columns.Count() != 1 || columns.First()->IsEmpty()) return false;
  const ColumnExtendedBoxes* extended = columns.First()->InnerExtendedBoxesAsTheyStand();
  const ParagraphFrameBoxCollection* frames = extended ? extended->InnerParagraphFrames() : nullptr;
  return !frames || frames->IsEmpty();
}

// The page's only table piece when it is one of `table`'s; else null.
TableViewInfo* OnlyPieceOf(const Page& page, const Table& table) {
  const TableViewInfoCollection* tables =
      InnerTablesAsTheyStand(*page.Areas().First()->Columns().First());
  if (!tables || tables->Count() != 1) return nullptr;
  TableViewInfo* piece = tables->GetItem(0);
  return &piece->GetTable() == &table ? piece : nullptr;
}

// Whether the pages before page `index`, back to the one the table begins on, carry no object
// that could narrow the table.
bool PagesBackToTheTablesFirstCarryNoObjects(const PageCollection& pages, int32_t index,
                                             const Table& table) {
  for (int32_t p = index - 1; p >= 0; --p) {
    const Page& earlier = *pages.GetItem(p);
    if (!IsPageOfOneColumnWithoutObjects(earlier)) return false;
    const TableViewInfoCollection* tables =
        InnerTablesAsTheyStand(*earlier.Areas().First()->Columns().First());
    for (int32_t t = 0; tables && t < tables->Count(); ++t)
      if (&tables->GetItem(t)->GetTable() == &table && !tables->GetItem(t)->PrevTableViewInfo())
        return true;
  }
  return false;
}

}  // namespace

std::optional<DocumentFormattingController::TableRowRestart>
DocumentFormattingController::FindTableRowRestart(const Paragraph& paragraph) {
  const TableCell* cell = CellOf(paragraph);
  // Bounded by the nesting depth of the story's tables.
  while (cell && cell->Table() && cell->Table()->ParentCell()) cell = cell->Table()->ParentCell();
  if (!cell || !cell->Table() || !cell->Row()) return std::nullopt;
  const Table& table = *cell->Table();
  const int32_t changed_row = cell->RowIndex();
  if (changed_row < 2) return std::nullopt;
  // The table as laid out last: its grid kept, and no row that goes back to an earlier one (no
  // vertical merge, no object or frame in it).
  TableSetup* setup = rows_controller_->GetTablesController().FindTableSetup(table);
  if (!setup || setup->rows_stay_on_their_pages != 1 || !setup->grid ||
      setup->grid->RowCount() != table.Rows().Count())
    return std::nullopt;
  const auto& paragraphs = piece_table_.Paragraphs();
  const auto row_start = [&](int32_t row) {
    const TableCell* first = table.Rows().GetItem(row)->FirstCell();
    return first ? first->StartParagraphIndex() : -1;
  };
  const int32_t changed_start = row_start(changed_row);
  if (changed_start < 0 || changed_start >= paragraphs.Count()) return std::nullopt;
  const FormatterPosition changed(paragraphs[changed_start]->FirstRunIndex(), 0, 0);
  // The last page that starts at or before the changed row, found by halving.
  PageCollection& pages = page_controller_->Pages();
  int32_t low = 0;
  int32_t high = pages.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (!(changed < pages.GetItem(middle)->GetFirstFormatterPosition()))
      low = middle + 1;
    else
      high = middle;
  }
  // That page or one of the three before: its first row must be above the changed row (which
  // may move back to the page before when it is the first) and whole on the page (a row that
  // crosses from the page before sends the search a page further back).
  for (int32_t index = low - 1; index >= 1 && index >= low - 4; --index) {
    const Page& page = *pages.GetItem(index);
    const Page& before = *pages.GetItem(index - 1);
    if (!IsPageOfOneColumnWithoutObjects(page) || !IsPageOfOneColumnWithoutObjects(before))
      return std::nullopt;
    TableViewInfo* piece = OnlyPieceOf(page, table);
    if (!piece || !piece->PrevTableViewInfo() || piece->RowCount() < 2) continue;
    const int32_t row = piece->TopRowIndex();
    if (row <= 0 || row >= changed_row) continue;
    const int32_t start = row_start(row);
    if (start < 0 || start >= paragraphs.Count()) return std::nullopt;
    // The page begins with the row's first cell, and the page before holds nothing of the row:
    // a row split over the two pages is not resumed.
    const FormatterPosition row_first(paragraphs[start]->FirstRunIndex(), 0, 0);
    const Column& column = *page.Areas().First()->Columns().First();
    const Column& column_before = *before.Areas().First()->Columns().First();
    if (!(column.Rows().First()->GetFirstFormatterPosition() == row_first) ||
        !(column_before.Rows().Last()->GetLastFormatterPosition() < row_first))
      continue;
    if (OnlyPieceOf(before, table) != piece->PrevTableViewInfo()) return std::nullopt;
    if (!PagesBackToTheTablesFirstCarryNoObjects(pages, index, table)) return std::nullopt;
    return TableRowRestart{index, &table, row, piece->PrevTableViewInfo()};
  }
  return std::nullopt;
}

std::optional<DocumentFormattingController::TableRowRestart>
DocumentFormattingController::TableRowRestartAt(int32_t index, const Table& table) {
  PageCollection& pages = page_controller_->Pages();
  if (index < 1 || index >= pages.Count() || table.ParentCell()) return std::nullopt;
  // As FindTableRowRestart: the table's grid kept, its rows staying on their pages.
  TableSetup* setup = rows_controller_->GetTablesController().FindTableSetup(table);
  if (!setup || setup->rows_stay_on_their_pages != 1 || !setup->grid ||
      setup->grid->RowCount() != table.Rows().Count())
    return std::nullopt;
  const Page& page = *pages.GetItem(index);
  const Page& before = *pages.GetItem(index - 1);
  if (!IsPageOfOneColumnWithoutObjects(page) || !IsPageOfOneColumnWithoutObjects(before))
    return std::nullopt;
  TableViewInfo* piece = OnlyPieceOf(page, table);
  if (!piece || !piece->PrevTableViewInfo() || piece->RowCount() < 2 ||
      OnlyPieceOf(before, table) != piece->PrevTableViewInfo())
    return std::nullopt;
  const int32_t row = piece->TopRowIndex();
  if (row <= 0 || row >= table.Rows().Count()) return std::nullopt;
  const TableCell* first = table.Rows().GetItem(row)->FirstCell();
  const auto& paragraphs = piece_table_.Paragraphs();
  if (!first || first->StartParagraphIndex() < 0 ||
      first->StartParagraphIndex() >= paragraphs.Count())
    return std::nullopt;
  // The page begins with the row's first cell, and the page before holds nothing of the row.
  const FormatterPosition row_first(paragraphs[first->StartParagraphIndex()]->FirstRunIndex(), 0,
                                    0);
  const Column& column = *page.Areas().First()->Columns().First();
  const Column& column_before = *before.Areas().First()->Columns().First();
  if (!(column.Rows().First()->GetFirstFormatterPosition() == row_first) ||
      !(column_before.Rows().Last()->GetLastFormatterPosition() < row_first))
    return std::nullopt;
  if (!PagesBackToTheTablesFirstCarryNoObjects(pages, index, table)) return std::nullopt;
  return TableRowRestart{index, &table, row, piece->PrevTableViewInfo()};
}

std::optional<DocumentModelPosition> DocumentFormattingController::ResumeTableAtLastPages() {
  PageCollection& pages = page_controller_->Pages();
  const auto& paragraphs = piece_table_.Paragraphs();
  std::optional<TableRowRestart> found;
  // The last page's first row may be a row's only one there: the search goes up to two pages
  // back, as a restart after an edit does.
  for (int32_t index = pages.Count() - 1; !found && index >= 1 && index >= pages.Count() - 3;
       --index) {
    const Page& page = *pages.GetItem(index);
    if (page.IsEmpty()) continue;
    const int32_t paragraph_index = page.GetFirstPosition(piece_table_).ParagraphIndex();
    if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return std::nullopt;
    const TableCell* cell = CellOf(*paragraphs[paragraph_index]);
    // Bounded by the nesting depth of the story's tables.
    while (cell && cell->Table() && cell->Table()->ParentCell()) cell = cell->Table()->ParentCell();
    if (!cell || !cell->Table()) return std::nullopt;
    found = TableRowRestartAt(index, *cell->Table());
  }
  if (!found) return std::nullopt;
  const TableCell* first = found->table->Rows().GetItem(found->row_index)->FirstCell();
  DocumentModelPosition from =
      DocumentModelPosition::FromParagraphStart(&piece_table_, first->StartParagraphIndex());
  if (EnsurePositionVisible(from).LogPosition() != from.LogPosition()) return std::nullopt;
  const DocumentModelPosition row_start = from;
  ResetFromCore(from, false, false, true);
  const Page* last = pages.IsEmpty() ? nullptr : pages.Last();
  if (pages.Count() != found->page_index + 1 || !last || last->Areas().Count() != 1 ||
      last->Areas().First()->Columns().Count() != 1 ||
      !last->Areas().First()->Columns().First()->Rows().IsEmpty() ||
      from.LogPosition() != row_start.LogPosition()) {
    // Not cleared to the row as found: layout goes back to the table's start.
    from = EnsureTopLevelParagraph(row_start);
    ResetFromCore(from, false);
    return from;
  }
  TablesController& tables = rows_controller_->GetTablesController();
  tables.RemoveAllTableBreaks();
  found->previous->SetNextTableViewInfo(nullptr);
  tables.ResumeTableAtRow({found->table, found->row_index, found->previous});
  return from;
}

std::optional<DocumentFormattingController::RowRestart>
DocumentFormattingController::ResetFromTheTableRowBeforeChange(
    const Paragraph& paragraph, const DocumentModelPosition& change_start,
    const DocumentModelPosition& change_end, bool keep_floating_objects) {
  // The edit may have changed the rows of the table: the setups are checked first.
  CheckTableSetups(change_start, change_end);
  const std::optional<TableRowRestart> found = FindTableRowRestart(paragraph);
  if (!found) return std::nullopt;
  const TableCell* first = found->table->Rows().GetItem(found->row_index)->FirstCell();
  DocumentModelPosition from =
      DocumentModelPosition::FromParagraphStart(&piece_table_, first->StartParagraphIndex());
  if (EnsurePositionVisible(from).LogPosition() != from.LogPosition()) return std::nullopt;
  KeepPagesAfterChange(change_start, change_end);
  RowRestart restart{from, {}};
  restart.secondary = ResetFromCore(restart.from, keep_floating_objects, false, true);
  PageCollection& pages = page_controller_->Pages();
  const Page* last = pages.IsEmpty() ? nullptr : pages.Last();
  if (pages.Count() != found->page_index + 1 || !last || last->Areas().Count() != 1 ||
      last->Areas().First()->Columns().Count() != 1 ||
      !last->Areas().First()->Columns().First()->Rows().IsEmpty() ||
      restart.from.LogPosition() != from.LogPosition()) {
    // Not cleared to the row as found: layout goes back to the table's start.
    restart.from = EnsureTopLevelParagraph(from);
    restart.secondary = ResetFromCore(restart.from, keep_floating_objects);
    if (page_controller_->KeptPageCount() == 0) page_controller_->DropKeptPages();
    return restart;
  }
  if (page_controller_->KeptPageCount() == 0) page_controller_->DropKeptPages();
  TablesController& tables = rows_controller_->GetTablesController();
  // Breaks found for the table's pieces are counted from its first piece: layout from the row
  // counts them from the row's piece.
  tables.RemoveAllTableBreaks();
  // The piece it followed on to went with its page; the resumed table links it again.
  found->previous->SetNextTableViewInfo(nullptr);
  tables.ResumeTableAtRow({found->table, found->row_index, found->previous});
  return restart;
}

DocumentModelPosition DocumentFormattingController::ResetFrom(DocumentModelPosition& from,
                                                              bool keep_floating_objects) {
  page_controller_->DropKeptPages();
  rows_controller_->GetTablesController().ForgetTableSetups();
  return ResetFromCore(from, keep_floating_objects);
}

DocumentModelPosition DocumentFormattingController::ResetFromCore(DocumentModelPosition& from,
                                                                  bool keep_floating_objects,
                                                                  bool inside_paragraph,
                                                                  bool keep_emptied_page) {
  RememberLaidOutCounts();
  // A row's start is visible already; made visible, it would go to its paragraph's start.
  if (!inside_paragraph) from = EnsurePositionVisible(from);
  if (!inside_paragraph && from.ParagraphIndex() <= 0) {
    // The kept pages' note numbers would go with the counters.
    if (document_layout_.GetCounters().HasItemsFrom(INT32_MIN)) page_controller_->DropKeptPages();
    ResetCore(keep_floating_objects);
    return from;
  }
  rows_controller_->SaveCurrentInfo();
  const ClearInvalidatedContentResult result =
      ClearInvalidatedContent(from, !inside_paragraph, keep_floating_objects);
  if (result == ClearInvalidatedContentResult::NoRestart) {
    document_layout_.GetCounters().ResetFrom(from.LogPosition());
    return from;
  }
  const int32_t pages_before = PageCount();
  DocumentModelPosition restart = from;
  if (keep_emptied_page && !page_controller_->Pages().IsEmpty())
    page_controller_->Pages().Last()->ClearInvalidatedContent(from.RunIndex(), &piece_table_);
  else
    restart = CleanupEmptyBoxes(from);
  if (PageCount() != pages_before) page_controller_->ClearFloatingObjectsLayout();
  PageCollection& pages = page_controller_->Pages();
  if (pages.IsEmpty()) {
    ResetCore(keep_floating_objects);
    from = DocumentModelPosition::FromParagraphStart(&piece_table_, 0);
    return from;
  }
  Page& last = *pages.Last();
  last.SetPrimaryFormattingComplete(false);
  last.SetSecondaryFormattingComplete(false);
  last.SetCheckSpellingComplete(false);
  if (!keep_emptied_page) {
    const DocumentModelPosition first = last.GetFirstPosition(piece_table_);
    if (!(restart.LogPosition() < first.LogPosition())) restart = first;
  }
  // The rows of the page before `from` stay as they are, and so do the numbers of their note
  // references: forgotten, the next reference laid out would take the number of one of them.
  Counters& counters = document_layout_.GetCounters();
  const int32_t counters_from = std::max(restart.LogPosition(), from.LogPosition());
  // The kept pages' note numbers go with the counters: kept beside the pages, they come back with
  // them where the notes before are numbered as they were.
  if (counters.HasItemsFrom(counters_from) && page_controller_->KeptPageCount() > 0)
    page_controller_->KeepCounterItems(counters.ItemsFrom(counters_from), counters_from,
                                       kept_change_end_log_position_, kept_log_delta_);
  counters.ResetFrom(counters_from);
  RestartFormatting(result == ClearInvalidatedContentResult::RestartFromTheStartOfSection);
  return restart;
}

std::optional<DocumentModelPosition> DocumentFormattingController::ResumeParagraphAtLastPage() {
  PageCollection& pages = page_controller_->Pages();
  if (!piece_table_.IsMain() || pages.Count() < 2) return std::nullopt;
  // As a restart after an edit: the page's first row inside a paragraph after the paragraph's
  // first row, and inside a run.
  const Row* row = RestartableFirstRow(*pages.Last());
  if (!row ||
      AnySectionNumbersLines(AsSectionCollection(document_layout_.DocumentModel()->Sections())))
    return std::nullopt;
  const FormatterPosition first = row->GetFirstFormatterPosition();
  if (first.offset == 0 || first.run_index < 0 || first.run_index >= piece_table_.Runs().Count() ||
      first.offset >= piece_table_.Runs()[first.run_index]->Length())
    return std::nullopt;
  DocumentModelPosition from = RowStart(first);
  const auto& paragraphs = piece_table_.Paragraphs();
  const int32_t index = from.ParagraphIndex();
  if (index < 0 || index >= paragraphs.Count()) return std::nullopt;
  const Paragraph& paragraph = *paragraphs[index];
  if (paragraph.IsInCell() || paragraph.HasFrameProperties() || paragraph.KeepLinesTogether() ||
      !(FormatterPosition(paragraph.FirstRunIndex(), 0, 0) < first))
    return std::nullopt;
  ResetFromCore(from, false, true);
  return from;
}

int32_t DocumentFormattingController::UnchangedTextLength(const Paragraph& paragraph,
                                                          const Paragraph& laid_out_as) {
  const auto* simple = dynamic_cast<const SimpleParagraph*>(&laid_out_as);
  SimpleParagraphBoxCollection* cache = simple ? BoxCollectionOf(*simple) : nullptr;
  if (!cache) return 0;
  // Taken to be read, and given back as it was.
  std::unique_ptr<ParagraphBoxSource> source = cache->TakeSource();
  if (!source) return 0;
  const ParagraphBoxSource& kept = *source;
  // The runs as the character pass reads them; the mark is not compared.
  int32_t length = paragraph.Length() - 1;
  int32_t run_start = 0;
  const int32_t last = paragraph.LastRunIndex();
  // Bounded by the paragraph's runs.
  for (int32_t i = paragraph.FirstRunIndex(), k = 0; i < last && run_start < length; ++i, ++k) {
    RunBase& run = *piece_table_.Runs()[i];
    if (typeid(run) != typeid(TextRun) || !VisibleTextFilter().IsRunVisible(i) ||
        static_cast<size_t>(k) >= kept.runs.size()) {
      length = std::min(length, run_start);
      break;
    }
    auto& text_run = static_cast<TextRunBase&>(run);
    (void)text_run.MergedCharacterFormatting();
    const ParagraphBoxSource::Run& old_run = kept.runs[static_cast<size_t>(k)];
    if (old_run.formatting != text_run.MergedCharacterFormattingCacheIndex() ||
        old_run.font != run.FontCacheIndex()) {
      length = std::min(length, run_start);
      break;
    }
    if (old_run.length != run.Length()) {
      length = std::min(length, run_start + std::min(old_run.length, run.Length()));
      break;
    }
    run_start += run.Length();
  }
  // The characters both share from the start, up to the first that differs.
  length = std::min(length, static_cast<int32_t>(kept.text.size()) - 1);
  // Read in place, run by run and chunk by chunk: a copy of a long paragraph's text cost more than
  // the comparison.
  int32_t same = 0;
  const ChunkedStringBuilder& buffer = piece_table_.TextBuffer();
  const std::u16string_view before = kept.text;
  for (int32_t i = paragraph.FirstRunIndex(); i < last && same < length; ++i) {
    const RunBase& run = *piece_table_.Runs()[i];
    bool differs = false;
    for (int32_t at = run.StartIndex(), left = std::min(run.Length(), length - same);
         left > 0 && !differs;) {
      const std::u16string_view span = buffer.ChunkSpan(at, left);
      const auto common =
          static_cast<int32_t>(CommonPrefix(span, before.substr(static_cast<size_t>(same))));
      same += common;
      differs = common < static_cast<int32_t>(span.size());
      at += static_cast<int32_t>(span.size());
      left -= static_cast<int32_t>(span.size());
    }
    if (differs) break;
  }
  same = std::min(same, length);
  cache->SetSource(std::move(source));
  return same;
}

void DocumentFormattingController::TakeOverRowsBeforeSplit(int32_t page_index,
                                                           const Paragraph& first_part,
                                                           const Paragraph& second_part) {
  // The rows kept before the restart page show the first part: they name it, as rows laid out
  // anew would. Bounded by the pages the paragraph began on or went on over before the change;
  // a page layout has left keeps only its columns' first and last rows.
  auto* first = const_cast<CustomParagraph*>(static_cast<const CustomParagraph*>(&first_part));
  const auto* second = static_cast<const CustomParagraph*>(&second_part);
  PageCollection& pages = page_controller_->Pages();
  const FormatterPosition start(first_part.FirstRunIndex(), 0, 0);
  for (int32_t index = page_index - 1; index >= 0; --index) {
    Page& page = *pages.GetItem(index);
    // The page goes on with the paragraph from the page before where its first row shows it
    // and begins after its start.
    bool goes_on = false;
    bool first_row = true;
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        RowCollection& rows = columns.GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          Row& row = *rows.GetItem(r);
          if (first_row)
            goes_on = row.Paragraph() == second && start < row.GetFirstFormatterPosition();
          first_row = false;
          if (row.Paragraph() == second) row.SetParagraph(first);
        }
      }
    }
    if (!goes_on) break;
  }
  // The second part keeps the boxes of the whole paragraph, to make again only those of the
  // text before it: its character pass finds no text before the split that it shares with the
  // text it begins with now. Left, a word that both parts begin with would keep its box, which
  // the rows of the first part kept above hold, and move it into the second part. (Where the
  // first part took the boxes of its own text, the second keeps only those of its text, and this
  // makes its first box again.)
  const auto* simple = dynamic_cast<const SimpleParagraph*>(&second_part);
  SimpleParagraphBoxCollection* cache = simple ? BoxCollectionOf(*simple) : nullptr;
  if (!cache) return;
  std::unique_ptr<ParagraphBoxSource> source = cache->TakeSource();
  if (source && !source->text.empty()) {
    const std::u16string begins = piece_table_.GetPlainText(second_part.LogPosition(), 1);
    const char16_t now = begins.empty() ? u'\0' : begins.front();
    source->text.front() = now == u'\uFFFF' ? u'\uFFFE' : u'\uFFFF';
  }
  cache->SetSource(std::move(source));
}

DocumentModelPosition DocumentFormattingController::RowStart(const FormatterPosition& first) const {
  // The row's own run and offset: as a log position, a row start at a run's start would go to
  // the end of the run before.
  DocumentModelPosition from = DocumentModelPosition::FromRunStart(&piece_table_, first.run_index);
  from.SetLogPosition(from.RunStartLogPosition() + first.offset);
  return from;
}

std::optional<DocumentModelPosition> DocumentFormattingController::TakeBackSettledPages() {
  if (page_controller_->SettledPageIndex() < 0) return std::nullopt;
  TablesController& tables = rows_controller_->GetTablesController();
  if (const Table* table = page_controller_->SettledTable()) {
    // A table going on over the page end carries its setup over: its grid and border positions,
    // and whether its rows stay on their pages. The kept pages were laid out with a grid the
    // change left (compared by its owner, as a freed grid's address may be taken again).
    const TableSetup* setup = tables.FindTableSetup(*table);
    const bool kept_grid =
        setup && setup->grid &&
        std::any_of(kept_table_grids_.begin(), kept_table_grids_.end(),
                    [&](const std::weak_ptr<const TableLayoutGrid>& grid) {
                      return !grid.owner_before(setup->grid) && !setup->grid.owner_before(grid);
                    });
    if (!kept_grid || setup->rows_stay_on_their_pages != 1) {
      page_controller_->DropKeptPages();
      return std::nullopt;
    }
    // The table is not finished in this pass, which would drop the breaks found for its pieces:
    // left, they would cut the pieces of its next layout where these were cut.
    tables.RemoveAllTableBreaks();
    // Its pieces on the pages laid out are fixed to their columns and completed as its end
    // would: a piece completed as layout left its page can have had a row separator moved since.
    if (tables.IsInsideTable()) {
      auto* state = dynamic_cast<TablesControllerTableState*>(&tables.GetState(1));
      if (state && state->CurrentTable() == table) {
        TableViewInfoManager& manager = state->GetTableViewInfoManager();
        manager.FixColumnOverflow();
        for (const Ref<TableViewInfo>& piece : manager.GetTableViewInfos()) piece->Complete();
      }
    }
  } else if (tables.IsInsideTable()) {
    // A table begun on the new page is laid out again from its start by an edit: not here.
    page_controller_->DropKeptPages();
    return std::nullopt;
  }
  page_controller_->TakeBackKeptPages();
  PageCollection& pages = page_controller_->Pages();
  if (pages.IsEmpty()) return std::nullopt;
  // A long table going on over the last pages is resumed at a row, not laid out from its start.
  if (std::optional<DocumentModelPosition> from = ResumeTableAtLastPages()) return from;
  // So is a long paragraph, at the last page's first row.
  if (std::optional<DocumentModelPosition> from = ResumeParagraphAtLastPage()) return from;
  // The last page is laid out again from its first paragraph, so that the controllers end the
  // story as a layout through every page would. A last page still empty (layout was stopped just
  // after beginning it) has no first paragraph: layout goes on from the last page with rows.
  int32_t last = pages.Count() - 1;
  while (last > 0 && pages.GetItem(last)->IsEmpty()) --last;
  const Page& last_page = *pages.GetItem(last);
  DocumentModelPosition from = DocumentModelPosition::FromParagraphStart(
      &piece_table_,
      last_page.IsEmpty() ? 0 : last_page.GetFirstPosition(piece_table_).ParagraphIndex());
  if (ensure_top_level_paragraph_) from = ensure_top_level_paragraph_(from);
  ResetFromCore(from, false);
  return from;
}

DocumentModelPosition DocumentFormattingController::EnsurePositionVisible(
    const DocumentModelPosition& pos) const {
  const int32_t paragraph_index = pos.ParagraphIndex();
  DocumentModelPosition result = EnsureParagraphVisible(EnsureRunVisible(pos));
  if (result.ParagraphIndex() == paragraph_index) return result;
  return ensure_top_level_paragraph_ ? ensure_top_level_paragraph_(result) : result;
}

bool DocumentFormattingController::PositionSectionBreakAfterParagraphBreak(
    const Paragraph& paragraph, int32_t run_index) const {
  return run_index > 0 && paragraph.Length() == 1 && IsSectionRun(piece_table_, run_index);
}

DocumentModelPosition DocumentFormattingController::EnsureRunVisible(
    const DocumentModelPosition& pos) const {
  const VisibleTextFilterBase& filter = VisibleTextFilter();
  if (filter.IsRunVisible(pos.RunIndex())) return pos;
  const auto& paragraphs = piece_table_.Paragraphs();
  int32_t run = pos.RunIndex();
  int32_t p = std::clamp(pos.ParagraphIndex(), 0, paragraphs.Count() - 1);
  const int32_t limit = CellStartLimit(*paragraphs[p]);
  const bool in_table = CellOf(*paragraphs[p]) != nullptr;
  // Each step moves one run back: bounded by the run index.
  for (;;) {
    if (filter.IsRunVisible(run) && !PositionSectionBreakAfterParagraphBreak(*paragraphs[p], run))
      break;
    if (run - 1 < 0) {
      run = -1;
      break;
    }
    if (run - 1 < paragraphs[p]->FirstRunIndex()) {
      if (p - 1 < 0) break;
      if (!in_table && paragraphs[p - 1]->IsInCell()) break;
      if (in_table && p - 1 < limit) break;
      --p;
    }
    --run;
  }
  DocumentModelPosition result = pos;
  result.SetRunIndex(run);
  result.SetParagraphIndex(p);
  return result;
}

DocumentModelPosition DocumentFormattingController::EnsureParagraphVisible(
    const DocumentModelPosition& pos) const {
  const auto& paragraphs = piece_table_.Paragraphs();
  int32_t i = std::clamp(pos.ParagraphIndex(), 0, paragraphs.Count() - 1);
  while (i > 0) {
    const Paragraph& paragraph = *paragraphs[i];
    if (IsSectionRun(piece_table_, paragraph.LastRunIndex())) {
      --i;
      continue;
    }
    const bool empty = paragraph.Length() <= 1;
    if (empty && i + 1 < paragraphs.Count() && paragraphs[i + 1]->Length() <= 1 &&
        IsSectionRun(piece_table_, paragraphs[i + 1]->FirstRunIndex())) {
      --i;
      continue;
    }
    break;
  }
  const int32_t limit = CellStartLimit(*paragraphs[i]);
  const bool in_table = CellOf(*paragraphs[i]) != nullptr;
  while (i > limit) {
    if (VisibleTextFilter().IsRunVisible(paragraphs[i - 1]->LastRunIndex())) break;
    if (!in_table && paragraphs[i - 1]->IsInCell()) break;
    --i;
  }
  return DocumentModelPosition::FromParagraphStart(&piece_table_, i);
}

FormatterPosition DocumentFormattingController::CreateFormatterPosition(
    const DocumentModelPosition& from, bool round_to_paragraph_boundary) const {
  if (round_to_paragraph_boundary) {
    const auto& paragraphs = piece_table_.Paragraphs();
    const int32_t index = std::clamp(from.ParagraphIndex(), 0, paragraphs.Count() - 1);
    return FormatterPosition(paragraphs[index]->FirstRunIndex(), 0, 0);
  }
  return FormatterPosition(from.RunIndex(), from.GetRunOffset(), 0);
}

ClearInvalidatedContentResult DocumentFormattingController::ClearInvalidatedContent(
    const DocumentModelPosition& from, bool round_to_paragraph_boundary,
    bool keep_floating_objects) {
  const FormatterPosition pos = CreateFormatterPosition(from, round_to_paragraph_boundary);
  const bool empty_current_row =
      !rows_controller_->CurrentRow() || rows_controller_->CurrentRow()->Boxes().IsEmpty();
  const ClearInvalidatedContentResult result = page_controller_->ClearInvalidatedContent(
      pos, from.ParagraphIndex(), keep_floating_objects, empty_current_row);
  if (result == ClearInvalidatedContentResult::NoRestart) return result;
  page_area_controller_->ClearInvalidatedContent(pos);
  column_controller_->ClearInvalidatedContent(pos);
  if (Column* column = page_controller_->Pages().IsEmpty()
                           ? nullptr
                           : page_controller_->Pages().Last()->GetLastColumn())
    rows_controller_->ClearInvalidatedContent(*column, pos, from.ParagraphIndex());
  return result;
}

ClearInvalidatedContentResult
DocumentFormattingController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    const DocumentModelPosition& from, bool round_to_paragraph_boundary,
    bool keep_floating_objects) {
  const FormatterPosition pos = CreateFormatterPosition(from, round_to_paragraph_boundary);
  const bool empty_current_row =
      !rows_controller_->CurrentRow() || rows_controller_->CurrentRow()->Boxes().IsEmpty();
  bool leave_table = false;
  const ClearInvalidatedContentResult result =
      page_controller_->ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
          pos, from.ParagraphIndex(), keep_floating_objects,
          rows_controller_->GetTablesController(), empty_current_row, leave_table);
  if (result == ClearInvalidatedContentResult::NoRestart) return result;
  Column* column = page_controller_->Pages().IsEmpty()
                       ? nullptr
                       : page_controller_->Pages().Last()->GetLastColumn();
  if (result == ClearInvalidatedContentResult::ClearOnlyTableCellRows) {
    if (column)
      rows_controller_->ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
          *column, pos, from.ParagraphIndex());
    return ClearInvalidatedContentResult::Restart;
  }
  if (leave_table && column) rows_controller_->SetCurrentColumn(&column->TopLevelColumn());
  page_area_controller_->ClearInvalidatedContent(pos);
  column_controller_->ClearInvalidatedContent(pos);
  column = page_controller_->Pages().IsEmpty() ? nullptr
                                               : page_controller_->Pages().Last()->GetLastColumn();
  if (column) rows_controller_->ClearInvalidatedContent(*column, pos, from.ParagraphIndex());
  return result;
}

DocumentModelPosition DocumentFormattingController::CleanupEmptyBoxes(
    const DocumentModelPosition& from) {
  PageCollection& pages = page_controller_->Pages();
  if (pages.IsEmpty()) return DocumentModelPosition::FromParagraphStart(&piece_table_, 0);
  Page& page = *pages.Last();
  page.ClearInvalidatedContent(from.RunIndex(), &piece_table_);
  if (!page.Areas().IsEmpty()) {
    PageArea& area = *page.Areas().Last();
    ColumnCollection& columns = area.Columns();
    if (!columns.IsEmpty() && columns.Last()->Rows().IsEmpty()) {
      const Ref<Box> column = columns.Extract(columns.Count() - 1);
      column_controller_->CleanupEmptyBoxes(static_cast<Column*>(column.Get()));
    }
    if (!columns.IsEmpty()) return from;
    page.Areas().Delete(page.Areas().Count() - 1);
  }
  if (!page.Areas().IsEmpty()) return from;
  pages.Delete(pages.Count() - 1);
  if (pages.IsEmpty()) return DocumentModelPosition::FromParagraphStart(&piece_table_, 0);
  return pages.Last()->GetLastPosition(piece_table_);
}

DocumentModelPosition DocumentFormattingController::CleanupEmptyBoxesForCurrentPage(
    const DocumentModelPosition& from) {
  if (!page_controller_->Pages().IsEmpty())
    page_controller_->Pages().Last()->ClearFloatingObjects();
  return from;
}

void DocumentFormattingController::ResetFromTheStartOfRowAtCurrentPage(
    const DocumentModelPosition& from, bool keep_floating_objects, bool force_restart) {
  const ClearInvalidatedContentResult result =
      ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(from, false, keep_floating_objects);
  if (result == ClearInvalidatedContentResult::NoRestart && !force_restart) return;
  DocumentModelPosition pos = CleanupEmptyBoxesForCurrentPage(from);
  if (!page_controller_->Pages().IsEmpty()) {
    Page& page = *page_controller_->Pages().Last();
    page.SetPrimaryFormattingComplete(false);
    page.SetSecondaryFormattingComplete(false);
    page.SetCheckSpellingComplete(false);
    const DocumentModelPosition first = page.GetFirstPosition(piece_table_);
    if (!(pos.LogPosition() < first.LogPosition())) pos = first;
  }
  document_layout_.GetCounters().ResetFrom(pos.LogPosition());
  RestartFormattingFromTheStartOfRowAtCurrentPage(result, pos);
}

void DocumentFormattingController::RestartFormattingFromTheStartOfRowAtCurrentPage(
    ClearInvalidatedContentResult result, const DocumentModelPosition& /*from*/) {
  Page* page = page_controller_->Pages().IsEmpty() ? nullptr : page_controller_->Pages().Last();
  Column* column = page ? page->GetLastColumn() : nullptr;
  if (result == ClearInvalidatedContentResult::RestartFromTheStartOfSection)
    page_controller_->RestartFormattingFromTheStartOfSection();
  else
    page_controller_->RestartFormattingFromTheStartOfRowAtCurrentPage();
  page_area_controller_->RestartFormattingFromTheStartOfRowAtCurrentPage();
  column_controller_->RestartFormattingFromTheStartOfRowAtCurrentPage();
  rows_controller_->RestartFormattingFromTheStartOfRowAtCurrentPage(
      *page_controller_->CurrentSection(), column);
}

void DocumentFormattingController::RestartFormattingFromTheStartOfSection() {
  RestartFormatting(true);
}

void DocumentFormattingController::RestartFormattingFromTheMiddleOfSection() {
  RestartFormatting(false);
}

void DocumentFormattingController::RestartFormatting(bool from_the_start_of_section) {
  PageCollection& pages = page_controller_->Pages();
  Page& page = *pages.Last();
  PageArea* area = page.Areas().Last();
  Column* column = area ? area->Columns().Last() : nullptr;
  const int32_t area_index = page.Areas().Count() - 1;
  const int32_t column_index = area ? area->Columns().IndexOf(column) : -1;
  if (from_the_start_of_section) {
    page_controller_->RestartFormattingFromTheStartOfSection();
  } else {
    // The section of the restart, not the one layout had reached: that one may have other
    // columns and page settings.
    const SectionCollection& sections =
        AsSectionCollection(document_layout_.DocumentModel()->Sections());
    const int32_t index = page_controller_->CurrentSectionIndex();
    Section* section = index >= 0 && index < sections.Count() ? sections.GetItem(index)
                                                              : page_controller_->CurrentSection();
    page_controller_->RestartFormattingFromTheMiddleOfSection(*section);
  }
  Section& section = *page_controller_->CurrentSection();
  if (from_the_start_of_section) {
    page_area_controller_->RestartFormattingFromTheStartOfSection(section, area_index);
    column_controller_->RestartFormattingFromTheStartOfSection(section, column_index);
  } else {
    page_area_controller_->RestartFormattingFromTheMiddleOfSection(section, area_index);
    column_controller_->RestartFormattingFromTheMiddleOfSection(section, column_index);
  }
  // From a section's start, the last column left belongs to the section before: it keeps its
  // own bounds (the new section's columns begin on a page or area of their own).
  const RectList& bounds = column_controller_->ColumnsBounds();
  if (!from_the_start_of_section && column && column_index >= 0 &&
      column_index < static_cast<int32_t>(bounds.size())) {
    Rect column_bounds = bounds[static_cast<size_t>(column_index)];
    column->SetBounds(column_bounds);
  }
  if (from_the_start_of_section)
    rows_controller_->RestartFormattingFromTheStartOfSection(section, column);
  else
    rows_controller_->RestartFormattingFromTheMiddleOfSection(section, column);
}

void DocumentFormattingController::BeginNextSectionFormatting(int32_t section_index) {
  page_controller_->BeginNextSectionFormatting(section_index);
  Section& section = *page_controller_->CurrentSection();
  page_area_controller_->BeginSectionFormatting(section,
                                                column_controller_->TopLevelColumnsCount());
  column_controller_->BeginSectionFormatting(section);
  rows_controller_->BeginSectionFormatting(section);
}

void DocumentFormattingController::OnPageFormattingComplete(Page& page) {
  page_controller_->FinalizePagePrimaryFormatting(page, false);
  rows_controller_->OnPageFormattingComplete(*page_controller_->CurrentSection(), page);
  OnPageLineNumberingComplete(*rows_controller_, *page_controller_->CurrentSection(), page);
  page.SetPrimaryFormattingComplete(true);
  const int64_t count = int64_t{page_controller_->PageCount()} + page.NumSkippedPages();
  const auto n = static_cast<int32_t>(
      std::clamp<int64_t>(std::max<int64_t>(StoredPageCount(), count), 0, INT32_MAX));
  if (n != StoredPageCount()) SetPageCount(n, false);
  RaisePageFormattingComplete(page, false);
}

void DocumentFormattingController::NotifyDocumentFormattingComplete() {
  PageCollection& pages = page_controller_->Pages();
  if (pages.IsEmpty()) return;
  page_controller_->FinalizePagePrimaryFormatting(*pages.Last(), true);
  // Notes the last page could not hold go on to pages of their own; each page before the last
  // is completed as the next one begins.
  while (page_controller_->AddPageForNotesLeft()) {
  }
  Page& page = *pages.Last();
  rows_controller_->OnPageFormattingComplete(*page_controller_->CurrentSection(), page);
  OnPageLineNumberingComplete(*rows_controller_, *page_controller_->CurrentSection(), page);
  page.SetPrimaryFormattingComplete(true);
  page_controller_->FreeOwedReleasedPages();
  const auto n = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{page_controller_->PageCount()} + page.NumSkippedPages(), 0, INT32_MAX));
  // The count may stay while a section's pages change: those are counted again either way.
  if (n != StoredPageCount()) {
    SetPageCount(n, true);
  } else {
    UpdatePageCounts(n);
  }
  RaisePageFormattingComplete(page, true);
}

void DocumentFormattingController::SetPageCount(int32_t page_count,
                                                bool primary_formatting_finished) {
  stored_page_count_.store(page_count, std::memory_order_release);
  if (ContentTypeBase* content = piece_table_.ContentType()) content->SetPageCount(page_count);
  if (!primary_formatting_finished && page_count_since_last_reset_secondary_formatting_ < 100) {
    ++page_count_since_last_reset_secondary_formatting_;
    return;
  }
  page_count_since_last_reset_secondary_formatting_ = 0;
  UpdatePageCounts(page_count);
}

void DocumentFormattingController::UpdatePageCounts(int32_t page_count) {
  PageCollection& pages = page_controller_->Pages();
  const std::vector<int32_t> section_counts = DocumentPageController::CountSectionPages(pages);
  for (int32_t i = 0; i < pages.Count(); ++i) {
    Page& page = *pages.GetItem(i);
    const int32_t section_count = section_counts[static_cast<size_t>(i)];
    if (page.NumPages() == page_count && page.NumSectionPages() == section_count) continue;
    page.SetNumPages(page_count);
    page.SetNumSectionPages(section_count);
    if (page.SecondaryFormattingComplete()) {
      page.SetSecondaryFormattingComplete(false);
      page.SetCheckSpellingComplete(false);
      RaiseResetSecondaryFormattingForPage(page, i);
    }
  }
}

void DocumentFormattingController::RaisePageCountChanged() { on_page_count_changed_.Invoke(this); }

void DocumentFormattingController::RaisePageFormattingStarted(Page& page) {
  if (on_page_formatting_started_.IsEmpty()) return;
  on_page_formatting_started_.Invoke(this, PageFormattingCompleteEventArgs{&page, false});
}

void DocumentFormattingController::RaisePageFormattingComplete(Page& page,
                                                               bool document_formatting_complete) {
  if (on_page_formatting_complete_.IsEmpty()) return;
  on_page_formatting_complete_.Invoke(
      this, PageFormattingCompleteEventArgs{&page, document_formatting_complete});
}

void DocumentFormattingController::RaiseResetSecondaryFormattingForPage(Page& page,
                                                                        int32_t page_index) {
  if (on_reset_secondary_formatting_for_page_.IsEmpty()) return;
  on_reset_secondary_formatting_for_page_.Invoke(
      this, ResetSecondaryFormattingForPageArgs{&page, page_index});
}

}  // namespace qw
