/*
 * Keeps the state of user-interface actions, tells listeners when it changes and sends each click
 * to a handler or a target. Every setter that alters visible state ends in Change, which fires the
 * event at once or, under a lock, leaves it for EndUpdate. An update cycle offers an action to the
 * provider's targets in order; the one that handles it binds through UpdateControl, and
 * RunUpdateStep then recomputes texts and state. Execution repeats that update first, so the
 * decision to run rests on current state.
 */
#include "app/actions/action.h"

#include <algorithm>

namespace qw {

void BasicAction::SetEnabled(bool value) {
  // An unchanged value returns before Change, so an update that sets the same state again does not
  // make the items refresh.
  if (enabled_ == value) return;
  enabled_ = value;
  Change();
}

void BasicAction::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  Change();
}

void BasicAction::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  Change();
}

void BasicAction::SetCaption(std::u16string value) {
  // Set before the comparison: passing the text already shown still pins it, and RunUpdateStep
  // then stops replacing it with the default.
  caption_stored_ = true;
  if (caption_ == value) return;
  caption_ = std::move(value);
  Change();
}

void BasicAction::SetHint(std::u16string value) {
  hint_stored_ = true;
  if (hint_ == value) return;
  hint_ = std::move(value);
  Change();
}

void BasicAction::SetControl(ActionTarget* value) {
  if (control_ == value) return;
  control_ = value;
  // Runs for null as well, where the step ends in DoResetState instead of DoUpdateState.
  RunUpdateStep();
}

void BasicAction::TargetDestroyed(const ActionTarget& target) {
  // Compares addresses only and makes no call on the target, which may already be partly
  // destroyed. State and texts stay as they are until the next update step.
  if (control_ == &target) control_ = nullptr;
}

void BasicAction::EndUpdate() {
  --lock_count_;
  // With two nested BeginUpdate calls, the first EndUpdate brings the count from 2 to 1 and stays
  // silent; the second reaches 0 and fires once, however many changes were held back.
  if (lock_count_ == 0 && change_pending_) Change();
}

void BasicAction::Change() {
  if (lock_count_ > 0) {
    change_pending_ = true;
    return;
  }
  // Cleared before the event, so a change made under a new lock by a listener is recorded afresh
  // and not wiped afterwards.
  change_pending_ = false;
  changed.Invoke();
}

void BasicAction::RemoveValueClient(IActionValueClient* client) {
  // Removes every entry equal to the pointer, so a client added twice is gone after one call.
  std::erase(value_clients_, client);
}

bool BasicAction::Execute() {
  // The list does its own update and enabled check; the lines below serve only an action without a
  // list, which has no targets to try.
  if (list_ != nullptr) return list_->ExecuteAction(*this);
  if (!enabled_) return false;
  if (on_execute) {
    on_execute();
    return true;
  }
  return false;
}

bool BasicAction::HandlesTarget(ActionTarget* target) {
  // The null test matters because an unbound action has a null control_, which would otherwise
  // match a null target.
  return target != nullptr && control_ == target;
}

void BasicAction::UpdateTarget(ActionTarget* target) {
  // Binding comes first, since RunUpdateStep chooses between DoUpdateState and DoResetState by
  // control_.
  UpdateControl(target);
  RunUpdateStep();
}

void BasicAction::ExecuteTarget(ActionTarget* /*target*/) {}

bool BasicAction::ReadStoredProperty(std::string_view /*name*/, int32_t /*value*/) { return false; }

std::vector<std::pair<std::string, int32_t>> BasicAction::StoredProperties() const { return {}; }

void BasicAction::RunUpdateStep() {
  // The default is asked for on each step, but Change runs only if the text differs. The base
  // GetDefaultCaption returns the current caption, so a plain action keeps its text.
  if (!caption_stored_) {
    std::u16string caption = GetDefaultCaption();
    if (caption != caption_) {
      caption_ = std::move(caption);
      Change();
    }
  }
  if (!hint_stored_) {
    std::u16string hint = GetDefaultHint();
    if (hint != hint_) {
      hint_ = std::move(hint);
      Change();
    }
  }
  if (control_ != nullptr) {
    DoUpdateState();
  } else {
    DoResetState();
  }
}

BasicAction& ActionList::Add(std::unique_ptr<BasicAction> action) {
  // Must precede the move, which leaves the local pointer empty.
  action->list_ = this;
  actions_.push_back(std::move(action));
  // The reference outlives later growth of the vector, because only the owning pointers move and
  // not the actions.
  return *actions_.back();
}

BasicAction* ActionList::Find(std::string_view name) const {
  for (const auto& action : actions_) {
    if (action->Name() == name) return action.get();
  }
  return nullptr;
}

void ActionList::UpdateActions() {
  for (const auto& action : actions_) UpdateAction(*action);
  if (on_update) on_update();
}

void ActionList::UpdateAction(BasicAction& action) {
  // A handler that returns true ends the update here: no target is asked and RunUpdateStep is
  // skipped. False lets the targets decide.
  if (action.on_update && action.on_update()) return;
  for (ActionTarget* target : targets_.ActionTargets()) {
    if (action.HandlesTarget(target)) {
      action.UpdateTarget(target);
      return;
    }
  }
  // Offered to no one: the action still refreshes, which leaves an unbound one disabled.
  action.RunUpdateStep();
}

bool ActionList::ExecuteAction(BasicAction& action) {
  action.BeginUpdate();
  // The destructor releases the lock on each return path and also when a handler throws. Changes
  // from the update, the toggle and the handler thus reach listeners as one notification.
  struct Unlock {
    BasicAction& action;
    ~Unlock() { action.EndUpdate(); }
  } unlock{action};
  UpdateAction(action);
  if (!action.Enabled()) return false;
  // Toggled before the handler or target runs, so both see the new checked state. The toggle stays
  // even if nobody takes the action.
  if (action.AutoCheck()) action.SetChecked(!action.Checked());
  if (action.on_execute) {
    action.on_execute();
    return true;
  }
  // A fresh list is requested from the provider, not the one used by the update above.
  // ExecuteTarget returns nothing, so true means that a target took the action, not that it had an
  // effect.
  for (ActionTarget* target : targets_.ActionTargets()) {
    if (action.HandlesTarget(target)) {
      action.ExecuteTarget(target);
      return true;
    }
  }
  return false;
}

}  // namespace qw
