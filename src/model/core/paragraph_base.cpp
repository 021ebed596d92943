/*
 * Answers what a paragraph needs its piece table for: whether it comes last, and at which index in
 * its run range a run stands.
 */
#include "model/core/paragraph_base.h"

#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"

namespace qw {

bool ParagraphBase::IsLast() const { return Index() + 1 == piece_table_->Paragraphs().Count(); }

int32_t ParagraphBase::GetRunIndex(const RunBase* run) const {
  const RunCollection& runs = piece_table_->Runs();
  int32_t first = FirstRunIndex();
  for (int32_t i = LastRunIndex(); i >= first; --i)
    if (runs.GetItem(i) == run) return i;
  return -1;
}

}  // namespace qw
