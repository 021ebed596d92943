// The inner control's command table: which command class a command identifier makes. Keys,
// menus, rulers and the document API name a command by its identifier and ask the inner control
// for a new command of the class registered under it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/core/command.h"
#include "commands/core/rich_edit_command_id.h"

namespace qw {

class IRichEditControl;

// A command class as a value: the identifier it answers, how to make one on a control, and its
// class name (for the lists a user interface or a test shows).
struct RichEditCommandClass {
  using Factory = std::unique_ptr<RichEditCommand> (*)(IRichEditControl& control,
                                                       RichEditCommandId id);
  RichEditCommandId id = RichEditCommandId::None;
  Factory create = nullptr;
  std::string_view name;

  bool operator==(const RichEditCommandClass& other) const {
    return id == other.id && create == other.create && name == other.name;
  }

  template <class T>
  static RichEditCommandClass Of(RichEditCommandId id, std::string_view name) {
    return {id,
            [](IRichEditControl& control, RichEditCommandId) -> std::unique_ptr<RichEditCommand> {
              return std::make_unique<T>(control);
            },
            name};
  }
  // A class whose own command is not built yet: a hidden, disabled command under the
  // identifier, so that every surface that names it shows nothing and runs nothing.
  static RichEditCommandClass Placeholder(RichEditCommandId id, std::string_view name);
};

// Stands in for a command class that is not built yet; hidden and disabled, it does nothing.
class PlaceholderCommand final : public RichEditCommand {
 public:
  PlaceholderCommand(IRichEditControl& control, RichEditCommandId id)
      : RichEditCommand(control), id_(id) {
    SetHideDisabled(true);
  }
  RichEditCommandId Id() const override { return id_; }
  void ForceExecute(ICommandUIState&) override {}
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override {
    state.SetEnabled(false);
    state.SetVisible(false);
  }

 private:
  RichEditCommandId id_;
};

// A table indexed directly by the identifier's ordinal (0 to kCapacity - 1): per ordinal a
// presence flag and a class, and a count.
class RichEditCommandTable {
 public:
  static constexpr int32_t kCapacity = 340;

  int32_t Count() const { return count_; }
  bool ContainsKey(RichEditCommandId id) const { return present_[Index(id)]; }
  // Raises "Duplicates not allowed" when the identifier is present.
  void Add(RichEditCommandId id, const RichEditCommandClass& value);
  void AddOrSetValue(RichEditCommandId id, const RichEditCommandClass& value);
  // Nothing when the identifier is absent.
  void Remove(RichEditCommandId id);
  // Null when the identifier is absent.
  const RichEditCommandClass* TryGetValue(RichEditCommandId id) const;
  void Clear();
  // The present entries in ordinal order.
  template <typename F>
  void ForEach(F&& visit) const {
    for (size_t i = 0; i < present_.size(); ++i) {
      if (present_[i]) visit(static_cast<RichEditCommandId>(i), values_[i]);
    }
  }

 private:
  // Raises "Key = <ordinal>" for an ordinal outside the table.
  static size_t Index(RichEditCommandId id);

  std::array<bool, kCapacity> present_{};
  std::array<RichEditCommandClass, kCapacity> values_{};
  int32_t count_ = 0;
};

// The inner control's own registrations, in their order (220 classes).
const std::array<RichEditCommandClass, 220>& InnerControlCommandClasses();
// The search, protection and encryption commands that only a control with dialogs registers.
const std::vector<RichEditCommandClass>& ControlDialogCommandClasses();

}  // namespace qw
