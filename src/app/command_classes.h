// The command classes the ribbon's actions name, made on an editing control: the classes of the
// inner control's standard registrations (placeholders for those still to come) and the few the
// program makes outside that table (undo, redo, the file commands, find next). Looked up by class
// name in the standard list, never in a control's own table, so a class replaced there does not
// change what the ribbon runs.
#pragma once

#include <memory>
#include <string_view>

namespace qw {

class ControlCommand;
class IRichEditControl;

// Null for a class that nothing makes yet.
std::unique_ptr<ControlCommand> CreateCommandOfClass(std::string_view command_class,
                                                     IRichEditControl& control);

}  // namespace qw
