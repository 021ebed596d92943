// Numbering list styles: named styles whose content is a numbering list, so that several abstract
// lists can share one set of level definitions. The collection starts empty and never deletes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/formatting/style_base.h"

namespace qw {

class DocumentNumbering;
class NumberingList;

class NumberingListStyle : public StyleBase {
 public:
  static constexpr int32_t kNoList = -2;

  // Raises "'<index>' is not a valid value for 'ANumberingListIndex'" for a negative index other
  // than kNoList.
  NumberingListStyle(DocumentNumbering& numbering, int32_t numbering_list_index,
                     std::u16string style_name);
  NumberingListStyle(DocumentNumbering& numbering, std::u16string style_name)
      : NumberingListStyle(numbering, kNoList, std::move(style_name)) {}

  int32_t NumberingListIndex() const { return numbering_list_index_; }
  void SetNumberingListIndex(int32_t value) { numbering_list_index_ = value; }
  // Not to be asked while the style has no list.
  qw::NumberingList& NumberingList() const;
  NumberingListStyle* Parent() const {
    return static_cast<NumberingListStyle*>(StyleBase::Parent());
  }

  StyleType GetStyleType() const override { return StyleType::NumberingListStyle; }
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  // The style has no properties to merge.
  void MergePropertiesWithParent() override {}
  // The index of the target's style of the same name (exact), or of a copy added there. The target
  // must be a full document.
  int32_t Copy(CustomDocumentModel& target) override;
  int32_t CopyTo(DocumentNumbering& target);
  void CopyProperties(const StyleBase& source) override;
  // Its list is carried into the target: an equal list there is reused.
  std::unique_ptr<NumberingListStyle> CreateCopy(DocumentNumbering& target) const;

 private:
  DocumentNumbering* numbering_;  // not owned; the base keeps its model
  int32_t numbering_list_index_;
};

class NumberingListStyleCollection : public StyleCollectionBase {
 public:
  explicit NumberingListStyleCollection(CustomDocumentModel* document_model)
      : StyleCollectionBase(document_model) {}
  NumberingListStyle* GetItem(int32_t index) const {
    return static_cast<NumberingListStyle*>(GetItemBase(index));
  }
  bool CanDeleteStyle(const StyleBase*) const override { return false; }

 protected:
  std::unique_ptr<StyleBase> CreateDefaultItem() override { return nullptr; }
  void RemoveStyleReferencesInPieceTable(CustomPieceTable&, StyleBase*) override {}
};

}  // namespace qw
