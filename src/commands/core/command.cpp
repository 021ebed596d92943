/*
 * Runs a command by having it fill a state and doing the work only if that state allows it, and
 * gives control commands their way to the model, the options and the shared availability rules.
 * The model accessors go through GetInnerControl at each call. The Apply helpers work on one state
 * in turn: the capability ones assign its flags and so belong first, while the read-only and
 * protection ones can only take Enabled away. Under document protection, the paragraph and section
 * rules test ranges widened by ExpandToParagraphs and CreateSectionsInterval.
 */
#include "commands/core/command.h"

#include <vector>

#include "base/exception.h"
#include "commands/core/commands_creation_strategy.h"

#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/tables/table.h"
#include "view/core/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

void Command::Execute() {
  // The object filled by UpdateUIState is the one ForceExecute receives, so a class that overrides
  // CreateDefaultCommandUIState finds its own state type, with the value it carries, in both.
  const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
  UpdateUIState(*state);
  if (state->Visible() && state->Enabled()) ForceExecute(*state);
}

bool Command::CanExecute() {
  const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
  UpdateUIState(*state);
  return state->Visible() && state->Enabled();
}

std::unique_ptr<ICommandUIState> Command::CreateDefaultCommandUIState() {
  return std::make_unique<DefaultCommandUIState>();
}

void Command::UpdateUIState(ICommandUIState& state) {
  UpdateUIStateCore(state);
  ApplyExternalUIStateRules(state);
  // Hiding has to come last: it must see Enabled after the outside rules, and a core that sets
  // Visible to true would otherwise undo it.
  if (hide_disabled_ && !state.Enabled()) state.SetVisible(false);
}

void ControlCommand::NotifyExecutionBegin(const ICommandUIState& state) const {
  // Begin and end each ask for the observer anew, so an override of GetExecutionObserver has to
  // return the same one both times for the calls to pair up.
  if (ICommandExecutionObserver* observer = GetExecutionObserver())
    observer->ExecutionBegin(*this, state);
}

void ControlCommand::NotifyExecutionEnd(const ICommandUIState& state) const {
  if (ICommandExecutionObserver* observer = GetExecutionObserver())
    observer->ExecutionEnd(*this, state);
}

IInnerControl& RichEditCommand::GetInnerControl() const {
  IInnerControl* inner = RichEditControl().InnerControl();
  // Raises the internal error rather than returning null, so callers use the reference unchecked.
  // Code that must work without an inner control asks RichEditControl().InnerControl() itself, as
  // Services and IsControlEditable do.
  if (inner == nullptr) ThrowInternalException();
  return *inner;
}

DocumentModel& RichEditCommand::GetDocumentModel() const {
  return GetInnerControl().GetDocumentModel();
}

SimpleDocumentModel& RichEditCommand::GetSimpleDocumentModel() const { return GetDocumentModel(); }

DocumentSelections& RichEditCommand::GetSelections() const {
  return GetDocumentModel().Selections();
}

SectionCollection& RichEditCommand::GetSections() const { return GetDocumentModel().Sections(); }

PieceTable& RichEditCommand::GetMainPieceTable() const {
  return *GetDocumentModel().MainPieceTable();
}

DocumentProtection& RichEditCommand::GetProtection() const {
  return GetDocumentModel().Protection();
}

DocumentSettings& RichEditCommand::GetDocumentSettings() const {
  return GetDocumentModel().DocumentSettings();
}

DocumentOptions& RichEditCommand::GetDocumentOptions() const {
  return GetDocumentModel().Options();
}

DocumentStories& RichEditCommand::GetStories() const { return GetDocumentModel().Stories(); }

DocumentTableDefaults& RichEditCommand::GetTableDefaults() const {
  return GetDocumentModel().TableDefaults();
}

DocumentSyntaxHighlight& RichEditCommand::GetSyntaxHighlight() const {
  return GetDocumentModel().SyntaxHighlight();
}

SearchParameters& RichEditCommand::GetSearchParameters() const {
  return GetDocumentModel().SearchParameters();
}

SearchContext& RichEditCommand::GetSearchContext() const {
  return GetDocumentModel().SearchContext();
}

DocumentModelDeferredChanges* RichEditCommand::GetDeferredChanges() const {
  return GetDocumentModel().DeferredChanges();
}

PieceTable& RichEditCommand::GetActivePieceTable() const {
  // Every story of the full model is a PieceTable (DocumentModel::CreatePieceTable).
  return AsPieceTable(*GetDocumentModel().ActivePieceTable());
}

RichEditView* RichEditCommand::GetActiveView() const {
  return RichEditControl().ViewHost().ActiveView();
}

RichEditViewType RichEditCommand::GetActiveViewType() const {
  return RichEditControl().ViewHost().ActiveViewType();
}

RichEditCommandsCreationStrategy& RichEditCommand::CommandsCreationStrategy() const {
  // The service stays registered while the command runs; the standard strategy holds no state.
  if (const std::shared_ptr<RichEditCommandsCreationStrategy> strategy =
          GetService<RichEditCommandsCreationStrategy>())
    return *strategy;
  static RichEditCommandsCreationStrategy standard;
  return standard;
}

ServiceManager* RichEditCommand::Services() const {
  // Tests for null here instead of calling GetInnerControl, which would throw; this is what lets
  // GetService answer null on a control without an inner control.
  const IInnerControl* inner = RichEditControl().InnerControl();
  return inner != nullptr ? inner->GetDocumentModel().Services() : nullptr;
}

RichEditControlOptionsBase& RichEditCommand::Options() const { return GetInnerControl().Options(); }

const RichEditBehaviorOptions& RichEditCommand::Behavior() const {
  const RichEditBehaviorOptions* behavior = Options().Behavior();
  if (behavior == nullptr) ThrowInternalException();
  return *behavior;
}

DocumentCapability RichEditCommand::Capability(DocumentCapabilityOption option) const {
  const DocumentCapabilitiesOptions* capabilities = Options().DocumentCapabilities();
  // Only missing capability options fall back to Default; a missing inner control still raises the
  // internal error inside Options().
  return capabilities != nullptr ? capabilities->Get(option) : DocumentCapability::Default;
}

bool RichEditCommand::IsControlEditable() const {
  const IInnerControl* inner = RichEditControl().InnerControl();
  return inner != nullptr && inner->IsEditable();
}

bool RichEditCommand::CanEditSelection() const {
  return GetActivePieceTable().Marks().CanEditSelection();
}

bool RichEditCommand::CanEditTable(const Table& table) const {
  const DocumentModel& model = GetDocumentModel();
  if (!model.Protection().IsDocumentProtectionEnabled()) return true;
  // The table's paragraph indexes count within its own story, so the paragraphs and the range
  // check must come from that story, which need not be the active one.
  PieceTable& story = *table.PieceTable();
  const ParagraphBase& first = *story.Paragraphs()[table.StartParagraphIndex()];
  const ParagraphBase& last = *story.Paragraphs()[table.EndParagraphIndex()];
  return story.CanEditRange(first.LogPosition(), last.EndLogPosition());
}

bool RichEditCommand::CanEditSection(const Section& section) const {
  return GetDocumentModel().CanEditSection(section);
}

void RichEditCommand::ApplyDocumentCapabilityToUIState(ICommandUIState& state,
                                                       DocumentCapability capability,
                                                       bool condition) const {
  // Both flags are assigned outright, so whatever an earlier rule decided is lost; call this
  // before the rules that only narrow. With a true condition, Disabled gives a visible but
  // disabled state and Hidden gives neither flag; a false condition disables without hiding.
  state.SetEnabled(condition && capability != DocumentCapability::Disabled &&
                   capability != DocumentCapability::Hidden);
  state.SetVisible(capability != DocumentCapability::Hidden);
}

void RichEditCommand::ApplyEditableCapabilityToUIState(ICommandUIState& state,
                                                       DocumentCapability capability) const {
  ApplyDocumentCapabilityToUIState(state, capability, IsControlEditable());
}

void RichEditCommand::ApplyEditableCapabilityWithCondition(ICommandUIState& state,
                                                           DocumentCapability capability,
                                                           bool condition) const {
  ApplyEditableCapabilityToUIState(state, capability);
  // The call above has just overwritten Enabled, so the condition is combined with its result
  // afterwards. A false condition leaves Visible as the capability set it.
  state.SetEnabled(state.Enabled() && condition);
}

void RichEditCommand::ApplyReadOnlyToUIState(ICommandUIState& state) const {
  // Never sets Enabled to true, so it can follow any other rule without reviving a disabled
  // command.
  if (RichEditControl().ReadOnly()) state.SetEnabled(false);
}

void RichEditCommand::ApplyCharacterProtectionToUIState(ICommandUIState& state) const {
  if (state.Enabled()) state.SetEnabled(CanEditSelection());
}

void RichEditCommand::ApplyDocumentProtectionToUIState(ICommandUIState& state) const {
  // Leaving on a disabled state keeps the assignment at the end from enabling it again, and
  // without protection the widened items are not built at all.
  if (!state.Enabled() || !GetDocumentModel().Protection().IsDocumentProtectionEnabled()) return;
  const std::vector<std::unique_ptr<SelectionItem>> expanded = CreateParagraphSelectionItems();
  // These are borrowed pointers into `expanded`, which must stay alive until the check below
  // returns.
  std::vector<SelectionItem*> items;
  items.reserve(expanded.size());
  for (const auto& item : expanded) items.push_back(item.get());
  state.SetEnabled(GetActivePieceTable().Marks().CanEditSelectionItems(items));
}

std::vector<std::unique_ptr<SelectionItem>> RichEditCommand::CreateParagraphSelectionItems() const {
  std::vector<std::unique_ptr<SelectionItem>> expanded;
  const Selection* selection = GetDocumentModel().Selections().Full();
  // Without a full selection the list is empty, not an error.
  if (selection == nullptr) return expanded;
  expanded.reserve(static_cast<size_t>(selection->Count()));
  for (int32_t i = 0; i < selection->Count(); ++i)
    expanded.push_back(ExpandToParagraphs(*selection->GetItem(i)));
  return expanded;
}

void RichEditCommand::ApplySectionProtectionToUIState(ICommandUIState& state) const {
  if (!state.Enabled() || !GetDocumentModel().Protection().IsDocumentProtectionEnabled()) return;
  const std::unique_ptr<SelectionItem> interval = CreateSectionsInterval();
  // Null means there is no full selection, and the state then stays as the earlier rules left it.
  if (interval == nullptr) return;
  state.SetEnabled(GetDocumentModel().MainPieceTable()->CanEditRange(interval->NormalizedStart(),
                                                                     interval->NormalizedEnd()));
}

void RichEditCommand::ApplyTableProtectionToUIState(ICommandUIState& state,
                                                    const Table& table) const {
  if (state.Enabled()) state.SetEnabled(CanEditTable(table));
}

std::unique_ptr<SelectionItem> RichEditCommand::ExpandToParagraphs(
    const SelectionItem& item) const {
  // Items live in a story of the full model, which are all PieceTables.
  PieceTable& story = AsPieceTable(*item.PieceTable());
  const auto& paragraphs = story.Paragraphs();
  const int32_t start_index = story.FindParagraphIndex(item.NormalizedStart());
  // Equal indexes are not stepped back, so a caret at a paragraph's start still covers that
  // paragraph. Take paragraphs at 0, 5 and 9 with lengths 5, 4 and 3: a selection 2 to 5 finds
  // indexes 0 and 1, steps back to 0 and becomes 0 to 5, while 2 to 6 keeps index 1 and becomes 0
  // to 9.
  int32_t end_index = story.FindParagraphIndex(item.NormalizedEnd());
  // A selection ending exactly where a paragraph begins leaves that paragraph out.
  if (end_index != start_index && end_index > 0 &&
      item.NormalizedEnd() == paragraphs[end_index]->LogPosition())
    --end_index;
  const ParagraphBase& end_paragraph = *paragraphs[end_index];
  const bool is_last = end_index == paragraphs.Count() - 1;
  auto result = std::make_unique<SelectionItem>(&story);
  result->SetStart(paragraphs[start_index]->LogPosition());
  // The end is exclusive and takes in the paragraph's own mark, except in the story's last
  // paragraph: one at 9 with length 3 ends at 11, not 12.
  result->SetEnd(end_paragraph.LogPosition() + end_paragraph.Length() - (is_last ? 1 : 0));
  return result;
}

std::unique_ptr<SelectionItem> RichEditCommand::CreateSectionsInterval() const {
  DocumentModel& model = GetDocumentModel();
  const Selection* selection = model.Selections().Full();
  if (selection == nullptr) return nullptr;
  // A negative index means that the position lies in no section; both ends are looked up before
  // either is used.
  const int32_t start_index = model.FindSectionIndex(selection->NormalizedStart(), true);
  const int32_t end_index = model.FindSectionIndex(selection->NormalizedEnd(), true);
  PieceTable& main = *model.MainPieceTable();
  if (start_index < 0 || end_index < 0) {
    const SelectionItem& first = *selection->First();
    auto result = std::make_unique<SelectionItem>(first.PieceTable());
    // Start and end are copied as they stand, so a backward selection stays backward; the caller
    // has to read the normalized ends.
    result->SetStart(first.Start());
    result->SetEnd(first.End());
    return result;
  }
  const auto& paragraphs = main.Paragraphs();
  const SectionCollection& sections = model.Sections();
  // Sections hold paragraph indexes of the main story, so they are resolved in its paragraphs and
  // the result is made for that story, whichever one is active.
  const ParagraphBase& first = *paragraphs[sections.GetItem(start_index)->FirstParagraphIndex()];
  const ParagraphBase& last = *paragraphs[sections.GetItem(end_index)->LastParagraphIndex()];
  auto result = std::make_unique<SelectionItem>(&main);
  result->SetStart(first.LogPosition());
  // Unlike ExpandToParagraphs, this keeps the final mark even in the story's last paragraph: one
  // at 40 with length 10 gives 50.
  result->SetEnd(last.LogPosition() + last.Length());
  return result;
}

}  // namespace qw
