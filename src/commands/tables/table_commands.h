// Every table command class the command table registers.
#pragma once

#include "commands/tables/table_autofit_commands.h"    // IWYU pragma: export
#include "commands/tables/table_cell_commands.h"       // IWYU pragma: export
#include "commands/tables/table_delete_commands.h"     // IWYU pragma: export
#include "commands/tables/table_dialog_commands.h"     // IWYU pragma: export
#include "commands/tables/table_drag_commands.h"       // IWYU pragma: export
#include "commands/tables/table_insert_commands.h"     // IWYU pragma: export
#include "commands/tables/table_merge_commands.h"      // IWYU pragma: export
#include "commands/tables/table_selection_commands.h"  // IWYU pragma: export
