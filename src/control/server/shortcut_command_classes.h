// The command classes the keyboard's shortcuts name beyond the inner control's own table: the
// caret moves, undo, bold, the Enter, Tab and Insert keys, the file and find commands. A shortcut
// whose command is not built yet gets a hidden placeholder under its identifier, so the key is
// taken and does nothing until the command arrives.
#pragma once

#include "control/server/command_table.h"

namespace qw {

RichEditCommandClass ShortCutCommandClass(RichEditCommandId id);

}  // namespace qw
