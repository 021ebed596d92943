// One importer-options and one exporter-options object per format, as the control publishes
// them, and the one for a requested format. The formats this program has no reader or writer for
// keep settings objects too, but are never handed out for a format.
//
// The per-format objects raise their own events: the containers do not forward them.
#pragma once

#include <array>
#include <memory>

#include "formats/core/importer_options.h"
#include "formats/doc/import/importer_options.h"
#include "formats/docx/import/importer_options.h"
#include "formats/html/import/html_importer_options.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

class RichEditDocumentImportOptions : public RichEditNotificationOptions {
 public:
  RichEditDocumentImportOptions();
  ~RichEditDocumentImportOptions() override;

  DocDocumentImporterOptions& Doc() const { return *doc_; }
  HtmlDocumentImporterOptions& Html() const { return *html_; }
  OpenXmlDocumentImporterOptions& OpenXml() const { return *open_xml_; }
  PlainTextDocumentImporterOptions& PlainText() const { return *plain_text_; }
  RtfDocumentImporterOptions& Rtf() const { return *rtf_; }
  MhtDocumentImporterOptions& Mht() const { return *mht_; }
  OpenDocumentImporterOptions& OpenDocument() const { return *open_document_; }
  WordMLDocumentImporterOptions& WordML() const { return *word_ml_; }
  // Each copies into the owned object.
  void SetDoc(const DocDocumentImporterOptions& value) { doc_->Assign(&value); }
  void SetHtml(const HtmlDocumentImporterOptions& value) { html_->Assign(&value); }
  void SetOpenXml(const OpenXmlDocumentImporterOptions& value) { open_xml_->Assign(&value); }
  void SetPlainText(const PlainTextDocumentImporterOptions& value) { plain_text_->Assign(&value); }
  void SetRtf(const RtfDocumentImporterOptions& value) { rtf_->Assign(&value); }

  RichEditDocumentFormat FallbackFormat() const { return fallback_format_.Get(); }
  void SetFallbackFormat(RichEditDocumentFormat value) { fallback_format_.Set(value); }

  // The options of a format with a reader of its own; null for Undefined.
  DocumentImporterOptions* GetOptions(RichEditDocumentFormat format) const {
    return table_[static_cast<size_t>(format)];
  }
  // Copies every format's options and the fallback format.
  void Assign(const RichEditDocumentImportOptions& source);

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<DocDocumentImporterOptions> doc_;
  std::unique_ptr<RtfDocumentImporterOptions> rtf_;
  std::unique_ptr<PlainTextDocumentImporterOptions> plain_text_;
  std::unique_ptr<HtmlDocumentImporterOptions> html_;
  std::unique_ptr<MhtDocumentImporterOptions> mht_;
  std::unique_ptr<OpenXmlDocumentImporterOptions> open_xml_;
  std::unique_ptr<OpenDocumentImporterOptions> open_document_;
  std::unique_ptr<WordMLDocumentImporterOptions> word_ml_;
  Option<RichEditDocumentFormat> fallback_format_{*this, Action::FallbackFormat,
                                                  RichEditDocumentFormat::PlainText};
  std::array<DocumentImporterOptions*, 6> table_{};
};

class RichEditDocumentExportOptions : public RichEditNotificationOptions {
 public:
  RichEditDocumentExportOptions();
  ~RichEditDocumentExportOptions() override;

  DocDocumentExporterOptions& Doc() const { return *doc_; }
  HtmlDocumentExporterOptions& Html() const { return *html_; }
  OpenXmlDocumentExporterOptions& OpenXml() const { return *open_xml_; }
  PlainTextDocumentExporterOptions& PlainText() const { return *plain_text_; }
  RtfDocumentExporterOptions& Rtf() const { return *rtf_; }
  MhtDocumentExporterOptions& Mht() const { return *mht_; }
  OpenDocumentExporterOptions& OpenDocument() const { return *open_document_; }
  WordMLDocumentExporterOptions& WordML() const { return *word_ml_; }
  void SetDoc(const DocDocumentExporterOptions& value) { doc_->Assign(&value); }
  void SetHtml(const HtmlDocumentExporterOptions& value) { html_->Assign(&value); }
  void SetOpenXml(const OpenXmlDocumentExporterOptions& value) { open_xml_->Assign(&value); }
  void SetPlainText(const PlainTextDocumentExporterOptions& value) { plain_text_->Assign(&value); }
  void SetRtf(const RtfDocumentExporterOptions& value) { rtf_->Assign(&value); }

  // The options of a format with a writer of its own; null for Undefined.
  DocumentExporterOptions* GetOptions(RichEditDocumentFormat format) const {
    return table_[static_cast<size_t>(format)];
  }
  // Copies each registered format's options from the source's.
  void CopyFrom(const RichEditDocumentExportOptions& source);
  void Assign(const RichEditDocumentExportOptions& source) { CopyFrom(source); }

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<RtfDocumentExporterOptions> rtf_;
  std::unique_ptr<PlainTextDocumentExporterOptions> plain_text_;
  std::unique_ptr<HtmlDocumentExporterOptions> html_;
  std::unique_ptr<MhtDocumentExporterOptions> mht_;
  std::unique_ptr<OpenXmlDocumentExporterOptions> open_xml_;
  std::unique_ptr<OpenDocumentExporterOptions> open_document_;
  std::unique_ptr<WordMLDocumentExporterOptions> word_ml_;
  std::unique_ptr<DocDocumentExporterOptions> doc_;
  std::array<DocumentExporterOptions*, 6> table_{};
};

}  // namespace qw
