#include "model/tables/table_cells_manager.h"

#include <algorithm>
#include <utility>

#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"

namespace qw {

namespace {

// Ranges come from files: a shift never overflows.
int32_t Shifted(int32_t value, int32_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + delta, INT32_MIN, INT32_MAX));
}

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t Start(const TableCellNode& node) { return node.Cell()->StartParagraphIndex(); }
int32_t End(const TableCellNode& node) { return node.Cell()->EndParagraphIndex(); }
int32_t Level(const TableCellNode& node) { return node.Cell()->Table()->NestedLevel(); }

// Whether `table` stands inside `outer`, at any depth: a cell of `outer` cannot nest below one of
// `table`, or each table would contain the other.
bool IsNestedIn(const Table& table, const Table& outer) {
  for (const TableCell* cell = table.ParentCell(); cell != nullptr;
       cell = cell->Table()->ParentCell())
    if (cell->Table() == &outer) return true;
  return false;
}

// The sub-tree walk follows the nesting of a file; deeper than this it answers nothing more.
constexpr int32_t kMaxSubTreeDepth = 512;

// Moves the node's cell and every cell below it by `delta` paragraphs as stored (the chunks below
// the node move along with it, so what they owe stays). Only nodes that hold their cells: a
// reference's cells belong to the node it stands for. Most nodes have no children: those are
// shifted in place, and only a node with children takes the walk.
void ShiftStoredSubTree(TableCellNode& node, int64_t delta) {
  if (delta == 0 || !node.HoldsCell()) return;
  node.Cell()->ShiftStoredParagraphIndexes(delta);
  if (!node.ChildNodes()) return;
  std::vector<const TableCellNodeSortedList*> pending{node.ChildNodes()};
  while (!pending.empty()) {
    const TableCellNodeSortedList& nested = *pending.back();
    pending.pop_back();
    for (int32_t i = 0; i < nested.Count(); ++i) {
      TableCellNode& child = *nested.GetItem(i);
      if (!child.HoldsCell()) continue;
      child.Cell()->ShiftStoredParagraphIndexes(delta);
      if (child.ChildNodes()) pending.push_back(child.ChildNodes());
    }
  }
}

// A chunk holds up to twice this many nodes and, when it has a neighbour, at least a quarter.
constexpr size_t kChunkSize = 128;

// Top down, so that each table reads its parent's new level.
void RecalcNestedLevels(const TableCellNode& node) {
  std::vector<const TableCellNode*> pending{&node};
  while (!pending.empty()) {
    const TableCellNode* current = pending.back();
    pending.pop_back();
    if (current->Cell()) current->Cell()->Table()->RecalcNestedLevel();
    if (const TableCellNodeSortedList* children = current->ChildNodes())
      for (int32_t i = 0; i < children->Count(); ++i) pending.push_back(children->GetItem(i));
  }
}

template <typename Compare>
int32_t BinarySearch(int32_t count, const Compare& compare) {
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t order = compare(middle);
    if (order == 0) return middle;
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return ~low;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sorted lists

bool TableCellNodeComparer::operator()(const TableCellNode& a, const TableCellNode& b) const {
  return Start(a) < Start(b);
}

struct TableCellNodeChunk {
  // What every node of the chunk, and every node below them, owes: added to their cells'
  // indexes as stored.
  int64_t shift = 0;
  std::vector<std::unique_ptr<TableCellNode>> nodes;
};

TableCellNodeSortedList::TableCellNodeSortedList() = default;
TableCellNodeSortedList::~TableCellNodeSortedList() = default;

std::pair<size_t, size_t> TableCellNodeSortedList::Locate(int32_t index) const {
  const auto it = std::upper_bound(firsts_.begin(), firsts_.end(), index);
  const auto chunk = static_cast<size_t>(it - firsts_.begin()) - 1;
  return {chunk, static_cast<size_t>(index - firsts_[chunk])};
}

void TableCellNodeSortedList::RecountFirsts() {
  firsts_.resize(chunks_.size());
  int32_t first = 0;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    firsts_[i] = first;
    first += static_cast<int32_t>(chunks_[i]->nodes.size());
  }
}

TableCellNode* TableCellNodeSortedList::GetItem(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  const auto [chunk, offset] = Locate(index);
  return chunks_[chunk]->nodes[offset].get();
}

void TableCellNodeSortedList::MoveInto(TableCellNodeChunk& chunk, TableCellNodeChunk& other,
                                       bool at_end) {
  for (auto& node : other.nodes) {
    ShiftStoredSubTree(*node, other.shift - chunk.shift);
    node->chunk_ = &chunk;
  }
  chunk.nodes.insert(at_end ? chunk.nodes.end() : chunk.nodes.begin(),
                     std::make_move_iterator(other.nodes.begin()),
                     std::make_move_iterator(other.nodes.end()));
  other.nodes.clear();
}

void TableCellNodeSortedList::Balance(size_t index) {
  TableCellNodeChunk& chunk = *chunks_[index];
  if (chunk.nodes.size() > 2 * kChunkSize) {
    // The later half goes into a new chunk owing the same.
    auto later = std::make_unique<TableCellNodeChunk>();
    later->shift = chunk.shift;
    const auto half = chunk.nodes.begin() + static_cast<std::ptrdiff_t>(kChunkSize);
    later->nodes.assign(std::make_move_iterator(half), std::make_move_iterator(chunk.nodes.end()));
    chunk.nodes.erase(half, chunk.nodes.end());
    for (auto& node : later->nodes) node->chunk_ = later.get();
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(later));
  } else if (chunk.nodes.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
  } else if (chunk.nodes.size() < kChunkSize / 4 && chunks_.size() > 1) {
    // Joins the smaller neighbour when both fit in one chunk.
    const size_t neighbour = index + 1 < chunks_.size() ? index + 1 : index - 1;
    TableCellNodeChunk& other = *chunks_[neighbour];
    if (other.nodes.size() + chunk.nodes.size() <= 2 * kChunkSize) {
      MoveInto(other, chunk, neighbour < index);
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  RecountFirsts();
}

int32_t TableCellNodeSortedList::Add(std::unique_ptr<TableCellNode> node) {
  // After the nodes that start at or before it.
  const int32_t start = Start(*node);
  int32_t low = 0;
  int32_t high = count_;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (start < Start(*GetItem(middle)))
      high = middle;
    else
      low = middle + 1;
  }
  Insert(low, std::move(node));
  return low;
}

void TableCellNodeSortedList::Insert(int32_t index, std::unique_ptr<TableCellNode> node) {
  index = std::clamp(index, 0, count_);
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<TableCellNodeChunk>());
    firsts_.assign(1, 0);
  }
  // At the end of the chunk before rather than the start of the next: lists fill forward.
  size_t chunk = 0;
  size_t offset = 0;
  if (index == count_) {
    chunk = chunks_.size() - 1;
    offset = chunks_[chunk]->nodes.size();
  } else {
    std::tie(chunk, offset) = Locate(index);
  }
  TableCellNodeChunk& target = *chunks_[chunk];
  node->parent_ = owner_;
  node->chunk_ = &target;
  // Its cells keep their indexes: what the new place owes is left out of them.
  TableCellNode& placed = *node;
  target.nodes.insert(target.nodes.begin() + static_cast<std::ptrdiff_t>(offset), std::move(node));
  ++count_;
  ShiftStoredSubTree(placed, -placed.OwedShift());
  Balance(chunk);
}

std::unique_ptr<TableCellNode> TableCellNodeSortedList::ExtractByIndex(int32_t index) {
  const auto [chunk, offset] = Locate(index);
  TableCellNodeChunk& source = *chunks_[chunk];
  // Its cells take along what the place owed them.
  ShiftStoredSubTree(*source.nodes[offset], source.nodes[offset]->OwedShift());
  std::unique_ptr<TableCellNode> result = std::move(source.nodes[offset]);
  source.nodes.erase(source.nodes.begin() + static_cast<std::ptrdiff_t>(offset));
  --count_;
  result->parent_ = nullptr;
  result->chunk_ = nullptr;
  Balance(chunk);
  return result;
}

void TableCellNodeSortedList::ShiftFrom(int32_t from, int32_t delta) {
  from = std::max(from, 0);
  if (from >= count_ || delta == 0) return;
  auto [chunk, offset] = Locate(from);
  if (offset > 0) {
    // The chunk split by `from` moves its nodes from there on, or, where they are more, moves as
    // a whole and takes the shift back out of the nodes before: each node moved reads and writes
    // its cell, so the fewer of the two.
    TableCellNodeChunk& first = *chunks_[chunk];
    if (2 * offset >= first.nodes.size()) {
      for (size_t i = offset; i < first.nodes.size(); ++i)
        ShiftStoredSubTree(*first.nodes[i], delta);
    } else {
      first.shift += delta;
      for (size_t i = 0; i < offset; ++i) ShiftStoredSubTree(*first.nodes[i], -int64_t{delta});
    }
    ++chunk;
  }
  for (; chunk < chunks_.size(); ++chunk) chunks_[chunk]->shift += delta;
}

int64_t TableCellNodeSortedList::OwnerOwed() const { return owner_ ? owner_->OwedShift() : 0; }

// A child that holds its cell below this list's owner owes its chunk's shift and what the owner
// owes; any other child (a reference, or one not yet placed) reads through its cell.
int32_t TableCellNodeSortedList::StartOf(const TableCellNode& child, int64_t owed) const {
  if (!child.HoldsCell() || child.parent_ != owner_ || !child.chunk_) return Start(child);
  return Saturated(child.Cell()->StoredStartParagraphIndex() + child.chunk_->shift + owed);
}

int32_t TableCellNodeSortedList::EndOf(const TableCellNode& child, int64_t owed) const {
  if (!child.HoldsCell() || child.parent_ != owner_ || !child.chunk_) return End(child);
  return Saturated(child.Cell()->StoredEndParagraphIndex() + child.chunk_->shift + owed);
}

int64_t TableCellNodeSortedList::OwedBy(const TableCellNode& child, int64_t owed) const {
  if (child.parent_ != owner_ || !child.chunk_) return child.OwedShift();
  return child.chunk_->shift + owed;
}

int32_t TableCellNodeSortedList::BinarySearchByParagraph(int32_t paragraph_index) const {
  return BinarySearchByParagraph(paragraph_index, OwnerOwed());
}

int32_t TableCellNodeSortedList::BinarySearchByParagraph(int32_t paragraph_index,
                                                         int64_t owed) const {
  // The children are sorted and disjoint: the last chunk whose first child starts at or before
  // the paragraph is the only one that can hold it, and every child before that chunk ends
  // before it. Searching the chunks and then one chunk reads each child from its chunk, where a
  // search over the whole list would locate the chunk again at every step.
  size_t low = 0;
  size_t high = chunks_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const std::vector<std::unique_ptr<TableCellNode>>& nodes = chunks_[middle]->nodes;
    if (nodes.empty() || StartOf(*nodes.front(), owed) <= paragraph_index)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0) return ~0;
  const size_t chunk = low - 1;
  const std::vector<std::unique_ptr<TableCellNode>>& nodes = chunks_[chunk]->nodes;
  const int32_t found = BinarySearch(static_cast<int32_t>(nodes.size()), [&](int32_t i) {
    const TableCellNode& child = *nodes[static_cast<size_t>(i)];
    if (paragraph_index < StartOf(child, owed)) return 1;
    if (EndOf(child, owed) < paragraph_index) return -1;
    return 0;
  });
  return found >= 0 ? firsts_[chunk] + found : ~(firsts_[chunk] + ~found);
}

int32_t TableCellNodeSortedList::BinarySearchByCell(const TableCell& cell) const {
  return BinarySearchByCell(cell, OwnerOwed());
}

int32_t TableCellNodeSortedList::BinarySearchByCell(const TableCell& cell, int64_t owed) const {
  const int32_t start = cell.StartParagraphIndex();
  const int32_t end = cell.EndParagraphIndex();
  return BinarySearch(Count(), [&](int32_t i) {
    const TableCellNode& child = *GetItem(i);
    const int32_t child_start = StartOf(child, owed);
    const int32_t child_end = EndOf(child, owed);
    if (child_start <= start && end <= child_end) return 0;
    if (start <= child_start && child_end <= end) return 1;
    return child_start < start ? -1 : (child_start > start ? 1 : 0);
  });
}

// ---------------------------------------------------------------------------------------------
// Nodes

TableCellNode::~TableCellNode() = default;

std::unique_ptr<TableCellNode> TableCellNode::ForCell(TableCell& cell) {
  auto node = std::make_unique<TableCellNode>(&cell);
  cell.SetTreeNode(node.get());
  return node;
}

bool TableCellNode::HoldsCell() const { return cell_ && cell_->TreeNode() == this; }

int64_t TableCellNode::OwedShift() const {
  int64_t owed = 0;
  for (const TableCellNode* node = this; node && node->chunk_; node = node->parent_)
    owed += node->chunk_->shift;
  return owed;
}

void TableCellNode::SetChildNodes(std::unique_ptr<TableCellNodeSortedList> value) {
  child_nodes_ = std::move(value);
  if (!child_nodes_) return;
  child_nodes_->owner_ = this;
  for (auto& chunk : child_nodes_->chunks_)
    for (auto& node : chunk->nodes) node->parent_ = this;
}

TableCellNodeSortedList& TableCellNode::EnsureChildNodes() {
  if (!ChildNodes()) SetChildNodes(std::make_unique<TableCellNodeSortedList>());
  return *ChildNodes();
}

std::unique_ptr<TableCellNode> TableCellNode::GetReference() {
  return std::make_unique<TableCellNodeReference>(*this);
}

void TableCellNode::Add(TableCell& cell) {
  TableCellNode* node = this;
  // What the node owes, added up on the way down rather than by every read of a child.
  int64_t owed = OwedShift();
  for (;;) {
    TableCellNodeSortedList* children = node->ChildNodes();
    if (!children) {
      node->EnsureChildNodes().Add(ForCell(cell));
      return;
    }
    const int64_t owner_owed = children->owner_ == node ? owed : children->OwnerOwed();
    const int32_t found = children->BinarySearchByCell(cell, owner_owed);
    if (found >= 0) {
      TableCellNode& child = *children->GetItem(found);
      if (Level(child) < cell.Table()->NestedLevel() || child.Cell()->Table() == cell.Table() ||
          IsNestedIn(*cell.Table(), *child.Cell()->Table())) {
        if (child.Cell()->Table() == cell.Table()) {
          // Two cells of one table over the same paragraphs: the newer goes beside it.
          children->Insert(found + 1, ForCell(cell));
          return;
        }
        owed = children->OwedBy(child, owner_owed);
        node = &child;
        continue;
      }
      // The new cell holds the one found: it goes one level down, below the new cell.
      std::unique_ptr<TableCellNode> moved = children->ExtractByIndex(found);
      moved->Cell()->Table()->SetParentCell(&cell);
      RecalcNestedLevels(*moved);
      std::unique_ptr<TableCellNode> added = ForCell(cell);
      added->EnsureChildNodes().Add(std::move(moved));
      children->Add(std::move(added));
      return;
    }
    const int32_t index = ~found;
    const int32_t start = cell.StartParagraphIndex();
    const int32_t end = cell.EndParagraphIndex();
    // A child within the new cell's paragraphs nests in it; over the same paragraphs, only one of
    // a deeper level. Ending with the cell (a table nested at the end of a cell that comes back)
    // is within. A cell of the same table never nests in its sibling, nor one of a table that
    // holds the new cell's: a table would contain itself.
    const auto enclosed = [&](const TableCellNode& child) {
      if (child.Cell()->Table() == cell.Table() || Start(child) < start || End(child) > end ||
          IsNestedIn(*cell.Table(), *child.Cell()->Table()))
        return false;
      return Start(child) > start || End(child) < end || Level(child) > cell.Table()->NestedLevel();
    };
    if (index < children->Count() && enclosed(*children->GetItem(index))) {
      // The new cell encloses children: they move below it and their tables nest in it.
      std::unique_ptr<TableCellNode> added = ForCell(cell);
      TableCellNodeSortedList& own = added->EnsureChildNodes();
      while (index < children->Count()) {
        if (!enclosed(*children->GetItem(index))) break;
        std::unique_ptr<TableCellNode> moved = children->ExtractByIndex(index);
        moved->Cell()->Table()->SetParentCell(&cell);
        RecalcNestedLevels(*moved);
        own.Add(std::move(moved));
      }
      children->Insert(index, std::move(added));
      return;
    }
    children->Insert(index, ForCell(cell));
    return;
  }
}

void TableCellNode::RemoveChildAt(int32_t index) {
  TableCellNodeSortedList& children = *ChildNodes();
  std::unique_ptr<TableCellNode> removed = children.ExtractByIndex(index);
  if (TableCellNodeSortedList* grandchildren = removed->ChildNodes()) {
    while (grandchildren->Count() > 0) {
      std::unique_ptr<TableCellNode> moved = grandchildren->ExtractByIndex(0);
      moved->Cell()->Table()->SetParentCell(Cell());
      RecalcNestedLevels(*moved);
      children.Add(std::move(moved));
    }
  }
  // Out of every list, the cell's indexes hold all they were owed.
  if (removed->HoldsCell()) removed->Cell()->SetTreeNode(nullptr);
}

int32_t TableCellNodeSortedList::IndexOf(const TableCellNode& child) const {
  if (child.parent_ != owner_ || !child.chunk_) return -1;
  for (size_t k = 0; k < chunks_.size(); ++k) {
    if (chunks_[k].get() != child.chunk_) continue;
    const std::vector<std::unique_ptr<TableCellNode>>& nodes = chunks_[k]->nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].get() == &child) return firsts_[k] + static_cast<int32_t>(i);
    return -1;
  }
  return -1;
}

void TableCellNode::Remove(const TableCell& cell) {
  // A cell the tree holds knows its node, and the node its place: it goes from there without a
  // search by paragraph, when the node lies below this one.
  if (const TableCellNode* own = cell.TreeNode(); own && own->HoldsCell() && own->parent_) {
    bool below = false;
    for (const TableCellNode* above = own->parent_; above && !below; above = above->parent_)
      below = above == this;
    if (below && own->parent_->ChildNodes()) {
      const int32_t index = own->parent_->ChildNodes()->IndexOf(*own);
      if (index >= 0) {
        own->parent_->RemoveChildAt(index);
        return;
      }
    }
  }
  TableCellNode* node = this;
  // The cell's range is read once, and what each level owes is added up on the way down: a read
  // through the cell or a child walks up every level above it, which made a deep nest quadratic.
  const int32_t start = cell.StartParagraphIndex();
  const int32_t end = cell.EndParagraphIndex();
  const int32_t level = cell.Table()->NestedLevel();
  int64_t owed = OwedShift();
  while (node && node->ChildNodes()) {
    TableCellNodeSortedList& children = *node->ChildNodes();
    const int64_t owner_owed = children.owner_ == node ? owed : children.OwnerOwed();
    const auto holds = [&](const TableCellNode& child) {
      return children.StartOf(child, owner_owed) <= start &&
             end <= children.EndOf(child, owner_owed) && Level(child) < level;
    };
    // The children are in paragraph order: the cell is found by its first paragraph without a
    // walk over the level (a cell that shares its paragraph with a neighbour lies beside it).
    const int32_t found = children.BinarySearchByParagraph(start, owner_owed);
    for (int32_t i = std::max(found - 1, 0); found >= 0 && i <= found + 1; ++i) {
      if (i < children.Count() && children.GetItem(i)->Cell() == &cell) {
        node->RemoveChildAt(i);
        return;
      }
    }
    TableCellNode* next = nullptr;
    if (found >= 0 && holds(*children.GetItem(found))) {
      next = children.GetItem(found);
    } else {
      for (int32_t i = 0; i < children.Count(); ++i) {
        TableCellNode& child = *children.GetItem(i);
        if (child.Cell() == &cell) {
          node->RemoveChildAt(i);
          return;
        }
        if (holds(child)) {
          next = &child;
          break;
        }
      }
    }
    if (next) owed = children.OwedBy(*next, owner_owed);
    node = next;
  }
}

// The innermost cell: no table lies at a negative level.
TableCell* TableCellNode::GetCellByParagraphIndex(int32_t paragraph_index) const {
  return GetCellByNestingLevel(paragraph_index, -1);
}

TableCell* TableCellNode::GetCellByNestingLevel(int32_t paragraph_index,
                                                int32_t nesting_level) const {
  const TableCellNode* node = this;
  int64_t owed = OwedShift();
  for (;;) {
    const TableCellNodeSortedList* children = node->ChildNodes();
    if (!children) return node->Cell();
    const int64_t owner_owed = children->owner_ == node ? owed : children->OwnerOwed();
    const int32_t found = children->BinarySearchByParagraph(paragraph_index, owner_owed);
    if (found < 0) return node->Cell();
    node = children->GetItem(found);
    owed = children->OwedBy(*node, owner_owed);
    if (nesting_level >= 0 && Level(*node) == nesting_level) return node->Cell();
  }
}

void TableCellNode::GetCellsByParagraphIndex(int32_t paragraph_index, int32_t nested_level,
                                             TableCellList& result) const {
  const TableCellNode* node = this;
  int64_t owed = OwedShift();
  for (;;) {
    const TableCellNodeSortedList* children = node->ChildNodes();
    if (!children) return;
    const int64_t owner_owed = children->owner_ == node ? owed : children->OwnerOwed();
    const int32_t found = children->BinarySearchByParagraph(paragraph_index, owner_owed);
    if (found < 0) return;
    node = children->GetItem(found);
    owed = children->OwedBy(*node, owner_owed);
    if (Level(*node) >= nested_level) result.push_back(node->Cell());
  }
}

bool TableCellNode::IsParagraphInCell(int32_t paragraph_index) const {
  const TableCellNodeSortedList* children = ChildNodes();
  return children && children->BinarySearchByParagraph(paragraph_index) >= 0;
}

TableCellNode* TableCellNode::OnParagraphInserted(int32_t paragraph_index, bool cell_to_insert) {
  if (TableCell* cell = Cell()) cell->SetEndParagraphIndex(Shifted(cell->EndParagraphIndex(), 1));
  TableCellNodeSortedList* children = ChildNodes();
  if (!children) return nullptr;
  const int32_t found = children->BinarySearchByParagraph(paragraph_index);
  if (found < 0) {
    children->ShiftFrom(~found, 1);
    return nullptr;
  }
  children->ShiftFrom(cell_to_insert ? found : found + 1, 1);
  return cell_to_insert ? nullptr : children->GetItem(found);
}

void TableCellNode::OnParagraphRemove(int32_t paragraph_index) {
  TableCellNode* node = this;
  while (node) {
    if (TableCell* cell = node->Cell())
      cell->SetEndParagraphIndex(Shifted(cell->EndParagraphIndex(), -1));
    TableCellNodeSortedList* children = node->ChildNodes();
    if (!children) return;
    const int32_t found = children->BinarySearchByParagraph(paragraph_index);
    children->ShiftFrom(found >= 0 ? found + 1 : ~found, -1);
    node = found >= 0 ? children->GetItem(found) : nullptr;
  }
}

// Every table whose cells meet the range: those holding either end, those between, and all
// tables below the ones between.
void TableCellNode::ResetCachedTableLayoutInfo(int32_t from, int32_t to) {
  std::vector<const TableCellNode*> pending{this};
  while (!pending.empty()) {
    const TableCellNode* node = pending.back();
    pending.pop_back();
    const TableCellNodeSortedList* children = node->ChildNodes();
    if (!children) continue;
    for (int32_t i = 0; i < children->Count(); ++i) {
      const TableCellNode* child = children->GetItem(i);
      if (End(*child) < from || Start(*child) > to) continue;
      child->Cell()->Table()->ResetCachedLayoutInfo();
      pending.push_back(child);
    }
  }
}

namespace {

// Results come in paragraph order, and their nodes without cell have no start to sort by.
void Append(TableCellNode& result, std::unique_ptr<TableCellNode> node) {
  TableCellNodeSortedList& children = result.EnsureChildNodes();
  children.Insert(children.Count(), std::move(node));
}

std::unique_ptr<TableCellNode> CellSubTree(TableCellNode& node, int32_t start, int32_t end,
                                           int32_t level, int32_t depth) {
  TableCellNodeSortedList* children = node.ChildNodes();
  if (!children || depth > kMaxSubTreeDepth) return nullptr;
  auto result = std::make_unique<TableCellNode>(nullptr);
  const int32_t holding_start = children->BinarySearchByParagraph(start);
  const int32_t holding_end = children->BinarySearchByParagraph(end);
  if (holding_start < 0) {
    const int32_t last =
        holding_end >= 0 ? holding_end : std::min(~holding_end, children->Count() - 1);
    for (int32_t i = ~holding_start; i <= last; ++i) {
      TableCellNode& child = *children->GetItem(i);
      if (Start(child) <= end && End(child) <= end) Append(*result, child.GetReference());
    }
    return result;
  }
  TableCellNode& first = *children->GetItem(holding_start);
  if (Level(first) < level) {
    const int32_t last = holding_end >= 0 ? holding_end : holding_start;
    for (int32_t i = holding_start; i <= last; ++i) {
      std::unique_ptr<TableCellNode> answer =
          CellSubTree(*children->GetItem(i), start, end, level, depth + 1);
      if (answer) {
        Append(*result, std::move(answer));
      } else if (holding_end < 0 && i == holding_start) {
        return result;
      }
    }
    return result;
  }
  if (End(first) == end) {
    Append(*result, first.GetReference());
    return result;
  }
  if (Start(first) < start || End(first) > end)
    return CellSubTree(first, start, end, level, depth + 1);
  const int32_t last = holding_end >= 0 ? holding_end : children->Count() - 1;
  for (int32_t i = holding_start; i <= last; ++i) {
    TableCellNode& child = *children->GetItem(i);
    if (i == holding_start || End(child) <= end) Append(*result, child.GetReference());
  }
  return result;
}

}  // namespace

std::unique_ptr<TableCellNode> TableCellNode::GetCellSubTree(int32_t start, int32_t end,
                                                             int32_t from_nested_level) {
  return CellSubTree(*this, start, end, from_nested_level, 0);
}

// ---------------------------------------------------------------------------------------------
// The tree and the manager

TableCellTree::~TableCellTree() { Clear(); }

void TableCellTree::Clear() {
  // Each cell takes what the tree owed it (read through its node) and leaves the tree.
  std::vector<const TableCellNode*> pending{root_.get()};
  while (!pending.empty()) {
    const TableCellNode* node = pending.back();
    pending.pop_back();
    if (const TableCellNodeSortedList* children = node->ChildNodes())
      for (int32_t i = 0; i < children->Count(); ++i) pending.push_back(children->GetItem(i));
    if (!node->HoldsCell()) continue;
    TableCell& cell = *node->Cell();
    const int32_t start = cell.StartParagraphIndex();
    const int32_t end = cell.EndParagraphIndex();
    cell.SetTreeNode(nullptr);
    cell.SetStartParagraphIndex(start);
    cell.SetEndParagraphIndex(end);
  }
  root_ = std::make_unique<TableCellNode>(nullptr);
}

TableCellList TableCellTree::GetCellsByParagraphIndex(int32_t p, int32_t nested_level) const {
  TableCellList result;
  root_->GetCellsByParagraphIndex(p, nested_level, result);
  return result;
}

void TableCellTree::OnParagraphInserted(int32_t paragraph_index, const TableCell* cell) {
  if (!cell) {
    root_->OnParagraphInserted(paragraph_index, true);
    return;
  }
  // The parent cells above the cell, outermost first; a parent chain from a file is walked at
  // most as deep as the tree can be.
  std::vector<const TableCell*> parents;
  for (const TableCell* parent = cell->Table()->ParentCell(); parent;
       parent = parent->Table()->ParentCell()) {
    if (parents.size() > static_cast<size_t>(kMaxSubTreeDepth)) break;
    parents.push_back(parent);
  }
  TableCellNode* node = root_->OnParagraphInserted(paragraph_index, false);
  for (auto it = parents.rbegin(); node && it != parents.rend(); ++it)
    node = node->OnParagraphInserted(paragraph_index, false);
  if (node) node->OnParagraphInserted(paragraph_index, true);
}

Table* TableCellsManager::CreateTableCore(int32_t first_paragraph_index, int32_t row_count,
                                          int32_t cell_count) {
  auto table =
      std::make_unique<Table>(piece_table_, GetCell(first_paragraph_index), row_count, cell_count);
  int32_t paragraph = first_paragraph_index;
  table->ForEachCell([&](TableCell& cell) {
    InitializeTableCell(cell, paragraph, paragraph);
    ++paragraph;
  });
  return tables_->Add(std::move(table));
}

void TableCellsManager::InsertTable(std::unique_ptr<Table> table) {
  table->ForEachCell([&](TableCell& cell) { cell_tree_.Add(cell); });
  tables_->Add(std::move(table));
}

std::unique_ptr<Table> TableCellsManager::RemoveTable(Table& table) {
  table.ForEachCell([&](TableCell& cell) { cell_tree_.Remove(cell); });
  return tables_->Remove(table.Index());
}

void TableCellsManager::InitializeTableCell(TableCell& cell, int32_t start_paragraph_index,
                                            int32_t end_paragraph_index) {
  cell.SetStartParagraphIndex(start_paragraph_index);
  cell.SetEndParagraphIndex(end_paragraph_index);
  cell_tree_.Add(cell);
}

void TableCellsManager::ConvertParagraphsIntoTableCells(TableRow& row, int32_t paragraph_index,
                                                        int32_t paragraph_count) {
  for (int32_t i = 0; i < paragraph_count; ++i) {
    TableCell* cell = row.AddCell(std::make_unique<TableCell>(&row));
    InitializeTableCell(*cell, paragraph_index + i, paragraph_index + i);
  }
}

std::vector<std::unique_ptr<TableCell>> TableCellsManager::RevertParagraphsFromTableCells(
    TableRow& row) {
  std::vector<std::unique_ptr<TableCell>> result;
  while (TableCell* cell = row.LastCell()) {
    cell_tree_.Remove(*cell);
    result.push_back(row.ExtractCell(cell));
  }
  std::reverse(result.begin(), result.end());
  return result;
}

void TableCellsManager::ResetCachedTableLayoutInfo(int32_t from, int32_t to) {
  const int32_t count = piece_table_->Paragraphs().Count();
  if (from <= 0 && to >= count - 1) {
    tables_->ForEach([](Table& table) { table.ResetCachedLayoutInfo(); });
    return;
  }
  // The cells holding a paragraph of the range, at every depth, are measured again; the others
  // keep what they measured. The tables of the paragraphs just outside the range make their grids
  // again too: rows taken out at a table's end leave the change after it.
  const auto reach = [](TableCell* cell, bool changed) {
    // Each step climbs one level of nesting.
    for (int32_t guard = 0; cell && cell->Table() && guard < (1 << 20); ++guard) {
      Table& table = *cell->Table();
      if (TableLayoutInfo* info = table.CachedTableLayoutInfo()) {
        if (changed)
          info->ForgetCellContent(*cell, cell->RowIndex(), cell->IndexInRow());
        else
          info->ForgetGrid();
      }
      cell = table.ParentCell();
    }
  };
  const int32_t first = std::max(from, 0);
  const int32_t last = std::min(to, count - 1);
  if (first > last) return;
  // A cell without nested tables is the innermost cell of each of its paragraphs: the walk
  // steps over it whole, and tries the cell after it in its table before searching the tree.
  const auto leaf = [](TableCell* cell) {
    const TableCellNode* node = cell->TreeNode();
    return node && (!node->ChildNodes() || node->ChildNodes()->Count() == 0);
  };
  const auto following = [](const TableCell& cell) -> TableCell* {
    if (TableCell* next = cell.NextCellInRow()) return next;
    const TableRow* row = cell.Row() ? cell.Row()->Next() : nullptr;
    return row ? row->FirstCell() : nullptr;
  };
  // Without nested tables, a table the range crosses from its first row to its last forgets all
  // it kept at once, instead of cell by cell: a column inserted into or deleted from a long
  // table changes a cell of every row. Forgetting the few cells of its first and last rows the
  // range leaves out only has them measured again. A table of one or two rows forgets at once
  // only when the range holds it whole, so that typing into it still forgets one cell.
  // Whether the story nests tables is asked only once such a table is met.
  std::optional<bool> nested;
  const auto any_nested = [&] {
    if (!nested) {
      nested = false;
      tables_->ForEach([&](const Table& table) { *nested = *nested || table.ParentCell(); });
    }
    return *nested;
  };
  const auto forgets_whole = [&](const Table& table) {
    const TableRow* first_row = table.FirstRow();
    const TableRow* last_row = table.LastRow();
    if (!first_row || !last_row) return false;
    const bool whole = table.StartParagraphIndex() >= first && table.EndParagraphIndex() <= last;
    const bool crossed = table.Rows().Count() >= 3 && first <= first_row->EndParagraphIndex() &&
                         last >= last_row->StartParagraphIndex();
    return (whole || crossed) && !any_nested();
  };
  const Table* table_met = nullptr;
  const TableCell* previous = nullptr;
  TableCell* guess = nullptr;
  for (int32_t p = first; p <= last; ++p) {
    TableCell* cell =
        guess && leaf(guess) && guess->StartParagraphIndex() <= p && p <= guess->EndParagraphIndex()
            ? guess
            : GetCell(p);
    guess = nullptr;
    if (!cell || cell == previous) continue;
    previous = cell;
    if (Table* table = cell->Table(); table && table != table_met) {
      table_met = table;
      if (forgets_whole(*table)) {
        table->ResetCachedLayoutInfo();
        p = std::max(p, table->EndParagraphIndex());
        continue;
      }
    }
    reach(cell, true);
    if (leaf(cell) && cell->EndParagraphIndex() >= p) {
      p = cell->EndParagraphIndex();
      guess = following(*cell);
    }
  }
  if (first > 0) reach(GetCell(first - 1), false);
  if (last + 1 < count) reach(GetCell(last + 1), false);
}

std::optional<const TableCell*> TableCellsManager::CellAt(const TableCellAddress& address) const {
  if (address.table_index < 0) return nullptr;
  if (address.table_index >= tables_->Count()) return std::nullopt;
  const TableRowCollection& rows = tables_->GetTable(address.table_index)->Rows();
  if (address.row_index < 0 || address.row_index >= rows.Count()) return std::nullopt;
  const TableRow& row = *rows.GetItem(address.row_index);
  if (address.cell_index < 0 || address.cell_index >= row.CellCount()) return std::nullopt;
  return row.GetCell(address.cell_index);
}

bool TableCellsManager::InsertMergedFromOtherCell(const ParagraphInserted& n) {
  if (!n.is_paragraph_merged || n.cell) return false;
  auto found = merged_from_other_cells_.find(n.history_notification_id);
  if (found == merged_from_other_cells_.end()) return false;
  const std::optional<const TableCell*> cell = CellAt(found->second);
  merged_from_other_cells_.erase(found);
  if (!cell) return false;
  InsertIntoCell(n.paragraph_index - 1, *cell);
  return true;
}

const TableCell* TableCellsManager::CellOfInserted(const ParagraphInserted& n,
                                                   int32_t index) const {
  if (n.outside_cells) return nullptr;
  if (n.cell) return AsTableCell(n.cell);
  const std::optional<const TableCell*> named = CellAt(n.cell_address);
  if (named && *named) return *named;
  // Nothing names the cell: the paragraph went into the cell that held the paragraph it was
  // split from (or joined to, for a merge undone).
  return cell_tree_.GetCellByParagraphIndex(index);
}

void TableCellsManager::InsertIntoCell(int32_t index, const TableCell* cell) {
  if (cell)
    index = std::max(std::min(index, cell->EndParagraphIndex()), cell->StartParagraphIndex());
  cell_tree_.OnParagraphInserted(index, cell);
}

void TableCellsManager::OnParagraphInserted(const ParagraphInserted& n) {
  if (InsertMergedFromOtherCell(n)) return;
  const int32_t index = n.is_paragraph_merged ? n.paragraph_index - 1 : n.paragraph_index;
  InsertIntoCell(index, CellOfInserted(n, index));
}

void TableCellsManager::OnParagraphRemoved(const ParagraphRemoved& n) {
  cell_tree_.OnParagraphRemove(n.paragraph_index);
}

void TableCellsManager::OnParagraphMerged(const ParagraphMerged& n) {
  const TableCell* first = cell_tree_.GetCellByParagraphIndex(n.paragraph_index - 1);
  if (n.history_notification_id != 0 &&
      first != cell_tree_.GetCellByParagraphIndex(n.paragraph_index))
    merged_from_other_cells_[n.history_notification_id] = AddressOf(first);
  cell_tree_.OnParagraphRemove(n.paragraph_index - 1);
}

bool MayHoldNestedTables(const TableCell& cell) {
  const TableCellNode* node = cell.TreeNode();
  if (!node || !node->HoldsCell()) return true;
  const TableCellNodeSortedList* children = node->ChildNodes();
  return children && children->Count() > 0;
}

}  // namespace qw
