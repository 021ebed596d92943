// The editing control's built-in context menu. Every popup builds the items anew: each item is a
// command object made for this popup, asked for its state (an invisible command gets no item),
// shown with its menu caption and the image of its identifier, and run when clicked. The commands
// of one popup live until the next popup rebuilds the menu, or until the menu goes.
//
// What the items depend on (the control, its commands, the spell checker, the AI layer, the
// application's own popup menu) is reached through an IRichEditPopupMenuOwner, which the control
// implements and tests fake; the menu itself is drawn by a PopupMenuAdapter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/core/rich_edit_command_id.h"
#include "control/input/popup_menu_adapter.h"
#include "model/core/geometry.h"

namespace qw {

class ControlCommand;
class DocumentSelections;
class Field;
class IAIAssistant;
class IAITextControl;
class IRichEditControl;
class ISpellChecker3;
class PieceTable;
class RichEditCommand;
class Selection;

class IRichEditPopupMenuOwner {
 public:
  virtual ~IRichEditPopupMenuOwner() = default;
  virtual IRichEditControl& Control() = 0;
  // The selections of the control's document: the story being edited and the selection in it.
  virtual DocumentSelections& Selections() = 0;
  // A new command of the class the command table holds for the identifier; null for none.
  virtual std::unique_ptr<RichEditCommand> CreateCommand(RichEditCommandId id) = 0;
  virtual Point ClientToScreen(Point client) const = 0;
  // Whether the application gave the control a popup menu of its own, and copying its items
  // (their clicks run the originals') into a menu.
  virtual bool HasOwnPopupMenu() const = 0;
  virtual void CopyOwnPopupMenu(PopupMenuAdapter& adapter) = 0;
  // Null when the control has none.
  virtual ISpellChecker3* SpellChecker() = 0;
  virtual IAIAssistant* AIAssistant() = 0;
  virtual IAITextControl* AITextControl() = 0;
};

// The image of a command's menu item: its identifier's position in the image table, -1 for
// identifiers without one.
class RichEditPopupMenuImagesManager {
 public:
  static constexpr size_t kImageCount = 48;
  static const std::array<RichEditCommandId, kImageCount>& ImageTable();
  static int32_t GetImageIndex(RichEditCommandId id);
};

class RichEditCustomPopupMenu {
 public:
  // What the Add operations answer when no item was added.
  static constexpr int32_t kNoItem = -2;

  RichEditCustomPopupMenu(IRichEditPopupMenuOwner& owner,
                          std::unique_ptr<PopupMenuAdapter> adapter);
  virtual ~RichEditCustomPopupMenu();
  RichEditCustomPopupMenu(const RichEditCustomPopupMenu&) = delete;
  RichEditCustomPopupMenu& operator=(const RichEditCustomPopupMenu&) = delete;

  PopupMenuAdapter& Adapter() const { return *adapter_; }
  // The commands behind the current items, in the order they were made.
  const std::vector<std::unique_ptr<ControlCommand>>& Commands() const { return commands_; }

  // Frees the previous items and their commands, then fills the menu.
  void Initialize();
  // Initialize, then shows the menu at the client point.
  void Popup(Point client);

 protected:
  virtual void PopulateMenu() = 0;
  virtual void ExecuteCommand(ControlCommand& command);

  IRichEditPopupMenuOwner& Owner() const { return owner_; }
  // Each makes the identifier's command and adds it; the item's handle, or kNoItem when the
  // command does not exist, is invisible, or the parent is kNoItem.
  int32_t AddMenuItem(RichEditCommandId id, int32_t parent = PopupMenuAdapter::kTopLevel);
  int32_t AddMenuCheckItem(RichEditCommandId id, int32_t parent = PopupMenuAdapter::kTopLevel);
  int32_t AddSubMenu(RichEditCommandId id, int32_t parent = PopupMenuAdapter::kTopLevel);
  // The menu keeps the command for this popup whether an item shows or not. An item added with
  // `may_enable` false only informs: it shows disabled whatever its command says.
  int32_t AddCommandItem(std::unique_ptr<ControlCommand> command, bool sub_menu, int32_t parent,
                         bool check_item, bool may_enable = true);

 private:
  void Click(size_t index);

  IRichEditPopupMenuOwner& owner_;
  std::unique_ptr<PopupMenuAdapter> adapter_;
  std::vector<std::unique_ptr<ControlCommand>> commands_;
};

class RichEditContentPopupMenu final : public RichEditCustomPopupMenu {
 public:
  using RichEditCustomPopupMenu::RichEditCustomPopupMenu;

  // The field the selection points at in its story: the one both ends lie in; just after the
  // hidden code of one; the one the selection covers exactly; the top-level field of all the
  // fields it spans; a field hidden by its parent gives the parent. Null for none.
  static Field* FindFieldAtSelection(const PieceTable& piece_table, const Selection& selection);

 protected:
  void PopulateMenu() override;

 private:
  // True when field items were added.
  bool PopulateFieldItems();
  void PopulateSpellingItems();
  void PopulateTableItems();
  void PopulateFloatingObjectItems();
  void PopulateAIItems();
  // One item per suggestion (at most `count`) under the parent, else the "no suggestions" item.
  void AddSuggestionItems(const std::vector<std::u16string>& suggestions, bool auto_correct,
                          int32_t parent);
};

}  // namespace qw
