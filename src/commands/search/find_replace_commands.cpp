#include "commands/search/find_replace_commands.h"

#include <algorithm>
#include <utility>

#include "base/finally.h"
#include "commands/search/search_complete_handler.h"
#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/document/piece_table.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/search/regex_replacement.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "view/core/rich_edit_control.h"

namespace qw {

// --- the user's commands ---

void SearchCommandBase::ForceExecute(ICommandUIState& state) {
  SearchContext& context = GetSearchContext();
  context.BeginSearch(SearchAction(), SearchDirection());
  Finally end_search([&context] { context.EndSearch(); });
  try {
    MultiCommand::ForceExecute(state);
  } catch (const IncorrectRegularExpressionException& e) {
    if (IUserPrompts* prompts = RichEditControl().UserPrompts())
      prompts->ShowErrorMessage(e.Message());
  }
}

std::unique_ptr<Command> SearchCommandBase::CreateEndSearchCommand() {
  return std::make_unique<EndSearchCoreCommand>(RichEditControl());
}

void SearchCommandBase::CreateCommands() {
  CommandCollection commands;
  CreateSearchCommands(commands);
  for (std::unique_ptr<Command>& command : commands) AddCommand(std::move(command));
  AddCommand(CreateEndSearchCommand());
}

void FindNextAndSelectCommandBase::CreateSearchCommands(CommandCollection& commands) {
  commands.push_back(CreateFindCommand());
}

void ReplaceCommandBase::CreateSearchCommands(CommandCollection& commands) {
  commands.push_back(std::make_unique<ReplaceCoreCommand>(RichEditControl()));
  commands.push_back(CreateFindCommand());
}

void ReplaceAllCommandBase::CreateSearchCommands(CommandCollection& commands) {
  commands.push_back(std::make_unique<BeginReplaceAllCoreCommand>(RichEditControl()));
  commands.push_back(CreateReplaceAllCommand());
}

std::unique_ptr<Command> SearchCommandBase::CreateFindCommand() {
  if (SearchDirection() == RichEditSearchDirection::Backward)
    return std::make_unique<FindAndSelectBackwardCoreCommand>(RichEditControl());
  return std::make_unique<FindAndSelectForwardCoreCommand>(RichEditControl());
}

std::unique_ptr<Command> ReplaceAllCommandBase::CreateReplaceAllCommand() {
  if (SearchDirection() == RichEditSearchDirection::Backward)
    return std::make_unique<ReplaceAllBackwardCoreCommand>(RichEditControl());
  return std::make_unique<ReplaceAllForwardCoreCommand>(RichEditControl());
}

// --- selection core commands ---

SearchContext& SearchSelectionCoreCommand::Context() const { return GetSearchContext(); }

const SearchParameters& SearchSelectionCoreCommand::Parameters() const {
  return GetSearchParameters();
}

namespace {

// The context's event argument to the control's search-complete handler, if one is registered;
// true when the handler asks for the next interval of a search that is not finished.
bool RaiseSearchCompleteOf(const std::shared_ptr<ISearchCompleteHandler>& handler,
                           const SearchContext& context, const SearchParameters& parameters) {
  const std::unique_ptr<SearchCompleteEventArgs> args =
      context.CreateEventArgs(parameters.SearchString(), parameters.ReplaceString());
  if (handler != nullptr) handler->OnSearchComplete(*args);
  return args->Continue() && !args->EntireDocument();
}

}  // namespace

bool SearchSelectionCoreCommand::RaiseSearchComplete() {
  return RaiseSearchCompleteOf(GetService<ISearchCompleteHandler>(), Context(), Parameters());
}

void FindAndSelectCoreCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(!Parameters().SearchString().empty());
  state.SetVisible(true);
  state.SetChecked(false);
}

std::unique_ptr<RunInfo> FindAndSelectCoreCommandBase::FindNextRange() {
  const TextSearchProviderPtr provider = CreateSearchProvider();
  return FindNextPosition(*provider);
}

void FindAndSelectCoreCommandBase::ChangeSelection(Selection& selection) {
  if (Parameters().SearchString().empty()) return;
  for (;;) {
    if (const std::unique_ptr<RunInfo> range = FindNextRange()) {
      selection.SetStart(range->Start().LogPosition());
      selection.SetEnd(range->End().LogPosition());
      break;
    }
    // The provider has moved the context on to the next interval already.
    if (!RaiseSearchComplete()) break;
  }
  SearchSelectionCoreCommand::ChangeSelection(selection);
}

TextSearchProviderPtr FindAndSelectForwardCoreCommand::CreateSearchProvider() {
  return CreateTextSearchProvider(GetActivePieceTable(), Parameters(), Context(),
                                  RichEditSearchDirection::Forward);
}

TextSearchProviderPtr FindAndSelectBackwardCoreCommand::CreateSearchProvider() {
  return CreateTextSearchProvider(GetActivePieceTable(), Parameters(), Context(),
                                  RichEditSearchDirection::Backward);
}

void EndSearchCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(Context().EndOfSearch());
  state.SetVisible(true);
  state.SetChecked(false);
}

void EndSearchCoreCommand::ChangeSelection(Selection& selection) {
  const SearchContext& context = Context();
  if (context.StartSelectionAnchor() != nullptr && context.EndSelectionAnchor() != nullptr) {
    selection.SetStart(context.StartSelection());
    selection.SetEnd(context.EndSelection());
  }
  SearchSelectionCoreCommand::ChangeSelection(selection);
}

void BeginReplaceAllCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(Context().StartOfSearch());
  state.SetVisible(true);
  state.SetChecked(false);
}

void BeginReplaceAllCoreCommand::ChangeSelection(Selection& selection) {
  selection.SetStart(selection.End());
  SearchSelectionCoreCommand::ChangeSelection(selection);
}

// --- replace ---

void ReplaceCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(GetInnerControl().IsEditable() && CanReplace());
  state.SetVisible(true);
  state.SetChecked(false);
}

namespace {

// Replacing deletes the match, which joins the paragraph it starts in with the one its end lies
// in. Across a cell's last mark (a pattern such as \s matches it) that would merge cells or pull
// the text before a table into it, and the mark itself cannot go: such a match is not replaced.
bool MatchStaysInOneCell(const PieceTable& story, int32_t start, int32_t length) {
  const auto& paragraphs = story.Paragraphs();
  const int32_t first = story.FindParagraphIndex(start);
  const int32_t end = std::min(start + length, story.DocumentEndLogPosition());
  const int32_t last = story.FindParagraphIndex(end);
  const CustomTableCell* cell = paragraphs[first]->GetCellCore();
  for (int32_t index = first + 1; index <= last; ++index)
    if (paragraphs[index]->GetCellCore() != cell) return false;
  return true;
}

}  // namespace

bool ReplaceCoreCommand::CanReplace() const {
  const SimpleDocumentModel& model = GetSimpleDocumentModel();
  const SearchParameters& parameters = GetSearchParameters();
  if (model.Selection().Length() == 0 || parameters.SearchString().empty()) return false;
  if (!CanEditSelection()) return false;
  if (!MatchStaysInOneCell(GetActivePieceTable(), model.Selection().NormalizedStart(),
                           model.Selection().Length()))
    return false;
  if (!GetSearchContext().StartOfSearch()) return true;
  // At the start of a search only a selection that already is the plain search string.
  return !parameters.UseRegularExpression() && SelectionEqualsSearchString();
}

bool ReplaceCoreCommand::SelectionEqualsSearchString() const {
  const SimpleDocumentModel& model = GetSimpleDocumentModel();
  const SimpleSelection& selection = model.Selection();
  // The letter case never matters here, whatever the search options say.
  return VisibleTextEqualsIgnoringCase(GetActivePieceTable(), selection.NormalizedStart(),
                                       selection.NormalizedEnd(),
                                       GetSearchParameters().SearchString());
}

void ReplaceCoreCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  const SimpleSelection& selection = model.Selection();
  const int32_t start = selection.NormalizedStart();
  const int32_t replaced = selection.Length();
  const int32_t end_before = GetActivePieceTable().DocumentEndLogPosition();
  Replace(start, replaced);
  // The find that selected the match set the next start as if the text stayed; it did not. Go on
  // after the replacement (before it, backward), as the find of a replace sets it: else a find
  // goes on inside the new text, or past the end of a story that got shorter.
  SearchContext& context = GetSearchContext();
  const int32_t length = replaced + GetActivePieceTable().DocumentEndLogPosition() - end_before;
  context.SetStartAt(context.Direction() == RichEditSearchDirection::Forward ? start + length
                                                                             : start);
  RichEditControl().EnsureCaretVisible(false);
}

void ReplaceCoreCommand::Replace(int32_t position, int32_t length) {
  const SearchParameters& parameters = GetSearchParameters();
  SearchContext& context = GetSearchContext();
  std::u16string text = parameters.ReplaceString();
  if (parameters.UseRegularExpression() && context.MatchInfo() != nullptr)
    text = ExpandReplacement(context.MatchInfo()->Match(), text);
  GetActivePieceTable().ReplaceText(position, length, text);
  context.SetReplaceCount(context.ReplaceCount() + 1);
}

// --- replace all ---

ReplaceAllCoreCommand::ReplaceAllCoreCommand(IRichEditControl& control)
    : RichEditMenuItemSimpleCommand(control),
      inner_replace_command_(ReplaceAllCoreCommand::CreateReplaceCommand()) {}

ReplaceAllCoreCommand::~ReplaceAllCoreCommand() = default;

std::unique_ptr<ReplaceCoreCommand> ReplaceAllCoreCommand::CreateReplaceCommand() {
  return std::make_unique<ReplaceCoreCommand>(RichEditControl());
}

void ReplaceAllCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(GetInnerControl().IsEditable());
  state.SetVisible(true);
  state.SetChecked(false);
}

void ReplaceAllCoreCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (GetSearchParameters().SearchString().empty()) return;
  // Every replacement of the command is one undo step.
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  HistoryTransaction transaction(&model.History());
  HistoryRollbackPoint start(model.History());
  try {
    for (;;) {
      ReplaceAllInInterval();
      if (!RaiseSearchComplete()) break;
    }
  } catch (...) {
    // A pattern that runs out of the engine's limits half-way leaves no half-done replace all.
    DocumentModelUpdateScope update(model);
    start.Rollback();
    throw;
  }
}

bool ReplaceAllCoreCommand::RaiseSearchComplete() {
  return RaiseSearchCompleteOf(GetService<ISearchCompleteHandler>(), GetSearchContext(),
                               GetSearchParameters());
}

bool ReplaceAllCoreCommand::CanReplaceRange(int32_t start, int32_t length) const {
  if (!MatchStaysInOneCell(GetActivePieceTable(), start, length)) return false;
  if (!GetProtection().IsDocumentProtectionEnabled()) return true;
  return GetActivePieceTable().Marks().CanEditRangeLength(start, length);
}

void ReplaceAllCoreCommand::ReplaceAllInInterval() {
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_control_update([&control] { control.EndUpdate(); });
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  const TextSearchProviderPtr provider = CreateSearchProvider();
  while (const std::unique_ptr<RunInfo> range = FindNextPosition(*provider)) {
    const int32_t start = range->Start().LogPosition();
    const int32_t length = range->End().LogPosition() - start;
    // An empty match (a regular expression may make one) has nothing to replace; a protected
    // one is counted and left alone. The search goes on after either: going on as if it had
    // been replaced would step over the text the replacement never took.
    if (length == 0 || !CanReplaceRange(start, length)) {
      SkipMatch(*provider, *range);
      continue;
    }
    inner_replace_command_->Replace(start, length);
  }
}

TextSearchProviderPtr ReplaceAllForwardCoreCommand::CreateSearchProvider() {
  return CreateTextSearchProvider(GetActivePieceTable(), GetSearchParameters(), GetSearchContext(),
                                  RichEditSearchDirection::Forward);
}

TextSearchProviderPtr ReplaceAllBackwardCoreCommand::CreateSearchProvider() {
  return CreateTextSearchProvider(GetActivePieceTable(), GetSearchParameters(), GetSearchContext(),
                                  RichEditSearchDirection::Backward);
}

}  // namespace qw
