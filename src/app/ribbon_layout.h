// The design of the main window's ribbon: its tabs in order, the groups of each tab and the items
// of each group with their kind, own caption and what they run (an action class of the window's
// action list, or a handler of the window by name). The ribbon is built from these rows; there
// is no form file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qw {

enum class RibbonItemKind : uint8_t {
  LargeButton,
  Button,
  CheckButton,
  CheckLargeButton,
  LargeDropDownButton,  // a large button with a drop-down menu beside it
  SubMenu,              // a button that opens its own list of items
  ComboBox,
  ColorGallery,
};

enum class RibbonBinding : uint8_t { None, Action, Handler };

struct RibbonTabRow {
  std::string_view name;
  std::u16string_view caption;
  bool contextual;  // hidden at start, shown by the selection
};

struct RibbonGroupRow {
  std::string_view tab;
  std::string_view name;
  std::u16string_view caption;
};

struct RibbonItemRow {
  std::string_view group;
  std::string_view name;
  RibbonItemKind kind;
  std::u16string_view caption;  // the item's own caption; empty when its action gives it
  std::string_view parent;      // the sub-menu the item is an entry of; empty on the group
  RibbonBinding binding;
  std::string_view runs;            // the action class or the handler
  std::string_view drop_down_menu;  // of a large drop-down button
};

// The entries of the drop-down menus: they all run handlers of the window.
struct RibbonMenuEntryRow {
  std::string_view menu;
  std::string_view name;
  std::u16string_view caption;
  std::string_view handler;
  std::string_view shortcut;  // as QKeySequence reads it; empty for none
};

// The small button in a group's caption that opens the group's dialog through an action.
struct RibbonCaptionButtonRow {
  std::string_view group;
  std::string_view handler;
  std::string_view action_class;
};

std::span<const RibbonTabRow> RibbonTabs();
std::span<const RibbonGroupRow> RibbonGroups();
std::span<const RibbonItemRow> RibbonItems();
std::span<const RibbonMenuEntryRow> RibbonMenuEntries();
std::span<const RibbonCaptionButtonRow> RibbonCaptionButtons();
// The drop-down menus that exist, entries or not.
std::span<const std::string_view> RibbonDropDownMenus();
// The sizes of the font-size combo box.
std::span<const std::u16string_view> RibbonFontSizes();

}  // namespace qw
