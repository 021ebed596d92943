/*
 * Lays out one paragraph row by row as a state machine: a table holds one state object per enum
 * value, and the current one consumes input and picks its successor through ChangeState.
 * BeginParagraphFormatting must come first, then FormatNextRow is called until its result says to
 * finish, restart or continue elsewhere, and EndParagraphFormatting closes the paragraph.
 * ChangeState records where the row, word, tab and pending floating objects began. The rollback
 * methods use those positions to rewind the iterator in step with the rows controller, so content
 * that does not fit can be laid out again.
 */
#include "layout/formatter/paragraph_box_formatter.h"

#include "base/exception.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/fonts/text_measurer.h"
#include "layout/formatter/box_formatter_states.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/syllable_box_iterator.h"
#include "model/core/custom_table.h"
#include "model/document/model_tiers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"

namespace qw {

using S = ParagraphBoxFormatterState;

void ParagraphBoxFormatterTextState::OnNewTableStarted() {
  // Replaces this state: nothing of it is touched afterwards.
  Formatter().SetTableState(std::make_unique<ParagraphBoxFormatterTableState>(Formatter()));
}

namespace {

// The members that reuse the object of their plain variant.
ParagraphBoxFormatterState ObjectMember(ParagraphBoxFormatterState member) {
  switch (member) {
    case S::RowWithTextOnlyAfterFloatingObject:
      return S::RowWithTextOnly;
    case S::RowWithDashOnlyAfterFloatingObject:
      return S::RowWithDashOnly;
    case S::RowWithTextOnlyAfterFirstLeadingTabAfterFloatingObject:
      return S::RowWithTextOnlyAfterFirstLeadingTab;
    case S::RowTextAfterFloatingObject:
      return S::RowText;
    case S::RowDashAfterFloatingObject:
      return S::RowDash;
    case S::RowTextSplitAfterFirstLeadingTabAfterFloatingObject:
      return S::RowTextSplitAfterFirstLeadingTab;
    case S::RowTextHyphenationFirstSyllableAfterFloatingObject:
      return S::RowTextHyphenationFirstSyllable;
    case S::RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject:
      return S::RowTextHyphenationFirstSyllableAfterFirstLeadingTab;
    case S::RowTextHyphenationAfterFloatingObject:
      return S::RowTextHyphenation;
    case S::RowLeadingTabAfterFloatingObject:
      return S::RowLeadingTab;
    case S::RowTabAfterFloatingObject:
      return S::RowTab;
    // Sharing an object does not make two members equal: ChangeState still switches on the
    // requested member, so RowText starts a word while RowTextAfterFloatingObject, served by the
    // same object, does not.
    default:
      return member;
  }
}

const VisibleTextFilterBase& FilterOf(const ParagraphBoxIterator& iterator) {
  return iterator.VisibleTextFilter();
}

}  // namespace

ParagraphBoxFormatter::ParagraphBoxFormatter(PieceTable& piece_table, BoxMeasurer& measurer,
                                             RowsController* rows_controller,
                                             std::shared_ptr<IHyphenationService> service)
    : ParagraphFormatterBase(piece_table, measurer), rows_controller_(rows_controller) {
  if (!rows_controller) ThrowArgumentExceptionForObjectValue(u"rowsController", nullptr);
  CreateStates();
  // The service is kept only if the document hyphenates at construction time. Otherwise the
  // pointer stays null, and BeginParagraph suppresses hyphenation for each paragraph, even if the
  // setting is switched on later.
  if (piece_table.DocumentModel() && rows_controller->DocumentSettings().HyphenateDocument())
    hyphenation_service_ = std::move(service);
  table_state_ = std::make_unique<ParagraphBoxFormatterTextState>(*this);
  // The handler captures this, so the subscription must not outlive the formatter; the destructor
  // removes it with the stored token.
  table_started_token_ = rows_controller_->GetRowsTablesController().TableStarted().Add(
      [this](RowsController*) { OnTableStart(); });
}

ParagraphBoxFormatter::~ParagraphBoxFormatter() {
  rows_controller_->GetRowsTablesController().TableStarted().Remove(table_started_token_);
}

// Slot i holds the object for enum value i, so the enum has to run from 0 without gaps up to
// kParagraphBoxFormatterStateCount.
void ParagraphBoxFormatter::CreateStates() {
  for (int i = 0; i < kParagraphBoxFormatterStateCount; ++i)
    states_[static_cast<size_t>(i)] =
        CreateBoxFormatterState(static_cast<ParagraphBoxFormatterState>(i), *this);
}

BoxFormatterStateBase& ParagraphBoxFormatter::StateObject(
    ParagraphBoxFormatterState state_type) const {
  return *states_[static_cast<size_t>(ObjectMember(state_type))];
}

Row* ParagraphBoxFormatter::CurrentRow() const { return rows_controller_->CurrentRow(); }

// Before the first state is set this is the main iterator; afterwards the current state decides.
// Positions must be read and restored through it, because during hyphenation the main iterator can
// already stand behind the word being laid out.
ParagraphBoxIterator& ParagraphBoxFormatter::GetActiveIterator() const {
  if (!state_) return *iterator_;
  return static_cast<ParagraphBoxIterator&>(state_->GetIterator());
}

void ParagraphBoxFormatter::OnTableStart() { table_state_->OnNewTableStarted(); }

void ParagraphBoxFormatter::BeginParagraphFormatting(std::unique_ptr<ParagraphBoxIterator> iterator,
                                                     bool begin_from_paragraph_start,
                                                     bool paragraph_frame_started) {
  // A new paragraph is no continuation of the last one's word.
  syllable_iterator_.reset();
  previous_syllable_iterator_.reset();
  word_stretch_ = {};
  iterator_ = std::move(iterator);
  // With no state, GetActiveIterator falls back to the iterator just stored, and the first
  // ChangeState hands its target a null previous state instead of one left over from the last
  // paragraph.
  state_ = nullptr;
  has_deferred_numbering_list_box_ = false;
  // Has to precede ChangeState, whose initial states start a row and a word on the rows controller
  // and so need the paragraph to be begun there.
  BeginParagraph(begin_from_paragraph_start, paragraph_frame_started);
  ChangeState(GetInitialStateType(begin_from_paragraph_start));
}

void ParagraphBoxFormatter::BeginParagraph(bool begin_from_paragraph_start,
                                           bool paragraph_frame_started) {
  Paragraph& paragraph = GetParagraph();
  // When formatting resumes in the middle, the iterator is past the start, so the start is looked
  // up as the first visible run from the paragraph's first run on.
  const int32_t run_index =
      begin_from_paragraph_start
          ? iterator_->RunIndex()
          : FilterOf(*iterator_).FindVisibleRunForward(paragraph.FirstRunIndex());
  paragraph_start_pos_ = FormatterPosition(run_index, 0, 0);
  RowsController& rows = *rows_controller_;
  // Counts the rows that stand in the column before this paragraph adds its own. A keep-together
  // rollback deletes back to this number, and 0 means there is nothing above the paragraph, so
  // neither a page break nor such a move is made.
  paragraph_start_row_count_ = rows.CurrentColumn() ? rows.CurrentColumn()->Rows().Count() : 0;
  const bool page_break = begin_from_paragraph_start && ShouldPageBreakBeforeParagraph(paragraph) &&
                          paragraph_start_row_count_ > 0 && GetPieceTable().IsMain() &&
                          CanBreakPageBefore(paragraph);
  if (page_break) rows.AddPageBreakBeforeRow();
  rows.BeginParagraph(paragraph, begin_from_paragraph_start, paragraph_frame_started);
  // Hyphenation needs all three: a service, a paragraph that permits it and the document setting.
  // One missing condition suppresses it.
  suppress_hyphenation_ = !(hyphenation_service_ && !paragraph.SuppressHyphenation() &&
                            rows_controller_->DocumentSettings().HyphenateDocument());
  if (page_break) rows.OnPageBreakBeforeParagraph();
}

// Steps the states until one of them marks a boundary. The type is read after ContinueFormat
// because that call may have changed state_: a row counts as finished once the machine has arrived
// at the empty row that follows it.
FormattingProcessResult ParagraphBoxFormatter::FormatNextRow() {
  StateContinueFormatResult result;
  for (;;) {
    result = state_->ContinueFormat();
    if (result != StateContinueFormatResult::Success) break;
    switch (state_->Type()) {
      case S::RowEmpty:
      case S::RowEmptyHyphenation:
        return FormattingProcessResult::Of(FormattingProcess::Continue);
      case S::ContinueFromParagraph: {
        FormattingProcessResult process =
            FormattingProcessResult::Of(FormattingProcess::ContinueFromParagraph);
        process.paragraph_index = ContinueParagraphIndex(*state_);
        return process;
      }
      case S::Final:
        return FormattingProcessResult::Of(FormattingProcess::Finish);
      default:
        break;
    }
  }
  // Reached only when a state did not succeed, which means that layout has to restart from an
  // earlier position.
  FormattingProcessResult process =
      FormattingProcessResult::Of(FormattingProcess::RestartFromTheStartOfRow);
  RowsController& rows = *rows_controller_;
  if (result == StateContinueFormatResult::RestartDueFloatingObject) {
    last_restart_due_to_floating_object_paragraph_start_pos_ = paragraph_start_pos_;
    // Taken before the next line resets the controller's restart position, so that a later restart
    // does not pick up this one.
    process.restart_position = rows.RestartModelPosition();
    rows.SetRestartModelPosition(DocumentModelPosition());
    has_unapproved_floating_objects_ = false;
    TablesController& tables = rows.GetTablesController();
    if (!tables.IsInsideTable() || !process.restart_position.IsValid()) return process;
    // Text laid out in an open table goes back through the table's own roll-back, which takes
    // the rows from the restart row on out of the table's view infos with their content; text
    // before the tables is laid out again once they are left.
    RollbackToPositionAndClearLastRow(row_start_pos_);
    const int32_t paragraph =
        tables.RollbackDueFloatingObject(process.restart_position.ParagraphIndex());
    // A negative index means that the tables gave no paragraph to continue from, so the caller
    // gets the plain restart position instead.
    if (paragraph < 0) return process;
    ChangeStateContinueFromParagraph(paragraph);
    FormattingProcessResult in_table =
        FormattingProcessResult::Of(FormattingProcess::ContinueFromParagraph);
    in_table.paragraph_index = paragraph;
    return in_table;
  }
  // Uses the paragraph start saved by an earlier floating object restart, not the current one. If
  // that paragraph began at run 12, the page's last run becomes 11.
  rows.ColumnController().GetPageAreaController().GetPageController().SetPageLastRunIndex(
      last_restart_due_to_floating_object_paragraph_start_pos_.run_index - 1);
  rows.SetRestartModelPosition(DocumentModelPosition());
  process.restart_position =
      rows.GetFloatingObjectsController().LastRestartDueToFloatingObjectModelPosition();
  process.force_restart = true;
  return process;
}

// The character under the main iterator decides: a paragraph mark ends the paragraph, anything
// else is treated as the end of a section.
void ParagraphBoxFormatter::EndParagraphFormatting() {
  word_stretch_ = {};
  if (iterator_->CurrentChar() == characters::kParagraphMark) {
    rows_controller_->EndParagraph();
  } else {
    rows_controller_->EndSection();
  }
}

// Works in three steps: record positions, swap the state, then start a word for some states. In
// the first step state_ is still the old state, so GetActiveIterator yields the old state's
// iterator; after the swap it yields the new one's. Moving a case between the two switches can
// therefore record a position from the wrong iterator.
void ParagraphBoxFormatter::ChangeState(ParagraphBoxFormatterState state_type) {
  switch (state_type) {
    case S::RowTextSplitFloatingObject:
    case S::ParagraphFrame:
    // Needs a paragraph index as well, so it is entered through ChangeStateContinueFromParagraph.
    case S::ContinueFromParagraph:
      ThrowInternalException();
    default:
      break;
  }
  BoxFormatterStateBase& target = StateObject(state_type);
  switch (state_type) {
    case S::ParagraphStart:
    case S::ParagraphStartAfterBreak:
    case S::ParagraphStartFromTheMiddle:
    case S::RowEmpty:
    case S::RowTextSplit:
    case S::RowDashSplit:
      StartNewRow();
      break;
    case S::RowEmptyHyphenation:
      UpdateSyllableIterator();
      // The row starts where the syllables do: the main iterator already stands behind the word,
      // and a row rolled back to there would lose the word.
      StartNewRow(*syllable_iterator_);
      break;
    case S::RowEmptyHyphenationAfterFloatingObject:
    case S::RowTextHyphenationFirstSyllable:
    case S::RowTextHyphenationFirstSyllableAfterFloatingObject:
    case S::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
    case S::RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject:
    case S::RowTextHyphenation:
    case S::RowTextHyphenationAfterFloatingObject:
      UpdateSyllableIterator();
      break;
    // The AfterFloatingObject variants are absent here so that a word interrupted by an object
    // keeps its start. For "ab", object, "cd", RowText records the position of "a", and
    // RollbackToStartOfWord returns there, not to "c".
    case S::RowWithDashOnly:
    case S::RowText:
    case S::RowDash:
    case S::RowWithDashAfterTextOnly:
      StartNewWord();
      break;
    // Once spaces follow a tab, RollbackToLastTab no longer has a target and leaves the iterator
    // alone.
    case S::RowSpaces:
      ResetLastTabPosition();
      break;
    case S::RowLeadingTab:
    case S::RowTab:
      StartNewTab();
      break;
    case S::FloatingObject:
      StoreUnapprovedFloatingObjectsStartPos();
      break;
    default:
      break;
  }
  target.SetPreviousState(state_);
  state_ = &target;
  switch (state_type) {
    case S::RowWithTextOnly:
    case S::RowWithInlineObjectOnly:
    case S::RowWithTextOnlyAfterFirstLeadingTab:
    case S::RowTextSplitAfterFirstLeadingTab:
    case S::RowTextHyphenationFirstSyllable:
    case S::RowTextHyphenationFirstSyllableAfterFirstLeadingTab:
    case S::RowTextHyphenation:
      StartNewWord();
      break;
    default:
      break;
  }
}

// Bypasses ChangeState: no positions are recorded and no previous state is set, since formatting
// goes on with another paragraph.
void ParagraphBoxFormatter::ChangeStateContinueFromParagraph(int32_t paragraph_index) {
  BoxFormatterStateBase& target = StateObject(S::ContinueFromParagraph);
  SetContinueParagraphIndex(target, paragraph_index);
  state_ = &target;
}

void ParagraphBoxFormatter::StartNewRow(ParagraphBoxIterator& iterator) {
  row_start_pos_ = iterator.GetCurrentPosition();
  ResetLastTabPosition();
  StartNewWord(iterator);
}

// The saved position and the controller's word mark belong together: RollbackToStartOfWord rewinds
// the iterator to the first and removes the boxes added since the second. Setting only one would
// lose or duplicate text.
void ParagraphBoxFormatter::StartNewWord(ParagraphBoxIterator& iterator) {
  word_start_pos_ = iterator.GetCurrentPosition();
  rows_controller_->StartNewWord();
}

void ParagraphBoxFormatter::StartNewTab() {
  StartNewWord();
  last_tab_start_pos_ = GetActiveIterator().GetCurrentPosition();
}

void ParagraphBoxFormatter::ResetLastTabPosition() {
  // A negative run index stands for "no tab to return to"; RollbackToLastTab tests for it.
  last_tab_start_pos_ = FormatterPosition(-1, -1, -1);
}

void ParagraphBoxFormatter::RollbackToStartOfWord(ParagraphBoxIterator& iterator) {
  iterator.SetPosition(word_start_pos_);
  rows_controller_->RemoveLastTextBoxes();
}

void ParagraphBoxFormatter::RollbackToLastTab(ParagraphBoxIterator& iterator) {
  if (last_tab_start_pos_.run_index >= 0) iterator.SetPosition(last_tab_start_pos_);
}

// Iterator and row are reset together, as the text after pos will be read again and would
// otherwise appear twice. The tab position pointed into the discarded row.
void ParagraphBoxFormatter::RollbackToPositionAndClearLastRow(const FormatterPosition& pos) {
  GetActiveIterator().SetPosition(pos);
  rows_controller_->ClearRow(true);
  ResetLastTabPosition();
}

CompleteFormattingResult ParagraphBoxFormatter::RollbackToStartOfRow(
    CanFitCurrentRowToColumnResult can_fit) {
  // With a paragraph starting at run 7, a row starting at run 7, offset 0 restarts as
  // ParagraphStart, while one at run 7, offset 25 restarts as RowEmpty.
  const bool at_paragraph_start =
      row_start_pos_.run_index == paragraph_start_pos_.run_index && row_start_pos_.offset == 0;
  return RollbackToStartOfRowCore(can_fit, at_paragraph_start ? S::ParagraphStart : S::RowEmpty);
}

CompleteFormattingResult ParagraphBoxFormatter::RollbackToStartOfRowCore(
    CanFitCurrentRowToColumnResult can_fit, ParagraphBoxFormatterState next_state) {
  has_unapproved_floating_objects_ = false;
  RowsController& rows = *rows_controller_;
  // The table is rolled back as a whole and names the paragraph to go on from, so next_state is
  // not used.
  if (can_fit == CanFitCurrentRowToColumnResult::FirstCellRowNotFitted) {
    RollbackToPositionAndClearLastRow(row_start_pos_);
    ChangeStateContinueFromParagraph(RollbackToStartOfRowTable());
    return CompleteFormattingResult::Success;
  }
  // The row stays in its column and is laid out again in the new text areas.
  if (can_fit == CanFitCurrentRowToColumnResult::TextAreasRecreated) {
    RollbackToPositionAndClearLastRow(row_start_pos_);
  } else if (paragraph_start_row_count_ > 0 && rows.GetParagraph()->KeepLinesTogether() &&
             GetPieceTable().IsMain() && !rows.GetTablesController().IsInsideTable()) {
    // The whole paragraph moves to the next column, once.
    const CompleteFormattingResult result =
        RollbackToParagraphStart(paragraph_start_pos_, paragraph_start_row_count_);
    if (result != CompleteFormattingResult::Success) return result;
    // The value -1 fails the "> 0" test above, so a paragraph too tall for a whole column is then
    // split by rows instead of being moved on again and again.
    paragraph_start_row_count_ = -1;
    return CompleteFormattingResult::Success;
  } else {
    // The column is completed before anything is rewound; on failure the result goes back to the
    // caller with the row and iterator untouched.
    const CompleteFormattingResult result = rows.CompleteCurrentColumnFormatting();
    if (result != CompleteFormattingResult::Success) return result;
    RollbackToPositionAndClearLastRow(row_start_pos_);
    rows.MoveRowToNextColumn();
  }
  ChangeState(next_state);
  return CompleteFormattingResult::Success;
}

CompleteFormattingResult ParagraphBoxFormatter::RollbackToParagraphStart(
    const FormatterPosition& pos, int32_t initial_row_count) {
  RowsController& rows = *rows_controller_;
  const CompleteFormattingResult result = rows.CompleteCurrentColumnFormatting();
  if (result != CompleteFormattingResult::Success) return result;
  RollbackToPositionAndClearLastRow(pos);
  // The column must be fetched before MoveRowToNextColumn. With 5 rows before the paragraph and 8
  // now, the last 3 are deleted, from the end, so the remaining indexes stay valid.
  RowCollection& column_rows = rows.CurrentColumn()->Rows();
  while (column_rows.Count() > initial_row_count) column_rows.Delete(column_rows.Count() - 1);
  rows.MoveRowToNextColumn();
  ChangeState(S::ParagraphStart);
  return CompleteFormattingResult::Success;
}

int32_t ParagraphBoxFormatter::RollbackToStartOfRowTable() {
  return rows_controller_->GetTablesController()
      .RollbackToStartOfRowTableOnFirstCellRowColumnOverfull();
}

// Creates the iterator once per hyphenated word. Later hyphenation states find it in place and go
// on from the syllable it has reached, until ClearSyllableIterator ends the word.
void ParagraphBoxFormatter::UpdateSyllableIterator() {
  if (syllable_iterator_) return;
  for (const auto& state : states_)
    if (state) state->OnHyphenationEpisodeEnded();
  syllable_iterator_ =
      std::make_unique<SyllableBoxIterator>(*iterator_, hyphenation_service_.get());
}

void ParagraphBoxFormatter::ClearSyllableIterator() {
  // Moved rather than destroyed, so references to the old iterator stay valid until the next call
  // or the next paragraph.
  previous_syllable_iterator_ = std::move(syllable_iterator_);
  // The flag that sent the word's successor to a new row has been read: a later word of the
  // same state object must not inherit it.
  for (const auto& state : states_)
    if (state) state->OnHyphenationEpisodeEnded();
}

void ParagraphBoxFormatter::StoreUnapprovedFloatingObjectsStartPos() {
  // Only the first of several pending objects sets the position: with objects at runs 4 and 5, the
  // rollback returns to run 4 and both are read again.
  if (has_unapproved_floating_objects_) return;
  unapproved_floating_objects_start_pos_ = GetActiveIterator().GetCurrentPosition();
  has_unapproved_floating_objects_ = true;
}

void ParagraphBoxFormatter::RollbackUnapprovedFloatingObjects() {
  if (!has_unapproved_floating_objects_) return;
  GetActiveIterator().SetPosition(unapproved_floating_objects_start_pos_);
  has_unapproved_floating_objects_ = false;
}

std::unique_ptr<MergedFrameProperties> ParagraphBoxFormatter::GetActualParagraphFrameProperties(
    const Paragraph& paragraph) {
  std::unique_ptr<MergedFrameProperties> properties = paragraph.GetActualFrameProperties(false);
  if (properties && properties->IsParagraphFrame()) return properties;
  return nullptr;
}

bool ParagraphBoxFormatter::HasActualParagraphFrameProperties(const Paragraph& paragraph) const {
  return GetActualParagraphFrameProperties(paragraph) != nullptr;
}

// Outside a table a break is possible. For nested tables the check climbs to the outermost cell,
// which must be the first in its row and start with this very paragraph: if that cell starts at
// paragraph 8, paragraph 9 gets no break.
bool ParagraphBoxFormatter::CanBreakPageBefore(const Paragraph& paragraph) const {
  if (!rows_controller_->GetTablesController().IsInsideTable()) return true;
  const CustomTableCell* cell = paragraph.GetCellCore();
  if (!cell) return true;
  // The outermost table's cell decides: a break stands only before its row's first cell.
  for (int32_t depth = 0; depth < 256; ++depth) {
    const CustomTable* table = cell->GetTableCore();
    const CustomTableCell* parent = table ? table->GetParentCellCore() : nullptr;
    if (!parent) break;
    cell = parent;
  }
  // Every cell of a story is a table cell of the model.
  return cell->GetIndexCore() == 0 && AsTableCell(cell)->StartParagraphIndex() == paragraph.Index();
}

bool ParagraphBoxFormatter::ShouldPageBreakBeforeParagraph(const Paragraph& paragraph) {
  if (!paragraph.PageBreakBefore()) return false;
  const RunBase* first = paragraph.PieceTable()->Runs()[paragraph.FirstRunIndex()];
  // A paragraph that consists solely of a section run ignores its page break setting.
  return !(paragraph.Length() == 1 && RunIs<SectionRun>(first));
}

ParagraphBoxFormatterState ParagraphBoxFormatter::GetInitialStateType(
    bool begin_from_paragraph_start) const {
  const S plain = begin_from_paragraph_start ? S::ParagraphStart : S::ParagraphStartFromTheMiddle;
  const int32_t run_index = iterator_->RunIndex();
  // The test for run_index <= 0 also guards the access to run_index - 1 below.
  if (run_index <= 0 || !RunIs<SectionRun>(iterator_->CurrentRun())) return plain;
  const RunBase* before = GetPieceTable().Runs()[run_index - 1];
  if (before->Kind() != RunKind::Paragraph) return plain;
  const auto* previous = AsParagraph(before->Paragraph());
  if (previous->IsInCell() || HasActualParagraphFrameProperties(*previous)) return plain;
  // Chosen when a section run directly follows the mark of an ordinary paragraph, for example runs
  // text, mark, section with the iterator at the third. After a table cell or a paragraph frame
  // the plain start state applies.
  return S::SectionBreakAfterParagraphMark;
}

}  // namespace qw
