// The small results and state names that the row formatting machinery passes around. Member order
// is fixed: several tables index by these ordinals.
#pragma once

#include <cstdint>

#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"

namespace qw {

// The 52 states of the row machine. Members without an object of their own reuse the object of
// their plain variant (the AfterFloatingObject variants), see ParagraphBoxFormatter::ChangeState.
enum class ParagraphBoxFormatterState : uint8_t {
  ParagraphStart,
  ParagraphStartAfterBreak,
  ParagraphStartFromTheMiddle,
  ParagraphStartAfterFloatingObject,
  ParagraphStartFromTheMiddleAfterFloatingObject,
  RowEmpty,
  RowEmptyAfterFloatingObject,
  RowWithSpacesOnly,
  RowWithTextOnly,
  RowWithInlineObjectOnly,
  RowWithTextOnlyAfterFloatingObject,
  RowWithDashOnly,
  RowWithDashOnlyAfterFloatingObject,
  RowWithTextOnlyAfterFirstLeadingTab,
  RowWithTextOnlyAfterFirstLeadingTabAfterFloatingObject,
  RowSpaces,
  RowText,
  RowTextAfterFloatingObject,
  RowDashAfterText,
  RowDash,
  RowDashAfterFloatingObject,
  RowWithDashAfterTextOnly,
  RowTextSplit,
  RowTextSplitAfterFloatingObject,
  RowTextSplitFloatingObject,
  RowTextSplitAfterFirstLeadingTab,
  RowTextSplitAfterFirstLeadingTabAfterFloatingObject,
  RowDashSplit,
  RowDashSplitAfterFloatingObject,
  RowEmptyHyphenation,
  RowEmptyHyphenationAfterFloatingObject,
  RowTextHyphenationFirstSyllable,
  RowTextHyphenationFirstSyllableAfterFloatingObject,
  RowTextHyphenationFirstSyllableAfterFirstLeadingTab,
  RowTextHyphenationFirstSyllableAfterFirstLeadingTabAfterFloatingObject,
  RowTextHyphenation,
  RowTextHyphenationAfterFloatingObject,
  RowFirstLeadingTab,
  RowLeadingTab,
  RowLeadingTabAfterFloatingObject,
  RowTab,
  RowTabAfterFloatingObject,
  RowLineBreak,
  RowPageBreak,
  RowPageBreakAtParagraphStart,
  RowColumnBreak,
  RowColumnBreakAtParagraphStart,
  SectionBreakAfterParagraphMark,
  FloatingObject,
  ParagraphFrame,
  ContinueFromParagraph,
  Final,
};
inline constexpr int kParagraphBoxFormatterStateCount = 52;

enum class CharacterFormatterState : uint8_t {
  Start,
  Spaces,
  Tab,
  FirstDash,
  Dash,
  Separator,
  LineBreak,
  PageBreak,
  ColumnBreak,
  Text,
  InlineObject,
  LayoutDependentText,
  FloatingObject,
  Final,
};
inline constexpr int kCharacterFormatterStateCount = 14;

enum class AddBoxResult : uint8_t {
  Success,
  HorizontalIntersect,
  LeaveColumnPlain,
  LeaveColumnFirstCellRow,
  IntersectWithFloatObject,
  RestartDueFloatingObject,
};

enum class StateContinueFormatResult : uint8_t {
  Success,
  RestartDueFloatingObject,
  RestartDueOrphanedObjects,
};

enum class AdjustEndPositionResult : uint8_t { Success, Failure };

enum class SplitBoxResult : uint8_t { Fitted, SingleCharacter, DoesNotFit };

enum class FormattingProcess : uint8_t {
  ContinueFromParagraph,
  Continue,
  RestartFromTheStartOfRow,
  Finish,
};

// The outcome of one FormatNextRow call.
struct FormattingProcessResult {
  DocumentModelPosition restart_position;  // the null position unless a restart
  FormattingProcess formatting_process = FormattingProcess::Continue;
  int32_t paragraph_index = 0;  // for ContinueFromParagraph
  bool force_restart = false;

  static FormattingProcessResult Of(FormattingProcess process) {
    FormattingProcessResult result;
    result.formatting_process = process;
    return result;
  }
};

// The characters that structure a paragraph's layout.
namespace characters {
inline constexpr char16_t kTab = u'\t';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr char16_t kPageBreak = u'\f';
inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr char16_t kColumnBreak = u'\x0E';
inline constexpr char16_t kSectionMark = u'\x1D';
inline constexpr char16_t kObjectMark = u'\x08';
inline constexpr char16_t kInlinePicture = u'\uFFFC';
inline constexpr char16_t kHyphenMark = u'\x1F';

constexpr bool IsSpace(char16_t ch) { return ch == u' ' || ch == u'\u2002' || ch == u'\u2003'; }
constexpr bool IsDash(char16_t ch) { return ch == u'-' || ch == u'\u2013' || ch == u'\u2014'; }
// A character that ends a word in the text states.
constexpr bool IsTextTerminator(char16_t ch) {
  return IsSpace(ch) || IsDash(ch) || ch == kTab || ch == kLineBreak || ch == kPageBreak ||
         ch == kColumnBreak || ch == kObjectMark;
}
}  // namespace characters

}  // namespace qw
