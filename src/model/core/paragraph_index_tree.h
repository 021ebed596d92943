// The paragraphs of a story, in an index tree that stores no absolute number.
//
// Layout: all nodes live in one vector and refer to each other by 32-bit indexes (a free list
// recycles the slots of removed nodes). A leaf holds up to MaxChildrenCount paragraphs, a middle
// node up to MaxChildrenCount nodes of one level. Every node stores four values relative to its
// parent (the root's are absolute):
//   first_relative_index      index of its first paragraph, relative to the parent's first;
//   relative_first_run_index  } first run index, last run index and log position of its first
//   relative_last_run_index   } paragraph, relative to the parent's; the three are summed
//   relative_log_position     } independently.
// A paragraph stores the last three relative to its leaf; its index in the leaf is its slot there,
// which it does not keep. Its absolute value is the sum along the path from the paragraph to the
// root, so inserting characters, runs or paragraphs touches only one path and the siblings to its
// right, and whole nodes inside a shifted range move at once.
//
// Invariants (Check() verifies them):
//   - a node holds at most MaxChildrenCount children; only the root may be empty (an empty leaf);
//   - the first child of a node and the first paragraph of a leaf have first_relative_index 0,
//     relative first run index 0 and relative log position 0, except for the run index inside a
//     multiple run split window, which OnEndMultipleRunSplit closes;
//   - every child's parent link names the node that holds it; Count() is the number of paragraphs.
// Paragraphs outside the tree (removed and kept for undo) hold their absolute values in the
// relative fields (AfterRemove) until AfterUndoRemove writes them back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/core/paragraph_base.h"

namespace qw {

class IndexedTree;

// The tree-facing half of a paragraph. The tree owns it while it is in the tree.
class CustomParagraph : public ParagraphBase {
 public:
  explicit CustomParagraph(CustomPieceTable* piece_table) : ParagraphBase(piece_table) {}

  bool IsInTree() const { return tree_ != nullptr; }
  int32_t RelativeFirstRunIndexValue() const { return relative_first_run_index_; }
  int32_t RelativeLogPositionValue() const { return relative_log_position_; }

  // The writers take absolute values and store them relative to the leaf.
  void SetRelativeFirstRunIndex(int32_t value);
  void SetRelativeLastRunIndex(int32_t value);
  void SetRelativeLastRunIndexWithoutCheck(int32_t value);
  void SetRelativeLogPosition(int32_t value);

  void ShiftRelativePosition(int32_t delta_length, int32_t delta_first_run_index,
                             int32_t delta_last_run_index);
  void ShiftLogPosition(int32_t delta_length);

  // Called when the paragraph leaves the tree: keep the absolute values.
  void AfterRemove(int32_t first_run_index, int32_t last_run_index, int32_t log_position);
  // Called when the paragraph is back in a tree: write the kept values through the writers.
  void AfterUndoRemove();

 protected:
  // The tree let the paragraph go (kept for undo, or on its way to be freed): what was made
  // only to show it in the tree can go. A paragraph back in a tree is laid out again whole.
  virtual void OnLeftTree() {}
  int32_t GetFirstRunIndex() const override;
  int32_t GetEndLogPosition() const override { return LogPosition() + Length() - 1; }
  int32_t GetIndex() const override;
  int32_t GetLastRunIndex() const override;
  // -1 for a paragraph outside a tree.
  int32_t GetLogPosition() const override;

 private:
  friend class IndexedTree;

  // The paragraph's place among its leaf's paragraphs, found there: a field for it would cost
  // every paragraph a word for at most sixteen comparisons when the index is asked for.
  int32_t SlotInLeaf() const;

  int32_t leaf_ = -1;            // the node that holds the paragraph
  IndexedTree* tree_ = nullptr;  // not owned; null outside a tree
  int32_t relative_first_run_index_ = 0;
  int32_t relative_last_run_index_ = 0;
  int32_t relative_log_position_ = 0;
};

class IndexedTree : public ParagraphBaseCollection {
 public:
  static constexpr int32_t kMaxChildrenCapacity = 16;

  // `maxChildrenCount` is 16 for piece tables; smaller values (at least 4) make deep trees in
  // tests.
  explicit IndexedTree(int32_t max_children_count);
  ~IndexedTree() override;
  IndexedTree(const IndexedTree&) = delete;
  IndexedTree& operator=(const IndexedTree&) = delete;

  int32_t MaxChildrenCount() const { return max_children_; }
  ParagraphBase* GetItemBase(int32_t index) const override { return GetItem(index); }
  void Clear() override;

  CustomParagraph* GetItem(int32_t index) const { return FindItemByIndex(index); }
  // A negative index raises the argument error for "Index"; indexes must be below Count().
  CustomParagraph* FindItemByIndex(int32_t index) const;
  CustomParagraph* First() const;
  CustomParagraph* Last() const;
  // Linear; -1 when absent.
  int32_t IndexOf(const CustomParagraph* paragraph) const;

  // The tree takes the paragraph; the caller then sets its run indexes and log position through
  // the writers (or AfterUndoRemove). `index` may be Count().
  CustomParagraph* Insert(int32_t index, std::unique_ptr<CustomParagraph> paragraph);
  CustomParagraph* Add(std::unique_ptr<CustomParagraph> paragraph) {
    return Insert(count_, std::move(paragraph));
  }
  // Room for `count` more paragraphs added at the end, so that a large load grows the node store
  // once instead of doubling it (and leaving up to half of it unused).
  void Reserve(int32_t count);
  // Detaches the paragraph at the index and hands it to the caller.
  std::unique_ptr<CustomParagraph> RemoveAt(int32_t index);

  // Adds paragraphs after the last one by one without a walk from the root for each: it keeps the
  // path down to the last leaf with that path's absolute values, and fills each node but the
  // last to all but one child, as appending through Insert does. The tree is whole after every
  // Append; nothing else may change it while an appender is in use.
  class Appender {
   public:
    explicit Appender(IndexedTree& tree);
    // The paragraph goes after the last, at the given absolute run indexes and log position.
    CustomParagraph* Append(std::unique_ptr<CustomParagraph> paragraph, int32_t first_run_index,
                            int32_t last_run_index, int32_t log_position);

   private:
    // A node on the path and the absolute values of its first paragraph.
    struct Open {
      int32_t node = -1;
      int32_t index = 0;
      int32_t first_run_index = 0;
      int32_t last_run_index = 0;
      int32_t log_position = 0;
    };
    // The node of the level that takes the next item (whose values `item` holds), made when the
    // level's node is full.
    int32_t Room(size_t level, const Open& item);

    IndexedTree& tree_;
    std::vector<Open> path_;  // the last leaf first, the root last
  };

  void ForEach(const std::function<void(CustomParagraph*)>& action) const;
  // Non-owning, in index order; empty when count <= 0.
  std::vector<CustomParagraph*> GetRange(int32_t index, int32_t count) const;

  // Throws the internal error on the first broken invariant. `allowRunIndexWindow` accepts
  // non-zero first-child run indexes, as inside a multiple run split.
  void Check(bool allow_run_index_window = false) const;
  std::u16string ToString() const;

 protected:
  int32_t GetCount() const override { return count_; }
  ParagraphBase* GetFirstCore() const override { return First(); }
  ParagraphBase* GetLastCore() const override { return Last(); }

  struct Node {
    int32_t parent = -1;
    int32_t first_relative_index = 0;
    int32_t relative_first_run_index = 0;
    int32_t relative_last_run_index = 0;
    int32_t relative_log_position = 0;
    int16_t count = 0;  // at most kMaxChildrenCapacity: the header stays in three words
    bool leaf = true;
    // A middle node's children, or a leaf's paragraphs, which it owns: one or the other, so that
    // a node (one per fifteen paragraphs of a long story) holds no room for both. A leaf's slots
    // past its count are null.
    union {
      std::array<int32_t, kMaxChildrenCapacity> children;
      std::array<CustomParagraph*, kMaxChildrenCapacity> items;
    };

    Node() : items{} {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Node(Node&& other) noexcept { Take(other); }
    Node& operator=(Node&& other) noexcept;
    ~Node() { Release(); }

   private:
    // Takes the other node's values and paragraphs; it keeps no paragraph.
    void Take(Node& other) noexcept;
    void Release() noexcept;
  };

  Node& N(int32_t id) { return nodes_[static_cast<size_t>(id)]; }
  const Node& N(int32_t id) const { return nodes_[static_cast<size_t>(id)]; }
  int32_t Root() const { return root_; }

  // Shift primitives: move an amount between a node and its children; no absolute value changes.
  void ShiftNodeFirstRunIndex(int32_t node, int32_t delta);
  void ShiftNodeLogPosition(int32_t node, int32_t delta);
  void EnsureValidRelativeFirstRunIndex(CustomParagraph* paragraph);
  void EnsureValidRelativeLogPosition(CustomParagraph* paragraph);
  void NormalizeAfterMultipleRunSplit(int32_t node);

 private:
  friend class CustomParagraph;

  int32_t NewNode(bool leaf);
  void FreeNode(int32_t id);
  int32_t InsertInto(int32_t node, int32_t r, std::unique_ptr<CustomParagraph>& paragraph);
  void InsertWithShiftIndex(int32_t leaf, int32_t r, std::unique_ptr<CustomParagraph> paragraph);
  // Puts the paragraph after the leaf's last, with values relative to the leaf's.
  CustomParagraph* AppendToLeaf(int32_t leaf, std::unique_ptr<CustomParagraph> paragraph,
                                int32_t relative_first_run_index, int32_t relative_last_run_index,
                                int32_t relative_log_position);
  int32_t SplitPoint(int32_t position) const;
  // The children from `k` on move to a new node; `d` is the relative index of the first of them.
  int32_t SplitLeaf(int32_t leaf, int32_t k);
  int32_t SplitMiddle(int32_t node, int32_t k, int32_t d);
  void InsertChild(int32_t node, int32_t position, int32_t child);
  bool RemoveFrom(int32_t node, int32_t r, std::unique_ptr<CustomParagraph>& removed);
  void DeleteChildAt(int32_t node, int32_t position);
  CustomParagraph* FindIn(int32_t node, int32_t r) const;
  void FreeSubtree(int32_t node);
  void CheckNode(int32_t node, int32_t& expected_index, bool allow_run_index_window) const;
  void NodeToString(int32_t node, std::u16string& out) const;

  std::vector<Node> nodes_;
  std::vector<int32_t> free_nodes_;
  int32_t root_ = -1;
  int32_t count_ = 0;
  int32_t max_children_;
};

class ParagraphIndexedTree : public IndexedTree {
 public:
  using IndexedTree::IndexedTree;

  // Paragraphs from `from` to `to`, both included, move by the deltas (log position by
  // `deltaLength`, both run indexes by `deltaRunIndex`).
  void RecalcParagraphsPositionsCore(int32_t from, int32_t to, int32_t delta_length,
                                     int32_t delta_run_index);
  int32_t SearchByLogPosition(int32_t log_position) const override;

 private:
  void RecalcNode(int32_t node, int32_t from, int32_t to, int32_t total, int32_t delta_length,
                  int32_t delta_run_index);
};

class CustomParagraphCollection : public ParagraphIndexedTree {
 public:
  using ParagraphIndexedTree::ParagraphIndexedTree;

  void OnBeginMultipleRunSplit() {}
  // Restores the first-child invariants that deferred run shifts left open.
  void OnEndMultipleRunSplit() { NormalizeAfterMultipleRunSplit(Root()); }
};

}  // namespace qw
