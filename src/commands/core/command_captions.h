// The commands' texts: the ids of the caption table (command_caption_strings.h) and their current
// texts. The table is the commands' own, apart from the engine's texts (base/messages.h), so that a
// caption added to it recompiles no file below the commands; translations replace its rows by
// name as they replace the engine's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "commands/core/command_caption_strings.h"

namespace qw {

enum class CommandStringId : uint16_t { QW_COMMAND_CAPTION_STRINGS(QW_STRING_TABLE_ID) };

inline constexpr size_t kCommandStringIdCount = 0 QW_COMMAND_CAPTION_STRINGS(QW_STRING_TABLE_COUNT);

// As Str, StrDefault and StrName of the engine's texts (base/messages.h).
std::u16string Str(CommandStringId id);
std::u16string_view StrDefault(CommandStringId id);
std::u16string_view StrName(CommandStringId id);

}  // namespace qw
