// The captions and labels of the control's own dialogs, in a string table of their own so that
// translations replace them by name as they replace the engine's texts (base/messages.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/messages.h"

namespace qw {

// X(Name, u"English text")
#define QW_DIALOG_STRINGS(X)                                              \
  /* Captions */                                                          \
  X(DialogColumnsCaption, u"Columns")                                     \
  X(DialogModifyStyleCaption, u"Modify Style")                            \
  X(DialogInsertTableCaption, u"Insert Table")                            \
  X(DialogInsertCellsCaption, u"Insert Cells")                            \
  X(DialogDeleteCellsCaption, u"Delete Cells")                            \
  X(DialogSplitCellsCaption, u"Split Cells")                              \
  X(DialogEditingPermissionsCaption, u"Editing Permissions")              \
  X(DialogEncryptFileContentsCaption, u"Encrypt File Contents")           \
  X(DialogStartEnforcingProtectionCaption, u"Start Enforcing Protection") \
  X(DialogUnprotectDocumentCaption, u"Unprotect Document")                \
  X(DialogBookmarkCaption, u"Bookmark")                                   \
  X(DialogFindAndReplaceCaption, u"Find and Replace")                     \
  X(DialogHyperlinkCaption, u"Hyperlink")                                 \
  X(DialogSymbolCaption, u"Symbol")                                       \
  X(DialogBulletsAndNumberingCaption, u"Bullets and Numbering")           \
  X(DialogParagraphCaption, u"Paragraph")                                 \
  X(DialogFontCaption, u"Font")                                           \
  X(DialogTabsCaption, u"Tabs")                                           \
  X(DialogTablePropertiesCaption, u"Table Properties")                    \
  X(DialogLayoutCaption, u"Layout")                                       \
  X(DialogTableOptionsCaption, u"Table Options")                          \
  X(DialogLineNumbersCaption, u"Line Numbers")                            \
  X(DialogPageSetupCaption, u"Page Setup")                                \
  X(DialogInsertMergeFieldCaption, u"Insert Merge Field")                 \
  X(DialogMergeOptionsCaption, u"Merge Options")                          \
  X(DialogTableOfContentsCaption, u"Table of Contents")                   \
  /* Labels */                                                            \
  X(DialogNumberOfColumns, u"Number of columns:")                         \
  X(DialogNumberOfRows, u"Number of rows:")                               \
  X(DialogEqualColumnWidth, u"Equal column width")                        \
  X(DialogSpacing, u"Spacing:")                                           \
  X(DialogStyleName, u"Name:")                                            \
  X(DialogShiftCellsRight, u"Shift cells right")                          \
  X(DialogShiftCellsDown, u"Shift cells down")                            \
  X(DialogShiftCellsLeft, u"Shift cells left")                            \
  X(DialogShiftCellsUp, u"Shift cells up")                                \
  X(DialogEntireRow, u"Entire row")                                       \
  X(DialogEntireColumn, u"Entire column")                                 \
  X(DialogMergeCellsBeforeSplit, u"Merge cells before split")             \
  X(DialogPassword, u"Password:")                                         \
  X(DialogReenterPassword, u"Reenter password to confirm:")               \
  X(DialogPasswordsDoNotMatch, u"The passwords do not match.")            \
  X(DialogBookmarkName, u"Bookmark name:")                                \
  X(DialogBookmarkAdd, u"Add")                                            \
  X(DialogBookmarkDelete, u"Delete")                                      \
  X(DialogBookmarkGoTo, u"Go To")                                         \
  X(DialogBookmarkClose, u"Close")                                        \
  X(DialogEditorsOfSelection, u"Who may edit the selected text:")         \
  X(DialogEveryone, u"Everyone")                                          \
  X(DialogAddUsers, u"Add users:")                                        \
  X(DialogFind, u"Find")                                                  \
  X(DialogReplace, u"Replace")                                            \
  X(DialogFindWhat, u"Find what:")                                        \
  X(DialogReplaceWith, u"Replace with:")                                  \
  X(DialogMatchCase, u"Match case")                                       \
  X(DialogFindWholeWordsOnly, u"Find whole words only")                   \
  X(DialogUseRegularExpressions, u"Regular expression")                   \
  X(DialogFindNext, u"Find Next")                                         \
  X(DialogReplaceAll, u"Replace All")                                     \
  X(DialogTextToDisplay, u"Text to display:")                             \
  X(DialogAddress, u"Address:")                                           \
  X(DialogScreenTip, u"ScreenTip:")                                       \
  X(DialogTargetFrame, u"Target frame:")                                  \
  X(DialogPlaceInDocument, u"Bookmark:")                                  \
  X(DialogFontName, u"Font:")                                             \
  X(DialogCharacterCode, u"Character code:")                              \
  X(DialogAlignment, u"Alignment:")                                       \
  X(DialogAlignLeft, u"Left")                                             \
  X(DialogAlignRight, u"Right")                                           \
  X(DialogAlignCenter, u"Centered")                                       \
  X(DialogAlignJustify, u"Justified")                                     \
  X(DialogLeftIndent, u"Left:")                                           \
  X(DialogRightIndent, u"Right:")                                         \
  X(DialogFirstLineIndent, u"First line:")                                \
  X(DialogSpacingBefore, u"Before:")                                      \
  X(DialogSpacingAfter, u"After:")                                        \
  X(DialogSize, u"Size:")                                                 \
  X(DialogBold, u"Bold")                                                  \
  X(DialogItalic, u"Italic")                                              \
  X(DialogUnderline, u"Underline")                                        \
  X(DialogStrikethrough, u"Strikethrough")                                \
  X(DialogAllCaps, u"All caps")                                           \
  X(DialogHidden, u"Hidden")                                              \
  X(DialogDefaultTabStops, u"Default tab stops:")                         \
  X(DialogTabStopPosition, u"Tab stop position:")                         \
  X(DialogTabDecimal, u"Decimal")                                         \
  X(DialogTabLeader, u"Leader:")                                          \
  X(DialogTabLeaderNone, u"None")                                         \
  X(DialogTabLeaderDots, u"Dots")                                         \
  X(DialogTabLeaderMiddleDots, u"Middle dots")                            \
  X(DialogTabLeaderHyphens, u"Hyphens")                                   \
  X(DialogTabLeaderUnderline, u"Underline")                               \
  X(DialogTabLeaderThickLine, u"Thick line")                              \
  X(DialogTabLeaderEqualSign, u"Equal sign")                              \
  X(DialogTabsButton, u"Tabs...")                                         \
  X(DialogTabSet, u"Set")                                                 \
  X(DialogTabClear, u"Clear")                                             \
  X(DialogTabClearAll, u"Clear All")                                      \
  X(DialogWrappingStyle, u"Wrapping style:")                              \
  X(DialogWrapInline, u"In line with text")                               \
  X(DialogWrapSquare, u"Square")                                          \
  X(DialogWrapTight, u"Tight")                                            \
  X(DialogWrapThrough, u"Through")                                        \
  X(DialogWrapTopAndBottom, u"Top and bottom")                            \
  X(DialogWrapBehindOrInFront, u"Behind or in front of text")             \
  X(DialogHorizontalPosition, u"Horizontal position:")                    \
  X(DialogVerticalPosition, u"Vertical position:")                        \
  X(DialogWidth, u"Width:")                                               \
  X(DialogHeight, u"Height:")                                             \
  X(DialogLockAspectRatio, u"Lock aspect ratio")                          \
  X(DialogAddLineNumbering, u"Add line numbering")                        \
  X(DialogStartAt, u"Start at:")                                          \
  X(DialogFromText, u"From text:")                                        \
  X(DialogCountBy, u"Count by:")                                          \
  X(DialogRestartEachPage, u"Restart each page")                          \
  X(DialogRestartEachSection, u"Restart each section")                    \
  X(DialogContinuous, u"Continuous")                                      \
  X(DialogMargins, u"Margins")                                            \
  X(DialogPaper, u"Paper")                                                \
  X(DialogLayoutPage, u"Layout")                                          \
  X(DialogTopMargin, u"Top:")                                             \
  X(DialogBottomMargin, u"Bottom:")                                       \
  X(DialogLandscape, u"Landscape")                                        \
  X(DialogDifferentFirstPage, u"Different first page")                    \
  X(DialogDifferentOddAndEven, u"Different odd and even")                 \
  X(DialogApplyTo, u"Apply to:")                                          \
  X(DialogWholeDocument, u"Whole document")                               \
  X(DialogThisSection, u"This section")                                   \
  X(DialogSelectedSections, u"Selected sections")                         \
  X(DialogThisPointForward, u"This point forward")                        \
  X(DialogSelectedText, u"Selected text")                                 \
  X(DialogAllRecords, u"All")                                             \
  X(DialogSelectedRecords, u"Selected records")                           \
  X(DialogMergeToNewTab, u"Merge to new document")                        \
  X(DialogMergeToFile, u"Merge to file")                                  \
  X(DialogBulleted, u"Bulleted")                                          \
  X(DialogNumbered, u"Numbered")                                          \
  X(DialogOutlineNumbered, u"Outline numbered")                           \
  X(DialogShowLevels, u"Show levels:")                                    \
  X(DialogFields, u"Fields:")                                             \
  X(DialogListNone, u"None")                                              \
  X(DialogTablePage, u"Table")                                            \
  X(DialogRowPage, u"Row")                                                \
  X(DialogCellPage, u"Cell")                                              \
  X(DialogPreferredWidth, u"Preferred width")                             \
  X(DialogIndentFromLeft, u"Indent from left:")                           \
  X(DialogSetRowHeight, u"Set row height")                                \
  X(DialogRowHeightIs, u"Row height is:")                                 \
  X(DialogAtLeast, u"At least")                                           \
  X(DialogExactly, u"Exactly")                                            \
  X(DialogAllowRowToBreak, u"Allow row to break across pages")            \
  X(DialogRepeatAsHeaderRow, u"Repeat as header row")                     \
  X(DialogVerticalAlignment, u"Vertical alignment:")                      \
  X(DialogAlignTop, u"Top")                                               \
  X(DialogAlignBottom, u"Bottom")                                         \
  X(DialogDefaultCellMargins, u"Default cell margins")                    \
  X(DialogAllowCellSpacing, u"Allow spacing between cells")               \
  X(DialogResizeToFitContents, u"Resize to fit contents")                 \
  X(DialogBasedOn, u"Style based on:")                                    \
  X(DialogNoStyle, u"(no style)")                                         \
  X(DialogShowPageNumbers, u"Show page numbers")                          \
  X(DialogUseHyperlinks, u"Use hyperlinks")                               \
  X(DialogNextStyle, u"Style for following paragraph:")                   \
  X(DialogSpecialIndent, u"Special:")                                     \
  X(DialogSpecialNone, u"(none)")                                         \
  X(DialogSpecialFirstLine, u"First line")                                \
  X(DialogSpecialHanging, u"Hanging")                                     \
  X(DialogIndentBy, u"By:")                                               \
  X(DialogLineSpacing, u"Line spacing:")                                  \
  X(DialogLineSpacingSingle, u"Single")                                   \
  X(DialogLineSpacingOneAndHalf, u"1.5 lines")                            \
  X(DialogLineSpacingDouble, u"Double")                                   \
  X(DialogLineSpacingMultiple, u"Multiple")                               \
  X(DialogLineSpacingAt, u"At:")                                          \
  X(DialogBordersAndShadingPage, u"Borders and Shading")                  \
  X(DialogApplyFormattingTo, u"Apply formatting to:")                     \
  X(DialogWholeTable, u"Whole table")                                     \
  X(DialogHeaderRow, u"Header row")                                       \
  X(DialogTotalRow, u"Total row")                                         \
  X(DialogFirstColumn, u"First column")                                   \
  X(DialogLastColumn, u"Last column")                                     \
  X(DialogOddBandedRows, u"Odd banded rows")                              \
  X(DialogEvenBandedRows, u"Even banded rows")                            \
  X(DialogOddBandedColumns, u"Odd banded columns")                        \
  X(DialogEvenBandedColumns, u"Even banded columns")                      \
  X(DialogBorderTop, u"Top border")                                       \
  X(DialogBorderBottom, u"Bottom border")                                 \
  X(DialogBorderLeft, u"Left border")                                     \
  X(DialogBorderRight, u"Right border")                                   \
  X(DialogBorderInsideHorizontal, u"Inside horizontal border")            \
  X(DialogBorderInsideVertical, u"Inside vertical border")                \
  X(DialogBorderLineStyle, u"Style:")                                     \
  X(DialogBorderNone, u"None")                                            \
  X(DialogBorderSingle, u"Single")                                        \
  X(DialogBorderThick, u"Thick")                                          \
  X(DialogBorderDouble, u"Double")                                        \
  X(DialogBorderDotted, u"Dotted")                                        \
  X(DialogBorderDashed, u"Dashed")                                        \
  X(DialogBorderOther, u"(as set)")                                       \
  X(DialogColor, u"Color:")                                               \
  X(DialogFontColor, u"Font color:")                                      \
  X(DialogFontColorHint, u"#RRGGBB, empty for automatic")                 \
  X(DialogTableBordersGroup, u"Table borders")                            \
  X(DialogCellBordersGroup, u"Borders of the selected cells")             \
  X(DialogShading, u"Shading:")                                           \
  X(DialogColorHint, u"#RRGGBB, empty for none")                          \
  X(DialogColorInvalid, u"Type a colour as #RRGGBB.")                     \
  X(DialogInsertField, u"Insert")                                         \
  X(DialogNoMergeFields, u"(no data source)")                             \
  X(DialogValueOutOfRange, u"The value must be between %s and %s.")

enum class DialogStringId : uint16_t { QW_DIALOG_STRINGS(QW_STRING_TABLE_ID) };

inline constexpr size_t kDialogStringIdCount = 0 QW_DIALOG_STRINGS(QW_STRING_TABLE_COUNT);

// As Str, StrDefault and StrName of the engine's texts.
std::u16string Str(DialogStringId id);
std::u16string_view StrDefault(DialogStringId id);
std::u16string_view StrName(DialogStringId id);

}  // namespace qw
