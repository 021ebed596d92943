#include "layout/formatter/ideographic_breaks.h"

#include <unicode/uchar.h>

namespace qw {

namespace {

ULineBreak LineBreakClass(char32_t ch) {
  return static_cast<ULineBreak>(u_getIntPropertyValue(static_cast<UChar32>(ch), UCHAR_LINE_BREAK));
}

// The blocks of East Asian scripts: a character elsewhere with an ideographic class (an emoji, a
// pictograph) does not open a break in Latin text.
bool InEastAsianBlock(char32_t ch) {
  return (ch >= 0x1100 && ch <= 0x11FF) ||    // Hangul Jamo
         (ch >= 0x2E80 && ch <= 0xA4CF) ||    // radicals, CJK punctuation, kana, ideographs, Yi
         (ch >= 0xA960 && ch <= 0xA97F) ||    // Hangul Jamo Extended-A
         (ch >= 0xAC00 && ch <= 0xD7FF) ||    // Hangul syllables, Jamo Extended-B
         (ch >= 0xF900 && ch <= 0xFAFF) ||    // compatibility ideographs
         (ch >= 0xFE30 && ch <= 0xFE4F) ||    // compatibility forms
         (ch >= 0xFF00 && ch <= 0xFFEF) ||    // full and half width forms
         (ch >= 0x1B000 && ch <= 0x1B16F) ||  // kana supplement and extensions
         (ch >= 0x20000 && ch <= 0x3FFFF);    // the ideograph planes
}

bool IsIdeographicClass(ULineBreak cls) {
  switch (cls) {
    case U_LB_IDEOGRAPHIC:
    case U_LB_H2:
    case U_LB_H3:
    case U_LB_JL:
    case U_LB_JV:
    case U_LB_JT:
      return true;
    default:
      return false;
  }
}

bool OpensBreak(char32_t ch, ULineBreak cls) {
  return InEastAsianBlock(ch) && IsIdeographicClass(cls);
}

// Characters that may not start a line. Small kana and the prolonged sound mark (class CJ) count
// as nonstarters, as the default rules resolve them.
bool ForbidsBreakBefore(ULineBreak cls) {
  switch (cls) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_BREAK_SYMBOLS:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_POSTFIX_NUMERIC:
    case U_LB_INSEPARABLE:
    case U_LB_BREAK_AFTER:
    case U_LB_HYPHEN:
    case U_LB_QUOTATION:
    case U_LB_GLUE:
    case U_LB_WORD_JOINER:
    case U_LB_COMBINING_MARK:
    case U_LB_ZWJ:
    case U_LB_SURROGATE:
      return true;
    default:
      return false;
  }
}

// Characters that may not end a line (a combining mark or joiner after an ideograph stays with
// what follows too: the mark belongs to its base).
bool ForbidsBreakAfter(ULineBreak cls) {
  switch (cls) {
    case U_LB_OPEN_PUNCTUATION:
    case U_LB_QUOTATION:
    case U_LB_GLUE:
    case U_LB_WORD_JOINER:
    case U_LB_BREAK_BEFORE:
    case U_LB_PREFIX_NUMERIC:
    case U_LB_COMBINING_MARK:
    case U_LB_ZWJ:
    case U_LB_SURROGATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsIdeographicBreak(char32_t before, char32_t after) {
  if (!MayBreakIdeographically(before) && !MayBreakIdeographically(after)) return false;
  const ULineBreak before_class = LineBreakClass(before);
  const ULineBreak after_class = LineBreakClass(after);
  if (!OpensBreak(before, before_class) && !OpensBreak(after, after_class)) return false;
  return !ForbidsBreakAfter(before_class) && !ForbidsBreakBefore(after_class);
}

}  // namespace qw
