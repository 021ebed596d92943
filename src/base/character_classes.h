// Unicode classes of single UTF-16 code units, as word-level commands (search, fields) need them.
#pragma once

namespace qw {

// A letter (upper, lower, title, modifier or other case) or a decimal digit.
bool IsLetterOrDecimalDigit(char16_t character);

}  // namespace qw
