/*
 * Keeps the paragraphs of a story in a multiway tree where each node stores its numbers relative
 * to its parent, so that moving a long tail of paragraphs touches a few nodes instead of every
 * paragraph. An absolute number is the paragraph's own value plus those of its leaf and the leaf's
 * ancestors. Insertion and removal change order and index; runs and positions are adjusted by the
 * setters, shifts and recalculation. The shift primitives move a value from children into their
 * node without changing any absolute number. Leaves own their paragraphs, and nodes refer to each
 * other by id, since their storage may move.
 */
#include "model/core/paragraph_index_tree.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "base/exception.h"

namespace qw {

namespace {

// Decimal digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
std::u16string ToU16(int32_t v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CustomParagraph

int32_t CustomParagraph::GetFirstRunIndex() const {
  // Without a tree there is no chain of nodes to add up, so this throws, unlike GetLogPosition,
  // which returns -1.
  if (!tree_) ThrowInternalException();
  // A paragraph holding 2 in a leaf holding 10 under a root holding 100 has first run 112.
  int32_t sum = relative_first_run_index_;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent)
    sum += tree_->N(n).relative_first_run_index;
  return sum;
}

int32_t CustomParagraph::GetLastRunIndex() const {
  if (!tree_) ThrowInternalException();
  // Last run indexes have a chain of their own, which the shift primitives never touch, so a
  // relative value here may be nonzero in a first child.
  int32_t sum = relative_last_run_index_;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent)
    sum += tree_->N(n).relative_last_run_index;
  return sum;
}

int32_t CustomParagraph::GetLogPosition() const {
  if (!tree_) return -1;
  int32_t sum = relative_log_position_;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent) sum += tree_->N(n).relative_log_position;
  return sum;
}

// The slot is not stored, so paragraphs need no renumbering when a neighbour comes or goes; the
// price is a scan of one leaf. A paragraph that its own leaf does not hold is an internal error.
int32_t CustomParagraph::SlotInLeaf() const {
  const IndexedTree::Node& leaf = tree_->N(leaf_);
  for (int32_t i = 0; i < leaf.count; ++i)
    if (leaf.items[static_cast<size_t>(i)] == this) return i;
  ThrowInternalException();
}

int32_t CustomParagraph::GetIndex() const {
  if (!tree_) ThrowInternalException();
  // Slot 3 in a leaf that starts at 8 within a root that starts at 0 gives index 11.
  int32_t sum = SlotInLeaf();
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent) sum += tree_->N(n).first_relative_index;
  return sum;
}

// `value` is an absolute run index; what gets stored is its distance from the sum of the nodes
// above. With nodes adding up to 110, setting 112 stores 2.
void CustomParagraph::SetRelativeFirstRunIndex(int32_t value) {
  if (!tree_ || value < 0) ThrowInternalException();
  int32_t base = 0;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent)
    base += tree_->N(n).relative_first_run_index;
  relative_first_run_index_ = value - base;
  // A negative value, or a nonzero one in the leaf's first paragraph, is moved into the leaf here;
  // the absolute numbers of the neighbours stay as they were.
  tree_->EnsureValidRelativeFirstRunIndex(this);
}

void CustomParagraph::SetRelativeLastRunIndex(int32_t value) {
  if (!tree_) ThrowInternalException();
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"runIndex", value);
  SetRelativeLastRunIndexWithoutCheck(value);
}

// Accepts a negative value, so AfterUndoRemove can put back whatever number was kept. No
// normalising follows, because last run indexes have no rule to restore.
void CustomParagraph::SetRelativeLastRunIndexWithoutCheck(int32_t value) {
  if (!tree_) ThrowInternalException();
  int32_t base = 0;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent)
    base += tree_->N(n).relative_last_run_index;
  relative_last_run_index_ = value - base;
}

void CustomParagraph::SetRelativeLogPosition(int32_t value) {
  if (!tree_) ThrowInternalException();
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"logPosition", value);
  int32_t base = 0;
  for (int32_t n = leaf_; n != -1; n = tree_->N(n).parent)
    base += tree_->N(n).relative_log_position;
  relative_log_position_ = value - base;
  tree_->EnsureValidRelativeLogPosition(this);
}

// Adds to the raw relative values and works outside a tree too. Only a negative first run index is
// passed on at once; a log position that turns negative stays so until the caller normalises it,
// as ShiftLogPosition does.
void CustomParagraph::ShiftRelativePosition(int32_t delta_length, int32_t delta_first_run_index,
                                            int32_t delta_last_run_index) {
  relative_log_position_ += delta_length;
  relative_first_run_index_ += delta_first_run_index;
  relative_last_run_index_ += delta_last_run_index;
  // The shift takes the negative value out of each paragraph of the leaf: -3 in a leaf at 10
  // becomes 0 in a leaf at 7, and a neighbour at 4 becomes 7, so both keep their absolute index.
  if (relative_first_run_index_ < 0 && tree_)
    tree_->ShiftNodeFirstRunIndex(leaf_, relative_first_run_index_);
}

void CustomParagraph::ShiftLogPosition(int32_t delta_length) {
  ShiftRelativePosition(delta_length, 0, 0);
  if (tree_) tree_->EnsureValidRelativeLogPosition(this);
}

// Outside a tree the three fields hold absolute numbers instead of relative ones, and
// AfterUndoRemove relies on that.
void CustomParagraph::AfterRemove(int32_t first_run_index, int32_t last_run_index,
                                  int32_t log_position) {
  relative_first_run_index_ = first_run_index;
  relative_last_run_index_ = last_run_index;
  relative_log_position_ = log_position;
}

// The paragraph must be back in a tree, since the setters throw without one. Insertion leaves the
// fields alone, so they still hold the absolute numbers from AfterRemove, and the setters make
// them relative to the new leaf.
void CustomParagraph::AfterUndoRemove() {
  int32_t first = relative_first_run_index_;
  int32_t last = relative_last_run_index_;
  int32_t log = relative_log_position_;
  SetRelativeFirstRunIndex(first);
  SetRelativeLastRunIndexWithoutCheck(last);
  SetRelativeLogPosition(log);
}

// ---------------------------------------------------------------------------------------------
// IndexedTree: storage

IndexedTree::IndexedTree(int32_t max_children_count) : max_children_(max_children_count) {
  if (max_children_count < 4 || max_children_count > kMaxChildrenCapacity)
    ThrowArgumentExceptionForIntegerValue(u"maxChildrenCount", max_children_count);
  // Even an empty tree has a root leaf, so lookups and the appender need no case for a missing
  // root.
  root_ = NewNode(true);
}

IndexedTree::~IndexedTree() = default;

IndexedTree::Node& IndexedTree::Node::operator=(Node&& other) noexcept {
  if (this != &other) {
    // The old paragraphs must be deleted before Take overwrites the pointers to them; the
    // self-assignment test keeps this from deleting what is being moved.
    Release();
    Take(other);
  }
  return *this;
}

void IndexedTree::Node::Take(Node& other) noexcept {
  parent = other.parent;
  first_relative_index = other.first_relative_index;
  relative_first_run_index = other.relative_first_run_index;
  relative_last_run_index = other.relative_last_run_index;
  relative_log_position = other.relative_log_position;
  count = other.count;
  leaf = other.leaf;
  // Leaf pointers own their paragraphs, so the source is cleared, or both nodes would delete them.
  // Child ids own nothing and can be copied.
  if (leaf) {
    items = other.items;
    other.items.fill(nullptr);
  } else {
    children = other.children;
  }
}

void IndexedTree::Node::Release() noexcept {
  if (!leaf) return;
  for (CustomParagraph*& paragraph : items) delete std::exchange(paragraph, nullptr);
}

// Growing nodes_ may move the stored nodes, so callers keep ids across this call and take Node
// references only after it.
int32_t IndexedTree::NewNode(bool leaf) {
  int32_t id;
  if (!free_nodes_.empty()) {
    id = free_nodes_.back();
    free_nodes_.pop_back();
    N(id) = Node();
  } else {
    id = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  N(id).leaf = leaf;
  return id;
}

void IndexedTree::FreeNode(int32_t id) {
  N(id) = Node();  // frees any paragraph still held
  free_nodes_.push_back(id);
}

void IndexedTree::FreeSubtree(int32_t node) {
  // Children go first, because freeing the node drops the list of their ids.
  if (!N(node).leaf)
    for (int32_t i = 0; i < N(node).count; ++i) FreeSubtree(N(node).children[i]);
  FreeNode(node);
}

void IndexedTree::Reserve(int32_t count) {
  if (count <= 0) return;
  // Appending fills every node but the last with all but one child (SplitPoint): the leaves, and
  // the levels above them, each a fraction of the one below.
  const int64_t per_node = std::max(max_children_ - 1, 1);
  int64_t nodes = 0;
  // With a limit of 10 children and 100 paragraphs the levels need 12, 2 and 1 nodes, 15 in all.
  // The constructor's minimum of 4 makes the divisor at least 3, so the level shrinks each time
  // and the loop ends.
  for (int64_t level = count; level > 1; level = level / per_node + 1)
    nodes += level / per_node + 1;
  nodes_.reserve(nodes_.size() + static_cast<size_t>(nodes));
}

void IndexedTree::Clear() {
  nodes_.clear();
  // Ids left in this list would point past the end of the emptied storage, and NewNode would hand
  // them out.
  free_nodes_.clear();
  root_ = NewNode(true);
  count_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Shift primitives

void IndexedTree::ShiftNodeFirstRunIndex(int32_t node, int32_t delta) {
  // Moves `delta` from the contents into the node: a leaf at 10 with paragraphs at 2, 5 and 9,
  // shifted by 2, becomes a leaf at 12 with paragraphs at 0, 3 and 7. A delta of 0 changes nothing
  // here and only runs the parent rule below.
  N(node).relative_first_run_index += delta;
  if (N(node).leaf) {
    // A paragraph that a positive delta pushes below 0 calls back into this method through
    // ShiftRelativePosition.
    for (int32_t i = 0; i < N(node).count; ++i)
      N(node).items[i]->ShiftRelativePosition(0, -delta, 0);
  } else {
    for (int32_t i = 0; i < N(node).count; ++i)
      N(N(node).children[i]).relative_first_run_index -= delta;
  }
  // A node must not start before its parent, and a first child must start exactly with it, at 0. A
  // value that breaks either rule is moved up one level in the same way, as far as the root, which
  // may hold any value.
  int32_t parent = N(node).parent;
  int32_t value = N(node).relative_first_run_index;
  if (parent != -1 && (value < 0 || (N(parent).children[0] == node && value > 0)))
    ShiftNodeFirstRunIndex(parent, value);
}

void IndexedTree::ShiftNodeLogPosition(int32_t node, int32_t delta) {
  // Log positions follow the same scheme, except that ShiftRelativePosition does not react to a
  // negative log position, so no paragraph calls back into this method.
  N(node).relative_log_position += delta;
  if (N(node).leaf) {
    for (int32_t i = 0; i < N(node).count; ++i)
      N(node).items[i]->ShiftRelativePosition(-delta, 0, 0);
  } else {
    for (int32_t i = 0; i < N(node).count; ++i)
      N(N(node).children[i]).relative_log_position -= delta;
  }
  int32_t parent = N(node).parent;
  int32_t value = N(node).relative_log_position;
  if (parent != -1 && (value < 0 || (N(parent).children[0] == node && value > 0)))
    ShiftNodeLogPosition(parent, value);
}

void IndexedTree::EnsureValidRelativeFirstRunIndex(CustomParagraph* paragraph) {
  int32_t v = paragraph->relative_first_run_index_;
  // Later paragraphs may stand anywhere from 0 up; only a negative value, or a first paragraph
  // away from 0, needs a shift.
  if (v < 0 || (N(paragraph->leaf_).items[0] == paragraph && v > 0))
    ShiftNodeFirstRunIndex(paragraph->leaf_, v);
}

void IndexedTree::EnsureValidRelativeLogPosition(CustomParagraph* paragraph) {
  int32_t v = paragraph->relative_log_position_;
  if (v < 0 || (N(paragraph->leaf_).items[0] == paragraph && v > 0))
    ShiftNodeLogPosition(paragraph->leaf_, v);
}

void IndexedTree::NormalizeAfterMultipleRunSplit(int32_t node) {
  // An empty node has no first child to read from.
  if (N(node).count == 0) return;
  int32_t first_run;
  int32_t first_log;
  if (N(node).leaf) {
    first_run = N(node).items[0]->relative_first_run_index_;
    first_log = N(node).items[0]->relative_log_position_;
  } else {
    // Children are settled first, so the value then read from the first child is final and can be
    // moved into this node.
    for (int32_t i = 0; i < N(node).count; ++i) NormalizeAfterMultipleRunSplit(N(node).children[i]);
    first_run = N(N(node).children[0]).relative_first_run_index;
    first_log = N(N(node).children[0]).relative_log_position;
  }
  if (first_run != 0) ShiftNodeFirstRunIndex(node, first_run);
  if (first_log != 0) ShiftNodeLogPosition(node, first_log);
}

// ---------------------------------------------------------------------------------------------
// Lookup

CustomParagraph* IndexedTree::FindIn(int32_t node, int32_t r) const {
  // `r` counts from the start of the current node: with children starting at 0, 4 and 8, r = 5
  // picks the second child and goes on with 1. There is no range check, so the index must exist in
  // the tree.
  while (!N(node).leaf) {
    const Node& n = N(node);
    int32_t pick = 0;
    for (int32_t j = 1; j < n.count; ++j) {
      if (N(n.children[j]).first_relative_index > r) break;
      pick = j;
    }
    r -= N(n.children[pick]).first_relative_index;
    node = n.children[pick];
  }
  return N(node).items[r];
}

CustomParagraph* IndexedTree::FindItemByIndex(int32_t index) const {
  if (index < 0 || index >= count_) ThrowArgumentExceptionForIntegerValue(u"Index", index);
  return FindIn(root_, index);
}

CustomParagraph* IndexedTree::First() const {
  int32_t node = root_;
  while (!N(node).leaf) node = N(node).children[0];
  // Only the root leaf of an empty tree has a count of 0; emptied nodes elsewhere are deleted on
  // removal, so the descent finds a child at each level.
  return N(node).count ? N(node).items[0] : nullptr;
}

CustomParagraph* IndexedTree::Last() const {
  int32_t node = root_;
  while (!N(node).leaf) node = N(node).children[N(node).count - 1];
  return N(node).count ? N(node).items[N(node).count - 1] : nullptr;
}

int32_t IndexedTree::IndexOf(const CustomParagraph* paragraph) const {
  // A paragraph knows its leaf, so its index is one walk up instead of a scan.
  if (!paragraph || paragraph->tree_ != this) return -1;
  int32_t index = paragraph->Index();
  // Confirms that the computed index leads back to this very paragraph.
  return FindIn(root_, index) == paragraph ? index : -1;
}

void IndexedTree::ForEach(const std::function<void(CustomParagraph*)>& action) const {
  std::vector<int32_t> stack{root_};
  while (!stack.empty()) {
    int32_t node = stack.back();
    stack.pop_back();
    // This reference is in use while the action runs, so the action must not insert or remove
    // paragraphs.
    const Node& n = N(node);
    if (n.leaf) {
      for (int32_t i = 0; i < n.count; ++i) action(n.items[i]);
    } else {
      // Pushed from last to first, so the first child is popped next and paragraphs are visited in
      // index order.
      for (int32_t i = n.count - 1; i >= 0; --i) stack.push_back(n.children[i]);
    }
  }
}

std::vector<CustomParagraph*> IndexedTree::GetRange(int32_t index, int32_t count) const {
  std::vector<CustomParagraph*> result;
  // An empty range returns before `index` is looked at; otherwise an index outside the tree
  // throws.
  if (count <= 0) return result;
  result.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) result.push_back(FindItemByIndex(index + i));
  return result;
}

// ---------------------------------------------------------------------------------------------
// Insertion

void IndexedTree::InsertWithShiftIndex(int32_t leaf, int32_t r,
                                       std::unique_ptr<CustomParagraph> paragraph) {
  // The leaf must have a free slot, and `r` must lie between 0 and its count. The paragraph's run
  // and position values stay untouched, so they have to be set once it is in place.
  Node& n = N(leaf);
  for (int32_t i = n.count; i > r; --i) n.items[i] = std::exchange(n.items[i - 1], nullptr);
  paragraph->tree_ = this;
  paragraph->leaf_ = leaf;
  n.items[r] = paragraph.release();
  n.count += 1;
}

int32_t IndexedTree::SplitLeaf(int32_t leaf, int32_t k) {
  // The new leaf starts where paragraph `k` starts. A leaf at run 100 with paragraphs at 0, 4, 9
  // and 12, split at 2, leaves a new leaf at 109 with paragraphs at 0 and 3. Linking it into a
  // parent is left to the caller.
  int32_t new_leaf = NewNode(true);
  Node& own = N(leaf);
  Node& fresh = N(new_leaf);
  const CustomParagraph& pivot = *own.items[k];
  // Copied, because the last loop shifts the pivot itself first and the others still need its old
  // values.
  const int32_t f = pivot.relative_first_run_index_;
  const int32_t l = pivot.relative_last_run_index_;
  const int32_t g = pivot.relative_log_position_;
  fresh.relative_first_run_index = f + own.relative_first_run_index;
  fresh.relative_last_run_index = l + own.relative_last_run_index;
  fresh.relative_log_position = g + own.relative_log_position;
  fresh.first_relative_index = k + own.first_relative_index;
  for (int32_t i = k; i < own.count; ++i) {
    fresh.items[i - k] = std::exchange(own.items[i], nullptr);
    fresh.items[i - k]->leaf_ = new_leaf;
  }
  fresh.count = own.count - k;
  own.count = k;
  // Shift after every paragraph sits in the new leaf, so that a normalising shift sees all of them.
  for (int32_t i = 0; i < N(new_leaf).count; ++i)
    N(new_leaf).items[i]->ShiftRelativePosition(-g, -f, -l);
  return new_leaf;
}

int32_t IndexedTree::SplitMiddle(int32_t node, int32_t k, int32_t d) {
  int32_t new_node = NewNode(false);
  Node& own = N(node);
  Node& fresh = N(new_node);
  const Node& pivot = N(own.children[k]);
  const int32_t f = pivot.relative_first_run_index;
  const int32_t l = pivot.relative_last_run_index;
  const int32_t g = pivot.relative_log_position;
  // `d` is the index offset of child `k` within the old node. The new node becomes a sibling of
  // the old one, so the old node's own offsets are added.
  fresh.first_relative_index = d + own.first_relative_index;
  fresh.relative_first_run_index = f + own.relative_first_run_index;
  fresh.relative_last_run_index = l + own.relative_last_run_index;
  fresh.relative_log_position = g + own.relative_log_position;
  // Each moved child gives up what the new node now carries and must name that node as its parent,
  // or the walks up from its paragraphs would add the wrong numbers.
  for (int32_t i = k; i < own.count; ++i) {
    int32_t child = own.children[i];
    Node& c = N(child);
    c.first_relative_index -= d;
    c.parent = new_node;
    c.relative_first_run_index -= f;
    c.relative_last_run_index -= l;
    c.relative_log_position -= g;
    fresh.children[i - k] = child;
  }
  fresh.count = own.count - k;
  own.count = k;
  return new_node;
}

void IndexedTree::InsertChild(int32_t node, int32_t position, int32_t child) {
  // Sets only the order and the parent link: the node needs a free slot, and the child's values
  // must already be relative to it.
  Node& n = N(node);
  for (int32_t i = n.count; i > position; --i) n.children[i] = n.children[i - 1];
  n.children[position] = child;
  n.count += 1;
  N(child).parent = node;
}

// A full node splits in half, except when the newcomer goes after its last child or just before
// it: text is mostly added at the end, before the story's last paragraph, and halves would leave
// every node behind the end half empty. The old node then keeps all but its last child.
int32_t IndexedTree::SplitPoint(int32_t position) const {
  // With a limit of 10, positions 9 and 10 split at 9 and all others at 5.
  return position >= max_children_ - 1 ? max_children_ - 1 : max_children_ / 2;
}

// Returns the new sibling of `node` when it had to split, else -1.
int32_t IndexedTree::InsertInto(int32_t node, int32_t r,
                                std::unique_ptr<CustomParagraph>& paragraph) {
  // `r` is the place within this node. The pointer is passed by reference down the recursion and
  // emptied at the leaf that takes the paragraph.
  const int32_t m = max_children_;
  if (N(node).leaf) {
    if (N(node).count < m) {
      InsertWithShiftIndex(node, r, std::move(paragraph));
      return -1;
    }
    const int32_t k = SplitPoint(r);
    int32_t new_leaf = SplitLeaf(node, k);
    // At r == k the newcomer ends the old leaf, and the new leaf starts one index later. With a
    // limit of 4 and r = 3, the old leaf keeps three paragraphs, takes the newcomer as its fourth,
    // and the former last one stands alone in the new leaf.
    if (r > k) {
      InsertWithShiftIndex(new_leaf, r - k, std::move(paragraph));
    } else {
      InsertWithShiftIndex(node, r, std::move(paragraph));
      N(new_leaf).first_relative_index += 1;
    }
    return new_leaf;
  }
  int32_t i = 0;
  // Children that start after `r` move up by one index. The last child starting at or before `r`
  // takes the paragraph, so one inserted right at a child's start becomes that child's first.
  for (int32_t pos = N(node).count - 1; pos >= 0; --pos) {
    Node& c = N(N(node).children[pos]);
    if (c.first_relative_index > r) {
      c.first_relative_index += 1;
    } else {
      i = pos;
      break;
    }
  }
  int32_t child = N(node).children[i];
  int32_t sibling = InsertInto(child, r - N(child).first_relative_index, paragraph);
  if (sibling == -1) return -1;
  if (N(node).count < m) {
    InsertChild(node, i + 1, sibling);
    return -1;
  }
  const int32_t k = SplitPoint(i + 1);
  // Read after the loop above, so the offset already counts the newcomer if it goes before child
  // `k`.
  int32_t d = N(N(node).children[k]).first_relative_index;
  int32_t new_node = SplitMiddle(node, k, d);
  if (i + 1 > k) {
    // The sibling is still relative to the old node. The difference of the two nodes is minus the
    // value of the child at the split, just what SplitMiddle took from the children it moved.
    Node& s = N(sibling);
    s.first_relative_index -= d;
    s.relative_first_run_index +=
        N(node).relative_first_run_index - N(new_node).relative_first_run_index;
    s.relative_last_run_index +=
        N(node).relative_last_run_index - N(new_node).relative_last_run_index;
    s.relative_log_position += N(node).relative_log_position - N(new_node).relative_log_position;
    InsertChild(new_node, i - k + 1, sibling);
  } else {
    InsertChild(node, i + 1, sibling);
  }
  return new_node;
}

CustomParagraph* IndexedTree::Insert(int32_t index, std::unique_ptr<CustomParagraph> paragraph) {
  if (index < 0 || index > count_) ThrowArgumentExceptionForIntegerValue(u"Index", index);
  if (!paragraph) ThrowArgumentExceptionForObjectValue(u"paragraph", nullptr);
  // Kept because ownership passes to a leaf during the insertion and `paragraph` is empty
  // afterwards.
  CustomParagraph* result = paragraph.get();
  count_ += 1;
  int32_t sibling = InsertInto(root_, index, paragraph);
  if (sibling != -1) {
    // A split root gets a new root above both halves, which keeps the leaves at one depth.
    int32_t new_root = NewNode(false);
    InsertChild(new_root, 0, root_);
    InsertChild(new_root, 1, sibling);
    root_ = new_root;
  }
  return result;
}

CustomParagraph* IndexedTree::AppendToLeaf(int32_t leaf, std::unique_ptr<CustomParagraph> paragraph,
                                           int32_t relative_first_run_index,
                                           int32_t relative_last_run_index,
                                           int32_t relative_log_position) {
  // Stores the relative numbers as given, without normalising, so for the first paragraph of a
  // leaf below the root they must be 0. The leaf needs a free slot.
  Node& n = N(leaf);
  CustomParagraph* result = paragraph.get();
  paragraph->tree_ = this;
  paragraph->leaf_ = leaf;
  paragraph->relative_first_run_index_ = relative_first_run_index;
  paragraph->relative_last_run_index_ = relative_last_run_index;
  paragraph->relative_log_position_ = relative_log_position;
  n.items[static_cast<size_t>(n.count)] = paragraph.release();
  n.count += 1;
  count_ += 1;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Appender

IndexedTree::Appender::Appender(IndexedTree& tree) : tree_(tree) {
  // The path from the root down the last children, each node with the sum of the values above it.
  Open open{.node = tree.root_};
  for (;;) {
    const Node& n = tree.N(open.node);
    open.index += n.first_relative_index;
    open.first_run_index += n.relative_first_run_index;
    open.last_run_index += n.relative_last_run_index;
    open.log_position += n.relative_log_position;
    path_.push_back(open);
    if (n.leaf || n.count == 0) break;
    open.node = n.children[static_cast<size_t>(n.count - 1)];
  }
  // Level 0 is now the leaf and the last entry the root, so a new root is simply added at the end.
  // The path is built only once, so the tree must not change by other means between appends.
  std::reverse(path_.begin(), path_.end());
}

// Returns a node at `level` that can take one more child, opening new nodes up the path as needed.
// With a limit of 4, the fourth paragraph finds three in the root leaf: a new root goes above it
// and a second leaf beside it.
int32_t IndexedTree::Appender::Room(size_t level, const Open& item) {
  const int32_t node = path_[level].node;
  if (tree_.N(node).count == 0) {
    // Only an empty tree has an empty node, its root leaf: its values are the item's own.
    Node& root = tree_.N(node);
    root.relative_first_run_index = item.first_run_index;
    root.relative_last_run_index = item.last_run_index;
    root.relative_log_position = item.log_position;
    path_[level] = {node, 0, item.first_run_index, item.last_run_index, item.log_position};
    return node;
  }
  // One slot stays free, so a later insertion into this node does not split it at once.
  if (tree_.N(node).count < tree_.max_children_ - 1) return node;
  if (level + 1 == path_.size()) {
    // The full node is the root: a new root above it holds it and takes over its values.
    const int32_t root = tree_.NewNode(false);
    Node& above = tree_.N(root);
    Node& full = tree_.N(node);
    above.relative_first_run_index = full.relative_first_run_index;
    above.relative_last_run_index = full.relative_last_run_index;
    above.relative_log_position = full.relative_log_position;
    // These values now sit in the node above; left here they would be counted twice. The path
    // entry holds absolute sums and stays right.
    full.relative_first_run_index = 0;
    full.relative_last_run_index = 0;
    full.relative_log_position = 0;
    tree_.InsertChild(root, 0, node);
    tree_.root_ = root;
    path_.push_back({root, 0, path_[level].first_run_index, path_[level].last_run_index,
                     path_[level].log_position});
  }
  const int32_t fresh = tree_.NewNode(level == 0);
  const int32_t parent = Room(level + 1, item);
  // Room may have added to the path or replaced the entry above, so it is read only now.
  const Open& above = path_[level + 1];
  Node& made = tree_.N(fresh);
  // The new node starts exactly at the item, so the first thing put into it gets offsets of 0.
  made.first_relative_index = item.index - above.index;
  made.relative_first_run_index = item.first_run_index - above.first_run_index;
  made.relative_last_run_index = item.last_run_index - above.last_run_index;
  made.relative_log_position = item.log_position - above.log_position;
  tree_.InsertChild(parent, tree_.N(parent).count, fresh);
  path_[level] = {fresh, item.index, item.first_run_index, item.last_run_index, item.log_position};
  return fresh;
}

CustomParagraph* IndexedTree::Appender::Append(std::unique_ptr<CustomParagraph> paragraph,
                                               int32_t first_run_index, int32_t last_run_index,
                                               int32_t log_position) {
  if (!paragraph) ThrowArgumentExceptionForObjectValue(u"paragraph", nullptr);
  // The index of the new paragraph is the present count, which AppendToLeaf raises only later.
  const Open item{-1, tree_.count_, first_run_index, last_run_index, log_position};
  const int32_t leaf = Room(0, item);
  const Open& open = path_[0];
  return tree_.AppendToLeaf(leaf, std::move(paragraph), first_run_index - open.first_run_index,
                            last_run_index - open.last_run_index, log_position - open.log_position);
}

// ---------------------------------------------------------------------------------------------
// Removal

void IndexedTree::DeleteChildAt(int32_t node, int32_t position) {
  // The index offsets of the following children need no change here, because RemoveFrom has
  // already lowered them.
  int32_t child = N(node).children[position];
  Node& n = N(node);
  for (int32_t i = position; i + 1 < n.count; ++i) n.children[i] = n.children[i + 1];
  n.count -= 1;
  FreeSubtree(child);
}

// Returns whether the node became empty.
bool IndexedTree::RemoveFrom(int32_t node, int32_t r, std::unique_ptr<CustomParagraph>& removed) {
  // The paragraphs that stay keep their absolute runs and positions; closing the gap is a separate
  // step. Nodes are never merged: one goes away only when it is empty.
  if (N(node).leaf) {
    Node& n = N(node);
    removed.reset(std::exchange(n.items[r], nullptr));
    for (int32_t i = r; i + 1 < n.count; ++i) n.items[i] = std::exchange(n.items[i + 1], nullptr);
    n.count -= 1;
    if (n.count == 0) return true;
    // The new first paragraph must stand at 0 again: a leaf at 20 with paragraphs at 0, 7 and 12
    // that loses the first becomes a leaf at 27 with paragraphs at 0 and 5.
    if (r == 0) {
      int32_t first_run = n.items[0]->relative_first_run_index_;
      if (first_run > 0) ShiftNodeFirstRunIndex(node, first_run);
      int32_t first_log = N(node).items[0]->relative_log_position_;
      if (first_log > 0) ShiftNodeLogPosition(node, first_log);
    }
    return false;
  }
  int32_t i = 0;
  for (int32_t pos = N(node).count - 1; pos >= 0; --pos) {
    Node& c = N(N(node).children[pos]);
    if (c.first_relative_index > r) {
      c.first_relative_index -= 1;
    } else {
      i = pos;
      break;
    }
  }
  int32_t child = N(node).children[i];
  if (RemoveFrom(child, r - N(child).first_relative_index, removed)) {
    DeleteChildAt(node, i);
    // When the first child is gone, its successor must start with the node, so the same repair is
    // made one level up.
    if (i == 0 && N(node).count > 0) {
      int32_t first = N(node).children[0];
      int32_t first_run = N(first).relative_first_run_index;
      if (first_run > 0) ShiftNodeFirstRunIndex(node, first_run);
      int32_t first_log = N(first).relative_log_position;
      if (first_log > 0) ShiftNodeLogPosition(node, first_log);
    }
  }
  // An emptied node reports itself, so the level above drops it as well.
  return N(node).count == 0;
}

std::unique_ptr<CustomParagraph> IndexedTree::RemoveAt(int32_t index) {
  if (index < 0 || index >= count_) ThrowArgumentExceptionForIntegerValue(u"Index", index);
  count_ -= 1;
  std::unique_ptr<CustomParagraph> removed;
  // The paragraph leaves the tree exactly once, into `removed`: an emptied root is replaced by a
  // fresh leaf without touching the paragraph, so it is neither freed here nor freed twice.
  if (RemoveFrom(root_, index, removed)) {
    FreeSubtree(root_);
    root_ = NewNode(true);
  }
  // From here on the run and index getters throw, so absolute numbers must be read before the
  // removal. The fields stay relative to the old leaf until AfterRemove overwrites them.
  removed->tree_ = nullptr;
  removed->leaf_ = -1;
  // Called last, when the paragraph no longer refers to the tree.
  removed->OnLeftTree();
  return removed;
}

// ---------------------------------------------------------------------------------------------
// Self-check and debug text

void IndexedTree::CheckNode(int32_t node, int32_t& expected_index,
                            bool allow_run_index_window) const {
  const Node& n = N(node);
  if (n.count < 0 || n.count > max_children_) ThrowInternalException();
  if (n.count == 0 && node != root_) ThrowInternalException();
  // `expected_index` counts paragraphs from left to right over the whole walk; `start` is its
  // value on entering this node.
  int32_t start = expected_index;
  if (n.leaf) {
    for (int32_t i = 0; i < n.count; ++i) {
      const CustomParagraph* p = n.items[i];
      if (!p || p->tree_ != this || p->leaf_ != node) ThrowInternalException();
      // The flag relaxes only the run index rule; the first paragraph's log position must be 0
      // either way.
      if (i == 0 && (p->relative_log_position_ != 0 ||
                     (!allow_run_index_window && p->relative_first_run_index_ != 0)))
        ThrowInternalException();
    }
    expected_index += n.count;
    return;
  }
  for (int32_t i = 0; i < n.count; ++i) {
    const Node& c = N(n.children[i]);
    if (c.parent != node) ThrowInternalException();
    // A child must start right after the paragraphs counted in the children before it.
    if (c.first_relative_index != expected_index - start) ThrowInternalException();
    if (i == 0 && (c.relative_log_position != 0 ||
                   (!allow_run_index_window && c.relative_first_run_index != 0)))
      ThrowInternalException();
    if (c.leaf != N(n.children[0]).leaf) ThrowInternalException();
    CheckNode(n.children[i], expected_index, allow_run_index_window);
  }
}

void IndexedTree::Check(bool allow_run_index_window) const {
  if (N(root_).parent != -1 || N(root_).first_relative_index != 0) ThrowInternalException();
  int32_t index = 0;
  CheckNode(root_, index, allow_run_index_window);
  // count_ is kept apart from the nodes, so it is compared with the paragraphs really found.
  if (index != count_) ThrowInternalException();
}

void IndexedTree::NodeToString(int32_t node, std::u16string& out) const {
  const Node& n = N(node);
  // A root leaf at 0 with paragraphs at run 0, position 0 and at run 2, position 7 prints as
  // +0,0,0:(0,0,2,7). Last run indexes are not shown.
  out += u"+" + ToU16(n.first_relative_index) + u"," + ToU16(n.relative_first_run_index) + u"," +
         ToU16(n.relative_log_position) + u":(";
  for (int32_t i = 0; i < n.count; ++i) {
    if (i) out += u",";
    if (n.leaf) {
      out += ToU16(n.items[i]->relative_first_run_index_) + u"," +
             ToU16(n.items[i]->relative_log_position_);
    } else {
      NodeToString(n.children[i], out);
    }
  }
  out += u")";
}

std::u16string IndexedTree::ToString() const {
  std::u16string out;
  NodeToString(root_, out);
  return out;
}

// ---------------------------------------------------------------------------------------------
// ParagraphIndexedTree

void ParagraphIndexedTree::RecalcParagraphsPositionsCore(int32_t from, int32_t to,
                                                         int32_t delta_length,
                                                         int32_t delta_run_index) {
  // Both ends of the range are included; an inverted range moves nothing.
  if (to < from) return;
  RecalcNode(Root(), from, to, Count(), delta_length, delta_run_index);
}

void ParagraphIndexedTree::RecalcNode(int32_t node, int32_t from, int32_t to, int32_t total,
                                      int32_t delta_length, int32_t delta_run_index) {
  Node& n = N(node);
  if (!n.leaf) {
    // `total` is the number of paragraphs below this node. When the range covers them all,
    // changing the node's own offsets moves the whole subtree. For leaves starting at 0, 4 and 8
    // with 10 paragraphs, the range 3 to 9 moves the last two leaves as a whole and one paragraph
    // of the first.
    if (from <= 0 && to >= total - 1) {
      n.relative_first_run_index += delta_run_index;
      n.relative_last_run_index += delta_run_index;
      n.relative_log_position += delta_length;
      return;
    }
    from = std::max(from, 0);
    to = std::min(to, total - 1);
    int32_t e = total;
    for (int32_t pos = n.count - 1; pos >= 0; --pos) {
      int32_t child = N(node).children[pos];
      int32_t b = N(child).first_relative_index;
      if (b > to) continue;
      if (e <= from) break;
      // The bounds become relative to the child and may fall below 0 or past its end, which is how
      // a fully covered child is recognised.
      RecalcNode(child, from - b, to - b, e - b, delta_length, delta_run_index);
      e = b;
    }
    return;
  }
  // A leaf whose first paragraph does not stand at run 0 is moved one paragraph at a time instead.
  if (from <= 0 && to >= total - 1 &&
      (n.count == 0 || n.items[0]->RelativeFirstRunIndexValue() == 0)) {
    // The whole leaf moves. A value that turns negative is handed up at once (a zero shift only
    // runs the parent rule), so the parent again starts at or before its children.
    n.relative_first_run_index += delta_run_index;
    if (N(node).relative_first_run_index < 0) ShiftNodeFirstRunIndex(node, 0);
    N(node).relative_log_position += delta_length;
    if (N(node).relative_log_position < 0) ShiftNodeLogPosition(node, 0);
    N(node).relative_last_run_index += delta_run_index;
    return;
  }
  int32_t last = std::min(to, n.count - 1);
  for (int32_t i = std::max(from, 0); i <= last; ++i)
    N(node).items[i]->ShiftRelativePosition(delta_length, delta_run_index, delta_run_index);
}

int32_t ParagraphIndexedTree::SearchByLogPosition(int32_t log_position) const {
  // -1 is the complement of insertion point 0, which fits both an empty collection and a position
  // before the start.
  if (log_position < 0 || Count() == 0) return -1;
  int32_t node = Root();
  // `q` is the position relative to the current node and is reduced at each step down.
  int32_t q = log_position - N(node).relative_log_position;
  int32_t index = 0;
  bool last_path = true;
  while (!N(node).leaf) {
    const Node& n = N(node);
    int32_t pick = 0;
    for (int32_t pos = n.count - 1; pos >= 0; --pos) {
      // Children are in position order, so the last one starting at or before `q` is the one to
      // search.
      if (N(n.children[pos]).relative_log_position <= q) {
        pick = pos;
        break;
      }
      // Passing over a child means something starts after the position, so it cannot lie past the
      // end of the story.
      last_path = false;
    }
    int32_t child = n.children[pick];
    q -= N(child).relative_log_position;
    index += N(child).first_relative_index;
    node = child;
  }
  const Node& leaf = N(node);
  int32_t pick = 0;
  for (int32_t pos = leaf.count - 1; pos >= 0; --pos) {
    if (leaf.items[pos]->RelativeLogPositionValue() <= q) {
      pick = pos;
      break;
    }
    last_path = false;
  }
  const CustomParagraph& found = *leaf.items[pick];
  if (last_path) {
    // q is the offset from the found paragraph's start.
    int32_t offset = q - found.RelativeLogPositionValue();
    // Only the last paragraph needs its length checked. With lengths 5 and 3, position 7 has
    // offset 2 and gives index 1, while position 8 has offset 3, past the mark, and gives -3.
    if (offset > found.Length() - 1) return -Count() - 1;
  }
  return index + pick;
}

}  // namespace qw
