#include "model/core/rich_edit_notification_options.h"

#include <algorithm>

namespace qw {

void RichEditNotificationOptions::EndUpdate() {
  --lock_count_;
  DoChanged(RichEditOptionsActions{});
}

void RichEditNotificationOptions::Reset() {
  Locked([this] { DoReset(); });
}

void RichEditNotificationOptions::DoReset() {
  for (OptionSlot* option : options_) option->Reset();
}

void RichEditNotificationOptions::AssignOptions(const RichEditNotificationOptions& source) {
  Locked([this, &source] {
    const size_t count = std::min(options_.size(), source.options_.size());
    for (size_t i = 0; i < count; ++i) options_[i]->CopyFrom(*source.options_[i]);
  });
}

void RichEditNotificationOptions::DoChanged(RichEditOptionsActions actions) {
  changes_ |= actions;
  if (IsLocked()) return;
  const RichEditOptionsActions changes = changes_;
  // Forgotten before the handlers run, also when one throws: changes nobody heard are not kept.
  changes_ = {};
  if (changes.Empty() || changed_.IsEmpty()) return;
  changed_.Invoke(this, RichEditNotificationOptionsChangedArgs(changes));
}

void RichEditNotificationOptions::SubscribeInnerOptions(RichEditNotificationOptions& inner) {
  // The nested object lives and dies with this one, so the handler needs no removal.
  inner.Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        InnerOptionsChanged(args);
      });
}

}  // namespace qw
