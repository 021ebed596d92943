#include "control/controllers/tool_tip_service.h"

#include "base/messages.h"
#include "control/controllers/keyboard_controller.h"

namespace qw {

bool RichEditToolTipInfo::HasHintAt(Point point) const {
  const Rect area = HintArea();
  return point.x >= area.left && point.x < area.right && point.y >= area.top &&
         point.y < area.bottom;
}

const HyperlinkInfo* ToolTipService::HoveredHyperlink() const {
  const HoveredObject object = control_.ActiveObject();
  if (const auto* info = std::get_if<const HyperlinkInfo*>(&object)) return *info;
  const auto* field = std::get_if<const Field*>(&object);
  if (!field || !*field || control_.ShowsFieldCode(**field)) return nullptr;
  return control_.HyperlinkInfoOfField(**field);
}

std::shared_ptr<RichEditToolTipInfo> ToolTipService::GetToolTipInfo() {
  const HyperlinkInfo* info = HoveredHyperlink();
  if (!info) return nullptr;
  const HyperlinkToolTipOptions options = control_.HyperlinkOptions();
  if (!options.show_tool_tip) return nullptr;
  std::u16string text = control_.HyperlinkToolTipText(*info);
  text += u"\r\n";
  text += FollowLinkLine(options.modifier_keys);
  return std::make_shared<RichEditToolTipInfo>(control_, info, std::move(text));
}

std::u16string FollowLinkLine(ShortCut modifier_keys) {
  const ShiftState modifiers = ShortCutToShiftState(modifier_keys);
  std::u16string line = Str(StringId::RichEditToolTipFooter_ClickToFollowHyperlink);
  if (modifiers.Contains(ShiftStateItem::Alt)) line.insert(0, u"Alt + ");
  if (modifiers.Contains(ShiftStateItem::Ctrl)) line.insert(0, u"Ctrl + ");
  if (modifiers.Contains(ShiftStateItem::Shift)) line.insert(0, u"Shift + ");
  return line;
}

}  // namespace qw
