// The roots every command of the editor stands on. A command lives for one invocation: it is made
// with the editing control, asked for its UI state (enabled, visible, checked) or told to run, and
// freed by whoever made it. It reads the model, the active story, the active view and the options
// through the control at the moment of use and keeps nothing between invocations. UI thread only.
// The control's optional features (clipboard, spell checker, AI assistant, dialogs) are services
// the command asks for by type (GetService), null when the control offers none.
//
// Execute: a fresh default state, UpdateUIState, and ForceExecute only when the state is visible
// and then enabled; otherwise nothing happens and nothing is raised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/core/rich_edit_command_id.h"
#include "model/core/control_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/service_manager.h"

namespace qw {

class DocumentModel;
class DocumentModelDeferredChanges;
class DocumentOptions;
class DocumentProtection;
class DocumentSelections;
class DocumentSettings;
class DocumentStories;
class DocumentSyntaxHighlight;
class DocumentTableDefaults;
class IInnerControl;
class IRichEditControl;
class PieceTable;
class RichEditBehaviorOptions;
class RichEditCommandsCreationStrategy;
class RichEditControlOptionsBase;
class RichEditView;
class SearchContext;
class SearchParameters;
class Section;
class SectionCollection;
class SelectionItem;
class SimpleDocumentModel;
class Table;

enum class CommandSourceType : uint8_t { Unknown, Menu, Keyboard, Mouse };

class ICommandUIState {
 public:
  virtual ~ICommandUIState() = default;
  virtual bool Enabled() const = 0;
  virtual bool Visible() const = 0;
  virtual bool Checked() const = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual void SetVisible(bool value) = 0;
  virtual void SetChecked(bool value) = 0;
};

// Enabled and visible, not checked, until a command says otherwise. States that carry a value (a
// font name, a size, a colour) derive from it.
class DefaultCommandUIState : public ICommandUIState {
 public:
  bool Enabled() const override { return is_enabled_; }
  bool Visible() const override { return is_visible_; }
  bool Checked() const override { return is_checked_; }
  void SetEnabled(bool value) override { is_enabled_ = value; }
  void SetVisible(bool value) override { is_visible_ = value; }
  void SetChecked(bool value) override { is_checked_ = value; }

 private:
  bool is_enabled_ = true;
  bool is_checked_ = false;
  bool is_visible_ = true;
};

// Told when a command family begins and ends its work.
class ICommandExecutionObserver {
 public:
  virtual ~ICommandExecutionObserver() = default;
  virtual void ExecutionBegin(const class Command& command, const ICommandUIState& state) = 0;
  virtual void ExecutionEnd(const class Command& command, const ICommandUIState& state) = 0;
};

class Command {
 public:
  Command() = default;
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  virtual qw::CommandSourceType CommandSourceType() const { return command_source_type_; }
  virtual void SetCommandSourceType(qw::CommandSourceType value) { command_source_type_ = value; }
  // The key of the command table: what the command is, for a caller that holds it as a command
  // (a shortcut's event names it); None for commands made only inside other commands.
  virtual RichEditCommandId Id() const { return RichEditCommandId::None; }
  // When set, a disabled command also reports itself invisible.
  bool HideDisabled() const { return hide_disabled_; }
  void SetHideDisabled(bool value) { hide_disabled_ = value; }
  virtual bool ShowsModalDialog() const { return false; }

  // Exceptions of ForceExecute reach the caller; the state is released first.
  virtual void Execute();
  // Visible and enabled, asked in that order.
  [[nodiscard]] virtual bool CanExecute();
  virtual std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState();
  // The work itself, without asking for the state again.
  virtual void ForceExecute(ICommandUIState& state) = 0;
  // The command's own rules, then the external ones, then HideDisabled.
  virtual void UpdateUIState(ICommandUIState& state);

  // Whether a user interface shows the per-object texts instead of the class texts.
  virtual bool NeedUseObjectLocalization() const { return false; }
  virtual std::u16string GetObjectDescription() const { return GetDescription(); }
  virtual std::u16string GetObjectMenuCaption() const { return GetMenuCaption(); }
  // The texts of the command class, from the caption table.
  virtual std::u16string GetDescription() const = 0;
  virtual std::u16string GetMenuCaption() const = 0;

 protected:
  // UpdateUIState adds the outside rules and the hiding; UpdateUIStateCore is the own state.
  virtual void UpdateUIStateCore(ICommandUIState& state) = 0;
  // A hook for rules from outside the command; nothing supplies any here.
  virtual void ApplyExternalUIStateRules(ICommandUIState& /*state*/) {}

 private:
  qw::CommandSourceType command_source_type_ = qw::CommandSourceType::Unknown;
  bool hide_disabled_ = false;
};

// A command on one editing control, which outlives it.
class ControlCommand : public Command {
 public:
  explicit ControlCommand(IRichEditControl& control) : rich_edit_control_(control) {}

  IRichEditControl& RichEditControl() const { return rich_edit_control_; }
  // The name of the command's ribbon image; none here.
  virtual std::u16string GetImageName() const { return {}; }

 protected:
  // Null: no command of this editor is observed.
  virtual ICommandExecutionObserver* GetExecutionObserver() const { return nullptr; }
  void NotifyExecutionBegin(const ICommandUIState& state) const;
  void NotifyExecutionEnd(const ICommandUIState& state) const;

 private:
  IRichEditControl& rich_edit_control_;
};

class RichEditCommand : public ControlCommand {
 public:
  using ControlCommand::ControlCommand;

  // Each accessor asks the control again; nothing is cached. The control must have its inner
  // control while a command runs.
  IInnerControl& GetInnerControl() const;
  DocumentModel& GetDocumentModel() const;
  // The same model at its simple tier, for what the lower tiers declare: the update bracket, the
  // history, the unit converters, the capabilities, the services and the simple selection.
  SimpleDocumentModel& GetSimpleDocumentModel() const;
  // The model's concerns, each as the model hands it out, so that a command names only the
  // concern it uses.
  DocumentSelections& GetSelections() const;
  SectionCollection& GetSections() const;
  PieceTable& GetMainPieceTable() const;
  DocumentProtection& GetProtection() const;
  DocumentSettings& GetDocumentSettings() const;
  // The document's own options; Options() are the control's.
  DocumentOptions& GetDocumentOptions() const;
  DocumentStories& GetStories() const;
  DocumentTableDefaults& GetTableDefaults() const;
  DocumentSyntaxHighlight& GetSyntaxHighlight() const;
  SearchParameters& GetSearchParameters() const;
  SearchContext& GetSearchContext() const;
  // Null while the model keeps no deferred changes.
  DocumentModelDeferredChanges* GetDeferredChanges() const;
  // The story that holds the selection: the main text, a header or footer, a text box.
  PieceTable& GetActivePieceTable() const;
  // Null while no view is active.
  RichEditView* GetActiveView() const;
  RichEditViewType GetActiveViewType() const;
  RichEditControlOptionsBase& Options() const;
  // The control's service of type T from the document model's services; null when the control
  // registered none (or has no inner control).
  template <typename T>
  std::shared_ptr<T> GetService() const {
    ServiceManager* services = Services();
    return services != nullptr ? services->GetService<T>() : nullptr;
  }
  // The strategy the control registered, else the standard one.
  RichEditCommandsCreationStrategy& CommandsCreationStrategy() const;
  // The options' behaviour part, which exists while the control has a document server; raises
  // the internal error without it.
  const RichEditBehaviorOptions& Behavior() const;
  // What the control's capabilities allow for `option`; Default when the control sets none.
  DocumentCapability Capability(DocumentCapabilityOption option) const;

  // Not read-only and enabled.
  virtual bool IsControlEditable() const;
  // False for a selection in another story; true without document protection; else every
  // selected range must be editable.
  virtual bool CanEditSelection() const;
  // True without document protection; else the whole table's range must be editable.
  bool CanEditTable(const Table& table) const;
  // Whether the main story's text of the section may be edited under the current protection.
  bool CanEditSection(const Section& section) const;

 protected:
  // The document model's services; null without an inner control.
  ServiceManager* Services() const;
  // Marks where a command family's work begins; the view's check does nothing.
  void CheckExecutedAtUIThread() const {}

  // Enabled := condition and the capability neither Disabled nor Hidden; Visible := not Hidden.
  void ApplyDocumentCapabilityToUIState(ICommandUIState& state, DocumentCapability capability,
                                        bool condition) const;
  void ApplyEditableCapabilityToUIState(ICommandUIState& state,
                                        DocumentCapability capability) const;
  void ApplyEditableCapabilityWithCondition(ICommandUIState& state, DocumentCapability capability,
                                            bool condition) const;
  // Disabled on a read-only control.
  void ApplyReadOnlyToUIState(ICommandUIState& state) const;
  // Enabled only while the selection may be edited; a disabled state is left alone unasked.
  void ApplyCharacterProtectionToUIState(ICommandUIState& state) const;
  // Under protection, the whole paragraphs of the selection must be editable.
  void ApplyDocumentProtectionToUIState(ICommandUIState& state) const;
  // Under protection, the whole sections of the selection must be editable.
  void ApplySectionProtectionToUIState(ICommandUIState& state) const;
  void ApplyTableProtectionToUIState(ICommandUIState& state, const Table& table) const;

  // The selection item widened to whole paragraphs, without the story's final mark.
  std::unique_ptr<SelectionItem> ExpandToParagraphs(const SelectionItem& item) const;
  // Every item of the selection so widened, in order.
  std::vector<std::unique_ptr<SelectionItem>> CreateParagraphSelectionItems() const;
  // The main story from the first paragraph of the selection's first section to the end of its
  // last one; the selection's first item when either end lies in no section.
  std::unique_ptr<SelectionItem> CreateSectionsInterval() const;
};

}  // namespace qw
