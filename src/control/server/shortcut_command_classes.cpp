#include "control/server/shortcut_command_classes.h"

#include "commands/core/file_commands.h"
#include "commands/core/history_commands.h"
#include "commands/editing/insert_commands.h"
#include "commands/editing/keyboard_commands.h"
#include "commands/formatting/character_commands.h"
#include "commands/navigation/caret_navigation_commands.h"
#include "commands/search/find_replace_commands.h"
#include "commands/tables/tab_key_commands.h"

namespace qw {

namespace {

using Id = RichEditCommandId;

#define QW_COMMAND_CLASS(ID, TYPE) \
  case Id::ID:                     \
    return RichEditCommandClass::Of<TYPE>(Id::ID, #TYPE)

}  // namespace

RichEditCommandClass ShortCutCommandClass(RichEditCommandId id) {
  switch (id) {
    QW_COMMAND_CLASS(PreviousCharacter, PreviousCharacterCommand);
    QW_COMMAND_CLASS(NextCharacter, NextCharacterCommand);
    QW_COMMAND_CLASS(ExtendPreviousCharacter, ExtendPreviousCharacterCommand);
    QW_COMMAND_CLASS(ExtendNextCharacter, ExtendNextCharacterCommand);
    QW_COMMAND_CLASS(PreviousWord, PreviousWordCommand);
    QW_COMMAND_CLASS(NextWord, NextWordCommand);
    QW_COMMAND_CLASS(ExtendPreviousWord, ExtendPreviousWordCommand);
    QW_COMMAND_CLASS(ExtendNextWord, ExtendNextWordCommand);
    QW_COMMAND_CLASS(StartOfLine, StartOfLineCommand);
    QW_COMMAND_CLASS(EndOfLine, EndOfLineCommand);
    QW_COMMAND_CLASS(ExtendStartOfLine, ExtendStartOfLineCommand);
    QW_COMMAND_CLASS(ExtendEndOfLine, ExtendEndOfLineCommand);
    QW_COMMAND_CLASS(PreviousLine, PreviousLineCommand);
    QW_COMMAND_CLASS(NextLine, NextLineCommand);
    QW_COMMAND_CLASS(ExtendPreviousLine, ExtendPreviousLineCommand);
    QW_COMMAND_CLASS(ExtendNextLine, ExtendNextLineCommand);
    QW_COMMAND_CLASS(PreviousParagraph, PreviousParagraphCommand);
    QW_COMMAND_CLASS(NextParagraph, NextParagraphCommand);
    QW_COMMAND_CLASS(ExtendPreviousParagraph, ExtendPreviousParagraphCommand);
    QW_COMMAND_CLASS(ExtendNextParagraph, ExtendNextParagraphCommand);
    QW_COMMAND_CLASS(PreviousPage, PreviousPageCommand);
    QW_COMMAND_CLASS(NextPage, NextPageCommand);
    QW_COMMAND_CLASS(ExtendPreviousPage, ExtendPreviousPageCommand);
    QW_COMMAND_CLASS(ExtendNextPage, ExtendNextPageCommand);
    QW_COMMAND_CLASS(PreviousScreen, PreviousScreenCommand);
    QW_COMMAND_CLASS(NextScreen, NextScreenCommand);
    QW_COMMAND_CLASS(ExtendPreviousScreen, ExtendPreviousScreenCommand);
    QW_COMMAND_CLASS(ExtendNextScreen, ExtendNextScreenCommand);
    QW_COMMAND_CLASS(StartOfDocument, StartOfDocumentCommand);
    QW_COMMAND_CLASS(EndOfDocument, EndOfDocumentCommand);
    QW_COMMAND_CLASS(ExtendStartOfDocument, ExtendStartOfDocumentCommand);
    QW_COMMAND_CLASS(ExtendEndOfDocument, ExtendEndOfDocumentCommand);
    QW_COMMAND_CLASS(Undo, UndoCommand);
    QW_COMMAND_CLASS(Redo, RedoCommand);
    QW_COMMAND_CLASS(EnterKey, EnterKeyCommand);
    QW_COMMAND_CLASS(ToggleOvertype, ToggleOvertypeCommand);
    QW_COMMAND_CLASS(TabKey, TabKeyCommand);
    QW_COMMAND_CLASS(ShiftTabKey, ShiftTabKeyCommand);
    QW_COMMAND_CLASS(InsertTab, InsertTabCommand);
    QW_COMMAND_CLASS(ToggleFontBold, ToggleFontBoldCommand);
    QW_COMMAND_CLASS(FileNew, CreateEmptyDocumentCommand);
    QW_COMMAND_CLASS(FileOpen, LoadDocumentCommand);
    QW_COMMAND_CLASS(FileSave, SaveDocumentCommand);
    QW_COMMAND_CLASS(FileSaveAs, SaveDocumentAsCommand);
    QW_COMMAND_CLASS(FindForward, FindAndSelectForwardCommand);
    QW_COMMAND_CLASS(FindBackward, FindAndSelectBackwardCommand);
    default:
      return RichEditCommandClass::Placeholder(id, "PlaceholderCommand");
  }
}

#undef QW_COMMAND_CLASS

}  // namespace qw
