// The hint shown while the mouse rests over a hyperlink: the link's tool-tip text, then a line
// that says which modifier keys to hold while clicking to follow it.
//
// The service asks the control (IToolTipHost) what lies under the mouse and what the active
// story knows of it; it builds the hint text and nothing else. Showing and hiding the hint window
// is the desktop layer's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "model/core/geometry.h"
#include "platform/input/keys.h"

namespace qw {

class Field;
class HyperlinkInfo;

// What lies under the mouse: nothing, a field of the active story, or a hyperlink.
using HoveredObject = std::variant<std::monostate, const Field*, const HyperlinkInfo*>;

struct HyperlinkToolTipOptions {
  bool show_tool_tip = true;
  ShortCut modifier_keys = kShortCutCtrl;  // to hold while clicking to follow a link
};

// What the tool tip needs of the editing control and its active story.
class IToolTipHost {
 public:
  // Nothing when the control's mouse controller is not the editing one.
  virtual HoveredObject ActiveObject() const = 0;
  virtual bool ShowsFieldCode(const Field& field) const = 0;
  // The hyperlink info the active story keeps for the field; nullptr when it is no hyperlink.
  virtual const HyperlinkInfo* HyperlinkInfoOfField(const Field& field) const = 0;
  virtual std::u16string HyperlinkToolTipText(const HyperlinkInfo& info) const = 0;
  virtual HyperlinkToolTipOptions HyperlinkOptions() const = 0;
  // The control's bounds, where the hint applies.
  virtual Rect Bounds() const = 0;

 protected:
  ~IToolTipHost() = default;
};

// One hint: its text and the hyperlink it is about, over the control's bounds.
class RichEditToolTipInfo {
 public:
  // The control outlives the hint; the hyperlink is only compared, never read.
  RichEditToolTipInfo(const IToolTipHost& control, const HyperlinkInfo* hint_object,
                      std::u16string text)
      : control_(control), object_(hint_object), text_(std::move(text)) {}

  const std::u16string& Text() const { return text_; }
  const HyperlinkInfo* HintObject() const { return object_; }
  Rect HintArea() const { return control_.Bounds(); }
  bool HasHintAt(Point point) const;
  // The text is measured on one line: wide enough for any hint, no height limit.
  static constexpr int32_t kMeasureWidth = 32000;

 private:
  const IToolTipHost& control_;
  const HyperlinkInfo* object_;
  std::u16string text_;
};

class IToolTipService {
 public:
  virtual ~IToolTipService() = default;
  // The hint for the object under the mouse, or nullptr.
  virtual std::shared_ptr<RichEditToolTipInfo> GetToolTipInfo() = 0;
};

class ToolTipService final : public IToolTipService {
 public:
  // The control outlives the service.
  explicit ToolTipService(const IToolTipHost& control) : control_(control) {}
  std::shared_ptr<RichEditToolTipInfo> GetToolTipInfo() override;

 private:
  const HyperlinkInfo* HoveredHyperlink() const;

  const IToolTipHost& control_;
};

// "Click to follow link" (as translated) after the names of the modifiers, Shift first.
std::u16string FollowLinkLine(ShortCut modifier_keys);

}  // namespace qw
