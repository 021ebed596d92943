// The engine's user-visible texts, each named, each replaceable by a translation when it is used.
//
// Every text has an id (StringId), a resource name ("sqw" followed by the id's name, the key that
// translation tables use) and its English default. Str() reads the current text at the moment it
// is called, so a translation registered later applies to every message raised or shown after it.
//
// To add a text: append one line to the group it belongs to in QW_ENGINE_STRINGS below. Ids are
// only compared and looked up, never stored in files, so their order carries no meaning beyond
// keeping each group together.
//
// A layer above base keeps its own texts in a StringTable of its own (the commands' captions and
// descriptions live in commands/core/command_captions.h), so that a text added there recompiles
// only that layer; translations replace those texts by name just as they replace these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qw {

// X(Name, u"English text")
#define QW_ENGINE_STRINGS(X)                                                                       \
  /* Engine messages: exception texts and message boxes of the commands and dialogs. */            \
  X(RichEditExceptionThrowInternalException, u"An internal error occurred")                        \
  X(RichEditExceptionIsNotValid, u"'%s' is not a valid value for '%s'")                            \
  X(RichEditExceptionFileTooLarge, u"The file \"%s\" is larger than 2 GB and cannot be opened.")   \
  X(RichEditExceptionUnsupportedDocVersion, u"Only MS Word 97 and later versions are supported")   \
  X(RichEditExceptionEncryptedFile, u"Encrypted files are not currently supported")                \
  X(RichEditExceptionUseDeletedStyleError, u"Error: using deleted style")                          \
  X(RichEditExceptionUseDeletedParagraphError, u"Error: using deleted paragraph")                  \
  X(RichEditExceptionUseDeletedFieldError, u"Error: using field paragraph")                        \
  X(RichEditExceptionUseDeletedSectionError, u"Error: using deleted section")                      \
  X(RichEditExceptionUseDeletedBookmarkError, u"Error: using deleted bookmark")                    \
  X(RichEditExceptionUseDeletedHyperlinkError, u"Error: using deleted hyperlink")                  \
  X(RichEditExceptionUseDeletedTableError, u"Error: using deleted table")                          \
  X(RichEditExceptionUseDeletedTableRowError, u"Error: using deleted table row")                   \
  X(RichEditExceptionUseDeletedTableCellError, u"Error: using deleted table cell")                 \
  X(RichEditExceptionDocumentPositionDoesntMatchDocument,                                          \
    u"Error: specified document position or range belongs to other document or subdocument")       \
  X(RichEditExceptionUseInvalidDocument, u"Error: this document is no longer valid")               \
  X(RichEditExceptionUnsupportedFormatException, u"File format is not supported")                  \
  X(RichEditExceptionCouldNotFindService, u"Could not find service: %s")                           \
  X(RichEditExceptionInvalidParentStyle,                                                           \
    u"Error: invalid parent style assignment caused circular reference")                           \
  X(RichEditExceptionInvalidValueRange, u"The value must be between %s and %s.")                   \
  X(RichEditExceptionInvalidDivisor, u"The number must be a divisor of %s.")                       \
  X(RichEditExceptionInvalidTabStop, u"This is not a valid tab stop.")                             \
  X(RichEditExceptionVariableDeletedOrMissed,                                                      \
    u"Error: document variable is either missing or deleted (from Variables collection)")          \
  X(RichEditExceptionTopBottomSectionMarginsTooLarge,                                              \
    u"The top/bottom margins are too large for the page height in some sections.")                 \
  X(RichEditExceptionLeftRightSectionMarginsTooLarge,                                              \
    u"The left/right margins are too large for the page height in some sections.")                 \
  X(RichEditExceptionInvalidNumberingListIndex,                                                    \
    u"NumberingListIndex refers to a list that does not exist.")                                   \
  X(RichEditExceptionInvalidImageFile, u"The specified image is not valid.")                       \
  X(RichEditExceptionPictureNotFound, u"The picture '%s' could not be found.")                     \
  X(RichEditExceptionSearchComplete, u"The search is complete.")                                   \
  X(RichEditExceptionSearchInForwardDirectionComplete,                                             \
    u"The end of the document has been reached.")                                                  \
  X(RichEditExceptionSearchInBackwardDirectionComplete,                                            \
    u"The beginning of the document has been reached.")                                            \
  X(RichEditExceptionSearchInSelectionComplete, u"The search in the selection is finished.")       \
  X(RichEditExceptionContinueSearchFromBeginningQuestion,                                          \
    u"Do you want to start the search from the beginning of the document?")                        \
  X(RichEditExceptionContinueSearchFromEndQuestion,                                                \
    u"Do you want to start the search from the end of the document?")                              \
  X(RichEditExceptionContinueSearchInRemainderQuestion,                                            \
    u"Do you want to search the remainder of the document?")                                       \
  X(RichEditExceptionSearchItemNotFound, u"The search item was not found.")                        \
  X(RichEditExceptionReplacementsCount, u"%s replacements were made.")                             \
  X(RichEditExceptionErrorLinkDeletedStyle, u"Error: cannot link deleted style")                   \
  X(RichEditExceptionIncorrectNumericFieldFormat,                                                  \
    u"Error: number cannot be represented in the specified format.")                               \
  X(RichEditExceptionSyntaxErrorInFieldPattern, u"Syntax Error, %s.")                              \
  X(RichEditExceptionUnmatchedQuotesInFieldPattern,                                                \
    u"Error: pattern string contains unmatched quotes.")                                           \
  X(RichEditExceptionUnknownSwitchArgument, u"Error! Unknown switch argument.")                    \
  X(RichEditExceptionUnexpectedEndOfFormula, u"!Unexpected end of formula.")                       \
  X(RichEditExceptionInvalidRtfFile, u"Invalid RTF file")                                          \
  X(RichEditExceptionUnexpectedEndOfFile, u"Unexpected end of file")                               \
  X(RichEditExceptionInvalidDocFile, u"Invalid Doc file")                                          \
  X(RichEditExceptionInvalidOleDocument, u"The stream is not valid OLE Document.")                 \
  X(RichEditExceptionWord2003XmlDocument,                                                          \
    u"The stream is not valid OLE Document: it is a Word 2003 XML document, which this program "   \
    u"does not open.")                                                                             \
  X(RichEditExceptionUnreadableDocText,                                                            \
    u"The text of this Doc file cannot be read: its piece table is damaged.")                      \
  X(RichEditExceptionMissingOperator, u"!Missing operator.")                                       \
  X(RichEditExceptionFormulaNestedTooDeeply, u"!Formula nested too deeply.")                       \
  X(RichEditExceptionFieldsCannotOverlap, u"Fields cannot overlap.")                               \
  X(RichEditExceptionZeroDivide, u"!Zero divide.")                                                 \
  X(RichEditExceptionBookmarkCreationFailing,                                                      \
    u"Bookmark with the same name already exists. Replace?")                                       \
  X(RichEditExceptionDuplicateBookmark, u"Bookmark with that name already exists in the document") \
  X(RichEditExceptionIncorrectPattern, u"Incorrect pattern.")                                      \
  X(RichEditExceptionDocumentProtectionInvalidPassword, u"The password is incorrect!")             \
  X(OleCryptoContainerInternalError,                                                               \
    u"Internal error occurred while processing a password protected document.")                    \
  X(OleCryptoContainerInvalidPassword, u"The password you supplied is not correct.")               \
  X(OleCryptoContainerPasswordRequired,                                                            \
    u"The document is encrypted: it opens only with its password.")                                \
  X(OleCryptoContainerUnsupportedEncryptor, u"Unsupported encryptor (Code: %d).")                  \
  X(OpenXmlExceptionInvalidFile, u"Invalid OpenXml file")                                          \
  X(OpenXmlExceptionStrictFile, u"Strict Open XML documents are not currently supported")          \
  X(OpenXmlExceptionPartNotWellFormed,                                                             \
    u"The document's part %s is damaged: it is not well-formed XML.")                              \
  X(OpenXmlExceptionPartTooDeep, u"The document's part %s nests elements more than %d deep.")      \
  X(OpenXmlExceptionPartHasDtd,                                                                    \
    u"The document's part %s has a DTD: documents with a DTD are not read.")                       \
  X(OpenXmlExceptionDuplicateEntry,                                                                \
    u"The archive holds two entries named %s: which one is the document cannot be told.")          \
  X(UnsupportedHashAlgorithm, u"Unsupported hash algorithm (Code: %d).")                           \
  X(RichEditExceptionSelectBookmarkError, u"Cannot select a bookmark of inactive SubDocument.")    \
  X(RichEditExceptionCantResetDefaultProperties, u"Can not reset default style settings.")         \
  X(RichEditExceptionNoTocEntriesFound, u"No table of contents entries found.")                    \
  X(RichEditExceptionNumberingListNotInListCollection,                                             \
    u"Cannot use a numbering List. The numbering list must be added to "                           \
    u"Document.NumberingLists collection")                                                         \
  X(RichEditExceptionParagraphStyleNameAlreadyExists, u"This style name already exists.")          \
  X(RichEditExceptionCannotInsertShapeIntoTextBox,                                                 \
    u"Shape can't be inserted into TextBox.Document.")                                             \
  X(RichEditExceptionSelectionShouldContainAtLeastOneCharacter,                                    \
    u"The selection should contain at least one character.")                                       \
  X(RichEditExceptionCurrentSelectionAndSpecifiedSelectionIntersect,                               \
    u"Current selection and the specified selection intersect.")                                   \
  X(RichEditExceptionSelectionShouldIncludeNotMoreThanOneRow,                                      \
    u"A selection range should include not more than one row")                                     \
  X(RichEditExceptionFirstCellContinuesVerticalMerge,                                              \
    u"The first cell in the selected range continues the vertical merge, which is not allowed "    \
    u"in a selection collection.")                                                                 \
  X(RichEditExceptionPartiallySelectedCells, u"Partially selected cells are not allowed.")         \
  X(RichEditExceptionLastCellContinuesVerticalMerge,                                               \
    u"The last cell in the selected range continues the vertical merge, which is not allowed "     \
    u"in a selection collection.")                                                                 \
  X(RichEditExceptionSelectionExtendsOutsideTable,                                                 \
    u"The selection extends outside the table, so the entire row must be selected.")               \
  X(RichEditExceptionEmptyCollection, u"Cannot add an empty collection.")                          \
  X(RichEditExceptionSpecifiedSelectionsIntersect, u"Specified selections intersect.")             \
  X(RichEditExceptionRangeCannotBeEmpty, u"Range cannot be empty.")                                \
  X(RichEditExceptionOutOfRange,                                                                   \
    u"Index was out of range. Must be non-negative and less than the size of the selection "       \
    u"collection.")                                                                                \
  X(RichEditExceptionCannotRemoveCaret, u"Cannot remove caret.")                                   \
  X(RichEditExceptionEncodingCannotRepresentText,                                                  \
    u"The text holds characters that the encoding %s cannot represent.")                           \
  X(RichEditExceptionDuplicatesNotAllowed, u"Duplicates not allowed")                              \
  X(RichEditExceptionTextNotInEncoding,                                                            \
    u"The file holds bytes that are not text in the encoding %s.")                                 \
  X(RichEditExceptionEncodingNotSupported, u"The encoding %s is not supported.")                   \
  X(RichEditExceptionTextTooLong,                                                                  \
    u"The file holds more text than a document can: at most %d characters.")                       \
  X(RichEditExceptionTooManyLines,                                                                 \
    u"The file holds %d lines, more than a document can open: at most %d.")                        \
  X(RichEditExceptionInputTooLarge,                                                                \
    u"The file holds %d MB, more than the %d MB a document can be opened from.")                   \
  X(RichEditExceptionTooManyParagraphs,                                                            \
    u"The document holds more than %d paragraphs, more than a document can open.")                 \
  X(RichEditExceptionTooManyTableCells,                                                            \
    u"The document holds more than %d table cells, more than a document can open.")                \
  X(RichEditExceptionExportSaveMemoryNotImplemented, u"%s doesn't implement ExportSaveMemory")     \
  /* Package texts: file filters, header and footer captions, progress, units, prompts. */         \
  X(RichEditFileFilterDescription_AllFiles, u"All Files")                                          \
  X(RichEditFileFilterDescription_RtfFiles, u"Rich Text Format")                                   \
  X(RichEditFileFilterDescription_OpenXmlFiles, u"Word Document")                                  \
  X(RichEditFileFilterDescription_TextFiles, u"Text Files")                                        \
  X(RichEditFileFilterDescription_HtmlFiles, u"HyperText Markup Language Format")                  \
  X(RichEditFileFilterDescription_DocFiles, u"Word 97-2003 Document")                              \
  X(RichEditFileFilterDescription_BitmapFiles, u"Windows Bitmap")                                  \
  X(RichEditFileFilterDescription_JPEGFiles, u"JPEG File Interchange Format")                      \
  X(RichEditFileFilterDescription_PNGFiles, u"Portable Network Graphics")                          \
  X(RichEditFileFilterDescription_GifFiles, u"Graphics Interchange Format")                        \
  X(RichEditFileFilterDescription_TiffFiles, u"Tag Image File Format")                             \
  X(RichEditFileFilterDescription_EmfFiles, u"Microsoft Enhanced Metafile")                        \
  X(RichEditFileFilterDescription_WmfFiles, u"Windows Metafile")                                   \
  X(CurrentDocumentHyperlinkTooltip, u"Current Document")                                          \
  X(RichEditCaption_PageHeader, u"Header")                                                         \
  X(RichEditCaption_FirstPageHeader, u"First Page Header")                                         \
  X(RichEditCaption_OddPageHeader, u"Odd Page Header")                                             \
  X(RichEditCaption_EvenPageHeader, u"Even Page Header")                                           \
  X(RichEditCaption_PageFooter, u"Footer")                                                         \
  X(RichEditCaption_FirstPageFooter, u"First Page Footer")                                         \
  X(RichEditCaption_OddPageFooter, u"Odd Page Footer")                                             \
  X(RichEditCaption_EvenPageFooter, u"Even Page Footer")                                           \
  X(RichEditCaption_SameAsPrevious, u"Same as Previous")                                           \
  X(RichEditMsg_Loading, u"Loading...")                                                            \
  X(RichEditMsg_Saving, u"Saving...")                                                              \
  X(RichEditMsg_EncryptedFile, u"Encrypted files are not currently supported")                     \
  X(RichEditCaptionUnitPercent, u"Percent")                                                        \
  X(RichEditCaptionUnitInches, u"Inches")                                                          \
  X(RichEditCaptionUnitCentimeters, u"Centimeters")                                                \
  X(RichEditCaptionUnitMillimeters, u"Millimeters")                                                \
  X(RichEditCaptionUnitPoints, u"Points")                                                          \
  X(RichEditUnitsInches, u"\"")                                                                    \
  X(RichEditUnitsCentimeters, u" cm")                                                              \
  X(RichEditUnitsMillimeters, u" mm")                                                              \
  X(RichEditUnitsPoints, u" pt")                                                                   \
  X(RichEditUnitsPicas, u" pi")                                                                    \
  X(RichEditUnitsPercent, u"%")                                                                    \
  X(RichEditToolTipFooter_ClickToFollowHyperlink, u"Click to follow link")                         \
  X(RichEditConfirmOpenHyperlinkTarget,                                                            \
    u"The link leads to \"%s\", which may start a program. Do you want to open it?")               \
  X(RichEditConfirmSaveDocumentWithPasswordProtection,                                             \
    u"This document is password protected. Saving it in a format other than a Word document "      \
    u"will result in the loss of this protection. Do you want to continue?")                       \
  /* The caption and description of the replace-misspelling command without a suggestion. */       \
  X(RichEditNoSpellingSuggestions, u"(no spelling suggestions)")

// What a table of rows X(Name, u"English text") makes: the id enumerators, the number of rows,
// and the rows of a StringTable (the resource name is "sqw" followed by the id's name).
#define QW_STRING_TABLE_ID(name, text) name,
#define QW_STRING_TABLE_COUNT(name, text) +1
#define QW_STRING_TABLE_ROW(name, text) {u"sqw" #name, text},

enum class StringId : uint16_t { QW_ENGINE_STRINGS(QW_STRING_TABLE_ID) };

inline constexpr size_t kStringIdCount = 0 QW_ENGINE_STRINGS(QW_STRING_TABLE_COUNT);

// The current text of `id`: the replacement of the most recently registered translation that has
// one, otherwise the English default.
std::u16string Str(StringId id);

// The English text, whatever translation is registered.
std::u16string_view StrDefault(StringId id);

// The name under which translations replace the text: "sqw" followed by the id's name
// ("sqwRichEditUnitsInches" for StringId::RichEditUnitsInches).
std::u16string_view StrName(StringId id);

// A table of named texts kept by a layer above base. Each row has a resource name (the key of the
// translations, unique among all tables) and its English default. A table takes part in the
// translations from its construction to its destruction; it is meant to be a function-local
// static of its layer, so that it exists from its first use on.
struct StringTableRow {
  std::u16string_view name;
  std::u16string_view text;
};

class StringTable {
 public:
  // The rows must outlive the table (a constexpr array does).
  explicit StringTable(std::span<const StringTableRow> rows);
  ~StringTable();
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;

  size_t Count() const { return rows_.size(); }
  // As the engine's Str, StrDefault and StrName, for row `index` (below Count()).
  std::u16string Str(size_t index) const;
  std::u16string_view StrDefault(size_t index) const { return rows_[index].text; }
  std::u16string_view StrName(size_t index) const { return rows_[index].name; }

 private:
  friend struct StringTableAccess;
  std::span<const StringTableRow> rows_;
  // For every row the text of the newest translation that has one; empty when none is registered.
  // Guarded by the translations' mutex.
  std::vector<const std::u16string*> current_;
};

// Replacement texts keyed by resource name. Names of no text of any table are ignored.
using StringTranslation = std::unordered_map<std::u16string, std::u16string>;

// Registers (or replaces) the translation called `name`; it takes precedence over those registered
// before it. Safe to call from any thread; Str() always sees a complete table.
void RegisterTranslation(std::u16string_view name, StringTranslation texts);
// Returns false when no translation of that name is registered.
bool UnregisterTranslation(std::u16string_view name);

}  // namespace qw
