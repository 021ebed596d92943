#include "model/story_formatting/story_property_modifiers.h"

#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

IndexRange FindRunIndexRange(const SimplePieceTable& piece_table, int32_t log_position,
                             int32_t length) {
  const RunInfo info = piece_table.FindRunInfo(log_position, length);
  return {info.Start().RunIndex(), info.End().RunIndex()};
}

const TextRunBase& RunAt(const SimplePieceTable& piece_table, int32_t run_index) {
  return *piece_table.Run(run_index);
}

TextRunBase& AsTextRun(RunBase& run) { return static_cast<TextRunBase&>(run); }

}  // namespace qw
