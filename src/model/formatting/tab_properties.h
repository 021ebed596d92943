// Undoable tab stops of a paragraph or a paragraph style.
#pragma once
#include <memory>

#include "model/formatting/index_based_object.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {

class TabProperties : public RichEditIndexBasedObject<TabFormattingInfo> {
 public:
  explicit TabProperties(IPropertiesOwner<ParagraphProperties>* owner);

  // A copy of the current list; the caller owns it.
  std::unique_ptr<TabFormattingInfo> GetTabs() const {
    return std::make_unique<TabFormattingInfo>(Info());
  }
  // Does nothing when both the current and the new list are empty.
  void SetTabs(const TabFormattingInfo& tabs);
  const TabInfo& GetItem(int32_t index) const { return Info().GetItem(index); }
  void SetItem(int32_t index, const TabInfo& tab);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  IObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  IPropertiesOwner<ParagraphProperties>* owner_;  // not owned; never notified
};

}  // namespace qw
