// The switches of one HTML save: the page's form (HTML5 or XHTML, the whole page or the body),
// where CSS goes, where pictures go, the encoding, and how notes, tabs and fonts are written.
#pragma once

#include <cstdint>
#include <string>

#include "base/text_encoding.h"
#include "formats/core/importer_options.h"

namespace qw {

enum class HtmlNumberingListExportFormat : uint8_t { PlainTextFormat, HtmlFormat };
enum class CssPropertiesExportType : uint8_t { Style, Link, Inline };
enum class ExportRootTag : uint8_t { Html, Body };
enum class UriExportType : uint8_t { Relative, Absolute };
enum class HtmlFontUnit : uint8_t { Point, Pixel };
enum class ExportImageSize : uint8_t { Auto, Always };

class HtmlDocumentExporterOptions final : public DocumentExporterOptions {
 public:
  HtmlDocumentExporterOptions() { SetActualEncoding(kCodePageUtf8); }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  // Copies the HTML switches of HTML options; the target and the encoding as every exporter does.
  void CopyFrom(const IExporterOptions& source) override {
    DocumentExporterOptions::CopyFrom(source);
    if (const auto* other = dynamic_cast<const HtmlDocumentExporterOptions*>(&source)) {
      const std::u16string target = TargetUri();
      const int32_t encoding = ActualEncoding();
      *this = *other;
      SetTargetUri(target);
      SetActualEncoding(encoding);
    }
  }
  void Reset() { *this = HtmlDocumentExporterOptions(); }

  HtmlNumberingListExportFormat NumberingListExportFormat() const { return list_format_; }
  void SetNumberingListExportFormat(HtmlNumberingListExportFormat value) { list_format_ = value; }
  qw::CssPropertiesExportType CssPropertiesExportType() const { return css_type_; }
  void SetCssPropertiesExportType(qw::CssPropertiesExportType value) { css_type_ = value; }
  qw::ExportRootTag ExportRootTag() const { return root_tag_; }
  void SetExportRootTag(qw::ExportRootTag value) { root_tag_ = value; }
  void SetEncoding(int32_t code_page) { SetActualEncoding(code_page); }
  qw::UriExportType UriExportType() const { return uri_type_; }
  void SetUriExportType(qw::UriExportType value) { uri_type_ = value; }
  bool EmbedImages() const { return embed_images_; }
  void SetEmbedImages(bool value) { embed_images_ = value; }
  const std::u16string& TabMarker() const { return tab_marker_; }
  void SetTabMarker(std::u16string value) { tab_marker_ = std::move(value); }
  HtmlFontUnit FontUnit() const { return font_unit_; }
  void SetFontUnit(HtmlFontUnit value) { font_unit_ = value; }
  bool UnderlineTocHyperlinks() const { return underline_toc_hyperlinks_; }
  void SetUnderlineTocHyperlinks(bool value) { underline_toc_hyperlinks_ = value; }
  int32_t OverrideImageResolution() const { return override_image_resolution_; }
  void SetOverrideImageResolution(int32_t value) { override_image_resolution_ = value; }
  const std::u16string& FootNoteNumberStringFormat() const { return foot_note_format_; }
  void SetFootNoteNumberStringFormat(std::u16string value) { foot_note_format_ = std::move(value); }
  const std::u16string& EndNoteNumberStringFormat() const { return end_note_format_; }
  void SetEndNoteNumberStringFormat(std::u16string value) { end_note_format_ = std::move(value); }
  const std::u16string& FootNoteNamePrefix() const { return foot_note_prefix_; }
  void SetFootNoteNamePrefix(std::u16string value) { foot_note_prefix_ = std::move(value); }
  const std::u16string& EndNoteNamePrefix() const { return end_note_prefix_; }
  void SetEndNoteNamePrefix(std::u16string value) { end_note_prefix_ = std::move(value); }
  bool DefaultCharacterPropertiesExportToCss() const { return default_character_to_css_; }
  void SetDefaultCharacterPropertiesExportToCss(bool value) { default_character_to_css_ = value; }
  qw::ExportImageSize ExportImageSize() const { return image_size_; }
  void SetExportImageSize(qw::ExportImageSize value) { image_size_ = value; }
  bool KeepExternalImageSize() const { return keep_external_image_size_; }
  void SetKeepExternalImageSize(bool value) { keep_external_image_size_ = value; }
  bool UseHtml5() const { return use_html5_; }
  void SetUseHtml5(bool value) { use_html5_ = value; }
  bool IgnoreParagraphOutlineLevel() const { return ignore_outline_level_; }
  void SetIgnoreParagraphOutlineLevel(bool value) { ignore_outline_level_ = value; }
  bool ScaleEmbeddedImages() const { return scale_embedded_images_; }
  void SetScaleEmbeddedImages(bool value) { scale_embedded_images_ = value; }

  // "[%0:s]" unless a format is set.
  std::u16string ActualFootNoteNumberStringFormat() const {
    return foot_note_format_.empty() ? u"[%0:s]" : foot_note_format_;
  }
  std::u16string ActualEndNoteNumberStringFormat() const {
    return end_note_format_.empty() ? u"[%0:s]" : end_note_format_;
  }
  std::u16string ActualFootNoteNamePrefix() const {
    return foot_note_prefix_.empty() ? u"_ftn" : foot_note_prefix_;
  }
  std::u16string ActualEndNoteNamePrefix() const {
    return end_note_prefix_.empty() ? u"_endn" : end_note_prefix_;
  }

 private:
  HtmlNumberingListExportFormat list_format_ = HtmlNumberingListExportFormat::HtmlFormat;
  qw::CssPropertiesExportType css_type_ = qw::CssPropertiesExportType::Style;
  qw::ExportRootTag root_tag_ = qw::ExportRootTag::Html;
  qw::UriExportType uri_type_ = qw::UriExportType::Relative;
  bool embed_images_ = false;
  std::u16string tab_marker_ = u"\t";
  HtmlFontUnit font_unit_ = HtmlFontUnit::Point;
  bool underline_toc_hyperlinks_ = true;
  int32_t override_image_resolution_ = 96;
  std::u16string foot_note_format_;
  std::u16string end_note_format_;
  std::u16string foot_note_prefix_;
  std::u16string end_note_prefix_;
  bool default_character_to_css_ = true;
  qw::ExportImageSize image_size_ = qw::ExportImageSize::Auto;
  bool keep_external_image_size_ = false;
  bool use_html5_ = false;
  bool ignore_outline_level_ = false;
  bool scale_embedded_images_ = false;
};

}  // namespace qw
