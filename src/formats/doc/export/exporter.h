// The Word 97-2003 writer: every story's text goes into "WordDocument" as one UTF-16 piece while
// each character range and paragraph is reported with its modifiers to the formatted disk pages;
// after the last story the tables of "1Table" are written in a fixed order, the file information
// block is filled in and the streams are packed into a compound file. Nothing reaches the output
// stream before that last step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"
#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/range_permission_tables.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "model/export/document_model_exporter.h"

namespace qw {
class Stream;
class TableCell;
struct TableGrid;
class TextRunBase;
}  // namespace qw

namespace qw::doc {

class StylesExporter;
class ListsExporter;
class FileInformationBlock;
class FloatingObjectsExporter;
struct DocumentProperties;

// The character and paragraph pages and their bin tables; what no page holds goes to "Data".
class FkpWriter {
 public:
  static constexpr int32_t kTextStart = 2048;
  explicit FkpWriter(ByteWriter& data_stream);
  void WriteTextRun(int32_t cp, std::span<const uint8_t> grpprl);
  void WriteParagraph(int32_t cp, int32_t style_index, std::span<const uint8_t> grpprl);
  // A row end: the row's modifiers stand in the page, as in a paragraph's, where readers look for
  // them; only a group too large for a page goes to "Data" (as any paragraph's would).
  void WriteTableProperties(int32_t cp, int32_t style_index, std::span<const uint8_t> grpprl);
  // Closes both pages; the bin tables end at the file offset after the last character.
  void Finish(int32_t last_cp);
  const std::vector<uint8_t>& Pages() const { return pages_.Data(); }
  const BinTable& CharactersBinTable() const { return characters_; }
  const BinTable& ParagraphsBinTable() const { return paragraphs_; }

 private:
  void AddParagraph(int32_t fc, int32_t style_index, std::span<const uint8_t> grpprl);
  void CloseCharacterPage(int32_t last_fc);
  void CloseParagraphPage(int32_t last_fc);

  ByteWriter& data_stream_;
  ByteWriter pages_;
  BinTable characters_;
  BinTable paragraphs_;
  std::unique_ptr<CHPXFormattedDiskPage> character_page_;
  std::unique_ptr<PAPXFormattedDiskPage> paragraph_page_;
};

// The field characters of one story: their story positions and descriptors (the kind and the
// type code of a begin or the flags of an end).
struct FieldTable {
  std::vector<int32_t> positions;
  std::vector<std::pair<uint8_t, uint8_t>> descriptors;
};

// A field whose end is not written yet.
struct OpenField {
  bool locked = false;
  // Where its begin lies in the story's field table, and its code as far as it is written.
  size_t begin_index = 0;
  std::u16string code;
  bool in_code = true;
};

class Exporter final : public DocumentModelExporter {
 public:
  Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options);
  ~Exporter() override;

  using DocumentModelExporter::Export;
  void Export(Stream& stream) override;
  // Writes the document to the stream given last; without one, the internal error.
  void ExportToOutput();

 protected:
  std::u16string ClassName() const override { return u"DocExporter"; }
  bool ShouldExportHiddenText() const override { return true; }
  void ExportSection(Section& section) override;
  int32_t ExportParagraph(const Paragraph& paragraph) override;
  void ExportParagraphRun(const ParagraphRun& run) override;
  void ExportSectionRun(const SectionRun& run) override;
  void ExportTextRun(const TextRun& run) override;
  void ExportSeparatorTextRun(const SeparatorTextRun& run) override;
  void ExportFieldCodeStartRun(const FieldCodeStartRun& run) override;
  void ExportFieldCodeEndRun(const FieldCodeEndRun& run) override;
  void ExportFieldResultEndRun(const FieldResultEndRun& run) override;
  void ExportFootNoteRun(const FootNoteRun& run) override;
  void ExportEndNoteRun(const EndNoteRun& run) override;
  void ExportInlinePictureRun(const InlinePictureRun& run) override;
  void ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) override;
  int32_t ExportTable(const TableExportInfo& table_info) override;
  void ExportTableRow(const TableRow& row, const TableExportInfo& table_info) override;
  void ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) override;
  void ExportSectionHeadersFooters(Section&) override {}
  void ExportBookmarkStart(const Bookmark& bookmark) override;
  void ExportBookmarkEnd(const Bookmark& bookmark) override;
  void ExportRangePermissionStart(const RangePermission& permission) override;
  void ExportRangePermissionEnd(const RangePermission& permission) override;

 private:
  enum class Story : uint8_t {
    Main,
    FootNotes,
    HeadersFooters,
    EndNotes,
    TextBoxes,
    HeaderTextBoxes
  };

  void WriteCharacters(const TextRunBase* run, std::u16string_view text, bool special,
                       std::span<const uint8_t> extra_modifiers = {});
  void WriteDefaultParagraphEntry();
  void WriteFinalParagraphMark();
  void WriteEmptyParagraph();
  void BeginStory(Story story);
  int32_t StoryPosition() const { return cp_ - story_start_; }
  void ExportStory(qw::PieceTable& piece_table);
  void WriteNotes(Story story);
  void WriteHeaderStory();
  // The text boxes of the main text or of the headers, in their own story.
  void WriteTextBoxStory(Story story);
  void AddField(uint8_t kind, uint8_t properties);
  // The open field's code is complete: its begin gets the type of the code's first word.
  void CloseFieldCode();
  void WriteTables(FileInformationBlock& fib);
  // Bookmarks and range permissions, after the other tables.
  void WriteMarks(FileInformationBlock& fib);
  DocumentProperties CreateDocumentProperties() const;

  Stream* output_ = nullptr;
  ByteWriter main_;
  ByteWriter table_;
  ByteWriter data_;
  std::unique_ptr<StylesExporter> styles_;
  std::unique_ptr<ListsExporter> lists_;
  std::unique_ptr<FkpWriter> fkp_;
  SectionPropertiesHelper sections_;
  ByteWriter section_properties_;
  int32_t cp_ = 0;
  int32_t story_start_ = 0;
  Story story_ = Story::Main;
  // Story lengths in file order: main, footnotes, headers, comments, endnotes, text boxes.
  int32_t main_length_ = 0;
  int32_t foot_notes_length_ = 0;
  int32_t headers_length_ = 0;
  int32_t end_notes_length_ = 0;
  std::vector<int32_t> header_positions_;
  std::vector<int32_t> foot_note_references_;
  std::vector<int32_t> foot_note_texts_;
  std::vector<int32_t> end_note_references_;
  std::vector<int32_t> end_note_texts_;
  FieldTable field_tables_[6];
  std::vector<OpenField> open_fields_;
  // How many field codes the walk is inside.
  int32_t code_level_ = 0;
  // Inline pictures written so far; each is numbered from 1.
  int32_t inline_pictures_ = 0;
  // The floating pictures and text boxes of the main text and the headers.
  std::unique_ptr<FloatingObjectsExporter> floating_objects_;
  int32_t text_boxes_length_ = 0;
  int32_t header_text_boxes_length_ = 0;
  std::vector<const TableCell*> cells_;
  // The column grid of every table being written, innermost last.
  std::vector<std::shared_ptr<const TableGrid>> grids_;
  DocBookmarkCollector bookmarks_;
  DocRangePermissionCollector permissions_;
};

}  // namespace qw::doc
