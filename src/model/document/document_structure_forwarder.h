// What the document does with the structure notifications of its stories and its sections.
//
// A story tells its own listeners (intervals) and bookkeeping hooks first, then the document's
// structure listener, which is this object (for merged and unmerged runs the model comes first,
// as the story sends them). The text and field notifications go on, in this order, to the
// deferred changes (run indexes to split, change anchors), the content interface, the selection
// and the search context; none while content is set in bulk. Paragraphs of the main story also
// move the sections after them. A section inserted or removed is raised as the document's event.
#pragma once

#include <cstdint>

#include "model/core/structure_changed_listener.h"

namespace qw {

class DocumentModel;

class DocumentStructureForwarder final : public TextNotificationForwarder {
 public:
  explicit DocumentStructureForwarder(DocumentModel& document_model)
      : document_model_(&document_model) {}
  DocumentStructureForwarder(const DocumentStructureForwarder&) = delete;
  DocumentStructureForwarder& operator=(const DocumentStructureForwarder&) = delete;
  ~DocumentStructureForwarder() = default;

  void OnFieldRemoved(const FieldRemoved& n) override;
  void OnFieldInserted(const FieldInserted& n) override;
  // Called by the section collection.
  void OnSectionInserted(int32_t section_index);
  void OnSectionRemoved(int32_t section_index);

 private:
  void ForwardTextNotification(const TextNotification& notification) override;
  template <typename N>
  void NotifyStructureListeners(const N& notification);
  void RecalcSectionIndices(int32_t from, int32_t delta);
  // Every section after `from` moves by `delta` paragraphs.
  void RecalcSectionIndicesCore(int32_t from, int32_t delta);

  DocumentModel* document_model_;  // not owned: the model owns this object
};

}  // namespace qw
