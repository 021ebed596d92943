// The HTML tokenizer: a pull parser over the decoded characters of a document that turns them,
// one call at a time, into text runs, tags and comments. It never fails: broken markup becomes
// elements (a tag cut short by the end of the input is text). It knows no document structure;
// nesting and character references belong to the reader.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "formats/html/import/html_element.h"

namespace qw::html {

// The characters the tokenizer reads, with one character of look-ahead.
class HtmlCharReader {
 public:
  explicit HtmlCharReader(std::u16string_view text) : text_(text) {}
  // The next code unit, or -1 at the end.
  int32_t Peek() const { return position_ < text_.size() ? text_[position_] : -1; }
  int32_t Read() { return position_ < text_.size() ? text_[position_++] : -1; }
  bool AtEnd() const { return position_ >= text_.size(); }
  // The code units up to `stop` (or to the end), which stays unread.
  std::u16string_view ReadUntil(char16_t stop) {
    const size_t end = std::min(text_.find(stop, position_), text_.size());
    const std::u16string_view result = text_.substr(position_, end - position_);
    position_ = end;
    return result;
  }

 private:
  std::u16string_view text_;
  size_t position_ = 0;
};

// The code page of a page's bytes without a byte-order mark, or 0: never UTF-16 or UTF-32, and
// NUL bytes do not count.
int32_t DetectHtmlTextEncoding(std::span<const uint8_t> bytes);

class HtmlParser {
 public:
  // The low bytes of the first characters read are kept for the encoding detection.
  static constexpr size_t kDetectionBufferSize = 10000;
  // A tag keeps its first attributes only, so that a hostile tag cannot grow without bound.
  static constexpr size_t kMaxAttributes = 1024;

  HtmlParser();

  // The next element, or null at the end of the input.
  HtmlElementPtr ParseNext(HtmlCharReader& reader);
  struct ScriptBody {
    std::shared_ptr<Content> content;  // null when the input ended at once
    std::shared_ptr<Tag> close_tag;    // null when the input ended before one
  };
  // The body of a script element, read as it is up to a closing script tag (any case, any
  // attributes), and that tag; called right after ParseNext gave the opening script tag.
  ScriptBody ParseNextScript(HtmlCharReader& reader);
  // The code page the charset detection finds in the first characters read; 0 for none.
  int32_t DetectEncoding() const;
  std::span<const uint8_t> DetectionBuffer() const {
    return std::span<const uint8_t>(detection_buffer_.data(), detection_buffer_index_);
  }

 private:
  enum class State : uint8_t {
    StartState,
    ReadContent,
    ReadTag,
    ReadOpenTag,
    ReadEmptyTag,
    ReadComment,
    ReadCommentContent,
    ReadTagName,
    ReadAttributeName,
    WaitAttributeName,
    WaitAttrNameOrEqualSymbol,
    WaitAttributeValue,
    ReadAttributeValue,
    ReadValueInQuotes,
    ReadValueInApostrophe,
    EndTag,
    StopReading
  };

  bool IsReceivedElement(HtmlCharReader& reader);
  void Consume(HtmlCharReader& reader);
  void ConsumeQuotedValue(HtmlCharReader& reader);
  void TakeRawText();
  void ApplyRule(char16_t ch);
  // The checks at the end of a tag: ">" (CheckTagEnd), and also "/" of an opening tag
  // (CheckTagEndOrEmpty).
  bool CheckTagEnd(char16_t ch);
  bool CheckTagEndOrEmpty(char16_t ch);
  void StopAtLessThan();
  void FinishTag();
  void StartAttribute(char16_t ch);
  void SetAttributeName();
  void SetAttributeValue();
  void NewTag(HtmlElementType type);
  HtmlElementPtr CreateContentElement();
  bool TryParseCloseScriptTag(HtmlCharReader& reader, std::shared_ptr<Tag>& tag);

  std::u16string raw_text_;
  std::u16string attr_text_;
  std::u16string comment_text_;
  std::u16string tag_name_;
  State state_ = State::StartState;
  HtmlElementPtr element_;
  std::shared_ptr<Tag> parser_tag_;
  Attribute* attribute_ = nullptr;
  Attribute dropped_attribute_;
  std::array<uint8_t, kDetectionBufferSize> detection_buffer_{};
  size_t detection_buffer_index_ = 0;
};

}  // namespace qw::html
