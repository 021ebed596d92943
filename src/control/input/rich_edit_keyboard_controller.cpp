/*
 * Turns keys into commands or into typed text. A key is packed with its modifiers into a ShortCut
 * and looked up in the handler's table; a hit becomes a command from the owner, which runs once
 * the shortcut event lets it through. In the default handler a character that runs no shortcut
 * joins a text buffer, which is emptied by time, by the timer or by the next command. The handlers
 * hold a reference to their controller and reach the owner and window through it, and their tables
 * are filled by Initialize after construction.
 */
#include "control/input/rich_edit_keyboard_controller.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <utility>

#include "base/exception.h"
#include "base/messages.h"
#include "base/utf.h"

namespace qw {

namespace {

using Id = RichEditCommandId;

ShiftState Shift() { return ShiftState{ShiftStateItem::Shift}; }
ShiftState Ctrl() { return ShiftState{ShiftStateItem::Ctrl}; }
ShiftState Alt() { return ShiftState{ShiftStateItem::Alt}; }
ShiftState CtrlShift() { return ShiftState{ShiftStateItem::Ctrl, ShiftStateItem::Shift}; }
ShiftState CtrlAlt() { return ShiftState{ShiftStateItem::Ctrl, ShiftStateItem::Alt}; }
ShiftState AltShift() { return ShiftState{ShiftStateItem::Alt, ShiftStateItem::Shift}; }

constexpr uint16_t kVkNumpad5 = kVkNumpad0 + 5;

// An id that is missing here counts as not editing, so a new command that changes the document has
// to be added by hand. CopySelection and the caret movements are left out on purpose of the lookup
// below: their keys report no change.
constexpr std::array kEditingIds{
    Id::ToggleShowWhitespace,
    Id::InsertParagraph,
    Id::InsertLineBreak,
    Id::InsertPageBreak,
    Id::InsertColumnBreak,
    Id::InsertNonBreakingSpace,
    Id::InsertEnDash,
    Id::InsertEmDash,
    Id::InsertCopyrightSymbol,
    Id::InsertRegisteredTrademarkSymbol,
    Id::InsertTrademarkSymbol,
    Id::InsertEllipsis,
    Id::ToggleFontBold,
    Id::ToggleFontItalic,
    Id::ToggleFontUnderline,
    Id::ToggleFontDoubleUnderline,
    Id::IncreaseFontSize,
    Id::DecreaseFontSize,
    Id::IncrementFontSize,
    Id::DecrementFontSize,
    Id::ToggleFontSuperscript,
    Id::ToggleFontSubscript,
    Id::ToggleParagraphAlignmentLeft,
    Id::ToggleParagraphAlignmentCenter,
    Id::ToggleParagraphAlignmentRight,
    Id::ToggleParagraphAlignmentJustify,
    Id::SetSingleParagraphSpacing,
    Id::SetDoubleParagraphSpacing,
    Id::SetSesquialteralParagraphSpacing,
    Id::Delete,
    Id::BackSpaceKey,
    Id::DeleteWord,
    Id::DeleteWordBack,
    Id::PasteSelection,
    Id::CutSelection,
    Id::IncrementNumerationFromParagraph,
    Id::DecrementNumerationFromParagraph,
    Id::Replace,
    Id::TabKey,
    Id::ShiftTabKey,
    Id::FileNew,
    Id::IncreaseIndent,
    Id::DecreaseIndent,
    Id::InsertPicture,
    Id::ToggleFontStrikeout,
    Id::ToggleFontDoubleStrikeout,
    Id::ToggleNumberingListItem,
    Id::ToggleMultilevelListItem,
    Id::ToggleBulletedListItem,
    Id::ClearFormatting,
    Id::CreateField,
    Id::UpdateField,
    Id::ChangeFontName,
    Id::ChangeFontSize,
    Id::ChangeFontStyle,
    Id::InsertTab,
    Id::EnterKey,
    Id::ToggleHeaderFooterLinkToPrevious,
    Id::ToggleDifferentFirstPage,
    Id::ToggleDifferentOddAndEvenPages,
    Id::ChangeParagraphLineSpacing,
    Id::AddSpacingBeforeParagraph,
    Id::AddSpacingAfterParagraph,
    Id::RemoveSpacingBeforeParagraph,
    Id::RemoveSpacingAfterParagraph,
    Id::SetPortraitPageOrientation,
    Id::SetLandscapePageOrientation,
    Id::ChangeSectionPageOrientation,
    Id::ChangeSectionPageMargins,
    Id::SetNormalSectionPageMargins,
    Id::SetNarrowSectionPageMargins,
    Id::SetModerateSectionPageMargins,
    Id::SetWideSectionPageMargins,
    Id::InsertTable,
    Id::InsertTableRowBelow,
    Id::InsertTableRowAbove,
    Id::MergeTableElement,
    Id::MergeTableCells,
    Id::InsertPageNumberField,
    Id::InsertPageCountField,
    Id::InsertMailMergeField,
    Id::SplitTable,
    Id::ChangeTableBordersPlaceholder,
    Id::ToggleTableCellsAllBorders,
    Id::ResetTableCellsAllBorders,
    Id::ToggleTableCellsOutsideBorder,
    Id::ToggleTableCellsInsideBorder,
    Id::ToggleTableCellsLeftBorder,
    Id::ToggleTableCellsRightBorder,
    Id::ToggleTableCellsTopBorder,
    Id::ToggleTableCellsBottomBorder,
    Id::ToggleTableCellsInsideHorizontalBorder,
    Id::ToggleTableCellsInsideVerticalBorder,
    Id::InsertTableColumnToTheLeft,
    Id::InsertTableColumnToTheRight,
    Id::ChangeFontForeColor,
    Id::ChangeFontBackColor,
    Id::DeleteTable,
    Id::ChangeTableCellsBorderColor,
    Id::ChangeTableCellsShading,
    Id::DeleteTableColumns,
    Id::DeleteTableRows,
    Id::ToggleTableCellsTopLeftAlignment,
    Id::ToggleTableCellsTopCenterAlignment,
    Id::ToggleTableCellsTopRightAlignment,
    Id::ToggleTableCellsMiddleLeftAlignment,
    Id::ToggleTableCellsMiddleCenterAlignment,
    Id::ToggleTableCellsMiddleRightAlignment,
    Id::ToggleTableCellsBottomLeftAlignment,
    Id::ToggleTableCellsBottomCenterAlignment,
    Id::ToggleTableCellsBottomRightAlignment,
    Id::SetSectionOneColumn,
    Id::SetSectionTwoColumns,
    Id::SetSectionThreeColumns,
    Id::ChangeSectionPaperKind,
    Id::ProtectDocument,
    Id::UnprotectDocument,
    Id::MakeTextUpperCase,
    Id::MakeTextLowerCase,
    Id::ToggleTextCase,
    Id::ChangeTableCellsBorderLineStyle,
    Id::InsertBreak,
    Id::InsertSectionBreakNextPage,
    Id::InsertSectionBreakOddPage,
    Id::InsertSectionBreakEvenPage,
    Id::InsertSectionBreakContinuous,
    Id::ChangeSectionLineNumbering,
    Id::SetSectionLineNumberingNone,
    Id::SetSectionLineNumberingContinuous,
    Id::SetSectionLineNumberingRestartNewPage,
    Id::SetSectionLineNumberingRestartNewSection,
    Id::ToggleParagraphSuppressLineNumbers,
    Id::ToggleParagraphSuppressHyphenation,
    Id::CreateHyperlink,
    Id::CreateBookmark,
    Id::IncrementParagraphOutlineLevel,
    Id::DecrementParagraphOutlineLevel,
    Id::SetParagraphBodyTextLevel,
    Id::SetParagraphHeading1Level,
    Id::SetParagraphHeading2Level,
    Id::SetParagraphHeading3Level,
    Id::SetParagraphHeading4Level,
    Id::SetParagraphHeading5Level,
    Id::SetParagraphHeading6Level,
    Id::SetParagraphHeading7Level,
    Id::SetParagraphHeading8Level,
    Id::SetParagraphHeading9Level,
    Id::AddParagraphsToTableOfContents,
    Id::InsertTableOfContents,
    Id::InsertTableOfEquations,
    Id::InsertTableOfFigures,
    Id::InsertTableOfTables,
    Id::InsertEquationCaption,
    Id::InsertFigureCaption,
    Id::InsertTableCaption,
    Id::UpdateTableOfContents,
    Id::ReplaceForward,
    Id::ReplaceAllForward,
    Id::ToggleTableAutoFitPlaceholder,
    Id::ToggleTableAutoFitContents,
    Id::ToggleTableAutoFitWindow,
    Id::ToggleTableFixedColumnWidth,
    Id::UpdateFields,
    Id::SetFloatingObjectSquareTextWrapType,
    Id::SetFloatingObjectBehindTextWrapType,
    Id::SetFloatingObjectInFrontOfTextWrapType,
    Id::SetFloatingObjectThroughTextWrapType,
    Id::SetFloatingObjectTightTextWrapType,
    Id::SetFloatingObjectTopAndBottomTextWrapType,
    Id::SetFloatingObjectTopLeftAlignment,
    Id::SetFloatingObjectTopCenterAlignment,
    Id::SetFloatingObjectTopRightAlignment,
    Id::SetFloatingObjectMiddleLeftAlignment,
    Id::SetFloatingObjectMiddleCenterAlignment,
    Id::SetFloatingObjectMiddleRightAlignment,
    Id::SetFloatingObjectBottomLeftAlignment,
    Id::SetFloatingObjectBottomCenterAlignment,
    Id::SetFloatingObjectBottomRightAlignment,
    Id::ChangeFloatingObjectTextWrapType,
    Id::ChangeFloatingObjectAlignment,
    Id::FloatingObjectBringForward,
    Id::FloatingObjectBringToFront,
    Id::FloatingObjectBringInFrontOfText,
    Id::FloatingObjectSendBackward,
    Id::FloatingObjectSendToBack,
    Id::FloatingObjectSendBehindText,
    Id::FloatingObjectSendBackwardPlaceholder,
    Id::SelectUpperLevelObject,
    Id::ChangeFloatingObjectFillColor,
    Id::ChangeFloatingObjectOutlineColor,
    Id::ChangeFloatingObjectOutlineWeight,
    Id::InsertTextBox,
    Id::InsertFloatingPicture,
    Id::ChangeParagraphBackColor,
    Id::ChangePageColor,
    Id::ChangeTableCellsBorderLineWeight,
    Id::ChangeTableStyle,
    Id::UpdateTableOfFigures,
    Id::InsertText,
    Id::ReplaceMisspelling,
    Id::DeleteRepeatedWord,
    Id::ChangeCase,
    Id::AutoCorrectMisspelling,
};

}  // namespace

// A linear search, so the order of the table is free. None is not in it, which makes a shortcut
// without a command come out as not editing.
bool IsEditingCommandId(RichEditCommandId id) {
  return std::find(kEditingIds.begin(), kEditingIds.end(), id) != kEditingIds.end();
}

// ---- RichEditKeyboardCustomHandler

RichEditKeyboardCustomHandler::RichEditKeyboardCustomHandler(RichEditKeyboardController& controller)
    : controller_(controller) {}

// None stands for "no entry", and the callers below test for it instead of searching the table
// again.
RichEditCommandId RichEditKeyboardCustomHandler::GetKeyHandlerId(ShortCut short_cut) const {
  const auto found = key_handler_id_table_.find(short_cut);
  return found != key_handler_id_table_.end() ? found->second : RichEditCommandId::None;
}

// Only looks the key up; no command is made and no event raised. A key that merely types a
// character has no entry and gives false here, since its text arrives later through
// HandleKeyPress.
bool RichEditKeyboardCustomHandler::CanKeyDownModifyEdit(const KeyEventArgs& args) {
  return IsEditingCommandId(GetKeyHandlerId(args.ToShortCut()));
}

bool RichEditKeyboardCustomHandler::HandleKeyDown(KeyEventArgs& args) {
  return HandleShortCut(args.ToShortCut());
}

bool RichEditKeyboardCustomHandler::HandleKeyUp(KeyEventArgs& /*args*/) { return false; }

// Unpacks the event for the protected overload, which is the one the default handler overrides to
// collect typed text.
bool RichEditKeyboardCustomHandler::HandleKeyPress(KeyPressEventArgs& args) {
  return HandleKeyPress(args.key, args.shift);
}

std::unique_ptr<Command> RichEditKeyboardCustomHandler::CreateHandlerCommand(RichEditCommandId id) {
  return controller_.Owner().CreateCommand(id);
}

// The command stays with the caller. The result says that there was a command, not what running it
// achieved.
bool RichEditKeyboardCustomHandler::ExecuteHandlerCommand(Command* command, ShortCut short_cut) {
  if (command == nullptr) return false;
  ExecuteCommandCore(*command, short_cut);
  return true;
}

// The source is set before Execute so that the command can already see it while it runs.
void RichEditKeyboardCustomHandler::ExecuteCommandCore(Command& command, ShortCut /*short_cut*/) {
  command.SetCommandSourceType(CommandSourceType::Keyboard);
  command.Execute();
}

std::unique_ptr<Command> RichEditKeyboardCustomHandler::CreateHandlerCommandForKey(
    const KeyEventArgs& args) {
  return CreateHandlerCommandForShortCut(args.ToShortCut());
}

// An unknown shortcut gives null without asking the owner for a command.
std::unique_ptr<Command> RichEditKeyboardCustomHandler::CreateHandlerCommandForShortCut(
    ShortCut short_cut) {
  const RichEditCommandId id = GetKeyHandlerId(short_cut);
  return id == RichEditCommandId::None ? nullptr : CreateHandlerCommand(id);
}

// Maps the character back to a key so that the same table serves key presses. A character with no
// key code is simply not a shortcut and gives false.
bool RichEditKeyboardCustomHandler::HandleKeyPress(char16_t character, ShiftState shift) {
  const std::optional<uint16_t> key = TryCharToKey(character);
  return key && HandleShortCut(MakeShortCut(*key, shift));
}

// The table is tried first, then the event, then the command itself. False means that no command
// was found or that the event refused it, and the caller goes on with the key: the default handler
// may then buffer the character as text. True means that the command ran or that a listener dealt
// with the shortcut.
bool RichEditKeyboardCustomHandler::HandleShortCut(ShortCut short_cut) {
  // The command is freed on every path, an exception of its own included.
  const std::unique_ptr<Command> command = CreateHandlerCommandForShortCut(short_cut);
  if (command == nullptr) return false;
  // The id comes from the command rather than from the table, and the key and its modifiers are
  // passed separately.
  RichEditShortCutEventArgs args(command->Id(), ShortCutWithoutModifiers(short_cut),
                                 controller_.Owner().Window().IsAltGrDown(),
                                 ShortCutToShiftState(short_cut));
  controller_.Owner().DoShortCut(args);
  // Refusal is tested before Handled, so a listener that sets both ends with the key unhandled.
  // Handled alone skips the command but still uses up the key.
  if (!args.Allow()) return false;
  if (!args.Handled()) ExecuteHandlerCommand(command.get(), short_cut);
  return true;
}

void RichEditKeyboardCustomHandler::RegisterKeyCommand(uint16_t key, ShiftState shift,
                                                       RichEditCommandId id) {
  RegisterShortCutCommand(MakeShortCut(key, shift), id);
}

void RichEditKeyboardCustomHandler::RegisterCharKeyCommand(char16_t character, ShiftState shift,
                                                           RichEditCommandId id) {
  RegisterShortCutCommand(CharToShortCut(character, shift), id);
}

// The other two registering calls end here, so the check for duplicates covers keys and characters
// alike. The existing entry is kept when the call raises, which means that a derived handler
// cannot replace a shortcut by registering it again.
void RichEditKeyboardCustomHandler::RegisterShortCutCommand(ShortCut short_cut,
                                                            RichEditCommandId id) {
  if (!key_handler_id_table_.emplace(short_cut, id).second) {
    throw Exception(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
  }
  // Reached only after the table took the shortcut. The owner is told once per shortcut, not once
  // per command: SelectAll, with three shortcuts, is reported three times.
  controller_.Owner().RegisterShortCutCommand(id);
}

// ---- RichEditKeyboardDefaultHandler

RichEditKeyboardDefaultHandler::RichEditKeyboardDefaultHandler(
    RichEditKeyboardController& controller)
    : RichEditKeyboardCustomHandler(controller),
      last_flush_time_(controller.Owner().Window().TickCount()) {}

// The callback keeps a bare pointer to this handler, while the handler owns the timer through
// flush_timer_. Calling this again replaces the earlier timer.
void RichEditKeyboardDefaultHandler::CreateFlushTimer() {
  flush_timer_ =
      Controller().Owner().Window().CreateTimer(kFlushInterval, [this] { OnFlushTimer(); });
}

void RichEditKeyboardDefaultHandler::OnFlushTimer() {
  // Text that cannot go in now stays in the buffer, and a later tick tries again. This check
  // guards the timer's path only; a due key or a command flushes without it.
  if (Controller().Owner().IsUpdateLocked() || Controller().ActiveDefaultHandler() != this) return;
  FlushPendingTextInput();
}

// All four groups fill one table, so a key with the same modifiers may appear in just one of them.
// The page break has a step of its own, so a derived handler can change it without repeating the
// rest.
void RichEditKeyboardDefaultHandler::PopulateKeyHandlerIdTable() {
  PopulateNavigationCommands();
  PopulateFileAndDialogShortcuts();
  PopulatePageBreakCommand();
  PopulateEditingCommands();
}

// Lookup matches the modifiers exactly, so each Shift variant needs its own entry. In these pairs
// Shift turns a movement into its Extend form.
void RichEditKeyboardDefaultHandler::PopulateNavigationCommands() {
  const ShiftState none;
  RegisterKeyCommand(kVkLeft, none, Id::PreviousCharacter);
  RegisterKeyCommand(kVkRight, none, Id::NextCharacter);
  RegisterKeyCommand(kVkLeft, Shift(), Id::ExtendPreviousCharacter);
  RegisterKeyCommand(kVkRight, Shift(), Id::ExtendNextCharacter);
  RegisterKeyCommand(kVkLeft, Ctrl(), Id::PreviousWord);
  RegisterKeyCommand(kVkRight, Ctrl(), Id::NextWord);
  RegisterKeyCommand(kVkLeft, CtrlShift(), Id::ExtendPreviousWord);
  RegisterKeyCommand(kVkRight, CtrlShift(), Id::ExtendNextWord);
  RegisterKeyCommand(kVkHome, none, Id::StartOfLine);
  RegisterKeyCommand(kVkEnd, none, Id::EndOfLine);
  RegisterKeyCommand(kVkHome, Shift(), Id::ExtendStartOfLine);
  RegisterKeyCommand(kVkEnd, Shift(), Id::ExtendEndOfLine);
  RegisterKeyCommand(kVkUp, none, Id::PreviousLine);
  RegisterKeyCommand(kVkDown, none, Id::NextLine);
  RegisterKeyCommand(kVkUp, Shift(), Id::ExtendPreviousLine);
  RegisterKeyCommand(kVkDown, Shift(), Id::ExtendNextLine);
  RegisterKeyCommand(kVkUp, Ctrl(), Id::PreviousParagraph);
  RegisterKeyCommand(kVkDown, Ctrl(), Id::NextParagraph);
  RegisterKeyCommand(kVkUp, CtrlShift(), Id::ExtendPreviousParagraph);
  RegisterKeyCommand(kVkDown, CtrlShift(), Id::ExtendNextParagraph);
  // With Ctrl the paging keys move by page; without it, further down, they move by screen.
  RegisterKeyCommand(kVkPrior, Ctrl(), Id::PreviousPage);
  RegisterKeyCommand(kVkNext, Ctrl(), Id::NextPage);
  RegisterKeyCommand(kVkPrior, CtrlShift(), Id::ExtendPreviousPage);
  RegisterKeyCommand(kVkNext, CtrlShift(), Id::ExtendNextPage);
  RegisterKeyCommand(kVkPrior, none, Id::PreviousScreen);
  RegisterKeyCommand(kVkNext, none, Id::NextScreen);
  RegisterKeyCommand(kVkPrior, Shift(), Id::ExtendPreviousScreen);
  RegisterKeyCommand(kVkNext, Shift(), Id::ExtendNextScreen);
  RegisterKeyCommand(kVkHome, Ctrl(), Id::StartOfDocument);
  RegisterKeyCommand(kVkEnd, Ctrl(), Id::EndOfDocument);
  RegisterKeyCommand(kVkHome, CtrlShift(), Id::ExtendStartOfDocument);
  RegisterKeyCommand(kVkEnd, CtrlShift(), Id::ExtendEndOfDocument);
  RegisterCharKeyCommand(u'A', Ctrl(), Id::SelectAll);
  // With Num Lock off the 5 of the numeric pad arrives as the Clear key, so both codes are
  // registered.
  RegisterKeyCommand(kVkNumpad5, Ctrl(), Id::SelectAll);
  RegisterKeyCommand(kVkClear, Ctrl(), Id::SelectAll);
}

void RichEditKeyboardDefaultHandler::PopulatePageBreakCommand() {
  RegisterKeyCommand(kVkReturn, Ctrl(), Id::InsertPageBreak);
}

void RichEditKeyboardDefaultHandler::PopulateEditingCommands() {
  const ShiftState none;
  RegisterCharKeyCommand(u'8', CtrlShift(), Id::ToggleShowWhitespace);
  RegisterCharKeyCommand(u'Z', Ctrl(), Id::Undo);
  RegisterCharKeyCommand(u'Y', Ctrl(), Id::Redo);
  RegisterKeyCommand(kVkBack, Alt(), Id::Undo);
  RegisterKeyCommand(kVkBack, AltShift(), Id::Redo);
  RegisterKeyCommand(kVkReturn, none, Id::EnterKey);
  RegisterKeyCommand(kVkReturn, Shift(), Id::InsertLineBreak);
  RegisterKeyCommand(kVkInsert, none, Id::ToggleOvertype);
  RegisterKeyCommand(kVkTab, none, Id::TabKey);
  RegisterKeyCommand(kVkTab, Shift(), Id::ShiftTabKey);
  RegisterKeyCommand(kVkTab, Ctrl(), Id::InsertTab);
  RegisterKeyCommand(kVkSpace, CtrlShift(), Id::InsertNonBreakingSpace);
  RegisterKeyCommand(kVkReturn, CtrlShift(), Id::InsertColumnBreak);
  RegisterKeyCommand(kVkSubtract, Ctrl(), Id::InsertEnDash);
  RegisterKeyCommand(kVkSubtract, CtrlAlt(), Id::InsertEmDash);
  RegisterCharKeyCommand(u'C', CtrlAlt(), Id::InsertCopyrightSymbol);
  RegisterCharKeyCommand(u'R', CtrlAlt(), Id::InsertRegisteredTrademarkSymbol);
  RegisterCharKeyCommand(u'T', CtrlAlt(), Id::InsertTrademarkSymbol);
  RegisterKeyCommand(kVkOemPeriod, CtrlAlt(), Id::InsertEllipsis);

  RegisterCharKeyCommand(u'B', Ctrl(), Id::ToggleFontBold);
  RegisterCharKeyCommand(u'I', Ctrl(), Id::ToggleFontItalic);
  RegisterCharKeyCommand(u'U', Ctrl(), Id::ToggleFontUnderline);
  RegisterCharKeyCommand(u'D', CtrlShift(), Id::ToggleFontDoubleUnderline);
  // On a US layout these two keys with Shift are > and <, and the two below are ] and [. They are
  // registered by key code, so on other layouts the printed signs may differ.
  RegisterKeyCommand(kVkOemPeriod, CtrlShift(), Id::IncreaseFontSize);
  RegisterKeyCommand(kVkOemComma, CtrlShift(), Id::DecreaseFontSize);
  RegisterKeyCommand(kVkOem6, Ctrl(), Id::IncrementFontSize);
  RegisterKeyCommand(kVkOem4, Ctrl(), Id::DecrementFontSize);
  RegisterKeyCommand(kVkOemPlus, CtrlShift(), Id::ToggleFontSuperscript);
  RegisterKeyCommand(kVkOemPlus, Ctrl(), Id::ToggleFontSubscript);
  RegisterCharKeyCommand(u'L', Ctrl(), Id::ToggleParagraphAlignmentLeft);
  RegisterCharKeyCommand(u'E', Ctrl(), Id::ToggleParagraphAlignmentCenter);
  RegisterCharKeyCommand(u'R', Ctrl(), Id::ToggleParagraphAlignmentRight);
  RegisterCharKeyCommand(u'J', Ctrl(), Id::ToggleParagraphAlignmentJustify);
  RegisterCharKeyCommand(u'1', Ctrl(), Id::SetSingleParagraphSpacing);
  RegisterCharKeyCommand(u'2', Ctrl(), Id::SetDoubleParagraphSpacing);
  RegisterCharKeyCommand(u'3', Ctrl(), Id::SetSesquialteralParagraphSpacing);

  RegisterKeyCommand(kVkDelete, none, Id::Delete);
  RegisterKeyCommand(kVkBack, none, Id::BackSpaceKey);
  // There is no fallback to the entry without Shift, so Backspace with Shift held would do nothing
  // without this line.
  RegisterKeyCommand(kVkBack, Shift(), Id::BackSpaceKey);
  RegisterKeyCommand(kVkDelete, Ctrl(), Id::DeleteWord);
  RegisterKeyCommand(kVkBack, Ctrl(), Id::DeleteWordBack);
  RegisterCharKeyCommand(u'C', Ctrl(), Id::CopySelection);
  RegisterKeyCommand(kVkInsert, Ctrl(), Id::CopySelection);
  RegisterCharKeyCommand(u'V', Ctrl(), Id::PasteSelection);
  RegisterKeyCommand(kVkInsert, Shift(), Id::PasteSelection);
  RegisterCharKeyCommand(u'X', Ctrl(), Id::CutSelection);
  RegisterKeyCommand(kVkDelete, Shift(), Id::CutSelection);
  RegisterCharKeyCommand(u'I', Alt(), Id::IncrementNumerationFromParagraph);
  RegisterCharKeyCommand(u'I', CtrlAlt(), Id::DecrementNumerationFromParagraph);
  // Function key codes follow one another, so F1 + 8 is F9.
  RegisterKeyCommand(kVkF1 + 8, none, Id::UpdateFields);
  RegisterKeyCommand(kVkF1 + 8, Ctrl(), Id::CreateField);
  RegisterKeyCommand(kVkEscape, none, Id::SelectUpperLevelObject);
}

// HandleShortCut has already raised the event by now, so a shortcut that a listener refuses or
// handles itself does not flush the buffer from here.
void RichEditKeyboardDefaultHandler::ExecuteCommandCore(Command& command, ShortCut short_cut) {
  // Typed text lands before a command given after it.
  FlushPendingTextInput();
  RichEditKeyboardCustomHandler::ExecuteCommandCore(command, short_cut);
}

std::unique_ptr<Command> RichEditKeyboardDefaultHandler::CreateHandlerCommandForKey(
    const KeyEventArgs& args) {
  std::unique_ptr<Command> command =
      RichEditKeyboardCustomHandler::CreateHandlerCommandForKey(args);
  // The command leaves by return and need not pass through ExecuteCommandCore, so the flush is
  // done here. A key without a command leaves the typed text waiting.
  if (command != nullptr) FlushPendingTextInput();
  return command;
}

bool RichEditKeyboardDefaultHandler::HandleKeyDown(KeyEventArgs& args) {
  // Only a key that ran no shortcut gets to the cursor check; a modifier pressed alone is such a
  // key, as it has no entry in the table.
  if (HandleShortCut(args.ToShortCut())) return true;
  UpdateHyperlinkCursor();
  return false;
}

// Any key release puts the cursor back, whichever key brought up the hand. The event is still
// reported as unhandled.
bool RichEditKeyboardDefaultHandler::HandleKeyUp(KeyEventArgs& /*args*/) {
  RestorePreviousCursor();
  return false;
}

// Shortcuts go first, so a character that runs one is not typed as well. What is left is refused
// below 0x20, the control characters such as Escape (0x1B), and buffered otherwise. True means
// that the character was accepted; its insertion may still be waiting.
bool RichEditKeyboardDefaultHandler::HandleKeyPress(char16_t character, ShiftState shift) {
  if (RichEditKeyboardCustomHandler::HandleKeyPress(character, shift)) return true;
  if (character < 0x20) return false;
  text_.push_back(character);
  FlushPendingTextInputIfDue();
  return true;
}

// Calls nest: after two begins the first end leaves the count at 1 and inserts nothing, and the
// second brings it to 0 and flushes if the interval has passed. A surplus end stops at 0 instead
// of going negative, which would block the due check for good.
void RichEditKeyboardDefaultHandler::EndProcessMultipleKeyPress() {
  if (begin_process_multiple_key_press_count_ > 0) --begin_process_multiple_key_press_count_;
  if (begin_process_multiple_key_press_count_ == 0) FlushPendingTextInputIfDue();
}

void RichEditKeyboardDefaultHandler::FlushPendingTextInputIfDue() {
  // Unsigned difference: right also when the tick count wrapped since the last flush.
  const uint32_t elapsed = Controller().Owner().Window().TickCount() - last_flush_time_;
  // The interval itself is still too soon: at 100 ms the text waits, at 101 it goes in. Across a
  // wrap, a last flush at 0xFFFFFFF0 and a tick of 0x60 give 0x70, or 112 ms, which is due.
  if (elapsed > static_cast<uint32_t>(kFlushInterval) &&
      begin_process_multiple_key_press_count_ == 0) {
    FlushPendingTextInput();
  }
}

void RichEditKeyboardDefaultHandler::FlushPendingTextInput() {
  const IKeyboardWindow& window = Controller().Owner().Window();
  // Set before the empty check, so an idle timer tick also counts as a flush, and a character
  // typed 30 ms after it waits. This value also stands if an insertion below raises.
  last_flush_time_ = window.TickCount();
  if (text_.empty()) return;
  // The buffer is emptied before the insertion: a failing insertion loses that text only.
  std::u16string text = std::exchange(text_, {});
  // A lone high surrogate waits for its partner, so that a pair never splits.
  if (IsHighSurrogate(text.back())) {
    // Only the last unit can be an unfinished pair. With "a" and 0xD83D in the buffer, "a" goes in
    // and 0xD83D stays; when 0xDE00 follows, the two are inserted together.
    text_.push_back(text.back());
    text.pop_back();
    if (text.empty()) return;
  }
  // One unit cannot be split, so it skips the search for pieces. A surrogate pair has size 2 and
  // takes the other way, where it comes out as a single piece.
  if (text.size() == 1) {
    InsertTypedText(std::move(text));
  } else {
    InsertTextPieces(text);
  }
  // Taken again so that the time spent inserting does not count. Otherwise an insertion of 150 ms
  // would make the next key due at once, and fast typing would go in letter by letter.
  last_flush_time_ = window.TickCount();
}

// Cuts the text after each separator, which stays with the piece it ends. "Hello, world" goes in
// as "Hello,", then " ", then "world", each with its own command.
void RichEditKeyboardDefaultHandler::InsertTextPieces(const std::u16string& text) {
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = text[i];
    size_t length = 1;
    // A pair is classified as one character and never cut in half. A surrogate without its partner
    // is tested by itself, is no separator and stays in its piece.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = CombineSurrogates(text[i], text[i + 1]);
      length = 2;
    }
    // Moved on before the test, so that the piece takes in the separator, both units of it if it
    // is a pair.
    i += length;
    if (IsTextPieceSeparator(c)) {
      InsertTypedText(text.substr(start, i - start));
      start = i;
    }
  }
  // The rest after the last separator. When the text ends in a separator nothing is left, and no
  // empty insertion is made.
  if (start < text.size()) InsertTypedText(text.substr(start));
}

bool RichEditKeyboardDefaultHandler::IsTextPieceSeparator(char32_t character) {
  const auto c = static_cast<UChar32>(character);
  // The soft hyphen is a format character in Unicode and would fall through the switch. The white
  // space test adds characters such as the tab, whose category is control and not separator.
  if (c == 0x00AD || u_isUWhiteSpace(c)) return true;
  // Symbols are not punctuation here: "1+2" stays one piece, while "3.14" is cut into "3." and
  // "14".
  switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

// Runs the command directly and not through ExecuteCommandCore, which would start another flush in
// the middle of this one. No shortcut event is raised for typed text.
void RichEditKeyboardDefaultHandler::InsertTypedText(std::u16string text) {
  IKeyboardControllerOwner& owner = Controller().Owner();
  // The overtype mode is read now, at insertion, and not when the character was typed. If the
  // owner gives no command, the text is dropped, as the buffer has already been emptied.
  const std::unique_ptr<Command> command =
      owner.CreateTypedTextCommand(std::move(text), owner.Overtype());
  if (command == nullptr) return;
  command->SetCommandSourceType(CommandSourceType::Keyboard);
  command->Execute();
}

// An empty previous_cursor_ means that this handler has changed nothing, so repeated key releases
// do not overwrite a cursor set elsewhere.
void RichEditKeyboardDefaultHandler::RestorePreviousCursor() {
  if (!previous_cursor_) return;
  Controller().Owner().Window().SetCursor(*previous_cursor_);
  previous_cursor_.reset();
}

void RichEditKeyboardDefaultHandler::UpdateHyperlinkCursor() {
  IKeyboardControllerOwner& owner = Controller().Owner();
  if (ShouldChangeCursor(ControlCursor::Hand) && owner.IsHyperlinkActive()) {
    // Saved before the hand is set, or the release of the key would bring back the hand.
    previous_cursor_ = owner.Window().Cursor();
    owner.Window().SetCursor(ControlCursor::Hand);
  }
}

bool RichEditKeyboardDefaultHandler::ShouldChangeCursor(ControlCursor cursor) const {
  // A held key repeats its key-down. Refusing while the hand is already showing keeps
  // previous_cursor_ at the cursor from before the first one.
  if (Controller().Owner().Window().Cursor() == cursor) return false;
  return !(previous_cursor_ && *previous_cursor_ == cursor);
}

// ---- KeyboardHandlerServiceWrapper

bool KeyboardHandlerServiceWrapper::HandleKeyDown(KeyEventArgs& args) {
  // The answer is read from the event's handled flag and not from what the service returns, so a
  // flag set before the call counts too.
  service_->HandleKeyDown(args);
  return args.handled;
}

bool KeyboardHandlerServiceWrapper::HandleKeyUp(KeyEventArgs& args) {
  service_->HandleKeyUp(args);
  return args.handled;
}

bool KeyboardHandlerServiceWrapper::HandleKeyPress(KeyPressEventArgs& args) {
  service_->HandleKeyPress(args);
  return args.handled;
}

// ---- RichEditKeyboardController

RichEditKeyboardController::~RichEditKeyboardController() {
  // Null when Initialize was never called. The handler refers back to this controller, so it is
  // taken off the stack before the controller's own members go.
  if (default_handler_ != nullptr) RemoveHandler(default_handler_);
}

void RichEditKeyboardController::Initialize() {
  default_handler_ = CreateDefaultHandler();
  AddHandler(default_handler_);
}

// The cast gives null for an empty stack and for a wrapper on top, even one that wraps the default
// handler. Typed text then waits through that mode as far as the timer is concerned.
RichEditKeyboardDefaultHandler* RichEditKeyboardController::ActiveDefaultHandler() const {
  return dynamic_cast<RichEditKeyboardDefaultHandler*>(Handler().get());
}

// The table is filled by a virtual function, which would not reach a derived class from inside the
// constructor, hence the separate Initialize. An override has to call it too, or its handler knows
// no shortcuts.
std::shared_ptr<IKeyboardHandlerService> RichEditKeyboardController::CreateDefaultHandler() {
  auto handler = std::make_shared<RichEditKeyboardDefaultHandler>(*this);
  handler->Initialize();
  return handler;
}

}  // namespace qw
