#include "app/editing_control_factory.h"

#include "app/rich_edit_control_host.h"

namespace qw {

std::unique_ptr<EditingControlHost> CreateEditingControlHost() {
  return std::make_unique<RichEditControlHost>();
}

}  // namespace qw
