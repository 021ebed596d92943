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

void PlainTextDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const PlainTextDocumentImporterOptions*>(&source)) {
    auto_detect_encoding_ = other->auto_detect_encoding_;
    encoding_ = other->encoding_;
  }
}

void RtfDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  // The encoding stays: RTF options keep theirs whatever they are given.
  const std::u16string uri = SourceUri();
  DocumentImporterOptions::CopyFrom(source);
  DocumentImporterOptions::SetActualEncoding(0);
  SetSourceUri(uri);
  const auto* other = dynamic_cast<const RtfDocumentImporterOptions*>(&source);
  if (!other) return;
  line_break_substitute_ = other->line_break_substitute_;
  update_field_ = other->update_field_;
  ignore_deleted_text_ = other->ignore_deleted_text_;
  copy_single_cell_as_text_ = other->copy_single_cell_as_text_;
  paste_from_ie_ = other->paste_from_ie_;
  suppress_last_paragraph_delete_ = other->suppress_last_paragraph_delete_;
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
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const OpenXmlDocumentExporterOptions*>(&source);
  if (!other) return;
  allow_alternate_style_names_ = other->allow_alternate_style_names_;
  alternate_image_folder_ = other->alternate_image_folder_;
  limit_bookmark_name_to_40_chars_ = other->limit_bookmark_name_to_40_chars_;
  limit_style_name_to_253_chars_ = other->limit_style_name_to_253_chars_;
  limit_font_name_to_31_chars_ = other->limit_font_name_to_31_chars_;
}

void RtfDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const RtfDocumentExporterOptions*>(&source);
  if (!other) return;
  wrap_content_in_group_ = other->wrap_content_in_group_;
  list_export_format_ = other->list_export_format_;
  export_final_paragraph_mark_ = other->export_final_paragraph_mark_;
  compatibility_ = other->compatibility_;
}

void PlainTextDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const PlainTextDocumentExporterOptions*>(&source);
  if (!other) return;
  export_bullets_and_numbering_ = other->export_bullets_and_numbering_;
  export_final_paragraph_mark_ = other->export_final_paragraph_mark_;
  export_hidden_text_ = other->export_hidden_text_;
  field_code_start_marker_ = other->field_code_start_marker_;
  field_code_end_marker_ = other->field_code_end_marker_;
  field_result_end_marker_ = other->field_result_end_marker_;
  foot_note_number_format_ = other->foot_note_number_format_;
  end_note_number_format_ = other->end_note_number_format_;
  foot_note_separator_ = other->foot_note_separator_;
  end_note_separator_ = other->end_note_separator_;
  write_encoding_preamble_ = other->write_encoding_preamble_;
  encoding_ = other->encoding_;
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
