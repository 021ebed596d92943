#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "base/culture.h"
#include "commands/core/command_captions.h"
#include "platform/ini/ini_file.h"

namespace qw {
namespace {

const std::filesystem::path kData = std::filesystem::path(QW_SOURCE_DIR) / "data";

class RecordingCaptions final : public ICaptionTarget {
 public:
  void SetCaption(std::string_view key, std::u16string_view caption) override {
    captions[std::string(key)] = std::u16string(caption);
  }
  bool AboutBoxExists() const override { return about; }
  bool SettingsDialogExists() const override { return settings; }
  std::map<std::string, std::u16string> captions;
  bool about = true;
  bool settings = true;
};

class LanguagesTest : public ::testing::Test {
 protected:
  LanguagesTest()
      : file(std::filesystem::temp_directory_path() /
             ("qw_translations_" + std::to_string(::getpid()) + ".ini")) {}
  ~LanguagesTest() override { std::filesystem::remove(file); }
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::filesystem::path file;
  RecordingCaptions target;
  MessageTexts messages;
};

TEST_F(LanguagesTest, MissingKeysKeepCaptionsAndRestoreMessageDefaults) {
  Write("[de]\nZalozkaDomu=Start\nSaveChanges=Speichern?\n[fr]\nZalozkaSoubor=Fichier\n");
  LoadTranslations("de", file, target, messages);
  EXPECT_EQ(target.captions["ZalozkaDomu"], u"Start");
  EXPECT_EQ(messages.Text(MessageId::SaveChanges), u"Speichern?");
  LoadTranslations("fr", file, target, messages);
  // Not in "fr": the German caption stays, the message falls back to its default.
  EXPECT_EQ(target.captions["ZalozkaDomu"], u"Start");
  EXPECT_EQ(target.captions["ZalozkaSoubor"], u"Fichier");
  EXPECT_EQ(messages.Text(MessageId::SaveChanges), u"Chcete uložit změny v souboru?");
}

TEST_F(LanguagesTest, MissingFilesSectionsAndBadBytesAreNoError) {
  LoadTranslations("de", file, target, messages);
  EXPECT_TRUE(target.captions.empty());
  Write("[cs]\nZalozkaDomu=Dom\xC5\n");
  LoadTranslations("xx", file, target, messages);
  EXPECT_TRUE(target.captions.empty());
  LoadTranslations("cs", file, target, messages);
  EXPECT_EQ(target.captions["ZalozkaDomu"], u"Dom\uFFFD");
  // A file above 1 MiB reads as empty.
  Write("[cs]\nZalozkaDomu=Velky\n" + std::string(1024 * 1024, ';'));
  target.captions.clear();
  LoadTranslations("cs", file, target, messages);
  EXPECT_TRUE(target.captions.empty());
}

TEST_F(LanguagesTest, AboutBoxAndSettingsDialogKeysOnlyWhenTheyExist) {
  Write("[en]\nlAutor=Author:\ntbPravopis=Spelling\n");
  target.about = false;
  LoadTranslations("en", file, target, messages);
  EXPECT_TRUE(target.captions.empty());
  target.about = true;
  target.settings = false;
  LoadTranslations("en", file, target, messages);
  EXPECT_EQ(target.captions.size(), 1U);
  target.settings = true;
  LoadTranslations("en", file, target, messages);
  EXPECT_EQ(target.captions["tbPravopis"], u"Spelling");
}

TEST(ShippedLanguagesTest, EverySectionHoldsEveryKey) {
  IniFile ini(kData / "Languages" / "translations.ini");
  std::set<std::string> expected;
  for (auto keys : {MainWindowCaptionKeys(), AboutBoxCaptionKeys(), SettingsDialogCaptionKeys()}) {
    for (std::string_view key : keys) expected.insert(std::string(key));
  }
  for (size_t i = 0; i < kMessageCount; ++i) {
    expected.insert(std::string(MessageKey(static_cast<MessageId>(i))));
  }
  EXPECT_EQ(expected.size(), 122U);
  EXPECT_EQ(Languages().size(), 13U);
  for (const LanguageRow& language : Languages()) {
    std::set<std::string> keys;
    for (const auto& [key, value] : ini.SectionValues(language.code)) {
      keys.insert(key);
      EXPECT_FALSE(value.empty()) << language.code << " " << key;
    }
    EXPECT_EQ(keys, expected) << language.code;
    EXPECT_TRUE(std::filesystem::exists(kData / language.localizer_file)) << language.code;
  }
}

TEST(ShippedLanguagesTest, LocalizerCoverageOfTheRibbonsCommandTexts) {
  // The English section names every command text the ribbon shows.
  IniFile czech(kData / "Languages" / "czech.ini");
  const auto all = czech.SectionValues("1033");
  ASSERT_FALSE(all.empty());
  for (const LanguageRow& language : Languages()) {
    IniFile file(kData / language.localizer_file);
    size_t covered = 0;
    for (const auto& [name, text] : all) {
      if (file.ValueExists(std::to_string(language.locale), name)) ++covered;
    }
    std::printf("localizer %s %s locale %d: %zu of %zu texts\n", language.code.data(),
                language.localizer_file.data(), language.locale, covered, all.size());
    if (language.code == "en" || language.code == "cs") {
      EXPECT_EQ(covered, all.size());
    }
  }
}

class WindowLanguagesTest : public ::testing::Test {
 protected:
  WindowLanguagesTest() {
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.data_folder = kData;
    window = std::make_unique<MainWindow>(std::move(options));
  }
  ~WindowLanguagesTest() override { UnregisterTranslation(u"localizer"); }
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowLanguagesTest, ApplyingALanguageSetsCaptionsAndTheLocalizer) {
  struct Case {
    std::string code;
    std::string file;
    int32_t locale;
    QString home;
  };
  for (const Case& c : {Case{"de", "Languages/deutch.ini", 1031, QStringLiteral("Start")},
                        Case{"en", "Languages/czech.ini", 1033, QStringLiteral("Home")},
                        Case{"pt", "Languages/portuguese.ini", 1046,
                             QStringLiteral("Página Inicial")}}) {
    window->ApplyLanguage(*FindLanguage(c.code));
    EXPECT_EQ(window->Localizer().file, kData / c.file) << c.code;
    EXPECT_EQ(window->Localizer().locale, c.locale) << c.code;
    EXPECT_TRUE(window->Localizer().active);
    Ribbon& ribbon = window->RibbonBar();
    EXPECT_EQ(ribbon.TabCaption(1), c.home) << c.code;
    // Every keyed caption of the window comes from the section.
    IniFile ini(kData / "Languages" / "translations.ini");
    for (std::string_view key : MainWindowCaptionKeys()) {
      const QString expected = QString::fromStdString(ini.ReadString(c.code, key, ""));
      const QString name = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
      if (RibbonGroup* group = ribbon.Group(name)) {
        EXPECT_EQ(group->Caption(), expected) << key;
      } else if (QAction* item = ribbon.Item(name)) {
        EXPECT_EQ(item->text(), expected) << key;
      }
    }
  }
  // Applying again gives the same texts: nothing accumulates.
  window->ApplyLanguage(*FindLanguage("de"));
  const std::u16string bold = Str(CommandStringId::RichEditCommandToggleFontBoldMenuCaption);
  const QString home = window->RibbonBar().TabCaption(1);
  window->ApplyLanguage(*FindLanguage("de"));
  EXPECT_EQ(Str(CommandStringId::RichEditCommandToggleFontBoldMenuCaption), bold);
  EXPECT_EQ(bold, u"Fett");
  EXPECT_EQ(window->RibbonBar().TabCaption(1), home);
}

}  // namespace
}  // namespace qw
