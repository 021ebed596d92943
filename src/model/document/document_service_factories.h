// The services of a document that libraries above the model make: the import and export
// managers and the content interface of the format layer, the data, calculator, URI stream and
// hyphenation services of the fields. The model cannot name their classes, so each library offers
// its factories in this table; DocumentServiceRegistry::AddServices registers what they make. The
// table a new model starts with is the one the program registers at start-up
// (RegisteredDocumentServiceFactories); a caller may give one model more (AddServiceFactories).
#pragma once

#include <functional>
#include <memory>

#include "model/core/document_format.h"

namespace qw {

class CustomInternalAPI;
class DocumentModel;
template <typename TFormat, typename TResult>
class IImportManagerService;
class IExportManagerService;
using IDocumentImportManagerService = IImportManagerService<RichEditDocumentFormat, bool>;
using IDocumentExportManagerService = IExportManagerService;

struct DocumentServiceFactories {
  std::function<std::shared_ptr<IDocumentImportManagerService>()> import_manager;
  std::function<std::shared_ptr<IDocumentExportManagerService>()> export_manager;
  // Registers what the format layer offers beside the managers (format detection).
  std::function<void(DocumentModel&)> format_services;
  std::function<std::unique_ptr<CustomInternalAPI>(DocumentModel&)> internal_api;
  // Registers the mail-merge data service, also as the fields' data service.
  std::function<void(DocumentModel&)> data_services;
  // Registers the URI stream service, the field calculator and the hyphenation service.
  std::function<void(DocumentModel&)> field_services;

  // Takes every factory `other` has.
  void Include(const DocumentServiceFactories& other);
};

// The factories every new model starts with; empty until the program registers its libraries'.
DocumentServiceFactories& RegisteredDocumentServiceFactories();

}  // namespace qw
