// The full model's sections.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/custom_section.h"
#include "model/document/section.h"

namespace qw {

class DocumentModel;

// Tells the model when a section is inserted or removed.
class SectionCollection : public SimpleSectionCollection {
 public:
  explicit SectionCollection(DocumentModel& document_model) : document_model_(&document_model) {}
  // The full model's CreateSection fills this collection, and it makes Sections.
  Section* GetItem(int32_t index) const {
    return static_cast<Section*>(CustomSectionCollection::GetItem(index));
  }
  Section* First() const { return static_cast<Section*>(CustomSectionCollection::First()); }
  Section* Last() const { return static_cast<Section*>(CustomSectionCollection::Last()); }
  CustomSection* Insert(int32_t index, std::unique_ptr<CustomSection> section) override;
  std::unique_ptr<CustomSection> Extract(int32_t index) override;

 private:
  DocumentModel* document_model_;
};

}  // namespace qw
