/*
 * Implements a document server that works without a control by forwarding to one inner server,
 * which it owns and which in turn calls back into it as its owner. Create builds the object and
 * then starts it, so the inner server appears only after construction and goes away first in
 * destruction. Outside that span the inner pointer is null, and the methods here that read it test
 * it first, answering with null, an empty text or no action. Services, layout and formatting
 * events are reached through the inner server on every call, with no copy cached here. A server
 * can also travel inside a variable's value and be recovered from it later.
 */
#include "control/server/internal_rich_edit_document_server.h"

#include <utility>

#include "base/exception.h"
#include "control/server/measurement_and_drawing_strategy.h"
#include "formats/core/internal_api.h"
#include "model/tables/table_column_width_calculators.h"
#include "view/core/background_formatter.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// A value's object is held through a plain pointer; a server is recognised by the deleter it was
// handed over with, which keeps the server alive and never frees the pointer itself.
struct ServerValueOwner {
  // This is the reference that keeps the server alive: the deleter is stored in the value's shared
  // control block, so copies of the value share this one reference, and it is dropped when the
  // control block is destroyed.
  std::shared_ptr<IRichEditDocumentServer> server;
  // Must stay empty. The server is released through the shared pointer above, so deleting the raw
  // pointer here as well would destroy it twice.
  void operator()(void*) const {}
};

}  // namespace

std::shared_ptr<InternalRichEditDocumentServer> InternalRichEditDocumentServer::Create(
    DocumentModel* document_model) {
  // The constructor is protected, so std::make_shared could not reach it. The shared pointer has
  // to exist before Start runs, because only then does shared_from_this work for code called
  // during the start.
  std::shared_ptr<InternalRichEditDocumentServer> server(new InternalRichEditDocumentServer());
  Start(*server, document_model);
  return server;
}

void InternalRichEditDocumentServer::Start(InternalRichEditDocumentServer& server,
                                           DocumentModel* document_model) {
  // CreateInnerServer is virtual and is called on a finished object, so a derived server's
  // override takes effect; from a constructor it would not. While it runs, inner_server_ is still
  // null, and a call back into this owner meets the null branches.
  server.inner_server_ = server.CreateInnerServer(document_model);
  // Refusing null here is what lets InnerServer, GetDocumentModel and GetLayoutCalculationMode in
  // the class dereference the pointer without a test.
  if (server.inner_server_ == nullptr)
    throw InvalidOperation(u"A document server needs its inner server.");
  // Both steps are virtual and run as a pair, in this order, with inner_server_ already set. An
  // exception from either leaves Create without handing out a server.
  server.BeginInitialize();
  server.EndInitialize();
}

// The inner server holds a reference to this object, so it is destroyed while the rest of the
// object still exists. reset clears the pointer before deleting, so a call back made during that
// destruction finds null and takes the guarded branch.
InternalRichEditDocumentServer::~InternalRichEditDocumentServer() { inner_server_.reset(); }

std::unique_ptr<InnerRichEditDocumentServer> InternalRichEditDocumentServer::CreateInnerServer(
    DocumentModel* document_model) {
  if (document_model != nullptr)
    return std::make_unique<InnerRichEditDocumentServer>(*this, *document_model);
  return std::make_unique<InnerRichEditDocumentServer>(*this);
}

void InternalRichEditDocumentServer::BeginInitialize() {
  if (inner_server_) inner_server_->BeginInitialize();
}

void InternalRichEditDocumentServer::EndInitialize() {
  if (inner_server_) inner_server_->EndInitialize();
}

InterfaceValue InternalRichEditDocumentServer::MakeValue(
    const std::shared_ptr<IRichEditDocumentServer>& server) {
  // The raw pointer is what the value exposes, while the deleter carries the ownership. A null
  // server gives a value whose pointer is null, which the conversion below reports as holding no
  // server.
  return InterfaceValue(server.get(), ServerValueOwner{server});
}

std::shared_ptr<InternalRichEditDocumentServer>
InternalRichEditDocumentServer::TryConvertInternalRichEditDocumentServer(const Value& value) {
  const auto* object = std::get_if<InterfaceValue>(&value);
  if (object == nullptr || *object == nullptr) return nullptr;
  // get_deleter matches the exact deleter type, and that type is local to this source file, so
  // only values built by MakeValue pass. An interface value holding some other object yields null
  // here instead of being cast blindly.
  const auto* owner = std::get_deleter<ServerValueOwner>(*object);
  if (owner == nullptr) return nullptr;
  // Uses the typed pointer kept in the deleter, since the value may hold a different
  // implementation of the server interface; that case gives null.
  auto* server = dynamic_cast<InternalRichEditDocumentServer*>(owner->server.get());
  if (server == nullptr) return nullptr;
  // Shares ownership with the existing owners, so the result stays valid after the value is gone.
  return server->shared_from_this();
}

// ---- The document and its texts

std::shared_ptr<IRichEditDocument> InternalRichEditDocumentServer::Document() const {
  return inner_server_ ? inner_server_->Document() : nullptr;
}

std::u16string InternalRichEditDocumentServer::Text() const {
  return inner_server_ ? inner_server_->Text() : std::u16string();
}

void InternalRichEditDocumentServer::SetText(std::u16string_view value) {
  if (inner_server_) inner_server_->SetText(value);
}

std::u16string InternalRichEditDocumentServer::RtfText() const {
  return inner_server_ ? inner_server_->RtfText() : std::u16string();
}

void InternalRichEditDocumentServer::SetRtfText(std::u16string_view value) {
  if (inner_server_) inner_server_->SetRtfText(value);
}

std::u16string InternalRichEditDocumentServer::HtmlText() const {
  // HTML goes through the internal API of the model, unlike the plain and RTF texts, which the
  // inner server answers itself.
  return inner_server_ ? InternalAPIOf(inner_server_->GetDocumentModel()).HtmlText()
                       : std::u16string();
}

void InternalRichEditDocumentServer::SetHtmlText(std::u16string_view value) {
  if (inner_server_) InternalAPIOf(inner_server_->GetDocumentModel()).SetHtmlText(value);
}

void InternalRichEditDocumentServer::LoadDocument(Stream& stream, RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->LoadDocument(stream, format);
}

void InternalRichEditDocumentServer::LoadDocument(const std::u16string& file_name) {
  if (inner_server_) inner_server_->LoadDocument(file_name);
}

void InternalRichEditDocumentServer::LoadDocument(const std::u16string& file_name,
                                                  RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->LoadDocument(file_name, format);
}

void InternalRichEditDocumentServer::LoadDocumentTemplate(Stream& stream,
                                                          RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->LoadDocumentTemplate(stream, format);
}

void InternalRichEditDocumentServer::LoadDocumentTemplate(const std::u16string& file_name) {
  if (inner_server_) inner_server_->LoadDocumentTemplate(file_name);
}

void InternalRichEditDocumentServer::LoadDocumentTemplate(const std::u16string& file_name,
                                                          RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->LoadDocumentTemplate(file_name, format);
}

void InternalRichEditDocumentServer::SaveDocument(Stream& stream, RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->SaveDocument(stream, format);
}

void InternalRichEditDocumentServer::SaveDocument(const std::u16string& file_name,
                                                  RichEditDocumentFormat format) {
  if (inner_server_) inner_server_->SaveDocument(file_name, format);
}

// ---- Services of the model

std::shared_ptr<void> InternalRichEditDocumentServer::GetService(ServiceType service_type) {
  // Two things may be missing, the inner server or its service manager; both end as a null manager
  // and a null result.
  ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr;
  return services ? services->GetService(service_type) : nullptr;
}

void InternalRichEditDocumentServer::AddService(ServiceType service_type,
                                                std::shared_ptr<void> service_instance) {
  // Without a manager the registration is dropped silently, and the instance is released with the
  // parameter unless the caller kept a reference.
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->AddService(service_type, std::move(service_instance));
}

void InternalRichEditDocumentServer::AddService(ServiceType service_type,
                                                std::shared_ptr<void> service_instance,
                                                bool promote) {
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->AddService(service_type, std::move(service_instance), promote);
}

void InternalRichEditDocumentServer::AddService(ServiceType service_type,
                                                std::shared_ptr<IServiceCreatorCallback> callback) {
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->AddService(service_type, std::move(callback));
}

void InternalRichEditDocumentServer::AddService(ServiceType service_type,
                                                std::shared_ptr<IServiceCreatorCallback> callback,
                                                bool promote) {
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->AddService(service_type, std::move(callback), promote);
}

void InternalRichEditDocumentServer::RemoveService(ServiceType service_type) {
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->RemoveService(service_type);
}

void InternalRichEditDocumentServer::RemoveService(ServiceType service_type, bool promote) {
  if (ServiceManager* services = inner_server_ ? inner_server_->Services() : nullptr)
    services->RemoveService(service_type, promote);
}

// ---- What the inner server asks of its owner

std::unique_ptr<MeasurementAndDrawingStrategy>
InternalRichEditDocumentServer::CreateMeasurementAndDrawingStrategy(DocumentModel& document_model) {
  return std::make_unique<ServerGdiMeasurementAndDrawingStrategy>(document_model);
}

std::unique_ptr<RichEditControlOptionsBase> InternalRichEditDocumentServer::CreateOptions(
    IRichEditDocumentServer& document_server) {
  return std::make_unique<RichEditControlOptionsBase>(&document_server);
}

// Runs on the calling thread and returns only after the inner server's dispatch has returned.
void InternalRichEditDocumentServer::RaiseDeferredEvents(
    DocumentModelChangeActions change_actions) {
  // The dispatch itself: asking the inner server to raise them again would post back here.
  if (inner_server_) inner_server_->RaiseDeferredEventsCore(change_actions);
}

std::unique_ptr<CustomTableColumnWidthCalculator>
InternalRichEditDocumentServer::CreateTableColumnWidthCalculator(Table& /*table*/) {
  // No custom calculator is supplied, whatever the table; a derived server can override this to
  // give one.
  return nullptr;
}

// ---- The layout object's provider

IRichEditDocument* InternalRichEditDocumentServer::GetDocument() { return Document().get(); }

DocumentLayout* InternalRichEditDocumentServer::GetDocumentLayout() {
  if (!inner_server_) return nullptr;
  // Asks for the calculation and takes the address of a reference, so the result is null only when
  // there is no inner server.
  return &inner_server_->CalculatePrintDocumentLayout();
}

DocumentLayout* InternalRichEditDocumentServer::GetDocumentLayoutAsync() {
  // Hands back the layout the inner server has at the moment without requesting a calculation, so
  // callers must be ready for null.
  return inner_server_ ? inner_server_->ModelDocumentLayout() : nullptr;
}

EventToken InternalRichEditDocumentServer::AddDocumentLayoutInvalidatedHandler(
    PageFormattedHandler handler) {
  if (!inner_server_) return kNoEventToken;
  // The event passes a control and the arguments, but the provider's handler takes only the
  // arguments, so the lambda drops the first. The returned token belongs to this event and has to
  // go back to the matching Remove method.
  return inner_server_->DocumentLayoutInvalidated().Add(
      [handler = std::move(handler)](IRichEditControl*, const PageFormattedEventArgs& args) {
        handler(args);
      });
}

EventToken InternalRichEditDocumentServer::AddPageFormattedHandler(PageFormattedHandler handler) {
  if (!inner_server_) return kNoEventToken;
  return inner_server_->PageFormatted().Add(
      [handler = std::move(handler)](IRichEditControl*, const PageFormattedEventArgs& args) {
        handler(args);
      });
}

EventToken InternalRichEditDocumentServer::AddDocumentFormattedHandler(
    DocumentFormattedHandler handler) {
  if (!inner_server_) return kNoEventToken;
  // This handler takes no arguments at all, so both event parameters are discarded.
  return inner_server_->DocumentFormatted().Add(
      [handler = std::move(handler)](IRichEditControl*, const EventArgs&) { handler(); });
}

void InternalRichEditDocumentServer::RemoveDocumentLayoutInvalidatedHandler(EventToken token) {
  if (inner_server_) inner_server_->DocumentLayoutInvalidated().Remove(token);
}

void InternalRichEditDocumentServer::RemovePageFormattedHandler(EventToken token) {
  if (inner_server_) inner_server_->PageFormatted().Remove(token);
}

void InternalRichEditDocumentServer::RemoveDocumentFormattedHandler(EventToken token) {
  if (inner_server_) inner_server_->DocumentFormatted().Remove(token);
}

bool InternalRichEditDocumentServer::FormatRestOnCallingThread() {
  BackgroundFormatter* formatter = inner_server_ ? inner_server_->ModelLayoutFormatter() : nullptr;
  if (formatter == nullptr) return true;
  // Tested before the wait so that a running worker never blocks the caller here. With a started
  // formatter the answer is false and nothing is waited for; with one not started, the wait below
  // completes first and the answer is true; with no formatter it is true at once.
  if (formatter->IsStarted()) return false;
  formatter->WaitForPrimaryLayoutComplete();
  return true;
}

void InternalRichEditDocumentServer::PerformPageSecondaryFormatting(Page& page) {
  BackgroundFormatter* formatter = inner_server_ ? inner_server_->ModelLayoutFormatter() : nullptr;
  // Without a formatter the page is left as it is.
  if (formatter != nullptr) formatter->PerformPageSecondaryFormatting(page);
}

}  // namespace qw
