// New, open, save and save-as. The dialogs, the format choice and the reading and writing are the
// inner control's; these commands only decide when they are available and run the steps in order.
#pragma once

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"

namespace qw {

class CreateEmptyDocumentCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandNewEmptyDocumentDescription,
                              CommandStringId::RichEditCommandNewEmptyDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::FileNew; }
  std::u16string GetImageName() const override { return u"Actions\\New.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

class LoadDocumentCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandLoadDocumentDescription,
                              CommandStringId::RichEditCommandLoadDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::FileOpen; }
  std::u16string GetImageName() const override { return u"Actions\\Open.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// Available only while the document has unsaved changes.
class SaveDocumentCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandSaveDocumentDescription,
                              CommandStringId::RichEditCommandSaveDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::FileSave; }
  std::u16string GetImageName() const override { return u"Save\\Save.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

class SaveDocumentAsCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandSaveDocumentAsDescription,
                              CommandStringId::RichEditCommandSaveDocumentAsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::FileSaveAs; }
  std::u16string GetImageName() const override { return u"Save\\SaveAs.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

}  // namespace qw
