// The document API: reference-counted objects over one story of a document model that a program
// reads and edits the document through. A sub-document stands for one story; positions follow the
// content as it changes before them (the model moves their anchors); a range is two positions, kept
// as given, so that its end may lie before its start.
//
// Every operation first checks that its sub-document is still valid and that the positions and
// ranges it is given belong to that story, and fails before anything changes when they do not.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/api_enums.h"
#include "model/core/document_format.h"
#include "model/core/rich_edit_options.h"
#include "model/core/text_fragment_options.h"
#include "model/document/search_context.h"

namespace qw {

class Regex;
class Stream;
class IRichEditCharacterProperties;
class IRichEditCharacterPropertiesBase;
class IRichEditParagraphProperties;
class IRichEditParagraphPropertiesBase;
class IRichEditParagraphCollection;
class IRichEditBookmarkCollection;
class IRichEditHyperlinkCollection;
class IRichEditSection;
class IRichEditSectionCollection;
class IRichEditNumberingListCollection;
class IRichEditCharacterStyleCollection;
class IRichEditParagraphStyleCollection;
class IRichEditTableStyleCollection;
class IRichEditTablePropertiesBase;
class IRichEditFieldCollection;
class IRichEditDocumentImageCollection;
class IRichEditShapeCollection;
class IRichEditTableCollection;
class IRichEditAbstractNumberingListCollection;
class IRichEditRangePermissionCollection;
class IRichEditSearchResult;
class IRichEditRegexSearchResult;
class IRichEditSelectionCollection;
class IRichEditMailMergeOptions;

enum class RichEditSubDocumentType : uint8_t { Main, Header, Footer, TextBox };

class IRichEditDocumentPosition {
 public:
  virtual ~IRichEditDocumentPosition() = default;
  // True for this very position or one at the same log position; the stories are not compared.
  virtual bool Equals(const IRichEditDocumentPosition* other) const = 0;
  virtual int32_t CompareTo(const IRichEditDocumentPosition& other) const = 0;
  virtual int32_t GetHashCode() const = 0;
  virtual int32_t ToInt() const = 0;
  virtual std::u16string ToString() const = 0;
  int32_t LogPosition() const { return ToInt(); }
};

using DocumentPositionPtr = std::shared_ptr<IRichEditDocumentPosition>;

class IRichEditDocumentRange {
 public:
  virtual ~IRichEditDocumentRange() = default;
  virtual DocumentPositionPtr End() const = 0;
  virtual int32_t Length() const = 0;
  virtual DocumentPositionPtr Start() const = 0;
  // From the normalized start (included) to the normalized end (excluded).
  virtual bool Contains(const IRichEditDocumentPosition& position) const = 0;
};

using DocumentRangePtr = std::shared_ptr<IRichEditDocumentRange>;

// One story as the API edits it.
class IRichEditSubDocument {
 public:
  virtual ~IRichEditSubDocument() = default;

  virtual DocumentRangePtr Range() const = 0;
  // One past the final paragraph mark.
  virtual int32_t Length() const = 0;

  virtual DocumentRangePtr AppendDocumentContent(
      Stream& stream, RichEditDocumentFormat format, const std::u16string& source_uri = {},
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual DocumentRangePtr AppendDocumentContent(
      const DocumentRangePtr& range,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual DocumentRangePtr InsertDocumentContent(
      const DocumentPositionPtr& position, Stream& stream, RichEditDocumentFormat format,
      const std::u16string& source_uri = {},
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual DocumentRangePtr InsertDocumentContent(
      const DocumentPositionPtr& position, const DocumentRangePtr& range,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  // The new paragraph's index: the one after the inserted mark.
  virtual int32_t AppendParagraph() = 0;
  virtual int32_t InsertParagraph(
      const DocumentPositionPtr& position,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual DocumentRangePtr AppendText(std::u16string_view text) = 0;
  virtual DocumentRangePtr InsertText(const DocumentPositionPtr& position,
                                      std::u16string_view text) = 0;
  virtual DocumentRangePtr AppendSingleLineText(std::u16string_view text) = 0;
  virtual DocumentRangePtr InsertSingleLineText(const DocumentPositionPtr& position,
                                                std::u16string_view text) = 0;
  virtual DocumentRangePtr AppendRtfText(
      std::u16string_view text,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual DocumentRangePtr InsertRtfText(
      const DocumentPositionPtr& position, std::u16string_view text,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;

  virtual DocumentPositionPtr CreatePosition(int32_t log_position) = 0;
  virtual DocumentRangePtr CreateRange(int32_t start, int32_t length) = 0;
  virtual DocumentRangePtr CreateRange(const DocumentPositionPtr& start, int32_t length) = 0;
  virtual void Delete(const DocumentRangePtr& range) = 0;
  virtual void SelectAll() = 0;

  virtual std::u16string GetText(const DocumentRangePtr& range,
                                 const RichEditTextFragmentOptions& options = {}) = 0;
  virtual std::u16string GetRtfText(const DocumentRangePtr& range) = 0;
  virtual std::vector<uint8_t> GetOpenXmlBytes(const DocumentRangePtr& range) = 0;

  // The formatting bracket: the begin call opens a model update and answers what the span's runs
  // have in common; the end call writes what was changed as one undo step and closes the update,
  // also when the write fails.
  virtual std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(int32_t start,
                                                                              int32_t length) = 0;
  virtual std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(
      const DocumentPositionPtr& start, int32_t length) = 0;
  virtual std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(
      const DocumentRangePtr& range) = 0;
  virtual void EndUpdateCharacters(
      const std::shared_ptr<IRichEditCharacterProperties>& properties) = 0;

  // The same for the whole paragraphs the range touches.
  virtual std::shared_ptr<IRichEditParagraphProperties> BeginUpdateParagraphs(
      const DocumentRangePtr& range) = 0;
  virtual void EndUpdateParagraphs(
      const std::shared_ptr<IRichEditParagraphProperties>& properties) = 0;

  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The change of the story's length.
  virtual int32_t Replace(const DocumentRangePtr& range, std::u16string_view text) = 0;
  // A null range means the whole story.
  virtual std::vector<DocumentRangePtr> FindAll(std::u16string_view text,
                                                RichEditSearchOptions options,
                                                DocumentRangePtr range = nullptr) = 0;
  virtual std::vector<DocumentRangePtr> FindAll(std::shared_ptr<const Regex> regex,
                                                DocumentRangePtr range = nullptr) = 0;
  virtual int32_t ReplaceAll(std::u16string_view text, std::u16string_view replacement,
                             RichEditSearchOptions options, DocumentRangePtr range = nullptr) = 0;
  virtual int32_t ReplaceAll(std::shared_ptr<const Regex> regex, std::u16string_view replacement,
                             DocumentRangePtr range = nullptr) = 0;
  virtual std::shared_ptr<IRichEditSearchResult> StartSearch(std::u16string_view text,
                                                             RichEditSearchOptions options,
                                                             RichEditSearchDirection direction,
                                                             DocumentRangePtr range = nullptr) = 0;
  virtual std::shared_ptr<IRichEditRegexSearchResult> StartSearch(
      std::shared_ptr<const Regex> regex, DocumentRangePtr range = nullptr) = 0;

  // A detached list of the story's permissions; nothing changes until it is handed back.
  virtual std::shared_ptr<IRichEditRangePermissionCollection> BeginUpdateRangePermissions() = 0;
  // The story's permissions replaced by the list's, as one undo step: a permission with neither
  // user nor group is dropped, and no list removes them all.
  virtual void EndUpdateRangePermissions(
      const std::shared_ptr<IRichEditRangePermissionCollection>& permissions) = 0;
  virtual void CancelUpdateRangePermissions(
      const std::shared_ptr<IRichEditRangePermissionCollection>& permissions) = 0;

  // The story's paragraphs; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditParagraphCollection> Paragraphs() = 0;
  // The story's bookmarks; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditBookmarkCollection> Bookmarks() = 0;
  // The story's hyperlinks; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditHyperlinkCollection> Hyperlinks() = 0;
  // The story's fields; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditFieldCollection> Fields() = 0;
  // The story's pictures, inline and floating; a new collection on every call.
  virtual std::shared_ptr<IRichEditDocumentImageCollection> Images() = 0;
  // The story's floating objects; a new collection on every call.
  virtual std::shared_ptr<IRichEditShapeCollection> Shapes() = 0;
  // The story's tables; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditTableCollection> Tables() = 0;

  virtual RichEditSubDocumentType GetSubDocumentType() const = 0;
  virtual RichEditDocumentUnit Unit() const = 0;
  virtual void SetUnit(RichEditDocumentUnit value) = 0;
};

// The whole document: the main story and the document's content in every registered format.
class IRichEditDocument : public virtual IRichEditSubDocument {
 public:
  virtual std::u16string Text() = 0;
  virtual void SetText(std::u16string_view value) = 0;
  virtual std::u16string RtfText() = 0;
  virtual void SetRtfText(std::u16string_view value) = 0;
  virtual std::vector<uint8_t> OpenXmlBytes() = 0;
  virtual void SetOpenXmlBytes(const std::vector<uint8_t>& value) = 0;
  virtual std::vector<uint8_t> DocBytes() = 0;
  virtual void SetDocBytes(const std::vector<uint8_t>& value) = 0;
  virtual void CreateNewDocument() = 0;
  // The document's default character formatting; it cannot be reset.
  virtual std::shared_ptr<IRichEditCharacterPropertiesBase> DefaultCharacterProperties() = 0;
  virtual std::shared_ptr<IRichEditParagraphPropertiesBase> DefaultParagraphProperties() = 0;
  // The main story's sections; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditSectionCollection> Sections() = 0;
  // The selection as API ranges; the same collection until the content is replaced.
  virtual std::shared_ptr<IRichEditSelectionCollection> Selections() = 0;
  // A section break at the position; the section the position was in.
  virtual std::shared_ptr<IRichEditSection> InsertSection(const DocumentPositionPtr& position) = 0;
  // A section break at the end; the last section.
  virtual std::shared_ptr<IRichEditSection> AppendSection() = 0;
  // The section of a position of the main story, or of the header or footer story it is in; none
  // for a position no section holds.
  virtual std::shared_ptr<IRichEditSection> GetSection(const DocumentPositionPtr& position) = 0;
  // The document's numbering lists; the same objects until the content is replaced.
  virtual std::shared_ptr<IRichEditNumberingListCollection> NumberingLists() = 0;
  virtual std::shared_ptr<IRichEditCharacterStyleCollection> CharacterStyles() = 0;
  virtual std::shared_ptr<IRichEditParagraphStyleCollection> ParagraphStyles() = 0;
  virtual std::shared_ptr<IRichEditTableStyleCollection> TableStyles() = 0;
  // One object; its resets raise "Can not reset default style settings.".
  virtual std::shared_ptr<IRichEditTablePropertiesBase> DefaultTableProperties() = 0;
  // The abstract lists with the three ready lists; the same objects until the content is replaced.
  virtual std::shared_ptr<IRichEditAbstractNumberingListCollection> AbstractNumberingLists() = 0;

  // The caret: the selection's end as it was made (not its larger end). Setting it past the story
  // puts it on the final paragraph mark.
  // The story being edited: this document for the main story, else a new object over the header,
  // footer, text box or note story on every call. A comment story raises "Not implemented!".
  virtual std::shared_ptr<IRichEditSubDocument> ActiveSubDocument() = 0;
  virtual DocumentPositionPtr CaretPosition() = 0;
  virtual void SetCaretPosition(const DocumentPositionPtr& position) = 0;
  // The selection read forward; a range set backward keeps the caret at its smaller end.
  virtual DocumentRangePtr Selection() = 0;
  virtual void SetSelection(const DocumentRangePtr& range) = 0;

  virtual bool IsDocumentProtected() = 0;
  // Read-only protection; an empty password protects without one.
  virtual void Protect(std::u16string_view password) = 0;
  // Off whatever the password.
  virtual void Unprotect() = 0;
  // An empty password saves the document unencrypted.
  virtual void SetEncryptionPassword(std::u16string_view password) = 0;
  virtual bool HasEncryptionPassword() = 0;
  virtual void LoadDocument(Stream& stream, RichEditDocumentFormat format) = 0;
  // Undefined takes the format the file name's extension names (plain text when none does).
  virtual void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) = 0;
  virtual void SaveDocument(Stream& stream, RichEditDocumentFormat format) = 0;
  // Written to a temporary file beside the target and renamed over it only when complete: a
  // failed save leaves the old file.
  virtual void SaveDocument(const std::u16string& file_name, RichEditDocumentFormat format) = 0;

  // The clipboard. The forms without a range run the control's copy, cut and paste commands on
  // its selection; without an editing control they do nothing. A range is copied to the clipboard
  // service the control registered; an empty range, or no clipboard, copies nothing, and then a
  // cut deletes nothing either. A cut is one undo step.
  virtual void Copy() = 0;
  virtual void Copy(const DocumentRangePtr& range) = 0;
  virtual void Cut() = 0;
  virtual void Cut(const DocumentRangePtr& range) = 0;
  virtual void Paste() = 0;
  virtual void Paste(RichEditDocumentFormat format) = 0;

  // New options with the defaults (one paragraph per record, every record, headers linked, the
  // template's styles not copied, no data source); none for a server without an editing control.
  virtual std::shared_ptr<IRichEditMailMergeOptions> CreateMailMergeOptions() = 0;
  // This document merged with the records of the options' data source (the document's own data
  // source when the options name none) into the target, whose content it replaces; the forms
  // without options take the defaults. A file is written only when the merge and the export
  // succeeded. This document is not changed.
  virtual void MailMerge(const std::shared_ptr<IRichEditDocument>& target) = 0;
  virtual void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                         const std::shared_ptr<IRichEditDocument>& target) = 0;
  virtual void MailMerge(const std::u16string& file_name, RichEditDocumentFormat format) = 0;
  virtual void MailMerge(Stream& stream, RichEditDocumentFormat format) = 0;
  virtual void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                         const std::u16string& file_name, RichEditDocumentFormat format) = 0;
  virtual void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options, Stream& stream,
                         RichEditDocumentFormat format) = 0;

  // Moves the editing control into the sub-document's story (through the control's commands: a
  // header or footer on the nearest page that shows it); nothing without an editing control or
  // when that story is already the active one.
  virtual void ChangeActiveDocument(const std::shared_ptr<IRichEditSubDocument>& document) = 0;
};

}  // namespace qw
