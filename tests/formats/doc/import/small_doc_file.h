// Small Word 97-2003 files made in the tests: the text of every story as one UTF-16 piece, with
// character runs, header positions, fonts, document properties and sections written by the same
// structure writers the DOC writer uses, inside a compound file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"
#include "formats/doc/import/content_iterator.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/font_family_name.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/piece_table.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "formats/doc/structures/style_sheet.h"
#include "platform/cfb/compound_file.h"

namespace qw::doc::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes Modifier(uint16_t opcode, Bytes operand) {
  Bytes bytes = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8)};
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

struct SmallDocFile {
  // Where the text starts in "WordDocument": past the largest block this reader knows.
  static constexpr int32_t kTextStart = 2048;
  // Where the text starts when the stream ends inside it: past the pages written before it.
  static constexpr int32_t kLateTextStart = 1 << 16;
  // Where the piece's file offset lies in the table stream: the CLX comes first (type, size, two
  // positions, the descriptor's flag word).
  static constexpr size_t kPieceFileOffset = 1 + 4 + 8 + 2;

  // The text of every story, in the order the file keeps them.
  std::u16string text;
  // Story lengths; the main story takes what the others leave.
  int32_t foot_notes = 0;
  int32_t headers = 0;
  int32_t macro = 0;
  int32_t comments = 0;
  int32_t end_notes = 0;
  int32_t text_boxes = 0;
  int32_t header_text_boxes = 0;
  // The last characters of the text, counted by the piece and the stories but not written: the
  // text comes last in "WordDocument", and the stream ends this many characters early.
  int32_t unwritten = 0;

  int32_t version = FileInformationBlock::kWord97Version;
  bool encrypted = false;
  bool table_one = true;
  // A second table stream under the other name, holding nothing a reader could use.
  bool decoy_table = false;
  // A "1Table"/"0Table" storage instead of the table stream the flag names.
  bool table_is_storage = false;

  // Character runs: the character position each starts at and its modifiers. Text before the
  // first run has none.
  std::vector<std::pair<int32_t, Bytes>> runs;
  // Paragraph modifiers by the position of the paragraph's mark. Every 0x0D, 0x07, 0x0C and
  // 0x0E ends a paragraph (the reader must expect a column break there too), and so does the end
  // of the text.
  std::vector<std::pair<int32_t, Bytes>> paragraph_modifiers;
  // When given, the positions of the only paragraph marks instead.
  std::vector<int32_t> paragraph_ends;
  std::vector<int32_t> header_positions;
  std::vector<std::u16string> fonts;
  std::optional<DocumentProperties> properties;
  // A style sheet of the writer's default styles, whose first (Normal) gets these character
  // modifiers.
  std::optional<Bytes> normal_style_character_modifiers;
  // Sections: the position each starts at and its modifiers (none: no SEPX).
  std::vector<std::pair<int32_t, std::optional<Bytes>>> sections;
  // Note references (positions in the main story) and the notes' boundaries in their story.
  std::vector<int32_t> foot_note_references;
  std::vector<int32_t> foot_note_positions;
  // Text boxes: boundaries in their story and a shape id for each.
  std::vector<int32_t> text_box_positions;
  std::vector<int32_t> text_box_shape_ids;
  // The "Data" stream (inline pictures); left out when empty.
  Bytes data;
  // Modifiers the piece applies to all its text (a property modifier group of the CLX that the
  // piece's descriptor names).
  Bytes piece_modifiers;
  // For damaged files: bytes placed last in the table stream, and a change of the block (given
  // their place) and of the table stream's bytes once everything is written.
  Bytes extra_table_bytes;
  std::function<void(FileInformationBlock&, TablePlace extra, Bytes& table)> damage;

  int32_t MainLength() const {
    return static_cast<int32_t>(text.size()) - foot_notes - headers - macro - comments - end_notes -
           text_boxes - header_text_boxes;
  }

  Bytes Build() const {
    FileInformationBlock fib;
    fib.flags = {FileInformationFlag::ExtendedCharset, FileInformationFlag::ComplexFormat};
    if (table_one) fib.flags.Include(FileInformationFlag::TableStreamType);
    if (encrypted) fib.flags.Include(FileInformationFlag::Encrypted);
    const auto length = static_cast<int32_t>(text.size());
    const int32_t text_start = unwritten > 0 ? kLateTextStart : kTextStart;
    fib.first_character_file_offset = text_start;
    fib.last_character_file_offset = text_start + 2 * length;
    fib.main_document_length = MainLength();
    fib.foot_notes_length = foot_notes;
    fib.headers_footers_length = headers;
    fib.macro_length = macro;
    fib.comments_length = comments;
    fib.end_notes_length = end_notes;
    fib.main_document_text_boxes_length = text_boxes;
    fib.header_text_boxes_length = header_text_boxes;

    ByteWriter word;
    const auto write_text = [&] {
      word.Seek(static_cast<size_t>(text_start));
      for (size_t i = 0; i + static_cast<size_t>(std::max(unwritten, 0)) < text.size(); ++i)
        word.WriteUInt16Le(text[i]);
    };
    if (unwritten > 0) {
      // The pages and modifiers go first, after the block.
      word.Seek(kTextStart - 1);
      word.WriteUInt8(0);
    } else {
      write_text();
    }
    ByteWriter table;
    const auto place = [&](auto&& write) {
      table.Seek(std::max(table.Size(), table.Position()));
      const auto start = static_cast<int32_t>(table.Position());
      write();
      return TablePlace{start, static_cast<int32_t>(table.Position()) - start};
    };

    // One piece over the whole text.
    PieceDescriptorTable pieces;
    pieces.AddEntry(0, PieceDescriptor::FromFileOffset(text_start));
    pieces.AddLastPosition(length);
    fib.complex_file_information = place([&] {
      if (piece_modifiers.empty()) {
        ComplexFileInformation::FromPieceTable(pieces.ToByteArray()).Write(table);
        return;
      }
      // One group before the table, named by the descriptor's last two bytes (bit 0: a group;
      // the group's index above it).
      table.WriteUInt8(1);
      table.WriteUInt16Le(static_cast<uint16_t>(piece_modifiers.size()));
      table.WriteBytes(piece_modifiers);
      table.WriteUInt8(2);
      table.WriteUInt32Le(4 * 2 + PieceDescriptor::kSize);
      table.WriteUInt32Le(0);
      table.WriteUInt32Le(static_cast<uint32_t>(length));
      table.WriteUInt16Le(0);
      table.WriteUInt32Le(static_cast<uint32_t>(text_start));
      table.WriteUInt16Le(1);
    });

    const auto fc = [text_start](int32_t cp) { return text_start + 2 * cp; };
    const int32_t text_end = fc(length);
    // Pages of runs or paragraphs: a new page when one is full, each named in its bin table.
    const auto write_pages = [&](auto make_page, const auto& entries, TablePlace& bin_place) {
      BinTable bins;
      size_t next = 0;
      while (next < entries.size()) {
        auto page = make_page();
        const int32_t first = entries[next].first;
        size_t added = 0;
        for (; next < entries.size() && page.Add(entries[next]); ++next) ++added;
        // An entry too large for an empty page is left out.
        if (added == 0) {
          ++next;
          continue;
        }
        page.page.AddLastPosition(next < entries.size() ? entries[next].first : text_end);
        const auto page_offset = static_cast<int32_t>((word.Size() + 511) / 512 * 512);
        word.Seek(static_cast<size_t>(page_offset));
        page.page.Write(word);
        bins.AddEntry(first, page_offset);
      }
      bins.AddLastPosition(text_end);
      bin_place = place([&] { bins.Write(table); });
    };
    struct RunPage {
      CHPXFormattedDiskPage page;
      bool Add(const std::pair<int32_t, Bytes>& entry) {
        return page.TryToAddGrpprlAndPosition(entry.first, entry.second);
      }
    };
    struct ParagraphPage {
      PAPXFormattedDiskPage page;
      bool Add(const std::pair<int32_t, Bytes>& entry) {
        return page.TryToAddGrpprlAndPosition(entry.first, 0, entry.second);
      }
    };
    if (!runs.empty()) {
      std::vector<std::pair<int32_t, Bytes>> entries;
      if (runs.front().first > 0) entries.emplace_back(text_start, Bytes{});
      for (const auto& [cp, grpprl] : runs) entries.emplace_back(fc(cp), grpprl);
      write_pages([] { return RunPage{}; }, entries, fib.character_table);
    }
    {
      std::vector<std::pair<int32_t, Bytes>> entries;
      std::vector<std::pair<int32_t, Bytes>> sorted = paragraph_modifiers;
      std::sort(sorted.begin(), sorted.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      auto modifiers = sorted.begin();
      int32_t start = 0;
      for (int32_t cp = 0; cp < length; ++cp) {
        const char16_t c = text[static_cast<size_t>(cp)];
        const bool mark = paragraph_ends.empty()
                              ? c == 0x0D || c == 0x07 || c == 0x0C || c == 0x0E
                              : std::find(paragraph_ends.begin(), paragraph_ends.end(), cp) !=
                                    paragraph_ends.end();
        if (!mark && cp + 1 != length) continue;
        while (modifiers != sorted.end() && modifiers->first < cp) ++modifiers;
        const bool own = modifiers != sorted.end() && modifiers->first == cp;
        entries.emplace_back(fc(start), own ? modifiers->second : Bytes{});
        start = cp + 1;
      }
      write_pages([] { return ParagraphPage{}; }, entries, fib.paragraph_table);
    }
    if (!header_positions.empty()) {
      fib.headers_footers_positions = place([&] {
        for (const int32_t cp : header_positions) table.WriteUInt32Le(static_cast<uint32_t>(cp));
      });
    }
    if (!fonts.empty()) {
      fib.font_table = place([&] {
        table.WriteUInt16Le(static_cast<uint16_t>(fonts.size()));
        table.WriteUInt16Le(0);
        for (const std::u16string& name : fonts) {
          DocFontFamilyName font;
          font.SetFontName(name);
          font.Write(table);
        }
      });
    }
    if (properties) fib.document_properties = place([&] { properties->Write(table); });
    if (normal_style_character_modifiers) {
      std::unique_ptr<DocStyleSheet> sheet = DocStyleSheet::CreateDefault();
      auto normal = std::make_unique<ParagraphStyleDescription>();
      normal->style_identifier = 0;
      normal->style_name = u"Normal";
      normal->q_format = true;
      normal->character_upx = *normal_style_character_modifiers;
      sheet->styles.push_back(std::move(normal));
      sheet->styles_information.styles_count = 1;
      fib.style_sheet = place([&] { sheet->Write(table); });
    }
    if (!sections.empty()) {
      SectionPropertiesHelper helper;
      for (const auto& [cp, modifiers] : sections) {
        int32_t offset = -1;
        if (modifiers) {
          offset = static_cast<int32_t>(word.Size());
          word.Seek(word.Size());
          word.WriteUInt16Le(static_cast<uint16_t>(modifiers->size()));
          word.WriteBytes(*modifiers);
        }
        helper.AddEntry(cp, offset);
      }
      helper.AddLastPosition(MainLength() + 1);
      fib.section_table = place([&] { helper.Write(table); });
    }
    if (!foot_note_references.empty()) {
      fib.foot_notes_reference = place([&] {
        for (const int32_t cp : foot_note_references)
          table.WriteUInt32Le(static_cast<uint32_t>(cp));
        table.WriteUInt32Le(static_cast<uint32_t>(MainLength()));
        for (size_t i = 0; i < foot_note_references.size(); ++i) table.WriteUInt16Le(1);
      });
      fib.foot_notes_text = place([&] {
        for (const int32_t cp : foot_note_positions) table.WriteUInt32Le(static_cast<uint32_t>(cp));
      });
    }
    if (!text_box_positions.empty()) {
      fib.main_document_text_boxes_text = place([&] {
        for (const int32_t cp : text_box_positions) table.WriteUInt32Le(static_cast<uint32_t>(cp));
        for (size_t i = 0; i + 1 < text_box_positions.size(); ++i) {
          // FTXBXS: 14 bytes of reuse counts, the shape id, 4 reserved bytes.
          for (int skip = 0; skip < 14; ++skip) table.WriteUInt8(0);
          table.WriteUInt32Le(static_cast<uint32_t>(text_box_shape_ids[i]));
          table.WriteUInt32Le(0);
        }
      });
    }
    const TablePlace extra = place([&] { table.WriteBytes(extra_table_bytes); });
    // The stream ends after the last table's last byte, even one the writer skipped.
    table.Seek(std::max(table.Size(), table.Position()));
    table.WriteUInt32Le(0);
    Bytes table_bytes = table.Data();
    if (damage) damage(fib, extra, table_bytes);
    if (unwritten > 0) write_text();

    fib.last_byte_file_offset = static_cast<int32_t>(word.Size());
    word.Seek(0);
    fib.Write(word);
    Bytes word_bytes = word.Data();
    word_bytes[2] = static_cast<uint8_t>(version);
    word_bytes[3] = static_cast<uint8_t>(version >> 8);

    CompoundFileWriter file;
    file.AddStream(u"WordDocument", std::move(word_bytes));
    const std::u16string name = table_one ? u"1Table" : u"0Table";
    if (table_is_storage) {
      file.AddStream(name + u"/Inner", table_bytes);
    } else {
      file.AddStream(name, table_bytes);
    }
    if (!data.empty()) file.AddStream(u"Data", data);
    if (decoy_table) {
      // The same tables with the piece's text two characters further on.
      Bytes decoy = table_bytes;
      decoy[kPieceFileOffset] = static_cast<uint8_t>(decoy[kPieceFileOffset] + 4);
      file.AddStream(table_one ? u"0Table" : u"1Table", std::move(decoy));
    }
    return file.Save();
  }
};

}  // namespace qw::doc::testing
