#include "commands/core/command_captions.h"

#include <array>

#include "base/messages.h"

namespace qw {
namespace {

constexpr std::array<StringTableRow, kCommandStringIdCount> kRows = {
    {QW_COMMAND_CAPTION_STRINGS(QW_STRING_TABLE_ROW)}};

const StringTable& Table() {
  static const StringTable kTable(kRows);
  return kTable;
}

}  // namespace

std::u16string Str(CommandStringId id) { return Table().Str(static_cast<size_t>(id)); }

std::u16string_view StrDefault(CommandStringId id) { return kRows[static_cast<size_t>(id)].text; }

std::u16string_view StrName(CommandStringId id) { return kRows[static_cast<size_t>(id)].name; }

}  // namespace qw
