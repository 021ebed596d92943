#include "control/dialogs/qt/dialog_strings.h"

#include <array>

namespace qw {
namespace {

constexpr std::array<StringTableRow, kDialogStringIdCount> kRows = {
    {QW_DIALOG_STRINGS(QW_STRING_TABLE_ROW)}};

const StringTable& Table() {
  static const StringTable kTable(kRows);
  return kTable;
}

}  // namespace

std::u16string Str(DialogStringId id) { return Table().Str(static_cast<size_t>(id)); }

std::u16string_view StrDefault(DialogStringId id) { return kRows[static_cast<size_t>(id)].text; }

std::u16string_view StrName(DialogStringId id) { return kRows[static_cast<size_t>(id)].name; }

}  // namespace qw
