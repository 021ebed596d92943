// The editing control of the main window's centre, made for the program.
#pragma once

#include <memory>

#include "app/editing_control_host.h"

namespace qw {

// The control with its adapter, copying to and pasting from the desktop's clipboard; null while the
// program has no editing control to offer, which leaves the centre empty and every action disabled.
std::unique_ptr<EditingControlHost> CreateEditingControlHost();

}  // namespace qw
