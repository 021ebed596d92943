// The captions and descriptions of the commands: for each command its "MenuCaption" and its
// "Description" row, under the name "sqwRichEditCommand" + the command's name + the row's kind, and
// a few further texts of the command user interface (gallery captions, caption prefixes, dialog
// titles). Commands made only inside other commands carry their own name as text; an empty
// description is one the command has none of. The commands' own string table
// (commands/core/command_captions.h): a row added here recompiles the commands only.
#pragma once

// X(Name, u"English text")
#define QW_COMMAND_CAPTION_STRINGS(X)                                                              \
  X(RichEditCommandAddParagraphsToTableOfContentsMenuCaption, u"Add Text")                         \
  X(RichEditCommandAddParagraphsToTableOfContentsDescription,                                      \
    u"Add the current paragraph as an entry in the Table of Contents.")                            \
  X(RichEditCommandAddWordToDictionaryMenuCaption, u"Add to Dictionary")                           \
  X(RichEditCommandAddWordToDictionaryDescription, u"Add to Dictionary")                           \
  X(RichEditCommandAutoCorrectPlaceholderMenuCaption, u"AutoCorrect")                              \
  X(RichEditCommandAutoCorrectPlaceholderDescription, u"AutoCorrect")                              \
  X(RichEditCommandBackSpaceKeyMenuCaption, u"Backspace")                                          \
  X(RichEditCommandBackSpaceKeyDescription,                                                        \
    u"Delete the selection or the character before the caret.")                                    \
  X(RichEditCommandBookmarkMenuCaption, u"Bookmark...")                                            \
  X(RichEditCommandBookmarkDescription,                                                            \
    u"Create a bookmark to assign a name to a specific point in the document.")                    \
  X(RichEditCommandCapitalizeEachWordTextCaseMenuCaption, u"Capitalize Each Word")                 \
  X(RichEditCommandCapitalizeEachWordTextCaseDescription,                                          \
    u"Capitalize each word of the selected text.")                                                 \
  X(RichEditCommandChangeColumnSizeMenuCaption, u"ChangeColumnSize")                               \
  X(RichEditCommandChangeColumnSizeDescription, u"ChangeColumnSizeDescription")                    \
  X(RichEditCommandChangeFloatingObjectAlignmentMenuCaption, u"Position")                          \
  X(RichEditCommandChangeFloatingObjectAlignmentDescription,                                       \
    u"Position the selected object on the page. Text is automatically set to wrap around the "     \
    u"object.")                                                                                    \
  X(RichEditCommandChangeFloatingObjectFillColorMenuCaption, u"Shape Fill")                        \
  X(RichEditCommandChangeFloatingObjectFillColorDescription,                                       \
    u"Fill the selected shape with a solid color.")                                                \
  X(RichEditCommandChangeFloatingObjectOutlineColorMenuCaption, u"Shape Outline")                  \
  X(RichEditCommandChangeFloatingObjectOutlineColorDescription,                                    \
    u"Specify color for the outline of the selected shape.")                                       \
  X(RichEditCommandChangeFloatingObjectOutlineWidthMenuCaption, u"Shape Outline Weight")           \
  X(RichEditCommandChangeFloatingObjectOutlineWidthDescription,                                    \
    u"Specify width for the outline of the selected shape.")                                       \
  X(RichEditCommandChangeFloatingObjectTextWrapTypeMenuCaption, u"Wrap Text")                      \
  X(RichEditCommandChangeFloatingObjectTextWrapTypeDescription,                                    \
    u"Change the way text wraps around the selected object. To configure the object so that it "   \
    u"moves along with text the text around it, select \"In Line With Text\".")                    \
  X(RichEditCommandChangeFontColorMenuCaption, u"Font Color")                                      \
  X(RichEditCommandChangeFontColorDescription, u"Change the font color.")                          \
  X(RichEditCommandChangeFontNameMenuCaption, u"Font")                                             \
  X(RichEditCommandChangeFontNameDescription, u"Change the font face.")                            \
  X(RichEditCommandChangeFontSizeMenuCaption, u"Font Size")                                        \
  X(RichEditCommandChangeFontSizeDescription, u"Change the font size.")                            \
  X(RichEditCommandChangeIndentMenuCaption, u"ChangeIndent")                                       \
  X(RichEditCommandChangeIndentDescription, u"ChangeIndentDescription")                            \
  X(RichEditCommandChangeMistakenWordMenuCaption, u"Change")                                       \
  X(RichEditCommandChangeMistakenWordDescription,                                                  \
    u"Replace the misspelled word with the suggestion.")                                           \
  X(RichEditCommandChangePageColorMenuCaption, u"Page Color")                                      \
  X(RichEditCommandChangePageColorDescription, u"Choose a color for the background of the pages.") \
  X(RichEditCommandChangeParagraphFirstLineIndentMenuCaption,                                      \
    u"IncrementParagraphFirstLineIndent")                                                          \
  X(RichEditCommandChangeParagraphFirstLineIndentDescription,                                      \
    u"IncrementParagraphFirstLineIndentDescription")                                               \
  X(RichEditCommandChangeParagraphLeftIndentMenuCaption, u"ChangeParagraphLeftIndent")             \
  X(RichEditCommandChangeParagraphLeftIndentDescription, u"ChangeParagraphLeftIndentDescription")  \
  X(RichEditCommandChangeParagraphRightIndentMenuCaption, u"ChangeParagraphRightIndent")           \
  X(RichEditCommandChangeParagraphRightIndentDescription,                                          \
    u"ChangeParagraphRightIndentDescription")                                                      \
  X(RichEditCommandChangeParagraphStyleMenuCaption, u"Paragraph Style")                            \
  X(RichEditCommandChangeParagraphStyleDescription,                                                \
    u"Change the style of the selected paragraphs.")                                               \
  X(RichEditCommandChangeSectionLineNumberingMenuCaption, u"Line Numbers")                         \
  X(RichEditCommandChangeSectionLineNumberingDescription,                                          \
    u"Add line numbers in the margin alongside of each line of the document.")                     \
  X(RichEditCommandChangeSectionPagePaperKindMenuCaption, u"Size")                                 \
  X(RichEditCommandChangeSectionPagePaperKindDescription,                                          \
    u"Choose a paper size for the current section.")                                               \
  X(RichEditCommandChangeTableCellsContentAlignmentMenuCaption, u"Cell Alignment")                 \
  X(RichEditCommandChangeTableCellsContentAlignmentDescription,                                    \
    u"Change how the text is aligned in the selected cells.")                                      \
  X(RichEditCommandChangeTextCaseMenuCaption, u"Change Case")                                      \
  X(RichEditCommandChangeTextCaseDescription,                                                      \
    u"Change all the selected text to UPPERCASE, lowercase, or other common capitalizations.")     \
  X(RichEditCommandClearUndoMenuCaption, u"ClearUndo")                                             \
  X(RichEditCommandClearUndoDescription, u"Clear Undo Buffer")                                     \
  X(RichEditCommandClosePageHeaderFooterMenuCaption, u"Close Header and Footer")                   \
  X(RichEditCommandClosePageHeaderFooterDescription,                                               \
    u"Close the Header and Footer Tools.\r\n\r\nYou can also double click the document area to "   \
    u"return to editing it.")                                                                      \
  X(RichEditCommandCopySelectionMenuCaption, u"&Copy")                                             \
  X(RichEditCommandCopySelectionDescription, u"Copy the selection and put it on the Clipboard.")   \
  X(RichEditCommandCreateBookmarkMenuCaption, u"Create Bookmark")                                  \
  X(RichEditCommandCreateBookmarkDescription, u"Create Bookmark")                                  \
  X(RichEditCommandCreateFieldMenuCaption, u"Create Field")                                        \
  X(RichEditCommandCreateFieldDescription, u"Create Field")                                        \
  X(RichEditCommandCreateHyperlinkMenuCaption, u"CreateHyperlink")                                 \
  X(RichEditCommandCreateHyperlinkDescription, u"CreateHyperlinkDescription")                      \
  X(RichEditCommandCutSelectionMenuCaption, u"Cu&t")                                               \
  X(RichEditCommandCutSelectionDescription,                                                        \
    u"Cut the selection from the document and put it on the Clipboard.")                           \
  X(RichEditCommandDecreaseFontSizeMenuCaption, u"Shrink Font")                                    \
  X(RichEditCommandDecreaseFontSizeDescription, u"Decrease the font size.")                        \
  X(RichEditCommandDecrementFontSizeMenuCaption, u"DecrementFontSize")                             \
  X(RichEditCommandDecrementFontSizeDescription, u"DecrementFontSize")                             \
  X(RichEditCommandDecrementIndentMenuCaption, u"Decrease Indent")                                 \
  X(RichEditCommandDecrementIndentDescription, u"Decrease the indent level of the paragraph.")     \
  X(RichEditCommandDecrementNumerationFromParagraphMenuCaption,                                    \
    u"DecrementNumerationFromParagraph")                                                           \
  X(RichEditCommandDecrementNumerationFromParagraphDescription,                                    \
    u"DecrementNumerationFromParagraph")                                                           \
  X(RichEditCommandDecrementParagraphLeftIndentMenuCaption, u"DecrementParagraphLeftIndent")       \
  X(RichEditCommandDecrementParagraphLeftIndentDescription,                                        \
    u"DecrementParagraphLeftIndentDescription")                                                    \
  X(RichEditCommandDecrementParagraphOutlineLevelMenuCaption, u"Decrement outline level")          \
  X(RichEditCommandDecrementParagraphOutlineLevelDescription, u"Decrement outline level")          \
  X(RichEditCommandDeleteMenuCaption, u"Delete")                                                   \
  X(RichEditCommandDeleteDescription, u"Delete the selection or the character after the caret.")   \
  X(RichEditCommandDeleteBackMenuCaption, u"Delete Back")                                          \
  X(RichEditCommandDeleteBackDescription,                                                          \
    u"Delete the selection or the character before the caret.")                                    \
  X(RichEditCommandDeleteBackCoreMenuCaption, u"DeleteBackCore")                                   \
  X(RichEditCommandDeleteBackCoreDescription, u"DeleteBackCore")                                   \
  X(RichEditCommandDeleteBookmarkMenuCaption, u"Delete Bookmark")                                  \
  X(RichEditCommandDeleteBookmarkDescription, u"Delete Bookmark")                                  \
  X(RichEditCommandDeleteNumerationFromParagraphMenuCaption, u"DeleteNumerationFromParagraph")     \
  X(RichEditCommandDeleteNumerationFromParagraphDescription, u"DeleteNumerationFromParagraph")     \
  X(RichEditCommandDeleteRepeatedWordMenuCaption, u"Delete Repeated Word")                         \
  X(RichEditCommandDeleteRepeatedWordDescription, u"Delete Repeated Word")                         \
  X(RichEditCommandDeleteTableMenuCaption, u"Delete Table")                                        \
  X(RichEditCommandDeleteTableDescription, u"Delete Entire Table.")                                \
  X(RichEditCommandDeleteTableCellsMenuCaption, u"Delete Cells...")                                \
  X(RichEditCommandDeleteTableCellsDescription, u"Delete rows, columns, or cells.")                \
  X(RichEditCommandDeleteTableColumnsMenuCaption, u"Delete Columns")                               \
  X(RichEditCommandDeleteTableColumnsDescription, u"Delete Columns")                               \
  X(RichEditCommandDeleteTableRowsMenuCaption, u"Delete Rows")                                     \
  X(RichEditCommandDeleteTableRowsDescription, u"Delete Rows")                                     \
  X(RichEditCommandDeleteWordMenuCaption, u"Delete Word")                                          \
  X(RichEditCommandDeleteWordDescription,                                                          \
    u"Delete the text from the caret to the end of the word.")                                     \
  X(RichEditCommandDeleteWordBackMenuCaption, u"Delete Word Back")                                 \
  X(RichEditCommandDeleteWordBackDescription,                                                      \
    u"Delete the text from the start of the word to the caret.")                                   \
  X(RichEditCommandDeleteWordBackCoreMenuCaption, u"DeleteWordBackCore")                           \
  X(RichEditCommandDeleteWordBackCoreDescription, u"DeleteWordBackCore")                           \
  X(RichEditCommandDeleteWordCoreMenuCaption, u"DeleteWordCore")                                   \
  X(RichEditCommandDeleteWordCoreDescription, u"DeleteWordCore")                                   \
  X(RichEditCommandDeselectAllMenuCaption, u"Deselect All")                                        \
  X(RichEditCommandDeselectAllDescription, u"Reset document selection.")                           \
  X(RichEditCommandEditHyperlinkMenuCaption, u"Edit hyperlink...")                                 \
  X(RichEditCommandEditHyperlinkDescription, u"Edit hyperlink...")                                 \
  X(RichEditCommandEditPageFooterMenuCaption, u"Footer")                                           \
  X(RichEditCommandEditPageFooterDescription,                                                      \
    u"Edit the footer of the document.\r\n\r\nThe content in the footer will appear at the "       \
    u"bottom of each printed page.")                                                               \
  X(RichEditCommandEditPageHeaderMenuCaption, u"Header")                                           \
  X(RichEditCommandEditPageHeaderDescription,                                                      \
    u"Edit the header of the document.\r\n\r\nThe content in the header will appear at the top "   \
    u"of each printed page.")                                                                      \
  X(RichEditCommandEncryptDocumentMenuCaption, u"Encrypt with Password")                           \
  X(RichEditCommandEncryptDocumentDescription, u"Password-protect this document.")                 \
  X(RichEditCommandEnsureCaretVisibleHorizontallyMenuCaption, u"EnsureCaretVisibleHorizontally")   \
  X(RichEditCommandEnsureCaretVisibleHorizontallyDescription, u"EnsureCaretVisibleHorizontally")   \
  X(RichEditCommandEnsureCaretVisibleVerticallyMenuCaption, u"EnsureCaretVisibleVertically")       \
  X(RichEditCommandEnsureCaretVisibleVerticallyDescription, u"EnsureCaretVisibleVertically")       \
  X(RichEditCommandEnterKeyMenuCaption, u"EnterKey")                                               \
  X(RichEditCommandEnterKeyDescription, u"EnterKeyDescription")                                    \
  X(RichEditCommandFindMenuCaption, u"Find")                                                       \
  X(RichEditCommandFindDescription, u"Find text in the document.")                                 \
  X(RichEditCommandFindAndSelectBackwardMenuCaption, u"Find Previous")                             \
  X(RichEditCommandFindAndSelectBackwardDescription, u"Find and select the previous occurrence.")  \
  X(RichEditCommandFindAndSelectForwardMenuCaption, u"Find Next")                                  \
  X(RichEditCommandFindAndSelectForwardDescription, u"Find and select the next occurrence.")       \
  X(RichEditCommandFindNextMenuCaption, u"Find Next")                                              \
  X(RichEditCommandFindNextDescription, u"Find the next occurrence of the search text.")           \
  X(RichEditCommandFindPrevMenuCaption, u"Find Previous")                                          \
  X(RichEditCommandFindPrevDescription, u"Find the previous occurrence of the search text.")       \
  X(RichEditCommandFloatingObjectBringForwardMenuCaption, u"Bring Forward")                        \
  X(RichEditCommandFloatingObjectBringForwardDescription,                                          \
    u"Bring the selected object forward so that it is hidden by fewer object that are in front "   \
    u"of it.")                                                                                     \
  X(RichEditCommandFloatingObjectBringForwardPlaceholderMenuCaption, u"Bring to Front")            \
  X(RichEditCommandFloatingObjectBringForwardPlaceholderDescription,                               \
    u"Bring the selected object forward or in front of all other objects.")                        \
  X(RichEditCommandFloatingObjectBringInFrontOfTextMenuCaption, u"Bring in Front of Text")         \
  X(RichEditCommandFloatingObjectBringInFrontOfTextDescription, u"")                               \
  X(RichEditCommandFloatingObjectBringToFrontMenuCaption, u"Bring to Front")                       \
  X(RichEditCommandFloatingObjectBringToFrontDescription,                                          \
    u"Bring the selected object in front of all other objects so that no part of it is hidden "    \
    u"behind another object.")                                                                     \
  X(RichEditCommandFloatingObjectSendBackwardMenuCaption, u"Send Backward")                        \
  X(RichEditCommandFloatingObjectSendBackwardDescription,                                          \
    u"Send the selected object backward so that it is hidden by the object that are in front of "  \
    u"it.")                                                                                        \
  X(RichEditCommandFloatingObjectSendBackwardPlaceholderMenuCaption, u"Send to Back")              \
  X(RichEditCommandFloatingObjectSendBackwardPlaceholderDescription,                               \
    u"Send the selected object backward or behind all other objects.")                             \
  X(RichEditCommandFloatingObjectSendBehindTextMenuCaption, u"Send Behind Text")                   \
  X(RichEditCommandFloatingObjectSendBehindTextDescription, u"")                                   \
  X(RichEditCommandFloatingObjectSendToBackMenuCaption, u"Send to Back")                           \
  X(RichEditCommandFloatingObjectSendToBackDescription,                                            \
    u"Send the selected object behind all other objects.")                                         \
  X(RichEditCommandFontSubscriptMenuCaption, u"Subscript")                                         \
  X(RichEditCommandFontSubscriptDescription, u"Create small letters below the text baseline.")     \
  X(RichEditCommandFontSuperscriptMenuCaption, u"Superscript")                                     \
  X(RichEditCommandFontSuperscriptDescription, u"Create small letters above the line of text.")    \
  X(RichEditCommandGoToNextHeaderFooterMenuCaption, u"Show Next")                                  \
  X(RichEditCommandGoToNextHeaderFooterDescription,                                                \
    u"Navigate to the next section's header or footer.")                                           \
  X(RichEditCommandGoToPageFooterMenuCaption, u"Go to Footer")                                     \
  X(RichEditCommandGoToPageFooterDescription,                                                      \
    u"Activate the footer on this page so that you can edit it.")                                  \
  X(RichEditCommandGoToPageHeaderMenuCaption, u"Go to Header")                                     \
  X(RichEditCommandGoToPageHeaderDescription,                                                      \
    u"Activate the header on this page so that you can edit it.")                                  \
  X(RichEditCommandGoToPreviousHeaderFooterMenuCaption, u"Show Previous")                          \
  X(RichEditCommandGoToPreviousHeaderFooterDescription,                                            \
    u"Navigate to the previous section's header or footer.")                                       \
  X(RichEditCommandHighlightTextMenuCaption, u"Text Highlight Color")                              \
  X(RichEditCommandHighlightTextDescription,                                                       \
    u"Make text look like it was marked with a highlighter pen.")                                  \
  X(RichEditCommandHyperlinkMenuCaption, u"Hyperlink")                                             \
  X(RichEditCommandHyperlinkDescription,                                                           \
    u"Create a link to a web page, a picture, an e-mail address or a program.")                    \
  X(RichEditCommandIgnoreAllMistakenWordsMenuCaption, u"Ignore All")                               \
  X(RichEditCommandIgnoreAllMistakenWordsDescription, u"Ignore All")                               \
  X(RichEditCommandIgnoreMistakenWordMenuCaption, u"Ignore")                                       \
  X(RichEditCommandIgnoreMistakenWordDescription, u"Ignore")                                       \
  X(RichEditCommandIncreaseFontSizeMenuCaption, u"Grow Font")                                      \
  X(RichEditCommandIncreaseFontSizeDescription, u"Increase the font size.")                        \
  X(RichEditCommandIncrementFontSizeMenuCaption, u"IncrementFontSize")                             \
  X(RichEditCommandIncrementFontSizeDescription, u"IncrementFontSize")                             \
  X(RichEditCommandIncrementIndentMenuCaption, u"Increase Indent")                                 \
  X(RichEditCommandIncrementIndentDescription, u"Increase the indent level of the paragraph.")     \
  X(RichEditCommandIncrementNumerationFromParagraphMenuCaption,                                    \
    u"IncrementNumerationFromParagraph")                                                           \
  X(RichEditCommandIncrementNumerationFromParagraphDescription,                                    \
    u"IncrementNumerationFromParagraph")                                                           \
  X(RichEditCommandIncrementParagraphLeftIndentMenuCaption, u"IncrementParagraphLeftIndent")       \
  X(RichEditCommandIncrementParagraphLeftIndentDescription,                                        \
    u"IncrementParagraphLeftIndentDescription")                                                    \
  X(RichEditCommandIncrementParagraphOutlineLevelMenuCaption, u"Increment outline level")          \
  X(RichEditCommandIncrementParagraphOutlineLevelDescription, u"Increment outline level")          \
  X(RichEditCommandInsertBreakMenuCaption, u"Breaks")                                              \
  X(RichEditCommandInsertBreakDescription,                                                         \
    u"Add page, section, or column breaks to the document.")                                       \
  X(RichEditCommandInsertBulletListMenuCaption, u"Bullets")                                        \
  X(RichEditCommandInsertBulletListDescription, u"Start a bulleted list.")                         \
  X(RichEditCommandInsertCaptionPlaceholderMenuCaption, u"Insert Caption")                         \
  X(RichEditCommandInsertCaptionPlaceholderDescription,                                            \
    u"Add a caption to a picture or other image.\r\nA caption is a line of text that appears "     \
    u"below an object to describe it.")                                                            \
  X(RichEditCommandInsertColumnBreakMenuCaption, u"Column")                                        \
  X(RichEditCommandInsertColumnBreakDescription,                                                   \
    u"Indicate that the text following the column break will begin in the next column.")           \
  X(RichEditCommandInsertCopyrightSymbolMenuCaption, u"Copyright Symbol")                          \
  X(RichEditCommandInsertCopyrightSymbolDescription, u"Insert the copyright symbol.")              \
  X(RichEditCommandInsertEllipsisMenuCaption, u"Ellipsis")                                         \
  X(RichEditCommandInsertEllipsisDescription, u"Insert an ellipsis.")                              \
  X(RichEditCommandInsertEmDashMenuCaption, u"Em Dash")                                            \
  X(RichEditCommandInsertEmDashDescription, u"Insert an em dash.")                                 \
  X(RichEditCommandInsertEnDashMenuCaption, u"En Dash")                                            \
  X(RichEditCommandInsertEnDashDescription, u"Insert an en dash.")                                 \
  X(RichEditCommandInsertEquationCaptionMenuCaption, u"Equations Caption")                         \
  X(RichEditCommandInsertEquationCaptionDescription, u"Add an equation caption.")                  \
  X(RichEditCommandInsertFieldMenuCaption, u"Field")                                               \
  X(RichEditCommandInsertFieldDescription, u"Insert a field.")                                     \
  X(RichEditCommandInsertFigureCaptionMenuCaption, u"Figures Caption")                             \
  X(RichEditCommandInsertFigureCaptionDescription, u"Add a figure caption.")                       \
  X(RichEditCommandInsertFloatingObjectPictureMenuCaption, u"Picture")                             \
  X(RichEditCommandInsertFloatingObjectPictureDescription, u"Insert a picture from a file.")       \
  X(RichEditCommandInsertHyperlinkMenuCaption, u"InsertHyperlink")                                 \
  X(RichEditCommandInsertHyperlinkDescription, u"InsertHyperlinkDescription")                      \
  X(RichEditCommandInsertLineBreakMenuCaption, u"Line Break")                                      \
  X(RichEditCommandInsertLineBreakDescription, u"Insert a line break.")                            \
  X(RichEditCommandInsertMergeFieldMenuCaption, u"Insert Merge Field")                             \
  X(RichEditCommandInsertMergeFieldDescription, u"Insert Merge Field.")                            \
  X(RichEditCommandInsertMultilevelListMenuCaption, u"Multilevel list")                            \
  X(RichEditCommandInsertMultilevelListDescription, u"Start a multilevel list.")                   \
  X(RichEditCommandInsertNonBreakingSpaceMenuCaption, u"Nonbreaking Space")                        \
  X(RichEditCommandInsertNonBreakingSpaceDescription, u"Insert a nonbreaking space.")              \
  X(RichEditCommandInsertPageBreakMenuCaption, u"Page")                                            \
  X(RichEditCommandInsertPageBreakDescription, u"Start the next page at the current position.")    \
  X(RichEditCommandInsertPageCountFieldMenuCaption, u"Page Count")                                 \
  X(RichEditCommandInsertPageCountFieldDescription, u"Insert total page count into the document.") \
  X(RichEditCommandInsertPageNumberFieldMenuCaption, u"Page Number")                               \
  X(RichEditCommandInsertPageNumberFieldDescription, u"Insert page numbers into the document.")    \
  X(RichEditCommandInsertParagraphMenuCaption, u"Paragraph")                                       \
  X(RichEditCommandInsertParagraphDescription, u"Insert a paragraph mark.")                        \
  X(RichEditCommandInsertPictureMenuCaption, u"Inline Picture")                                    \
  X(RichEditCommandInsertPictureDescription, u"Insert a picture from a file.")                     \
  X(RichEditCommandInsertRegisteredTrademarkSymbolMenuCaption, u"Registered Trademark Symbol")     \
  X(RichEditCommandInsertRegisteredTrademarkSymbolDescription,                                     \
    u"Insert the registered trademark symbol.")                                                    \
  X(RichEditCommandInsertSectionBreakContinuousMenuCaption, u"Continuous")                         \
  X(RichEditCommandInsertSectionBreakContinuousDescription,                                        \
    u"Insert a section break and start the new section on the same page.")                         \
  X(RichEditCommandInsertSectionBreakEvenPageMenuCaption, u"Even Page")                            \
  X(RichEditCommandInsertSectionBreakEvenPageDescription,                                          \
    u"Insert a section break and start the new section on the next even-numbered page.")           \
  X(RichEditCommandInsertSectionBreakNextPageMenuCaption, u"Next Page")                            \
  X(RichEditCommandInsertSectionBreakNextPageDescription,                                          \
    u"Insert a section break and start the new section on the next page.")                         \
  X(RichEditCommandInsertSectionBreakOddPageMenuCaption, u"Odd Page")                              \
  X(RichEditCommandInsertSectionBreakOddPageDescription,                                           \
    u"Insert a section break and start the new section on the next odd-numbered page.")            \
  X(RichEditCommandInsertSimpleListMenuCaption, u"Numbering")                                      \
  X(RichEditCommandInsertSimpleListDescription, u"Start a numbered list.")                         \
  X(RichEditCommandInsertSymbolMenuCaption, u"Symbol")                                             \
  X(RichEditCommandInsertSymbolDescription, u"Insert a symbol that is not on your keyboard.")      \
  X(RichEditCommandInsertTabMenuCaption, u"Tab")                                                   \
  X(RichEditCommandInsertTabDescription, u"Insert a tab character.")                               \
  X(RichEditCommandInsertTabToParagraphMenuCaption, u"InsertTabToParagraph")                       \
  X(RichEditCommandInsertTabToParagraphDescription, u"InsertTabToParagraphDescription")            \
  X(RichEditCommandInsertTableMenuCaption, u"Table")                                               \
  X(RichEditCommandInsertTableDescription, u"Insert a table into the document.")                   \
  X(RichEditCommandInsertTableCaptionMenuCaption, u"Tables Caption")                               \
  X(RichEditCommandInsertTableCaptionDescription, u"Add a table caption.")                         \
  X(RichEditCommandInsertTableCellsMenuCaption, u"Insert Cells")                                   \
  X(RichEditCommandInsertTableCellsDescription, u"Insert Cells")                                   \
  X(RichEditCommandInsertTableColumnToTheLeftMenuCaption, u"Insert Left")                          \
  X(RichEditCommandInsertTableColumnToTheLeftDescription,                                          \
    u"Add a new column directly to the left of the selected column.")                              \
  X(RichEditCommandInsertTableColumnToTheRightMenuCaption, u"Insert Right")                        \
  X(RichEditCommandInsertTableColumnToTheRightDescription,                                         \
    u"Add a new column directly to the right of the selected column.")                             \
  X(RichEditCommandInsertTableOfContentsMenuCaption, u"Table of Contents")                         \
  X(RichEditCommandInsertTableOfContentsDescription,                                               \
    u"Add the Table of Contents to the document.\r\nOnce you have added a Table of Contents, "     \
    u"click the Add Text button to add entries to the table.")                                     \
  X(RichEditCommandInsertTableOfEquationsMenuCaption, u"Table of Equations")                       \
  X(RichEditCommandInsertTableOfEquationsDescription,                                              \
    u"Insert a Table of Equations into the document.\r\nA Table of Equations includes a list of "  \
    u"all the equations in the document.")                                                         \
  X(RichEditCommandInsertTableOfFiguresMenuCaption, u"Table of Figures")                           \
  X(RichEditCommandInsertTableOfFiguresDescription,                                                \
    u"Insert a Table of Figures into the document.\r\nA Table of Figures includes a list of all "  \
    u"the figures in the document.")                                                               \
  X(RichEditCommandInsertTableOfFiguresPlaceholderMenuCaption, u"Insert Table of Figures")         \
  X(RichEditCommandInsertTableOfFiguresPlaceholderDescription,                                     \
    u"Insert a Table of Figures into the document.\r\nA Table of Figures includes a list of all "  \
    u"of the figures, tables or equations in the document.")                                       \
  X(RichEditCommandInsertTableOfTablesMenuCaption, u"Table of Tables")                             \
  X(RichEditCommandInsertTableOfTablesDescription,                                                 \
    u"Insert a Table of Tables into the document.\r\nA Table of Tables includes a list of all "    \
    u"the tables in the document.")                                                                \
  X(RichEditCommandInsertTableRowAboveMenuCaption, u"Insert Above")                                \
  X(RichEditCommandInsertTableRowAboveDescription,                                                 \
    u"Add a new row directly above the selected row.")                                             \
  X(RichEditCommandInsertTableRowBelowMenuCaption, u"Insert Below")                                \
  X(RichEditCommandInsertTableRowBelowDescription,                                                 \
    u"Add a new row directly below the selected row.")                                             \
  X(RichEditCommandInsertTextMenuCaption, u"Insert Text")                                          \
  X(RichEditCommandInsertTextDescription, u"Insert text at the caret.")                            \
  X(RichEditCommandInsertTextBoxMenuCaption, u"Text Box")                                          \
  X(RichEditCommandInsertTextBoxDescription, u"Insert a text box into the document.")              \
  X(RichEditCommandInsertTrademarkSymbolMenuCaption, u"Trademark Symbol")                          \
  X(RichEditCommandInsertTrademarkSymbolDescription, u"Insert the trademark symbol.")              \
  X(RichEditCommandLoadDocumentMenuCaption, u"Open")                                               \
  X(RichEditCommandLoadDocumentDescription, u"Open a document.")                                   \
  X(RichEditCommandMakeTextLowerCaseMenuCaption, u"lowercase")                                     \
  X(RichEditCommandMakeTextLowerCaseDescription, u"Change all the selected text to lowercase.")    \
  X(RichEditCommandMakeTextUpperCaseMenuCaption, u"UPPERCASE")                                     \
  X(RichEditCommandMakeTextUpperCaseDescription, u"Change all the selected text to UPPERCASE.")    \
  X(RichEditCommandMergeTableCellsMenuCaption, u"Merge Cells")                                     \
  X(RichEditCommandMergeTableCellsDescription, u"Merge the selected cells into one cell.")         \
  X(RichEditCommandMoveBackwardMenuCaption, u"MoveBackward")                                       \
  X(RichEditCommandMoveBackwardDescription, u"MoveBackward")                                       \
  X(RichEditCommandMoveForwardMenuCaption, u"MoveForward")                                         \
  X(RichEditCommandMoveForwardDescription, u"MoveForward")                                         \
  X(RichEditCommandMoveLineDownMenuCaption, u"MoveLineDown")                                       \
  X(RichEditCommandMoveLineDownDescription, u"MoveLineDown")                                       \
  X(RichEditCommandMoveLineUpMenuCaption, u"MoveLineUp")                                           \
  X(RichEditCommandMoveLineUpDescription, u"MoveLineUp")                                           \
  X(RichEditCommandMoveNextPageMenuCaption, u"MoveNextPage")                                       \
  X(RichEditCommandMoveNextPageDescription, u"MoveNextPage")                                       \
  X(RichEditCommandMoveNextParagraphMenuCaption, u"MoveNextParagraph")                             \
  X(RichEditCommandMoveNextParagraphDescription, u"MoveNextParagraph")                             \
  X(RichEditCommandMoveNextWordMenuCaption, u"MoveNextWord")                                       \
  X(RichEditCommandMoveNextWordDescription, u"MoveNextWord")                                       \
  X(RichEditCommandMovePreviousPageMenuCaption, u"MovePreviousPage")                               \
  X(RichEditCommandMovePreviousPageDescription, u"MovePreviousPage")                               \
  X(RichEditCommandMovePreviousParagraphMenuCaption, u"MovePreviousParagraph")                     \
  X(RichEditCommandMovePreviousParagraphDescription, u"MovePreviousParagraph")                     \
  X(RichEditCommandMovePreviousWordMenuCaption, u"MovePreviousWord")                               \
  X(RichEditCommandMovePreviousWordDescription, u"MovePreviousWord")                               \
  X(RichEditCommandMoveScreenDownMenuCaption, u"MoveScreenDown")                                   \
  X(RichEditCommandMoveScreenDownDescription, u"MoveScreenDown")                                   \
  X(RichEditCommandMoveScreenUpMenuCaption, u"MoveScreenUp")                                       \
  X(RichEditCommandMoveScreenUpDescription, u"MoveScreenUp")                                       \
  X(RichEditCommandMoveToBeginOfDocumentMenuCaption, u"MoveToBeginBeginOfDocument")                \
  X(RichEditCommandMoveToBeginOfDocumentDescription, u"MoveToBeginBeginOfDocument")                \
  X(RichEditCommandMoveToEndOfDocumentMenuCaption, u"MoveToEndOfDocument")                         \
  X(RichEditCommandMoveToEndOfDocumentDescription, u"MoveToEndOfDocument")                         \
  X(RichEditCommandMoveToEndOfLineMenuCaption, u"MoveToEndOfLine")                                 \
  X(RichEditCommandMoveToEndOfLineDescription, u"MoveToEndOfLine")                                 \
  X(RichEditCommandMoveToStartOfLineMenuCaption, u"MoveToBeginOfLine")                             \
  X(RichEditCommandMoveToStartOfLineDescription, u"MoveToBeginOfLine")                             \
  X(RichEditCommandNewEmptyDocumentMenuCaption, u"New")                                            \
  X(RichEditCommandNewEmptyDocumentDescription, u"Create a new document.")                         \
  X(RichEditCommandOpenHyperlinkMenuCaption, u"Open hyperlink")                                    \
  X(RichEditCommandOpenHyperlinkDescription, u"Open hyperlink")                                    \
  X(RichEditCommandOpenHyperlinkAtCaretPositionMenuCaption, u"OpenHyperlinkAtCaretPosition")       \
  X(RichEditCommandOpenHyperlinkAtCaretPositionDescription, u"OpenHyperlinkAtCaretPosition")       \
  X(RichEditCommandOvertypeTextMenuCaption, u"Overtype Text")                                      \
  X(RichEditCommandOvertypeTextDescription,                                                        \
    u"Replace the text after the caret with the typed text.")                                      \
  X(RichEditCommandParagraphAlignmentCenterMenuCaption, u"&Center")                                \
  X(RichEditCommandParagraphAlignmentCenterDescription, u"Center text.")                           \
  X(RichEditCommandParagraphAlignmentJustifyMenuCaption, u"&Justify")                              \
  X(RichEditCommandParagraphAlignmentJustifyDescription,                                           \
    u"Align text to both the left and right margins, adding extra space between words as "         \
    u"necessary.")                                                                                 \
  X(RichEditCommandParagraphAlignmentLeftMenuCaption, u"Align Text &Left")                         \
  X(RichEditCommandParagraphAlignmentLeftDescription, u"Align text to the left.")                  \
  X(RichEditCommandParagraphAlignmentRightMenuCaption, u"Align Text &Right")                       \
  X(RichEditCommandParagraphAlignmentRightDescription, u"Align text to the right.")                \
  X(RichEditCommandPasteMenuCaption, u"&Paste")                                                    \
  X(RichEditCommandPasteDescription, u"Paste the contents of the Clipboard.")                      \
  X(RichEditCommandPasteFilesMenuCaption, u"Files")                                                \
  X(RichEditCommandPasteFilesDescription,                                                          \
    u"Inserts the contents of the Clipboard as an embedded file.")                                 \
  X(RichEditCommandPasteHtmlTextMenuCaption, u"HTML Format")                                       \
  X(RichEditCommandPasteHtmlTextDescription,                                                       \
    u"Inserts the contents of the Clipboard as HTML format.")                                      \
  X(RichEditCommandPasteImageMenuCaption, u"Picture")                                              \
  X(RichEditCommandPasteImageDescription, u"Inserts the contents of the Clipboard as picture.")    \
  X(RichEditCommandPasteMetafileImageMenuCaption, u"Metafile")                                     \
  X(RichEditCommandPasteMetafileImageDescription,                                                  \
    u"Inserts the contents of the Clipboard as metafile.")                                         \
  X(RichEditCommandPastePlainTextMenuCaption, u"Unformatted text")                                 \
  X(RichEditCommandPastePlainTextDescription,                                                      \
    u"Inserts the contents of the Clipboard as text without any formatting.")                      \
  X(RichEditCommandPasteRtfTextMenuCaption, u"Formatted text (RTF)")                               \
  X(RichEditCommandPasteRtfTextDescription,                                                        \
    u"Inserts the contents of the Clipboard as text with font and table formatting.")              \
  X(RichEditCommandPlaceCaretToPhysicalPointMenuCaption, u"PlaceCaretToPhysicalPoint")             \
  X(RichEditCommandPlaceCaretToPhysicalPointDescription, u"PlaceCaretToPhysicalPoint")             \
  X(RichEditCommandPrintMenuCaption, u"&Print")                                                    \
  X(RichEditCommandPrintDescription,                                                               \
    u"Select a printer, the number of copies and other printing options before printing.")         \
  X(RichEditCommandPrintPreviewMenuCaption, u"Print Preview")                                      \
  X(RichEditCommandPrintPreviewDescription, u"Preview and make changes to pages before printing.") \
  X(RichEditCommandProtectDocumentMenuCaption, u"Protect Document")                                \
  X(RichEditCommandProtectDocumentDescription,                                                     \
    u"Help restrict people from editing the document by specifying a password.")                   \
  X(RichEditCommandRedoMenuCaption, u"&Redo")                                                      \
  X(RichEditCommandRedoDescription, u"Redo the last operation.")                                   \
  X(RichEditCommandRemoveHyperlinkMenuCaption, u"Remove hyperlink")                                \
  X(RichEditCommandRemoveHyperlinkDescription, u"Remove hyperlink")                                \
  X(RichEditCommandReplaceMenuCaption, u"Replace")                                                 \
  X(RichEditCommandReplaceDescription, u"Replace text in the document.")                           \
  X(RichEditCommandReplaceAllBackwardMenuCaption, u"ReplaceAllBackward")                           \
  X(RichEditCommandReplaceAllBackwardDescription, u"ReplaceAllBackwardDescription")                \
  X(RichEditCommandReplaceBackwardMenuCaption, u"ReplaceBackward")                                 \
  X(RichEditCommandReplaceBackwardDescription, u"ReplaceBackward")                                 \
  X(RichEditCommandReplaceForwardMenuCaption, u"ReplaceForward")                                   \
  X(RichEditCommandReplaceForwardDescription, u"ReplaceForward")                                   \
  X(RichEditCommandResetTableCellsBordersMenuCaption, u"&No Border")                               \
  X(RichEditCommandResetTableCellsBordersDescription,                                              \
    u"Remove the borders of the selected cells.")                                                  \
  X(RichEditCommandSaveDocumentMenuCaption, u"Save")                                               \
  X(RichEditCommandSaveDocumentDescription, u"Save the document.")                                 \
  X(RichEditCommandSaveDocumentAsMenuCaption, u"Save As")                                          \
  X(RichEditCommandSaveDocumentAsDescription,                                                      \
    u"Open the Save As dialog box to select a file format and save the document to a new "         \
    u"location.")                                                                                  \
  X(RichEditCommandSelectAllMenuCaption, u"Select &All")                                           \
  X(RichEditCommandSelectAllDescription, u"Select entire document content.")                       \
  X(RichEditCommandSelectBookmarkMenuCaption, u"Select Bookmark")                                  \
  X(RichEditCommandSelectBookmarkDescription, u"Select Bookmark")                                  \
  X(RichEditCommandSelectFieldNextToCaretMenuCaption, u"SelectFieldNextToCaret")                   \
  X(RichEditCommandSelectFieldNextToCaretDescription, u"SelectFieldNextToCaret")                   \
  X(RichEditCommandSelectFieldPrevToCaretMenuCaption, u"SelectFieldPrevToCaret")                   \
  X(RichEditCommandSelectFieldPrevToCaretDescription, u"SelectFieldPrevToCaret")                   \
  X(RichEditCommandSelectTableCellMenuCaption, u"Select Cell")                                     \
  X(RichEditCommandSelectTableCellDescription, u"Select the current cell.")                        \
  X(RichEditCommandSelectTableColumnsMenuCaption, u"Select Column")                                \
  X(RichEditCommandSelectTableColumnsDescription, u"Select the current column.")                   \
  X(RichEditCommandSelectTableRowMenuCaption, u"Select Row")                                       \
  X(RichEditCommandSelectTableRowDescription, u"Select the current row.")                          \
  X(RichEditCommandSetDoubleParagraphSpacingMenuCaption, u"2.0")                                   \
  X(RichEditCommandSetDoubleParagraphSpacingDescription, u"")                                      \
  X(RichEditCommandSetFloatingObjectBehindTextWrapTypeMenuCaption, u"Behind Text")                 \
  X(RichEditCommandSetFloatingObjectBehindTextWrapTypeDescription, u"")                            \
  X(RichEditCommandSetFloatingObjectBottomCenterAlignmentMenuCaption, u"Bottom Center")            \
  X(RichEditCommandSetFloatingObjectBottomCenterAlignmentDescription,                              \
    u"Position the object at the bottom center of the page.")                                      \
  X(RichEditCommandSetFloatingObjectBottomLeftAlignmentMenuCaption, u"Bottom Left")                \
  X(RichEditCommandSetFloatingObjectBottomLeftAlignmentDescription,                                \
    u"Position the object at the bottom left of the page.")                                        \
  X(RichEditCommandSetFloatingObjectBottomRightAlignmentMenuCaption, u"Bottom Right")              \
  X(RichEditCommandSetFloatingObjectBottomRightAlignmentDescription,                               \
    u"Position the object at the bottom right of the page.")                                       \
  X(RichEditCommandSetFloatingObjectInFrontOfTextWrapTypeMenuCaption, u"In Front of Text")         \
  X(RichEditCommandSetFloatingObjectInFrontOfTextWrapTypeDescription, u"")                         \
  X(RichEditCommandSetFloatingObjectMiddleCenterAlignmentMenuCaption, u"Middle Center")            \
  X(RichEditCommandSetFloatingObjectMiddleCenterAlignmentDescription,                              \
    u"Position the object in the middle of the page.")                                             \
  X(RichEditCommandSetFloatingObjectMiddleLeftAlignmentMenuCaption, u"Middle Left")                \
  X(RichEditCommandSetFloatingObjectMiddleLeftAlignmentDescription,                                \
    u"Position the object at the middle left of the page.")                                        \
  X(RichEditCommandSetFloatingObjectMiddleRightAlignmentMenuCaption, u"Middle Right")              \
  X(RichEditCommandSetFloatingObjectMiddleRightAlignmentDescription,                               \
    u"Position the object at the middle right of the page.")                                       \
  X(RichEditCommandSetFloatingObjectSquareTextWrapTypeMenuCaption, u"Square")                      \
  X(RichEditCommandSetFloatingObjectSquareTextWrapTypeDescription, u"")                            \
  X(RichEditCommandSetFloatingObjectThroughTextWrapTypeMenuCaption, u"Through")                    \
  X(RichEditCommandSetFloatingObjectThroughTextWrapTypeDescription, u"")                           \
  X(RichEditCommandSetFloatingObjectTightTextWrapTypeMenuCaption, u"Tight")                        \
  X(RichEditCommandSetFloatingObjectTightTextWrapTypeDescription, u"")                             \
  X(RichEditCommandSetFloatingObjectTopAndBottomTextWrapTypeMenuCaption, u"Top and Bottom")        \
  X(RichEditCommandSetFloatingObjectTopAndBottomTextWrapTypeDescription, u"")                      \
  X(RichEditCommandSetFloatingObjectTopCenterAlignmentMenuCaption, u"Top Center")                  \
  X(RichEditCommandSetFloatingObjectTopCenterAlignmentDescription,                                 \
    u"Position the object at the top center of the page.")                                         \
  X(RichEditCommandSetFloatingObjectTopLeftAlignmentMenuCaption, u"Top Left")                      \
  X(RichEditCommandSetFloatingObjectTopLeftAlignmentDescription,                                   \
    u"Position the object at the top left of the page.")                                           \
  X(RichEditCommandSetFloatingObjectTopRightAlignmentMenuCaption, u"Top Right")                    \
  X(RichEditCommandSetFloatingObjectTopRightAlignmentDescription,                                  \
    u"Position the object at the top right of the page.")                                          \
  X(RichEditCommandSetLandscapePageOrientationMenuCaption, u"Landscape")                           \
  X(RichEditCommandSetLandscapePageOrientationDescription, u"")                                    \
  X(RichEditCommandSetParagraphBodyTextLevelMenuCaption, u"Do Not Show in Table of Contents")      \
  X(RichEditCommandSetParagraphBodyTextLevelDescription, u"Do Not Show in Table of Contents")      \
  X(RichEditCommandSetParagraphHeadingLevelMenuCaption, u"Level %d")                               \
  X(RichEditCommandSetParagraphHeadingLevelDescription, u"Level %d")                               \
  X(RichEditCommandSetPortraitPageOrientationMenuCaption, u"Portrait")                             \
  X(RichEditCommandSetPortraitPageOrientationDescription, u"")                                     \
  X(RichEditCommandSetSectionLineNumberingContinuousMenuCaption, u"Continuous")                    \
  X(RichEditCommandSetSectionLineNumberingContinuousDescription, u"Continuous")                    \
  X(RichEditCommandSetSectionLineNumberingNoneMenuCaption, u"None")                                \
  X(RichEditCommandSetSectionLineNumberingNoneDescription, u"No line numbers.")                    \
  X(RichEditCommandSetSectionLineNumberingRestartNewPageMenuCaption, u"Restart Each Page")         \
  X(RichEditCommandSetSectionLineNumberingRestartNewPageDescription, u"Restart Each Page")         \
  X(RichEditCommandSetSectionLineNumberingRestartNewSectionMenuCaption, u"Restart Each Section")   \
  X(RichEditCommandSetSectionLineNumberingRestartNewSectionDescription, u"Restart Each Section")   \
  X(RichEditCommandSetSectionOneColumnMenuCaption, u"One")                                         \
  X(RichEditCommandSetSectionOneColumnDescription, u"One column.")                                 \
  X(RichEditCommandSetSectionThreeColumnsMenuCaption, u"Three")                                    \
  X(RichEditCommandSetSectionThreeColumnsDescription, u"Three columns.")                           \
  X(RichEditCommandSetSectionTwoColumnsMenuCaption, u"Two")                                        \
  X(RichEditCommandSetSectionTwoColumnsDescription, u"Two columns.")                               \
  X(RichEditCommandSetSesquialteralParagraphSpacingMenuCaption, u"1.5")                            \
  X(RichEditCommandSetSesquialteralParagraphSpacingDescription, u"")                               \
  X(RichEditCommandSetSingleParagraphSpacingMenuCaption, u"1.0")                                   \
  X(RichEditCommandSetSingleParagraphSpacingDescription, u"")                                      \
  X(RichEditCommandShowAllFieldCodesMenuCaption, u"Show All Field Codes")                          \
  X(RichEditCommandShowAllFieldCodesDescription,                                                   \
    u"View the document markup with dynamic elements displaying their rich-text codes.")           \
  X(RichEditCommandShowAllFieldResultsMenuCaption, u"Show All Field Results")                      \
  X(RichEditCommandShowAllFieldResultsDescription,                                                 \
    u"View the document content with dynamic elements displaying real data.")                      \
  X(RichEditCommandShowColumnsSetupFormMenuCaption, u"More &Columns...")                           \
  X(RichEditCommandShowColumnsSetupFormDescription,                                                \
    u"Show the Columns dialog box to customize column widths.")                                    \
  X(RichEditCommandShowEditStyleFormMenuCaption, u"Modify Style...")                               \
  X(RichEditCommandShowEditStyleFormDescription, u"Show the Edit Style dialog box.")               \
  X(RichEditCommandShowFloatingObjectLayoutOptionsFormMenuCaption, u"More Layout Options...")      \
  X(RichEditCommandShowFloatingObjectLayoutOptionsFormDescription, u"Show the Layout dialog box.") \
  X(RichEditCommandShowFontFormMenuCaption, u"&Font...")                                           \
  X(RichEditCommandShowFontFormDescription, u"Show the Font dialog box.")                          \
  X(RichEditCommandShowHyperlinkFormMenuCaption, u"Hyperlink")                                     \
  X(RichEditCommandShowHyperlinkFormDescription,                                                   \
    u"Create a link to a Web page, a picture, an e-mail address, or a program.")                   \
  X(RichEditCommandShowInsertMergeFieldFormMenuCaption, u"Insert Merge Field")                     \
  X(RichEditCommandShowInsertMergeFieldFormDescription,                                            \
    u"Add a field from a list of recipients or from a data table to the document.")                \
  X(RichEditCommandShowLineNumberingFormMenuCaption, u"&Line Numbering Options...")                \
  X(RichEditCommandShowLineNumberingFormDescription, u"Line Numbering Options...")                 \
  X(RichEditCommandShowNumberingListMenuCaption, u"&Bullets and Numbering...")                     \
  X(RichEditCommandShowNumberingListDescription, u"Show the Numbered List dialog box.")            \
  X(RichEditCommandShowPageMarginsSetupFormMenuCaption, u"Custom M&argins...")                     \
  X(RichEditCommandShowPageMarginsSetupFormDescription, u"")                                       \
  X(RichEditCommandShowPagePaperSetupFormMenuCaption, u"More P&aper Sizes...")                     \
  X(RichEditCommandShowPagePaperSetupFormDescription, u"")                                         \
  X(RichEditCommandShowPageSetupFormMenuCaption, u"Page Setup")                                    \
  X(RichEditCommandShowPageSetupFormDescription, u"Show the Page Setup dialog box.")               \
  X(RichEditCommandShowParagraphFormMenuCaption, u"P&aragraph...")                                 \
  X(RichEditCommandShowParagraphFormDescription, u"Show the Paragraph dialog box.")                \
  X(RichEditCommandShowRangeEditingPermissionsFormMenuCaption, u"Range Editing Permissions")       \
  X(RichEditCommandShowRangeEditingPermissionsFormDescription,                                     \
    u"Grant user permissions to edit the selected part of the document.")                          \
  X(RichEditCommandShowSpellingDialogMenuCaption, u"Spelling")                                     \
  X(RichEditCommandShowSpellingDialogDescription, u"Check the spelling of text in the document.")  \
  X(RichEditCommandShowSymbolMenuCaption, u"Symbol")                                               \
  X(RichEditCommandShowSymbolDescription, u"Show the Symbol dialog box.")                          \
  X(RichEditCommandShowTabsFormMenuCaption, u"Tabs...")                                            \
  X(RichEditCommandShowTabsFormDescription, u"Tabs")                                               \
  X(RichEditCommandSplitTableMenuCaption, u"Split Table")                                          \
  X(RichEditCommandSplitTableDescription, u"Split the table into two tables at the current row.")  \
  X(RichEditCommandSplitTableCellsMenuCaption, u"Insert Cells")                                    \
  X(RichEditCommandSplitTableCellsDescription, u"Insert Cells")                                    \
  X(RichEditCommandSwitchToDraftViewMenuCaption, u"Draft View")                                    \
  X(RichEditCommandSwitchToDraftViewDescription,                                                   \
    u"View the document as a draft to quickly edit the text.")                                     \
  X(RichEditCommandSwitchToPrintLayoutViewMenuCaption, u"Print Layout")                            \
  X(RichEditCommandSwitchToPrintLayoutViewDescription,                                             \
    u"View the document as it will appear on the printed page.")                                   \
  X(RichEditCommandSwitchToSimpleViewMenuCaption, u"Simple View")                                  \
  X(RichEditCommandSwitchToSimpleViewDescription,                                                  \
    u"View the document as a simple memo.\r\n\r\nThis view ignores the page layout to draw "       \
    u"attention to text editing.")                                                                 \
  X(RichEditCommandTabKeyMenuCaption, u"TabKey")                                                   \
  X(RichEditCommandTabKeyDescription, u"TabKey")                                                   \
  X(RichEditCommandToggleDifferentFirstPageMenuCaption, u"Different First Page")                   \
  X(RichEditCommandToggleDifferentFirstPageDescription,                                            \
    u"Specify a unique header and footer for the first page of the document.")                     \
  X(RichEditCommandToggleDifferentOddAndEvenPagesMenuCaption, u"Different Odd && Even Pages")      \
  X(RichEditCommandToggleDifferentOddAndEvenPagesDescription,                                      \
    u"Specify that odd-numbered pages should have a different header and footer from "             \
    u"even-numbered pages.")                                                                       \
  X(RichEditCommandToggleFieldCodesMenuCaption, u"Toggle Field Codes")                             \
  X(RichEditCommandToggleFieldCodesDescription, u"Toggle Field Codes")                             \
  X(RichEditCommandToggleFontBoldMenuCaption, u"&Bold")                                            \
  X(RichEditCommandToggleFontBoldDescription, u"Make the selected text bold.")                     \
  X(RichEditCommandToggleFontDoubleStrikeoutMenuCaption, u"Double Strikethrough")                  \
  X(RichEditCommandToggleFontDoubleStrikeoutDescription, u"Double strikethrough")                  \
  X(RichEditCommandToggleFontDoubleUnderlineMenuCaption, u"Double Underline")                      \
  X(RichEditCommandToggleFontDoubleUnderlineDescription, u"Double underline")                      \
  X(RichEditCommandToggleFontItalicMenuCaption, u"&Italic")                                        \
  X(RichEditCommandToggleFontItalicDescription, u"Italicize the selected text.")                   \
  X(RichEditCommandToggleFontStrikeoutMenuCaption, u"Strikethrough")                               \
  X(RichEditCommandToggleFontStrikeoutDescription,                                                 \
    u"Draw a line through the middle of the selected text.")                                       \
  X(RichEditCommandToggleFontUnderlineMenuCaption, u"&Underline")                                  \
  X(RichEditCommandToggleFontUnderlineDescription, u"Underline the selected text.")                \
  X(RichEditCommandToggleHeaderFooterLinkToPreviousMenuCaption, u"Link to Previous")               \
  X(RichEditCommandToggleHeaderFooterLinkToPreviousDescription,                                    \
    u"Link to the previous section so that the header and footer in the current section contain "  \
    u"the same content as in the previous section.")                                               \
  X(RichEditCommandToggleOvertypeMenuCaption, u"Overtype")                                         \
  X(RichEditCommandToggleOvertypeDescription, u"Switch between inserting and overtyping text.")    \
  X(RichEditCommandToggleShowHorizontalRulerMenuCaption, u"Horizontal Ruler")                      \
  X(RichEditCommandToggleShowHorizontalRulerDescription,                                           \
    u"View the horizontal ruler, used to measure and line up objects in the document.")            \
  X(RichEditCommandToggleShowTableGridLinesMenuCaption, u"View &Gridlines")                        \
  X(RichEditCommandToggleShowTableGridLinesDescription,                                            \
    u"Show or hide the gridlines within the table.")                                               \
  X(RichEditCommandToggleShowVerticalRulerMenuCaption, u"Vertical Ruler")                          \
  X(RichEditCommandToggleShowVerticalRulerDescription,                                             \
    u"View the vertical ruler, used to measure and line up objects in the document.")              \
  X(RichEditCommandToggleTableAutoFitContentsMenuCaption, u"AutoFit Contents")                     \
  X(RichEditCommandToggleTableAutoFitContentsDescription, u"Auto-Fit Table to the contents.")      \
  X(RichEditCommandToggleTableAutoFitPlaceholderMenuCaption, u"AutoFit")                           \
  X(RichEditCommandToggleTableAutoFitPlaceholderDescription,                                       \
    u"Automatically resize the column widths based on the text in them.\r\n\r\nYou can set the "   \
    u"table width based on the window size or convert it back to use fixed column widths.")        \
  X(RichEditCommandToggleTableAutoFitWindowMenuCaption, u"AutoFit Window")                         \
  X(RichEditCommandToggleTableAutoFitWindowDescription, u"Auto-Fit Table to the window.")          \
  X(RichEditCommandToggleTableCellsAllBordersMenuCaption, u"&All Borders")                         \
  X(RichEditCommandToggleTableCellsAllBordersDescription,                                          \
    u"Apply borders to all the sides of the selected cells.")                                      \
  X(RichEditCommandToggleTableCellsBottomBorderMenuCaption, u"&Bottom Border")                     \
  X(RichEditCommandToggleTableCellsBottomBorderDescription,                                        \
    u"Apply a border to the bottom of the selected cells.")                                        \
  X(RichEditCommandToggleTableCellsBottomCenterAlignmentMenuCaption, u"Align Bottom Center")       \
  X(RichEditCommandToggleTableCellsBottomCenterAlignmentDescription,                               \
    u"Center text and align it to the bottom of the cell.")                                        \
  X(RichEditCommandToggleTableCellsBottomLeftAlignmentMenuCaption, u"Align Bottom Left")           \
  X(RichEditCommandToggleTableCellsBottomLeftAlignmentDescription,                                 \
    u"Align text to the bottom left corner of the cell.")                                          \
  X(RichEditCommandToggleTableCellsBottomRightAlignmentMenuCaption, u"Align Bottom Right")         \
  X(RichEditCommandToggleTableCellsBottomRightAlignmentDescription,                                \
    u"Align text to the bottom right corner of the cell.")                                         \
  X(RichEditCommandToggleTableCellsInsideBorderMenuCaption, u"&Inside Borders")                    \
  X(RichEditCommandToggleTableCellsInsideBorderDescription,                                        \
    u"Apply borders between the selected cells.")                                                  \
  X(RichEditCommandToggleTableCellsInsideHorizontalBorderMenuCaption,                              \
    u"Inside &Horizontal Border")                                                                  \
  X(RichEditCommandToggleTableCellsInsideHorizontalBorderDescription,                              \
    u"Apply borders between the rows of the selected cells.")                                      \
  X(RichEditCommandToggleTableCellsInsideVerticalBorderMenuCaption, u"Inside &Vertical Border")    \
  X(RichEditCommandToggleTableCellsInsideVerticalBorderDescription,                                \
    u"Apply borders between the columns of the selected cells.")                                   \
  X(RichEditCommandToggleTableCellsLeftBorderMenuCaption, u"&Left Border")                         \
  X(RichEditCommandToggleTableCellsLeftBorderDescription,                                          \
    u"Apply a border to the left side of the selected cells.")                                     \
  X(RichEditCommandToggleTableCellsMiddleCenterAlignmentMenuCaption, u"Align Center")              \
  X(RichEditCommandToggleTableCellsMiddleCenterAlignmentDescription,                               \
    u"Center text horizontally and vertically within the cell.")                                   \
  X(RichEditCommandToggleTableCellsMiddleLeftAlignmentMenuCaption, u"Align Center Left")           \
  X(RichEditCommandToggleTableCellsMiddleLeftAlignmentDescription,                                 \
    u"Center text vertically and align it to the left side of the cell.")                          \
  X(RichEditCommandToggleTableCellsMiddleRightAlignmentMenuCaption, u"Align Center Right")         \
  X(RichEditCommandToggleTableCellsMiddleRightAlignmentDescription,                                \
    u"Center text vertically and align it to the right side of the cell.")                         \
  X(RichEditCommandToggleTableCellsOutsideBorderMenuCaption, u"Out&side Borders")                  \
  X(RichEditCommandToggleTableCellsOutsideBorderDescription,                                       \
    u"Apply a border around the selected cells.")                                                  \
  X(RichEditCommandToggleTableCellsRightBorderMenuCaption, u"&Right Border")                       \
  X(RichEditCommandToggleTableCellsRightBorderDescription,                                         \
    u"Apply a border to the right side of the selected cells.")                                    \
  X(RichEditCommandToggleTableCellsTopBorderMenuCaption, u"To&p Border")                           \
  X(RichEditCommandToggleTableCellsTopBorderDescription,                                           \
    u"Apply a border to the top of the selected cells.")                                           \
  X(RichEditCommandToggleTableCellsTopCenterAlignmentMenuCaption, u"Align Top Center")             \
  X(RichEditCommandToggleTableCellsTopCenterAlignmentDescription,                                  \
    u"Center text and align it to the top of the cell.")                                           \
  X(RichEditCommandToggleTableCellsTopLeftAlignmentMenuCaption, u"Align Top Left")                 \
  X(RichEditCommandToggleTableCellsTopLeftAlignmentDescription,                                    \
    u"Align text to the top left corner of the cell.")                                             \
  X(RichEditCommandToggleTableCellsTopRightAlignmentMenuCaption, u"Align Top Right")               \
  X(RichEditCommandToggleTableCellsTopRightAlignmentDescription,                                   \
    u"Align text to the top right corner of the cell.")                                            \
  X(RichEditCommandToggleTableFixedColumnWidthMenuCaption, u"Fixed Column Width")                  \
  X(RichEditCommandToggleTableFixedColumnWidthDescription, u"Set table size to a fixed width.")    \
  X(RichEditCommandToggleTextCaseMenuCaption, u"tOGGLE cASE")                                      \
  X(RichEditCommandToggleTextCaseDescription, u"tOGGLE cASE.")                                     \
  X(RichEditCommandToggleViewMergedDataMenuCaption, u"View Merged Data")                           \
  X(RichEditCommandToggleViewMergedDataDescription,                                                \
    u"Replaces the merge fields in your document with actual data from your recipient list so "    \
    u"you can see what it looks like.")                                                            \
  X(RichEditCommandToggleWhitespaceMenuCaption, u"Show/Hide ¶")                                    \
  X(RichEditCommandToggleWhitespaceDescription,                                                    \
    u"Show paragraph marks and other hidden formatting symbols.")                                  \
  X(RichEditCommandUndoMenuCaption, u"&Undo")                                                      \
  X(RichEditCommandUndoDescription, u"Undo the last operation.")                                   \
  X(RichEditCommandUnprotectDocumentMenuCaption, u"Unprotect Document")                            \
  X(RichEditCommandUnprotectDocumentDescription, u"Enable users to edit the document.")            \
  X(RichEditCommandUpdateFieldMenuCaption, u"Update Field")                                        \
  X(RichEditCommandUpdateFieldDescription, u"Update Field")                                        \
  X(RichEditCommandUpdateFieldsMenuCaption, u"Update Fields")                                      \
  X(RichEditCommandUpdateFieldsDescription, u"Update Fields")                                      \
  X(RichEditCommandUpdateTableOfContentsMenuCaption, u"Update Table")                              \
  X(RichEditCommandUpdateTableOfContentsDescription,                                               \
    u"Update the Table of Contents so that all the entries refer to the correct page number.")     \
  X(RichEditCommandUpdateTableOfFiguresMenuCaption, u"Update Table")                               \
  X(RichEditCommandUpdateTableOfFiguresDescription,                                                \
    u"Update the Table of Figures to include all of the entries in the document.")                 \
  X(RichEditCommandZoomMenuCaption, u"Zoom")                                                       \
  X(RichEditCommandZoomDescription, u"Zoom")                                                       \
  X(RichEditCommandZoomInMenuCaption, u"Zoom In")                                                  \
  X(RichEditCommandZoomInDescription, u"Zoom in to get a close-up view of the document.")          \
  X(RichEditCommandZoomOutMenuCaption, u"Zoom Out")                                                \
  X(RichEditCommandZoomOutDescription, u"Zoom out to see more of the page at a reduced size.")     \
  X(RichEditCommandClearFormattingMenuCaption, u"Clear Formatting")                                \
  X(RichEditCommandEditTOCMenuCaption, u"Edit Table of Contents...")                               \
  X(RichEditCommandInsertTableElementMenuCaption, u"Insert")                                       \
  X(RichEditCommandMailMergeSaveDocumentAsCommandMenuCaption, u"Save Merged Document")             \
  X(RichEditCommandShowTablePropertiesFormDescriptionMenuItemMenuCaption, u"Table Properties...")  \
  X(RichEditCommandShowTablePropertiesFormMenuItemMenuCaption, u"Table &Properties...")            \
  X(RichEditCommandSplitTableCellsMenuItemMenuCaption, u"Split Cells...")                          \
  X(RichEditCommandShowSplitTableCellsFormMenuCaption, u"Split Cells")                             \
  X(RichEditCommandShowSplitTableCellsFormDescription,                                             \
    u"Split the selected cells into multiple new cells.")                                          \
  X(RichEditCommandShowTablePropertiesFormMenuItemDescription,                                     \
    u"Show the Table Properties dialog box.")                                                      \
  X(RichEditCommandReplaceAllForwardDescription, u"Replace every occurrence of the search text.")  \
  X(RichEditCommandSetSectionColumnsDescription, u"Split text into two or more columns.")          \
  X(RichEditCommandShowTablePropertiesFormDescription,                                             \
    u"Show the Table Properties dialog box to change advanced table properties, such as "          \
    u"indentation and text wrapping options.")                                                     \
  X(RichEditCommandCaptionPrefixTable, u"Table")                                                   \
  X(RichEditCommandCaptionPrefixEquation, u"Equation")                                             \
  X(RichEditCommandCaptionPrefixFigure, u"Figure")                                                 \
  X(RichEditInsertHyperlinkTitle, u"Insert Hyperlink")                                             \
  X(RichEditEditHyperlinkTitle, u"Edit Hyperlink")                                                 \
  X(RichEditCommandPaperSizeGalleryCaption, u"Paper Size")                                         \
  X(RichEditCommandPaperSizeGalleryUnitsInchesCaption, u"Inches")                                  \
  X(RichEditCommandPaperSizeGalleryUnitsMillimetersCaption, u"Millimeters")                        \
  X(RichEditCommandPageMarginsGalleryCaption, u"Margins")                                          \
  X(RichEditCommandPageMarginsGalleryNormalMarginsCaption, u"Normal")                              \
  X(RichEditCommandPageMarginsGalleryNarrowMarginsCaption, u"Narrow")                              \
  X(RichEditCommandPageMarginsGalleryModerateMarginsCaption, u"Moderate")                          \
  X(RichEditCommandPageMarginsGalleryWideMarginsCaption, u"Wide")                                  \
  X(RichEditCommandPageMarginsGalleryTopPartCaption, u"Top")                                       \
  X(RichEditCommandPageMarginsGalleryBottomPartCaption, u"Bottom")                                 \
  X(RichEditCommandPageMarginsGalleryLeftPartCaption, u"Left")                                     \
  X(RichEditCommandPageMarginsGalleryRightPartCaption, u"Right")                                   \
  X(RichEditCommandQuickStylesGalleryCaption, u"Quick Styles")                                     \
  X(RichEditCommandTableStylesGalleryCaption, u"Table Styles")                                     \
  X(RichEditCommandDeleteTableCellsMenuItem, u"Delete Cells...")                                   \
  X(RichEditAIAssistantMenuTitle, u"AI Assistant")
