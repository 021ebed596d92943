// Every caption the ribbon and the window's dialogs show, in each of the thirteen languages. The
// language's texts are copied with each of their values marked; a caption that shows no mark after
// the language was applied falls back to a text that is not the language's own (the designed
// Czech, or the engine's built-in English). Every such fallback is listed with its reason below.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/editing_control_factory.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "app/ribbon_layout.h"
#include "app/settings_dialog.h"
#include "app/window_dialogs.h"
#include "base/culture.h"
#include "base/messages.h"
#include "formats/startup/document_engine_startup.h"

namespace qw {
namespace {

const std::filesystem::path kData = std::filesystem::path(QW_SOURCE_DIR) / "data";
const QString kMarkOpen = QStringLiteral("\u27E6");
const QString kMarkClose = QStringLiteral("\u27E7");

// Captions that rightly show no text of the language, by where they stand ("*" ends a prefix).
struct AllowedFallback {
  std::string where;
  std::string reason;
};
const std::vector<AllowedFallback> kAllowedFallbacks = {
    {"fNastaveni rb*", "each language's button names its language in that language"},
    {"foaplikaci lblAppName", "the program's name"},
    {"item bVlozeniHotoveZnakySmajlici*", "the smileys the entries insert"},
};

bool Allowed(const std::string& where) {
  for (const AllowedFallback& allowed : kAllowedFallbacks) {
    const std::string& pattern = allowed.where;
    if (pattern.back() == '*' ? where.starts_with(pattern.substr(0, pattern.size() - 1))
                              : where == pattern)
      return true;
  }
  return false;
}

// A copy of the shipped texts in which every value of the section is marked.
void MarkSection(const std::filesystem::path& file, const std::string& section) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream out;
  std::string line;
  std::string current;
  const std::string open = kMarkOpen.toStdString();
  const std::string close = kMarkClose.toStdString();
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) current = line.substr(1, line.find(']') - 1);
    const size_t equals = line.find('=');
    if (current == section && equals != std::string::npos && !line.starts_with(';'))
      line = line.substr(0, equals + 1) + open + line.substr(equals + 1) + close;
    out << line << '\n';
  }
  in.close();
  std::ofstream(file, std::ios::binary) << out.str();
}

bool HasLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Every caption of the ribbon and of the window's three dialogs, by where it stands.
std::map<std::string, QString> Captions(MainWindow& window) {
  std::map<std::string, QString> captions;
  Ribbon& ribbon = window.RibbonBar();
  for (int i = 0; i < ribbon.TabCount(); ++i)
    captions["tab " + ribbon.TabName(i).toStdString()] = ribbon.TabCaption(i);
  for (const RibbonGroupRow& row : RibbonGroups()) {
    if (RibbonGroup* group = ribbon.Group(ToQString(row.name)))
      captions["group " + std::string(row.name)] = group->Caption();
  }
  // The entries of a sub-menu are named after it, so that one line can speak for them.
  std::map<std::string, std::string> parents;
  for (const RibbonItemRow& row : RibbonItems()) parents[std::string(row.name)] = row.parent;
  for (auto it = ribbon.Items().begin(); it != ribbon.Items().end(); ++it) {
    const std::string name = it.key().toStdString();
    const std::string parent = parents.contains(name) ? parents[name] : std::string();
    captions["item " + (parent.empty() ? name : parent + " " + name)] = it.value()->text();
  }
  for (const char* name : {"gDomuRychleStyly", "gNavrhTabulkyStyly", "gRozlozeniStrankyVelikost",
                           "gRozlozeniStrankyOkraje"}) {
    if (RibbonGallery* gallery = ribbon.Gallery(QString::fromLatin1(name)))
      captions["gallery " + std::string(name)] = gallery->text();
  }
  for (QDialog* dialog :
       std::vector<QDialog*>{&window.Settings(), &window.About(), &window.DateTimeChoice()}) {
    const std::string form = dialog->objectName().toStdString();
    captions[form] = dialog->windowTitle();
    for (auto* pages : dialog->findChildren<QTabWidget*>()) {
      for (int i = 0; i < pages->count(); ++i)
        captions[form + " " + pages->widget(i)->objectName().toStdString()] = pages->tabText(i);
    }
    for (auto* group : dialog->findChildren<QGroupBox*>())
      captions[form + " " + group->objectName().toStdString()] = group->title();
    for (auto* button : dialog->findChildren<QAbstractButton*>())
      captions[form + " " + button->objectName().toStdString()] = button->text();
    for (auto* label : dialog->findChildren<QLabel*>())
      captions[form + " " + label->objectName().toStdString()] = label->text();
  }
  return captions;
}

class CaptionLanguagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  CaptionLanguagesTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("qw_caption_languages_" + std::to_string(::getpid()))) {}
  ~CaptionLanguagesTest() override {
    UnregisterTranslation(u"localizer");
    std::filesystem::remove_all(folder_);
  }
  // The data folder with the language's texts marked.
  std::filesystem::path MarkedData(const LanguageRow& language) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::copy(kData / "Languages", folder_ / "Languages");
    std::filesystem::copy(kData / "ribbon-icons.ini", folder_ / "ribbon-icons.ini");
    MarkSection(folder_ / "Languages" / "translations.ini", std::string(language.code));
    MarkSection(folder_ / language.localizer_file, std::to_string(language.locale));
    return folder_;
  }
  std::filesystem::path folder_;
};

TEST_F(CaptionLanguagesTest, EveryCaptionShowsTheAppliedLanguagesTextOrIsExplained) {
  std::map<std::string, std::set<std::string>> fallbacks;  // where -> languages
  std::set<std::string> used_allowances;
  size_t walked = 0;
  for (const LanguageRow& language : Languages()) {
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.data_folder = MarkedData(language);
    MainWindow window(std::move(options));
    // The real control: the commands give the items their captions.
    window.InstallEditingControl(CreateEditingControlHost());
    window.ApplyLanguage(language);
    window.RunIdlePass();
    const std::map<std::string, QString> captions = Captions(window);
    walked = std::max(walked, captions.size());
    for (const auto& [where, text] : captions) {
      if (std::getenv("QW_DUMP_CAPTIONS") != nullptr)
        std::printf("%s %s: %s\n", language.code.data(), where.c_str(), text.toStdString().c_str());
      if (!HasLetter(text) || text.contains(kMarkOpen)) continue;
      if (Allowed(where)) {
        used_allowances.insert(where);
        continue;
      }
      fallbacks[where + " \"" + text.toStdString() + "\""].insert(std::string(language.code));
    }
    UnregisterTranslation(u"localizer");
  }
  std::printf("%zu captions walked in each of %zu languages\n", walked, Languages().size());
  for (const auto& [where, languages] : fallbacks) {
    std::string list;
    for (const std::string& code : languages) list += " " + code;
    ADD_FAILURE() << "falls back: " << where << " in" << list;
  }
  // Every allowance still stands for a caption.
  for (const AllowedFallback& allowed : kAllowedFallbacks) {
    const std::string prefix = allowed.where.back() == '*'
                                   ? allowed.where.substr(0, allowed.where.size() - 1)
                                   : allowed.where;
    EXPECT_TRUE(std::any_of(used_allowances.begin(), used_allowances.end(),
                            [&](const std::string& where) { return where.starts_with(prefix); }))
        << "no caption needs the allowance " << allowed.where;
  }
}

}  // namespace
}  // namespace qw
