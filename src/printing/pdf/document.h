// The PDF document being built: catalog, pages tree, pages, the one shared resources dictionary,
// document information, and the order in which all objects are numbered and written.
//
// Export order (which is also the order of object numbers):
//   document information; catalog; resources; every font with the objects it adds; every image
//   (soft masks included) with its length; every pattern with its length; the pages node; per page:
//   the page, its content with its length, its annotations each followed by its field and its
//   appearance (with its length); the form when the file is signed; the encryption dictionary when
//   the file is encrypted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "printing/pdf/custom_font.h"
#include "printing/pdf/encryption.h"
#include "printing/pdf/pdf_text.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

class AcroForm;
class CustomAnnotation;
class File;
class GraphicInfo;
class ImageList;
class PageContent;
class PageList;
class PatternList;
class Signature;
class SignatureOptions;
class WidgetAnnotation;
class CustomField;

class Resources final : public CustomObject {
 public:
  explicit Resources(pdf::Catalog& catalog);
  ~Resources() override;

  pdf::Catalog& Catalog() const { return catalog_; }
  pdf::FontList& FontList() const { return *font_list_; }
  pdf::ImageList& ImageList() const { return *image_list_; }
  pdf::PatternList& Patterns() const { return *patterns_; }

  // The index of an equal image already listed or of a new one; -1 for a picture that yields no
  // image. Takes over the info.
  int32_t AddImage(std::unique_ptr<pdf::GraphicInfo> info);
  // Fonts and images only.
  void Clear();

  void PopulateExportList(ObjectList& list) override;
  void WriteParams(Writer& writer) override;

 private:
  pdf::Catalog& catalog_;
  std::unique_ptr<pdf::FontList> font_list_;
  std::unique_ptr<pdf::ImageList> image_list_;
  std::unique_ptr<pdf::PatternList> patterns_;
};

class Page final : public Object {
 public:
  explicit Page(pdf::PageList& parent);
  ~Page() override;

  PageContent& Content() const { return *content_; }
  RectF PageBounds() const { return {0, 0, double(page_width_), double(page_height_)}; }
  int32_t PageHeight() const { return page_height_; }
  void SetPageHeight(int32_t v) { page_height_ = v; }
  int32_t PageWidth() const { return page_width_; }
  void SetPageWidth(int32_t v) { page_width_ = v; }
  pdf::Resources& PageResources() const;
  pdf::PageList& Parent() const { return parent_; }
  pdf::File& File() const;

  WidgetAnnotation& AddWidgetAnnotation(std::unique_ptr<CustomField> field);
  const std::vector<std::unique_ptr<CustomAnnotation>>& Annotations() const { return annotations_; }

  std::string GetType() const override { return "/Page"; }
  void PopulateExportList(ObjectList& list) override;
  void WriteParams(Writer& writer) override;

 private:
  std::vector<std::unique_ptr<CustomAnnotation>> annotations_;
  std::unique_ptr<PageContent> content_;
  int32_t page_height_ = 792;
  int32_t page_width_ = 612;
  pdf::PageList& parent_;
};

class PageList final : public Object {
 public:
  explicit PageList(pdf::Catalog& catalog) : catalog_(catalog) {}
  ~PageList() override;

  pdf::Catalog& Catalog() const { return catalog_; }
  pdf::Page& AddPage();
  void Clear() { pages_.clear(); }
  pdf::Page& GetPage(size_t index) const;
  int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }

  std::string GetType() const override { return "/Pages"; }
  void PopulateExportList(ObjectList& list) override;
  void WriteParams(Writer& writer) override;

 private:
  pdf::Catalog& catalog_;
  std::vector<std::unique_ptr<pdf::Page>> pages_;
};

class Catalog final : public Object {
 public:
  explicit Catalog(pdf::File& parent);
  ~Catalog() override;

  pdf::AcroForm& AcroForm() const { return *acro_form_; }
  pdf::PageList& PageList() const { return *page_list_; }
  pdf::File& Parent() const { return parent_; }
  pdf::Resources& Resources() const { return *resources_; }

  void Clear();
  // The signature options are enabled and hold a certificate.
  bool HasSignature() const;
  // Puts a signature field on page 1; throws when there is no page or the certificate cannot sign.
  void AddSignature();
  // Fills the placeholders of a pending signature into the finished file.
  void CompleteSignature(Writer& writer);

  std::string GetType() const override { return "/Catalog"; }
  void PopulateExportList(ObjectList& list) override;
  void WriteParams(Writer& writer) override;

 private:
  std::unique_ptr<pdf::AcroForm> acro_form_;
  std::unique_ptr<pdf::PageList> page_list_;
  pdf::File& parent_;
  std::unique_ptr<pdf::Resources> resources_;
  pdf::Signature* signature_ = nullptr;
};

class DocumentInfo final : public CustomObject {
 public:
  std::u16string author, creator, keywords, producer, subject, title;
  DateTime created;  // local time; not written when unset

  void WriteParams(Writer& writer) override;
};

class File {
 public:
  File();
  virtual ~File();
  File(const pdf::File&) = delete;
  pdf::File& operator=(const pdf::File&) = delete;

  pdf::Catalog& Catalog() const { return *catalog_; }
  pdf::DocumentInfo& DocumentInfo() const { return *document_info_; }
  pdf::FontList& FontList() const;

  bool CompressStreams() const { return compress_streams_; }
  void SetCompressStreams(bool v) { compress_streams_ = v; }
  bool EmbedFonts() const { return embed_fonts_; }
  void SetEmbedFonts(bool v) { embed_fonts_ = v; }
  int32_t JPEGQuality() const { return jpeg_quality_; }
  void SetJPEGQuality(int32_t v);  // clamps to 0..100
  bool UseCIDFonts() const { return use_cid_fonts_; }
  void SetUseCIDFonts(bool v) { use_cid_fonts_ = v; }
  bool UseJPEGCompression() const { return use_jpeg_compression_; }
  void SetUseJPEGCompression(bool v) { use_jpeg_compression_ = v; }
  const pdf::SecurityOptions& SecurityOptions() const { return *security_options_; }
  void SetSecurityOptions(const pdf::SecurityOptions& v) { security_options_->Assign(v); }
  const pdf::SignatureOptions& SignatureOptions() const { return *signature_options_; }
  void SetSignatureOptions(const pdf::SignatureOptions& v);

  // The system's ANSI code page: text strings in literal form and passwords use it; 1252 unless
  // set.
  int32_t CodePage() const;
  void SetCodePage(int32_t code_page);
  const CodePageEncoder& Encoder() const { return *encoder_; }
  void SetFontFactory(FontFactory factory);

  pdf::Page& AddPage();
  CustomFont* AddFont(const FontSpec& font);
  // Empties the page list, the font and image lists and the form's fields.
  void Reset();
  // Writes the whole file in memory, then replaces the target only when that succeeded.
  void SaveToFile(const std::filesystem::path& path);
  // `stream` must be empty at position 0; the signature step reads the file back from it.
  void SaveToStream(Stream& stream);

  // Writing page by page, so that a long document's pages are never all held at once:
  // BeginPageByPage starts the file on `stream` (empty, at position 0); WritePendingPages writes
  // the pages added since and drops their content; FinishPageByPage writes the fonts, images
  // and patterns the pages used, the document objects and the trailer. The file says what
  // SaveToStream's says, with its objects in another order: the pages come first. A signed file
  // is made over the finished file in memory and cannot be written this way.
  bool CanSavePageByPage() const;
  void BeginPageByPage(Stream& stream);
  void WritePendingPages();
  void FinishPageByPage();

 protected:
  virtual std::unique_ptr<EncryptCustomHelper> CreateEncryptHelper();
  virtual ObjectList CreateExportList();
  virtual std::unique_ptr<Writer> CreateWriter(Stream& stream, EncryptCustomHelper& helper);
  virtual void EnumerateObjects(ObjectList& list);

 private:
  std::unique_ptr<pdf::Catalog> catalog_;
  bool compress_streams_ = false;
  std::unique_ptr<pdf::DocumentInfo> document_info_;
  bool embed_fonts_ = false;
  std::unique_ptr<CodePageEncoder> encoder_;
  int32_t jpeg_quality_ = 90;
  std::unique_ptr<pdf::SecurityOptions> security_options_;
  std::unique_ptr<pdf::SignatureOptions> signature_options_;
  bool use_cid_fonts_ = false;
  bool use_jpeg_compression_ = false;
  // While writing page by page.
  std::unique_ptr<EncryptCustomHelper> page_by_page_helper_;
  std::unique_ptr<Writer> page_by_page_writer_;
  int32_t next_object_index_ = 1;
  int32_t pages_written_ = 0;
};

}  // namespace qw::pdf
