/*
 * Holds the base class of the modal dialogs, the lookup that shows the right one for a parameter
 * record, and the search and merge field windows that stay open beside the document. Building
 * QtDialogForms registers the dialogs; ShowForm then finds one by record type, runs it and reports
 * the result, with FormDialog::done calling the dialog's Apply on the way. A modeless window is a
 * pair: a ModelessDialog owned by its Qt parent and a ModelessForm owned by the caller. They point
 * at each other, and whichever goes first must leave the other without a dangling pointer.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/culture.h"
#include "commands/search/find_replace_commands.h"
#include "commands/structure/field_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/marks/bookmark.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- The modeless forms

// Closing a modeless form asks the control's handler, which frees the form it forgets: the
// dialog goes with the next pass of the event loop, after its close event has returned.
class ModelessDialog : public QDialog {
 public:
  ModelessDialog(QWidget* parent, const std::u16string& caption, FormCloseHandler on_close)
      : QDialog(parent), on_close_(std::move(on_close)) {
    setWindowTitle(Q(caption));
    setModal(false);
  }
  // Set by ModelessForm when it is built and set to null when it is destroyed. Without a form,
  // closing neither asks the handler nor moves the keyboard focus.
  void SetForm(IModelessForm* form) { form_ = form; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    CloseAction action = CloseAction::Hide;
    // The handler is called through a local copy, so the running callable does not depend on what
    // the call does to the form or this dialog.
    FormCloseHandler handler = on_close_;
    // Noted before the call, because the handler may destroy the form and so reset form_ to null,
    // while the focus still has to go back below.
    const bool shown_by_form = form_ != nullptr;
    if (handler && shown_by_form) handler(*form_, action);
    // The handler may veto the close by setting the action to None; the ignored event then leaves
    // the window open. Any other action lets it close.
    if (action == CloseAction::None) {
      event->ignore();
      return;
    }
    QDialog::closeEvent(event);
    // The handler may have let the form go: the dialog itself goes with the next pass of the loop.
    if (shown_by_form) qt::ReturnKeyboardFocus(parentWidget());
  }
  // Closed by the user (Escape rejects, the window's close button closes), the form hands the
  // keys back to the page it was opened over; a form taken away with its control does not.
  void done(int result) override {
    QDialog::done(result);
    if (form_ != nullptr) qt::ReturnKeyboardFocus(parentWidget());
  }

 private:
  FormCloseHandler on_close_;
  IModelessForm* form_ = nullptr;
};

// Adds nothing to ModelessDialog but a type of its own; CreateSearchForm puts in the widgets.
class RichEditSearchTextDialogForm final : public ModelessDialog {
 public:
  using ModelessDialog::ModelessDialog;
};

class RichEditInsertMergeFieldForm final : public ModelessDialog {
 public:
  using ModelessDialog::ModelessDialog;
};

// The caller's handle on a modeless window. Destroying it takes the window away, while the window
// may also go first, with its Qt parent; hence the guarded pointers and the tests before their
// use.
class ModelessForm final : public IModelessForm {
 public:
  ModelessForm(QtDialogForms& forms, ModelessDialog* dialog, QTabWidget* pages)
      : forms_(forms), dialog_(dialog), pages_(pages) {
    dialog->SetForm(this);
  }
  ~ModelessForm() override {
    if (dialog_) {
      // Detached first, so that nothing the dialog still does while it goes can reach the form
      // being destroyed.
      dialog_->SetForm(nullptr);
      dialog_->hide();
      // This may run inside the dialog's own close event, by way of the handler, so deleting it on
      // the spot would pull the object from under that event.
      dialog_->deleteLater();
    }
  }
  void ShowModeless() override {
    if (!dialog_) return;
    forms_.ShowModeless(*dialog_);
    // Comes after the window is shown and activated, as the focus should land in a window that can
    // take the keys.
    FocusFirstField();
  }
  void SetActivePage(SearchFormActivePage page) override {
    // Page 0 is find and page 1 is replace, in the order CreateSearchForm adds the tabs.
    if (pages_) pages_->setCurrentIndex(page == SearchFormActivePage::Find ? 0 : 1);
    // Before the first showing just the page changes; ShowModeless sets the focus later.
    if (dialog_ && dialog_->isVisible()) FocusFirstField();
  }

 private:
  // The keys go to the first text field of the shown page (the search text), all of it selected
  // so that typing replaces it.
  void FocusFirstField() {
    // The merge field window has no pages and returns here, keeping Qt's own choice of focus.
    if (!pages_ || pages_->currentWidget() == nullptr) return;
    // On the replace page this finds the search text, because its row is added before the
    // replacement text.
    auto* field = pages_->currentWidget()->findChild<QLineEdit*>();
    if (field == nullptr) return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }

  // Used for showing the window, so the forms object must outlive this one.
  QtDialogForms& forms_;
  QPointer<ModelessDialog> dialog_;
  QPointer<QTabWidget> pages_;
};

// The search runs through the find and replace commands on the control, over the search
// parameters of its document.
void RunSearch(IRichEditControl& control, SearchAction action, const QString& find,
               const QString& replace, bool match_case, bool whole_word, bool regex) {
  IInnerControl* inner = control.InnerControl();
  // An empty search text ends here, before the document's earlier search parameters are
  // overwritten.
  if (inner == nullptr || find.isEmpty()) return;
  // The parameters must be set before a command runs, since the commands search with them. The
  // five values are written on each run, so no option is left over from an earlier search.
  SearchParameters& search = inner->GetDocumentModel().SearchParameters();
  search.SetSearchString(U(find));
  search.SetReplaceString(U(replace));
  search.SetCaseSensitive(match_case);
  search.SetFindWholeWord(whole_word);
  search.SetUseRegularExpression(regex);
  switch (action) {
    case SearchAction::Replace:
      ReplaceForwardCommand(control).Execute();
      break;
    case SearchAction::ReplaceAll:
      ReplaceAllForwardCommand(control).Execute();
      break;
    // Find lands here, as does any action other than the two replacing ones.
    default:
      FindAndSelectForwardCommand(control).Execute();
      break;
  }
}

}  // namespace

// ---- FormDialog

FormDialog::FormDialog(QWidget* parent, const std::u16string& caption) : QDialog(parent) {
  setWindowTitle(Q(caption));
  // Stacks the form rows, the error line and the buttons. Derived constructors fill the rows
  // afterwards, and these still appear above the buttons because their layout already has its
  // place.
  auto* layout = new QVBoxLayout(this);
  rows_ = new QFormLayout;
  layout->addLayout(rows_);
  error_ = new QLabel;
  error_->setObjectName("error");
  error_->setStyleSheet("color: #b00020");
  error_->hide();
  layout->addWidget(error_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName("buttons");
  // Leads through QDialog::accept to the virtual done, which is where Apply gets its say.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Stands between the buttons and the closing. If Apply returns false, QDialog::done is not
// reached, so the dialog stays open and exec() keeps running; a cancelled dialog closes without
// Apply.
void FormDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // Cleared before each try, so a message from the last one does not linger. PasswordDialog also
    // reads an empty error after acceptance as success.
    error_->clear();
    error_->hide();
    if (!Apply()) return;
  }
  QDialog::done(result);
}

QString FormDialog::ErrorText() const { return error_->text(); }

void FormDialog::ShowError(const std::u16string& message) {
  error_->setText(Q(message));
  error_->show();
}

QSpinBox* FormDialog::AddSpin(QFormLayout& rows, const char* name, const std::u16string& label,
                              int min, int max, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  // The range must precede the value: a new spin box ends at 99, so a value of 150 set first would
  // be cut to 99 even if max were 200.
  box->setRange(min, max);
  box->setValue(value);
  rows.addRow(Q(label), box);
  return box;
}

// Takes twips and shows points: 720 appears as 36.00 pt. One twip is 0.05 pt, so two decimals can
// show any whole number of twips exactly. min_twips must not exceed max_twips, as std::clamp
// requires.
QDoubleSpinBox* FormDialog::AddLength(QFormLayout& rows, const char* name,
                                      const std::u16string& label, int min_twips, int max_twips,
                                      int value_twips) {
  auto* box = new CultureNumberBox;
  box->setObjectName(name);
  box->setDecimals(2);
  box->setSuffix(" pt");
  // Decimals and range are in place before the value is set, because the box rounds and limits a
  // value by the settings it has at that moment.
  box->setRange(min_twips / 20.0, max_twips / 20.0);
  box->setValue(std::clamp(value_twips, min_twips, max_twips) / 20.0);
  rows.addRow(Q(label), box);
  return box;
}

QCheckBox* FormDialog::AddCheck(QFormLayout& rows, const char* name, const std::u16string& label,
                                bool value) {
  auto* box = new QCheckBox(Q(label));
  box->setObjectName(name);
  box->setChecked(value);
  rows.addRow(box);
  return box;
}

QLineEdit* FormDialog::AddText(QFormLayout& rows, const char* name, const std::u16string& label,
                               const std::u16string& value) {
  auto* edit = new QLineEdit(Q(value));
  edit->setObjectName(name);
  rows.addRow(Q(label), edit);
  return edit;
}

QComboBox* FormDialog::AddCombo(QFormLayout& rows, const char* name, const std::u16string& label,
                                std::initializer_list<std::u16string> items, int index) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  for (const std::u16string& item : items) box->addItem(Q(item));
  // An index of -1 leaves the box with no choice made.
  box->setCurrentIndex(index);
  // Without a label the box takes the full width of the form instead of the field column.
  if (label.empty())
    rows.addRow(box);
  else
    rows.addRow(Q(label), box);
  return box;
}

// The way back from AddLength, rounding to the nearest twip: 12.34 pt is 246.8 and becomes 247. A
// plain cast would cut it to 246, and could also lose a twip where the product falls just below a
// whole number.
int FormDialog::Twips(const QDoubleSpinBox& box) {
  return static_cast<int>(std::lround(box.value() * 20));
}

// ---- QtDialogForms

// Each form's file registers the dialogs it defines.
void RegisterBookmarkForms(QtDialogForms& forms);
void RegisterColumnsForms(QtDialogForms& forms);
void RegisterHyperlinkForms(QtDialogForms& forms);
void RegisterMergeOptionsForms(QtDialogForms& forms);
void RegisterNumberingListForms(QtDialogForms& forms);
void RegisterObjectLayoutForms(QtDialogForms& forms);
void RegisterPageSetupForms(QtDialogForms& forms);
void RegisterParagraphForms(QtDialogForms& forms);
void RegisterProtectionForms(QtDialogForms& forms);
void RegisterStyleForms(QtDialogForms& forms);
void RegisterSymbolForms(QtDialogForms& forms);
void RegisterTableForms(QtDialogForms& forms);
void RegisterTableOfContentsForms(QtDialogForms& forms);

// Runs the registration functions one after another on this object. A new dialog file needs its
// function both declared above and listed here; until then ShowForm returns None for its records.
QtDialogForms::QtDialogForms(QWidget* parent) : parent_(parent) {
  for (auto* register_forms :
       {RegisterBookmarkForms, RegisterColumnsForms, RegisterHyperlinkForms,
        RegisterMergeOptionsForms, RegisterNumberingListForms, RegisterObjectLayoutForms,
        RegisterPageSetupForms, RegisterParagraphForms, RegisterProtectionForms, RegisterStyleForms,
        RegisterSymbolForms, RegisterTableForms, RegisterTableOfContentsForms})
    register_forms(*this);
}

// The type is the key under which the dialog was registered, and the factory found there builds it
// from the parameters. None means that no dialog exists for the type, as opposed to Cancel, where
// the user declined.
DialogResult QtDialogForms::ShowForm(std::type_index type, FormControllerParameters& parameters) {
  const DialogMaker::AnyEntry* make = makers_.Find(type);
  if (make == nullptr) return DialogResult::None;
  return Run((*make)(parameters));
}

// Blocks in a nested event loop until the dialog closes. When it returns true, Apply has already
// succeeded.
bool QtDialogForms::Exec(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

void QtDialogForms::ShowModeless(QDialog& dialog) {
  dialog.show();
  // Showing a window that is already open changes nothing, so it is also raised and activated,
  // which brings it forward when the user asks for it again.
  dialog.raise();
  dialog.activateWindow();
}
// Owns the dialog, which is destroyed once the result is known. The focus is handed back after
// Cancel as well as after OK.
DialogResult QtDialogForms::Run(std::unique_ptr<FormDialog> dialog) {
  const bool accepted = Exec(*dialog);
  // The keys go back to the page the dialog was opened over.
  qt::ReturnKeyboardFocus(parent_);
  return accepted ? DialogResult::Ok : DialogResult::Cancel;
}
std::unique_ptr<IModelessForm> QtDialogForms::CreateSearchForm(
    const SearchFormControllerParameters& parameters, FormCloseHandler on_close) {
  auto* dialog = new RichEditSearchTextDialogForm(
      parent_, Str(DialogStringId::DialogFindAndReplaceCaption), std::move(on_close));
  dialog->setObjectName("searchForm");
  auto* layout = new QVBoxLayout(dialog);
  auto* pages = new QTabWidget;
  pages->setObjectName("pages");
  layout->addWidget(pages);
  // The control's address is kept by the button handlers, so the control must outlive the dialog;
  // the parameters are read during this call and not kept.
  IRichEditControl* control = &parameters.Control();
  // Both pages share the search text and the options; the replace page adds its text.
  auto* find_page = new QWidget;
  auto* find_rows = new QFormLayout(find_page);
  auto* find = new QLineEdit;
  find->setObjectName("findWhat");
  find_rows->addRow(Q(DialogStringId::DialogFindWhat), find);
  auto* replace_page = new QWidget;
  auto* replace_rows = new QFormLayout(replace_page);
  // The replace page asks for the search text too; both fields hold the same text.
  auto* find_on_replace = new QLineEdit;
  find_on_replace->setObjectName("findWhatOnReplacePage");
  replace_rows->addRow(Q(DialogStringId::DialogFindWhat), find_on_replace);
  // The two connections do not loop: a change in one field sets the other, whose signal sets the
  // first to the text it already holds, and setText with an equal text emits nothing.
  QObject::connect(find, &QLineEdit::textChanged, find_on_replace, &QLineEdit::setText);
  QObject::connect(find_on_replace, &QLineEdit::textChanged, find, &QLineEdit::setText);
  auto* replace = new QLineEdit;
  replace->setObjectName("replaceWith");
  // The search and replacement texts are checked as they are typed, as prose boxes are.
  for (QLineEdit* box : {find, find_on_replace, replace})
    qt::MarkEditBox(*box, qt::kEditBoxKindText);
  replace_rows->addRow(Q(DialogStringId::DialogReplaceWith), replace);
  // The order of the tabs fixes the page numbers: update_buttons and ModelessForm::SetActivePage
  // both take 0 as find and 1 as replace.
  pages->addTab(find_page, Q(DialogStringId::DialogFind));
  pages->addTab(replace_page, Q(DialogStringId::DialogReplace));
  auto* match_case = new QCheckBox(Q(DialogStringId::DialogMatchCase));
  match_case->setObjectName("matchCase");
  auto* whole_word = new QCheckBox(Q(DialogStringId::DialogFindWholeWordsOnly));
  whole_word->setObjectName("wholeWord");
  auto* regex = new QCheckBox(Q(DialogStringId::DialogUseRegularExpressions));
  regex->setObjectName("regex");
  layout->addWidget(match_case);
  layout->addWidget(whole_word);
  layout->addWidget(regex);
  auto* buttons = new QDialogButtonBox;
  auto* find_next =
      buttons->addButton(Q(DialogStringId::DialogFindNext), QDialogButtonBox::ActionRole);
  find_next->setObjectName("findNext");
  auto* replace_one =
      buttons->addButton(Q(DialogStringId::DialogReplace), QDialogButtonBox::ActionRole);
  replace_one->setObjectName("replace");
  auto* replace_all =
      buttons->addButton(Q(DialogStringId::DialogReplaceAll), QDialogButtonBox::ActionRole);
  replace_all->setObjectName("replaceAll");
  layout->addWidget(buttons);
  // The replace buttons belong to the replace page.
  auto update_buttons = [pages, replace_one, replace_all] {
    const bool replacing = pages->currentIndex() == 1;
    replace_one->setVisible(replacing);
    replace_all->setVisible(replacing);
  };
  QObject::connect(pages, &QTabWidget::currentChanged, dialog, update_buttons);
  // The first tab became current before the signal was connected, so the buttons are set once by
  // hand; otherwise the find page would start with the replace buttons showing.
  update_buttons();
  // Copies the pointers, since the local variables are gone when a button is clicked; the widgets
  // live on as children of the dialog. Reading find is enough on either page, because the two
  // search fields are kept equal.
  auto run = [=](SearchAction action) {
    RunSearch(*control, action, find->text(), replace->text(), match_case->isChecked(),
              whole_word->isChecked(), regex->isChecked());
  };
  // With the dialog as the context object, Qt drops the connection when the dialog is destroyed.
  QObject::connect(find_next, &QPushButton::clicked, dialog, [run] { run(SearchAction::Find); });
  QObject::connect(replace_one, &QPushButton::clicked, dialog,
                   [run] { run(SearchAction::Replace); });
  QObject::connect(replace_all, &QPushButton::clicked, dialog,
                   [run] { run(SearchAction::ReplaceAll); });
  auto form = std::make_unique<ModelessForm>(*this, dialog, pages);
  // The dialog is still hidden, so this picks the page and, through the tab signal, the buttons,
  // but leaves the focus to ShowModeless.
  form->SetActivePage(parameters.ActivePage());
  return form;
}
std::unique_ptr<IModelessForm> QtDialogForms::CreateInsertMergeFieldForm(
    const InsertMergeFieldFormControllerParameters& parameters, FormCloseHandler on_close) {
  auto* dialog = new RichEditInsertMergeFieldForm(
      parent_, Str(DialogStringId::DialogInsertMergeFieldCaption), std::move(on_close));
  dialog->setObjectName("insertMergeFieldForm");
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(Q(DialogStringId::DialogFields)));
  // Each row shows a column's display name and keeps the name the field's code takes.
  auto* fields = new QListWidget;
  fields->setObjectName("fields");
  for (const MergeFieldName& field : parameters.FieldNames()) {
    auto* item = new QListWidgetItem(Q(field.DisplayName()), fields);
    item->setData(Qt::UserRole, Q(field.Name()));
  }
  layout->addWidget(fields);
  auto* none = new QLabel(Q(DialogStringId::DialogNoMergeFields));
  none->setObjectName("noFields");
  // Explains an empty list; with at least one field the label stays hidden.
  none->setVisible(parameters.FieldNames().empty());
  layout->addWidget(none);
  auto* buttons = new QDialogButtonBox;
  auto* insert =
      buttons->addButton(Q(DialogStringId::DialogInsertField), QDialogButtonBox::ActionRole);
  insert->setObjectName("insert");
  layout->addWidget(buttons);
  // The form stays open: the user may insert several fields, each at the caret as it is then.
  IRichEditControl* control = &parameters.Control();
  // Takes the stored name and not the shown text, as the two may differ. With no current row there
  // is nothing to insert.
  auto insert_current = [control, fields] {
    const QListWidgetItem* item = fields->currentItem();
    if (item == nullptr) return;
    InsertMergeFieldCommand(*control, U(item->data(Qt::UserRole).toString())).Execute();
  };
  // Nothing is chosen at first, so the button starts disabled; it follows the current row from
  // then on, and row -1 disables it again.
  insert->setEnabled(false);
  QObject::connect(fields, &QListWidget::currentRowChanged, dialog,
                   [insert](int row) { insert->setEnabled(row >= 0); });
  QObject::connect(insert, &QPushButton::clicked, dialog, insert_current);
  QObject::connect(fields, &QListWidget::itemDoubleClicked, dialog, insert_current);
  // No pages to pass: the form then ignores the choice of page and does not look for a text field
  // to focus.
  return std::make_unique<ModelessForm>(*this, dialog, nullptr);
}

}  // namespace qw
