#include "model/numbering/document_numbering.h"

#include <algorithm>
#include <memory>

#include "model/numbering/numbering_counters.h"
#include "model/story/simple_document_model.h"

namespace qw {

DocumentNumbering::DocumentNumbering(SimpleDocumentModel& document_model)
    : document_model_(&document_model),
      abstract_list_id_provider_(*this),
      list_id_provider_(*this) {}

void DocumentNumbering::Clear() {
  // Moved out first, so that while the old lists go the document already answers the empty ones;
  // the instances go before the abstract lists they refer to.
  AbstractNumberingListCollection abstract_lists = std::move(abstract_lists_);
  NumberingListCollection lists = std::move(lists_);
  abstract_lists_.Clear();
  lists_.Clear();
  list_id_provider_.Reset();
  template_codes_ = TemplateCodeIndex();
}

AbstractNumberingList* DocumentNumbering::AddAbstractNumberingListUsingHistory(
    std::unique_ptr<AbstractNumberingList> list) {
  AbstractNumberingList* added = list.get();
  document_model_
      ->AddHistoryItem(
          std::make_unique<AddAbstractNumberingListHistoryItem>(*this, std::move(list)))
      ->Execute();
  return added;
}

NumberingList* DocumentNumbering::AddNumberingListUsingHistory(
    std::unique_ptr<NumberingList> list) {
  NumberingList* added = list.get();
  document_model_
      ->AddHistoryItem(std::make_unique<AddNumberingListHistoryItem>(*this, std::move(list)))
      ->Execute();
  return added;
}

int32_t DocumentNumbering::AbstractNumberingListIndexOf(int32_t numbering_list_index) const {
  if (numbering_list_index < 0 || numbering_list_index >= lists_.Count()) return -1;
  return lists_[numbering_list_index]->AbstractNumberingListIndex();
}

const AbstractNumberingList* DocumentNumbering::AbstractNumberingListOf(
    int32_t numbering_list_index) const {
  const int32_t index = AbstractNumberingListIndexOf(numbering_list_index);
  return index < 0 ? nullptr : abstract_lists_.GetItem(index);
}

void DocumentNumbering::NotifyNumberingListParagraphAddedCore(int32_t index) {
  if (index >= 0) lists_[index]->OnParagraphAdded();
}

void DocumentNumbering::NotifyNumberingListParagraphRemovedCore(int32_t index) {
  if (index >= 0) lists_[index]->OnParagraphRemoved();
}

void DocumentNumbering::NotifyNumberingListParagraphAdded(int32_t index) {
  NotifyNumberingListParagraphAddedCore(index);
}

void DocumentNumbering::NotifyNumberingListParagraphRemoved(int32_t index) {
  NotifyNumberingListParagraphRemovedCore(index);
}

std::unique_ptr<NumberingListCountersCalculator>
DocumentNumbering::CreateNumberingListCountersCalculator(const AbstractNumberingList& list) const {
  return std::make_unique<NumberingListCountersCalculator>(list);
}

int32_t DocumentNumbering::GetNumberingListIndex(DocumentNumbering& target,
                                                 int32_t source_list_index,
                                                 int32_t max_reused_index) {
  const int32_t abstract_index = GetAbstractNumberingListIndex(target, source_list_index);
  NumberingList& source = *lists_[source_list_index];
  const int32_t id = source.AbstractNumberingList().Id();
  const int32_t last = std::min(max_reused_index, target.NumberingLists().Count() - 1);
  for (int32_t i = 0; i <= last; ++i) {
    const NumberingList& candidate = *target.NumberingLists()[i];
    if (candidate.AbstractNumberingList().GetId() == id && CheckIsOverrideEquals(candidate, source))
      return i;
  }
  auto list = std::make_unique<NumberingList>(target, abstract_index);
  list->CopyFrom(source);
  NumberingList* added = target.AddNumberingListUsingHistory(std::move(list));
  added->SetId(target.NumberingLists().Count());
  return target.NumberingLists().Count() - 1;
}

int32_t DocumentNumbering::GetAbstractNumberingListIndex(DocumentNumbering& target,
                                                         int32_t source_list_index) {
  const int32_t id = lists_[source_list_index]->AbstractNumberingList().Id();
  AbstractNumberingListCollection& lists = target.AbstractNumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    AbstractNumberingList* list = lists[i];
    if (list->GetId() != id) continue;
    if (list->Deleted()) CreateAbstractNumberingList(target, list, id, source_list_index);
    return i;
  }
  CreateAbstractNumberingList(target, nullptr, id, source_list_index);
  return lists.Count() - 1;
}

void DocumentNumbering::CreateAbstractNumberingList(DocumentNumbering& target,
                                                    AbstractNumberingList* target_list, int32_t id,
                                                    int32_t source_list_index) {
  std::unique_ptr<AbstractNumberingList> made;
  if (!target_list) {
    made = std::make_unique<AbstractNumberingList>(target);
    target_list = made.get();
    target.AddAbstractNumberingListUsingHistory(std::move(made));
  }
  target_list->CopyFrom(lists_[source_list_index]->AbstractNumberingList());
  target_list->SetId(id);
}

bool DocumentNumbering::CheckIsOverrideEquals(const NumberingList& target,
                                              const NumberingList& source) {
  const ListLevelCollection& target_levels = target.Levels();
  const ListLevelCollection& source_levels = source.Levels();
  if (target_levels.Count() != source_levels.Count()) return false;
  for (int32_t i = 0; i < target_levels.Count(); ++i) {
    if (target_levels[i].OverrideStart() != source_levels[i].OverrideStart()) return false;
    if (target_levels[i].NewStart() != source_levels[i].NewStart()) return false;
  }
  return true;
}

void DocumentNumbering::DeleteDefaultNumberingList(const NumberingListCollection& collection) {
  if (collection.Count() > 0) lists_.Extract(collection.First());
}

}  // namespace qw
