// The structure commands the control's command table makes by identifier, so that the table
// takes each built class in place of its placeholder in one place.
#pragma once

#include <memory>

#include "commands/core/command.h"
#include "commands/core/rich_edit_command_id.h"

namespace qw {

// A new command of the structure class registered under `id`; null for any other identifier.
std::unique_ptr<RichEditCommand> CreateStructureCommand(IRichEditControl& control,
                                                        RichEditCommandId id);
// Whether CreateStructureCommand makes a command for `id`.
bool IsStructureCommand(RichEditCommandId id);

}  // namespace qw
