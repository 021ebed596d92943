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

class PSPDFAcroForm;
class PSPDFCustomAnnotation;
class PSPDFFile;
class PSPDFGraphicInfo;
class PSPDFImageList;
class PSPDFPageContent;
class PSPDFPageList;
class PSPDFPatternList;
class PSPDFSignature;
class PSPDFSignatureOptions;
class PSPDFWidgetAnnotation;
class PSPDFCustomField;

class PSPDFResources final : public PSPDFCustomObject {
 public:
  explicit PSPDFResources(PSPDFCatalog& catalog);
  ~PSPDFResources() override;

  PSPDFCatalog& Catalog() const { return catalog_; }
  PSPDFFontList& FontList() const { return *font_list_; }
  PSPDFImageList& ImageList() const { return *image_list_; }
  PSPDFPatternList& Patterns() const { return *patterns_; }

  // The index of an equal image already listed or of a new one; -1 for a picture that yields no
  // image. Takes over the info.
  int32_t AddImage(std::unique_ptr<PSPDFGraphicInfo> info);
  // Fonts and images only.
  void Clear();

  void PopulateExportList(PSPDFObjectList& list) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  PSPDFCatalog& catalog_;
  std::unique_ptr<PSPDFFontList> font_list_;
  std::unique_ptr<PSPDFImageList> image_list_;
  std::unique_ptr<PSPDFPatternList> patterns_;
};

class PSPDFPage final : public PSPDFObject {
 public:
  explicit PSPDFPage(PSPDFPageList& parent);
  ~PSPDFPage() override;

  PSPDFPageContent& Content() const { return *content_; }
  RectF PageBounds() const { return {0, 0, double(page_width_), double(page_height_)}; }
  int32_t PageHeight() const { return page_height_; }
  void SetPageHeight(int32_t v) { page_height_ = v; }
  int32_t PageWidth() const { return page_width_; }
  void SetPageWidth(int32_t v) { page_width_ = v; }
  PSPDFResources& PageResources() const;
  PSPDFPageList& Parent() const { return parent_; }
  PSPDFFile& File() const;

  PSPDFWidgetAnnotation& AddWidgetAnnotation(std::unique_ptr<PSPDFCustomField> field);
  const std::vector<std::unique_ptr<PSPDFCustomAnnotation>>& Annotations() const {
    return annotations_;
  }

  std::string GetType() const override { return "/Page"; }
  void PopulateExportList(PSPDFObjectList& list) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  std::vector<std::unique_ptr<PSPDFCustomAnnotation>> annotations_;
  std::unique_ptr<PSPDFPageContent> content_;
  int32_t page_height_ = 792;
  int32_t page_width_ = 612;
  PSPDFPageList& parent_;
};

class PSPDFPageList final : public PSPDFObject {
 public:
  explicit PSPDFPageList(PSPDFCatalog& catalog) : catalog_(catalog) {}
  ~PSPDFPageList() override;

  PSPDFCatalog& Catalog() const { return catalog_; }
  PSPDFPage& AddPage();
  void Clear() { pages_.clear(); }
  PSPDFPage& GetPage(size_t index) const;
  int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }

  std::string GetType() const override { return "/Pages"; }
  void PopulateExportList(PSPDFObjectList& list) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  PSPDFCatalog& catalog_;
  std::vector<std::unique_ptr<PSPDFPage>> pages_;
};

class PSPDFCatalog final : public PSPDFObject {
 public:
  explicit PSPDFCatalog(PSPDFFile& parent);
  ~PSPDFCatalog() override;

  PSPDFAcroForm& AcroForm() const { return *acro_form_; }
  PSPDFPageList& PageList() const { return *page_list_; }
  PSPDFFile& Parent() const { return parent_; }
  PSPDFResources& Resources() const { return *resources_; }

  void Clear();
  // The signature options are enabled and hold a certificate.
  bool HasSignature() const;
  // Puts a signature field on page 1; throws when there is no page or the certificate cannot sign.
  void AddSignature();
  // Fills the placeholders of a pending signature into the finished file.
  void CompleteSignature(PSPDFWriter& writer);

  std::string GetType() const override { return "/Catalog"; }
  void PopulateExportList(PSPDFObjectList& list) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  std::unique_ptr<PSPDFAcroForm> acro_form_;
  std::unique_ptr<PSPDFPageList> page_list_;
  PSPDFFile& parent_;
  std::unique_ptr<PSPDFResources> resources_;
  PSPDFSignature* signature_ = nullptr;
};

class PSPDFDocumentInfo final : public PSPDFCustomObject {
 public:
  std::u16string author, creator, keywords, producer, subject, title;
  DateTime created;  // local time; not written when unset

  void WriteParams(PSPDFWriter& writer) override;
};

class PSPDFFile {
 public:
  PSPDFFile();
  virtual ~PSPDFFile();
  PSPDFFile(const PSPDFFile&) = delete;
  PSPDFFile& operator=(const PSPDFFile&) = delete;

  PSPDFCatalog& Catalog() const { return *catalog_; }
  PSPDFDocumentInfo& DocumentInfo() const { return *document_info_; }
  PSPDFFontList& FontList() const;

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
  const PSPDFSecurityOptions& SecurityOptions() const { return *security_options_; }
  void SetSecurityOptions(const PSPDFSecurityOptions& v) { security_options_->Assign(v); }
  const PSPDFSignatureOptions& SignatureOptions() const { return *signature_options_; }
  void SetSignatureOptions(const PSPDFSignatureOptions& v);

  // The system's ANSI code page: text strings in literal form and passwords use it; 1252 unless
  // set.
  int32_t CodePage() const;
  void SetCodePage(int32_t code_page);
  const CodePageEncoder& Encoder() const { return *encoder_; }
  void SetFontFactory(FontFactory factory);

  PSPDFPage& AddPage();
  PSPDFCustomFont* AddFont(const FontSpec& font);
  // Empties the page list, the font and image lists and the form's fields.
  void Reset();
  // Writes the whole file in memory, then replaces the target only when that succeeded.
  void SaveToFile(const std::filesystem::path& path);
  // `stream` must be empty at position 0; the signature step reads the file back from it.
  void SaveToStream(Stream& stream);

 protected:
  virtual std::unique_ptr<PSPDFEncryptCustomHelper> CreateEncryptHelper();
  virtual PSPDFObjectList CreateExportList();
  virtual std::unique_ptr<PSPDFWriter> CreateWriter(Stream& stream,
                                                    PSPDFEncryptCustomHelper& helper);
  virtual void EnumerateObjects(PSPDFObjectList& list);

 private:
  std::unique_ptr<PSPDFCatalog> catalog_;
  bool compress_streams_ = false;
  std::unique_ptr<PSPDFDocumentInfo> document_info_;
  bool embed_fonts_ = false;
  std::unique_ptr<CodePageEncoder> encoder_;
  int32_t jpeg_quality_ = 90;
  std::unique_ptr<PSPDFSecurityOptions> security_options_;
  std::unique_ptr<PSPDFSignatureOptions> signature_options_;
  bool use_cid_fonts_ = false;
  bool use_jpeg_compression_ = false;
};

}  // namespace qw::pdf
