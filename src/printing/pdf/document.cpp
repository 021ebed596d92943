/*
 * Builds the object tree of a PDF file and writes it in one of two ways. File owns the catalog,
 * which owns the page list, the form and the resources that the pages share. SaveToStream collects
 * the objects, numbers them and then writes them, since links between objects are made from their
 * numbers. The page-by-page route fixes the numbers of four central objects first, writes pages as
 * they come, and ends with the fonts, images, patterns and those four; its calls must run in the
 * order BeginPageByPage, WritePendingPages as often as wanted, FinishPageByPage.
 */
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
    // This result is returned directly and does not pass through the branch above, so a TIFF
    // picture stays in the 32-bit format.
    return Picture::FromBitmap(ConvertBitmap(picture->Pixels(), PixelFormat::Rgba32));
  }
  return picture;
}

}  // namespace

Resources::Resources(pdf::Catalog& catalog)
    : catalog_(catalog),
      font_list_(std::make_unique<pdf::FontList>(kAnsiCharset)),
      image_list_(std::make_unique<pdf::ImageList>()),
      patterns_(std::make_unique<pdf::PatternList>(*this)) {}

pdf::Resources::~Resources() = default;

// Normalises the picture, looks for an equal one, and only then builds an image with its
// converter. Returning -1 happens before anything is added, so a rejected picture takes no index.
int32_t pdf::Resources::AddImage(std::unique_ptr<pdf::GraphicInfo> info) {
  if (info == nullptr || info->IsEmpty()) return -1;
  std::shared_ptr<const Picture> normalised = NormalisePicture(info->Graphic());
  // NormalisePicture hands back the same pointer when it changed nothing, so comparing pointers is
  // enough to tell whether the info needs the new picture.
  if (normalised != info->Graphic()) info->SetGraphic(std::move(normalised));
  // The search has to follow the normalising: listed images hold normalised pictures, and an
  // unconverted one would be compared in a different format.
  if (const int32_t found = image_list_->FindImage(*info); found >= 0) return found;
  const pdf::File& file = catalog_.Parent();
  auto image = std::make_unique<pdf::Image>(*image_list_, std::move(info));
  // The compression settings are read now, when the picture is added. The info was moved into the
  // image on the line above and must not be used from here on.
  image->CreateConverter({.deflate_image_data = file.CompressStreams(),
                          .convert_to_jpeg = file.UseJPEGCompression(),
                          .jpeg_quality = file.JPEGQuality(),
                          .extract_soft_mask = true});
  // An image object without data would be an XObject without a stream.
  if (image->Converter() == nullptr) return -1;
  pdf::Image& main = image_list_->Add(std::move(image));
  // The soft mask becomes a list entry of its own, right behind its image. In an empty list the
  // image is entry 0 and its mask entry 1, so the next picture becomes entry 2. The caller gets
  // the index of the image, not of the mask.
  if (!main.Converter()->SoftMaskData().empty()) {
    pdf::Image& mask = image_list_->Add(std::make_unique<pdf::Image>(*image_list_, main));
    main.SetSoftMask(&mask);
  }
  return main.ImageIndex();
}

void pdf::Resources::Clear() {
  font_list_->Clear();
  image_list_->Clear();
}

void pdf::Resources::PopulateExportList(ObjectList& list) {
  pdf::CustomObject::PopulateExportList(list);
  font_list_->PopulateExportList(list);
  image_list_->PopulateExportList(list);
  patterns_->PopulateExportList(list);
}

// Only links are written here, so the fonts, images and patterns must already have their object
// numbers. Fonts appear under their stored names, which survive the removal of other fonts,
// whereas images are named by list position: removing or reordering one would change what /Im1 in
// finished page content refers to.
void pdf::Resources::WriteParams(Writer& writer) {
  std::string fonts = "/Font <<";
  for (size_t i = 0; i < font_list_->Count(); ++i) {
    if (i > 0) fonts += ' ';
    const CustomFont& font = *font_list_->GetItem(i);
    fonts += "/" + font.Name() + " " + Writer::MakeLinkToObject(font);
  }
  fonts += ">>";
  writer.WriteString(fonts);
  writer.WriteString("/ProcSet [/PDF /Text /ImageC]");
  std::string images = "/XObject <<";
  for (size_t i = 0; i < image_list_->Count(); ++i) {
    if (i > 0) images += ' ';
    images += "/Im" + std::to_string(i) + " " + Writer::MakeLinkToObject(image_list_->GetItem(i));
  }
  images += ">>";
  writer.WriteString(images);
  if (patterns_->Count() > 0) {
    writer.WriteString("/Pattern");
    writer.WriteString("<<");
    for (size_t i = 0; i < patterns_->Count(); ++i) {
      const CustomPattern& p = patterns_->GetItem(i);
      // No slash is added here, unlike for fonts, so a pattern's Name() has to bring its own.
      writer.WriteString(p.Name() + " " + Writer::MakeLinkToObject(p));
    }
    writer.WriteString(">>");
  }
}

// Members are initialised in the order of their declaration, so the content is constructed before
// parent_ is bound. The constructor of PageContent may keep the page reference but must not call
// File() or PageResources() on it.
Page::Page(pdf::PageList& parent)
    : content_(std::make_unique<PageContent>(*this)), parent_(parent) {}

pdf::Page::~Page() = default;

pdf::Resources& pdf::Page::PageResources() const { return parent_.Catalog().Resources(); }
pdf::File& pdf::Page::File() const { return parent_.Catalog().Parent(); }

// The vector holds pointers, so the returned reference stays valid when more annotations are
// added. It ends with the page.
WidgetAnnotation& pdf::Page::AddWidgetAnnotation(std::unique_ptr<CustomField> field) {
  auto widget = std::make_unique<WidgetAnnotation>(*this, std::move(field));
  WidgetAnnotation& result = *widget;
  annotations_.push_back(std::move(widget));
  return result;
}

void pdf::Page::PopulateExportList(ObjectList& list) {
  Object::PopulateExportList(list);
  content_->PopulateExportList(list);
  for (const auto& annotation : annotations_) annotation->PopulateExportList(list);
}

void pdf::Page::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/Parent " + Writer::MakeLinkToObject(parent_));
  writer.WriteString("/MediaBox [0 0 " + std::to_string(page_width_) + " " +
                     std::to_string(page_height_) + "]");
  writer.WriteString("/Resources " + Writer::MakeLinkToObject(PageResources()));
  writer.WriteString("/Contents " + Writer::MakeLinkToObject(*content_));
  std::string annots = "/Annots [";
  // Without annotations this yields an empty array; the key is written either way.
  for (const auto& annotation : annotations_) {
    annots += Writer::MakeLinkToObject(*annotation) + " ";
  }
  annots += "]";
  writer.WriteString(annots);
}

pdf::PageList::~PageList() = default;

pdf::Page& pdf::PageList::AddPage() {
  pages_.push_back(std::make_unique<pdf::Page>(*this));
  return *pages_.back();
}

pdf::Page& pdf::PageList::GetPage(size_t index) const {
  if (index >= pages_.size()) ThrowListIndexError(static_cast<int64_t>(index));
  return *pages_[index];
}

void pdf::PageList::PopulateExportList(ObjectList& list) {
  Object::PopulateExportList(list);
  for (const auto& page : pages_) page->PopulateExportList(list);
}

void pdf::PageList::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  std::string kids = "/Kids [";
  // The tree is flat: every page is a direct child of this node, in the order added, so /Count is
  // simply the number of pages.
  for (const auto& page : pages_) kids += Writer::MakeLinkToObject(*page) + " ";
  kids += "] /Count " + std::to_string(pages_.size());
  writer.WriteString(kids);
}

Catalog::Catalog(pdf::File& parent)
    : acro_form_(std::make_unique<pdf::AcroForm>()),
      page_list_(std::make_unique<pdf::PageList>(*this)),
      parent_(parent),
      resources_(std::make_unique<pdf::Resources>(*this)) {}

pdf::Catalog::~Catalog() = default;

// The form was given references to widgets that the pages own, and signature_ points into a field
// held by such a widget. Both are therefore let go before the pages are destroyed.
void pdf::Catalog::Clear() {
  acro_form_->ClearFields();
  signature_ = nullptr;
  page_list_->Clear();
  resources_->Clear();
}

bool pdf::Catalog::HasSignature() const {
  const pdf::SignatureOptions& options = parent_.SignatureOptions();
  return options.Enabled() && options.Certificate() != nullptr;
}

// Both checks come before the field is attached, so a throw leaves the pages and the form as they
// were.
void pdf::Catalog::AddSignature() {
  auto field = std::make_unique<SignatureField>(parent_.SignatureOptions());
  if (!field->Signature().CanSign()) {
    throw Exception("The certificate cannot sign: it names no signature algorithm");
  }
  if (page_list_->PageCount() == 0) throw Exception("A signed file needs at least one page");
  // This reference is taken before the field is moved away. It stays good because only the owning
  // pointer moves, not the field itself.
  pdf::Signature& signature = field->Signature();
  WidgetAnnotation& widget = page_list_->GetPage(0).AddWidgetAnnotation(std::move(field));
  acro_form_->AddField(widget);
  signature_ = &signature;
}

void pdf::Catalog::CompleteSignature(Writer& writer) {
  if (signature_ != nullptr) signature_->Write(writer);
}

void pdf::Catalog::PopulateExportList(ObjectList& list) {
  Object::PopulateExportList(list);
  resources_->PopulateExportList(list);
  page_list_->PopulateExportList(list);
  // WriteParams tests the same condition before it links to the form. The two must agree, or the
  // catalog would point to an object that was never numbered and written.
  if (HasSignature()) acro_form_->PopulateExportList(list);
}

void pdf::Catalog::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/Pages " + Writer::MakeLinkToObject(*page_list_));
  if (HasSignature()) writer.WriteString("/AcroForm " + Writer::MakeLinkToObject(*acro_form_));
}

void pdf::DocumentInfo::WriteParams(Writer& writer) {
  const std::pair<const char*, const std::u16string*> entries[] = {
      {"/Title ", &title},       {"/Author ", &author},     {"/Subject ", &subject},
      {"/Producer ", &producer}, {"/Keywords ", &keywords}, {"/Creator ", &creator}};
  for (const auto& [key, value] : entries) {
    writer.WriteString(key + writer.EncodeString(*value, true));
  }
  if (created.IsSet()) {
    // The date string is plain ASCII, so widening it character by character gives correct UTF-16.
    const std::string date = PDFDateTimeToStr(created, false);
    writer.WriteString("/CreationDate " +
                       writer.EncodeString(std::u16string(date.begin(), date.end()), false));
  }
}

File::File()
    : catalog_(std::make_unique<pdf::Catalog>(*this)),
      document_info_(std::make_unique<pdf::DocumentInfo>()),
      security_options_(std::make_unique<pdf::SecurityOptions>()),
      signature_options_(std::make_unique<pdf::SignatureOptions>()) {
  // This call reaches the font list through catalog_, so it can run only once the catalog exists.
  // It also creates the encoder, which is null until then.
  SetCodePage(kDefaultCodePage);
}

pdf::File::~File() = default;

pdf::FontList& pdf::File::FontList() const { return catalog_->Resources().FontList(); }

void pdf::File::SetJPEGQuality(int32_t v) { jpeg_quality_ = std::clamp(v, 0, 100); }

void pdf::File::SetSignatureOptions(const pdf::SignatureOptions& v) {
  signature_options_->Assign(v);
}

int32_t pdf::File::CodePage() const { return encoder_->CodePage(); }

// Replaces the encoder, which ends any reference obtained earlier from Encoder(), and moves the
// font list to the matching default character set. Fonts already listed keep the character set
// they were made with.
void pdf::File::SetCodePage(int32_t code_page) {
  encoder_ = std::make_unique<CodePageEncoder>(code_page);
  FontList().SetDefaultCharset(CodePageToCharset(code_page));
}

void pdf::File::SetFontFactory(FontFactory factory) { FontList().SetFactory(std::move(factory)); }

pdf::Page& pdf::File::AddPage() { return catalog_->PageList().AddPage(); }

CustomFont* pdf::File::AddFont(const FontSpec& font) {
  return FontList().Add(font, {.can_use_cid = use_cid_fonts_, .embed = embed_fonts_});
}

void pdf::File::Reset() { catalog_->Clear(); }

std::unique_ptr<EncryptCustomHelper> pdf::File::CreateEncryptHelper() {
  // The qualified name is needed because the member function of the same name hides the free one.
  return qw::pdf::CreateEncryptHelper(*security_options_, *encoder_);
}

ObjectList pdf::File::CreateExportList() {
  ObjectList list;
  document_info_->PopulateExportList(list);
  catalog_->PopulateExportList(list);
  return list;
}

std::unique_ptr<Writer> pdf::File::CreateWriter(Stream& stream, EncryptCustomHelper& helper) {
  return std::make_unique<Writer>(stream, helper, *encoder_,
                                  WriterOptions{.compress_streams = compress_streams_,
                                                .use_jpeg_compression = use_jpeg_compression_,
                                                .jpeg_quality = jpeg_quality_});
}

// Numbers start at 1, since a PDF file reserves object 0 for the head of its free list. The first
// item of the list becomes object 1.
void pdf::File::EnumerateObjects(ObjectList& list) {
  for (size_t i = 0; i < list.Count(); ++i) list.GetItem(i)->SetIndex(static_cast<int32_t>(i + 1));
}

// The order of steps matters. Unused fonts go and the signature field is added before the list is
// built, so that it holds exactly what will be written. The encryption dictionary joins before the
// numbering, and the numbering precedes the writing because an object may link to one that comes
// later.
void pdf::File::SaveToStream(Stream& stream) {
  FontList().RemoveUnusedFonts();
  if (signature_options_->Enabled() && signature_options_->Certificate() == nullptr) {
    throw Exception("Signing is on, but no certificate was chosen");
  }
  if (catalog_->HasSignature()) catalog_->AddSignature();
  ObjectList list = CreateExportList();
  std::unique_ptr<EncryptCustomHelper> helper = CreateEncryptHelper();
  helper->PopulateExportList(list);
  std::unique_ptr<Writer> writer = CreateWriter(stream, *helper);
  EnumerateObjects(list);
  list.SaveTo(*writer);
  writer->Close();
}

bool pdf::File::CanSavePageByPage() const { return !signature_options_->Enabled(); }

void pdf::File::BeginPageByPage(Stream& stream) {
  if (!CanSavePageByPage()) throw Exception("A signed file cannot be written page by page");
  // The old writer was made with the old helper, so it is dropped before that helper is replaced.
  page_by_page_writer_.reset();
  page_by_page_helper_ = CreateEncryptHelper();
  page_by_page_writer_ = CreateWriter(stream, *page_by_page_helper_);
  // The objects the pages point to are numbered first and written last.
  next_object_index_ = 1;
  // Document information gets 1, the catalog 2, the resources 3 and the page list 4. Pages link to
  // the last two, which is why their numbers must be known before the first page is written. Page
  // objects start at 5.
  for (CustomObject* object : std::initializer_list<CustomObject*>{
           document_info_.get(), catalog_.get(), &catalog_->Resources(), &catalog_->PageList()}) {
    object->SetIndex(next_object_index_++);
  }
  pages_written_ = 0;
}

// Continues at pages_written_, so each page is written once and must be complete by then; content
// added to it later does not reach the file. With no new pages it only flushes.
void pdf::File::WritePendingPages() {
  if (page_by_page_writer_ == nullptr)
    throw Exception("The file is not being written page by page");
  pdf::PageList& pages = catalog_->PageList();
  for (; pages_written_ < pages.PageCount(); ++pages_written_) {
    pdf::Page& page = pages.GetPage(static_cast<size_t>(pages_written_));
    ObjectList list;
    page.PopulateExportList(list);
    // All objects of the page are numbered before any is saved, because the page links to its
    // content and annotations. If the first page exports three objects they become 5, 6 and 7, and
    // the next page starts at 8.
    for (CustomObject* object : list.Items()) object->SetIndex(next_object_index_++);
    list.SaveTo(*page_by_page_writer_);
    // Only the content is released. The page object stays, because the page list still links to it
    // at the end.
    page.Content().ReleaseOperators();
  }
  page_by_page_writer_->Flush();
}

void pdf::File::FinishPageByPage() {
  WritePendingPages();
  FontList().RemoveUnusedFonts();
  ObjectList tail;
  pdf::Resources& resources = catalog_->Resources();
  // The three lists are exported directly rather than through the resources, whose own object
  // already has number 3 and must not be numbered again.
  resources.FontList().PopulateExportList(tail);
  resources.ImageList().PopulateExportList(tail);
  resources.Patterns().PopulateExportList(tail);
  page_by_page_helper_->PopulateExportList(tail);
  // This must come before the resources are saved below, as their dictionary links to the objects
  // in this list.
  for (CustomObject* object : tail.Items()) object->SetIndex(next_object_index_++);
  document_info_->SaveTo(*page_by_page_writer_);
  catalog_->SaveTo(*page_by_page_writer_);
  resources.SaveTo(*page_by_page_writer_);
  catalog_->PageList().SaveTo(*page_by_page_writer_);
  tail.SaveTo(*page_by_page_writer_);
  page_by_page_writer_->Close();
  // Again the writer goes before the helper it was made with. With no writer left,
  // WritePendingPages throws until BeginPageByPage is called again.
  page_by_page_writer_.reset();
  page_by_page_helper_.reset();
}

void pdf::File::SaveToFile(const std::filesystem::path& path) {
  MemoryStream stream;
  SaveToStream(stream);
  SaveFileAtomically(path, [&stream](Stream& file) { file.Write(stream.Data()); });
}

}  // namespace qw::pdf
