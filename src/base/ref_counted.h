// Objects shared between several lists and holders (layout boxes, rows, columns, view infos, hot
// zones, the HTML reader's elements) carry their own reference count, so that a plain pointer
// handed out by one list can be turned back into a counted reference by another holder.
//
// Only `Ref<T>` changes the count: an object made by `MakeRef` lives exactly as long as some Ref
// holds it, and the Ref that lets go last frees it. Nobody frees a counted object by hand.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace qw {

class RefCounted {
 public:
  virtual ~RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  int32_t ReferenceCount() const { return reference_count_.load(std::memory_order_relaxed); }

 protected:
  RefCounted() = default;

 private:
  template <typename T>
  friend class Ref;

  void AddReference() const { reference_count_.fetch_add(1, std::memory_order_relaxed); }

  void ReleaseReference() const {
    // acq_rel: the thread that frees must see every write made before the other releases.
    if (reference_count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::unique_ptr<const RefCounted> last{this};
  }

  mutable std::atomic<int32_t> reference_count_{0};
};

// A counted reference to a RefCounted object, or none.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null Ref reads as nullptr
  // Takes a reference on an object that is already counted elsewhere (or was just made).
  explicit Ref(T* object) : object_(object) {
    static_assert(std::derived_from<T, RefCounted>);
    if (object_) object_->AddReference();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
      : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)
  template <typename U>
  requires std::convertible_to<U*, T*> Ref(Ref<U>&& other)
  noexcept : object_(other.Detach()) {}  // NOLINT(google-explicit-constructor)
  ~Ref() { Reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void Reset() {
    if (object_) std::exchange(object_, nullptr)->ReleaseReference();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.object_ == nullptr; }

 private:
  template <typename U>
  friend class Ref;

  // Hands the reference over to a converting move.
  T* Detach() { return std::exchange(object_, nullptr); }

  T* object_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  return Ref<T>(made.release());
}

}  // namespace qw
