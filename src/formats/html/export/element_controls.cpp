/*
 * Renders containers, images and the style element of an exported page. The style element doubles
 * as a registry: declaration texts are exchanged for class names while content is built, and the
 * rules are written when the element renders, so a text registered after that is absent from the
 * output.
 */
#include "formats/html/export/element_controls.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <optional>

#include "base/exception.h"
#include "base/hash.h"
#include "base/utf.h"

namespace qw::html {

std::unique_ptr<WebControlCollection> HtmlContainerControl::NewControlCollection() {
  return std::make_unique<WebControlCollection>(*this);
}

// The begin and end steps are virtual; a control that overrides both with nothing renders its
// children alone.
void HtmlContainerControl::Render(HtmlTextWriter& writer) {
  RenderBeginTag(writer);
  RenderChildren(writer);
  RenderEndTag(writer);
}

namespace {

std::u16string UpperCaseRoot(std::u16string_view text) {
  // Reads the caller's characters in place; ICU copies them before the upper-casing changes
  // anything.
  icu::UnicodeString s(false, text.data(), static_cast<int32_t>(text.size()));
  // The root locale keeps class names the same on every machine; Turkish rules, for one, would
  // turn "i" into a dotted capital and change the hash.
  s.toUpper(icu::Locale::getRoot());
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

// Declarations inside a style element: "<" and "&" as CSS escapes, so that no "</style>" can end
// the element early and the text reads the same as HTML and as XML; characters XML cannot hold
// are dropped as in every other text.
std::u16string StyleElementText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // The blank ends the escape: "a<b" becomes "a\3c b". Line breaks fall under the dropped
    // characters below.
    if (c == u'<')
      out += u"\\3c ";
    else if (c == u'&')
      out += u"\\26 ";
    else if (!(c < 0x20 && c != u'\t'))
      out.push_back(c);
  }
  return out;
}

}  // namespace

// The presence of the "alt" entry is the flag itself, so an entry that already exists is left as
// it is.
void WebImageControl::SetGenerateEmptyAlternateText(bool value) {
  if (!value)
    ViewState().Remove(u"alt");
  else if (!ViewState().Contains(u"alt"))
    ViewState().Put(u"alt", std::u16string());
}

void WebImageControl::AddAttributesToRender(HtmlTextWriter& writer) {
  // The view state keeps these entries beside the attributes; they are written below.
  std::optional<std::u16string> url =
      ViewState().Find(u"ImageUrl") ? *ViewState().Find(u"ImageUrl") : std::nullopt;
  std::optional<std::u16string> alt_text =
      ViewState().Find(u"AlternateText") ? *ViewState().Find(u"AlternateText") : std::nullopt;
  // Read before the removals below, because the flag is the entry about to be taken out.
  bool empty_alt = GenerateEmptyAlternateText();
  ViewState().Remove(u"ImageUrl");
  ViewState().Remove(u"AlternateText");
  ViewState().Remove(u"alt");
  HtmlGenericControl::AddAttributesToRender(writer);
  // Put back so that the getters still answer and the control can be rendered again.
  if (url) ViewState().Put(u"ImageUrl", *url);
  if (alt_text) ViewState().Put(u"AlternateText", *alt_text);
  if (empty_alt) ViewState().Put(u"alt", std::u16string());

  std::u16string image_url = url.value_or(std::u16string());
  if (!image_url.empty()) {
    if (StartsWithIgnoringAsciiCase(image_url, u"file://"))
      writer.AddAttribute(u"src", image_url, false);
    else
      writer.AddAttribute(HtmlTextWriterAttribute::Src, image_url);
  }
  std::u16string alt = alt_text.value_or(std::u16string());
  if (!alt.empty() || empty_alt) writer.AddAttribute(HtmlTextWriterAttribute::Alt, alt);
  // No control style is ever set on the writer's images, so the border width is always empty.
  writer.AddStyleAttribute(HtmlTextWriterStyle::BorderWidth, u"0px");
}

StyleWebControl::StyleWebControl() : HtmlGenericControl(HtmlTextWriterTag::Style) {
  SetAttribute(u"type", u"text/css");
}

std::u16string StyleWebControl::RegisterCssClass(std::u16string_view style) {
  std::u16string text(style);
  // Texts are matched exactly although the hash ignores case: "color:red" and "COLOR:RED" share a
  // hash, so the one registered second gets the suffix "_2".
  if (auto it = style_index_.find(text); it != style_index_.end())
    return styles_[it->second].second;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(ElfHash(UpperCaseRoot(style))));
  // A zero hash gives plain "cs"; no other hash prints with a leading 0.
  std::u16string base = u"cs" + AsciiToUtf16(digits[0] == '0' ? "" : digits);
  std::u16string name = base;
  for (int suffix = 2; text_of_name_.contains(name); ++suffix)
    name = base + u"_" + AsciiToUtf16(std::to_string(suffix));
  text_of_name_.emplace(name, text);
  // The size before the append below is the index the new entry will have.
  style_index_.emplace(text, styles_.size());
  styles_.emplace_back(std::move(text), name);
  return name;
}

void StyleWebControl::RegisterClientScriptBlock() {
  throw NotImplemented(u"RegisterClientScriptBlock");
}

void StyleWebControl::AddTagStyle(std::u16string_view style, std::u16string_view tag_name) {
  for (const auto& entry : tag_styles_)
    if (entry.first == style) return;
  tag_styles_.emplace_back(std::u16string(style), std::u16string(tag_name));
}

// Class names need no escaping, being built from "cs", hexadecimal digits and "_".
void StyleWebControl::RenderStyles(HtmlTextWriter& writer) const {
  for (const auto& [text, name] : styles_)
    writer.WriteLine(u"." + name + u"{" + StyleElementText(text) + u"}");
}

// Rules for tags come before those for classes, and the rules take the place of children, which
// are not rendered.
void StyleWebControl::Render(HtmlTextWriter& writer) {
  RenderBeginTag(writer);
  for (const auto& [text, selector] : tag_styles_)
    writer.WriteLine(StyleElementText(selector) + u" {" + StyleElementText(text) + u"}");
  RenderStyles(writer);
  RenderEndTag(writer);
}

}  // namespace qw::html
