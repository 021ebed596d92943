/*
 * Keeps the typed style values of an HTML control and turns them into a class attribute and CSS
 * declarations. Setters store a value and set its bit in the owning style's assigned_ mask, and
 * reading, copying and rendering consult that bit, so an explicit false or zero differs from a
 * value never given. The font object has no values of its own: it works on the fields and bits of
 * the style it refers to. Copying lets the source win, merging fills gaps, and a source with a
 * registered class passes on that class name in place of its box and font values.
 */
#include "formats/html/export/web_style.h"

#include <array>
#include <utility>

#include "base/exception.h"
#include "formats/html/export/html_encoding.h"
#include "formats/html/export/html_text_writer.h"

namespace qw::html {

namespace {

using Assigned = WebStyle::AssignedValue;

}  // namespace

// The enumerator's number is the index, so the array must list the names in the order of the enum:
// Dashed is 3 and reads entry 3. There is no range check, and a new enumerator needs its name at
// the same position.
std::u16string_view WebBorderStyleName(WebBorderStyle style) {
  static constexpr std::array<std::u16string_view, 10> kNames = {
      u"NotSet", u"None",   u"Dotted", u"Dashed", u"Solid",
      u"Double", u"Groove", u"Ridge",  u"Inset",  u"Outset"};
  return kNames[static_cast<size_t>(style)];
}

// ---------------------------------------------------------------------------------------------
// WebFontInfo

bool WebFontInfo::Bold() const { return owner_.IsSet(Assigned::FontBold) && owner_.bold_; }
// False is marked as assigned too. It then renders as a normal weight and keeps a merge from
// filling in bold; ResetBold is the way back to "not given".
void WebFontInfo::SetBold(bool value) {
  owner_.bold_ = value;
  owner_.MarkAssigned(Assigned::FontBold);
}
bool WebFontInfo::Italic() const { return owner_.IsSet(Assigned::FontItalic) && owner_.italic_; }
void WebFontInfo::SetItalic(bool value) {
  owner_.italic_ = value;
  owner_.MarkAssigned(Assigned::FontItalic);
}
bool WebFontInfo::Overline() const {
  return owner_.IsSet(Assigned::FontOverline) && owner_.overline_;
}
void WebFontInfo::SetOverline(bool value) {
  owner_.overline_ = value;
  owner_.MarkAssigned(Assigned::FontOverline);
}
bool WebFontInfo::Strikeout() const {
  return owner_.IsSet(Assigned::FontStrikeout) && owner_.strikeout_;
}
void WebFontInfo::SetStrikeout(bool value) {
  owner_.strikeout_ = value;
  owner_.MarkAssigned(Assigned::FontStrikeout);
}
bool WebFontInfo::Underline() const {
  return owner_.IsSet(Assigned::FontUnderline) && owner_.underline_;
}
void WebFontInfo::SetUnderline(bool value) {
  owner_.underline_ = value;
  owner_.MarkAssigned(Assigned::FontUnderline);
}

// The result is a reference, either to the owner's list or to one shared empty list, so it stays
// valid when no names are assigned. A list taken from the owner changes with later writes to the
// names.
const std::vector<std::u16string>& WebFontInfo::Names() const {
  static const std::vector<std::u16string> kNone;
  return owner_.IsSet(Assigned::FontNames) ? owner_.names_ : kNone;
}

// An empty list still sets the bit: it blocks a merge from supplying names, but renders no font
// family.
void WebFontInfo::SetNames(std::vector<std::u16string> value) {
  owner_.names_ = std::move(value);
  owner_.MarkAssigned(Assigned::FontNames);
}

std::u16string WebFontInfo::Name() const {
  const auto& names = Names();
  return names.empty() ? std::u16string() : names.front();
}

// Replaces the whole list, so further fallback names are dropped.
void WebFontInfo::SetName(std::u16string_view value) {
  SetNames(value.empty() ? std::vector<std::u16string>{}
                         : std::vector<std::u16string>{std::u16string(value)});
}

WebFontUnit WebFontInfo::Size() const {
  return owner_.IsSet(Assigned::FontSize) ? owner_.size_ : WebFontUnit();
}

void WebFontInfo::SetSize(const WebFontUnit& value) {
  // Only a length can be negative; keyword sizes skip the test. The throw comes before the store,
  // so a rejected size leaves the old one and its bit in place.
  if (value.Type() == WebFontSize::AsUnit && value.Unit().Value() < 0)
    throw ArgumentException(u"value");
  owner_.size_ = value;
  owner_.MarkAssigned(Assigned::FontSize);
}

// Unlike SetBold(false), this clears the bit, so no font-weight is rendered and a later merge may
// supply one.
void WebFontInfo::ResetBold() {
  owner_.bold_ = false;
  owner_.ClearBit(Assigned::FontBold);
}
void WebFontInfo::ResetItalic() {
  owner_.italic_ = false;
  owner_.ClearBit(Assigned::FontItalic);
}
void WebFontInfo::ResetNames() {
  owner_.names_.clear();
  owner_.ClearBit(Assigned::FontNames);
}
void WebFontInfo::ResetOverline() {
  owner_.overline_ = false;
  owner_.ClearBit(Assigned::FontOverline);
}
void WebFontInfo::ResetSize() {
  owner_.size_ = WebFontUnit();
  owner_.ClearBit(Assigned::FontSize);
}
void WebFontInfo::ResetStrikeout() {
  owner_.strikeout_ = false;
  owner_.ClearBit(Assigned::FontStrikeout);
}
void WebFontInfo::ResetUnderline() {
  owner_.underline_ = false;
  owner_.ClearBit(Assigned::FontUnderline);
}

// Tests go through the getters, which give the default for an unassigned value as well. An
// explicit false is forgotten here, so a "normal" or "none" that it would have rendered
// disappears.
void WebFontInfo::ClearDefaults() {
  if (Names().empty()) ResetNames();
  if (Size() == WebFontUnit()) ResetSize();
  if (!Bold()) ResetBold();
  if (!Italic()) ResetItalic();
  if (!Underline()) ResetUnderline();
  if (!Overline()) ResetOverline();
  if (!Strikeout()) ResetStrikeout();
}

// Takes over just the values the source has assigned, including an explicit false, which switches
// off an own true. Values the source never assigned stay as they are.
void WebFontInfo::CopyFrom(const WebFontInfo* font) {
  if (!font) return;
  const WebStyle& from = font->Owner();
  if (!from.RegisteredCssClass().empty()) {
    // The registered class supplies these values: the own ones would override it.
    if (from.IsSet(Assigned::FontNames)) ResetNames();
    // An empty size supplies nothing, so the own size survives it, by the same condition as in the
    // plain copy below.
    if (from.IsSet(Assigned::FontSize) && !font->Size().IsEmpty()) ResetSize();
    if (from.IsSet(Assigned::FontBold)) ResetBold();
    if (from.IsSet(Assigned::FontItalic)) ResetItalic();
    if (from.IsSet(Assigned::FontOverline)) ResetOverline();
    if (from.IsSet(Assigned::FontStrikeout)) ResetStrikeout();
    if (from.IsSet(Assigned::FontUnderline)) ResetUnderline();
    return;
  }
  if (from.IsSet(Assigned::FontNames)) SetNames(font->Names());
  if (from.IsSet(Assigned::FontSize) && !font->Size().IsEmpty()) SetSize(font->Size());
  if (from.IsSet(Assigned::FontBold)) SetBold(font->Bold());
  if (from.IsSet(Assigned::FontItalic)) SetItalic(font->Italic());
  if (from.IsSet(Assigned::FontOverline)) SetOverline(font->Overline());
  if (from.IsSet(Assigned::FontStrikeout)) SetStrikeout(font->Strikeout());
  if (from.IsSet(Assigned::FontUnderline)) SetUnderline(font->Underline());
}

// Own assigned values win. A source with a registered class gives nothing here, because
// WebStyle::MergeWith adds its class name instead.
void WebFontInfo::MergeWith(const WebFontInfo* font) {
  if (!font || !font->Owner().RegisteredCssClass().empty()) return;
  const WebStyle& from = font->Owner();
  // The bit decides, not the value: with own bold assigned false and the source's bold true, there
  // is no gap and the text stays not bold.
  auto gap = [&](Assigned member) { return from.IsSet(member) && !owner_.IsSet(member); };
  if (gap(Assigned::FontNames)) SetNames(font->Names());
  // Size has a wider gap than the other font values: an own size that is assigned but empty is
  // also filled.
  if (from.IsSet(Assigned::FontSize) && (!owner_.IsSet(Assigned::FontSize) || Size().IsEmpty()))
    SetSize(font->Size());
  if (gap(Assigned::FontBold)) SetBold(font->Bold());
  if (gap(Assigned::FontItalic)) SetItalic(font->Italic());
  if (gap(Assigned::FontOverline)) SetOverline(font->Overline());
  if (gap(Assigned::FontStrikeout)) SetStrikeout(font->Strikeout());
  if (gap(Assigned::FontUnderline)) SetUnderline(font->Underline());
}

// Clears the font bits one by one, because the mask also holds the bits of the colours, border,
// sizes and class, which must survive.
void WebFontInfo::Reset() {
  ResetNames();
  ResetSize();
  ResetBold();
  ResetItalic();
  ResetOverline();
  ResetStrikeout();
  ResetUnderline();
}

// Only the first name appears: the names "Georgia" and "serif" with the size medium give "Georgia,
// medium".
std::u16string WebFontInfo::ToString() const {
  const std::u16string size = Size().ToString();
  const std::u16string name = Name();
  if (size.empty()) return name;
  if (name.empty()) return size;
  return name + u", " + size;
}

// ---------------------------------------------------------------------------------------------
// WebStyle

void WebStyle::SetBackColor(uint32_t value) {
  // Zero is stored and marked like any colour, but rendering and copying pass over it and a merge
  // treats it as a gap.
  back_color_ = value;
  MarkAssigned(Assigned::BackColor);
}
void WebStyle::SetBorderColor(uint32_t value) {
  border_color_ = value;
  MarkAssigned(Assigned::BorderColor);
}
void WebStyle::SetForeColor(uint32_t value) {
  fore_color_ = value;
  MarkAssigned(Assigned::ForeColor);
}

// The bit must be tested because ForgetBoxOf clears bits without touching the fields, so an old
// style can still lie in border_style_.
WebBorderStyle WebStyle::BorderStyle() const {
  return IsSet(Assigned::BorderStyle) ? border_style_ : WebBorderStyle::NotSet;
}
void WebStyle::SetBorderStyle(WebBorderStyle value) {
  border_style_ = value;
  MarkAssigned(Assigned::BorderStyle);
}

WebUnit WebStyle::BorderWidth() const {
  return IsSet(Assigned::BorderWidth) ? border_width_ : WebUnit();
}
void WebStyle::SetBorderWidth(const WebUnit& value) {
  // An empty unit reports Pixel and 0, so it passes and can be assigned. A bad width throws before
  // anything is stored.
  if (value.UnitKind() == WebUnitKind::Percentage || value.Value() < 0)
    throw ArgumentException(u"value");
  border_width_ = value;
  MarkAssigned(Assigned::BorderWidth);
}

WebUnit WebStyle::Height() const { return IsSet(Assigned::Height) ? height_ : WebUnit(); }
// Percentages are accepted here, unlike for the border width.
void WebStyle::SetHeight(const WebUnit& value) {
  if (value.Value() < 0) throw ArgumentException(u"AValue");
  height_ = value;
  MarkAssigned(Assigned::Height);
}

WebUnit WebStyle::Width() const { return IsSet(Assigned::Width) ? width_ : WebUnit(); }
void WebStyle::SetWidth(const WebUnit& value) {
  if (value.Value() < 0) throw ArgumentException(u"value");
  width_ = value;
  MarkAssigned(Assigned::Width);
}

std::u16string WebStyle::CssClass() const {
  return IsSet(Assigned::CssClass) ? css_class_ : std::u16string();
}
void WebStyle::SetCssClass(std::u16string_view value) {
  css_class_ = value;
  MarkAssigned(Assigned::CssClass);
}

// Each call builds a fresh collection. The entries come from the virtual AddStyleEntries, so a
// derived style's own declarations are included.
CssStyleCollection WebStyle::GetStyleAttributes() const {
  CssStyleCollection style;
  AddStyleEntries(style);
  return style;
}

// Appends to the given collection and leaves out what was not assigned or says nothing. It takes
// no account of a registered class; AddAttributesToRender decides whether the declarations are
// wanted at all.
void WebStyle::AddStyleEntries(CssStyleCollection& style) const {
  using Key = HtmlTextWriterStyle;
  // Both tests are needed: the field can hold an old colour whose bit was cleared, and an assigned
  // 0 stands for no colour.
  auto colour = [&](Assigned member, uint32_t value, Key key) {
    if (IsSet(member) && value != 0) style.Add(key, ColorToCss(value));
  };
  colour(Assigned::ForeColor, fore_color_, Key::Color);
  colour(Assigned::BackColor, back_color_, Key::BackgroundColor);
  colour(Assigned::BorderColor, border_color_, Key::BorderColor);
  const WebUnit border_width = BorderWidth();
  const WebBorderStyle border_style = BorderStyle();
  // A width of 2px without a style gives the width and "solid", a width of 0 without a style gives
  // the width alone, and a style without a width gives the style alone.
  if (!border_width.IsEmpty()) {
    style.Add(Key::BorderWidth, border_width.ToString());
    // A width alone would draw nothing: browsers default the style to none.
    if (border_style != WebBorderStyle::NotSet)
      style.Add(Key::BorderStyle, WebBorderStyleName(border_style));
    else if (border_width.Value() != 0)
      style.Add(Key::BorderStyle, u"solid");
  } else if (border_style != WebBorderStyle::NotSet) {
    style.Add(Key::BorderStyle, WebBorderStyleName(border_style));
  }
  // The list order is kept, since browsers try the families from left to right: "Georgia" and
  // "serif" become "Georgia,serif".
  const auto& names = font_.Names();
  if (!names.empty()) {
    std::u16string joined;
    for (const auto& name : names) {
      if (!joined.empty()) joined += u',';
      joined += name;
    }
    style.Add(Key::FontFamily, joined);
  }
  if (!font_.Size().IsEmpty()) style.Add(Key::FontSize, font_.Size().ToString());
  // Tests the bit rather than Bold(), so an assigned false writes "normal" and can override a
  // weight inherited from the surrounding element. Italic works the same way.
  if (IsSet(Assigned::FontBold)) style.Add(Key::FontWeight, bold_ ? u"bold" : u"normal");
  if (IsSet(Assigned::FontItalic)) style.Add(Key::FontStyle, italic_ ? u"italic" : u"normal");
  // Three flags share one CSS property, so they must be joined into one value: underline with
  // strikeout gives "underline line-through". If none is on but at least one was assigned false,
  // "none" is written.
  std::u16string decoration;
  if (font_.Underline()) decoration = u"underline";
  if (font_.Overline()) decoration += u" overline";
  if (font_.Strikeout()) decoration += u" line-through";
  if (!decoration.empty())
    style.Add(Key::TextDecoration, decoration);
  else if (IsSet(Assigned::FontUnderline) || IsSet(Assigned::FontOverline) ||
           IsSet(Assigned::FontStrikeout))
    style.Add(Key::TextDecoration, u"none");
  if (IsSet(Assigned::Height) && !height_.IsEmpty()) style.Add(Key::Height, height_.ToString());
  if (IsSet(Assigned::Width) && !width_.IsEmpty()) style.Add(Key::Width, width_.ToString());
}

void WebStyle::AddAttributesToRender(HtmlTextWriter& writer) const {
  std::u16string css_class = CssClass();
  // With own class "note" and registered class "s1" the attribute is "note s1". Returning here
  // leaves out the declarations, which as inline styles would override the rules of the registered
  // class.
  if (!registered_css_class_.empty()) {
    css_class =
        css_class.empty() ? registered_css_class_ : css_class + u" " + registered_css_class_;
    writer.AddAttribute(HtmlTextWriterAttribute::Class, css_class);
    return;
  }
  if (!css_class.empty()) writer.AddAttribute(HtmlTextWriterAttribute::Class, css_class);
  GetStyleAttributes().Render(writer);
}

// CopyFrom and MergeWith call this before anything else, so a refused call leaves the style
// unchanged.
void WebStyle::CheckNotRegistered() const {
  if (!registered_css_class_.empty())
    ThrowInvalidOperationException(u"Style_RegisteredStylesAreReadOnly");
}

// Values that say nothing, a zero colour or an empty unit, do not replace own ones. Going through
// the setters keeps the bits in step with the fields.
void WebStyle::CopyBoxFrom(const WebStyle& style) {
  if (style.IsSet(Assigned::ForeColor) && style.fore_color_ != 0) SetForeColor(style.fore_color_);
  if (style.IsSet(Assigned::BackColor) && style.back_color_ != 0) SetBackColor(style.back_color_);
  if (style.IsSet(Assigned::BorderColor) && style.border_color_ != 0)
    SetBorderColor(style.border_color_);
  if (style.IsSet(Assigned::BorderWidth) && !style.border_width_.IsEmpty())
    SetBorderWidth(style.border_width_);
  if (style.IsSet(Assigned::Height) && !style.height_.IsEmpty()) SetHeight(style.height_);
  if (style.IsSet(Assigned::Width) && !style.width_.IsEmpty()) SetWidth(style.width_);
  // NotSet has no such exemption: if the source assigned it, it replaces the own border style.
  if (style.IsSet(Assigned::BorderStyle)) SetBorderStyle(style.border_style_);
}

// Clears the bits of exactly those values that CopyBoxFrom would have copied, so that own
// declarations do not override the source's registered class. The two conditions must change
// together. The fields keep their old contents, which is why readers have to check the bit.
void WebStyle::ForgetBoxOf(const WebStyle& style) {
  auto forget = [&](Assigned member, bool supplied) {
    if (style.IsSet(member) && supplied) ClearBit(member);
  };
  forget(Assigned::ForeColor, style.fore_color_ != 0);
  forget(Assigned::BackColor, style.back_color_ != 0);
  forget(Assigned::BorderColor, style.border_color_ != 0);
  forget(Assigned::BorderWidth, !style.border_width_.IsEmpty());
  forget(Assigned::Height, !style.height_.IsEmpty());
  forget(Assigned::Width, !style.width_.IsEmpty());
  forget(Assigned::BorderStyle, true);
}

// The read-only check precedes the null test, so a registered style throws even for a null source.
// A null or empty source otherwise changes nothing.
void WebStyle::CopyFrom(const WebStyle* style) {
  CheckNotRegistered();
  if (!style || style->IsEmpty()) return;
  font_.CopyFrom(&style->Font());
  if (style->IsSet(Assigned::CssClass)) SetCssClass(style->css_class_);
  if (!style->registered_css_class_.empty()) {
    // Runs after the source's own class was taken over, so that one is kept too. With own "a",
    // source class "b" and registered "r" the result is "b r"; without a source class it is "a r".
    SetCssClass(IsSet(Assigned::CssClass) ? css_class_ + u" " + style->registered_css_class_
                                          : style->registered_css_class_);
    ForgetBoxOf(*style);
    return;
  }
  CopyBoxFrom(*style);
}

void WebStyle::MergeWith(const WebStyle* style) {
  CheckNotRegistered();
  if (!style || style->IsEmpty()) return;
  // With nothing of its own, every value is a gap, so a copy does the job.
  if (IsEmpty()) {
    CopyFrom(style);
    return;
  }
  font_.MergeWith(&style->Font());
  if (style->IsSet(Assigned::CssClass) && !IsSet(Assigned::CssClass))
    SetCssClass(style->css_class_);
  if (!style->registered_css_class_.empty()) {
    // The registered name is added even when an own class exists: own "a", source class "b" and
    // registered "r" give "a r". Own box values stay assigned and so take precedence over that
    // class when rendered.
    SetCssClass(IsSet(Assigned::CssClass) ? css_class_ + u" " + style->registered_css_class_
                                          : style->registered_css_class_);
    return;
  }
  // An own colour that is assigned but 0 counts as a gap, as does an empty unit below. Border
  // style goes by its bit alone, so an assigned NotSet is kept.
  auto colour_gap = [&](Assigned member, uint32_t own) {
    return style->IsSet(member) && (!IsSet(member) || own == 0);
  };
  if (colour_gap(Assigned::ForeColor, fore_color_)) SetForeColor(style->fore_color_);
  if (colour_gap(Assigned::BackColor, back_color_)) SetBackColor(style->back_color_);
  if (colour_gap(Assigned::BorderColor, border_color_)) SetBorderColor(style->border_color_);
  auto unit_gap = [&](Assigned member, const WebUnit& own) {
    return style->IsSet(member) && (!IsSet(member) || own.IsEmpty());
  };
  if (unit_gap(Assigned::BorderWidth, border_width_)) SetBorderWidth(style->border_width_);
  if (unit_gap(Assigned::Height, height_)) SetHeight(style->height_);
  if (unit_gap(Assigned::Width, width_)) SetWidth(style->width_);
  if (style->IsSet(Assigned::BorderStyle) && !IsSet(Assigned::BorderStyle))
    SetBorderStyle(style->border_style_);
}

// Clearing the whole mask forgets the box, class and font values at once. The registered class is
// not among the values reset.
void WebStyle::Reset() {
  font_.Reset();
  css_class_.clear();
  back_color_ = border_color_ = fore_color_ = 0;
  border_style_ = WebBorderStyle::NotSet;
  border_width_ = height_ = width_ = WebUnit();
  assigned_ = 0;
}

}  // namespace qw::html
