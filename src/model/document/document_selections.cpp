/*
 * Keeps which story is being edited, through which section, and installs the selection that goes
 * with it. A switch of story runs through SetActivePieceTable to its core, which checks the story
 * and section, stores them and hands a new selection to the installer given at construction;
 * queries read the selection back from the document model. A second part follows the caret into
 * paragraphs that close a table cell after a nested table and has them laid out again, remembering
 * the last one between calls.
 */
#include "model/document/document_selections.h"

#include <climits>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "model/core/custom_table.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {
namespace {

// The six header and footer stories of a section, those it has.
std::vector<CustomPieceTable*> HeaderFooterStories(const Section& section) {
  // Holds none to six entries: a section with just an odd header and an odd footer gives two.
  std::vector<CustomPieceTable*> result;
  for (const RichEditHeaderFooterType type :
       {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
        RichEditHeaderFooterType::Even}) {
    if (const SectionHeader* header = section.Headers().GetObject(type))
      result.push_back(header->PieceTable());
    if (const SectionFooter* footer = section.Footers().GetObject(type))
      result.push_back(footer->PieceTable());
  }
  return result;
}

// Stories are compared by address, so one with equal text does not match.
bool BelongsTo(const CustomPieceTable& story, const Section& section) {
  for (const CustomPieceTable* candidate : HeaderFooterStories(section))
    if (candidate == &story) return true;
  return false;
}

// The section whose header or footer the story is, or none.
Section* OwnerSection(const SectionCollection& sections, const CustomPieceTable& story) {
  // The first match wins, which decides the answer should several sections give the same story.
  for (int32_t i = 0; i < sections.Count(); ++i)
    if (BelongsTo(story, *sections.GetItem(i))) return sections.GetItem(i);
  return nullptr;
}

}  // namespace

// The installer is only stored here; SwitchToNormal and SwitchToEmpty call it.
DocumentSelections::DocumentSelections(DocumentModel& document_model,
                                       SelectionInstaller install_selection)
    : document_model_(document_model), install_selection_(std::move(install_selection)) {}

DocumentSelections::~DocumentSelections() = default;

// ---------------------------------------------------------------------------------------------
// The active story and section

void DocumentSelections::SetActivePieceTable(CustomPieceTable* piece_table) {
  // Null stands for the main story in this overload; the core refuses it.
  if (!piece_table) piece_table = document_model_.MainPieceTable();
  // Callers that name only a header or footer mean the section it belongs to.
  Section* section = piece_table->ContentType()->IsHeaderFooter()
                         ? OwnerSection(document_model_.Sections(), *piece_table)
                         : nullptr;
  // A header or footer that no section holds arrives with a null section, and the core rejects it.
  SetActivePieceTable(piece_table, section);
}

void DocumentSelections::SetActivePieceTable(CustomPieceTable* piece_table, Section* section) {
  using A = DocumentModelChangeAction;
  // Opened before the switch, so that the new selection and the changes recorded below belong to
  // one update.
  DocumentModelUpdateScope update(document_model_);
  SetActivePieceTableCore(piece_table, section);
  // Recorded on the main story whichever story became active, over its whole run range.
  document_model_.MainPieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetSecondaryLayout, A::ResetCaretInputPositionFormatting,
       A::RaiseSelectionChanged, A::ValidateSelectionInterval, A::ActivePieceTableChanged,
       A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler},
      0, INT_MAX);
}

// All checks come before the first assignment, so a refused call leaves story, section and
// selection as they were. The main story takes no section; a header or footer needs the section
// that holds it.
void DocumentSelections::SetActivePieceTableCore(CustomPieceTable* piece_table, Section* section) {
  if (!piece_table) ThrowArgumentExceptionForObjectValue(u"pieceTable", nullptr);
  if (piece_table->IsMain() && section) ThrowArgumentException(u"section", u"Section");
  if (piece_table->ContentType()->IsHeaderFooter() &&
      (!section || !BelongsTo(*piece_table, *section)))
    ThrowArgumentException(u"pieceTable", u"PieceTable");
  // -1 stands for no section.
  int32_t section_index = -1;
  if (section) {
    const SectionCollection& sections = document_model_.Sections();
    // Stops at the first match; a section outside this document's collection leaves -1 and is
    // refused.
    for (int32_t i = 0; i < sections.Count() && section_index < 0; ++i)
      if (sections.GetItem(i) == section) section_index = i;
    if (section_index < 0) ThrowArgumentException(u"section", u"Section");
  }
  active_piece_table_ = piece_table;
  active_section_index_ = section_index;
  // Must come last: CreateNormal builds the selection on the model's active story, which has to be
  // the new one by then.
  SwitchToNormal();
}

// Changes just the two fields: it records no change and installs no selection, so the one in place
// stays until the caller switches it.
void DocumentSelections::ResetToMainPieceTable() {
  active_piece_table_ = document_model_.MainPieceTable();
  active_section_index_ = -1;
}

// Looked up from the stored index at each call, so no section pointer is held in between.
Section* DocumentSelections::ActiveSection() const {
  return active_section_index_ < 0 ? nullptr
                                   : document_model_.Sections().GetItem(active_section_index_);
}

// Positions in a header or footer do not tell a section of the main text, so there the stored
// section answers. Elsewhere the selection's end decides, with null when no section is found.
Section* DocumentSelections::ActiveSectionBySelectionEnd() const {
  const SimpleSelection& selection = document_model_.Selection();
  if (selection.PieceTable()->ContentType()->IsHeaderFooter()) return ActiveSection();
  const int32_t index = document_model_.FindSectionIndex(selection.End(), true);
  return index < 0 ? nullptr : document_model_.Sections().GetItem(index);
}

// ---------------------------------------------------------------------------------------------
// The selection

std::unique_ptr<qw::Selection> DocumentSelections::CreateNormal() const {
  return MakeSelection<qw::Selection>(document_model_.ActivePieceTable());
}

// Null when the selection in place is of another kind, so callers must test the result.
qw::Selection* DocumentSelections::Full() const {
  return dynamic_cast<qw::Selection*>(&document_model_.Selection());
}

void DocumentSelections::SwitchToNormal() { install_selection_(CreateNormal()); }

// Sits on the main story whatever story is active, and leaves the active story and section alone.
void DocumentSelections::SwitchToEmpty() {
  install_selection_(MakeSelection<EmptySelection>(document_model_.MainPieceTable()));
}

std::u16string DocumentSelections::SelectedText() const {
  // This cast is unchecked, unlike the one in Full: the selection in place must be a
  // qw::Selection.
  const auto& selection = static_cast<const qw::Selection&>(document_model_.Selection());
  if (selection.Length() == 0) return {};
  const auto& story = *AsPieceTable(selection.PieceTable());
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  const RunInfo& interval = selection.Interval();
  // The normalized ends are in document order, so a selection made backwards gives the same text.
  // Runs the filter hides are left out.
  return story.GetFilteredPlainText(interval.NormalizedStart(), interval.NormalizedEnd(),
                                    [&filter](int32_t run) { return filter.IsRunVisible(run); });
}

bool DocumentSelections::IsTextSelectedOnly() const {
  const auto& selection = static_cast<const qw::Selection&>(document_model_.Selection());
  const auto& story = *AsPieceTable(selection.PieceTable());
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  const RunInfo& interval = selection.Interval();
  // An end at the start of a run selects nothing of that run.
  const DocumentModelPosition& end = interval.NormalizedEnd();
  // From run 3 to offset 0 of run 5 the last run tested is 4. A bare caret at offset 0 of run 5
  // has equal ends, so run 5 itself is tested.
  const int32_t last = end.GetRunOffset() == 0 && interval.NormalizedStart() < end
                           ? end.RunIndex() - 1
                           : end.RunIndex();
  for (int32_t i = interval.NormalizedStart().RunIndex(); i <= last; ++i) {
    // Hidden runs are passed over, so a range with nothing visible in it answers true.
    if (filter.IsRunVisible(i) && !RunAs<TextRun>(story.Run(i))) return false;
  }
  return true;
}

bool DocumentSelections::IsCursorInParagraph(const Paragraph& paragraph) const {
  const auto& selection = static_cast<const qw::Selection&>(document_model_.Selection());
  // Several selected ranges or a selection with length are no cursor, even when they lie inside
  // the paragraph.
  if (selection.PieceTable() != paragraph.PieceTable() || selection.Count() != 1 ||
      selection.Length() != 0)
    return false;
  // Both ends count: in a paragraph from 10 to 14, positions 10 and 14 are inside and 15 is not.
  return paragraph.LogPosition() <= selection.Start() &&
         selection.Start() <= paragraph.EndLogPosition();
}

// ---------------------------------------------------------------------------------------------
// The empty paragraph after a nested table

// The caret's paragraph is known to be empty only once it has been laid out anew: at the end of
// the update that emptied it (a Backspace over its text, an undo of text typed in it) it still
// holds the boxes of that text. So the selection follows every paragraph that closes a cell after
// a nested table, empty or not, and has it laid out again as the caret enters and leaves it.
void DocumentSelections::FormatSpecialEmptyParagraph() {
  const int32_t run_index = CaretParagraphAfterInnerTableRunIndex();
  if (run_index >= 0) {
    // Still in the same paragraph: without this return each call would ask for its layout again.
    if (is_last_selection_in_empty_special_paragraph_ &&
        special_empty_paragraph_run_index_ == run_index)
      return;
    // Going straight from one such paragraph to another resets both: from run 8 to run 20, first
    // 8, then 20.
    if (is_last_selection_in_empty_special_paragraph_)
      ApplySpecialParagraphReformat(special_empty_paragraph_run_index_);
    special_empty_paragraph_run_index_ = run_index;
    ApplySpecialParagraphReformat(run_index);
    is_last_selection_in_empty_special_paragraph_ = true;
    return;
  }
  // The stored run index means something only while this flag is set.
  if (!is_last_selection_in_empty_special_paragraph_) return;
  ApplySpecialParagraphReformat(special_empty_paragraph_run_index_);
  is_last_selection_in_empty_special_paragraph_ = false;
}

// Names a single run as both first and last, in the story that is active at the time of the call.
void DocumentSelections::ApplySpecialParagraphReformat(int32_t run_index) {
  using A = DocumentModelChangeAction;
  document_model_.ApplyChangesCore(*document_model_.ActivePieceTable(),
                                   {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout},
                                   run_index, run_index);
}

// Returns the first run of the caret's paragraph, or -1 when text is selected, the position finds
// no paragraph, or the paragraph does not close a cell after a nested table.
int32_t DocumentSelections::CaretParagraphAfterInnerTableRunIndex() const {
  const SimpleSelection& selection = document_model_.Selection();
  if (selection.Length() != 0) return -1;
  const ParagraphBaseCollection& paragraphs = selection.PieceTable()->Paragraphs();
  const int32_t index = paragraphs.SearchByLogPosition(selection.Start());
  if (index < 0 || index >= paragraphs.Count()) return -1;
  const ParagraphBase& paragraph = *paragraphs.GetItemBase(index);
  if (!ClosesCellAfterInnerTable(paragraph, AsSimpleParagraph(paragraph).GetCellCore())) return -1;
  return paragraph.FirstRunIndex();
}

// Only asks; the remembered paragraph stays as it is.
bool DocumentSelections::ShouldFormatSpecialEmptyParagraph() const {
  return CaretParagraphAfterInnerTableRunIndex() >= 0;
}

bool DocumentSelections::ClosesCellAfterInnerTable(const ParagraphBase& paragraph,
                                                   const CustomTableCell* cell) {
  if (!cell) return false;
  const int32_t index = paragraph.Index();
  // Paragraph 0 has none before it to look at, and the paragraph must be the last of its cell.
  if (index <= 0 || cell->GetEndParagraphIndexCore() != index) return false;
  const auto* previous =
      AsSimpleParagraph(paragraph.PieceTable()->Paragraphs().GetItemBase(index - 1));
  const CustomTableCell* previous_cell = previous->GetCellCore();
  const CustomTable* table = previous_cell ? previous_cell->GetTableCore() : nullptr;
  // If the cell ends at paragraph 7 and paragraph 6 lies in a table whose parent is this cell, the
  // answer is true. If paragraph 6 is plain text of the same cell, its table is the outer one,
  // whose parent is another cell or none, and the answer is false.
  return table && table->GetParentCellCore() == cell;
}

bool DocumentSelections::IsSpecialEmptyParagraphAfterInnerTable(const ParagraphBase& paragraph,
                                                                const CustomTableCell* cell) {
  // The empty paragraph that closes a cell right after a table nested in that cell: laid out,
  // with at most its mark, as the cell's last paragraph.
  if (!ClosesCellAfterInnerTable(paragraph, cell)) return false;
  const IParagraphBoxCollection* boxes = AsSimpleParagraph(paragraph).BoxCollection();
  // Missing or outdated boxes answer false, so a paragraph still waiting for layout does not count
  // as empty.
  return boxes && boxes->IsValid() && boxes->Count() <= 1;
}

}  // namespace qw
