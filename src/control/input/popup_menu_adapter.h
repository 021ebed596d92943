// The engine's popup menu, as the context menu builds it: items with a caption, an image index,
// an enabled flag and a click action, submenus, check items and group breaks, cleared and filled
// anew for each popup and shown at a screen point. The window layer draws it with Qt; tests read
// the items back from the recording adapter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/geometry.h"

namespace qw {

// What an item shows and what a click on it runs.
struct PopupMenuItemInfo {
  std::u16string caption;
  int32_t tag = -1;
  // -1 for no image.
  int32_t image_index = -1;
  bool enabled = true;
  std::function<void()> on_click;
};

enum class PopupMenuItemKind : uint8_t { Command, SubMenu, Check };

// An item as added: where it sits and whether a group line comes before it.
struct PopupMenuItem {
  PopupMenuItemInfo info;
  PopupMenuItemKind kind = PopupMenuItemKind::Command;
  bool checked = false;
  int32_t parent = -1;
  bool separator_before = false;
};

class PopupMenuAdapter {
 public:
  // The parent handle of the top level.
  static constexpr int32_t kTopLevel = -1;

  virtual ~PopupMenuAdapter() = default;

  // Each returns the new item's handle (its position among all items added since Clear).
  int32_t Add(PopupMenuItemInfo info, int32_t parent = kTopLevel);
  int32_t AddSubMenu(PopupMenuItemInfo info, int32_t parent = kTopLevel);
  int32_t AddCheckItem(PopupMenuItemInfo info, bool checked, int32_t parent = kTopLevel);
  // The next item added starts a new group with a line in front of it; requests in a row give
  // one line, a request with no item after it none, and none is drawn above the first item of a
  // menu level.
  void AddSeparator() { separator_pending_ = true; }
  void Clear();
  virtual void Popup(Point screen) = 0;

  const std::vector<PopupMenuItem>& Items() const { return items_; }

 protected:
  virtual void DoAdd(int32_t handle, const PopupMenuItem& item) = 0;
  virtual void DoClear() = 0;

 private:
  int32_t AddItem(PopupMenuItemInfo info, PopupMenuItemKind kind, bool checked, int32_t parent);

  std::vector<PopupMenuItem> items_;
  bool separator_pending_ = false;
};

// Keeps what was added and where the menu was shown; a test clicks an item by its handle.
class RecordingPopupMenuAdapter final : public PopupMenuAdapter {
 public:
  void Popup(Point screen) override { popups_.push_back(screen); }
  const std::vector<Point>& Popups() const { return popups_; }
  // Runs the item's click as the menu would; nothing for a submenu or a disabled item.
  void Click(int32_t handle) const;

 protected:
  void DoAdd(int32_t /*handle*/, const PopupMenuItem& /*item*/) override {}
  void DoClear() override {}

 private:
  std::vector<Point> popups_;
};

}  // namespace qw
