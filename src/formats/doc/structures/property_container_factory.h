// The factory of property containers: the default records a group of modifiers needs, made from
// the model's caches and the document's note settings.
#pragma once

#include "formats/doc/structures/property_container.h"

namespace qw::doc {

class PropertyContainerFactory final : public PropertyContainerFactoryBase {
 public:
  using PropertyContainerFactoryBase::PropertyContainerFactoryBase;

  // Character, paragraph, frame (for Table or Frame), section (with the document's note
  // settings), cell, row and table records, each only when the set asks for it and the
  // container lacks it.
  void UpdatePropertyContainer(PropertyContainer& container,
                               ChangeActionTypes change_actions) const override;
  // The note settings of the document properties into a new section's.
  void ApplyDocumentProperties(SectionInfo& section_info) const;
};

}  // namespace qw::doc
