#include "formats/html/export/web_controls.h"

#include <algorithm>
#include <charconv>

#include "base/exception.h"
#include "base/utf.h"

namespace qw::html {

// ---- WebControlCollection ----

WebControlBase& WebControlCollection::GetItem(size_t index) const {
  if (index >= controls_.size()) throw ListIndexError(u"List index out of bounds");
  return *controls_[index];
}

int32_t WebControlCollection::IndexOf(const WebControlBase* control) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == control) return static_cast<int32_t>(i);
  return -1;
}

WebControlBase& WebControlCollection::Add(std::unique_ptr<WebControlBase> child) {
  return AddAt(static_cast<int32_t>(controls_.size()), std::move(child));
}

WebControlBase& WebControlCollection::AddAt(int32_t index, std::unique_ptr<WebControlBase> child) {
  if (!child) throw ArgumentException(u"child");
  if (index < 0) index = static_cast<int32_t>(controls_.size());
  if (static_cast<size_t>(index) > controls_.size())
    throw ListIndexError(u"List index out of bounds");
  WebControlBase& added = *child;
  controls_.insert(controls_.begin() + index, std::move(child));
  added.parent_ = &owner_;
  return added;
}

WebControlBase& WebControlCollection::Add(WebControlBase& child) {
  WebControlBase* old_parent = child.parent_;
  if (old_parent == nullptr || !old_parent->controls_) throw ArgumentException(u"child");
  return Add(old_parent->controls_->Remove(child));
}

std::unique_ptr<WebControlBase> WebControlCollection::Remove(WebControlBase& control) {
  int32_t index = IndexOf(&control);
  if (index < 0) return nullptr;
  std::unique_ptr<WebControlBase> removed = std::move(controls_[static_cast<size_t>(index)]);
  controls_.erase(controls_.begin() + index);
  removed->parent_ = nullptr;
  return removed;
}

void WebControlCollection::RemoveAt(size_t index) {
  if (index >= controls_.size()) throw ListIndexError(u"List index out of bounds");
  controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(index));
}

void WebControlCollection::Clear() {
  while (!controls_.empty()) RemoveAt(controls_.size() - 1);
}

WebControlBase& WebEmptyControlCollection::Add(std::unique_ptr<WebControlBase> /*child*/) {
  throw NotImplemented(u"Add");
}

WebControlBase& WebEmptyControlCollection::AddAt(int32_t /*index*/,
                                                 std::unique_ptr<WebControlBase> /*child*/) {
  throw NotImplemented(u"AddAt");
}

// ---- WebControlBase ----

WebControlBase::~WebControlBase() = default;

WebControlCollection& WebControlBase::Controls() {
  if (!controls_) controls_ = NewControlCollection();
  return *controls_;
}

std::unique_ptr<WebControlCollection> WebControlBase::NewControlCollection() {
  return std::make_unique<WebControlCollection>(*this);
}

std::u16string WebControlBase::ClientID() const {
  std::u16string id = id_;
  std::replace(id.begin(), id.end(), u':', u'_');
  return id;
}

bool WebControlBase::Visible() const {
  if (hidden_) return false;
  return parent_ == nullptr || parent_->Visible();
}

bool WebControlBase::IsDescendentOf(const WebControlBase* ancestor) const {
  for (const WebControlBase* c = this; c != nullptr; c = c->parent_)
    if (c == ancestor) return true;
  return false;
}

bool WebControlBase::HoldsSingleLiteral() const {
  return controls_ && controls_->Count() == 1 && controls_->GetItem(0).IsTextLiteral();
}

void WebControlBase::RenderControl(HtmlTextWriter& writer) {
  if (!hidden_) Render(writer);
}

void WebControlBase::RenderChildren(HtmlTextWriter& writer) {
  if (!controls_) return;
  for (size_t i = 0; i < controls_->Count(); ++i) controls_->GetItem(i).RenderControl(writer);
}

// ---- HtmlControl ----

std::u16string HtmlControl::TagName() const {
  if (tag_key_ == HtmlTextWriterTag::Unknown) return u"unknown";
  return std::u16string(HtmlTextWriter::TagNameOfKey(tag_key_));
}

WebAttributeCollection& HtmlControl::Attributes() {
  if (!attributes_) attributes_.emplace(ViewState());
  return *attributes_;
}

std::u16string HtmlControl::GetAttribute(std::u16string_view name) {
  return Attributes().GetItem(name).value_or(std::u16string());
}

void HtmlControl::SetAttribute(std::u16string_view name, std::u16string_view value) {
  Attributes().SetItem(name, std::u16string(value));
}

std::u16string HtmlControl::ToolTip() const {
  if (!tool_tip_set_) return {};
  const std::optional<std::u16string>* entry =
      const_cast<HtmlControl*>(this)->ViewState().Find(u"ToolTip");
  return entry != nullptr && *entry ? **entry : std::u16string();
}

void HtmlControl::SetToolTip(std::u16string_view value) {
  ViewState().Put(u"ToolTip", std::u16string(value));
  tool_tip_set_ = true;
}

bool HtmlControl::Disabled() { return GetAttribute(u"disabled") == u"disabled"; }

void HtmlControl::SetDisabled(bool value) { SetAttribute(u"disabled", value ? u"disabled" : u""); }

std::u16string HtmlControl::MapIntegerAttributeToString(int32_t value) {
  if (value == -1) return {};
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AsciiToUtf16(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::u16string HtmlControl::ToString() const {
  return std::u16string(ClassName()) + u" <" + TagName() + u">";
}

std::unique_ptr<WebControlCollection> HtmlControl::NewControlCollection() {
  return std::make_unique<WebEmptyControlCollection>(*this);
}

void HtmlControl::RenderBeginTag(HtmlTextWriter& writer) {
  AddAttributesToRender(writer);
  writer.RenderBeginTag(tag_key_);
}

WebStyle& HtmlControl::ControlStyle() {
  if (!control_style_) control_style_ = NewControlStyle();
  return *control_style_;
}

WebBorderStyle HtmlControl::BorderStyle() const {
  return control_style_ ? control_style_->BorderStyle() : WebBorderStyle::NotSet;
}

WebUnit HtmlControl::BorderWidth() const {
  return control_style_ ? control_style_->BorderWidth() : WebUnit();
}

WebUnit HtmlControl::Height() const {
  return control_style_ ? control_style_->Height() : WebUnit();
}

WebUnit HtmlControl::Width() const { return control_style_ ? control_style_->Width() : WebUnit(); }

std::u16string HtmlControl::CssClass() const {
  return control_style_ ? control_style_->CssClass() : std::u16string();
}

void HtmlControl::AddDisplayInlineBlockIfNeeded(HtmlTextWriter& writer) const {
  if (RequiresLegacyRendering()) return;
  if (BorderStyle() != WebBorderStyle::NotSet || !BorderWidth().IsEmpty() || !Height().IsEmpty() ||
      !Width().IsEmpty())
    writer.AddStyleAttribute(HtmlTextWriterStyle::Display, u"inline-block");
}

void HtmlControl::AddAttributesToRender(HtmlTextWriter& writer) {
  if (!ID().empty()) writer.AddAttribute(HtmlTextWriterAttribute::Id, ClientID());
  if (!enabled_) writer.AddAttribute(HtmlTextWriterAttribute::Disabled, u"disabled");
  if (std::u16string tip = ToolTip(); !tip.empty())
    writer.AddAttribute(HtmlTextWriterAttribute::Title, tip);
  if (tag_key_ == HtmlTextWriterTag::Span || tag_key_ == HtmlTextWriterTag::A)
    AddDisplayInlineBlockIfNeeded(writer);
  if (control_style_ && !control_style_->IsEmpty()) control_style_->AddAttributesToRender(writer);
  if (!attributes_) return;
  WebAttributeCollection& attributes = *attributes_;
  for (const std::u16string& key : attributes.Keys()) {
    // The tool tip shares the bag but is written as the title above.
    if (EqualsIgnoringAsciiCase(key, u"style") || key == u"ToolTip") continue;
    std::optional<std::u16string> value = attributes.GetItem(key);
    if (value)
      writer.AddAttribute(key, *value);
    else
      writer.AddValuelessAttribute(key);
  }
  CssStyleCollection& style = attributes.CssStyle();
  for (const std::u16string& name : style.Keys())
    writer.AddStyleAttribute(name, style.GetItem(name));
}

}  // namespace qw::html
