// The bare run and the run list of a story.
//
// A run is a piece of a story whose characters share one formatting: its paragraph and its span
// [StartIndex, StartIndex + Length) in the story's append-only text buffer. The story's character
// order is the order of its runs, not the order of the buffer.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/exception.h"
#include "base/gap_vector.h"
#include "model/core/story_pool_object.h"
#include "model/core/structure_changed_listener.h"

namespace qw {

class ParagraphBase;

// What a run is, so that callers tell runs apart without casts. Families are contiguous: the text
// runs (TextRun and what derives from it) come first, field code marks and layout-dependent runs
// each stay together, and a section mark follows the paragraph mark it specialises.
enum class RunKind : uint8_t {
  Text,
  Separator,
  FieldSymbol,
  FieldResultEnd,
  FieldCodeStart,
  FieldCodeEnd,
  LayoutDependentText,
  FootNote,
  EndNote,
  Paragraph,
  Section,
  LineNumber,
  InlinePicture,
  InlineCustomObject,
  FloatingObjectAnchor,
};

constexpr bool RunKindIn(RunKind kind, RunKind first, RunKind last) {
  return kind >= first && kind <= last;
}

class RunBase : public StoryPoolObject {
 public:
  RunBase(ParagraphBase* paragraph, int32_t start_index, int32_t length)
      : paragraph_(paragraph), start_index_(start_index), length_(length) {}
  virtual ~RunBase() = default;
  RunBase(const RunBase&) = delete;
  RunBase& operator=(const RunBase&) = delete;

  virtual RunKind Kind() const = 0;

  ParagraphBase* Paragraph() const { return paragraph_; }
  // A different paragraph forgets the cached formatting, which depends on it.
  void SetParagraph(ParagraphBase* paragraph);
  CustomPieceTable* PieceTable() const;

  int32_t StartIndex() const { return start_index_; }
  void SetStartIndex(int32_t value) { start_index_ = value; }
  virtual int32_t Length() const { return length_; }
  virtual void SetLength(int32_t value) { length_ = value; }
  virtual bool IsValidLength(int32_t value) const { return value >= 0; }
  int32_t EndIndex() const { return start_index_ + Length() - 1; }

  // Computed on first read, kept until reset.
  int32_t FontCacheIndex();
  void ResetFontCacheIndex() { font_cache_index_ = -1; }
  virtual void ResetCachedFormatting() { ResetFontCacheIndex(); }

 protected:
  virtual int32_t CalculateFontIndex() = 0;

 private:
  // Ordered so that the run kinds' fields start in the padding after the last one.
  ParagraphBase* paragraph_;  // not owned
  int32_t font_cache_index_ = -1;
  int32_t start_index_;
  int32_t length_;
};

// The run as T when its kind is one of T's (T::IsKind), else nullptr; nullptr stays nullptr.
template <typename T>
T* RunAs(RunBase* run) {
  return run != nullptr && T::IsKind(run->Kind()) ? static_cast<T*>(run) : nullptr;
}
template <typename T>
const T* RunAs(const RunBase* run) {
  return run != nullptr && T::IsKind(run->Kind()) ? static_cast<const T*>(run) : nullptr;
}
template <typename T>
bool RunIs(const RunBase* run) {
  return run != nullptr && T::IsKind(run->Kind());
}

// The runs of a story in story order; owns them. An index outside 0 .. Count() - 1 raises the
// argument error naming "index": a caller's bug, never a defined answer.
class RunCollection {
 public:
  RunCollection() = default;
  virtual ~RunCollection();
  RunCollection(const RunCollection&) = delete;
  RunCollection& operator=(const RunCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(runs_.size()); }
  RunBase* GetItem(int32_t index) const;
  RunBase* operator[](int32_t index) const { return GetItem(index); }
  RunBase* First() const { return runs_.empty() ? nullptr : runs_[0].get(); }
  RunBase* Last() const { return runs_.empty() ? nullptr : runs_[runs_.size() - 1].get(); }

  // Room for `count` more runs, and for their start sums, so that a large load grows each list
  // once.
  void Reserve(int32_t count) {
    if (count <= 0) return;
    runs_.reserve(runs_.size() + static_cast<size_t>(count));
    starts_.reserve(runs_.size() + static_cast<size_t>(count) + 1);
  }
  RunBase* Add(std::unique_ptr<RunBase> run);
  RunBase* Insert(int32_t index, std::unique_ptr<RunBase> run);
  void Delete(int32_t index);
  std::unique_ptr<RunBase> Extract(int32_t index);
  // Frees the replaced run unless it is the same object.
  void SetItem(int32_t index, std::unique_ptr<RunBase> run);
  void Clear();
  // Searches from the end, where edits usually happen; -1 when absent.
  int32_t IndexOf(const RunBase* run) const;

  // The characters of the runs first .. index - 1 (0 when index == first); index may be Count().
  int32_t LengthBetween(int32_t first, int32_t index) const;
  // The last run of first .. last whose characters hold `offset` counted from the start of run
  // `first`, skipping empty runs; -1 when the runs end at or before it.
  int32_t FindRunAtOffset(int32_t first, int32_t last, int32_t offset) const;
  // A run's length was changed in place: the runs after it start elsewhere now.
  void OnRunLengthChanged(int32_t index) { ForgetStartsFrom(index + 1); }

 private:
  void CheckIndex(int32_t index, int32_t count) const;
  // The characters of the runs before `index`, from the kept sums, which grow up to it.
  int64_t LengthBefore(int32_t index) const;
  // Under an edit, which no reader runs beside.
  void ForgetStartsFrom(int32_t index) {
    if (index < valid_starts_.load(std::memory_order_relaxed))
      valid_starts_.store(std::max(index, int32_t{1}), std::memory_order_relaxed);
  }
  // Under an edit: the sums get room for every run, so that readers only fill slots.
  void MakeRoomForStarts() {
    if (starts_.size() < runs_.size() + 1) starts_.resize(runs_.size() + 1);
  }

  // Grows on demand: a story that holds no text costs a few bytes, not a preallocated array.
  // Edits come in story order (writers splitting runs, updates, typing), so the runs keep a gap
  // at the last edit.
  GapVector<std::unique_ptr<RunBase>> runs_;
  // starts_[i] is the number of characters in the runs before run i, for i < valid_starts_. Runs
  // are looked up by position far more often than they change, and changes come in story order
  // when fields or paragraphs are updated one after another: the sums are kept up to the first
  // run changed and counted on from there on demand, not summed from a paragraph's first run on
  // every lookup. Reads run side by side (the layout worker and the window's thread between
  // edits): the sums are counted on under `counting_`, and a sum below `valid_starts_` is never
  // written again until the next edit, so reading it needs no lock. A story's positions are
  // 32-bit, and so is every sum of its runs: four bytes a run.
  mutable std::vector<int32_t> starts_{0};
  mutable std::atomic<int32_t> valid_starts_ = 1;
  mutable std::mutex counting_;
};

// An ascending set of distinct run indexes (the runs waiting to be split by font coverage) that
// follows every structure change of its story.
class SortedRunIndexCollection : public IDocumentModelStructureChangedListener {
 public:
  explicit SortedRunIndexCollection(CustomPieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~SortedRunIndexCollection() = default;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t Count() const { return static_cast<int32_t>(indices_.size()); }
  int32_t GetItem(int32_t index) const { return CheckedItem(indices_, index); }
  const std::vector<int32_t>& Items() const { return indices_; }
  void Add(int32_t run_index);

  // Runs coming and going shift the indexes; a split index stays listed for both halves.
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunSplit(const RunSplit& n) override;
  void OnRunJoined(const RunJoined& n) override;

 private:
  // Position of the index when present (found = true), else its insertion position.
  size_t Find(int32_t run_index, bool& found) const;
  void ShiftFrom(size_t position, int32_t delta);

  CustomPieceTable* piece_table_;
  std::vector<int32_t> indices_;
};

}  // namespace qw
