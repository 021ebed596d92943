// Dialogs that need a search of the model before they open: the style to modify, the table
// style at the selection, the symbol dialog's starting font and the table of contents around the
// caret. The dialogs apply their results themselves (the symbol dialog through the callback
// given here).
#pragma once

#include <cstdint>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/structure/dialog_support.h"
#include "view/options/dialog_requests.h"

namespace qw {

class CalculatedFieldBase;
class CharacterStyle;
class ParagraphStyle;
class PieceTable;
class Selection;
class TableStyle;
class TocField;

// The style dialog over a paragraph or a character style of the document, shown for the
// paragraph (its preview and its list); the dialog applies its changes to the style itself.
struct EditParagraphStyleRequest {
  ParagraphStyle& style;
  int32_t paragraph_index = 0;
};
struct EditCharacterStyleRequest {
  CharacterStyle& style;
  int32_t paragraph_index = 0;
};

// The table style dialog over a style the request owns: a new one, or a copy of the document's
// style it is to replace.
struct TableStyleRequest {
  std::unique_ptr<TableStyle> source_style;
};

// The symbol dialog inserts through the callback.
struct SymbolRequest {
  SymbolProperties properties;
  SymbolFormCallback callback;
};

// The table of contents dialog over the field; it raises no form-showing event.
struct TocRequest {
  TocField& field;
};

// The character style when every run of the selection carries the same style of its own, else
// the paragraph style; nothing over paragraphs of different styles.
class ShowEditStyleFormCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandShowEditStyleFormDescription,
                              CommandStringId::RichEditCommandShowEditStyleFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowEditStyleForm; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  void FindStyleAndShowForm(DialogRequestHandlers& dialogs);
};

// The style of the table at the selection's start (or the one given); nothing outside tables.
// It answers the edit-style identifier too and, registered after the edit-style command, is the
// one the table makes for it.
class ShowTableStyleFormCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandShowEditStyleFormDescription,
                              CommandStringId::RichEditCommandShowEditStyleFormMenuCaption> {
 public:
  explicit ShowTableStyleFormCommand(IRichEditControl& control, TableStyle* style = nullptr)
      : CommandWithTexts(control), style_(style) {}
  RichEditCommandId Id() const override { return RichEditCommandId::ShowEditStyleForm; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  void FindStyleAndShowForm(DialogRequestHandlers& dialogs);

  TableStyle* style_;
};

// Starts with the font of the character before the selection's end unless the state names one;
// the symbols the user picks are inserted as typed text in that font.
class ShowSymbolFormCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandShowSymbolDescription,
                              CommandStringId::RichEditCommandShowSymbolMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowSymbolForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\Symbol.png"; }
  bool ShowsModalDialog() const override { return true; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override {}
};

// The table of contents around the caret, found through the parents of the field at the caret.
class ShowTOCFormCommand final
    : public CommandWithTexts<DialogCommandBase, CommandStringId::RichEditCommandEditTOCMenuCaption,
                              CommandStringId::RichEditCommandEditTOCMenuCaption> {
 public:
  explicit ShowTOCFormCommand(IRichEditControl& control);
  ~ShowTOCFormCommand() override;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowTOCForm; }
  std::u16string GetDescription() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  // The parsed field the dialog is shown for; it lives as long as the command.
  std::unique_ptr<CalculatedFieldBase> toc_;
};

// The first field from the caret's outwards whose code is a table of contents; null without.
std::unique_ptr<CalculatedFieldBase> FindTocField(PieceTable& story, const Selection& selection);

}  // namespace qw
