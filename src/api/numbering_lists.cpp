#include "api/numbering_lists.h"

#include "api/api_errors.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"

namespace qw {
namespace {

constexpr std::u16string_view kNotInCollection =
    u"Cannot use a numbering List. The numbering list must be added to Document.NumberingLists "
    u"collection";

// The index of the list with that identifier; -1 when the document has none.
int32_t FindList(const NativeSubDocument& document, int32_t id) {
  const NumberingListCollection& lists = document.DocumentModel().Numbering().NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i)->GetId() == id) return i;
  return -1;
}

}  // namespace

int32_t NativeNumberingList::IndexIn(const NativeSubDocument& document) const {
  document.CheckValid();
  const std::shared_ptr<NativeSubDocument> own = document_.lock();
  // Identifiers are a document's own: another document's list may share one.
  if (!own || &own->DocumentModel() != &document.DocumentModel())
    ThrowInvalidOperationException(kNotInCollection);
  const int32_t index = FindList(document, id_);
  if (index < 0) ThrowInvalidOperationException(kNotInCollection);
  return index;
}

NumberingList& NativeNumberingList::Inner() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  const int32_t index = IndexIn(*document);
  return *document->DocumentModel().Numbering().NumberingLists().GetItem(index);
}

int32_t NativeNumberingList::Index() const {
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document) ThrowInvalidOperationException(kNotValidMessage);
  return IndexIn(*document);
}

int32_t NativeNumberingList::AbstractNumberingListIndex() const {
  return Inner().AbstractNumberingListIndex();
}

NativeSubDocument& NativeNumberingListCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

int32_t NativeNumberingListCollection::Count() const {
  return Doc().DocumentModel().Numbering().NumberingLists().Count();
}

NumberingListPtr NativeNumberingListCollection::GetItem(int32_t index) {
  NativeSubDocument& document = Doc();
  NumberingListCollection& lists = document.DocumentModel().Numbering().NumberingLists();
  if (index < 0 || index >= lists.Count()) ThrowArgumentOutOfRange();
  const int32_t id = lists.GetItem(index)->Id();
  NumberingListPtr& slot = cached_[id];
  if (!slot) slot = std::make_shared<NativeNumberingList>(document.shared_from_this(), id);
  return slot;
}

}  // namespace qw
