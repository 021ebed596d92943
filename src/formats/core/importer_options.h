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
#include "model/core/rich_edit_notification_options.h"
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

// Whether DATE and TIME fields are updated when a document is loaded.
class UpdateFieldOptions : public RichEditNotificationOptions {
 public:
  bool Date() const { return date_.Get(); }
  void SetDate(bool value) { date_.Set(value); }
  bool Time() const { return time_.Get(); }
  void SetTime(bool value) { time_.Set(value); }
  // The switches as the field updater of a load takes them.
  FieldUpdateOnLoadOptions GetNativeOptions() const {
    return {.update_date_field = Date(), .update_time_field = Time()};
  }
  void CopyFrom(const UpdateFieldOptions& source) {
    SetDate(source.Date());
    SetTime(source.Time());
  }

 private:
  Option<bool> date_{*this, Action::Date, true};
  Option<bool> time_{*this, Action::Time, true};
};

// The settings every document reader takes. Encodings are code pages; 0 stands for the system's
// ANSI code page. A code page the code-page layer does not know is refused: the encoding stays.
class DocumentImporterOptions : public RichEditNotificationOptions, public IImporterOptions {
 public:
  DocumentImporterOptions();
  ~DocumentImporterOptions() override;

  // Raises NotImplemented for the formats this program reads with no reader of its own.
  virtual RichEditDocumentFormat Format() const = 0;
  // Takes the encoding, the line-break substitute and the field switches of any reader's
  // options; the source address stays.
  void CopyFrom(const IImporterOptions& source) override;
  const std::u16string& SourceUri() const override { return source_uri_; }
  void SetSourceUri(std::u16string value) override { source_uri_ = std::move(value); }
  // The encoding set for this load, else the system's ANSI code page.
  int32_t ActualEncoding() const;
  virtual void SetActualEncoding(int32_t code_page);
  // True while no encoding was set for this load: the system default stands.
  bool IsDefaultActualEncoding() const { return actual_encoding_.Get() == 0; }
  // Whether the encoding is still the one this format starts with.
  virtual bool IsDefaultEncoding() const { return false; }
  // What a line break of pasted text becomes; the paste code sets it from the behaviour options.
  qw::LineBreakSubstitute LineBreakSubstitute() const { return line_break_substitute_; }
  void SetLineBreakSubstitute(qw::LineBreakSubstitute value) { line_break_substitute_ = value; }
  qw::UpdateFieldOptions& UpdateField() const { return *update_field_; }
  // Copies into the owned object.
  void SetUpdateField(const qw::UpdateFieldOptions& value) { update_field_->CopyFrom(value); }
  FieldUpdateOnLoadOptions GetNativeOptions() const { return update_field_->GetNativeOptions(); }
  // The copy of any reader's options as one change; none resets.
  void Assign(const DocumentImporterOptions* source);

 protected:
  void DoReset() override;
  // What Reset puts back: 0, the system default, unless the format starts elsewhere.
  virtual int32_t DefaultActualEncoding() const { return 0; }
  // Stores without the checks of the setter.
  void StoreActualEncoding(int32_t code_page) { actual_encoding_.Set(code_page); }

 private:
  Option<int32_t> actual_encoding_{*this, Action::Encoding, 0, OptionUse::Kept};
  std::u16string source_uri_;
  qw::LineBreakSubstitute line_break_substitute_ = qw::LineBreakSubstitute::None;
  std::unique_ptr<qw::UpdateFieldOptions> update_field_;
};

// The settings every document writer takes; encodings as for the readers.
class DocumentExporterOptions : public RichEditNotificationOptions, public IExporterOptions {
 public:
  // Raises NotImplemented for the formats this program has no writer of its own for.
  virtual RichEditDocumentFormat Format() const = 0;
  // Takes the encoding of any writer's options; the target address stays.
  void CopyFrom(const IExporterOptions& source) override;
  int32_t ActualEncoding() const override;
  const std::u16string& TargetUri() const override { return target_uri_; }
  void SetActualEncoding(int32_t code_page) override;
  void SetTargetUri(std::u16string value) override { target_uri_ = std::move(value); }
  bool IsDefaultActualEncoding() const { return actual_encoding_.Get() == 0; }
  virtual bool IsDefaultEncoding() const { return false; }
  // The copy as one change. Unlike the other options, none changes nothing.
  void Assign(const IExporterOptions* source);

 protected:
  void DoReset() override;
  virtual int32_t DefaultActualEncoding() const { return 0; }
  void StoreActualEncoding(int32_t code_page) { actual_encoding_.Set(code_page); }

 private:
  Option<int32_t> actual_encoding_{*this, Action::Encoding, 0, OptionUse::Kept};
  std::u16string target_uri_;
};

// Where the options say the document comes from or goes to.
inline void CopyDocumentUri(const IImporterOptions& source, IImporterOptions& target) {
  target.SetSourceUri(source.SourceUri());
}
inline void CopyDocumentUri(const IExporterOptions& source, IExporterOptions& target) {
  target.SetTargetUri(source.TargetUri());
}

// The options as a format's own class: the same object when they are of it, else new options that
// take the settings and the address of these; none gives the format's defaults.
template <typename Own, typename Options>
std::shared_ptr<Own> FormatOptionsOf(const std::shared_ptr<Options>& options) {
  if (auto own = std::dynamic_pointer_cast<Own>(options)) return own;
  auto converted = std::make_shared<Own>();
  if (options) {
    converted->CopyFrom(*options);
    CopyDocumentUri(*options, *converted);
  }
  return converted;
}

class PlainTextDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  void CopyFrom(const IImporterOptions& source) override;
  bool IsDefaultEncoding() const override { return IsDefaultActualEncoding(); }
  bool AutoDetectEncoding() const { return auto_detect_encoding_.Get(); }
  void SetAutoDetectEncoding(bool value) { auto_detect_encoding_.Set(value); }
  // The code page the user chose; 0 leaves the choice to detection and the system default.
  int32_t Encoding() const { return IsDefaultEncoding() ? 0 : ActualEncoding(); }
  void SetEncoding(int32_t code_page) {
    if (code_page != Encoding()) SetActualEncoding(code_page);
  }

 private:
  Option<bool> auto_detect_encoding_{*this, Action::AutoDetectEncoding, true};
};

class RtfDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Rtf; }
  // Copies the common settings of any reader's options and the RTF switches of RTF options;
  // the source address and the encoding are not copied.
  void CopyFrom(const IImporterOptions& source) override;

  bool IgnoreDeletedText() const { return ignore_deleted_text_.Get(); }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_.Set(value); }
  bool CopySingleCellAsText() const { return copy_single_cell_as_text_; }
  void SetCopySingleCellAsText(bool value) { copy_single_cell_as_text_ = value; }
  bool PasteFromIE() const { return paste_from_ie_; }
  void SetPasteFromIE(bool value) { paste_from_ie_ = value; }
  bool SuppressLastParagraphDelete() const { return suppress_last_paragraph_delete_; }
  void SetSuppressLastParagraphDelete(bool value) { suppress_last_paragraph_delete_ = value; }
  // An RTF document declares its own code pages: the encoding of these options never changes.
  void SetActualEncoding(int32_t) override {}

 protected:
  void DoReset() override;

 private:
  Option<bool> ignore_deleted_text_{*this, Action::IgnoreDeletedText, false};
  bool copy_single_cell_as_text_ = false;
  bool paste_from_ie_ = false;
  bool suppress_last_paragraph_delete_ = false;
};

// A reader whose format this program has no reader of its own for: it exists for settings only.
class OpenDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override;
};

// The code page an RTF document starts in: the system's ANSI code page, or 1252 when that is a
// Unicode encoding (65000, 65001, 1200, 1201).
int32_t DefaultRtfCodePage();

enum class ExportFinalParagraphMark : uint8_t { Always, Never, SelectedOnly };

class PlainTextDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  void CopyFrom(const IExporterOptions& source) override;
  bool IsDefaultEncoding() const override { return IsDefaultActualEncoding(); }

  bool ExportBulletsAndNumbering() const { return export_bullets_and_numbering_.Get(); }
  void SetExportBulletsAndNumbering(bool value) { export_bullets_and_numbering_.Set(value); }
  qw::ExportFinalParagraphMark ExportFinalParagraphMark() const {
    return export_final_paragraph_mark_.Get();
  }
  void SetExportFinalParagraphMark(qw::ExportFinalParagraphMark value) {
    export_final_paragraph_mark_.Set(value);
  }
  bool ExportHiddenText() const { return export_hidden_text_.Get(); }
  void SetExportHiddenText(bool value) { export_hidden_text_.Set(value); }
  const std::u16string& FieldCodeStartMarker() const { return field_code_start_marker_.Get(); }
  void SetFieldCodeStartMarker(std::u16string value) { field_code_start_marker_.Set(value); }
  const std::u16string& FieldCodeEndMarker() const { return field_code_end_marker_.Get(); }
  void SetFieldCodeEndMarker(std::u16string value) { field_code_end_marker_.Set(value); }
  const std::u16string& FieldResultEndMarker() const { return field_result_end_marker_.Get(); }
  void SetFieldResultEndMarker(std::u16string value) { field_result_end_marker_.Set(value); }
  const std::u16string& FootNoteNumberStringFormat() const {
    return foot_note_number_format_.Get();
  }
  void SetFootNoteNumberStringFormat(std::u16string value) { foot_note_number_format_.Set(value); }
  const std::u16string& EndNoteNumberStringFormat() const { return end_note_number_format_.Get(); }
  void SetEndNoteNumberStringFormat(std::u16string value) { end_note_number_format_.Set(value); }
  const std::u16string& FootNoteSeparator() const { return foot_note_separator_.Get(); }
  void SetFootNoteSeparator(std::u16string value) { foot_note_separator_.Set(value); }
  // Reports nothing.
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
  int32_t Encoding() const { return IsDefaultEncoding() ? 0 : ActualEncoding(); }
  void SetEncoding(int32_t code_page) {
    if (code_page != Encoding()) SetActualEncoding(code_page);
  }

 protected:
  void DoReset() override;

 private:
  Option<bool> export_bullets_and_numbering_{*this, Action::ExportBulletsAndNumbering, true};
  Option<qw::ExportFinalParagraphMark> export_final_paragraph_mark_{
      *this, Action::ExportFinalParagraphMark, qw::ExportFinalParagraphMark::Never};
  Option<bool> export_hidden_text_{*this, Action::ExportHiddenText, false};
  Option<std::u16string> field_code_start_marker_{*this, Action::FieldCodeStartMarker, {}};
  Option<std::u16string> field_code_end_marker_{*this, Action::FieldCodeEndMarker, {}};
  Option<std::u16string> field_result_end_marker_{*this, Action::FieldResultEndMarker, {}};
  Option<std::u16string> foot_note_number_format_{*this, Action::FootNoteNumberStringFormat, {}};
  Option<std::u16string> end_note_number_format_{*this, Action::EndNoteNumberStringFormat, {}};
  Option<std::u16string> foot_note_separator_{*this, Action::FootNoteSeparator, {}};
  std::u16string end_note_separator_;
  bool write_encoding_preamble_ = true;
};

// What the DOCX writer does with names and pictures: names cut to the lengths older readers
// accept, style aliases written after the name, pictures in "media" or "word/media".
class OpenXmlDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  // Copies the switches of DOCX options; the encoding as every writer does.
  void CopyFrom(const IExporterOptions& source) override;

  bool AllowAlternateStyleNames() const { return allow_alternate_style_names_.Get(); }
  void SetAllowAlternateStyleNames(bool value) { allow_alternate_style_names_.Set(value); }
  bool AlternateImageFolder() const { return alternate_image_folder_.Get(); }
  void SetAlternateImageFolder(bool value) { alternate_image_folder_.Set(value); }
  bool LimitBookmarkNameTo40Chars() const { return limit_bookmark_name_to_40_chars_.Get(); }
  void SetLimitBookmarkNameTo40Chars(bool value) { limit_bookmark_name_to_40_chars_.Set(value); }
  bool LimitStyleNameTo253Chars() const { return limit_style_name_to_253_chars_.Get(); }
  void SetLimitStyleNameTo253Chars(bool value) { limit_style_name_to_253_chars_.Set(value); }
  bool LimitFontNameTo31Chars() const { return limit_font_name_to_31_chars_.Get(); }
  void SetLimitFontNameTo31Chars(bool value) { limit_font_name_to_31_chars_.Set(value); }

 private:
  Option<bool> allow_alternate_style_names_{*this, Action::AllowAlternateStyleNames, true};
  Option<bool> alternate_image_folder_{*this, Action::AlternateImageFolder, false};
  Option<bool> limit_bookmark_name_to_40_chars_{*this, Action::LimitBookmarkNameTo40Chars, true};
  Option<bool> limit_style_name_to_253_chars_{*this, Action::LimitStyleNameTo253Chars, true};
  Option<bool> limit_font_name_to_31_chars_{*this, Action::LimitFontNameTo31Chars, true};
};

enum class RtfNumberingListExportFormat : uint8_t { PlainTextFormat, RtfFormat };
enum class RtfRunBackColorExportMode : uint8_t { Chcbpat, Highlight, Both };

// Switches for readers that take RTF differently: how text backgrounds are spelled, a metafile
// copy of every picture, kerning around every text run (a switch with no report).
class RtfDocumentExporterCompatibilityOptions : public RichEditNotificationOptions {
 public:
  RtfRunBackColorExportMode BackColorExportMode() const { return back_color_export_mode_.Get(); }
  void SetBackColorExportMode(RtfRunBackColorExportMode value) {
    back_color_export_mode_.Set(value);
  }
  bool DuplicateObjectAsMetafile() const { return duplicate_object_as_metafile_.Get(); }
  void SetDuplicateObjectAsMetafile(bool value) { duplicate_object_as_metafile_.Set(value); }
  bool Kerning() const { return kerning_.Get(); }
  void SetKerning(bool value) { kerning_.Set(value); }
  void CopyFrom(const RtfDocumentExporterCompatibilityOptions& source) { AssignOptions(source); }

 private:
  Option<RtfRunBackColorExportMode> back_color_export_mode_{*this, Action::BackColorExportMode,
                                                            RtfRunBackColorExportMode::Chcbpat};
  Option<bool> duplicate_object_as_metafile_{*this, Action::DuplicateObjectAsMetafile, false};
  Option<bool> kerning_{*this, std::nullopt, false};
};

class RtfDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RtfDocumentExporterOptions();
  ~RtfDocumentExporterOptions() override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Rtf; }
  // Copies the RTF switches (the compatibility ones too); the encoding as every writer does.
  void CopyFrom(const IExporterOptions& source) override;

  bool WrapContentInGroup() const { return wrap_content_in_group_.Get(); }
  void SetWrapContentInGroup(bool value) { wrap_content_in_group_.Set(value); }
  RtfNumberingListExportFormat ListExportFormat() const { return list_export_format_.Get(); }
  void SetListExportFormat(RtfNumberingListExportFormat value) { list_export_format_.Set(value); }
  qw::ExportFinalParagraphMark ExportFinalParagraphMark() const {
    return export_final_paragraph_mark_.Get();
  }
  void SetExportFinalParagraphMark(qw::ExportFinalParagraphMark value) {
    export_final_paragraph_mark_.Set(value);
  }
  // Its changes are its own: these options do not report them.
  RtfDocumentExporterCompatibilityOptions& Compatibility() const { return *compatibility_; }
  void SetCompatibility(const RtfDocumentExporterCompatibilityOptions& value) {
    compatibility_->CopyFrom(value);
  }

 protected:
  void DoReset() override;

 private:
  Option<bool> wrap_content_in_group_{*this, Action::WrapContentInGroup, false};
  Option<RtfNumberingListExportFormat> list_export_format_{*this, Action::ListExportFormat,
                                                           RtfNumberingListExportFormat::RtfFormat};
  Option<qw::ExportFinalParagraphMark> export_final_paragraph_mark_{
      *this, Action::ExportFinalParagraphMark, qw::ExportFinalParagraphMark::Always};
  std::unique_ptr<RtfDocumentExporterCompatibilityOptions> compatibility_;
};

enum class HtmlNumberingListExportFormat : uint8_t { PlainTextFormat, HtmlFormat };
enum class CssPropertiesExportType : uint8_t { Style, Link, Inline };
enum class ExportRootTag : uint8_t { Html, Body };
enum class UriExportType : uint8_t { Relative, Absolute };
enum class HtmlFontUnit : uint8_t { Point, Pixel };
enum class ExportImageSize : uint8_t { Auto, Always };

class HtmlDocumentExporterOptions : public DocumentExporterOptions {
 public:
  HtmlDocumentExporterOptions();
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  // Copies every HTML switch but the note name prefixes; the encoding as every writer does.
  void CopyFrom(const IExporterOptions& source) override;
  bool IsDefaultEncoding() const override;
  int32_t Encoding() const { return ActualEncoding(); }
  void SetEncoding(int32_t code_page) { SetActualEncoding(code_page); }

  qw::HtmlNumberingListExportFormat HtmlNumberingListExportFormat() const {
    return numbering_list_export_format_.Get();
  }
  void SetHtmlNumberingListExportFormat(qw::HtmlNumberingListExportFormat value) {
    numbering_list_export_format_.Set(value);
  }
  qw::CssPropertiesExportType CssPropertiesExportType() const {
    return css_properties_export_type_.Get();
  }
  void SetCssPropertiesExportType(qw::CssPropertiesExportType value) {
    css_properties_export_type_.Set(value);
  }
  qw::ExportRootTag ExportRootTag() const { return export_root_tag_.Get(); }
  void SetExportRootTag(qw::ExportRootTag value) { export_root_tag_.Set(value); }
  qw::UriExportType UriExportType() const { return uri_export_type_.Get(); }
  void SetUriExportType(qw::UriExportType value) { uri_export_type_.Set(value); }
  bool EmbedImages() const { return embed_images_.Get(); }
  void SetEmbedImages(bool value) { embed_images_.Set(value); }
  const std::u16string& TabMarker() const { return tab_marker_.Get(); }
  void SetTabMarker(std::u16string value) { tab_marker_.Set(value); }
  HtmlFontUnit FontUnit() const { return font_unit_.Get(); }
  void SetFontUnit(HtmlFontUnit value) { font_unit_.Set(value); }
  bool UnderlineTocHyperlinks() const { return underline_toc_hyperlinks_.Get(); }
  void SetUnderlineTocHyperlinks(bool value) { underline_toc_hyperlinks_.Set(value); }
  // Dots per inch.
  int32_t OverrideImageResolution() const { return override_image_resolution_.Get(); }
  void SetOverrideImageResolution(int32_t value) { override_image_resolution_.Set(value); }
  const std::u16string& FootNoteNumberStringFormat() const {
    return foot_note_number_format_.Get();
  }
  void SetFootNoteNumberStringFormat(std::u16string value) { foot_note_number_format_.Set(value); }
  const std::u16string& EndNoteNumberStringFormat() const { return end_note_number_format_.Get(); }
  void SetEndNoteNumberStringFormat(std::u16string value) { end_note_number_format_.Set(value); }
  // Neither reset nor copied.
  const std::u16string& FootNoteNamePrefix() const { return foot_note_name_prefix_.Get(); }
  void SetFootNoteNamePrefix(std::u16string value) { foot_note_name_prefix_.Set(value); }
  const std::u16string& EndNoteNamePrefix() const { return end_note_name_prefix_.Get(); }
  void SetEndNoteNamePrefix(std::u16string value) { end_note_name_prefix_.Set(value); }
  // Has no action of its own: it reports FontUnit.
  bool DisposeConvertedImagesImmediately() const {
    return dispose_converted_images_immediately_.Get();
  }
  void SetDisposeConvertedImagesImmediately(bool value) {
    dispose_converted_images_immediately_.Set(value);
  }
  bool DefaultCharacterPropertiesExportToCss() const {
    return default_character_properties_export_to_css_.Get();
  }
  void SetDefaultCharacterPropertiesExportToCss(bool value) {
    default_character_properties_export_to_css_.Set(value);
  }
  qw::ExportImageSize ExportImageSize() const { return export_image_size_.Get(); }
  void SetExportImageSize(qw::ExportImageSize value) { export_image_size_.Set(value); }
  bool KeepExternalImageSize() const { return keep_external_image_size_.Get(); }
  void SetKeepExternalImageSize(bool value) { keep_external_image_size_.Set(value); }
  bool UseHtml5() const { return use_html5_.Get(); }
  void SetUseHtml5(bool value) { use_html5_.Set(value); }
  bool IgnoreParagraphOutlineLevel() const { return ignore_paragraph_outline_level_.Get(); }
  void SetIgnoreParagraphOutlineLevel(bool value) { ignore_paragraph_outline_level_.Set(value); }
  // A plain switch that reports nothing.
  bool ScaleEmbeddedImages() const { return scale_embedded_images_.Get(); }
  void SetScaleEmbeddedImages(bool value) { scale_embedded_images_.Set(value); }

  // "[%0:s]" unless a format is set.
  std::u16string ActualFootNoteNumberStringFormat() const;
  std::u16string ActualEndNoteNumberStringFormat() const;
  // "_ftn" and "_endn" unless a prefix is set.
  std::u16string ActualFootNoteNamePrefix() const;
  std::u16string ActualEndNoteNamePrefix() const;

 protected:
  int32_t DefaultActualEncoding() const override { return 65001; }

 private:
  Option<qw::HtmlNumberingListExportFormat> numbering_list_export_format_{
      *this, Action::HtmlNumberingListExportFormat, qw::HtmlNumberingListExportFormat::HtmlFormat};
  Option<qw::CssPropertiesExportType> css_properties_export_type_{
      *this, Action::CssPropertiesExportType, qw::CssPropertiesExportType::Style};
  Option<qw::ExportRootTag> export_root_tag_{*this, Action::ExportRootTag, qw::ExportRootTag::Html};
  Option<qw::UriExportType> uri_export_type_{*this, Action::UriExportType,
                                             qw::UriExportType::Relative};
  Option<bool> embed_images_{*this, Action::EmbedImages, false};
  Option<std::u16string> tab_marker_{*this, Action::TabMarker, u"\t"};
  Option<HtmlFontUnit> font_unit_{*this, Action::FontUnit, HtmlFontUnit::Point};
  Option<bool> underline_toc_hyperlinks_{*this, Action::UnderlineTocHyperlinks, true};
  Option<int32_t> override_image_resolution_{*this, Action::OverrideImageResolution, 96};
  Option<std::u16string> foot_note_number_format_{*this, Action::FootNoteNumberStringFormat, {}};
  Option<std::u16string> end_note_number_format_{*this, Action::EndNoteNumberStringFormat, {}};
  Option<std::u16string> foot_note_name_prefix_{
      *this, Action::FootNoteNamePrefix, {}, OptionUse::Kept};
  Option<std::u16string> end_note_name_prefix_{
      *this, Action::EndNoteNamePrefix, {}, OptionUse::Kept};
  Option<bool> dispose_converted_images_immediately_{*this, Action::FontUnit, true};
  Option<bool> default_character_properties_export_to_css_{
      *this, Action::DefaultCharacterPropertiesExportToCss, true};
  Option<qw::ExportImageSize> export_image_size_{*this, Action::ExportImageSize,
                                                 qw::ExportImageSize::Auto};
  Option<bool> keep_external_image_size_{*this, Action::KeepExternalImageSize, false};
  Option<bool> use_html5_{*this, Action::UseHtml5, false};
  Option<bool> ignore_paragraph_outline_level_{*this, Action::IgnoreParagraphOutlineLevel, false};
  Option<bool> scale_embedded_images_{*this, std::nullopt, false, OptionUse::ResetSilently};
};

// Writers this program does not have: their options exist for settings only.
class MhtDocumentExporterOptions final : public HtmlDocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override;
};

class OpenDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override;
};

class WordMLDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  RichEditDocumentFormat Format() const override;
};

// Whether list overrides may stand without a linked list definition; the list writer passes it on.
class DocDocumentExporterCompatibilityOptions : public RichEditNotificationOptions {
 public:
  bool AllowNonLinkedListDefinitions() const { return allow_non_linked_list_definitions_.Get(); }
  void SetAllowNonLinkedListDefinitions(bool value) {
    allow_non_linked_list_definitions_.Set(value);
  }
  void CopyFrom(const DocDocumentExporterCompatibilityOptions& source) { AssignOptions(source); }

 private:
  Option<bool> allow_non_linked_list_definitions_{*this, Action::AllowNonLinkedListDefinitions,
                                                  false};
};

class DocDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  DocDocumentExporterOptions();
  ~DocDocumentExporterOptions() override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Doc; }
  void CopyFrom(const IExporterOptions& source) override;
  // Its changes are its own: these options do not report them.
  DocDocumentExporterCompatibilityOptions& Compatibility() const { return *compatibility_; }
  void SetCompatibility(const DocDocumentExporterCompatibilityOptions& value) {
    compatibility_->CopyFrom(value);
  }

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<DocDocumentExporterCompatibilityOptions> compatibility_;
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
