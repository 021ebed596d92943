#include "model/core/small_object_pool.h"

#include <new>

#include "model/core/story_pool_object.h"

namespace qw {

SmallObjectPool::~SmallObjectPool() = default;

void* SmallObjectPool::Allocate(size_t size) {
  if (size == 0 || size > kMaxPooledSize) return ::operator new(size);
  const size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  const Holder held(lock_);
  SizeClass& pool = classes_[rounded / kGranule - 1];
  in_use_ += rounded;
  if (FreeBlock* block = pool.free) {
    pool.free = block->next;
    return block;
  }
  if (static_cast<size_t>(pool.end - pool.next) < rounded) {
    slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlabSize));
    pool.next = slabs_.back().get();
    pool.end = pool.next + kSlabSize / rounded * rounded;
  }
  void* block = pool.next;
  pool.next += rounded;
  return block;
}

void SmallObjectPool::Free(void* pointer, size_t size) noexcept {
  if (!pointer) return;
  if (size == 0 || size > kMaxPooledSize) {
    ::operator delete(pointer);
    return;
  }
  const size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  const Holder held(lock_);
  SizeClass& pool = classes_[rounded / kGranule - 1];
  in_use_ -= rounded;
  auto* block = static_cast<FreeBlock*>(pointer);
  block->next = pool.free;
  pool.free = block;
}

size_t SmallObjectPool::BytesInUse() {
  const Holder held(lock_);
  return in_use_;
}

size_t SmallObjectPool::BytesReserved() {
  const Holder held(lock_);
  return slabs_.size() * kSlabSize;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

SmallObjectPool& StoryPool() {
  // Never destroyed: a story held by a static object may free its paragraphs after every other
  // static is gone.
  static SmallObjectPool* const kPool = new SmallObjectPool();
  return *kPool;
}

}  // namespace

void* AllocateStoryObject(size_t size) {
  return kPooled ? StoryPool().Allocate(size) : ::operator new(size);
}

StoryPoolUsage GetStoryPoolUsage() {
  if (!kPooled) return {};
  return {.in_use = StoryPool().BytesInUse(), .reserved = StoryPool().BytesReserved()};
}

void FreeStoryObject(void* pointer, size_t size) noexcept {
  if (kPooled)
    StoryPool().Free(pointer, size);
  else
    ::operator delete(pointer);
}

}  // namespace qw
