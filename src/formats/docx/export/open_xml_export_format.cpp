#include "formats/docx/export/open_xml_export_format.h"

#include "base/exception.h"
#include "formats/core/importer_options.h"
#include "formats/docx/export/exporter.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/core/custom_internal_api.h"
#include "model/document/document_model.h"

namespace qw {

const FileDialogFilter& OpenXmlDocumentExporter::Filter() const { return OpenXmlFileFilter(); }

std::unique_ptr<IExporterOptions> OpenXmlDocumentExporter::SetupSaving() const {
  return std::make_unique<OpenXmlDocumentExporterOptions>();
}

bool OpenXmlDocumentExporter::SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                                           IExporterOptions& options) {
  CustomInternalAPI* content = document_model.InternalAPI();
  if (content == nullptr) ThrowFileFormatNotSupportedException();
  if (dynamic_cast<OpenXmlDocumentExporterOptions*>(&options) != nullptr) {
    content->SaveDocumentOpenXmlContent(stream, options);
    return true;
  }
  OpenXmlDocumentExporterOptions converted;
  converted.CopyFrom(options);
  content->SaveDocumentOpenXmlContent(stream, converted);
  return true;
}

std::unique_ptr<CustomDocumentModelExporter> ExportOpenXmlFormat::GetExporter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<docx::Exporter>(document_model, std::move(options));
}

void RegisterOpenXmlExportFormat() { ExportFileFormats::RegisterFileFormat<ExportOpenXmlFormat>(); }

void UnregisterOpenXmlExportFormat() {
  ExportFileFormats::UnRegisterFileFormat<ExportOpenXmlFormat>();
}

}  // namespace qw
