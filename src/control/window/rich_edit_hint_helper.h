// The hint over a hyperlink: while the mouse rests on a link the control shows its tool-tip text
// and the keys to hold for following it, and takes the hint away when the mouse leaves the link
// or the control.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "control/controllers/tool_tip_service.h"

namespace qw {

class RichEditControlBase;

class RichEditHintHelper final : public IToolTipHost {
 public:
  // Shows the text at a global point; an empty text hides the hint.
  using HintWindow = std::function<void(const QPoint& global, const QString& text)>;

  explicit RichEditHintHelper(RichEditControlBase& control);

  // IToolTipHost: what the tool-tip service asks of the control.
  HoveredObject ActiveObject() const override;
  bool ShowsFieldCode(const Field& field) const override;
  const HyperlinkInfo* HyperlinkInfoOfField(const Field& field) const override;
  std::u16string HyperlinkToolTipText(const HyperlinkInfo& info) const override;
  HyperlinkToolTipOptions HyperlinkOptions() const override;
  Rect Bounds() const override;

  // After the mouse controller has seen the move: a hint for a new link, none off links.
  void MouseMove(int32_t x, int32_t y);
  void CancelHint();
  // The link whose hint shows, and its text (empty while none shows).
  const HyperlinkInfo* HintTarget() const { return hint_target_; }
  const QString& HintText() const { return hint_text_; }
  // Qt's tool tip unless replaced.
  void SetHintWindow(HintWindow value) { hint_window_ = std::move(value); }

 private:
  void ActivateHint(const RichEditToolTipInfo& info, const QPoint& local);

  RichEditControlBase& control_;
  const HyperlinkInfo* hint_target_ = nullptr;  // compared only, never read
  QString hint_text_;
  HintWindow hint_window_;
};

}  // namespace qw
