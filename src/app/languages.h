// The user-interface languages: the thirteen languages with their localizer files and locales,
// the window's message texts, and applying a language. Applying one sets the window's keyed
// captions and the message texts from the section of that language in
// "Languages/translations.ini" of the program's data folder, then loads the localizer file of the
// language (the engine's and the commands' texts, one section per locale) for its locale. A
// missing file, section or key is no error: captions keep their current text and message texts
// fall back to their defaults.
#pragma once

#include "base/data_folder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qw {

struct LanguageRow {
  std::string_view code;
  std::string_view radio_button;
  std::u16string_view caption;  // in its own language
  std::string_view method;
  std::string_view localizer_file;  // relative to the data folder
  int32_t locale;
};

// In the order the show handler and the settings dialog test the codes.
std::span<const LanguageRow> Languages();
const LanguageRow* FindLanguage(std::string_view code);

enum class MessageId : uint8_t {
  SaveChanges,
  DokumentNeulozen,
  NovaVerzeBylaNalezena,
  PrejeteSiStahnout,
  PouzivateNejnovejsiVerzi,
  ZadejteNazevSouboru,
  MsgChangelogNotFound,
  MsgUpdateCheckFailed,
  MsgOutlookOpenFailed,
  MsgUnsupportedFormat,
  MsgLoadFailed,
  MsgDictionaryAdded,
  UpdateCurrentVersionLabel,
  UpdateLatestVersionLabel,
  UpdateLocalVersionNewer,
  UpdateBrowserFailed,
  // Whether the usage report may be sent: asked once, before anything is sent.
  MsgUsageReportQuestion,
  // What an opened document held that the program does not keep.
  MsgCommentsNotKept,
  MsgTrackedChangesNotKept,
  // What a damaged document held that could not be read.
  MsgDamagedDrawingsDropped,
  MsgDamagedParagraphFormatting,
};
inline constexpr size_t kMessageCount = 21;

std::string_view MessageKey(MessageId id);
std::u16string_view MessageDefault(MessageId id);

// The window's message texts: the defaults until a language replaces them.
class MessageTexts {
 public:
  MessageTexts();
  const std::u16string& Text(MessageId id) const { return texts_[static_cast<size_t>(id)]; }
  void SetText(MessageId id, std::u16string text) {
    texts_[static_cast<size_t>(id)] = std::move(text);
  }

 private:
  std::array<std::u16string, kMessageCount> texts_;
};

// Keys of the translation file that name components, by where the component lives.
std::span<const std::string_view> MainWindowCaptionKeys();
std::span<const std::string_view> AboutBoxCaptionKeys();
std::span<const std::string_view> SettingsDialogCaptionKeys();

// What a language sets: the windows' captions by key. Each window answers the keys it has.
class ICaptionTarget {
 public:
  virtual ~ICaptionTarget() = default;
  virtual void SetCaption(std::string_view key, std::u16string_view caption) = 0;
  // The about box and the settings dialog once they exist.
  virtual bool AboutBoxExists() const = 0;
  virtual bool SettingsDialogExists() const = 0;
};

// Applies the section `code` of the translation file to the captions and the message texts.
void LoadTranslations(std::string_view code, const std::filesystem::path& translations_file,
                      ICaptionTarget& target, MessageTexts& messages);

// What the localizer was last given.
struct LocalizerState {
  std::filesystem::path file;
  int32_t locale = 0;
  bool active = false;
  size_t texts_loaded = 0;
};

// Loads the localizer file for the locale as the engine's current translation.
LocalizerState ActivateLocalizer(const std::filesystem::path& file, int32_t locale);

// Both steps of applying a language, from the program's data folder.
LocalizerState ApplyLanguage(const LanguageRow& language, const std::filesystem::path& data_folder,
                             ICaptionTarget& target, MessageTexts& messages);

}  // namespace qw
