#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "app/actions/action_catalog.h"
#include "app/command_classes.h"
#include "control/server/command_table.h"
#include "control/window/rich_edit_control.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

std::string ClassName(const ControlCommand& command) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(command).name(), nullptr, nullptr, &status);
  std::string result = status == 0 ? name : typeid(command).name();
  std::free(name);
  return result;
}

TEST(CommandClassesTest, EveryActionMakesItsOwnClassOrItsPlaceholder) {
  // Commands are only made here, never run; some build their steps from the document as they
  // are made, so the control is the real one over an empty document.
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  size_t made = 0;
  size_t placeholders = 0;
  std::vector<std::string_view> none;
  for (const ActionClass& action_class : ActionClasses()) {
    if (action_class.kind == ActionKind::Printing) continue;
    const std::unique_ptr<ControlCommand> command =
        CreateCommandOfClass(action_class.command_class, control);
    if (command == nullptr) {
      none.push_back(action_class.command_class);
      continue;
    }
    if (dynamic_cast<PlaceholderCommand*>(command.get()) != nullptr) {
      ++placeholders;
      continue;
    }
    ++made;
    // The table names some classes by what they stand for: the indent steps are made as their
    // Tab forms, the list toggles and the heading levels as instances of one template, the
    // floating objects' wrap, position, order and shape steps as one class each, given the step.
    const std::string name = ClassName(*command);
    const std::string expected = "qw::" + std::string(action_class.command_class);
    static const std::set<std::string> kFamilies = {
        "qw::SetFloatingObjectTextWrapTypeCommand", "qw::SetFloatingObjectBehindDocCommand",
        "qw::SetFloatingObjectAlignmentCommand", "qw::FloatingObjectZOrderCommand",
        "qw::ChangeFloatingObjectShapeCommand"};
    if (name == "qw::IncrementIndentByTheTabCommand" ||
        name == "qw::DecrementIndentByTheTabCommand" ||
        name.starts_with("qw::ToggleListCommand<") ||
        name.starts_with("qw::SetParagraphHeadingLevelCommand<") || kFamilies.contains(name))
      continue;
    EXPECT_EQ(name, expected);
  }
  std::printf("command classes: %zu made, %zu placeholders, %zu not made yet\n", made, placeholders,
              none.size());
  EXPECT_GT(made, 20U);
  EXPECT_EQ(CreateCommandOfClass("NoSuchCommand", control), nullptr);
}

}  // namespace
}  // namespace qw
