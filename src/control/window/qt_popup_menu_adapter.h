// The context menu on screen: a QMenu filled from the engine's popup menu items, with the icons
// of the desktop theme for the items that have an image.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "control/input/popup_menu_adapter.h"

class QAction;
class QIcon;
class QMenu;
class QWidget;

namespace qw {

// The freedesktop icon name of a context-menu image index; empty where no theme icon fits.
const char* PopupMenuThemeIconName(int32_t image_index);

class QtPopupMenuAdapter final : public PopupMenuAdapter {
 public:
  explicit QtPopupMenuAdapter(QWidget* parent);
  ~QtPopupMenuAdapter() override;

  QMenu& Menu() const { return *menu_; }
  // Shows the menu and returns when it closes; a chosen item's click has run by then.
  void Popup(Point screen) override;

 protected:
  void DoAdd(int32_t handle, const PopupMenuItem& item) override;
  void DoClear() override;

 private:
  QMenu* MenuOf(int32_t parent) const;

  std::unique_ptr<QMenu> menu_;
  // Per handle, the submenu an item opens (null for other items).
  std::vector<QMenu*> sub_menus_;
};

}  // namespace qw
