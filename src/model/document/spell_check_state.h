// The check-as-you-type state of one story: text not yet checked, words found wrong, and words
// the user chose to ignore, each a sorted set of intervals that follows the story's edits.
//
// An edit queues the words around it for checking again, except the word being typed: that one
// waits until the caret leaves it, so that a half-typed word is not marked wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/core/events.h"
#include "model/core/spell_check_interfaces.h"
#include "model/intervals/document_intervals.h"

namespace qw {

class PieceTable;

class SpellCheckerInterval : public DocumentInterval {
 public:
  SpellCheckerInterval(CustomPieceTable* piece_table, const DocumentModelPosition& start,
                       const DocumentModelPosition& end);
  void SetEndPosition(const DocumentModelPosition& end) { SetEndCore(end); }

 protected:
  void OnChangedCore() override {}
};

class MisspelledInterval : public SpellCheckerInterval {
 public:
  MisspelledInterval(CustomPieceTable* piece_table, const DocumentModelPosition& start,
                     const DocumentModelPosition& end, SpellingError error_type)
      : SpellCheckerInterval(piece_table, start, end), error_type_(error_type) {}
  SpellingError ErrorType() const { return error_type_; }

 private:
  SpellingError error_type_;
};

class UncheckedInterval : public SpellCheckerInterval {
 public:
  using SpellCheckerInterval::SpellCheckerInterval;
};

// Sorted by start, never overlapping; an interval contains P when start <= P < end.
template <typename T>
class SpellCheckerIntervalCollection : public TextNotificationForwarder {
 public:
  using IntervalList = std::vector<std::unique_ptr<T>>;
  explicit SpellCheckerIntervalCollection(CustomPieceTable* piece_table)
      : piece_table_(piece_table) {}
  virtual ~SpellCheckerIntervalCollection() = default;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t Count() const { return static_cast<int32_t>(inner_list_.size()); }
  T* GetItem(int32_t index) const { return CheckedItem(inner_list_, index).get(); }
  virtual void Clear() { inner_list_.clear(); }
  // Raises the internal error when an interval holds the new one's start.
  virtual void Add(std::unique_ptr<T> interval);
  // From the one holding `start` (or the first after it) to the one holding max(end - 1, 0)
  // (or the last before it); they stay in the collection.
  std::vector<T*> GetIntervals(int32_t start, int32_t end) const;
  // The one holding `position`, else the one ending exactly there, else null.
  T* FindInterval(int32_t position) const;
  T* FindInterval(int32_t start, int32_t end) const;
  void RemoveRange(int32_t start, int32_t end) { ExtractRange(start, end); }
  void Remove(int32_t position) { Extract(position); }
  IntervalList ExtractRange(int32_t start, int32_t end);
  IntervalList ExtractRange(const std::vector<T*>& intervals);
  std::unique_ptr<T> Extract(int32_t position);
  std::unique_ptr<T> Extract(const T* interval);

 protected:
  // The intervals with an end at the edit move now; the others take their shift when read.
  void ForwardTextNotification(const TextNotification& notification) override {
    std::visit(
        [&](const auto& n) {
          if (n.piece_table != piece_table_) return;
          end_index_.Follow(notification, [&] { NotifyAll(n); });
        },
        notification);
  }
  // The index of the interval holding `position`, else the complement of where one starting
  // after it would go.
  int32_t BinarySearch(int32_t position) const;
  int32_t BinarySearch(int32_t start, int32_t end) const;
  void Insert(int32_t index, std::unique_ptr<T> interval) {
    T& inserted = *interval;
    inner_list_.insert(inner_list_.begin() + index, std::move(interval));
    end_index_.Attach(inserted);
  }
  IntervalList& InnerList() { return inner_list_; }
  template <typename N>
  void NotifyAll(const N& n) {
    for (CustomDocumentInterval* interval : end_index_.Touched()) Notify(*interval, n);
  }

 private:
  CustomPieceTable* piece_table_;
  // Before the list, so that it outlives the intervals.
  IntervalEndIndex end_index_;
  IntervalList inner_list_;
};

class MisspelledIntervalCollection : public SpellCheckerIntervalCollection<MisspelledInterval> {
 public:
  using SpellCheckerIntervalCollection::SpellCheckerIntervalCollection;
  // An equal interval already there: the new one is dropped.
  void AddIfNotExists(std::unique_ptr<MisspelledInterval> interval);
};

class UncheckedIntervalCollection : public SpellCheckerIntervalCollection<UncheckedInterval> {
 public:
  using SpellCheckerIntervalCollection::SpellCheckerIntervalCollection;
  // Takes out what lies in the new interval's range, then merges it with touching neighbours; an
  // empty interval is dropped.
  void Add(std::unique_ptr<UncheckedInterval> interval) override;
  // Splits the intervals at both ends, so the result lies exactly within [start, end].
  std::vector<UncheckedInterval*> ObtainIntervals(const DocumentModelPosition& start,
                                                  const DocumentModelPosition& end);
  // Drops intervals that shrank to nothing.
  void OnRunRemoved(const RunRemoved& n) override;

 private:
  bool SplitInterval(int32_t index, const DocumentModelPosition& position);
};

class IgnoredList : public SpellCheckerIntervalCollection<MisspelledInterval> {
 public:
  using SpellCheckerIntervalCollection::SpellCheckerIntervalCollection;
  // In the ignore-everywhere list (without regard to case) or overlapped by an ignored interval.
  bool Contains(int32_t start, int32_t end, std::u16string_view word) const;
  bool Contains(std::u16string_view word) const;
  void Add(std::u16string_view word) { ignore_all_list_.emplace_back(word); }
  bool Remove(std::u16string_view word);
  void Add(const DocumentModelPosition& start, const DocumentModelPosition& end);
  using SpellCheckerIntervalCollection::Add;
  using SpellCheckerIntervalCollection::Remove;
  void Clear() override;

 private:
  std::vector<std::u16string> ignore_all_list_;
};

class RichEditSpellCheckerManager : public TextNotificationForwarder {
 public:
  explicit RichEditSpellCheckerManager(qw::PieceTable& piece_table);
  virtual ~RichEditSpellCheckerManager();
  RichEditSpellCheckerManager(const RichEditSpellCheckerManager&) = delete;
  RichEditSpellCheckerManager& operator=(const RichEditSpellCheckerManager&) = delete;

  qw::PieceTable& PieceTable() const { return *piece_table_; }
  MisspelledIntervalCollection& MisspelledIntervals() { return misspelled_intervals_; }
  UncheckedIntervalCollection& UncheckedIntervals() { return unchecked_intervals_; }
  qw::IgnoredList& IgnoredList() { return ignored_intervals_; }
  int32_t ModifiedWordStart() const { return modified_word_start_; }
  int32_t ModifiedWordEnd() const { return modified_word_end_; }
  bool ShouldCheckDocument() const { return should_check_document_; }
  void SetShouldCheckDocument(bool value) { should_check_document_ = value; }

  virtual std::unique_ptr<RichEditSpellCheckerManager> CreateInstance(qw::PieceTable& piece_table);
  virtual void Initialize() { InitializeUncheckedInterval(); }
  // The whole story unchecked again.
  virtual void InitializeUncheckedInterval();
  virtual void Reset();
  void ClearIntervals();
  void ResetModifiedWord();
  // The caller owns what it pops.
  std::vector<std::unique_ptr<UncheckedInterval>> PopUncheckedIntervals(
      const DocumentModelPosition& start, const DocumentModelPosition& end);
  void RemoveMisspelledIntervals(int32_t start, int32_t end);
  void CreateMisspelledInterval(const DocumentModelPosition& start,
                                const DocumentModelPosition& end, SpellingError error_type);
  void MarkRangeUnchecked(const DocumentModelPosition& start, const DocumentModelPosition& end);
  // The control calls this when the selection moved: leaving the typed word queues it.
  void OnInnerSelectionChanged();

  // Notifications that add or take text also queue the changed range; the others only move
  // the marks (ForwardTextNotification).
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunMerged(const RunMerged& n) override;
  void OnRunUnmerged(const RunUnmerged& n) override;

 protected:
  virtual bool Enabled() const { return true; }
  void ForwardTextNotification(const TextNotification& notification) override;

 private:
  template <typename N>
  void NotifyCollections(const N& n);
  void OnRangeChanged(const DocumentModelPosition& start, const DocumentModelPosition& end);
  bool IsRangeEditable(const DocumentModelPosition& start, const DocumentModelPosition& end) const;
  // Whether a run of the range shows through the story's visible text filter.
  bool HasVisibleRun(const DocumentModelPosition& start, const DocumentModelPosition& end) const;
  void CheckModifiedWordNow();
  void RemoveAt(int32_t position);
  void RemoveRangeOfMarks(int32_t start, int32_t end);
  void SubscribeSelection();
  void UnsubscribeSelection();
  bool Mine(const CustomPieceTable* piece_table) const;

  qw::PieceTable* piece_table_;
  MisspelledIntervalCollection misspelled_intervals_;
  UncheckedIntervalCollection unchecked_intervals_;
  qw::IgnoredList ignored_intervals_;
  int32_t modified_word_start_ = 0;
  int32_t modified_word_end_ = 0;
  bool should_check_document_ = false;
  EventToken selection_token_ = 0;
};

// The manager of a control without spelling: edits leave every set empty.
class EmptySpellCheckerManager : public RichEditSpellCheckerManager {
 public:
  using RichEditSpellCheckerManager::RichEditSpellCheckerManager;
  std::unique_ptr<RichEditSpellCheckerManager> CreateInstance(qw::PieceTable& piece_table) override;
  void Initialize() override {}
  void InitializeUncheckedInterval() override {}
  void Reset() override {}

 protected:
  bool Enabled() const override { return false; }
};

}  // namespace qw
