// The base of every formatting value record. Records are immutable once a document-wide cache
// holds them; every change works on a clone. Clone() builds an object of the record's own class
// through the virtual CreateEmpty() (the "virtual constructor") and copies the values into it.
#pragma once
#include <cstdint>
#include <memory>

namespace qw {

class Cloneable {
 public:
  Cloneable() = default;
  virtual ~Cloneable() = default;
  Cloneable(const Cloneable&) = delete;
  Cloneable& operator=(const Cloneable&) = delete;

  std::unique_ptr<Cloneable> Clone() const {
    auto copy = CreateEmpty();
    copy->CopyFrom(*this);
    return copy;
  }
  // Copies every value field of `source`; a source of an unrelated class copies nothing.
  virtual void CopyFrom(const Cloneable& source) = 0;
  // Value equality. Records that compare equal must hash alike: the caches rely on it.
  virtual bool Equals(const Cloneable& other) const = 0;
  virtual uint32_t GetHashCode() const = 0;

 protected:
  virtual std::unique_ptr<Cloneable> CreateEmpty() const = 0;
};

// Clone() with the static type kept.
template <typename T>
std::unique_ptr<T> CloneOf(const T& record) {
  return std::unique_ptr<T>(static_cast<T*>(record.Clone().release()));
}

// Boilerplate of a record class: the virtual constructor and a typed CopyFrom dispatch.
#define QW_CLONEABLE_RECORD(Class)                                                              \
 protected:                                                                                     \
  std::unique_ptr<Cloneable> CreateEmpty() const override { return std::make_unique<Class>(); } \
                                                                                                \
 public:                                                                                        \
  void CopyFrom(const Cloneable& source) override {                                             \
    if (auto* typed = dynamic_cast<const Class*>(&source)) CopyFrom(*typed);                    \
  }

}  // namespace qw
