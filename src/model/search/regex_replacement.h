// What the find and replace commands need of regular expressions beside the search itself: the
// error of an unusable pattern, compiling the user's pattern, and expanding a replacement by a
// match. Kept apart from the search classes so that the commands can include it alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "base/regex.h"

namespace qw {

// The pattern could not be compiled, or a match ran out of the engine's limits ("Incorrect
// pattern."); the search commands catch it.
class IncorrectRegularExpressionException : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void ThrowIncorrectPattern();
// The user's pattern compiled under the engine's limits; raises
// IncorrectRegularExpressionException when it does not compile.
std::shared_ptr<const Regex> CompileSearchPattern(std::u16string_view pattern,
                                                  const RegexOptions& options);

// The replacement text for a match: $0 to $99 and \0 to \99 (two digits only when that group
// exists), ${number} and ${name} stand for a group's text, $& for the whole match, $$ and \\ for
// the character itself. A group that took no part stands for nothing; a reference to a group
// the pattern lacks stays as it is written.
std::u16string ExpandReplacement(const RegexMatch& match, std::u16string_view replacement);

}  // namespace qw
