#include "formats/core/importer_options.h"

#include "base/code_page.h"

namespace qw {
namespace {

const std::u16string kDefaultNoteNumberFormat = u"[%0:s]";

std::u16string OrDefault(const std::u16string& value, std::u16string fallback) {
  return value.empty() ? std::move(fallback) : value;
}

}  // namespace

void DocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  source_uri_ = source.SourceUri();
  if (const auto* other = dynamic_cast<const DocumentImporterOptions*>(&source))
    actual_encoding_ = other->actual_encoding_;
}

int32_t DocumentImporterOptions::ActualEncoding() const {
  return actual_encoding_ != 0 ? actual_encoding_ : SystemAnsiCodePage();
}

void DocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  target_uri_ = source.TargetUri();
  if (const auto* other = dynamic_cast<const DocumentExporterOptions*>(&source))
    actual_encoding_ = other->actual_encoding_;
}

int32_t DocumentExporterOptions::ActualEncoding() const {
  return actual_encoding_ != 0 ? actual_encoding_ : SystemAnsiCodePage();
}

// Options of the same class are copied whole; the interface carries no settings of its own.
void PlainTextDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  if (const auto* other = dynamic_cast<const PlainTextDocumentImporterOptions*>(&source))
    *this = *other;
  else
    DocumentImporterOptions::CopyFrom(source);
}

void RtfDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  // The encoding stays: RTF options keep theirs whatever they are given.
  const std::u16string uri = SourceUri();
  if (const auto* other = dynamic_cast<const RtfDocumentImporterOptions*>(&source)) *this = *other;
  DocumentImporterOptions::SetActualEncoding(0);
  SetSourceUri(uri);
}

int32_t DefaultRtfCodePage() {
  const int32_t code_page = SystemAnsiCodePage();
  switch (code_page) {
    case 65000:
    case 65001:
    case 1200:
    case 1201:
      return 1252;
    default:
      return code_page;
  }
}

void OpenXmlDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  if (const auto* other = dynamic_cast<const OpenXmlDocumentExporterOptions*>(&source))
    *this = *other;
  else
    DocumentExporterOptions::CopyFrom(source);
}

void RtfDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  if (const auto* other = dynamic_cast<const RtfDocumentExporterOptions*>(&source))
    *this = *other;
  else
    DocumentExporterOptions::CopyFrom(source);
}

void PlainTextDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  if (const auto* other = dynamic_cast<const PlainTextDocumentExporterOptions*>(&source))
    *this = *other;
  else
    DocumentExporterOptions::CopyFrom(source);
}

std::u16string PlainTextDocumentExporterOptions::ActualFootNoteNumberStringFormat() const {
  return OrDefault(foot_note_number_format_, kDefaultNoteNumberFormat);
}

std::u16string PlainTextDocumentExporterOptions::ActualEndNoteNumberStringFormat() const {
  return OrDefault(end_note_number_format_, kDefaultNoteNumberFormat);
}

std::u16string PlainTextDocumentExporterOptions::ActualFootNoteSeparator() const {
  return OrDefault(foot_note_separator_, std::u16string(60, u'-'));
}

std::u16string PlainTextDocumentExporterOptions::ActualEndNoteSeparator() const {
  return OrDefault(end_note_separator_, std::u16string(60, u'-'));
}

}  // namespace qw
