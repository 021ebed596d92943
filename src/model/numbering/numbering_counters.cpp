#include "model/numbering/numbering_counters.h"

#include <algorithm>
#include <vector>

#include "model/numbering/document_numbering.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

void NumberingListCountersCalculator::RestoreState(State state) {
  counters_ = std::move(state.counters);
  used_list_indexes_ = std::move(state.used_list_indexes);
}

int32_t NumberingListCountersCalculator::LevelStart(int32_t level_index) const {
  return list_->Levels().GetItem(level_index).ListLevelProperties().Start();
}

void NumberingListCountersCalculator::InitializeCounters() {
  const int32_t count = CounterCount();
  counters_.assign(static_cast<size_t>(count), 0);
  for (int32_t i = 0; i < count; ++i) counters_[static_cast<size_t>(i)] = LevelStart(i) - 1;
  used_list_indexes_.clear();
}

void NumberingListCountersCalculator::BeginCalculateCounters() { InitializeCounters(); }

const AbstractNumberingList* NumberingListCountersCalculator::AbstractListOf(
    const SimpleParagraph& paragraph) const {
  return list_->Numbering().AbstractNumberingListOf(paragraph.GetNumberingListIndex());
}

std::vector<int32_t> NumberingListCountersCalculator::CalculateCounters(
    const SimpleParagraph& paragraph) {
  BeginCalculateCounters();
  const AbstractNumberingList* list = AbstractListOf(paragraph);
  const SimpleParagraphCollection& paragraphs = paragraph.PieceTable()->Paragraphs();
  for (int32_t i = 0; list && i <= paragraph.Index(); ++i) {
    const SimpleParagraph& other = *paragraphs[i];
    if (ShouldAdvanceListLevelCounters(other, *list))
      AdvanceListLevelCounters(other, other.GetListLevelIndex());
  }
  EndCalculateCounters();
  return GetActualRangeCounters(paragraph.GetListLevelIndex());
}

std::vector<int32_t> NumberingListCountersCalculator::CalculateNextCounters(
    const SimpleParagraph& paragraph) {
  const AbstractNumberingList* list = AbstractListOf(paragraph);
  if (list && ShouldAdvanceListLevelCounters(paragraph, *list))
    AdvanceListLevelCounters(paragraph, paragraph.GetListLevelIndex());
  return GetActualRangeCounters(paragraph.GetListLevelIndex());
}

bool NumberingListCountersCalculator::ShouldAdvanceListLevelCounters(
    const SimpleParagraph& paragraph, const AbstractNumberingList& abstract_list) const {
  return AbstractListOf(paragraph) == &abstract_list;
}

void NumberingListCountersCalculator::AdvanceListLevelCounters(const SimpleParagraph& paragraph,
                                                               int32_t list_level_index) {
  // A level from a file may lie outside the list: such a paragraph counts nothing.
  if (list_level_index < 0 || list_level_index >= CounterCount()) return;
  const int32_t list_index = paragraph.GetNumberingListIndex();
  const NumberingList& list = *list_->Numbering().NumberingLists().GetItem(list_index);
  const AbstractListLevel& level = list.Levels().GetItem(list_level_index);
  int32_t& counter = counters_[static_cast<size_t>(list_level_index)];
  if (level.OverrideStart() && !used_list_indexes_.contains(list_index)) {
    used_list_indexes_.insert(list_index);
    counter = level.NewStart();
  } else if (counter == LevelStart(list_level_index) - 1) {
    // A level not counted yet starts at the start of the level this paragraph's list instance
    // shows: a level the instance puts in place of the abstract list's has its own start.
    counter = level.ListLevelProperties().Start();
  } else {
    ++counter;
  }
  AdvanceSkippedLevels(list_level_index);
  RestartLowerLevels(list_level_index);
}

void NumberingListCountersCalculator::AdvanceSkippedLevels(int32_t list_level_index) {
  for (int32_t i = 0; i < list_level_index; ++i) {
    const int32_t start = LevelStart(i);
    int32_t& counter = counters_[static_cast<size_t>(i)];
    if (counter == start - 1) counter = start;
  }
}

void NumberingListCountersCalculator::RestartLowerLevels(int32_t list_level_index) {
  const int32_t count = CounterCount();
  std::vector<bool> touched(static_cast<size_t>(count), false);
  touched[static_cast<size_t>(list_level_index)] = true;
  for (int32_t i = list_level_index + 1; i < count; ++i) {
    const ListLevelInfo& info = list_->Levels().GetItem(i).ListLevelProperties().Info();
    if (info.suppress_restart) continue;
    // 64 bits: the restart level comes from files.
    const int64_t j = int64_t{i} - info.relative_restart_level - 1;
    if (j < 0 || j >= count || !touched[static_cast<size_t>(j)]) continue;
    counters_[static_cast<size_t>(i)] = info.start - 1;
    touched[static_cast<size_t>(i)] = true;
  }
}

std::vector<int32_t> NumberingListCountersCalculator::GetActualRangeCounters(
    int32_t list_level_index) const {
  const int32_t last = std::clamp(list_level_index, 0, CounterCount() - 1);
  return {counters_.begin(), counters_.begin() + last + 1};
}

SimplePieceTable& NumberingListIndexCalculator::ActivePieceTable() const {
  // A model that keeps lists edits stories of the simple tier or above.
  return static_cast<SimplePieceTable&>(*numbering_->DocumentModel().ActivePieceTable());
}

int32_t NumberingListIndexCalculator::GetListIndex(int32_t start, int32_t end) {
  const SimpleParagraphCollection& paragraphs = ActivePieceTable().Paragraphs();
  if (start > 0 && paragraphs[start - 1]->IsInList()) {
    const int32_t index = GetListIndexCore(start - 1);
    if (index >= 0) return index;
  }
  if (end >= paragraphs.Count() - 1) return -1;
  if (!paragraphs[end + 1]->IsInList()) return -1;
  return std::max(GetListIndexCore(end + 1), -1);
}

int32_t NumberingListIndexCalculator::GetListIndexCore(int32_t paragraph_index) {
  const SimpleParagraph& paragraph = *ActivePieceTable().Paragraphs()[paragraph_index];
  const AbstractNumberingList* list =
      numbering_->AbstractNumberingListOf(paragraph.GetNumberingListIndex());
  if (!list || NumberingListHelper::GetListType(*list) != numbering_list_type_) return -1;
  continue_list_ = true;
  return paragraph.GetNumberingListIndex();
}

int32_t NumberingListIndexCalculator::CreateNewAbstractList(AbstractNumberingList& source) {
  auto list = std::make_unique<AbstractNumberingList>(*numbering_);
  list->CopyFrom(source);
  AbstractNumberingList* added = numbering_->AddAbstractNumberingListUsingHistory(std::move(list));
  added->SetId(numbering_->AbstractNumberingListIdProvider().GetNextId());
  return numbering_->AbstractNumberingLists().Count() - 1;
}

int32_t NumberingListIndexCalculator::CreateNewList(AbstractNumberingList& source) {
  const int32_t abstract_index = CreateNewAbstractList(source);
  numbering_->AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(*numbering_, abstract_index));
  return numbering_->NumberingLists().Count() - 1;
}

void NumberingListCalculatorCache::Clear() {
  cache_.clear();
  checkpoints_.clear();
  last_processed_paragraph_index_ = -1;
}

NumberingListCountersCalculator& NumberingListCalculatorCache::CalculatorOf(
    int32_t abstract_list_index) {
  std::unique_ptr<NumberingListCountersCalculator>& slot = cache_[abstract_list_index];
  if (!slot) {
    slot = numbering_->CreateNumberingListCountersCalculator(
        *numbering_->AbstractNumberingLists().GetItem(abstract_list_index));
    slot->BeginCalculateCounters();
  }
  return *slot;
}

void NumberingListCalculatorCache::RestoreBefore(int32_t paragraph_index) {
  cache_.clear();
  last_processed_paragraph_index_ = -1;
  auto checkpoint = checkpoints_.lower_bound(paragraph_index);
  if (checkpoint == checkpoints_.begin()) return;
  --checkpoint;
  for (const auto& [abstract_index, state] : checkpoint->second)
    CalculatorOf(abstract_index).RestoreState(state);
  last_processed_paragraph_index_ = checkpoint->first;
}

void NumberingListCalculatorCache::Advance(const SimpleParagraph& paragraph) {
  const int32_t abstract_index =
      numbering_->AbstractNumberingListIndexOf(paragraph.GetNumberingListIndex());
  if (abstract_index < 0) return;
  NumberingListCountersCalculator& calculator = CalculatorOf(abstract_index);
  if (calculator.ShouldAdvanceListLevelCounters(paragraph, calculator.List()))
    calculator.AdvanceListLevelCounters(paragraph, paragraph.GetListLevelIndex());
}

std::vector<int32_t> NumberingListCalculatorCache::GetRangeListCounters(
    const SimpleParagraph& paragraph) {
  const uint64_t generation = piece_table_->DocumentModel()->NumberingGeneration();
  if (generation != numbering_generation_) {
    Clear();
    numbering_generation_ = generation;
  }
  const int32_t index = paragraph.Index();
  if (index <= last_processed_paragraph_index_) RestoreBefore(index);
  const SimpleParagraphCollection& paragraphs = piece_table_->Paragraphs();
  for (int32_t i = last_processed_paragraph_index_ + 1; i <= index; ++i) {
    Advance(*paragraphs[i]);
    last_processed_paragraph_index_ = i;
    if ((i + 1) % kCheckpointInterval != 0 || checkpoints_.contains(i)) continue;
    CounterState& state = checkpoints_[i];
    for (const auto& [abstract_index, calculator] : cache_)
      state[abstract_index] = calculator->SaveState();
  }
  const int32_t abstract_index =
      numbering_->AbstractNumberingListIndexOf(paragraph.GetNumberingListIndex());
  if (abstract_index < 0) return {};
  return CalculatorOf(abstract_index).GetActualRangeCounters(paragraph.GetListLevelIndex());
}

}  // namespace qw
