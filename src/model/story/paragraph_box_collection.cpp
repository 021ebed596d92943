/*
 * Keeps one factory for the whole program and makes paragraph box caches through it.
 */
#include "model/story/paragraph_box_collection.h"

#include <utility>

namespace qw {

namespace {

ParagraphBoxCollectionFactory& Factory() {
  // Constructed on first use, so even a registration made during static initialization finds it
  // ready.
  static ParagraphBoxCollectionFactory factory;
  return factory;
}

}  // namespace

void RegisterParagraphBoxCollectionFactory(ParagraphBoxCollectionFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<IParagraphBoxCollection> CreateParagraphBoxCollection(bool full_tier) {
  const ParagraphBoxCollectionFactory& factory = Factory();
  return factory ? factory(full_tier) : nullptr;
}

}  // namespace qw
