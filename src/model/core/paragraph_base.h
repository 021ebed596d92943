// What every paragraph of a story answers, and the abstract collection that holds them.
//
// A paragraph is a range of runs of its piece table that ends with a paragraph mark; its length
// counts the mark. Where the numbers live (absolute or relative to a tree node) is the business of
// the tiers above: the index tree stores them relative to its nodes (paragraph_index_tree.h).
#pragma once

#include <cstdint>

#include "model/core/story_pool_object.h"

namespace qw {

class CustomPieceTable;
class RunBase;

class ParagraphBase : public StoryPoolObject {
 public:
  explicit ParagraphBase(CustomPieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~ParagraphBase() = default;
  ParagraphBase(const ParagraphBase&) = delete;
  ParagraphBase& operator=(const ParagraphBase&) = delete;

  // Where the numbers live is the tiers' business: each answers through its Get hook.
  int32_t FirstRunIndex() const { return GetFirstRunIndex(); }
  // The position of the paragraph mark: LogPosition() + Length() - 1.
  int32_t EndLogPosition() const { return GetEndLogPosition(); }
  int32_t Index() const { return GetIndex(); }
  int32_t LastRunIndex() const { return GetLastRunIndex(); }
  int32_t LogPosition() const { return GetLogPosition(); }
  virtual int32_t GetListLevelIndex() const { return -1; }
  virtual bool IsInList() const { return false; }

  // Characters including the paragraph mark; -1 until the paragraph is placed.
  int32_t Length() const { return length_; }
  void SetLength(int32_t value) { length_ = value; }
  CustomPieceTable* PieceTable() const { return piece_table_; }

  // Holds only its mark.
  bool IsEmpty() const { return length_ < 2; }
  bool IsLast() const;

  // The index of `run` among this paragraph's runs, searched by identity from the last run to
  // the first; -1 when it is not one of them.
  int32_t GetRunIndex(const RunBase* run) const;

 protected:
  virtual int32_t GetFirstRunIndex() const = 0;
  virtual int32_t GetEndLogPosition() const = 0;
  virtual int32_t GetIndex() const = 0;
  virtual int32_t GetLastRunIndex() const = 0;
  virtual int32_t GetLogPosition() const = 0;

 private:
  // Ordered so that the tiers' fields start in the padding after the last one.
  CustomPieceTable* piece_table_;
  int32_t length_ = -1;
};

class ParagraphBaseCollection {
 public:
  virtual ~ParagraphBaseCollection() = default;

  int32_t Count() const { return GetCount(); }
  virtual ParagraphBase* GetItemBase(int32_t index) const = 0;
  virtual void Clear() = 0;
  // The index of the paragraph holding the position, or the bitwise complement of the insertion
  // point (-Count() - 1 past the last paragraph, -1 for a negative position).
  virtual int32_t SearchByLogPosition(int32_t log_position) const = 0;

 protected:
  virtual int32_t GetCount() const = 0;
  // …Core: the collection's first and last paragraph, answered by the typed collection.
  virtual ParagraphBase* GetFirstCore() const = 0;
  virtual ParagraphBase* GetLastCore() const = 0;
};

}  // namespace qw
