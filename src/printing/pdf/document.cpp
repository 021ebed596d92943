#include "printing/pdf/document.h"

#include <algorithm>

#include "base/exception.h"
#include "printing/pdf/image.h"
#include "printing/pdf/images/bitmap_data_converter.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pattern.h"
#include "printing/pdf/signature.h"

namespace qw::pdf {

namespace {

constexpr int32_t kDefaultCodePage = 1252;

// A 32-bit bitmap held in memory is placed without its alpha, as the platform draws such bitmaps;
// a TIFF picture is drawn into a bitmap first. Anything else is placed as it is.
std::shared_ptr<const Picture> NormalisePicture(const std::shared_ptr<const Picture>& picture) {
  if (picture->Format() == ImageFormat::MemoryBitmap &&
      picture->Pixels().format == PixelFormat::Rgba32) {
    return Picture::FromBitmap(ConvertBitmap(picture->Pixels(), PixelFormat::Rgb24));
  }
  if (picture->Format() == ImageFormat::Tiff) {
    return Picture::FromBitmap(ConvertBitmap(picture->Pixels(), PixelFormat::Rgba32));
  }
  return picture;
}

}  // namespace

PSPDFResources::PSPDFResources(PSPDFCatalog& catalog)
    : catalog_(catalog),
      font_list_(std::make_unique<PSPDFFontList>(kAnsiCharset)),
      image_list_(std::make_unique<PSPDFImageList>()),
      patterns_(std::make_unique<PSPDFPatternList>(*this)) {}

PSPDFResources::~PSPDFResources() = default;

int32_t PSPDFResources::AddImage(std::unique_ptr<PSPDFGraphicInfo> info) {
  if (info == nullptr || info->IsEmpty()) return -1;
  std::shared_ptr<const Picture> normalised = NormalisePicture(info->Graphic());
  if (normalised != info->Graphic()) info->SetGraphic(std::move(normalised));
  if (const int32_t found = image_list_->FindImage(*info); found >= 0) return found;
  const PSPDFFile& file = catalog_.Parent();
  auto image = std::make_unique<PSPDFImage>(*image_list_, std::move(info));
  image->CreateConverter({.deflate_image_data = file.CompressStreams(),
                          .convert_to_jpeg = file.UseJPEGCompression(),
                          .jpeg_quality = file.JPEGQuality(),
                          .extract_soft_mask = true});
  // An image object without data would be an XObject without a stream.
  if (image->Converter() == nullptr) return -1;
  PSPDFImage& main = image_list_->Add(std::move(image));
  if (!main.Converter()->SoftMaskData().empty()) {
    PSPDFImage& mask = image_list_->Add(std::make_unique<PSPDFImage>(*image_list_, main));
    main.SetSoftMask(&mask);
  }
  return main.ImageIndex();
}

void PSPDFResources::Clear() {
  font_list_->Clear();
  image_list_->Clear();
}

void PSPDFResources::PopulateExportList(PSPDFObjectList& list) {
  PSPDFCustomObject::PopulateExportList(list);
  font_list_->PopulateExportList(list);
  image_list_->PopulateExportList(list);
  patterns_->PopulateExportList(list);
}

void PSPDFResources::WriteParams(PSPDFWriter& writer) {
  std::string fonts = "/Font <<";
  for (size_t i = 0; i < font_list_->Count(); ++i) {
    if (i > 0) fonts += ' ';
    const PSPDFCustomFont& font = *font_list_->GetItem(i);
    fonts += "/" + font.Name() + " " + PSPDFWriter::MakeLinkToObject(font);
  }
  fonts += ">>";
  writer.WriteString(fonts);
  writer.WriteString("/ProcSet [/PDF /Text /ImageC]");
  std::string images = "/XObject <<";
  for (size_t i = 0; i < image_list_->Count(); ++i) {
    if (i > 0) images += ' ';
    images +=
        "/Im" + std::to_string(i) + " " + PSPDFWriter::MakeLinkToObject(image_list_->GetItem(i));
  }
  images += ">>";
  writer.WriteString(images);
  if (patterns_->Count() > 0) {
    writer.WriteString("/Pattern");
    writer.WriteString("<<");
    for (size_t i = 0; i < patterns_->Count(); ++i) {
      const PSPDFCustomPattern& p = patterns_->GetItem(i);
      writer.WriteString(p.Name() + " " + PSPDFWriter::MakeLinkToObject(p));
    }
    writer.WriteString(">>");
  }
}

PSPDFPage::PSPDFPage(PSPDFPageList& parent)
    : content_(std::make_unique<PSPDFPageContent>(*this)), parent_(parent) {}

PSPDFPage::~PSPDFPage() = default;

PSPDFResources& PSPDFPage::PageResources() const { return parent_.Catalog().Resources(); }
PSPDFFile& PSPDFPage::File() const { return parent_.Catalog().Parent(); }

PSPDFWidgetAnnotation& PSPDFPage::AddWidgetAnnotation(std::unique_ptr<PSPDFCustomField> field) {
  auto widget = std::make_unique<PSPDFWidgetAnnotation>(*this, std::move(field));
  PSPDFWidgetAnnotation& result = *widget;
  annotations_.push_back(std::move(widget));
  return result;
}

void PSPDFPage::PopulateExportList(PSPDFObjectList& list) {
  PSPDFObject::PopulateExportList(list);
  content_->PopulateExportList(list);
  for (const auto& annotation : annotations_) annotation->PopulateExportList(list);
}

void PSPDFPage::WriteParams(PSPDFWriter& writer) {
  PSPDFObject::WriteParams(writer);
  writer.WriteString("/Parent " + PSPDFWriter::MakeLinkToObject(parent_));
  writer.WriteString("/MediaBox [0 0 " + std::to_string(page_width_) + " " +
                     std::to_string(page_height_) + "]");
  writer.WriteString("/Resources " + PSPDFWriter::MakeLinkToObject(PageResources()));
  writer.WriteString("/Contents " + PSPDFWriter::MakeLinkToObject(*content_));
  std::string annots = "/Annots [";
  for (const auto& annotation : annotations_) {
    annots += PSPDFWriter::MakeLinkToObject(*annotation) + " ";
  }
  annots += "]";
  writer.WriteString(annots);
}

PSPDFPageList::~PSPDFPageList() = default;

PSPDFPage& PSPDFPageList::AddPage() {
  pages_.push_back(std::make_unique<PSPDFPage>(*this));
  return *pages_.back();
}

PSPDFPage& PSPDFPageList::GetPage(size_t index) const {
  if (index >= pages_.size()) ThrowListIndexError(static_cast<int64_t>(index));
  return *pages_[index];
}

void PSPDFPageList::PopulateExportList(PSPDFObjectList& list) {
  PSPDFObject::PopulateExportList(list);
  for (const auto& page : pages_) page->PopulateExportList(list);
}

void PSPDFPageList::WriteParams(PSPDFWriter& writer) {
  PSPDFObject::WriteParams(writer);
  std::string kids = "/Kids [";
  for (const auto& page : pages_) kids += PSPDFWriter::MakeLinkToObject(*page) + " ";
  kids += "] /Count " + std::to_string(pages_.size());
  writer.WriteString(kids);
}

PSPDFCatalog::PSPDFCatalog(PSPDFFile& parent)
    : acro_form_(std::make_unique<PSPDFAcroForm>()),
      page_list_(std::make_unique<PSPDFPageList>(*this)),
      parent_(parent),
      resources_(std::make_unique<PSPDFResources>(*this)) {}

PSPDFCatalog::~PSPDFCatalog() = default;

void PSPDFCatalog::Clear() {
  acro_form_->ClearFields();
  signature_ = nullptr;
  page_list_->Clear();
  resources_->Clear();
}

bool PSPDFCatalog::HasSignature() const {
  const PSPDFSignatureOptions& options = parent_.SignatureOptions();
  return options.Enabled() && options.Certificate() != nullptr;
}

void PSPDFCatalog::AddSignature() {
  auto field = std::make_unique<PSPDFSignatureField>(parent_.SignatureOptions());
  if (!field->Signature().CanSign()) {
    throw PSPDFException("The certificate cannot sign: it names no signature algorithm");
  }
  if (page_list_->PageCount() == 0) throw PSPDFException("A signed file needs at least one page");
  PSPDFSignature& signature = field->Signature();
  PSPDFWidgetAnnotation& widget = page_list_->GetPage(0).AddWidgetAnnotation(std::move(field));
  acro_form_->AddField(widget);
  signature_ = &signature;
}

void PSPDFCatalog::CompleteSignature(PSPDFWriter& writer) {
  if (signature_ != nullptr) signature_->Write(writer);
}

void PSPDFCatalog::PopulateExportList(PSPDFObjectList& list) {
  PSPDFObject::PopulateExportList(list);
  resources_->PopulateExportList(list);
  page_list_->PopulateExportList(list);
  if (HasSignature()) acro_form_->PopulateExportList(list);
}

void PSPDFCatalog::WriteParams(PSPDFWriter& writer) {
  PSPDFObject::WriteParams(writer);
  writer.WriteString("/Pages " + PSPDFWriter::MakeLinkToObject(*page_list_));
  if (HasSignature()) writer.WriteString("/AcroForm " + PSPDFWriter::MakeLinkToObject(*acro_form_));
}

void PSPDFDocumentInfo::WriteParams(PSPDFWriter& writer) {
  const std::pair<const char*, const std::u16string*> entries[] = {
      {"/Title ", &title},       {"/Author ", &author},     {"/Subject ", &subject},
      {"/Producer ", &producer}, {"/Keywords ", &keywords}, {"/Creator ", &creator}};
  for (const auto& [key, value] : entries) {
    writer.WriteString(key + writer.EncodeString(*value, true));
  }
  if (created.IsSet()) {
    const std::string date = PDFDateTimeToStr(created, false);
    writer.WriteString("/CreationDate " +
                       writer.EncodeString(std::u16string(date.begin(), date.end()), false));
  }
}

PSPDFFile::PSPDFFile()
    : catalog_(std::make_unique<PSPDFCatalog>(*this)),
      document_info_(std::make_unique<PSPDFDocumentInfo>()),
      security_options_(std::make_unique<PSPDFSecurityOptions>()),
      signature_options_(std::make_unique<PSPDFSignatureOptions>()) {
  SetCodePage(kDefaultCodePage);
}

PSPDFFile::~PSPDFFile() = default;

PSPDFFontList& PSPDFFile::FontList() const { return catalog_->Resources().FontList(); }

void PSPDFFile::SetJPEGQuality(int32_t v) { jpeg_quality_ = std::clamp(v, 0, 100); }

void PSPDFFile::SetSignatureOptions(const PSPDFSignatureOptions& v) {
  signature_options_->Assign(v);
}

int32_t PSPDFFile::CodePage() const { return encoder_->CodePage(); }

void PSPDFFile::SetCodePage(int32_t code_page) {
  encoder_ = std::make_unique<CodePageEncoder>(code_page);
  FontList().SetDefaultCharset(CodePageToCharset(code_page));
}

void PSPDFFile::SetFontFactory(FontFactory factory) { FontList().SetFactory(std::move(factory)); }

PSPDFPage& PSPDFFile::AddPage() { return catalog_->PageList().AddPage(); }

PSPDFCustomFont* PSPDFFile::AddFont(const FontSpec& font) {
  return FontList().Add(font, {.can_use_cid = use_cid_fonts_, .embed = embed_fonts_});
}

void PSPDFFile::Reset() { catalog_->Clear(); }

std::unique_ptr<PSPDFEncryptCustomHelper> PSPDFFile::CreateEncryptHelper() {
  return qw::pdf::CreateEncryptHelper(*security_options_, *encoder_);
}

PSPDFObjectList PSPDFFile::CreateExportList() {
  PSPDFObjectList list;
  document_info_->PopulateExportList(list);
  catalog_->PopulateExportList(list);
  return list;
}

std::unique_ptr<PSPDFWriter> PSPDFFile::CreateWriter(Stream& stream,
                                                     PSPDFEncryptCustomHelper& helper) {
  return std::make_unique<PSPDFWriter>(
      stream, helper, *encoder_,
      PSPDFWriterOptions{.compress_streams = compress_streams_,
                         .use_jpeg_compression = use_jpeg_compression_,
                         .jpeg_quality = jpeg_quality_});
}

void PSPDFFile::EnumerateObjects(PSPDFObjectList& list) {
  for (size_t i = 0; i < list.Count(); ++i) list.GetItem(i)->SetIndex(static_cast<int32_t>(i + 1));
}

void PSPDFFile::SaveToStream(Stream& stream) {
  FontList().RemoveUnusedFonts();
  if (signature_options_->Enabled() && signature_options_->Certificate() == nullptr) {
    throw PSPDFException("Signing is on, but no certificate was chosen");
  }
  if (catalog_->HasSignature()) catalog_->AddSignature();
  PSPDFObjectList list = CreateExportList();
  std::unique_ptr<PSPDFEncryptCustomHelper> helper = CreateEncryptHelper();
  helper->PopulateExportList(list);
  std::unique_ptr<PSPDFWriter> writer = CreateWriter(stream, *helper);
  EnumerateObjects(list);
  list.SaveTo(*writer);
  writer->Close();
}

void PSPDFFile::SaveToFile(const std::filesystem::path& path) {
  MemoryStream stream;
  SaveToStream(stream);
  SaveFileAtomically(path, [&stream](Stream& file) { file.Write(stream.Data()); });
}

}  // namespace qw::pdf
