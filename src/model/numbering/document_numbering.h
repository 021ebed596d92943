// What a document keeps of its numbering: the abstract lists and the list instances, their
// identifier providers, the template codes in use and the list styles, and the operations that add
// lists with undo and carry them into other documents.
#pragma once

#include <cstdint>
#include <memory>

#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"

namespace qw {

class NumberingListCountersCalculator;
class SimpleDocumentModel;

// The document owns one for its life; every clear empties it.
class DocumentNumbering {
 public:
  explicit DocumentNumbering(SimpleDocumentModel& document_model);
  DocumentNumbering(const DocumentNumbering&) = delete;
  DocumentNumbering& operator=(const DocumentNumbering&) = delete;

  SimpleDocumentModel& DocumentModel() const { return *document_model_; }
  AbstractNumberingListCollection& AbstractNumberingLists() { return abstract_lists_; }
  NumberingListCollection& NumberingLists() { return lists_; }
  qw::AbstractNumberingListIdProvider& AbstractNumberingListIdProvider() {
    return abstract_list_id_provider_;
  }
  qw::NumberingListIdProvider& NumberingListIdProvider() { return list_id_provider_; }
  TemplateCodeIndex& TemplateCodes() { return template_codes_; }
  // Made with the document's styles and gone with them.
  NumberingListStyleCollection& NumberingListStyles() const { return *list_styles_; }
  void SetNumberingListStyles(std::unique_ptr<NumberingListStyleCollection> styles) {
    list_styles_ = std::move(styles);
  }
  // The abstract list that list `numbering_list_index` shows, when the index is one of the lists.
  int32_t AbstractNumberingListIndexOf(int32_t numbering_list_index) const;
  const AbstractNumberingList* AbstractNumberingListOf(int32_t numbering_list_index) const;
  // Drops every list, as for a new document; the list styles stay.
  void Clear();

  // Each adds the list as one undo step on the active story and answers it.
  AbstractNumberingList* AddAbstractNumberingListUsingHistory(
      std::unique_ptr<AbstractNumberingList> list);
  NumberingList* AddNumberingListUsingHistory(std::unique_ptr<NumberingList> list);
  // Nothing for an index below 0. The undo items of list membership call the Core ones.
  void NotifyNumberingListParagraphAdded(int32_t index);
  void NotifyNumberingListParagraphRemoved(int32_t index);
  void NotifyNumberingListParagraphAddedCore(int32_t index);
  void NotifyNumberingListParagraphRemovedCore(int32_t index);
  std::unique_ptr<NumberingListCountersCalculator> CreateNumberingListCountersCalculator(
      const AbstractNumberingList& list) const;
  // Carrying this document's list `source_list_index` into `target`, with undo there: a target
  // list up to `max_reused_index` over the same abstract identifier with the same start
  // overrides is reused; otherwise the list (and its abstract list, when the target lacks it) is
  // copied.
  int32_t GetNumberingListIndex(DocumentNumbering& target, int32_t source_list_index,
                                int32_t max_reused_index);
  int32_t GetAbstractNumberingListIndex(DocumentNumbering& target, int32_t source_list_index);
  void CreateAbstractNumberingList(DocumentNumbering& target, AbstractNumberingList* target_list,
                                   int32_t id, int32_t source_list_index);
  [[nodiscard]] static bool CheckIsOverrideEquals(const NumberingList& target,
                                                  const NumberingList& source);
  // Takes the first list of `collection` out of this document's lists, without undo.
  void DeleteDefaultNumberingList(const NumberingListCollection& collection);

 private:
  SimpleDocumentModel* document_model_;  // not owned; the owner
  // First, so that it goes last: the lists read the styles.
  std::unique_ptr<NumberingListStyleCollection> list_styles_;
  AbstractNumberingListCollection abstract_lists_;
  NumberingListCollection lists_;
  qw::AbstractNumberingListIdProvider abstract_list_id_provider_;
  qw::NumberingListIdProvider list_id_provider_;
  TemplateCodeIndex template_codes_;
};

}  // namespace qw
