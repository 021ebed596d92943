/*
 * Sizes the slots to the story's current field count, then shifts them as fields come and go until
 * Detach ends both subscriptions and invalidates the objects handed out.
 */
#include "api/story_field_slots.h"

#include "api/api_errors.h"
#include "api/fields.h"
#include "api/hyperlinks.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "formats/core/internal_api.h"
#include "model/document/piece_table.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {

template <typename T>
StoryFieldSlots<T>::StoryFieldSlots(NativeSubDocument& document) : document_(&document) {
  slots_.Reset(document.PieceTable().Fields().Count());
  InternalAPI& api = document.GetInternalAPI();
  // An event carries the piece table it happened in; one from another story must not shift these
  // slots.
  const auto ours = [this](const FieldEventArgs& args) {
    return args.PieceTable() == &document_->PieceTable();
  };
  inserted_ = api.FieldInserted().Add([this, ours](InternalAPI*, const FieldEventArgs& args) {
    if (ours(args)) slots_.OnInserted(args.FieldIndex());
  });
  removed_ = api.FieldRemoved().Add([this, ours](InternalAPI*, const FieldEventArgs& args) {
    if (ours(args)) slots_.OnRemoved(args.FieldIndex());
  });
}

template <typename T>
void StoryFieldSlots<T>::Detach() {
  // A second call does nothing, so the destructor can follow an explicit Detach.
  if (document_ == nullptr) return;
  InternalAPI& api = document_->GetInternalAPI();
  api.FieldInserted().Remove(inserted_);
  api.FieldRemoved().Remove(removed_);
  slots_.InvalidateAll();
  document_ = nullptr;
}

template <typename T>
NativeSubDocument& StoryFieldSlots<T>::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

// The member bodies live in this .cpp, so a further element type needs its own line here to link.
template class StoryFieldSlots<NativeField>;
template class StoryFieldSlots<NativeHyperlink>;

}  // namespace qw
