// The document's selection as a list of API ranges. The ranges are the model selection's items;
// the collection keeps none of its own. A range given to Add or Unselect must be one of the story
// being edited, as SetSelection takes it. Every change is normalized first (sorted, cut to the
// story, touching ranges merged, split at table rows and cells) and checked: ranges may not
// overlap each other or what is selected, and a range that touches a table selects whole cells,
// whole rows when it leaves or enters the table, and no cell that continues a vertical merge at
// its edges. A request that fails a check leaves the selection as it was.
//
// Selection changes are not undo steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/document_api.h"

namespace qw {

class NativeDocument;
class NativeSubDocument;

class IRichEditSelectionCollection {
 public:
  virtual ~IRichEditSelectionCollection() = default;
  // A new forward range over the item, whatever the item's direction.
  virtual DocumentRangePtr GetItem(int32_t index) = 0;
  virtual int32_t Count() = 0;
  // The index of the last item afterwards.
  virtual int32_t Add(const DocumentRangePtr& range) = 0;
  virtual void Add(const std::vector<DocumentRangePtr>& ranges) = 0;
  // A caret at the first item's start.
  virtual void Clear() = 0;
  virtual void Delete(int32_t index) = 0;
  // Takes the range out of every item; a caret when nothing is left.
  virtual void Unselect(const DocumentRangePtr& range) = 0;
};

class NativeSelectionCollection final : public IRichEditSelectionCollection {
 public:
  explicit NativeSelectionCollection(NativeDocument& document);

  DocumentRangePtr GetItem(int32_t index) override;
  int32_t Count() override;
  int32_t Add(const DocumentRangePtr& range) override;
  void Add(const std::vector<DocumentRangePtr>& ranges) override;
  void Clear() override;
  void Delete(int32_t index) override;
  void Unselect(const DocumentRangePtr& range) override;

 private:
  // The document, or "Error: this document is no longer valid" once it is gone or finalized.
  NativeDocument& Document() const;

  NativeDocument* document_;
  std::weak_ptr<NativeSubDocument> alive_;
  uint32_t generation_;  // the document's life it belongs to
};

}  // namespace qw
