// The control style of an HTML control: typed colours, border, size, CSS class and font that
// become a class attribute and declarations when the control renders. The writer's own controls
// never make one during an export (they set declarations directly); the class serves controls
// that want typed values, and the text writer can enter it around a tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/html/export/css_style_collection.h"
#include "formats/html/export/web_units.h"

namespace qw::html {

class HtmlTextWriter;

enum class WebBorderStyle : uint8_t {
  NotSet,
  None,
  Dotted,
  Dashed,
  Solid,
  Double,
  Groove,
  Ridge,
  Inset,
  Outset
};

// The member's name as written for the CSS border style ("Dotted", "Double", ...).
std::u16string_view WebBorderStyleName(WebBorderStyle style);

class WebStyle;

// The font part of a style; its values live in the owning style.
class WebFontInfo {
 public:
  explicit WebFontInfo(WebStyle& owner) : owner_(owner) {}
  WebFontInfo(const WebFontInfo&) = delete;
  WebFontInfo& operator=(const WebFontInfo&) = delete;

  WebStyle& Owner() const { return owner_; }
  bool Bold() const;
  void SetBold(bool value);
  bool Italic() const;
  void SetItalic(bool value);
  bool Overline() const;
  void SetOverline(bool value);
  bool Strikeout() const;
  void SetStrikeout(bool value);
  bool Underline() const;
  void SetUnderline(bool value);
  const std::vector<std::u16string>& Names() const;
  void SetNames(std::vector<std::u16string> value);
  // The first name, or empty; writing an empty name empties the names.
  std::u16string Name() const;
  void SetName(std::u16string_view value);
  WebFontUnit Size() const;
  // Throws ArgumentException "value" for a negative length.
  void SetSize(const WebFontUnit& value);

  void ResetBold();
  void ResetItalic();
  void ResetNames();
  void ResetOverline();
  void ResetSize();
  void ResetStrikeout();
  void ResetUnderline();
  // Forgets the values that read as their defaults.
  void ClearDefaults();
  void CopyFrom(const WebFontInfo* font);
  void MergeWith(const WebFontInfo* font);
  void Reset();
  // "name, size", or whichever of the two is not empty.
  std::u16string ToString() const;

 private:
  WebStyle& owner_;
};

class WebStyle {
 public:
  enum class AssignedValue : uint8_t {
    BackColor,
    BorderColor,
    BorderStyle,
    BorderWidth,
    CssClass,
    ForeColor,
    Height,
    Width,
    FontBold,
    FontItalic,
    FontNames,
    FontOverline,
    FontSize,
    FontStrikeout,
    FontUnderline
  };

  WebStyle() = default;
  virtual ~WebStyle() = default;
  WebStyle(const WebStyle&) = delete;
  WebStyle& operator=(const WebStyle&) = delete;

  // Colours are ARGB; 0 is "no colour".
  uint32_t BackColor() const { return IsSet(AssignedValue::BackColor) ? back_color_ : 0; }
  void SetBackColor(uint32_t value);
  uint32_t BorderColor() const { return IsSet(AssignedValue::BorderColor) ? border_color_ : 0; }
  void SetBorderColor(uint32_t value);
  uint32_t ForeColor() const { return IsSet(AssignedValue::ForeColor) ? fore_color_ : 0; }
  void SetForeColor(uint32_t value);
  WebBorderStyle BorderStyle() const;
  void SetBorderStyle(WebBorderStyle value);
  WebUnit BorderWidth() const;
  // Throws ArgumentException "value" for a percentage or a negative width.
  void SetBorderWidth(const WebUnit& value);
  WebUnit Height() const;
  // Throws ArgumentException "AValue" for a negative height.
  void SetHeight(const WebUnit& value);
  WebUnit Width() const;
  // Throws ArgumentException "value" for a negative width.
  void SetWidth(const WebUnit& value);
  std::u16string CssClass() const;
  void SetCssClass(std::u16string_view value);
  WebFontInfo& Font() { return font_; }
  const WebFontInfo& Font() const { return font_; }

  virtual bool IsEmpty() const { return assigned_ == 0 && registered_css_class_.empty(); }
  const std::u16string& RegisteredCssClass() const { return registered_css_class_; }
  void SetRegisteredCssClass(std::u16string_view value) { registered_css_class_ = value; }
  bool IsSet(AssignedValue member) const { return (assigned_ & Bit(member)) != 0; }
  void MarkAssigned(AssignedValue member) { assigned_ |= Bit(member); }
  void ClearBit(AssignedValue member) { assigned_ &= static_cast<uint16_t>(~Bit(member)); }

  // A new collection without a bag holding the style's declarations.
  CssStyleCollection GetStyleAttributes() const;
  virtual void AddStyleEntries(CssStyleCollection& style) const;
  // The class attribute, and the declarations unless a class was registered for them.
  virtual void AddAttributesToRender(HtmlTextWriter& writer) const;
  // Throw InvalidOperationException "Style_RegisteredStylesAreReadOnly" on a style with a
  // registered class.
  virtual void CopyFrom(const WebStyle* style);
  virtual void MergeWith(const WebStyle* style);
  virtual void Reset();

 private:
  friend class WebFontInfo;

  static uint16_t Bit(AssignedValue member) {
    return static_cast<uint16_t>(1U << static_cast<unsigned>(member));
  }
  void CheckNotRegistered() const;
  // The colours, border width/style and sizes that `style` supplies.
  void CopyBoxFrom(const WebStyle& style);
  void ForgetBoxOf(const WebStyle& style);

  uint16_t assigned_ = 0;
  std::u16string registered_css_class_;
  uint32_t back_color_ = 0;
  uint32_t border_color_ = 0;
  uint32_t fore_color_ = 0;
  WebBorderStyle border_style_ = WebBorderStyle::NotSet;
  WebUnit border_width_;
  WebUnit height_;
  WebUnit width_;
  std::u16string css_class_;
  bool bold_ = false;
  bool italic_ = false;
  bool overline_ = false;
  bool strikeout_ = false;
  bool underline_ = false;
  std::vector<std::u16string> names_;
  WebFontUnit size_;
  WebFontInfo font_{*this};
};

}  // namespace qw::html
