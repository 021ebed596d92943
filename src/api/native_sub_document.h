// The frame of the document API's objects: the sub-document over one story with its life cycle
// (valid from construction until Finalize, valid again after Reinitialize), its checks, the live
// positions that the model's anchors keep up to date, the ranges over two positions, and the
// conversion between the API's unit and model units.
//
// A position keeps its sub-document alive; while both live and the sub-document is valid, the
// position's anchor is registered with the model's content interface and moves with every change
// before it. When the content is replaced or the sub-document finalized, the anchors are let go:
// older positions keep their last value and never reach the model again, and an operation given
// one raises "Error: this document is no longer valid" (a position belongs to one life of its
// sub-document: a document object rebuilt over new content does not take the old ones).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "api/document_api.h"
#include "model/core/document_model_position.h"
#include "model/core/unit_converters.h"

namespace qw {

class DocumentContentInserter;
class DocumentModel;
class DocumentModelPositionAnchor;
class DocumentSettings;
class InternalAPI;
class NativeDocument;
class NativeParagraphCollection;
class PieceTable;
class SelectionRangeCollection;
class SimpleDocumentModel;

class NativeSubDocument;
class TextRunBase;

// The collections over a story's bookmarks, hyperlinks, fields, tables, pictures and shapes. Their
// classes sit in the library above the sub-document's (api/story_objects.cpp), which gives every
// sub-document its own set when it is made; the sub-document hands them out and lets them go.
class StoryObjectsBase {
 public:
  virtual ~StoryObjectsBase() = default;
  // Those kept are made on first request.
  virtual std::shared_ptr<IRichEditBookmarkCollection> Bookmarks() = 0;
  virtual std::shared_ptr<IRichEditHyperlinkCollection> Hyperlinks() = 0;
  virtual std::shared_ptr<IRichEditFieldCollection> Fields() = 0;
  virtual std::shared_ptr<IRichEditDocumentImageCollection> Images() = 0;
  virtual std::shared_ptr<IRichEditShapeCollection> Shapes() = 0;
  virtual std::shared_ptr<IRichEditTableCollection> Tables() = 0;
  // The collections kept let go of the model's events (their objects become invalid); with
  // `forget`, they are dropped too, and the next request makes new ones.
  virtual void Detach(bool forget) = 0;
};
// Makes the set of a sub-document, which it keeps as a reference.
using StoryObjectsMaker = std::unique_ptr<StoryObjectsBase> (*)(NativeSubDocument& document);

class NativeDocumentPosition final : public IRichEditDocumentPosition {
 public:
  NativeDocumentPosition(std::shared_ptr<NativeSubDocument> document,
                         const DocumentModelPosition& position);
  ~NativeDocumentPosition() override;
  NativeDocumentPosition(const NativeDocumentPosition&) = delete;
  NativeDocumentPosition& operator=(const NativeDocumentPosition&) = delete;

  bool Equals(const IRichEditDocumentPosition* other) const override;
  int32_t CompareTo(const IRichEditDocumentPosition& other) const override;
  int32_t GetHashCode() const override { return ToInt(); }
  int32_t ToInt() const override { return position_.LogPosition(); }
  std::u16string ToString() const override;

  const std::shared_ptr<NativeSubDocument>& Document() const { return document_; }
  const DocumentModelPosition& Position() const { return position_; }
  // Made in the sub-document's present life, which has not ended.
  bool IsCurrent() const;

 private:
  std::shared_ptr<NativeSubDocument> document_;
  uint32_t generation_;  // the sub-document's life it was made in
  DocumentModelPosition position_;
  std::unique_ptr<DocumentModelPositionAnchor> anchor_;
};

class NativeDocumentRange final : public IRichEditDocumentRange {
 public:
  NativeDocumentRange(DocumentPositionPtr start, DocumentPositionPtr end)
      : start_(std::move(start)), end_(std::move(end)) {}
  // Two new position objects, also when the model positions are equal.
  NativeDocumentRange(const std::shared_ptr<NativeSubDocument>& document,
                      const DocumentModelPosition& start, const DocumentModelPosition& end);

  DocumentPositionPtr End() const override { return end_; }
  DocumentPositionPtr Start() const override { return start_; }
  int32_t Length() const override;
  bool Contains(const IRichEditDocumentPosition& position) const override;
  // The very position objects, not copies.
  const DocumentPositionPtr& NormalizedStart() const;
  const DocumentPositionPtr& NormalizedEnd() const;

 private:
  DocumentPositionPtr start_;
  DocumentPositionPtr end_;
};

// Orders ranges by their normalized starts alone.
struct RangeComparer {
  int32_t Compare(const IRichEditDocumentRange& left, const IRichEditDocumentRange& right) const;
};

// The model update that a formatting bracket's begin call opened, kept by the properties object
// it handed out. Only an end call on the story it was begun on closes it, and only once: an end
// call on another story or document, or a second one, raises and changes nothing. Once the story
// has gone in between (the content was replaced, the sub-document finalized) the end call still
// closes the update, while the model stands, and then raises "Error: this document is no longer
// valid" without writing.
class FormattingBracket {
 public:
  explicit FormattingBracket(NativeSubDocument& document);
  // Closes the bracket through `ending` and runs `write` inside the update, which is closed also
  // when the write fails.
  void End(NativeSubDocument& ending, const std::function<void()>& write);
  NativeSubDocument& Document() const { return *document_; }

 private:
  std::shared_ptr<NativeSubDocument> document_;  // the one begun on
  // The document object: the model stands while it is valid.
  std::weak_ptr<NativeSubDocument> main_;
  uint32_t generation_;
  bool open_ = true;
};

// The sub-document of one story. Made through Create, which runs the life cycle's first steps
// once the object is owned by a shared pointer (positions hold it that way); `make_objects` makes
// its story objects.
class NativeSubDocument : public virtual IRichEditSubDocument,
                          public std::enable_shared_from_this<NativeSubDocument> {
 public:
  static std::shared_ptr<NativeSubDocument> Create(PieceTable& piece_table,
                                                   NativeDocument* main_document,
                                                   StoryObjectsMaker make_objects);
  ~NativeSubDocument() override;
  NativeSubDocument(const NativeSubDocument&) = delete;
  NativeSubDocument& operator=(const NativeSubDocument&) = delete;

  qw::PieceTable& PieceTable() const { return *piece_table_; }
  qw::DocumentModel& DocumentModel() const;
  // The same document at the simple tier: its update bracket, history, styles, selection and
  // active story, which most of the API objects use.
  SimpleDocumentModel& SimpleModel() const;
  // The document's settings (the default tab width among them).
  qw::DocumentSettings& DocumentSettings() const;
  qw::InternalAPI& GetInternalAPI() const;
  bool IsValid() const { return is_valid_; }
  // Counts the ends of the object's lives: Finalize and ContentCleared each end one.
  uint32_t Generation() const { return generation_; }
  // The model freed the story under the object (a header's, a text box's, with the content):
  // nothing may reach it any more.
  bool IsStoryFreed() const { return story_freed_; }
  // The document object of the server, or null while it is being made.
  NativeDocument* MainDocument() const { return main_document_; }

  void Initialize();
  void Finalize();
  void Reinitialize();
  // The model has cleared its content, and with it freed every story but the main one, whose
  // object stays: the object ends its life as Finalize does, but neither it nor its objects read
  // the story on the way, and the model has already let go of the anchors.
  void ContentCleared(bool story_freed);
  void RegisterAnchor(DocumentModelPositionAnchor& anchor);
  void UnregisterAnchor(DocumentModelPositionAnchor& anchor);

  // Checks.
  void CheckValid() const;
  // Also raises for an object of an earlier life (handed out before the content was replaced).
  void CheckGeneration(uint32_t generation) const;
  void CheckDocumentPosition(const IRichEditDocumentPosition& position) const;
  // Both ends must lie in this story.
  void CheckDocumentRange(const IRichEditDocumentRange& range) const;

  // Positions and ranges.
  DocumentPositionPtr CreatePosition(int32_t log_position) override;
  // No check and no clamping.
  std::shared_ptr<NativeDocumentPosition> CreatePositionCore(int32_t log_position);
  DocumentRangePtr CreateRange(int32_t start, int32_t length) override;
  DocumentRangePtr CreateRange(const DocumentPositionPtr& start, int32_t length) override;
  std::shared_ptr<NativeDocumentRange> CreateEmptyRange(int32_t log_position);
  DocumentRangePtr Range() const override;
  int32_t Length() const override;
  // One past the final paragraph mark; no validity check.
  DocumentPositionPtr EndPosition() const;
  // Clamped to 0 .. the story's end log position.
  int32_t NormalizeLogPosition(int32_t log_position) const;
  static int32_t NormalizeLogPosition(const qw::PieceTable& piece_table, int32_t log_position);
  RichEditSubDocumentType GetSubDocumentType() const override;
  std::shared_ptr<IRichEditParagraphCollection> Paragraphs() override;
  std::shared_ptr<IRichEditBookmarkCollection> Bookmarks() override;
  std::shared_ptr<IRichEditHyperlinkCollection> Hyperlinks() override;
  std::shared_ptr<IRichEditFieldCollection> Fields() override;
  std::shared_ptr<IRichEditDocumentImageCollection> Images() override;
  std::shared_ptr<IRichEditShapeCollection> Shapes() override;
  std::shared_ptr<IRichEditTableCollection> Tables() override;

  // Units.
  RichEditDocumentUnit Unit() const override;
  void SetUnit(RichEditDocumentUnit value) override;
  virtual void UnitsChanged() { UpdateUnitConverters(); }
  int32_t UnitsToModelUnits(float value) const;
  float UnitsToModelUnitsF(float value) const;
  float ModelUnitsToUnits(int32_t value) const;
  float ModelUnitsToUnitsF(float value) const;
  std::optional<float> ModelUnitsToUnits(std::optional<int32_t> value) const;
  std::optional<float> ModelUnitsToUnitsF(std::optional<float> value) const;
  float PointsToModelUnitsF(float value) const;
  float ModelUnitsToPointsF(float value) const;

  // Content.
  DocumentRangePtr AppendDocumentContent(Stream& stream, RichEditDocumentFormat format,
                                         const std::u16string& source_uri,
                                         RichEditInsertOptions options) override;
  DocumentRangePtr AppendDocumentContent(const DocumentRangePtr& range,
                                         RichEditInsertOptions options) override;
  DocumentRangePtr InsertDocumentContent(const DocumentPositionPtr& position, Stream& stream,
                                         RichEditDocumentFormat format,
                                         const std::u16string& source_uri,
                                         RichEditInsertOptions options) override;
  DocumentRangePtr InsertDocumentContent(const DocumentPositionPtr& position,
                                         const DocumentRangePtr& range,
                                         RichEditInsertOptions options) override;
  int32_t AppendParagraph() override;
  int32_t InsertParagraph(const DocumentPositionPtr& position,
                          RichEditInsertOptions options) override;
  DocumentRangePtr AppendText(std::u16string_view text) override;
  DocumentRangePtr InsertText(const DocumentPositionPtr& position,
                              std::u16string_view text) override;
  DocumentRangePtr AppendSingleLineText(std::u16string_view text) override;
  DocumentRangePtr InsertSingleLineText(const DocumentPositionPtr& position,
                                        std::u16string_view text) override;
  DocumentRangePtr AppendRtfText(std::u16string_view text, RichEditInsertOptions options) override;
  DocumentRangePtr InsertRtfText(const DocumentPositionPtr& position, std::u16string_view text,
                                 RichEditInsertOptions options) override;

  void Delete(const DocumentRangePtr& range) override;
  void SelectAll() override;
  int32_t Replace(const DocumentRangePtr& range, std::u16string_view text) override;

  std::u16string GetText(const DocumentRangePtr& range,
                         const RichEditTextFragmentOptions& options) override;
  std::u16string GetRtfText(const DocumentRangePtr& range) override;
  std::vector<uint8_t> GetOpenXmlBytes(const DocumentRangePtr& range) override;
  // The one span an export of the range covers; null for an empty one.
  std::unique_ptr<SelectionRangeCollection> CreateSelectionRanges(
      const IRichEditDocumentRange& range) const;

  std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(int32_t start,
                                                                      int32_t length) override;
  std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(
      const DocumentPositionPtr& start, int32_t length) override;
  std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharacters(
      const DocumentRangePtr& range) override;
  // Over [start, end): the start clamped to the story, the end to one past its final mark.
  std::shared_ptr<IRichEditCharacterProperties> BeginUpdateCharactersCore(int32_t start,
                                                                          int64_t end);
  void EndUpdateCharacters(
      const std::shared_ptr<IRichEditCharacterProperties>& properties) override;

  std::shared_ptr<IRichEditParagraphProperties> BeginUpdateParagraphs(
      const DocumentRangePtr& range) override;
  void EndUpdateParagraphs(
      const std::shared_ptr<IRichEditParagraphProperties>& properties) override;
  // The first and the last paragraph a range touches; a range that ends where a paragraph starts
  // does not touch it.
  std::pair<int32_t, int32_t> CalculateParagraphsRange(const IRichEditDocumentRange& range) const;

  void BeginUpdate() override;
  void EndUpdate() override;

  std::vector<DocumentRangePtr> FindAll(std::u16string_view text, RichEditSearchOptions options,
                                        DocumentRangePtr range) override;
  std::vector<DocumentRangePtr> FindAll(std::shared_ptr<const Regex> regex,
                                        DocumentRangePtr range) override;
  int32_t ReplaceAll(std::u16string_view text, std::u16string_view replacement,
                     RichEditSearchOptions options, DocumentRangePtr range) override;
  int32_t ReplaceAll(std::shared_ptr<const Regex> regex, std::u16string_view replacement,
                     DocumentRangePtr range) override;
  std::shared_ptr<IRichEditSearchResult> StartSearch(std::u16string_view text,
                                                     RichEditSearchOptions options,
                                                     RichEditSearchDirection direction,
                                                     DocumentRangePtr range) override;
  std::shared_ptr<IRichEditRegexSearchResult> StartSearch(std::shared_ptr<const Regex> regex,
                                                          DocumentRangePtr range) override;

  std::shared_ptr<IRichEditRangePermissionCollection> BeginUpdateRangePermissions() override;
  void EndUpdateRangePermissions(
      const std::shared_ptr<IRichEditRangePermissionCollection>& permissions) override;
  void CancelUpdateRangePermissions(
      const std::shared_ptr<IRichEditRangePermissionCollection>&) override {}

  // The API range given back to its own class; a range of another kind raises.
  static const NativeDocumentRange& AsNativeRange(const IRichEditDocumentRange& range);
  // The indexes of the story's runs that `accept` takes, in story order; with a range, only
  // those starting inside it.
  std::vector<int32_t> RunsInRange(const IRichEditDocumentRange* range,
                                   const std::function<bool(const TextRunBase&)>& accept) const;
  static const NativeDocumentPosition& AsNativePosition(const IRichEditDocumentPosition& position);

 protected:
  NativeSubDocument(qw::PieceTable& piece_table, NativeDocument* main_document,
                    StoryObjectsMaker make_objects);
  // What made this sub-document's story objects, for the sub-documents it opens.
  StoryObjectsMaker ObjectsMaker() const { return make_objects_; }
  void SetMainDocument(NativeDocument* document) { main_document_ = document; }
  void SetPieceTable(qw::PieceTable& piece_table) { piece_table_ = &piece_table; }
  // The life cycle's hooks.
  // The objects that the story hands out are made on first request and let go (invalidated) when
  // the sub-document is finalized.
  virtual void CreateObjects() {}
  virtual void DestroyObjects();
  virtual void InitializeCore() {}
  virtual void FinalizeCore() { DestroyObjects(); }
  // Run while the object is valid: in Initialize after InitializeCore, in Finalize first.
  virtual void SubscribeInternalAPIEventsCore() {}
  virtual void UnsubscribeInternalAPIEventsCore() {}
  void UpdateUnitConverters();
  // Inserts with the inserter at the position; the range of what was inserted.
  DocumentRangePtr InsertContentCore(const IRichEditDocumentPosition& position,
                                     DocumentContentInserter& inserter);
  const NativeDocumentPosition& CheckedPosition(const DocumentPositionPtr& position) const;
  const NativeDocumentRange& CheckedRange(const DocumentRangePtr& range) const;

 private:
  void SubscribeInternalAPIEvents();
  void UnsubscribeInternalAPIEvents();

  qw::PieceTable* piece_table_;  // not owned
  // Not owned; outlives every story, so the objects reach its events also once theirs is freed.
  qw::DocumentModel* document_model_;
  NativeDocument* main_document_;                    // not owned
  const UnitConverter* unit_converter_ = nullptr;    // owned by the content interface
  const UnitConverter* points_converter_ = nullptr;  // owned by the content interface
  // The anchors registered through this sub-document and not yet unregistered: Finalize takes
  // them off the model, which may be gone by the time their positions are destroyed.
  std::unordered_set<DocumentModelPositionAnchor*> anchors_;
  std::shared_ptr<NativeParagraphCollection> paragraphs_;  // made on first request
  StoryObjectsMaker make_objects_;
  std::unique_ptr<StoryObjectsBase> objects_;
  bool is_valid_ = false;
  bool story_freed_ = false;
  uint32_t generation_ = 0;
};

}  // namespace qw
