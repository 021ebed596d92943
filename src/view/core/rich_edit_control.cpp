/*
 * Passes the update bracket, the overtype mode and the dialog question on to the inner control or
 * the dialog handlers; for a control that has none, the calls do nothing and the questions answer
 * false.
 */
#include "view/core/rich_edit_control.h"

#include "view/options/dialog_requests.h"

namespace qw {

void IRichEditControl::BeginUpdate() {
  if (IInnerControl* inner = InnerControl()) inner->BeginUpdate();
}

void IRichEditControl::EndUpdate() {
  if (IInnerControl* inner = InnerControl()) inner->EndUpdate();
}

bool IRichEditControl::Overtype() const {
  const IInnerControl* inner = InnerControl();
  return inner != nullptr && inner->Overtype();
}

void IRichEditControl::SetOvertype(bool value) {
  if (IInnerControl* inner = InnerControl()) inner->SetOvertype(value);
}

bool IRichEditControl::SupportsDialogs() const {
  const DialogRequestHandlers* requests = DialogRequests();
  return requests != nullptr && requests->SupportsDialogs();
}

}  // namespace qw
