/*
 * Cuts a stream of HTML characters into text, tags and comments, one element per ParseNext call.
 * IsReceivedElement peeks at a character, lets ApplyRule change the state and build the element,
 * and only then consumes it, so a "<" that ends one element can stay unread as the start of the
 * next. The text read so far, the current tag and its current attribute are members the rules
 * share. ParseNextScript reads a script body, where only the closing script tag counts as markup.
 * The first characters consumed are also kept as bytes for DetectEncoding.
 */
#include "formats/html/import/html_parser.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/text_encoding.h"

namespace qw::html {

namespace {

// A "?" counts as a letter, so "<?xml version=...>" becomes an open tag named "?XML"; a "<" before
// a digit or a space stays text.
bool IsTagStartLetter(char16_t ch) {
  if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'?') return true;
  return ch >= 0x80 && u_isalpha(ch);
}

char16_t UpperCodeUnit(char16_t ch) {
  if (ch < 0x80) return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
  const UChar32 upper = u_toupper(ch);
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : ch;
}

void TrimControls(std::u16string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= 0x20) ++begin;
  while (end > begin && text[end - 1] <= 0x20) --end;
  text.erase(end);
  text.erase(0, begin);
}

}  // namespace

HtmlParser::HtmlParser() = default;

HtmlElementPtr HtmlParser::ParseNext(HtmlCharReader& reader) {
  state_ = State::StartState;
  raw_text_.clear();
  comment_text_.clear();
  if (reader.AtEnd()) return nullptr;
  if (IsReceivedElement(reader)) return element_;
  // The input ended inside an element: what was read is text.
  return CreateContentElement();
}

void HtmlParser::Consume(HtmlCharReader& reader) {
  const int32_t ch = reader.Read();
  if (ch < 0) return;
  raw_text_ += static_cast<char16_t>(ch);
  // ParseNext does not set the index back, so the buffer gathers the low bytes of the first
  // characters consumed across elements, markup included, until it is full.
  if (detection_buffer_index_ < kDetectionBufferSize)
    detection_buffer_[detection_buffer_index_++] = static_cast<uint8_t>(ch & 0xFF);
}

bool HtmlParser::IsReceivedElement(HtmlCharReader& reader) {
  int32_t ch = reader.Peek();
  if (ch < 0) return false;
  for (;;) {
    ApplyRule(static_cast<char16_t>(ch));
    // EndTag takes the ">" into the element, while StopReading leaves the "<" unread: for "ab<p>"
    // the first call gives "ab" and the second starts at the "<".
    if (state_ == State::EndTag) {
      Consume(reader);
      TakeRawText();
      return true;
    }
    if (state_ == State::StopReading) {
      TakeRawText();
      return true;
    }
    Consume(reader);
    // The state changed on the opening quote, which Consume has just taken, so the bulk read
    // starts at the first character of the value.
    if (state_ == State::ReadValueInQuotes || state_ == State::ReadValueInApostrophe)
      ConsumeQuotedValue(reader);
    ch = reader.Peek();
    if (ch < 0) return false;
  }
}

void HtmlParser::TakeRawText() {
  // Moved, not copied: a tag may hold a picture's whole "data:" address.
  element_->SetRawText(std::move(raw_text_));
  raw_text_.clear();
}

void HtmlParser::ConsumeQuotedValue(HtmlCharReader& reader) {
  // A quoted value ends only at its quote: it is taken whole, so that a long one (a
  // picture's "data:" address) is copied once instead of growing a character at a time.
  const std::u16string_view value =
      reader.ReadUntil(state_ == State::ReadValueInQuotes ? u'"' : u'\'');
  for (size_t i = 0; i < value.size() && detection_buffer_index_ < kDetectionBufferSize; ++i)
    detection_buffer_[detection_buffer_index_++] = static_cast<uint8_t>(value[i] & 0xFF);
  raw_text_.append(value);
  attr_text_.append(value);
}

// The raw text set here lasts only when the input ended inside the element; otherwise TakeRawText
// replaces it with the characters as read, before normalization.
HtmlElementPtr HtmlParser::CreateContentElement() {
  std::u16string text = NormalizeHtmlText(raw_text_);
  auto content = std::make_shared<Content>(text);
  content->SetRawText(std::move(text));
  element_ = content;
  return element_;
}

void HtmlParser::NewTag(HtmlElementType type) {
  parser_tag_ = std::make_shared<Tag>(type);
  tag_name_.clear();
  attribute_ = nullptr;
}

void HtmlParser::FinishTag() {
  element_ = parser_tag_;
  if (!tag_name_.empty()) {
    parser_tag_->SetNameId(GetTagNameId(tag_name_));
    tag_name_.clear();
  }
}

bool HtmlParser::CheckTagEnd(char16_t ch) {
  if (ch != u'>') return false;
  FinishTag();
  state_ = State::EndTag;
  return true;
}

bool HtmlParser::CheckTagEndOrEmpty(char16_t ch) {
  if (CheckTagEnd(ch)) return true;
  // In a closing tag "/" is an ordinary character.
  if (ch == u'/' && parser_tag_->ElementType() == HtmlElementType::OpenTag) {
    state_ = State::ReadEmptyTag;
    return true;
  }
  return false;
}

// Ends a tag that has no ">": in "<p class=a<b>" the P tag ends at the second "<", which starts
// the next element. The attribute being read keeps only what was already stored, here its name.
void HtmlParser::StopAtLessThan() {
  FinishTag();
  state_ = State::StopReading;
}

void HtmlParser::StartAttribute(char16_t ch) {
  std::vector<Attribute>& attributes = parser_tag_->Attributes();
  // Attributes above the limit are still parsed by the same rules, but into a spare that belongs
  // to no tag. The pointer is taken again after each emplace_back, which may move the earlier
  // attributes.
  if (attributes.size() < kMaxAttributes) {
    attributes.emplace_back();
    attribute_ = &attributes.back();
  } else {
    dropped_attribute_ = {};
    attribute_ = &dropped_attribute_;
  }
  attr_text_.clear();
  if (ch == u'=') {
    state_ = State::WaitAttributeValue;
  } else {
    state_ = State::ReadAttributeName;
    attr_text_ += ch;
  }
}

void HtmlParser::SetAttributeName() {
  std::u16string name = attr_text_;
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  if (attribute_) attribute_->name = std::move(name);
}

void HtmlParser::SetAttributeValue() {
  if (!attribute_) return;
  TrimControls(attr_text_);
  attribute_->value = std::move(attr_text_);
  attr_text_.clear();
}

void HtmlParser::ApplyRule(char16_t ch) {
  switch (state_) {
    case State::StartState:
      state_ = ch == u'<' ? State::ReadTag : State::ReadContent;
      return;
    case State::ReadContent:
      if (ch == u'<') {
        CreateContentElement();
        state_ = State::StopReading;
      }
      return;
    case State::ReadTag:
      if (ch == u'!') {
        state_ = State::ReadComment;
      } else if (ch == u'/') {
        NewTag(HtmlElementType::CloseTag);
        state_ = State::ReadTagName;
      } else if (IsTagStartLetter(ch)) {
        NewTag(HtmlElementType::OpenTag);
        state_ = State::ReadTagName;
        tag_name_ += UpperCodeUnit(ch);
      } else {
        state_ = State::ReadContent;
        // The second "<" of "<<" has to be tested here, because the state just entered sees only
        // the characters after it. The first "<" then becomes text.
        if (ch == u'<') {
          CreateContentElement();
          state_ = State::StopReading;
        }
      }
      return;
    case State::ReadTagName:
      if (CheckTagEndOrEmpty(ch)) return;
      if (ch == u'<') {
        // A half tag is text.
        CreateContentElement();
        state_ = State::StopReading;
      } else if (IsHtmlWhiteSpace(ch)) {
        parser_tag_->SetNameId(GetTagNameId(tag_name_));
        state_ = State::WaitAttributeName;
      } else {
        tag_name_ += UpperCodeUnit(ch);
      }
      return;
    case State::WaitAttributeName:
      if (CheckTagEndOrEmpty(ch) || IsHtmlWhiteSpace(ch)) return;
      if (ch == u'<')
        StopAtLessThan();
      else
        StartAttribute(ch);
      return;
    case State::ReadAttributeName:
      if (CheckTagEndOrEmpty(ch)) {
        // On ">" the tag is already in element_, but parser_tag_ shares the object, so the name
        // still reaches it. In "<input checked>" the value stays empty.
        SetAttributeName();
      } else if (ch == u'<') {
        StopAtLessThan();
      } else if (IsHtmlWhiteSpace(ch)) {
        SetAttributeName();
        state_ = State::WaitAttrNameOrEqualSymbol;
      } else if (ch == u'=') {
        SetAttributeName();
        state_ = State::WaitAttributeValue;
      } else {
        attr_text_ += ch;
      }
      return;
    case State::WaitAttrNameOrEqualSymbol:
      if (CheckTagEndOrEmpty(ch) || IsHtmlWhiteSpace(ch)) return;
      if (ch == u'=')
        state_ = State::WaitAttributeValue;
      else if (ch == u'<')
        StopAtLessThan();
      else
        StartAttribute(ch);
      return;
    case State::WaitAttributeValue:
      // attr_text_ still holds the attribute's name here; without this the value would start with
      // it.
      attr_text_.clear();
      // A "/" here begins an unquoted value (a root-relative address), as it does inside one.
      if (CheckTagEnd(ch) || IsHtmlWhiteSpace(ch)) return;
      if (ch == u'"') {
        state_ = State::ReadValueInQuotes;
      } else if (ch == u'\'') {
        state_ = State::ReadValueInApostrophe;
      } else if (ch == u'<') {
        StopAtLessThan();
      } else {
        state_ = State::ReadAttributeValue;
        attr_text_ += ch;
      }
      return;
    case State::ReadAttributeValue:
      if (ch == u'>') {
        SetAttributeValue();
        CheckTagEnd(ch);
      } else if (ch == u'<') {
        StopAtLessThan();
      } else if (IsHtmlWhiteSpace(ch)) {
        SetAttributeValue();
        state_ = State::WaitAttributeName;
      } else {
        attr_text_ += ch;
      }
      return;
    case State::ReadValueInQuotes:
    case State::ReadValueInApostrophe:
      if (ch == (state_ == State::ReadValueInQuotes ? u'"' : u'\'')) {
        SetAttributeValue();
        state_ = State::WaitAttributeName;
      } else {
        attr_text_ += ch;
      }
      return;
    case State::ReadEmptyTag:
      if (ch == u'>') {
        // All that the empty tag holds comes from MoveFrom, so the name id must be set before it.
        // Characters between the "/" and the ">" are skipped.
        if (!tag_name_.empty()) parser_tag_->SetNameId(GetTagNameId(tag_name_));
        auto empty = std::make_shared<Tag>(HtmlElementType::EmptyTag);
        empty->MoveFrom(*parser_tag_);
        tag_name_.clear();
        element_ = empty;
        state_ = State::EndTag;
      }
      return;
    case State::ReadComment:
      if (ch == u'>') {
        const std::u16string_view text = comment_text_;
        std::u16string finished;
        // Without leading dashes, a declaration such as "<!DOCTYPE html>" ends at its first ">"
        // and becomes a comment with the text "DOCTYPE html".
        if (!text.starts_with(u"--")) {
          finished = text;
        } else if (text.ends_with(u"--")) {
          // "<!-- a>b -->" collects "-- ab --", 8 characters, and substr(2, 4) leaves " ab ". With
          // 3 or fewer the opening and closing dashes overlap, so nothing is cut off.
          finished = text.size() <= 3 ? text : text.substr(2, text.size() - 4);
        } else {
          return;  // the ">" belongs to the comment but not to its text
        }
        element_ = std::make_shared<Comment>(std::move(finished));
        comment_text_.clear();
        state_ = State::EndTag;
      } else {
        comment_text_ += ch;
      }
      return;
    case State::ReadOpenTag:
    case State::ReadCommentContent:
    case State::EndTag:
    case State::StopReading:
      return;
  }
}

// Expects the "<" already read and a "/" next, so it starts in ReadTag and adds the "<" to
// raw_text_ itself. On failure raw_text_ holds everything read, for the caller to add to the body.
bool HtmlParser::TryParseCloseScriptTag(HtmlCharReader& reader, std::shared_ptr<Tag>& tag) {
  if (reader.AtEnd()) return false;
  state_ = State::ReadTag;
  raw_text_ += u'<';
  if (!IsReceivedElement(reader)) return false;
  auto* found = dynamic_cast<Tag*>(element_.get());
  if (!found || found->ElementType() != HtmlElementType::CloseTag ||
      found->NameId() != HtmlTagNameId::Script) {
    raw_text_ = element_->RawText();  // it belongs to the script's body
    return false;
  }
  tag = std::static_pointer_cast<Tag>(element_);
  return true;
}

// For "a</b>c</script>" the "</b>" is read as a tag, found not to end the script and added back,
// which gives the body "a</b>c" and the close tag. When the input ends first, close_tag stays
// null, and so does content if nothing was read.
HtmlParser::ScriptBody HtmlParser::ParseNextScript(HtmlCharReader& reader) {
  ScriptBody result;
  std::u16string body;
  for (;;) {
    // Read directly, not through Consume, so script text stays out of the detection buffer, except
    // for possible closing tags.
    const int32_t ch = reader.Read();
    if (ch < 0) {
      if (body.empty()) return result;
      break;
    }
    if (ch == u'<' && reader.Peek() == u'/') {
      raw_text_.clear();
      comment_text_.clear();
      std::shared_ptr<Tag> tag;
      if (TryParseCloseScriptTag(reader, tag)) {
        result.close_tag = std::move(tag);
        break;
      }
      body += raw_text_;
      raw_text_.clear();
      continue;
    }
    body += static_cast<char16_t>(ch);
  }
  result.content = std::make_shared<Content>(body);
  result.content->SetRawText(std::move(body));
  return result;
}

int32_t DetectHtmlTextEncoding(std::span<const uint8_t> bytes) {
  // The markup was read one byte per character, so the page is in no two- or four-byte encoding:
  // NUL bytes in it are stray bytes, which would make the detection guess UTF-16.
  std::vector<uint8_t> without_nul;
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
    without_nul.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(without_nul),
                 [](uint8_t b) { return b != 0; });
    // The span now views without_nul, which is declared outside this block so that it outlives the
    // detection below.
    bytes = without_nul;
  }
  const int32_t code_page = DetectTextEncoding(bytes);
  const bool wide = code_page == kCodePageUtf16LE || code_page == kCodePageUtf16BE ||
                    code_page == kCodePageUtf32LE || code_page == kCodePageUtf32BE;
  return wide ? 0 : code_page;
}

int32_t HtmlParser::DetectEncoding() const { return DetectHtmlTextEncoding(DetectionBuffer()); }

}  // namespace qw::html
