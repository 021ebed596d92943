#include "model/numbering/numbering_list_styles.h"

#include <climits>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/numbering/numbering_list.h"

namespace qw {

NumberingListStyle::NumberingListStyle(qw::DocumentModel& document_model,
                                       int32_t numbering_list_index, std::u16string style_name)
    : StyleBase(&document_model, nullptr, std::move(style_name)),
      document_model_(&document_model),
      numbering_list_index_(numbering_list_index) {
  if (numbering_list_index < 0 && numbering_list_index != kNoList)
    ThrowArgumentExceptionForIntegerValue(u"ANumberingListIndex", numbering_list_index);
}

qw::NumberingList& NumberingListStyle::NumberingList() const {
  return *document_model_->Numbering().NumberingLists().GetItem(numbering_list_index_);
}

DocumentModelChangeActions NumberingListStyle::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

int32_t NumberingListStyle::Copy(CustomDocumentModel& target) {
  // List styles exist only in full documents: their lists live there.
  auto* full_target = dynamic_cast<qw::DocumentModel*>(&target);
  if (!full_target) ThrowInvalidOperationException(u"The target document cannot hold lists.");
  return CopyTo(*full_target);
}

int32_t NumberingListStyle::CopyTo(qw::DocumentModel& target) {
  NumberingListStyleCollection& styles = target.NumberingListStyles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles.GetItem(i)->StyleName() == StyleName()) return i;
  return styles.AddNewStyle(CreateCopy(target));
}

void NumberingListStyle::CopyProperties(const StyleBase& source) {
  numbering_list_index_ = static_cast<const NumberingListStyle&>(source).numbering_list_index_;
}

std::unique_ptr<NumberingListStyle> NumberingListStyle::CreateCopy(
    qw::DocumentModel& target) const {
  const int32_t index = numbering_list_index_ < 0
                            ? kNoList
                            : document_model_->Numbering().GetNumberingListIndex(
                                  target.Numbering(), numbering_list_index_, INT_MAX);
  return std::make_unique<NumberingListStyle>(target, index, StyleName());
}

}  // namespace qw
