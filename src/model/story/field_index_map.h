// A map from field indexes to values whose keys move with the fields.
//
// A field inserted or removed at an index moves every key from that index on. A sorted map
// would move each such key, so pasting N fields into a story of F of them would cost N x F; the
// keys are kept in a balanced search tree (a treap) instead, where moving all keys from an index
// on is one split, one pending delta on the upper part and one join: O(log n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qw {

class FieldIndexMap {
 public:
  std::optional<size_t> Find(int32_t key) const;
  bool Contains(int32_t key) const { return Find(key).has_value(); }
  // Keys `key`, replacing what it was keyed to.
  void Set(int32_t key, size_t value);
  void Erase(int32_t key);
  void Clear();
  // Keys at or above `from` move by `delta`; a key moved onto one below `from` gives way to it.
  void Shift(int32_t from, int32_t delta);
  // The keys, ascending.
  std::vector<int32_t> Keys() const;

 private:
  static constexpr int32_t kNone = -1;
  struct Node {
    int64_t key = 0;  // as it stands once the pending deltas of the nodes above are added
    size_t value = 0;
    uint32_t priority = 0;
    int64_t pending = 0;  // owed by every node below this one
    int32_t left = kNone;
    int32_t right = kNone;
  };

  // Hands the node's pending delta down to its children.
  void Push(int32_t node);
  // The tree's nodes with keys below `key`, and those at or above it.
  std::pair<int32_t, int32_t> Split(int32_t tree, int64_t key);
  // Every key of `low` lies below every key of `high`.
  int32_t Join(int32_t low, int32_t high);
  int32_t Make(int64_t key, size_t value);
  // The nodes of `tree` in key order.
  void Collect(int32_t tree, std::vector<int32_t>& nodes);

  std::vector<Node> nodes_;
  std::vector<int32_t> free_;
  int32_t root_ = kNone;
  uint32_t seed_ = 2463534242u;
};

}  // namespace qw
