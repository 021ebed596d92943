// The action classes of the ribbon: one row per class with the command class it runs and its
// kind. CreateAction makes an action object of a row; the window holds one of every class (and
// a second of a few that two items use).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace qw {

class BasicAction;

enum class ActionKind : uint8_t {
  Command,       // runs its command on a click
  AutoCheck,     // toggles Checked on a click before the command runs
  StringValue,   // carries a text (the font name)
  FloatValue,    // carries a float (the font size, the zoom percentage)
  IntegerValue,  // carries an integer (the outline width in model units)
  ColorValue,    // carries an alpha colour
  Printing,      // the print dialog or the preview, no command
};

struct ActionClass {
  std::string_view name;           // "RichEditControlToggleFontBold"
  std::string_view command_class;  // "ToggleFontBoldCommand"; empty for printing
  ActionKind kind;
};

std::span<const ActionClass> ActionClasses();
const ActionClass* FindActionClass(std::string_view name);
// A new action of the class, named after it.
std::unique_ptr<BasicAction> CreateAction(const ActionClass& action_class);

}  // namespace qw
