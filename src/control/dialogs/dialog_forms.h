// The control's own dialogs as the request flow sees them: a modal form per request, started
// from the parameters record and writing the accepted values back into it, and the two modeless
// forms (find and replace, insert merge field) that stay open beside the document. The Qt
// dialogs implement it with the control's window; tests put a double answering Ok or Cancel in
// its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "view/options/dialog_requests.h"

namespace qw {

// What a closing form does with itself; Hide and Free end a modeless form, None and Minimize
// keep it.
enum class CloseAction : uint8_t { None, Hide, Free, Minimize };

// Which password form: a new password (asked twice) or the one to check.
enum class PasswordFormKind : uint8_t {
  EncryptNewPassword,
  ProtectionNewPassword,
  ProtectionQuery
};

class IModelessForm {
 public:
  virtual ~IModelessForm() = default;
  // Shows the form without waiting, raising it when it is open already.
  virtual void ShowModeless() = 0;
  // The search form's find or replace page; other forms have one page.
  virtual void SetActivePage(SearchFormActivePage /*page*/) {}
};

// Called when the user closes a modeless form; the handler may change the action. The form must
// not touch itself after it returns: a handler that forgets the form destroys it.
using FormCloseHandler = std::function<void(IModelessForm& form, CloseAction& action)>;

class IDialogForms {
 public:
  virtual ~IDialogForms() = default;

  // The modal forms: each shows the record's values, waits, and on Ok leaves the accepted values
  // in the record.
  virtual DialogResult ShowColumnsSetupForm(ColumnsSetupFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowEditStyleForm(EditStyleFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowTableStyleForm(TableStyleFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowInsertTableForm(InsertTableFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowInsertTableCellsForm(
      InsertTableCellsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowDeleteTableCellsForm(
      DeleteTableCellsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowSplitTableCellsForm(
      SplitTableCellsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowRangeEditingPermissionsForm(
      RangeEditingPermissionsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowPasswordForm(PasswordFormControllerParameters& parameters,
                                        PasswordFormKind kind) = 0;
  virtual DialogResult ShowBookmarkForm(BookmarkFormControllerParameters& parameters) = 0;
  // The caption becomes `title`.
  virtual DialogResult ShowHyperlinkForm(HyperlinkFormControllerParameters& parameters,
                                         const std::u16string& title) = 0;
  virtual DialogResult ShowSymbolForm(RichEditInsertSymbolControllerParameters& parameters) = 0;
  virtual DialogResult ShowNumberingListForm(NumberingListFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowParagraphForm(ParagraphFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowFontForm(FontFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowTabsForm(TabsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowTablePropertiesForm(
      TablePropertiesFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowFloatingInlineObjectLayoutOptionsForm(
      FloatingInlineObjectLayoutOptionsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowTableOptionsForm(TableOptionsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowLineNumberingForm(LineNumberingFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowPageSetupForm(PageSetupFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowMergeOptionsForm(MergeOptionsFormControllerParameters& parameters) = 0;
  virtual DialogResult ShowTOCForm(TOCFormControllerParameters& parameters) = 0;

  // The modeless forms, made once and kept by the requests while open.
  virtual std::unique_ptr<IModelessForm> CreateSearchForm(
      const SearchFormControllerParameters& parameters, FormCloseHandler on_close) = 0;
  virtual std::unique_ptr<IModelessForm> CreateInsertMergeFieldForm(
      const InsertMergeFieldFormControllerParameters& parameters, FormCloseHandler on_close) = 0;
};

}  // namespace qw
