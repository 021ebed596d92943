/*
 * Checks how translations are read from ini files and how they reach the window. The first tests
 * write small files and load them into a recorder in place of the window, which shows exactly
 * which captions were set. The next ones read the shipped files and compare their keys with the
 * lists the program asks for. The last applies shipped languages to a real window and compares its
 * captions with the file. Command texts are kept outside the window, so that fixture removes them
 * when it is done.
 */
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

// Keeps the last caption set for each key. The two flags stand in for the presence of the about
// box and the settings dialog, which decides whether their keys are set at all.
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

// The file doesn't exist until a test calls Write, which the missing-file case relies on. Removing
// a file that was never written is no error.
class LanguagesTest : public ::testing::Test {
 protected:
  LanguagesTest()
      : file_(std::filesystem::temp_directory_path() /
              ("qw_translations_" + std::to_string(::getpid()) + ".ini")) {}
  ~LanguagesTest() override { std::filesystem::remove(file_); }
  // Opening truncates, so each call replaces the whole content. The temporary stream closes at the
  // end of the statement, so the text is on disk before the next load. Binary mode keeps the bytes
  // as given.
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::filesystem::path file_;
  RecordingCaptions target_;
  MessageTexts messages_;
};

TEST_F(LanguagesTest, MissingKeysKeepCaptionsAndRestoreMessageDefaults) {
  Write("[de]\nZalozkaDomu=Start\nSaveChanges=Speichern?\n[fr]\nZalozkaSoubor=Fichier\n");
  LoadTranslations("de", file_, target_, messages_);
  EXPECT_EQ(target_.captions["ZalozkaDomu"], u"Start");
  EXPECT_EQ(messages_.Text(MessageId::SaveChanges), u"Speichern?");
  LoadTranslations("fr", file_, target_, messages_);
  // Not in "fr": the German caption stays, the message falls back to its default.
  EXPECT_EQ(target_.captions["ZalozkaDomu"], u"Start");
  EXPECT_EQ(target_.captions["ZalozkaSoubor"], u"Fichier");
  EXPECT_EQ(messages_.Text(MessageId::SaveChanges), u"Chcete uložit změny v souboru?");
}

TEST_F(LanguagesTest, MissingFilesSectionsAndBadBytesAreNoError) {
  // Nothing has been written yet, so this load meets a missing file.
  LoadTranslations("de", file_, target_, messages_);
  EXPECT_TRUE(target_.captions.empty());
  // The byte C5 opens a two-byte UTF-8 sequence, but a line end follows it, so it decodes to the
  // replacement character and the rest of the value survives.
  Write("[cs]\nZalozkaDomu=Dom\xC5\n");
  LoadTranslations("xx", file_, target_, messages_);
  EXPECT_TRUE(target_.captions.empty());
  LoadTranslations("cs", file_, target_, messages_);
  EXPECT_EQ(target_.captions["ZalozkaDomu"], u"Dom\uFFFD");
  // A file above 1 MiB reads as empty.
  Write("[cs]\nZalozkaDomu=Velky\n" + std::string(1024 * 1024, ';'));
  // The caption from the load before has to go, or the check for emptiness would see it. The
  // oversized file starts with a valid section and key, so only its length can keep them from
  // being read.
  target_.captions.clear();
  LoadTranslations("cs", file_, target_, messages_);
  EXPECT_TRUE(target_.captions.empty());
}

TEST_F(LanguagesTest, AboutBoxAndSettingsDialogKeysOnlyWhenTheyExist) {
  Write("[en]\nlAutor=Author:\ntbPravopis=Spelling\n");
  target_.about = false;
  LoadTranslations("en", file_, target_, messages_);
  EXPECT_TRUE(target_.captions.empty());
  target_.about = true;
  target_.settings = false;
  LoadTranslations("en", file_, target_, messages_);
  // The captions aren't cleared between the steps: the first load set none, and this one set only
  // lAutor because the settings dialog is still absent.
  EXPECT_EQ(target_.captions.size(), 1U);
  target_.settings = true;
  LoadTranslations("en", file_, target_, messages_);
  EXPECT_EQ(target_.captions["tbPravopis"], u"Spelling");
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
  // The set holds distinct keys, so a key present in two of the lists counts once. A new key
  // changes this number and needs a text in every language's section.
  EXPECT_EQ(expected.size(), 138U);
  EXPECT_EQ(Languages().size(), 13U);
  for (const LanguageRow& language : Languages()) {
    std::set<std::string> keys;
    for (const auto& [key, value] : ini.SectionValues(language.code)) {
      keys.insert(key);
      EXPECT_FALSE(value.empty()) << language.code << " " << key;
    }
    // Comparing whole sets finds both a missing key and one that the program doesn't know.
    EXPECT_EQ(keys, expected) << language.code;
    EXPECT_TRUE(std::filesystem::exists(kData / language.localizer_file)) << language.code;
  }
}

TEST(ShippedLanguagesTest, LocalizerCoverageOfTheRibbonsCommandTexts) {
  // The English section names every command text the ribbon shows.
  IniFile czech(kData / "Languages" / "czech.ini");
  // Sections are named by locale number, 1033 being English, and this file holds the English texts
  // next to the Czech ones.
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
    // Only English and Czech must be complete; for the others the coverage is just printed, and
    // gaps don't fail the test.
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
    window_ = std::make_unique<MainWindow>(std::move(options));
  }
  // The registered texts are shared by the whole process, so without this they would carry over
  // into tests that run later.
  ~WindowLanguagesTest() override { UnregisterTranslation(u"localizer"); }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowLanguagesTest, ApplyingALanguageSetsCaptionsAndTheLocalizer) {
  struct Case {
    std::string code;
    std::string file;
    int32_t locale;
    QString home;
  };
  for (const Case& c :
       {Case{"de", "Languages/deutch.ini", 1031, QStringLiteral("Start")},
        Case{"en", "Languages/czech.ini", 1033, QStringLiteral("Home")},
        Case{"pt", "Languages/portuguese.ini", 1046, QStringLiteral("Página Inicial")}}) {
    // The result is dereferenced unchecked, so each code in the rows must be one that FindLanguage
    // knows.
    window_->ApplyLanguage(*FindLanguage(c.code));
    EXPECT_EQ(window_->Localizer().file, kData / c.file) << c.code;
    EXPECT_EQ(window_->Localizer().locale, c.locale) << c.code;
    EXPECT_TRUE(window_->Localizer().active);
    Ribbon& ribbon = window_->RibbonBar();
    EXPECT_EQ(ribbon.TabCaption(1), c.home) << c.code;
    // Every keyed caption of the window comes from the section.
    IniFile ini(kData / "Languages" / "translations.ini");
    for (std::string_view key : MainWindowCaptionKeys()) {
      const QString expected = QString::fromStdString(ini.ReadString(c.code, key, ""));
      const QString name = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
      // A key is tried as a group first and then as an item. One that is neither is passed over
      // here, which is why the home tab's caption has its own check above.
      if (RibbonGroup* group = ribbon.Group(name)) {
        EXPECT_EQ(group->Caption(), expected) << key;
      } else if (QAction* item = ribbon.Item(name)) {
        EXPECT_EQ(item->text(), expected) << key;
      }
    }
  }
  // Applying again gives the same texts: nothing accumulates.
  window_->ApplyLanguage(*FindLanguage("de"));
  // The loop ended with Portuguese, so the texts are read after German has been applied once and
  // compared after the second time.
  const std::u16string bold = Str(CommandStringId::RichEditCommandToggleFontBoldMenuCaption);
  const QString home = window_->RibbonBar().TabCaption(1);
  window_->ApplyLanguage(*FindLanguage("de"));
  EXPECT_EQ(Str(CommandStringId::RichEditCommandToggleFontBoldMenuCaption), bold);
  EXPECT_EQ(bold, u"Fett");
  EXPECT_EQ(window_->RibbonBar().TabCaption(1), home);
  // The printing actions' own texts follow the language at the next idle turn.
  window_->ApplyLanguage(*FindLanguage("cs"));
  window_->RunIdlePass();
  EXPECT_EQ(window_->Actions().Find("RichEditControlShowPrintForm")->Caption(), u"&Tisk");
}

}  // namespace
}  // namespace qw
