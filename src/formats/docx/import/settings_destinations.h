// The settings part (default tab stop, odd and even headers, hyphenation, the background shape,
// document protection and variables) and the web settings part (the body div's margins).
#pragma once

#include <string>
#include <string_view>

#include "formats/docx/import/destination.h"

namespace qw::docx {

class DocumentSettingsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class DocumentWebSettingsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// A variable's value as stored: each "_xHHHH_" escape becomes its character. Entities are the
// XML layer's: they are not decoded a second time.
std::u16string DecodeVariableValue(std::u16string_view text);

}  // namespace qw::docx
