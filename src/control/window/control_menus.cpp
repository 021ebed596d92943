/*
 * Opens the control's context menu and ties the AI text interface to the control's services.
 * ShowAt checks the options, lets the mouse controller handle the request, then builds the menu if
 * none is kept and pops it up. The menu reaches the control through Owner, which reads the members
 * of ControlMenus at the time of each call, so later changes are seen. Start and Stop register and
 * remove the AI service, and the AI handler may be set before or after Start.
 */
#include "control/window/control_menus.h"

#include <QAction>
#include <utility>

#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/qt_popup_menu_adapter.h"
#include "control/window/rich_edit_ai_text_control.h"
#include "control/window/rich_edit_control_base.h"
#include "model/core/rich_edit_options.h"
#include "model/core/service_manager.h"
#include "spelling/core/spell_checker_core.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

// The context menu's view of the control: its commands, its spell checker and AI layer, and
// the application's own popup menu.
class ControlMenus::Owner final : public IRichEditPopupMenuOwner {
 public:
  explicit Owner(ControlMenus& menus) : menus_(menus), control_(menus.control_) {}

  IRichEditControl& Control() override { return control_; }
  DocumentSelections& Selections() override { return control_.DocumentServer().Selections(); }
  std::unique_ptr<RichEditCommand> CreateCommand(RichEditCommandId id) override {
    // Without an inner control no command can be made, so callers have to handle null.
    InnerRichEditControl* inner = control_.GetInnerControl();
    return inner != nullptr ? inner->CreateCommand(id) : nullptr;
  }
  Point ClientToScreen(Point client) const override {
    const QPoint p = control_.mapToGlobal(QPoint(client.x, client.y));
    return {p.x(), p.y()};
  }
  bool HasOwnPopupMenu() const override { return menus_.popup_menu_ != nullptr; }
  void CopyOwnPopupMenu(PopupMenuAdapter& adapter) override {
    QMenu* menu = menus_.popup_menu_;
    if (menu == nullptr) return;
    // A copied item runs the original's click; a line in the original starts a group.
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        adapter.AddSeparator();
        continue;
      }
      // Text, enabled and checked state are taken as they are now. A menu of a plain Cut, a line,
      // a hidden item and a checked Bold gives Add, AddSeparator, nothing, then AddCheckItem with
      // true.
      if (!action->isVisible()) continue;
      // The action may be deleted while its copy still exists; the QPointer then turns null and
      // the click does nothing.
      QPointer<QAction> source(action);
      PopupMenuItemInfo info{action->text().toStdU16String(), -1, -1, action->isEnabled(),
                             [source] {
                               if (source != nullptr) source->trigger();
                             }};
      if (action->isCheckable())
        adapter.AddCheckItem(std::move(info), action->isChecked());
      else
        adapter.Add(std::move(info));
    }
  }
  // The pointer is borrowed and does not prolong the checker's life. It is null when the inner
  // control or its services are absent.
  ISpellChecker3* SpellChecker() override {
    InnerRichEditControl* inner = control_.GetInnerControl();
    ServiceManager* services = inner != nullptr ? inner->Services() : nullptr;
    return services != nullptr ? services->GetService<ISpellChecker3>().get() : nullptr;
  }
  IAIAssistant* AIAssistant() override { return menus_.ai_assistant_.get(); }
  IAITextControl* AITextControl() override { return menus_.ai_text_control_.get(); }

 private:
  ControlMenus& menus_;
  RichEditControlBase& control_;
};

// Owner's constructor reads control_ from this object, so control_ has to be initialised before
// owner_.
ControlMenus::ControlMenus(RichEditControlBase& control)
    : control_(control), owner_(std::make_unique<Owner>(*this)) {}

ControlMenus::~ControlMenus() = default;

void ControlMenus::Start(InnerRichEditControl& inner) {
  ai_text_control_ = std::make_shared<RichEditAITextControl>(inner);
  // Has to follow the creation of the text control, since the setter stops early without one. This
  // attaches a handler that was set before Start; the member is moved into the parameter and back
  // again.
  SetOnGetAICommands(std::move(on_get_ai_commands_));
  // The AI menu commands find the control's AI text interface among its services.
  if (ServiceManager* services = inner.Services(); services != nullptr)
    services->AddService<IAITextControl>(ai_text_control_);
}

// Has to run while control_ still returns its inner control, or the service is not removed.
// on_get_ai_commands_ is kept, so a later Start attaches it again.
void ControlMenus::Stop() {
  built_in_popup_menu_.reset();
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (ServiceManager* services = inner != nullptr ? inner->Services() : nullptr)
    services->RemoveService(ServiceTypeOf<IAITextControl>());
  ai_text_control_.reset();
}

void ControlMenus::SetOnGetAICommands(GetAICommandsHandler value) {
  on_get_ai_commands_ = std::move(value);
  if (ai_text_control_ == nullptr) return;
  // Calling an empty std::function throws, so an empty handler is passed on as null instead of
  // being wrapped in the lambda.
  if (!on_get_ai_commands_) {
    ai_text_control_->SetOnGetAICommands(nullptr);
    return;
  }
  ai_text_control_->SetOnGetAICommands(
      [this](AICommandList& commands) { on_get_ai_commands_(control_, commands); });
}

void ControlMenus::SetPopupMenuAdapterFactory(PopupMenuAdapterFactory value) {
  popup_menu_adapter_factory_ = std::move(value);
  // The next request makes the menu again with the new adapter.
  built_in_popup_menu_.reset();
}

void ControlMenus::ShowAt(std::optional<QPoint> local) {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr) return;
  const RichEditControlOptionsBase& options = inner->Options();
  const bool allowed =
      options.Behavior() == nullptr || IsCapabilityAllowed(options.Behavior()->ShowPopupMenu());
  // The option alone does not end the request: with popup_menu_ set it goes on even where the
  // option forbids the menu.
  if (!allowed && popup_menu_ == nullptr) return;
  // The menu key asks at no point: the mouse states see (-1, -1), the menu opens at the caret.
  MouseEventArgs args;
  args.buttons.Include(MouseButton::Right);
  args.mouse_pos = local ? Point{local->x(), local->y()} : Point{-1, -1};
  if (!inner->MouseController().DoContextPopup(args)) return;
  // Read after the mouse states have run, so a caret they moved is taken at its new place. A
  // request at (40, 25) opens there; the menu key with the caret at left 12, top 30 opens at (12,
  // 30).
  const Rect caret = control_.Carets().Main().Bounds();
  const Point client = local ? Point{local->x(), local->y()} : Point{caret.left, caret.top};
  // The menu is kept between requests, so the factory is called again only after the menu has been
  // dropped.
  if (built_in_popup_menu_ == nullptr) {
    std::unique_ptr<PopupMenuAdapter> adapter =
        popup_menu_adapter_factory_ ? popup_menu_adapter_factory_(&control_)
                                    : std::make_unique<QtPopupMenuAdapter>(&control_);
    built_in_popup_menu_ = std::make_unique<RichEditContentPopupMenu>(*owner_, std::move(adapter));
  }
  built_in_popup_menu_->Popup(client);
}

}  // namespace qw
