// Model dumps the corpus round-trip tests compare: the main story's paragraphs with their
// formatting, runs of equal formatting joined, tables, pictures, fields, sections and bookmarks.
#pragma once

#include <sstream>
#include <string>

#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/marks/bookmark.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "support/round_trip_support.h"

namespace qw::testing {

// What the reader brings back of a story: paragraphs with their formatting, runs with their text
// and character formatting.
inline void DumpStory(const PieceTable& main, std::ostringstream& out) {
  const ChunkedStringBuilder& buffer = main.TextBuffer();
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
    const ParagraphFormattingInfo& pf = paragraph.MergedParagraphFormatting();
    out << "P align=" << int{static_cast<uint8_t>(pf.alignment)} << " left=" << pf.left_indent
        << " right=" << pf.right_indent
        << " first=" << int{static_cast<uint8_t>(pf.first_line_indent_type)} << "/"
        << pf.first_line_indent << " before=" << pf.spacing_before << " after=" << pf.spacing_after
        << " line=" << int{static_cast<uint8_t>(pf.line_spacing_type)}
        << "/"
        // Single, one and a half and double lines ignore the stored value.
        << (pf.line_spacing_type >= ParagraphLineSpacing::Multiple ? pf.line_spacing : 0.0f)
        << " keep=" << pf.keep_with_next << pf.keep_lines_together << pf.page_break_before
        << " outline=" << pf.outline_level;
    if (paragraph.IsInList()) {
      out << " list=" << paragraph.GetListLevelIndex() << " number='"
          << Utf16ToUtf8(paragraph.GetNumberingListText()) << "'";
    }
    out << "\n";
    // Neighbouring runs of equal formatting are one stretch: readers split and join runs freely.
    std::string text;
    std::string format;
    auto flush = [&] {
      if (!text.empty() || !format.empty()) out << "  R '" << text << "'" << format << "\n";
      text.clear();
    };
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *main.Run(r);
      const std::string run_format = DescribeRunFormatting(run.MergedCharacterFormatting());
      if (run_format != format) {
        flush();
        format = run_format;
      }
      text += Utf16ToUtf8(run.GetPlainText(buffer));
    }
    flush();
  }
  const TableCollection& tables = TablesOf(const_cast<PieceTable&>(main));
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    out << "T level=" << table.NestedLevel() << " rows=" << table.Rows().Count() << " cells=";
    for (int32_t r = 0; r < table.Rows().Count(); ++r)
      out << table.Rows().GetItem(r)->Cells().Count() << ",";
    out << "\n";
  }
  int32_t pictures = 0;
  for (int32_t r = 0; r < main.Runs().Count(); ++r)
    pictures += dynamic_cast<const InlinePictureRun*>(main.Run(r)) != nullptr ? 1 : 0;
  out << "pictures=" << pictures << " fields=" << main.Fields().Count() << "\n";
}

// The text of the main story, paragraph by paragraph.
inline std::string TextDump(DocumentModel& model) {
  std::ostringstream out;
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      out << Utf16ToUtf8(main.Run(r)->GetPlainText(main.TextBuffer()));
    out << "\n";
  }
  return out.str();
}

inline std::string Dump(DocumentModel& model) {
  std::ostringstream out;
  DumpStory(*model.MainPieceTable(), out);
  out << "sections=" << model.Sections().Count() << "\n";
  for (const Bookmark* bookmark : model.Stories().GetBookmarks(true))
    out << "B " << Utf16ToUtf8(bookmark->Name()) << "\n";
  return out.str();
}

}  // namespace qw::testing
