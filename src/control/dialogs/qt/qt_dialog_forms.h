// The control's own dialogs: plain Qt dialogs, one per form the commands ask for. Each starts
// from its parameters record, shows the record's values in its widgets (named by objectName, so
// that tests can drive them) and writes the accepted values back when the user presses OK; a
// value the model cannot hold is refused before the dialog closes. Lengths are shown in points.
//
// QtDialogForms makes them for the control's requests; Exec() is the one place a dialog waits,
// which tests replace to drive the widgets instead of a person. Each dialog, or family of
// dialogs, is a file of its own beside this one (columns_dialog.cpp, table_dialogs.cpp, ...),
// which also defines the QtDialogForms members that make and show it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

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
  // The dialogs are shown over `parent` (the control's window).
  explicit QtDialogForms(QWidget* parent) : parent_(parent) {}

  // The unit Page Setup shows its lengths in (the control's); points when none is given.
  std::function<RichEditDocumentUnit()> length_unit;

  // Waits for the dialog; true for OK.
  virtual bool Exec(QDialog& dialog);
  // Shows a modeless form (the search form, the merge-field form).
  virtual void ShowModeless(QDialog& dialog);

  DialogResult ShowColumnsSetupForm(ColumnsSetupFormControllerParameters& parameters) override;
  DialogResult ShowEditStyleForm(EditStyleFormControllerParameters& parameters) override;
  DialogResult ShowTableStyleForm(TableStyleFormControllerParameters& parameters) override;
  DialogResult ShowInsertTableForm(InsertTableFormControllerParameters& parameters) override;
  DialogResult ShowInsertTableCellsForm(
      InsertTableCellsFormControllerParameters& parameters) override;
  DialogResult ShowDeleteTableCellsForm(
      DeleteTableCellsFormControllerParameters& parameters) override;
  DialogResult ShowSplitTableCellsForm(
      SplitTableCellsFormControllerParameters& parameters) override;
  DialogResult ShowRangeEditingPermissionsForm(
      RangeEditingPermissionsFormControllerParameters& parameters) override;
  DialogResult ShowPasswordForm(PasswordFormControllerParameters& parameters,
                                PasswordFormKind kind) override;
  DialogResult ShowBookmarkForm(BookmarkFormControllerParameters& parameters) override;
  DialogResult ShowHyperlinkForm(HyperlinkFormControllerParameters& parameters,
                                 const std::u16string& title) override;
  DialogResult ShowSymbolForm(RichEditInsertSymbolControllerParameters& parameters) override;
  DialogResult ShowNumberingListForm(NumberingListFormControllerParameters& parameters) override;
  DialogResult ShowParagraphForm(ParagraphFormControllerParameters& parameters) override;
  DialogResult ShowFontForm(FontFormControllerParameters& parameters) override;
  DialogResult ShowTabsForm(TabsFormControllerParameters& parameters) override;
  DialogResult ShowTablePropertiesForm(
      TablePropertiesFormControllerParameters& parameters) override;
  DialogResult ShowFloatingInlineObjectLayoutOptionsForm(
      FloatingInlineObjectLayoutOptionsFormControllerParameters& parameters) override;
  DialogResult ShowTableOptionsForm(TableOptionsFormControllerParameters& parameters) override;
  DialogResult ShowLineNumberingForm(LineNumberingFormControllerParameters& parameters) override;
  DialogResult ShowPageSetupForm(PageSetupFormControllerParameters& parameters) override;
  DialogResult ShowMergeOptionsForm(MergeOptionsFormControllerParameters& parameters) override;
  DialogResult ShowTOCForm(TOCFormControllerParameters& parameters) override;
  std::unique_ptr<IModelessForm> CreateSearchForm(const SearchFormControllerParameters& parameters,
                                                  FormCloseHandler on_close) override;
  std::unique_ptr<IModelessForm> CreateInsertMergeFieldForm(
      const InsertMergeFieldFormControllerParameters& parameters,
      FormCloseHandler on_close) override;

  // The dialog a request would show, made but not shown (the tests and the pictures use them).
  std::unique_ptr<FormDialog> CreateDialog(ColumnsSetupFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(EditStyleFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(TableStyleFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(InsertTableFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(InsertTableCellsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(DeleteTableCellsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(SplitTableCellsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(RangeEditingPermissionsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(PasswordFormControllerParameters& p,
                                           PasswordFormKind kind);
  std::unique_ptr<FormDialog> CreateDialog(BookmarkFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(HyperlinkFormControllerParameters& p,
                                           const std::u16string& title);
  std::unique_ptr<FormDialog> CreateDialog(RichEditInsertSymbolControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(NumberingListFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(ParagraphFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(FontFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(TabsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(TablePropertiesFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(
      FloatingInlineObjectLayoutOptionsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(TableOptionsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(LineNumberingFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(PageSetupFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(MergeOptionsFormControllerParameters& p);
  std::unique_ptr<FormDialog> CreateDialog(TOCFormControllerParameters& p);

 private:
  DialogResult Run(std::unique_ptr<FormDialog> dialog);

  QWidget* parent_;
};

}  // namespace qw
