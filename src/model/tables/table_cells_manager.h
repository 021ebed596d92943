// Which table cell holds a paragraph, at every nesting depth. The cells of a story form a tree
// ordered by paragraph index: a node's children have disjoint ranges sorted by start, each lies
// within its parent cell's range and belongs to a deeper table. Every question descends by binary
// search, one level per nesting depth; inserting or removing a paragraph moves the later
// siblings' ranges along the path.
//
// A node's children are kept in chunks of consecutive nodes, each with the shift its nodes (and
// every node below them) still owe. Moving the later siblings shifts the nodes of one chunk and
// writes the shift on the chunks after it, so a paragraph inserted into a large table costs about
// the square root of its cells, not all of them. A cell adds what the chunks of its node and of
// the nodes above it owe when its indexes are read; a node taken out of its list takes its shift
// along into the indexes, and one put in leaves its new chunks' shift out of them.
//
// The tree never raises: paragraphs outside every cell answer null. Ranges and nesting come from
// files, so every walk is a loop (no recursion over the depth) and a shift of a range saturates.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/structure_changed_listener.h"

namespace qw {

class PieceTable;
class Table;
class TableCell;
class TableCellNodeSortedList;
struct TableCellNodeChunk;

using TableCellList = std::vector<TableCell*>;

class TableCellNode {
 public:
  explicit TableCellNode(TableCell* cell) : cell_(cell) {}
  // A node that holds `cell` in the story's tree: the cell reads its shifts through it.
  static std::unique_ptr<TableCellNode> ForCell(TableCell& cell);
  virtual ~TableCellNode();
  TableCellNode(const TableCellNode&) = delete;
  TableCellNode& operator=(const TableCellNode&) = delete;

  TableCell* Cell() const { return cell_; }
  // Null until the first child is added.
  virtual TableCellNodeSortedList* ChildNodes() const { return child_nodes_.get(); }
  virtual void SetChildNodes(std::unique_ptr<TableCellNodeSortedList> value);

  // The children, made empty when the node has none yet.
  TableCellNodeSortedList& EnsureChildNodes();
  void Add(TableCell& cell);
  void Remove(const TableCell& cell);
  TableCell* GetCellByParagraphIndex(int32_t paragraph_index) const;
  TableCell* GetCellByNestingLevel(int32_t paragraph_index, int32_t nesting_level) const;
  void GetCellsByParagraphIndex(int32_t paragraph_index, int32_t nested_level,
                                TableCellList& result) const;
  // A new node standing for this one; freeing it frees nothing of this node.
  std::unique_ptr<TableCellNode> GetReference();
  bool IsParagraphInCell(int32_t paragraph_index) const;
  // The node's cell grows by one paragraph; the children from the insertion point move on (from
  // the child holding the paragraph when `cell_to_insert`). Answers the child holding the
  // paragraph when the insertion goes deeper, else null.
  TableCellNode* OnParagraphInserted(int32_t paragraph_index, bool cell_to_insert);
  void OnParagraphRemove(int32_t paragraph_index);
  void ResetCachedTableLayoutInfo(int32_t from, int32_t to);
  std::unique_ptr<TableCellNode> GetCellSubTree(int32_t start, int32_t end,
                                                int32_t from_nested_level);
  // What the chunks holding this node and the nodes above it owe the cells at and below it.
  int64_t OwedShift() const;
  // This node holds its cell in the tree (not a reference, nor a node of a sub-tree answer).
  bool HoldsCell() const;

 private:
  friend class TableCellNodeSortedList;

  void RemoveChildAt(int32_t index);

  TableCell* cell_;  // not owned; null for the root
  std::unique_ptr<TableCellNodeSortedList> child_nodes_;
  // Where the node lies: the node whose children hold it, and their chunk; null outside a list.
  TableCellNode* parent_ = nullptr;      // not owned
  TableCellNodeChunk* chunk_ = nullptr;  // not owned
};

// A node that stands for another one: its cell and children are that node's.
class TableCellNodeReference : public TableCellNode {
 public:
  explicit TableCellNodeReference(TableCellNode& node) : TableCellNode(node.Cell()), node_(&node) {}
  TableCellNodeSortedList* ChildNodes() const override { return node_->ChildNodes(); }
  void SetChildNodes(std::unique_ptr<TableCellNodeSortedList> value) override {
    node_->SetChildNodes(std::move(value));
  }

 private:
  TableCellNode* node_;  // not owned
};

// Orders nodes by their cells' first paragraphs.
struct TableCellNodeComparer {
  bool operator()(const TableCellNode& a, const TableCellNode& b) const;
};

// Owning, sorted by the cells' first paragraphs.
class TableCellNodeSortedList {
 public:
  TableCellNodeSortedList();
  ~TableCellNodeSortedList();
  TableCellNodeSortedList(const TableCellNodeSortedList&) = delete;
  TableCellNodeSortedList& operator=(const TableCellNodeSortedList&) = delete;

  int32_t Count() const { return count_; }
  TableCellNode* GetItem(int32_t index) const;
  // Inserted after the nodes that start at or before it.
  int32_t Add(std::unique_ptr<TableCellNode> node);
  void Insert(int32_t index, std::unique_ptr<TableCellNode> node);
  std::unique_ptr<TableCellNode> ExtractByIndex(int32_t index);
  // The child holding the paragraph, or the bitwise complement of where one would go.
  int32_t BinarySearchByParagraph(int32_t paragraph_index) const;
  // The child whose range holds the cell's, or the complement of where the cell would go.
  int32_t BinarySearchByCell(const TableCell& cell) const;
  // The nodes from `from` on, and every node below them, move by `delta` paragraphs.
  void ShiftFrom(int32_t from, int32_t delta);
  // Where the node lies in the list, read from its chunk; -1 for a node of no chunk of it.
  int32_t IndexOf(const TableCellNode& child) const;

 private:
  friend class TableCellNode;

  // What the owner owes: its chunk's shift and those of every chunk above it.
  int64_t OwnerOwed() const;
  // Read with `owed`, what the owner owes, added up once for the whole list: a child's range
  // as its cell answers it and what the child owes, without a walk up the chunks above.
  int32_t StartOf(const TableCellNode& child, int64_t owed) const;
  int32_t EndOf(const TableCellNode& child, int64_t owed) const;
  int64_t OwedBy(const TableCellNode& child, int64_t owed) const;
  int32_t BinarySearchByParagraph(int32_t paragraph_index, int64_t owed) const;
  int32_t BinarySearchByCell(const TableCell& cell, int64_t owed) const;
  // The chunk holding the index and the place in it.
  std::pair<size_t, size_t> Locate(int32_t index) const;
  // The first index of each chunk, after a chunk grew, shrank, split or went.
  void RecountFirsts();
  // Splits a chunk grown too large and joins one grown too small to its neighbour.
  void Balance(size_t chunk);
  // The chunk's shift goes into the nodes of `other` before they join it.
  void MoveInto(TableCellNodeChunk& chunk, TableCellNodeChunk& other, bool at_end);

  TableCellNode* owner_ = nullptr;  // not owned: the node whose children these are
  std::vector<std::unique_ptr<TableCellNodeChunk>> chunks_;
  std::vector<int32_t> firsts_;
  int32_t count_ = 0;
};

class TableCellTree {
 public:
  TableCellTree() : root_(std::make_unique<TableCellNode>(nullptr)) {}
  // The cells keep their indexes, with every shift the tree owed them.
  ~TableCellTree();
  TableCellTree(const TableCellTree&) = delete;
  TableCellTree& operator=(const TableCellTree&) = delete;
  TableCellNode& Root() const { return *root_; }
  void Add(TableCell& cell) { root_->Add(cell); }
  void Remove(const TableCell& cell) { root_->Remove(cell); }
  void Clear();
  TableCell* GetCellByParagraphIndex(int32_t p) const { return root_->GetCellByParagraphIndex(p); }
  TableCell* GetCellByNestingLevel(int32_t p, int32_t level) const {
    return root_->GetCellByNestingLevel(p, level);
  }
  TableCellList GetCellsByParagraphIndex(int32_t p, int32_t nested_level) const;
  std::unique_ptr<TableCellNode> GetCellSubTree(int32_t start, int32_t end, int32_t level) const {
    return root_->GetCellSubTree(start, end, level);
  }
  bool IsParagraphInCell(int32_t p) const { return root_->IsParagraphInCell(p); }
  // `cell` is the innermost cell the paragraph went into, or null outside every table.
  void OnParagraphInserted(int32_t paragraph_index, const TableCell* cell);
  void OnParagraphRemove(int32_t paragraph_index) { root_->OnParagraphRemove(paragraph_index); }
  void ResetCachedTableLayoutInfo(int32_t from, int32_t to) {
    root_->ResetCachedTableLayoutInfo(from, to);
  }

 private:
  std::unique_ptr<TableCellNode> root_;
};

class TableRow;

class TableCollection;

class TableCellsManager : public IDocumentModelStructureChangedListener {
 public:
  TableCellsManager(qw::PieceTable& piece_table, TableCollection& tables)
      : piece_table_(&piece_table), tables_(&tables) {}

  // A table over consecutive paragraphs from `first_paragraph_index`, one per cell, row by row,
  // nested in the cell that holds that paragraph now, added to the story's tables.
  Table* CreateTableCore(int32_t first_paragraph_index, int32_t row_count, int32_t cell_count);
  // Every cell into the tree, the table into the story's tables (at its index when it has one).
  void InsertTable(std::unique_ptr<Table> table);
  // Every cell out of the tree, the table out of the story's tables; the caller owns it.
  std::unique_ptr<Table> RemoveTable(Table& table);
  void InitializeTableCell(TableCell& cell, int32_t start_paragraph_index,
                           int32_t end_paragraph_index);
  void RemoveTableCell(const TableCell& cell) { cell_tree_.Remove(cell); }
  void ConvertParagraphsIntoTableCells(TableRow& row, int32_t paragraph_index,
                                       int32_t paragraph_count);
  // Last cell first: out of the tree and out of the row; the caller owns the cells.
  std::vector<std::unique_ptr<TableCell>> RevertParagraphsFromTableCells(TableRow& row);

  TableCell* GetCell(int32_t paragraph_index) const {
    return cell_tree_.GetCellByParagraphIndex(paragraph_index);
  }
  bool IsInCell(int32_t paragraph_index) const {
    return cell_tree_.IsParagraphInCell(paragraph_index);
  }
  // The cell at that level holding the paragraph; the deepest one when none is that deep.
  TableCell* GetCellByNestingLevel(int32_t paragraph_index, int32_t nesting_level) const {
    return cell_tree_.GetCellByNestingLevel(paragraph_index, nesting_level);
  }
  // Outermost first: the cells holding the paragraph whose tables lie at least that deep.
  TableCellList GetCellsByParagraphIndex(int32_t paragraph_index, int32_t nested_level) const {
    return cell_tree_.GetCellsByParagraphIndex(paragraph_index, nested_level);
  }
  // A node without cell whose children stand for the cells of the range (null when none).
  std::unique_ptr<TableCellNode> GetCellSubTree(int32_t start_paragraph_index,
                                                int32_t end_paragraph_index,
                                                int32_t from_nested_level) const {
    return cell_tree_.GetCellSubTree(start_paragraph_index, end_paragraph_index, from_nested_level);
  }
  void ResetCachedTableLayoutInfo(int32_t from, int32_t to);
  void Clear() {
    cell_tree_.Clear();
    merged_from_other_cells_.clear();
  }

  void OnParagraphInserted(const ParagraphInserted& n) override;
  void OnParagraphRemoved(const ParagraphRemoved& n) override;
  void OnParagraphMerged(const ParagraphMerged& n) override;

 private:
  // Null for no cell; nothing when the address no longer names a cell.
  [[nodiscard]] std::optional<const TableCell*> CellAt(const TableCellAddress& address) const;
  // A paragraph put back by the undo of a merge whose first paragraph lay outside the second
  // one's cell goes back where it lay; false when the merge left no such record.
  bool InsertMergedFromOtherCell(const ParagraphInserted& n);
  // The cell an inserted paragraph at `index` goes into: none outside the cells, else the one
  // the story names, the one its deletion recorded, or the one holding the paragraph at `index`.
  const TableCell* CellOfInserted(const ParagraphInserted& n, int32_t index) const;
  // Adds the paragraph at `index` (kept within the cell's paragraphs) to the cell, or to none.
  void InsertIntoCell(int32_t index, const TableCell* cell);

  qw::PieceTable* piece_table_;  // not owned
  TableCollection* tables_;      // not owned: the story's
  TableCellTree cell_tree_;
  // By the merge's notification id: where the first of two merged paragraphs lay when it was not
  // in the second one's cell (a row deleted before its content). The joined paragraph is in the
  // second one's cell, so its undo cannot tell otherwise. Kept only for such merges, until undone.
  std::unordered_map<int32_t, TableCellAddress> merged_from_other_cells_;
};

// False only for a cell of the story's cell tree whose node has no children: no table is nested
// in it. A cell the tree does not hold answers true, so that its paragraphs are searched.
bool MayHoldNestedTables(const TableCell& cell);

}  // namespace qw
