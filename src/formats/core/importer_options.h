// Options that travel with a load or a save, as the importers, exporters and the model's loaders
// and savers see them, and the before-import and before-export events whose handlers may change
// them (the before-export event is the document's own, in model/core/export_events.h).
//
// Encodings are Windows code page numbers; 0 stands for the system's ANSI code page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/control_options.h"
#include "model/core/document_format.h"
#include "model/core/events.h"
#include "model/core/export_events.h"
#include "model/export/custom_document_model_exporter.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

class IImporterOptions {
 public:
  virtual ~IImporterOptions() = default;
  // Copies the settings of another options object; settings the source does not have stay.
  virtual void CopyFrom(const IImporterOptions& source) = 0;
  // The file name or address the document came from.
  virtual const std::u16string& SourceUri() const = 0;
  virtual void SetSourceUri(std::u16string value) = 0;
};

class DocumentImporterOptions : public IImporterOptions {
 public:
  virtual RichEditDocumentFormat Format() const = 0;
  void CopyFrom(const IImporterOptions& source) override;
  const std::u16string& SourceUri() const override { return source_uri_; }
  void SetSourceUri(std::u16string value) override { source_uri_ = std::move(value); }
  // The encoding set for this load, else the system's ANSI code page.
  int32_t ActualEncoding() const;
  void SetActualEncoding(int32_t code_page) { actual_encoding_ = code_page; }
  // True while no encoding was set for this load: the system default stands.
  bool IsDefaultActualEncoding() const { return actual_encoding_ == 0; }

 private:
  std::u16string source_uri_;
  int32_t actual_encoding_ = 0;
};

class DocumentExporterOptions : public IExporterOptions {
 public:
  virtual RichEditDocumentFormat Format() const = 0;
  void CopyFrom(const IExporterOptions& source) override;
  int32_t ActualEncoding() const override;
  const std::u16string& TargetUri() const override { return target_uri_; }
  void SetActualEncoding(int32_t code_page) override { actual_encoding_ = code_page; }
  void SetTargetUri(std::u16string value) override { target_uri_ = std::move(value); }
  bool IsDefaultActualEncoding() const { return actual_encoding_ == 0; }

 private:
  std::u16string target_uri_;
  int32_t actual_encoding_ = 0;
};

class PlainTextDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  void CopyFrom(const IImporterOptions& source) override;
  bool AutoDetectEncoding() const { return auto_detect_encoding_; }
  void SetAutoDetectEncoding(bool value) { auto_detect_encoding_ = value; }
  // The code page the user chose; 0 leaves the choice to detection and the system default.
  int32_t Encoding() const { return encoding_; }
  void SetEncoding(int32_t code_page) {
    encoding_ = code_page;
    SetActualEncoding(code_page);
  }

 private:
  bool auto_detect_encoding_ = true;
  int32_t encoding_ = 0;
};

// Whether DATE and TIME fields are updated when a document is loaded.
struct UpdateFieldOptions {
  bool date = true;
  bool time = true;
};

class RtfDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Rtf; }
  // Copies the line-break substitute and the field switches of any importer's options, and the
  // RTF switches of RTF options; the source address and the encoding are not copied.
  void CopyFrom(const IImporterOptions& source) override;
  // Resets every switch to its default.
  void Reset() { *this = RtfDocumentImporterOptions(); }

  bool IgnoreDeletedText() const { return ignore_deleted_text_; }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_ = value; }
  const UpdateFieldOptions& UpdateField() const { return update_field_; }
  void SetUpdateField(const UpdateFieldOptions& value) { update_field_ = value; }
  // The switches as the field updater of a load takes them.
  FieldUpdateOnLoadOptions GetNativeOptions() const {
    return {.update_date_field = update_field_.date, .update_time_field = update_field_.time};
  }
  bool CopySingleCellAsText() const { return copy_single_cell_as_text_; }
  void SetCopySingleCellAsText(bool value) { copy_single_cell_as_text_ = value; }
  bool PasteFromIE() const { return paste_from_ie_; }
  void SetPasteFromIE(bool value) { paste_from_ie_ = value; }
  bool SuppressLastParagraphDelete() const { return suppress_last_paragraph_delete_; }
  void SetSuppressLastParagraphDelete(bool value) { suppress_last_paragraph_delete_ = value; }
  qw::LineBreakSubstitute LineBreakSubstitute() const { return line_break_substitute_; }
  void SetLineBreakSubstitute(qw::LineBreakSubstitute value) { line_break_substitute_ = value; }
  // An RTF document declares its own code pages: the encoding of these options never changes.
  void SetActualEncoding(int32_t) {}

 private:
  bool ignore_deleted_text_ = false;
  UpdateFieldOptions update_field_;
  bool copy_single_cell_as_text_ = false;
  bool paste_from_ie_ = false;
  bool suppress_last_paragraph_delete_ = false;
  qw::LineBreakSubstitute line_break_substitute_ = qw::LineBreakSubstitute::None;
};

// The code page an RTF document starts in: the system's ANSI code page, or 1252 when that is a
// Unicode encoding (65000, 65001, 1200, 1201).
int32_t DefaultRtfCodePage();

class PlainTextDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  void CopyFrom(const IExporterOptions& source) override;

  bool ExportBulletsAndNumbering() const { return export_bullets_and_numbering_; }
  void SetExportBulletsAndNumbering(bool value) { export_bullets_and_numbering_ = value; }
  bool ExportFinalParagraphMark() const { return export_final_paragraph_mark_; }
  void SetExportFinalParagraphMark(bool value) { export_final_paragraph_mark_ = value; }
  bool ExportHiddenText() const { return export_hidden_text_; }
  void SetExportHiddenText(bool value) { export_hidden_text_ = value; }
  const std::u16string& FieldCodeStartMarker() const { return field_code_start_marker_; }
  void SetFieldCodeStartMarker(std::u16string value) {
    field_code_start_marker_ = std::move(value);
  }
  const std::u16string& FieldCodeEndMarker() const { return field_code_end_marker_; }
  void SetFieldCodeEndMarker(std::u16string value) { field_code_end_marker_ = std::move(value); }
  const std::u16string& FieldResultEndMarker() const { return field_result_end_marker_; }
  void SetFieldResultEndMarker(std::u16string value) {
    field_result_end_marker_ = std::move(value);
  }
  const std::u16string& FootNoteNumberStringFormat() const { return foot_note_number_format_; }
  void SetFootNoteNumberStringFormat(std::u16string value) {
    foot_note_number_format_ = std::move(value);
  }
  const std::u16string& EndNoteNumberStringFormat() const { return end_note_number_format_; }
  void SetEndNoteNumberStringFormat(std::u16string value) {
    end_note_number_format_ = std::move(value);
  }
  const std::u16string& FootNoteSeparator() const { return foot_note_separator_; }
  void SetFootNoteSeparator(std::u16string value) { foot_note_separator_ = std::move(value); }
  const std::u16string& EndNoteSeparator() const { return end_note_separator_; }
  void SetEndNoteSeparator(std::u16string value) { end_note_separator_ = std::move(value); }
  // "[%0:s]" unless a format is set.
  std::u16string ActualFootNoteNumberStringFormat() const;
  std::u16string ActualEndNoteNumberStringFormat() const;
  // A line of 60 hyphen-minus characters unless a separator is set.
  std::u16string ActualFootNoteSeparator() const;
  std::u16string ActualEndNoteSeparator() const;
  bool WriteEncodingPreamble() const { return write_encoding_preamble_; }
  void SetWriteEncodingPreamble(bool value) { write_encoding_preamble_ = value; }
  // The code page the user chose; 0 stands for the system's ANSI code page.
  int32_t Encoding() const { return encoding_; }
  void SetEncoding(int32_t code_page) {
    encoding_ = code_page;
    SetActualEncoding(code_page);
  }

 private:
  bool export_bullets_and_numbering_ = true;
  bool export_final_paragraph_mark_ = true;
  bool export_hidden_text_ = false;
  std::u16string field_code_start_marker_;
  std::u16string field_code_end_marker_;
  std::u16string field_result_end_marker_;
  std::u16string foot_note_number_format_;
  std::u16string end_note_number_format_;
  std::u16string foot_note_separator_;
  std::u16string end_note_separator_;
  bool write_encoding_preamble_ = true;
  int32_t encoding_ = 0;
};

// What the DOCX writer does with names and pictures: names cut to the lengths older readers
// accept, style aliases written after the name, pictures in "media" or "word/media".
class OpenXmlDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  // Copies the switches of DOCX options; the target and the encoding as every exporter does.
  void CopyFrom(const IExporterOptions& source) override;
  // Every switch back to its default.
  void Reset() { *this = OpenXmlDocumentExporterOptions(); }

  bool AllowAlternateStyleNames() const { return allow_alternate_style_names_; }
  void SetAllowAlternateStyleNames(bool value) { allow_alternate_style_names_ = value; }
  bool AlternateImageFolder() const { return alternate_image_folder_; }
  void SetAlternateImageFolder(bool value) { alternate_image_folder_ = value; }
  bool LimitBookmarkNameTo40Chars() const { return limit_bookmark_name_to_40_chars_; }
  void SetLimitBookmarkNameTo40Chars(bool value) { limit_bookmark_name_to_40_chars_ = value; }
  bool LimitStyleNameTo253Chars() const { return limit_style_name_to_253_chars_; }
  void SetLimitStyleNameTo253Chars(bool value) { limit_style_name_to_253_chars_ = value; }
  bool LimitFontNameTo31Chars() const { return limit_font_name_to_31_chars_; }
  void SetLimitFontNameTo31Chars(bool value) { limit_font_name_to_31_chars_ = value; }

 private:
  bool allow_alternate_style_names_ = true;
  bool alternate_image_folder_ = false;
  bool limit_bookmark_name_to_40_chars_ = true;
  bool limit_style_name_to_253_chars_ = true;
  bool limit_font_name_to_31_chars_ = true;
};

enum class RtfNumberingListExportFormat : uint8_t { PlainTextFormat, RtfFormat };
enum class ExportFinalParagraphMark : uint8_t { Always, Never, SelectedOnly };
enum class RtfRunBackColorExportMode : uint8_t { Chcbpat, Highlight, Both };

// Switches for readers that take RTF differently: how text backgrounds are spelled, a metafile
// copy of every picture, kerning around every text run.
class RtfDocumentExporterCompatibilityOptions {
 public:
  void Reset() { *this = RtfDocumentExporterCompatibilityOptions(); }
  RtfRunBackColorExportMode BackColorExportMode() const { return back_color_export_mode_; }
  void SetBackColorExportMode(RtfRunBackColorExportMode value) { back_color_export_mode_ = value; }
  bool DuplicateObjectAsMetafile() const { return duplicate_object_as_metafile_; }
  void SetDuplicateObjectAsMetafile(bool value) { duplicate_object_as_metafile_ = value; }
  bool Kerning() const { return kerning_; }
  void SetKerning(bool value) { kerning_ = value; }

 private:
  RtfRunBackColorExportMode back_color_export_mode_ = RtfRunBackColorExportMode::Chcbpat;
  bool duplicate_object_as_metafile_ = false;
  bool kerning_ = false;
};

class RtfDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Rtf; }
  // Copies the RTF switches (the compatibility ones too); the target and the encoding as every
  // exporter does.
  void CopyFrom(const IExporterOptions& source) override;
  void Reset() { *this = RtfDocumentExporterOptions(); }

  bool WrapContentInGroup() const { return wrap_content_in_group_; }
  void SetWrapContentInGroup(bool value) { wrap_content_in_group_ = value; }
  RtfNumberingListExportFormat ListExportFormat() const { return list_export_format_; }
  void SetListExportFormat(RtfNumberingListExportFormat value) { list_export_format_ = value; }
  qw::ExportFinalParagraphMark ExportFinalParagraphMark() const {
    return export_final_paragraph_mark_;
  }
  void SetExportFinalParagraphMark(qw::ExportFinalParagraphMark value) {
    export_final_paragraph_mark_ = value;
  }
  RtfDocumentExporterCompatibilityOptions& Compatibility() { return compatibility_; }
  const RtfDocumentExporterCompatibilityOptions& Compatibility() const { return compatibility_; }
  void SetCompatibility(const RtfDocumentExporterCompatibilityOptions& value) {
    compatibility_ = value;
  }

 private:
  bool wrap_content_in_group_ = false;
  RtfNumberingListExportFormat list_export_format_ = RtfNumberingListExportFormat::RtfFormat;
  qw::ExportFinalParagraphMark export_final_paragraph_mark_ = qw::ExportFinalParagraphMark::Always;
  RtfDocumentExporterCompatibilityOptions compatibility_;
};

class BeforeImportEventArgs : public EventArgs {
 public:
  BeforeImportEventArgs(RichEditDocumentFormat document_format, IImporterOptions& options)
      : document_format_(document_format), options_(&options) {}
  RichEditDocumentFormat DocumentFormat() const { return document_format_; }
  IImporterOptions& Options() const { return *options_; }

 private:
  RichEditDocumentFormat document_format_;
  IImporterOptions* options_;  // not owned
};

class InternalAPI;
using BeforeImportEvent = MulticastEvent<InternalAPI* /*sender*/, const BeforeImportEventArgs&>;

}  // namespace qw
