// The list-level text conversion both readers share: a level's number text with the offsets of
// its level placeholders becomes the model's display format string.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qw {

// A level's text with its placeholder offsets as the model's display format: the text between
// offsets, "%" doubled, and "%N:s" at each inner offset for the level number found there.
// `positions` starts with 0 and ends with the text's length.
std::u16string BuildListLevelDisplayFormatString(std::span<const int32_t> positions,
                                                 std::u16string_view level_text);

}  // namespace qw
