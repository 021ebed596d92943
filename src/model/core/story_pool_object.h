// Paragraphs and runs are made in one pool of small blocks (small_object_pool.h) rather than on
// the general heap: a story holds millions of them.
#pragma once

#include <cstddef>

namespace qw {

// Address-sanitized builds leave the pool out and use the general heap, whose checks would not
// see a use after free inside a slab.
void* AllocateStoryObject(size_t size);
void FreeStoryObject(void* pointer, size_t size) noexcept;
// What the paragraphs and runs alive take of the pool, and what the pool took from the heap for
// its slabs (the heap's own figures count them whole, freed blocks included); 0 without the pool.
struct StoryPoolUsage {
  size_t in_use = 0;
  size_t reserved = 0;
};
StoryPoolUsage GetStoryPoolUsage();

// The base of paragraphs and runs: objects of every derived class are made in the story pool.
class StoryPoolObject {
 public:
  static void* operator new(size_t size) { return AllocateStoryObject(size); }
  static void operator delete(void* pointer, size_t size) noexcept {
    FreeStoryObject(pointer, size);
  }
};

}  // namespace qw
