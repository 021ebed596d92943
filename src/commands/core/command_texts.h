// Most commands show two fixed rows of the caption table; this layer answers both, so a command
// class names its rows once where it names its base. The rows are ids of the commands' caption
// table (CommandStringId) or, for the few texts the engine shares, of the engine's (StringId).
#pragma once

#include <string>

#include "base/messages.h"
#include "commands/core/command_captions.h"

namespace qw {

template <class Base, auto kDescription, auto kMenuCaption>
class CommandWithTexts : public Base {
 public:
  using Base::Base;
  std::u16string GetDescription() const override { return Str(kDescription); }
  std::u16string GetMenuCaption() const override { return Str(kMenuCaption); }
};

}  // namespace qw
