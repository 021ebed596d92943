// What the editing control shows its user on behalf of the commands: an error, a question, and a
// link's target handed to the desktop. The control implements it over its window's message boxes
// and the desktop; a control without a user interface has none (IRichEditControl::UserPrompts()
// answers null), and the commands then show nothing, take the answer No and open nothing.
//
// Add here the dialog requests of the commands (the paragraph, font, tabs, table and page-setup
// forms and the like) as the formatting commands come; the open and save dialogs are a service
// of the control (IFileDialogs, in the document model's ServiceManager) because the load and save
// flows of the formats ask for them too.
#pragma once

#include <string_view>

namespace qw {

class IUserPrompts {
 public:
  virtual ~IUserPrompts() = default;
  // An error box with an OK button.
  virtual void ShowErrorMessage(std::u16string_view message) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool ShowQuestion(std::u16string_view question) = 0;
  // Opens a link's target with the desktop's program for it; false when that failed. Callers
  // decide first whether the target may be opened.
  virtual bool OpenExternalTarget(std::u16string_view target) = 0;
};

}  // namespace qw
