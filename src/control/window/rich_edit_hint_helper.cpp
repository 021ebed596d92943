/*
 * Connects the editing control to the tool-tip service in both directions. MouseMove asks the
 * service for the hint that fits the present moment, and the service can ask back through the
 * overrides here for the hovered field, its hyperlink, the options and the bounds. The link last
 * shown is remembered by address, so the hint window is called when the link changes and not on
 * each move.
 */
#include "control/window/rich_edit_hint_helper.h"

#include <QToolTip>

#include "control/input/rich_edit_mouse_controller.h"
#include "control/window/rich_edit_control_base.h"
#include "model/core/ruler_options.h"
#include "model/core/service_manager.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/simple_document_model.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

RichEditHintHelper::RichEditHintHelper(RichEditControlBase& control)
    : control_(control), hint_window_([&control](const QPoint& global, const QString& text) {
        if (text.isEmpty()) {
          QToolTip::hideText();
        } else {
          // Given the control's rectangle, Qt hides the tip by itself once the mouse leaves that
          // area.
          QToolTip::showText(global, text, &control, control.rect());
        }
      }) {}

HoveredObject RichEditHintHelper::ActiveObject() const {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr) return std::monostate{};
  // Only the editing mouse controller knows what lies under the mouse.
  auto* mouse = dynamic_cast<RichEditMouseController*>(&inner->MouseController());
  if (mouse == nullptr || mouse->ActiveObject() == nullptr) return std::monostate{};
  // The cast is unchecked: it holds as long as the mouse controller keeps nothing but fields as
  // its active object.
  return static_cast<const Field*>(mouse->ActiveObject());
}

bool RichEditHintHelper::ShowsFieldCode(const Field& field) const { return field.IsCodeView(); }

const HyperlinkInfo* RichEditHintHelper::HyperlinkInfoOfField(const Field& field) const {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr || inner->GetDocumentModelOrNull() == nullptr) return nullptr;
  const auto* story =
      static_cast<const PieceTable*>(inner->GetSimpleDocumentModel().ActivePieceTable());
  // The test has to come first, since GetHyperlinkInfo returns a reference and so cannot answer
  // "none". The field is looked up in the active story.
  if (story == nullptr || !story->IsHyperlinkField(field)) return nullptr;
  return &story->GetHyperlinkInfo(field);
}

std::u16string RichEditHintHelper::HyperlinkToolTipText(const HyperlinkInfo& info) const {
  return GetHyperlinkToolTipText(info);
}

HyperlinkToolTipOptions RichEditHintHelper::HyperlinkOptions() const {
  HyperlinkToolTipOptions result;
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr) return result;
  result.show_tool_tip = inner->Options().Hyperlinks().ShowToolTip();
  result.modifier_keys = inner->HyperlinkModifierKeys();
  return result;
}

Rect RichEditHintHelper::Bounds() const { return Rect{0, 0, control_.width(), control_.height()}; }

void RichEditHintHelper::MouseMove(int32_t x, int32_t y) {
  ServiceManager* services =
      control_.GetInnerControl() != nullptr ? control_.GetInnerControl()->Services() : nullptr;
  std::shared_ptr<IToolTipService> service =
      services != nullptr ? services->GetService<IToolTipService>() : nullptr;
  // A missing inner control, service or hint all end as a null target, which is handled like a
  // move off the link.
  std::shared_ptr<RichEditToolTipInfo> info = service ? service->GetToolTipInfo() : nullptr;
  const HyperlinkInfo* target = info ? info->HintObject() : nullptr;
  // While the mouse stays on one link, or stays off links, nothing is done, so the hint does not
  // jump after the pointer.
  if (target == hint_target_) return;
  hint_target_ = target;
  if (info) {
    ActivateHint(*info, QPoint(x, y));
  } else {
    CancelHint();
  }
}

void RichEditHintHelper::ActivateHint(const RichEditToolTipInfo& info, const QPoint& local) {
  hint_text_ = QString::fromStdU16String(info.Text());
  // Qt breaks lines at a newline; the service's CR LF would show an extra box.
  hint_text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The hint window can be replaced, also by an empty function, and calling an empty std::function
  // throws.
  if (hint_window_) hint_window_(control_.mapToGlobal(local), hint_text_);
}

void RichEditHintHelper::CancelHint() {
  // The target is forgotten even when no text shows, so that the next move over the same link
  // counts as a new one and brings the hint back. With no text there is nothing to hide, and the
  // window is not called.
  hint_target_ = nullptr;
  if (hint_text_.isEmpty()) return;
  hint_text_.clear();
  if (hint_window_) hint_window_(QPoint(), QString());
}

}  // namespace qw
