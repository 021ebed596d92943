/*
 * Turns one Export() call into a depth-first pass over the document, calling virtual hooks along
 * the way. Export() runs ExportDocument inside PerformExportPieceTable, which makes a story
 * current: it sets piece_table_, gives the story fresh list counters and pushes its boundary
 * iterator. Headers and footers re-enter PerformExportPieceTable, so that state nests and must be
 * restored in step. Within a story, ExportParagraphs hands shown paragraphs either to a table
 * export or to their runs, and a run calls back into Export(run). The field level, note numbers
 * and progress count are shared by all stories.
 */
#include "model/export/document_model_exporter.h"

#include <algorithm>
#include <utility>

#include "base/messages.h"
#include "model/core/history_rollback.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/marks/bookmark.h"
#include "model/marks/bookmark_boundary_iterator.h"
#include "model/numbering/numbering_counters.h"
#include "model/story/inline_picture_run.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_grid.h"

namespace qw {

namespace {

// Colours a cell or table that has none of its own reports as.
constexpr AlphaColor kEmptyColor = 0;
constexpr AlphaColor kTransparentColor = 0x00FFFFFF;

// Hands each boundary's bookmark or permission to the exporter hook for its end.
class BoundaryExporter : public IDocumentIntervalVisitor {
 public:
  BoundaryExporter(IDocumentModelExporter& exporter, BookmarkBoundaryOrder order)
      : exporter_(exporter), order_(order) {}
  void Visit(Bookmark& bookmark) override {
    if (order_ == BookmarkBoundaryOrder::Start)
      exporter_.ExportBookmarkStart(bookmark);
    else
      exporter_.ExportBookmarkEnd(bookmark);
  }
  void Visit(RangePermission& permission) override {
    if (order_ == BookmarkBoundaryOrder::Start)
      exporter_.ExportRangePermissionStart(permission);
    else
      exporter_.ExportRangePermissionEnd(permission);
  }

 private:
  IDocumentModelExporter& exporter_;
  BookmarkBoundaryOrder order_;
};

// The boundary's order settles start or end, and the interval's own Visit picks the bookmark or
// permission overload, so the two choices together select one of four hooks.
void ExportBoundary(IDocumentModelExporter& exporter, VisitableDocumentIntervalBoundary& boundary) {
  BoundaryExporter visitor(exporter, boundary.Order());
  boundary.VisitableInterval()->Visit(visitor);
}

// Null for a story without tables; callers then treat its paragraphs as plain ones.
const TableCellsManager* CellsManagerOf(const PieceTable& piece_table) {
  const StoryTables* tables = FindStoryTables(piece_table);
  return tables ? &tables->TableCellsManager() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Table* TableExportInfo::GetParentTable(qw::Table& table, int32_t nested_level) {
  // Asked for level 0 from a table at level 2, the loop steps to the level 1 parent, then to the
  // level 0 table, and stops there.
  qw::Table* current = &table;
  // Each step lowers the level by one, so the walk ends even on a chain read from a file.
  while (current && current->NestedLevel() > nested_level) {
    const TableCell* parent = current->ParentCell();
    qw::Table* next = parent ? parent->Table() : nullptr;
    if (next && next->NestedLevel() >= current->NestedLevel()) return nullptr;
    current = next;
  }
  // The loop may stop below the wanted level, so equality is tested again: a level 1 table asked
  // for level 2 never enters the loop, and a chain that jumps from level 3 to level 0 passes over
  // level 1. Both give null.
  return current && current->NestedLevel() == nested_level ? current : nullptr;
}

// ---------------------------------------------------------------------------------------------

PieceTableNumberingListCountersManager::PieceTableNumberingListCountersManager() = default;
// Defined here, where NumberingListCountersCalculator is a complete type; the header only declares
// it, and the map's unique_ptr values need the full type to be destroyed.
PieceTableNumberingListCountersManager::~PieceTableNumberingListCountersManager() = default;

// Replaces a map that is already there, so a second call drops the counts and starts over.
void PieceTableNumberingListCountersManager::BeginCalculateCounters() { calculators_.emplace(); }

std::vector<int32_t> PieceTableNumberingListCountersManager::CalculateNextCounters(
    const Paragraph& paragraph) {
  const AbstractNumberingList* list = paragraph.GetAbstractNumberingList();
  if (!list) return {};
  // A calculator is made and begun at the first paragraph of its abstract list, so lists whose
  // paragraphs alternate keep separate counts. Each call asks for the next counters, so the result
  // depends on the order of the calls.
  if (!calculators_) BeginCalculateCounters();
  std::unique_ptr<NumberingListCountersCalculator>& calculator = (*calculators_)[list];
  if (!calculator) {
    calculator = std::make_unique<NumberingListCountersCalculator>(*list);
    calculator->BeginCalculateCounters();
  }
  return calculator->CalculateNextCounters(paragraph);
}

// Does nothing without a begun count, so it may be called twice. After the reset, the next
// CalculateNextCounters begins again with an empty map.
void PieceTableNumberingListCountersManager::EndCalculateCounters() {
  if (!calculators_) return;
  for (auto& [list, calculator] : *calculators_) calculator->EndCalculateCounters();
  calculators_.reset();
}

// ---------------------------------------------------------------------------------------------

DocumentModelExporter::DocumentModelExporter(qw::DocumentModel* document_model,
                                             std::shared_ptr<IExporterOptions> options)
    : CustomDocumentModelExporter(document_model, std::move(options)),
      piece_table_(document_model->MainPieceTable()) {}

// Defined here because destroying the iterator stack needs the full type of the boundary
// iterators, which the header only declares.
DocumentModelExporter::~DocumentModelExporter() = default;

qw::DocumentModel& DocumentModelExporter::DocumentModel() const {
  // Only a full document model is handed to the walk's constructor.
  return AsDocumentModel(CustomDocumentModelExporter::DocumentModel());
}

void DocumentModelExporter::Export() {
  // The total is counted before the walk and includes headers, footers and hidden sections, the
  // same things AdvanceProgress is later fed with.
  Progress().Begin(Str(StringId::RichEditMsg_Saving), 0, GetTotalParagraphCount(), 0);
  try {
    PerformExportPieceTable(*DocumentModel().MainPieceTable(), [this] { ExportDocument(); });
  } catch (...) {
    // Begin must be matched by End on the failing path too, before the error goes on to the
    // caller.
    Progress().End();
    throw;
  }
  Progress().End();
}

void DocumentModelExporter::PerformExportPieceTable(qw::PieceTable& piece_table,
                                                    const std::function<void()>& action) {
  // The outer story's state is held in locals, so calls can nest to any depth, each restoring what
  // it found.
  qw::PieceTable* outer_piece_table = piece_table_;
  std::unique_ptr<PieceTableNumberingListCountersManager> outer_counters =
      std::move(piece_table_numbering_list_counters_);
  // The first walk finds no manager to save; an empty one takes its place so that the member is
  // not null once the walk is over.
  if (!outer_counters) outer_counters = std::make_unique<PieceTableNumberingListCountersManager>();
  // The story must be current before the push below, since the boundary iterator is built from
  // *piece_table_.
  piece_table_ = &piece_table;
  piece_table_numbering_list_counters_ = std::make_unique<PieceTableNumberingListCountersManager>();
  piece_table_numbering_list_counters_->BeginCalculateCounters();
  auto restore = [&] {
    piece_table_numbering_list_counters_->EndCalculateCounters();
    piece_table_ = outer_piece_table ? outer_piece_table : DocumentModel().MainPieceTable();
    piece_table_numbering_list_counters_ = std::move(outer_counters);
  };
  // The two try blocks differ in what they undo. If the push itself throws, nothing was added to
  // the stack and only restore() runs; if the action throws, the iterator is popped first and then
  // restore() runs.
  try {
    PushVisitableDocumentIntervalBoundaryIterator();
    try {
      if (HasVisitableDocumentIntervals())
        RunWithBoundaries(action);
      else
        action();
    } catch (...) {
      PopVisitableDocumentIntervalBoundaryIterator();
      throw;
    }
    PopVisitableDocumentIntervalBoundaryIterator();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void DocumentModelExporter::RunWithBoundaries(const std::function<void()>& action) {
  qw::DocumentModel& model = DocumentModel();
  {
    // The order of these three matters: the rollback point is taken inside the transaction, and
    // destruction runs in reverse, so the transaction closes before the update scope does.
    DocumentModelUpdateScope update(model);
    HistoryTransaction transaction(&model.History());
    HistoryRollbackPoint rollback(model.History());
    // The splits exist only for the walk: they are taken back when it ends, and also when the
    // writer fails, so a failed save leaves the document as it was.
    const bool keep_splits = model.ModelForExport();
    // Splitting is inside the try so that splits made before a failure are taken back as well. A
    // model that answers true to ModelForExport() keeps its splits on both paths.
    try {
      SplitRunsAtBoundaries();
      action();
      // Stories walked within the action have popped their own iterators, so the top one is this
      // story's again. Boundaries the walk did not report, such as those in skipped paragraphs,
      // are reported now, before the rollback joins the runs again.
      VisitableDocumentIntervalBoundaryIterator& iterator = *CurrentIterator();
      for (; !iterator.IsDone(); iterator.MoveNext()) ExportBoundary(*this, iterator.Current());
    } catch (...) {
      if (!keep_splits) rollback.Rollback();
      throw;
    }
    if (!keep_splits) rollback.Rollback();
  }
}

void DocumentModelExporter::SplitRunsAtBoundaries() {
  VisitableDocumentIntervalBoundaryIterator& iterator = *CurrentIterator();
  const int32_t end = piece_table_->DocumentEndLogPosition();
  // Goes through the list without moving the iterator, which the walk still needs at its first
  // boundary. A boundary at offset 4 of a 10 character run splits it into 4 and 6, and so comes to
  // lie between two runs, where ExportIntervalBoundaries can match it.
  for (const auto& boundary : iterator.Boundaries()) {
    const DocumentModelPosition& position = boundary->Position();
    const int32_t offset = position.GetRunOffset();
    // Offset 0 is already in front of a run, and a position past the story's end is left alone.
    if (offset == 0 || position.LogPosition() > end) continue;
    // A boundary at a run's end (a bookmark closing a text box's last words, where the position
    // is not moved on to the paragraph mark) already lies between two runs.
    const TextRunBase* run = piece_table_->Run(position.RunIndex());
    if (!run || offset >= run->Length()) continue;
    piece_table_->SplitTextRun(position.ParagraphIndex(), position.RunIndex(), offset);
  }
}

PieceTableNumberingListCountersManager&
DocumentModelExporter::GetPieceTableNumberingListCounters() {
  // Made on demand, so a hook may also ask for the counters before any walk has begun.
  if (!piece_table_numbering_list_counters_)
    piece_table_numbering_list_counters_ =
        std::make_unique<PieceTableNumberingListCountersManager>();
  return *piece_table_numbering_list_counters_;
}

AlphaColor DocumentModelExporter::GetCurrentTableBackgroundColor() const {
  return table_background_color_stack_.empty() ? kEmptyColor : table_background_color_stack_.back();
}

void DocumentModelExporter::PushTableBackgroundColor(AlphaColor color) {
  // A cell without a colour takes that of whatever encloses it: in a red table, an empty cell
  // colour pushes red again. Something is pushed in either case, so each push can be matched by
  // one pop.
  if (color == kEmptyColor || color == kTransparentColor) color = GetCurrentTableBackgroundColor();
  table_background_color_stack_.push_back(color);
}

// Needs a matching push: pop_back on an empty vector is undefined, and a pop left out would keep a
// closed table's colour in force.
void DocumentModelExporter::PopTableBackgroundColor() { table_background_color_stack_.pop_back(); }

// The field level is above 0 between a field's code start and code end, so the code is left out
// and the result after it is shown. For a field nested in another's code the level goes 1, 2, then
// back to 1 at the inner code end, so the inner result stays out too. Exporting hidden text
// bypasses both tests and lets field codes through.
bool DocumentModelExporter::ShouldExportRun(const TextRunBase& run) const {
  if (ShouldExportHiddenText()) return true;
  return field_level_ < 1 && !run.Hidden();
}

bool DocumentModelExporter::ShouldExportSection(const Section& section) const {
  return ShouldExportHiddenText() || !section.IsHidden();
}

bool DocumentModelExporter::ShouldExportParagraph(const Paragraph& paragraph) const {
  return ShouldExportHiddenText() || !paragraph.IsHidden();
}

// A hook of its own, so that a writer can choose pictures by another rule without changing the one
// for the other runs.
bool DocumentModelExporter::ShouldExportInlinePicture(const InlinePictureRun& run) const {
  return ShouldExportRun(run);
}

// Each kind has one handler. Field marks are reported whatever is hidden, so that the field
// level stays balanced; every other run is exported only when it is shown. Line numbers are the
// layout's and are never written.
void DocumentModelExporter::Export(const TextRunBase& run) {
  // The casts are unchecked, so Kind() must agree with the run's real class.
  switch (run.Kind()) {
    case RunKind::FieldCodeStart:
      ExportFieldCodeStartRun(static_cast<const FieldCodeStartRun&>(run));
      return;
    case RunKind::FieldCodeEnd:
      ExportFieldCodeEndRun(static_cast<const FieldCodeEndRun&>(run));
      return;
    case RunKind::FieldResultEnd:
      ExportFieldResultEndRun(static_cast<const FieldResultEndRun&>(run));
      return;
    // A note that is not shown never reaches its hook, so the default hook does not count it and
    // the next shown note takes the number.
    case RunKind::FootNote:
      if (ShouldExportRun(run)) ExportFootNoteRun(static_cast<const FootNoteRun&>(run));
      return;
    case RunKind::EndNote:
      if (ShouldExportRun(run)) ExportEndNoteRun(static_cast<const EndNoteRun&>(run));
      return;
    // These four kinds share one hook; a writer that treats one of them differently has to test
    // Kind() there.
    case RunKind::Text:
    case RunKind::Separator:
    case RunKind::FieldSymbol:
    case RunKind::LayoutDependentText:
      if (ShouldExportRun(run)) ExportTextRun(static_cast<const TextRun&>(run));
      return;
    case RunKind::Section:
      if (ShouldExportRun(run)) ExportSectionRun(static_cast<const SectionRun&>(run));
      return;
    case RunKind::Paragraph:
      if (ShouldExportRun(run)) ExportParagraphRun(static_cast<const ParagraphRun&>(run));
      return;
    case RunKind::FloatingObjectAnchor:
      if (ShouldExportRun(run))
        ExportFloatingObjectAnchorRun(static_cast<const FloatingObjectAnchorRun&>(run));
      return;
    case RunKind::InlinePicture: {
      const auto& picture = static_cast<const InlinePictureRun&>(run);
      if (ShouldExportInlinePicture(picture)) ExportInlinePictureRun(picture);
      return;
    }
    case RunKind::InlineCustomObject:
      if (ShouldExportRun(run)) ExportInlineObjectRun(static_cast<const InlineObjectRun&>(run));
      return;
    case RunKind::LineNumber:
      return;
  }
}

void DocumentModelExporter::ExportDocument() {
  SectionCollection& sections = DocumentModel().Sections();
  // A hidden section is passed over with its headers and footers, but its paragraphs still count
  // as progress, because the total includes them.
  for (int32_t i = 0; i < sections.Count(); ++i) {
    Section& section = *sections.GetItem(i);
    if (ShouldExportSection(section))
      ExportSection(section);
    else
      AdvanceProgress(GetSectionParagraphCount(section));
  }
  // Paragraph walks report only boundaries in front of a run, so those behind the story's last run
  // are asked for here. With 5 runs this is run 4, offset 1, just past a closing mark of length 1.
  ExportIntervalBoundaries(piece_table_->Runs().Count() - 1, 1);
}

void DocumentModelExporter::AdvanceProgress(int32_t paragraphs) {
  // The sum is made in 64 bits and clamped, so a huge count stops at the int32 limit instead of
  // overflowing.
  exported_paragraph_count_ = ClampToInt32(int64_t{exported_paragraph_count_} + paragraphs);
  Progress().SetProgress(exported_paragraph_count_);
}

void DocumentModelExporter::ExportSection(Section& section) {
  // Set before anything of the section is exported, since the note records take their number
  // format from the current section.
  current_section_ = &section;
  ExportSectionHeadersFooters(section);
  ExportParagraphs(section.FirstParagraphIndex(), section.LastParagraphIndex());
}

void DocumentModelExporter::ExportSectionHeadersFooters(Section& section) {
  ExportSectionHeadersFootersCore(section);
}

void DocumentModelExporter::ExportSectionHeadersFootersCore(Section& section) {
  using Type = RichEditHeaderFooterType;
  const SectionHeaders& headers = section.Headers();
  const SectionFooters& footers = section.Footers();
  // A null story means there is nothing to walk for that slot. The linked flag is only passed on:
  // writers can use it to leave out a story shared with the previous section, while the base hooks
  // ignore it.
  if (SectionHeader* header = section.InnerFirstPageHeader())
    ExportFirstPageHeader(*header, headers.IsLinkedToPrevious(Type::First));
  if (SectionHeader* header = section.InnerOddPageHeader())
    ExportOddPageHeader(*header, headers.IsLinkedToPrevious(Type::Odd));
  if (SectionHeader* header = section.InnerEvenPageHeader())
    ExportEvenPageHeader(*header, headers.IsLinkedToPrevious(Type::Even));
  if (SectionFooter* footer = section.InnerFirstPageFooter())
    ExportFirstPageFooter(*footer, footers.IsLinkedToPrevious(Type::First));
  if (SectionFooter* footer = section.InnerOddPageFooter())
    ExportOddPageFooter(*footer, footers.IsLinkedToPrevious(Type::Odd));
  if (SectionFooter* footer = section.InnerEvenPageFooter())
    ExportEvenPageFooter(*footer, footers.IsLinkedToPrevious(Type::Even));
}

// The six hooks differ only in name and story type. Each walks its story through
// PerformExportPieceTable, so the header gets its own list numbers and boundaries, and the body's
// come back afterwards.
#define QW_EXPORT_HEADER_FOOTER(Name, Type)                         \
  void DocumentModelExporter::Name(Type& story, bool) {             \
    PerformExportPieceTable(qw::DocumentModel::PieceTableOf(story), \
                            [this] { ExportPieceTableContent(); }); \
  }
QW_EXPORT_HEADER_FOOTER(ExportFirstPageHeader, SectionHeader)
QW_EXPORT_HEADER_FOOTER(ExportOddPageHeader, SectionHeader)
QW_EXPORT_HEADER_FOOTER(ExportEvenPageHeader, SectionHeader)
QW_EXPORT_HEADER_FOOTER(ExportFirstPageFooter, SectionFooter)
QW_EXPORT_HEADER_FOOTER(ExportOddPageFooter, SectionFooter)
QW_EXPORT_HEADER_FOOTER(ExportEvenPageFooter, SectionFooter)
#undef QW_EXPORT_HEADER_FOOTER

void DocumentModelExporter::ExportPieceTableContent() {
  // A story without paragraphs gives the range 0 to -1, for which ExportParagraphs does nothing.
  ExportParagraphs(0, piece_table_->Paragraphs().Count() - 1);
  ExportIntervalBoundaries(piece_table_->Runs().Count() - 1, 1);
}

// Both ends are included. If paragraph 3 opens a table that ends at 7, the next step starts at 8;
// if the table claimed to end at 2, max() would keep 3 and the walk would go on at 4.
void DocumentModelExporter::ExportParagraphs(int32_t from, int32_t to) {
  // Each step covers at least one paragraph, whatever a table's range says.
  for (int32_t p = from; p <= to;) p = std::max(ExportParagraphOrTable(p), p) + 1;
}

int32_t DocumentModelExporter::ExportParagraphOrTable(int32_t index) {
  // Counted before the hidden test, so a skipped paragraph still moves the progress on.
  AdvanceProgress(1);
  const Paragraph& paragraph = *piece_table_->Paragraphs().GetItem(index);
  if (!ShouldExportParagraph(paragraph)) return index;
  const TableCellsManager* cells = CellsManagerOf(*piece_table_);
  // With IgnoreTableStructure() the lookup is left out, and the text of cells is exported as
  // ordinary paragraphs.
  TableCell* cell = cells && !IgnoreTableStructure() ? cells->GetCell(index) : nullptr;
  if (cell) {
    // A story is walked from its top tables: a nested cell's outermost table goes whole.
    if (qw::Table* root = TableExportInfo::GetParentTable(*cell->Table(), 0))
      return ExportTable(TableExportInfo(*root));
  }
  // Also reached for a cell whose chain of parents does not lead to a level 0 table: its text is
  // then exported as a plain paragraph instead of being lost.
  return ExportParagraph(paragraph);
}

int32_t DocumentModelExporter::ExportParagraph(const Paragraph& paragraph) {
  ExportParagraphRuns(paragraph);
  return paragraph.Index();
}

void DocumentModelExporter::ExportParagraphRuns(const Paragraph& paragraph) {
  for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
    // Boundaries go out before the run they precede, so a bookmark that starts at a run opens
    // ahead of its text. This relies on SplitRunsAtBoundaries having moved them to run starts.
    ExportIntervalBoundaries(r, 0);
    ExportRun(r);
  }
}

void DocumentModelExporter::ExportRun(int32_t run_index) {
  // The run calls back into Export(const TextRunBase&), which selects the hook by kind.
  piece_table_->Runs().GetItem(run_index)->Export(*this);
}

int32_t DocumentModelExporter::ExportTable(const TableExportInfo& table_info) {
  qw::Table& table = table_info.Table();
  // Pushed before the rows so that cells without a colour find the table's; the catch keeps the
  // stack balanced when a hook throws.
  PushTableBackgroundColor(table.BackgroundColor());
  try {
    table.ForEachRow([&](TableRow& row) { ExportTableRow(row, table_info); });
  } catch (...) {
    PopTableBackgroundColor();
    throw;
  }
  PopTableBackgroundColor();
  // Lets the caller continue behind the table, whose paragraphs, nested tables included, have been
  // covered.
  return table.EndParagraphIndex();
}

void DocumentModelExporter::ExportTableRow(const TableRow& row, const TableExportInfo& table_info) {
  row.ForEachCell([&](TableCell& cell) { ExportTableCell(cell, table_info); });
}

void DocumentModelExporter::ExportTableCell(const TableCell& cell,
                                            const TableExportInfo& table_info) {
  PushTableBackgroundColor(cell.BackgroundColor());
  try {
    const TableCellsManager* cells = CellsManagerOf(*piece_table_);
    // Cells of this table lie at this level, so a paragraph whose cell belongs to a deeper table
    // is part of a nested one.
    const int32_t level = table_info.Table().NestedLevel();
    const int32_t last = cell.EndParagraphIndex();
    bool after_nested_table = false;
    for (int32_t i = cell.StartParagraphIndex(); i <= last; ++i) {
      TableCell* inner = cells ? cells->GetCell(i) : nullptr;
      // The paragraph may lie several levels down. Asking for level + 1 finds the table directly
      // inside this cell, and the export of that table reaches the deeper ones in turn.
      qw::Table* nested = inner && inner->Table()->NestedLevel() > level
                              ? TableExportInfo::GetParentTable(*inner->Table(), level + 1)
                              : nullptr;
      if (nested) {
        // Moves to the nested table's last paragraph, and the loop's increment goes past it. For a
        // cell of paragraphs 4 to 8 with a nested table in 5 to 7, i becomes 7 and paragraph 8 is
        // next. max() keeps a wrong range from moving the loop backwards.
        i = std::max(ExportTable(TableExportInfo(*nested)), i);
        after_nested_table = true;
        continue;
      }
      const Paragraph& paragraph = *piece_table_->Paragraphs().GetItem(i);
      // Only a cell's last paragraph can be skipped, and only when it directly follows a nested
      // table and has length 1, no more than its mark. In the example above that is paragraph 8,
      // if it is empty and the writer asks for the skip.
      const bool skip = i == last && paragraph.Length() == 1 && after_nested_table &&
                        SkipEmptyParagraphAfterNestedTable();
      if (!skip) ExportParagraph(paragraph);
      after_nested_table = false;
    }
  } catch (...) {
    PopTableBackgroundColor();
    throw;
  }
  PopTableBackgroundColor();
}

std::unique_ptr<VisitableDocumentIntervalBoundaryIterator>
DocumentModelExporter::CreateVisitableDocumentIntervalBoundaryIterator() {
  return VisitableDocumentIntervalBoundaryIterator::Create<
      VisitableDocumentIntervalBasedObjectBoundaryIterator>(*piece_table_, true);
}

// Null outside a walk; during one, the iterator of the innermost story.
VisitableDocumentIntervalBoundaryIterator* DocumentModelExporter::CurrentIterator() const {
  return visitable_document_intervals_iterator_stack_.empty()
             ? nullptr
             : visitable_document_intervals_iterator_stack_.back().get();
}

// When this is false, PerformExportPieceTable runs the action directly, without splits, history
// transaction or rollback.
bool DocumentModelExporter::HasVisitableDocumentIntervals() const {
  const VisitableDocumentIntervalBoundaryIterator* iterator = CurrentIterator();
  return iterator && !iterator->Boundaries().empty();
}

void DocumentModelExporter::PushVisitableDocumentIntervalBoundaryIterator() {
  visitable_document_intervals_iterator_stack_.push_back(
      CreateVisitableDocumentIntervalBoundaryIterator());
}

void DocumentModelExporter::PopVisitableDocumentIntervalBoundaryIterator() {
  visitable_document_intervals_iterator_stack_.pop_back();
}

void DocumentModelExporter::ExportIntervalBoundaries(int32_t run_index, int32_t offset) {
  VisitableDocumentIntervalBoundaryIterator* iterator = CurrentIterator();
  if (!iterator) return;
  // Several boundaries may share a position, so the loop reports them in list order until one lies
  // elsewhere. It never looks past that one, so it relies on the list following document order.
  // The iterator keeps its place between calls, and no boundary is reported twice.
  for (; !iterator->IsDone(); iterator->MoveNext()) {
    const DocumentModelPosition& position = iterator->Current().Position();
    if (position.RunIndex() != run_index || position.GetRunOffset() != offset) break;
    ExportBoundary(*this, iterator->Current());
  }
}

// Every call asks for the next counters, so a writer should take the text once for each list
// paragraph, in walk order, and keep it if it is needed again.
std::u16string DocumentModelExporter::GetParagraphListText(const Paragraph& paragraph) {
  const std::vector<int32_t> counters =
      GetPieceTableNumberingListCounters().CalculateNextCounters(paragraph);
  return paragraph.GetNumberingListText(counters);
}

// Hidden sections are included, to match ExportDocument, which advances the progress by their full
// count.
int32_t DocumentModelExporter::GetTotalParagraphCount() const {
  int64_t result = 0;
  const SectionCollection& sections = DocumentModel().Sections();
  for (int32_t i = 0; i < sections.Count(); ++i)
    result += GetSectionParagraphCount(*sections.GetItem(i));
  return ClampToInt32(result);
}

int32_t DocumentModelExporter::GetSectionParagraphCount(const Section& section) const {
  // Both ends are included: paragraphs 3 to 7 make 7 - 3 + 1 = 5. The first operand is widened so
  // that the whole sum is done in 64 bits.
  int64_t result = int64_t{section.LastParagraphIndex()} - section.FirstParagraphIndex() + 1;
  // The same six stories that ExportSectionHeadersFootersCore walks; a slot without a story is
  // null and adds 0.
  const SectionHeaderFooterBase* stories[] = {
      section.InnerFirstPageHeader(), section.InnerOddPageHeader(), section.InnerEvenPageHeader(),
      section.InnerFirstPageFooter(), section.InnerOddPageFooter(), section.InnerEvenPageFooter()};
  for (const SectionHeaderFooterBase* story : stories)
    result += GetHeaderFooterParagraphCount(story);
  return ClampToInt32(result);
}

int32_t DocumentModelExporter::GetHeaderFooterParagraphCount(
    const SectionHeaderFooterBase* story) const {
  return story ? qw::DocumentModel::PieceTableOf(*story).Paragraphs().Count() : 0;
}

// One less than the first number, because the default note hooks add 1 for each note: a start of 1
// gives 0 here, and the first note then becomes 1. Under any other restart type the running number
// goes on.
int32_t DocumentModelExporter::GetNoteNumberAtSectionStart(const SectionFootNote& settings,
                                                           int32_t current_number) const {
  return settings.NumberingRestartType() == RichEditLineNumberingRestart::NewSection
             ? settings.StartingNumber() - 1
             : current_number;
}

// ExportSection does not call this or its endnote counterpart, so numbers run on across sections
// unless a writer calls them.
void DocumentModelExporter::UpdateFootNoteNumber(const Section& section) {
  foot_note_number_ = GetNoteNumberAtSectionStart(section.FootNote(), foot_note_number_);
}

void DocumentModelExporter::UpdateEndNoteNumber(const Section& section) {
  end_note_number_ = GetNoteNumberAtSectionStart(section.EndNote(), end_note_number_);
}

FootNoteExportInfo DocumentModelExporter::CreateNoteExportInfo(const FootNoteRunBase& note,
                                                               const SectionFootNote* settings,
                                                               int32_t number) const {
  // Without settings, as before the first section, the number text stays empty; without a story
  // the note pointer is null. The id is left at 0 for the writer that collects the notes.
  const FootNoteBase* story = note.Note();
  return {.number_text = settings ? settings->FormatCounterValue(number) : std::u16string(),
          .number = number,
          .note = story ? &qw::DocumentModel::PieceTableOf(*story) : nullptr,
          .id = 0};
}

// Takes the current number without raising it, so a writer that overrides ExportFootNoteRun has to
// count the note before asking for its record.
FootNoteExportInfo DocumentModelExporter::CreateFootNoteExportInfo(const FootNoteRunBase& note) {
  return CreateNoteExportInfo(note, current_section_ ? &current_section_->FootNote() : nullptr,
                              foot_note_number_);
}

FootNoteExportInfo DocumentModelExporter::CreateEndNoteExportInfo(const FootNoteRunBase& note) {
  return CreateNoteExportInfo(note, current_section_ ? &current_section_->EndNote() : nullptr,
                              end_note_number_);
}

const FootNoteExportInfo* DocumentModelExporter::FindNoteExportInfo(
    const FootNoteExportInfoList& list, const qw::PieceTable* note) {
  // Notes are matched by the identity of their story, not by number, which can repeat when
  // sections restart. The result points into the list, so adding to the list may invalidate it.
  const auto found = std::find_if(
      list.begin(), list.end(), [&](const FootNoteExportInfo& info) { return info.note == note; });
  return found == list.end() ? nullptr : &*found;
}

}  // namespace qw
