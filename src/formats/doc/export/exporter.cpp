/*
 * Writes a document as a Word 97-2003 compound file. The text of all stories goes one after
 * another into the main stream, with cp_ as the running character position, while formatting,
 * fields, notes, marks and sections are collected beside it under the positions they apply to.
 * ExportToOutput drives the whole: it prepares styles and lists, writes the stories, appends the
 * formatting pages and section properties, then writes the tables, and fills in the information
 * block at the start last, as that holds everyone's places. cp_ and the collected tables are not
 * reset, so one exporter serves one export.
 */
#include "formats/doc/export/exporter.h"

#include <algorithm>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/floating_objects_exporter.h"
#include "formats/doc/export/property_actions.h"
#include "formats/doc/export/styles_exporter.h"
#include "formats/doc/export/table_actions.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/font_family_name.h"
#include "formats/doc/structures/paragraph_modifiers.h"
#include "formats/doc/structures/picture_descriptor.h"
#include "formats/doc/structures/piece_table.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/images/office_image.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "platform/cfb/compound_file.h"

namespace qw::doc {
namespace {

// Single characters that stand in the text for its structure. Paragraph, section and cell marks
// are written as ordinary characters; note references, pictures, floating objects and field marks
// are written with `special` set, so that their modifiers tell them from text of the same code.
constexpr char16_t kParagraphMark = u'\r';
constexpr char16_t kSectionMark = 0x0C;
constexpr char16_t kCellMark = 0x07;
constexpr char16_t kNoteReference = 0x02;
constexpr char16_t kInlinePicture = 0x01;
constexpr char16_t kFloatingObject = 0x08;
constexpr uint16_t kPictureOffsetOpcode = 0x6A03;
// Inline shapes are numbered after the identifiers the drawings use.
constexpr int32_t kFirstInlineShapeId = 0x1000;
// These serve twice: as the character in the text and as the kind of the field table's entry, by
// which WriteTables picks the descriptor.
constexpr uint8_t kFieldBegin = 0x13;
constexpr uint8_t kFieldSeparator = 0x14;
constexpr uint8_t kFieldEnd = 0x15;
constexpr int32_t kSectorSize = 512;
// Streams below this size go to the compound file's mini stream.
constexpr size_t kMinimumMainStreamSize = 4096;
constexpr uint16_t kHugePapxOpcode = 0x6645;

// What ends a cell or a row: the cell mark in a table of the main level, a paragraph mark in a
// nested one (its cell and row ends are told by their modifiers).
char16_t GetTableUnitMark(int32_t depth) { return depth == 1 ? kCellMark : kParagraphMark; }

// Each character takes two bytes from kTextStart on, so position 10 lies 20 bytes after it. This
// holds only while nothing but text is written to the main stream.
int32_t FileOffset(int32_t cp) { return FkpWriter::kTextStart + 2 * cp; }

void AppendModifier(std::vector<uint8_t>& grpprl, uint16_t opcode,
                    std::span<const uint8_t> operand) {
  const std::vector<uint8_t> bytes = BuildPropertyModifier(opcode, operand);
  grpprl.insert(grpprl.end(), bytes.begin(), bytes.end());
}

// Puts the lowest byte first whatever the byte order of the machine.
void AppendInt(std::vector<uint8_t>& grpprl, uint16_t opcode, int32_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  AppendModifier(grpprl, opcode, bytes);
}

// A group of one modifier that holds an offset in the "Data" stream, for content too large or
// unfit to stand in the text or a page.
std::vector<uint8_t> WithDataOffset(uint16_t opcode, size_t offset) {
  std::vector<uint8_t> grpprl;
  AppendInt(grpprl, opcode, static_cast<int32_t>(offset));
  return grpprl;
}

// The length has 16 bits, so a group has to stay below 65536 bytes.
void WriteLengthPrefixed(ByteWriter& writer, std::span<const uint8_t> grpprl) {
  writer.WriteUInt16Le(static_cast<uint16_t>(grpprl.size()));
  writer.WriteBytes(grpprl);
}

// Symbol-encoded fonts are written with the symbol character set (2), others with the Western
// one (0).
uint8_t FontCharset(std::u16string_view name) {
  // Compared by the start of the name and with regard to case: "Wingdings 2" counts as a symbol
  // font, "wingdings" does not.
  for (std::u16string_view symbol : {u"Symbol", u"Wingdings", u"Webdings", u"Marlett"})
    if (name.size() >= symbol.size() && std::equal(symbol.begin(), symbol.end(), name.begin()))
      return 2;
  return 0;
}

// Writes the positions alone. A table with data for its entries gets that data from the caller
// afterwards, as the note references do.
void WritePlc(ByteWriter& writer, const std::vector<int32_t>& positions) {
  for (const int32_t position : positions) writer.WriteUInt32Le(static_cast<uint32_t>(position));
}

}  // namespace

// The data stream belongs to the exporter, which writes its inline pictures there too, so an
// offset in it has to be read right before each write.
FkpWriter::FkpWriter(ByteWriter& data_stream)
    : data_stream_(data_stream),
      character_page_(std::make_unique<CHPXFormattedDiskPage>()),
      paragraph_page_(std::make_unique<PAPXFormattedDiskPage>()) {}

// A page that refuses the run is full: it is closed with the run's start as its end, and the run
// opens the next page. A run that does not fit an empty page either is an internal error. Runs
// must come in the order of their positions.
void FkpWriter::WriteTextRun(int32_t cp, std::span<const uint8_t> grpprl) {
  const int32_t fc = FileOffset(cp);
  if (character_page_->TryToAddGrpprlAndPosition(fc, grpprl)) return;
  CloseCharacterPage(fc);
  if (!character_page_->TryToAddGrpprlAndPosition(fc, grpprl)) ThrowInternalException();
}

void FkpWriter::WriteParagraph(int32_t cp, int32_t style_index, std::span<const uint8_t> grpprl) {
  AddParagraph(FileOffset(cp), style_index, grpprl);
}

// Tries the page being filled first. When that refuses, a trial on an empty page tells a full page
// from a group that is too large for any page, and only the latter moves to "Data". Whatever still
// has no place opens a new page.
void FkpWriter::AddParagraph(int32_t fc, int32_t style_index, std::span<const uint8_t> grpprl) {
  if (paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, grpprl)) return;
  std::span<const uint8_t> entry = grpprl;
  // Declared out here because `entry` may view these bytes after the block has ended.
  std::vector<uint8_t> place;
  if (PAPXFormattedDiskPage empty; !empty.TryToAddGrpprlAndPosition(fc, style_index, grpprl)) {
    // Too large for any page: the group goes to "Data" and the page keeps where, in the page
    // being filled when there is room.
    place = WithDataOffset(kHugePapxOpcode, data_stream_.Position());
    // `place` took the stream's position before this write, so it points at the length word in
    // front of the group.
    WriteLengthPrefixed(data_stream_, grpprl);
    if (paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, place)) return;
    entry = place;
  }
  CloseParagraphPage(fc);
  if (!paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, entry)) ThrowInternalException();
}

// A row end is filed like a paragraph; the table modifiers in its group are what make it a row
// end.
void FkpWriter::WriteTableProperties(int32_t cp, int32_t style_index,
                                     std::span<const uint8_t> grpprl) {
  AddParagraph(FileOffset(cp), style_index, grpprl);
}

// The page's offset is noted before the page is written and counts from the start of the collected
// pages. Finish moves it to its place in the file once the length of the text is known.
void FkpWriter::CloseCharacterPage(int32_t last_fc) {
  const auto offset = static_cast<int32_t>(pages_.Position());
  const int32_t first = character_page_->GetFirstOffset();
  character_page_->AddLastPosition(last_fc);
  character_page_->Write(pages_);
  characters_.AddEntry(first, offset);
  character_page_ = std::make_unique<CHPXFormattedDiskPage>();
}

void FkpWriter::CloseParagraphPage(int32_t last_fc) {
  const auto offset = static_cast<int32_t>(pages_.Position());
  const int32_t first = paragraph_page_->GetFirstOffset();
  paragraph_page_->AddLastPosition(last_fc);
  paragraph_page_->Write(pages_);
  paragraphs_.AddEntry(first, offset);
  paragraph_page_ = std::make_unique<PAPXFormattedDiskPage>();
}

// The pages follow the text at the next sector border, so their offsets move by the sectors before
// them: a text that ends at offset 1538 takes (1538 + 511) / 512 = 4 sectors, and the pages start
// at 2048. ExportToOutput aligns the main stream by the same rule before it writes the pages, and
// the two have to agree.
void FkpWriter::Finish(int32_t last_cp) {
  const int32_t last = FileOffset(last_cp);
  CloseCharacterPage(last);
  CloseParagraphPage(last);
  characters_.AddLastPosition(last);
  paragraphs_.AddLastPosition(last);
  const int32_t sectors = (last + kSectorSize - 1) / kSectorSize;
  characters_.UpdateSectorsOffsets(sectors);
  paragraphs_.UpdateSectorsOffsets(sectors);
}

Exporter::Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options)
    : DocumentModelExporter(&document_model, std::move(options)) {}

Exporter::~Exporter() = default;

void Exporter::Export(Stream& stream) {
  output_ = &stream;
  ExportToOutput();
}

// Writes the characters, files their formatting and moves cp_ on, in that order, because the entry
// is filed under the position where the text starts. Empty text returns early, as it would put a
// second entry at the same position.
void Exporter::WriteCharacters(const TextRunBase* run, std::u16string_view text, bool special,
                               std::span<const uint8_t> extra_modifiers) {
  if (text.empty()) return;
  // The first word of a code is all its type needs.
  constexpr size_t kCodeKept = 64;
  // Only the innermost open field gathers text, and only during its code, so the code or result of
  // a nested field does not mix into the outer one. With 60 characters kept, a run of 10 adds its
  // first 4.
  if (!special && !open_fields_.empty() && open_fields_.back().in_code &&
      open_fields_.back().code.size() < kCodeKept)
    open_fields_.back().code.append(text.substr(0, kCodeKept - open_fields_.back().code.size()));
  for (const char16_t ch : text) main_.WriteUInt16Le(ch);
  std::vector<uint8_t> grpprl = styles_->GetCharacterGroupPropertyModifiers(run, special);
  grpprl.insert(grpprl.end(), extra_modifiers.begin(), extra_modifiers.end());
  fkp_->WriteTextRun(cp_, grpprl);
  cp_ += static_cast<int32_t>(text.size());
}

void Exporter::WriteDefaultParagraphEntry() { fkp_->WriteParagraph(cp_, kNormalStyleIndex, {}); }

// Files no character entry, unlike WriteEmptyParagraph, so the mark falls under the formatting of
// the entry before it.
void Exporter::WriteFinalParagraphMark() {
  WriteDefaultParagraphEntry();
  main_.WriteUInt16Le(kParagraphMark);
  ++cp_;
}

void Exporter::WriteEmptyParagraph() {
  WriteDefaultParagraphEntry();
  const char16_t mark[] = {kParagraphMark};
  WriteCharacters(nullptr, std::u16string_view(mark, 1), false);
}

// Fixes the start from which positions within the story are counted and turns the floating objects
// to the matching state. It has to run before anything of the story is written.
void Exporter::BeginStory(Story story) {
  story_ = story;
  story_start_ = cp_;
  using F = FloatingObjectsStory;
  // Indexed by the story's value, so the entries have to keep the order of Story. Both kinds of
  // notes map to the same state.
  static constexpr F kFloatingObjectsStories[] = {
      F::MainDocument, F::Other, F::Headers, F::Other, F::TextBoxes, F::HeaderTextBoxes};
  floating_objects_->SetState(kFloatingObjectsStories[static_cast<size_t>(story)]);
}

void Exporter::ExportStory(qw::PieceTable& piece_table) {
  PerformExportPieceTable(piece_table, [this] { ExportPieceTableContent(); });
}

// The entry is filed before the base writes the section's content, while cp_ is still its first
// position. A section without modifiers gets -1 in place of an offset; the other offsets count
// from the start of section_properties_ until ExportToOutput knows where that goes.
void Exporter::ExportSection(Section& section) {
  const std::vector<uint8_t> modifiers = CreateSectionPropertiesModifiers(section);
  if (modifiers.empty()) {
    sections_.AddEntry(cp_, -1);
  } else {
    sections_.AddEntry(cp_, static_cast<int32_t>(section_properties_.Position()));
    WriteLengthPrefixed(section_properties_, modifiers);
  }
  DocumentModelExporter::ExportSection(section);
}

// The paragraph's entry has to be filed before the base writes the runs, because it starts at the
// paragraph's first character.
int32_t Exporter::ExportParagraph(const Paragraph& paragraph) {
  const int32_t istd = styles_->GetParagraphStyleIndex(paragraph.ParagraphStyleIndex());
  if (cells_.empty()) {
    fkp_->WriteParagraph(cp_, istd, styles_->GetParagraphGroupPropertyModifiers(paragraph));
  } else {
    // One cell is open for each level of nesting, so their number is the depth: a paragraph in a
    // table that lies in another table's cell has a depth of 2.
    const auto depth = static_cast<int32_t>(cells_.size());
    const TableCell& cell = *cells_.back();
    std::vector<uint8_t> grpprl = styles_->GetTableParagraphGroupPropertyModifiers(paragraph, cell);
    // The cell's modifiers follow the paragraph's own in the same group. The last argument tells
    // the paragraph that ends the cell, by the same test with which ExportParagraphRun chooses the
    // mark.
    const std::vector<uint8_t> in_cell = TableCellActions(cell).CreateTableCellPropertyModifiers(
        depth, paragraph.Index() == cell.EndParagraphIndex());
    grpprl.insert(grpprl.end(), in_cell.begin(), in_cell.end());
    fkp_->WriteParagraph(cp_, istd, grpprl);
  }
  // A list the paragraph takes from its style is used as much as one of its own.
  const int32_t list = paragraph.GetNumberingListIndex();
  if (list >= 0) lists_->RecordListCharacterPosition(list, cp_);
  return DocumentModelExporter::ExportParagraph(paragraph);
}

// Only the last paragraph of the innermost open cell ends the cell. At depth 1 it gets the cell
// mark; deeper down the character stays a paragraph mark.
void Exporter::ExportParagraphRun(const ParagraphRun& run) {
  char16_t mark = kParagraphMark;
  if (!cells_.empty() && run.Paragraph()->Index() == cells_.back()->EndParagraphIndex())
    mark = GetTableUnitMark(static_cast<int32_t>(cells_.size()));
  WriteCharacters(&run, std::u16string_view(&mark, 1), false);
}

void Exporter::ExportSectionRun(const SectionRun& run) {
  const char16_t mark[] = {kSectionMark};
  WriteCharacters(&run, std::u16string_view(mark, 1), false);
}

void Exporter::ExportTextRun(const TextRun& run) {
  WriteCharacters(&run, run.GetPlainText(PieceTable().TextBuffer()), false);
}

void Exporter::ExportSeparatorTextRun(const SeparatorTextRun& run) {
  WriteCharacters(&run, run.GetPlainText(PieceTable().TextBuffer()), false);
}

// Has to be called before the mark's character is written, since the entry needs the position of
// the mark and WriteCharacters moves past it.
void Exporter::AddField(uint8_t kind, uint8_t properties) {
  FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  table.positions.push_back(StoryPosition());
  table.descriptors.emplace_back(kind, properties);
}

// The begin entry is filed before its code is known, so its type is filled in here from the first
// word gathered. Clearing in_code makes this happen once for each field: the call at the result
// end does nothing when a separator has already closed the code.
void Exporter::CloseFieldCode() {
  if (open_fields_.empty() || !open_fields_.back().in_code) return;
  OpenField& field = open_fields_.back();
  field.in_code = false;
  FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  if (field.begin_index < table.descriptors.size())
    table.descriptors[field.begin_index].second =
        FieldTypeCodeFromToken(FirstFieldCodeWord(field.code));
}

void Exporter::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  DocumentModelExporter::ExportFieldCodeStartRun(run);
  // Counts open codes rather than open fields: it falls at the separator, while open_fields_ keeps
  // the field until its result ends.
  ++code_level_;
  const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  const FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  // The table's size is the index the begin entry is about to take, so the field has to be pushed
  // before AddField grows the table.
  open_fields_.push_back({field != nullptr && field->Locked(), table.descriptors.size(), {}, true});
  AddField(kFieldBegin, FieldTypeCodeFromToken(u""));
  const char16_t mark[] = {kFieldBegin};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportFieldCodeEndRun(const FieldCodeEndRun& run) {
  DocumentModelExporter::ExportFieldCodeEndRun(run);
  --code_level_;
  CloseFieldCode();
  AddField(kFieldSeparator, 0);
  const char16_t mark[] = {kFieldSeparator};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportFieldResultEndRun(const FieldResultEndRun& run) {
  DocumentModelExporter::ExportFieldResultEndRun(run);
  bool locked = false;
  if (!open_fields_.empty()) {
    // A field without a separator gets its type here.
    CloseFieldCode();
    locked = open_fields_.back().locked;
    open_fields_.pop_back();
  }
  // A field that ends inside another field's code says so; a field in a result does not.
  uint8_t properties = 0x80;
  // Once a separator has closed the field's own code, what is left in code_level_ belongs to the
  // fields around it. A locked field inside another's code thus gets 0x80 | 0x40 | 0x10 = 0xD0,
  // and an unlocked one in a result 0x80.
  if (code_level_ > 0) properties |= 0x40;
  if (locked) properties |= 0x10;
  AddField(kFieldEnd, properties);
  const char16_t mark[] = {kFieldEnd};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

// Bookmarks and permissions are filed under cp_, which runs through all stories, while notes,
// fields and floating objects count from the start of their story.
void Exporter::ExportBookmarkStart(const Bookmark& bookmark) {
  bookmarks_.AddBookmarkStart(bookmark.Name(), cp_);
}

void Exporter::ExportBookmarkEnd(const Bookmark& bookmark) {
  bookmarks_.AddBookmarkEnd(bookmark.Name(), cp_);
}

void Exporter::ExportRangePermissionStart(const RangePermission& permission) {
  permissions_.AddPermissionStart(permission, cp_);
}

void Exporter::ExportRangePermissionEnd(const RangePermission& permission) {
  permissions_.AddPermissionEnd(permission, cp_);
}

void Exporter::ExportFootNoteRun(const FootNoteRun& run) {
  // Forbidden notes leave neither a reference nor a story.
  if (!DocumentModel().DocumentCapabilities().FootNotesAllowed()) return;
  // Only references in the main text enter the table. In another story, such as the note's own,
  // the character is written without an entry.
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportFootNoteRun(run);
    foot_note_references_.push_back(StoryPosition());
  }
  const char16_t mark[] = {kNoteReference};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportEndNoteRun(const EndNoteRun& run) {
  if (!DocumentModel().DocumentCapabilities().EndNotesAllowed()) return;
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportEndNoteRun(run);
    end_note_references_.push_back(StoryPosition());
  }
  const char16_t mark[] = {kNoteReference};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

// The picture itself goes to "Data", and the text gets one character whose modifiers hold the
// offset there. The offset is read before the picture is written, so it points at its start.
void Exporter::ExportInlinePictureRun(const InlinePictureRun& run) {
  const OfficeImageReference& image = run.Image();
  // A picture that is not stored with the document leaves no character.
  if (image.Image().SuppressStore()) return;
  const Size actual = DocumentModel().UnitConverter().ModelUnitsToTwips(run.ActualSize());
  const Size natural = image.SizeInTwips();
  const auto offset = static_cast<int32_t>(data_.Position());
  // Raised before use: from 0 it gives the picture the number 1 and the shape identifier 0x1001.
  ++inline_pictures_;
  PictureDescriptor::Create(image.SharedImage(), actual.cx, actual.cy, natural.cx, natural.cy,
                            run.ScaleX(), run.ScaleY(), kFirstInlineShapeId + inline_pictures_,
                            inline_pictures_)
      .Write(data_);
  const std::vector<uint8_t> place = WithDataOffset(kPictureOffsetOpcode, offset);
  const char16_t mark[] = {kInlinePicture};
  WriteCharacters(&run, std::u16string_view(mark, 1), true, place);
}

void Exporter::ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) {
  // The anchor's position is taken before its character is written. An object that is not
  // registered leaves no character, so that no mark stands in the text without an anchor.
  if (!floating_objects_->RegisterFloatingObject(run, StoryPosition())) return;
  const char16_t mark[] = {kFloatingObject};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

// The cell is on the stack only while its content is written, and it comes off after an exception
// too: the depth and the marks of the paragraphs that follow are read from this stack.
void Exporter::ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) {
  cells_.push_back(&cell);
  try {
    DocumentModelExporter::ExportTableCell(cell, table_info);
  } catch (...) {
    cells_.pop_back();
    throw;
  }
  cells_.pop_back();
}

// The grid is calculated once for all rows of the table. A nested table puts its own on top and
// takes it off again, so each row finds its own table's grid at the back.
int32_t Exporter::ExportTable(const TableExportInfo& table_info) {
  grids_.push_back(CalculateDocTableGrid(table_info.Table()));
  try {
    const int32_t result = DocumentModelExporter::ExportTable(table_info);
    grids_.pop_back();
    return result;
  } catch (...) {
    grids_.pop_back();
    throw;
  }
}

// The cells go first and the row end after them, as an entry with the row's modifiers and one
// mark. The row's own cells are off the stack by then, so the depth comes from the table: nesting
// level 0 gives 1, the same depth its cells had.
void Exporter::ExportTableRow(const TableRow& row, const TableExportInfo& table_info) {
  DocumentModelExporter::ExportTableRow(row, table_info);
  const int32_t depth = table_info.Table().NestedLevel() + 1;
  // The row names its table's style; what the style gives the table goes out merged into the
  // row's own modifiers too, for readers that do not take table properties from styles.
  const int32_t style = styles_->GetTableStyleIndex(table_info.Table().StyleIndex());
  std::vector<uint8_t> grpprl =
      TableRowActions(row, *grids_.back()).CreateTableRowPropertyModifiers(depth, style);
  const std::vector<uint8_t> table = TableActions(row).CreateTablePropertyModifiers();
  grpprl.insert(grpprl.end(), table.begin(), table.end());
  fkp_->WriteTableProperties(cp_, kNormalStyleIndex, grpprl);
  const char16_t mark[] = {GetTableUnitMark(depth)};
  WriteCharacters(nullptr, std::u16string_view(mark, 1), false);
}

void Exporter::WriteNotes(Story story) {
  const bool foot = story == Story::FootNotes;
  const FootNoteBaseCollection& notes =
      foot ? static_cast<const FootNoteBaseCollection&>(DocumentModel().Stories().FootNotes())
           : static_cast<const FootNoteBaseCollection&>(DocumentModel().Stories().EndNotes());
  const CustomDocumentCapabilitiesOptions& capabilities = DocumentModel().DocumentCapabilities();
  // A main text without references gets no story: the notes kept from a file's separators
  // leave nothing, as Word writes such a document.
  if (!(foot ? capabilities.FootNotesAllowed() : capabilities.EndNotesAllowed()) ||
      (foot ? foot_note_references_ : end_note_references_).empty())
    return;
  std::vector<int32_t>& texts = foot ? foot_note_texts_ : end_note_texts_;
  BeginStory(story);
  WriteDefaultParagraphEntry();
  for (int32_t i = 0; i < notes.Count(); ++i) {
    FootNoteBase* note = notes.GetItem(i);
    // A note without a reference has no position to pair with in the reference table, so its text
    // is left out as well.
    if (!note->GetIsReferenced()) continue;
    texts.push_back(StoryPosition());
    ExportStory(*AsPieceTable(note->PieceTable()));
  }
  WriteEmptyParagraph();
  // The table of texts holds the start of each note, the start of the closing empty paragraph and
  // the end of the story. Two notes of 10 and 7 characters give 0, 10, 17 and 18.
  const int32_t length = StoryPosition();
  texts.push_back(length - 1);
  texts.push_back(length);
  (foot ? foot_notes_length_ : end_notes_length_) = length;
}

// The story is cut into slots of six, one group for the note separators and then one for each
// section, and header_positions_ gets the end of every slot. A slot that ends where it starts is
// empty. Readers know a slot only by its number, so empty ones have to be filed too.
void Exporter::WriteHeaderStory() {
  BeginStory(Story::HeadersFooters);
  header_positions_.push_back(0);
  for (int note_kind = 0; note_kind < 2; ++note_kind) {
    // Each separator takes three characters, itself and two paragraph marks, and each kind of note
    // ends with an empty third slot. The positions of this group are therefore 0, then 3, 6, 6 and
    // 9, 12, 12.
    for (const char16_t separator : {u'\x03', u'\x04'}) {
      WriteDefaultParagraphEntry();
      WriteCharacters(nullptr, std::u16string_view(&separator, 1), true);
      const char16_t mark = kParagraphMark;
      WriteCharacters(nullptr, std::u16string_view(&mark, 1), false);
      WriteFinalParagraphMark();
      header_positions_.push_back(StoryPosition());
    }
    header_positions_.push_back(StoryPosition());
  }
  const SectionCollection& sections = DocumentModel().Sections();
  // When headers are forbidden no section text is written, but the six positions of each section
  // still are.
  const bool allowed = DocumentModel().DocumentCapabilities().HeadersFootersAllowed();
  using Type = RichEditHeaderFooterType;
  for (int32_t i = 0; i < sections.Count(); ++i) {
    const Section& section = *sections.GetItem(i);
    const SectionHeadersFootersBase& headers = section.Headers();
    const SectionHeadersFootersBase& footers = section.Footers();
    // The order is that of the slots in the file and has to stay as it is.
    const std::pair<const SectionHeadersFootersBase*, Type> slots[] = {
        {&headers, Type::Even}, {&headers, Type::Odd},   {&footers, Type::Even},
        {&footers, Type::Odd},  {&headers, Type::First}, {&footers, Type::First}};
    for (const auto& [holder, type] : slots) {
      // An empty story takes the previous section's: a story the section shares with the one
      // before it is written once, and a section that has none where the one before has one
      // gets a story of an empty paragraph.
      const SectionHeaderFooterBase* story = allowed ? holder->GetObjectCore(type) : nullptr;
      if (holder->IsLinkedToPrevious(type)) {
        // Nothing: the previous section's story applies.
      } else if (story != nullptr) {
        ExportStory(*AsPieceTable(story->PieceTable()));
        WriteEmptyParagraph();
      } else if (allowed && i > 0) {
        // The first mark is the empty paragraph itself, the second the closing one that a written
        // story gets as well. In the first section there is nothing earlier to replace, so its
        // slot stays empty.
        WriteEmptyParagraph();
        WriteEmptyParagraph();
      }
      header_positions_.push_back(StoryPosition());
    }
  }
  WriteFinalParagraphMark();
  headers_length_ = StoryPosition();
  header_positions_.push_back(headers_length_ + 2);
}

// The boxes were registered when their anchors were written, so this runs after the main and
// header stories. BeginStory has to come first here, since it selects which of the two sets of
// boxes is the current one.
void Exporter::WriteTextBoxStory(Story story) {
  BeginStory(story);
  TextBoxesExporter& text_boxes = floating_objects_->TextBoxes();
  // Returning here leaves the story's length untouched, and a length of zero tells ExportToOutput
  // that there is no such story.
  if (!text_boxes.ShouldInsertEmptyParagraph()) return;
  // Each text box ends with its own paragraph mark, which the reader drops again; the story
  // closes with an empty paragraph.
  for (const auto& [shape_id, text_box] : *text_boxes.GetCurrentTextBoxes()) {
    text_boxes.AddTextBoxTableEntry(StoryPosition(), shape_id, false);
    ExportStory(text_box->PieceTable());
  }
  // The two ends differ by the closing paragraph: the first is taken before its mark, the second
  // after it.
  text_boxes.FinishCurrentState(StoryPosition());
  WriteEmptyParagraph();
  const int32_t length = StoryPosition();
  text_boxes.FinishCurrentDocument(length);
  (story == Story::TextBoxes ? text_boxes_length_ : header_text_boxes_length_) = length;
}

// The record has one set of gutter and note settings for the whole document, so they are taken
// from the first section; without sections the defaults stay.
DocumentProperties Exporter::CreateDocumentProperties() const {
  DocumentProperties dop = DocumentProperties::CreateDefault();
  qw::DocumentModel& model = DocumentModel();
  const SectionCollection& sections = model.Sections();
  if (sections.Count() > 0) {
    const Section& first = *sections.GetItem(0);
    if (first.Margins().Info().gutter_alignment == SectionGutterAlignment::Top)
      dop.gutter_position = DocumentProperties::kGutterAtTop;
    const FootNoteInfo& foot = first.FootNote().Info();
    dop.footnote_initial_number = foot.starting_number;
    dop.foot_note_numbering_restart_type = foot.numbering_restart_type;
    dop.foot_note_position = foot.position;
    const FootNoteInfo& end = first.EndNote().Info();
    dop.endnote_initial_number = end.starting_number;
    dop.end_note_numbering_restart_type = end.numbering_restart_type;
    dop.end_note_position = end.position;
    // The note number formats also go in the word that holds the endnote position (two bits
    // position, four bits each format), where readers that keep one format for the document
    // look; a format beyond four bits is left to the sections.
    auto format = [](NumberingFormat value, int shift) {
      // A format of 2 becomes 2 << 2 = 8 for footnotes and 2 << 6 = 128 for endnotes. One of 16 or
      // more would spill into the neighbouring bits and gives 0.
      const uint8_t nfc = NumberingFormatToDoc(value);
      return static_cast<uint16_t>(nfc < 16 ? nfc << shift : 0);
    };
    dop.end_note_flags = static_cast<uint16_t>(
        dop.end_note_flags | format(foot.numbering_format, 2) | format(end.numbering_format, 6));
  }
  const qw::DocumentSettings& settings = model.DocumentSettings();
  dop.different_odd_and_even_pages = settings.DifferentOddAndEvenPages();
  dop.display_background_shape = settings.DisplayBackgroundShape();
  dop.default_tab_width = static_cast<int16_t>(settings.DefaultTabWidth());
  const DocumentProtectionProperties& protection = model.Protection().ProtectionProperties();
  dop.enforce_protection = protection.EnforceProtection();
  dop.protection_type = protection.ProtectionType();
  std::vector<uint8_t> hash = protection.Word2003PasswordHash();
  std::reverse(hash.begin(), hash.end());
  dop.password_hash = hash;
  return dop;
}

void Exporter::WriteTables(FileInformationBlock& fib) {
  // Records where a table starts and how long it is. The size is the distance to the stream's
  // position after `write`, so a writer that seeks back has to return to the end of what it wrote.
  auto place = [this](TablePlace& target, auto&& write) {
    target.offset = static_cast<int32_t>(table_.Position());
    write();
    target.size = static_cast<int32_t>(table_.Position()) - target.offset;
  };
  place(fib.style_sheet, [&] { styles_->WriteStyleSheet(table_); });
  auto write_notes = [&](TablePlace& references, TablePlace& texts,
                         const std::vector<int32_t>& reference_positions,
                         const std::vector<int32_t>& text_positions) {
    if (reference_positions.empty() && text_positions.empty()) return;
    // The references need one position more than there are notes, closed by the length of the main
    // text, and then a 16-bit number for each note from 1 up. Two references take 3 * 4 + 2 * 2 =
    // 16 bytes.
    place(references, [&] {
      WritePlc(table_, reference_positions);
      table_.WriteUInt32Le(static_cast<uint32_t>(main_length_));
      for (size_t i = 0; i < reference_positions.size(); ++i)
        table_.WriteUInt16Le(static_cast<uint16_t>(i + 1));
    });
    place(texts, [&] { WritePlc(table_, text_positions); });
  };
  write_notes(fib.foot_notes_reference, fib.foot_notes_text, foot_note_references_,
              foot_note_texts_);
  place(fib.section_table, [&] { sections_.Write(table_); });
  // Only the offset is set; nothing is written for this table.
  fib.paragraph_heights.offset = static_cast<int32_t>(table_.Position());
  write_notes(fib.end_notes_reference, fib.endnotes_text, end_note_references_, end_note_texts_);
  place(fib.document_properties, [&] {
    const size_t start = table_.Position();
    CreateDocumentProperties().Write(table_);
    const size_t end = table_.Position();
    // The Word 97 part ends with the note number formats at full width, footnotes then endnotes,
    // which is where other readers take the document's formats from.
    constexpr size_t kNoteFormatsOffset = 492;
    const Section* first =
        DocumentModel().Sections().Count() > 0 ? DocumentModel().Sections().GetItem(0) : nullptr;
    // The formats lie inside the record just written, so their four bytes are overwritten in
    // place. The test keeps the write within the record, and the last seek returns to its end so
    // that `place` measures the full size.
    if (first != nullptr && start + kNoteFormatsOffset + 4 <= end) {
      table_.Seek(start + kNoteFormatsOffset);
      table_.WriteUInt16Le(NumberingFormatToDoc(first->FootNote().Info().numbering_format));
      table_.WriteUInt16Le(NumberingFormatToDoc(first->EndNote().Info().numbering_format));
      table_.Seek(end);
    }
  });
  place(fib.font_table, [&] {
    const std::vector<std::u16string>& names = styles_->Fonts().Names();
    table_.WriteUInt16Le(static_cast<uint16_t>(names.size()));
    table_.WriteUInt16Le(0);
    for (const std::u16string& name : names) {
      DocFontFamilyName font;
      font.SetFontName(name);
      font.SetCharsetIdentifier(FontCharset(font.FontName()));
      font.Write(table_);
    }
  });
  // The text lies in one unbroken stretch, so a default piece table over its whole length
  // describes it. cp_ has to count the closing paragraph mark by now.
  place(fib.complex_file_information, [&] {
    ComplexFileInformation::FromPieceTable(
        PieceDescriptorTable::CreateDefault(FkpWriter::kTextStart, cp_).ToByteArray())
        .Write(table_);
  });
  place(fib.character_table, [&] { fkp_->CharactersBinTable().Write(table_); });
  place(fib.paragraph_table, [&] { fkp_->ParagraphsBinTable().Write(table_); });
  if (!header_positions_.empty())
    place(fib.headers_footers_positions, [&] { WritePlc(table_, header_positions_); });
  // The options can be of another class, as the factory hands them over unconverted. Without the
  // format's own options the non-linked definitions are not allowed.
  const auto* doc_options = dynamic_cast<const DocDocumentExporterOptions*>(Options());
  const bool allow_non_linked =
      doc_options != nullptr && doc_options->Compatibility().AllowNonLinkedListDefinitions();
  if (lists_->HasLists()) {
    place(fib.list_format_information, [&] { lists_->WriteListFormatInformation(table_); });
    place(fib.list_format_override_information,
          [&] { lists_->WriteListOverrideFormatInformation(table_, allow_non_linked); });
  } else if (DocumentModel().Numbering().NumberingLists().Count() > 0) {
    // The model has lists but the list exporter has none to describe, so the override table goes
    // out alone.
    place(fib.list_format_override_information,
          [&] { lists_->WriteListOverrideFormatInformation(table_, allow_non_linked); });
  }
  if (!lists_->ListStyles().empty()) {
    place(fib.document_file_records, [&] {
      DocumentFileRecords records;
      records.list_styles = lists_->ListStyles();
      records.Write(table_);
    });
  }
  // Floating pictures and text boxes: the anchors of both stories, the text-box tables, then the
  // drawing, whose blips go to "WordDocument".
  floating_objects_->ExportFloatingObjectsInfo(fib, table_, main_);
  // The places, the lengths and field_tables_ are walked with one index, so all three have to keep
  // the order of Story.
  TablePlace* field_places[] = {&fib.main_document_field_table,
                                &fib.foot_notes_field_table,
                                &fib.headers_footers_field_table,
                                &fib.end_notes_field_table,
                                &fib.main_document_text_boxes_field_table,
                                &fib.header_text_boxes_field_table};
  const int32_t lengths[] = {main_length_,      foot_notes_length_, headers_length_,
                             end_notes_length_, text_boxes_length_, header_text_boxes_length_};
  for (size_t story = 0; story < std::size(field_places); ++story) {
    const FieldTable& fields = field_tables_[story];
    if (fields.positions.empty()) continue;
    DocFieldTable table;
    for (size_t i = 0; i < fields.positions.size() && i < fields.descriptors.size(); ++i) {
      // The second value means something different for each kind: the field's type for a begin,
      // the property bits for an end, and nothing for a separator.
      const auto [kind, data] = fields.descriptors[i];
      std::unique_ptr<IDocFieldDescriptor> descriptor;
      if (kind == kFieldBegin)
        descriptor = std::make_unique<DocFieldBeginDescriptor>(data);
      else if (kind == kFieldSeparator)
        descriptor = std::make_unique<DocFieldSeparatorDescriptor>();
      else
        descriptor = std::make_unique<DocFieldEndDescriptor>(data);
      table.AddEntry(fields.positions[i], std::move(descriptor));
    }
    // The story's own length closes the table, since the positions in it count from the start of
    // the story.
    table.Finish(lengths[story]);
    place(*field_places[story], [&] { table.Write(table_); });
  }
}

// Runs after the last character has been written, so cp_ is the length of the whole text, the
// scale on which the marks were filed.
void Exporter::WriteMarks(FileInformationBlock& fib) {
  bookmarks_.Finish(cp_);
  bookmarks_.Write(fib, table_);
  permissions_.Finish(cp_);
  permissions_.Write(fib, table_);
}

void Exporter::ExportToOutput() {
  if (output_ == nullptr) ThrowInternalException();
  qw::DocumentModel& model = DocumentModel();
  // The space before the text is left free for the information block, which is written at the very
  // end.
  main_.Seek(FkpWriter::kTextStart);
  // The list exporter works with the finished style sheet, and every paragraph and run asks the
  // styles for modifiers, so both have to be ready before any text is written.
  styles_ = std::make_unique<StylesExporter>(model, model.Numbering());
  styles_->CreateStyleSheet();
  lists_ = std::make_unique<ListsExporter>(model, model.Numbering(), *styles_);
  lists_->CreateLists();
  fkp_ = std::make_unique<FkpWriter>(data_);
  floating_objects_ = std::make_unique<FloatingObjectsExporter>(
      model.UnitConverter(), model.DocumentSettings().PageBackColor());

  BeginStory(Story::Main);
  // The base walks the main story and calls the overrides above for its sections, tables,
  // paragraphs and runs.
  DocumentModelExporter::Export();
  main_length_ = cp_;
  sections_.AddLastPosition(main_length_);
  // Readers find a story by adding up the lengths of those before it, so the stories from here on
  // have to keep the order of the format. With 100 characters of main text and 20 of footnotes,
  // the headers start at 120.
  WriteNotes(Story::FootNotes);
  // Notes alone already call for the header story, because their separators are kept in its first
  // slots.
  bool has_headers =
      model.Stories().FootNotes().Count() > 0 || model.Stories().EndNotes().Count() > 0;
  for (int32_t i = 0; i < model.Sections().Count() && !has_headers; ++i) {
    const Section& section = *model.Sections().GetItem(i);
    has_headers = section.InnerEvenPageHeader() || section.InnerOddPageHeader() ||
                  section.InnerEvenPageFooter() || section.InnerOddPageFooter() ||
                  section.InnerFirstPageHeader() || section.InnerFirstPageFooter();
  }
  if (has_headers) WriteHeaderStory();
  WriteNotes(Story::EndNotes);
  WriteTextBoxStory(Story::TextBoxes);
  WriteTextBoxStory(Story::HeaderTextBoxes);
  // Word ends the text after the last story with one more paragraph mark.
  if (foot_notes_length_ != 0 || headers_length_ != 0 || end_notes_length_ != 0 ||
      text_boxes_length_ != 0 || header_text_boxes_length_ != 0) {
    // This mark counts in cp_ but in no story's length.
    fkp_->WriteParagraph(cp_, kNormalStyleIndex, {});
    main_.WriteUInt16Le(kParagraphMark);
    fkp_->WriteTextRun(cp_, styles_->GetCharacterGroupPropertyModifiers(nullptr, false));
    ++cp_;
  }

  // Has to wait for the final cp_, which closes the last pages and decides how many sectors lie
  // before them.
  fkp_->Finish(cp_);
  floating_objects_->Finish(cp_);
  // Extends the main stream to the next multiple of 512 by writing its last byte: from 1538 it
  // writes byte 2047 and ends at 2048. A position already on a border stays.
  auto align = [this] {
    const size_t position = main_.Position();
    const size_t aligned = (position + kSectorSize - 1) / kSectorSize * kSectorSize;
    if (aligned != position) {
      main_.Seek(aligned - 1);
      main_.WriteUInt8(0);
    }
  };
  align();
  main_.WriteBytes(fkp_->Pages());
  align();
  // The section offsets counted from the start of their own buffer. Its place in the file is known
  // only now, and WriteTables, which writes the section table, must not run before this.
  sections_.UpdateOffsets(static_cast<int32_t>(main_.Position()));
  main_.WriteBytes(section_properties_.Data());
  // Taken before the padding below, so the recorded end does not count the filler.
  const auto last_byte = static_cast<int32_t>(main_.Size());
  // Other readers take "WordDocument" from the compound file's regular sectors only, where a
  // stream of 4096 bytes or more lies: a shorter one is padded.
  if (main_.Size() < kMinimumMainStreamSize) {
    // Writing byte 4095 makes the stream 4096 bytes long, just enough for the regular sectors.
    main_.Seek(kMinimumMainStreamSize - 1);
    main_.WriteUInt8(0);
  }

  FileInformationBlock fib;
  fib.version = FileInformationBlock::kWord97Version;
  // TableStreamType tells readers to look for the tables in "1Table", so it has to agree with the
  // stream's name below.
  fib.flags = {FileInformationFlag::QuickSaves, FileInformationFlag::TableStreamType,
               FileInformationFlag::ExtendedCharset};
  WriteTables(fib);
  WriteMarks(fib);
  fib.first_character_file_offset = FkpWriter::kTextStart;
  fib.last_character_file_offset = FileOffset(cp_);
  fib.last_byte_file_offset = last_byte;
  fib.main_document_length = main_length_;
  fib.foot_notes_length = foot_notes_length_;
  fib.headers_footers_length = headers_length_;
  fib.end_notes_length = end_notes_length_;
  fib.main_document_text_boxes_length = text_boxes_length_;
  fib.header_text_boxes_length = header_text_boxes_length_;
  // Every place and length is known now, so the block goes into the space left at the start. The
  // drawing may still have added to the main stream in WriteTables, which is why this seek comes
  // after it.
  main_.Seek(0);
  fib.Write(main_);

  CompoundFileWriter compound;
  compound.AddStream(u"1Table", table_.TakeData());
  compound.AddStream(u"WordDocument", main_.TakeData());
  // Present only when an inline picture or an oversized paragraph group has put something there.
  if (data_.Size() > 0) compound.AddStream(u"Data", data_.TakeData());
  compound.Save(*output_);
}

}  // namespace qw::doc
