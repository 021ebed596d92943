/*
 * Classifies one UTF-16 code unit by its ICU general category; a surrogate half falls to the
 * default case and gives false.
 */
#include "base/character_classes.h"

#include <unicode/uchar.h>

namespace qw {

bool IsLetterOrDecimalDigit(char16_t character) {
  switch (u_charType(character)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace qw
