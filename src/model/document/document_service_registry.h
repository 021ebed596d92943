// Which of the document's services are registered, and from which factories. Each library above
// the model offers its factories (document_service_factories.h); this object registers what
// they make with the model's service manager, each factory once however often it is offered.
//
// One object per document model, made with it; the factories survive a reinitialisation, as the
// services do.
#pragma once

#include <memory>

#include "model/document/document_service_factories.h"

namespace qw {

class CustomInternalAPI;
class DocumentModel;

class DocumentServiceRegistry final {
 public:
  explicit DocumentServiceRegistry(DocumentModel& document_model)
      : document_model_(document_model) {}
  DocumentServiceRegistry(const DocumentServiceRegistry&) = delete;
  DocumentServiceRegistry& operator=(const DocumentServiceRegistry&) = delete;

  // Registers the services of the factories this model has not had yet, each under its
  // interface, in this order: the import and export managers, the format detection, the content
  // interface, the mail-merge data services and the fields' services. A new model runs it once
  // with the factories registered at start-up; AddServiceFactories runs it for more.
  void AddServices();
  // Gives the model more factories and registers what they make.
  void AddServiceFactories(const DocumentServiceFactories& factories);
  const DocumentServiceFactories& ServiceFactories() const { return service_factories_; }
  // One data service over the document's data controller, registered as the mail merge's and
  // the fields' data service.
  void AddDataServices();
  // Null when no library offers the manager.
  std::shared_ptr<IDocumentImportManagerService> CreateDocumentImportManagerService();
  std::shared_ptr<IDocumentExportManagerService> CreateDocumentExportManagerService();
  std::unique_ptr<CustomInternalAPI> CreateInternalAPI();
  // The registered managers, or null.
  std::shared_ptr<IDocumentImportManagerService> GetImportManagerService() const;
  std::shared_ptr<IDocumentExportManagerService> GetExportManagerService() const;

 private:
  DocumentModel& document_model_;
  // The factories whose services are registered, and those still to register.
  DocumentServiceFactories service_factories_;
  DocumentServiceFactories pending_service_factories_;
};

}  // namespace qw
