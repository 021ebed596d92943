// Writers of HTML and CSS text: elements are begun by key, take pending attributes and style
// declarations, and come out indented and closed in order, so no markup is put together by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw::html {

// A declaration is enough, as this header takes the style by reference only.
class WebStyle;

// clang-format off
#define QW_HTML_WRITER_TAGS(X) \
  X(Unknown, "") \
  X(A, "a") \
  X(Acronym, "acronym") \
  X(Address, "address") \
  X(Area, "area") \
  X(B, "b") \
  X(Base, "base") \
  X(Basefont, "basefont") \
  X(Bdo, "bdo") \
  X(Bgsound, "bgsound") \
  X(Big, "big") \
  X(Blockquote, "blockquote") \
  X(Body, "body") \
  X(Br, "br") \
  X(Button, "button") \
  X(Caption, "caption") \
  X(Center, "center") \
  X(Cite, "cite") \
  X(Code, "code") \
  X(Col, "col") \
  X(Colgroup, "colgroup") \
  X(Dd, "dd") \
  X(Del, "del") \
  X(Dfn, "dfn") \
  X(Dir, "dir") \
  X(Div, "div") \
  X(Dl, "dl") \
  X(Dt, "dt") \
  X(Em, "em") \
  X(Embed, "embed") \
  X(EmptyP, "o:p") \
  X(Fieldset, "fieldset") \
  X(Font, "font") \
  X(Form, "form") \
  X(Frame, "frame") \
  X(Frameset, "frameset") \
  X(H1, "h1") \
  X(H2, "h2") \
  X(H3, "h3") \
  X(H4, "h4") \
  X(H5, "h5") \
  X(H6, "h6") \
  X(Head, "head") \
  X(Hr, "hr") \
  X(Html, "html") \
  X(I, "i") \
  X(Iframe, "iframe") \
  X(Img, "img") \
  X(Input, "input") \
  X(Ins, "ins") \
  X(Isindex, "isindex") \
  X(Kbd, "kbd") \
  X(Label, "label") \
  X(Legend, "legend") \
  X(Li, "li") \
  X(Link, "link") \
  X(Map, "map") \
  X(Marquee, "marquee") \
  X(Menu, "menu") \
  X(Meta, "meta") \
  X(Nobr, "nobr") \
  X(Noframes, "noframes") \
  X(Noscript, "noscript") \
  X(Object, "object") \
  X(Ol, "ol") \
  X(Option, "option") \
  X(P, "p") \
  X(Param, "param") \
  X(Pre, "pre") \
  X(Q, "q") \
  X(Rt, "rt") \
  X(Ruby, "ruby") \
  X(S, "s") \
  X(Samp, "samp") \
  X(Script, "script") \
  X(Select, "select") \
  X(Small, "small") \
  X(Span, "span") \
  X(Strike, "strike") \
  X(Strong, "strong") \
  X(Style, "style") \
  X(Sub, "sub") \
  X(Sup, "sup") \
  X(Table, "table") \
  X(Tbody, "tbody") \
  X(Td, "td") \
  X(Textarea, "textarea") \
  X(Tfoot, "tfoot") \
  X(Th, "th") \
  X(Thead, "thead") \
  X(Title, "title") \
  X(Tr, "tr") \
  X(Tt, "tt") \
  X(U, "u") \
  X(Ul, "ul") \
  X(Var, "var") \
  X(Wbr, "wbr") \
  X(Xml, "xml")

// The first argument becomes the enumerator and the second the text written out, so attributes
// added by key as Name or Value appear capitalised. Invalid has to stay first: it is the value
// zero, and the name map skips that entry.
#define QW_HTML_WRITER_ATTRIBUTES(X) \
  X(Invalid, "") \
  X(Accesskey, "accesskey") \
  X(Align, "align") \
  X(Alt, "alt") \
  X(Background, "background") \
  X(Bgcolor, "bgcolor") \
  X(Border, "border") \
  X(Bordercolor, "bordercolor") \
  X(Cellpadding, "cellpadding") \
  X(Cellspacing, "cellspacing") \
  X(Checked, "checked") \
  X(Class, "class") \
  X(Cols, "cols") \
  X(Colspan, "colspan") \
  X(Disabled, "disabled") \
  X(For, "for") \
  X(Height, "height") \
  X(Href, "href") \
  X(Id, "id") \
  X(Maxlength, "maxlength") \
  X(Multiple, "multiple") \
  X(Name, "Name") \
  X(Nowrap, "nowrap") \
  X(Onchange, "onchange") \
  X(Onclick, "onclick") \
  X(ReadOnly, "readonly") \
  X(Rows, "rows") \
  X(Rowspan, "rowspan") \
  X(Rules, "rules") \
  X(Selected, "selected") \
  X(Size, "size") \
  X(Src, "src") \
  X(Style, "style") \
  X(Tabindex, "tabindex") \
  X(Target, "target") \
  X(Title, "title") \
  X(Type, "type") \
  X(Valign, "valign") \
  X(Value, "Value") \
  X(Width, "width") \
  X(Wrap, "wrap") \
  X(Abbr, "abbr") \
  X(AutoComplete, "autocomplete") \
  X(Axis, "axis") \
  X(Content, "content") \
  X(Coords, "coords") \
  X(DesignerRegion, "_designerRegion") \
  X(Dir, "dir") \
  X(Headers, "headers") \
  X(Longdesc, "longdesc") \
  X(Rel, "rel") \
  X(Scope, "scope") \
  X(Shape, "shape") \
  X(Line, "line") \
  X(Usemap, "usemap") \
  X(VCardName, "vcard_name")

// The position of an entry is its enum value and its index in the name table. Invalid stays first
// for the same reason as in the attribute list.
#define QW_HTML_WRITER_STYLES(X) \
  X(Invalid, "") \
  X(BackgroundColor, "background-color") \
  X(BackgroundImage, "background-image") \
  X(BorderCollapse, "border-collapse") \
  X(BorderColor, "border-color") \
  X(BorderStyle, "border-style") \
  X(BorderWidth, "border-width") \
  X(Color, "color") \
  X(FontFamily, "font-family") \
  X(FontSize, "font-size") \
  X(FontStyle, "font-style") \
  X(FontWeight, "font-weight") \
  X(Height, "height") \
  X(TextDecoration, "text-decoration") \
  X(Width, "width") \
  X(ListStyleImage, "list-style-image") \
  X(ListStyleType, "list-style-type") \
  X(Cursor, "cursor") \
  X(Direction, "direction") \
  X(Display, "display") \
  X(Filter, "filter") \
  X(FontVariant, "font-variant") \
  X(Left, "left") \
  X(Margin, "margin") \
  X(MarginBottom, "margin-bottom") \
  X(MarginLeft, "margin-left") \
  X(MarginRight, "margin-right") \
  X(MarginTop, "margin-top") \
  X(Overflow, "overflow") \
  X(OverflowX, "overflow-x") \
  X(OverflowY, "overflow-y") \
  X(Padding, "padding") \
  X(PaddingBottom, "padding-bottom") \
  X(PaddingLeft, "padding-left") \
  X(PaddingRight, "padding-right") \
  X(PaddingTop, "padding-top") \
  X(Position, "position") \
  X(TextAlign, "text-align") \
  X(VerticalAlign, "vertical-align") \
  X(TextOverflow, "text-overflow") \
  X(Top, "top") \
  X(Visibility, "visibility") \
  X(WhiteSpace, "white-space") \
  X(ZIndex, "z-index")

// clang-format on

#define QW_HTML_WRITER_MEMBER(member, name) member,
// The three enums take their values from list order, starting at zero. One byte leaves room for
// 256 entries each.
enum class HtmlTextWriterTag : uint8_t { QW_HTML_WRITER_TAGS(QW_HTML_WRITER_MEMBER) };
enum class HtmlTextWriterAttribute : uint8_t { QW_HTML_WRITER_ATTRIBUTES(QW_HTML_WRITER_MEMBER) };
enum class HtmlTextWriterStyle : uint8_t { QW_HTML_WRITER_STYLES(QW_HTML_WRITER_MEMBER) };
#undef QW_HTML_WRITER_MEMBER

// WriteLayoutDiv writes no style for NotSet and treats Justify like Left.
enum class WebHorizontalAlign : uint8_t { NotSet, Left, Center, Right, Justify };

// The one buffer a whole export writes into; lines end with CR LF unless told otherwise.
class TextOutput {
 public:
  // The line ending is copied, so the argument need not outlive the call.
  explicit TextOutput(std::u16string_view new_line = u"\r\n") : new_line_(new_line) {}
  void Write(std::u16string_view text) { buffer_.append(text); }
  void Write(char16_t ch) { buffer_.push_back(ch); }
  void WriteLine(std::u16string_view text = {}) {
    buffer_.append(text);
    buffer_.append(new_line_);
  }
  // Refers to the live buffer, so later writes show through it.
  const std::u16string& Text() const { return buffer_; }
  // Moves the buffer out, which leaves its content unspecified; meant as the last call on an
  // output.
  std::u16string TakeText() { return std::move(buffer_); }

 private:
  std::u16string new_line_;
  std::u16string buffer_;
};

// A pending style declaration of the next begun tag.
struct WebRenderStyle {
  // Kept beside the key, because a property outside the table has the key Invalid and is known by
  // its name alone.
  std::u16string name;
  // Already escaped for an HTML attribute when queued by HtmlTextWriter.
  std::u16string value;
  HtmlTextWriterStyle key = HtmlTextWriterStyle::Invalid;
};
using WebRenderStyleList = std::vector<WebRenderStyle>;

// Writes CSS rules and declarations. The static functions need no instance, which is how
// HtmlTextWriter uses them for its style attributes.
class CssTextWriter {
 public:
  explicit CssTextWriter(TextOutput& writer) : writer_(writer) {}

  // Ignores ASCII case and gives Invalid for an unknown name.
  static HtmlTextWriterStyle GetStyleKey(std::u16string_view name);
  // Empty for Invalid and for a key beyond the table.
  static std::u16string_view GetStyleName(HtmlTextWriterStyle key);
  static bool IsStyleEncoded(HtmlTextWriterStyle key);
  static bool IsStyleUrl(HtmlTextWriterStyle key);
  // "name:value;" with no blanks; a URL property's value goes through WriteStyleUrl.
  static void WriteStyleEntry(TextOutput& writer, HtmlTextWriterStyle key, std::u16string_view name,
                              std::u16string_view value);
  // "url(" + the percent-encoded address + ")", the address taken out of a "url(...)" value.
  static void WriteStyleUrl(TextOutput& writer, std::u16string_view url);
  // The entries need no separator, as each ends in a semicolon.
  static void WriteStyleList(TextOutput& writer, const WebRenderStyleList& list);

  void Write(std::u16string_view text) { writer_.Write(text); }
  void WriteLine(std::u16string_view text = {}) { writer_.WriteLine(text); }
  void WriteAttribute(std::u16string_view name, std::u16string_view value);
  // The property name comes from the table, so the key should not be Invalid.
  void WriteAttribute(HtmlTextWriterStyle key, std::u16string_view value);
  // "selector { " ... " }" and a line break: one rule on one line.
  void WriteBeginCssRule(std::u16string_view selector);
  void WriteEndCssRule();

 private:
  // Not owned; it has to outlive this writer.
  TextOutput& writer_;
};

// Writes elements in a fixed order of calls: queue attributes and styles, RenderBeginTag, the
// content, RenderEndTag. Whatever is queued belongs to the next tag begun, and derived classes can
// filter or add to the output through the protected hooks.
class HtmlTextWriter {
 public:
  // Decides the layout: Inline tags stay within the line, NonClosing ones end in " />" and get no
  // closing tag, and Other puts the content on lines of its own, one level deeper.
  enum class TagType : uint8_t { Inline, NonClosing, Other };

  // A pending attribute of the next begun tag.
  struct RenderAttribute {
    std::u16string name;
    // Without a value the attribute is written as its bare name.
    std::optional<std::u16string> value;
    HtmlTextWriterAttribute key = HtmlTextWriterAttribute::Invalid;
    // Records the flag passed to the overloads by key; RenderBeginTag goes by `encoded` instead.
    bool encode = false;
    // Set from the table for attributes added by key; those added by name are not URL-encoded.
    bool is_url = false;
    // Whether the value was already escaped when it was added (so it is not escaped twice).
    bool encoded = false;
    std::u16string ToString() const;
  };
  using RenderAttributeList = std::vector<RenderAttribute>;

  // One open tag. RenderEndTag needs the key to tell whether the closing text goes on the same
  // line or ends a block.
  struct TagStackEntry {
    HtmlTextWriterTag tag_key = HtmlTextWriterTag::Unknown;
    // Fixed when the tag begins, including the texts from the hooks. Empty means that closing
    // writes nothing.
    std::u16string end_tag_text;
  };

  explicit HtmlTextWriter(TextOutput& writer, std::u16string_view tab_string = u"\t");
  virtual ~HtmlTextWriter() = default;
  // A copy would share the output but keep its own open tags and indentation, so the two would
  // drift apart.
  HtmlTextWriter(const HtmlTextWriter&) = delete;
  HtmlTextWriter& operator=(const HtmlTextWriter&) = delete;

  // Text written straight to this output skips the pending tabs, which then land in front of the
  // next text from the writer.
  TextOutput& InnerWriter() { return writer_; }
  int32_t Indent() const { return indent_level_; }
  // Negative levels become 0, so lowering the indent too often does no harm to later lines.
  void SetIndent(int32_t value) { indent_level_ = value < 0 ? 0 : value; }

  // Ignores ASCII case; a name outside the table gives Unknown.
  static HtmlTextWriterTag TagKeyOfName(std::u16string_view name);
  static std::u16string_view TagNameOfKey(HtmlTextWriterTag key);
  // Unknown and keys beyond the table count as Other, so they are laid out as blocks.
  static TagType TagTypeOfKey(HtmlTextWriterTag key);
  static HtmlTextWriterAttribute AttributeKeyOfName(std::u16string_view name);
  static std::u16string_view AttributeNameOfKey(HtmlTextWriterAttribute key);

  void Write(std::u16string_view text);
  // Like the text overload, puts out pending tabs first.
  void Write(char16_t ch);
  void WriteLine(std::u16string_view text);
  void WriteLine();
  void WriteLineNoTabs(std::u16string_view text);

  // Pending attributes: a repeated name keeps its first position and takes the last value.
  void AddAttribute(std::u16string_view name, std::u16string_view value);
  void AddAttribute(std::u16string_view name, std::u16string_view value, bool encode);
  void AddAttribute(HtmlTextWriterAttribute key, std::u16string_view value);
  // Adds nothing for Invalid or for a key beyond the table.
  void AddAttribute(HtmlTextWriterAttribute key, std::u16string_view value, bool encode);
  // An attribute written as its bare name.
  void AddValuelessAttribute(std::u16string_view name);
  void AddStyleAttribute(std::u16string_view name, std::u16string_view value);
  void AddStyleAttribute(HtmlTextWriterStyle key, std::u16string_view value);
  // What has been queued since the last RenderBeginTag, before the accept hooks have filtered it.
  const RenderAttributeList& PendingAttributes() const { return attributes_; }
  const WebRenderStyleList& PendingStyles() const { return styles_; }

  void RenderBeginTag(HtmlTextWriterTag key);
  void RenderBeginTag(std::u16string_view name);
  // Throws InvalidOperation "HTMLTextWriterUnbalancedPop" when no tag is open.
  void RenderEndTag();
  // The tag last begun or closed: after RenderEndTag this is the tag just closed, not the one
  // around it.
  HtmlTextWriterTag TagKey() const { return tag_key_; }
  const std::u16string& TagName() const { return tag_name_; }
  // Includes NonClosing and refused tags until their RenderEndTag.
  size_t OpenTagCount() const { return end_tags_.size(); }

  void WriteBeginTag(std::u16string_view name);
  void WriteFullBeginTag(std::u16string_view name);
  void WriteEndTag(std::u16string_view name);
  // Values are escaped whatever `encode` says: they may carry document text.
  void WriteAttribute(std::u16string_view name, std::u16string_view value, bool encode = false);
  // Writes one declaration with its semicolon and no quotes; the caller has to have opened the
  // style attribute.
  void WriteStyleAttribute(std::u16string_view name, std::u16string_view value,
                           bool encode = false);
  // Escapes for use inside an attribute value and does not put out pending tabs.
  void WriteHtmlAttributeEncode(std::u16string_view text);
  void WriteBreak();
  void WriteObsoleteBreak();
  // Throws ArgumentException "text" for an empty text. No-break spaces become "&nbsp;".
  void WriteEncodedText(std::u16string_view text);
  void WriteEncodedUrl(std::u16string_view url);
  void WriteEncodedUrlParameter(std::u16string_view text);
  // A div begin tag carrying the current layout's alignment and wrapping.
  void WriteLayoutDiv();

  // Read by WriteLayoutDiv alone in this class; the other methods ignore it.
  struct Layout {
    WebHorizontalAlign align = WebHorizontalAlign::NotSet;
    bool wrap = true;
  };
  // Gives a reference to change in place; the setting holds for later divs until it is changed
  // again.
  Layout& CurrentLayout() { return current_layout_; }

  // A tag carrying a control style: a span with an empty style is left out, so the text stays
  // where it is.
  void EnterStyle(const WebStyle& style, HtmlTextWriterTag tag = HtmlTextWriterTag::Span);
  // Takes the same style and tag as the matching EnterStyle.
  void ExitStyle(const WebStyle& style, HtmlTextWriterTag tag = HtmlTextWriterTag::Span);

  // Hooks of a rendering pass; this writer needs neither.
  virtual void BeginRender() {}
  virtual void EndRender() {}
  virtual bool RenderDivAroundHiddenInputs() const { return true; }
  virtual bool IsValidFormAttribute(std::u16string_view /*name*/) const { return true; }

 protected:
  // Asked in derived writers only. As the default is true, a derived class that does not override
  // it also renders tags the table does not know.
  virtual bool AcceptTag(std::u16string_view /*name*/, HtmlTextWriterTag /*key*/) { return true; }
  // False drops the attribute from the tag being begun.
  virtual bool AcceptAttribute(std::u16string_view /*name*/, std::u16string_view /*value*/,
                               HtmlTextWriterAttribute /*key*/) {
    return true;
  }
  // False drops the declaration; the value arrives already escaped.
  virtual bool AcceptStyleAttribute(std::u16string_view /*name*/, std::u16string_view /*value*/,
                                    HtmlTextWriterStyle /*key*/) {
    return true;
  }
  // The four text hooks are called once in each RenderBeginTag, whether the tag is accepted or
  // not, and an empty string adds nothing. Their text is written unescaped.
  virtual std::u16string TextBeforeTag() { return {}; }
  // Comes right after the start tag, before the line break of a block.
  virtual std::u16string TextBeforeContent() { return {}; }
  // Asked for when the tag begins, not when it ends, so it cannot depend on the content.
  virtual std::u16string TextAfterContent() { return {}; }
  virtual std::u16string TextAfterTag() { return {}; }
  // An override has to call this version, because the pending flag it clears is private.
  virtual void WritePendingTabs();

 private:
  void StoreAttribute(RenderAttribute attribute);
  void StoreStyleAttribute(std::u16string_view name, std::u16string_view value,
                           HtmlTextWriterStyle key);
  void DropRefusedAttributes();
  void SetCurrentTagKey(HtmlTextWriterTag key);
  void WriteUrlEncoded(std::u16string_view text, bool parameter_mode);
  static std::u16string EncodeUrlValue(std::u16string_view url);

  TextOutput& writer_;
  // A copy, written once for each indent level.
  std::u16string tab_string_;
  int32_t indent_level_ = 0;
  // False at first, so the first line gets no tabs even if an indent was set; each line break sets
  // it.
  bool tabs_pending_ = false;
  RenderAttributeList attributes_;
  WebRenderStyleList styles_;
  // The innermost open tag is last.
  std::vector<TagStackEntry> end_tags_;
  HtmlTextWriterTag tag_key_ = HtmlTextWriterTag::Unknown;
  // Holds the caller's spelling when the key is Unknown.
  std::u16string tag_name_;
  Layout current_layout_;
};

}  // namespace qw::html
