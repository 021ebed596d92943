// The lowest tier of a section: a paragraph range of the main story. The section of the full
// model adds its formatting, headers and footers (model/document).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"

namespace qw {

class CustomDocumentModel;

class CustomSection {
 public:
  explicit CustomSection(CustomDocumentModel* document_model) : document_model_(document_model) {}
  virtual ~CustomSection() = default;
  CustomSection(const CustomSection&) = delete;
  CustomSection& operator=(const CustomSection&) = delete;

  CustomDocumentModel* DocumentModel() const { return document_model_; }
  int32_t FirstParagraphIndex() const { return first_paragraph_index_; }
  int32_t LastParagraphIndex() const { return last_paragraph_index_; }
  // The two ends are set separately and not checked against each other, so the range may be
  // inconsistent between the two calls.
  void SetFirstParagraphIndex(int32_t value) { first_paragraph_index_ = value; }
  void SetLastParagraphIndex(int32_t value) { last_paragraph_index_ = value; }

  // Copies the paragraph range alone; the section keeps its own model. An override has to call
  // this one, or the range is not carried over.
  virtual void CopyFrom(const CustomSection& section) {
    first_paragraph_index_ = section.first_paragraph_index_;
    last_paragraph_index_ = section.last_paragraph_index_;
  }
  virtual void SubscribeInnerObjectsEvents() = 0;
  virtual void UnsubscribeInnerObjectsEvents() = 0;
  virtual void SubscribeHeadersFootersEvents() = 0;
  virtual void UnsubscribeHeadersFootersEvents() = 0;

 private:
  CustomDocumentModel* document_model_;  // not owned
  // -1 in both ends means that no paragraph range has been set yet.
  int32_t first_paragraph_index_ = -1;
  int32_t last_paragraph_index_ = -1;
};

// Owns its sections, in document order.
class CustomSectionCollection {
 public:
  virtual ~CustomSectionCollection() = default;

  int32_t Count() const { return static_cast<int32_t>(sections_.size()); }
  CustomSection* GetItem(int32_t index) const { return CheckedItem(sections_, index).get(); }
  // An empty collection gives null here and in Last, so callers must test the result.
  CustomSection* First() const { return sections_.empty() ? nullptr : sections_.front().get(); }
  CustomSection* Last() const { return sections_.empty() ? nullptr : sections_.back().get(); }
  // The index may equal Count(), which appends; sections from that index on move up by one. With
  // three sections, inserting at 1 turns the old 1 and 2 into 2 and 3. The returned pointer stays
  // owned by the collection.
  virtual CustomSection* Insert(int32_t index, std::unique_ptr<CustomSection> section) {
    return sections_.insert(sections_.begin() + index, std::move(section))->get();
  }
  // Goes through the virtual Insert, so an override of Insert sees appended sections too.
  CustomSection* Add(std::unique_ptr<CustomSection> section) {
    return Insert(Count(), std::move(section));
  }
  // Ownership passes to the caller. The section is moved out before its emptied slot is erased, as
  // erasing first would destroy it; later sections move down by one.
  virtual std::unique_ptr<CustomSection> Extract(int32_t index) {
    auto section = std::move(CheckedItem(sections_, index));
    sections_.erase(sections_.begin() + index);
    return section;
  }
  // Destroys the sections, so pointers obtained earlier from this collection dangle afterwards.
  virtual void Clear() { sections_.clear(); }

 private:
  std::vector<std::unique_ptr<CustomSection>> sections_;
};

}  // namespace qw
