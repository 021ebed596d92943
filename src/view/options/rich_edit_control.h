// The editing control's interfaces are declared with the model, whose operations (dropping a
// dragged object) call the control too; views and commands include them from here.
#pragma once

#include "model/document/rich_edit_control.h"  // IWYU pragma: export
