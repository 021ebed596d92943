/*
 * Holds the choices for a PDF export, carries them into a pdf::File and keeps part of them between
 * exports. Construction reads the store and destruction writes it back, both ending in the
 * LoadFromIniFile and SaveToIniFile overloads that take an IniFile and a section; the path and
 * registry variants only pick the file and section for them. Creator, title and default file name
 * each pair a string with an assigned flag, and while the flag is down the getter derives the
 * value. The load and the save spell the key names separately, so they must change together.
 */
#include "printing/pdf/export_options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/utf.h"
#include "platform/ini/ini_file.h"
#include "printing/pdf/document.h"

namespace qw::pdf {

namespace {

// Ties a settings key to the permission it switches. The load and the save walk the same table, so
// an entry added there is both read and written.
struct ActionKey {
  std::string_view key;
  DocumentAction action;
};

// The order in which the keys are saved.
constexpr ActionKey kActionKeys[] = {
    {"AllowComments", DocumentAction::Comment},
    {"AllowContentCopy", DocumentAction::ContentCopy},
    {"AllowContentEdit", DocumentAction::ContentEdit},
    {"AllowDocumentAssemble", DocumentAction::DocumentAssemble},
    {"AllowPrint", DocumentAction::Print},
    {"AllowPrintHiResolution", DocumentAction::PrintHighResolution},
};

}  // namespace

// The load runs after the in-class defaults are in place, so a store without the section leaves
// them standing. If the load throws, the destructor does not run and nothing is written back.
ReportExportOptions::ReportExportOptions(OptionsStore store) : store_(std::move(store)) {
  LoadSettings();
}

ReportExportOptions::~ReportExportOptions() {
  // Keeping the settings is a convenience: a store that cannot be written must not take the
  // program down while the options are released.
  try {
    SaveSettings();
  } catch (...) {
  }
}

// The password database is asked first; the USER variable serves only when that has no name, and
// with neither the result is empty. A later getpwuid call may overwrite the entry it returned, so
// the name is converted into a separate string at once.
std::u16string ReportExportOptions::DefaultCreator() {
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr) {
    return Utf8ToUtf16(pw->pw_name);
  }
  if (const char* user = std::getenv("USER"); user != nullptr) return Utf8ToUtf16(user);
  return {};
}

// The store itself is not copied: the target goes on saving to its own store, now with the copied
// values.
void ReportExportOptions::Assign(const ReportExportOptions& source) {
  author_ = source.author_;
  compress_streams_ = source.compress_streams_;
  SetCreator(source.Creator());
  embed_fonts_ = source.embed_fonts_;
  jpeg_quality_ = source.jpeg_quality_;
  keywords_ = source.keywords_;
  open_document_after_export_ = source.open_document_after_export_;
  security_options_.Assign(source.security_options_);
  signature_options_.Assign(source.signature_options_);
  page_range_info_ = source.page_range_info_;
  subject_ = source.subject_;
  SetTitle(source.Title());
  use_cid_fonts_ = source.use_cid_fonts_;
  use_jpeg_compression_ = source.use_jpeg_compression_;
  SetDefaultFileName(source.DefaultFileName());
  // The three flags come after the setters, because a setter raises its flag whenever the value
  // differs. Without these lines a source that still follows the default title would leave the
  // target with that title marked as assigned.
  default_file_name_assigned_ = source.default_file_name_assigned_;
  is_creator_assigned_ = source.is_creator_assigned_;
  is_title_assigned_ = source.is_title_assigned_;
}

void ReportExportOptions::AssignTo(pdf::File& file) const {
  file.SetEmbedFonts(embed_fonts_);
  file.SetUseCIDFonts(use_cid_fonts_);
  file.SetJPEGQuality(jpeg_quality_);
  file.SetCompressStreams(compress_streams_);
  file.SetUseJPEGCompression(use_jpeg_compression_);
  pdf::DocumentInfo& info = file.DocumentInfo();
  info.author = author_;
  info.creator = Creator();
  info.keywords = keywords_;
  info.subject = subject_;
  info.title = Title();
  file.SetSecurityOptions(security_options_);
  file.SetSignatureOptions(signature_options_);
}

std::u16string ReportExportOptions::Creator() const {
  // The flag decides, not an empty string, so a creator set to empty on purpose stays empty.
  return is_creator_assigned_ ? creator_ : DefaultCreator();
}

void ReportExportOptions::SetCreator(const std::u16string& v) {
  if (v == Creator()) return;
  creator_ = v;
  is_creator_assigned_ = true;
}

std::u16string ReportExportOptions::Title() const {
  return is_title_assigned_ ? title_ : DefaultTitle();
}

void ReportExportOptions::SetTitle(const std::u16string& v) {
  // Setting "NewReport" while no title is assigned changes nothing, and IsTitleAssigned() stays
  // false.
  if (v == Title()) return;
  title_ = v;
  is_title_assigned_ = true;
}

std::u16string ReportExportOptions::DefaultFileName() const {
  // Until a name is assigned, each call refreshes the stored string from the title, which is why
  // the member is mutable.
  if (!default_file_name_assigned_) default_file_name_ = Title();
  return default_file_name_;
}

void ReportExportOptions::SetDefaultFileName(const std::u16string& v) {
  if (v == default_file_name_) return;
  default_file_name_ = v;
  default_file_name_assigned_ = true;
}

void ReportExportOptions::LoadFromIniFile(const IniFile& ini, std::string_view section) {
  // A missing section keeps the current values, whereas a key missing from a present section takes
  // the fallback given below, not the current value.
  if (!ini.SectionExists(section)) return;
  embed_fonts_ = ini.ReadBool(section, "EmbedFonts", true);
  use_cid_fonts_ = ini.ReadBool(section, "UseCIDFonts", true);
  jpeg_quality_ = ini.ReadInteger(section, "JPEGQuality", 90);
  compress_streams_ = ini.ReadBool(section, "CompressStreams", false);
  use_jpeg_compression_ = ini.ReadBool(section, "UseJPEGCompression", true);
  open_document_after_export_ = ini.ReadBool(section, "OpenDocumentAfterExport", false);
  DocumentActions allowed;
  for (const ActionKey& a : kActionKeys) {
    if (ini.ReadBool(section, a.key, true)) allowed.Include(a.action);
  }
  security_options_.SetAllowActions(allowed);
  // Zero selects 40 bits and every other number 128. The save writes only 0 or 1, so a stored 7
  // comes back as 1.
  security_options_.SetKeyLength(ini.ReadInteger(section, "KeyLength", 1) == 0
                                     ? EncryptKeyLength::Bits40
                                     : EncryptKeyLength::Bits128);
}

void ReportExportOptions::SaveToIniFile(IniFile& ini, std::string_view section) const {
  ini.WriteBool(section, "CompressStreams", compress_streams_);
  ini.WriteBool(section, "EmbedFonts", embed_fonts_);
  ini.WriteBool(section, "UseCIDFonts", use_cid_fonts_);
  ini.WriteBool(section, "OpenDocumentAfterExport", open_document_after_export_);
  ini.WriteBool(section, "UseJPEGCompression", use_jpeg_compression_);
  ini.WriteInteger(section, "JPEGQuality", jpeg_quality_);
  ini.WriteInteger(section, "KeyLength",
                   security_options_.KeyLength() == EncryptKeyLength::Bits40 ? 0 : 1);
  for (const ActionKey& a : kActionKeys) {
    ini.WriteBool(section, a.key, security_options_.AllowActions().Contains(a.action));
  }
}

void ReportExportOptions::LoadFromIniFile(const std::filesystem::path& path) {
  LoadFromIniFile(IniFile(path), kPDFSettingsSection);
}

void ReportExportOptions::SaveToIniFile(const std::filesystem::path& path) const {
  IniFile ini(path);
  SaveToIniFile(ini, kPDFSettingsSection);
  ini.Save();
}

void ReportExportOptions::LoadFromRegistry(std::string_view key_path) {
  LoadFromIniFile(IniFile(UserRegistryIniPath()), key_path);
}

void ReportExportOptions::SaveToRegistry(std::string_view key_path) const {
  // Without a key path there is no section name to write under, so the file is not even opened.
  if (key_path.empty()) return;
  IniFile ini(UserRegistryIniPath());
  SaveToIniFile(ini, key_path);
  ini.Save();
}

void ReportExportOptions::LoadSettings() {
  switch (store_.kind) {
    case OptionsStore::Kind::None:
      return;
    case OptionsStore::Kind::IniFile:
      LoadFromIniFile(store_.ini_file);
      return;
    case OptionsStore::Kind::Registry:
      // A registry_path of "App" gives the section "App\PDFSettings". SaveSettings() has to build
      // the same string, or the saved values would not be found again.
      LoadFromIniFile(IniFile(UserRegistryIniPath()),
                      store_.registry_path + "\\" + std::string(kPDFSettingsSection));
      return;
  }
}

void ReportExportOptions::SaveSettings() const {
  switch (store_.kind) {
    case OptionsStore::Kind::None:
      return;
    case OptionsStore::Kind::IniFile:
      SaveToIniFile(store_.ini_file);
      return;
    case OptionsStore::Kind::Registry:
      SaveToRegistry(store_.registry_path + "\\" + std::string(kPDFSettingsSection));
      return;
  }
}

}  // namespace qw::pdf
