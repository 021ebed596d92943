#include "view/core/rich_edit_control.h"

#include "view/options/dialog_requests.h"

namespace qw {

bool IRichEditControl::SupportsDialogs() const {
  const DialogRequestHandlers* requests = DialogRequests();
  return requests != nullptr && requests->SupportsDialogs();
}

}  // namespace qw
