/*
 * Holds the inline declarations of one element in two tables, one by property name and one by
 * enumerated key, and turns them into style text and back. The named table is parsed from the text
 * on first need. A change only marks the bag's text as stale or empties the cached text, and the
 * text is rebuilt when someone reads or syncs it. The attribute collection shares the same bag, so
 * it syncs the declarations before it counts or lists its entries. The font routines at the end
 * feed their results in through Add.
 */
#include "formats/html/export/css_style_collection.h"

#include <algorithm>

#include "base/exception.h"
#include "base/utf.h"

namespace qw::html {

namespace {

constexpr std::u16string_view kStyle = u"style";

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

}  // namespace

// ---- CssStyleCollection ----

void CssStyleCollection::EnsureParsed() {
  // An engaged table means parsed, even when it is empty, so a text that gave no entries is not
  // scanned again until the text is replaced or cleared.
  if (style_table_) return;
  if (state_ != nullptr)
    ParseStyleText(state_->GetItem(kStyle));
  else
    ParseStyleText(style_);
}

// Declarations separated by semicolons, with blanks and empty declarations around them; the
// name is everything up to the first colon less its blanks, the value everything after the
// colon and its leading blanks up to the next semicolon. A text that does not fit gives no
// entries. A hand-written scan: the equivalent backtracking pattern is slow on long texts.
void CssStyleCollection::ParseStyleText(std::u16string_view text) {
  // Engaged before the scan, so that each early return below leaves an empty table that counts as
  // parsed.
  style_table_.emplace();
  // Gathered apart from the table so that a misfit near the end also discards what came before it:
  // "color:red; bad" reads color first, then finds no colon after "bad" and leaves no entries.
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && (IsBlank(text[i]) || text[i] == u';')) ++i;
    if (i >= n) break;
    size_t colon = text.find(u':', i);
    if (colon == std::u16string_view::npos || colon == i) return;  // no match: nothing
    size_t name_end = colon;
    while (name_end > i && IsBlank(text[name_end - 1])) --name_end;
    if (name_end == i) return;
    std::u16string_view name = text.substr(i, name_end - i);
    // A piece without a colon runs on into the next declaration: in "a;b:c" the name would be
    // "a;b", and the whole text is refused.
    if (name.find(u';') != std::u16string_view::npos) return;
    size_t value_start = colon + 1;
    while (value_start < n && IsBlank(text[value_start])) ++value_start;
    // Only leading blanks are cut from the value: "color: red ;" stores "red " with its trailing
    // blank.
    size_t value_end = text.find(u';', value_start);
    if (value_end == std::u16string_view::npos) value_end = n;
    entries.emplace_back(std::u16string(name),
                         std::u16string(text.substr(value_start, value_end - value_start)));
    // Stops on the semicolon itself, which the skipping loop at the top then passes over.
    i = value_end;
  }
  // A repeated name takes the later value but keeps the earlier place:
  // "color:red;width:1px;color:blue" becomes color:blue, then width:1px.
  for (auto& entry : entries) {
    auto it = std::find_if(style_table_->begin(), style_table_->end(),
                           [&entry](const auto& e) { return e.first == entry.first; });
    if (it != style_table_->end())
      it->second = std::move(entry.second);
    else
      style_table_->push_back(std::move(entry));
  }
}

// Defers building the text, so a run of additions costs one rebuild. The stale mark is set only
// with a bag, which is why Sync can use the bag without a null check.
void CssStyleCollection::Changed() {
  if (state_ != nullptr) bag_stale_ = true;
  style_.clear();
}

void CssStyleCollection::Sync() {
  if (!bag_stale_) return;
  bag_stale_ = false;
  state_->Put(kStyle, BuildString());
}

size_t CssStyleCollection::Count() {
  EnsureParsed();
  return style_table_->size() + html_style_table_.size();
}

// Named entries are searched first, then the name is translated to its enumerated key. An absent
// property and one with an empty value both give an empty text.
std::u16string CssStyleCollection::GetItem(std::u16string_view name) {
  EnsureParsed();
  for (const auto& [n, v] : *style_table_)
    if (n == name) return v;
  HtmlTextWriterStyle key = CssTextWriter::GetStyleKey(name);
  return key == HtmlTextWriterStyle::Invalid ? std::u16string() : GetItem(key);
}

// Reads the enumerated entries alone and so needs no parsing; an absent key gives an empty text.
std::u16string CssStyleCollection::GetItem(HtmlTextWriterStyle key) const {
  auto it = html_style_table_.find(key);
  return it == html_style_table_.end() ? std::u16string() : it->second;
}

std::vector<std::u16string> CssStyleCollection::Keys() {
  EnsureParsed();
  std::vector<std::u16string> keys;
  for (const auto& [name, value] : *style_table_) keys.push_back(name);
  for (const auto& [key, value] : html_style_table_)
    keys.emplace_back(CssTextWriter::GetStyleName(key));
  return keys;
}

// With a bag, the bag's entry is the text, brought up to date first. Without one, style_ is a
// cache in which empty means "build it again".
std::u16string CssStyleCollection::Value() {
  if (state_ != nullptr) {
    Sync();
    return state_->GetItem(kStyle);
  }
  if (style_.empty()) style_ = BuildString();
  return style_;
}

void CssStyleCollection::SetValue(std::u16string_view text) {
  // Changes still waiting for the bag are dropped here; otherwise the next Sync would overwrite
  // the new text with one built from the old entries.
  bag_stale_ = false;
  if (state_ != nullptr)
    state_->Put(kStyle, std::u16string(text));
  else
    style_ = std::u16string(text);
  style_table_.reset();
}

void CssStyleCollection::Add(std::u16string_view name, std::u16string_view value) {
  if (name.empty()) throw ArgumentException(u"key");
  // Parsing has to come before the change: the text is rebuilt from the tables afterwards, and
  // declarations not yet read from the old text would be lost.
  EnsureParsed();
  auto it = std::find_if(style_table_->begin(), style_table_->end(),
                         [name](const auto& e) { return e.first == name; });
  if (it != style_table_->end())
    it->second = std::u16string(value);
  else
    style_table_->emplace_back(std::u16string(name), std::u16string(value));
  // The same property may be held under its enumerated key; that entry goes, or the property would
  // be written twice.
  HtmlTextWriterStyle key = CssTextWriter::GetStyleKey(name);
  if (key != HtmlTextWriterStyle::Invalid) html_style_table_.erase(key);
  Changed();
}

void CssStyleCollection::Add(HtmlTextWriterStyle key, std::u16string_view value) {
  html_style_table_[key] = std::u16string(value);
  std::u16string_view name = CssTextWriter::GetStyleName(key);
  if (!name.empty()) {
    EnsureParsed();
    // The same rule in the other direction: the named entry gives way to the enumerated one.
    std::erase_if(*style_table_, [name](const auto& e) { return e.first == name; });
  }
  Changed();
}

void CssStyleCollection::Remove(std::u16string_view name) {
  EnsureParsed();
  auto it = std::find_if(style_table_->begin(), style_table_->end(),
                         [name](const auto& e) { return e.first == name; });
  // Nothing was removed, so the text is not marked stale and stays exactly as it was set.
  if (it == style_table_->end()) return;
  style_table_->erase(it);
  Changed();
}

void CssStyleCollection::Remove(HtmlTextWriterStyle key) {
  html_style_table_.erase(key);
  Changed();
}

void CssStyleCollection::Clear() {
  style_table_.reset();
  html_style_table_.clear();
  // Without this, a pending Sync would put a "style" entry back into the bag after its removal
  // below.
  bag_stale_ = false;
  if (state_ != nullptr) state_->Remove(kStyle);
  style_.clear();
}

std::u16string CssStyleCollection::BuildString() const {
  if ((!style_table_ || style_table_->empty()) && html_style_table_.empty()) return {};
  TextOutput out;
  CssTextWriter writer(out);
  Render(writer);
  return out.TakeText();
}

void CssStyleCollection::Render(CssTextWriter& writer) const {
  if (style_table_)
    for (const auto& [name, value] : *style_table_) writer.WriteAttribute(name, value);
  for (const auto& [key, value] : html_style_table_) writer.WriteAttribute(key, value);
}

void CssStyleCollection::Render(HtmlTextWriter& writer) const {
  if (style_table_)
    for (const auto& [name, value] : *style_table_) writer.AddStyleAttribute(name, value);
  for (const auto& [key, value] : html_style_table_) writer.AddStyleAttribute(key, value);
}

// ---- WebAttributeCollection ----

CssStyleCollection& WebAttributeCollection::CssStyle() {
  // Until the first call "style" is an ordinary bag entry. The collection works over the same bag,
  // so it picks up a text already stored there, and it is created once, so the returned reference
  // lasts as long as this object.
  if (!style_collection_) style_collection_.emplace(&bag_);
  return *style_collection_;
}

std::optional<std::u16string> WebAttributeCollection::GetItem(std::u16string_view key) {
  if (style_collection_ && EqualsIgnoringAsciiCase(key, kStyle)) return style_collection_->Value();
  const std::optional<std::u16string>* entry = bag_.Find(key);
  // A missing key and a bare attribute without a value both come back as no value.
  if (entry == nullptr || !*entry) return std::nullopt;
  return **entry;
}

void WebAttributeCollection::Add(std::u16string_view key, std::optional<std::u16string> value) {
  if (style_collection_ && EqualsIgnoringAsciiCase(key, kStyle)) {
    // The collection holds text and has no form for a bare attribute, so a missing value becomes
    // an empty text.
    style_collection_->SetValue(value.value_or(std::u16string()));
    return;
  }
  bag_.Put(key, std::move(value));
}

void WebAttributeCollection::Remove(std::u16string_view key) {
  if (style_collection_ && EqualsIgnoringAsciiCase(key, kStyle))
    style_collection_->Clear();
  else
    bag_.Remove(key);
}

// Count and Keys depend on this: a declaration added through CssStyle may not have reached the bag
// yet, and "style" would be missing from their results.
void WebAttributeCollection::Sync() const {
  if (style_collection_) style_collection_->Sync();
}

void WebAttributeCollection::Clear() {
  bag_.Clear();
  // The collection has its own tables and stale mark; left alone, it would write the old
  // declarations back into the emptied bag.
  if (style_collection_) style_collection_->Clear();
}

// The order of attributes does not matter, but "style" is compared as text, so the same
// declarations in another order make two elements differ.
bool WebAttributeCollection::Equals(WebAttributeCollection& other) {
  if (Count() != other.Count()) return false;
  for (const std::u16string& key : Keys())
    if (GetItem(key) != other.GetItem(key)) return false;
  return true;
}

void WebAttributeCollection::AddAttributes(HtmlTextWriter& writer) {
  Sync();
  for (const std::u16string& key : Keys()) {
    if (key.empty()) continue;
    std::optional<std::u16string> value = GetItem(key);
    if (value) writer.AddAttribute(key, *value, true);
  }
}

void WebAttributeCollection::Render(HtmlTextWriter& writer) {
  Sync();
  for (const std::u16string& key : Keys()) {
    if (key.empty()) continue;
    // Reading the bag directly is enough for "style" too, since the sync has already put its text
    // there.
    const std::optional<std::u16string>* entry = bag_.Find(key);
    if (entry != nullptr && *entry) writer.WriteAttribute(key, **entry, true);
  }
}

// ---- fonts ----

std::u16string QuoteFontFamily(std::u16string_view name) {
  // Unquoted only as words of letters, digits, "-" and "_" separated by single blanks, no word
  // beginning with a digit; anything else (";", "}", quotes, "<") goes inside a CSS string.
  bool plain = !name.empty() && name.front() != u' ' && name.back() != u' ';
  for (size_t i = 0; i < name.size() && plain; ++i) {
    char16_t c = name[i];
    // The test for the first position comes first and keeps the index i - 1 in range. "Times New
    // Roman" stays unquoted, while in "Source 3" the digit begins a word and the name is quoted.
    bool word_start = i == 0 || name[i - 1] == u' ';
    if (c >= u'0' && c <= u'9')
      plain = !word_start;
    else if (c == u' ')
      plain = name[i - 1] != u' ';
    else
      plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_' ||
              c >= 0x80;
  }
  if (plain) return std::u16string(name);
  // An empty name is not plain either and comes out as a pair of quotes.
  std::u16string quoted = u"'";
  for (char16_t c : name) {
    if (c == u'\'' || c == u'\\') {
      quoted.push_back(u'\\');
      quoted.push_back(c);
    } else if (c == u'\n' || c == u'\r' || c == u'\f') {
      // The blank ends the hexadecimal escape; without it a following "b" would be read as part of
      // the number, as in "\ab".
      quoted += u"\\a ";
    } else if (c == u'<') {
      // Kept out of the text so that no "</style>" can arise inside a style element.
      quoted += u"\\3c ";
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back(u'\'');
  return quoted;
}

std::u16string_view CssFontWeight(bool bold) { return bold ? u"bold" : u"normal"; }

std::u16string_view CssFontStyle(bool italic) { return italic ? u"italic" : u"normal"; }

std::u16string CssTextDecoration(bool strikeout, bool underline) {
  std::u16string text;
  if (strikeout) text += u" line-through";
  if (underline) text += u" underline";
  return text;
}

void SetCssFont(std::u16string_view font_name, float font_size, GraphicUnit unit, bool bold,
                bool italic, bool strikeout, bool underline, bool size_in_pixels,
                CssStyleCollection& style) {
  std::u16string size =
      size_in_pixels ? LayoutSizeToCssPixels(font_size, unit) : FontSizeToCss(font_size, unit);
  style.Add(u"font-family", QuoteFontFamily(font_name));
  style.Add(u"font-size", size);
  style.Add(u"font-weight", CssFontWeight(bold));
  style.Add(u"font-style", CssFontStyle(italic));
  std::u16string decoration = CssTextDecoration(strikeout, underline);
  // With neither line nothing is added, and a text-decoration already in the collection stays.
  if (!decoration.empty()) style.Add(u"text-decoration", decoration);
}

// The fixed order of additions gives equal fonts and colours equal texts when they start from an
// empty collection.
void SetCssColorsAndFont(std::u16string_view font_name, float font_size, GraphicUnit unit,
                         bool bold, bool italic, bool strikeout, bool underline,
                         uint32_t fore_color, uint32_t back_color, bool size_in_pixels,
                         CssStyleCollection& style) {
  style.Add(u"color", ColorToCss(fore_color));
  style.Add(u"background-color", ColorToCss(back_color));
  SetCssFont(font_name, font_size, unit, bold, italic, strikeout, underline, size_in_pixels, style);
}

}  // namespace qw::html
