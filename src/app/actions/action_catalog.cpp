/*
 * Maps action class names to the command class each one names, and builds the action object that
 * fits. A constexpr table holds one row per class, made of a name, a command class name and an
 * ActionKind, and the functions below only read it. Callers walk the rows through ActionClasses or
 * look one up with FindActionClass, then pass the row to CreateAction, which picks the concrete
 * C++ type from the kind. For two kinds the row's name decides as well, because their rows do not
 * share one type. The result carries the row's name but belongs to no list until ActionList::Add
 * takes it.
 */
#include "app/actions/action_catalog.h"

#include <array>

#include "app/actions/rich_edit_control_action.h"

namespace qw {

namespace {

// Each class names its command class outright, so a command replaced in the control's command
// table does not change what the ribbon runs.
constexpr std::array kActionClasses = std::to_array<ActionClass>({
    // File
    {"RichEditControlNewDocument", "CreateEmptyDocumentCommand", ActionKind::Command},
    {"RichEditControlLoadDocument", "LoadDocumentCommand", ActionKind::Command},
    {"RichEditControlSaveDocument", "SaveDocumentCommand", ActionKind::Command},
    {"RichEditControlSaveDocumentAs", "SaveDocumentAsCommand", ActionKind::Command},
    // Clipboard, undo and search
    {"RichEditControlCutSelection", "CutSelectionCommand", ActionKind::Command},
    {"RichEditControlCopySelection", "CopySelectionCommand", ActionKind::Command},
    {"RichEditControlPasteSelection", "PasteSelectionCommand", ActionKind::Command},
    {"RichEditControlSelectAll", "SelectAllCommand", ActionKind::Command},
    {"RichEditControlUndo", "UndoCommand", ActionKind::Command},
    {"RichEditControlRedo", "RedoCommand", ActionKind::Command},
    {"RichEditControlSearchFind", "FindCommand", ActionKind::Command},
    {"RichEditControlSearchFindNext", "FindAndSelectForwardCommand", ActionKind::Command},
    {"RichEditControlSearchReplace", "ReplaceCommand", ActionKind::Command},
    // Font
    {"RichEditControlChangeFontName", "ChangeFontNameCommand", ActionKind::StringValue},
    {"RichEditControlChangeFontSize", "ChangeFontSizeCommand", ActionKind::FloatValue},
    {"RichEditControlIncreaseFontSize", "IncreaseFontSizeCommand", ActionKind::Command},
    {"RichEditControlDecreaseFontSize", "DecreaseFontSizeCommand", ActionKind::Command},
    {"RichEditControlChangeFontColor", "ChangeFontColorCommand", ActionKind::ColorValue},
    {"RichEditControlTextHighlight", "ChangeFontBackColorCommand", ActionKind::ColorValue},
    {"RichEditControlToggleFontBold", "ToggleFontBoldCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleFontItalic", "ToggleFontItalicCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleFontUnderline", "ToggleFontUnderlineCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleFontDoubleUnderline", "ToggleFontDoubleUnderlineCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleFontStrikeout", "ToggleFontStrikeoutCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleFontDoubleStrikeout", "ToggleFontDoubleStrikeoutCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleFontSuperscript", "ToggleFontSuperscriptCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleFontSubscript", "ToggleFontSubscriptCommand", ActionKind::AutoCheck},
    {"RichEditControlTextUpperCase", "MakeTextUpperCaseCommand", ActionKind::Command},
    {"RichEditControlTextLowerCase", "MakeTextLowerCaseCommand", ActionKind::Command},
    {"RichEditControlToggleTextCase", "ToggleTextCaseCommand", ActionKind::Command},
    {"RichEditControlShowFontForm", "ShowFontFormCommand", ActionKind::Command},
    // Paragraph and styles
    {"RichEditControlToggleParagraphAlignmentLeft", "ToggleParagraphAlignmentLeftCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleParagraphAlignmentCenter", "ToggleParagraphAlignmentCenterCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleParagraphAlignmentRight", "ToggleParagraphAlignmentRightCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleParagraphAlignmentJustify", "ToggleParagraphAlignmentJustifyCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetSingleParagraphSpacing", "SetSingleParagraphSpacingCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetSesquialteralParagraphSpacing", "SetSesquialteralParagraphSpacingCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetDoubleParagraphSpacing", "SetDoubleParagraphSpacingCommand",
     ActionKind::AutoCheck},
    {"RichEditControlIncrementIndent", "IncrementIndentCommand", ActionKind::Command},
    {"RichEditControlDecrementIndent", "DecrementIndentCommand", ActionKind::Command},
    {"RichEditControlToggleBulletedList", "ToggleBulletedListCommand", ActionKind::AutoCheck},
    {"RichEditControlToggleSimpleNumberingList", "ToggleSimpleNumberingListCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleMultiLevelList", "ToggleMultiLevelListCommand", ActionKind::AutoCheck},
    {"RichEditControlShowNumberingForm", "ShowNumberingListFormCommand", ActionKind::Command},
    {"RichEditControlToggleShowWhitespace", "ToggleShowWhitespaceCommand", ActionKind::AutoCheck},
    {"RichEditControlShowParagraphForm", "ShowParagraphFormCommand", ActionKind::Command},
    {"RichEditControlShowEditStyleForm", "ShowEditStyleFormCommand", ActionKind::Command},
    // Insert
    {"RichEditControlInsertPicture", "InsertPictureCommand", ActionKind::Command},
    {"RichEditControlInsertFloatingObjectPicture", "InsertFloatingObjectPictureCommand",
     ActionKind::Command},
    {"RichEditControlInsertTextBox", "InsertTextBoxCommand", ActionKind::Command},
    {"RichEditControlInsertPageBreak", "InsertPageBreakCommand", ActionKind::Command},
    {"RichEditControlInsertColumnBreak", "InsertColumnBreakCommand", ActionKind::Command},
    {"RichEditControlInsertSectionBreakNextPage", "InsertSectionBreakNextPageCommand",
     ActionKind::Command},
    {"RichEditControlInsertSectionBreakOddPage", "InsertSectionBreakOddPageCommand",
     ActionKind::Command},
    {"RichEditControlInsertSectionBreakEvenPage", "InsertSectionBreakEvenPageCommand",
     ActionKind::Command},
    {"RichEditControlShowSymbolForm", "ShowSymbolFormCommand", ActionKind::Command},
    {"RichEditControlShowHyperlinkForm", "ShowHyperlinkFormCommand", ActionKind::Command},
    {"RichEditControlShowBookmarkForm", "ShowBookmarkFormCommand", ActionKind::Command},
    {"RichEditControlShowInsertTableForm", "InsertTableCommand", ActionKind::Command},
    {"RichEditControlInsertPageNumberField", "InsertPageNumberFieldCommand", ActionKind::Command},
    {"RichEditControlInsertPageCountField", "InsertPageCountFieldCommand", ActionKind::Command},
    // Page layout
    {"RichEditControlSetPortraitPageOrientation", "SetPortraitPageOrientationCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetLandscapePageOrientation", "SetLandscapePageOrientationCommand",
     ActionKind::AutoCheck},
    {"RichEditControlShowPageSetupForm", "ShowPageSetupFormCommand", ActionKind::Command},
    {"RichEditControlShowPageMarginsSetupForm", "ShowPageMarginsSetupFormCommand",
     ActionKind::Command},
    {"RichEditControlShowPagePaperSetupForm", "ShowPagePaperSetupFormCommand", ActionKind::Command},
    {"RichEditControlSetSectionOneColumn", "SetSectionOneColumnCommand", ActionKind::AutoCheck},
    {"RichEditControlSetSectionTwoColumns", "SetSectionTwoColumnsCommand", ActionKind::AutoCheck},
    {"RichEditControlSetSectionThreeColumns", "SetSectionThreeColumnsCommand",
     ActionKind::AutoCheck},
    {"RichEditControlShowColumnsSetupForm", "ShowColumnsSetupFormCommand", ActionKind::Command},
    {"RichEditControlChangeSectionLineNumbering", "ChangeSectionLineNumberingCommand",
     ActionKind::Command},
    {"RichEditControlSetSectionLineNumberingNone", "SetSectionLineNumberingNoneCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetSectionLineNumberingContinuous", "SetSectionLineNumberingContinuousCommand",
     ActionKind::AutoCheck},
    {"RichEditControlSetSectionLineNumberingRestartNewPage",
     "SetSectionLineNumberingRestartNewPageCommand", ActionKind::AutoCheck},
    {"RichEditControlSetSectionLineNumberingRestartNewSection",
     "SetSectionLineNumberingRestartNewSectionCommand", ActionKind::AutoCheck},
    {"RichEditControlShowLineNumberingForm", "ShowLineNumberingFormCommand", ActionKind::Command},
    {"RichEditControlChangePageColor", "ChangePageColorCommand", ActionKind::ColorValue},
    // References
    {"RichEditControlInsertTableOfContents", "InsertTableOfContentsCommand", ActionKind::Command},
    {"RichEditControlUpdateTableOfContents", "UpdateTableOfContentsCommand", ActionKind::Command},
    {"RichEditControlShowTableOfContentsForm", "ShowTOCFormCommand", ActionKind::Command},
    {"RichEditControlAddParagraphsToTableOfContentsPlaceholder",
     "AddParagraphsToTableOfContentsCommand", ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphBodyTextLevel", "SetParagraphBodyTextLevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading1Level", "SetParagraphHeading1LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading2Level", "SetParagraphHeading2LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading3Level", "SetParagraphHeading3LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading4Level", "SetParagraphHeading4LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading5Level", "SetParagraphHeading5LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading6Level", "SetParagraphHeading6LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading7Level", "SetParagraphHeading7LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading8Level", "SetParagraphHeading8LevelCommand",
     ActionKind::Command},
    {"RichEditControlTableOfContentsSetParagraphHeading9Level", "SetParagraphHeading9LevelCommand",
     ActionKind::Command},
    {"RichEditControlInsertCaptionPlaceholder", "InsertCaptionPlaceholderCommand",
     ActionKind::Command},
    {"RichEditControlInsertFigureCaption", "InsertFigureCaptionCommand", ActionKind::Command},
    {"RichEditControlInsertTableCaption", "InsertTableCaptionCommand", ActionKind::Command},
    {"RichEditControlInsertEquationCaption", "InsertEquationCaptionCommand", ActionKind::Command},
    {"RichEditControlInsertTableOfFiguresPlaceholder", "InsertTableOfFiguresPlaceholderCommand",
     ActionKind::Command},
    {"RichEditControlInsertTableOfFigures", "InsertTableOfFiguresCommand", ActionKind::Command},
    {"RichEditControlInsertTableOfTables", "InsertTableOfTablesCommand", ActionKind::Command},
    {"RichEditControlInsertTableOfEquations", "InsertTableOfEquationsCommand", ActionKind::Command},
    {"RichEditControlUpdateTableOfFigures", "UpdateTableOfFiguresCommand", ActionKind::Command},
    // Fields, hyperlinks and mail merge
    {"RichEditControlCreateField", "CreateFieldCommand", ActionKind::Command},
    {"RichEditControlUpdateField", "UpdateFieldCommand", ActionKind::Command},
    {"RichEditControlUpdateFields", "UpdateFieldsCommand", ActionKind::Command},
    {"RichEditControlToggleFieldCodes", "ToggleFieldCodesCommand", ActionKind::Command},
    {"RichEditControlShowAllFieldCodes", "ShowAllFieldCodesCommand", ActionKind::Command},
    {"RichEditControlShowAllFieldResults", "ShowAllFieldResultsCommand", ActionKind::Command},
    {"RichEditControlOpenHyperlink", "OpenHyperlinkCommand", ActionKind::Command},
    {"RichEditControlRemoveHyperlinkField", "RemoveHyperlinkFieldCommand", ActionKind::Command},
    {"RichEditControlShowInsertMergeFieldForm", "ShowInsertMergeFieldFormCommand",
     ActionKind::Command},
    {"RichEditControlToggleViewMergedData", "ToggleViewMergedDataCommand", ActionKind::Command},
    {"RichEditControlShowMergeDatabaseRecordsForm", "ShowMergeDatabaseRecordsFormCommand",
     ActionKind::Command},
    // Review
    {"RichEditControlCheckSpelling", "CheckSpellingCommand", ActionKind::Command},
    {"RichEditControlProtectDocument", "ProtectDocumentCommand", ActionKind::Command},
    {"RichEditControlUnprotectDocument", "UnprotectDocumentCommand", ActionKind::Command},
    {"RichEditControlShowRangeEditingPermissions", "ShowRangeEditingPermissionsFormCommand",
     ActionKind::Command},
    {"RichEditControlEncryptDocument", "EncryptDocumentCommand", ActionKind::Command},
    // View
    {"RichEditControlSwitchToDraftView", "SwitchToDraftViewCommand", ActionKind::AutoCheck},
    {"RichEditControlSwitchToSimpleView", "SwitchToSimpleViewCommand", ActionKind::AutoCheck},
    {"RichEditControlSwitchToPrintLayoutView", "SwitchToPrintLayoutViewCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleShowHorizontalRuler", "ToggleShowHorizontalRulerCommand",
     ActionKind::AutoCheck},
    {"RichEditControlToggleShowVerticalRuler", "ToggleShowVerticalRulerCommand",
     ActionKind::AutoCheck},
    {"RichEditControlZoomIn", "ZoomInCommand", ActionKind::Command},
    {"RichEditControlZoomOut", "ZoomOutCommand", ActionKind::Command},
    {"RichEditControlZoomPercent", "ZoomPercentCommand", ActionKind::FloatValue},
    // Header and footer
    {"RichEditControlEditPageHeader", "EditPageHeaderCommand", ActionKind::Command},
    {"RichEditControlEditPageFooter", "EditPageFooterCommand", ActionKind::Command},
    {"RichEditControlClosePageHeaderFooter", "ClosePageHeaderFooterCommand", ActionKind::Command},
    {"RichEditControlGoToPageHeader", "GoToPageHeaderCommand", ActionKind::Command},
    {"RichEditControlGoToPageFooter", "GoToPageFooterCommand", ActionKind::Command},
    {"RichEditControlGoToPreviousPageHeaderFooter", "GoToPreviousPageHeaderFooterCommand",
     ActionKind::Command},
    {"RichEditControlGoToNextPageHeaderFooter", "GoToNextPageHeaderFooterCommand",
     ActionKind::Command},
    {"RichEditControlToggleHeaderFooterLinkToPrevious", "ToggleHeaderFooterLinkToPreviousCommand",
     ActionKind::Command},
    {"RichEditControlToggleDifferentFirstPage", "ToggleDifferentFirstPageCommand",
     ActionKind::Command},
    {"RichEditControlToggleDifferentOddAndEvenPages", "ToggleDifferentOddAndEvenPagesCommand",
     ActionKind::Command},
    // Table design
    {"RichEditControlShowTableStyleForm", "ShowTableStyleFormCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsAllBorders", "ToggleTableCellsAllBordersCommand",
     ActionKind::Command},
    {"RichEditControlResetTableCellsBorders", "ResetTableCellsBordersCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsOutsideBorder", "ToggleTableCellsOutsideBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsInsideBorder", "ToggleTableCellsInsideBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsLeftBorder", "ToggleTableCellsLeftBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsRightBorder", "ToggleTableCellsRightBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsTopBorder", "ToggleTableCellsTopBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsBottomBorder", "ToggleTableCellsBottomBorderCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsInsideHorizontalBorder",
     "ToggleTableCellsInsideHorizontalBorderCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsInsideVerticalBorder",
     "ToggleTableCellsInsideVerticalBorderCommand", ActionKind::Command},
    // Table layout
    {"RichEditControlShowInsertTableCellsForm", "ShowInsertTableCellsFormCommand",
     ActionKind::Command},
    {"RichEditControlShowDeleteTableCellsForm", "ShowDeleteTableCellsFormCommand",
     ActionKind::Command},
    {"RichEditControlInsertTableRowAbove", "InsertTableRowAboveCommand", ActionKind::Command},
    {"RichEditControlInsertTableRowBelow", "InsertTableRowBelowCommand", ActionKind::Command},
    {"RichEditControlInsertTableColumnToTheLeft", "InsertTableColumnToTheLeftCommand",
     ActionKind::Command},
    {"RichEditControlInsertTableColumnToTheRight", "InsertTableColumnToTheRightCommand",
     ActionKind::Command},
    {"RichEditControlDeleteTableRows", "DeleteTableRowsCommand", ActionKind::Command},
    {"RichEditControlDeleteTableColumns", "DeleteTableColumnsCommand", ActionKind::Command},
    {"RichEditControlDeleteTable", "DeleteTableCommand", ActionKind::Command},
    {"RichEditControlMergeTableCells", "MergeTableCellsCommand", ActionKind::Command},
    {"RichEditControlShowSplitTableCellsForm", "ShowSplitTableCellsFormCommand",
     ActionKind::Command},
    {"RichEditControlSplitTable", "SplitTableCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsTopLeftAlignment", "ToggleTableCellsTopLeftAlignmentCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsTopCenterAlignment",
     "ToggleTableCellsTopCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsTopRightAlignment", "ToggleTableCellsTopRightAlignmentCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableCellsMiddleLeftAlignment",
     "ToggleTableCellsMiddleLeftAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsMiddleCenterAlignment",
     "ToggleTableCellsMiddleCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsMiddleRightAlignment",
     "ToggleTableCellsMiddleRightAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsBottomLeftAlignment",
     "ToggleTableCellsBottomLeftAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsBottomCenterAlignment",
     "ToggleTableCellsBottomCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableCellsBottomRightAlignment",
     "ToggleTableCellsBottomRightAlignmentCommand", ActionKind::Command},
    {"RichEditControlToggleTableAutoFitContents", "ToggleTableAutoFitContentsCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableAutoFitWindow", "ToggleTableAutoFitWindowCommand",
     ActionKind::Command},
    {"RichEditControlToggleTableFixedColumnWidth", "ToggleTableFixedColumnWidthCommand",
     ActionKind::Command},
    {"RichEditControlToggleShowTableGridLines", "ToggleShowTableGridLinesCommand",
     ActionKind::AutoCheck},
    {"RichEditControlShowTablePropertiesForm", "ShowTablePropertiesFormCommand",
     ActionKind::Command},
    // Floating objects
    {"RichEditControlShowFloatingObjectLayoutOptionsForm",
     "ShowFloatingObjectLayoutOptionsFormCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectSquareTextWrapType",
     "SetFloatingObjectSquareTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectTightTextWrapType",
     "SetFloatingObjectTightTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectThroughTextWrapType",
     "SetFloatingObjectThroughTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectTopAndBottomTextWrapType",
     "SetFloatingObjectTopAndBottomTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectBehindTextWrapType",
     "SetFloatingObjectBehindTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectInFrontOfTextWrapType",
     "SetFloatingObjectInFrontOfTextWrapTypeCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectTopLeftAlignment", "SetFloatingObjectTopLeftAlignmentCommand",
     ActionKind::Command},
    {"RichEditControlSetFloatingObjectTopCenterAlignment",
     "SetFloatingObjectTopCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectTopRightAlignment",
     "SetFloatingObjectTopRightAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectMiddleLeftAlignment",
     "SetFloatingObjectMiddleLeftAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectMiddleCenterAlignment",
     "SetFloatingObjectMiddleCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectMiddleRightAlignment",
     "SetFloatingObjectMiddleRightAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectBottomLeftAlignment",
     "SetFloatingObjectBottomLeftAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectBottomCenterAlignment",
     "SetFloatingObjectBottomCenterAlignmentCommand", ActionKind::Command},
    {"RichEditControlSetFloatingObjectBottomRightAlignment",
     "SetFloatingObjectBottomRightAlignmentCommand", ActionKind::Command},
    {"RichEditControlFloatingObjectBringForward", "FloatingObjectBringForwardCommand",
     ActionKind::Command},
    {"RichEditControlFloatingObjectBringToFront", "FloatingObjectBringToFrontCommand",
     ActionKind::Command},
    {"RichEditControlFloatingObjectBringInFrontOfText", "FloatingObjectBringInFrontOfTextCommand",
     ActionKind::Command},
    {"RichEditControlFloatingObjectSendBackward", "FloatingObjectSendBackwardCommand",
     ActionKind::Command},
    {"RichEditControlFloatingObjectSendToBack", "FloatingObjectSendToBackCommand",
     ActionKind::Command},
    {"RichEditControlFloatingObjectSendBehindText", "FloatingObjectSendBehindTextCommand",
     ActionKind::Command},
    {"RichEditControlChangeFloatingObjectFillColor", "ChangeFloatingObjectFillColorCommand",
     ActionKind::ColorValue},
    {"RichEditControlChangeFloatingObjectOutlineColor", "ChangeFloatingObjectOutlineColorCommand",
     ActionKind::ColorValue},
    {"RichEditControlChangeFloatingObjectOutlineWidth", "ChangeFloatingObjectOutlineWidthCommand",
     ActionKind::IntegerValue},
    // Galleries
    {"RichEditControlPaperSizeGallery", "ProcessPaperSizeGalleryCommand", ActionKind::Command},
    {"RichEditControlPageMarginsGallery", "ProcessPageMarginsGalleryCommand", ActionKind::Command},
    {"RichEditControlQuickStylesGallery", "QuickStylesGalleryCommand", ActionKind::Command},
    {"RichEditControlTableStylesGallery", "TableStylesGalleryCommand", ActionKind::Command},
    // Printing
    {"RichEditControlShowPrintForm", "", ActionKind::Printing},
    {"RichEditControlShowPrintPreviewForm", "", ActionKind::Printing},
});

}  // namespace

// The span views the table itself, which has static storage, so it can be kept for the life of the
// program. Rows come in table order, grouped by the section comments above. The array takes its
// size from the initializer, so a new row shows up here without a count to adjust.
std::span<const ActionClass> ActionClasses() { return kActionClasses; }

// Looks a row up by its exact class name, with case taken into account: "RichEditControlUndo"
// yields the row for UndoCommand, while "richeditcontrolundo" or "UndoCommand" yields null, since
// command names are not searched. The returned pointer leads into the static table, so the caller
// must not delete it and may keep it as long as it likes.
const ActionClass* FindActionClass(std::string_view name) {
  // The loop variable has to be a reference: the address returned below must be that of the table
  // row, and a copy would die at the end of its iteration.
  for (const ActionClass& action_class : kActionClasses) {
    // The first match ends the scan, so if two rows shared a name, the later one could be reached
    // only through ActionClasses. Names therefore need to be unique in the table.
    if (action_class.name == name) return &action_class;
  }
  // An unknown name, the empty one included unless a row carries it, is an ordinary result and not
  // an error. CreateAction takes a reference, so callers have to test for null before they
  // dereference the pointer and pass the row on.
  return nullptr;
}

// Builds a new action for one row and hands its ownership to the caller. Nothing is cached, so two
// calls with the same row give two independent actions, each with its own state, lock count and
// listeners. The list pointer is still null on return: until ActionList::Add sets it, Execute goes
// straight to on_execute and offers the action to no target. The row for
// "RichEditControlToggleFontBold", for example, comes back as a RichEditControlAction that has
// AutoCheck on and carries that name.
std::unique_ptr<BasicAction> CreateAction(const ActionClass& action_class) {
  // Held as the base type so that every case can assign its own class to it; the virtual
  // destructor of BasicAction makes deletion through this pointer correct. It starts empty and the
  // switch has no default, so a new ActionKind needs a case of its own, because SetName below
  // dereferences the pointer.
  std::unique_ptr<BasicAction> action;
  // The kind in the row decides, not the wording of the name. "RichEditControlToggleFontBold" is
  // AutoCheck, but "RichEditControlToggleTextCase" and the table border toggles are listed as
  // Command, so a click on those does not flip the checked state in ActionList::ExecuteAction. To
  // change how a class behaves, change its kind in the table.
  switch (action_class.kind) {
    case ActionKind::Command:
      // One C++ class serves the many rows of this kind, so the row passed in is what tells one
      // such action from another.
      action = std::make_unique<RichEditControlAction>(action_class);
      break;
    case ActionKind::AutoCheck:
      // The same class as for Command; the flag set on the next line is the only difference made
      // here between the two kinds.
      action = std::make_unique<RichEditControlAction>(action_class);
      // With the flag on, ActionList::ExecuteAction flips Checked after its update and before it
      // runs the handler or target. If the update leaves Checked at false, a click makes it true
      // and only then runs the action. The setter itself fires no change event, and the flag must
      // be set before the first execution for that click to toggle.
      action->SetAutoCheck(true);
      break;
    case ActionKind::StringValue:
      // The table has a single row of this kind, "RichEditControlChangeFontName", and the class
      // chosen is the font name one. Another row with a string value would get this class too, so
      // it would need a test on the name, as the float case has.
      action = std::make_unique<RichEditControlStringValueActionFontName>(action_class);
      break;
    case ActionKind::FloatValue:
      // Two rows carry this kind, and the name separates them: "RichEditControlChangeFontSize"
      // gets the font size class and "RichEditControlZoomPercent" falls to the general one. The
      // literal has to match the table's spelling exactly; if the row were renamed without this
      // line, the font size action would be built as the general class, with no error at compile
      // time or at run time.
      if (action_class.name == "RichEditControlChangeFontSize") {
        action = std::make_unique<RichEditControlSingleValueActionFontSize>(action_class);
      } else {
        // Takes every float row not named above, so a further one gets the general class without
        // any edit here.
        action = std::make_unique<RichEditControlSingleValueAction>(action_class);
      }
      break;
    case ActionKind::IntegerValue:
      // Again a kind with one row, the floating object outline width, and a class made for that
      // row. A second integer row would be built as this same class unless the case is split by
      // name.
      action = std::make_unique<RichEditControlChangeFloatingObjectOutlineWidth>(action_class);
      break;
    case ActionKind::ColorValue:
      // All five colour rows share this class: font colour, text highlight, page colour, and the
      // fill and outline of a floating object. They differ only in the row that the constructor
      // receives, so a further colour command needs just a table row.
      action = std::make_unique<RichEditControlAlphaColorValueAction>(action_class);
      break;
    case ActionKind::Printing:
      // The two printing rows have the same kind but separate classes, so the name has to decide
      // here too.
      if (action_class.name == "RichEditControlShowPrintForm") {
        // Neither printing class is given the row: their constructors take no arguments, unlike
        // those of the other kinds. An edit to the command column of a printing row therefore has
        // no effect on the object built here.
        action = std::make_unique<RichEditControlShowPrintForm>();
      } else {
        // This branch accepts any other name, not just the preview one, so a third printing row
        // would turn into a print preview action until it had its own test.
        action = std::make_unique<RichEditControlShowPrintPreviewForm>();
      }
      break;
  }
  // Done once after the switch so that every kind gets its name, including the printing actions,
  // which have not seen the row. ActionList::Find compares against this name, so an action added
  // to a list can be found by the same string that FindActionClass accepts. The std::string gives
  // the action its own copy of the characters.
  action->SetName(std::string(action_class.name));
  // Moves the pointer out to the caller, who can pass it straight to ActionList::Add; if the
  // caller drops it, the action is destroyed.
  return action;
}

}  // namespace qw
