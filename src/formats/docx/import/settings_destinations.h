// The settings part: the document's default tab stop and whether odd and even pages have
// headers of their own.
#pragma once

#include "formats/docx/import/destination.h"

namespace qw::docx {

class SettingsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

}  // namespace qw::docx
