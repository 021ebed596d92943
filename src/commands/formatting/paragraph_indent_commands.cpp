#include "commands/formatting/paragraph_indent_commands.h"

#include <algorithm>
#include <limits>

#include "commands/formatting/numbering_list_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/position/document_layout_position.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

constexpr int32_t kNoLeftIndentLimit = std::numeric_limits<int32_t>::max();

void RunWithFreshState(Command& command) {
  DefaultCommandUIState state;
  command.ForceExecute(state);
}

}  // namespace

// The stop set ------------------------------------------------------------------------------------

void ChangeParagraphIndentCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  ApplyDocumentProtectionToUIState(state);
}

DocumentModelChangeActions ChangeParagraphIndentCommandBase::ModifyDocumentModel(
    const DocumentModelPosition& start, const DocumentModelPosition& end, ICommandUIState& state) {
  empty_step_ = false;
  const std::unique_ptr<ParagraphPropertyModifier<int32_t>> modifier =
      CreateParagraphModifier(state);
  if (!empty_step_) ApplyToParagraphs(start.LogPosition(), end.LogPosition(), *modifier);
  return {};
}

int32_t ChangeParagraphIndentCommandBase::SelectionStartParagraphIndex() const {
  return GetSelections().Full()->Interval().NormalizedStart().ParagraphIndex();
}

int32_t ChangeParagraphIndentCommandBase::SelectionEndParagraphIndex() const {
  const PieceTable& story = GetActivePieceTable();
  return std::min(GetSelections().Full()->Interval().NormalizedEnd().ParagraphIndex(),
                  story.Paragraphs().Count() - 1);
}

int32_t ChangeParagraphIndentCommandBase::GetDefaultTabWidth() const {
  return std::max(1, GetDocumentSettings().DefaultTabWidth());
}

const Paragraph& ChangeParagraphIndentCommandBase::FirstSelectedParagraph() const {
  return *GetActivePieceTable().Paragraphs()[SelectionStartParagraphIndex()];
}

void ChangeParagraphIndentCommandBase::CollectTabStops() {
  tabs_list_.clear();
  const ParagraphCollection& paragraphs = GetActivePieceTable().Paragraphs();
  const int32_t first = SelectionStartParagraphIndex();
  const int32_t last = SelectionEndParagraphIndex();
  const std::unique_ptr<TabFormattingInfo> tabs = paragraphs[first]->GetTabs();
  for (const TabInfo& tab : tabs->List()) tabs_list_.push_back(tab.position);
  if (first == 0 && last == 0) {
    AddParagraphIndents(*paragraphs[first]);
  } else {
    if (first > 0) AddParagraphIndents(*paragraphs[first - 1]);
    if (last + 1 < paragraphs.Count()) AddParagraphIndents(*paragraphs[last + 1]);
  }
  std::sort(tabs_list_.begin(), tabs_list_.end());
}

void ChangeParagraphIndentCommandBase::AddParagraphIndents(const Paragraph& paragraph) {
  const int32_t left = paragraph.LeftIndent();
  tabs_list_.push_back(left);
  if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging)
    tabs_list_.push_back(left - paragraph.FirstLineIndent());
  else if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented)
    tabs_list_.push_back(left + paragraph.FirstLineIndent());
}

int32_t ChangeParagraphIndentCommandBase::NextDefaultTabStop(int32_t x) const {
  const int32_t tab = GetDefaultTabWidth();
  return tab * (x / tab + 1);
}

int32_t ChangeParagraphIndentCommandBase::NextTabStop(int32_t x) const {
  for (const int32_t stop : tabs_list_)
    if (stop > x) return stop;
  return x;
}

int32_t ChangeParagraphIndentCommandBase::PreviousDefaultTabStop(int32_t x) const {
  const int32_t tab = GetDefaultTabWidth();
  const int32_t quotient = x / tab;
  if (quotient <= 0) return quotient;
  return x % tab == 0 ? (quotient - 1) * tab : quotient * tab;
}

int32_t ChangeParagraphIndentCommandBase::PreviousTabStop(int32_t x) const {
  for (auto it = tabs_list_.rbegin(); it != tabs_list_.rend(); ++it)
    if (*it < x) return *it;
  return x;
}

int32_t ChangeParagraphIndentCommandBase::CaretColumnWidthOr(int32_t fallback) const {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return fallback;
  CaretPosition& caret = view->CaretPosition();
  if (!caret.Update(DocumentLayoutDetailsLevel::Column)) return fallback;
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  if (!position.IsValid(DocumentLayoutDetailsLevel::Column) || position.GetColumn() == nullptr)
    return fallback;
  return GetSimpleDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      position.GetColumn()->Bounds().Width());
}

// The four steps ----------------------------------------------------------------------------------

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
IncrementParagraphLeftIndentCommand::CreateParagraphModifier(const ICommandUIState& /*state*/) {
  const int32_t max_value = CaretColumnWidthOr(kNoLeftIndentLimit);
  CollectTabStops();
  const int32_t left = FirstSelectedParagraph().LeftIndent();
  const int32_t next_default = NextDefaultTabStop(left);
  const int32_t next = NextTabStop(left);
  const int32_t target = next_default < next || next == left ? next_default : next;
  empty_step_ = target == left;
  return CreateAssignParagraphLeftIndentModifier(target - left, max_value);
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
IncrementParagraphFirstLineIndentCommand::CreateParagraphModifier(
    const ICommandUIState& /*state*/) {
  const int32_t max_value = CaretColumnWidthOr(ParagraphFirstLineIndentModifier::kNoLimit);
  CollectTabStops();
  const int32_t first_line = FirstSelectedParagraph().FirstLineIndent();
  const int32_t tab = GetDefaultTabWidth();
  const int32_t next = NextTabStop(first_line);
  const int32_t value = tab < next || next == first_line ? tab : next;
  return CreateParagraphFirstLineIndentModifierWithLimit(value, max_value);
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
DecrementParagraphLeftIndentCommand::CreateParagraphModifier(const ICommandUIState& /*state*/) {
  CollectTabStops();
  const int32_t left = FirstSelectedParagraph().LeftIndent();
  const int32_t previous_default = PreviousDefaultTabStop(left);
  const int32_t previous = PreviousTabStop(left);
  const int32_t target =
      previous_default > previous || previous == left ? previous_default : previous;
  empty_step_ = target == left;
  return CreateAssignParagraphLeftIndentModifier(target - left, kNoLeftIndentLimit);
}

std::unique_ptr<ParagraphPropertyModifier<int32_t>>
DecrementParagraphFirstLineIndentCommand::CreateParagraphModifier(
    const ICommandUIState& /*state*/) {
  CollectTabStops();
  const Paragraph& paragraph = FirstSelectedParagraph();
  const int32_t left = paragraph.LeftIndent();
  const int32_t previous_default = PreviousDefaultTabStop(left);
  const int32_t previous = PreviousTabStop(paragraph.FirstLineIndent());
  int32_t value = 0;
  if ((previous_default > previous && previous_default >= left) || previous == left)
    value = previous_default;
  else if (previous >= left)
    value = previous;
  return CreateParagraphFirstLineIndentModifierWithLimit(
      value, ParagraphFirstLineIndentModifier::kNoLimit);
}

// The dispatchers ---------------------------------------------------------------------------------

namespace {

void ApplyStepperUIState(const RichEditCommand& command, ICommandUIState& state) {
  state.SetEnabled(command.IsControlEditable());
  state.SetVisible(true);
}

const Paragraph& StartParagraph(const RichEditCommand& command) {
  const int32_t index =
      command.GetSelections().Full()->Interval().NormalizedStart().ParagraphIndex();
  return *command.GetActivePieceTable().Paragraphs()[index];
}

}  // namespace

void IncrementParagraphIndentCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyStepperUIState(*this, state);
  ApplyDocumentProtectionToUIState(state);
}

bool IncrementParagraphIndentCommand::FirstLineIndentBelowDefaultTab() const {
  return StartParagraph(*this).FirstLineIndent() <
         std::max(1, GetDocumentSettings().DefaultTabWidth());
}

std::unique_ptr<Command> IncrementParagraphIndentCommand::CreateFirstLineCommand() {
  return std::make_unique<IncrementParagraphFirstLineIndentCommand>(RichEditControl());
}

std::unique_ptr<Command> IncrementParagraphIndentCommand::CreateLeftIndentCommand() {
  return std::make_unique<IncrementParagraphLeftIndentCommand>(RichEditControl());
}

void IncrementParagraphIndentCommand::ExecuteCore() {
  const std::unique_ptr<Command> step =
      SelectionBeginFirstRowStartPos() && FirstLineIndentBelowDefaultTab()
          ? CreateFirstLineCommand()
          : CreateLeftIndentCommand();
  RunWithFreshState(*step);
}

void DecrementParagraphIndentCommand::UpdateUIStateCore(ICommandUIState& state) {
  ApplyStepperUIState(*this, state);
  ApplyDocumentProtectionToUIState(state);
}

bool DecrementParagraphIndentCommand::FirstLineIndentPositive() const {
  return StartParagraph(*this).FirstLineIndent() > 0;
}

std::unique_ptr<Command> DecrementParagraphIndentCommand::CreateLeftIndentCommand() {
  return std::make_unique<DecrementParagraphLeftIndentCommand>(RichEditControl());
}

std::unique_ptr<Command> DecrementParagraphIndentCommand::CreateFirstLineCommand() {
  return std::make_unique<DecrementParagraphFirstLineIndentCommand>(RichEditControl());
}

void DecrementParagraphIndentCommand::RunFirstLineDecrement() {
  RunWithFreshState(*CreateFirstLineCommand());
}

void DecrementParagraphIndentCommand::ExecuteCore() {
  const Paragraph& paragraph = StartParagraph(*this);
  if (paragraph.LeftIndent() == 0 && paragraph.FirstLineIndent() != 0) RunFirstLineDecrement();
  if (SelectionBeginFirstRowStartPos() && FirstLineIndentPositive())
    RunFirstLineDecrement();
  else
    RunWithFreshState(*CreateLeftIndentCommand());
}

// Tab and Shift+Tab -------------------------------------------------------------------------------

std::unique_ptr<Command> IncrementIndentByTheTabCommand::CreateNumerationParagraphIndentCommand() {
  return std::make_unique<IncrementNumerationParagraphIndentCommand>(RichEditControl());
}

std::unique_ptr<Command> IncrementIndentByTheTabCommand::CreateNumerationLevelCommand() {
  return std::make_unique<IncrementNumerationFromParagraphCommand>(RichEditControl());
}

std::unique_ptr<Command> IncrementIndentByTheTabCommand::CreateParagraphLeftIndentCommand() {
  return std::make_unique<IncrementParagraphIndentCommand>(RichEditControl());
}

std::unique_ptr<Command> DecrementIndentByTheTabCommand::CreateNumerationParagraphIndentCommand() {
  return std::make_unique<DecrementNumerationParagraphIndentCommand>(RichEditControl());
}

std::unique_ptr<Command> DecrementIndentByTheTabCommand::CreateNumerationLevelCommand() {
  return std::make_unique<DecrementNumerationFromParagraphCommand>(RichEditControl());
}

std::unique_ptr<Command> DecrementIndentByTheTabCommand::CreateParagraphLeftIndentCommand() {
  return std::make_unique<DecrementParagraphIndentCommand>(RichEditControl());
}

}  // namespace qw
