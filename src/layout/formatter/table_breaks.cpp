/*
 * Keeps each table's breaks in a vector ordered by piece index: AddTableBreak drops later pieces
 * before it appends, which lets GetTableBreak use a binary search. Infinity heights are kept
 * apart, by piece index alone and not by table.
 */
#include "layout/formatter/table_breaks.h"

#include <algorithm>

#include "model/tables/table.h"

namespace qw {

const TableBreaks::Breaks* TableBreaks::Find(const Table& table) const {
  auto it = table_breaks_.find(&table);
  // An entry with another start paragraph counts as absent here; AddTableBreak empties it when it
  // next registers a break for that address.
  if (it == table_breaks_.end() || it->second.start_paragraph_index != table.StartParagraphIndex())
    return nullptr;
  return &it->second;
}

void TableBreaks::AddTableBreak(const Table& table, int32_t table_view_info_index,
                                int32_t bottom_bounds) {
  Breaks& breaks = table_breaks_[&table];
  // A fresh entry holds -1, so it takes the table's start paragraph here too.
  if (breaks.start_paragraph_index != table.StartParagraphIndex()) {
    breaks.pairs.clear();  // left by an earlier table at the same address
    breaks.start_paragraph_index = table.StartParagraphIndex();
  }
  // With pieces 0, 1 and 2 stored, adding piece 1 again drops piece 2 and leaves the bottom of
  // piece 1 as it was.
  auto& pairs = breaks.pairs;
  while (!pairs.empty() && pairs.back().first > table_view_info_index) pairs.pop_back();
  if (!pairs.empty() && pairs.back().first == table_view_info_index) return;
  pairs.emplace_back(table_view_info_index, bottom_bounds);
}

std::optional<int32_t> TableBreaks::GetTableBreak(const Table& table,
                                                  int32_t table_view_info_index) const {
  const Breaks* breaks = Find(table);
  if (!breaks) return std::nullopt;
  auto it = std::lower_bound(
      breaks->pairs.begin(), breaks->pairs.end(), table_view_info_index,
      [](const std::pair<int32_t, int32_t>& pair, int32_t index) { return pair.first < index; });
  // The search stops at the first index not below the one asked for, which may be a later piece,
  // so equality is checked.
  if (it == breaks->pairs.end() || it->first != table_view_info_index) return std::nullopt;
  return it->second;
}

void TableBreaks::RemoveAllTableBreaks() {
  table_breaks_.clear();
  infinity_heights_.clear();
}

void TableBreaks::AddInfinityTableBreak(int32_t table_view_info_index,
                                        int32_t bottom_anchor_index) {
  infinity_heights_.emplace(table_view_info_index, bottom_anchor_index);
}

std::optional<int32_t> TableBreaks::IsInfinityHeight(int32_t table_view_info_index) const {
  auto it = infinity_heights_.find(table_view_info_index);
  if (it == infinity_heights_.end()) return std::nullopt;
  return it->second;
}

}  // namespace qw
