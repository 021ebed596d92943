/*
 * Turns upper-case tag names into identifiers and defines the white space rules for HTML text.
 * Names are looked up in a hash table that is built on first use and then only read. The two
 * character tests differ on purpose: one accepts Unicode separators, while the narrower one picks
 * the characters that text normalizing folds into a single space. The functions keep no other
 * state, so they can be called in any order.
 */
#include "formats/html/import/html_element.h"

#include <unicode/uchar.h>

#include <array>
#include <unordered_map>
#include <utility>

namespace qw::html {

namespace {

using enum HtmlTagNameId;

// Built inside a function-local static, so the first caller pays for it and concurrent first calls
// wait for one construction.
const std::unordered_map<std::u16string, HtmlTagNameId>& TagNameTable() {
  static const std::unordered_map<std::u16string, HtmlTagNameId> kTable = [] {
    static constexpr std::pair<std::u16string_view, HtmlTagNameId> kNames[] = {
        {u"ABBR", Abbr},
        {u"ACRONYM", Acronym},
        {u"ADDRESS", Address},
        {u"AREA", Area},
        {u"BASEFONT", BaseFont},
        {u"BDO", Bdo},
        {u"BGSOUND", BgSound},
        {u"BUTTON", Button},
        {u"CITE", Cite},
        {u"DD", Dd},
        {u"DEL", Del},
        {u"DFN", Dfn},
        {u"DL", Dl},
        {u"DT", Dt},
        {u"EMBED", Embed},
        {u"FIELDSET", Fieldset},
        {u"FORM", Form},
        {u"FRAME", Frame},
        {u"FRAMESET", FrameSet},
        {u"HR", Hr},
        {u"IFRAME", Iframe},
        {u"INPUT", Input},
        {u"INS", Ins},
        {u"KBD", Kbd},
        {u"LABEL", Label},
        {u"LEGEND", Legend},
        {u"MAP", Map},
        {u"NOBR", Nobr},
        {u"NOEMBED", Noembed},
        {u"NOFRAMES", NoFrames},
        {u"NOSCRIPT", NoScript},
        {u"OBJECT", Object},
        {u"OPTGROUP", OptGroup},
        {u"OPTION", Option},
        {u"PARAM", Param},
        {u"Q", Q},
        {u"SAMP", Samp},
        {u"SELECT", Select},
        {u"TEXTAREA", TextArea},
        {u"TT", TT},
        {u"VAR", Var},
        {u"WBR", Wbr},
        {u"XMP", Xmp},
        {u"HTML", Html},
        {u"HEAD", Head},
        {u"BASE", Base},
        {u"META", Meta},
        {u"TITLE", Title},
        {u"LINK", Link},
        {u"A", Anchor},
        {u"BODY", Body},
        {u"B", Bold},
        {u"I", Italic},
        {u"U", Underline},
        {u"P", Paragraph},
        {u"STRONG", Strong},
        {u"BIG", Big},
        {u"SMALL", Small},
        {u"PRE", Preformatted},
        {u"FONT", Font},
        {u"BR", LineBreak},
        {u"EM", Emphasized},
        {u"IMG", Img},
        {u"H1", Heading1},
        {u"H2", Heading2},
        {u"H3", Heading3},
        {u"H4", Heading4},
        {u"H5", Heading5},
        {u"H6", Heading6},
        {u"SUP", SuperScript},
        {u"SUB", SubScript},
        {u"CENTER", Center},
        {u"TABLE", Table},
        {u"TR", TR},
        {u"TH", TH},
        {u"TD", TD},
        {u"LI", LI},
        {u"OL", NumberingList},
        {u"UL", BulletList},
        {u"S", S},
        {u"STRIKE", Strike},
        {u"CODE", Code},
        {u"SPAN", Span},
        {u"DIV", Div},
        {u"SCRIPT", Script},
        {u"BLOCKQUOTE", Blockquote},
        {u"CAPTION", Caption},
        {u"THEAD", Thead},
        {u"TFOOT", Tfoot},
        {u"TBODY", Tbody},
        {u"COL", Col},
        {u"COLGROUP", ColGroup},
        {u"STYLE", Style},
    };
    std::unordered_map<std::u16string, HtmlTagNameId> table;
    // emplace keeps the first entry when a name occurs twice, so a repeated row would be ignored
    // without notice.
    for (const auto& [name, id] : kNames) table.emplace(name, id);
    return table;
  }();
  return kTable;
}

}  // namespace

// The match is exact, so the caller must upper-case first: "TD" gives TD, "td" gives Unknown. The
// table is asked before the colon test, so "O:P", which has no row, becomes Namespace.
HtmlTagNameId GetTagNameId(std::u16string_view upper_case_name) {
  const auto& table = TagNameTable();
  const auto it = table.find(std::u16string(upper_case_name));
  if (it != table.end()) return it->second;
  if (upper_case_name.find(u':') != std::u16string_view::npos) return Namespace;
  return Unknown;
}

int32_t TagNameTableSize() { return static_cast<int32_t>(TagNameTable().size()); }

bool IsHtmlWhiteSpace(char16_t ch) {
  // U+0085 has to be listed here because Unicode classes it as a control character, which the
  // category test below would reject.
  if ((ch >= 9 && ch <= 13) || ch == 32 || ch == 0x85 || ch == 0xA0) return true;
  // The ASCII white space was settled above, so other ASCII characters skip the ICU lookup.
  if (ch < 0x80) return false;
  const int8_t type = u_charType(ch);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

namespace {

// Narrower than IsHtmlWhiteSpace: no-break space, vertical tab and form feed are not collapsed,
// whereas NUL is.
bool IsCollapsible(char16_t ch) { return ch == 0 || ch == 9 || ch == 10 || ch == 13 || ch == 32; }

}  // namespace

std::u16string NormalizeHtmlText(std::u16string_view text) {
  bool needs = false;
  for (size_t i = 0; i < text.size() && !needs; ++i) {
    const char16_t ch = text[i];
    // A single space does not count, even at the end of the text, so "a b " comes back unchanged.
    needs = ch == 0 || ch == 9 || ch == 10 || ch == 13 ||
            (ch == 32 && i + 1 < text.size() && text[i + 1] == 32);
  }
  if (!needs) return std::u16string(text);
  std::u16string result;
  result.reserve(text.size());
  // The header has no increment because both branches advance the index. "a", LF, space, "b"
  // becomes "a b": the inner loop consumes the whole run before one space is added.
  for (size_t i = 0; i < text.size();) {
    if (IsCollapsible(text[i])) {
      while (i < text.size() && IsCollapsible(text[i])) ++i;
      result += u' ';
    } else {
      result += text[i++];
    }
  }
  return result;
}

}  // namespace qw::html
