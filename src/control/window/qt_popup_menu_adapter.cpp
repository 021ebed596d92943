/*
 * Fills a QMenu from popup menu items, one at a time, and shows it at a screen point. Each item
 * comes with its own handle and its parent's; DoAdd records the submenus by handle and MenuOf
 * looks them up, so a submenu has to be added before the items inside it. DoClear drops the Qt
 * menus and the handle table together.
 */
#include "control/window/qt_popup_menu_adapter.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <array>

#include "base/utf.h"
#include "control/input/rich_edit_popup_menu.h"

namespace qw {

const char* PopupMenuThemeIconName(int32_t image_index) {
  // By image index (see RichEditPopupMenuImagesManager); the theme has no pictures for table
  // cells, wrapping or stacking order.
  static const std::array<const char*, RichEditPopupMenuImagesManager::kImageCount> kRows = {
      "view-refresh",
      "",  // 0 UpdateField, 1 ToggleFieldCodes
      "edit-cut",
      "edit-copy",
      "edit-paste",  // 2-4
      "",
      "",
      "",
      "",
      "",
      "document-properties",  // 5-10
      "",
      "",
      "",
      "",
      "",  // 11-15
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",  // 16-24
      "format-indent-more",
      "format-indent-less",  // 25, 26
      "preferences-desktop-font",
      "",
      "",  // 27-29
      "",
      "bookmark-new",
      "insert-link",
      "insert-link",
      "",  // 30-34
      "",
      "",
      "",
      "",
      "",
      "",  // 35-40
      "go-top",
      "go-up",
      "",
      "go-bottom",
      "go-down",
      "",  // 41-46
      "",  // 47 AI
  };
  // An index outside the table, such as -1, gets the empty name, which DoAdd takes as "no icon".
  if (image_index < 0 || static_cast<size_t>(image_index) >= kRows.size()) return "";
  return kRows[static_cast<size_t>(image_index)];
}

QtPopupMenuAdapter::QtPopupMenuAdapter(QWidget* parent) : menu_(std::make_unique<QMenu>(parent)) {}

QtPopupMenuAdapter::~QtPopupMenuAdapter() = default;

void QtPopupMenuAdapter::Popup(Point screen) { menu_->exec(QPoint(screen.x, screen.y)); }

QMenu* QtPopupMenuAdapter::MenuOf(int32_t parent) const {
  // A handle that is negative, unknown or of an item without a submenu leads to the top menu, so
  // an item is placed in any case.
  if (parent < 0 || static_cast<size_t>(parent) >= sub_menus_.size()) return menu_.get();
  QMenu* menu = sub_menus_[static_cast<size_t>(parent)];
  return menu != nullptr ? menu : menu_.get();
}

void QtPopupMenuAdapter::DoAdd(int32_t handle, const PopupMenuItem& item) {
  QMenu* menu = MenuOf(item.parent);
  if (item.separator_before) menu->addSeparator();
  if (sub_menus_.size() <= static_cast<size_t>(handle))
    sub_menus_.resize(static_cast<size_t>(handle) + 1, nullptr);
  const QString caption = QString::fromStdU16String(item.info.caption);
  QAction* action = nullptr;
  if (item.kind == PopupMenuItemKind::SubMenu) {
    QMenu* sub_menu = menu->addMenu(caption);
    sub_menus_[static_cast<size_t>(handle)] = sub_menu;
    // The entry that opens the submenu, so that the enabled state and the icon below apply to it
    // as to a plain item.
    action = sub_menu->menuAction();
  } else {
    action = menu->addAction(caption);
    if (item.kind == PopupMenuItemKind::Check) {
      action->setCheckable(true);
      action->setChecked(item.checked);
    }
    // With the menu as context object, the connection ends when that menu is deleted.
    if (item.info.on_click) QObject::connect(action, &QAction::triggered, menu, item.info.on_click);
  }
  action->setEnabled(item.info.enabled);
  if (const char* icon = PopupMenuThemeIconName(item.info.image_index); *icon != '\0')
    action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
}

void QtPopupMenuAdapter::DoClear() {
  menu_->clear();
  // clear() keeps the submenus; deleting the direct ones takes the deeper ones with them.
  qDeleteAll(menu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  // Its pointers died with the submenus; kept, they would make MenuOf return a deleted menu.
  sub_menus_.clear();
}

}  // namespace qw
