// The non-visual core of every editing surface: it owns (or adopts) one document model, creates
// the options through its owner, re-raises the model's events as its own with the owner's control
// as sender, turns each finished model update into deferred events that its owner runs later on
// the interface thread in a fixed order, and offers the load, save and new-document entry points.
//
// The owner frees the server; the server never frees its owner, nor a model handed in to it.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/multicast_event.h"
#include "control/server/document_deferred_changes.h"
#include "control/server/document_server_event_args.h"
#include "model/core/api_enums.h"
#include "model/core/batch_update_helper.h"
#include "model/core/control_event_args.h"
#include "model/core/control_options.h"
#include "model/core/document_format.h"
#include "model/core/document_model_position.h"
#include "model/core/events.h"
#include "model/core/exceptions.h"
#include "model/core/export_events.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_server_owner.h"
#include "view/options/rich_edit_document_server.h"

namespace qw {

class BackgroundFormatter;
class BoxMeasurer;
class DocumentFormatter;
class DocumentFormatterLayoutEngine;
class MeasureDevicePainter;
struct PageFormattingCompleteEventArgs;
namespace painting {
class Graphics;
}
class CharacterProperties;
class DocumentEvents;
class DocumentLayout;
class DocumentMailMerge;
class DocumentFormattingController;
class DocumentModel;
class DocumentModelDeferredChanges;
class DocumentOptions;
class DocumentSaveOptions;
class DocumentSelections;
class DocumentServerLayoutService;
class DocumentServiceRegistry;
class DocumentUpdateCompleteEventArgs;
class IRichEditDocument;
class IRichEditMailMergeOptions;
class MeasurementAndDrawingStrategy;
class NativeDocument;
class NativeSubDocument;
struct OpenResult;
class PieceTable;
class RichEditBeforePagePaintEventArgs;
class RichEditControlOptionsBase;
class SimpleDocumentModel;
class Stream;

class InnerRichEditDocumentServer : public IRichEditDocumentServer,
                                    public IBatchUpdateHandler,
                                    public IBatchUpdatable {
 public:
  // Events raised with the owner's control as sender (null for a server without a control).
  using ServerEvent = Event<IRichEditControl>;
  using DocumentClosingEvent = MulticastEvent<IRichEditControl*, bool& /*can_close*/>;
  using UnhandledExceptionEvent = RichEditUnhandledExceptionEvent<IRichEditControl>;
  // The exporter's options, target included, as the document hands them over before writing.
  using ServerBeforeExportEvent = BeforeExportEvent<IRichEditControl>;
  // A handler may put in a painter of its own for the page, or none to leave it blank.
  using ServerBeforePagePaintEvent =
      MulticastEvent<IRichEditControl*, RichEditBeforePagePaintEventArgs&>;
  // What the view painter offers each page to before drawing it.
  using PagePaintEvent = MulticastEvent<RichEditBeforePagePaintEventArgs&>;

  // A server that makes its own model, at the screen's resolution.
  explicit InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner);
  InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner, float dpi_x, float dpi_y);
  // A server over a model that stays the caller's.
  InnerRichEditDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                              DocumentModel& document_model);
  ~InnerRichEditDocumentServer() override;
  InnerRichEditDocumentServer(const InnerRichEditDocumentServer&) = delete;
  InnerRichEditDocumentServer& operator=(const InnerRichEditDocumentServer&) = delete;

  // A server is usable once both have run.
  virtual void BeginInitialize();
  virtual void EndInitialize();

  IInnerRichEditDocumentServerOwner& Owner() const { return *owner_; }
  bool IsDisposed() const { return is_disposed_; }
  void SetIsDisposed(bool value) { is_disposed_ = value; }
  DocumentModel* GetDocumentModelOrNull() const { return document_model_; }
  DocumentModel& GetDocumentModel() const override { return *document_model_; }
  // The same model at its lower tier (stories, services, the update bracket, spell-check
  // resets), and its events, selections, document options, service registry and mail merge (its
  // events and data source).
  SimpleDocumentModel& GetSimpleDocumentModel() const;
  DocumentEvents& Events() const;
  DocumentSelections& Selections() const;
  qw::DocumentOptions& DocumentOptions() const;
  DocumentServiceRegistry& ServiceRegistry() const;
  qw::DocumentMailMerge& DocumentMailMerge() const;
  // The holder of the model reference; null before BeginInitialize.
  DocumentModelAccessor* Model() const { return document_model_accessor_.get(); }
  // A second model of the server's own, made on first read with the default lists; never the
  // server's document, so that reading it cannot clear the user's text.
  DocumentModel& DocumentModelTemplate();
  RichEditControlOptionsBase& Options() const { return *options_; }
  MeasurementAndDrawingStrategy* GetMeasurementAndDrawingStrategy() const {
    return measurement_and_drawing_strategy_.get();
  }
  float DpiX() const { return dpi_x_; }
  float DpiY() const { return dpi_y_; }

  // IBatchUpdatable: the server's own update, beside the model's.
  bool IsUpdateLocked() const override { return batch_update_helper_.IsUpdateLocked(); }
  BatchUpdateHelper& GetBatchUpdateHelper() override { return batch_update_helper_; }
  void BeginUpdate() override { batch_update_helper_.BeginUpdate(); }
  void EndUpdate() override { batch_update_helper_.EndUpdate(); }
  void CancelUpdate() override { batch_update_helper_.CancelUpdate(); }

  // The document through the model's content interface; without a model reading gives an empty
  // text and writing does nothing.
  bool Modified() const;
  void SetModified(bool value);
  std::u16string Text() const;
  void SetText(std::u16string_view value);
  std::u16string RtfText() const;
  void SetRtfText(std::u16string_view value);
  bool IsDocumentProtected() const;
  virtual bool ReadOnly() const { return false; }
  virtual void SetReadOnly(bool) {}
  virtual bool Enabled() const { return true; }
  bool IsEditable() const { return !ReadOnly() && Enabled(); }

  // Units: the document API's (UIUnit shows Document as Inch) and the layout's.
  RichEditDocumentUnit MeasurementUnit() const { return measurement_unit_; }
  void SetMeasurementUnit(RichEditDocumentUnit value) {
    if (value != measurement_unit_) SetMeasurementUnitCore(value);
  }
  RichEditDocumentUnit UIUnit() const {
    return measurement_unit_ == RichEditDocumentUnit::Document ? RichEditDocumentUnit::Inch
                                                               : measurement_unit_;
  }
  DocumentLayoutUnit LayoutUnit() const;
  void SetLayoutUnit(DocumentLayoutUnit value) {
    if (value != LayoutUnit()) SetLayoutUnitCore(value);
  }

  CalculationModeType LayoutCalculationMode() const { return layout_calculation_mode_; }
  void SetLayoutCalculationMode(CalculationModeType value);
  // The laid-out document of Automatic mode; null in Manual mode.
  virtual DocumentLayout* ModelDocumentLayout() const { return model_document_layout_.get(); }
  // Raises "Not implemented" without a model layout.
  DocumentLayout& CalculatePrintDocumentLayout();

  // The document API's object over this server's document: made on first request by
  // CreateNativeDocument and kept until the server goes, which finalizes it first. It follows the
  // content the server loads or creates by itself.
  std::shared_ptr<IRichEditDocument> Document();

  // The services of the model (none without one).
  ServiceManager* Services() const;
  // The printable layout of the document, for the fields that show page numbers; null when the
  // model keeps another server's.
  DocumentServerLayoutService* LayoutService() const { return layout_service_.get(); }

  // ---- Change handling
  // The controller and background formatter that lay out the model layout; null without one.
  virtual DocumentFormattingController* FormattingController() const {
    return formatting_controller_.get();
  }
  virtual BackgroundFormatter* ModelLayoutFormatter() const { return formatter_.get(); }
  static DocumentLayoutResetType CalculateDocumentLayoutResetType(
      DocumentModelChangeActions actions) {
    return qw::CalculateDocumentLayoutResetType(actions);
  }
  // Later, on the interface thread: the events of the set, in their fixed order, inside the
  // server's lock; nothing once the server is disposed.
  void RaiseDeferredEventsCore(DocumentModelChangeActions change_actions);
  // The change set the idle step still has to apply; null when there is none.
  const DocumentDeferredChanges* DeferredChangesOnIdle() const {
    return document_deferred_changes_on_idle_.get();
  }
  virtual void ApplyDeferredChangesOnIdle();
  void ApplyFontAndForeColor();
  virtual void OnUpdateUI() {}
  // The model asks for the password of an encrypted document it opens; true when one was given,
  // false when the user declined (the load is then given up and the document kept).
  virtual bool OnEncryptionPasswordQuery(std::u16string& password);

  // ---- Documents
  // False when the document was modified, DocumentClosing was asked and refused.
  bool CreateNewDocument(bool raise_document_closing = true);
  bool CanCloseExistingDocument();
  bool IsExistingDocumentUnmodified() const { return !Modified(); }
  // Loads the stream; Undefined tries what the content suggests, then every candidate. Raises
  // "File format is not supported" when no format read it.
  void LoadDocument(Stream& stream, RichEditDocumentFormat format);
  void LoadDocumentTemplate(Stream& stream, RichEditDocumentFormat format);
  // Only a regular file up to the import limit is read. On success the file becomes the current
  // file (not for a template); on failure the name, format and password are as before, unless a
  // reader had replaced the content already: the document is then left unnamed.
  void LoadDocument(const std::u16string& file_name,
                    RichEditDocumentFormat format = RichEditDocumentFormat::Undefined);
  void LoadDocumentTemplate(const std::u16string& file_name,
                            RichEditDocumentFormat format = RichEditDocumentFormat::Undefined);
  void SaveDocument(Stream& stream, RichEditDocumentFormat format);
  // The model's export into the stream, for the target address (none for a plain stream).
  virtual void SaveDocumentToStream(Stream& stream, RichEditDocumentFormat format,
                                    const std::u16string& target_uri);
  // Writes a temporary file beside the target and renames it over the target; the options take
  // the name and format only after the rename.
  void SaveDocument(const std::u16string& file_name, RichEditDocumentFormat format);
  // The format from the extension; without one the default save format, whose extension is
  // appended. An extension no format claims is refused before anything is written.
  void SaveDocument(const std::u16string& file_name);
  void SaveDocumentCore(const std::u16string& file_name, RichEditDocumentFormat format,
                        DocumentSaveOptions& options);

  // ---- Mail merge into a new document, through the document API's merge
  // Null here; the control gives options of its own.
  virtual std::shared_ptr<IRichEditMailMergeOptions> CreateMailMergeOptions() { return nullptr; }
  // The forms without options take CreateMailMergeOptions, else the model's own merge settings.
  void MailMerge(const std::shared_ptr<IRichEditDocument>& target);
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                 const std::shared_ptr<IRichEditDocument>& target);
  void MailMerge(const std::u16string& file_name, RichEditDocumentFormat format);
  void MailMerge(Stream& stream, RichEditDocumentFormat format);
  // The merged document is written to the file only when complete.
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                 const std::u16string& file_name, RichEditDocumentFormat format);
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options, Stream& stream,
                 RichEditDocumentFormat format);
  // Raises "Could not find service: IDocumentExportManagerService" without an export manager.
  static void SaveDocumentCore(DocumentModel& document_model, Stream& stream,
                               RichEditDocumentFormat format, const std::u16string& target_uri);

  // ---- Events
  ServerEvent& ContentChanged() { return content_changed_; }
  ServerEvent& PlainTextChanged() { return plain_text_changed_; }
  ServerEvent& RtfTextChanged() { return rtf_text_changed_; }
  ServerEvent& HtmlTextChanged() { return html_text_changed_; }
  ServerEvent& OpenXmlBytesChanged() { return open_xml_bytes_changed_; }
  ServerEvent& ModifiedChanged() { return modified_changed_; }
  ServerEvent& UnitChanging() { return unit_changing_; }
  ServerEvent& UnitChanged() { return unit_changed_; }
  ServerEvent& SelectionChanged() { return selection_changed_; }
  HeaderFooterEditingEvent& StartHeaderFooterEditing() { return start_header_footer_editing_; }
  HeaderFooterEditingEvent& FinishHeaderFooterEditing() { return finish_header_footer_editing_; }
  ServerEvent& DocumentProtectionChanged() { return document_protection_changed_; }
  ServerEvent& ActiveViewChanged() { return active_view_changed_; }
  ServerEvent& DocumentLoaded() { return document_loaded_; }
  ServerEvent& EmptyDocumentCreated() { return empty_document_created_; }
  ServerEvent& UpdateUI() { return update_ui_; }
  ServerEvent& AfterExport() { return after_export_; }
  // A handler may change the options' target: a save by file name then writes there.
  ServerBeforeExportEvent& BeforeExport() { return before_export_; }
  ServerEvent& InitializeDocument() { return initialize_document_; }
  ServerEvent& PageBackgroundChanged() { return page_background_changed_; }
  DocumentClosingEvent& DocumentClosing() { return document_closing_; }
  // The list of merge fields offered to the user; a handler may replace it.
  CustomizeMergeFieldsEvent& CustomizeMergeFields() { return customize_merge_fields_; }
  ServerBeforePagePaintEvent& BeforePagePaint() { return before_page_paint_; }
  // For the active view's painter: raises BeforePagePaint for every page painted.
  const PagePaintEvent& PagePainting() const { return page_painting_; }
  UnhandledExceptionEvent& UnhandledException() { return unhandled_exception_; }
  // After an update that reset layout: the page from which the model layout is laid out again.
  DocumentLayoutInvalidatedEvent& DocumentLayoutInvalidated() {
    return document_layout_invalidated_;
  }
  // A page of the model layout was formatted; then, once the whole document is, DocumentFormatted.
  PageFormattedEvent& PageFormatted() { return page_formatted_; }
  ServerEvent& DocumentFormatted() { return document_formatted_; }
  void RaiseDocumentLayoutInvalidated(const PageFormattedEventArgs& args) {
    if (!document_layout_invalidated_.IsEmpty())
      document_layout_invalidated_.Invoke(owner_->GetControl(), args);
  }
  void RaisePageFormatted(const PageFormattedEventArgs& args) {
    if (!page_formatted_.IsEmpty()) page_formatted_.Invoke(owner_->GetControl(), args);
  }
  void RaiseDocumentFormatted() { Raise(document_formatted_); }

  // True with no handler; each handler sees what the one before left.
  bool RaiseDocumentClosing();
  // The handlers' Handled; false with none, and false when a handler throws.
  bool RaiseUnhandledException(const std::exception& exception);
  void RaiseUpdateUI() { Raise(update_ui_); }
  void RaiseActiveViewChanged() { Raise(active_view_changed_); }
  // The arguments' list after the handlers, also when none ran.
  virtual MergeFieldNameList RaiseCustomizeMergeFields(CustomizeMergeFieldsEventArgs& args);
  virtual void RaiseBeforePagePaint(RichEditBeforePagePaintEventArgs& args);

 protected:
  // IBatchUpdateHandler: the first begin and the last end of the server's own update.
  void OnFirstBeginUpdate() override { OnFirstBeginUpdateCore(); }
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override { OnLastEndUpdateCore(); }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override { OnLastEndUpdateCore(); }
  virtual void OnFirstBeginUpdateCore() {}
  virtual void OnLastEndUpdateCore() {}

  virtual CalculationModeType DefaultLayoutCalculationMode() const {
    return CalculationModeType::Manual;
  }
  // Automatic mode lays the model out in the background: a print layout over a measurer of the
  // server's own; Manual frees all of it.
  virtual void OnLayoutCalculationModeChanged();
  virtual void CreateModelDocumentLayout();
  virtual void DestroyModelDocumentLayout();
  // The model layout's worker keeps off the model while it is updated.
  virtual void OnBeginDocumentUpdateCore();
  virtual void OnEndDocumentUpdateCore(const DocumentUpdateCompleteEventArgs& args);
  // The actions handled now; a set for the idle step is moved aside.
  DocumentModelChangeActions ProcessEndDocumentUpdateCore(
      const DocumentUpdateCompleteEventArgs& args);
  virtual void RaiseDeferredEvents(DocumentModelChangeActions change_actions);
  // Tells the model layout what the update changed (Automatic mode), or drops it (Manual), and
  // raises DocumentLayoutInvalidated for the first page laid out again.
  void ResetModelDocumentLayout(const DocumentUpdateCompleteEventArgs& args);
  // The position layout restarts from; a null position when nothing was reset.
  virtual DocumentModelPosition NotifyDocumentChangesHandler(
      PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
      DocumentLayoutResetType reset_type);
  void PostDeferredEvents(DocumentModelChangeActions change_actions) {
    owner_->RaiseDeferredEvents(change_actions);
  }
  virtual void DispatchDeferredEvents(DocumentModelChangeActions change_actions);
  virtual void ApplyFontAndForeColorCore(CharacterProperties&) {}
  // The model's default character properties; null without a model.
  virtual CharacterProperties* GetDefaultCharacterProperties() const;
  // Over the main story, with the owner's control (none for a server without one).
  virtual std::shared_ptr<NativeDocument> CreateNativeDocument();
  // A story's document API object; none in a server without a control.
  virtual std::shared_ptr<NativeSubDocument> CreateNativeSubDocument(PieceTable& /*piece_table*/) {
    return nullptr;
  }
  // Read-only as the commands see it; a server without a control is never read-only.
  virtual bool GetActualReadOnly() const { return false; }
  // The model the server works on: the one handed in, else CreateDocumentModelCore's.
  virtual DocumentModel* CreateDocumentModel();
  // A new model with the format and field services.
  virtual std::unique_ptr<DocumentModel> CreateDocumentModelCore();
  // A second model, never the server's document.
  virtual std::unique_ptr<DocumentModel> CreateDocumentModelTemplate();
  virtual void SetMeasurementUnitCore(RichEditDocumentUnit value);
  // Inside the server's update: ChangeLayoutUnit, which inside the model's update applies the
  // unit, recreates the strategy and tells the new strategy.
  virtual void SetLayoutUnitCore(DocumentLayoutUnit value);
  virtual void ChangeLayoutUnit(DocumentLayoutUnit value) { ChangeLayoutUnitCore(value); }
  virtual void ChangeLayoutUnitCore(DocumentLayoutUnit value);
  virtual void ApplyLayoutUnit(DocumentLayoutUnit value);
  virtual void RecreateMeasurementAndDrawingStrategy();
  void OnMeasurementAndDrawingStrategyChanged();
  // Inside the server's and the model's update: the actions for the main story, runs 0 to the
  // last.
  void ApplyChangesToMainStory(DocumentModelChangeActions actions);
  virtual void OnOptionsChanged(RichEditOptionsActions actions);
  // Inside the server's and the model's update: the options' merge view and data source go to
  // the model.
  virtual void ApplyMailMergeOptions();

  // Raises the event with the owner's control as sender; nothing without a handler.
  void Raise(const ServerEvent& event) {
    if (!event.IsEmpty()) event.Invoke(owner_->GetControl(), EventArgs::Empty());
  }
  // ContentChanged carries whether the bindings' notifications are left out.
  virtual void RaiseContentChanged(bool suppress_binding_notifications);
  virtual void RaisePlainTextChanged() { Raise(plain_text_changed_); }
  virtual void RaiseRtfTextChanged() { Raise(rtf_text_changed_); }
  virtual void RaiseHtmlTextChanged() { Raise(html_text_changed_); }
  virtual void RaiseOpenXmlBytesChanged() { Raise(open_xml_bytes_changed_); }
  virtual void RaiseModifiedChanged() { Raise(modified_changed_); }
  virtual void RaiseUnitChanging() { Raise(unit_changing_); }
  virtual void RaiseUnitChanged() { Raise(unit_changed_); }
  virtual void RaiseInitializeDocument() { Raise(initialize_document_); }
  virtual void RaiseSelectionChanged() { Raise(selection_changed_); }
  // Each with arguments of its own.
  virtual void RaiseStartHeaderFooterEditing();
  virtual void RaiseFinishHeaderFooterEditing();
  // RTF, HTML and OpenXML text changed, then the plain text.
  virtual void RaiseBindingNotifications();
  void OnContentChangedCore(bool suppress_binding_notifications, bool suppress_update_ui);
  // The model's events: content (the inner one is not looked at), modification, clearing.
  virtual void OnInnerContentChanged() {}
  virtual void OnContentChanged() { OnContentChangedCore(false, false); }
  virtual void OnModifiedChanged();
  virtual void OnDocumentCleared() { RaiseInitializeDocument(); }
  void OnEmptyDocumentCreated();
  void OnDocumentLoaded();
  void OnActivePieceTableChanged();

 private:
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  // PagePainting raises BeforePagePaint.
  void ForwardPagePainting();
  // Registers the layout service with the model, and takes it away again.
  void AddServices();
  void RemoveServices();
  void SubscribeOptionsEvents();
  void UnsubscribeOptionsEvents();
  void OnBeginDocumentUpdate();
  void OnEndDocumentUpdate(const DocumentUpdateCompleteEventArgs& args);
  // Raises the event under an empty history, switched back also when a handler throws.
  void RaiseUnderEmptyHistory(const ServerEvent& event);
  // From the background formatter's worker: the page, then whether the document is complete.
  void OnPageFormatted(const PageFormattingCompleteEventArgs& args);
  void LoadDocumentFromFile(const std::u16string& file_name, RichEditDocumentFormat format,
                            bool is_template);
  [[nodiscard]] OpenResult LoadDocumentCore(DocumentModel& model, Stream& stream,
                                            RichEditDocumentFormat format,
                                            const std::u16string& source_uri);
  // What reading a file into a scratch model found: the format that read it and the password it
  // took. Raises the reader's refusal; nullopt when the password was asked for and not given.
  struct TrialLoad {
    RichEditDocumentFormat format = RichEditDocumentFormat::Undefined;
    std::u16string password;
  };
  std::optional<TrialLoad> TryLoadIntoScratchModel(const std::vector<uint8_t>& bytes,
                                                   RichEditDocumentFormat format,
                                                   const std::u16string& file_name);
  void LoadStreamOrThrow(Stream& stream, RichEditDocumentFormat format);

  IInnerRichEditDocumentServerOwner* owner_;
  bool is_disposed_ = false;
  BatchUpdateHelper batch_update_helper_{this};
  DocumentModel* existing_document_model_ = nullptr;  // not owned
  std::unique_ptr<DocumentModel> own_document_model_;
  DocumentModel* document_model_ = nullptr;
  std::unique_ptr<DocumentModelAccessor> document_model_accessor_;
  std::unique_ptr<DocumentModel> document_model_template_;
  std::unique_ptr<RichEditControlOptionsBase> options_;
  std::unique_ptr<MeasurementAndDrawingStrategy> measurement_and_drawing_strategy_;
  std::shared_ptr<DocumentServerLayoutService> layout_service_;
  std::unique_ptr<DocumentDeferredChanges> document_deferred_changes_;
  // The model layout of Automatic mode, in the order it is made; freed in reverse.
  std::unique_ptr<MeasureDevicePainter> model_layout_device_;
  std::unique_ptr<painting::Graphics> model_layout_graphics_;
  std::unique_ptr<BoxMeasurer> model_layout_measurer_;
  std::unique_ptr<DocumentLayout> model_document_layout_;
  std::unique_ptr<DocumentFormattingController> formatting_controller_;
  std::unique_ptr<DocumentFormatter> document_formatter_;
  std::unique_ptr<DocumentFormatterLayoutEngine> layout_engine_;
  std::unique_ptr<BackgroundFormatter> formatter_;
  bool model_layout_update_begun_ = false;
  std::unique_ptr<DocumentDeferredChanges> document_deferred_changes_on_idle_;
  std::shared_ptr<NativeDocument> native_document_;  // made on first request
  RichEditDocumentUnit measurement_unit_ = RichEditDocumentUnit::Document;
  float dpi_x_;
  float dpi_y_;
  CalculationModeType layout_calculation_mode_ = CalculationModeType::Manual;
  // The deferred dispatch runs inside it; recursive because a handler may load or edit, which
  // posts and may dispatch again on the same thread.
  std::recursive_mutex lock_;
  // Set while a load attempt reaches the model's content (the document was cleared for it).
  bool content_replaced_ = false;
  // Set when a load's password question went unanswered.
  bool password_declined_ = false;

  std::optional<EventToken> begin_update_token_, end_update_token_, selection_changed_token_,
      inner_content_changed_token_, content_changed_token_, modified_changed_token_,
      document_cleared_token_, inner_document_cleared_token_, before_export_token_,
      after_export_token_, page_background_token_, options_changed_token_;

  ServerEvent content_changed_, plain_text_changed_, rtf_text_changed_, html_text_changed_,
      open_xml_bytes_changed_, modified_changed_, unit_changing_, unit_changed_, selection_changed_,
      document_protection_changed_, active_view_changed_, document_loaded_, empty_document_created_,
      update_ui_, after_export_, initialize_document_, page_background_changed_;
  HeaderFooterEditingEvent start_header_footer_editing_, finish_header_footer_editing_;
  DocumentClosingEvent document_closing_;
  CustomizeMergeFieldsEvent customize_merge_fields_;
  ServerBeforePagePaintEvent before_page_paint_;
  PagePaintEvent page_painting_;
  UnhandledExceptionEvent unhandled_exception_;
  ServerBeforeExportEvent before_export_;
  DocumentLayoutInvalidatedEvent document_layout_invalidated_;
  PageFormattedEvent page_formatted_;
  ServerEvent document_formatted_;
};

}  // namespace qw
