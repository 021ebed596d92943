// The editing control's context menu and AI assistant: the application's own popup menu, the
// built-in menu (made at the first request and kept), what draws it, the AI layer whose commands
// the menu offers and the control's AI text interface, and the menu's view of the control (an
// IRichEditPopupMenuOwner adapter). The control owns one and hands it out (`control.Menus()`).
#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "commands/core/ai_text_control.h"
#include "control/input/rich_edit_popup_menu.h"

class QWidget;

namespace qw {

class IAIAssistant;
class InnerRichEditControl;
class PopupMenuAdapter;
class RichEditAITextControl;
class RichEditContentPopupMenu;
class RichEditControlBase;

class ControlMenus final {
 public:
  // What draws the built-in context menu; tests put a recording adapter in place of the QMenu.
  using PopupMenuAdapterFactory = std::function<std::unique_ptr<PopupMenuAdapter>(QWidget*)>;
  // The application's say over the AI commands the control offers (see RichEditAITextControl).
  using GetAICommandsHandler =
      std::function<void(RichEditControlBase& sender, AICommandList& commands)>;

  explicit ControlMenus(RichEditControlBase& control);
  ~ControlMenus();

  // Makes the AI text interface over the inner control and offers it among the control's
  // services; Stop takes both away and drops the built-in menu.
  void Start(InnerRichEditControl& inner);
  void Stop();

  // The application's own menu: with one, the context menu shows the spelling items and then
  // its items, and nothing else. Not owned.
  QMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(QMenu* value) { popup_menu_ = value; }
  void SetPopupMenuAdapterFactory(PopupMenuAdapterFactory value);
  // Made at the first context-menu request and kept; null before.
  RichEditContentPopupMenu* BuiltInPopupMenu() const { return built_in_popup_menu_.get(); }
  // The context-menu request at a window point, or at the caret (the menu key) without one.
  void ShowAt(std::optional<QPoint> local);
  // The AI layer whose commands the context menu offers; none by default, and then the menu
  // has no AI section.
  void SetAIAssistant(std::shared_ptr<IAIAssistant> value) { ai_assistant_ = std::move(value); }
  // The control's AI text interface; null without an inner control.
  RichEditAITextControl* AITextControl() const { return ai_text_control_.get(); }
  void SetOnGetAICommands(GetAICommandsHandler value);

 private:
  class Owner;

  RichEditControlBase& control_;
  std::unique_ptr<Owner> owner_;
  std::unique_ptr<RichEditContentPopupMenu> built_in_popup_menu_;
  PopupMenuAdapterFactory popup_menu_adapter_factory_;
  QPointer<QMenu> popup_menu_;
  std::shared_ptr<IAIAssistant> ai_assistant_;
  std::shared_ptr<RichEditAITextControl> ai_text_control_;
  GetAICommandsHandler on_get_ai_commands_;
};

}  // namespace qw
