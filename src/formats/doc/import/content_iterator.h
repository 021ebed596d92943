// Where each object of a Word 97-2003 document's text belongs. All stories lie in one run of
// character positions (main text, footnotes, the header document, macros, comments, endnotes,
// text boxes, header text boxes); the iterator follows the position as the content builder reads,
// keeps one state per story, hands out the collection the next objects go into and files each
// note and text box under its key.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/doc/import/doc_objects.h"
#include "formats/doc/structures/field_tables.h"

namespace qw {
class ByteReader;
class ByteWriter;
class PieceTable;
}  // namespace qw

namespace qw::doc {

class DocBookmarkIterator;
class DocCommentsIterator;
class DocRangeEditPermissionIterator;
class FileInformationBlock;

enum class DocContentState : uint8_t {
  MainDocument,
  Footnotes,
  HeadersFootersStory,
  HeadersFootersEnd,
  Macro,
  Comments,
  Endnotes,
  TextBoxes,
  HeaderTextBoxes,
  Final,
};

// The story positions of the header document (PlcfHdd), relative to its start. The stories lie
// between the first and the second-to-last entry: the last entry lies past the header text.
class DocHeadersFootersPositions {
 public:
  static DocHeadersFootersPositions FromStream(ByteReader& table_stream, int32_t offset,
                                               int32_t size);
  void Write(ByteWriter& writer) const;

  bool IsEmpty() const { return character_positions.empty(); }
  // The stories the table holds; none for fewer than three positions.
  int32_t StoryCount() const;
  // The end of the current story.
  int32_t GetNextStoryPosition() const;
  void AdvanceNext() { ++current_index_; }
  // The current story is the last one.
  bool IsLastHeaderFooter() const { return current_index_ + 1 >= StoryCount(); }
  int32_t CurrentIndex() const { return current_index_; }

  std::vector<int32_t> character_positions;

 private:
  int32_t current_index_ = 0;
};

// The collections of the header document's stories in story order: six note separators, then six
// stories a section (even and odd header, even and odd footer, first header and footer).
class DocHeadersFooters {
 public:
  // Null when the story was not read.
  const DocObjectCollection* GetEvenPageHeaderObjects(int32_t section) const;
  const DocObjectCollection* GetOddPageHeaderObjects(int32_t section) const;
  const DocObjectCollection* GetEvenPageFooterObjects(int32_t section) const;
  const DocObjectCollection* GetOddPageFooterObjects(int32_t section) const;
  const DocObjectCollection* GetFirstPageHeaderObjects(int32_t section) const;
  const DocObjectCollection* GetFirstPageFooterObjects(int32_t section) const;
  const DocObjectCollection* GetCollectionByIndex(int64_t index) const;

  DocObjectCollection& AddCollection() { return headers_footers_.emplace_back(); }
  DocObjectCollection& ActiveCollection() { return headers_footers_.back(); }
  size_t Count() const { return headers_footers_.size(); }

 private:
  std::vector<DocObjectCollection> headers_footers_;
};

// Walks a story's field table in step with its field characters: which characters are marks,
// which field is open, and the end flags (locked) each end mark gives its run. Without a table
// every field character is a mark.
class DocFieldsIterator {
 public:
  DocFieldsIterator() = default;
  explicit DocFieldsIterator(DocFieldTable table) : field_table_(std::move(table)) {}

  // False for an end mark while no field is open: that character is no mark. An end mark's flags
  // go to `end_properties` when given.
  bool MoveNext(uint8_t* end_properties = nullptr);
  // Back to the start of the current story.
  void Reset();
  // The stories of the header document share one table: each replay starts at its own story.
  void BeginStory();
  FieldType GetCurrentFieldType() const;

  // Called as the builder adds field mark objects to the story's collection.
  void FieldBeginAdded(const DocObjectCollection& destination);
  // After a separator: the field's code starts with SHAPE.
  void SetShapeField(const DocObjectCollection& destination);
  void ResetShapeField() {
    shape_field_ = false;
    shape_picture_taken_ = false;
  }
  bool ShapeField() const { return shape_field_; }
  // The SHAPE field's picture now stands in line in its result (the builder took it from the
  // drawn shape): the field has nothing left to do.
  void SetShapePictureTaken() { shape_picture_taken_ = true; }
  // After an end: a field kept only for older programs (SHAPE MERGEFORMAT, FORMCHECKBOX, a SHAPE
  // field whose picture was taken in line) gives way to its result; an unsupported object of the
  // result covers the whole former field.
  void CheckFieldCompatibility(DocObjectCollection& destination);

 private:
  // The code of the newest field: the text between its begin and its separator.
  std::u16string GetFieldCode(const DocObjectCollection& destination, size_t begin,
                              size_t& separator) const;
  std::optional<size_t> NewestBegin(const DocObjectCollection& destination) const;

  DocFieldTable field_table_;
  size_t current_field_index_ = 0;
  size_t story_start_index_ = 0;
  std::vector<const DocFieldBeginDescriptor*> field_begin_descriptors_;
  // Where the begin objects of the open fields lie in the collection.
  std::vector<size_t> field_begin_objects_;
  bool shape_field_ = false;
  bool shape_picture_taken_ = false;
};

class ContentIterator;

class DocIteratorState {
 public:
  DocIteratorState(int32_t threshold, DocObjectCollection* destination);
  virtual ~DocIteratorState() = default;
  DocIteratorState(const DocIteratorState&) = delete;
  DocIteratorState& operator=(const DocIteratorState&) = delete;

  virtual DocContentState GetCurrentState() const = 0;
  virtual DocContentState GetNextState() const = 0;
  virtual bool GetReadingComplete() const { return false; }
  virtual void Advance(int32_t) {}
  virtual void Update() {}
  // Reached or passed: a story whose end falls inside a run still ends.
  virtual bool ShouldChangeState(int32_t character_position) const {
    return character_position >= threshold_;
  }
  virtual void FinishState() { FinishFields(); }

  DocObjectCollection& Destination() { return *destination_; }
  DocFieldsIterator* FieldIterator() const { return field_iterator_.get(); }
  void SetFieldIterator(std::shared_ptr<DocFieldsIterator> value) {
    field_iterator_ = std::move(value);
  }
  int32_t Threshold() const { return threshold_; }
  void RemoveLastObject();
  // Field begins and ends that do not pair up (expected marks do not count).
  bool HasUnbalancedFields(const DocObjectCollection& collection) const;

 protected:
  virtual void FinishFields();
  // Replays the field table over every field character of the collection.
  void NormalizeFields(DocObjectCollection& collection);
  void CreateDestination();

 private:
  int32_t threshold_;
  DocObjectCollection* destination_;
  std::unique_ptr<DocObjectCollection> owned_destination_;
  std::shared_ptr<DocFieldsIterator> field_iterator_;
};

class MainDocumentIteratorState final : public DocIteratorState {
 public:
  using DocIteratorState::DocIteratorState;
  DocContentState GetCurrentState() const override { return DocContentState::MainDocument; }
  DocContentState GetNextState() const override { return DocContentState::Footnotes; }
};

// A story of one item per boundary pair (notes, comments, text boxes), each filed under its key.
class CompositeObjectIteratorState : public DocIteratorState {
 public:
  CompositeObjectIteratorState(int32_t threshold, DocObjectCollectionDictionary& objects,
                               const std::vector<int32_t>& references,
                               const std::vector<int32_t>& positions);
  void Advance(int32_t length) override { character_position_ += length; }
  void Update() override;

 protected:
  void FinishFields() override;
  virtual void FinishItem();
  // Files the destination under the current item's key, or drops it for a key of 0 or less.
  void FileItem(bool drop_non_positive_keys);

  DocObjectCollectionDictionary& composite_objects_;
  const std::vector<int32_t>& references_;
  const std::vector<int32_t>& positions_;
  int64_t character_position_ = 0;
  size_t current_item_index_ = 0;
  bool should_normalize_fields_ = false;
};

class FootNotesIteratorState final : public CompositeObjectIteratorState {
 public:
  FootNotesIteratorState(int32_t threshold, DocObjectCollectionDictionary& objects,
                         const std::vector<int32_t>& references,
                         const std::vector<int32_t>& positions, bool has_headers)
      : CompositeObjectIteratorState(threshold, objects, references, positions),
        has_headers_(has_headers) {}
  DocContentState GetCurrentState() const override { return DocContentState::Footnotes; }
  DocContentState GetNextState() const override {
    return has_headers_ ? DocContentState::HeadersFootersStory : DocContentState::Macro;
  }

 private:
  bool has_headers_;
};

class HeaderFooterIteratorStoryState final : public DocIteratorState {
 public:
  HeaderFooterIteratorStoryState(int32_t threshold, DocObjectCollection& destination,
                                 DocHeadersFootersPositions& positions)
      : DocIteratorState(threshold, &destination), positions_(positions) {}
  DocContentState GetCurrentState() const override { return DocContentState::HeadersFootersStory; }
  DocContentState GetNextState() const override { return next_state_; }
  // The story's closing paragraph mark belongs to no header.
  void FinishState() override;

 private:
  DocHeadersFootersPositions& positions_;
  DocContentState next_state_ = DocContentState::HeadersFootersStory;
};

// What follows the last header story up to the end of the header text, thrown away.
class HeaderFooterEndIteratorState final : public DocIteratorState {
 public:
  explicit HeaderFooterEndIteratorState(int32_t threshold) : DocIteratorState(threshold, nullptr) {}
  DocContentState GetCurrentState() const override { return DocContentState::HeadersFootersEnd; }
  DocContentState GetNextState() const override { return DocContentState::Macro; }
};

// The macro story: no reader of macros, so its objects are thrown away.
class MacroIteratorState final : public DocIteratorState {
 public:
  explicit MacroIteratorState(int32_t threshold) : DocIteratorState(threshold, nullptr) {}
  DocContentState GetCurrentState() const override { return DocContentState::Macro; }
  DocContentState GetNextState() const override { return DocContentState::Comments; }
};

class CommentsIteratorState final : public CompositeObjectIteratorState {
 public:
  using CompositeObjectIteratorState::CompositeObjectIteratorState;
  DocContentState GetCurrentState() const override { return DocContentState::Comments; }
  DocContentState GetNextState() const override { return DocContentState::Endnotes; }
};

class EndnotesIteratorState final : public CompositeObjectIteratorState {
 public:
  using CompositeObjectIteratorState::CompositeObjectIteratorState;
  DocContentState GetCurrentState() const override { return DocContentState::Endnotes; }
  DocContentState GetNextState() const override { return DocContentState::TextBoxes; }
};

class TextBoxesIteratorState : public CompositeObjectIteratorState {
 public:
  using CompositeObjectIteratorState::CompositeObjectIteratorState;
  DocContentState GetCurrentState() const override { return DocContentState::TextBoxes; }
  DocContentState GetNextState() const override { return DocContentState::HeaderTextBoxes; }

 protected:
  // The item's closing paragraph mark goes; an item without a shape id is dropped.
  void FinishItem() override;
};

class HeaderTextBoxesIteratorState final : public TextBoxesIteratorState {
 public:
  using TextBoxesIteratorState::TextBoxesIteratorState;
  DocContentState GetCurrentState() const override { return DocContentState::HeaderTextBoxes; }
  DocContentState GetNextState() const override { return DocContentState::Final; }
};

class FinalIteratorState final : public DocIteratorState {
 public:
  FinalIteratorState() : DocIteratorState(INT32_MAX, nullptr) {}
  DocContentState GetCurrentState() const override { return DocContentState::Final; }
  DocContentState GetNextState() const override { return DocContentState::Final; }
  bool GetReadingComplete() const override { return true; }
  bool ShouldChangeState(int32_t) const override { return false; }
};

// The reference positions of the notes and the collection of every note's text.
class DocNotesIterator {
 public:
  DocObjectCollectionDictionary foot_notes;
  DocObjectCollectionDictionary end_notes;
  std::vector<int32_t> foot_note_references;
  std::vector<int32_t> end_note_references;

  // Empty when the file has no note for the reference.
  const DocObjectCollection& GetFootNoteObjects(int32_t character_position) const;
  const DocObjectCollection& GetEndNoteObjects(int32_t character_position) const;
};

// The reference positions of a note table (PlcffndRef, PlcfendRef): the positions before the
// 2-byte entries.
[[nodiscard]] std::vector<int32_t> ReadNoteReferences(ByteReader& table_stream, int32_t offset,
                                                      int32_t size);
// A table of positions of `size` bytes: size / 4 of them.
[[nodiscard]] std::vector<int32_t> ReadCharacterPositions(ByteReader& table_stream, int32_t offset,
                                                          int32_t size);
// The boundaries of a text box table (PlcftxbxTxt): (size - 4) / 26 + 1 positions.
[[nodiscard]] std::vector<int32_t> ReadTextBoxPositions(ByteReader& table_stream, int32_t offset,
                                                        int32_t size);
// The shape ids of a text box table, one per text box.
[[nodiscard]] std::vector<int32_t> ReadTextBoxShapeIds(ByteReader& table_stream, int32_t offset,
                                                       int32_t size);

class ContentIterator {
 public:
  ContentIterator(const FileInformationBlock& fib, ByteReader& table_stream,
                  bool keep_bookmarks_for_removed_ranges = true,
                  bool keep_permissions_for_removed_ranges = true);
  ~ContentIterator();
  ContentIterator(const ContentIterator&) = delete;
  ContentIterator& operator=(const ContentIterator&) = delete;

  // False once every story has been read.
  bool ShouldProcessTextRun() const { return !state_->GetReadingComplete(); }
  // The position before the advance.
  int32_t AdvanceNext(int32_t length);
  DocObjectCollection& Destination() { return state_->Destination(); }
  void UpdateState();
  DocContentState CurrentState() const { return state_->GetCurrentState(); }
  // The comments the file's reference table names.
  int32_t CommentCount() const { return static_cast<int32_t>(comment_references_.size()); }
  int32_t CurrentCharacterPosition() const { return current_character_position_; }

  // Whether the story's field table takes the field character as a mark.
  bool AdvanceField(uint8_t* end_properties);
  DocFieldsIterator* FieldIterator() const { return state_->FieldIterator(); }
  // A footnote or endnote reference at a reference position, else a note's own number.
  std::unique_ptr<DocObject> GetNoteObject(const DocObjectInfo& info,
                                           PropertyContainer* container) const;
  // Every story end and item boundary as an absolute position: the runs end there.
  std::vector<int32_t> StoryBorders() const;

  // The position mapping of the story being imported, for the bookmarks (the comment and
  // permission iterators join here too): the file positions of the collection's objects.
  void BeginEmbeddedContent(const DocObjectCollection& collection);
  void EndEmbeddedContent();
  void AdvancePosition(int32_t log_position, int32_t original_position, int32_t length);
  // The bookmarks of the story just imported join its piece table.
  void InsertBookmarks(qw::PieceTable& piece_table);
  void InsertRangeEditPermissions(qw::PieceTable& piece_table);

  DocObjectCollection& MainTextDocObjects() { return main_text_doc_objects_; }
  const DocHeadersFooters& HeadersFooters() const { return headers_footers_; }
  const DocNotesIterator& NotesIterator() const { return notes_iterator_; }
  const DocObjectCollection& GetMainTextBoxObjects(int32_t shape_id) const;
  // The comment text read for each reference position; the model takes no comments.
  const DocObjectCollectionDictionary& Comments() const { return comments_; }
  const DocCommentsIterator& CommentsIterator() const { return *comments_iterator_; }
  const DocObjectCollection& GetHeaderTextBoxObjects(int32_t shape_id) const;

 private:
  std::unique_ptr<DocIteratorState> CreateState(DocContentState state);
  void SwitchStates();

  int32_t current_character_position_ = 0;
  int32_t main_document_length_;
  int32_t foot_notes_start_;
  int32_t headers_start_;
  int32_t headers_end_;
  int32_t macro_end_;
  int32_t comments_start_;
  int32_t comments_end_;
  int32_t endnotes_start_;
  int32_t endnotes_end_;
  int32_t text_boxes_start_;
  int32_t text_boxes_end_;
  int32_t header_text_boxes_start_;
  int32_t header_text_boxes_end_;

  DocHeadersFootersPositions header_positions_;
  std::vector<int32_t> foot_note_positions_;
  std::vector<int32_t> end_note_positions_;
  std::vector<int32_t> comment_positions_;
  std::vector<int32_t> comment_references_;
  std::vector<int32_t> text_box_positions_;
  std::vector<int32_t> text_box_shape_ids_;
  std::vector<int32_t> header_text_box_positions_;
  std::vector<int32_t> header_text_box_shape_ids_;

  DocObjectCollection main_text_doc_objects_;
  DocHeadersFooters headers_footers_;
  DocNotesIterator notes_iterator_;
  DocObjectCollectionDictionary comments_;
  DocObjectCollectionDictionary main_text_boxes_;
  DocObjectCollectionDictionary header_text_boxes_;
  std::unique_ptr<DocIteratorState> state_;
  // The field tables by story, taken by each story's state as it starts; the header document's
  // stories share one.
  std::vector<DocFieldTable> field_tables_;
  std::shared_ptr<DocFieldsIterator> header_fields_;
  std::unique_ptr<DocBookmarkIterator> bookmark_iterator_;
  // The comments' tables: their reference positions key the comment story's collections.
  std::unique_ptr<DocCommentsIterator> comments_iterator_;
  std::unique_ptr<DocRangeEditPermissionIterator> permission_iterator_;
};

}  // namespace qw::doc
