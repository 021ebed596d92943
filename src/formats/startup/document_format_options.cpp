/*
 * Builds the import and export option containers and fills in each one's table, which maps a
 * format's number to its options object. The unique pointers own the objects and the table only
 * points at them. Lookup, copying and resetting go through the table, so an object that is not
 * registered is left out of all three.
 */
#include "formats/startup/document_format_options.h"

#include <type_traits>

namespace qw {
namespace {

// The element type is deduced from the table alone; type_identity_t keeps the second argument out
// of deduction, so a derived options object converts to the table's base type instead of causing a
// conflict.
template <typename Options, size_t kCount>
void Register(std::array<Options*, kCount>& table, std::type_identity_t<Options>& options) {
  // The object itself says which slot it takes, so a second object with the same format would
  // replace the first.
  table[static_cast<size_t>(options.Format())] = &options;
}

}  // namespace

RichEditDocumentImportOptions::RichEditDocumentImportOptions()
    : doc_(std::make_unique<DocDocumentImporterOptions>()),
      rtf_(std::make_unique<RtfDocumentImporterOptions>()),
      plain_text_(std::make_unique<PlainTextDocumentImporterOptions>()),
      html_(std::make_unique<HtmlDocumentImporterOptions>()),
      mht_(std::make_unique<MhtDocumentImporterOptions>()),
      open_xml_(std::make_unique<OpenXmlDocumentImporterOptions>()),
      open_document_(std::make_unique<OpenDocumentImporterOptions>()),
      word_ml_(std::make_unique<WordMLDocumentImporterOptions>()) {
  // The MHT, OpenDocument and WordML objects get no slot, so GetOptions never returns them.
  Register(table_, *doc_);
  Register(table_, *rtf_);
  Register(table_, *plain_text_);
  Register(table_, *html_);
  Register(table_, *open_xml_);
}

RichEditDocumentImportOptions::~RichEditDocumentImportOptions() = default;

void RichEditDocumentImportOptions::Assign(const RichEditDocumentImportOptions& source) {
  Locked([this, &source] {
    // Slots match by format in both containers; an empty slot on either side is skipped.
    for (size_t i = 0; i < table_.size(); ++i)
      if (table_[i] != nullptr && source.table_[i] != nullptr) table_[i]->Assign(source.table_[i]);
    SetFallbackFormat(source.FallbackFormat());
  });
}

void RichEditDocumentImportOptions::DoReset() {
  // Empty slots are normal here, as not every format number has an object.
  for (DocumentImporterOptions* options : table_)
    if (options != nullptr) options->Reset();
  RichEditNotificationOptions::DoReset();
}

RichEditDocumentExportOptions::RichEditDocumentExportOptions()
    : rtf_(std::make_unique<RtfDocumentExporterOptions>()),
      plain_text_(std::make_unique<PlainTextDocumentExporterOptions>()),
      html_(std::make_unique<HtmlDocumentExporterOptions>()),
      mht_(std::make_unique<MhtDocumentExporterOptions>()),
      open_xml_(std::make_unique<OpenXmlDocumentExporterOptions>()),
      open_document_(std::make_unique<OpenDocumentExporterOptions>()),
      word_ml_(std::make_unique<WordMLDocumentExporterOptions>()),
      doc_(std::make_unique<DocDocumentExporterOptions>()) {
  // The slot comes from Format(), so the order of these calls does not matter.
  Register(table_, *doc_);
  Register(table_, *rtf_);
  Register(table_, *plain_text_);
  Register(table_, *html_);
  Register(table_, *open_xml_);
}

RichEditDocumentExportOptions::~RichEditDocumentExportOptions() = default;

void RichEditDocumentExportOptions::CopyFrom(const RichEditDocumentExportOptions& source) {
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i] != nullptr && source.table_[i] != nullptr) table_[i]->Assign(source.table_[i]);
}

void RichEditDocumentExportOptions::DoReset() {
  for (DocumentExporterOptions* options : table_)
    if (options != nullptr) options->Reset();
}

}  // namespace qw
