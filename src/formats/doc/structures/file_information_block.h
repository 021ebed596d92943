// The file information block at the start of a Word 97-2003 document's "WordDocument" stream: the
// format version, the file flags, the lengths of the text stories and the place (offset and size in
// the table stream) of every table the reader and the writer use. Nothing else of the block is
// kept.
#pragma once

#include <cstdint>

#include "base/enum_set.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

enum class FileInformationFlag : uint8_t {
  TemplateDocument,
  GlossaryDocument,
  ComplexFormat,
  HasPictures,
  QuickSaves,
  Encrypted,
  TableStreamType,
  ReadOnlyRecommended,
  WritePreservation,
  ExtendedCharset,
  LoadOverride,
  FarEast,
  Obfuscated,
};
using FileInformationFlags = EnumSet<FileInformationFlag, 16>;

// The flag word at offset 10: the four-bit quick-save count collapses to QuickSaves when read and
// is written back as 15.
[[nodiscard]] FileInformationFlags DecodeFlags(uint16_t word);
[[nodiscard]] uint16_t EncodeFlags(FileInformationFlags flags);

// One table of the table stream: where it starts and how many bytes it has.
struct TablePlace {
  int32_t offset = 0;
  int32_t size = 0;
  bool operator==(const TablePlace&) const = default;
};

// The part of a table's bytes that the table stream holds, from its offset; empty for a place
// outside the stream.
[[nodiscard]] ByteReader TableBytes(ByteReader& table_stream, int32_t offset, int32_t size);

class FileInformationBlock {
 public:
  // The lowest version this reader opens (Word 97).
  static constexpr int32_t kWord97Version = 193;

  // Fills the block from the "WordDocument" stream (each group is read at its absolute offset).
  // A value past the end of the stream raises the reader's error; tables and values beyond the
  // file's own counts of them are not in the file and read as 0.
  void Read(ByteReader& reader);
  // Writes the fields to the start of "WordDocument"; other bytes of the block are left as they
  // are.
  void Write(ByteWriter& writer) const;

  int32_t version = 0;
  FileInformationFlags flags;
  int32_t first_character_file_offset = 0;
  int32_t last_character_file_offset = 0;
  int32_t last_byte_file_offset = 0;
  int32_t first_chpx_formatted_disk_page_number = 0;
  int32_t characters_formatted_disk_page_count = 0;
  int32_t first_papx_formatted_disk_page_number = 0;
  int32_t paragraphs_formatted_disk_page_count = 0;

  int32_t main_document_length = 0;
  int32_t foot_notes_length = 0;
  int32_t headers_footers_length = 0;
  int32_t macro_length = 0;
  int32_t comments_length = 0;
  int32_t end_notes_length = 0;
  int32_t main_document_text_boxes_length = 0;
  int32_t header_text_boxes_length = 0;

  TablePlace complex_file_information;
  TablePlace headers_footers_positions;
  TablePlace character_table;
  TablePlace paragraph_table;
  TablePlace section_table;
  TablePlace paragraph_heights;
  TablePlace style_sheet;
  TablePlace foot_notes_reference;
  TablePlace foot_notes_text;
  TablePlace comments_reference;
  TablePlace comments_text;
  TablePlace comments_name_table;
  TablePlace comments_first_table;
  TablePlace comments_lim_table;
  TablePlace comments_author_table;
  TablePlace main_document_text_boxes_text;
  TablePlace header_text_boxes_text;
  TablePlace font_table;
  TablePlace main_document_field_table;
  TablePlace foot_notes_field_table;
  TablePlace headers_footers_field_table;
  TablePlace comments_field_table;
  TablePlace end_notes_field_table;
  TablePlace main_document_text_boxes_field_table;
  TablePlace header_text_boxes_field_table;
  TablePlace bookmark_names_table;
  TablePlace bookmark_start_info;
  TablePlace bookmark_end_info;
  TablePlace main_document_file_shape_table;
  TablePlace end_notes_reference;
  TablePlace endnotes_text;
  TablePlace headers_footers_file_shape_table;
  TablePlace drawing_object_table;
  TablePlace document_variables;
  TablePlace list_format_information;
  TablePlace range_edit_permissions_information;
  TablePlace range_edit_permissions_start_info;
  TablePlace range_edit_permissions_end_info;
  TablePlace range_edit_permissions_usernames;
  TablePlace list_format_override_information;
  TablePlace main_text_box_break_table;
  TablePlace headers_footers_text_box_break_table;
  TablePlace document_properties;
  TablePlace rmd_threading;
  TablePlace document_file_records;

  // Where each story starts among the document's character positions (lengths from a file may
  // add up past 32 bits: the sums saturate instead of wrapping).
  int32_t FootNotesStart() const { return main_document_length; }
  int32_t HeadersFootersStart() const { return StoryStart(1); }
  int32_t MacroStart() const { return StoryStart(2); }
  int32_t CommentsStart() const { return StoryStart(3); }
  int32_t EndnotesStart() const { return StoryStart(4); }
  int32_t MainDocumentTextBoxesStart() const { return StoryStart(5); }
  int32_t HeaderTextBoxesStart() const { return StoryStart(6); }

 private:
  // The sum of the lengths of the first `stories` + 1 stories in file order.
  int32_t StoryStart(int stories) const;
};

}  // namespace qw::doc
