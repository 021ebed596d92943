/*
 * Runs a rich edit document on behalf of an owner: it keeps the document model, its options, the
 * measuring strategy and, in Automatic mode, a layout filled by a background formatter.
 * BeginInitialize makes or adopts the model and subscribes to it; EndInitialize then adds
 * measuring, services and layout, so the two have to run in that order. A model update holds the
 * formatter at its start, and its end sorts the gathered change actions into idle work, layout
 * reset and client events. Files are tried on a scratch model before the real one is touched, and
 * exports run into memory before a file is written.
 */
#include "control/server/inner_rich_edit_document_server.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "api/native_document.h"
#include "base/byte_span_stream.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "control/server/document_api_commands.h"
#include "control/server/document_changes_handler.h"
#include "control/server/document_server_layout_service.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "formats/core/document_content.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/internal_api.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/formatter/document_formatter.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_options.h"
#include "model/document/document_service_registry.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/export/custom_document_model_exporter.h"
#include "model/fields/field_calculator_service.h"
#include "model/marks/document_protection.h"
#include "printing/link/document_printer.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/print_layout.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painting/page_painter.h"

namespace qw {

namespace {

using ChangeAction = DocumentModelChangeAction;

}  // namespace

// Delegates with the default resolution, so the set-up of a server that makes its own model stands
// in one constructor.
InnerRichEditDocumentServer::InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner)
    : InnerRichEditDocumentServer(owner, CustomDocumentModel::DefaultDpiX(),
                                  CustomDocumentModel::DefaultDpiY()) {}

// No model exists after this: the resolution is only kept for the models made later.
// BeginInitialize and EndInitialize have to follow before the document can be used.
InnerRichEditDocumentServer::InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                                                         float dpi_x, float dpi_y)
    : owner_(&owner), dpi_x_(dpi_x), dpi_y_(dpi_y) {
  // Sets the mode alone. The layout waits for EndInitialize, because it needs the model.
  layout_calculation_mode_ = DefaultLayoutCalculationMode();
  ForwardPagePainting();
}

// Works on a model the caller owns. That model has to outlive the server, whose destructor still
// unsubscribes from it. The resolution is copied from it, so a template or scratch model made
// later gets the same one.
InnerRichEditDocumentServer::InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                                                         DocumentModel& document_model)
    : owner_(&owner),
      existing_document_model_(&document_model),
      dpi_x_(document_model.ScreenDpiX()),
      dpi_y_(document_model.ScreenDpiY()) {
  ForwardPagePainting();
}

// Hands page paint events on to the server's own subscribers. The delegating constructor reaches
// this through its target, so the relay is added once per server.
void InnerRichEditDocumentServer::ForwardPagePainting() {
  page_painting_.Add(
      [this](RichEditBeforePagePaintEventArgs& args) { RaiseBeforePagePaint(args); });
}

// The order is part of the contract: the layout worker, the services and the event tokens all
// refer to the model, so they go first and the owned model goes last. An adopted model is left
// alive.
InnerRichEditDocumentServer::~InnerRichEditDocumentServer() {
  // Clients may hold the document object longer: it lets go of the model while that lives.
  if (native_document_) native_document_->Finalize();
  native_document_.reset();
  // From here on RaiseDeferredEventsCore returns without raising anything.
  is_disposed_ = true;
  // Stops the worker while the model it reads is still there.
  DestroyModelDocumentLayout();
  RemoveServices();
  // Comes before the options are reset, since the token is removed through the options object
  // itself.
  UnsubscribeOptionsEvents();
  options_.reset();
  // Matters most for an adopted model, which lives on and would otherwise call handlers of a
  // server that is gone.
  UnsubscribeDocumentModelEvents();
  document_deferred_changes_.reset();
  document_deferred_changes_on_idle_.reset();
  measurement_and_drawing_strategy_.reset();
  document_model_template_.reset();
  // Frees the model only if this server made it; document_model_ is a plain pointer and owns
  // nothing.
  own_document_model_.reset();
}

// Returns the adopted model if there is one, else makes one and keeps it in own_document_model_.
// Callers get a plain pointer either way and need not know which case holds.
DocumentModel* InnerRichEditDocumentServer::CreateDocumentModel() {
  if (existing_document_model_) return existing_document_model_;
  own_document_model_ = CreateDocumentModelCore();
  return own_document_model_.get();
}

// Also makes the scratch model of TryLoadIntoScratchModel, so a trial read has the same formats
// and services as the real one.
std::unique_ptr<DocumentModel> InnerRichEditDocumentServer::CreateDocumentModelCore() {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create(dpi_x_, dpi_y_);
  AddDocumentFormatServices(*model);
  // Fields are calculated, merge data is read and words are hyphenated by the model's services.
  AddFieldServices(*model);
  return model;
}

// Adds the document formats but, unlike CreateDocumentModelCore, does not call AddFieldServices.
std::unique_ptr<DocumentModel> InnerRichEditDocumentServer::CreateDocumentModelTemplate() {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create(dpi_x_, dpi_y_);
  AddDocumentFormatServices(*model);
  return model;
}

// The first half of the set-up. The model has to exist before the accessor and the subscriptions,
// which are built on it; the options come last and are made by the owner.
void InnerRichEditDocumentServer::BeginInitialize() {
  document_model_ = CreateDocumentModel();
  document_model_accessor_ = std::make_unique<DocumentModelAccessor>(document_model_);
  SubscribeDocumentModelEvents();
  options_ = owner_->CreateOptions(*this);
}

// The second half of the set-up; it needs the model and options of BeginInitialize. The layout is
// made last, after the strategy and the services.
void InnerRichEditDocumentServer::EndInitialize() {
  // Dropping an earlier token first keeps a repeated call from leaving two handlers on the
  // options, which would apply each change twice.
  UnsubscribeOptionsEvents();
  SubscribeOptionsEvents();
  RecreateMeasurementAndDrawingStrategy();
  AddServices();
  // In other modes no layout is made here; SetLayoutCalculationMode makes it when the mode becomes
  // Automatic.
  if (layout_calculation_mode_ == CalculationModeType::Automatic) CreateModelDocumentLayout();
}

// Sets layout_service_ only when this server registers the service itself. RemoveServices relies
// on that to tell whether there is anything to undo.
void InnerRichEditDocumentServer::AddServices() {
  ServiceManager* services = Services();
  // A model shared with another server keeps the layout service registered first.
  if (services == nullptr || services->ServiceExists<IDocumentLayoutService>()) return;
  layout_service_ = std::make_shared<DocumentServerLayoutService>(*this);
  services->AddService<IDocumentLayoutService>(layout_service_);
}

// A server that found a layout service already registered has none of its own and returns at once,
// so it never takes away another server's.
void InnerRichEditDocumentServer::RemoveServices() {
  if (!layout_service_) return;
  ServiceManager* services = Services();
  // The registered service may have been replaced since, so it is removed only if it is still this
  // server's own instance.
  if (services != nullptr && services->GetService<IDocumentLayoutService>() == layout_service_)
    services->RemoveService<IDocumentLayoutService>();
  // A field may still hold it: it answers nothing once its server is gone.
  layout_service_->Detach();
  layout_service_.reset();
}

// This accessor and the ones just below dereference the model without a test, so BeginInitialize
// has to have run.
SimpleDocumentModel& InnerRichEditDocumentServer::GetSimpleDocumentModel() const {
  return *document_model_;
}

DocumentEvents& InnerRichEditDocumentServer::Events() const { return document_model_->Events(); }

DocumentSelections& InnerRichEditDocumentServer::Selections() const {
  return document_model_->Selections();
}

qw::DocumentOptions& InnerRichEditDocumentServer::DocumentOptions() const {
  return document_model_->Options();
}

DocumentServiceRegistry& InnerRichEditDocumentServer::ServiceRegistry() const {
  return document_model_->ServiceRegistry();
}

qw::DocumentMailMerge& InnerRichEditDocumentServer::DocumentMailMerge() const {
  return document_model_->MailMerge();
}

// Made on the first call and then kept, so all callers share one template and see each other's
// changes to it.
DocumentModel& InnerRichEditDocumentServer::DocumentModelTemplate() {
  if (!document_model_template_) document_model_template_ = CreateDocumentModelTemplate();
  return *document_model_template_;
}

// ---- Model events

void InnerRichEditDocumentServer::SubscribeDocumentModelEvents() {
  // The handlers capture this, so each token is kept and given back in
  // UnsubscribeDocumentModelEvents. A subscription added here needs its removal there.
  DocumentEvents& events = document_model_->Events();
  begin_update_token_ = events.BeginDocumentUpdate().Add(
      [this](DocumentModel*, const EventArgs&) { OnBeginDocumentUpdate(); });
  end_update_token_ = events.EndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs& a) { OnEndDocumentUpdate(a); });
  selection_changed_token_ =
      document_model_->SelectionChanged().Add([this](SimpleDocumentModel*, const EventArgs&) {
        RaiseSelectionChanged();
        OnUpdateUI();
      });
  inner_content_changed_token_ = events.InnerContentChanged().Add(
      [this](DocumentModel*, const EventArgs&) { OnInnerContentChanged(); });
  content_changed_token_ =
      events.ContentChanged().Add([this](DocumentModel*, const EventArgs&) { OnContentChanged(); });
  modified_changed_token_ = events.ModifiedChanged().Add(
      [this](DocumentModel*, const EventArgs&) { OnModifiedChanged(); });
  document_cleared_token_ = events.DocumentCleared().Add(
      [this](DocumentModel*, const EventArgs&) { OnDocumentCleared(); });
  // Notes that the content was emptied. After a failed read, LoadDocumentFromFile tells from this
  // whether the old document is still there.
  inner_document_cleared_token_ = events.InnerDocumentCleared().Add(
      [this](DocumentModel*, const EventArgs&) { content_replaced_ = true; });
  // Subscribers see the owner's control as the sender instead of the model, but get the same
  // argument object, so a target they change in it reaches handlers that run later.
  before_export_token_ =
      events.BeforeExport().Add([this](DocumentModel*, const BeforeExportEventArgs& args) {
        before_export_.Invoke(owner_->GetControl(), args);
      });
  after_export_token_ =
      events.AfterExport().Add([this](DocumentModel*, const EventArgs&) { Raise(after_export_); });
  page_background_token_ = events.PageBackgroundChanged().Add(
      [this](DocumentModel*, const EventArgs&) { Raise(page_background_changed_); });
  // This is a single callback and not an event, so there is no token: unsubscribing sets it to
  // null.
  document_model_->EncryptionPassword().SetOnEncryptionPasswordQuery(
      [this](DocumentModel&, std::u16string& password) {
        const bool given = OnEncryptionPasswordQuery(password);
        // One refusal is enough and is not undone by a later answer: given, refused, given leaves
        // the flag true. LoadDocumentFromFile clears it before each read.
        password_declined_ = password_declined_ || !given;
        return given;
      });
}

// Because the answer here is true, password_declined_ stays false, so a load ends in the reader's
// refusal being thrown and not in the quiet return for a declined password.
bool InnerRichEditDocumentServer::OnEncryptionPasswordQuery(std::u16string& /*password*/) {
  // Nobody to ask: the reader goes on with the password it has and, without the right one,
  // tells the caller that the document needs a password instead of giving up silently.
  return true;
}

// Can be called without a model and more than once: it returns when there is no model, and a token
// is cleared as soon as it has been used.
void InnerRichEditDocumentServer::UnsubscribeDocumentModelEvents() {
  if (!document_model_) return;
  DocumentEvents& events = document_model_->Events();
  // Generic over the event, because the events differ in sender and argument types while the token
  // type is the same.
  auto remove = [](auto& event, std::optional<EventToken>& token) {
    if (token) event.Remove(*token);
    token.reset();
  };
  remove(events.BeginDocumentUpdate(), begin_update_token_);
  remove(events.EndDocumentUpdate(), end_update_token_);
  remove(document_model_->SelectionChanged(), selection_changed_token_);
  remove(events.InnerContentChanged(), inner_content_changed_token_);
  remove(events.ContentChanged(), content_changed_token_);
  remove(events.ModifiedChanged(), modified_changed_token_);
  remove(events.DocumentCleared(), document_cleared_token_);
  remove(events.InnerDocumentCleared(), inner_document_cleared_token_);
  remove(events.BeforeExport(), before_export_token_);
  remove(events.AfterExport(), after_export_token_);
  remove(events.PageBackgroundChanged(), page_background_token_);
  document_model_->EncryptionPassword().SetOnEncryptionPasswordQuery(nullptr);
}

// Overwrites the token without removing an earlier subscription, so callers unsubscribe first, as
// EndInitialize does.
void InnerRichEditDocumentServer::SubscribeOptionsEvents() {
  if (!options_) return;
  options_changed_token_ = options_->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        OnOptionsChanged(args.Actions());
      });
}

// Has to run while options_ is still the object that issued the token; after a replacement the old
// handler could no longer be reached.
void InnerRichEditDocumentServer::UnsubscribeOptionsEvents() {
  if (options_ && options_changed_token_) options_->Changed().Remove(*options_changed_token_);
  options_changed_token_.reset();
}

// Only a change of the data source or of the merged view has an effect here; one of the two is
// enough to copy both settings to the model.
void InnerRichEditDocumentServer::OnOptionsChanged(RichEditOptionsActions actions) {
  const RichEditOptionsActions mail_merge{RichEditOptionsAction::DataSource,
                                          RichEditOptionsAction::ViewMergedData};
  if (actions.ContainsAny(mail_merge)) ApplyMailMergeOptions();
}

// Copies the two merge settings from the server's options into the model's. The update scopes hold
// back reactions until both values are in, so nothing reacts to the new view flag with the old
// data source. They close in reverse order, the model before the server.
void InnerRichEditDocumentServer::ApplyMailMergeOptions() {
  if (!document_model_) return;
  UpdateScope server(*this);
  UpdateScope model(*document_model_);
  RichEditMailMergeOptions& target = document_model_->Options().MailMergeOptions();
  target.SetViewMergedData(options_->MailMerge()->ViewMergedData());
  target.SetDataSource(options_->MailMerge()->DataSource());
}

// Opens the server's side of a model update: a fresh record, the server's own update, then the
// hold on the formatter. OnEndDocumentUpdate closes all three.
void InnerRichEditDocumentServer::OnBeginDocumentUpdate() {
  document_deferred_changes_ = std::make_unique<DocumentDeferredChanges>();
  BeginUpdate();
  OnBeginDocumentUpdateCore();
}

void InnerRichEditDocumentServer::OnEndDocumentUpdate(const DocumentUpdateCompleteEventArgs& args) {
  // The server's update and its record close also when a reaction fails.
  Finally close([this] {
    // The server's update ends before the record is dropped, so whatever EndUpdate sets off still
    // finds the record.
    EndUpdate();
    document_deferred_changes_.reset();
  });
  OnEndDocumentUpdateCore(args);
}

// Returns the actions to be raised now. Work marked for idle time is moved into the idle record
// and an empty set is returned, so no events are raised for it yet. ResetModelDocumentLayout reads
// the arguments itself and still sees the full set.
DocumentModelChangeActions InnerRichEditDocumentServer::ProcessEndDocumentUpdateCore(
    const DocumentUpdateCompleteEventArgs& args) {
  // The cast is unchecked and relies on the model passing its own record type or null. Null gives
  // an empty set, which also keeps the code below from dereferencing it.
  const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
  DocumentModelChangeActions actions =
      changes ? changes->ChangeActions() : DocumentModelChangeActions{};
  if (actions.Contains(ChangeAction::PerformActionsOnIdle)) {
    const int32_t start = changes->ChangeStart().RunIndex();
    const int32_t end = changes->ChangeEnd().RunIndex();
    if (!document_deferred_changes_on_idle_) {
      // A new record covers this change's own runs; later changes widen it.
      document_deferred_changes_on_idle_ =
          std::make_unique<DocumentDeferredChanges>(DocumentDeferredChanges{{}, start, end});
    } else {
      // The record holds one range and not a list. With runs 4 to 9 noted and a change of runs 20
      // to 25, it becomes 4 to 25, so the untouched runs 10 to 19 are covered as well.
      DocumentDeferredChanges& idle = *document_deferred_changes_on_idle_;
      idle.start_run_index = std::min(idle.start_run_index, start);
      idle.end_run_index = std::max(idle.end_run_index, end);
    }
    document_deferred_changes_on_idle_->change_actions |= actions;
    // The marker has done its work. Left in, it would go back to the model with the idle changes,
    // and the end of that update could put them off once more.
    document_deferred_changes_on_idle_->change_actions.Exclude(ChangeAction::PerformActionsOnIdle);
    actions = {};
  }
  // Done here so that the owner's font is in the defaults before the layout is reset and the
  // events go out. Work moved to idle time does not get here, since its actions were just emptied.
  if (actions.Contains(ChangeAction::RaiseEmptyDocumentCreated) ||
      actions.Contains(ChangeAction::RaiseDocumentLoaded))
    ApplyFontAndForeColor();
  return actions;
}

void InnerRichEditDocumentServer::OnEndDocumentUpdateCore(
    const DocumentUpdateCompleteEventArgs& args) {
  // The steps build on each other: settle which actions are due, tell the layout, let the worker
  // go on, then raise events. Subscribers therefore run when this update no longer holds the
  // formatter.
  const DocumentModelChangeActions actions = ProcessEndDocumentUpdateCore(args);
  {
    // The worker goes on once the layout knows what changed, also when that fails.
    Finally resume([this] {
      // The flag keeps begin and end paired. A formatter made in the middle of an update never got
      // the begin call, so it must not get the end call either.
      if (model_layout_update_begun_ && formatter_) formatter_->EndDocumentUpdate();
      model_layout_update_begun_ = false;
    });
    ResetModelDocumentLayout(args);
  }
  RaiseDeferredEvents(actions);
}

// Passes the change to the formatter and reports the first page that is out of date. Without a
// layout or a change record it returns without an event.
void InnerRichEditDocumentServer::ResetModelDocumentLayout(
    const DocumentUpdateCompleteEventArgs& args) {
  DocumentLayout* layout = ModelDocumentLayout();
  const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
  if (layout == nullptr || changes == nullptr) return;
  const DocumentLayoutResetType reset_type =
      CalculateDocumentLayoutResetType(changes->ChangeActions());
  // Outside Automatic mode the change is not traced to a page: index 0 reports the whole layout as
  // outdated, and only if the change resets layout at all.
  if (layout_calculation_mode_ != CalculationModeType::Automatic) {
    if (reset_type != DocumentLayoutResetType::None && !document_layout_invalidated_.IsEmpty())
      document_layout_invalidated_.Invoke(owner_->GetControl(), PageFormattedEventArgs(0));
    return;
  }
  // The change may lie in another story than the main one; the main story stands in when the
  // record names none.
  PieceTable* piece_table = AsPieceTable(changes->ChangeStart().PieceTable());
  if (piece_table == nullptr) piece_table = document_model_->MainPieceTable();
  // Called also when nothing is reset and nobody listens, because the formatter has to hear of the
  // change either way. Only the event below is optional.
  const DocumentModelPosition from =
      NotifyDocumentChangesHandler(*piece_table, *changes, reset_type);
  if (reset_type == DocumentLayoutResetType::None || document_layout_invalidated_.IsEmpty()) return;
  // The page that holds the position, or where it would stand among the pages laid out so far.
  const BinarySearchResult found =
      FindPageOfPosition(layout->Pages(), *piece_table, from.IsValid() ? from.LogPosition() : 0);
  // The index can be one past the last page. With three pages laid out and a change behind them, 3
  // is reported.
  document_layout_invalidated_.Invoke(owner_->GetControl(), PageFormattedEventArgs(found.index));
}

// Without a formatter or controller the result is the null position, which the caller turns into
// log position 0, the start of the document.
DocumentModelPosition InnerRichEditDocumentServer::NotifyDocumentChangesHandler(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
    DocumentLayoutResetType reset_type) {
  BackgroundFormatter* formatter = ModelLayoutFormatter();
  DocumentFormattingController* controller = FormattingController();
  if (formatter == nullptr || controller == nullptr) return DocumentModelPosition::Null();
  return ServerDocumentChangesHandler(*formatter, *controller)
      .NotifyDocumentChanged(piece_table, changes, false, reset_type);
}

// While the model is still locked, the actions only join the current record; otherwise they are
// posted at once. An empty set does neither.
void InnerRichEditDocumentServer::RaiseDeferredEvents(DocumentModelChangeActions change_actions) {
  if (change_actions.Empty()) return;
  if (document_model_->IsUpdateLocked() && document_deferred_changes_) {
    document_deferred_changes_->change_actions |= change_actions;
    return;
  }
  PostDeferredEvents(change_actions);
}

// Handlers run while lock_ is held, so nothing they call may wait for another thread that needs
// the lock. The disposed flag is tested under the same lock.
void InnerRichEditDocumentServer::RaiseDeferredEventsCore(
    DocumentModelChangeActions change_actions) {
  std::lock_guard lock(lock_);
  if (is_disposed_) return;
  DispatchDeferredEvents(change_actions);
}

// The order is fixed: a new or loaded document is announced before its content, modified state,
// active story, selection and protection. A subscriber thus hears of a load before the content
// change that came with it.
void InnerRichEditDocumentServer::DispatchDeferredEvents(DocumentModelChangeActions actions) {
  if (actions.Contains(ChangeAction::RaiseEmptyDocumentCreated)) OnEmptyDocumentCreated();
  if (actions.Contains(ChangeAction::RaiseDocumentLoaded)) OnDocumentLoaded();
  // If the selection changed too, the content step leaves the UI update to the selection step
  // below. Content with selection thus makes one OnUpdateUI call for the two, and content alone
  // also makes one.
  if (actions.Contains(ChangeAction::RaiseContentChanged))
    OnContentChangedCore(actions.Contains(ChangeAction::SuppressBindingsNotifications),
                         actions.Contains(ChangeAction::RaiseSelectionChanged));
  if (actions.Contains(ChangeAction::RaiseModifiedChanged)) {
    RaiseModifiedChanged();
    OnUpdateUI();
  }
  if (actions.Contains(ChangeAction::ActivePieceTableChanged)) OnActivePieceTableChanged();
  if (actions.Contains(ChangeAction::RaiseSelectionChanged)) {
    RaiseSelectionChanged();
    OnUpdateUI();
  }
  if (actions.Contains(ChangeAction::RaiseDocumentProtectionChanged))
    Raise(document_protection_changed_);
}

// What subscribers do to set up the new document goes to the empty history and not to the normal
// one. The way back is in a Finally, since a throwing subscriber would otherwise leave the model
// on the empty history. The font is applied before the event, so subscribers find the final
// defaults.
void InnerRichEditDocumentServer::RaiseUnderEmptyHistory(const ServerEvent& event) {
  document_model_->SwitchToEmptyHistory(false);
  Finally back([this] { document_model_->SwitchToNormalHistory(false); });
  ApplyFontAndForeColor();
  Raise(event);
}

void InnerRichEditDocumentServer::OnEmptyDocumentCreated() {
  RaiseUnderEmptyHistory(empty_document_created_);
}

void InnerRichEditDocumentServer::OnDocumentLoaded() { RaiseUnderEmptyHistory(document_loaded_); }

// Every story that is not a header or footer, and also no active story, raises the finish event,
// whether or not a start event came before it.
void InnerRichEditDocumentServer::OnActivePieceTableChanged() {
  CustomPieceTable* active = document_model_->ActivePieceTable();
  if (active && active->ContentType()->IsHeaderFooter())
    RaiseStartHeaderFooterEditing();
  else
    RaiseFinishHeaderFooterEditing();
  OnUpdateUI();
}

void InnerRichEditDocumentServer::RaiseStartHeaderFooterEditing() {
  // The arguments are built only when somebody listens; the other raise methods here test for
  // subscribers in the same way.
  if (!start_header_footer_editing_.IsEmpty())
    start_header_footer_editing_.Invoke(owner_->GetControl(), HeaderFooterEditingEventArgs());
}

void InnerRichEditDocumentServer::RaiseFinishHeaderFooterEditing() {
  if (!finish_header_footer_editing_.IsEmpty())
    finish_header_footer_editing_.Invoke(owner_->GetControl(), HeaderFooterEditingEventArgs());
}

void InnerRichEditDocumentServer::RaiseContentChanged(bool suppress_binding_notifications) {
  if (!content_changed_.IsEmpty())
    content_changed_.Invoke(owner_->GetControl(),
                            DocumentContentChangedEventArgs(suppress_binding_notifications));
}

// Nothing is compared: a content change can alter any of these four forms of the document, so all
// of them are announced.
void InnerRichEditDocumentServer::RaiseBindingNotifications() {
  RaiseRtfTextChanged();
  RaiseHtmlTextChanged();
  RaiseOpenXmlBytesChanged();
  RaisePlainTextChanged();
}

void InnerRichEditDocumentServer::OnModifiedChanged() {
  RaiseModifiedChanged();
  OnUpdateUI();
}

// The suppress flag does two things: it travels in the event's arguments, so subscribers can see
// it, and it holds back the binding notifications here.
void InnerRichEditDocumentServer::OnContentChangedCore(bool suppress_binding_notifications,
                                                       bool suppress_update_ui) {
  RaiseContentChanged(suppress_binding_notifications);
  if (!suppress_binding_notifications) RaiseBindingNotifications();
  if (!suppress_update_ui) OnUpdateUI();
}

// Carries out what ProcessEndDocumentUpdateCore put off, as one model update over the widened run
// range. With nothing put off it does nothing.
void InnerRichEditDocumentServer::ApplyDeferredChangesOnIdle() {
  if (!document_deferred_changes_on_idle_) return;
  // The record is taken out before it is applied. The update below ends in OnEndDocumentUpdate,
  // which may note new idle work, and that has to go into a fresh record.
  const DocumentDeferredChanges idle = *std::exchange(document_deferred_changes_on_idle_, nullptr);
  UpdateScope model(*document_model_);
  document_model_->ApplyChangesCore(*document_model_->MainPieceTable(), idle.change_actions,
                                    idle.start_run_index, idle.end_run_index);
}

void InnerRichEditDocumentServer::ApplyFontAndForeColor() {
  if (!document_model_) return;
  // The control's font and colour go into the default character properties without an undo step.
  CharacterProperties* properties = GetDefaultCharacterProperties();
  if (properties == nullptr) return;
  // Inside a model update, so that a layout worker reading the formatting waits for the change.
  UpdateScope model(*document_model_);
  // History comes back on even if applying the font throws; otherwise later edits could not be
  // undone.
  document_model_->History().DisableHistory();
  Finally enable([this] { document_model_->History().EnableHistory(); });
  ApplyFontAndForeColorCore(*properties);
}

CharacterProperties* InnerRichEditDocumentServer::GetDefaultCharacterProperties() const {
  return document_model_ ? &document_model_->DefaultCharacterProperties() : nullptr;
}

// Runs 0 to kWholeStoryEndRunIndex stand for the whole main story, so callers need not know how
// many runs it has.
void InnerRichEditDocumentServer::ApplyChangesToMainStory(DocumentModelChangeActions actions) {
  UpdateScope server(*this);
  UpdateScope model(*document_model_);
  document_model_->ApplyChangesCore(*document_model_->MainPieceTable(), actions, 0,
                                    kWholeStoryEndRunIndex);
}

// ---- Events

MergeFieldNameList InnerRichEditDocumentServer::RaiseCustomizeMergeFields(
    CustomizeMergeFieldsEventArgs& args) {
  // Subscribers edit the list inside the arguments, so without a subscriber the caller gets back
  // the names it put in.
  if (!customize_merge_fields_.IsEmpty())
    customize_merge_fields_.Invoke(owner_->GetControl(), args);
  return args.MergeFieldsNames();
}

void InnerRichEditDocumentServer::RaiseBeforePagePaint(RichEditBeforePagePaintEventArgs& args) {
  if (!before_page_paint_.IsEmpty()) before_page_paint_.Invoke(owner_->GetControl(), args);
}

// All subscribers share one flag that starts as true, and the value left by the last one counts:
// if the first sets false and a later one sets true, the document may close.
bool InnerRichEditDocumentServer::RaiseDocumentClosing() {
  bool can_close = true;
  if (!document_closing_.IsEmpty()) document_closing_.Invoke(owner_->GetControl(), can_close);
  return can_close;
}

// Returns true only if a subscriber marked the exception as handled. With no subscriber, or with
// one that throws, it returns false and the exception stays the caller's to deal with.
bool InnerRichEditDocumentServer::RaiseUnhandledException(const std::exception& exception) {
  if (unhandled_exception_.IsEmpty()) return false;
  RichEditUnhandledExceptionEventArgs args(exception);
  try {
    unhandled_exception_.Invoke(owner_->GetControl(), args);
  } catch (...) {
    // A handler that fails has not handled anything.
    return false;
  }
  return args.Handled();
}

// ---- Properties

bool InnerRichEditDocumentServer::Modified() const {
  // Without a model this is false. The text getters below then return empty strings, and the
  // setters do nothing.
  return document_model_ && document_model_->Modified();
}

void InnerRichEditDocumentServer::SetModified(bool value) {
  if (document_model_) document_model_->SetModified(value);
}

std::u16string InnerRichEditDocumentServer::Text() const {
  return document_model_ ? InternalAPIOf(*document_model_).Text() : std::u16string();
}

void InnerRichEditDocumentServer::SetText(std::u16string_view value) {
  if (document_model_) InternalAPIOf(*document_model_).SetText(value);
}

std::u16string InnerRichEditDocumentServer::RtfText() const {
  return document_model_ ? InternalAPIOf(*document_model_).RtfText() : std::u16string();
}

void InnerRichEditDocumentServer::SetRtfText(std::u16string_view value) {
  if (document_model_) InternalAPIOf(*document_model_).SetRtfText(value);
}

bool InnerRichEditDocumentServer::IsDocumentProtected() const {
  return document_model_ && document_model_->Protection().IsDocumentProtectionEnabled();
}

ServiceManager* InnerRichEditDocumentServer::Services() const {
  return document_model_ ? document_model_->Services() : nullptr;
}

DocumentLayoutUnit InnerRichEditDocumentServer::LayoutUnit() const {
  return document_model_ ? document_model_->LayoutUnit() : DocumentLayoutUnit::Document;
}

// The two events enclose the switch: subscribers of the first still find the old unit, those of
// the second the new one. A document object made later gets the kept unit from Document().
void InnerRichEditDocumentServer::SetMeasurementUnitCore(RichEditDocumentUnit value) {
  RaiseUnitChanging();
  measurement_unit_ = value;
  if (native_document_) native_document_->SetMeasurementUnit(value);
  RaiseUnitChanged();
}

// Makes the document object on first use and then returns the same one. The result is null while
// there is no model. The pointer is shared, so a client can keep the object longer than the server
// lives.
std::shared_ptr<IRichEditDocument> InnerRichEditDocumentServer::Document() {
  if (!native_document_ && document_model_) {
    native_document_ = CreateNativeDocument();
    if (native_document_) native_document_->SetMeasurementUnit(measurement_unit_);
  }
  return native_document_;
}

std::shared_ptr<NativeDocument> InnerRichEditDocumentServer::CreateNativeDocument() {
  return NativeDocument::Create(GetDocumentModel(), DocumentApiCommands::For(owner_->GetControl()));
}

// The server's update spans the whole change, so its reactions wait until unit, strategy and
// layout reset are all done.
void InnerRichEditDocumentServer::SetLayoutUnitCore(DocumentLayoutUnit value) {
  UpdateScope server(*this);
  ChangeLayoutUnit(value);
}

void InnerRichEditDocumentServer::ChangeLayoutUnitCore(DocumentLayoutUnit value) {
  UpdateScope model(*document_model_);
  ApplyLayoutUnit(value);
}

void InnerRichEditDocumentServer::ApplyLayoutUnit(DocumentLayoutUnit value) {
  // The unit is set first, so the strategy made in the next step is built on a model that already
  // has it.
  document_model_->SetLayoutUnit(value);
  OnMeasurementAndDrawingStrategyChanged();
  // Reaches the new strategy, as the call above has just replaced the old one. The owner may have
  // supplied none, hence the test.
  if (measurement_and_drawing_strategy_) measurement_and_drawing_strategy_->OnLayoutUnitChanged();
}

// The old strategy is destroyed before the new one is made, so the two never exist on the model
// together. A null result from the owner is accepted and simply not initialized.
void InnerRichEditDocumentServer::RecreateMeasurementAndDrawingStrategy() {
  measurement_and_drawing_strategy_.reset();
  measurement_and_drawing_strategy_ = owner_->CreateMeasurementAndDrawingStrategy(*document_model_);
  if (measurement_and_drawing_strategy_) measurement_and_drawing_strategy_->Initialize();
}

// Sizes measured with the old strategy no longer hold, so the primary layout of the whole main
// story and the selection layout are reset and a redraw is asked for.
void InnerRichEditDocumentServer::OnMeasurementAndDrawingStrategyChanged() {
  UpdateScope server(*this);
  UpdateScope model(*document_model_);
  RecreateMeasurementAndDrawingStrategy();
  document_model_->ApplyChangesCore(
      *document_model_->MainPieceTable(),
      DocumentModelChangeActions{ChangeAction::Redraw, ChangeAction::ResetAllPrimaryLayout,
                                 ChangeAction::ResetSelectionLayout},
      0, kWholeStoryEndRunIndex);
}

void InnerRichEditDocumentServer::OnLayoutCalculationModeChanged() {
  if (layout_calculation_mode_ == CalculationModeType::Automatic)
    CreateModelDocumentLayout();
  else
    DestroyModelDocumentLayout();
}

// Builds the layout from the bottom up, because the later parts hold references to earlier ones.
// DestroyModelDocumentLayout takes them down in reverse, so a new part needs its place in both. It
// does nothing without a model or when a layout is already there.
void InnerRichEditDocumentServer::CreateModelDocumentLayout() {
  if (document_model_ == nullptr || model_document_layout_) return;
  // Layout keeps its boxes in the paragraphs' caches.
  RegisterParagraphBoxCollections();
  model_layout_device_ = std::make_unique<MeasureDevicePainter>();
  model_layout_graphics_ = std::make_unique<painting::Graphics>(*model_layout_device_);
  model_layout_measurer_ = std::make_unique<BoxMeasurer>(document_model_);
  model_document_layout_ = std::make_unique<DocumentLayout>(
      document_model_, std::make_shared<ExplicitBoxMeasurerProvider>(*model_layout_measurer_));
  formatting_controller_ =
      DocumentFormattingController::Create<PrintLayoutViewDocumentFormattingController>(
          *model_document_layout_, *document_model_->MainPieceTable());
  document_formatter_ = std::make_unique<DocumentFormatter>(*formatting_controller_);
  layout_engine_ = std::make_unique<DocumentFormatterLayoutEngine>(*document_formatter_,
                                                                   *model_document_layout_);
  formatter_ = std::make_unique<BackgroundFormatter>(
      *layout_engine_, nullptr,
      CommentPadding::GetDefaultCommentPadding(document_model_->LayoutUnitConverter()));
  // Subscribed before Start; otherwise the first pages could be finished before anyone listens.
  formatter_->PageFormattingComplete().Add(
      [this](BackgroundFormatter&, const PageFormattingCompleteEventArgs& args) {
        OnPageFormatted(args);
      });
  formatter_->Start();
}

// Resets the parts in the reverse of their creation order. Parts that were never made are null and
// cost nothing, so the destructor can call this in every mode.
void InnerRichEditDocumentServer::DestroyModelDocumentLayout() {
  // The worker stops before what it lays out goes.
  formatter_.reset();
  layout_engine_.reset();
  document_formatter_.reset();
  formatting_controller_.reset();
  model_document_layout_.reset();
  model_layout_measurer_.reset();
  model_layout_graphics_.reset();
  model_layout_device_.reset();
}

// One call may report both: the last page is announced first, then the end of the document.
// Subscribers get a page index, looked up from the page pointer.
void InnerRichEditDocumentServer::OnPageFormatted(const PageFormattingCompleteEventArgs& args) {
  if (args.page != nullptr && model_document_layout_)
    RaisePageFormatted(PageFormattedEventArgs(model_document_layout_->Pages().IndexOf(args.page)));
  if (args.document_formatting_complete) RaiseDocumentFormatted();
}

// Holds the worker while the model changes and notes that it did, so OnEndDocumentUpdateCore
// releases only what was held.
void InnerRichEditDocumentServer::OnBeginDocumentUpdateCore() {
  if (formatter_ == nullptr) return;
  formatter_->BeginDocumentUpdate();
  model_layout_update_begun_ = true;
}

// Setting the same mode again returns early, so a running layout is neither torn down nor rebuilt.
void InnerRichEditDocumentServer::SetLayoutCalculationMode(CalculationModeType value) {
  if (value == layout_calculation_mode_) return;
  layout_calculation_mode_ = value;
  OnLayoutCalculationModeChanged();
}

// Returns the layout that is already there and starts no calculation; without one it throws.
DocumentLayout& InnerRichEditDocumentServer::CalculatePrintDocumentLayout() {
  DocumentLayout* layout = ModelDocumentLayout();
  if (!layout) ThrowNotImplementedException();
  return *layout;
}

// ---- Documents

void InnerRichEditDocumentServer::MailMerge(const std::shared_ptr<IRichEditDocument>& target) {
  // The overloads without options take fresh ones from CreateMailMergeOptions, and all of them end
  // in the document object's own MailMerge. If there is no document object, nothing happens and
  // nothing is reported.
  MailMerge(CreateMailMergeOptions(), target);
}

void InnerRichEditDocumentServer::MailMerge(
    const std::shared_ptr<IRichEditMailMergeOptions>& options,
    const std::shared_ptr<IRichEditDocument>& target) {
  if (std::shared_ptr<IRichEditDocument> document = Document())
    document->MailMerge(options, target);
}

void InnerRichEditDocumentServer::MailMerge(const std::u16string& file_name,
                                            RichEditDocumentFormat format) {
  MailMerge(CreateMailMergeOptions(), file_name, format);
}

void InnerRichEditDocumentServer::MailMerge(Stream& stream, RichEditDocumentFormat format) {
  MailMerge(CreateMailMergeOptions(), stream, format);
}

void InnerRichEditDocumentServer::MailMerge(
    const std::shared_ptr<IRichEditMailMergeOptions>& options, const std::u16string& file_name,
    RichEditDocumentFormat format) {
  if (std::shared_ptr<IRichEditDocument> document = Document())
    document->MailMerge(options, file_name, format);
}

void InnerRichEditDocumentServer::MailMerge(
    const std::shared_ptr<IRichEditMailMergeOptions>& options, Stream& stream,
    RichEditDocumentFormat format) {
  if (std::shared_ptr<IRichEditDocument> document = Document())
    document->MailMerge(options, stream, format);
}

// An unmodified document can close without the closing event; subscribers are asked only when
// there are changes.
bool InnerRichEditDocumentServer::CanCloseExistingDocument() {
  return IsExistingDocumentUnmodified() || RaiseDocumentClosing();
}

// Returns false, with the document untouched, only if it is modified, the caller wants the
// question asked and a subscriber refuses. With raise_document_closing false, changes are dropped
// without asking.
bool InnerRichEditDocumentServer::CreateNewDocument(bool raise_document_closing) {
  if (Modified() && raise_document_closing && !RaiseDocumentClosing()) return false;
  InternalAPIOf(*document_model_).CreateNewDocument();
  return true;
}

// The formats' one open reads the stream; the format that read it is the one a plain Save writes.
OpenResult InnerRichEditDocumentServer::LoadDocumentCore(DocumentModel& model, Stream& stream,
                                                         RichEditDocumentFormat format,
                                                         const std::u16string& source_uri) {
  // A refusal comes back as a value and is not thrown, so LoadDocumentFromFile can restore the
  // file name, format and password before it calls ThrowIfRefused.
  const OpenResult result = OpenDocument(model, stream, {format, source_uri});
  if (result.Opened()) model.Options().DocumentSaveOptions().SetCurrentFormat(result.format);
  return result;
}

void InnerRichEditDocumentServer::LoadStreamOrThrow(Stream& stream, RichEditDocumentFormat format) {
  // Reads straight into the document, with no trial read and no source address. If the stream
  // fails half-way, the old content may already be gone.
  LoadDocumentCore(*document_model_, stream, format, {}).ThrowIfRefused();
}

void InnerRichEditDocumentServer::LoadDocument(Stream& stream, RichEditDocumentFormat format) {
  LoadStreamOrThrow(stream, format);
}

void InnerRichEditDocumentServer::LoadDocumentTemplate(Stream& stream,
                                                       RichEditDocumentFormat format) {
  LoadStreamOrThrow(stream, format);
}

void InnerRichEditDocumentServer::LoadDocument(const std::u16string& file_name,
                                               RichEditDocumentFormat format) {
  LoadDocumentFromFile(file_name, format, false);
}

void InnerRichEditDocumentServer::LoadDocumentTemplate(const std::u16string& file_name,
                                                       RichEditDocumentFormat format) {
  LoadDocumentFromFile(file_name, format, true);
}

// Reads the bytes once and uses them twice, for the trial and for the real load. The old name,
// format and password are noted between the two. For a template the old name and format are put
// back at the end, so a plain Save does not overwrite the template.
void InnerRichEditDocumentServer::LoadDocumentFromFile(const std::u16string& file_name,
                                                       RichEditDocumentFormat format,
                                                       bool is_template) {
  // Refused files (missing, not regular, too large) fail here, before the document is touched.
  const std::vector<uint8_t> bytes = ReadDocumentFile(Utf16ToUtf8(file_name));
  // The readers empty the document before they read, and a file that fails half-way would leave
  // the user with neither the old document nor the new one: the file is read into a scratch
  // model first, and the document is replaced only by a file that reads.
  std::optional<TrialLoad> trial = TryLoadIntoScratchModel(bytes, format, file_name);
  // Empty means that the password was declined; a file that cannot be read has already thrown
  // inside the trial.
  if (!trial) return;
  // The second read asks for the format the trial settled on and not for the one the caller
  // passed.
  format = trial->format;
  DocumentSaveOptions& save_options = document_model_->Options().DocumentSaveOptions();
  DocumentEncryptionProperties& encryption = document_model_->EncryptionProperties();
  // Noted now, because the load overwrites the format and the password is cleared just below.
  const std::u16string old_file_name = save_options.CurrentFileName();
  const RichEditDocumentFormat old_format = save_options.CurrentFormat();
  const std::u16string old_password = encryption.Password();
  // The password the scratch read was given, so that nobody is asked twice.
  encryption.ClearPassword();
  if (!trial->password.empty()) encryption.SetPassword(trial->password);
  // The size is given in bytes: a password of 8 characters takes 16, as char16_t has two.
  WipeMemory(trial->password.data(), trial->password.size() * sizeof(char16_t));
  // Both flags are set by the model's callbacks during the read, so they are cleared right before
  // it; a value from an earlier load would otherwise count.
  content_replaced_ = false;
  password_declined_ = false;
  // Shared by the three ways the load can end without the new document: an exception, a refusal
  // and a declined password. The old password returns in each case, the old name and format only
  // if the content was not replaced.
  auto restore = [&] {
    if (content_replaced_) {
      // A reader replaced the content before it failed: neither file may be overwritten by a
      // plain Save of what is left.
      save_options.SetCurrentFileName({});
      save_options.SetCurrentFormat(RichEditDocumentFormat::Undefined);
      // With Modified false, CreateNewDocument does not raise the closing event for what is left.
      document_model_->SetModified(false);
    } else {
      save_options.SetCurrentFileName(old_file_name);
      save_options.SetCurrentFormat(old_format);
    }
    encryption.SetPassword(old_password);
  };
  OpenResult result;
  try {
    // A new stream over the same bytes, since the trial has already used up its own.
    ByteSpanStream stream(bytes);
    result = LoadDocumentCore(*document_model_, stream, format, file_name);
  } catch (...) {
    restore();
    throw;
  }
  if (!result.Opened()) {
    // Has to come before ThrowIfRefused, which leaves the method.
    restore();
    result.ThrowIfRefused();
  }
  if (password_declined_) {
    // Nobody gave the password: the reader gave up without reading, and the file must not
    // become the target of a plain Save of what the control still shows.
    restore();
    return;
  }
  if (is_template) {
    // LoadDocumentCore has already stored the template's format, so the format has to be put back
    // along with the name.
    save_options.SetCurrentFileName(old_file_name);
    save_options.SetCurrentFormat(old_format);
  } else {
    // The format needs no line here: LoadDocumentCore stored it when the file opened.
    save_options.SetCurrentFileName(file_name);
  }
}

// Reads the file into a model that is thrown away afterwards and returns the format and password
// that worked. A refused file throws and a declined password gives an empty result; neither
// touches the content of the real document.
std::optional<InnerRichEditDocumentServer::TrialLoad>
InnerRichEditDocumentServer::TryLoadIntoScratchModel(const std::vector<uint8_t>& bytes,
                                                     RichEditDocumentFormat format,
                                                     const std::u16string& file_name) {
  // The server's event handlers are not attached to this model, so clients hear nothing of the
  // trial read.
  std::unique_ptr<DocumentModel> scratch = CreateDocumentModelCore();
  // The readers follow the document's own switches (notes, pictures, fields) in both reads.
  scratch->DocumentCapabilities().Assign(document_model_->DocumentCapabilities());
  bool declined = false;
  TrialLoad trial;
  // Asks the same question as the real model's callback, but also keeps the answer for the second
  // read.
  scratch->EncryptionPassword().SetOnEncryptionPasswordQuery(
      [this, &declined, &trial](DocumentModel&, std::u16string& password) {
        const bool given = OnEncryptionPasswordQuery(password);
        declined = declined || !given;
        if (given) {
          // A second question replaces the first answer. The old characters are overwritten
          // beforehand, because assigning a string need not clear them from memory.
          WipeMemory(trial.password.data(), trial.password.size() * sizeof(char16_t));
          trial.password = password;
        }
        return given;
      });
  ByteSpanStream stream(bytes);
  const OpenResult result = LoadDocumentCore(*scratch, stream, format, file_name);
  // A refusal throws before the declined flag is looked at, so the flag counts only for a read
  // that came back without one.
  result.ThrowIfRefused();
  // Nobody gave the password: the document stays as it is, with its own file.
  if (declined) {
    WipeMemory(trial.password.data(), trial.password.size() * sizeof(char16_t));
    return std::nullopt;
  }
  trial.format = result.format;
  // The password the reader left in the model takes precedence over the last answer given to the
  // callback.
  if (!scratch->EncryptionProperties().Password().empty())
    trial.password = scratch->EncryptionProperties().Password();
  return trial;
}

void InnerRichEditDocumentServer::SaveDocumentCore(DocumentModel& document_model, Stream& stream,
                                                   RichEditDocumentFormat format,
                                                   const std::u16string& target_uri) {
  // Tested before the writer starts, so a model without the export service fails with a message
  // that names the service.
  if (!document_model.ServiceRegistry().GetExportManagerService())
    throw InvalidOperation(Format(Str(StringId::RichEditExceptionCouldNotFindService),
                                  std::u16string_view(u"IDocumentExportManagerService")));
  // Pictures still on their way are waited for and placed on the way to the writer.
  qw::SaveDocument(document_model, stream, format, target_uri);
}

void InnerRichEditDocumentServer::SaveDocument(Stream& stream, RichEditDocumentFormat format) {
  // The empty target means that no file is named; the file version passes its file name here
  // instead.
  SaveDocumentToStream(stream, format, {});
}

void InnerRichEditDocumentServer::SaveDocumentToStream(Stream& stream,
                                                       RichEditDocumentFormat format,
                                                       const std::u16string& target_uri) {
  SaveDocumentCore(*document_model_, stream, format, target_uri);
}

void InnerRichEditDocumentServer::SaveDocument(const std::u16string& file_name,
                                               RichEditDocumentFormat format) {
  SaveDocumentCore(file_name, format, document_model_->Options().DocumentSaveOptions());
}

// Chooses the format by the extension. A name without one gets the default format and that
// format's extension: "report" becomes "report.rtf" if the default is RTF.
void InnerRichEditDocumentServer::SaveDocument(const std::u16string& file_name) {
  const std::filesystem::path path(Utf16ToUtf8(file_name));
  const std::u16string extension = Utf8ToUtf16(path.extension().string());
  std::u16string target = file_name;
  RichEditDocumentFormat format;
  // The extension includes its dot: "report" gives length 0 and "report.rtf" gives 4.
  if (extension.size() < 2) {
    format = Options().DocumentSaveOptions()->DefaultFormat();
    const std::u16string default_extension = ExportFileFormats::GetFileExtension(format);
    if (!default_extension.empty()) target += u"." + default_extension;
  } else {
    format = ExportFormatFromFileName(*document_model_, path);
  }
  // An extension no format claims: refused before anything is written or the options change.
  if (format == RichEditDocumentFormat::Undefined) {
    throw Exception(Str(StringId::RichEditExceptionUnsupportedFormatException));
  }
  SaveDocument(target, format);
}

// Exports to memory, writes the file, then notes its name and format. If one of the first two
// steps throws, the options are not reached and keep the file and format they had.
void InnerRichEditDocumentServer::SaveDocumentCore(const std::u16string& file_name,
                                                   RichEditDocumentFormat format,
                                                   DocumentSaveOptions& options) {
  // The export runs into memory first, so a failed export never touches the file.
  MemoryStream memory;
  // A BeforeExport handler may send the document elsewhere: this one, added last, reads the
  // target the others left.
  std::u16string target = file_name;
  DocumentEvents& events = document_model_->Events();
  const EventToken target_token =
      events.BeforeExport().Add([&target](DocumentModel*, const BeforeExportEventArgs& args) {
        target = args.Options().TargetUri();
      });
  {
    // The handler writes into the local target, so it is removed even when the export throws; left
    // behind, it would write to a variable that no longer exists at the next export.
    Finally remove([&events, target_token] { events.BeforeExport().Remove(target_token); });
    SaveDocumentToStream(memory, format, file_name);
  }
  // A handler that cleared the target does not cancel the save: the requested name is used.
  if (target.empty()) target = file_name;
  SaveFileAtomically(Utf16ToUtf8(target), [&memory](Stream& file) {
    file.Write(std::span<const uint8_t>(memory.Data()));
  });
  // Notes the name that was really written, which differs from file_name when a handler sent the
  // document elsewhere.
  options.SetCurrentFileName(target);
  options.SetCurrentFormat(format);
}

}  // namespace qw
