// The user's choices for one PDF export, and the part of them that is kept between exports
// (section "PDFSettings": compression, fonts, JPEG and the allowed actions; never the passwords,
// the document texts or the signature).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "printing/pdf/encryption.h"
#include "printing/pdf/signature.h"

namespace qw {
class IniFile;
}  // namespace qw

namespace qw::pdf {

class File;

inline constexpr std::string_view kPDFSettingsSection = "PDFSettings";

// Which pages an export covers.
struct PageRangeInfo {
  enum class Kind : uint8_t { All, Current, Ranges, Selection };
  Kind kind = Kind::All;
  std::u16string ranges;  // "1-3, 5" when kind is Ranges
};

// Where options are kept between exports: nothing (the default), an INI file, or the user's
// registry file with a key path as the section.
struct OptionsStore {
  enum class Kind : uint8_t { None, IniFile, Registry };
  Kind kind = Kind::None;
  std::filesystem::path ini_file;
  std::string registry_path;
};

class ReportExportOptions {
 public:
  // Defaults, then the persisted part from the store.
  explicit ReportExportOptions(OptionsStore store = {});
  // Saves the persisted part into the store.
  ~ReportExportOptions();
  ReportExportOptions(const ReportExportOptions&) = delete;
  ReportExportOptions& operator=(const ReportExportOptions&) = delete;

  void Assign(const ReportExportOptions& source);
  // Hands the choices to the file before its pages are built: compression, fonts and JPEG, the
  // document information (Creator and Title with their defaults when unset), and copies of the
  // security and signature options. The producer and the creation date are the export's own.
  void AssignTo(pdf::File& file) const;

  const std::u16string& Author() const { return author_; }
  void SetAuthor(std::u16string v) { author_ = std::move(v); }
  bool CompressStreams() const { return compress_streams_; }
  void SetCompressStreams(bool v) { compress_streams_ = v; }
  // The stored value once assigned, else the signed-in user's name.
  std::u16string Creator() const;
  void SetCreator(const std::u16string& v);
  // Follows Title until assigned.
  std::u16string DefaultFileName() const;
  void SetDefaultFileName(const std::u16string& v);
  bool DefaultFileNameAssigned() const { return default_file_name_assigned_; }
  bool EmbedFonts() const { return embed_fonts_; }
  void SetEmbedFonts(bool v) { embed_fonts_ = v; }
  bool IsCreatorAssigned() const { return is_creator_assigned_; }
  bool IsTitleAssigned() const { return is_title_assigned_; }
  int32_t JPEGQuality() const { return jpeg_quality_; }
  void SetJPEGQuality(int32_t v) { jpeg_quality_ = v; }
  const std::u16string& Keywords() const { return keywords_; }
  void SetKeywords(std::u16string v) { keywords_ = std::move(v); }
  bool OpenDocumentAfterExport() const { return open_document_after_export_; }
  void SetOpenDocumentAfterExport(bool v) { open_document_after_export_ = v; }
  PageRangeInfo& GetPageRangeInfo() { return page_range_info_; }
  pdf::SecurityOptions& SecurityOptions() { return security_options_; }
  const pdf::SecurityOptions& SecurityOptions() const { return security_options_; }
  pdf::SignatureOptions& SignatureOptions() { return signature_options_; }
  const pdf::SignatureOptions& SignatureOptions() const { return signature_options_; }
  const std::u16string& Subject() const { return subject_; }
  void SetSubject(std::u16string v) { subject_ = std::move(v); }
  // The stored value once assigned, else "NewReport".
  std::u16string Title() const;
  void SetTitle(const std::u16string& v);
  bool UseCIDFonts() const { return use_cid_fonts_; }
  void SetUseCIDFonts(bool v) { use_cid_fonts_ = v; }
  bool UseJPEGCompression() const { return use_jpeg_compression_; }
  void SetUseJPEGCompression(bool v) { use_jpeg_compression_ = v; }

  void LoadFromIniFile(const IniFile& ini, std::string_view section);
  void SaveToIniFile(IniFile& ini, std::string_view section) const;
  void LoadFromIniFile(const std::filesystem::path& path);
  void SaveToIniFile(const std::filesystem::path& path) const;
  void LoadFromRegistry(std::string_view key_path);
  void SaveToRegistry(std::string_view key_path) const;

  static std::u16string DefaultCreator();
  static std::u16string DefaultTitle() { return u"NewReport"; }

 private:
  void LoadSettings();
  void SaveSettings() const;

  std::u16string author_;
  bool compress_streams_ = false;
  std::u16string creator_;
  mutable std::u16string default_file_name_;
  bool default_file_name_assigned_ = false;
  bool embed_fonts_ = true;
  bool is_creator_assigned_ = false;
  bool is_title_assigned_ = false;
  int32_t jpeg_quality_ = 90;
  std::u16string keywords_;
  bool open_document_after_export_ = false;
  PageRangeInfo page_range_info_;
  pdf::SecurityOptions security_options_;
  pdf::SignatureOptions signature_options_;
  std::u16string subject_;
  std::u16string title_;
  bool use_cid_fonts_ = true;
  bool use_jpeg_compression_ = true;
  OptionsStore store_;
};

}  // namespace qw::pdf
