// Most commands show two fixed rows of the caption table; this layer answers both, so a command
// class names its rows once where it names its base. The rows are ids of the commands' caption
// table (CommandStringId) or, for the few texts the engine shares, of the engine's (StringId).
#pragma once

#include <string>

#include "base/messages.h"
#include "commands/core/command_captions.h"
#include "commands/core/rich_edit_command_id.h"

namespace qw {

template <class Base, auto kDescription, auto kMenuCaption>
class CommandWithTexts : public Base {
 public:
  using Base::Base;
  std::u16string GetDescription() const override { return Str(kDescription); }
  std::u16string GetMenuCaption() const override { return Str(kMenuCaption); }
};

// A family of commands that differ only in one value (a view, a ruler) gives each member's
// identifier, texts and image as its row of one table.
struct CommandInfo {
  RichEditCommandId id;
  CommandStringId description;
  CommandStringId menu_caption;
  const char16_t* image;
};

template <class Base>
class CommandWithInfo : public Base {
 public:
  using Base::Base;
  RichEditCommandId Id() const override { return Info().id; }
  std::u16string GetDescription() const override { return Str(Info().description); }
  std::u16string GetMenuCaption() const override { return Str(Info().menu_caption); }
  std::u16string GetImageName() const override { return Info().image; }

 protected:
  virtual const CommandInfo& Info() const = 0;
};

}  // namespace qw
