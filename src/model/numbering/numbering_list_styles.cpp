/*
 * Keeps a style's tie to a numbering list as a plain index into one numbering's lists, and carries
 * that tie between documents. Copy finds the target's numbering and hands over to CopyTo, which
 * looks for a style of the same name before adding one made by CreateCopy. An index has meaning
 * only within its own numbering, so CreateCopy translates it, while CopyProperties takes it over
 * unchanged.
 */
#include "model/numbering/numbering_list_styles.h"

#include <climits>

#include "base/exception.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_document.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_document_model.h"

namespace qw {

NumberingListStyle::NumberingListStyle(DocumentNumbering& numbering, int32_t numbering_list_index,
                                       std::u16string style_name)
    : StyleBase(&numbering.DocumentModel(), nullptr, std::move(style_name)),
      numbering_(&numbering),
      numbering_list_index_(numbering_list_index) {
  if (numbering_list_index < 0 && numbering_list_index != kNoList)
    ThrowArgumentExceptionForIntegerValue(u"ANumberingListIndex", numbering_list_index);
}

qw::NumberingList& NumberingListStyle::NumberingList() const {
  return *numbering_->NumberingLists().GetItem(numbering_list_index_);
}

DocumentModelChangeActions NumberingListStyle::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

int32_t NumberingListStyle::Copy(CustomDocumentModel& target) {
  // List styles exist only in documents that keep lists.
  auto* numbering_target = dynamic_cast<INumberingDocument*>(&target);
  if (!numbering_target) ThrowInvalidOperationException(u"The target document cannot hold lists.");
  return CopyTo(numbering_target->Numbering());
}

int32_t NumberingListStyle::CopyTo(DocumentNumbering& target) {
  NumberingListStyleCollection& styles = target.NumberingListStyles();
  // The name alone decides: a target style of the same name is returned even when it points at a
  // different list.
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles.GetItem(i)->StyleName() == StyleName()) return i;
  return styles.AddNewStyle(CreateCopy(target));
}

void NumberingListStyle::CopyProperties(const StyleBase& source) {
  numbering_list_index_ = static_cast<const NumberingListStyle&>(source).numbering_list_index_;
}

std::unique_ptr<NumberingListStyle> NumberingListStyle::CreateCopy(
    DocumentNumbering& target) const {
  // A style without a list stays without one. Otherwise list 5 here may become, say, list 0 in the
  // target, because the index counts positions in that numbering.
  const int32_t index = numbering_list_index_ < 0 ? kNoList
                                                  : numbering_->GetNumberingListIndex(
                                                        target, numbering_list_index_, INT_MAX);
  return std::make_unique<NumberingListStyle>(target, index, StyleName());
}

}  // namespace qw
