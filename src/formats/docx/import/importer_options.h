// The options of a DOCX load.
#pragma once

#include "formats/core/importer_options.h"

namespace qw {

class XmlBasedDocumentImporterOptions : public DocumentImporterOptions {};

class OpenXmlDocumentImporterOptions final : public XmlBasedDocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  // Copies the DOCX settings from another DOCX options object, the common ones from any.
  void CopyFrom(const IImporterOptions& source) override;
  void Reset();

  // An integer attribute that is no number takes its default instead of failing the load.
  bool IgnoreParseErrors() const { return ignore_parse_errors_; }
  void SetIgnoreParseErrors(bool value) { ignore_parse_errors_ = value; }
  bool IgnoreDeletedText() const { return ignore_deleted_text_; }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_ = value; }
  bool IgnoreInsertedText() const { return ignore_inserted_text_; }
  void SetIgnoreInsertedText(bool value) { ignore_inserted_text_ = value; }
  bool UpdateField() const { return update_field_; }
  void SetUpdateField(bool value) { update_field_ = value; }
  // What a `cr` of the text becomes: a line break (None), a paragraph or a space.
  qw::LineBreakSubstitute LineBreakSubstitute() const { return line_break_substitute_; }
  void SetLineBreakSubstitute(qw::LineBreakSubstitute value) { line_break_substitute_ = value; }

 private:
  bool ignore_parse_errors_ = false;
  bool ignore_deleted_text_ = true;
  bool ignore_inserted_text_ = true;
  bool update_field_ = false;
  qw::LineBreakSubstitute line_break_substitute_ = qw::LineBreakSubstitute::None;
};

}  // namespace qw
