// The settings dialog of the File tab: the user-interface language, the control's measurement
// unit and a custom Hunspell dictionary. Made once with the window; its controls keep what the
// user chose for the whole run and carry the saved settings the window's show handler puts in.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/core/api_enums.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qw {

struct SettingsDialogStore;

// A language the custom dictionary may be marked with: ICU's locales that have a Windows locale
// identifier, by their display names.
struct DictionaryLanguage {
  std::u16string name;
  std::string locale;
  uint32_t lcid = 0;
};
const std::vector<DictionaryLanguage>& DictionaryLanguages();
// The entry of ICU's default locale (else the first English one); -1 for an empty list.
int32_t DefaultDictionaryLanguage();
// The identifier of the entry named `name`; nothing for a name no entry has.
std::optional<uint32_t> DictionaryLanguageLcid(const std::u16string& name);

class SettingsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsDialog(QWidget* parent);

  // What the window's show handler read from the settings file.
  void Fill(const SettingsDialogStore& store);
  // The controls' state, the unit item included.
  void ReadInto(SettingsDialogStore& store) const;

  // Before each showing: the unit item from the control's unit (another unit leaves it), and
  // the custom-dictionary controls enabled as the check box is.
  void FormShow(RichEditDocumentUnit unit);
  // 0 centimetres, 1 millimetres, 2 inches, -1 none.
  int32_t UnitIndex() const;
  // The code of the checked language button; empty when none is.
  std::string LanguageCode() const;
  // The Add button is enabled when both paths and the language are filled (blanks are empty).
  void KontrolaVyplneni();

  // The translatable captions of the dialog; false for a key it does not have.
  bool SetCaption(std::string_view key, std::u16string_view caption);

  // What "Přidat" does (the window loads the custom dictionary).
  std::function<void()> on_add;
  // The file dialog of the browse buttons: (filter, default extension) → the chosen path.
  std::function<std::optional<QString>(const QString& filter, const QString& extension)> browse;

  QCheckBox* CustomDictionaryBox() const { return custom_; }
  QLineEdit* DicPath() const { return dic_path_; }
  QLineEdit* AffPath() const { return aff_path_; }
  QComboBox* LanguageList() const { return language_list_; }
  QPushButton* AddButton() const { return add_; }
  QRadioButton* LanguageButton(std::string_view code) const;
  QRadioButton* UnitButton(int32_t index) const;
  // The nine controls the check box enables.
  std::vector<QWidget*> CustomDictionaryControls() const;

 private:
  void EnableCustomDictionaryControls();
  void Browse(QLineEdit* box, const QString& filter, const QString& extension);

  std::vector<std::pair<std::string, QRadioButton*>> languages_;
  std::vector<QRadioButton*> units_;
  QCheckBox* custom_;
  QLineEdit* dic_path_;
  QLineEdit* aff_path_;
  QComboBox* language_list_;
  QPushButton* add_;
  std::vector<QWidget*> custom_controls_;
};

}  // namespace qw
