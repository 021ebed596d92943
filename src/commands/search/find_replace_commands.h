// The find and replace commands: one user step of a search on the active story. Each command the
// user sees is a multi-command over a fixed list of short core commands, run in order, each asked
// for its state just before it runs (so a disabled one is skipped and each sees what the ones
// before it did):
//
//   find      FindAndSelect{Forward,Backward}Core, EndSearchCore
//   replace   ReplaceCore, FindAndSelect{Forward,Backward}Core, EndSearchCore
//   all       BeginReplaceAllCore, ReplaceAll{Forward,Backward}Core, EndSearchCore
//
// The progress of a search lives in the model's search context between commands; the search
// provider's state machine cuts the document into intervals around the selection the search
// began with. Between two intervals the core commands raise the control's search-complete event,
// whose handler (the find dialog) decides whether the search goes on, which is how it wraps
// around the document. A pattern that does not compile, or that runs out of the engine's
// limits, shows "Incorrect pattern." and changes nothing.
#pragma once

#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"
#include "commands/search/search_steps.h"
#include "model/document/search_context.h"

namespace qw {

class SearchCommandBase : public MultiCommand {
 public:
  using MultiCommand::MultiCommand;

  // BeginSearch, the core commands, EndSearch (also when a core command throws). An incorrect
  // pattern is shown in an error box and goes no further; any other exception propagates.
  void ForceExecute(ICommandUIState& state) override;

  virtual qw::SearchAction SearchAction() const = 0;
  virtual RichEditSearchDirection SearchDirection() const = 0;

 protected:
  virtual std::unique_ptr<Command> CreateEndSearchCommand();
  // The action's core commands, in the order they run.
  virtual void CreateSearchCommands(CommandCollection& commands) = 0;
  // The direction's find core command.
  virtual std::unique_ptr<Command> CreateFindCommand();
  void CreateCommands() override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

// A user command of one action and one direction: its id and texts; the core commands follow
// from the direction.
template <class ActionBase, RichEditSearchDirection kDirection, RichEditCommandId kId,
          CommandStringId kDescription, CommandStringId kMenuCaption>
class DirectedSearchCommand : public CommandWithTexts<ActionBase, kDescription, kMenuCaption> {
 public:
  explicit DirectedSearchCommand(IRichEditControl& control)
      : CommandWithTexts<ActionBase, kDescription, kMenuCaption>(control) {
    this->CreateCommands();
  }
  RichEditCommandId Id() const override { return kId; }
  RichEditSearchDirection SearchDirection() const override { return kDirection; }
};

class FindNextAndSelectCommandBase : public SearchCommandBase {
 public:
  using SearchCommandBase::SearchCommandBase;
  qw::SearchAction SearchAction() const override { return SearchAction::Find; }

 protected:
  void CreateSearchCommands(CommandCollection& commands) override;
};

// F3.
class FindAndSelectForwardCommand final
    : public DirectedSearchCommand<
          FindNextAndSelectCommandBase, RichEditSearchDirection::Forward,
          RichEditCommandId::FindForward,
          CommandStringId::RichEditCommandFindAndSelectForwardDescription,
          CommandStringId::RichEditCommandFindAndSelectForwardMenuCaption> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

// Shift+F3.
class FindAndSelectBackwardCommand final
    : public DirectedSearchCommand<
          FindNextAndSelectCommandBase, RichEditSearchDirection::Backward,
          RichEditCommandId::FindBackward,
          CommandStringId::RichEditCommandFindAndSelectBackwardDescription,
          CommandStringId::RichEditCommandFindAndSelectBackwardMenuCaption> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

// Replaces the selected match, then selects the next one.
class ReplaceCommandBase : public SearchCommandBase {
 public:
  using SearchCommandBase::SearchCommandBase;
  qw::SearchAction SearchAction() const override { return SearchAction::Replace; }

 protected:
  void CreateSearchCommands(CommandCollection& commands) override;
};

class ReplaceForwardCommand final
    : public DirectedSearchCommand<ReplaceCommandBase, RichEditSearchDirection::Forward,
                                   RichEditCommandId::ReplaceForward,
                                   CommandStringId::RichEditCommandReplaceForwardDescription,
                                   CommandStringId::RichEditCommandReplaceForwardMenuCaption> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

// No command id of its own (None), as the backward replace all.
class ReplaceBackwardCommand final
    : public DirectedSearchCommand<ReplaceCommandBase, RichEditSearchDirection::Backward,
                                   RichEditCommandId::None,
                                   CommandStringId::RichEditCommandReplaceBackwardDescription,
                                   CommandStringId::RichEditCommandReplaceBackwardMenuCaption> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

// Replaces every match, interval by interval, as one undo step.
class ReplaceAllCommandBase : public SearchCommandBase {
 public:
  using SearchCommandBase::SearchCommandBase;
  qw::SearchAction SearchAction() const override { return SearchAction::ReplaceAll; }

 protected:
  void CreateSearchCommands(CommandCollection& commands) override;
  // The direction's replace-all core command.
  virtual std::unique_ptr<Command> CreateReplaceAllCommand();
};

// Both texts come from the one description row.
class ReplaceAllForwardCommand final
    : public DirectedSearchCommand<ReplaceAllCommandBase, RichEditSearchDirection::Forward,
                                   RichEditCommandId::ReplaceAllForward,
                                   CommandStringId::RichEditCommandReplaceAllForwardDescription,
                                   CommandStringId::RichEditCommandReplaceAllForwardDescription> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

class ReplaceAllBackwardCommand final
    : public DirectedSearchCommand<ReplaceAllCommandBase, RichEditSearchDirection::Backward,
                                   RichEditCommandId::None,
                                   CommandStringId::RichEditCommandReplaceAllBackwardDescription,
                                   CommandStringId::RichEditCommandReplaceAllBackwardMenuCaption> {
 public:
  using DirectedSearchCommand::DirectedSearchCommand;
};

// The core commands that set the selection: they extend it (the anchor stays), take every
// target as it is and need no caret layout of their own. Never shown in menus.
class SearchSelectionCoreCommand : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;
  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

 protected:
  bool ExtendsSelection() const override { return true; }
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  SearchContext& Context() const;
  const SearchParameters& Parameters() const;
  // The context's event argument, raised through the inner control; true when the handler lets
  // the search go on into the next interval.
  bool RaiseSearchComplete();
};

// Selects the next match; between intervals asks the search-complete handler whether to go on.
// The selection stays as it was when nothing is found.
class FindAndSelectCoreCommandBase : public SearchSelectionCoreCommand {
 public:
  using SearchSelectionCoreCommand::SearchSelectionCoreCommand;

 protected:
  // Enabled for a search string that is not empty.
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ChangeSelection(Selection& selection) override;
  // One step of the provider: the match, or nullptr at the end of an interval.
  virtual std::unique_ptr<RunInfo> FindNextRange();
  virtual TextSearchProviderPtr CreateSearchProvider() = 0;
};

class FindAndSelectForwardCoreCommand final : public FindAndSelectCoreCommandBase {
 public:
  using FindAndSelectCoreCommandBase::FindAndSelectCoreCommandBase;

 protected:
  TextSearchProviderPtr CreateSearchProvider() override;
};

class FindAndSelectBackwardCoreCommand final : public FindAndSelectCoreCommandBase {
 public:
  using FindAndSelectCoreCommandBase::FindAndSelectCoreCommandBase;

 protected:
  TextSearchProviderPtr CreateSearchProvider() override;
};

// At the end of a search: the selection the search began with, moved by the edits since.
class EndSearchCoreCommand final : public SearchSelectionCoreCommand {
 public:
  using SearchSelectionCoreCommand::SearchSelectionCoreCommand;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ChangeSelection(Selection& selection) override;
};

// At the start of a replace all: an empty selection at the old end (the context has captured the
// selection already). The caret is scrolled into view vertically only.
class BeginReplaceAllCoreCommand final : public SearchSelectionCoreCommand {
 public:
  using SearchSelectionCoreCommand::SearchSelectionCoreCommand;

 protected:
  bool ShouldKeepCaretX() const override { return true; }
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ChangeSelection(Selection& selection) override;
};

// Replaces the selection when it is the current match (or, at the start of a plain-text search,
// when it reads as the search string in any letter case).
class ReplaceCoreCommand : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

  virtual bool CanReplace() const;
  // The replacement (expanded by the context's match with regular expressions on) in place of
  // `length` characters at `position`; counts the replacement.
  virtual void Replace(int32_t position, int32_t length);

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
  // The selection holds exactly the visible characters of the search string, case ignored.
  bool SelectionEqualsSearchString() const;
};

// Every match of the intervals the search-complete handler lets it go through, in one history
// transaction; matches in protected ranges are counted and left alone.
class ReplaceAllCoreCommand : public RichEditMenuItemSimpleCommand {
 public:
  explicit ReplaceAllCoreCommand(IRichEditControl& control);
  ~ReplaceAllCoreCommand() override;
  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
  virtual bool CanReplaceRange(int32_t start, int32_t length) const;
  virtual std::unique_ptr<ReplaceCoreCommand> CreateReplaceCommand();
  // True when the handler lets the search go on into the next interval.
  virtual bool RaiseSearchComplete();
  virtual void ReplaceAllInInterval();
  virtual TextSearchProviderPtr CreateSearchProvider() = 0;

 private:
  std::unique_ptr<ReplaceCoreCommand> inner_replace_command_;
};

class ReplaceAllForwardCoreCommand final : public ReplaceAllCoreCommand {
 public:
  using ReplaceAllCoreCommand::ReplaceAllCoreCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ReplaceAllForward; }

 protected:
  TextSearchProviderPtr CreateSearchProvider() override;
};

class ReplaceAllBackwardCoreCommand final : public ReplaceAllCoreCommand {
 public:
  using ReplaceAllCoreCommand::ReplaceAllCoreCommand;

 protected:
  TextSearchProviderPtr CreateSearchProvider() override;
};

}  // namespace qw
