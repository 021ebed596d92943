// Reads any bytes as the program's settings file, as its translation file and as a localizer
// file: every key the window reads, every language applied.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/languages.h"
#include "app/settings_file.h"
#include "base/messages.h"

namespace {

// Stands in for the window: it sums the caption lengths and keeps no text, and it reports both
// dialogs as existing, so a caller that asks is never told to leave them out.
class NoCaptions final : public qw::ICaptionTarget {
 public:
  void SetCaption(std::string_view, std::u16string_view caption) override {
    total += caption.size();
  }
  bool AboutBoxExists() const override { return true; }
  bool SettingsDialogExists() const override { return true; }
  size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps fuzzers running side by side off each other's file; within one process,
  // each input reuses the same path.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("qw_fuzz_settings_" + std::to_string(::getpid()) + ".ini");
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before anything below reads the path.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const qw::SettingsFile settings(file);
  for (const char* key : {"Width", "Height", "Top", "Left", "WindowState"}) {
    (void)settings.ReadInteger("Window", key, 0);
  }
  (void)settings.ReadString("Settings", "Units", "cm");
  (void)settings.ReadBool("Settings", "VlastniSlovnik", false);
  NoCaptions captions;
  qw::MessageTexts messages;
  for (const qw::LanguageRow& language : qw::Languages()) {
    qw::LoadTranslations(language.code, file, captions, messages);
    (void)qw::ActivateLocalizer(file, language.locale);
  }
  qw::UnregisterTranslation(u"localizer");
  std::filesystem::remove(file);
  return 0;
}
