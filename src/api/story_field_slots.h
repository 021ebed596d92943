// The API objects of one story's fields, a slot per field, kept in step with the fields the content
// interface reports inserted into or removed from that story. The field and the hyperlink
// collections of a sub-document each keep one (instantiated for those two in the .cpp).
#pragma once

#include "api/object_slots.h"
#include "base/multicast_event.h"

namespace qw {

class NativeSubDocument;

template <typename T>
class StoryFieldSlots {
 public:
  explicit StoryFieldSlots(NativeSubDocument& document);
  ~StoryFieldSlots() { Detach(); }
  StoryFieldSlots(const StoryFieldSlots&) = delete;
  StoryFieldSlots& operator=(const StoryFieldSlots&) = delete;

  // Stops following the story and invalidates every object handed out.
  void Detach();
  // The sub-document, checked: raises once detached or once the document is no longer valid.
  NativeSubDocument& Doc() const;
  ObjectSlots<T>& Slots() const { return slots_; }

 private:
  NativeSubDocument* document_;  // not owned; owns the collection; null once detached
  mutable ObjectSlots<T> slots_;
  EventToken inserted_ = kNoEventToken;
  EventToken removed_ = kNoEventToken;
};

}  // namespace qw
