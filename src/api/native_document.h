// The document object: the sub-document of the main story, made by the document server on first
// request, with the document's content in every registered format and its load and save. It keeps
// the API's measurement unit; setting it converts at once in the new unit.
//
// Replacing the content (a load, a new document, setting a format's content) rebuilds the object
// over the new main story, whoever replaces it: the object hears the model clear its content and
// the content interface report the new one. Positions, ranges and child objects made before keep
// their last values and raise "Error: this document is no longer valid" when used; a sub-document
// opened over another story (a header's) ends with it. The object rebuilds when the content is
// cleared, once: a replacement inside an update is announced only when the outermost update
// ends, and what was handed out in between stands on the new content and stays valid.
#pragma once

#include <memory>
#include <vector>

#include "api/document_api_control.h"
#include "api/native_sub_document.h"
#include "base/multicast_event.h"

namespace qw {

class NativeNumberingListCollection;
class NativeAbstractNumberingListCollection;
class NativeSectionCollection;
class NativeStyles;
class NativeSelectionCollection;
class IRichEditSelectionCollection;

class NativeDocument final : public NativeSubDocument, public IRichEditDocument {
 public:
  // Over the model of a document server, which finalizes it before it lets the model go. The
  // editing control that shows the document, if any, cuts and pastes the selection and moves
  // into another story (`control`), and the document then offers mail-merge options; a document
  // without one has neither. Defined with the story objects (story_objects.cpp), which it gives
  // every story it opens.
  static std::shared_ptr<NativeDocument> Create(
      qw::DocumentModel& model, std::unique_ptr<IDocumentApiControl> control = nullptr);
  ~NativeDocument() override;

  RichEditDocumentUnit MeasurementUnit() const { return measurement_unit_; }
  void SetMeasurementUnit(RichEditDocumentUnit value);

  std::u16string Text() override;
  void SetText(std::u16string_view value) override;
  std::u16string RtfText() override;
  void SetRtfText(std::u16string_view value) override;
  std::vector<uint8_t> OpenXmlBytes() override;
  void SetOpenXmlBytes(const std::vector<uint8_t>& value) override;
  std::vector<uint8_t> DocBytes() override;
  void SetDocBytes(const std::vector<uint8_t>& value) override;
  void CreateNewDocument() override;
  std::shared_ptr<IRichEditCharacterPropertiesBase> DefaultCharacterProperties() override;
  std::shared_ptr<IRichEditParagraphPropertiesBase> DefaultParagraphProperties() override;
  std::shared_ptr<IRichEditSectionCollection> Sections() override;
  std::shared_ptr<IRichEditSection> InsertSection(const DocumentPositionPtr& position) override;
  std::shared_ptr<IRichEditSection> AppendSection() override;
  std::shared_ptr<IRichEditSection> GetSection(const DocumentPositionPtr& position) override;
  std::shared_ptr<IRichEditNumberingListCollection> NumberingLists() override;
  std::shared_ptr<IRichEditCharacterStyleCollection> CharacterStyles() override;
  std::shared_ptr<IRichEditParagraphStyleCollection> ParagraphStyles() override;
  std::shared_ptr<IRichEditTableStyleCollection> TableStyles() override;
  std::shared_ptr<IRichEditTablePropertiesBase> DefaultTableProperties() override;
  std::shared_ptr<IRichEditAbstractNumberingListCollection> AbstractNumberingLists() override;
  // A sub-document over another story of the document (a header's, a footer's), finalized
  // together with this object.
  std::shared_ptr<NativeSubDocument> OpenSubDocument(qw::PieceTable& story);
  // Both ends at once, as one selection change, brought into the story being edited.
  void SetSelectionCore(int32_t start, int32_t end);
  std::shared_ptr<IRichEditSubDocument> ActiveSubDocument() override;
  DocumentPositionPtr CaretPosition() override;
  void SetCaretPosition(const DocumentPositionPtr& position) override;
  DocumentRangePtr Selection() override;
  void SetSelection(const DocumentRangePtr& range) override;
  // The selection as a list of ranges; one object until the content is replaced.
  std::shared_ptr<IRichEditSelectionCollection> Selections() override;
  bool IsDocumentProtected() override;
  void Protect(std::u16string_view password) override;
  void Unprotect() override;
  void SetEncryptionPassword(std::u16string_view password) override;
  bool HasEncryptionPassword() override;
  // A stream that no reader reads raises the reader's error; the document is then as the reader
  // left it (a new empty document for a broken file of a known format).
  void LoadDocument(Stream& stream, RichEditDocumentFormat format) override;
  void LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) override;
  void SaveDocument(Stream& stream, RichEditDocumentFormat format) override;
  void SaveDocument(const std::u16string& file_name, RichEditDocumentFormat format) override;
  void Copy() override;
  void Copy(const DocumentRangePtr& range) override;
  void Cut() override;
  void Cut(const DocumentRangePtr& range) override;
  void Paste() override;
  void Paste(RichEditDocumentFormat format) override;
  std::shared_ptr<IRichEditMailMergeOptions> CreateMailMergeOptions() override;
  void MailMerge(const std::shared_ptr<IRichEditDocument>& target) override;
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                 const std::shared_ptr<IRichEditDocument>& target) override;
  void MailMerge(const std::u16string& file_name, RichEditDocumentFormat format) override;
  void MailMerge(Stream& stream, RichEditDocumentFormat format) override;
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                 const std::u16string& file_name, RichEditDocumentFormat format) override;
  void MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options, Stream& stream,
                 RichEditDocumentFormat format) override;
  void ChangeActiveDocument(const std::shared_ptr<IRichEditSubDocument>& document) override;

 protected:
  void DestroyObjects() override;
  void SubscribeInternalAPIEventsCore() override;
  void UnsubscribeInternalAPIEventsCore() override;

 private:
  NativeDocument(qw::DocumentModel& model, std::unique_ptr<IDocumentApiControl> control,
                 StoryObjectsMaker make_objects);
  // The given options, or the defaults for the forms without them.
  const IRichEditMailMergeOptions& MergeOptions(
      const std::shared_ptr<IRichEditMailMergeOptions>& options,
      std::shared_ptr<IRichEditMailMergeOptions>& defaults);
  std::shared_ptr<IRichEditSection> InsertSectionCore(const IRichEditDocumentPosition& position,
                                                      bool append);
  void SubscribeDocumentModelEvents();
  void UnsubscribeDocumentModelEvents();
  // The model cleared its content (every story but the main one is freed by now).
  void OnInnerDocumentCleared();
  // ActiveSubDocument as the sub-document it is.
  std::shared_ptr<NativeSubDocument> ActiveStory();
  // The content was replaced: the object stands on the new main story.
  void ContentReplaced();
  template <typename F>
  void ReplaceContent(F&& replace);

  std::unique_ptr<IDocumentApiControl> control_;  // null for a document without a control
  RichEditDocumentUnit measurement_unit_ = RichEditDocumentUnit::Document;
  std::shared_ptr<IRichEditCharacterPropertiesBase> default_character_properties_;
  std::shared_ptr<IRichEditParagraphPropertiesBase> default_paragraph_properties_;
  std::shared_ptr<IRichEditTablePropertiesBase> default_table_properties_;
  std::shared_ptr<NativeSectionCollection> sections_;                      // made on first request
  std::shared_ptr<NativeNumberingListCollection> numbering_lists_;         // made on first request
  std::shared_ptr<NativeAbstractNumberingListCollection> abstract_lists_;  // made on first request
  std::shared_ptr<NativeSelectionCollection> selections_;                  // made on first request
  std::vector<std::weak_ptr<NativeSubDocument>> opened_;
  EventToken document_replaced_token_ = kNoEventToken;
  EventToken document_cleared_token_ = kNoEventToken;
  // Set while this object replaces the content itself: it rebuilds once, when done.
  bool replacing_ = false;
  // Set from the model's clearing of the content (this object has rebuilt, or will when its own
  // replacement is done) until the replacement is announced: that announcement rebuilds nothing.
  bool rebuilt_for_replacement_ = false;
  std::unique_ptr<NativeStyles> styles_;  // made on first request
  NativeStyles& Styles();
};

}  // namespace qw
