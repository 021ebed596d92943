// What the HTML tokenizer hands the reader: runs of text, opening, closing and self-closing tags
// with their attributes, and comments (markup declarations read as comments), with the tag-name
// identifiers the reader dispatches on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw::html {

enum class HtmlElementType : uint8_t { Content, OpenTag, CloseTag, EmptyTag, Comment };

enum class HtmlTagNameId : uint8_t {
  Unknown,
  LI,
  TD,
  TR,
  TH,
  Table,
  NumberingList,
  BulletList,
  Style,
  Abbr,
  Acronym,
  Address,
  Area,
  BaseFont,
  Bdo,
  BgSound,
  Button,
  Cite,
  Dd,
  Del,
  Dfn,
  Dl,
  Dt,
  Embed,
  Fieldset,
  Form,
  Frame,
  FrameSet,
  Hr,
  Iframe,
  Input,
  Ins,
  Kbd,
  Label,
  Legend,
  Map,
  Nobr,
  Noembed,
  NoFrames,
  NoScript,
  Object,
  OptGroup,
  Option,
  Param,
  Q,
  Samp,
  Select,
  TextArea,
  TT,
  Var,
  Wbr,
  Xmp,
  Html,
  Head,
  Base,
  Meta,
  Title,
  Link,
  Anchor,
  Body,
  Bold,
  Italic,
  Underline,
  Paragraph,
  Strong,
  Big,
  Small,
  Preformatted,
  Font,
  LineBreak,
  Emphasized,
  Img,
  Heading1,
  Heading2,
  Heading3,
  Heading4,
  Heading5,
  Heading6,
  SuperScript,
  SubScript,
  Center,
  S,
  Strike,
  Code,
  Span,
  Div,
  Script,
  Blockquote,
  Caption,
  Thead,
  Tfoot,
  Tbody,
  Col,
  ColGroup,
  Namespace
};
inline constexpr int32_t kHtmlTagNameIdCount = static_cast<int32_t>(HtmlTagNameId::Namespace) + 1;

// The identifier of an upper-case tag name; Namespace for an unknown name with a ":", Unknown for
// any other.
HtmlTagNameId GetTagNameId(std::u16string_view upper_case_name);
// How many names the table knows.
int32_t TagNameTableSize();

struct Attribute {
  std::u16string name;   // upper case (ASCII letters)
  std::u16string value;  // trimmed, references left as written
};

class HtmlElement {
 public:
  virtual ~HtmlElement() = default;
  virtual HtmlElementType ElementType() const = 0;
  // The characters of the source that made the element, exactly as read.
  const std::u16string& RawText() const { return raw_text_; }
  void SetRawText(std::u16string value) { raw_text_ = std::move(value); }

 private:
  std::u16string raw_text_;
};

class Tag final : public HtmlElement {
 public:
  explicit Tag(HtmlElementType type) : type_(type) {}
  HtmlElementType ElementType() const override { return type_; }
  HtmlTagNameId NameId() const { return name_id_; }
  void SetNameId(HtmlTagNameId value) { name_id_ = value; }
  std::vector<Attribute>& Attributes() { return attributes_; }
  const std::vector<Attribute>& Attributes() const { return attributes_; }
  // The identifier and the attributes; neither the kind nor the raw text.
  void CopyFrom(const Tag& tag) {
    name_id_ = tag.name_id_;
    attributes_ = tag.attributes_;
  }
  // The same, taking the attributes out of `tag`.
  void MoveFrom(Tag& tag) {
    name_id_ = tag.name_id_;
    attributes_ = std::move(tag.attributes_);
  }

 private:
  HtmlElementType type_;
  HtmlTagNameId name_id_ = HtmlTagNameId::Unknown;
  std::vector<Attribute> attributes_;
};

class Comment final : public HtmlElement {
 public:
  explicit Comment(std::u16string text) : comment_text_(std::move(text)) {}
  HtmlElementType ElementType() const override { return HtmlElementType::Comment; }
  const std::u16string& CommentText() const { return comment_text_; }

 private:
  std::u16string comment_text_;
};

class Content final : public HtmlElement {
 public:
  explicit Content(std::u16string text) : content_text_(std::move(text)) {}
  HtmlElementType ElementType() const override { return HtmlElementType::Content; }
  // White space collapsed (see NormalizeHtmlText).
  const std::u16string& ContentText() const { return content_text_; }

 private:
  std::u16string content_text_;
};

using HtmlElementPtr = std::shared_ptr<HtmlElement>;
using HtmlElementList = std::vector<HtmlElementPtr>;

// White space as the tokenizer and the reader see it: TAB to CR, space, U+0085, U+00A0 and the
// Unicode space, line and paragraph separators.
bool IsHtmlWhiteSpace(char16_t ch);
// When the text holds NUL, TAB, LF or CR or two spaces in a row, every run of those characters
// becomes one space (nothing is trimmed); otherwise the text is returned as it is.
std::u16string NormalizeHtmlText(std::u16string_view text);

}  // namespace qw::html
