// Which runs of a story count as visible to the caret, the selection and the text iterators.
#pragma once

#include <cstdint>

namespace qw {

class SimplePieceTable;

class IVisibleTextFilter {
 public:
  virtual ~IVisibleTextFilter() = default;
  virtual bool IsRunVisible(int32_t runIndex) const = 0;
};

// Hidden text shown: every run is visible.
class EmptyTextFilter : public IVisibleTextFilter {
 public:
  bool IsRunVisible(int32_t) const override { return true; }
};

// Hidden text not shown: a run formatted as hidden is not visible.
class VisibleTextFilter : public IVisibleTextFilter {
 public:
  explicit VisibleTextFilter(const SimplePieceTable& pieceTable) : piece_table_(&pieceTable) {}
  bool IsRunVisible(int32_t runIndex) const override;

 private:
  const SimplePieceTable* piece_table_;  // not owned
};

}  // namespace qw
