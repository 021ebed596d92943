#include "app/editing_control_factory.h"

#include "app/rich_edit_control_host.h"
#include "platform/qt/clipboard_data_object.h"

namespace qw {

std::unique_ptr<EditingControlHost> CreateEditingControlHost() {
  auto host = std::make_unique<RichEditControlHost>();
  // Copy, cut and paste go through the desktop's clipboard, shared with other programs.
  host->SetClipboard(qt::SystemClipboard::Service());
  return host;
}

}  // namespace qw
