/*
 * Splits the single run of character positions of a Word document into its stories and collects
 * each story's objects. The constructor reads the position, reference and field tables; after that
 * a caller alternates AdvanceNext, adding objects to Destination, and UpdateState. UpdateState
 * lets the current state file finished items, then SwitchStates replaces the state as long as its
 * threshold has been reached. States write into collections and dictionaries owned by
 * ContentIterator and borrow its tables, so they cannot outlive it. DocFieldsIterator walks a
 * field table in step with the field characters and can be rewound to replay a story whose marks
 * do not pair up.
 */
#include "formats/doc/import/content_iterator.h"

#include <algorithm>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/import/bookmark_iterator.h"
#include "formats/doc/structures/comment_tables.h"
#include "formats/doc/structures/file_information_block.h"

namespace qw::doc {
namespace {

// One text box takes a 4-byte position and a 22-byte entry; the position table has one extra
// closing position of 4 bytes.
constexpr int32_t kTextBoxEntrySize = 26;
// A 4-byte position plus a 2-byte entry for each note.
constexpr int32_t kNoteReferenceEntrySize = 6;

// The reader is taken by value, so reading here leaves the caller's copy where it was.
std::vector<int32_t> ReadPositions(ByteReader reader, size_t count) {
  // A count from a damaged file stops at the bytes there are.
  count = std::min(count, reader.Size() / 4);
  std::vector<int32_t> positions;
  positions.reserve(count);
  for (size_t i = 0; i < count; ++i) positions.push_back(reader.I32());
  return positions;
}

// Sums of file values are formed in 64 bits and brought back through here, so a huge position
// sticks at the limit of int32_t and does not overflow.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// One shared empty collection gives Lookup something to return by reference when the key is
// missing; a local one would dangle.
const DocObjectCollection& EmptyCollection() {
  static const DocObjectCollection kEmpty;
  return kEmpty;
}

const DocObjectCollection& Lookup(const DocObjectCollectionDictionary& dictionary, int32_t key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? EmptyCollection() : found->second;
}

// Only a to z are folded, so the result does not depend on the locale; other letters must match
// exactly.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  const auto fold = [](char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// Fields that older programs wrote around content of their own; their result is the content.
// A check box is a field of its own (its result is empty: the box is the field), kept as the
// other readers keep it.
bool IsCompatibilityFieldCode(std::u16string_view code) {
  return EqualsIgnoringCase(code, u" SHAPE  \\* MERGEFORMAT ");
}

// Leading spaces and tabs are skipped and the rest is compared as a prefix, so switches after the
// keyword do not matter.
bool StartsWithShape(std::u16string_view code) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!code.empty() && blank(code.front())) code.remove_prefix(1);
  constexpr std::u16string_view kShape = u"SHAPE";
  return code.size() >= kShape.size() && EqualsIgnoringCase(code.substr(0, kShape.size()), kShape);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Header and footer stories

DocHeadersFootersPositions DocHeadersFootersPositions::FromStream(ByteReader& table_stream,
                                                                  int32_t offset, int32_t size) {
  DocHeadersFootersPositions positions;
  if (size < 4) return positions;
  positions.character_positions =
      ReadPositions(TableBytes(table_stream, offset, size), static_cast<size_t>(size / 4));
  return positions;
}

void DocHeadersFootersPositions::Write(ByteWriter& writer) const {
  for (const int32_t position : character_positions)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
}

// The table holds one start per story and two closing entries, so 14 positions give 12 stories. A
// table of two or fewer gives 0, not a negative count.
int32_t DocHeadersFootersPositions::StoryCount() const {
  return std::max<int32_t>(0, static_cast<int32_t>(character_positions.size()) - 2);
}

// Story i runs from entry i to entry i + 1. Past the end of the table the result is 0, which
// CreateState clamps to the start of the header text, making an empty story.
int32_t DocHeadersFootersPositions::GetNextStoryPosition() const {
  const auto next = static_cast<size_t>(current_index_) + 1;
  return next < character_positions.size() ? character_positions[next] : 0;
}

// The index is 64 bits wide so that 6 * section cannot overflow for any int32_t section; a
// negative or too large one falls out here as null.
const DocObjectCollection* DocHeadersFooters::GetCollectionByIndex(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(headers_footers_.size())) return nullptr;
  return &headers_footers_[static_cast<size_t>(index)];
}

// Six collections of note separators come first, then six per section: section 0 has its even page
// header at index 6, section 1 at index 12. The five getters below differ only in the offset
// within the section.
const DocObjectCollection* DocHeadersFooters::GetEvenPageHeaderObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 6);
}
const DocObjectCollection* DocHeadersFooters::GetOddPageHeaderObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 7);
}
const DocObjectCollection* DocHeadersFooters::GetEvenPageFooterObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 8);
}
const DocObjectCollection* DocHeadersFooters::GetOddPageFooterObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 9);
}
const DocObjectCollection* DocHeadersFooters::GetFirstPageHeaderObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 10);
}
const DocObjectCollection* DocHeadersFooters::GetFirstPageFooterObjects(int32_t section) const {
  return GetCollectionByIndex(6 * int64_t{section} + 11);
}

// Each call uses up one descriptor, whatever it returns, so it has to be called exactly once for
// each field character, in text order. An extra or a skipped call would pair the later characters
// with the wrong descriptors.
bool DocFieldsIterator::MoveNext(uint8_t* end_properties) {
  const IDocFieldDescriptor* descriptor =
      field_table_.GetFieldDescriptorByIndex(current_field_index_++);
  // More marks than descriptors: the rest are still marks.
  if (descriptor == nullptr) return true;
  switch (descriptor->BoundaryType()) {
    case FieldBoundaryType::Begin:
      field_begin_descriptors_.push_back(static_cast<const DocFieldBeginDescriptor*>(descriptor));
      return true;
    case FieldBoundaryType::End:
      // The stray end has already used its descriptor, so the next field character still meets the
      // next one in the table.
      if (field_begin_descriptors_.empty()) return false;
      if (end_properties)
        *end_properties = static_cast<const DocFieldEndDescriptor*>(descriptor)->Properties();
      field_begin_descriptors_.pop_back();
      return true;
    case FieldBoundaryType::Separator:
      return true;
  }
  return true;
}

// Remembers where in the shared table this story begins, so that a later Reset replays this story
// and not the ones before it. Fields left open by the previous story are forgotten.
void DocFieldsIterator::BeginStory() {
  story_start_index_ = current_field_index_;
  field_begin_descriptors_.clear();
  field_begin_objects_.clear();
  shape_field_ = false;
  shape_picture_taken_ = false;
}

// Without a BeginStory call the start index is 0, so the replay covers the whole table; that is
// the case for stories with a table of their own.
void DocFieldsIterator::Reset() {
  current_field_index_ = story_start_index_;
  field_begin_descriptors_.clear();
  field_begin_objects_.clear();
  shape_field_ = false;
  shape_picture_taken_ = false;
}

FieldType DocFieldsIterator::GetCurrentFieldType() const {
  return field_begin_descriptors_.empty() ? FieldType::None
                                          : field_begin_descriptors_.back()->CalcFieldType();
}

// Records the index of the last object, so the begin object must already be in the collection when
// this is called.
void DocFieldsIterator::FieldBeginAdded(const DocObjectCollection& destination) {
  if (!destination.empty()) field_begin_objects_.push_back(destination.size() - 1);
}

std::optional<size_t> DocFieldsIterator::NewestBegin(const DocObjectCollection& destination) const {
  // A story item that ended inside a field left its begin in another collection.
  if (field_begin_objects_.empty()) return std::nullopt;
  // The stored index may belong to an earlier collection, so both its range and the type of the
  // object there are checked before it is used.
  const size_t begin = field_begin_objects_.back();
  if (begin >= destination.size() ||
      destination[begin]->GetDocObjectType() != DocObjectType::FieldBegin)
    return std::nullopt;
  return begin;
}

std::u16string DocFieldsIterator::GetFieldCode(const DocObjectCollection& destination, size_t begin,
                                               size_t& separator) const {
  std::u16string code;
  // The size of the collection stands for "no separator". Callers that loop from separator + 1
  // then find no result objects at all.
  separator = destination.size();
  for (size_t i = begin + 1; i < destination.size(); ++i) {
    const DocObject& object = *destination[i];
    if (object.GetDocObjectType() == DocObjectType::FieldSeparator) {
      separator = i;
      break;
    }
    if (object.GetDocObjectType() == DocObjectType::TextRun)
      code += static_cast<const DocTextRun&>(object).Text();
  }
  return code;
}

void DocFieldsIterator::SetShapeField(const DocObjectCollection& destination) {
  // Without a usable begin the flags keep their former values.
  const std::optional<size_t> begin = NewestBegin(destination);
  if (!begin) return;
  size_t separator = 0;
  const std::u16string code = GetFieldCode(destination, *begin, separator);
  shape_field_ = StartsWithShape(code);
  shape_picture_taken_ = false;
}

// Expects the field's end object to be the last one in the collection. With the begin at index 3,
// the separator at 5 and the end at 8, objects 6 and 7 move down to 3 and 4 and the collection
// shrinks from 9 objects to 5. A matching field without a separator has no result and disappears
// whole.
void DocFieldsIterator::CheckFieldCompatibility(DocObjectCollection& destination) {
  const std::optional<size_t> begin = NewestBegin(destination);
  // The entry is popped even if the field is then left alone, because its end has been reached;
  // otherwise the enclosing field's end would find the wrong begin.
  if (!field_begin_objects_.empty()) field_begin_objects_.pop_back();
  if (!begin || destination.size() < *begin + 2) return;
  size_t separator = 0;
  const std::u16string code = GetFieldCode(destination, *begin, separator);
  // A field with SHAPE code is dissolved on its code alone only for the exact MERGEFORMAT form;
  // with other switches its picture must have been taken in line first.
  if (!IsCompatibilityFieldCode(code) && !(shape_picture_taken_ && StartsWithShape(code))) return;
  const DocObject& end = *destination.back();
  // Start and length are read now, because the resize below destroys the begin and end objects. A
  // begin at 100 and an end at 119 of length 1 give a length of 20.
  const int32_t start_position = destination[*begin]->Position();
  const int32_t length = Saturate(int64_t{end.Position()} + end.GetLength() - start_position);
  DocObjectCollection result;
  for (size_t i = separator + 1; i + 1 < destination.size(); ++i) {
    std::unique_ptr<DocObject>& object = destination[i];
    // The object is rebuilt with the span of the whole field, since the marks and code around it
    // are about to go. Other result objects keep their own positions.
    if (object->GetDocObjectType() == DocObjectType::UnsupportedObject)
      object = std::make_unique<UnsupportedObject>(start_position, object->GetPropertyContainer(),
                                                   length);
    result.push_back(std::move(object));
  }
  // Cuts off the begin, the code, the separator, the emptied result slots and the end in one step;
  // the result objects are already held in `result`.
  destination.resize(*begin);
  for (std::unique_ptr<DocObject>& object : result) destination.push_back(std::move(object));
}

// ---------------------------------------------------------------------------------------------
// States

DocIteratorState::DocIteratorState(int32_t threshold, DocObjectCollection* destination)
    : threshold_(threshold), destination_(destination) {
  // A state given no collection owns one. What is put there is lost with the state unless it is
  // moved out first, as FileItem does.
  if (!destination_) CreateDestination();
}

// Replacing the owned collection destroys the former one, so a reference obtained earlier from
// Destination() is no longer valid afterwards.
void DocIteratorState::CreateDestination() {
  owned_destination_ = std::make_unique<DocObjectCollection>();
  destination_ = owned_destination_.get();
}

void DocIteratorState::RemoveLastObject() {
  if (!destination_->empty()) destination_->pop_back();
}

// An end before its begin counts as unbalanced even if the totals agree: end, begin would sum to
// 0, but the count drops to -1 at the first object. States without a field iterator have nothing
// to replay and report false.
bool DocIteratorState::HasUnbalancedFields(const DocObjectCollection& collection) const {
  if (!field_iterator_) return false;
  int64_t count = 0;
  for (const std::unique_ptr<DocObject>& object : collection) {
    const DocObjectType type = object->GetDocObjectType();
    if (type == DocObjectType::FieldBegin) ++count;
    if (type == DocObjectType::FieldEnd && --count < 0) return true;
  }
  return count != 0;
}

void DocIteratorState::FinishFields() {
  if (!HasUnbalancedFields(Destination())) return;
  // Reading has already moved the iterator to the end of the story, so it must go back before the
  // marks are replayed.
  field_iterator_->Reset();
  NormalizeFields(Destination());
}

// Real and expected marks alike use one descriptor each, which keeps the replay aligned with the
// table. An expected mark becomes a real one when the table accepts it; for marks that are already
// real the answer is ignored.
void DocIteratorState::NormalizeFields(DocObjectCollection& collection) {
  if (!field_iterator_) return;
  for (std::unique_ptr<DocObject>& object : collection) {
    switch (object->GetDocObjectType()) {
      case DocObjectType::FieldBegin:
      case DocObjectType::FieldSeparator:
      case DocObjectType::FieldEnd:
        (void)field_iterator_->MoveNext(nullptr);
        break;
      case DocObjectType::ExpectedFieldBegin:
      case DocObjectType::ExpectedFieldSeparator:
      case DocObjectType::ExpectedFieldEnd:
        if (field_iterator_->MoveNext(nullptr))
          static_cast<ExpectedDocObject&>(*object).SetActualType();
        break;
      default:
        break;
    }
  }
}

// The dictionary and both vectors are held by reference and must outlive the state.
// ContentIterator declares them ahead of state_, so they are destroyed after it.
CompositeObjectIteratorState::CompositeObjectIteratorState(int32_t threshold,
                                                           DocObjectCollectionDictionary& objects,
                                                           const std::vector<int32_t>& references,
                                                           const std::vector<int32_t>& positions)
    : DocIteratorState(threshold, nullptr),
      composite_objects_(objects),
      references_(references),
      positions_(positions) {}

// Positions here count from the start of the story, not of the document. With boundaries 0, 5, 5,
// 12 and a position of 5, the loop ends item 0, then the empty item 1, and stops because 12 is
// still ahead.
void CompositeObjectIteratorState::Update() {
  // Every boundary reached or passed ends its item, also one inside the last run.
  while (current_item_index_ + 1 < positions_.size() &&
         positions_[current_item_index_ + 1] <= character_position_) {
    // Tested before FinishItem, which moves the objects out of the destination. One unbalanced
    // item is enough to have the whole story replayed at its end.
    if (HasUnbalancedFields(Destination())) should_normalize_fields_ = true;
    FinishItem();
  }
}

void CompositeObjectIteratorState::FileItem(bool drop_non_positive_keys) {
  // An item without a key (the reference table is shorter) is read and dropped.
  if (current_item_index_ < references_.size()) {
    // For a repeated key the first item stays: try_emplace then moves nothing, and the later
    // item's objects go away with CreateDestination.
    const int32_t key = references_[current_item_index_];
    if (!drop_non_positive_keys || key > 0)
      composite_objects_.try_emplace(key, std::move(Destination()));
  }
  // The moved-from collection is replaced by a fresh one, and the index advances for dropped items
  // too, so items and keys stay in step.
  CreateDestination();
  ++current_item_index_;
}

void CompositeObjectIteratorState::FinishItem() { FileItem(false); }

// The field table runs through the story as a whole, so it is rewound once and not per item. The
// items are visited in the order of the reference table, not that of the dictionary, to meet their
// descriptors in file order.
void CompositeObjectIteratorState::FinishFields() {
  if (!should_normalize_fields_ || !FieldIterator()) return;
  FieldIterator()->Reset();
  for (const int32_t key : references_) {
    const auto found = composite_objects_.find(key);
    if (found != composite_objects_.end()) NormalizeFields(found->second);
  }
}

void TextBoxesIteratorState::FinishItem() {
  // Must come before FileItem, after which the destination is a new, empty collection and the
  // item's last object is out of reach.
  RemoveLastObject();
  FileItem(true);
}

// The next state is chosen before the index moves, since IsLastHeaderFooter asks about the story
// just ended: with 12 stories and index 11, 12 >= 12 leads to HeadersFootersEnd. The index must
// have moved before CreateState asks for the next story's end. The last object goes only after the
// field replay in the base call.
void HeaderFooterIteratorStoryState::FinishState() {
  DocIteratorState::FinishState();
  next_state_ = positions_.IsLastHeaderFooter() ? DocContentState::HeadersFootersEnd
                                                : DocContentState::HeadersFootersStory;
  positions_.AdvanceNext();
  RemoveLastObject();
}

// The key is the position of the reference in the main text, the same value FileItem used when the
// note was filed.
const DocObjectCollection& DocNotesIterator::GetFootNoteObjects(int32_t character_position) const {
  return Lookup(foot_notes, character_position);
}

const DocObjectCollection& DocNotesIterator::GetEndNoteObjects(int32_t character_position) const {
  return Lookup(end_notes, character_position);
}

std::vector<int32_t> ReadNoteReferences(ByteReader& table_stream, int32_t offset, int32_t size) {
  // The table holds n + 1 positions and n entries of 2 bytes, so its size is 6n + 4; below 10
  // bytes there is no reference. A size of 22 gives 3 references, and the closing position is left
  // unread.
  if (size < 4 + kNoteReferenceEntrySize) return {};
  return ReadPositions(TableBytes(table_stream, offset, size),
                       static_cast<size_t>((size - 4) / kNoteReferenceEntrySize));
}

std::vector<int32_t> ReadCharacterPositions(ByteReader& table_stream, int32_t offset,
                                            int32_t size) {
  if (size < 4) return {};
  return ReadPositions(TableBytes(table_stream, offset, size), static_cast<size_t>(size / 4));
}

std::vector<int32_t> ReadTextBoxPositions(ByteReader& table_stream, int32_t offset, int32_t size) {
  if (size < 4) return {};
  // A size of 56 holds (56 - 4) / 26 = 2 text boxes and therefore 3 boundaries.
  return ReadPositions(TableBytes(table_stream, offset, size),
                       static_cast<size_t>((size - 4) / kTextBoxEntrySize + 1));
}

std::vector<int32_t> ReadTextBoxShapeIds(ByteReader& table_stream, int32_t offset, int32_t size) {
  if (size < 4) return {};
  ByteReader reader = TableBytes(table_stream, offset, size);
  const auto count = static_cast<size_t>((size - 4) / kTextBoxEntrySize);
  std::vector<int32_t> ids;
  // Steps over the boundaries to the entries. For 2 text boxes that is 12 bytes, followed by two
  // entries of 22 bytes, 56 in all.
  if (!reader.Skip(4 * (count + 1))) return ids;
  // The reservation is limited by the bytes that remain, so a large count alone cannot claim
  // memory.
  ids.reserve(std::min(count, reader.Remaining() / 22));
  for (size_t i = 0; i < count && reader.Ok(); ++i) {
    // Each entry is 14 bytes, the 4-byte shape id and 4 more bytes. The id is kept only if the
    // whole entry could be read, so a cut-off last entry adds none.
    reader.Skip(14);
    const int32_t lid = reader.I32();
    reader.Skip(4);
    if (reader.Ok()) ids.push_back(lid);
  }
  return ids;
}

// ---------------------------------------------------------------------------------------------
// The iterator

ContentIterator::ContentIterator(const FileInformationBlock& fib, ByteReader& table_stream,
                                 bool keep_bookmarks_for_removed_ranges,
                                 bool keep_permissions_for_removed_ranges)
    : main_document_length_(fib.main_document_length),
      foot_notes_start_(fib.FootNotesStart()),
      headers_start_(fib.HeadersFootersStart()),
      headers_end_(fib.MacroStart()),
      macro_end_(fib.CommentsStart()),
      comments_start_(fib.CommentsStart()),
      comments_end_(fib.EndnotesStart()),
      endnotes_start_(fib.EndnotesStart()),
      endnotes_end_(fib.MainDocumentTextBoxesStart()),
      text_boxes_start_(fib.MainDocumentTextBoxesStart()),
      text_boxes_end_(fib.HeaderTextBoxesStart()),
      header_text_boxes_start_(fib.HeaderTextBoxesStart()),
      header_text_boxes_end_(Saturate(int64_t{fib.HeaderTextBoxesStart()} +
                                      std::max(0, fib.header_text_boxes_length))) {
  // The tables have to be complete before the first state is created below, because states refer
  // to them and CreateState derives thresholds from them.
  header_positions_ = DocHeadersFootersPositions::FromStream(
      table_stream, fib.headers_footers_positions.offset, fib.headers_footers_positions.size);
  foot_note_positions_ =
      ReadCharacterPositions(table_stream, fib.foot_notes_text.offset, fib.foot_notes_text.size);
  end_note_positions_ =
      ReadCharacterPositions(table_stream, fib.endnotes_text.offset, fib.endnotes_text.size);
  comment_positions_ =
      ReadCharacterPositions(table_stream, fib.comments_text.offset, fib.comments_text.size);
  notes_iterator_.foot_note_references = ReadNoteReferences(
      table_stream, fib.foot_notes_reference.offset, fib.foot_notes_reference.size);
  notes_iterator_.end_note_references = ReadNoteReferences(
      table_stream, fib.end_notes_reference.offset, fib.end_notes_reference.size);
  text_box_positions_ = ReadTextBoxPositions(table_stream, fib.main_document_text_boxes_text.offset,
                                             fib.main_document_text_boxes_text.size);
  text_box_shape_ids_ = ReadTextBoxShapeIds(table_stream, fib.main_document_text_boxes_text.offset,
                                            fib.main_document_text_boxes_text.size);
  header_text_box_positions_ = ReadTextBoxPositions(table_stream, fib.header_text_boxes_text.offset,
                                                    fib.header_text_boxes_text.size);
  header_text_box_shape_ids_ = ReadTextBoxShapeIds(table_stream, fib.header_text_boxes_text.offset,
                                                   fib.header_text_boxes_text.size);
  bookmark_iterator_ =
      std::make_unique<DocBookmarkIterator>(fib, table_stream, keep_bookmarks_for_removed_ranges);
  comments_iterator_ = std::make_unique<DocCommentsIterator>(fib, table_stream);
  // These positions serve as the keys under which the comment story's items are filed.
  comment_references_ = comments_iterator_->CommentsReferences();
  permission_iterator_ = std::make_unique<DocRangeEditPermissionIterator>(
      fib, table_stream, keep_permissions_for_removed_ranges);
  // In the order of DocContentState.
  for (const TablePlace& place :
       {fib.main_document_field_table, fib.foot_notes_field_table, fib.headers_footers_field_table,
        fib.headers_footers_field_table, TablePlace{}, fib.comments_field_table,
        fib.end_notes_field_table, fib.main_document_text_boxes_field_table,
        fib.header_text_boxes_field_table})
    field_tables_.push_back(DocFieldTable::FromStream(table_stream, place.offset, place.size));
  // The header table fills two slots of the list so that the indexes match the enum, but only the
  // story slot is used. It is moved out here once, because the header stories share this iterator
  // and continue where the previous one stopped.
  header_fields_ = std::make_shared<DocFieldsIterator>(
      std::move(field_tables_[static_cast<size_t>(DocContentState::HeadersFootersStory)]));
  state_ = CreateState(DocContentState::MainDocument);
  // Empty leading stories are passed at once.
  SwitchStates();
}

ContentIterator::~ContentIterator() = default;

void ContentIterator::BeginEmbeddedContent(const DocObjectCollection& collection) {
  if (collection.empty()) return;
  const DocObject& last = *collection.back();
  // The last position is inclusive: a last object at 40 with length 5 gives 44.
  const int64_t end = int64_t{last.Position()} + last.GetLength() - 1;
  const int32_t start = collection.front()->Position();
  const int32_t last_position = Saturate(end);
  bookmark_iterator_->BeginEmbeddedContent(start, last_position);
  permission_iterator_->BeginEmbeddedContent(start, last_position);
}

void ContentIterator::EndEmbeddedContent() {
  bookmark_iterator_->EndEmbeddedContent();
  permission_iterator_->EndEmbeddedContent();
}

void ContentIterator::AdvancePosition(int32_t log_position, int32_t original_position,
                                      int32_t length) {
  bookmark_iterator_->AdvanceNext(log_position, original_position, length);
  permission_iterator_->AdvanceNext(log_position, original_position, length);
}

void ContentIterator::InsertBookmarks(qw::PieceTable& piece_table) {
  bookmark_iterator_->InsertBookmarks(piece_table);
}

void ContentIterator::InsertRangeEditPermissions(qw::PieceTable& piece_table) {
  permission_iterator_->InsertRangeEditPermissions(piece_table);
}

// Not repeatable for most stories, since it moves the story's field table out or adds a header
// collection. It relies on states being entered in order, with only the header story entered more
// than once.
std::unique_ptr<DocIteratorState> ContentIterator::CreateState(DocContentState state) {
  using S = DocContentState;
  std::unique_ptr<DocIteratorState> result;
  switch (state) {
    case S::MainDocument:
      result = std::make_unique<MainDocumentIteratorState>(main_document_length_,
                                                           &main_text_doc_objects_);
      break;
    case S::Footnotes:
      result = std::make_unique<FootNotesIteratorState>(
          headers_start_, notes_iterator_.foot_notes, notes_iterator_.foot_note_references,
          foot_note_positions_, header_positions_.StoryCount() > 0);
      break;
    case S::HeadersFootersStory: {
      // A story of a damaged table stays within the header text.
      const int64_t end = int64_t{headers_start_} + header_positions_.GetNextStoryPosition();
      result = std::make_unique<HeaderFooterIteratorStoryState>(
          Saturate(
              std::clamp<int64_t>(end, headers_start_, std::max(headers_start_, headers_end_))),
          headers_footers_.AddCollection(), header_positions_);
      break;
    }
    case S::HeadersFootersEnd:
      result = std::make_unique<HeaderFooterEndIteratorState>(headers_end_);
      break;
    case S::Macro:
      result = std::make_unique<MacroIteratorState>(macro_end_);
      break;
    case S::Comments:
      result = std::make_unique<CommentsIteratorState>(comments_end_, comments_,
                                                       comment_references_, comment_positions_);
      break;
    case S::Endnotes:
      result = std::make_unique<EndnotesIteratorState>(endnotes_end_, notes_iterator_.end_notes,
                                                       notes_iterator_.end_note_references,
                                                       end_note_positions_);
      break;
    case S::TextBoxes:
      result = std::make_unique<TextBoxesIteratorState>(text_boxes_end_, main_text_boxes_,
                                                        text_box_shape_ids_, text_box_positions_);
      break;
    case S::HeaderTextBoxes:
      result = std::make_unique<HeaderTextBoxesIteratorState>(
          header_text_boxes_end_, header_text_boxes_, header_text_box_shape_ids_,
          header_text_box_positions_);
      break;
    case S::Final:
      // Returns early because the field table list has no slot for Final.
      return std::make_unique<FinalIteratorState>();
  }
  if (state == S::HeadersFootersStory) {
    // Marks the shared iterator's present place as the start of this story before any of its field
    // characters are read.
    header_fields_->BeginStory();
    result->SetFieldIterator(header_fields_);
  } else if (state != S::HeadersFootersEnd && state != S::Macro) {
    // HeadersFootersEnd and Macro are left without an iterator, so AdvanceField answers false
    // there and their fields are not replayed.
    result->SetFieldIterator(
        std::make_shared<DocFieldsIterator>(std::move(field_tables_[static_cast<size_t>(state)])));
  }
  return result;
}

void ContentIterator::SwitchStates() {
  // States only move forward and header stories are counted: the loop ends.
  while (state_->ShouldChangeState(current_character_position_)) {
    // FinishState comes before GetNextState because a header story decides its successor while
    // finishing. An empty story has its threshold at the current position and is passed in the
    // same loop.
    state_->FinishState();
    const DocContentState next = state_->GetNextState();
    state_ = CreateState(next);
  }
}

// Only positions move here; Destination() stays the same until UpdateState. The objects of the run
// just passed must be added between the two calls, or they land in the next item or story.
int32_t ContentIterator::AdvanceNext(int32_t length) {
  const int32_t position = current_character_position_;
  current_character_position_ = Saturate(int64_t{current_character_position_} + length);
  state_->Advance(length);
  return position;
}

void ContentIterator::UpdateState() {
  // Items are filed before the state is replaced: the last item often ends exactly at the story's
  // threshold, and its objects would be lost with the state.
  state_->Update();
  SwitchStates();
}

bool ContentIterator::AdvanceField(uint8_t* end_properties) {
  DocFieldsIterator* fields = state_->FieldIterator();
  // Without a field iterator the character is no mark, and `end_properties` is left untouched.
  return fields && fields->MoveNext(end_properties);
}

// Reference positions refer to the main text, so the tables are searched only in that story;
// elsewhere an equal position would mean nothing. Footnotes are looked up first and win if both
// tables name the position.
std::unique_ptr<DocObject> ContentIterator::GetNoteObject(const DocObjectInfo& info,
                                                          PropertyContainer* container) const {
  const auto contains = [&](const std::vector<int32_t>& references) {
    return std::find(references.begin(), references.end(), info.position) != references.end();
  };
  DocObjectType type = DocObjectType::NoteNumber;
  if (CurrentState() == DocContentState::MainDocument) {
    if (contains(notes_iterator_.foot_note_references))
      type = DocObjectType::AutoNumberedFootnoteReference;
    else if (contains(notes_iterator_.end_note_references))
      type = DocObjectType::EndnoteReference;
  }
  return DocObjectFactory::CreateDocObject(type, info, container);
}

std::vector<int32_t> ContentIterator::StoryBorders() const {
  std::vector<int32_t> borders = {
      main_document_length_, headers_start_, headers_end_,    macro_end_,
      comments_end_,         endnotes_end_,  text_boxes_end_, header_text_boxes_end_};
  // An item boundary stays within its story: the header table's last entry lies past the header
  // text and would cut a run of the next story.
  const auto add_items = [&](int32_t start, int32_t end, const std::vector<int32_t>& positions) {
    // Table positions are relative to the story, borders are absolute. For a story from 100 to
    // 150, the entries 0, 20, 50 and 53 become 100, 120, 150 and 150.
    for (const int32_t position : positions)
      borders.push_back(
          Saturate(std::clamp<int64_t>(int64_t{start} + position, start, std::max(start, end))));
  };
  add_items(headers_start_, headers_end_, header_positions_.character_positions);
  add_items(foot_notes_start_, headers_start_, foot_note_positions_);
  add_items(comments_start_, comments_end_, comment_positions_);
  add_items(endnotes_start_, endnotes_end_, end_note_positions_);
  add_items(text_boxes_start_, text_boxes_end_, text_box_positions_);
  add_items(header_text_boxes_start_, header_text_boxes_end_, header_text_box_positions_);
  // A border at 0 ends no run, so it is dropped. Sorting must precede unique, which removes only
  // neighbouring duplicates; stories that touch or are empty produce many.
  std::erase_if(borders, [](int32_t position) { return position <= 0; });
  std::sort(borders.begin(), borders.end());
  borders.erase(std::unique(borders.begin(), borders.end()), borders.end());
  return borders;
}

// A shape id of 0 or less finds the empty collection, because text boxes with such keys are not
// filed.
const DocObjectCollection& ContentIterator::GetMainTextBoxObjects(int32_t shape_id) const {
  return Lookup(main_text_boxes_, shape_id);
}

const DocObjectCollection& ContentIterator::GetHeaderTextBoxObjects(int32_t shape_id) const {
  return Lookup(header_text_boxes_, shape_id);
}

}  // namespace qw::doc
