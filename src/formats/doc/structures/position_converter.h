// Turns the character positions of a Word 97-2003 file that ranges (bookmarks and the like) name
// into log positions of the story being filled. The positions that matter are collected first;
// while a story's objects are inserted, each object reports where its text went, and every
// collected position it covers is mapped. A position on text that produced nothing maps to the
// position of the next object, which the owner may refuse.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace qw::doc {

class PositionConverter {
 public:
  void BeginInit();
  // Ignored outside BeginInit and EndInit.
  void AppendPositions(std::span<const int32_t> positions);
  void EndInit();

  // Stories nest: a note replayed inside the text opens an inner range and closes it first.
  void BeginEmbeddedContent(int32_t start, int32_t end);
  void EndEmbeddedContent();
  void AdvanceNext(int32_t log_position, int32_t original_position, int32_t length);
  // In the current range (both ends included).
  bool ContainsPosition(int32_t position) const;
  // The current range's first and last position; false outside every range.
  bool CurrentRange(int32_t& start, int32_t& end) const;
  // False for a position never reached, and for one on left-out text when `skip_deleted_position`.
  bool TryConvert(int32_t position, bool skip_deleted_position, int32_t& log_position) const;

  const std::vector<int32_t>& OriginalPositions() const { return original_positions_; }

 private:
  struct State {
    int32_t start = 0;
    int32_t end = 0;
    std::map<int32_t, int32_t> positions_mapping;
    std::map<int32_t, int32_t> skipped_positions_mapping;
    int32_t current_position_index = -1;
  };

  bool edit_enabled_ = false;
  std::vector<int32_t> unique_positions_;
  std::vector<int32_t> original_positions_;
  std::vector<std::unique_ptr<State>> states_;
  std::vector<State*> stack_;
};

}  // namespace qw::doc
