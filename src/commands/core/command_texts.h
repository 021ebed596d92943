// Most commands show two fixed rows of the caption table; this layer answers both, so a command
// class names its rows once where it names its base.
#pragma once

#include <string>

#include "base/messages.h"

namespace qw {

template <class Base, StringId kDescription, StringId kMenuCaption>
class CommandWithTexts : public Base {
 public:
  using Base::Base;
  std::u16string GetDescription() const override { return Str(kDescription); }
  std::u16string GetMenuCaption() const override { return Str(kMenuCaption); }
};

}  // namespace qw
