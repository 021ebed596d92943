// The attributes and inline CSS declarations of one element the HTML writer emits, and the
// routines that turn a font and its colours into declarations.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/html/export/html_encoding.h"
#include "formats/html/export/html_text_writer.h"

namespace qw::html {

// Declarations by property name and by enumerated key; one declaration per property. Over a bag,
// the bag's "style" entry holds the collection's text.
class CssStyleCollection {
 public:
  explicit CssStyleCollection(StateBag* state = nullptr) : state_(state) {}

  size_t Count();
  std::u16string GetItem(std::u16string_view name);
  std::u16string GetItem(HtmlTextWriterStyle key) const;
  // Named entries (in the order they were added) followed by the names of the enumerated ones.
  std::vector<std::u16string> Keys();
  std::u16string Value();
  // Replaces the text; the named entries are parsed from it on their next use, the enumerated
  // ones stay.
  void SetValue(std::u16string_view text);
  // Throws ArgumentException "key" for an empty name.
  void Add(std::u16string_view name, std::u16string_view value);
  void Add(HtmlTextWriterStyle key, std::u16string_view value);
  void Remove(std::u16string_view name);
  void Remove(HtmlTextWriterStyle key);
  void Clear();
  // "name:value;" for every entry, named ones first.
  std::u16string BuildString() const;
  void Render(CssTextWriter& writer) const;
  void Render(HtmlTextWriter& writer) const;
  // Writes the text to the bag when changes are still to be written there.
  void Sync();

 private:
  void EnsureParsed();
  void ParseStyleText(std::u16string_view text);
  void Changed();

  std::optional<std::vector<std::pair<std::u16string, std::u16string>>> style_table_;
  std::map<HtmlTextWriterStyle, std::u16string> html_style_table_;
  StateBag* state_;
  bool bag_stale_ = false;
  std::u16string style_;
};

// The attributes of an element in a bag (names compared without regard to case). Once its style
// collection exists, the attribute "style" is that collection's text.
class WebAttributeCollection {
 public:
  explicit WebAttributeCollection(StateBag& bag) : bag_(bag) {}
  WebAttributeCollection(const WebAttributeCollection&) = delete;
  WebAttributeCollection& operator=(const WebAttributeCollection&) = delete;

  size_t Count() const {
    Sync();
    return bag_.Count();
  }
  std::vector<std::u16string> Keys() const {
    Sync();
    return bag_.Keys();
  }
  CssStyleCollection& CssStyle();
  std::optional<std::u16string> GetItem(std::u16string_view key);
  // A missing value keeps the key as a bare attribute.
  void Add(std::u16string_view key, std::optional<std::u16string> value);
  void SetItem(std::u16string_view key, std::optional<std::u16string> value) {
    Add(key, std::move(value));
  }
  void Remove(std::u16string_view key);
  void Clear();
  bool Equals(WebAttributeCollection& other);
  // The attributes with a text value become pending attributes of the writer's next tag.
  void AddAttributes(HtmlTextWriter& writer);
  // The attributes with a text value, written at once.
  void Render(HtmlTextWriter& writer);

 private:
  void Sync() const;

  StateBag& bag_;
  mutable std::optional<CssStyleCollection> style_collection_;
};

// Font names as CSS: quoted (with quotes and backslashes escaped) when they are not a plain
// sequence of words, which includes a blank followed by a digit.
std::u16string QuoteFontFamily(std::u16string_view name);
std::u16string_view CssFontWeight(bool bold);
std::u16string_view CssFontStyle(bool italic);
// " line-through" and/or " underline", each with its leading blank; empty for neither.
std::u16string CssTextDecoration(bool strikeout, bool underline);
void SetCssFont(std::u16string_view font_name, float font_size, GraphicUnit unit, bool bold,
                bool italic, bool strikeout, bool underline, bool size_in_pixels,
                CssStyleCollection& style);
void SetCssColorsAndFont(std::u16string_view font_name, float font_size, GraphicUnit unit,
                         bool bold, bool italic, bool strikeout, bool underline,
                         uint32_t fore_color, uint32_t back_color, bool size_in_pixels,
                         CssStyleCollection& style);

}  // namespace qw::html
