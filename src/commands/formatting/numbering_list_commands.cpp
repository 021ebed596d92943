/*
 * Puts the selected paragraphs into lists, takes them out, moves them between levels, shifts a
 * list's indents and opens the numbering dialog. The selection becomes sorted paragraph intervals,
 * which ProcessIntervals walks one by one through ProcessParagraphRange. The insert commands
 * replace that walk: they pick or create a list, read where each paragraph stands in the layout,
 * derive a level from that, then delete leading white space and add the numbering. Toggles borrow
 * their state from an insert command and choose between it and removal. The indent commands use no
 * intervals; they rewrite the levels of the list that the first selected paragraph belongs to.
 */
#include "commands/formatting/numbering_list_commands.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"
#include "base/finally.h"
#include "commands/core/command_captions.h"
#include "commands/core/commands_creation_strategy.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_table.h"
#include "model/core/history.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/list_templates.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/list_level_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/dialog_requests.h"

namespace qw {

namespace {

// Levels are zero-based, so a list paragraph is at one of nine levels, 0 to 8.
constexpr int32_t kLastListLevel = 8;

// The list's own indents come back from its level once the paragraph joins it.
void ResetListIndents(Paragraph& paragraph) {
  paragraph.ParagraphProperties().ResetUse(
      ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLeftIndent) |
      ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseFirstLineIndent));
}

// Where a level's text starts: a hanging first line starts left of the level's indent.
int32_t GetLevelTextPosition(const AbstractListLevel& level) {
  const ParagraphFormattingInfo& values = level.MergedParagraphFormatting();
  // With a left indent of 720 and a hanging first line of 360 the result is 360; for another kind
  // of first line it is 720, and the first-line value is ignored.
  return values.first_line_indent_type == ParagraphFirstLineIndent::Hanging
             ? values.left_indent - values.first_line_indent
             : values.left_indent;
}

}  // namespace

// The base
// ------------------------------------------------------------------------------------------

bool NumberingListCommandBase::CanChangePosition(const DocumentModelPosition& /*current*/) const {
  return IsControlEditable() && CanEditSelection();
}

void NumberingListCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  ApplyDocumentProtectionToUIState(state);
}

// The inner block ends the update scope before the view is asked to format, so the visible area is
// laid out from the finished change and not in the middle of it.
void NumberingListCommandBase::PerformModifyModel() {
  {
    DocumentModelUpdateScope update(GetDocumentModel());
    ModifyModel();
  }
  if (RichEditView* view = GetActiveView()) view->EnforceFormattingCompleteForVisibleArea();
}

void NumberingListCommandBase::ModifyModel() {
  // Runs even when processing throws. The stored positions point at layout rows, which must not be
  // used again after the model has changed.
  Finally clear([this] { ClearParagraphData(); });
  ProcessIntervals(SelectedIntervals());
}

// Gives one interval per selection item, with both ends inclusive. Ordering by start makes
// front().start the first selected paragraph, which the insert commands rely on; the intervals are
// not merged.
std::vector<ParagraphInterval> NumberingListCommandBase::SelectedIntervals() const {
  std::vector<ParagraphInterval> intervals;
  const Selection& selection = *GetDocumentModel().Selections().Full();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    intervals.push_back({item.GetStartParagraphIndex(), item.GetEndParagraphIndex()});
  }
  std::stable_sort(
      intervals.begin(), intervals.end(),
      [](const ParagraphInterval& a, const ParagraphInterval& b) { return a.start < b.start; });
  return intervals;
}

void NumberingListCommandBase::ProcessIntervals(const std::vector<ParagraphInterval>& intervals) {
  for (const ParagraphInterval& interval : intervals)
    ProcessParagraphRange(interval.start, interval.end);
}

void NumberingListCommandBase::ClearParagraphData() {
  paragraphs_level_index_.clear();
  paragraph_layout_position_.clear();
}

// Finds the row and the first box of a paragraph by asking the layout for the paragraph's start
// position. Returns false, with `position` untouched, when there is no view, the layout does not
// hold the paragraph, or the row has no box from the paragraph's runs on.
bool NumberingListCommandBase::LocateParagraph(int32_t paragraph_index,
                                               ParagraphLayoutPosition& position) const {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return false;
  PieceTable& story = GetActivePieceTable();
  const Paragraph& paragraph = *story.Paragraphs()[paragraph_index];
  DocumentLayoutPosition layout(&view->DocumentLayout(), &story, paragraph.LogPosition());
  if (!layout.Update(view->DocumentLayout().Pages(), DocumentLayoutDetailsLevel::Box) ||
      layout.GetRow() == nullptr || layout.GetColumn() == nullptr)
    return false;
  const BoxCollection& boxes = layout.GetRow()->Boxes();
  const int32_t first_run = paragraph.FirstRunIndex();
  // Boxes that belong to runs before the paragraph's first run are stepped over, so the index
  // names the paragraph's own first box.
  int32_t index = 0;
  while (index < boxes.Count() && boxes.GetItem(index)->StartPos().run_index < first_run) ++index;
  if (index >= boxes.Count()) return false;
  position.row = layout.GetRow();
  position.box_index = index;
  position.text_area_left = layout.GetColumn()->Bounds().left;
  // Inside a table the text starts at the cell and not at the column, so offsets measured from
  // here compare with list indents in both places.
  if (TableCellViewInfo* cell = layout.TableCell()) position.text_area_left += cell->TextLeft();
  return true;
}

// When only white space follows, the starting box itself is returned, so a valid index always
// gives a valid box.
int32_t NumberingListCommandBase::FirstVisibleBox(int32_t box_index, const BoxCollection& boxes) {
  for (int32_t i = box_index; i < boxes.Count(); ++i)
    if (boxes.GetItem(i)->IsNotWhiteSpaceBox()) return i;
  return box_index;
}

// Tells whether the first visible boxes of the located paragraphs lie closer together than one
// list level. With level 0 at 720 and level 1 at 1440 the step is 720: a spread of 500 counts as
// shared, a spread of exactly 720 does not. It reads list_index_, so the list must be chosen
// first.
bool NumberingListCommandBase::ParagraphsShareTextPosition() const {
  if (paragraph_layout_position_.size() == 1) return true;
  int32_t smallest = std::numeric_limits<int32_t>::max();
  int32_t largest = std::numeric_limits<int32_t>::min();
  for (const auto& [index, position] : paragraph_layout_position_) {
    const BoxCollection& boxes = position.row->Boxes();
    const int32_t x = boxes.GetItem(FirstVisibleBox(position.box_index, boxes))->Bounds().left -
                      position.text_area_left;
    smallest = std::min(smallest, x);
    largest = std::max(largest, x);
  }
  // Must come before the subtraction below: with no positions, `smallest` and `largest` still hold
  // the limits of int32_t and their difference would overflow.
  if (paragraph_layout_position_.empty()) return true;
  const NumberingList& list = *GetDocumentModel().Numbering().NumberingLists()[list_index_];
  const int32_t level_step = list.Levels()[1].MergedParagraphFormatting().left_indent -
                             list.Levels()[0].MergedParagraphFormatting().left_indent;
  return GetDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(largest - smallest) <
         level_step;
}

// The paragraph must be in a list, since its list index is used unchecked; SelectionHasListOfType
// tests IsInList first for this reason.
NumberingType NumberingListCommandBase::GetParagraphLevelType(const Paragraph& paragraph) const {
  const NumberingList& list =
      *GetDocumentModel().Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
  return list.GetLevelType(paragraph.GetListLevelIndex());
}

// Removal and levels ----------------------------------------------------------------------------

void DeleteNumerationFromParagraphCommand::ProcessParagraphRange(int32_t first, int32_t last) {
  PieceTable& story = GetActivePieceTable();
  for (int32_t i = first; i <= last; ++i) {
    Paragraph& paragraph = *story.Paragraphs()[i];
    if (paragraph.IsInList()) story.Numbering().DeleteNumerationFromParagraph(paragraph);
  }
}

namespace {

// Moves each list paragraph by `step` levels within its own list. A paragraph already at the end
// of the range is skipped and not clamped: level 8 plus 1 gives 9 and level 0 minus 1 gives -1,
// and both keep their numbering as it is.
void StepListLevel(PieceTable& story, int32_t first, int32_t last, int32_t step) {
  for (int32_t i = first; i <= last; ++i) {
    Paragraph& paragraph = *story.Paragraphs()[i];
    if (!paragraph.IsInList()) continue;
    const int32_t level = paragraph.GetListLevelIndex() + step;
    if (level < 0 || level > kLastListLevel) continue;
    // Read before the numbering is removed, because the paragraph has to rejoin this same list
    // below.
    const int32_t list = paragraph.GetNumberingListIndex();
    story.Numbering().RemoveNumberingFromParagraph(paragraph);
    ResetListIndents(paragraph);
    story.Numbering().AddNumberingListToParagraph(paragraph, list, level);
  }
}

}  // namespace

void IncrementNumerationFromParagraphCommand::ProcessParagraphRange(int32_t first, int32_t last) {
  StepListLevel(GetActivePieceTable(), first, last, 1);
}

void DecrementNumerationFromParagraphCommand::ProcessParagraphRange(int32_t first, int32_t last) {
  StepListLevel(GetActivePieceTable(), first, last, -1);
}

// Applying a list -------------------------------------------------------------------------------

std::u16string InsertMultiLevelListCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertMultilevelListDescription);
}
std::u16string InsertMultiLevelListCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertMultilevelListMenuCaption);
}
std::u16string InsertSimpleListCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertSimpleListDescription);
}
std::u16string InsertSimpleListCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertSimpleListMenuCaption);
}
std::u16string InsertBulletListCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertBulletListDescription);
}
std::u16string InsertBulletListCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertBulletListMenuCaption);
}

// With `keep_enabled` the capability can only narrow the enabled state already set. Without it the
// earlier verdict is discarded and the state is worked out anew, which is why the control's
// editability is tested again. Protection is applied again at the end because SetEnabled and
// SetVisible have just overwritten its effect.
void InsertMultiLevelListCommand::ApplyCapabilityRule(ICommandUIState& state,
                                                      DocumentCapabilityOption option,
                                                      bool keep_enabled) {
  const DocumentCapability capability = Capability(option);
  const bool enabled = (!keep_enabled || state.Enabled()) &&
                       capability != DocumentCapability::Disabled &&
                       capability != DocumentCapability::Hidden;
  state.SetEnabled(enabled && (keep_enabled || IsControlEditable()));
  state.SetVisible(capability != DocumentCapability::Hidden);
  ApplyDocumentProtectionToUIState(state);
}

void InsertMultiLevelListCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The base must run first: the rule below combines its result with the enabled state set here.
  NumberingListCommandBase::UpdateUIStateCore(state);
  ApplyCapabilityRule(state, DocumentCapabilityOption::MultiLevel, true);
  state.SetChecked(SelectionHasListOfType());
}

void InsertSimpleListCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertMultiLevelListCommand::UpdateUIStateCore(state);
  // Passing false lets this capability replace the multilevel one. With MultiLevel disabled and
  // Simple allowed, an editable control still gets an enabled command, subject to protection.
  ApplyCapabilityRule(state, DocumentCapabilityOption::Simple, false);
}

void InsertBulletListCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertSimpleListCommand::UpdateUIStateCore(state);
  ApplyCapabilityRule(state, DocumentCapabilityOption::Bulleted, false);
}

// A non-empty selection that ends exactly at the start of a paragraph does not count that
// paragraph: from paragraph 2 to the start of paragraph 5 the last one is 4, while a caret at the
// start of 5 gives 5. An end beyond the last paragraph is pulled back to it.
int32_t InsertMultiLevelListCommand::LastSelectedParagraphIndex() const {
  const Selection& selection = *GetDocumentModel().Selections().Full();
  const PieceTable& story = GetActivePieceTable();
  const DocumentModelPosition& end = selection.Interval().NormalizedEnd();
  const int32_t last = story.Paragraphs().Count() - 1;
  const int32_t index = end.ParagraphIndex();
  if (index > last) return last;
  if (selection.Length() != 0 && story.Paragraphs()[index]->LogPosition() >= end.LogPosition())
    return index - 1;
  return index;
}

// Tests the whole span from the selection's start to its last paragraph; one paragraph outside a
// list, or in a level of another type, makes it false. The result becomes the checked state, on
// which the toggles decide between inserting and removing.
bool InsertMultiLevelListCommand::SelectionHasListOfType() const {
  const Selection& selection = *GetDocumentModel().Selections().Full();
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  const int32_t last = LastSelectedParagraphIndex();
  for (int32_t i = selection.Interval().NormalizedStart().ParagraphIndex(); i <= last; ++i) {
    const Paragraph& paragraph = *paragraphs[i];
    if (!paragraph.IsInList() || GetParagraphLevelType(paragraph) != GetNumberingType())
      return false;
  }
  return true;
}

void InsertMultiLevelListCommand::ExecuteCore() {
  // Encloses the whole execution, so that the white space deleted, the list created and the
  // numbering added are undone together.
  HistoryTransaction transaction(&GetDocumentModel().History());
  NumberingListCommandBase::ExecuteCore();
}

// Takes the paragraphs of each interval out of their present list, whatever its type; those
// without numbering are left alone.
void InsertMultiLevelListCommand::BeforeUpdate() {
  PieceTable& story = GetActivePieceTable();
  for (const ParagraphInterval& interval : SelectedIntervals()) {
    for (int32_t i = interval.start; i <= interval.end; ++i) {
      Paragraph& paragraph = *story.Paragraphs()[i];
      if (paragraph.IsInList()) story.Numbering().DeleteNumerationFromParagraph(paragraph);
    }
  }
}

// Looks the template up on first use and keeps it; a negative value means not found yet.
// ShouldApplyList and ObtainListIndex read the member directly, so ProcessIntervals calls this
// before them.
int32_t InsertMultiLevelListCommand::GetTemplateListIndex() {
  if (template_list_index_ < 0)
    template_list_index_ = ListTemplates().GetIndexOfListOfType(GetNumberingType());
  return template_list_index_;
}

// Compares by content and not by identity, because the document's lists are separate objects from
// the templates. The first equal template wins; -1 means that the paragraph's list matches none.
int32_t InsertMultiLevelListCommand::FindTemplateIndex(const Paragraph& paragraph) const {
  const AbstractNumberingList* list =
      GetDocumentModel().Numbering().AbstractNumberingListOf(paragraph.GetNumberingListIndex());
  if (list == nullptr) return -1;
  const AbstractNumberingListCollection& templates = ListTemplates();
  for (int32_t i = 0; i < templates.Count(); ++i)
    if (templates[i]->IsEqual(*list)) return i;
  return -1;
}

// Only the first selected paragraph decides: the command goes on when it has no list or when its
// list equals a different template. `intervals` must not be empty.
bool InsertMultiLevelListCommand::ShouldApplyList(const std::vector<ParagraphInterval>& intervals) {
  const Paragraph& first = *GetActivePieceTable().Paragraphs()[intervals.front().start];
  return !first.IsInList() || FindTemplateIndex(first) != template_list_index_;
}

int32_t InsertMultiLevelListCommand::ObtainListIndex(
    const std::vector<ParagraphInterval>& intervals) {
  const std::unique_ptr<NumberingListIndexCalculator> calculator =
      CommandsCreationStrategy().CreateNumberingListIndexCalculator(GetDocumentModel().Numbering(),
                                                                    GetNumberingType());
  const int32_t index = calculator->GetListIndex(intervals.front().start, intervals.back().end);
  // An index of 0 or more names an existing list to use. Its two extra results steer later steps:
  // a nesting level other than 0 replaces the level derived from the indent, and ContinueList
  // keeps a simple list from being realigned.
  if (index >= 0) {
    continue_list_ = calculator->ContinueList();
    nesting_level_ = calculator->NestingLevel();
    return index;
  }
  return calculator->CreateNewList(*ListTemplates()[template_list_index_]);
}

// The order matters. Layout is completed before positions are read, list_index_ is set before
// levels are calculated from that list's indents, and all positions and levels are collected
// before ApplyList changes the text.
void InsertMultiLevelListCommand::ProcessIntervals(
    const std::vector<ParagraphInterval>& intervals) {
  if (intervals.empty()) return;
  GetTemplateListIndex();
  if (RichEditView* view = GetActiveView()) view->EnsureFormattingCompleteForSelection();
  if (!ShouldApplyList(intervals)) return;
  list_index_ = ObtainListIndex(intervals);
  for (const ParagraphInterval& interval : intervals) {
    for (int32_t k = interval.start; k <= interval.end; ++k) {
      ParagraphLayoutPosition position;
      // A paragraph the layout does not hold gets no level and stays out of the list.
      if (LocateParagraph(k, position)) paragraph_layout_position_[k] = position;
    }
  }
  CalculateLevels(intervals);
  ApplyList(intervals);
}

void InsertMultiLevelListCommand::CalculateLevels(const std::vector<ParagraphInterval>& intervals) {
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  for (const ParagraphInterval& interval : intervals) {
    for (int32_t k = interval.start; k <= interval.end; ++k) {
      const auto found = paragraph_layout_position_.find(k);
      if (found == paragraph_layout_position_.end()) continue;
      const ParagraphLayoutPosition& position = found->second;
      const BoxCollection& boxes = position.row->Boxes();
      const Box& visible = *boxes.GetItem(FirstVisibleBox(position.box_index, boxes));
      // An empty paragraph, or one of white space only, joins only as the interval's first.
      const bool is_mark = dynamic_cast<const ParagraphMarkBox*>(&visible) != nullptr;
      const Paragraph& paragraph = *paragraphs[k];
      // In the interval 3 to 5, paragraph 3 is skipped when its Length() is 1, but gets a level
      // when it also holds blanks; 4 and 5 are skipped in both cases. An interval of a single
      // paragraph always passes.
      if (is_mark && interval.start != interval.end &&
          (k != interval.start || paragraph.Length() <= 1))
        continue;
      // Leading white space counts as indent. With the text area at 80, the row and the
      // paragraph's first box at 100 and the first visible box at 115, the offset is 20 + 15 = 35
      // layout units.
      const int32_t offset = position.row->Bounds().left - position.text_area_left +
                             visible.Bounds().left -
                             boxes.GetItem(position.box_index)->Bounds().left;
      paragraphs_level_index_[k] = CalculateLevelIndex(paragraph, offset);
    }
  }
}

int32_t InsertMultiLevelListCommand::CalculateLevelIndex(const Paragraph& /*paragraph*/,
                                                         int32_t offset) {
  // A nesting level found with an existing list overrides the paragraph's own position. Otherwise
  // the offset is converted first, since the levels' indents are in model units.
  if (nesting_level_ != 0) return nesting_level_;
  return LevelIndexForIndent(
      GetDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(offset), list_index_);
}

// Picks the first level whose text starts at or right of the indent. With text positions 360, 1080
// and 1800, an indent of 360 gives level 0, 500 gives level 1, and 5000, beyond them all, gives
// the last level.
int32_t InsertMultiLevelListCommand::LevelIndexForIndent(int32_t indent, int32_t list_index) const {
  const ListLevelCollection& levels =
      GetDocumentModel().Numbering().NumberingLists()[list_index]->Levels();
  for (int32_t i = 0; i < levels.Count(); ++i)
    if (GetLevelTextPosition(levels[i]) >= indent) return i;
  return levels.Count() - 1;
}

// Paragraphs that start at about the same place all get level 0, without the tests for empty
// paragraphs made by the base method. Only a visible spread of a level step or more falls back to
// levels by indent.
void InsertSimpleListCommand::CalculateLevels(const std::vector<ParagraphInterval>& intervals) {
  if (!ParagraphsShareTextPosition()) {
    InsertMultiLevelListCommand::CalculateLevels(intervals);
    return;
  }
  for (const ParagraphInterval& interval : intervals)
    for (int32_t k = interval.start; k <= interval.end; ++k) paragraphs_level_index_[k] = 0;
  // A continued list already has its indents in use by other paragraphs, so only a newly made one
  // is aligned with the selection.
  if (continue_list_) return;
  for (const ParagraphInterval& interval : intervals) AlignListToParagraph(interval.start);
}

// Shifts all levels by the paragraph's left indent, so the steps between them stay the same. For a
// paragraph at 360, levels at 720 and 1440 become 1080 and 1800, and the old values are kept as
// original indents. Nothing changes if level 0 already stands at the paragraph's indent.
void InsertMultiLevelListCommand::AlignListToParagraph(int32_t paragraph_index) {
  const Paragraph& paragraph = *GetActivePieceTable().Paragraphs()[paragraph_index];
  const NumberingList& list = *GetDocumentModel().Numbering().NumberingLists()[list_index_];
  AbstractNumberingList& abstract = list.AbstractNumberingList();
  const int32_t left = paragraph.LeftIndent();
  if (abstract.Level(0).MergedParagraphFormatting().left_indent == left) return;
  for (int32_t i = 0; i < abstract.Levels().Count(); ++i) {
    ListLevel& level = abstract.Level(i);
    const int32_t level_left = level.MergedParagraphFormatting().left_indent;
    level.ListLevelProperties().SetOriginalLeftIndent(level_left);
    level.ParagraphProperties().SetLeftIndent(level_left + left);
  }
}

// Deletes the leading white space of each located paragraph, then adds the numbering. Working from
// the last paragraph to the first keeps the positions of those still to be handled unaffected by a
// deletion. A paragraph without a level loses its white space but gets no number.
void InsertMultiLevelListCommand::ApplyList(const std::vector<ParagraphInterval>& intervals) {
  PieceTable& story = GetActivePieceTable();
  for (auto interval = intervals.rbegin(); interval != intervals.rend(); ++interval) {
    for (int32_t k = interval->end; k >= interval->start; --k) {
      const auto found = paragraph_layout_position_.find(k);
      if (found == paragraph_layout_position_.end()) continue;
      const BoxCollection& boxes = found->second.row->Boxes();
      int32_t length = 0;
      for (int32_t i = found->second.box_index;
           i < boxes.Count() && !boxes.GetItem(i)->IsNotWhiteSpaceBox(); ++i) {
        const Box& box = *boxes.GetItem(i);
        // The mark must stay: deleting it would join the paragraph to the next one and shift the
        // paragraph indexes used as keys.
        if (dynamic_cast<const ParagraphMarkBox*>(&box) != nullptr) break;
        // Both offsets are inclusive, hence the 1: a box from offset 0 to offset 2 holds three
        // characters.
        length += box.EndPos().offset - box.StartPos().offset + 1;
      }
      if (length > 0)
        story.DeleteContent(story.Paragraphs()[k]->LogPosition(), length, DeleteContentOptions{});
    }
  }
  for (const auto& [paragraph, level] : paragraphs_level_index_)
    AddParagraphToNumberingList(paragraph, list_index_, level);
}

void InsertMultiLevelListCommand::AddParagraphToNumberingList(int32_t paragraph_index,
                                                              int32_t list_index,
                                                              int32_t level_index) {
  PieceTable& story = GetActivePieceTable();
  Paragraph& paragraph = *story.Paragraphs()[paragraph_index];
  const CustomTableCell* cell = paragraph.GetCellCore();
  // Such a cell is covered by the first cell of its vertical merge, so a number in it would
  // advance the count without being seen.
  if (cell != nullptr && cell->IsContinueVerticalMerging()) return;
  story.Numbering().AddNumberingListToParagraph(paragraph, list_index, level_index);
  ResetListIndents(paragraph);
}

// Always creates a new list from `list_` and never looks for one to continue, so it leaves
// nesting_level_ and continue_list_ alone.
int32_t InsertListFormCommand::ObtainListIndex(
    const std::vector<ParagraphInterval>& /*intervals*/) {
  const std::unique_ptr<NumberingListIndexCalculator> calculator =
      CommandsCreationStrategy().CreateNumberingListIndexCalculator(GetDocumentModel().Numbering(),
                                                                    GetNumberingType());
  return calculator->CreateNewList(list_);
}

int32_t InsertListFormCommand::CalculateLevelIndex(const Paragraph& paragraph, int32_t offset) {
  // In this mode each paragraph that reaches here gets the same given level, wherever it stands on
  // the page.
  if (mode_ == InsertListMode::ChangeLevelIndex) return level_index_;
  return InsertMultiLevelListCommand::CalculateLevelIndex(paragraph, offset);
}

void InsertListFormCommand::AddParagraphToNumberingList(int32_t paragraph_index, int32_t list_index,
                                                        int32_t level_index) {
  InsertMultiLevelListCommand::AddParagraphToNumberingList(paragraph_index, list_index,
                                                           level_index);
  // The base method returns early for a cell that continues a vertical merge, before its own
  // reset; this one clears the indents there too.
  ResetListIndents(*GetActivePieceTable().Paragraphs()[paragraph_index]);
}

// Toggles -----------------------------------------------------------------------------------------

ToggleListCommandBase::ToggleListCommandBase(IRichEditControl& control)
    : RichEditMenuItemSimpleCommand(control),
      delete_numeration_command_(std::make_unique<DeleteNumerationFromParagraphCommand>(control)) {}

ToggleListCommandBase::~ToggleListCommandBase() = default;

void ToggleListCommandBase::UpdateUIState(ICommandUIState& state) {
  GetInsertNumerationCommand().UpdateUIState(state);
}

// Relies on the checked state that UpdateUIState took from the insert command: checked means that
// the selection already has this list type, so the numbering is removed. The end notification is
// sent even if the chosen command throws.
void ToggleListCommandBase::ForceExecute(ICommandUIState& state) {
  NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  if (state.Checked())
    delete_numeration_command_->ForceExecute(state);
  else
    GetInsertNumerationCommand().ForceExecute(state);
}

// List indent -------------------------------------------------------------------------------------

void NumerationParagraphIndentCommandBase::ModifyDocumentModelCore(ICommandUIState& /*state*/) {
  // Comes first because ChangeListIndent looks for its target among the collected tab stops.
  CollectTabStops();
  const Paragraph& paragraph = FirstSelectedParagraph();
  if (paragraph.GetNumberingListIndex() < 0) return;
  AbstractNumberingList& list = GetDocumentModel()
                                    .Numbering()
                                    .NumberingLists()[paragraph.GetNumberingListIndex()]
                                    ->AbstractNumberingList();
  const int32_t target = ChangeListIndent(GetLevelTextPosition(list.Level(0)));
  // The levels belong to the abstract list, so the shift reaches its paragraphs outside the
  // selection as well.
  ShiftListLevels(list, target);
}

// Moves every level by the distance that brings level 0's text to `target`. With level 0 at 720
// and hanging by 360 its text starts at 360; a target of 720 gives a delta of 360, so 720 becomes
// 1080 and a level at 1440 becomes 1800.
void NumerationParagraphIndentCommandBase::ShiftListLevels(AbstractNumberingList& list,
                                                           int32_t target) {
  const int32_t delta = target - GetLevelTextPosition(list.Level(0));
  for (int32_t i = 0; i < list.Levels().Count(); ++i) {
    ListLevel& level = list.Level(i);
    const ParagraphFormattingInfo& values = level.MergedParagraphFormatting();
    int32_t value = values.left_indent + delta;
    // Level 0 is handled first, so returning here leaves the whole list unchanged. A deeper level
    // that would fall below zero is only passed over.
    if (value < 0) {
      if (i == 0) return;
      continue;
    }
    // A hanging first line never starts left of zero.
    if (values.first_line_indent_type == ParagraphFirstLineIndent::Hanging)
      value = std::max(value, values.first_line_indent);
    // If the limit above keeps level 0 in place, the others must stay too, or the steps between
    // levels would change. Left 360, hanging 360 and delta -200 give 160, raised to 360 again, and
    // nothing moves.
    if (i == 0 && value == values.left_indent) return;
    level.ParagraphProperties().SetLeftIndent(value);
  }
}

void IncrementNumerationParagraphIndentCommand::CollectTabStops() {
  NumerationParagraphIndentCommandBase::CollectTabStops();
  const Paragraph& paragraph = FirstSelectedParagraph();
  if (paragraph.FirstLineIndentType() != ParagraphFirstLineIndent::Hanging) return;
  // For a left indent of 720 and a hanging first line of 360 this adds a stop at 1080. It lands at
  // the end of the list, so the sort below restores the ascending order.
  tabs_list_.push_back(paragraph.LeftIndent() + paragraph.FirstLineIndent());
  std::sort(tabs_list_.begin(), tabs_list_.end());
}

// Takes the nearer of the two stops to the right. From 360 with a default stop at 720, a stop at
// 500 wins and one at 1000 loses; a result equal to the position itself means no step forward, and
// the default is used.
int32_t IncrementNumerationParagraphIndentCommand::ChangeListIndent(int32_t text_position) {
  const int32_t next_default = NextDefaultTabStop(text_position);
  const int32_t next = NextTabStop(text_position);
  return next_default < next || next == text_position ? next_default : next;
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
IncrementNumerationParagraphIndentCommand::CreateParagraphModifier(const ICommandUIState&) {
  // The indent is written to the list's levels by ModifyDocumentModelCore, so there is no
  // paragraph modifier to hand out.
  ThrowInternalException();
}

// Takes the nearer stop to the left, which is the larger value. From 1080 with a default stop at
// 720, a stop at 900 wins, while one at 500, or none, gives 720.
int32_t DecrementNumerationParagraphIndentCommand::ChangeListIndent(int32_t text_position) {
  const int32_t previous_default = PreviousDefaultTabStop(text_position);
  const int32_t previous = PreviousTabStop(text_position);
  return previous < previous_default || previous == text_position ? previous_default : previous;
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
DecrementNumerationParagraphIndentCommand::CreateParagraphModifier(const ICommandUIState&) {
  throw InternalException();
}

// ---- The Bullets and Numbering dialog

void ShowNumberingListFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  static constexpr DocumentCapabilityOption kKinds[] = {DocumentCapabilityOption::MultiLevel,
                                                        DocumentCapabilityOption::Bulleted,
                                                        DocumentCapabilityOption::Simple};
  // One kind of list is enough: the command is enabled if at least one is neither disabled nor
  // hidden, and shown if at least one is not hidden. With Bulleted disabled and the other two
  // hidden it can be visible but not enabled.
  bool allowed = false;
  bool shown = false;
  for (const DocumentCapabilityOption kind : kKinds) {
    const DocumentCapability capability = Capability(kind);
    shown = shown || capability != DocumentCapability::Hidden;
    allowed = allowed || (capability != DocumentCapability::Disabled &&
                          capability != DocumentCapability::Hidden);
  }
  const DialogRequestHandlers* dialogs = RichEditControl().DialogRequests();
  const bool can_show = dialogs != nullptr && dialogs->SupportsDialogs();
  state.SetEnabled(allowed && IsControlEditable());
  state.SetVisible(can_show && shown);
  ApplyDocumentProtectionToUIState(state);
}

void ShowNumberingListFormCommand::ForceExecute(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = RichEditControl().DialogRequests();
  // Tested again here and before the begin notification, so a host without dialogs gets neither a
  // request nor a begin and end pair.
  if (dialogs == nullptr || !dialogs->SupportsDialogs()) return;
  ParagraphList paragraphs;
  // Every paragraph of a story of the full model is a Paragraph.
  for (ParagraphBase* paragraph : GetDocumentModel().Selections().Full()->GetSelectedParagraphs())
    paragraphs.push_back(&AsParagraph(*paragraph));
  NotifyExecutionBegin(state);
  Finally notify_end([this, &state] { NotifyExecutionEnd(state); });
  dialogs->Send(NumberingListRequest{paragraphs, {}});
}

}  // namespace qw
