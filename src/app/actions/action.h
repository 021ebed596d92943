// The action list of the main window without a user-interface toolkit: actions with their
// enabled, checked and visible state, caption and hint, the targets they are offered to and the
// list that runs the update cycle and dispatches executions. The window's toolkit layer shows the
// state on its items and calls Execute on a click; tests drive the list with recording targets.
//
// Order of offering, on an update and on an execution alike: the focused target first, then the
// others in the order the provider gives them. The first target an action handles takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/multicast_event.h"

namespace qw {

class IActionControl;

// Something of the window an action may be offered to: a control or the window itself.
class ActionTarget {
 public:
  virtual ~ActionTarget() = default;
  virtual bool Focused() const = 0;
  // The editing control behind this target; null for every other control.
  virtual IActionControl* AsRichEditControl() { return nullptr; }
};

// A value carried between an item and its action: Null, a float, an integer or a text.
using ActionValue = std::variant<std::monostate, double, int32_t, std::u16string>;

// An item that shows the value of its action (a combo box, a colour picker).
class IActionValueClient {
 public:
  virtual ~IActionValueClient() = default;
  virtual void SetActionValue(const ActionValue& value) = 0;
};

class ActionList;

class BasicAction {
 public:
  BasicAction() = default;
  virtual ~BasicAction() = default;
  BasicAction(const BasicAction&) = delete;
  BasicAction& operator=(const BasicAction&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool value) { auto_check_ = value; }
  // A caption or hint set here is kept; otherwise the default is recomputed on every update.
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string value);
  const std::u16string& Hint() const { return hint_; }
  void SetHint(std::u16string value);
  bool CaptionStored() const { return caption_stored_; }
  bool HintStored() const { return hint_stored_; }
  const std::u16string& ShortCut() const { return shortcut_; }
  void SetShortCut(std::u16string value) { shortcut_ = std::move(value); }

  // The bound target; null while unbound. Setting it to another target runs the update step.
  ActionTarget* Control() const { return control_; }
  void SetControl(ActionTarget* value);
  // The window tells the action that its bound target is going away.
  virtual void TargetDestroyed(const ActionTarget& target);

  // A lock count: the change notification waits for the last EndUpdate.
  void BeginUpdate() { ++lock_count_; }
  void EndUpdate();
  void CancelUpdate() { --lock_count_; }
  bool IsLocked() const { return lock_count_ > 0; }

  // A handler of the window that runs instead of any target; true when it did.
  std::function<void()> on_execute;
  // A handler of the window run on each update before the targets; true when it decided.
  std::function<bool()> on_update;

  // The list this action belongs to; null for a lone action.
  ActionList* List() const { return list_; }
  // As a click on an item bound to the action: through the list when the action has one.
  // True when a handler or a target took the action.
  bool Execute();

  virtual bool HandlesTarget(ActionTarget* target);
  virtual void UpdateTarget(ActionTarget* target);
  virtual void ExecuteTarget(ActionTarget* target);
  // Reads an obsolete or unknown stored property; false when the action does not know it.
  virtual bool ReadStoredProperty(std::string_view name, int32_t value);
  // The stored properties the action writes, name and value.
  virtual std::vector<std::pair<std::string, int32_t>> StoredProperties() const;

  // Told after the state changed (outside a lock): the items refresh from the action.
  MulticastEvent<> changed;
  // The value clients linked to the action.
  void AddValueClient(IActionValueClient* client) { value_clients_.push_back(client); }
  void RemoveValueClient(IActionValueClient* client);

 protected:
  // Hooks of the update step: bind the target, the default texts, the state.
  virtual void UpdateControl(ActionTarget* /*target*/) {}
  virtual std::u16string GetDefaultCaption() { return caption_; }
  virtual std::u16string GetDefaultHint() { return hint_; }
  virtual void DoResetState() {}
  virtual void DoUpdateState() {}
  // Caption and hint unless stored, then the state by whether a target is bound.
  void RunUpdateStep();
  void Change();
  const std::vector<IActionValueClient*>& ValueClients() const { return value_clients_; }

 private:
  friend class ActionList;
  std::string name_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  bool auto_check_ = false;
  std::u16string caption_;
  std::u16string hint_;
  std::u16string shortcut_;
  bool caption_stored_ = false;
  bool hint_stored_ = false;
  ActionTarget* control_ = nullptr;
  int32_t lock_count_ = 0;
  bool change_pending_ = false;
  ActionList* list_ = nullptr;
  std::vector<IActionValueClient*> value_clients_;
};

// The targets of the window in the order they are offered: the focused one first.
class IActionTargetProvider {
 public:
  virtual ~IActionTargetProvider() = default;
  virtual std::vector<ActionTarget*> ActionTargets() = 0;
};

class ActionList {
 public:
  explicit ActionList(IActionTargetProvider& targets) : targets_(targets) {}

  // Takes the action into the list; the list owns it.
  BasicAction& Add(std::unique_ptr<BasicAction> action);
  const std::vector<std::unique_ptr<BasicAction>>& Actions() const { return actions_; }
  BasicAction* Find(std::string_view name) const;

  // One update cycle of every action, as an idle turn runs it.
  void UpdateActions();
  // One update of one action.
  void UpdateAction(BasicAction& action);
  // As a click: update; stop when disabled; toggle an auto-check action; then the window's
  // handler or the first target that handles the action. True when someone took it.
  bool ExecuteAction(BasicAction& action);
  // Called after every update cycle (the window's own state of items).
  std::function<void()> on_update;

 private:
  IActionTargetProvider& targets_;
  std::vector<std::unique_ptr<BasicAction>> actions_;
};

}  // namespace qw
