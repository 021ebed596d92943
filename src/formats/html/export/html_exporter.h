// The HTML writer's entry: the page around the walk's content (document type, html, head with
// meta, title and styles, body), where side files go, the output encoding, and HTML in the export
// registry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/core/file_formats.h"
#include "formats/html/export/element_controls.h"
#include "formats/html/export/html_exporter_options.h"
#include "formats/html/import/html_format.h"
#include "model/export/custom_document_model_exporter.h"

namespace qw {
class DocumentModel;
class IUriProviderService;
}  // namespace qw

namespace qw::html {

class ContentExporter;

// Where side files go for a target: the folder (ending in "/") and the prefix addresses in the
// page use for it, empty for absolute addresses.
struct SideFilesLocation {
  std::u16string files_path;
  std::u16string relative_uri;
};
// «/docs/report.html» gives «/docs/report_files/» and «report_files/»; a bare file name lies in
// the working directory; an empty target has no side files.
SideFilesLocation InitializeUris(std::u16string_view target_uri, bool absolute);

// The name a page's meta element gives the code page ("utf-8", "windows-1252"); empty when it
// has none.
std::u16string EncodingWebName(int32_t code_page);

class HtmlExporter final : public CustomDocumentModelExporter {
 public:
  // The options must be HTML options: others, and none, are refused.
  HtmlExporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options);
  ~HtmlExporter() override;

  // The page in the options' encoding; UTF-8 without a byte-order mark.
  void Export(Stream& stream) override;
  // The page as text.
  std::unique_ptr<ChunkedStringBuilder> ExportSaveMemory() override;
  const HtmlDocumentExporterOptions& Options() const { return *options_; }
  const SideFilesLocation& Location() const { return location_; }

 protected:
  std::u16string ClassName() const override { return u"HtmlExporter"; }

 private:
  // The whole page as text, with pictures embedded when asked or when nothing may be written
  // beside the page.
  std::u16string ExportToText(bool embed_images);
  std::unique_ptr<HtmlGenericControl> CreateBodyControl();
  void SetBodyAttributes(HtmlGenericControl& body);
  void ExportHtmlDocument(HtmlTextWriter& writer, std::unique_ptr<HtmlGenericControl> body);
  void WriteDocType(HtmlTextWriter& writer) const;
  bool HasStyles() const;
  void AddStyleElements(WebControlBase& parent);
  // The style control is only lent to its parent while the page renders.
  void TakeBackStyleControl();
  // Renders the control, then takes the style control back, also when rendering fails.
  void RenderLendingStyleControl(WebControlBase& control, HtmlTextWriter& writer);

  qw::DocumentModel* document_model_;
  std::shared_ptr<HtmlDocumentExporterOptions> options_;
  SideFilesLocation location_;
  std::unique_ptr<StyleWebControl> style_control_;
  StyleWebControl* style_control_view_;
  std::shared_ptr<IUriProviderService> uri_provider_;
  std::unique_ptr<ContentExporter> content_exporter_;
};

// It writes with HTML options only: the save flow copies other options into them first.
class HtmlDocumentExporter final
    : public FormatDocumentExporterOf<RichEditDocumentFormat::Html, HtmlFileFilter,
                                      HtmlDocumentExporterOptions> {
 public:
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;
};

using ExportHtmlFormat = FormatExportFileFormat<RichEditDocumentFormat::Html, HtmlDocumentExporter>;

}  // namespace qw::html

namespace qw {
void RegisterHtmlExportFormat();
void UnregisterHtmlExportFormat();
}  // namespace qw
