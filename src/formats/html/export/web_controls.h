// The tree of elements the HTML writer builds before anything is written: controls with child
// lists, and the HTML control for one element with its attributes and inline style.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/html/export/css_style_collection.h"
#include "formats/html/export/html_encoding.h"
#include "formats/html/export/html_text_writer.h"
#include "formats/html/export/web_style.h"

namespace qw::html {

class WebControlBase;

// The children of a control. The list owns them: RemoveAt and Clear free what they remove,
// Remove hands the control back.
class WebControlCollection {
 public:
  explicit WebControlCollection(WebControlBase& owner) : owner_(owner) {}
  virtual ~WebControlCollection() = default;

  size_t Count() const { return controls_.size(); }
  WebControlBase& GetItem(size_t index) const;
  int32_t IndexOf(const WebControlBase* control) const;
  bool Contains(const WebControlBase* control) const { return IndexOf(control) >= 0; }
  // Appends; a control that has a parent is taken out of that parent's list first.
  virtual WebControlBase& Add(std::unique_ptr<WebControlBase> child);
  virtual WebControlBase& AddAt(int32_t index, std::unique_ptr<WebControlBase> child);
  // Moves a control that is already in some list to the end of this one.
  WebControlBase& Add(WebControlBase& child);
  std::unique_ptr<WebControlBase> Remove(WebControlBase& control);
  void RemoveAt(size_t index);
  void Clear();

 private:
  WebControlBase& owner_;
  std::vector<std::unique_ptr<WebControlBase>> controls_;
};

// The children of a control that may have none: every addition is refused.
class WebEmptyControlCollection : public WebControlCollection {
 public:
  using WebControlCollection::WebControlCollection;
  WebControlBase& Add(std::unique_ptr<WebControlBase> child) override;
  WebControlBase& AddAt(int32_t index, std::unique_ptr<WebControlBase> child) override;
};

class WebControlBase {
 public:
  WebControlBase() = default;
  virtual ~WebControlBase();
  WebControlBase(const WebControlBase&) = delete;
  WebControlBase& operator=(const WebControlBase&) = delete;

  WebControlCollection& Controls();
  bool HasControls() const { return controls_ && controls_->Count() > 0; }
  WebControlBase* Parent() const { return parent_; }
  const std::u16string& ID() const { return id_; }
  void SetID(std::u16string_view id) { id_ = std::u16string(id); }
  // The ID with every ":" as "_".
  std::u16string ClientID() const;
  bool Visible() const;
  void SetVisible(bool value) { hidden_ = !value; }
  StateBag& ViewState() { return view_state_; }
  bool IsDescendentOf(const WebControlBase* ancestor) const;
  virtual bool IsTextLiteral() const { return false; }
  bool HoldsSingleLiteral() const;

  // Writes nothing for a hidden control, its children included.
  void RenderControl(HtmlTextWriter& writer);

 protected:
  virtual std::unique_ptr<WebControlCollection> NewControlCollection();
  virtual void Render(HtmlTextWriter& writer) { RenderChildren(writer); }
  virtual void RenderChildren(HtmlTextWriter& writer);

 private:
  friend class WebControlCollection;

  std::unique_ptr<WebControlCollection> controls_;
  WebControlBase* parent_ = nullptr;
  std::u16string id_;
  bool hidden_ = false;
  StateBag view_state_;
};

// One HTML element. A plain one has no children and renders its begin tag only.
class HtmlControl : public WebControlBase {
 public:
  explicit HtmlControl(HtmlTextWriterTag tag_key) : tag_key_(tag_key) {}

  HtmlTextWriterTag TagKey() const { return tag_key_; }
  std::u16string TagName() const;
  WebAttributeCollection& Attributes();
  CssStyleCollection& Style() { return Attributes().CssStyle(); }
  std::u16string GetAttribute(std::u16string_view name);
  void SetAttribute(std::u16string_view name, std::u16string_view value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  std::u16string ToolTip() const;
  void SetToolTip(std::u16string_view value);
  bool Disabled();
  void SetDisabled(bool value);
  static std::u16string MapIntegerAttributeToString(int32_t value);
  std::u16string ToString() const;

  // The typed style, made on first use; the readers below do not make it.
  bool ControlStyleCreated() const { return control_style_ != nullptr; }
  WebStyle& ControlStyle();
  virtual WebBorderStyle BorderStyle() const;
  void SetBorderStyle(WebBorderStyle value) { ControlStyle().SetBorderStyle(value); }
  virtual WebUnit BorderWidth() const;
  void SetBorderWidth(const WebUnit& value) { ControlStyle().SetBorderWidth(value); }
  virtual WebUnit Height() const;
  void SetHeight(const WebUnit& value) { ControlStyle().SetHeight(value); }
  virtual WebUnit Width() const;
  void SetWidth(const WebUnit& value) { ControlStyle().SetWidth(value); }
  std::u16string CssClass() const;
  void SetCssClass(std::u16string_view value) { ControlStyle().SetCssClass(value); }
  WebFontInfo& Font() { return ControlStyle().Font(); }
  virtual bool RequiresLegacyRendering() const { return false; }

 protected:
  std::unique_ptr<WebControlCollection> NewControlCollection() override;
  void Render(HtmlTextWriter& writer) override { RenderBeginTag(writer); }
  virtual void RenderBeginTag(HtmlTextWriter& writer);
  virtual void AddAttributesToRender(HtmlTextWriter& writer);
  virtual std::u16string_view ClassName() const { return u"HtmlControl"; }
  virtual std::unique_ptr<WebStyle> NewControlStyle() const { return std::make_unique<WebStyle>(); }
  // A sized or bordered span or anchor is an inline block, or the size would not apply.
  void AddDisplayInlineBlockIfNeeded(HtmlTextWriter& writer) const;

 private:
  HtmlTextWriterTag tag_key_;
  std::optional<WebAttributeCollection> attributes_;
  bool enabled_ = true;
  bool tool_tip_set_ = false;
  std::unique_ptr<WebStyle> control_style_;
};

}  // namespace qw::html
