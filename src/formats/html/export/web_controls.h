// The tree of elements the HTML writer builds before anything is written: controls with child
// lists, and the HTML control for one element with its attributes and inline style.
#pragma once

#include <cstdint>
#include <map>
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

// The passes a tree can run before it renders, in their order; nothing moves a control back.
enum class WebControlState : uint8_t {
  Constructed,
  FrameworkInitialized,
  ChildrenInitialized,
  Initialized,
  ViewStateLoaded,
  Loaded,
  PreRendered,
};

// A control's ID is written explicitly or generated ("_ctl" and a number) by its naming
// container; inside a container the unique ID is the path of IDs joined by ":". The export
// builds and renders a tree without running the passes and names no container, so its id
// attributes are ordinary attributes.
class WebControlBase {
 public:
  static constexpr char16_t kNameSeparator = u':';

  WebControlBase() = default;
  virtual ~WebControlBase();
  WebControlBase(const WebControlBase&) = delete;
  WebControlBase& operator=(const WebControlBase&) = delete;

  WebControlCollection& Controls();
  bool HasControls() const { return controls_ && controls_->Count() > 0; }
  WebControlBase* Parent() const { return parent_; }
  // Empty for a generated ID that never had to be rendered.
  std::u16string ID() const { return id_set_ || render_id_ ? id_ : std::u16string(); }
  void SetID(std::u16string_view id);
  // The unique ID with every ":" as "_"; a control inside a naming container gets its ID here.
  std::u16string ClientID();
  std::u16string UniqueID();
  WebControlBase* NamingContainer();
  bool IsNamingContainer() const { return naming_container_flag_; }
  // The control under an ID path ("a:b" or "a$b") from this control's naming container; null
  // when there is no container or it has no children.
  WebControlBase* FindControl(std::u16string_view id) { return FindControlFrom(id, 0); }
  // Stops the container from generating an ID for this control; a container keeps its own.
  void PreventAutoID();
  // Generated IDs below start again from "_ctl0".
  void ClearNamingContainer() {
    named_controls_id_ = 0;
    DirtyNameTable();
  }
  bool Visible() const;
  void SetVisible(bool value) { hidden_ = !value; }
  bool EnableTheming() const;
  // Only before the passes run.
  void SetEnableTheming(bool value);
  bool ChildrenCreated() const { return children_created_; }
  // Clearing it frees the children.
  void SetChildrenCreated(bool value);
  void EnsureChildrenCreated();
  std::u16string ResolveClientUrl(std::u16string_view url) const { return std::u16string(url); }
  WebControlState ControlState() const { return state_; }
  void InitRecursive(WebControlBase* naming_container);
  void LoadRecursive();
  void PreRenderRecursiveInternal();
  // Forgets generated IDs; `dispose` also frees the child list (the children are freed with it).
  void UnloadRecursive(bool dispose);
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
  virtual void NotifyInit() {}
  virtual void NotifyLoad() {}
  virtual void NotifyPreRender() {}
  virtual void NotifyUnload() {}
  virtual void InsertedControl(WebControlBase& control);
  virtual void RemovedControl(WebControlBase& control);
  // For a control whose children's IDs are unique below it and prefixed with its own.
  void MarkAsNamingContainer() { naming_container_flag_ = true; }

 private:
  friend class WebControlCollection;

  WebControlBase* FindControlFrom(std::u16string_view id, size_t offset);
  std::u16string GetUniqueIDPrefix();
  void AttachToNamingContainer(WebControlBase& container);
  void AssignAutomaticId();
  void EnsureIdAssigned();
  void ResetCachedIds();
  void DirtyNameTable() { named_controls_.reset(); }
  void BuildNamedControls(WebControlBase& control);

  std::unique_ptr<WebControlCollection> controls_;
  WebControlBase* parent_ = nullptr;
  WebControlBase* naming_container_ = nullptr;
  std::optional<std::map<std::u16string, WebControlBase*>> named_controls_;
  int32_t named_controls_id_ = 0;
  std::u16string id_;
  std::u16string cached_unique_id_;
  std::u16string unique_id_prefix_;
  WebControlState state_ = WebControlState::Constructed;
  bool id_set_ = false;
  bool children_created_ = false;
  bool hidden_ = false;
  bool prevent_auto_id_ = false;
  bool naming_container_flag_ = false;
  bool creating_children_ = false;
  bool render_id_ = false;
  bool theming_off_ = false;
  bool theming_set_ = false;
  bool auto_id_ = false;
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
  static std::u16string MapStringAttributeToString(std::u16string_view value) {
    return std::u16string(value);
  }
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
