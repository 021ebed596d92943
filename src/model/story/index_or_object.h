// One word that holds either an index into a formatting cache or, once it is made, the object
// that owns that index.
//
// Runs and paragraphs keep their own formatting this way: most of them never have it changed
// after they are made, so they hold the index alone and make the undoable object only when
// someone asks for it. Millions of runs then cost a word each, not a heap object each.
#pragma once

#include <cstdint>
#include <memory>

namespace qw {

template <typename T>
class IndexOrObject {
 public:
  IndexOrObject() = default;
  ~IndexOrObject() { std::unique_ptr<T> owned(Object()); }
  IndexOrObject(const IndexOrObject&) = delete;
  IndexOrObject& operator=(const IndexOrObject&) = delete;

  // Null until the object is made.
  T* Object() const { return (word_ & kIndexTag) != 0 ? nullptr : reinterpret_cast<T*>(word_); }
  // The index held while there is no object.
  int32_t Index() const { return static_cast<int32_t>(static_cast<int64_t>(word_) >> 1); }
  // Only while there is no object: the object keeps its own index after.
  void SetIndex(int32_t index) {
    word_ = (static_cast<uintptr_t>(static_cast<int64_t>(index)) << 1) | kIndexTag;
  }
  // Takes the object; the held index is forgotten (the caller gave it to the object).
  T& SetObject(std::unique_ptr<T> object) {
    static_assert(alignof(T) >= 2);
    std::unique_ptr<T> previous(Object());
    word_ = reinterpret_cast<uintptr_t>(object.release());
    return *Object();
  }

 private:
  // Objects are aligned to at least two bytes, so their addresses never have this bit.
  static constexpr uintptr_t kIndexTag = 1;

  uintptr_t word_ = kIndexTag;  // index 0
};

}  // namespace qw
