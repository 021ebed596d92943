// Section breaks: a paragraph mark that ends a section, whose next section starts on the next
// page, an odd or even page, or continues on the same page. Forced inside a table, the break
// only splits the table at the selection's row, through the table commands.
#pragma once

#include "commands/editing/insert_commands.h"

namespace qw {

class InsertSectionBreakCoreCommand : public InsertParagraphCoreCommand {
 public:
  using InsertParagraphCoreCommand::InsertParagraphCoreCommand;
  void ModifyModelAtCaret() override;

 protected:
  // The main story only, outside table cells.
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual int32_t GetSectionStartType() const = 0;
};

#define QW_SECTION_BREAK(Name, StartType, Image)                                       \
  class Name##CoreCommand final                                                        \
      : public CommandWithTexts<InsertSectionBreakCoreCommand,                         \
                                CommandStringId::RichEditCommand##Name##Description,   \
                                CommandStringId::RichEditCommand##Name##MenuCaption> { \
   public:                                                                             \
    using CommandWithTexts::CommandWithTexts;                                          \
    std::u16string GetImageName() const override { return Image; }                     \
                                                                                       \
   protected:                                                                          \
    int32_t GetSectionStartType() const override { return StartType; }                 \
  };                                                                                   \
  class Name##Command final : public TransactedInsertCommandOf<Name##CoreCommand> {    \
   public:                                                                             \
    using TransactedInsertCommandOf<Name##CoreCommand>::TransactedInsertCommandOf;     \
    RichEditCommandId Id() const override { return RichEditCommandId::Name; }          \
  };
QW_SECTION_BREAK(InsertSectionBreakNextPage, 0, u"RichEdit\\InsertSectionBreakNextPage.png")
QW_SECTION_BREAK(InsertSectionBreakOddPage, 1, u"RichEdit\\InsertSectionBreakOddPage.png")
QW_SECTION_BREAK(InsertSectionBreakEvenPage, 2, u"RichEdit\\InsertSectionBreakEvenPage.png")
QW_SECTION_BREAK(InsertSectionBreakContinuous, 3, u"")
#undef QW_SECTION_BREAK

}  // namespace qw
