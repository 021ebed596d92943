// The counters that give each list paragraph its number, which list new list paragraphs continue,
// and the per-story cache of counters.
//
// Counting walks the paragraphs of a story in order. Every list instance of one abstract list
// takes part in one sequence: a paragraph at level L advances counter L (or restarts it at its
// instance's start override, once per instance and walk), counts skipped higher levels as started
// and restarts the lower levels as their restart rules say.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "model/numbering/numbering_list.h"

namespace qw {

class DocumentNumbering;
class SimpleParagraph;
class SimplePieceTable;

class NumberingListCountersCalculator {
 public:
  // What a walk has counted so far, to be taken up again later.
  struct State {
    std::vector<int32_t> counters;
    std::set<int32_t> used_list_indexes;
  };

  explicit NumberingListCountersCalculator(const AbstractNumberingList& list) : list_(&list) {}
  State SaveState() const { return {counters_, used_list_indexes_}; }
  void RestoreState(State state);

  const AbstractNumberingList& List() const { return *list_; }
  const std::vector<int32_t>& Counters() const { return counters_; }
  void SetCounters(std::vector<int32_t> counters) { counters_ = std::move(counters); }
  int32_t CounterCount() const { return list_->Levels().Count(); }

  void BeginCalculateCounters();
  void EndCalculateCounters() {}
  // The counters of one paragraph, counted from the start of its story.
  std::vector<int32_t> CalculateCounters(const SimpleParagraph& paragraph);
  // One more list paragraph of this list, after BeginCalculateCounters and in story order.
  std::vector<int32_t> CalculateNextCounters(const SimpleParagraph& paragraph);
  bool ShouldAdvanceListLevelCounters(const SimpleParagraph& paragraph,
                                      const AbstractNumberingList& abstract_list) const;
  void AdvanceListLevelCounters(const SimpleParagraph& paragraph, int32_t list_level_index);
  // Counters of levels 0 to the given level.
  std::vector<int32_t> GetActualRangeCounters(int32_t list_level_index) const;

 private:
  const AbstractNumberingList* AbstractListOf(const SimpleParagraph& paragraph) const;
  void InitializeCounters();
  void AdvanceSkippedLevels(int32_t list_level_index);
  void RestartLowerLevels(int32_t list_level_index);
  int32_t LevelStart(int32_t level_index) const;

  const AbstractNumberingList* list_;  // not owned
  std::vector<int32_t> counters_;
  // Lists whose start override this walk has applied already.
  std::set<int32_t> used_list_indexes_;
};

// Which existing list paragraphs being made a list of one kind should continue.
class NumberingListIndexCalculator {
 public:
  NumberingListIndexCalculator(DocumentNumbering& numbering, NumberingType numbering_list_type)
      : numbering_(&numbering), numbering_list_type_(numbering_list_type) {}
  NumberingType NumberingListType() const { return numbering_list_type_; }
  bool ContinueList() const { return continue_list_; }
  void SetContinueList(bool value) { continue_list_ = value; }
  int32_t NestingLevel() const { return nesting_level_; }
  void SetNestingLevel(int32_t value) { nesting_level_ = value; }

  // The list of the paragraph before `start`, else of the one after `end` (paragraphs of the
  // active story), when it is of the wanted kind; -1 otherwise.
  int32_t GetListIndex(int32_t start, int32_t end);
  int32_t GetListIndexCore(int32_t paragraph_index);
  // Copies `source` into a new abstract list added with undo and given a new identifier.
  int32_t CreateNewAbstractList(AbstractNumberingList& source);
  int32_t CreateNewList(AbstractNumberingList& source);

 private:
  SimplePieceTable& ActivePieceTable() const;

  DocumentNumbering* numbering_;  // not owned
  NumberingType numbering_list_type_;
  bool continue_list_ = false;
  int32_t nesting_level_ = 0;
};

// The counters of a story's list paragraphs, asked as painting and export go. Asking in story
// order continues the walk. An earlier question goes back to the nearest checkpoint before it (one
// is kept every kCheckpointInterval paragraphs of the walk) instead of walking again from the
// first paragraph, so painting upward stays linear. The owner clears the cache when the story's
// paragraphs change; any change of a paragraph's list or level, a style's list or a level's
// counting (the model's numbering generation) clears it at the next question.
class NumberingListCalculatorCache {
 public:
  static constexpr int32_t kCheckpointInterval = 64;

  NumberingListCalculatorCache(SimplePieceTable& piece_table, DocumentNumbering& numbering)
      : piece_table_(&piece_table), numbering_(&numbering) {}
  // Empty for a paragraph that is in no list.
  std::vector<int32_t> GetRangeListCounters(const SimpleParagraph& paragraph);
  void Clear();
  int32_t LastProcessedParagraphIndex() const { return last_processed_paragraph_index_; }

 private:
  // The state of every abstract list's calculator the walk met, by abstract list index.
  using CounterState = std::map<int32_t, NumberingListCountersCalculator::State>;
  void RestoreBefore(int32_t paragraph_index);
  NumberingListCountersCalculator& CalculatorOf(int32_t abstract_list_index);
  void Advance(const SimpleParagraph& paragraph);

  SimplePieceTable* piece_table_;  // not owned
  DocumentNumbering* numbering_;   // not owned
  std::map<int32_t, std::unique_ptr<NumberingListCountersCalculator>> cache_;
  int32_t last_processed_paragraph_index_ = -1;
  std::map<int32_t, CounterState> checkpoints_;
  uint64_t numbering_generation_ = 0;
};

}  // namespace qw
