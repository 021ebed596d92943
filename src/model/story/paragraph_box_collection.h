// A paragraph keeps the layout boxes it was last formatted into, so that an unchanged paragraph
// is laid out again from them. The boxes are the layout's, which the model cannot see: it holds
// the cache through this interface, and the layout registers, once at start-up, how to make one
// (RegisterParagraphBoxCollectionFactory). Until then a paragraph has no cache.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qw {

class IParagraphBoxCollection {
 public:
  virtual ~IParagraphBoxCollection() = default;
  // The cached boxes still stand for the paragraph.
  virtual bool IsValid() const = 0;
  // How many boxes are cached (not counting a list item's number).
  virtual int32_t Count() const = 0;
  // Drops the boxes; the cache is invalid until the paragraph is formatted into it again.
  virtual void Clear() = 0;
  // The boxes no longer stand for the paragraph and are all measured again.
  virtual void InvalidateBoxes() = 0;
  // The same after an edit of the paragraph's text or formatting: where its cache can tell what
  // the edit left as it was, only the boxes of the changed text are measured again.
  virtual void InvalidateBoxesAfterEdit() { InvalidateBoxes(); }
  // Runs were inserted (positive) or removed before the paragraph.
  virtual void OffsetRunIndices(int32_t delta) = 0;
  // The paragraph is cut after its first `length` characters, which become a paragraph of their
  // own whose cache is `head` (empty): where this cache can tell the boxes of those characters
  // apart, they move there, so that neither part is measured again whole. Either cache may keep
  // nothing; the next layout of each measures what it does not know.
  virtual void HandOverHead(int32_t /*length*/, IParagraphBoxCollection& /*head*/) {}
  // The paragraph after this one is joined to it: where both caches can tell their text, the
  // boxes of `next` follow these, and `next` keeps none.
  virtual void TakeOverNext(IParagraphBoxCollection& /*next*/) {}
};

// Makes the simple tier's cache (`full_tier` false) or the full paragraph's.
using ParagraphBoxCollectionFactory =
    std::function<std::unique_ptr<IParagraphBoxCollection>(bool full_tier)>;

// Replaces the factory registered before.
void RegisterParagraphBoxCollectionFactory(ParagraphBoxCollectionFactory factory);
// Null while no factory is registered.
std::unique_ptr<IParagraphBoxCollection> CreateParagraphBoxCollection(bool full_tier);

}  // namespace qw
