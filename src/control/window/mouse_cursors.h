// The mouse states' pointer shapes as Qt cursors: the platform's shapes where Qt has one, and the
// program's own small pictures (rotation, the italic I-beam, table borders and selection arrows),
// drawn once with their hot spots.
#pragma once

#include <QCursor>

#include "control/input/rich_edit_mouse_controller.h"

namespace qw {

QCursor ToQCursor(RichEditCursor cursor);

}  // namespace qw
