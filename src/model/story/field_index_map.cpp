/*
 * Keeps unique integer keys in a treap whose nodes sit in one vector and link by index, so a range
 * of keys can move without a visit to each node. Edits cut the tree with Split and put the pieces
 * back with Join in ascending key order, pushing owed deltas down before children are relinked.
 * Find and Keys leave the tree alone and add up those deltas on the way down. Slots given up by
 * Erase or Shift are reused by Make.
 */
#include "model/story/field_index_map.h"

#include <utility>

namespace qw {

std::optional<size_t> FieldIndexMap::Find(int32_t key) const {
  // The deltas pending above a node are added on the way down, so a lookup changes nothing.
  int64_t pending = 0;
  for (int32_t node = root_; node != kNone;) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    const int64_t at = n.key + pending;
    if (at == key) return n.value;
    // Added after the comparison because a node's own key already includes its delta: with root 5
    // and child 8, Shift(5, 2) stores 7 in the root with 2 pending, so the child's stored 8 reads
    // as 10.
    pending += n.pending;
    node = key < at ? n.left : n.right;
  }
  return std::nullopt;
}

void FieldIndexMap::Push(int32_t node) {
  Node& n = nodes_[static_cast<size_t>(node)];
  if (n.pending == 0) return;
  for (const int32_t child : {n.left, n.right}) {
    if (child == kNone) continue;
    Node& c = nodes_[static_cast<size_t>(child)];
    c.key += n.pending;
    c.pending += n.pending;
  }
  n.pending = 0;
}

std::pair<int32_t, int32_t> FieldIndexMap::Split(int32_t tree, int64_t key) {
  if (tree == kNone) return {kNone, kNone};
  // The delta must go down first: a child cut loose from this node would otherwise lose the shift
  // it is owed.
  Push(tree);
  Node& n = nodes_[static_cast<size_t>(tree)];
  if (n.key < key) {
    const auto [low, high] = Split(n.right, key);
    nodes_[static_cast<size_t>(tree)].right = low;
    return {tree, high};
  }
  const auto [low, high] = Split(n.left, key);
  nodes_[static_cast<size_t>(tree)].left = high;
  return {low, tree};
}

int32_t FieldIndexMap::Join(int32_t low, int32_t high) {
  if (low == kNone) return high;
  if (high == kNone) return low;
  // The higher priority becomes the root, which keeps the expected depth logarithmic.
  if (nodes_[static_cast<size_t>(low)].priority > nodes_[static_cast<size_t>(high)].priority) {
    Push(low);
    const int32_t right = Join(nodes_[static_cast<size_t>(low)].right, high);
    nodes_[static_cast<size_t>(low)].right = right;
    return low;
  }
  Push(high);
  const int32_t left = Join(low, nodes_[static_cast<size_t>(high)].left);
  nodes_[static_cast<size_t>(high)].left = left;
  return high;
}

int32_t FieldIndexMap::Make(int64_t key, size_t value) {
  // xorshift32: priorities need only be spread, not unpredictable.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  const Node node{.key = key, .value = value, .priority = seed_};
  if (!free_.empty()) {
    const int32_t index = free_.back();
    free_.pop_back();
    // Overwriting the whole node also resets its old links and pending delta.
    nodes_[static_cast<size_t>(index)] = node;
    return index;
  }
  nodes_.push_back(node);
  return static_cast<int32_t>(nodes_.size() - 1);
}

void FieldIndexMap::Set(int32_t key, size_t value) {
  auto [low, rest] = Split(root_, key);
  // Keys are unique, so `same` holds at most one node; the 64-bit sum keeps key + 1 from
  // overflowing at the largest int32_t.
  auto [same, high] = Split(rest, int64_t{key} + 1);
  if (same == kNone)
    same = Make(key, value);
  else
    nodes_[static_cast<size_t>(same)].value = value;
  root_ = Join(Join(low, same), high);
}

void FieldIndexMap::Erase(int32_t key) {
  auto [low, rest] = Split(root_, key);
  auto [same, high] = Split(rest, int64_t{key} + 1);
  if (same != kNone) free_.push_back(same);
  root_ = Join(low, high);
}

void FieldIndexMap::Clear() {
  nodes_.clear();
  free_.clear();
  root_ = kNone;
}

void FieldIndexMap::Shift(int32_t from, int32_t delta) {
  if (delta == 0 || root_ == kNone) return;
  auto [low, high] = Split(root_, from);
  if (high != kNone) {
    Node& top = nodes_[static_cast<size_t>(high)];
    top.key += delta;
    top.pending += delta;
  }
  if (delta < 0 && high != kNone) {
    // The keys moved below `from` (at most -delta of them) go in among the ones that were there,
    // each giving way to a key it meets.
    auto [moved, rest] = Split(high, from);
    std::vector<int32_t> nodes;
    Collect(moved, nodes);
    // With keys 2, 5, 6 and 9, Shift(5, -3) brings 2 and 3 here and leaves 6 in `rest`: the moved
    // 2 meets the old 2 and is freed, 3 goes in, and the keys end as 2, 3, 6.
    for (const int32_t node : nodes) {
      const Node& n = nodes_[static_cast<size_t>(node)];
      auto [below, above] = Split(low, n.key);
      auto [met, beyond] = Split(above, n.key + 1);
      if (met == kNone) {
        // The old links may still lead to other moved nodes, which are already listed, so the node
        // must rejoin as a tree of its own.
        nodes_[static_cast<size_t>(node)].left = kNone;
        nodes_[static_cast<size_t>(node)].right = kNone;
        met = node;
      } else {
        free_.push_back(node);
      }
      low = Join(Join(below, met), beyond);
    }
    high = rest;
  }
  root_ = Join(low, high);
}

void FieldIndexMap::Collect(int32_t tree, std::vector<int32_t>& nodes) {
  if (tree == kNone) return;
  Push(tree);
  Collect(nodes_[static_cast<size_t>(tree)].left, nodes);
  nodes.push_back(tree);
  Collect(nodes_[static_cast<size_t>(tree)].right, nodes);
}

std::vector<int32_t> FieldIndexMap::Keys() const {
  std::vector<int32_t> keys;
  // In order, with the deltas pending above each node added.
  std::vector<std::pair<int32_t, int64_t>> stack;
  int32_t node = root_;
  int64_t pending = 0;
  while (node != kNone || !stack.empty()) {
    while (node != kNone) {
      // Saves the delta owed from above this node, because the descent to the left goes on to
      // change `pending`.
      stack.emplace_back(node, pending);
      const Node& n = nodes_[static_cast<size_t>(node)];
      pending += n.pending;
      node = n.left;
    }
    const auto [top, above] = stack.back();
    stack.pop_back();
    const Node& n = nodes_[static_cast<size_t>(top)];
    keys.push_back(static_cast<int32_t>(n.key + above));
    pending = above + n.pending;
    node = n.right;
  }
  return keys;
}

}  // namespace qw
