#include "formats/html/export/html_exporter.h"

#include <filesystem>
#include <unordered_map>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "formats/html/export/html_content_exporter.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/measurement_units.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/fields/uri_provider_service.h"
#include "model/formatting/document_settings.h"

namespace qw::html {
namespace {

constexpr std::u16string_view kXhtmlDocType =
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

std::shared_ptr<HtmlDocumentExporterOptions> AsHtmlOptions(
    const std::shared_ptr<IExporterOptions>& options) {
  if (!options) ThrowArgumentException(u"options", u"nil");
  auto html = std::dynamic_pointer_cast<HtmlDocumentExporterOptions>(options);
  if (!html) ThrowArgumentException(u"options", u"not HTML exporter options");
  return html;
}

// A DataStringUriProvider in front of the model's providers for one export: every picture becomes
// a "data:" address. It goes again when the export ends, also when it fails.
class EmbeddedImagesScope {
 public:
  EmbeddedImagesScope(IUriProviderService* service, bool embed) : service_(service) {
    if (service_ == nullptr || !embed) return;
    provider_ = std::make_shared<DataStringUriProvider>();
    service_->RegisterProvider(provider_);
  }
  ~EmbeddedImagesScope() {
    if (provider_) service_->UnregisterProvider(provider_.get());
  }
  EmbeddedImagesScope(const EmbeddedImagesScope&) = delete;
  EmbeddedImagesScope& operator=(const EmbeddedImagesScope&) = delete;

 private:
  IUriProviderService* service_;
  std::shared_ptr<DataStringUriProvider> provider_;
};

// The page's characters the code page cannot hold as numeric references, so that none is lost to
// the encoder's substitute. The page's own markup is ASCII: only document text is affected.
std::u16string ReferenceUnencodable(int32_t code_page, std::u16string_view text) {
  std::unordered_map<char32_t, bool> encodable;
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch < 0x80) {
      result.push_back(ch);
      continue;
    }
    size_t length = 1;
    char32_t code_point = ch;
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code_point = 0x10000 + ((char32_t{ch} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
      length = 2;
    }
    const std::u16string_view unit = text.substr(i, length);
    auto [found, inserted] = encodable.try_emplace(code_point, false);
    if (inserted) {
      const EncodedBytes bytes = EncodeCodePage(code_page, unit);
      found->second = bytes.complete && DecodeCodePage(code_page, bytes.bytes).text == unit;
    }
    if (found->second)
      result += unit;
    else
      result += u"&#" + AsciiToUtf16(std::to_string(static_cast<uint32_t>(code_point))) + u";";
    i += length - 1;
  }
  return result;
}

}  // namespace

SideFilesLocation InitializeUris(std::u16string_view target_uri, bool absolute) {
  if (target_uri.empty()) return {};
  const std::filesystem::path target(Utf16ToUtf8(target_uri));
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = std::filesystem::current_path();
  const std::u16string name = Utf8ToUtf16(target.stem().string());
  std::u16string folder_text = Utf8ToUtf16(folder.string());
  if (folder_text.empty() || folder_text.back() != u'/') folder_text += u"/";
  SideFilesLocation location;
  location.files_path = folder_text + name + u"_files/";
  if (!absolute) location.relative_uri = name + u"_files/";
  return location;
}

std::u16string EncodingWebName(int32_t code_page) {
  static const std::unordered_map<int32_t, std::u16string_view> kNames = {
      {65001, u"utf-8"},       {1200, u"utf-16"},       {1201, u"utf-16BE"},
      {20127, u"us-ascii"},    {1250, u"windows-1250"}, {1251, u"windows-1251"},
      {1252, u"windows-1252"}, {1253, u"windows-1253"}, {1254, u"windows-1254"},
      {1255, u"windows-1255"}, {1256, u"windows-1256"}, {1257, u"windows-1257"},
      {1258, u"windows-1258"}, {874, u"windows-874"},   {28591, u"iso-8859-1"},
      {28592, u"iso-8859-2"},  {28593, u"iso-8859-3"},  {28594, u"iso-8859-4"},
      {28595, u"iso-8859-5"},  {28596, u"iso-8859-6"},  {28597, u"iso-8859-7"},
      {28598, u"iso-8859-8"},  {28599, u"iso-8859-9"},  {28605, u"iso-8859-15"},
      {932, u"shift_jis"},     {936, u"gb2312"},        {949, u"ks_c_5601-1987"},
      {950, u"big5"},          {866, u"cp866"},         {20866, u"koi8-r"},
      {21866, u"koi8-u"},      {51932, u"euc-jp"},      {54936, u"gb18030"},
      {437, u"ibm437"},        {850, u"ibm850"},        {10000, u"macintosh"}};
  const auto found = kNames.find(code_page);
  return found == kNames.end() ? std::u16string() : std::u16string(found->second);
}

const qw::DocumentSettings& ContentExporter::DocumentSettings() const {
  return DocumentModel().DocumentSettings();
}
DocumentNumbering& ContentExporter::Numbering() const { return DocumentModel().Numbering(); }
std::vector<const Bookmark*> ContentExporter::AllBookmarks() const {
  const BookmarkList bookmarks = DocumentModel().Stories().GetBookmarks(true);
  return {bookmarks.begin(), bookmarks.end()};
}

HtmlExporter::HtmlExporter(qw::DocumentModel& document_model,
                           std::shared_ptr<IExporterOptions> options)
    : CustomDocumentModelExporter(&document_model, options),
      document_model_(&document_model),
      options_(AsHtmlOptions(options)),
      location_(InitializeUris(options_->TargetUri(),
                               options_->UriExportType() == UriExportType::Absolute)),
      style_control_(std::make_unique<StyleWebControl>()),
      style_control_view_(style_control_.get()) {
  if (options_->CssPropertiesExportType() == CssPropertiesExportType::Link &&
      location_.files_path.empty()) {
    // Without a target there is no folder for a style sheet: the declarations go inline. The
    // caller's options stay as they are.
    auto inline_options = std::make_shared<HtmlDocumentExporterOptions>();
    inline_options->CopyFrom(*options_);
    inline_options->SetTargetUri(options_->TargetUri());
    inline_options->SetFootNoteNamePrefix(options_->FootNoteNamePrefix());
    inline_options->SetEndNoteNamePrefix(options_->EndNoteNamePrefix());
    options_ = std::move(inline_options);
    options_->SetCssPropertiesExportType(CssPropertiesExportType::Inline);
  }
  if (ServiceManager* services = document_model.Services())
    uri_provider_ = services->GetService<IUriProviderService>();
  content_exporter_ =
      std::make_unique<ContentExporter>(document_model, options_, *style_control_view_);
}

HtmlExporter::~HtmlExporter() = default;

void HtmlExporter::Export(Stream& stream) {
  const int32_t code_page = options_->ActualEncoding();
  std::u16string text = ExportToText(options_->EmbedImages());
  std::vector<uint8_t> bytes;
  if (code_page == kCodePageUtf8) {
    bytes = EncodeCodePage(code_page, text).bytes;
  } else {
    if (!IsCodePageSupported(code_page)) ThrowFileFormatNotSupportedException();
    const bool unicode = code_page == kCodePageUtf16LE || code_page == kCodePageUtf16BE ||
                         code_page == kCodePageUtf32LE || code_page == kCodePageUtf32BE;
    if (!unicode) text = ReferenceUnencodable(code_page, text);
    if (stream.Position() == 0) bytes = EncodingPreamble(code_page);
    const EncodedBytes encoded = EncodeCodePage(code_page, text);
    bytes.insert(bytes.end(), encoded.bytes.begin(), encoded.bytes.end());
  }
  stream.Write(bytes);
}

std::unique_ptr<ChunkedStringBuilder> HtmlExporter::ExportSaveMemory() {
  // Text in memory has no folder beside it: its pictures are embedded.
  return std::make_unique<ChunkedStringBuilder>(ExportToText(true));
}

std::u16string HtmlExporter::ExportToText(bool embed_images) {
  // An empty target writes no files: pictures travel inside the page.
  const bool embed = embed_images || location_.files_path.empty();
  EmbeddedImagesScope embedded(uri_provider_.get(), embed);
  // Pictures go into the page or beside it, as the page's style sheet does.
  content_exporter_->SetImageUriMaker([this, embed](const OfficeImage& image) -> std::u16string {
    if (uri_provider_)
      return uri_provider_->CreateImageUri(location_.files_path, &image, location_.relative_uri);
    if (embed) return DataStringUriProvider().CreateImageUri({}, &image, {});
    return FileBasedUriProvider().CreateImageUri(location_.files_path, &image,
                                                 location_.relative_uri);
  });
  TextOutput output;
  HtmlTextWriter writer(output, u"\t");
  std::unique_ptr<HtmlGenericControl> body = CreateBodyControl();
  if (options_->ExportRootTag() == ExportRootTag::Body) {
    RenderLendingStyleControl(*body, writer);
  } else {
    ExportHtmlDocument(writer, std::move(body));
  }
  return output.TakeText();
}

std::unique_ptr<HtmlGenericControl> HtmlExporter::CreateBodyControl() {
  auto content = std::make_unique<EmptyWebControl>();
  // The page colour goes to the body; the walk needs none.
  content_exporter_->Export(*content);
  auto body = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Body);
  SetBodyAttributes(*body);
  if (options_->ExportRootTag() == ExportRootTag::Body && HasStyles()) AddStyleElements(*body);
  body->Controls().Add(std::move(content));
  return body;
}

void HtmlExporter::SetBodyAttributes(HtmlGenericControl& body) {
  const AlphaColor color = document_model_->DocumentSettings().PageBackColor();
  if (color != 0) body.SetAttribute(u"bgcolor", ColorToCss(color));
  // The page's own margins, as a page read with them gave them to the document.
  const WebSettings& web = document_model_->WebSettings();
  if (!web.IsBodyMarginsSet()) return;
  const DocumentModelUnitConverter& units = document_model_->UnitConverter();
  const auto add_margin = [&](HtmlTextWriterStyle key, int32_t margin) {
    if (margin == 0) return;
    const int32_t pixels = units.ModelUnitsToPixels(margin, DefaultScreenDpi());
    body.Style().Add(key, AsciiToUtf16(std::to_string(pixels)) + u"px");
  };
  add_margin(HtmlTextWriterStyle::MarginLeft, web.LeftMargin());
  add_margin(HtmlTextWriterStyle::MarginTop, web.TopMargin());
  add_margin(HtmlTextWriterStyle::MarginRight, web.RightMargin());
  add_margin(HtmlTextWriterStyle::MarginBottom, web.BottomMargin());
}

bool HtmlExporter::HasStyles() const {
  // Classes only: tag styles alone make no style element.
  return style_control_view_->HasClasses();
}

void HtmlExporter::AddStyleElements(WebControlBase& parent) {
  switch (options_->CssPropertiesExportType()) {
    case CssPropertiesExportType::Style:
      parent.Controls().Add(std::move(style_control_));
      break;
    case CssPropertiesExportType::Link: {
      TextOutput css;
      HtmlTextWriter css_writer(css, u"\t");
      style_control_view_->RenderStyles(css_writer);
      std::u16string address;
      if (uri_provider_) {
        address =
            uri_provider_->CreateCssUri(location_.files_path, css.Text(), location_.relative_uri);
      } else {
        FileBasedUriProvider files;
        address = files.CreateCssUri(location_.files_path, css.Text(), location_.relative_uri);
      }
      auto link = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Link);
      link->SetAttribute(u"rel", u"stylesheet");
      link->SetAttribute(u"type", u"text/css");
      link->SetAttribute(u"href", address);
      parent.Controls().Add(std::move(link));
      break;
    }
    case CssPropertiesExportType::Inline:
      break;
  }
}

void HtmlExporter::TakeBackStyleControl() {
  if (style_control_) return;
  WebControlBase* parent = style_control_view_->Parent();
  if (parent == nullptr) return;
  std::unique_ptr<WebControlBase> control = parent->Controls().Remove(*style_control_view_);
  style_control_.reset(static_cast<StyleWebControl*>(control.release()));
}

void HtmlExporter::RenderLendingStyleControl(WebControlBase& control, HtmlTextWriter& writer) {
  try {
    control.RenderControl(writer);
  } catch (...) {
    TakeBackStyleControl();
    throw;
  }
  TakeBackStyleControl();
}

void HtmlExporter::WriteDocType(HtmlTextWriter& writer) const {
  writer.Write(options_->UseHtml5() ? std::u16string_view(u"<!DOCTYPE html>") : kXhtmlDocType);
}

void HtmlExporter::ExportHtmlDocument(HtmlTextWriter& writer,
                                      std::unique_ptr<HtmlGenericControl> body) {
  auto html = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Html);
  if (!options_->UseHtml5()) {
    html->SetAttribute(u"xmlns", u"http://www.w3.org/1999/xhtml");
    html->SetAttribute(u"xmlns:v", u"urn:schemas-microsoft-com:vml");
    html->SetAttribute(u"xmlns:o", u"urn:schemas-microsoft-com:office:office");
  }
  auto head = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Head);
  auto meta = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Meta);
  meta->SetAttribute(u"http-equiv", u"Content-Type");
  meta->SetAttribute(u"content",
                     u"text/html; charset=" + EncodingWebName(options_->ActualEncoding()));
  head->Controls().Add(std::move(meta));
  head->Controls().Add(std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Title));
  if (HasStyles()) AddStyleElements(*head);
  html->Controls().Add(std::move(head));
  html->Controls().Add(std::move(body));
  WriteDocType(writer);
  writer.WriteLine();
  RenderLendingStyleControl(*html, writer);
}

std::unique_ptr<CustomDocumentModelExporter> HtmlDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<HtmlExporter>(document_model, std::move(options));
}

}  // namespace qw::html

namespace qw {

void RegisterHtmlExportFormat() { ExportFileFormats::RegisterFileFormat<html::ExportHtmlFormat>(); }

void UnregisterHtmlExportFormat() {
  ExportFileFormats::UnRegisterFileFormat<html::ExportHtmlFormat>();
}

}  // namespace qw
