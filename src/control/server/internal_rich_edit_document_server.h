// A document server without a control: a reference-counted object that owns one inner document
// server and presents it through the server interfaces. It answers what the inner server asks of
// its owner when there is no control (no control, the server strategy, plain options, deferred
// events dispatched at once), gives the read-only layout object its layout and notifications, and
// is accepted as the value of a document variable.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "control/server/inner_rich_edit_document_server.h"
#include "model/core/service_manager.h"
#include "model/core/value.h"
#include "view/layout_api/rich_edit_document_layout.h"

namespace qw {

class InternalRichEditDocumentServer
    : public std::enable_shared_from_this<InternalRichEditDocumentServer>,
      public IInnerRichEditDocumentServerOwner,
      public IRichEditDocumentServer,
      public IServiceContainer,
      public IRichEditDocumentLayoutProvider {
 public:
  // Over the model when one is given (it stays the caller's), else over a model of its own.
  static std::shared_ptr<InternalRichEditDocumentServer> Create(
      DocumentModel* document_model = nullptr);
  ~InternalRichEditDocumentServer() override;
  InternalRichEditDocumentServer(const InternalRichEditDocumentServer&) = delete;
  InternalRichEditDocumentServer& operator=(const InternalRichEditDocumentServer&) = delete;

  // The server a document variable's value holds, as itself or through one of its interfaces;
  // null for anything else (no value, a number, a text, another object). Never raises.
  static std::shared_ptr<InternalRichEditDocumentServer> TryConvertInternalRichEditDocumentServer(
      const Value& value);
  // The value that holds the server through its server interface.
  static InterfaceValue MakeValue(const std::shared_ptr<IRichEditDocumentServer>& server);

  // The inner server, handed out for what only passes through to it: the units and the
  // resolution, the modified flag, the layout calculation mode, the update bracket, a new
  // document, the options and the mail merge (`server.InnerServer().MailMerge(target)`).
  InnerRichEditDocumentServer& InnerServer() const { return *inner_server_; }

  // ---- What this server answers itself: the document, its texts through the model's internal
  // API, and the loading and saving a derived server may take over.
  DocumentModel& GetDocumentModel() const override { return inner_server_->GetDocumentModel(); }
  std::shared_ptr<IRichEditDocument> Document() const;
  std::u16string Text() const;
  void SetText(std::u16string_view value);
  std::u16string RtfText() const;
  void SetRtfText(std::u16string_view value);
  std::u16string HtmlText() const;
  void SetHtmlText(std::u16string_view value);
  virtual void LoadDocument(Stream& stream, RichEditDocumentFormat format);
  virtual void LoadDocument(const std::u16string& file_name);
  virtual void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format);
  virtual void LoadDocumentTemplate(Stream& stream, RichEditDocumentFormat format);
  virtual void LoadDocumentTemplate(const std::u16string& file_name);
  virtual void LoadDocumentTemplate(const std::u16string& file_name, RichEditDocumentFormat format);
  virtual void SaveDocument(Stream& stream, RichEditDocumentFormat format);
  virtual void SaveDocument(const std::u16string& file_name, RichEditDocumentFormat format);

  // ---- IServiceContainer: the model's services
  using IServiceContainer::AddService;
  using IServiceContainer::GetService;
  using IServiceContainer::RemoveService;
  std::shared_ptr<void> GetService(ServiceType service_type) override;
  void AddService(ServiceType service_type, std::shared_ptr<void> service_instance) override;
  void AddService(ServiceType service_type, std::shared_ptr<void> service_instance,
                  bool promote) override;
  void AddService(ServiceType service_type,
                  std::shared_ptr<IServiceCreatorCallback> callback) override;
  void AddService(ServiceType service_type, std::shared_ptr<IServiceCreatorCallback> callback,
                  bool promote) override;
  void RemoveService(ServiceType service_type) override;
  void RemoveService(ServiceType service_type, bool promote) override;

  // ---- IInnerRichEditDocumentServerOwner
  IRichEditControl* GetControl() override { return nullptr; }
  std::unique_ptr<MeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      DocumentModel& document_model) override;
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override;
  // Dispatched at once: there is no interface thread to post to.
  void RaiseDeferredEvents(DocumentModelChangeActions change_actions) override;
  std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
      Table& table) override;

  // ---- IRichEditDocumentLayoutProvider
  IRichEditDocument* GetDocument() override;
  CalculationModeType GetLayoutCalculationMode() override {
    return inner_server_->LayoutCalculationMode();
  }
  DocumentLayout* GetDocumentLayout() override;
  DocumentLayout* GetDocumentLayoutAsync() override;
  EventToken AddDocumentLayoutInvalidatedHandler(PageFormattedHandler handler) override;
  EventToken AddPageFormattedHandler(PageFormattedHandler handler) override;
  EventToken AddDocumentFormattedHandler(DocumentFormattedHandler handler) override;
  void RemoveDocumentLayoutInvalidatedHandler(EventToken token) override;
  void RemovePageFormattedHandler(EventToken token) override;
  void RemoveDocumentFormattedHandler(EventToken token) override;
  void PerformPageSecondaryFormatting(Page& page) override;
  // Nothing to do without a model layout; a worker that runs may be waited for.
  bool FormatRestOnCallingThread() override;

 protected:
  InternalRichEditDocumentServer() = default;
  // Gives a server just made its inner server and starts it: Create, and the Create of a derived
  // server, which makes the object itself. A CreateInnerServer that gives none raises.
  static void Start(InternalRichEditDocumentServer& server, DocumentModel* document_model);
  // A new inner server owned by this object, over the model when one is given.
  virtual std::unique_ptr<InnerRichEditDocumentServer> CreateInnerServer(
      DocumentModel* document_model);
  virtual void BeginInitialize();
  virtual void EndInitialize();

 private:
  std::unique_ptr<InnerRichEditDocumentServer> inner_server_;
};

}  // namespace qw
