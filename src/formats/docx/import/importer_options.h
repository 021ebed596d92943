// The options of a DOCX load, and of the XML-based formats this program keeps settings for.
#pragma once

#include "formats/core/importer_options.h"

namespace qw {

class XmlBasedDocumentImporterOptions : public DocumentImporterOptions {
 public:
  void CopyFrom(const IImporterOptions& source) override;
  // An integer attribute that is no number takes its default instead of failing the load.
  bool IgnoreParseErrors() const { return ignore_parse_errors_.Get(); }
  void SetIgnoreParseErrors(bool value) { ignore_parse_errors_.Set(value); }

 private:
  Option<bool> ignore_parse_errors_{*this, Action::IgnoreParseErrors, false};
};

class OpenXmlDocumentImporterOptions final : public XmlBasedDocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  // Copies the DOCX settings from another DOCX options object (the tracked-change switches
  // too, so that a copy loads as the original would), the common ones from any.
  void CopyFrom(const IImporterOptions& source) override;

  bool IgnoreDeletedText() const { return ignore_deleted_text_.Get(); }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_.Set(value); }
  bool IgnoreInsertedText() const { return ignore_inserted_text_.Get(); }
  void SetIgnoreInsertedText(bool value) { ignore_inserted_text_.Set(value); }

 private:
  Option<bool> ignore_deleted_text_{*this, Action::IgnoreDeletedText, true};
  Option<bool> ignore_inserted_text_{*this, Action::IgnoreInsertedText, true};
};

// A format this program has no reader for; its settings start in UTF-8.
class WordMLDocumentImporterOptions final : public XmlBasedDocumentImporterOptions {
 public:
  WordMLDocumentImporterOptions() { StoreActualEncoding(65001); }
  RichEditDocumentFormat Format() const override;

 protected:
  int32_t DefaultActualEncoding() const override { return 65001; }
};

}  // namespace qw
