/*
 * Turns each parsed tag of an HTML page into changes of the importer's input position and of the
 * document model. CreateTag picks a TagBase subclass by tag name; OpenTagProcess then reads the
 * attributes, applies the tag's own formatting, lays the CSS over it, ends or formats paragraphs
 * and finishes with AfterOpenTagProcess. Tags pass state on through the importer: its position,
 * its stack of open tags, and flags such as IsEmptyParagraph and IsEmptyListItem, which decide
 * whether a block tag starts a new paragraph or reuses the current one. A closing tag undoes its
 * opener's work in BeforeDeleteTagFromStack.
 */
#include "formats/html/import/html_tags.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/text_encoding.h"
#include "base/uri.h"
#include "base/utf.h"
#include "formats/html/css/attribute_values.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/import/character_references.h"
#include "formats/html/import/html_importer.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/piece_table.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field_hyperlink.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::html {

namespace {

// Changes a to z and leaves every other character as it is, so the result does not depend on a
// locale. Keywords in this code are written in upper case to be compared with it: "rtl" matches
// u"RTL".
std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return result;
}

// Moves one index in from each end until both stand on something other than white space. Text that
// is all white space, or empty, makes the two meet and gives an empty string.
std::u16string Trim(std::u16string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsHtmlWhiteSpace(text[b])) ++b;
  while (e > b && IsHtmlWhiteSpace(text[e - 1])) --e;
  return std::u16string(text.substr(b, e - b));
}

// Takes plain digits and nothing else: a sign, a blank or empty text returns false and leaves the
// caller's value untouched. The limit of nine digits keeps the largest result, 999999999, inside
// int32_t, so the loop needs no overflow check.
bool ParseInt(std::u16string_view text, int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  int32_t result = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    result = result * 10 + (c - u'0');
  }
  value = result;
  return true;
}

// Writes to alignment only when it returns true. ParagraphTagBase passes a variable it has not
// initialised and relies on this, so a new word must set the value before the end is reached.
bool ReadParagraphAlignment(std::u16string_view value, ParagraphAlignment& alignment) {
  const std::u16string v = AsciiUpper(Trim(value));
  if (v == u"LEFT")
    alignment = ParagraphAlignment::Left;
  else if (v == u"RIGHT")
    alignment = ParagraphAlignment::Right;
  else if (v == u"CENTER" || v == u"MIDDLE")
    alignment = ParagraphAlignment::Center;
  else if (v == u"JUSTIFY")
    alignment = ParagraphAlignment::Justify;
  else
    return false;
  return true;
}

// Named colours HTML 3.2 knows and "#rrggbb"/"rrggbb"/"#rgb"; an empty colour otherwise.
AlphaColor ParseColorValue(std::u16string_view value) {
  // Keys are in upper case because the lookup uses the upper-cased value, and the numbers hold
  // red, green and blue without alpha, which is added when one is returned.
  static const std::map<std::u16string, uint32_t> kNames = {
      {u"BLACK", 0x000000},  {u"SILVER", 0xC0C0C0}, {u"GRAY", 0x808080},   {u"WHITE", 0xFFFFFF},
      {u"MAROON", 0x800000}, {u"RED", 0xFF0000},    {u"PURPLE", 0x800080}, {u"FUCHSIA", 0xFF00FF},
      {u"GREEN", 0x008000},  {u"LIME", 0x00FF00},   {u"OLIVE", 0x808000},  {u"YELLOW", 0xFFFF00},
      {u"NAVY", 0x000080},   {u"BLUE", 0x0000FF},   {u"TEAL", 0x008080},   {u"AQUA", 0x00FFFF},
      {u"ORANGE", 0xFFA500}};
  std::u16string v = AsciiUpper(Trim(value));
  // The alpha byte makes every colour that parses non-zero. Black becomes 0xFF000000 and so stays
  // distinct from the 0 that stands for no colour, which FontTag tests for.
  if (const auto it = kNames.find(v); it != kNames.end()) return 0xFF000000u | it->second;
  // The hash is dropped after the name lookup, so "#red" is not the name: it becomes "RED", is
  // doubled to "RREEDD" as a short form, and fails on the letter R.
  if (!v.empty() && v[0] == u'#') v.erase(0, 1);
  auto hex = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  // Each digit of the short form is doubled: "F80" becomes "FF8800". The list on the right holds
  // copies of the characters before v is overwritten.
  if (v.size() == 3) v = {v[0], v[0], v[1], v[1], v[2], v[2]};
  // The length is tested first, so that the byte reads below stay inside six characters. hex knows
  // upper-case letters only, which is enough because v was upper-cased.
  if (v.size() != 6 || std::any_of(v.begin(), v.end(), [&](char16_t c) { return hex(c) < 0; }))
    return 0;
  auto byte = [&](size_t i) { return hex(v[i]) * 16 + hex(v[i + 1]); };
  // The pairs are red, green and blue from left to right: "FF8800" gives 255, 136 and 0, hence
  // 0xFFFF8800.
  return 0xFF000000u | static_cast<AlphaColor>(byte(0) << 16 | byte(2) << 8 | byte(4));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TagBase

TagBase::TagBase(HtmlImporter& importer)
    : importer_(&importer),
      name_(importer.CurrentTag() ? importer.CurrentTag()->NameId() : HtmlTagNameId::Unknown),
      character_formatting_(importer.SimpleModel().CreateEmptyCharacterFormatting()) {
  // A fallback of 12 points, since sizes are held doubled. Clearing the use bits afterwards keeps
  // the values but marks none of them as set.
  character_formatting_->SetFontName(u"Times New Roman");
  character_formatting_->SetDoubleFontSize(24);
  character_formatting_->ResetUse(UINT16_MAX);
}

TagBase::~TagBase() = default;

// Returns true when the attribute is consumed. Subclasses handle their own names first and pass
// the rest here, so an override that forgets to do so loses style, class and id for its tag. Names
// are compared in upper case.
bool TagBase::ProcessAttribute(std::u16string_view name, const std::u16string& value) {
  if (name == u"STYLE") {
    // A repeated style attribute lost its name in OpenTagProcess; only the first counts.
    if (!has_style_attribute_) {
      has_style_attribute_ = true;
      CssParser parser(importer_->DocumentModel());
      parser.ParseAttribute(value);
      std::optional<CssElementList> elements = parser.TakeElements();
      if (elements && !elements->empty()) {
        // Allocated only when the attribute holds something that parsed. Without it
        // StyleAttributeProperties gives null, which SpanTag and LevelTag test before they look
        // for a property.
        style_attribute_properties_ = std::make_unique<CssProperties>(importer_->UnitConverter());
        style_attribute_properties_->CopyFrom(elements->front()->Properties());
      }
    }
    return true;
  }
  if (name == u"CLASS") {
    size_t start = 0;
    // The loop runs one step past the end so that the last class is stored too. The test i > start
    // skips the empty pieces between neighbouring blanks: "a  b" gives "a" and "b".
    for (size_t i = 0; i <= value.size(); ++i) {
      if (i < value.size() && !IsHtmlWhiteSpace(value[i])) continue;
      if (i > start) classes_.push_back(value.substr(start, i - start));
      start = i + 1;
    }
    return true;
  }
  if (name == u"ID") {
    id_ = value;
    upper_id_ = AsciiUpper(value);
    return true;
  }
  return false;
}

// Returns true for DIR whatever its value, so an unknown word is consumed and the direction stays
// unset. It works only for tags that call it from their ProcessAttribute and call ApplyDirection
// later.
bool TagBase::ReadDirection(std::u16string_view name, std::u16string_view value) {
  if (name != u"DIR") return false;
  const std::u16string direction = AsciiUpper(Trim(value));
  if (direction == u"RTL") direction_ = Direction::RightToLeft;
  if (direction == u"LTR") direction_ = Direction::LeftToRight;
  return true;
}

// With no dir attribute the position keeps the direction it has from the tags around it. Writing
// left-to-right here instead would undo an outer dir="rtl".
void TagBase::ApplyDirection() {
  if (direction_ == Direction::Unset) return;
  importer_->Position().ParagraphFormatting().SetRightToLeft(direction_ == Direction::RightToLeft);
}

// Hands each attribute to the virtual ProcessAttribute in the order written. Overrides therefore
// cannot count on another attribute having been read already; work that needs several of them
// belongs in a later step such as AfterOpenTagProcess.
void TagBase::ProcessAttributes() {
  const Tag* element = importer_->CurrentTag();
  if (!element || element->NameId() == HtmlTagNameId::Unknown) return;
  // Copies for attribute selectors are made only when the page has style rules so far; otherwise
  // nothing could match them and the copying would be wasted.
  const bool keep_for_selectors = !importer_->StyleTagCollection().empty();
  std::vector<std::u16string> seen;
  for (const Attribute& attribute : element->Attributes()) {
    if (std::find(seen.begin(), seen.end(), attribute.name) != seen.end()) continue;
    // Recorded before the test for an empty value, so the first occurrence counts even when it is
    // empty: in align="" align="left" the second one is dropped as a repeat.
    seen.push_back(attribute.name);
    // An attribute without a value is passed over, except for the two that take effect by merely
    // being there, as in <td nowrap>. Selectors that ask for the bare name still see the others.
    if (attribute.value.empty() && attribute.name != u"NOWRAP" && attribute.name != u"NOSHADE") {
      if (keep_for_selectors) css_attributes_.push_back({attribute.name, {}});
      continue;
    }
    // A value that reads as written (a picture's "data:" address can be megabytes) is passed on
    // as the tag holds it.
    std::u16string decoded;
    const bool as_written = importer_->ReadsAsWritten(attribute.value);
    if (!as_written) decoded = importer_->DecodeStringContent(attribute.value);
    const std::u16string& value = as_written ? attribute.value : decoded;
    if (keep_for_selectors) css_attributes_.push_back({attribute.name, value});
    ProcessAttribute(attribute.name, value);
  }
}

// The order matters. character_formatting_ is first loaded with the formatting from before the
// tag, because FunctionalTagProcess may end the previous paragraph and gives that paragraph's mark
// this formatting. Without it, text followed by a heading would get a bold, heading-sized mark.
void TagBase::OpenTagProcess() {
  ProcessAttributes();
  character_formatting_->CopyFrom(importer_->Position().CharacterFormatting());
  ApplyProperties();
  FunctionalTagProcess();
  // Loaded again, now with the tag's own formatting and CSS included. Anything AfterOpenTagProcess
  // changes in the position later is not in this copy.
  character_formatting_->CopyFrom(importer_->Position().CharacterFormatting());
  AfterOpenTagProcess();
}

// The tag's defaults go in first and CSS second, so a style wins over what the tag implies, as in
// an h1 styled with a normal font weight.
void TagBase::ApplyProperties() {
  ApplyTagProperties();
  ApplyCssProperties();
  CharacterFormattingBase& formatting = importer_->Position().CharacterFormatting();
  // An underline follows the text colour.
  if (formatting.Options().GetValue(UsedCharacterFormattingOption::UseForeColor))
    formatting.ResetUse(
        CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseUnderlineColor));
}

// Returns a mask of the paragraph options the CSS set. Callers use it to tell an indent that comes
// from a style from one already in the position. The second argument is null for a tag without a
// usable style attribute.
uint32_t TagBase::ApplyCssProperties() {
  return importer_->ApplyCssProperties(*this, style_attribute_properties_.get());
}

// The default for a self-closed tag is to treat it as an opening one. Tags that cannot hold
// content override this and call CloseProcess.
void TagBase::EmptyTagProcess() { importer_->OpenProcess(*this); }

// index names the stack entry about to go. The object this runs on may be another one, made for
// the closing tag, so it takes over the formatting its opener saved. An index outside the stack
// changes nothing.
void TagBase::BeforeDeleteTagFromStack(int32_t index) {
  auto& stack = importer_->TagsStack();
  if (index >= 0 && static_cast<size_t>(index) < stack.size())
    character_formatting_->CopyFrom(
        stack[static_cast<size_t>(index)].tag->SavedCharacterFormatting());
}

// Virtual so that a tag can alter the text directly inside it: OfficeParagraphTag turns a marker
// into a paragraph end and LevelTag strips leading blanks before calling this.
void TagBase::AppendContent(std::u16string_view text, bool use_raw_text) {
  if (use_raw_text)
    importer_->AppendPlainText(text);
  else
    importer_->AppendText(text);
}

// A paragraph or list item that holds nothing yet is reused instead of ended. Thus nested openings
// such as <div><div><p> lead to one paragraph and not to two empty ones before it.
bool TagBase::CanInsertParagraph() const {
  return !importer_->IsEmptyListItem() && !importer_->IsEmptyParagraph();
}

std::u16string TagBase::GetAbsoluteUri(std::u16string_view base_uri,
                                       std::u16string_view value) const {
  // A value that does not parse comes back as written, and with a base that is not absolute the
  // value is used unresolved. The caller thus gets a string in either case and has to cope with a
  // relative address.
  std::optional<Uri> result = Uri::Parse(value);
  if (const std::optional<Uri> base = Uri::TryCreateAbsoluteUri(base_uri); base && result)
    result = base->Resolve(*result);
  if (!result) return std::u16string(value);
  // A file address without a host is taken to its local path and built anew from it, which gives
  // one spelling for addresses that name the same file differently. If either conversion fails,
  // the resolved address is used as it is.
  if (result->IsFile() && result->Host().empty()) {
    if (const std::optional<std::string> path = result->LocalPath()) {
      if (const std::optional<Uri> rebuilt = Uri::FromLocalPath(*path)) return rebuilt->ToString();
    }
  }
  return result->ToString();
}

// Works in two steps: it ends the current paragraph if that holds anything, then gives the
// paragraph the next text goes into the position's formatting. The second step also runs when
// nothing was ended, which is how an outer block's empty paragraph takes on the inner block's
// formatting.
void TagBase::ParagraphFunctionalProcess() {
  HtmlImporter& importer = *importer_;
  PieceTable& piece_table = importer.PieceTable();
  HtmlInputPosition& position = importer.Position();
  // Has to come before the test below, since the break at the end of the text is covered by the
  // paragraph end that follows and would otherwise show as an extra empty line.
  importer.RemoveTrailingLineBreak();
  if (CanInsertParagraph()) {
    if (importer.DocumentModel().DocumentCapabilities().ParagraphsAllowed()) {
      importer.AppendParagraph();
      // AppendParagraph has moved the position on to the new paragraph, so the one just ended is
      // at the index before it, and its last run is the paragraph mark.
      auto* mark = static_cast<TextRunBase*>(
          piece_table
              .Runs()[piece_table.Paragraphs()[position.ParagraphIndex() - 1]->LastRunIndex()]);
      mark->CharacterProperties().CopyFrom(*character_formatting_);
    } else {
      // Where the document allows no paragraphs, a blank keeps the words of two blocks apart.
      importer.AppendText(u" ");
    }
    // Set after the append, so that the next block tag finds an empty paragraph and does not end
    // it again.
    importer.SetIsEmptyParagraph(true);
  }
  // The paragraph that the next text goes into takes the position's formatting.
  Paragraph& paragraph = *piece_table.Paragraphs()[position.ParagraphIndex()];
  static_cast<TextRunBase*>(piece_table.Runs()[paragraph.LastRunIndex()])
      ->CharacterProperties()
      .CopyFrom(position.CharacterFormatting());
  // A copy on purpose. The extra indent of the enclosing quotes is added for this paragraph only;
  // added to the position itself it would grow with each block, so that two paragraphs in one
  // quote would get 600 and then 1200 twips.
  ParagraphFormattingBase formatting = position.ParagraphFormatting();
  if (position.AdditionalIndent() != 0) {
    formatting.SetLeftIndent(formatting.LeftIndent() + position.AdditionalIndent());
    formatting.SetRightIndent(formatting.RightIndent() + position.AdditionalIndent());
  }
  paragraph.ParagraphProperties().CopyFrom(formatting);
  // A new paragraph takes the stops of the one it was split from: those of a pre end with it.
  if (position.ParagraphTabs().Count() > 0 || paragraph.GetOwnTabs()->Count() > 0)
    paragraph.SetOwnTabs(position.ParagraphTabs());
}

// Gives the position back the paragraph formatting from before the innermost open tag, keeping
// only the alignment set since. own is a reference to the live formatting, so the alignment has to
// be saved before CopyFrom overwrites it. With an empty stack there is no parent and nothing
// changes.
void TagBase::RestoreParentSpacing() {
  auto& stack = importer_->TagsStack();
  if (stack.empty()) return;
  const ParagraphFormattingBase& parent = stack.back().old_position->ParagraphFormatting();
  ParagraphFormattingBase& own = importer_->Position().ParagraphFormatting();
  const ParagraphFormattingBase saved = own;
  own.CopyFrom(parent);
  own.SetAlignment(saved.Alignment());
}

namespace {

// ---------------------------------------------------------------------------------------------
// Document tags

class PlainTag : public TagBase {
 public:
  using TagBase::TagBase;
  // The tag implies no formatting of its own; its attributes and CSS still go through the base
  // class.
  void ApplyTagProperties() override {}
};

class HtmlTag : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  // The root size is read after the base has applied the CSS, so a font size set on the html tag
  // by a style is included.
  void ApplyProperties() override {
    TagBase::ApplyProperties();
    Importer().SetRootDoubleFontSize(Importer().Position().CharacterFormatting().DoubleFontSize());
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    // Stores the prefix in upper case with the address as its value: xmlns:o="..." is filed under
    // "O", six being the length of "XMLNS:". NamespaceContains looks prefixes up in the same
    // spelling.
    if (name.starts_with(u"XMLNS:")) {
      Importer().HtmlNamespaces()[AsciiUpper(name.substr(6))] = value;
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }
};

class IgnoredTag : public TagBase {
 public:
  using TagBase::TagBase;
  bool ShouldBeIgnored() const override { return true; }
  void ApplyTagProperties() override {}
  // A self-closed tag has no content to skip, so it is closed at once instead of being opened.
  void EmptyTagProcess() override { Importer().CloseProcess(*this); }
};

class LinkTag : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  // A style sheet for the screen: its rules follow every rule of the page's style blocks, so
  // they win over them, and apply to the tags opened after the link.
  void AfterOpenTagProcess() override {
    // The sheet is read here and not while the attributes come in, because type, media and href
    // may stand in any order. A link whose type is not text/css, or that gives none, loads
    // nothing.
    if (!EqualsAsciiNoCase(type_, u"text/css") || href_.empty()) return;
    // No media list means the sheet counts everywhere. With a list, one entry of "screen" or "all"
    // is enough: "print, screen" is read and "print" alone is not.
    if (!media_.empty() &&
        std::none_of(media_.begin(), media_.end(), [](const std::u16string& medium) {
          return EqualsAsciiNoCase(medium, u"screen") || EqualsAsciiNoCase(medium, u"all");
        }))
      return;
    // The address is resolved against the page's base, which an earlier base tag may have moved. A
    // sheet that cannot be read or is empty is passed over and the import goes on.
    const std::optional<std::vector<uint8_t>> bytes =
        Importer().ReadPageResource(GetAbsoluteUri(Importer().AbsoluteBaseUri(), href_));
    if (!bytes || bytes->empty()) return;
    // A byte-order mark decides the encoding and is cut off, since left in place it would stand in
    // front of the first selector. Without one the bytes are read as UTF-8.
    const int32_t code_page = CodePageFromPreamble(*bytes);
    const std::span<const uint8_t> text =
        std::span(*bytes).subspan(code_page != 0 ? PreambleLength(code_page, *bytes) : 0);
    Importer().AddStyleSheet(DecodeCodePage(code_page != 0 ? code_page : kCodePageUtf8, text).text);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"HREF") {
      // Kept encoded: the address decodes its escapes once, when it becomes a path.
      href_ = value;
      return true;
    }
    if (name == u"TYPE") {
      type_ = value;
      return true;
    }
    if (name == u"MEDIA") {
      media_ = ParseMediaAttribute(value);
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }

 private:
  static bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    // The lengths must be compared first: std::equal takes no end for the second range and would
    // read past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
             const auto lower = [](char16_t c) {
               return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
             };
             return lower(x) == lower(y);
           });
  }

  std::u16string href_;
  std::u16string type_;
  std::vector<std::u16string> media_;
};

class MetaTag : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  // Runs after every attribute has been read. The charset may come from a charset attribute or
  // from inside content; with both, the one written later in the tag wins.
  void AfterOpenTagProcess() override {
    if (charset_.empty() || Importer().HtmlOptions().IgnoreMetaCharset()) return;
    const int32_t code_page = CodePageFromCharsetName(Utf16ToUtf8(charset_));
    // A name that maps to no code page gives 0, and the page goes on with the encoding it has.
    if (code_page != 0) Importer().SetCodePage(code_page);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"CHARSET") {
      charset_ = Trim(value);
      return true;
    }
    if (name == u"CONTENT") {
      size_t start = 0;
      // Splits the value at semicolons, with one step past the end for the last piece. "text/html;
      // charset=utf-8" gives "text/html", which has no equals sign and is skipped, and
      // "charset=utf-8", which leaves "utf-8".
      for (size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u';') continue;
        const std::u16string piece = Trim(std::u16string_view(value).substr(start, i - start));
        const size_t eq = piece.find(u'=');
        if (eq != std::u16string::npos && AsciiUpper(Trim(piece.substr(0, eq))) == u"CHARSET") {
          std::u16string charset = Trim(piece.substr(eq + 1));
          // Quotes inside the value are dropped, so charset='utf-8' gives the same name as the
          // unquoted form.
          std::erase(charset, u'"');
          std::erase(charset, u'\'');
          charset_ = charset;
        }
        start = i + 1;
      }
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }

 private:
  std::u16string charset_;
};

class BodyTag : public TagBase {
 public:
  // Takes over a text colour already set in the position, so that ApplyTagProperties can write one
  // value in every case. The text attribute is read after construction and replaces it.
  explicit BodyTag(HtmlImporter& importer) : TagBase(importer) {
    const CharacterFormattingBase& formatting = importer.Position().CharacterFormatting();
    if (formatting.Options().GetValue(UsedCharacterFormattingOption::UseForeColor)) {
      text_color_ = formatting.ForeColor();
      use_text_color_ = true;
    }
  }
  void ApplyTagProperties() override {
    if (use_text_color_) Importer().Position().CharacterFormatting().SetForeColor(text_color_);
  }
  // The CSS margins of the body become the margins of the web view. They arrive through the
  // position's paragraph formatting like those of any block, are copied from there where set, and
  // are then taken out again.
  uint32_t ApplyCssProperties() override {
    const uint32_t options = TagBase::ApplyCssProperties();
    const ParagraphFormattingBase& formatting = Importer().Position().ParagraphFormatting();
    WebSettings& web = Importer().WebSettings();
    const auto uses = [&](UsedParagraphFormattingOption option) {
      return formatting.Options().GetValue(option);
    };
    if (uses(UsedParagraphFormattingOption::UseLeftIndent))
      web.SetLeftMargin(formatting.LeftIndent());
    if (uses(UsedParagraphFormattingOption::UseRightIndent))
      web.SetRightMargin(formatting.RightIndent());
    if (uses(UsedParagraphFormattingOption::UseSpacingBefore))
      web.SetTopMargin(formatting.SpacingBefore());
    if (uses(UsedParagraphFormattingOption::UseSpacingAfter))
      web.SetBottomMargin(formatting.SpacingAfter());
    // Must follow the reads above, since formatting refers to the live position. Without this step
    // the paragraphs of the page would inherit the body's margins as their own indents and
    // spacing.
    RestoreParentSpacing();
    return options;
  }
  void AfterOpenTagProcess() override {
    if (bg_color_ == 0 && !use_bg_color_) return;
    DocumentSettings& settings = Importer().DocumentSettings();
    settings.SetPageBackColor(bg_color_);
    settings.SetDisplayBackgroundShape(true);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"BGCOLOR") {
      bg_color_ = ParseColorValue(value);
      use_bg_color_ = true;
      return true;
    }
    if (name == u"TEXT") {
      text_color_ = ParseColorValue(value);
      use_text_color_ = true;
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }

 private:
  AlphaColor bg_color_ = 0;
  AlphaColor text_color_ = 0;
  bool use_bg_color_ = false;
  bool use_text_color_ = false;
};

// ---------------------------------------------------------------------------------------------
// Paragraph and block tags

class ParagraphTagBase : public TagBase {
 public:
  // An enclosing center or aligned heading leaves its alignment as the position's default, and the
  // block starts from it. An align attribute is read after construction and so wins.
  explicit ParagraphTagBase(HtmlImporter& importer) : TagBase(importer) {
    if (importer.Position().DefaultAlignment().used)
      alignment_ = importer.Position().DefaultAlignment();
  }
  bool IsParagraphTag() const override { return true; }
  void ApplyTagProperties() override {
    ParagraphFormattingBase& formatting = Importer().Position().ParagraphFormatting();
    if (alignment_.used) formatting.SetAlignment(GetAlignmentValue());
    // A block inside a heading must not inherit the heading's outline level. HeadingTag and
    // ParagraphTag have their own version of this method and do not pass through here.
    formatting.SetOutlineLevel(0);
    ApplyDirection();
  }
  void FunctionalTagProcess() override {
    Importer().CreateEmptyBookmark(WrittenId());
    ParagraphFunctionalProcess();
  }

 protected:
  // Lets a subclass replace the alignment at the moment it is applied; DivisionTag does so for
  // justified text.
  virtual ParagraphAlignment GetAlignmentValue() const { return alignment_.value; }
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"ALIGN") {
      ParagraphAlignment alignment;
      // A word that is not an alignment leaves the default taken in the constructor, yet the
      // attribute counts as consumed.
      if (ReadParagraphAlignment(value, alignment)) alignment_.Set(alignment);
      return true;
    }
    if (ReadDirection(name, value)) return true;
    return TagBase::ProcessAttribute(name, value);
  }
  // 12 points, used above and below paragraphs and, where spacing is in use, headings.
  int32_t DefaultSpacing() const { return Importer().UnitConverter().PointsToModelUnits(12); }
  // The CSS applied; a block inside a list item lines up with the item's text.
  uint32_t LineUpWithListItem() {
    // Called by name of the class on purpose. ParagraphTag and HeadingTag override
    // ApplyCssProperties with a call to this method, so a virtual call would come straight back
    // here and never end.
    const uint32_t options = ParagraphTagBase::ApplyCssProperties();
    const auto& stack = Importer().TagsStack();
    // The block itself is on top of the stack, so its parent is one below. Only a direct child of
    // an li is lined up.
    if (stack.size() >= 2 && stack[stack.size() - 2].tag->Name() == HtmlTagNameId::LI) {
      ParagraphFormattingBase& formatting = Importer().Position().ParagraphFormatting();
      const bool css_indent = (options & ParagraphFormattingOptions::Mask(
                                             UsedParagraphFormattingOption::UseLeftIndent)) != 0;
      // The item's indent is read from the position saved before this block opened. An indent from
      // CSS counts from the item's text: an item at 720 with a style of 100 gives 820, and without
      // a style the block stands at 720.
      formatting.SetLeftIndent((css_indent ? formatting.LeftIndent() : 0) +
                               stack.back().old_position->ParagraphFormatting().LeftIndent());
    }
    return options;
  }

  HtmlParagraphAlignment alignment_;
};

class ParagraphTag final : public ParagraphTagBase {
 public:
  using ParagraphTagBase::ParagraphTagBase;
  // Replaces the base version instead of extending it: it adds the default spacing and leaves the
  // position's outline level alone. CSS runs later and can override the spacing.
  void ApplyTagProperties() override {
    ParagraphFormattingBase& formatting = Importer().Position().ParagraphFormatting();
    if (alignment_.used) formatting.SetAlignment(alignment_.value);
    formatting.SetSpacingAfter(DefaultSpacing());
    formatting.SetSpacingBefore(DefaultSpacing());
    ApplyDirection();
  }
  uint32_t ApplyCssProperties() override { return LineUpWithListItem(); }
  void FunctionalTagProcess() override {
    // Loose text before the p becomes a paragraph of its own, and here it gets a paragraph's
    // spacing. This has to come before the base call, which ends that paragraph and moves the
    // position to the next one.
    if (!Importer().IsEmptyParagraph()) ApplyDefaultSpacing(Importer().Position().ParagraphIndex());
    ParagraphTagBase::FunctionalTagProcess();
  }
  void AfterOpenTagProcess() override {
    // The tag is already on the stack at this point, so the top index is its own. The importer can
    // find the latest open paragraph through it.
    Importer().LastOpenParagraphTagIndex() =
        static_cast<int32_t>(Importer().TagsStack().size()) - 1;
  }

 private:
  void ApplyDefaultSpacing(int32_t paragraph_index) {
    Paragraph& paragraph = *Importer().PieceTable().Paragraphs()[paragraph_index];
    ParagraphProperties& properties = paragraph.ParagraphProperties();
    // Fills in only what the paragraph does not set itself, so that spacing from a style or an
    // enclosing block survives.
    if (!properties.Uses(paragraph_value::kSpacingAfter))
      properties.SetSpacingAfter(DefaultSpacing());
    if (!properties.Uses(paragraph_value::kSpacingBefore))
      properties.SetSpacingBefore(DefaultSpacing());
  }
};

class DivisionTag final : public ParagraphTagBase {
 public:
  using ParagraphTagBase::ParagraphTagBase;
  bool IsParagraphTag() const override { return false; }

 protected:
  ParagraphAlignment GetAlignmentValue() const override {
    // A justified div takes the position's default alignment instead; left, right and center are
    // applied as given.
    if (alignment_.value == ParagraphAlignment::Justify)
      return Importer().Position().DefaultAlignment().value;
    return alignment_.value;
  }
};

class HeadingTag final : public ParagraphTagBase {
 public:
  // html_size is a step on the HTML font scale and runs against the level: the factory passes 6
  // for h1 and 1 for h6.
  HeadingTag(HtmlImporter& importer, int32_t html_size, int32_t outline_level)
      : ParagraphTagBase(importer), html_size_(html_size), outline_level_(outline_level) {}
  bool IsParagraphTag() const override { return false; }
  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    ParagraphFormattingBase& formatting = position.ParagraphFormatting();
    if (alignment_.used) {
      // Stored as the default too, so that blocks opened inside the heading start with its
      // alignment.
      position.DefaultAlignment().Set(alignment_.value);
      formatting.SetAlignment(alignment_.value);
    }
    position.CharacterFormatting().SetDoubleFontSize(HtmlFontSize::GetDoubleFontSize(html_size_));
    position.CharacterFormatting().SetFontBold(true);
    formatting.SetOutlineLevel(outline_level_);
    using O = UsedParagraphFormattingOption;
    // Spacing and indent are reset only where the position has them in use, so values inherited
    // from outside do not shape the heading. CSS and the indent of an enclosing list item are
    // applied after this.
    if (formatting.Options().GetValue(O::UseSpacingAfter))
      formatting.SetSpacingAfter(DefaultSpacing());
    if (formatting.Options().GetValue(O::UseSpacingBefore))
      formatting.SetSpacingBefore(DefaultSpacing());
    if (formatting.Options().GetValue(O::UseLeftIndent)) formatting.SetLeftIndent(0);
    ApplyDirection();
  }
  uint32_t ApplyCssProperties() override { return LineUpWithListItem(); }

 private:
  int32_t html_size_;
  int32_t outline_level_;
};

class OfficeParagraphTag final : public ParagraphTagBase {
 public:
  using ParagraphTagBase::ParagraphTagBase;
  bool IsParagraphTag() const override { return false; }
  void ApplyTagProperties() override {}
  // An Office paragraph that holds exactly one non-breaking space stands for an empty paragraph.
  // The text is still undecoded here, so it is compared with the written reference and turned into
  // a carriage return, which AppendContent below recognises. Any other text returns false and is
  // decoded as usual.
  bool DecodeStringContent(std::u16string_view text, std::u16string& result) override {
    if (text != u"&nbsp;") return false;
    result = u"\r";
    return true;
  }
  void AppendContent(std::u16string_view text, bool use_raw_text) override {
    // In a list item that holds nothing else, the empty Office paragraph is the item itself.
    if (text == u"\r" && Importer().IsEmptyListItem())
      Importer().SetIsEmptyParagraph(false);
    else if (text == u"\r")
      Importer().AppendParagraph();
    else
      TagBase::AppendContent(text, use_raw_text);
  }
};

class PreformattedTag final : public TagBase {
 public:
  using TagBase::TagBase;
  bool IsPreformattedTag() const override { return true; }
  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    CharacterFormattingBase& character = position.CharacterFormatting();
    // The size of 10 points is only a fallback and gives way to one already in use, whereas the
    // font name is set regardless.
    if (!character.Options().GetValue(UsedCharacterFormattingOption::UseDoubleFontSize))
      character.SetDoubleFontSize(20);
    character.SetFontName(u"Courier New");
    // Preformatted text starts from the document's default paragraph, without the indents, spacing
    // and alignment of the tags around it.
    position.ParagraphFormatting().CopyFrom(
        Importer().DocumentModel().DefaultParagraphProperties().Info());
    // Stops stand at every multiple of 916 twips from 916 to 14656, with the twelfth left out, so
    // the one at 10076 is followed by 11908. Text laid out with tabs relies on them.
    for (int32_t i = 1; i <= 16; ++i) {
      if (i == 12) continue;  // no stop at 10992 twips
      position.ParagraphTabs().Add(TabInfo(Importer().UnitConverter().TwipsToModelUnits(916 * i)));
    }
  }
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
  void BeforeDeleteTagFromStack(int32_t index) override {
    TagBase::BeforeDeleteTagFromStack(index);
    // ParagraphFunctionalProcess copies the position's stops to each paragraph it formats, so
    // stops left in place would reach the text after the pre.
    Importer().Position().ParagraphTabs().Clear();
  }
};

class CenterTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {
    // Both are needed: the default is what paragraph tags opened inside start from, and the
    // formatting aligns text that stands directly in the center tag.
    Importer().Position().DefaultAlignment().Set(ParagraphAlignment::Center);
    Importer().Position().ParagraphFormatting().SetAlignment(ParagraphAlignment::Center);
  }
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
};

class BlockquoteTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    // Adds to what outer quotes set, so two nested ones give 1200 twips.
    // ParagraphFunctionalProcess applies the sum to both the left and the right side.
    position.SetAdditionalIndent(position.AdditionalIndent() +
                                 Importer().UnitConverter().TwipsToModelUnits(600));
  }
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
};

class LineBreakTag final : public TagBase {
 public:
  using TagBase::TagBase;
  bool CanAppendToTagStack() const override { return false; }
  void ApplyTagProperties() override {}
  // The break is never pushed, so no closing tag would undo what its styles set: the position
  // is saved here and restored once the break is in.
  void ApplyProperties() override {
    // Taken before the base applies any CSS; a copy made later would already contain what has to
    // be undone.
    saved_ = std::make_unique<HtmlInputPosition>(Importer().PieceTable());
    saved_->CopyFrom(Importer().Position());
    TagBase::ApplyProperties();
  }
  void AfterOpenTagProcess() override {
    if (saved_) Importer().Position().CopyFrom(*saved_);
    saved_.reset();
  }
  void EmptyTagProcess() override { Importer().CloseProcess(*this); }
  void FunctionalTagProcess() override {
    // An option decides what a break becomes: a paragraph end, a blank, or a vertical tab, which
    // is a line break inside the same paragraph.
    switch (Importer().HtmlOptions().LineBreakSubstitute()) {
      case LineBreakSubstitute::Paragraph:
        ParagraphFunctionalProcess();
        break;
      case LineBreakSubstitute::Space:
        Importer().AppendText(u" ");
        break;
      case LineBreakSubstitute::None:
        Importer().AppendText(u"\v");
        break;
    }
    Importer().SetIsEmptyLine(true);
  }

 private:
  std::unique_ptr<HtmlInputPosition> saved_;
};

// The tabs of "mso-tab-count:N" (a count, then perhaps the leader's name): 0 when it starts with
// no count. Word writes a few tabs in a row as one span; more than kMaxTabs are not taken.
int32_t TabCount(const std::u16string& value) {
  constexpr int32_t kMaxTabs = 255;
  const std::u16string text = Trim(value);
  int32_t count = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Limited at each digit and not at the end, so a long run of digits cannot overflow: the
    // largest intermediate value is 255 * 10 + 9. "3 dotted" stops at the blank and gives 3.
    count = std::min(kMaxTabs, count * 10 + (c - u'0'));
  }
  return count;
}

class SpanTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  // Word writes a tab as a span of spaces sized to it, "mso-tab-count" saying how many tabs
  // they stand for: the tabs go in, in the span's formatting, and the spaces are dropped.
  void FunctionalTagProcess() override {
    // Looks only at the span's own style attribute; the same property in a style sheet has no
    // effect here.
    const CssProperties* properties = StyleAttributeProperties();
    const std::u16string* tabs =
        properties ? properties->FindRawProperty(u"mso-tab-count") : nullptr;
    if (!tabs) return;
    // Set as soon as the property is there, even when its count reads as 0, and it makes
    // DecodeStringContent drop the text of the span.
    holds_tabs_ = true;
    Importer().AppendTabs(TabCount(*tabs));
  }
  // Word marks runs of spaces with "mso-spacerun": "yes" keeps them as plain spaces, any other
  // value as non-breaking ones.
  bool DecodeStringContent(std::u16string_view text, std::u16string& result) override {
    const CssProperties* properties = StyleAttributeProperties();
    // The number text our page writes for a number a browser cannot show: the item's level
    // makes it again.
    if (holds_tabs_ || (properties && properties->FindRawProperty(u"--list-label"))) {
      // An empty result together with true means the text was dealt with, so the importer does not
      // decode it a second time.
      result.clear();
      return true;
    }
    const std::u16string* spacerun =
        properties ? properties->FindRawProperty(u"mso-spacerun") : nullptr;
    if (!spacerun) return false;
    // The characters are converted but the references are still as written, which is why the loop
    // below looks for both "&nbsp;" and the character itself.
    std::u16string converted = Importer().ApplyEncoding(text);
    if (EqualsIgnoringAsciiCase(Trim(*spacerun), u"yes")) {
      result.clear();
      for (size_t i = 0; i < converted.size(); ++i) {
        // The length test keeps the six-character comparison inside the text when an ampersand
        // stands near its end.
        if (converted[i] == u'&' && i + 6 <= converted.size() &&
            EqualsIgnoringAsciiCase(std::u16string_view(converted).substr(i, 6), u"&nbsp;")) {
          result += u' ';
          // Five here and one from the loop skip all six characters of the reference.
          i += 5;
        } else {
          result += converted[i] == u'\u00A0' ? u' ' : converted[i];
        }
      }
    } else {
      std::replace(converted.begin(), converted.end(), u' ', u'\u00A0');
      result = ReplaceSpecialSymbols(converted);
    }
    return true;
  }

 private:
  bool holds_tabs_ = false;  // the span's text is the room of the tabs it put in
};

class HrTag final : public TagBase {
 public:
  using TagBase::TagBase;
  // A rule is not pushed on the stack, so no closing tag would restore the position. For that
  // reason it applies neither tag formatting nor CSS.
  bool CanAppendToTagStack() const override { return false; }
  bool ApplyStylesToInnerHtml() const override { return false; }
  void ApplyProperties() override {}
  uint32_t ApplyCssProperties() override { return 0; }
  void ApplyTagProperties() override {}
  void EmptyTagProcess() override { Importer().CloseProcess(*this); }
};

// ---------------------------------------------------------------------------------------------
// Inline tags

template <typename Apply>
class CharacterTag final : public TagBase {
 public:
  explicit CharacterTag(HtmlImporter& importer) : TagBase(importer) {}
  // Apply is a stateless functor that sets a character property or two in the position. CSS comes
  // after it, so a style on the tag can override the effect.
  void ApplyTagProperties() override { Apply()(Importer()); }
};

struct Bold {
  void operator()(HtmlImporter& i) const { i.Position().CharacterFormatting().SetFontBold(true); }
};
struct Italic {
  void operator()(HtmlImporter& i) const { i.Position().CharacterFormatting().SetFontItalic(true); }
};
struct Underline {
  void operator()(HtmlImporter& i) const {
    i.Position().CharacterFormatting().SetFontUnderlineType(UnderlineType::Single);
  }
};
struct Strikeout {
  void operator()(HtmlImporter& i) const {
    i.Position().CharacterFormatting().SetFontStrikeoutType(StrikeoutType::Single);
  }
};
struct SubScript {
  void operator()(HtmlImporter& i) const {
    i.Position().CharacterFormatting().SetScript(CharacterFormattingScript::Subscript);
  }
};
struct SuperScript {
  void operator()(HtmlImporter& i) const {
    i.Position().CharacterFormatting().SetScript(CharacterFormattingScript::Superscript);
  }
};
struct Big {
  void operator()(HtmlImporter& i) const {
    // One step up the importer's font scale from the current size, so nested tags are meant to
    // grow relative to their surroundings rather than to a fixed size.
    i.Position().CharacterFormatting().SetDoubleFontSize(i.FontSize().GetLargerDoubleFontSize());
  }
};
struct Small {
  void operator()(HtmlImporter& i) const {
    i.Position().CharacterFormatting().SetDoubleFontSize(i.FontSize().GetSmallerDoubleFontSize());
  }
};
struct CodeFont {
  void operator()(HtmlImporter& i) const {
    // Sets 10 points even where a size is in use, unlike the pre tag, which keeps it.
    i.Position().CharacterFormatting().SetDoubleFontSize(20);
    i.Position().CharacterFormatting().SetFontName(u"Courier New");
  }
};

class FontTag final : public TagBase {
 public:
  // Starts from the size, name and colour in force outside the tag, together with whether each is
  // in use. Attributes then replace single values and ApplyTagProperties writes all three back, so
  // a font tag without attributes changes nothing.
  explicit FontTag(HtmlImporter& importer) : TagBase(importer) {
    const CharacterFormattingBase& f = importer.Position().CharacterFormatting();
    using O = UsedCharacterFormattingOption;
    use_size_ = f.Options().GetValue(O::UseDoubleFontSize);
    size_ = f.DoubleFontSize();
    use_name_ = f.Options().GetValue(O::UseFontName);
    name_ = f.FontName();
    use_color_ = f.Options().GetValue(O::UseForeColor);
    color_ = f.ForeColor();
  }
  void ApplyTagProperties() override {
    CharacterFormattingBase& f = Importer().Position().CharacterFormatting();
    if (use_size_) f.SetDoubleFontSize(size_);
    if (use_name_) f.SetFontName(name_);
    if (use_color_) f.SetForeColor(color_);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"SIZE") {
      const std::u16string v = Trim(value);
      int32_t n = 0;
      if (!v.empty() && (v[0] == u'+' || v[0] == u'-')) {
        // "+2" and "-1" are relative. A sign with no number after it, or with 0, consumes the
        // attribute without any effect.
        if (!ParseInt(std::u16string_view(v).substr(1), n) || n <= 0) return true;
        // Seven steps reach either end of the scale.
        for (int32_t step = 0; step < std::min(n, 7); ++step)
          size_ = v[0] == u'+' ? Importer().FontSize().GetLargerDoubleFontSize()
                               : Importer().FontSize().GetSmallerDoubleFontSize();
        use_size_ = true;
      } else if (ParseInt(v, n)) {
        // Without a sign the number is an absolute place on the HTML scale and does not depend on
        // the text around it.
        size_ = HtmlFontSize::GetDoubleFontSize(n);
        use_size_ = true;
      }
      return true;
    }
    if (name == u"COLOR") {
      // A colour that does not parse leaves the one around the text.
      if (const AlphaColor color = ParseColorValue(value); color != 0) {
        color_ = color;
        use_color_ = true;
      }
      return true;
    }
    if (name == u"FACE") {
      size_t start = 0;
      // Takes the first name in the comma-separated list that is not blank and does not check
      // whether the font exists: ", Arial, Helvetica" gives Arial.
      for (size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u',') continue;
        std::u16string piece = Trim(std::u16string_view(value).substr(start, i - start));
        if (!piece.empty()) {
          name_ = std::move(piece);
          use_name_ = true;
          break;
        }
        start = i + 1;
      }
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }

 private:
  int32_t size_ = 24;
  bool use_size_ = false;
  std::u16string name_;
  bool use_name_ = false;
  AlphaColor color_ = 0;
  bool use_color_ = false;
};

class QTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  void AfterOpenTagProcess() override { Importer().AppendText(u"\""); }
  void BeforeDeleteTagFromStack(int32_t index) override {
    // The closing mark is added while the quote is still on the stack; the opening one went in
    // after the tag's formatting was applied.
    Importer().AppendText(u"\"");
    TagBase::BeforeDeleteTagFromStack(index);
  }
};

// ---------------------------------------------------------------------------------------------
// Anchors, base, ignored and form tags

class AnchorTag final : public TagBase {
 public:
  using TagBase::TagBase;
  bool IsAnchorTag() const override { return true; }
  void ApplyTagProperties() override {}
  uint32_t ApplyCssProperties() override {
    // Only an anchor with an href looks like a link; one that merely names a place keeps the
    // formatting around it.
    if (has_href_) {
      const int32_t style =
          Importer().DocumentModel().CharacterStyles().GetStyleIndexByName(u"Hyperlink");
      // A document without a style of that name gives a negative index, and the link is then made
      // without one.
      if (style >= 0) {
        HtmlInputPosition& position = Importer().Position();
        position.SetCharacterStyleIndex(style);
        // The style's colour and underline are not hidden by formatting from outer tags.
        using O = UsedCharacterFormattingOption;
        position.CharacterFormatting().ResetUse(
            CharacterFormattingOptions::Mask(O::UseForeColor) |
            CharacterFormattingOptions::Mask(O::UseFontUnderlineType) |
            CharacterFormattingOptions::Mask(O::UseUnderlineColor));
      }
    }
    // Runs after the reset above, so a colour or underline the page's own CSS gives to links is
    // set anew and wins over the Hyperlink style.
    return TagBase::ApplyCssProperties();
  }
  void AfterOpenTagProcess() override {
    HtmlImporter& importer = Importer();
    if (!navigate_uri_.empty() || !bookmark_.empty())
      importer.LastOpenAnchorTagIndex() = static_cast<int32_t>(importer.TagsStack().size()) - 1;
    // An id names the bookmark as written, so that "#id" links reach it.
    if (anchor_name_.empty()) anchor_name_ = WrittenId();
    // Hyperlinks do not nest: one still open from an unclosed anchor ends before another begins.
    if (importer.HasHyperlinkInProgress()) importer.ProcessHyperlinkEnd();
    if (!anchor_name_.empty()) {
      importer.ProcessBookmarkStart(anchor_name_);
      // The count after the start is this bookmark's place in the nesting, from 1 up. The close
      // uses it to find where to stop.
      bookmark_depth_ = importer.OpenBookmarkCount();
    }
    if (!navigate_uri_.empty() || !bookmark_.empty()) {
      // Saved after the Hyperlink style was applied but before the link is started, and put back
      // when the link ends.
      old_position_ = std::make_unique<HtmlInputPosition>(importer.PieceTable());
      old_position_->CopyFrom(importer.Position());
      HyperlinkInfo info;
      info.anchor = bookmark_;
      info.navigate_uri = navigate_uri_;
      info.target = target_;
      info.tool_tip = tooltip_;
      importer.ProcessHyperlinkStart(info);
      started_hyperlink_ = true;
    }
  }
  void FunctionalTagProcess() override { Importer().SetIsEmptyLine(false); }
  void BeforeDeleteTagFromStack(int32_t index) override {
    HtmlImporter& importer = Importer();
    auto& stack = importer.TagsStack();
    // The object made for the closing tag knows nothing of the link, so the state is read from the
    // opener on the stack. With a negative index the tag acts on itself. An entry that is no
    // anchor gives null, and then nothing is ended.
    AnchorTag* opener = index >= 0 && static_cast<size_t>(index) < stack.size()
                            ? dynamic_cast<AnchorTag*>(stack[static_cast<size_t>(index)].tag)
                            : (index < 0 ? this : nullptr);
    if (opener && opener->started_hyperlink_ && importer.HasHyperlinkInProgress()) {
      // Cleared before the link is ended, so that a second call for the same opener cannot end a
      // link some other anchor started.
      opener->started_hyperlink_ = false;
      if (importer.ProcessHyperlinkEnd() && index >= 0 && opener->old_position_)
        importer.Position().CopyFrom(*opener->old_position_);
    }
    // Only the bookmark this anchor began ends here.
    if (opener && opener->bookmark_depth_ > 0) {
      while (importer.OpenBookmarkCount() >= opener->bookmark_depth_) importer.ProcessBookmarkEnd();
      // For a depth of 2 the loop above ends bookmarks until one is left open. Resetting the depth
      // keeps a repeated call from closing any bookmark of an outer anchor.
      opener->bookmark_depth_ = 0;
    }
  }
  void EmptyTagProcess() override {
    // The attributes are read here because this path skips OpenTagProcess. A self-closed anchor
    // has no text to click, so its href makes no link.
    ProcessAttributes();
    // "<a id=x/>" and "<a name=x/>" mark the place where they stand.
    Importer().CreateEmptyBookmark(anchor_name_.empty() ? WrittenId() : anchor_name_);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"HREF") {
      has_href_ = true;
      // Splits at the first hash: "page.htm#top" gives the address "page.htm" and the bookmark
      // "top", while "#top" leaves the address empty and makes a link inside the document.
      const size_t hash = value.find(u'#');
      if (hash == std::u16string::npos) {
        navigate_uri_ = NormalizeHyperlinkUri(value);
        bookmark_.clear();
      } else {
        if (hash > 0) navigate_uri_ = NormalizeHyperlinkUri(value.substr(0, hash));
        size_t rest = hash;
        while (rest < value.size() && value[rest] == u'#') ++rest;
        // All leading hashes are skipped, so "##top" also leads to "top". A lone "#" leaves both
        // parts empty, and AfterOpenTagProcess then starts no hyperlink.
        bookmark_ = value.substr(rest);
      }
      return true;
    }
    if (name == u"TITLE")
      tooltip_ = value;
    else if (name == u"TARGET")
      target_ = value;
    else if (name == u"NAME")
      anchor_name_ = value;
    else if (name == u"HREFLANG" || name == u"TYPE" || name == u"REL" || name == u"REF" ||
             name == u"CHARSET") {
    } else {
      return TagBase::ProcessAttribute(name, value);
    }
    return true;
  }

 private:
  std::u16string anchor_name_;
  std::u16string tooltip_;
  std::u16string target_;
  std::u16string bookmark_;
  std::u16string navigate_uri_;
  bool has_href_ = false;
  bool started_hyperlink_ = false;
  // 0 means that this anchor began no bookmark or has already ended it.
  size_t bookmark_depth_ = 0;
  std::unique_ptr<HtmlInputPosition> old_position_;
};

class BaseTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  // Only a web address moves the base: a page's pictures and sheets on this machine are read
  // from its own folder, and a base naming another folder (or a file address) must not let the
  // page read files there.
  void AfterOpenTagProcess() override {
    HtmlImporter& importer = Importer();
    // Resolved against the base in force first, so a relative href is accepted as long as the
    // result is a web address.
    const std::u16string base = GetAbsoluteUri(importer.AbsoluteBaseUri(), base_uri_);
    const std::optional<Uri> address = Uri::TryCreateAbsoluteUri(base);
    if (base_uri_.empty() || !address || !address->IsWeb()) return;
    importer.SetBaseUri(base_uri_);
    importer.SetAbsoluteBaseUri(base);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"HREF") {
      base_uri_ = value;
      return true;
    }
    // target is consumed here and has no effect.
    return name == u"TARGET" || TagBase::ProcessAttribute(name, value);
  }

 private:
  std::u16string base_uri_;
};

// ---------------------------------------------------------------------------------------------
// List tags: ol and ul open a level of a numbering list, li numbers its paragraph with it. The
// position carries the level index and what the list tags set; each outermost list makes a new
// default list of the model, nested ones use the next level of the last abstract list.

// "1", "A", "I", "a", "i"; anything else changes nothing.
void ReadNumberLetter(std::u16string_view value, HtmlListLevelProperties& properties) {
  // The length test makes value[0] readable and rejects longer words. Case is kept, because "a"
  // and "A" ask for different formats.
  if (value.size() != 1) return;
  switch (value[0]) {
    case u'1':
      properties.SetFormat(NumberingFormat::Decimal);
      break;
    case u'A':
      properties.SetFormat(NumberingFormat::UpperLetter);
      break;
    case u'I':
      properties.SetFormat(NumberingFormat::UpperRoman);
      break;
    case u'a':
      properties.SetFormat(NumberingFormat::LowerLetter);
      break;
    case u'i':
      properties.SetFormat(NumberingFormat::LowerRoman);
      break;
    default:
      break;
  }
}

// "disc", "circle", "square" in any case; anything else changes nothing.
void ReadBulletWord(std::u16string_view value, HtmlListLevelProperties& properties) {
  // Only the font is stored, and it stands for the shape: SetBulletDisplayFormat later picks the
  // character from the font's name. A new word here needs a matching case there.
  const std::u16string word = AsciiUpper(value);
  const char16_t* font = nullptr;
  if (word == u"DISC")
    font = u"Symbol";
  else if (word == u"CIRCLE")
    font = u"Courier New";
  else if (word == u"SQUARE")
    font = u"Wingdings";
  if (!font) return;
  properties.SetFormat(NumberingFormat::Bullet);
  properties.SetBulletFontName(font);
}

// A start or value that is not a whole number of at least 0 is left unset: one bad attribute
// must not cost the reader the document.
void ReadListStart(std::u16string_view value, HtmlListLevelProperties& properties) {
  int32_t start = 0;
  // "0" is accepted. "-3" fails in ParseInt at the sign and "2.5" at the point, and both leave the
  // start unset.
  if (ParseInt(Trim(value), start)) properties.SetStart(start);
}

bool IsListTag(HtmlTagNameId id) {
  return id == HtmlTagNameId::NumberingList || id == HtmlTagNameId::BulletList;
}

class NumberingListTagBase : public TagBase {
 public:
  using TagBase::TagBase;
  // Merges what the attributes put into own_ with the numbering the position carries, so that the
  // items inside find it there. Attributes are read before this, so own_ is complete.
  void ApplyTagProperties() override {
    if (!Importer().DocumentModel().DocumentCapabilities().AnyNumberingAllowed()) return;
    HtmlInputPosition& position = Importer().Position();
    position.ListLevelProperties() = own_.MergeWith(position.ListLevelProperties());
  }
  void FunctionalTagProcess() override {
    PieceTable& piece_table = Importer().PieceTable();
    const int32_t index = Importer().Position().ParagraphIndex();
    Paragraph& paragraph = *piece_table.Paragraphs()[index];
    // This case applies to opening tags alone. A length of at most 1 means that the item's
    // paragraph holds nothing but its mark.
    const Tag* element = Importer().CurrentTag();
    if (element && element->ElementType() == HtmlElementType::OpenTag &&
        Importer().IsEmptyListItem() && paragraph.IsInList() && paragraph.Length() <= 1) {
      // A list that opens before any text of the item it nests in takes the item's paragraph:
      // the item shows nothing of its own, and an empty numbered paragraph would stand for it.
      piece_table.Numbering().RemoveParagraphFromList(index);
      Importer().SetIsEmptyListItem(false);
      // Marked empty so that the call below ends no paragraph: the number is gone, and the first
      // item of the nested list is written into the same paragraph.
      Importer().SetIsEmptyParagraph(true);
      ParagraphFunctionalProcess();
      return;
    }
    // A numbered paragraph counts as content even without text, so it can be ended instead of
    // reused. While the item is still flagged as empty, CanInsertParagraph holds this back.
    if (paragraph.IsInList()) Importer().SetIsEmptyParagraph(false);
    ParagraphFunctionalProcess();
  }
  void AfterOpenTagProcess() override {
    SimpleDocumentModel& model = Importer().SimpleModel();
    if (!model.DocumentCapabilities().AnyNumberingAllowed()) return;
    HtmlInputPosition& position = Importer().Position();
    // A level below 0 means that no list is open, so this is an outermost one and gets a
    // definition of its own. It has to exist before LastAbstractList is called.
    if (position.LevelIndex() < 0) InsertDefaultNumberingList();
    // Goes from -1 to 0 for an outermost list and from 0 to 1 for the first nested one. Where the
    // document allows a single level, every list stays at level 0.
    position.SetLevelIndex(
        model.DocumentCapabilities().MultiLevelAllowed() ? position.LevelIndex() + 1 : 0);
    AbstractNumberingList& list = LastAbstractList();
    const ListLevel& current = list.Level(position.LevelIndex());
    HtmlListLevelProperties properties = position.ListLevelProperties();
    // The items of a bulleted list choose the bullet of their depth themselves.
    if (ItemsChooseBullet()) properties.ResetUseBulletFontName();
    // A nested list that changes nothing of its level keeps it: making a level touches every
    // paragraph of the story.
    if (!ChangesListLevel(properties, current)) return;
    // The new level is a full copy with the set properties changed, put in as a whole, so whatever
    // the page does not mention keeps the default list's values.
    auto level = std::make_unique<ListLevel>(model);
    level->CopyFrom(current);
    ApplyPropertiesToListLevel(properties, *level);
    list.SetLevel(position.LevelIndex(), std::move(level));
  }
  // Closes an item that was left open, searching down from the top of the stack. In <li>one<li>two
  // the second li meets the first and closes it. In <li>one<ul><li>two it meets the ul first and
  // stops, so the outer item stays open around the nested list.
  void DeleteOldOpenTag() override {
    auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i) {
      const HtmlTagNameId name = stack[static_cast<size_t>(i)].tag->Name();
      if (IsListTag(name)) return;
      if (name == HtmlTagNameId::LI) {
        // Closing needs a tag object to act through; a temporary one does the work and i says
        // which stack entry to close.
        std::unique_ptr<TagBase> item = CreateTag(Importer(), HtmlTagNameId::LI);
        Importer().CloseUnClosedTag(*item, i);
        return;
      }
    }
  }
  virtual void InsertDefaultNumberingList() = 0;
  virtual bool ItemsChooseBullet() const { return false; }

 protected:
  HtmlListLevelProperties& Own() { return own_; }
  // Needs at least one abstract list in the model, as the index would otherwise be -1. Callers get
  // here with a level of 0 or more, which implies that a list was inserted.
  AbstractNumberingList& LastAbstractList() const {
    AbstractNumberingListCollection& lists = Importer().Numbering().AbstractNumberingLists();
    return *lists[lists.Count() - 1];
  }
  // Adds a default list at the end of the numbering collections, where LastAbstractList and
  // NumberItem expect the newest one. Its indents follow the document's default tab width.
  void InsertDefaultList(bool bulleted) const {
    CustomDocumentModel& model = Importer().DocumentModel();
    const int32_t tab = Importer().DocumentSettings().DefaultTabWidth();
    if (bulleted)
      DefaultNumberingListHelper::InsertDefaultBulletNumberingList(Importer().Numbering(),
                                                                   model.UnitConverter(), tab);
    else
      DefaultNumberingListHelper::InsertDefaultSimpleNumberingList(Importer().Numbering(),
                                                                   model.UnitConverter(), tab);
  }
  // Compares only properties that are in use. With none in use the result is false, and the level
  // is left alone.
  static bool ChangesListLevel(const HtmlListLevelProperties& properties, const ListLevel& level) {
    return (properties.UseBulletFontName() &&
            properties.BulletFontName() != level.CharacterProperties().FontName()) ||
           (properties.UseFormat() &&
            properties.Format() != level.ListLevelProperties().Format()) ||
           (properties.UseStart() && properties.Start() != level.ListLevelProperties().Start());
  }
  // The bullet font, the format and the start, where set.
  static void ApplyPropertiesToListLevel(const HtmlListLevelProperties& properties,
                                         ListLevel& level) {
    if (properties.UseBulletFontName()) {
      CharacterProperties& character = level.CharacterProperties();
      character.BeginInit();
      character.SetFontName(properties.BulletFontName());
      character.EndInit();
    }
    if (!properties.UseFormat() && !properties.UseStart()) return;
    ListLevelProperties& list_level = level.ListLevelProperties();
    // Format and start are set within one BeginInit and EndInit pair, so they reach the level as
    // one change.
    list_level.BeginInit();
    if (properties.UseFormat()) list_level.SetFormat(properties.Format());
    if (properties.UseStart()) list_level.SetStart(properties.Start());
    list_level.EndInit();
  }
  // Hanging by half a tab, one tab further in.
  uint32_t ApplyListIndent() const {
    // With a tab of 720 the text moves 720 further in and the first line hangs back by 360, which
    // leaves room for the number. A nested list starts from the indent of the outer one, so its
    // text stands at 1440.
    ParagraphFormattingBase& formatting = Importer().Position().ParagraphFormatting();
    const int32_t tab = Importer().DocumentSettings().DefaultTabWidth();
    formatting.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
    formatting.SetFirstLineIndent(tab / 2);
    formatting.SetLeftIndent(formatting.LeftIndent() + tab);
    // Reports the indents as set, in the same form as the CSS mask, so the caller can combine the
    // two.
    return ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLeftIndent) |
           ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseFirstLineIndent);
  }
  // ol and ul: the CSS of the list, then its indent.
  uint32_t ApplyListCssProperties() {
    // CSS goes first because the list indent is added to whatever left indent it finds: a style of
    // 100 and a tab of 720 give 820. In the other order the style would replace the list's indent.
    uint32_t options = 0;
    if (Importer().DocumentModel().DocumentCapabilities().AnyNumberingAllowed())
      options |= TagBase::ApplyCssProperties();
    if (Importer().DocumentModel().DocumentCapabilities().MultiLevelAllowed())
      options |= ApplyListIndent();
    return options;
  }
  // A closing ol or ul ends an item left open inside it; an opening one nests in the item.
  void DeleteOldOpenItemOnClose() {
    const Tag* element = Importer().CurrentTag();
    // Named with its class because the ol and ul overrides of DeleteOldOpenTag call this method; a
    // virtual call would lead back here without end.
    if (element && element->ElementType() != HtmlElementType::OpenTag)
      NumberingListTagBase::DeleteOldOpenTag();
  }

 private:
  HtmlListLevelProperties own_;
};

class NumberingListTag final : public NumberingListTagBase {
 public:
  using NumberingListTagBase::NumberingListTagBase;
  void ApplyProperties() override {
    // Nothing of an enclosing list's numbering carries into this one.
    Importer().Position().ListLevelProperties() = HtmlListLevelProperties();
    NumberingListTagBase::ApplyProperties();
  }
  uint32_t ApplyCssProperties() override { return ApplyListCssProperties(); }
  void DeleteOldOpenTag() override { DeleteOldOpenItemOnClose(); }
  void InsertDefaultNumberingList() override { InsertDefaultList(false); }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"TYPE") {
      ReadNumberLetter(value, Own());
      return true;
    }
    if (name == u"START") {
      ReadListStart(value, Own());
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }
};

class BulletListTag final : public NumberingListTagBase {
 public:
  using NumberingListTagBase::NumberingListTagBase;
  // Fills own_ according to what the document allows before the base merges it into the position.
  // With simple numbering only, a bulleted list is numbered in decimal; with neither kind allowed
  // its format is None.
  void ApplyTagProperties() override {
    CustomDocumentModel& model = Importer().DocumentModel();
    if (model.DocumentCapabilities().OnlySimpleNumberingAllowed()) {
      Own().SetBulletFontName(model.DefaultCharacterProperties().FontName());
      Own().SetFormat(NumberingFormat::Decimal);
    } else if (model.DocumentCapabilities().BulletedAllowed()) {
      // A type attribute has already set the bullet format together with its font, and that choice
      // is kept. Otherwise the list starts with the Symbol font.
      if (!Own().UseFormat() || Own().Format() != NumberingFormat::Bullet) {
        Own().SetBulletFontName(u"Symbol");
        Own().SetFormat(NumberingFormat::Bullet);
      }
    } else {
      Own().SetFormat(NumberingFormat::None);
    }
    NumberingListTagBase::ApplyTagProperties();
  }
  uint32_t ApplyCssProperties() override { return ApplyListCssProperties(); }
  void DeleteOldOpenTag() override { DeleteOldOpenItemOnClose(); }
  void InsertDefaultNumberingList() override { InsertDefaultList(true); }
  // Whether the list's type attribute named its bullet.
  bool HasOwnBullet() const { return has_own_bullet_; }
  // Tells AfterOpenTagProcess to leave the bullet font out of the level, since each item picks the
  // bullet for its depth.
  bool ItemsChooseBullet() const override {
    return !has_own_bullet_ &&
           Importer().Position().ListLevelProperties().Format() == NumberingFormat::Bullet;
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"TYPE") {
      ReadBulletWord(value, Own());
      // True only if the word was a known one, as ReadBulletWord sets the format for those alone.
      // This has to be noted now, because ApplyTagProperties sets the format in any case.
      has_own_bullet_ = Own().UseFormat();
      return true;
    }
    return TagBase::ProcessAttribute(name, value);
  }

 private:
  bool has_own_bullet_ = false;
};

class LevelTag final : public NumberingListTagBase {
 public:
  using NumberingListTagBase::NumberingListTagBase;
  void ApplyTagProperties() override {
    HtmlInputPosition& position = Importer().Position();
    // Items follow each other without gaps; spacing inherited from an outer block is removed, and
    // a style on the item can set it again.
    position.ParagraphFormatting().SetSpacingAfter(0);
    position.ParagraphFormatting().SetSpacingBefore(0);
    HtmlListLevelProperties& list = position.ListLevelProperties();
    list = list.MergeWith(Own());
    // The list's start is in its level since the list opened. An item's value numbers it, and
    // the items after it, whatever start the list gave, as a browser shows them.
    if (Own().UseStart())
      list.SetStart(Own().Start());
    else
      list.ResetUseStart();
    ApplyDirection();
  }
  uint32_t ApplyCssProperties() override {
    if (!Importer().DocumentModel().DocumentCapabilities().MultiLevelAllowed()) return 0;
    HtmlInputPosition& position = Importer().Position();
    ParagraphFormattingBase& formatting = position.ParagraphFormatting();
    // Saved before the CSS runs, because a style's indent replaces the one the list gave. The two
    // are added below: a list indent of 720 and a style of 200 give 920.
    const int32_t left_indent = formatting.LeftIndent();
    const uint32_t options = TagBase::ApplyCssProperties();
    if (position.LevelIndex() >= 0 &&
        (options &
         ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLeftIndent))) {
      const int32_t tab = Importer().DocumentSettings().DefaultTabWidth();
      // The hanging first line is set again along with the indent, so that the number keeps its
      // room beside the moved text.
      formatting.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
      formatting.SetFirstLineIndent(tab / 2);
      formatting.SetLeftIndent(left_indent + formatting.LeftIndent());
    }
    return options;
  }
  void FunctionalTagProcess() override {
    // An item left empty still keeps its own paragraph.
    if (Importer().IsEmptyListItem()) {
      // Clearing both flags makes CanInsertParagraph true, so <li><li> gives two numbered
      // paragraphs instead of one shared by both items.
      Importer().SetIsEmptyListItem(false);
      Importer().SetIsEmptyParagraph(false);
    }
    ParagraphFunctionalProcess();
  }
  // Limits the search for an open tag to the innermost list, so that an item cannot be matched
  // with one of an outer list. Returns 0, the whole stack, when no list is open.
  int32_t GetStartIndexAllowedSearchScope() const override {
    const auto& stack = Importer().TagsStack();
    for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i)
      if (IsListTag(stack[static_cast<size_t>(i)].tag->Name())) return i;
    return 0;
  }
  // A ul whose type named the bullet keeps it at every depth; the depth chooses otherwise.
  bool InnermostListHasOwnBullet() const {
    const int32_t index = GetStartIndexAllowedSearchScope();
    const auto& stack = Importer().TagsStack();
    // With an empty stack the index is 0 and there is no entry to read. Index 0 may also belong to
    // a tag that is no list, which the cast below turns into false, as it does for an ol.
    if (static_cast<size_t>(index) >= stack.size()) return false;
    const auto* list = dynamic_cast<const BulletListTag*>(stack[static_cast<size_t>(index)].tag);
    return list != nullptr && list->HasOwnBullet();
  }
  void InsertDefaultNumberingList() override {
    // Used when an item needs a fresh definition; the position tells which kind of list the item
    // is in.
    InsertDefaultList(Importer().Position().ListLevelProperties().Format() ==
                      NumberingFormat::Bullet);
  }
  void AppendContent(std::u16string_view text, bool use_raw_text) override {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    // Blanks at the start of a piece of text directly inside the item were dropped, so they do not
    // widen the gap after the number. Non-breaking spaces are kept, as only u' ' is taken off.
    TagBase::AppendContent(text, use_raw_text);
  }
  void AfterOpenTagProcess() override {
    CustomDocumentModel& model = Importer().DocumentModel();
    if (!model.DocumentCapabilities().ParagraphsAllowed() ||
        !model.DocumentCapabilities().AnyNumberingAllowed())
      return;
    HtmlInputPosition& position = Importer().Position();
    if (position.LevelIndex() < 0) {
      // An li outside any list has no level to number it, so a bullet character and two blanks are
      // written as ordinary text.
      Importer().AppendText(u"\u2022  ");
      return;
    }
    NumberItem();
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"TYPE") {
      ReadNumberLetter(value, Own());
      ReadBulletWord(value, Own());
      return true;
    }
    if (name == u"VALUE") {
      ReadListStart(value, Own());
      return true;
    }
    if (ReadDirection(name, value)) return true;
    return TagBase::ProcessAttribute(name, value);
  }
  void ProcessAttributes() override {
    // Inside a bulleted list each depth has its bullet, unless the item's type names one.
    HtmlInputPosition& position = Importer().Position();
    const Tag* element = Importer().CurrentTag();
    if (position.LevelIndex() >= 0 && element &&
        element->ElementType() == HtmlElementType::OpenTag &&
        position.ListLevelProperties().Format() == NumberingFormat::Bullet &&
        !InnermostListHasOwnBullet()) {
      // Removes the font the list left in the position, so that the bullet chosen for this depth
      // can take effect.
      position.ListLevelProperties().ResetUseBulletFontName();
      static constexpr const char16_t* kBulletWords[] = {u"disc", u"circle", u"square"};
      // Levels 0, 1 and 2 get disc, circle and square, and level 3 starts again with disc. This
      // runs before the attributes are read, so that a type on the item replaces the choice.
      ReadBulletWord(kBulletWords[position.LevelIndex() % 3], Own());
    }
    NumberingListTagBase::ProcessAttributes();
  }

 private:
  // Numbers the current paragraph. It works out the level definition the item wants, compares it
  // with the one in force, changes the level or starts a new list when they differ, and then
  // attaches the paragraph to the newest numbering list.
  void NumberItem() {
    SimpleDocumentModel& model = Importer().SimpleModel();
    HtmlInputPosition& position = Importer().Position();
    const HtmlListLevelProperties& properties = position.ListLevelProperties();
    if (!model.DocumentCapabilities().MultiLevelAllowed()) position.SetLevelIndex(0);
    const int32_t level_index = position.LevelIndex();
    ListLevel& current = LastAbstractList().Level(level_index);
    // Compared as values first: making a level touches every paragraph of the story, which an
    // item that changes nothing must not pay for.
    ReadOwnNumber(level_index);
    // A copy of the level's values, so the changes below do not touch the level. own_format_ is
    // applied last and wins over the format from the tags.
    ListLevelInfo wanted = current.ListLevelProperties().Info();
    if (properties.UseFormat()) wanted.format = properties.Format();
    if (properties.UseStart()) wanted.start = properties.Start();
    if (own_format_) wanted.format = *own_format_;
    // A pattern of our page's alone changes the level in place: it is the pattern of every item
    // of the level, and a new list would count anew.
    if (wanted == current.ListLevelProperties().Info()) {
      SetDisplayFormat(current);
    } else {
      auto candidate = std::make_unique<ListLevel>(model);
      // Copied before a new list may be inserted below; after that, LastAbstractList is a
      // different list, with default levels.
      candidate->CopyFrom(current);
      ListLevelProperties& list_level = candidate->ListLevelProperties();
      list_level.BeginInit();
      if (properties.UseFormat()) list_level.SetFormat(properties.Format());
      if (properties.UseStart()) list_level.SetStart(properties.Start());
      if (own_format_) list_level.SetFormat(*own_format_);
      list_level.EndInit();
      // Paragraphs numbered earlier keep the definition they were numbered with.
      const int32_t list_count = Importer().Numbering().NumberingLists().Count();
      const std::vector<int32_t>& used = Importer().UsedNumberingLists();
      // In <li>a<li value=5>b the first item uses list 0. The second wants a start of 5, so list 1
      // is inserted and changed, and "a" keeps its number. A third item without a value wants
      // nothing different, stays in list 1 and counts on to 6.
      if (std::find(used.begin(), used.end(), list_count - 1) != used.end())
        InsertDefaultNumberingList();
      SetDisplayFormat(*candidate);
      LastAbstractList().SetLevel(level_index, std::move(candidate));
    }
    // Read after the possible insertion, so that it names the list just made.
    const int32_t list_index = Importer().Numbering().NumberingLists().Count() - 1;
    PieceTable& piece_table = Importer().PieceTable();
    try {
      piece_table.Numbering().AddNumberingListToParagraph(
          *piece_table.Paragraphs()[position.ParagraphIndex()], list_index, level_index);
    } catch (const Exception&) {
      // The item stays an unnumbered paragraph.
      return;
    }
    std::vector<int32_t>& used = Importer().UsedNumberingLists();
    // Noted only once a paragraph really uses the list; until then its levels can be changed
    // freely. Each index is stored once.
    if (std::find(used.begin(), used.end(), list_index) == used.end()) used.push_back(list_index);
    Importer().SetAppendObjectProperty();
    // The item stays empty until text arrives. CanInsertParagraph is false meanwhile, so a p
    // directly after the li goes into the item's own paragraph.
    Importer().SetIsEmptyListItem(true);
  }
  void SetDisplayFormat(ListLevel& level) const {
    if (Importer().DocumentModel().DocumentCapabilities().OnlyBulletedNumberingAllowed())
      SetSymbolBullet(level);
    else
      SetLevelDisplayFormat(level);
  }
  static void SetSymbolBullet(ListLevel& level) {
    // The font comes first, because the display format is chosen from the font the level has by
    // then.
    SetCharacterFont(level, u"Symbol");
    SetBulletDisplayFormat(level);
  }
  // The pattern and format our page writes beside an item whose number it wrote as text
  // ("%0:s.%1:s", a format's number): a pattern is taken when its placeholders name this level
  // or outer ones only.
  void ReadOwnNumber(int32_t level_index) {
    // Cleared first, so that each early return below leaves the item without a pattern or format
    // of its own.
    own_display_.reset();
    own_format_.reset();
    const CssProperties* style = StyleAttributeProperties();
    if (style == nullptr) return;
    const std::u16string* text = style->FindRawProperty(u"--list-level-text");
    const std::u16string* format = style->FindRawProperty(u"--list-level-format");
    // The format counts only together with a pattern; alone it is ignored.
    if (text == nullptr) return;
    std::u16string pattern = UnquoteCssString(*text);
    if (pattern.size() > 256) return;
    for (size_t at = pattern.find(u'%'); at != std::u16string::npos;
         at = pattern.find(u'%', at + 1)) {
      // A placeholder is four characters, such as "%0:s", and all of them must be inside the text.
      // At level 1 the pattern "%0:s.%1:s" is accepted, while "%2:s" or a percent sign standing
      // alone rejects the whole pattern.
      if (at + 3 >= pattern.size() || pattern[at + 1] < u'0' || pattern[at + 1] > u'9' ||
          pattern[at + 1] - u'0' > level_index || pattern.compare(at + 2, 2, u":s") != 0)
        return;
    }
    own_display_ = std::move(pattern);
    int32_t value = 0;
    // The range is checked before the cast, so that a number from the page cannot become a value
    // outside the enumeration.
    if (format != nullptr && ParseInt(Trim(*format), value) && value >= 0 &&
        value < kNumberingFormatCount)
      own_format_ = static_cast<NumberingFormat>(value);
  }
  static std::u16string UnquoteCssString(std::u16string_view text) {
    std::u16string trimmed = Trim(text);
    // The quotes, where the parser left them, and then the escapes.
    if (trimmed.size() >= 2 && (trimmed.front() == u'\'' || trimmed.front() == u'"') &&
        trimmed.back() == trimmed.front())
      trimmed = trimmed.substr(1, trimmed.size() - 2);
    // One blank of padding on each side lets the loop look ahead without leaving the string. The
    // loop starts at 1 and stops before the last character, so the padding is not copied.
    trimmed = u" " + trimmed + u" ";
    std::u16string result;
    for (size_t i = 1; i + 1 < trimmed.size(); ++i) {
      // A backslash that is the last real character has nothing to escape and is copied as it
      // stands.
      if (trimmed[i] != u'\\' || i + 2 >= trimmed.size()) {
        result += trimmed[i];
        continue;
      }
      // An escape: a hexadecimal code and one blank after it, or the character itself.
      const auto hex = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
      };
      size_t end = i + 1;
      uint32_t code = 0;
      // Reads up to six hexadecimal digits. The first test keeps the closing padding out.
      while (end + 1 < trimmed.size() && end < i + 7 && hex(trimmed[end]) >= 0)
        code = code * 16 + static_cast<uint32_t>(hex(trimmed[end++]));
      // No digit followed, so the next character stands for itself: an escaped quote gives the
      // quote.
      if (end == i + 1) {
        result += trimmed[++i];
        continue;
      }
      // Zero and codes from 0xD800 up produce no character, though the escape is still consumed.
      // What is left fits in one char16_t.
      if (code > 0 && code < 0xD800) result += static_cast<char16_t>(code);
      // The blank ends the code and is not part of the text: "\25 0:s" reads 25 as the percent
      // sign and gives "%0:s". Without the blank the 0 would belong to the code.
      if (end + 1 < trimmed.size() && trimmed[end] == u' ') ++end;
      // The loop's own step then lands on the first character after the escape.
      i = end - 1;
    }
    return result;
  }
  void SetLevelDisplayFormat(ListLevel& level) const {
    HtmlInputPosition& position = Importer().Position();
    // The page's own pattern comes first, then a bullet, then the plain number. At level 1 the
    // last case gives "%1:s.", which refers to that level's count alone.
    if (own_display_) {
      SetDisplayFormatString(level, *own_display_);
      return;
    }
    if (position.ListLevelProperties().Format() == NumberingFormat::Bullet) {
      SetCharacterFont(level, position.ListLevelProperties().BulletFontName());
      SetBulletDisplayFormat(level);
      return;
    }
    // The level's own number and a full stop.
    SetDisplayFormatString(level,
                           u"%" + Utf8ToUtf16(std::to_string(position.LevelIndex())) + u":s.");
  }
  // A change of a level reaches every paragraph of its list: a level that already shows this
  // is left alone, so that each item costs the same however long the list.
  static void SetDisplayFormatString(ListLevel& level, const std::u16string& text) {
    if (level.ListLevelProperties().DisplayFormatString() != text)
      DefaultNumberingListHelper::SetLevelDisplayFormatString(level, text);
  }
  static void SetCharacterFont(ListLevel& level, const std::u16string& font) {
    // Compared first for the same reason as the display format above: setting even an equal font
    // could touch every paragraph of the list.
    if (level.CharacterProperties().FontName() == font) return;
    CharacterProperties& character = level.CharacterProperties();
    character.BeginInit();
    character.SetFontName(font);
    character.EndInit();
  }
  static void SetBulletDisplayFormat(ListLevel& level) {
    // The character depends on the font, since Symbol and Wingdings draw their bullets at ordinary
    // codes: a middle dot for Symbol and any other font, the letter o as a circle in Courier New,
    // and the section sign for the Wingdings square.
    const std::u16string font = AsciiUpper(level.CharacterProperties().FontName());
    std::u16string display = u"\u00B7";
    if (font == u"COURIER NEW")
      display = u"o";
    else if (font == u"WINGDINGS")
      display = u"\u00A7";
    SetDisplayFormatString(level, display);
  }

  // Both belong to the item being numbered and are filled by ReadOwnNumber; empty means that the
  // item brings no pattern or format.
  std::optional<std::u16string> own_display_;
  std::optional<NumberingFormat> own_format_;
};

// dl, dt and dd carry attributes and CSS only: they end no paragraph.
class DefinitionListTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
};

class FormTag final : public TagBase {
 public:
  using TagBase::TagBase;
  void ApplyTagProperties() override {}
  uint32_t ApplyCssProperties() override { return 0; }
  void AfterOpenTagProcess() override {
    // The top entry holds the position from before this tag opened, and copying it back undoes
    // whatever was set since. Form controls thus leave the formatting of the text untouched.
    auto& stack = Importer().TagsStack();
    if (!stack.empty()) Importer().Position().CopyFrom(*stack.back().old_position);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The factory

std::unique_ptr<TagBase> CreateTag(HtmlImporter& importer, HtmlTagNameId id) {
  using enum HtmlTagNameId;
  // using enum brings in enumerators such as Bold and Small, which hide the functors of the same
  // name. That is why the functors are written with their full namespace below.
  switch (id) {
    case Html:
    case Big:
    case Code:
      if (id == Big) return std::make_unique<CharacterTag<qw::html::Big>>(importer);
      if (id == Code) return std::make_unique<CharacterTag<CodeFont>>(importer);
      return std::make_unique<HtmlTag>(importer);
    case Head:
      return std::make_unique<PlainTag>(importer);
    case Title:
    case Script:
    case Iframe:
    case FrameSet:
    case Frame:
      return std::make_unique<IgnoredTag>(importer);
    case Link:
      return std::make_unique<LinkTag>(importer);
    case Meta:
      return std::make_unique<MetaTag>(importer);
    case Body:
      return std::make_unique<BodyTag>(importer);
    case Paragraph:
      return std::make_unique<ParagraphTag>(importer);
    case Div:
      return std::make_unique<DivisionTag>(importer);
    case Heading1:
    case Heading2:
    case Heading3:
    case Heading4:
    case Heading5:
    case Heading6: {
      // Relies on the six heading values standing next to each other in the enumeration. Heading2
      // gives level 2, hence font step 5 and outline level 2.
      const int32_t level = static_cast<int32_t>(id) - static_cast<int32_t>(Heading1) + 1;
      return std::make_unique<HeadingTag>(importer, 7 - level, level);
    }
    case LineBreak:
      return std::make_unique<LineBreakTag>(importer);
    case Span:
      return std::make_unique<SpanTag>(importer);
    case Preformatted:
      return std::make_unique<PreformattedTag>(importer);
    case Hr:
      return std::make_unique<HrTag>(importer);
    case Center:
      return std::make_unique<CenterTag>(importer);
    case Blockquote:
      return std::make_unique<BlockquoteTag>(importer);
    case Bold:
    case Strong:
      return std::make_unique<CharacterTag<qw::html::Bold>>(importer);
    case Italic:
    case Emphasized:
      return std::make_unique<CharacterTag<qw::html::Italic>>(importer);
    case Underline:
      return std::make_unique<CharacterTag<qw::html::Underline>>(importer);
    case S:
    case Strike:
      return std::make_unique<CharacterTag<Strikeout>>(importer);
    case SubScript:
      return std::make_unique<CharacterTag<qw::html::SubScript>>(importer);
    case SuperScript:
      return std::make_unique<CharacterTag<qw::html::SuperScript>>(importer);
    case Small:
      return std::make_unique<CharacterTag<qw::html::Small>>(importer);
    case Font:
    case BaseFont:
      return std::make_unique<FontTag>(importer);
    case Q:
      return std::make_unique<QTag>(importer);
    case Anchor:
      return std::make_unique<AnchorTag>(importer);
    case Base:
      return std::make_unique<BaseTag>(importer);
    case Form:
    case Fieldset:
    case Legend:
    case Label:
    case Input:
    case Button:
    case Select:
    case OptGroup:
    case Option:
    case TextArea:
      return std::make_unique<FormTag>(importer);
    case NumberingList:
      return std::make_unique<NumberingListTag>(importer);
    case BulletList:
      return std::make_unique<BulletListTag>(importer);
    case LI:
      return std::make_unique<LevelTag>(importer);
    case Dl:
    case Dt:
    case Dd:
      return std::make_unique<DefinitionListTag>(importer);
    case Img:
      return CreateImageTag(importer);
    case Table:
    case TR:
    case TD:
    case TH:
    case Caption:
      return CreateTableTag(importer, id);
    case Namespace: {
      // Only the Office paragraph is registered; NamespaceContains checked the name.
      const_cast<Tag*>(importer.CurrentTag())->SetNameId(Paragraph);
      // The tag has to be renamed before this object is made, because the TagBase constructor
      // copies the name from the current tag.
      return std::make_unique<OfficeParagraphTag>(importer);
    }
    case Unknown:
    case Style:
    case Col:
    case ColGroup:
      // These names get no tag object, so a caller has to test the result before using it.
      return nullptr;
    default:
      // Phrase, object and (until they are built) list, table and picture tags: content flows
      // through them with no formatting of their own.
      return std::make_unique<PlainTag>(importer);
  }
}

// Tells whether the raw tag text names an Office paragraph: "<o:p>" is cut to "o:p" and split at
// the colon. Text without a colon is not in a namespace.
bool NamespaceContains(HtmlImporter& importer, std::u16string_view raw_text) {
  size_t b = 0;
  size_t e = raw_text.size();
  auto trimmed = [](char16_t c) { return c == u'<' || c == u'>' || c == u' '; };
  while (b < e && trimmed(raw_text[b])) ++b;
  while (e > b && trimmed(raw_text[e - 1])) --e;
  const std::u16string_view text = raw_text.substr(b, e - b);
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos) return false;
  // The prefix is looked up and not fixed to "o", so any prefix the html tag bound to the Office
  // address works. The html tag must have been processed first; until then no prefix is known and
  // the result is false.
  const auto it = importer.HtmlNamespaces().find(AsciiUpper(text.substr(0, colon)));
  if (it == importer.HtmlNamespaces().end()) return false;
  return it->second == u"urn:schemas-microsoft-com:office:office" &&
         AsciiUpper(text.substr(colon + 1)) == u"P";
}

}  // namespace qw::html
