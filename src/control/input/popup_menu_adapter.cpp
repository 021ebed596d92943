/*
 * Builds a menu as a flat list whose items point at their parent by handle. AddItem stores each
 * item first and then hands the stored copy to DoAdd. Clear empties the list before DoClear runs,
 * so handles start again from 0.
 */
#include "control/input/popup_menu_adapter.h"

#include <algorithm>

namespace qw {

int32_t PopupMenuAdapter::Add(PopupMenuItemInfo info, int32_t parent) {
  return AddItem(std::move(info), PopupMenuItemKind::Command, false, parent);
}

int32_t PopupMenuAdapter::AddSubMenu(PopupMenuItemInfo info, int32_t parent) {
  return AddItem(std::move(info), PopupMenuItemKind::SubMenu, false, parent);
}

int32_t PopupMenuAdapter::AddCheckItem(PopupMenuItemInfo info, bool checked, int32_t parent) {
  return AddItem(std::move(info), PopupMenuItemKind::Check, checked, parent);
}

void PopupMenuAdapter::Clear() {
  items_.clear();
  separator_pending_ = false;
  DoClear();
}

int32_t PopupMenuAdapter::AddItem(PopupMenuItemInfo info, PopupMenuItemKind kind, bool checked,
                                  int32_t parent) {
  // Looked up before the item is stored, or the item would find itself. A pending separator is
  // spent even on the first item of a level, which gets no line.
  const bool first_of_level =
      std::none_of(items_.begin(), items_.end(),
                   [parent](const PopupMenuItem& i) { return i.parent == parent; });
  PopupMenuItem item{std::move(info), kind, checked, parent, separator_pending_ && !first_of_level};
  separator_pending_ = false;
  const auto handle = static_cast<int32_t>(items_.size());
  items_.push_back(std::move(item));
  DoAdd(handle, items_.back());
  return handle;
}

void RecordingPopupMenuAdapter::Click(int32_t handle) const {
  const PopupMenuItem& item = Items().at(static_cast<size_t>(handle));
  if (item.kind == PopupMenuItemKind::SubMenu || !item.info.enabled || !item.info.on_click) return;
  item.info.on_click();
}

}  // namespace qw
