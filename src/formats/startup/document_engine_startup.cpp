/*
 * Runs a fixed list of register calls, one for each reader and writer, and then installs the story
 * copier, all inside the initializer of one local static.
 */
#include "formats/startup/document_engine_startup.h"

#include "formats/core/plain_text_format.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_format.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/copy/copy_section_operation.h"

namespace qw {

void InitializeDocumentEngine() {
  // The language runs this initializer once even when threads call together; the others wait. If a
  // call in it throws, the next caller starts the list again.
  static const bool kInitialized = [] {
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
    RegisterOpenXmlImportFormat();
    RegisterOpenXmlExportFormat();
    RegisterDocImportFormat();
    RegisterDocExportFormat();
    RegisterHtmlImportFileFormat();
    RegisterHtmlExportFormat();
    InstallStoryCopier();
    return true;
  }();
  (void)kInitialized;
}

}  // namespace qw
