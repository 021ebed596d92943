#include "control/server/command_table.h"

#include <string>

#include "base/exception.h"
#include "base/messages.h"
#include "base/utf.h"
#include "commands/clipboard/clipboard_commands.h"
#include "commands/core/file_commands.h"
#include "commands/core/history_commands.h"
#include "commands/core/view_commands.h"
#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "commands/editing/insert_picture_command.h"
#include "commands/formatting/character_commands.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/formatting/section_column_commands.h"
#include "commands/formatting/section_commands.h"
#include "commands/formatting/text_case_commands.h"
#include "commands/navigation/caret_navigation_commands.h"
#include "commands/navigation/select_commands.h"
#include "commands/spelling/spelling_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/section_break_commands.h"
#include "commands/structure/structure_command_factory.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_commands.h"

namespace qw {

RichEditCommandClass RichEditCommandClass::Placeholder(RichEditCommandId id,
                                                       std::string_view name) {
  return {id,
          [](IRichEditControl& control,
             RichEditCommandId command_id) -> std::unique_ptr<RichEditCommand> {
            return std::make_unique<PlaceholderCommand>(control, command_id);
          },
          name};
}

size_t RichEditCommandTable::Index(RichEditCommandId id) {
  const auto ordinal = static_cast<int32_t>(id);
  if (ordinal < 0 || ordinal >= kCapacity) {
    throw ArgumentException(u"Key = " + AsciiToUtf16(std::to_string(ordinal)));
  }
  return static_cast<size_t>(ordinal);
}

void RichEditCommandTable::Add(RichEditCommandId id, const RichEditCommandClass& value) {
  const size_t index = Index(id);
  if (present_[index]) throw ListIndexError(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
  present_[index] = true;
  values_[index] = value;
  ++count_;
}

void RichEditCommandTable::AddOrSetValue(RichEditCommandId id, const RichEditCommandClass& value) {
  const size_t index = Index(id);
  if (!present_[index]) ++count_;
  present_[index] = true;
  values_[index] = value;
}

void RichEditCommandTable::Remove(RichEditCommandId id) {
  const size_t index = Index(id);
  if (!present_[index]) return;
  present_[index] = false;
  values_[index] = {};
  --count_;
}

const RichEditCommandClass* RichEditCommandTable::TryGetValue(RichEditCommandId id) const {
  const size_t index = Index(id);
  return present_[index] ? &values_[index] : nullptr;
}

void RichEditCommandTable::Clear() {
  present_.fill(false);
  values_.fill({});
  count_ = 0;
}

namespace {

using Id = RichEditCommandId;

template <class T>
RichEditCommandClass Class(Id id, std::string_view name) {
  return RichEditCommandClass::Of<T>(id, name);
}
RichEditCommandClass Placeholder(Id id, std::string_view name) {
  if (IsStructureCommand(id)) return {id, &CreateStructureCommand, name};
  return RichEditCommandClass::Placeholder(id, name);
}

}  // namespace

const std::array<RichEditCommandClass, 220>& InnerControlCommandClasses() {
  // Classes that the formatting, table and structure commands will bring stand in as
  // placeholders under their identifiers until they are built.
  static const std::array<RichEditCommandClass, 220> kClasses{{
      // The editing list (17).
      Class<StartOfDocumentCommand>(Id::StartOfDocument, "StartOfDocumentCommand"),
      Class<EndOfDocumentCommand>(Id::EndOfDocument, "EndOfDocumentCommand"),
      Class<ExtendStartOfDocumentCommand>(Id::ExtendStartOfDocument,
                                          "ExtendStartOfDocumentCommand"),
      Class<ExtendEndOfDocumentCommand>(Id::ExtendEndOfDocument, "ExtendEndOfDocumentCommand"),
      Class<SelectAllCommand>(Id::SelectAll, "SelectAllCommand"),
      Class<DeselectAllCommand>(Id::DeselectAll, "DeselectAllCommand"),
      Class<CopySelectionCommand>(Id::CopySelection, "CopySelectionCommand"),
      Class<PasteSelectionCommand>(Id::PasteSelection, "PasteSelectionCommand"),
      Class<CutSelectionCommand>(Id::CutSelection, "CutSelectionCommand"),
      Class<SelectTableColumnsCommand>(Id::SelectTableColumns, "SelectTableColumnsCommand"),
      Class<SelectTableCellCommand>(Id::SelectTableCell, "SelectTableCellCommand"),
      Class<SelectTableRowCommand>(Id::SelectTableRow, "SelectTableRowCommand"),
      Class<DeleteCommand>(Id::Delete, "DeleteCommand"),
      Class<BackSpaceKeyCommand>(Id::BackSpaceKey, "BackSpaceKeyCommand"),
      Class<DeleteWordCommand>(Id::DeleteWord, "DeleteWordCommand"),
      Class<DeleteWordBackCommand>(Id::DeleteWordBack, "DeleteWordBackCommand"),
      Class<SelectUpperLevelObjectCommand>(Id::SelectUpperLevelObject,
                                           "SelectUpperLevelObjectCommand"),
      // The formatting list (33).
      Class<ToggleFontItalicCommand>(Id::ToggleFontItalic, "ToggleFontItalicCommand"),
      Class<ToggleFontUnderlineCommand>(Id::ToggleFontUnderline, "ToggleFontUnderlineCommand"),
      Class<ToggleFontDoubleUnderlineCommand>(Id::ToggleFontDoubleUnderline,
                                              "ToggleFontDoubleUnderlineCommand"),
      Class<ToggleFontStrikeoutCommand>(Id::ToggleFontStrikeout, "ToggleFontStrikeoutCommand"),
      Class<ToggleFontDoubleStrikeoutCommand>(Id::ToggleFontDoubleStrikeout,
                                              "ToggleFontDoubleStrikeoutCommand"),
      Class<IncreaseFontSizeCommand>(Id::IncreaseFontSize, "IncreaseFontSizeCommand"),
      Class<DecreaseFontSizeCommand>(Id::DecreaseFontSize, "DecreaseFontSizeCommand"),
      Class<IncrementFontSizeCommand>(Id::IncrementFontSize, "IncrementFontSizeCommand"),
      Class<DecrementFontSizeCommand>(Id::DecrementFontSize, "DecrementFontSizeCommand"),
      Class<ToggleFontSuperscriptCommand>(Id::ToggleFontSuperscript,
                                          "ToggleFontSuperscriptCommand"),
      Class<ToggleFontSubscriptCommand>(Id::ToggleFontSubscript, "ToggleFontSubscriptCommand"),
      Class<ToggleParagraphAlignmentLeftCommand>(Id::ToggleParagraphAlignmentLeft,
                                                 "ToggleParagraphAlignmentLeftCommand"),
      Class<ToggleParagraphAlignmentCenterCommand>(Id::ToggleParagraphAlignmentCenter,
                                                   "ToggleParagraphAlignmentCenterCommand"),
      Class<ToggleParagraphAlignmentRightCommand>(Id::ToggleParagraphAlignmentRight,
                                                  "ToggleParagraphAlignmentRightCommand"),
      Class<ToggleParagraphAlignmentJustifyCommand>(Id::ToggleParagraphAlignmentJustify,
                                                    "ToggleParagraphAlignmentJustifyCommand"),
      Class<SetSingleParagraphSpacingCommand>(Id::SetSingleParagraphSpacing,
                                              "SetSingleParagraphSpacingCommand"),
      Class<SetDoubleParagraphSpacingCommand>(Id::SetDoubleParagraphSpacing,
                                              "SetDoubleParagraphSpacingCommand"),
      Class<SetSesquialteralParagraphSpacingCommand>(Id::SetSesquialteralParagraphSpacing,
                                                     "SetSesquialteralParagraphSpacingCommand"),
      Class<IncrementNumerationFromParagraphCommand>(Id::IncrementNumerationFromParagraph,
                                                     "IncrementNumerationFromParagraphCommand"),
      Class<DecrementNumerationFromParagraphCommand>(Id::DecrementNumerationFromParagraph,
                                                     "DecrementNumerationFromParagraphCommand"),
      Class<IncrementIndentByTheTabCommand>(Id::IncreaseIndent, "IncrementIndentCommand"),
      Class<DecrementIndentByTheTabCommand>(Id::DecreaseIndent, "DecrementIndentCommand"),
      Class<ToggleSimpleNumberingListCommand>(Id::ToggleNumberingListItem,
                                              "ToggleSimpleNumberingListCommand"),
      Class<ToggleMultiLevelListCommand>(Id::ToggleMultilevelListItem,
                                         "ToggleMultiLevelListCommand"),
      Class<ToggleBulletedListCommand>(Id::ToggleBulletedListItem, "ToggleBulletedListCommand"),
      Class<ChangeFontColorCommand>(Id::ChangeFontForeColor, "ChangeFontColorCommand"),
      Class<ChangeFontBackColorCommand>(Id::ChangeFontBackColor, "ChangeFontBackColorCommand"),
      Class<ChangeFontNameCommand>(Id::ChangeFontName, "ChangeFontNameCommand"),
      Class<ChangeFontSizeCommand>(Id::ChangeFontSize, "ChangeFontSizeCommand"),
      Placeholder(Id::IncrementParagraphOutlineLevel, "IncrementParagraphOutlineLevelCommand"),
      Placeholder(Id::DecrementParagraphOutlineLevel, "DecrementParagraphOutlineLevelCommand"),
      Placeholder(Id::SetParagraphBodyTextLevel, "SetParagraphBodyTextLevelCommand"),
      Class<ChangePageColorCommand>(Id::ChangePageColor, "ChangePageColorCommand"),
      // The table list (39).
      Class<InsertTableCommand>(Id::InsertTable, "InsertTableCommand"),
      Class<InsertTableRowBelowCommand>(Id::InsertTableRowBelow, "InsertTableRowBelowCommand"),
      Class<InsertTableRowAboveCommand>(Id::InsertTableRowAbove, "InsertTableRowAboveCommand"),
      Class<DeleteTableRowsMenuCommand>(Id::DeleteTableRowsMenuItem, "DeleteTableRowsMenuCommand"),
      Class<MergeTableElementMenuCommand>(Id::MergeTableElement, "MergeTableElementMenuCommand"),
      Class<MergeTableCellsCommand>(Id::MergeTableCells, "MergeTableCellsCommand"),
      Class<SplitTableCommand>(Id::SplitTable, "SplitTableCommand"),
      Class<ToggleTableCellsAllBordersCommand>(Id::ToggleTableCellsAllBorders,
                                               "ToggleTableCellsAllBordersCommand"),
      Class<ResetTableCellsBordersCommand>(Id::ResetTableCellsAllBorders,
                                           "ResetTableCellsBordersCommand"),
      Class<ToggleTableCellsOutsideBorderCommand>(Id::ToggleTableCellsOutsideBorder,
                                                  "ToggleTableCellsOutsideBorderCommand"),
      Class<ToggleTableCellsInsideBorderCommand>(Id::ToggleTableCellsInsideBorder,
                                                 "ToggleTableCellsInsideBorderCommand"),
      Class<ToggleTableCellsLeftBorderCommand>(Id::ToggleTableCellsLeftBorder,
                                               "ToggleTableCellsLeftBorderCommand"),
      Class<ToggleTableCellsRightBorderCommand>(Id::ToggleTableCellsRightBorder,
                                                "ToggleTableCellsRightBorderCommand"),
      Class<ToggleTableCellsTopBorderCommand>(Id::ToggleTableCellsTopBorder,
                                              "ToggleTableCellsTopBorderCommand"),
      Class<ToggleTableCellsBottomBorderCommand>(Id::ToggleTableCellsBottomBorder,
                                                 "ToggleTableCellsBottomBorderCommand"),
      Class<ToggleTableCellsInsideHorizontalBorderCommand>(
          Id::ToggleTableCellsInsideHorizontalBorder,
          "ToggleTableCellsInsideHorizontalBorderCommand"),
      Class<ToggleTableCellsInsideVerticalBorderCommand>(
          Id::ToggleTableCellsInsideVerticalBorder, "ToggleTableCellsInsideVerticalBorderCommand"),
      Class<InsertTableColumnToTheLeftCommand>(Id::InsertTableColumnToTheLeft,
                                               "InsertTableColumnToTheLeftCommand"),
      Class<InsertTableColumnToTheRightCommand>(Id::InsertTableColumnToTheRight,
                                                "InsertTableColumnToTheRightCommand"),
      Class<DeleteTableCommand>(Id::DeleteTable, "DeleteTableCommand"),
      Class<DeleteTableColumnsCommand>(Id::DeleteTableColumns, "DeleteTableColumnsCommand"),
      Class<DeleteTableRowsCommand>(Id::DeleteTableRows, "DeleteTableRowsCommand"),
      Class<ChangeTableCellsContentAlignmentPlaceholderCommand>(
          Id::ChangeTableCellsContentAlignmentPlaceholder,
          "ChangeTableCellsContentAlignmentPlaceholderCommand"),
      Class<ToggleTableCellsTopLeftAlignmentCommand>(Id::ToggleTableCellsTopLeftAlignment,
                                                     "ToggleTableCellsTopLeftAlignmentCommand"),
      Class<ToggleTableCellsTopCenterAlignmentCommand>(Id::ToggleTableCellsTopCenterAlignment,
                                                       "ToggleTableCellsTopCenterAlignmentCommand"),
      Class<ToggleTableCellsTopRightAlignmentCommand>(Id::ToggleTableCellsTopRightAlignment,
                                                      "ToggleTableCellsTopRightAlignmentCommand"),
      Class<ToggleTableCellsMiddleLeftAlignmentCommand>(
          Id::ToggleTableCellsMiddleLeftAlignment, "ToggleTableCellsMiddleLeftAlignmentCommand"),
      Class<ToggleTableCellsMiddleCenterAlignmentCommand>(
          Id::ToggleTableCellsMiddleCenterAlignment,
          "ToggleTableCellsMiddleCenterAlignmentCommand"),
      Class<ToggleTableCellsMiddleRightAlignmentCommand>(
          Id::ToggleTableCellsMiddleRightAlignment, "ToggleTableCellsMiddleRightAlignmentCommand"),
      Class<ToggleTableCellsBottomLeftAlignmentCommand>(
          Id::ToggleTableCellsBottomLeftAlignment, "ToggleTableCellsBottomLeftAlignmentCommand"),
      Class<ToggleTableCellsBottomCenterAlignmentCommand>(
          Id::ToggleTableCellsBottomCenterAlignment,
          "ToggleTableCellsBottomCenterAlignmentCommand"),
      Class<ToggleTableCellsBottomRightAlignmentCommand>(
          Id::ToggleTableCellsBottomRightAlignment, "ToggleTableCellsBottomRightAlignmentCommand"),
      Class<DeleteTableColumnsMenuCommand>(Id::DeleteTableColumnsMenuItem,
                                           "DeleteTableColumnsMenuCommand"),
      Class<ToggleShowTableGridLinesCommand>(Id::ToggleShowTableGridLines,
                                             "ToggleShowTableGridLinesCommand"),
      Class<ToggleTableAutoFitPlaceholderMenuCommand>(Id::ToggleTableAutoFitMenuPlaceholder,
                                                      "ToggleTableAutoFitPlaceholderMenuCommand"),
      Class<ToggleTableAutoFitPlaceholderCommand>(Id::ToggleTableAutoFitPlaceholder,
                                                  "ToggleTableAutoFitPlaceholderCommand"),
      Class<ToggleTableAutoFitContentsCommand>(Id::ToggleTableAutoFitContents,
                                               "ToggleTableAutoFitContentsCommand"),
      Class<ToggleTableAutoFitWindowCommand>(Id::ToggleTableAutoFitWindow,
                                             "ToggleTableAutoFitWindowCommand"),
      Class<ToggleTableFixedColumnWidthCommand>(Id::ToggleTableFixedColumnWidth,
                                                "ToggleTableFixedColumnWidthCommand"),
      // The field, hyperlink and list-level list (39).
      Placeholder(Id::ShowBookmarkForm, "ShowBookmarkFormCommand"),
      Placeholder(Id::CreateBookmark, "CreateBookmarkContextMenuItemCommand"),
      Placeholder(Id::ShowHyperlinkForm, "ShowHyperlinkFormCommand"),
      Placeholder(Id::CreateHyperlink, "CreateHyperlinkContextMenuItemCommand"),
      Placeholder(Id::EditHyperlink, "EditHyperlinkCommand"),
      Placeholder(Id::CreateField, "CreateFieldCommand"),
      Placeholder(Id::UpdateField, "UpdateFieldCommand"),
      Placeholder(Id::ToggleFieldCodes, "ToggleFieldCodesCommand"),
      Placeholder(Id::ShowInsertMergeFieldForm, "ShowInsertMergeFieldFormCommand"),
      Placeholder(Id::ToggleViewMergedData, "ToggleViewMergedDataCommand"),
      Placeholder(Id::ShowAllFieldCodes, "ShowAllFieldCodesCommand"),
      Placeholder(Id::ShowAllFieldResults, "ShowAllFieldResultsCommand"),
      Placeholder(Id::InsertPageNumberField, "InsertPageNumberFieldCommand"),
      Placeholder(Id::InsertPageCountField, "InsertPageCountFieldCommand"),
      Placeholder(Id::InsertMailMergeField, "InsertMergeFieldCommand"),
      Placeholder(Id::SetParagraphHeading1Level, "SetParagraphHeading1LevelCommand"),
      Placeholder(Id::SetParagraphHeading2Level, "SetParagraphHeading2LevelCommand"),
      Placeholder(Id::SetParagraphHeading3Level, "SetParagraphHeading3LevelCommand"),
      Placeholder(Id::SetParagraphHeading4Level, "SetParagraphHeading4LevelCommand"),
      Placeholder(Id::SetParagraphHeading5Level, "SetParagraphHeading5LevelCommand"),
      Placeholder(Id::SetParagraphHeading6Level, "SetParagraphHeading6LevelCommand"),
      Placeholder(Id::SetParagraphHeading7Level, "SetParagraphHeading7LevelCommand"),
      Placeholder(Id::SetParagraphHeading8Level, "SetParagraphHeading8LevelCommand"),
      Placeholder(Id::SetParagraphHeading9Level, "SetParagraphHeading9LevelCommand"),
      Placeholder(Id::AddParagraphsToTableOfContents, "AddParagraphsToTableOfContentsCommand"),
      Placeholder(Id::InsertTableOfContents, "InsertTableOfContentsCommand"),
      Placeholder(Id::InsertTableOfEquations, "InsertTableOfEquationsCommand"),
      Placeholder(Id::InsertTableOfFigures, "InsertTableOfFiguresCommand"),
      Placeholder(Id::InsertTableOfTables, "InsertTableOfTablesCommand"),
      Placeholder(Id::InsertTableOfFiguresPlaceholder, "InsertTableOfFiguresPlaceholderCommand"),
      Placeholder(Id::InsertEquationCaption, "InsertEquationCaptionCommand"),
      Placeholder(Id::InsertFigureCaption, "InsertFigureCaptionCommand"),
      Placeholder(Id::InsertTableCaption, "InsertTableCaptionCommand"),
      Placeholder(Id::InsertCaptionPlaceholder, "InsertCaptionPlaceholderCommand"),
      Placeholder(Id::UpdateTableOfContents, "UpdateTableOfContentsCommand"),
      Placeholder(Id::UpdateTableOfFigures, "UpdateTableOfFiguresCommand"),
      Placeholder(Id::UpdateFields, "UpdateFieldsCommand"),
      Placeholder(Id::OpenHyperlink, "OpenHyperlinkCommand"),
      Placeholder(Id::RemoveHyperlink, "RemoveHyperlinkFieldCommand"),
      // The floating-object list (30).
      Placeholder(Id::SetFloatingObjectSquareTextWrapType,
                  "SetFloatingObjectSquareTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectBehindTextWrapType,
                  "SetFloatingObjectBehindTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectInFrontOfTextWrapType,
                  "SetFloatingObjectInFrontOfTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectThroughTextWrapType,
                  "SetFloatingObjectThroughTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectTightTextWrapType,
                  "SetFloatingObjectTightTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectTopAndBottomTextWrapType,
                  "SetFloatingObjectTopAndBottomTextWrapTypeCommand"),
      Placeholder(Id::SetFloatingObjectTopLeftAlignment,
                  "SetFloatingObjectTopLeftAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectTopCenterAlignment,
                  "SetFloatingObjectTopCenterAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectTopRightAlignment,
                  "SetFloatingObjectTopRightAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectMiddleLeftAlignment,
                  "SetFloatingObjectMiddleLeftAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectMiddleCenterAlignment,
                  "SetFloatingObjectMiddleCenterAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectMiddleRightAlignment,
                  "SetFloatingObjectMiddleRightAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectBottomLeftAlignment,
                  "SetFloatingObjectBottomLeftAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectBottomCenterAlignment,
                  "SetFloatingObjectBottomCenterAlignmentCommand"),
      Placeholder(Id::SetFloatingObjectBottomRightAlignment,
                  "SetFloatingObjectBottomRightAlignmentCommand"),
      Placeholder(Id::ChangeFloatingObjectTextWrapType, "ChangeFloatingObjectTextWrapTypeCommand"),
      Placeholder(Id::ChangeFloatingObjectAlignment, "ChangeFloatingObjectAlignmentCommand"),
      Placeholder(Id::FloatingObjectBringForwardPlaceholder,
                  "FloatingObjectBringForwardPlaceholderCommand"),
      Placeholder(Id::FloatingObjectBringForward, "FloatingObjectBringForwardCommand"),
      Placeholder(Id::FloatingObjectBringToFront, "FloatingObjectBringToFrontCommand"),
      Placeholder(Id::FloatingObjectBringInFrontOfText, "FloatingObjectBringInFrontOfTextCommand"),
      Placeholder(Id::FloatingObjectSendBackward, "FloatingObjectSendBackwardCommand"),
      Placeholder(Id::FloatingObjectSendToBack, "FloatingObjectSendToBackCommand"),
      Placeholder(Id::FloatingObjectSendBehindText, "FloatingObjectSendBehindTextCommand"),
      Placeholder(Id::FloatingObjectSendBackwardPlaceholder,
                  "FloatingObjectSendBackwardPlaceholderCommand"),
      Placeholder(Id::ChangeFloatingObjectFillColor, "ChangeFloatingObjectFillColorCommand"),
      Placeholder(Id::ChangeFloatingObjectOutlineColor, "ChangeFloatingObjectOutlineColorCommand"),
      Placeholder(Id::ChangeFloatingObjectOutlineWeight, "ChangeFloatingObjectOutlineWidthCommand"),
      Placeholder(Id::InsertTextBox, "InsertTextBoxCommand"),
      Placeholder(Id::InsertFloatingPicture, "InsertFloatingObjectPictureCommand"),
      // The single registrations list (62).
      Class<ToggleShowWhitespaceCommand>(Id::ToggleShowWhitespace, "ToggleShowWhitespaceCommand"),
      Class<RedoCommand>(Id::Redo, "RedoCommand"),
      Class<ClearUndoCommand>(Id::ClearUndo, "ClearUndoCommand"),
      Class<InsertParagraphCommand>(Id::InsertParagraph, "InsertParagraphCommand"),
      Class<InsertLineBreakCommand>(Id::InsertLineBreak, "InsertLineBreakCommand"),
      Class<InsertPageBreakCommand>(Id::InsertPageBreak, "InsertPageBreakCommand"),
      Class<InsertBreakCommand>(Id::InsertBreak, "InsertBreakCommand"),
      Class<InsertSectionBreakNextPageCommand>(Id::InsertSectionBreakNextPage,
                                               "InsertSectionBreakNextPageCommand"),
      Class<InsertSectionBreakOddPageCommand>(Id::InsertSectionBreakOddPage,
                                              "InsertSectionBreakOddPageCommand"),
      Class<InsertSectionBreakEvenPageCommand>(Id::InsertSectionBreakEvenPage,
                                               "InsertSectionBreakEvenPageCommand"),
      Class<InsertSectionBreakContinuousCommand>(Id::InsertSectionBreakContinuous,
                                                 "InsertSectionBreakContinuousCommand"),
      Class<InsertNonBreakingSpaceCommand>(Id::InsertNonBreakingSpace,
                                           "InsertNonBreakingSpaceCommand"),
      Class<InsertColumnBreakCommand>(Id::InsertColumnBreak, "InsertColumnBreakCommand"),
      Class<InsertEnDashCommand>(Id::InsertEnDash, "InsertEnDashCommand"),
      Class<InsertEmDashCommand>(Id::InsertEmDash, "InsertEmDashCommand"),
      Class<InsertCopyrightSymbolCommand>(Id::InsertCopyrightSymbol,
                                          "InsertCopyrightSymbolCommand"),
      Class<InsertRegisteredTrademarkSymbolCommand>(Id::InsertRegisteredTrademarkSymbol,
                                                    "InsertRegisteredTrademarkSymbolCommand"),
      Class<InsertTrademarkSymbolCommand>(Id::InsertTrademarkSymbol,
                                          "InsertTrademarkSymbolCommand"),
      Class<InsertEllipsisCommand>(Id::InsertEllipsis, "InsertEllipsisCommand"),
      Class<SaveDocumentAsCommand>(Id::FileSaveAs, "SaveDocumentAsCommand"),
      Class<ZoomInCommand>(Id::ZoomIn, "ZoomInCommand"),
      Class<ZoomOutCommand>(Id::ZoomOut, "ZoomOutCommand"),
      Class<InsertPictureCommand>(Id::InsertPicture, "InsertPictureCommand"),
      Class<SwitchToDraftViewCommand>(Id::SwitchToDraftView, "SwitchToDraftViewCommand"),
      Class<SwitchToPrintLayoutViewCommand>(Id::SwitchToPrintLayoutView,
                                            "SwitchToPrintLayoutViewCommand"),
      Class<SwitchToSimpleViewCommand>(Id::SwitchToSimpleView, "SwitchToSimpleViewCommand"),
      Placeholder(Id::EditPageHeader, "EditPageHeaderCommand"),
      Placeholder(Id::EditPageFooter, "EditPageFooterCommand"),
      Placeholder(Id::ClosePageHeaderFooter, "ClosePageHeaderFooterCommand"),
      Placeholder(Id::GoToPageHeader, "GoToPageHeaderCommand"),
      Placeholder(Id::GoToPageFooter, "GoToPageFooterCommand"),
      Placeholder(Id::ToggleHeaderFooterLinkToPrevious, "ToggleHeaderFooterLinkToPreviousCommand"),
      Placeholder(Id::GoToPreviousHeaderFooter, "GoToPreviousPageHeaderFooterCommand"),
      Placeholder(Id::GoToNextHeaderFooter, "GoToNextPageHeaderFooterCommand"),
      Placeholder(Id::ToggleDifferentFirstPage, "ToggleDifferentFirstPageCommand"),
      Placeholder(Id::ToggleDifferentOddAndEvenPages, "ToggleDifferentOddAndEvenPagesCommand"),
      Class<CheckSpellingCommand>(Id::CheckSpelling, "CheckSpellingCommand"),
      Class<ZoomCommand>(Id::Zoom, "ZoomCommand"),
      Class<ZoomPercentCommand>(Id::ZoomPercent, "ZoomPercentCommand"),
      Class<SetSectionOneColumnCommand>(Id::SetSectionOneColumn, "SetSectionOneColumnCommand"),
      Class<SetSectionTwoColumnsCommand>(Id::SetSectionTwoColumns, "SetSectionTwoColumnsCommand"),
      Class<SetSectionThreeColumnsCommand>(Id::SetSectionThreeColumns,
                                           "SetSectionThreeColumnsCommand"),
      Class<SetSectionColumnsPlaceholderCommand>(Id::SetSectionColumnsPlaceholder,
                                                 "SetSectionColumnsPlaceholderCommand"),
      Class<MakeTextUpperCaseCommand>(Id::MakeTextUpperCase, "MakeTextUpperCaseCommand"),
      Class<MakeTextLowerCaseCommand>(Id::MakeTextLowerCase, "MakeTextLowerCaseCommand"),
      Class<ToggleTextCaseCommand>(Id::ToggleTextCase, "ToggleTextCaseCommand"),
      Class<ChangeTextCasePlaceholderCommand>(Id::ChangeTextCasePlaceholder,
                                              "ChangeTextCasePlaceholderCommand"),
      Class<ToggleShowHorizontalRulerCommand>(Id::ToggleShowHorizontalRuler,
                                              "ToggleShowHorizontalRulerCommand"),
      Class<ToggleShowVerticalRulerCommand>(Id::ToggleShowVerticalRuler,
                                            "ToggleShowVerticalRulerCommand"),
      Class<ChangeSectionLineNumberingCommand>(Id::ChangeSectionLineNumbering,
                                               "ChangeSectionLineNumberingCommand"),
      Class<SetSectionLineNumberingNoneCommand>(Id::SetSectionLineNumberingNone,
                                                "SetSectionLineNumberingNoneCommand"),
      Class<SetSectionLineNumberingContinuousCommand>(Id::SetSectionLineNumberingContinuous,
                                                      "SetSectionLineNumberingContinuousCommand"),
      Class<SetSectionLineNumberingRestartNewPageCommand>(
          Id::SetSectionLineNumberingRestartNewPage,
          "SetSectionLineNumberingRestartNewPageCommand"),
      Class<SetSectionLineNumberingRestartNewSectionCommand>(
          Id::SetSectionLineNumberingRestartNewSection,
          "SetSectionLineNumberingRestartNewSectionCommand"),
      Class<DeleteRepeatedWordCommand>(Id::DeleteRepeatedWord, "DeleteRepeatedWordCommand"),
      Class<IgnoreMisspellingCommand>(Id::IgnoreMisspelling, "IgnoreMisspellingCommand"),
      Class<IgnoreAllMisspellingsCommand>(Id::IgnoreAllMisspellings,
                                          "IgnoreAllMisspellingsCommand"),
      Class<AddWordToDictionaryCommand>(Id::AddWordToDictionary, "AddWordToDictionaryCommand"),
      Class<ReplaceMisspellingCommand>(Id::ReplaceMisspelling, "ReplaceMisspellingCommand"),
      Class<AutoCorrectMisspellingCommand>(Id::AutoCorrectMisspelling,
                                           "AutoCorrectMisspellingCommand"),
      Class<OvertypeTextCommand>(Id::OvertypeText, "OvertypeTextCommand"),
      Class<InsertTextCommand>(Id::InsertText, "InsertTextCommand"),
  }};
  return kClasses;
}

const std::vector<RichEditCommandClass>& ControlDialogCommandClasses() {
  // After the edit-style command the table-style one: the later registration under the same
  // identifier is the one the table makes.
  static const std::vector<RichEditCommandClass> kClasses = {
      Class<FindCommand>(Id::Find, "FindCommand"),
      Class<ReplaceCommand>(Id::Replace, "ReplaceCommand"),
      Class<ProtectDocumentCommand>(Id::ProtectDocument, "ProtectDocumentCommand"),
      Class<UnprotectDocumentCommand>(Id::UnprotectDocument, "UnprotectDocumentCommand"),
      Class<ShowRangeEditingPermissionsFormCommand>(Id::ShowRangeEditingPermissionsForm,
                                                    "ShowRangeEditingPermissionsFormCommand"),
      Class<EncryptDocumentCommand>(Id::EncryptDocument, "EncryptDocumentCommand"),
      Class<ShowSymbolFormCommand>(Id::ShowSymbolForm, "ShowSymbolFormCommand"),
      Class<ShowTOCFormCommand>(Id::ShowTOCForm, "ShowTOCFormCommand"),
      Class<ShowEditStyleFormCommand>(Id::ShowEditStyleForm, "ShowEditStyleFormCommand"),
      Class<ShowTableStyleFormCommand>(Id::ShowEditStyleForm, "ShowTableStyleFormCommand"),
  };
  return kClasses;
}

}  // namespace qw
