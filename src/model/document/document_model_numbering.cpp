// The document's numbering lists: adding them with undo, and carrying them into other documents.
#include <algorithm>
#include <memory>

#include "model/document/document_model.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_list.h"

namespace qw {

AbstractNumberingListCollection& DocumentModel::AbstractNumberingLists() const {
  return numbering_->abstract_lists;
}

NumberingListCollection& DocumentModel::NumberingLists() const { return numbering_->lists; }

qw::AbstractNumberingListIdProvider& DocumentModel::AbstractNumberingListIdProvider() const {
  return numbering_->abstract_list_id_provider;
}

qw::NumberingListIdProvider& DocumentModel::NumberingListIdProvider() const {
  return numbering_->list_id_provider;
}

TemplateCodeIndex& DocumentModel::TemplateCodes() const { return numbering_->template_codes; }

AbstractNumberingList* DocumentModel::AddAbstractNumberingListUsingHistory(
    std::unique_ptr<AbstractNumberingList> list) {
  AbstractNumberingList* added = list.get();
  AddHistoryItem(std::make_unique<AddAbstractNumberingListHistoryItem>(*this, std::move(list)))
      ->Execute();
  return added;
}

NumberingList* DocumentModel::AddNumberingListUsingHistory(std::unique_ptr<NumberingList> list) {
  NumberingList* added = list.get();
  AddHistoryItem(std::make_unique<AddNumberingListHistoryItem>(*this, std::move(list)))->Execute();
  return added;
}

void DocumentModel::NotifyNumberingListParagraphAddedCore(int32_t index) {
  if (index >= 0) NumberingLists()[index]->OnParagraphAdded();
}

void DocumentModel::NotifyNumberingListParagraphRemovedCore(int32_t index) {
  if (index >= 0) NumberingLists()[index]->OnParagraphRemoved();
}

void DocumentModel::NotifyNumberingListParagraphAdded(int32_t index) {
  NotifyNumberingListParagraphAddedCore(index);
}

void DocumentModel::NotifyNumberingListParagraphRemoved(int32_t index) {
  NotifyNumberingListParagraphRemovedCore(index);
}

std::unique_ptr<NumberingListCountersCalculator>
DocumentModel::CreateNumberingListCountersCalculator(const AbstractNumberingList& list) const {
  return std::make_unique<NumberingListCountersCalculator>(list);
}

RichEditCommandsCreationStrategy& DocumentModel::CommandsCreationStrategy() {
  if (!commands_creation_strategy_) commands_creation_strategy_ = CreateCommandCreationStrategy();
  return *commands_creation_strategy_;
}

std::unique_ptr<RichEditCommandsCreationStrategy> DocumentModel::CreateCommandCreationStrategy()
    const {
  return std::make_unique<RichEditCommandsCreationStrategy>();
}

int32_t DocumentModel::GetNumberingListIndex(DocumentModel& target, int32_t source_list_index,
                                             int32_t max_reused_index) {
  const int32_t abstract_index = GetAbstractNumberingListIndex(target, source_list_index);
  NumberingList& source = *NumberingLists()[source_list_index];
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

int32_t DocumentModel::GetAbstractNumberingListIndex(DocumentModel& target,
                                                     int32_t source_list_index) {
  const int32_t id = NumberingLists()[source_list_index]->AbstractNumberingList().Id();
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

void DocumentModel::CreateAbstractNumberingList(DocumentModel& target,
                                                AbstractNumberingList* target_list, int32_t id,
                                                int32_t source_list_index) {
  std::unique_ptr<AbstractNumberingList> made;
  if (!target_list) {
    made = std::make_unique<AbstractNumberingList>(target);
    target_list = made.get();
    target.AddAbstractNumberingListUsingHistory(std::move(made));
  }
  target_list->CopyFrom(NumberingLists()[source_list_index]->AbstractNumberingList());
  target_list->SetId(id);
}

bool DocumentModel::CheckIsOverrideEquals(const NumberingList& target,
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

void DocumentModel::DeleteDefaultNumberingList(const NumberingListCollection& collection) {
  if (collection.Count() > 0) NumberingLists().Extract(collection.First());
}

}  // namespace qw
