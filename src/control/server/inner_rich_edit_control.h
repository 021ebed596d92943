// The document server of an interactive editing surface: the server plus what editing needs
// without a window of its own. It holds the views and the active view with its background
// formatter, the scroll bars and rulers its owner (the visible control) gives it, the keyboard
// and mouse controllers, the command table, read-only and overtype state, hyperlink clicks and
// the reactions to option changes. Commands, views and input reach it as IInnerControl; the
// visible control implements IInnerRichEditControlOwner for it and owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/multicast_event.h"
#include "control/controllers/background_thread_ui_updater.h"
#include "control/server/command_table.h"
#include "control/server/inner_rich_edit_control_owner.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "control/server/spell_checker_hookup.h"
#include "model/core/control_event_args.h"
#include "model/core/control_options.h"
#include "platform/input/keys.h"
#include "view/options/inner_control.h"

namespace qw {

class BackgroundFormatter;
class ControlUiDispatcher;
class CustomKeyboardController;
class CustomMouseController;
class DocumentFormatter;
class DocumentFormatterLayoutEngine;
class Field;
class IBoxMeasurerProvider;
class IKeyboardControllerOwner;
class IKeyboardWindow;
class InnerControlKeyboardOwner;
class IThreadPoolService;
class IUriStreamService;
class PieceTable;
class RichEditCustomViewRepository;
class RichEditSpellCheckerManager;
class RichEditView;
class SearchCompleteEventArgs;
class SpellCheckerControllerBase;

// One row of the option-change table: when any of `options` changed, `actions` are applied to
// the main story (Redraw, resets), or the reaction named by `kind` runs.
struct OptionChangeReaction {
  enum class Kind : uint8_t { ApplyActions, ApplyFontAndForeColor, ResetSpellCheckOfEveryStory };
  RichEditOptionsActions options;
  Kind kind = Kind::ApplyActions;
  DocumentModelChangeActions actions;
};

class InnerRichEditControl : public InnerRichEditDocumentServer, public IInnerControl {
 public:
  using ControlEvent = MulticastEvent<IRichEditControl*>;
  using HyperlinkClickEvent = MulticastEvent<IRichEditControl*, RichEditHyperlinkClickEventArgs&>;
  using ShortCutEvent = MulticastEvent<IRichEditControl*, RichEditShortCutEventArgs&>;

  // Fills the command table, then asks the owner for the mouse and then the keyboard controller,
  // and listens to the process-wide spell checker. Usable after BeginInitialize and
  // EndInitialize.
  InnerRichEditControl(IInnerRichEditControlOwner& owner, float dpi_x, float dpi_y);
  explicit InnerRichEditControl(IInnerRichEditControlOwner& owner);
  ~InnerRichEditControl() override;

  void BeginInitialize() override;
  void EndInitialize() override;

  IInnerRichEditControlOwner& ControlOwner() const { return *control_owner_; }
  IRichEditControl& RichEditControl() const { return control_owner_->GetRichEditControl(); }

  // ---- IInnerControl
  DocumentModel& GetDocumentModel() const override {
    return InnerRichEditDocumentServer::GetDocumentModel();
  }
  RichEditControlOptionsBase& Options() const override {
    return InnerRichEditDocumentServer::Options();
  }
  bool ReadOnly() const override { return read_only_; }
  // A different value recreates the spell checking, raises ReadOnlyChanged and UpdateUI.
  void SetReadOnly(bool value) override;
  bool Enabled() const override { return control_owner_->GetEnabled(); }
  bool IsEditable() const override { return InnerRichEditDocumentServer::IsEditable(); }
  bool Modified() const override { return InnerRichEditDocumentServer::Modified(); }
  void SetModified(bool value) override { InnerRichEditDocumentServer::SetModified(value); }
  bool CanCloseExistingDocument() override {
    return InnerRichEditDocumentServer::CanCloseExistingDocument();
  }
  // LoadDocumentWithDialog.
  void LoadDocument() override { LoadDocumentWithDialog(); }
  void LoadDocumentFromFile(std::u16string_view file_name, RichEditDocumentFormat format) override;
  bool SaveDocument() override;
  bool SaveDocumentAs() override;
  // The writers fill the runs' cached formatting as they read: the active view's worker, which
  // fills the same caches, is held until the export is done.
  void SaveDocumentToStream(Stream& stream, RichEditDocumentFormat format,
                            const std::u16string& target_uri) override;
  using InnerRichEditDocumentServer::LoadDocument;
  using InnerRichEditDocumentServer::SaveDocument;
  // A new options object with the merge defaults.
  std::shared_ptr<IRichEditMailMergeOptions> CreateMailMergeOptions() override;

  // ---- Views
  RichEditCustomViewRepository* Views() const { return views_.get(); }
  RichEditView* ActiveView() const { return active_view_; }
  // The active view's; without one the type asked for before, else the default (print layout).
  RichEditViewType ActiveViewType() const;
  // With an active view, another type switches to the repository's view of it (none: ignored);
  // without one the type is remembered for the views' creation.
  void SetActiveViewType(RichEditViewType value);
  virtual RichEditViewType DefaultViewType() const { return RichEditViewType::PrintLayout; }
  // Leaves no active view; the next activation continues with the remembered type.
  void ReleaseActiveView();
  // The background formatter of the active view; null without one.
  BackgroundFormatter* Formatter() const { return formatter_.get(); }
  DocumentLayout* ModelDocumentLayout() const override;
  // The active view's formatting controller and background formatter; null without a view.
  DocumentFormattingController* FormattingController() const override;
  BackgroundFormatter* ModelLayoutFormatter() const override { return formatter_.get(); }
  // The box measurer of the measurement strategy, as the views' layouts ask for it.
  std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const { return measurer_provider_; }
  void StopFormatting();

  // ---- Scrolling
  // Brings the caret's row into view at the relative height (0 top, 1 bottom, negative: only
  // into view), then its column; one update of the control.
  void ScrollToCaret(float relative_vertical_position);
  // The value of the active view's vertical scroll bar; 0 without a view.
  int64_t VerticalScrollValue() const;
  // Scrolls the view to that absolute value.
  void SetVerticalScrollValue(int64_t value);
  int64_t VerticalScrollPosition() const { return VerticalScrollValue(); }
  // Scrolls by the difference to the current value, placing the pages it reaches first.
  void SetVerticalScrollPosition(int64_t value);
  // Writes the view's scroll state into the bar, without a jump when asked.
  void UpdateVerticalScrollBar(bool avoid_jump);

  // ---- Window parts from the owner
  IOfficeScrollbar* VerticalScrollbar() const { return vertical_scrollbar_; }
  IOfficeScrollbar* HorizontalScrollbar() const { return horizontal_scrollbar_; }
  IRulerControl* VerticalRuler() const { return vertical_ruler_; }
  IRulerControl* HorizontalRuler() const { return horizontal_ruler_; }
  // How work of the formatter thread reaches the interface thread; the owner replaces it when
  // its window is made or destroyed.
  BackgroundThreadUIUpdater& GetBackgroundThreadUIUpdater() const { return *ui_updater_; }
  void SetBackgroundThreadUIUpdater(std::unique_ptr<BackgroundThreadUIUpdater> value);

  // ---- Controllers and commands
  CustomKeyboardController& KeyboardController() const { return *keyboard_controller_; }
  CustomMouseController& MouseController() const { return *mouse_controller_; }
  // What a keyboard controller asks of this control (InnerControlKeyboardOwner): its commands,
  // the shortcut event, the overtype mode, the hyperlink under the pointer and the update lock;
  // the cursor, the clock and the timers are the window's it is given. Made by the first call
  // (the owner's CreateKeyboardController makes it for its controller); a later call hands out
  // the same one and must give the same window.
  IKeyboardControllerOwner& KeyboardOwner(IKeyboardWindow& window);
  // A new command of the class registered for the identifier, made on the owner's control;
  // null when none is registered.
  std::unique_ptr<RichEditCommand> CreateCommand(RichEditCommandId id);
  // Replaces what the class's identifier had.
  void RegisterCommand(const RichEditCommandClass& command_class);
  // Removes the entry of the class's identifier, whichever class it holds.
  void UnregisterCommand(const RichEditCommandClass& command_class);
  const RichEditCommandTable& CommandTable() const { return command_table_; }

  void Undo();
  void Redo();
  void ClearUndo();
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();
  void DeselectAll();
  bool CanUndo();
  bool CanRedo();

  // ---- State
  bool Overtype() const override { return overtype_; }
  // A different value raises OvertypeChanged and UpdateUI.
  void SetOvertype(bool value) override;
  // The server's update bracket, for both the server's callers and the commands'.
  void BeginUpdate() override { InnerRichEditDocumentServer::BeginUpdate(); }
  void EndUpdate() override { InnerRichEditDocumentServer::EndUpdate(); }
  // While set, UpdateUI requests are only remembered for the idle step.
  bool UpdateUIOnIdle() const { return update_ui_on_idle_; }
  void SetUpdateUIOnIdle(bool value) { update_ui_on_idle_ = value; }
  void OnUpdateUI() override;
  // The owner control asks the application, then the user.
  bool OnEncryptionPasswordQuery(std::u16string& password) override;
  void ApplyDeferredChangesOnIdle() override;
  // Exists only between the first BeginUpdate and the last EndUpdate.
  const RichEditControlDeferredChanges* ControlDeferredChanges() const {
    return control_deferred_changes_.get();
  }
  // The visible control marks the resize and redraw it wants at the last EndUpdate here.
  RichEditControlDeferredChanges* ControlDeferredChanges() {
    return control_deferred_changes_.get();
  }

  // ---- Spell checking
  // The process-wide checker exists and the control is editable.
  bool IsSpellCheckingAvailable() const;
  // What CreateSpellCheckerController makes: the spelling library registers its controllers at
  // start-up; without a factory every control gets the empty controller.
  using SpellCheckerControllerFactory =
      std::function<std::unique_ptr<SpellCheckerControllerBase>(InnerRichEditControl& control)>;
  static void SetSpellCheckerControllerFactory(SpellCheckerControllerFactory factory);
  // Gives the formatter a new controller and every story a new manager; nothing without a model.
  void ResetSpellChecker();

  // ---- Hyperlinks
  // The modifier bits to hold while clicking a link: the option's bits, and the modifier a
  // modifier key's own code in it names (17, the Ctrl key, means Ctrl).
  ShortCut HyperlinkModifierKeys() const;
  // Whether exactly the modifier keys the Hyperlinks option names are held now.
  bool IsHyperlinkModifierKeysPress() const;
  // Raises HyperlinkClick; unless a handler handled it, follows the link when no modifier keys
  // are needed or they are held. True when handled or followed.
  bool OnHyperlinkClick(const Field& field, bool require_modifier_keys);

  // The option-change rows, tested in this order.
  static const std::vector<OptionChangeReaction>& OptionChangeReactions();

  // ---- Events (sender: the owner's control)
  ControlEvent& ReadOnlyChanged() { return read_only_changed_; }
  ControlEvent& OvertypeChanged() { return overtype_changed_; }
  ControlEvent& ZoomChanged() { return zoom_changed_; }
  ControlEvent& LayoutUnitChanged() { return layout_unit_changed_; }
  ControlEvent& VisiblePagesChanged() { return visible_pages_changed_; }
  HyperlinkClickEvent& HyperlinkClick() { return hyperlink_click_; }
  // A key's shortcut is about to run its command; a handler may clear Allow or set Handled.
  ShortCutEvent& ShortCutPressed() { return short_cut_pressed_; }
  void RaiseShortCut(RichEditShortCutEventArgs& args) const;
  // One handler, called between two search intervals with this control as sender.
  using SearchCompleteEvent =
      std::function<void(InnerRichEditControl& sender, SearchCompleteEventArgs& args)>;
  const SearchCompleteEvent& SearchComplete() const { return search_complete_; }
  void SetSearchComplete(SearchCompleteEvent handler) { search_complete_ = std::move(handler); }
  void RaiseSearchComplete(SearchCompleteEventArgs& args) {
    if (search_complete_) search_complete_(*this, args);
  }
  void RaiseVisiblePagesChanged() { RaiseControlEvent(visible_pages_changed_); }
  void RaiseReadOnlyChanged() { RaiseControlEvent(read_only_changed_); }
  void RaiseOvertypeChanged() { RaiseControlEvent(overtype_changed_); }
  void RaiseZoomChanged() { RaiseControlEvent(zoom_changed_); }
  void RaiseLayoutUnitChanged() { RaiseControlEvent(layout_unit_changed_); }

 protected:
  CalculationModeType DefaultLayoutCalculationMode() const override {
    return CalculationModeType::Automatic;
  }
  void OnFirstBeginUpdateCore() override;
  void OnLastEndUpdateCore() override;
  void OnBeginDocumentUpdateCore() override;
  // The control's model layout is its active view's: the server makes none of its own.
  void CreateModelDocumentLayout() override {}
  void DestroyModelDocumentLayout() override {}
  void OnEndDocumentUpdateCore(const DocumentUpdateCompleteEventArgs& args) override;
  // The active view's handler tells the view and its formatter what the update changed.
  DocumentModelPosition NotifyDocumentChangesHandler(PieceTable& piece_table,
                                                     const DocumentModelDeferredChanges& changes,
                                                     DocumentLayoutResetType reset_type) override;
  // The owner redraws and the caret is kept in view before the server posts the events.
  void RaiseDeferredEvents(DocumentModelChangeActions change_actions) override;
  // True for the actions of a selection change alone (a caret moved, nothing edited).
  static bool IsCaretMoveOnly(DocumentModelChangeActions change_actions);
  // A forced resize, else the ruler updates, then the server's events.
  void DispatchDeferredEvents(DocumentModelChangeActions change_actions) override;
  void ApplyFontAndForeColorCore(CharacterProperties& properties) override;
  void RecreateMeasurementAndDrawingStrategy() override;
  void OnOptionsChanged(RichEditOptionsActions actions) override;
  // After the option reactions: the owner lays out again.
  virtual void NotifyOwnerOptionsChanged(RichEditOptionsActions actions);
  // The open dialog of the model's file dialogs service, then that file; nothing without the
  // service, when cancelled, or when the open document may not be closed.
  virtual void LoadDocumentWithDialog();
  void SetMeasurementUnitCore(RichEditDocumentUnit value) override;
  void SetLayoutUnitCore(DocumentLayoutUnit value) override;

  // The modifier keys held now, as shortcut bits; tests replace it.
  virtual ShortCut PressedModifierKeys() const;
  // Follows the field's hyperlink as the built navigation rules say.
  virtual void FollowHyperlink(const Field& field);
  // The spell-checking controller for the active view's formatter: the empty one until the
  // checking controller is built.
  virtual std::unique_ptr<SpellCheckerControllerBase> CreateSpellCheckerController();
  virtual std::unique_ptr<RichEditSpellCheckerManager> CreateSpellCheckerManager(
      PieceTable& piece_table);
  void UpdateSpellCheckerController();
  void InitializeSpellCheckerManagers();
  // The address service, the worker pool and the interface thread's queue for the document
  // (pictures fetched after the load); taken out again, the queue detached, before the control
  // goes.
  void AddControlServices();
  void RemoveControlServices();

  void CreateViews();
  void DestroyViews();
  void SetActiveView(RichEditView& view);
  void SetActiveViewCore(RichEditView& view);
  // Returns to the main story first when another story is edited; frees the formatter; the
  // view's bounds.
  Rect DeactivateView(RichEditView& view);
  // Called while the view is still active, after its events were let go; nothing here.
  virtual void OnDeactivateView(RichEditView& /*view*/) {}
  void ActivateView(RichEditView& view, const Rect& bounds);
  void CreateBackgroundFormatter(RichEditView& view);
  void DestroyBackgroundFormatter();
  // The inner control's own registrations; the constructor runs it once. A subclass registers
  // more in its own constructor.
  void PopulateCommandTable();
  void OnReadOnlyChanged();
  void OnOvertypeChanged();
  void OnActiveViewZoomChanging();
  void OnActiveViewZoomChanged();
  void OnActiveViewBackColorChanged();
  void SubscribeActiveViewEvents();
  void UnsubscribeActiveViewEvents();
  void BeginScrollbarUpdate(IOfficeScrollbar* scrollbar);
  void EndScrollbarUpdate(IOfficeScrollbar* scrollbar);
  void OnUpdateUICore();
  void RaiseControlEvent(const ControlEvent& event);
  IRichEditControl* GetControlForEvents() const;
  // Within the server's and the model's update, the actions for the main story, runs 0 to last.
  void ApplyChangeActions(DocumentModelChangeActions actions);
  void ResetSpellCheckOfEveryStory();

 private:
  IInnerRichEditControlOwner* control_owner_;
  std::unique_ptr<BackgroundThreadUIUpdater> ui_updater_;
  RichEditView* active_view_ = nullptr;
  // The view told of the model update now open; it is told of the update's end.
  RichEditView* updating_view_ = nullptr;
  std::unique_ptr<RichEditCustomViewRepository> views_;
  std::optional<RichEditViewType> active_view_type_before_creation_;
  bool read_only_ = false;
  std::unique_ptr<RichEditControlDeferredChanges> control_deferred_changes_;
  bool update_ui_on_idle_ = false;
  bool force_update_ui_on_idle_ = false;
  IOfficeScrollbar* vertical_scrollbar_ = nullptr;    // the owner's
  IOfficeScrollbar* horizontal_scrollbar_ = nullptr;  // the owner's
  IRulerControl* horizontal_ruler_ = nullptr;         // the owner's
  IRulerControl* vertical_ruler_ = nullptr;           // the owner's
  bool overtype_ = false;
  RichEditCommandTable command_table_;
  // Before the keyboard controller, which asks it, so that it goes after it.
  std::unique_ptr<InnerControlKeyboardOwner> keyboard_owner_;
  std::unique_ptr<CustomKeyboardController> keyboard_controller_;
  std::unique_ptr<CustomMouseController> mouse_controller_;
  std::shared_ptr<IBoxMeasurerProvider> measurer_provider_;
  // The active view's layout work: its document formatter, the engine over it and the
  // background formatter; present between ActivateView and DeactivateView.
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> layout_engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  EventToken zoom_changing_token_ = kNoEventToken;
  EventToken zoom_changed_token_ = kNoEventToken;
  EventToken back_color_changed_token_ = kNoEventToken;

  ControlEvent read_only_changed_, overtype_changed_, zoom_changed_, layout_unit_changed_,
      visible_pages_changed_;
  HyperlinkClickEvent hyperlink_click_;
  ShortCutEvent short_cut_pressed_;
  SearchCompleteEvent search_complete_;
  // Last: it goes first, so the checker no longer calls a control being torn down.
  std::unique_ptr<SpellCheckerHookup> spell_checker_hookup_;
  std::shared_ptr<IUriStreamService> uri_stream_service_;
  std::shared_ptr<IThreadPoolService> thread_pool_service_;
  std::shared_ptr<ControlUiDispatcher> ui_dispatcher_service_;
};

}  // namespace qw
