// The control's own dialogs: plain Qt dialogs, one per form the commands ask for. Each starts
// from its parameters record, shows the record's values in its widgets (named by objectName, so
// that tests can drive them) and writes the accepted values back when the user presses OK; a
// value the model cannot hold is refused before the dialog closes. Lengths are shown in points.
//
// QtDialogForms makes them for the control's requests; Exec() is the one place a dialog waits,
// which tests replace to drive the widgets instead of a person. Each dialog, or family of
// dialogs, is a file of its own beside this one (columns_dialog.cpp, table_dialogs.cpp, ...),
// which registers each of its dialogs for the record type it shows
// (`forms.Register<ColumnsSetupFormControllerParameters, RichEditColumnsSetupDialogForm>()`).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "control/dialogs/dialog_forms.h"
#include "model/core/api_enums.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace qw {

// A dialog of label-and-field rows with OK and Cancel. Apply() checks and stores the values;
// when it refuses, the dialog stays open and shows why.
class FormDialog : public QDialog {
 public:
  FormDialog(QWidget* parent, const std::u16string& caption);
  void done(int result) override;
  // Why the last OK was refused; empty when it was not.
  QString ErrorText() const;

 protected:
  virtual bool Apply() = 0;
  void ShowError(const std::u16string& message);
  // The rows go into this layout (or into a page's own form layout).
  QFormLayout& Rows() const { return *rows_; }
  QSpinBox* AddSpin(QFormLayout& rows, const char* name, const std::u16string& label, int min,
                    int max, int value);
  // A length in twips shown in points, limited to [min, max] twips.
  QDoubleSpinBox* AddLength(QFormLayout& rows, const char* name, const std::u16string& label,
                            int min_twips, int max_twips, int value_twips);
  QCheckBox* AddCheck(QFormLayout& rows, const char* name, const std::u16string& label, bool value);
  QLineEdit* AddText(QFormLayout& rows, const char* name, const std::u16string& label,
                     const std::u16string& value);
  QComboBox* AddCombo(QFormLayout& rows, const char* name, const std::u16string& label,
                      std::initializer_list<std::u16string> items, int index);
  static int Twips(const QDoubleSpinBox& box);

 private:
  QFormLayout* rows_;
  QLabel* error_;
};

class QtDialogForms : public IDialogForms {
 public:
  using DialogMaker = FormsByRecordType<std::unique_ptr<FormDialog>>;

  // The dialogs are shown over `parent` (the control's window). Every form's file registers its
  // dialogs here.
  explicit QtDialogForms(QWidget* parent);

  // The unit Page Setup shows its lengths in (the control's); points when none is given.
  std::function<RichEditDocumentUnit()> length_unit;

  // Waits for the dialog; true for OK.
  virtual bool Exec(QDialog& dialog);
  // Shows a modeless form (the search form, the merge-field form).
  virtual void ShowModeless(QDialog& dialog);

  // Registers the dialog that records of type Parameters show, replacing the one it had: made
  // by `make`, or as Dialog(parent, record).
  template <typename Parameters>
  void Register(DialogMaker::Entry<Parameters> make) {
    makers_.Register<Parameters>(std::move(make));
  }
  template <typename Parameters, typename Dialog>
  void Register() {
    Register<Parameters>([this](Parameters& p) { return std::make_unique<Dialog>(parent_, p); });
  }

  // The dialog a request would show for the record, made but not shown (the tests and the
  // pictures use them); null when no dialog takes records of its type.
  template <typename Parameters>
  std::unique_ptr<FormDialog> CreateDialog(Parameters& p) {
    const DialogMaker::AnyEntry* make = makers_.Find(std::type_index(typeid(Parameters)));
    return make != nullptr ? (*make)(p) : nullptr;
  }
  // The password dialog of the kind for any password record, and the hyperlink dialog with its
  // caption set to `title` (kept in the record).
  std::unique_ptr<FormDialog> CreateDialog(PasswordFormControllerParameters& p,
                                           PasswordFormKind kind);
  std::unique_ptr<FormDialog> CreateDialog(HyperlinkFormControllerParameters& p,
                                           const std::u16string& title);

  QWidget* Parent() const { return parent_; }

  std::unique_ptr<IModelessForm> CreateSearchForm(const SearchFormControllerParameters& parameters,
                                                  FormCloseHandler on_close) override;
  std::unique_ptr<IModelessForm> CreateInsertMergeFieldForm(
      const InsertMergeFieldFormControllerParameters& parameters,
      FormCloseHandler on_close) override;

 protected:
  DialogResult ShowForm(std::type_index type, FormControllerParameters& parameters) override;

 private:
  DialogResult Run(std::unique_ptr<FormDialog> dialog);

  QWidget* parent_;
  DialogMaker makers_;
};

}  // namespace qw
