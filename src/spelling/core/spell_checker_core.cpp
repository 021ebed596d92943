/*
 * Converts the checker's small value types: the popup menu set to and from its stored byte, and an
 * autocorrection between plain integer offsets and the text controller's position objects. The
 * word info is filled from a range through the controller and can be turned back into one without
 * it.
 */
#include "spelling/core/spell_checker_core.h"

namespace qw {

namespace {
// Has to match the number of enum members; the bits of members beyond it would be dropped on
// reading.
constexpr int kPopupMenuItemCount = 7;

int32_t NumberOf(const SpellCheckerPositionPtr& position) {
  return position ? position->ToInteger() : 0;
}
}  // namespace

uint8_t PopupMenuItemsToByte(SpellCheckerPopupMenuItems items) {
  uint8_t value = 0;
  items.ForEach([&value](SpellCheckerPopupMenuItem item) {
    // Delete (2) and Ignore (6) give 4 + 64 = 68.
    value = static_cast<uint8_t>(value | (1u << static_cast<unsigned>(item)));
  });
  return value;
}

SpellCheckerPopupMenuItems PopupMenuItemsFromByte(uint8_t value) {
  SpellCheckerPopupMenuItems items;
  for (int i = 0; i < kPopupMenuItemCount; ++i) {
    // Bit 7 has no member and is ignored, so 255 reads the same as 127.
    if (value & (1u << i)) items.Include(static_cast<SpellCheckerPopupMenuItem>(i));
  }
  return items;
}

SpellCheckerAutoCorrectWordInfo::SpellCheckerAutoCorrectWordInfo(
    const SpellCheckerAutoCorrectWordRange& range, ISpellCheckTextController& controller) {
  Reset();
  InitializeWordRange(range, controller);
}

void SpellCheckerAutoCorrectWordInfo::InitializeWordRange(
    const SpellCheckerAutoCorrectWordRange& range, ISpellCheckTextController& controller) {
  cursor_log_position = range.new_sel_start;
  // The finish is exclusive: start 10 and length 3 give positions 10 and 13, and ToWordRange gets
  // 3 back as 13 - 10.
  word_position_finish = controller.CreatePosition(range.sel_start + range.sel_length);
  word_position_start = controller.CreatePosition(range.sel_start);
  word = range.replacement;
}

void SpellCheckerAutoCorrectWordInfo::Reset() {
  last_key = 0;
  cursor_log_position = 0;
  spelling_area_finish.reset();
  spelling_area_start.reset();
  word_position_finish.reset();
  word_position_start.reset();
  word.clear();
}

void SpellCheckerAutoCorrectWordInfo::ToWordRange(SpellCheckerAutoCorrectWordRange& range) const {
  range.replacement = word;
  range.sel_start = NumberOf(word_position_start);
  range.sel_length = NumberOf(word_position_finish) - range.sel_start;
  range.new_sel_start = cursor_log_position;
}

}  // namespace qw
