/*
 * Turns keyed tags, attributes and style declarations into escaped, indented HTML in one
 * TextOutput. Callers queue attributes and styles first; RenderBeginTag passes them through the
 * accept hooks, writes the start tag, pushes the closing text on a stack and empties both queues,
 * and RenderEndTag pops that stack. A line break merely marks indentation as pending, and the next
 * text written through the writer puts it out. WriteBeginTag and its relatives write directly,
 * without the queues or the stack. The CSS writer supplies the declaration format that style
 * attributes use as well.
 */
#include "formats/html/export/html_text_writer.h"

#include <array>
#include <map>
#include <typeinfo>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/html/export/html_encoding.h"
#include "formats/html/export/web_style.h"

namespace qw::html {

namespace {

#define QW_HTML_WRITER_NAME(member, name) u"" name,
// The names come from the same lists as the enums, so the name at index i belongs to the
// enumerator of value i.
constexpr std::u16string_view kTagNames[] = {QW_HTML_WRITER_TAGS(QW_HTML_WRITER_NAME)};
constexpr std::u16string_view kAttributeNames[] = {QW_HTML_WRITER_ATTRIBUTES(QW_HTML_WRITER_NAME)};
constexpr std::u16string_view kStyleNames[] = {QW_HTML_WRITER_STYLES(QW_HTML_WRITER_NAME)};
#undef QW_HTML_WRITER_NAME

// Ties the lists to known lengths: adding or removing an entry stops the build until the number
// here is changed too.
static_assert(std::size(kTagNames) == 98);
static_assert(std::size(kAttributeNames) == 56);
static_assert(std::size(kStyleNames) == 44);

using Tag = HtmlTextWriterTag;
using Attribute = HtmlTextWriterAttribute;
using Style = HtmlTextWriterStyle;

template <typename E>
constexpr size_t Index(E e) {
  return static_cast<size_t>(e);
}

// Facts about each tag, indexed by its key, with a map for the way back from name to key.
struct TagTable {
  std::array<HtmlTextWriter::TagType, std::size(kTagNames)> types{};
  // Empty for Unknown and for NonClosing tags. RenderBeginTag makes up the closing text of an
  // Unknown tag from the tag's own name.
  std::array<std::u16string, std::size(kTagNames)> closing;
  std::map<std::u16string, Tag, std::less<>> by_name;
};

const TagTable& Tags() {
  // Built on first use and shared by all writers afterwards.
  static const TagTable kTable = [] {
    TagTable t;
    t.types.fill(HtmlTextWriter::TagType::Other);
    for (Tag tag :
         {Tag::Area, Tag::Base, Tag::Basefont, Tag::Bgsound, Tag::Col, Tag::Embed, Tag::Frame,
          Tag::Hr, Tag::Img, Tag::Input, Tag::Isindex, Tag::Link, Tag::Meta, Tag::Wbr})
      t.types[Index(tag)] = HtmlTextWriter::TagType::NonClosing;
    // Content of these tags gets no line break or indentation around it, since added white space
    // could show up in the running text.
    for (Tag tag : {Tag::A,     Tag::Acronym,  Tag::B,      Tag::Bdo,    Tag::Big, Tag::Button,
                    Tag::Cite,  Tag::Code,     Tag::Dd,     Tag::Del,    Tag::Dfn, Tag::Dt,
                    Tag::Em,    Tag::EmptyP,   Tag::Font,   Tag::I,      Tag::Ins, Tag::Kbd,
                    Tag::Label, Tag::Li,       Tag::Nobr,   Tag::P,      Tag::Q,   Tag::S,
                    Tag::Samp,  Tag::Span,     Tag::Strike, Tag::Strong, Tag::Sub, Tag::Sup,
                    Tag::Td,    Tag::Textarea, Tag::Th,     Tag::Tt,     Tag::U,   Tag::Var})
      t.types[Index(tag)] = HtmlTextWriter::TagType::Inline;
    // Has to run after both loops above, because the types decide which tags receive closing text.
    for (size_t i = 0; i < std::size(kTagNames); ++i) {
      // Names go in unchanged while lookups are lower-cased; this works because the tag names in
      // the list are all lower case.
      t.by_name.emplace(std::u16string(kTagNames[i]), static_cast<Tag>(i));
      if (i != 0 && t.types[i] != HtmlTextWriter::TagType::NonClosing)
        t.closing[i] = u"</" + std::u16string(kTagNames[i]) + u">";
    }
    return t;
  }();
  return kTable;
}

struct AttributeRow {
  // Makes the by-name AddAttribute without a flag escape the value as it is added.
  bool encode = false;
  // Makes a value added by key go through URL encoding when the tag is written.
  bool is_url = false;
};

// Names are lower-cased here because the lists hold spellings such as "Name" and
// "_designerRegion", while lookups search in lower case.
template <typename E, size_t N>
std::map<std::u16string, E, std::less<>> NameMap(const std::u16string_view (&names)[N]) {
  std::map<std::u16string, E, std::less<>> map;
  // The first entry (Invalid) has no name and is not looked up.
  for (size_t i = 1; i < N; ++i) {
    std::u16string lower(names[i]);
    for (char16_t& c : lower) c = AsciiLower(c);
    map.emplace(std::move(lower), static_cast<E>(i));
  }
  return map;
}

const std::array<AttributeRow, std::size(kAttributeNames)>& AttributeRows() {
  static const auto kRows = [] {
    std::array<AttributeRow, std::size(kAttributeNames)> r{};
    // Invalid is in this set, so the value of an attribute the table does not know is escaped on
    // adding.
    for (Attribute a :
         {Attribute::Invalid, Attribute::Abbr, Attribute::Accesskey, Attribute::Alt,
          Attribute::Axis, Attribute::Background, Attribute::Class, Attribute::Content,
          Attribute::Headers, Attribute::Href, Attribute::Longdesc, Attribute::Onchange,
          Attribute::Onclick, Attribute::Title, Attribute::Value})
      r[Index(a)].encode = true;
    for (Attribute a :
         {Attribute::Background, Attribute::Href, Attribute::Longdesc, Attribute::Src})
      r[Index(a)].is_url = true;
    return r;
  }();
  return kRows;
}

// Folds ASCII letters only; a name that is not in the map gives `none`.
template <typename E, typename Map>
E LookUpLowerCased(const Map& map, std::u16string_view name, E none) {
  std::u16string lower(name);
  for (char16_t& c : lower) c = AsciiLower(c);
  auto it = map.find(lower);
  return it == map.end() ? none : it->second;
}

}  // namespace

// ---- CSS text writer ----

HtmlTextWriterStyle CssTextWriter::GetStyleKey(std::u16string_view name) {
  static const auto kMap = NameMap<Style>(kStyleNames);
  return LookUpLowerCased(kMap, name, Style::Invalid);
}

std::u16string_view CssTextWriter::GetStyleName(HtmlTextWriterStyle key) {
  return Index(key) < std::size(kStyleNames) ? kStyleNames[Index(key)] : std::u16string_view();
}

// Properties the table does not know count as encoded too.
bool CssTextWriter::IsStyleEncoded(HtmlTextWriterStyle key) {
  return key == Style::Invalid || key == Style::FontFamily || IsStyleUrl(key);
}

bool CssTextWriter::IsStyleUrl(HtmlTextWriterStyle key) {
  return key == Style::BackgroundImage || key == Style::ListStyleImage;
}

// Apart from URL properties the value is written as given. Escaping for an HTML attribute has to
// happen earlier, as StoreStyleAttribute does it.
void CssTextWriter::WriteStyleEntry(TextOutput& writer, HtmlTextWriterStyle key,
                                    std::u16string_view name, std::u16string_view value) {
  writer.Write(name);
  writer.Write(u':');
  if (IsStyleUrl(key))
    WriteStyleUrl(writer, value);
  else
    writer.Write(value);
  writer.Write(u';');
}

void CssTextWriter::WriteStyleUrl(TextOutput& writer, std::u16string_view url) {
  std::u16string_view address = url;
  // Both a bare address and a wrapped one are taken. From "URL( a.png )" the prefix, the bracket
  // and the blanks are removed, leaving "a.png"; a missing closing bracket is tolerated.
  if (StartsWithIgnoringAsciiCase(url, u"url(")) {
    address.remove_prefix(4);
    if (!address.empty() && address.back() == u')') address.remove_suffix(1);
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!address.empty() && blank(address.front())) address.remove_prefix(1);
    while (!address.empty() && blank(address.back())) address.remove_suffix(1);
  }
  writer.Write(u"url(");
  writer.Write(EncodeUrlPath(address));
  writer.Write(u')');
}

void CssTextWriter::WriteStyleList(TextOutput& writer, const WebRenderStyleList& list) {
  for (const WebRenderStyle& style : list)
    WriteStyleEntry(writer, style.key, style.name, style.value);
}

// The key is looked up to detect URL properties; the name is written in the caller's spelling.
void CssTextWriter::WriteAttribute(std::u16string_view name, std::u16string_view value) {
  WriteStyleEntry(writer_, GetStyleKey(name), name, value);
}

void CssTextWriter::WriteAttribute(HtmlTextWriterStyle key, std::u16string_view value) {
  WriteStyleEntry(writer_, key, GetStyleName(key), value);
}

void CssTextWriter::WriteBeginCssRule(std::u16string_view selector) {
  writer_.Write(selector);
  writer_.Write(u" { ");
}

void CssTextWriter::WriteEndCssRule() { writer_.WriteLine(u" }"); }

// ---- HTML text writer ----

std::u16string HtmlTextWriter::RenderAttribute::ToString() const {
  return u"RenderAttribute [" + name + u":" + value.value_or(std::u16string()) + u"]";
}

HtmlTextWriter::HtmlTextWriter(TextOutput& writer, std::u16string_view tab_string)
    : writer_(writer), tab_string_(tab_string) {
  // Room set aside to save reallocations; neither number is a limit.
  end_tags_.reserve(16);
  styles_.reserve(32);
}

HtmlTextWriterTag HtmlTextWriter::TagKeyOfName(std::u16string_view name) {
  return LookUpLowerCased(Tags().by_name, name, Tag::Unknown);
}

std::u16string_view HtmlTextWriter::TagNameOfKey(HtmlTextWriterTag key) {
  return Index(key) < std::size(kTagNames) ? kTagNames[Index(key)] : std::u16string_view();
}

HtmlTextWriter::TagType HtmlTextWriter::TagTypeOfKey(HtmlTextWriterTag key) {
  return Index(key) < std::size(kTagNames) ? Tags().types[Index(key)] : TagType::Other;
}

HtmlTextWriterAttribute HtmlTextWriter::AttributeKeyOfName(std::u16string_view name) {
  static const auto kMap = NameMap<Attribute>(kAttributeNames);
  return LookUpLowerCased(kMap, name, Attribute::Invalid);
}

std::u16string_view HtmlTextWriter::AttributeNameOfKey(HtmlTextWriterAttribute key) {
  return Index(key) < std::size(kAttributeNames) ? kAttributeNames[Index(key)]
                                                 : std::u16string_view();
}

// Tabs are written late, at the first text of a line, so the indent level that counts is the one
// in force then. RenderEndTag relies on this: it lowers the level after the line break and the
// closing tag lines up with its opening tag.
void HtmlTextWriter::WritePendingTabs() {
  if (!tabs_pending_) return;
  for (int32_t i = 0; i < indent_level_; ++i) writer_.Write(tab_string_);
  tabs_pending_ = false;
}

void HtmlTextWriter::Write(std::u16string_view text) {
  WritePendingTabs();
  writer_.Write(text);
}

void HtmlTextWriter::Write(char16_t ch) {
  WritePendingTabs();
  writer_.Write(ch);
}

void HtmlTextWriter::WriteLine(std::u16string_view text) {
  WritePendingTabs();
  writer_.WriteLine(text);
  tabs_pending_ = true;
}

// Pending tabs are not written first, so a blank line holds no trailing white space.
void HtmlTextWriter::WriteLine() {
  writer_.WriteLine();
  tabs_pending_ = true;
}

// The line starts without indentation even when tabs are pending; the one after it is indented
// again.
void HtmlTextWriter::WriteLineNoTabs(std::u16string_view text) {
  writer_.WriteLine(text);
  tabs_pending_ = true;
}

// Replaces the whole entry, flags included, when the name matches exactly; a later value therefore
// also decides how it is encoded.
void HtmlTextWriter::StoreAttribute(RenderAttribute attribute) {
  for (RenderAttribute& existing : attributes_) {
    if (existing.name == attribute.name) {
      existing = std::move(attribute);
      return;
    }
  }
  attributes_.push_back(std::move(attribute));
}

// If the table asks for it, the value is escaped now and marked `encoded`; otherwise
// RenderBeginTag escapes it, so it happens once either way. Unknown names are kept, with the key
// Invalid.
void HtmlTextWriter::AddAttribute(std::u16string_view name, std::u16string_view value) {
  Attribute key = AttributeKeyOfName(name);
  bool encode = AttributeRows()[Index(key)].encode;
  StoreAttribute({std::u16string(name),
                  encode ? EncodeHtmlAttributeValue(value) : std::u16string(value), key, false,
                  false, encode});
}

void HtmlTextWriter::AddAttribute(std::u16string_view name, std::u16string_view value,
                                  bool encode) {
  Attribute key = AttributeKeyOfName(name);
  // Unlike the overload without a flag, this one drops names the table does not know.
  if (key == Attribute::Invalid) return;
  StoreAttribute({std::u16string(name),
                  encode ? EncodeHtmlAttributeValue(value) : std::u16string(value), key, false,
                  false, encode});
}

void HtmlTextWriter::AddAttribute(HtmlTextWriterAttribute key, std::u16string_view value) {
  if (key == Attribute::Invalid || Index(key) >= std::size(kAttributeNames)) return;
  AddAttribute(key, value, AttributeRows()[Index(key)].encode);
}

void HtmlTextWriter::AddAttribute(HtmlTextWriterAttribute key, std::u16string_view value,
                                  bool encode) {
  if (key == Attribute::Invalid || Index(key) >= std::size(kAttributeNames)) return;
  // The value is stored raw, because URL encoding in RenderBeginTag has to come before HTML
  // escaping.
  StoreAttribute({std::u16string(AttributeNameOfKey(key)), std::u16string(value), key, encode,
                  AttributeRows()[Index(key)].is_url, false});
}

// A missing value differs from an empty one: it renders as `checked`, while an empty one renders
// as `alt=""`.
void HtmlTextWriter::AddValuelessAttribute(std::u16string_view name) {
  StoreAttribute(
      {std::u16string(name), std::nullopt, AttributeKeyOfName(name), false, false, true});
}

void HtmlTextWriter::AddStyleAttribute(std::u16string_view name, std::u16string_view value) {
  StoreStyleAttribute(name, value, CssTextWriter::GetStyleKey(name));
}

void HtmlTextWriter::AddStyleAttribute(HtmlTextWriterStyle key, std::u16string_view value) {
  StoreStyleAttribute(CssTextWriter::GetStyleName(key), value, key);
}

void HtmlTextWriter::StoreStyleAttribute(std::u16string_view name, std::u16string_view value,
                                         HtmlTextWriterStyle key) {
  // An empty value adds nothing, so it cannot clear an earlier declaration. Repeated properties
  // are appended, not replaced, and by the rules of CSS the later of two equal declarations wins.
  if (value.empty()) return;
  // Every declaration ends up inside a double-quoted attribute and may carry document text (a
  // font name), so it is escaped whatever the property is.
  styles_.push_back({std::u16string(name), EncodeHtmlAttributeValue(value), key});
}

// Refused entries are erased before the tag is written. The hook sees a valueless attribute as an
// empty string, and values escaped on adding in their escaped form.
void HtmlTextWriter::DropRefusedAttributes() {
  std::erase_if(styles_, [this](const WebRenderStyle& s) {
    return !AcceptStyleAttribute(s.name, s.value, s.key);
  });
  std::erase_if(attributes_, [this](const RenderAttribute& a) {
    return !AcceptAttribute(a.name, a.value.value_or(std::u16string()), a.key);
  });
}

void HtmlTextWriter::SetCurrentTagKey(HtmlTextWriterTag key) {
  tag_key_ = key;
  // For Unknown the name is left alone, which lets the by-name RenderBeginTag write a name outside
  // the table. A known key brings in the table's spelling, so "DIV" is written as "div".
  if (key != Tag::Unknown) tag_name_ = std::u16string(TagNameOfKey(key));
}

std::u16string HtmlTextWriter::EncodeUrlValue(std::u16string_view url) {
  return IsUncLikePath(url) ? std::u16string(url) : EncodeUrlPath(url);
}

void HtmlTextWriter::RenderBeginTag(std::u16string_view name) {
  // The name has to be set before the call by key, which reads it for Unknown tags.
  tag_name_ = std::u16string(name);
  tag_key_ = TagKeyOfName(name);
  RenderBeginTag(tag_key_);
}

void HtmlTextWriter::RenderBeginTag(HtmlTextWriterTag key) {
  SetCurrentTagKey(key);
  // The base writer renders no unknown tag; a derived one decides through AcceptTag, and may
  // render a tag of a name the table does not know.
  bool render_tag = key != Tag::Unknown;
  // Compares the exact dynamic type, so a derived writer is asked about known tags as well and its
  // answer replaces the default.
  if (typeid(*this) != typeid(HtmlTextWriter)) render_tag = AcceptTag(tag_name_, key);
  DropRefusedAttributes();
  // Written even when the tag itself is refused, as is the text before the content.
  if (std::u16string text = TextBeforeTag(); !text.empty()) Write(text);

  TagType type = TagTypeOfKey(key);
  bool render_end_tag = render_tag && type != TagType::NonClosing;
  std::u16string end_text = render_end_tag ? Tags().closing[Index(key)] : std::u16string();

  if (render_tag) {
    WritePendingTabs();
    writer_.Write(u'<');
    writer_.Write(tag_name_);
    std::u16string style_text;
    bool has_style_text = false;
    for (const RenderAttribute& attribute : attributes_) {
      std::u16string_view value = attribute.value ? std::u16string_view(*attribute.value) : u"";
      // Held back so that it can be merged with the queued declarations: a tag must not carry two
      // style attributes. Queued `color:red;` and a style attribute `margin:0` give
      // style="color:red;margin:0", placed after the other attributes.
      if (attribute.key == Attribute::Style) {
        style_text = attribute.encoded ? std::u16string(value) : EncodeHtmlAttributeValue(value);
        has_style_text = true;
        continue;
      }
      writer_.Write(u' ');
      writer_.Write(attribute.name);
      if (!attribute.value) continue;
      writer_.Write(u"=\"");
      std::u16string text(value);
      // Percent-encoding comes first and escaping second. An href that starts with "javascript:"
      // skips the first step, which would alter the script text.
      if (attribute.is_url &&
          !(attribute.key == Attribute::Href && StartsWithIgnoringAsciiCase(text, u"javascript:")))
        text = EncodeUrlValue(text);
      // Every value is escaped once: attribute values carry document text.
      writer_.Write(attribute.encoded ? text : EncodeHtmlAttributeValue(text));
      writer_.Write(u'"');
    }
    if (!styles_.empty() || (has_style_text && !style_text.empty())) {
      writer_.Write(u" style=\"");
      CssTextWriter::WriteStyleList(writer_, styles_);
      writer_.Write(style_text);
      writer_.Write(u'"');
    }
    writer_.Write(type == TagType::NonClosing ? u" />" : u">");
  }
  if (std::u16string text = TextBeforeContent(); !text.empty()) Write(text);
  if (render_end_tag) {
    // Content of a block tag starts on a new line, one level deeper; RenderEndTag takes that level
    // back.
    if (type != TagType::Inline) {
      WriteLine();
      SetIndent(indent_level_ + 1);
    }
    // Reached for a rendered tag outside the table, which has no prepared closing text.
    if (end_text.empty()) end_text = u"</" + tag_name_ + u">";
  }
  // Both texts are put in front, so the stack entry reads: text after content, text after tag,
  // closing tag.
  if (std::u16string text = TextAfterTag(); !text.empty()) end_text = text + end_text;
  if (std::u16string text = TextAfterContent(); !text.empty()) end_text = text + end_text;
  // Pushed for NonClosing and refused tags too, possibly with empty text, so that every
  // RenderBeginTag is matched by one RenderEndTag.
  end_tags_.push_back({tag_key_, std::move(end_text)});
  // Cleared even when the tag was refused; otherwise its attributes would turn up on the next tag.
  styles_.clear();
  attributes_.clear();
}

void HtmlTextWriter::RenderEndTag() {
  if (end_tags_.empty()) throw InvalidOperation(u"HTMLTextWriterUnbalancedPop");
  TagStackEntry entry = std::move(end_tags_.back());
  end_tags_.pop_back();
  SetCurrentTagKey(entry.tag_key);
  // Nothing to close: no text, no line break and no change of indent.
  if (entry.end_tag_text.empty()) return;
  if (TagTypeOfKey(entry.tag_key) == TagType::Inline) {
    Write(entry.end_tag_text);
    return;
  }
  // Lowered before writing, so that a closing tag at the start of a line takes the outer level.
  SetIndent(indent_level_ - 1);
  Write(entry.end_tag_text);
  WriteLine();
}

// Leaves the tag open for WriteAttribute calls; the caller writes the ">" itself.
void HtmlTextWriter::WriteBeginTag(std::u16string_view name) {
  WritePendingTabs();
  writer_.Write(u'<');
  writer_.Write(name);
}

void HtmlTextWriter::WriteFullBeginTag(std::u16string_view name) {
  WriteBeginTag(name);
  writer_.Write(u'>');
}

void HtmlTextWriter::WriteEndTag(std::u16string_view name) {
  WritePendingTabs();
  writer_.Write(u"</");
  writer_.Write(name);
  writer_.Write(u'>');
}

void HtmlTextWriter::WriteAttribute(std::u16string_view name, std::u16string_view value,
                                    bool /*encode*/) {
  writer_.Write(u' ');
  writer_.Write(name);
  // An empty value gives the bare name here, unlike an empty value in the attribute queue.
  if (value.empty()) return;
  writer_.Write(u"=\"");
  writer_.Write(EncodeHtmlAttributeValue(value));
  writer_.Write(u'"');
}

void HtmlTextWriter::WriteStyleAttribute(std::u16string_view name, std::u16string_view value,
                                         bool /*encode*/) {
  writer_.Write(name);
  writer_.Write(u':');
  writer_.Write(EncodeHtmlAttributeValue(value));
  writer_.Write(u';');
}

void HtmlTextWriter::WriteHtmlAttributeEncode(std::u16string_view text) {
  writer_.Write(EncodeHtmlAttributeValue(text));
}

void HtmlTextWriter::WriteBreak() { Write(u"<br />"); }

void HtmlTextWriter::WriteObsoleteBreak() { Write(u"<br>"); }

// Splits the text at no-break spaces and escapes the pieces separately, because the "&" of
// "&nbsp;" must not be escaped itself. With one such space between "a" and "b" it writes "a",
// "&nbsp;" and "b".
void HtmlTextWriter::WriteEncodedText(std::u16string_view text) {
  if (text.empty()) throw ArgumentException(u"text");
  size_t start = 0;
  // `start` may equal the size after a trailing no-break space; the search then finds nothing, the
  // piece is empty and the loop ends.
  while (start <= text.size()) {
    size_t nbsp = text.find(u'\u00A0', start);
    std::u16string_view piece = text.substr(
        start, nbsp == std::u16string_view::npos ? std::u16string_view::npos : nbsp - start);
    if (!piece.empty()) Write(EncodeHtmlText(piece));
    if (nbsp == std::u16string_view::npos) break;
    Write(u"&nbsp;");
    start = nbsp + 1;
  }
}

// The part from the first "?" on is written as given: "a b?x=1" becomes "a%20b?x=1".
void HtmlTextWriter::WriteEncodedUrl(std::u16string_view url) {
  size_t query = url.find(u'?');
  WriteUrlEncoded(url.substr(0, query), false);
  if (query != std::u16string_view::npos) Write(url.substr(query));
}

void HtmlTextWriter::WriteEncodedUrlParameter(std::u16string_view text) {
  WriteUrlEncoded(text, true);
}

void HtmlTextWriter::EnterStyle(const WebStyle& style, HtmlTextWriterTag tag) {
  // ExitStyle makes the same test. Both calls need the same tag and a style whose emptiness has
  // not changed, or the tag stack gets out of step.
  if (style.IsEmpty() && tag == HtmlTextWriterTag::Span) return;
  style.AddAttributesToRender(*this);
  RenderBeginTag(tag);
}

void HtmlTextWriter::ExitStyle(const WebStyle& style, HtmlTextWriterTag tag) {
  if (style.IsEmpty() && tag == HtmlTextWriterTag::Span) return;
  RenderEndTag();
}

// Written directly, with no stack entry, so RenderEndTag does not close this div; WriteEndTag can.
void HtmlTextWriter::WriteLayoutDiv() {
  WriteBeginTag(u"div");
  switch (current_layout_.align) {
    case WebHorizontalAlign::NotSet:
      break;
    case WebHorizontalAlign::Center:
      WriteAttribute(u"style", u"text-align:center");
      break;
    case WebHorizontalAlign::Right:
      WriteAttribute(u"style", u"text-align:right");
      break;
    // Left and Justify both end up here.
    default:
      WriteAttribute(u"style", u"text-align:left");
      break;
  }
  if (!current_layout_.wrap) WriteAttribute(u"mode", u"nowrap");
  writer_.Write(u'>');
}

// Parameter mode also encodes the separators of a path and turns a blank into "+". "a/b c" becomes
// "a/b%20c" as a path and "a%2fb+c" as a parameter.
void HtmlTextWriter::WriteUrlEncoded(std::u16string_view text, bool parameter_mode) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsUrlSafeChar(c) ||
        (!parameter_mode && (c == u'/' || c == u':' || c == u'#' || c == u','))) {
      Write(c);
    } else if (parameter_mode && c == u' ') {
      Write(u'+');
    } else if (c >= 0x80) {
      // A surrogate pair is one character and has to be encoded as a unit; the loop then skips its
      // second half. An unpaired surrogate is passed on alone.
      size_t length =
          IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
      Write(PercentEncodeNonAscii(text.substr(i, length)));
      i += length - 1;
    } else {
      Write(u'%');
      // `c` is below 0x80 here, so two hex digits are enough.
      Write(HexDigitLower(c >> 4));
      Write(HexDigitLower(c & 0xF));
    }
  }
}

}  // namespace qw::html
