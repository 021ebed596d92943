// Where tables were cut at the bottom of a column, kept between roll-backs of the layout until
// the top-level table is complete: per table, the bottom of each table piece that ends in a
// break; and the pieces whose first row did not fit an empty column, whose row is then accepted
// down to a given anchor whatever its height.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qw {

class Table;

class TableBreaks {
 public:
  // Drops the breaks of later pieces first; an index already registered keeps its bottom.
  void AddTableBreak(const Table& table, int32_t table_view_info_index, int32_t bottom_bounds);
  [[nodiscard]] std::optional<int32_t> GetTableBreak(const Table& table,
                                                     int32_t table_view_info_index) const;
  // Also forgets the infinity heights.
  void RemoveAllTableBreaks();
  // An index already registered keeps its anchor.
  void AddInfinityTableBreak(int32_t table_view_info_index, int32_t bottom_anchor_index);
  [[nodiscard]] std::optional<int32_t> IsInfinityHeight(int32_t table_view_info_index) const;

 private:
  struct Breaks {
    // Where the table began when it was registered: a table made after an edit deleted this one
    // may reuse its address, and must not inherit its breaks.
    int32_t start_paragraph_index = -1;
    std::vector<std::pair<int32_t, int32_t>> pairs;  // (piece index, bottom), sorted by index
  };
  const Breaks* Find(const Table& table) const;

  std::unordered_map<const Table*, Breaks> table_breaks_;
  std::map<int32_t, int32_t> infinity_heights_;
};

}  // namespace qw
