/*
 * Connects HTML import to the format registry: it rates how likely a stream is to be HTML, creates
 * the reader and copies the import options. Rating decodes only a prefix of the stream and parses
 * a single element from it. The register and unregister functions name the same format type, so
 * one undoes the other.
 */
#include "formats/html/import/html_format.h"

#include <array>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "formats/html/import/html_importer.h"
#include "formats/html/import/html_importer_options.h"
#include "formats/html/import/html_parser.h"
#include "model/document/document_model.h"

namespace qw {

namespace {

// The first element is all the rating reads; a few kilobytes hold it in any sane page.
constexpr size_t kRatingPrefix = 65536;

}  // namespace

// The filter is created on the first call, description text included, and that one object is
// returned from then on.
const FileDialogFilter& HtmlFileFilter() {
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_HtmlFiles),
                                        {u"htm", u"html"});
  return kFilter;
}

int32_t HtmlDocumentImporter::Calculate(Stream& stream) {
  try {
    const int64_t start = stream.Position();
    std::vector<uint8_t> bytes(kRatingPrefix);
    // Cut to the count really read; otherwise a short stream would leave zero bytes at the end to
    // be parsed as text.
    bytes.resize(stream.Read(std::span(bytes.data(), bytes.size())));
    // Rewound before decoding and parsing, so an exception from either still leaves the stream
    // where the caller had it.
    stream.SetPosition(start);
    std::u16string text;
    const int32_t bom = CodePageFromPreamble(bytes);
    if (bom != 0)
      text =
          DecodeCodePage(bom, std::span<const uint8_t>(bytes).subspan(PreambleLength(bom, bytes)))
              .text;
    else
      text.assign(bytes.begin(), bytes.end());
    // Without a byte order mark each byte was widened to one character, which is enough here
    // because tag and comment delimiters are ASCII.
    html::HtmlParser parser;
    html::HtmlCharReader reader(text);
    const html::HtmlElementPtr element = parser.ParseNext(reader);
    if (!element) return 0;
    const html::HtmlElementType type = element->ElementType();
    return type == html::HtmlElementType::OpenTag || type == html::HtmlElementType::Comment ? 16383
                                                                                            : 0;
  } catch (const std::exception&) {
    // A failure while reading or decoding counts as "not HTML" instead of reaching the caller.
    return 0;
  }
}

std::unique_ptr<DocumentModelImporter> HtmlDocumentImporter::CreateParser(
    CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const {
  return CreateDocumentModelParser<html::HtmlImporter>(document_model, std::move(options));
}

void RegisterHtmlImportFileFormat() { ImportFileFormats::RegisterFileFormat<ImportHtmlFormat>(); }

void UnregisterHtmlImportFileFormat() {
  ImportFileFormats::UnRegisterFileFormat<ImportHtmlFormat>();
}

// Accepts options of any importer: the base part is copied first, and the HTML settings keep their
// present values when the source is of another class. A new HTML option needs its own line here,
// or copies will lose it.
void HtmlDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const HtmlDocumentImporterOptions*>(&source);
  if (other == nullptr) return;
  SetDefaultAsyncImageLoading(other->DefaultAsyncImageLoading());
  SetAsyncImageLoading(other->AsyncImageLoading());
  SetExternalResourceTimeout(other->ExternalResourceTimeout());
  SetAutoDetectEncoding(other->AutoDetectEncoding());
  SetIgnoreMetaCharset(other->IgnoreMetaCharset());
  SetDefaultTableCellSpacing(other->DefaultTableCellSpacing());
  SetDefaultTableCellMargin(other->DefaultTableCellMargin());
  SetReplaceSpaceWithNonBreakingSpaceInsidePre(other->ReplaceSpaceWithNonBreakingSpaceInsidePre());
  SetIgnoreFloatProperty(other->IgnoreFloatProperty());
}

RichEditDocumentFormat MhtDocumentImporterOptions::Format() const {
  ThrowNotImplementedException();
}

}  // namespace qw
