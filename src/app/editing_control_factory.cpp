#include "app/editing_control_factory.h"

namespace qw {

std::unique_ptr<EditingControlHost> CreateEditingControlHost() { return nullptr; }

}  // namespace qw
