// The elements the HTML writer builds its tree from: containers, generic elements, a tagless
// holder, anchors, literal markup, lists and list items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/html/export/web_controls.h"

namespace qw::html {

// An element with children, rendered between its begin and end tags.
class HtmlContainerControl : public HtmlControl {
 public:
  using HtmlControl::HtmlControl;

 protected:
  std::unique_ptr<WebControlCollection> NewControlCollection() override;
  void Render(HtmlTextWriter& writer) override;
  virtual void RenderEndTag(HtmlTextWriter& writer) { writer.RenderEndTag(); }
};

// An element whose tag is given at creation; it may keep a control it owns beside its children
// (the body keeps its content holder there).
class HtmlGenericControl : public HtmlContainerControl {
 public:
  explicit HtmlGenericControl(HtmlTextWriterTag tag_key,
                              std::unique_ptr<HtmlGenericControl> data_control = nullptr)
      : HtmlContainerControl(tag_key), data_control_(std::move(data_control)) {}
  HtmlGenericControl* DataControl() const { return data_control_.get(); }

 protected:
  std::u16string_view ClassName() const override { return u"HtmlGenericControl"; }

 private:
  std::unique_ptr<HtmlGenericControl> data_control_;
};

// Renders its children and no tag of its own.
class EmptyWebControl : public HtmlGenericControl {
 public:
  EmptyWebControl() : HtmlGenericControl(HtmlTextWriterTag::Span) {}

 protected:
  void RenderBeginTag(HtmlTextWriter& /*writer*/) override {}
  void RenderEndTag(HtmlTextWriter& /*writer*/) override {}
};

class HtmlAnchor : public HtmlContainerControl {
 public:
  HtmlAnchor() : HtmlContainerControl(HtmlTextWriterTag::A) {}
  std::u16string HRef() { return GetAttribute(u"href"); }
  void SetHRef(std::u16string_view value) { SetAttribute(u"href", value); }
  std::u16string Name() { return GetAttribute(u"name"); }
  void SetName(std::u16string_view value) { SetAttribute(u"name", value); }
  std::u16string Target() { return GetAttribute(u"target"); }
  void SetTarget(std::u16string_view value) { SetAttribute(u"target", value); }
  std::u16string Title() { return GetAttribute(u"title"); }
  void SetTitle(std::u16string_view value) { SetAttribute(u"title", value); }
};

// Markup written unchanged: the walk has escaped it already.
class HtmlLiteralControl : public WebControlBase {
 public:
  explicit HtmlLiteralControl(std::u16string_view text) : text_(text) {}
  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string_view text) { text_ = std::u16string(text); }
  bool IsTextLiteral() const override { return true; }

 protected:
  std::unique_ptr<WebControlCollection> NewControlCollection() override {
    return std::make_unique<WebEmptyControlCollection>(*this);
  }
  void Render(HtmlTextWriter& writer) override { writer.Write(text_); }

 private:
  std::u16string text_;
};

// An "ol" or "ul" element holding the items of one list level.
class NumberingListWebControl : public HtmlGenericControl {
 public:
  NumberingListWebControl(HtmlTextWriterTag tag_key, int32_t abstract_list_index,
                          int32_t current_level_index)
      : HtmlGenericControl(tag_key),
        abstract_list_index_(abstract_list_index),
        current_level_index_(current_level_index) {}
  int32_t AbstractListIndex() const { return abstract_list_index_; }
  int32_t CurrentLevelIndex() const { return current_level_index_; }
  void SetCurrentLevelIndex(int32_t value) { current_level_index_ = value; }
  // The numbering list of the latest item, -1 before the first.
  int32_t LastItemListIndex() const { return last_item_list_index_; }
  void SetLastItemListIndex(int32_t value) { last_item_list_index_ = value; }
  // The number a reader gives the next item: its start, then one past the latest item's.
  int32_t NextNumber() const { return next_number_; }
  void SetNextNumber(int32_t value) { next_number_ = value; }

 private:
  int32_t abstract_list_index_;
  int32_t current_level_index_;
  int32_t last_item_list_index_ = -1;
  int32_t next_number_ = 1;
};

class ListItemWebControl : public HtmlGenericControl {
 public:
  ListItemWebControl() : HtmlGenericControl(HtmlTextWriterTag::Li) {}
};

// An "img" element. A "file://" source is written as given; any other is URL-encoded.
class WebImageControl : public HtmlGenericControl {
 public:
  WebImageControl() : HtmlGenericControl(HtmlTextWriterTag::Img) {}
  std::u16string ImageUrl() { return ViewState().GetItem(u"ImageUrl"); }
  void SetImageUrl(std::u16string_view value) {
    ViewState().Put(u"ImageUrl", std::u16string(value));
  }
  std::u16string AlternateText() { return ViewState().GetItem(u"AlternateText"); }
  void SetAlternateText(std::u16string_view value) {
    ViewState().Put(u"AlternateText", std::u16string(value));
  }
  // True writes alt="" when there is no alternate text.
  bool GenerateEmptyAlternateText() { return ViewState().Contains(u"alt"); }
  void SetGenerateEmptyAlternateText(bool value);

 protected:
  void AddAttributesToRender(HtmlTextWriter& writer) override;
};

// The style element and the CSS class registry of one export: each declaration text becomes one
// class, named by a hash of the text, and one rule.
// The class registry the content walk gives its declarations to. Pages carry no scripts: a
// script block counts as registered and registering one is refused.
class IScriptContainer {
 public:
  virtual ~IScriptContainer() = default;
  virtual bool IsClientScriptBlockRegistered() const = 0;
  virtual void RegisterClientScriptBlock() = 0;
  virtual std::u16string RegisterCssClass(std::u16string_view style) = 0;
  virtual void RegisterCommonCssStyle(std::u16string_view style, std::u16string_view tag_name) = 0;
};

class StyleWebControl : public HtmlGenericControl, public IScriptContainer {
 public:
  StyleWebControl();
  bool IsClientScriptBlockRegistered() const override { return true; }
  void RegisterClientScriptBlock() override;
  // The class name of the declaration text: "cs" and the hexadecimal hash of the upper-cased
  // text; a different text whose hash is taken gets a suffix, so no two texts share a class.
  std::u16string RegisterCssClass(std::u16string_view style) override;
  void RegisterCommonCssStyle(std::u16string_view style, std::u16string_view tag_name) override {
    AddTagStyle(style, tag_name);
  }
  // One ".name{declarations}" line per class, in the order they were registered.
  void RenderStyles(HtmlTextWriter& writer) const;
  bool HasStyles() const { return !styles_.empty() || !tag_styles_.empty(); }
  // Class rules only; tag styles do not count.
  bool HasClasses() const { return !styles_.empty(); }

 protected:
  void Render(HtmlTextWriter& writer) override;

 private:
  // The first selector given a declaration text keeps it.
  void AddTagStyle(std::u16string_view style, std::u16string_view selector);

  std::vector<std::pair<std::u16string, std::u16string>> styles_;  // text, class name
  std::unordered_map<std::u16string, size_t> style_index_;
  std::unordered_map<std::u16string, std::u16string> text_of_name_;
  std::vector<std::pair<std::u16string, std::u16string>> tag_styles_;  // text, selector
};

}  // namespace qw::html
