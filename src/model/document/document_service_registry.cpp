/*
 * Turns the factories that other libraries offer into services of one document model. Offers
 * gather in a pending table; AddServices empties that table, keeps the slots the model had not
 * filled yet, records them and then runs them. The Create methods run a recorded factory and hand
 * back its result without registering it, while the Get methods ask the model's service manager
 * for what is registered at that moment.
 */
#include "model/document/document_service_registry.h"

#include <utility>

#include "model/core/custom_internal_api.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"

namespace qw {

namespace {

// The factories of `offered` that `had` lacks.
DocumentServiceFactories NewFactories(const DocumentServiceFactories& had,
                                      const DocumentServiceFactories& offered) {
  // Works slot by slot: when `had` holds an import manager and both managers are offered, the
  // result carries the export manager alone. The other slots stay empty functions, so a caller
  // tests a slot before calling it.
  DocumentServiceFactories result;
  if (!had.import_manager) result.import_manager = offered.import_manager;
  if (!had.export_manager) result.export_manager = offered.export_manager;
  if (!had.format_services) result.format_services = offered.format_services;
  if (!had.internal_api) result.internal_api = offered.internal_api;
  if (!had.data_services) result.data_services = offered.data_services;
  if (!had.field_services) result.field_services = offered.field_services;
  return result;
}

}  // namespace

// A slot that is already filled keeps its factory, so of two offers for the same slot the first
// one wins.
void DocumentServiceFactories::Include(const DocumentServiceFactories& other) {
  const DocumentServiceFactories added = NewFactories(*this, other);
  if (added.import_manager) import_manager = added.import_manager;
  if (added.export_manager) export_manager = added.export_manager;
  if (added.format_services) format_services = added.format_services;
  if (added.internal_api) internal_api = added.internal_api;
  if (added.data_services) data_services = added.data_services;
  if (added.field_services) field_services = added.field_services;
}

DocumentServiceFactories& RegisteredDocumentServiceFactories() {
  // Built on the first call, so code running during static initialization can already fill it.
  // Callers share this one table and may change it.
  static DocumentServiceFactories registered;
  return registered;
}

void DocumentServiceRegistry::AddServices() {
  // Each factory's services are registered once, however often they are offered.
  const DocumentServiceFactories added =
      NewFactories(service_factories_, std::exchange(pending_service_factories_, {}));
  // Recorded before anything runs, because the Create methods and AddDataServices read
  // service_factories_ and not `added`. The pending table is already empty too, so a factory that
  // calls back into AddServices does not register the same slots again.
  service_factories_.Include(added);
  // The model needs its service manager by this point; the Get methods below accept its absence.
  ServiceManager& services = *document_model_.Services();
  if (added.import_manager) {
    // A factory may return null. Nothing is registered then, yet the slot counts as filled and a
    // later offer for it is ignored.
    if (std::shared_ptr<IDocumentImportManagerService> importers =
            CreateDocumentImportManagerService())
      services.AddService<IDocumentImportManagerService>(std::move(importers));
  }
  if (added.export_manager) {
    if (std::shared_ptr<IDocumentExportManagerService> exporters =
            CreateDocumentExportManagerService())
      services.AddService<IDocumentExportManagerService>(std::move(exporters));
  }
  if (added.format_services) added.format_services(document_model_);
  // A content interface the model already has stays in place, and the factory is not run.
  if (added.internal_api && !document_model_.InternalAPI())
    document_model_.SetInternalAPI(CreateInternalAPI());
  if (added.data_services) AddDataServices();
  if (added.field_services) added.field_services(document_model_);
}

void DocumentServiceRegistry::AddServiceFactories(const DocumentServiceFactories& factories) {
  pending_service_factories_.Include(factories);
  AddServices();
}

void DocumentServiceRegistry::AddDataServices() {
  if (service_factories_.data_services) service_factories_.data_services(document_model_);
}

std::shared_ptr<IDocumentImportManagerService>
DocumentServiceRegistry::CreateDocumentImportManagerService() {
  return service_factories_.import_manager ? service_factories_.import_manager() : nullptr;
}

std::shared_ptr<IDocumentExportManagerService>
DocumentServiceRegistry::CreateDocumentExportManagerService() {
  return service_factories_.export_manager ? service_factories_.export_manager() : nullptr;
}

std::unique_ptr<CustomInternalAPI> DocumentServiceRegistry::CreateInternalAPI() {
  return service_factories_.internal_api ? service_factories_.internal_api(document_model_)
                                         : nullptr;
}

std::shared_ptr<IDocumentImportManagerService> DocumentServiceRegistry::GetImportManagerService()
    const {
  ServiceManager* services = document_model_.Services();
  return services ? services->GetService<IDocumentImportManagerService>() : nullptr;
}

std::shared_ptr<IDocumentExportManagerService> DocumentServiceRegistry::GetExportManagerService()
    const {
  ServiceManager* services = document_model_.Services();
  return services ? services->GetService<IDocumentExportManagerService>() : nullptr;
}

}  // namespace qw
