/*
 * Builds a three-page Qt dialog in its constructor and moves its state between the widgets and a
 * SettingsDialogStore. Fill puts saved values in, FormShow picks the unit from the control, and
 * ReadInto copies the result out. Two rules share the Add button: the check box switches the whole
 * group in custom_controls_, while KontrolaVyplneni sets Add alone from the paths and the
 * language, so whichever runs last decides. Loading a dictionary is left to the on_add callback,
 * and browse can stand in for the file dialog. The widgets' object names double as the keys by
 * which SetCaption finds them.
 */
#include "app/settings_dialog.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/ribbon.h"

namespace qw {
namespace {

// The Language page's order (not the order the show handler tests the codes in).
constexpr std::array<std::string_view, 13> kRadioOrder = {"en", "cs", "de", "fr", "es", "it", "pl",
                                                          "sk", "ru", "hu", "ro", "pt", "tr"};

// The position is the unit index that UnitIndex returns and FormShow sets, so the order must stay
// centimetres, millimetres, inches.
constexpr std::array<const char16_t*, 3> kUnitCaptions = {u"Centimetry", u"Milimetry", u"Palce"};

// Strips plain spaces only; tabs and other white space stay and count as content for
// KontrolaVyplneni.
QString Trimmed(const QString& text) {
  QString result = text;
  while (result.startsWith(QLatin1Char(' '))) result.remove(0, 1);
  while (result.endsWith(QLatin1Char(' '))) result.chop(1);
  return result;
}

}  // namespace

// The list is built at the first call and kept for the rest of the run, so the reference stays
// valid and indexes into it can be held.
const std::vector<DictionaryLanguage>& DictionaryLanguages() {
  static const std::vector<DictionaryLanguage> kList = [] {
    std::vector<DictionaryLanguage> list;
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
      const char* id = uloc_getAvailable(i);
      const uint32_t lcid = uloc_getLCID(id);
      // ICU gives 0 for a locale without a Windows identifier; such a locale is left out.
      if (lcid == 0) continue;
      UErrorCode status = U_ZERO_ERROR;
      std::array<UChar, 256> name{};
      // Names are asked for in English whatever the interface language, so a name saved in one run
      // is found again after the language changes.
      const int32_t length =
          uloc_getDisplayName(id, "en", name.data(), static_cast<int32_t>(name.size()), &status);
      // A name longer than the buffer comes back as an overflow failure and is dropped here. One
      // of exactly 256 units is only a warning, because no room is left for the terminator, and is
      // cut to 255 below.
      if (U_FAILURE(status) || length <= 0) continue;
      list.push_back({std::u16string(reinterpret_cast<const char16_t*>(name.data()),
                                     static_cast<size_t>(std::min<int32_t>(length, 255))),
                      id, lcid});
    }
    return list;
  }();
  return kList;
}

// Looks for an exact match of the default locale's name over the whole list before trying en_US.
// With neither present the first entry is taken, so -1 arises only for an empty list.
int32_t DefaultDictionaryLanguage() {
  const std::vector<DictionaryLanguage>& list = DictionaryLanguages();
  const std::string wanted = icu::Locale::getDefault().getName();
  for (const std::string& id : {wanted, std::string("en_US")}) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].locale == id) return static_cast<int32_t>(i);
    }
  }
  return list.empty() ? -1 : 0;
}

// Compares the whole display name, case included; the first entry wins if two share a name.
std::optional<uint32_t> DictionaryLanguageLcid(const std::u16string& name) {
  for (const DictionaryLanguage& language : DictionaryLanguages()) {
    if (language.name == name) return language.lcid;
  }
  return std::nullopt;
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fNastaveni"));
  setWindowTitle(QStringLiteral("Nastavení"));
  // Wide enough for the three page captions side by side.
  setMinimumWidth(420);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("pcNastaveni"));
  layout->addWidget(pages);

  auto* language_page = new QWidget(pages);
  language_page->setObjectName(QStringLiteral("tsJazyk"));
  auto* language_layout = new QVBoxLayout(language_page);
  for (std::string_view code : kRadioOrder) {
    // The row is used without a null check, so each code in kRadioOrder needs an entry in the
    // language table.
    const LanguageRow* row = FindLanguage(code);
    auto* button = new QRadioButton(ToQString(row->caption), language_page);
    button->setObjectName(ToQString(row->radio_button));
    language_layout->addWidget(button);
    languages_.emplace_back(std::string(code), button);
  }
  // Starts with "en" checked. Radio buttons with one parent exclude each other, so checking
  // another later clears this one and LanguageCode finds a single button.
  languages_.front().second->setChecked(true);
  language_layout->addStretch(1);

  auto* units_page = new QWidget(pages);
  units_page->setObjectName(QStringLiteral("tbMerneJednotky"));
  auto* units_layout = new QVBoxLayout(units_page);
  auto* units_group = new QGroupBox(QStringLiteral("Měrné jednotky"), units_page);
  units_group->setObjectName(QStringLiteral("rgMerneJednotky"));
  auto* group_layout = new QVBoxLayout(units_group);
  // No unit is checked here, so UnitIndex gives -1 until FormShow or the user picks one. The group
  // box is the buttons' parent, which keeps them exclusive among themselves.
  for (size_t i = 0; i < kUnitCaptions.size(); ++i) {
    auto* button = new QRadioButton(ToQString(std::u16string_view(kUnitCaptions[i])), units_group);
    button->setObjectName(QStringLiteral("RadioGroupJednotkyItem%1").arg(i));
    group_layout->addWidget(button);
    units_.push_back(button);
  }
  units_layout->addWidget(units_group);
  units_layout->addStretch(1);

  auto* spelling_page = new QWidget(pages);
  spelling_page->setObjectName(QStringLiteral("tbPravopis"));
  auto* grid = new QGridLayout(spelling_page);
  custom_ = new QCheckBox(QStringLiteral("Vlastní slovník"), spelling_page);
  custom_->setObjectName(QStringLiteral("cbVlastniSlovnik"));
  grid->addWidget(custom_, 0, 0, 1, 2);
  const auto label = [&](const char* name, const QString& text, int row) {
    auto* widget = new QLabel(text, spelling_page);
    widget->setObjectName(QString::fromLatin1(name));
    grid->addWidget(widget, row, 0, 1, 2);
    return widget;
  };
  const auto path_box = [&](const char* name, int row) {
    auto* box = new QLineEdit(spelling_page);
    box->setObjectName(QString::fromLatin1(name));
    // The user cannot type a path; the text changes through Browse or Fill, and both still raise
    // textChanged.
    box->setReadOnly(true);
    grid->addWidget(box, row, 0);
    return box;
  };
  const auto browse_button = [&](const char* name, int row) {
    auto* button = new QPushButton(QStringLiteral("…"), spelling_page);
    button->setObjectName(QString::fromLatin1(name));
    grid->addWidget(button, row, 1);
    return button;
  };
  QLabel* dic_label = label("lNahratDic", QStringLiteral("Nahrát vlastní slovník (*.dic)"), 1);
  dic_path_ = path_box("eCestaKDic", 2);
  QPushButton* dic_browse = browse_button("bNahratdic", 2);
  QLabel* aff_label = label("lNahratAff", QStringLiteral("Nahrát vlastní slovník (*.aff)"), 3);
  aff_path_ = path_box("eCestaKAff", 4);
  QPushButton* aff_browse = browse_button("bNahratAff", 4);
  QLabel* language_label = label("lJazyk", QStringLiteral("Jazyk"), 5);
  language_list_ = new QComboBox(spelling_page);
  language_list_->setObjectName(QStringLiteral("cbLang"));
  language_list_->setEditable(false);
  for (const DictionaryLanguage& language : DictionaryLanguages()) {
    language_list_->addItem(ToQString(language.name), QVariant::fromValue(language.lcid));
  }
  // An index of -1, for an empty list, leaves no selection and an empty current text, which keeps
  // KontrolaVyplneni from enabling Add.
  language_list_->setCurrentIndex(DefaultDictionaryLanguage());
  grid->addWidget(language_list_, 6, 0, 1, 2);
  add_ = new QPushButton(QStringLiteral("Přidat"), spelling_page);
  add_->setObjectName(QStringLiteral("bPridatSlovnik"));
  add_->setEnabled(false);
  grid->addWidget(add_, 7, 1);
  grid->setRowStretch(8, 1);
  // The check box itself stays out of this list; otherwise clearing it would disable the one
  // control that can turn the group on again.
  custom_controls_ = {dic_label,  dic_path_,      dic_browse,     aff_label, aff_path_,
                      aff_browse, language_label, language_list_, add_};

  pages->addTab(language_page, QStringLiteral("Language"));
  pages->addTab(units_page, QStringLiteral("Měrné jednotky"));
  pages->addTab(spelling_page, QStringLiteral("Kontrola pravopisu"));
  pages->setCurrentWidget(units_page);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("bOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Storno"), this);
  cancel->setObjectName(QStringLiteral("bStorno"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // The signals are connected after the widgets have their starting values, so filling the list
  // above runs none of these handlers.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(custom_, &QCheckBox::toggled, this, [this] { EnableCustomDictionaryControls(); });
  connect(dic_path_, &QLineEdit::textChanged, this, [this] { KontrolaVyplneni(); });
  connect(aff_path_, &QLineEdit::textChanged, this, [this] { KontrolaVyplneni(); });
  connect(language_list_, &QComboBox::currentTextChanged, this, [this] { KontrolaVyplneni(); });
  connect(dic_browse, &QPushButton::clicked, this, [this] {
    Browse(dic_path_, QStringLiteral("Files (*.dic)|*.dic"), QStringLiteral("dic"));
  });
  connect(aff_browse, &QPushButton::clicked, this, [this] {
    Browse(aff_path_, QStringLiteral("Files (*.aff)|*.aff"), QStringLiteral("aff"));
  });
  connect(add_, &QPushButton::clicked, this, [this] {
    if (on_add) on_add();
  });
  // The box starts unchecked and no toggled signal has been raised, so the group has to be
  // disabled explicitly.
  EnableCustomDictionaryControls();
}

// Asks the browse callback if one is set, otherwise a modal file dialog. A cancelled choice leaves
// the box as it was; a chosen path goes in through setText, whose signal runs KontrolaVyplneni.
void SettingsDialog::Browse(QLineEdit* box, const QString& filter, const QString& extension) {
  std::optional<QString> chosen;
  if (browse) {
    chosen = browse(filter, extension);
  } else {
    // The filter as "description|pattern"; Qt wants "description".
    const QString description = filter.section(QLatin1Char('|'), 0, 0);
    // For "Files (*.dic)|*.dic" the name filter becomes "Files (*.dic)"; Qt takes the pattern from
    // the parentheses.
    QFileDialog dialog(this);
    dialog.setNameFilter(description);
    dialog.setDefaultSuffix(extension);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = dialog.selectedFiles().front();
    }
  }
  if (chosen) box->setText(*chosen);
}

// The unit is not set here, as FormShow takes it from the control. A language code that no button
// has leaves the checked button alone.
void SettingsDialog::Fill(const SettingsDialogStore& store) {
  for (const auto& [code, button] : languages_) {
    if (code == store.selected_radio) button->setChecked(true);
  }
  custom_->setChecked(store.custom_dictionary);
  dic_path_->setText(QString::fromStdString(store.dic_path));
  aff_path_->setText(QString::fromStdString(store.aff_path));
  const int found = language_list_->findText(QString::fromStdString(store.dictionary_language));
  // A saved name that is not in the list keeps the current selection instead of clearing it.
  if (found >= 0) language_list_->setCurrentIndex(found);
  // Must come last. Setting the paths above runs KontrolaVyplneni, which ignores the check box and
  // could enable Add while the box is clear; toggled is also not raised when the box keeps its
  // state.
  EnableCustomDictionaryControls();
}

// Copies the paths untrimmed. The language is stored by its display name, the text that Fill and
// DictionaryLanguageLcid search for.
void SettingsDialog::ReadInto(SettingsDialogStore& store) const {
  store.selected_radio = LanguageCode();
  store.custom_dictionary = custom_->isChecked();
  store.dic_path = dic_path_->text().toStdString();
  store.aff_path = aff_path_->text().toStdString();
  store.dictionary_language = language_list_->currentText().toStdString();
  store.units_index = UnitIndex();
}

void SettingsDialog::FormShow(RichEditDocumentUnit unit) {
  // A unit other than these three matches no line, so the earlier choice, or none, stays.
  if (unit == RichEditDocumentUnit::Centimeter) units_[0]->setChecked(true);
  if (unit == RichEditDocumentUnit::Millimeter) units_[1]->setChecked(true);
  if (unit == RichEditDocumentUnit::Inch) units_[2]->setChecked(true);
  EnableCustomDictionaryControls();
}

int32_t SettingsDialog::UnitIndex() const {
  for (size_t i = 0; i < units_.size(); ++i) {
    if (units_[i]->isChecked()) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string SettingsDialog::LanguageCode() const {
  for (const auto& [code, button] : languages_) {
    if (button->isChecked()) return code;
  }
  return {};
}

void SettingsDialog::EnableCustomDictionaryControls() {
  // All nine, the Add button too: the fill rule sets it again at the next change.
  for (QWidget* control : custom_controls_) control->setEnabled(custom_->isChecked());
}

// Looks only at the two paths and the language, never at the check box or at whether the files
// exist. A path of three spaces trims to nothing and keeps Add disabled.
void SettingsDialog::KontrolaVyplneni() {
  add_->setEnabled(!Trimmed(dic_path_->text()).isEmpty() && !Trimmed(aff_path_->text()).isEmpty() &&
                   !Trimmed(language_list_->currentText()).isEmpty());
}

// Treats the key as an object name and tries the window, the tab pages, then group boxes, buttons
// and labels. Renaming a widget in the constructor therefore cuts it off from its translation.
bool SettingsDialog::SetCaption(std::string_view key, std::u16string_view caption) {
  const QString name = ToQString(key);
  const QString text = ToQString(caption);
  if (name == objectName()) {
    setWindowTitle(text);
    return true;
  }
  // A page's caption belongs to the tab widget, not to the page, so pages are matched by object
  // name and changed by index.
  auto* pages = findChild<QTabWidget*>(QStringLiteral("pcNastaveni"));
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->widget(i)->objectName() == name) {
      pages->setTabText(i, text);
      return true;
    }
  }
  if (auto* group = findChild<QGroupBox*>(name)) {
    group->setTitle(text);
    return true;
  }
  // QAbstractButton covers the radio buttons, the check box and the push buttons in one search.
  if (auto* button = findChild<QAbstractButton*>(name)) {
    button->setText(text);
    return true;
  }
  if (auto* label = findChild<QLabel*>(name)) {
    label->setText(text);
    return true;
  }
  return false;
}

QRadioButton* SettingsDialog::LanguageButton(std::string_view code) const {
  for (const auto& [own, button] : languages_) {
    if (own == code) return button;
  }
  return nullptr;
}

// Takes the -1 of UnitIndex as well and answers null for it, as for an index past the end.
QRadioButton* SettingsDialog::UnitButton(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(units_.size()) ? units_[index] : nullptr;
}

std::vector<QWidget*> SettingsDialog::CustomDictionaryControls() const { return custom_controls_; }

}  // namespace qw
