/*
 * Deletes content of the active story for the Delete and Backspace keys, the word deletes and the
 * removal of a selection, and takes a tab stop off the selected paragraphs. PerformModifyModel
 * opens a model update and calls DeleteSelectedContent, which works out the ranges;
 * DeleteContentRange and DeleteContentRangeCore then change the story and collapse the selection
 * to the start of what went. Because of that collapse, the range loops fetch their ranges before
 * the first deletion. The non-empty-selection variant holds an outer update from BeforeUpdate to
 * AfterUpdate and carries the input formatting and the selected table across the deletion. The key
 * commands pair a child that selects a field next to the caret with a core deletion, and the
 * Backspace key first looks at paragraph indent and table cell boundaries.
 */
#include "commands/editing/delete_commands.h"

#include <algorithm>
#include <cstdlib>

#include "base/finally.h"
#include "commands/core/view_commands.h"
#include "commands/editing/editing_helpers.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/navigation/select_commands.h"
#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/tab_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

// The common base ------------------------------------------------------------------------------

bool DeleteCommandBase::CanChangePosition(const DocumentModelPosition& /*current*/) const {
  // This is the check for a real selection. The Delete and Backspace cores replace it for a lone
  // caret, where the selection itself covers no character that could be checked.
  return IsControlEditable() && CanEditSelection();
}

void DeleteCommandBase::PerformModifyModel() {
  {
    // The inner block ends the update before the view is asked to complete its formatting, so that
    // formatting sees the story after the deletion and not a model still in the middle of an
    // update.
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    DeleteSelectedContent();
  }
  if (RichEditView* view = GetActiveView()) view->EnforceFormattingCompleteForVisibleArea();
}

void DeleteCommandBase::DeleteContentRange(int32_t log_position, int32_t length,
                                           bool document_last_paragraph_selected) {
  DeleteContentRangeCore(log_position, length, document_last_paragraph_selected, false);
}

void DeleteCommandBase::DeleteContentRangeCore(int32_t log_position, int32_t length,
                                               bool document_last_paragraph_selected,
                                               bool backward) {
  PieceTable& story = GetActivePieceTable();
  // The two deletions of the story are separate operations. Backward is chosen for Backspace over
  // a range and for a wholly selected table; the Delete key and the word deletes come in through
  // DeleteContentRange, which passes false in the base.
  if (backward)
    story.DeleteBackContent(log_position, length, document_last_paragraph_selected);
  else
    story.DeleteContent(log_position, length,
                        {.document_last_paragraph_selected = document_last_paragraph_selected});
  // Both ends go to the start of the deleted range, leaving a caret there. The previous selection
  // is lost at this point, so anything a caller still needs from it has to be read before the
  // call.
  Selection& selection = GetSelection();
  selection.SetStart(log_position);
  selection.SetEnd(log_position);
}

void DeleteCommandBase::FinishDeletion() {
  Selection& selection = GetSelection();
  selection.ClearMultiSelection();
  // The run index is read after the deletion and after the multiple selection is cleared, since a
  // run index from before could name another run by now. The change is applied to this one run, as
  // both first and last.
  const int32_t run_index = selection.Interval().NormalizedStart().RunIndex();
  GetActivePieceTable().ApplyChangesCore({DocumentModelChangeAction::ValidateSelectionInterval},
                                         run_index, run_index);
}

// The Delete key -------------------------------------------------------------------------------

bool DeleteCoreCommand::CanChangePosition(const DocumentModelPosition& current) const {
  const Selection& selection = GetSelection();
  // With a caret the key will take the character after it, so that one position is checked: a
  // caret at 7 asks about the range from 7 with length 1.
  if (selection.Count() == 1 && selection.Length() == 0)
    return IsControlEditable() &&
           GetActivePieceTable().Marks().CanEditRangeLength(selection.Start(), 1);
  return DeleteCommandBase::CanChangePosition(current);
}

void DeleteCoreCommand::DeleteSelectedContent() {
  PieceTable& story = GetActivePieceTable();
  // The ranges are collected before anything is deleted, because DeleteContentRange overwrites the
  // selection they come from.
  const SelectionRangeCollection ranges = GetSelection().GetSortedSelectionCollection();
  if (!ValidateSelectionRanges(ranges)) return;
  const int32_t story_start = story.DocumentStartLogPosition();
  // The ranges are sorted and handled from the last to the first, so a deletion does not shift the
  // ranges still to come. With ranges at 2 and 10, deleting at 10 leaves position 2 valid; the
  // other way round, the second range would start too far on.
  for (int32_t i = ranges.Count() - 1; i >= 0; --i) {
    const SelectionRange& range = ranges.GetItem(i);
    // A caret among the ranges of a multiple selection marks no character to delete.
    if (range.length == 0 && ranges.Count() > 1) continue;
    // Read again for every range: a deletion may take more than its range (a whole field or
    // table), so a range found before may now reach past the story or lie beyond it.
    const int32_t story_end = story.DocumentEndLogPosition();
    if (range.from > story_end) continue;
    int32_t from = range.from;
    // A lone caret has length 0 and becomes a deletion of one character.
    int32_t length = std::max(1, std::abs(range.length));
    // Decided from the untouched range and story, since widening and deleting change both. The end
    // is compared in 64 bits so that adding 1 cannot overflow. A caret in an empty story counts as
    // the whole story too: no text is deleted, but the final formatting is still reset below.
    const bool whole_story = (from == story_start && range.End() == int64_t{story_end} + 1) ||
                             (range.length == 0 && story.IsEmpty());
    bool last_paragraph_selected = false;
    // A character and its pair partner go together: neither end may split a surrogate pair.
    WidenToWholeCodePoints(story, from, length);
    // The story's closing paragraph mark stays, and the flag tells the deletion that it was
    // selected. With the story's end at 10, a range from 8 of length 3 reaches 11, so its length
    // becomes 2. A caret at 10 ends with length 0 and deletes nothing.
    if (story_end < from + length) {
      length = story_end - from;
      last_paragraph_selected = true;
    }
    if (length > 0) DeleteContentRange(from, length, last_paragraph_selected);
    if (whole_story) ResetStoryFinalFormatting(story);
  }
  FinishDeletion();
}

// The deletion child of insertions -------------------------------------------------------------

DeleteNonEmptySelectionCommand::~DeleteNonEmptySelectionCommand() = default;

void DeleteNonEmptySelectionCommand::BeforeUpdate() {
  // This outer update surrounds the one PerformModifyModel opens and stays open until AfterUpdate
  // has removed an emptied table. The flag records that an EndUpdate is still owed.
  GetSimpleDocumentModel().BeginUpdate();
  update_open_ = true;
  DeleteCoreCommand::BeforeUpdate();
  if (restore_input_position_formatting_) {
    if (CaretPosition* caret = GetCaretPosition()) {
      // The formatting is captured now, while the selected text still exists. The position is one
      // past the selection's start, held at the story's end: a selection from 5 to 9 asks for 6.
      // AfterUpdate copies it to the new caret.
      const int32_t position = std::min(GetSelection().NormalizedStart() + 1,
                                        GetActivePieceTable().DocumentEndLogPosition());
      initial_input_position_ = caret->CreateInputPosition(position);
    }
  }
  // The table has to be found before the deletion, while the selected cells can still be read;
  // both DeleteContentRange and AfterUpdate depend on the answer.
  selected_table_ = FindWholeSelectedTable();
}

// Returns a table when the cell selection runs from the first cell of its first row to the last
// cell of its last row, and null for anything less. Both corner cells must belong to the same
// table, so a selection that ends in a different table, nested or not, does not count.
Table* DeleteNonEmptySelectionCommand::FindWholeSelectedTable() const {
  const std::shared_ptr<SelectedTableStructureBase>& structure = GetSelection().SelectedCells();
  if (structure == nullptr || !structure->IsSelectedCellsCollection() || !structure->IsNotEmpty())
    return nullptr;
  // IsSelectedCellsCollection answers for exactly this class.
  const auto& cells = static_cast<const SelectedCellsCollection&>(*structure);
  const SelectedCellsIntervalInRow* first = cells.NormalizedFirst();
  const SelectedCellsIntervalInRow* last = cells.NormalizedLast();
  if (first == nullptr || last == nullptr) return nullptr;
  TableCell* first_cell = first->NormalizedStartCell();
  TableCell* last_cell = last->NormalizedEndCell();
  if (first_cell == nullptr || last_cell == nullptr) return nullptr;
  Table* table = first_cell->Table();
  if (table == nullptr || last_cell->Table() != table) return nullptr;
  if (first_cell != table->FirstRow()->Cells().First() ||
      last_cell != table->LastRow()->Cells().Last())
    return nullptr;
  return table;
}

// The inherited DeleteSelectedContent calls this override for each range it deletes. A wholly
// selected table switches the deletion to the backward kind; AfterUpdate then takes out the table
// if it was left without rows.
void DeleteNonEmptySelectionCommand::DeleteContentRange(int32_t log_position, int32_t length,
                                                        bool document_last_paragraph_selected) {
  DeleteContentRangeCore(log_position, length, document_last_paragraph_selected,
                         selected_table_ != nullptr);
}

void DeleteNonEmptySelectionCommand::AfterUpdate() {
  try {
    DeleteCoreCommand::AfterUpdate();
    // Deleting the content may have taken the emptied table out already (with the tables around
    // it): only a table still in the story's collection is removed from it.
    const StoryTables* tables = FindStoryTables(GetActivePieceTable());
    if (selected_table_ != nullptr && selected_table_->Rows().Count() == 0 && tables != nullptr &&
        tables->Tables().Contains(selected_table_))
      DeleteTableFromTableCollection(GetActivePieceTable(), *selected_table_);
  } catch (...) {
    // The update is closed here before the exception moves on. Should the catch in ExecuteCore
    // call CloseOuterUpdate again, the cleared flag makes that second call do nothing.
    CloseOuterUpdate();
    throw;
  }
  selected_table_ = nullptr;
  CloseOuterUpdate();
  // Copied after the outer update has closed, to the input position at the caret's new place.
  // Nothing is copied if no input position was captured before the deletion.
  if (restore_input_position_formatting_ && initial_input_position_ != nullptr) {
    if (CaretPosition* caret = GetCaretPosition())
      CaretInputPositionAt(*caret, GetSelection().End())
          .CopyFormattingFrom(*initial_input_position_);
  }
}

void DeleteNonEmptySelectionCommand::CloseOuterUpdate() {
  if (!update_open_) return;
  // Cleared before EndUpdate, so that if EndUpdate itself throws, a handler that calls this method
  // again does not end the update twice.
  update_open_ = false;
  GetSimpleDocumentModel().EndUpdate();
}

void DeleteNonEmptySelectionCommand::ExecuteCore() {
  try {
    DeleteCoreCommand::ExecuteCore();
  } catch (...) {
    // A failure between BeforeUpdate and AfterUpdate must not leave the outer update open.
    CloseOuterUpdate();
    throw;
  }
}

void DeleteNonEmptySelectionCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The inherited deletion takes one character even at a caret, so the command is enabled for a
  // selection with a length and not for a caret, where it would remove text that nobody selected.
  state.SetEnabled(IsControlEditable() && GetSelection().Length() > 0);
  state.SetVisible(true);
  ApplyCharacterProtectionToUIState(state);
}

void DeleteNonEmptySelectionCommandKeepSingleImage::ExecuteCore() {
  // A single selected picture is kept: the selection shrinks to its start and nothing is deleted,
  // so an insertion goes in before the picture. The shrink command's own state is asked first, and
  // if it is disabled the selection stays as it was.
  if (!IsSingleImageSelected()) {
    DeleteNonEmptySelectionCommand::ExecuteCore();
    return;
  }
  ShrinkSelectionToStartCommand shrink(RichEditControl());
  DefaultCommandUIState state;
  shrink.UpdateUIState(state);
  if (state.Enabled()) shrink.ForceExecute(state);
}

bool DeleteNonEmptySelectionCommandKeepSingleImage::IsSingleImageSelected() const {
  const Selection& selection = GetSelection();
  // One range of exactly one position can hold a single picture, so the run at its start decides.
  // A floating object's anchor counts when its content is a picture; an anchor with other content
  // is deleted as usual.
  if (selection.Count() != 1 || selection.Length() != 1) return false;
  const PieceTable& story = GetActivePieceTable();
  const RunBase* run = story.Runs()[selection.Interval().NormalizedStart().RunIndex()];
  if (RunIs<InlinePictureRun>(run)) return true;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(run);
  return anchor != nullptr && anchor->PictureContent() != nullptr;
}

void DeleteSelectionKeepLastParagraphCommand::DeleteContentRange(
    int32_t log_position, int32_t length, bool document_last_paragraph_selected) {
  PieceTable& story = GetActivePieceTable();
  // Looks up the paragraph that holds the last position of the range, to see whether the range
  // ends with that paragraph's mark.
  const Paragraph& paragraph = *story.FindParagraph(log_position + length - 1);
  const ParagraphCollection& paragraphs = story.Paragraphs();
  const bool last_is_empty = paragraphs.Last()->Length() <= 1;
  // A mark at the end of the range is left out, so the paragraph survives. With a mark at 15, a
  // range from 12 of length 4 ends at 16 and is cut to 3. Paragraphs in cells are not cut, nor is
  // the range when the story's last paragraph was selected and is empty: there the mark before it
  // goes too. A range of just the mark becomes length 0 and is still passed on.
  if (log_position + length == paragraph.EndLogPosition() + 1 && !paragraph.IsInCell() &&
      (!document_last_paragraph_selected || !last_is_empty))
    length = std::max(0, length - 1);
  DeleteNonEmptySelectionCommandKeepSingleImage::DeleteContentRange(
      log_position, length, document_last_paragraph_selected);
}

// Backspace ------------------------------------------------------------------------------------

bool DeleteBackCoreCommand::CanChangePosition(const DocumentModelPosition& current) const {
  const Selection& selection = GetSelection();
  if (selection.Count() == 1 && selection.Length() == 0) {
    PieceTable& story = GetActivePieceTable();
    // Backspace takes the character before the caret, so that is the one checked: a caret at 7
    // asks about position 6. At the story's start the position is held there and does not go below
    // it.
    const int32_t from = std::max(story.DocumentStartLogPosition(), selection.Start() - 1);
    return IsControlEditable() && story.Marks().CanEditRangeLength(from, 1);
  }
  return DeleteCommandBase::CanChangePosition(current);
}

bool DeleteBackCoreCommand::IsAtListParagraphStart(int32_t log_position,
                                                   const Paragraph& paragraph) const {
  return paragraph.IsInList() && log_position == paragraph.LogPosition();
}

void DeleteBackCoreCommand::DeleteSelectedContent() {
  PieceTable& story = GetActivePieceTable();
  Selection& selection = GetSelection();
  const SelectionRangeCollection ranges = selection.GetSortedSelectionCollection();
  if (!ValidateSelectionRanges(ranges)) return;
  // Last to first, as for the Delete key. Here, though, a caret among several ranges is not
  // skipped.
  for (int32_t i = ranges.Count() - 1; i >= 0; --i) {
    const SelectionRange& range = ranges.GetItem(i);
    // As for the Delete key: the story is read again for every range.
    const int32_t story_end = story.DocumentEndLogPosition();
    if (range.from > story_end) continue;
    int32_t from = range.from;
    int32_t length = range.length;
    bool last_paragraph_selected = false;
    if (length > 0) WidenToWholeCodePoints(story, from, length);
    if (story_end < from + length) {
      // As for the Delete key, the closing paragraph mark is kept. A range covering just that mark
      // drops to length 0 and carries on below as if it were a caret.
      length = story_end - from;
      last_paragraph_selected = true;
    }
    if (length > 0) {
      DeleteContentRangeCore(from, length, last_paragraph_selected, true);
      continue;
    }
    // Finds the selection item the range came from, by start and length. An earlier pass may have
    // collapsed the selection, in which case there may be no match and the range is skipped.
    const SelectionItem* item = nullptr;
    for (int32_t k = 0; k < selection.Count() && item == nullptr; ++k) {
      const SelectionItem* candidate = selection.GetItem(k);
      if (candidate->NormalizedStart() == from && candidate->Length() == range.length)
        item = candidate;
    }
    if (item == nullptr) continue;
    const int32_t position = item->NormalizedStart();
    Paragraph& paragraph = *story.FindParagraph(position);
    if (from >= 1) {
      // Backspace at the start of a list paragraph removes the numbering and leaves the text
      // alone. The paragraph is then out of the list, so a further Backspace at the same place
      // deletes the character before it.
      if (IsAtListParagraphStart(position, paragraph)) {
        story.Numbering().RemoveNumberingFromParagraph(paragraph);
      } else {
        // The character before the caret, with its pair partner.
        int32_t start = from - 1;
        int32_t one = 1;
        // Start and length are both adjusted: with a surrogate pair at 4 and 5 and the caret at 6,
        // the start moves from 5 to 4 and the length grows from 1 to 2.
        WidenToWholeCodePoints(story, start, one);
        DeleteContentRange(start, one, false);
      }
    } else if (paragraph.IsInList()) {
      // At position 0 there is no character to take, but a list paragraph can still lose its
      // numbering. Outside a list nothing happens.
      story.Numbering().RemoveNumberingFromParagraph(paragraph);
    }
  }
  FinishDeletion();
}

// Word deletes ---------------------------------------------------------------------------------

namespace {

// The word moves of editing, with the skip loops the word deletes need.
class WordSkipper final : public WordsDocumentModelIterator {
 public:
  using WordsDocumentModelIterator::WordsDocumentModelIterator;

  void Skip(DocumentModelPosition& position, const Predicate& predicate) {
    CharactersDocumentModelIterator characters(PieceTable());
    SkipForward(characters, position, predicate);
  }
};

// The character before the position, 0 at the story's start.
char16_t PreviousCharacter(const PieceTable& story, int32_t log_position) {
  if (log_position <= story.DocumentStartLogPosition()) return 0;
  const std::u16string text = story.GetPlainText(log_position - 1, 1);
  return text.empty() ? 0 : text.front();
}

// Where Ctrl+Delete stops, from the start of the selection.
int32_t FindDeleteWordEnd(PieceTable& story, const DocumentModelPosition& start) {
  WordSkipper words(&story);
  const int32_t log_position = start.LogPosition();
  // Both ends of the story are left to MoveForward below: at the start there is no previous
  // character to test, and at the end none follows.
  const bool inside_story = log_position > story.DocumentStartLogPosition() &&
                            log_position < story.DocumentEndLogPosition();
  if (inside_story) {
    DocumentModelPosition end = start;
    // Inside a word the deletion stops where the word's characters end, so the space after it
    // stays: in "one two" with the caret at 1, "ne" goes.
    if (words.IsInsideWord(start)) {
      words.Skip(end, WordsDocumentModelIterator::IsNotNonWordsSymbols);
      return end.LogPosition();
    }
    if (WordsDocumentModelIterator::IsSpace(words.GetCharacter(start)) &&
        WordsDocumentModelIterator::IsNotNonWordsSymbols(PreviousCharacter(story, log_position))) {
      // On a space right after a word, the spaces and the following word go together, which leaves
      // the next space as the separator. In "one two three" with the caret at 3, the first skip
      // reaches 4 and the second 7, so " two" is deleted and "one three" remains.
      words.Skip(end, WordsDocumentModelIterator::IsSpace);
      words.Skip(end, WordsDocumentModelIterator::IsNotNonWordsSymbols);
      return end.LogPosition();
    }
  }
  return words.MoveForward(start).LogPosition();
}

}  // namespace

void DeleteWordCoreCommand::DeleteSelectedContent() {
  PieceTable& story = GetActivePieceTable();
  // The word is measured from the selection's start; where the selection ends plays no part.
  const DocumentModelPosition start = GetSelection().Interval().NormalizedStart();
  const int32_t end = FindDeleteWordEnd(story, start);
  const int32_t length = end - start.LogPosition();
  // The word can reach past anything the selection covers, so its whole span is checked before the
  // deletion. If part of it may not be edited, or there is no distance to delete, the story stays
  // as it is.
  if (length > 0 && IsControlEditable() && story.CanEditRange(start.LogPosition(), end))
    DeleteContentRange(start.LogPosition(), length, false);
}

void DeleteWordBackCoreCommand::DeleteSelectedContent() {
  PieceTable& story = GetActivePieceTable();
  // The deletion ends at the selection's start and reaches back to where the word move lands.
  // DeleteContentRange then leaves the caret at that earlier position.
  const DocumentModelPosition end = GetSelection().Interval().NormalizedStart();
  WordsDocumentModelIterator words(&story);
  const int32_t start = words.MoveBack(end).LogPosition();
  const int32_t length = end.LogPosition() - start;
  if (length > 0 && IsControlEditable() && story.CanEditRange(start, end.LogPosition()))
    DeleteContentRange(start, length, false);
}

// The key commands -----------------------------------------------------------------------------

DeleteCommand::DeleteCommand(IRichEditControl& control) : CommandWithTexts(control) {
  // Called from the constructor, this reaches this class's CreateCommands and not an override in a
  // class derived from it, which would have to add its own children.
  CreateCommands();
}
void DeleteCommand::CreateCommands() {
  // The field selection is added ahead of the deletion because the deletion works on the selection
  // it finds: a field selected by then goes as a range, where a bare caret would lose a single
  // character.
  AddCommand(std::make_unique<SelectFieldNextToCaretCommand>(RichEditControl()));
  AddCommand(std::make_unique<DeleteCoreCommand>(RichEditControl()));
}

DeleteBackCommand::DeleteBackCommand(IRichEditControl& control) : CommandWithTexts(control) {
  CreateCommands();
}
void DeleteBackCommand::CreateCommands() {
  AddCommand(std::make_unique<SelectFieldPrevToCaretCommand>(RichEditControl()));
  AddCommand(std::make_unique<DeleteBackCoreCommand>(RichEditControl()));
}

DeleteWordCommand::DeleteWordCommand(IRichEditControl& control) : CommandWithTexts(control) {
  CreateCommands();
}
void DeleteWordCommand::CreateCommands() {
  AddCommand(std::make_unique<SelectFieldNextToCaretCommand>(RichEditControl()));
  AddCommand(std::make_unique<DeleteWordCoreCommand>(RichEditControl()));
}

DeleteWordBackCommand::DeleteWordBackCommand(IRichEditControl& control)
    : CommandWithTexts(control) {
  CreateCommands();
}
void DeleteWordBackCommand::CreateCommands() {
  AddCommand(std::make_unique<SelectFieldPrevToCaretCommand>(RichEditControl()));
  AddCommand(std::make_unique<DeleteWordBackCoreCommand>(RichEditControl()));
}

// Backspace key --------------------------------------------------------------------------------

void BackSpaceKeyCommand::ExecuteCore() {
  // Used just for its test of a caret at the very start of a paragraph; it is never executed.
  DecrementIndentCommand probe(RichEditControl());
  if (probe.SelectionBeginFirstRowStartPos()) {
    const Selection& selection = GetSelection();
    const Paragraph& paragraph =
        *GetActivePieceTable()
             .Paragraphs()[selection.Interval().NormalizedStart().ParagraphIndex()];
    // An indented paragraph outside a list loses indent and no character, and the key press ends
    // here even if the factory returns no command. A list paragraph goes on to the delete-back
    // command, which removes its numbering.
    if (!paragraph.IsInList() && HasIndent(paragraph)) {
      if (std::unique_ptr<Command> decrement = CreateDecrementIndentCommand()) {
        const std::unique_ptr<ICommandUIState> state = decrement->CreateDefaultCommandUIState();
        decrement->ForceExecute(*state);
      }
      return;
    }
  }
  // Checked before the delete-back command is made, so Backspace cannot join text across the edge
  // of a cell. It also applies to a list paragraph that opens a cell, whose numbering therefore
  // stays.
  if (IsCaretAtTableCellBoundary()) return;
  std::unique_ptr<Command> delete_back = CreateDeleteBackCommand();
  delete_back->SetCommandSourceType(CommandSourceType());
  const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
  delete_back->ForceExecute(*state);
}

Selection& BackSpaceKeyCommand::GetSelection() const { return *GetSelections().Full(); }

bool BackSpaceKeyCommand::IsCaretAtTableCellBoundary() const {
  const Selection& selection = GetSelection();
  // A selection with a length is never treated as a boundary, so it is deleted normally.
  if (selection.Length() != 0) return false;
  PieceTable& story = GetActivePieceTable();
  const ParagraphCollection& paragraphs = story.Paragraphs();
  const DocumentModelPosition& start = selection.Interval().NormalizedStart();
  const Paragraph& paragraph = *paragraphs[start.ParagraphIndex()];
  const auto* cell = AsTableCell(paragraph.GetCellCore());
  if (cell != nullptr &&
      start.LogPosition() == paragraphs[cell->StartParagraphIndex()]->LogPosition())
    return true;
  // Compares the cell of the character before the caret with the caret's own. Just after a table,
  // that character lies in a cell and the caret does not, so this is a boundary. In the middle of
  // a paragraph, and at the story's start where the position is held, both are the same paragraph
  // and the answer is false.
  const int32_t before = std::max(story.DocumentStartLogPosition(), start.LogPosition() - 1);
  const Paragraph& previous = *story.FindParagraph(before);
  return previous.GetCellCore() != paragraph.GetCellCore();
}

void BackSpaceKeyCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
}

std::unique_ptr<Command> BackSpaceKeyCommand::CreateDeleteBackCommand() {
  return std::make_unique<DeleteBackCommand>(RichEditControl());
}

std::unique_ptr<Command> BackSpaceKeyCommand::CreateDecrementIndentCommand() {
  // ExecuteCore asks for this command for paragraphs outside lists, so the plain paragraph change
  // is enough and the list handling of DecrementIndentCommand is not needed.
  return std::make_unique<DecrementParagraphIndentCommand>(RichEditControl());
}

// Removing a tab stop --------------------------------------------------------------------------

void DeleteTabAtParagraphCommand::ForceExecute(ICommandUIState& /*state*/) {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  DocumentModelUpdateScope update(model);
  // Declared after the update scope and so destroyed before it: the transaction closes while the
  // update is still open, with the changes to all the selected paragraphs inside both.
  HistoryTransaction transaction(&model.History());
  for (ParagraphBase* base : GetSelections().Full()->GetSelectedParagraphs()) {
    // Every paragraph of a story of the full model is a Paragraph.
    auto& paragraph = AsParagraph(*base);
    if (!paragraph.GetTabs()->Contains(tab_)) continue;
    // The tabs are edited in an object this method owns; the paragraph takes on the result through
    // SetOwnTabs at the end.
    std::unique_ptr<TabFormattingInfo> own = paragraph.GetOwnTabs();
    own->Remove(tab_);
    const std::unique_ptr<TabFormattingInfo> style_tabs = paragraph.GetParentTabs();
    // Removing the paragraph's own tab does not hide one that comes from its style. In that case
    // an entry marked as deleted is added at the same tab, which cancels it for this paragraph
    // while the style and its other paragraphs keep it. A tab that was just the paragraph's own is
    // simply gone.
    if (style_tabs != nullptr && style_tabs->Contains(tab_)) {
      TabInfo deleted = tab_;
      deleted.deleted = true;
      deleted.is_default = false;
      own->Add(deleted);
    }
    paragraph.SetOwnTabs(*own);
  }
}

void DeleteTabAtParagraphCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state,
                                   Capability(DocumentCapabilityOption::ParagraphFormatting));
  ApplyDocumentProtectionToUIState(state);
}

}  // namespace qw
