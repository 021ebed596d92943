// A recording editing control for the action tests: it makes recording commands whose state the
// test sets per command class, and logs every command made, asked and run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/actions/action_control.h"
#include "commands/core/command.h"
#include "commands/core/view_commands.h"

namespace qw::testing {

// Lets a test steer action code without a real editor and see what that code did. The control
// hands out commands that keep a reference to it. A command reads its settings from the control's
// `states` and writes to the control's `log`, so both live in one place and the log keeps the
// order of the calls. A test fills `states` before an action asks for a command's state and reads
// the log afterwards. The control must outlive the commands it made.
struct CommandStateSetting {
  bool enabled = true;
  bool checked = false;
  bool visible = true;
  // The value the command reports; monostate for a command without one.
  std::variant<std::monostate, float, std::u16string, int32_t, uint32_t> value;
};

// Printing is logged in the same form, with an empty command class and the call "print" or
// "preview".
struct CommandLogEntry {
  std::string command_class;
  std::string call;  // "create", "update", "force"
  CommandSourceType source = CommandSourceType::Unknown;
  // Filled by a "force" entry whose state carried a value; it stays monostate in the others.
  std::variant<std::monostate, float, std::u16string, int32_t, uint32_t> value;
};

class RecordingActionControl;

class RecordingActionCommand final : public Command {
 public:
  RecordingActionCommand(RecordingActionControl& control, std::string command_class)
      : control_(control), command_class_(std::move(command_class)) {}

  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  RecordingActionControl& control_;
  std::string command_class_;
};

class RecordingActionControl final : public IActionControl {
 public:
  bool Focused() const override { return focused; }
  bool Enabled() const override { return enabled; }
  std::unique_ptr<Command> CreateCommand(std::string_view command_class) override {
    log.push_back({std::string(command_class), "create"});
    return std::make_unique<RecordingActionCommand>(*this, std::string(command_class));
  }
  // Widens the class name character by character, which suits plain ASCII names: "Foo" gives
  // "Images\Foo.png".
  std::u16string CommandImageName(std::string_view command_class) const override {
    return u"Images\\" + std::u16string(command_class.begin(), command_class.end()) + u".png";
  }
  bool CanPrint() const override { return can_print; }
  DocumentCapability PrintingCapability() const override { return printing; }
  void Print() override { log.push_back({"", "print"}); }
  void PrintPreview() override { log.push_back({"", "preview"}); }
  // Twips.
  double ModelUnitsToPoints(int32_t value) const override { return value / 20.0; }
  // The inverse of ModelUnitsToPoints at 20 units to a point: 12 points are 240 units, and 240
  // units are 12 points again.
  double PointsToModelUnits(double points) const override { return points * 20.0; }

  // The calls of one kind, in order, with the command classes they concerned.
  std::vector<CommandLogEntry> Calls(std::string_view call) const {
    // Copies the entries, so the result stays as it is when later calls extend the log.
    std::vector<CommandLogEntry> result;
    for (const CommandLogEntry& entry : log) {
      if (entry.call == call) result.push_back(entry);
    }
    return result;
  }

  bool focused = true;
  bool enabled = true;
  bool can_print = true;
  DocumentCapability printing = DocumentCapability::Default;
  std::u16string caption = u"Caption";
  // A class without an entry gets a default one when its command is first asked: enabled,
  // unchecked, visible and without a value. The transparent comparator allows lookups by
  // string_view.
  std::map<std::string, CommandStateSetting, std::less<>> states;
  std::vector<CommandLogEntry> log;
};

inline std::unique_ptr<ICommandUIState> RecordingActionCommand::CreateDefaultCommandUIState() {
  // The type held in the setting picks the state class, not the number: a float of 0 still makes a
  // float state. The type must therefore be set before the state is created.
  const auto& value = control_.states[command_class_].value;
  if (std::holds_alternative<float>(value))
    return std::make_unique<ValueBasedCommandUIState<float>>();
  if (std::holds_alternative<std::u16string>(value))
    return std::make_unique<ValueBasedCommandUIState<std::u16string>>();
  if (std::holds_alternative<int32_t>(value))
    return std::make_unique<ValueBasedCommandUIState<int32_t>>();
  if (std::holds_alternative<uint32_t>(value))
    return std::make_unique<ValueBasedCommandUIState<uint32_t>>();
  return std::make_unique<DefaultCommandUIState>();
}

inline void RecordingActionCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Looked up at each update, so a test can change the setting between two updates of the same
  // command.
  const CommandStateSetting& setting = control_.states[command_class_];
  control_.log.push_back({command_class_, "update", CommandSourceType()});
  state.SetEnabled(setting.enabled);
  state.SetChecked(setting.checked);
  state.SetVisible(setting.visible);
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Monostate has no value to hand over, and this branch is dropped for it at compile time.
        // The decay above is needed because `v` is a const reference, which would not compare
        // equal to the plain type.
        if constexpr (!std::is_same_v<T, std::monostate>) {
          // A state made for another value type is left without the value instead of being
          // converted.
          if (auto* s = AsValueBasedState<T>(state)) s->SetValue(v);
        }
      },
      setting.value);
}

inline void RecordingActionCommand::ForceExecute(ICommandUIState& state) {
  CommandLogEntry entry{command_class_, "force", CommandSourceType()};
  // The four types are tried one after another; a state that matches none of them is logged with
  // monostate.
  if (auto* s = AsValueBasedState<float>(state)) entry.value = s->Value();
  if (auto* s = AsValueBasedState<std::u16string>(state)) entry.value = s->Value();
  if (auto* s = AsValueBasedState<int32_t>(state)) entry.value = s->Value();
  if (auto* s = AsValueBasedState<uint32_t>(state)) entry.value = s->Value();
  control_.log.push_back(std::move(entry));
}

inline std::u16string RecordingActionCommand::GetDescription() const {
  // Built from the same caption as the menu text, so changing `caption` shows in both.
  return u"Hint of " + control_.caption;
}
inline std::u16string RecordingActionCommand::GetMenuCaption() const { return control_.caption; }

// Another control of the window, which no action handles.
class OtherTarget final : public ActionTarget {
 public:
  bool Focused() const override { return false; }
};

class Targets final : public IActionTargetProvider {
 public:
  std::vector<ActionTarget*> ActionTargets() override { return targets; }
  // Not owned: the test keeps the targets alive. ActionTargets returns a copy, so changes made
  // here show at the next call.
  std::vector<ActionTarget*> targets;
};

}  // namespace qw::testing
