/*
 * Turns a document model into lines of text and compares such dumps. Dumper walks the sections
 * with their headers and footers, then the main story, then the list levels, and appends to one
 * shared list of lines. Notes and text boxes are stories of their own, reached from the runs that
 * hold them, and a set of visited stories keeps each from being dumped twice. StoryNamedDumpLines
 * and DifferingDumpLines work on the finished lines alone, the first relying on how they begin.
 */
#include "corpus/model_dump.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_styles.h"

namespace qw::corpus {

namespace {

// The overload is picked by the argument's type. A string literal would convert to bool and print
// as 1, so text has to arrive as a std::u16string.
std::string Text(bool value) { return value ? "1" : "0"; }
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(float value) { return std::to_string(value); }
// The quotes make empty text and spaces at either end visible in a dump.
std::string Text(const std::u16string& value) { return '"' + Utf16ToUtf8(value) + '"'; }
std::string Text(uint32_t value) { return std::to_string(value); }
// Style, colour and width in one value, so a change in any of the three makes the whole paragraph
// line differ.
std::string Text(const BorderInfo& value) {
  return std::to_string(static_cast<int>(value.style)) + "/" + Text(value.color) + "/" +
         std::to_string(value.width);
}
// Enums print as their numeric value, so renumbering an enum changes the dump; compare dumps made
// with the same definitions.
template <typename E>
requires std::is_enum_v<E> std::string Text(E value) {
  return std::to_string(static_cast<int>(value));
}

// The result is both printed and used by DumpParagraph to decide where a text piece ends. A
// property added here therefore also splits pieces that differ only in it. Each entry starts with
// a space because the string is appended straight after other text.
std::string CharacterFormatting(const TextRunBase& run) {
  std::string out;
  out += " AllCaps=" + Text(run.AllCaps());
  out += " BackColor=" + Text(run.BackColor());
  out += " DoubleFontSize=" + Text(run.DoubleFontSize());
  out += " FontBold=" + Text(run.FontBold());
  out += " ForeColor=" + Text(run.ForeColor());
  out += " FontItalic=" + Text(run.FontItalic());
  out += " FontName=" + Text(run.FontName());
  out += " FontUnderlineType=" + Text(run.FontUnderlineType());
  out += " FontStrikeoutType=" + Text(run.FontStrikeoutType());
  out += " Hidden=" + Text(run.Hidden());
  out += " NoProof=" + Text(run.NoProof());
  out += " Script=" + Text(run.Script());
  out += " StrikeoutColor=" + Text(run.StrikeoutColor());
  out += " StrikeoutWordsOnly=" + Text(run.StrikeoutWordsOnly());
  out += " UnderlineColor=" + Text(run.UnderlineColor());
  out += " UnderlineWordsOnly=" + Text(run.UnderlineWordsOnly());
  return out;
}

// Reads the values through the paragraph's own getters and appends them in a fixed order. Two
// dumps match only if both were built with the same entries in the same order.
std::string ParagraphFormatting(const Paragraph& paragraph) {
  std::string out;
  out += " AfterAutoSpacing=" + Text(paragraph.AfterAutoSpacing());
  out += " Alignment=" + Text(paragraph.Alignment());
  out += " BackColor=" + Text(paragraph.BackColor());
  out += " BeforeAutoSpacing=" + Text(paragraph.BeforeAutoSpacing());
  out += " ContextualSpacing=" + Text(paragraph.ContextualSpacing());
  out += " FirstLineIndent=" + Text(paragraph.FirstLineIndent());
  out += " FirstLineIndentType=" + Text(paragraph.FirstLineIndentType());
  out += " KeepLinesTogether=" + Text(paragraph.KeepLinesTogether());
  out += " KeepWithNext=" + Text(paragraph.KeepWithNext());
  out += " LeftIndent=" + Text(paragraph.LeftIndent());
  out += " LineSpacing=" + Text(paragraph.LineSpacing());
  out += " LineSpacingType=" + Text(paragraph.LineSpacingType());
  out += " OutlineLevel=" + Text(paragraph.OutlineLevel());
  out += " PageBreakBefore=" + Text(paragraph.PageBreakBefore());
  out += " RightIndent=" + Text(paragraph.RightIndent());
  out += " SpacingAfter=" + Text(paragraph.SpacingAfter());
  out += " SpacingBefore=" + Text(paragraph.SpacingBefore());
  out += " SuppressHyphenation=" + Text(paragraph.SuppressHyphenation());
  out += " SuppressLineNumbers=" + Text(paragraph.SuppressLineNumbers());
  out += " WidowOrphanControl=" + Text(paragraph.WidowOrphanControl());
  out += " LeftBorder=" + Text(paragraph.LeftBorder());
  out += " RightBorder=" + Text(paragraph.RightBorder());
  out += " TopBorder=" + Text(paragraph.TopBorder());
  out += " BottomBorder=" + Text(paragraph.BottomBorder());
  return out;
}

// A null style prints as "-", so a missing style still gives a complete line.
std::string StyleName(const StyleBase* style) {
  return style ? Utf16ToUtf8(style->StyleName()) : std::string("-");
}

// Collects the lines of one model. An instance is good for a single Run, which moves the lines out
// and leaves the set of visited stories filled.
class Dumper {
 public:
  explicit Dumper(DocumentModel& model) : model_(model) {}

  // The order decides names: a story is listed under the name it is first reached by, so headers
  // and footers come under their section before the main story is walked.
  std::vector<std::string> Run() {
    DumpSections();
    DumpStory("main", *model_.MainPieceTable());
    DumpLists();
    // A member is not moved implicitly on return, so without std::move all the lines would be
    // copied.
    return std::move(lines_);
  }

 private:
  void Line(std::string line) { lines_.push_back(std::move(line)); }

  void DumpSections() {
    for (int32_t s = 0; s < model_.Sections().Count(); ++s) {
      const Section& section = *model_.Sections().GetItem(s);
      const std::string name = "section " + std::to_string(s);
      Line(name + " page " + Text(section.Page().Width()) + "x" + Text(section.Page().Height()) +
           (section.Page().Landscape() ? " landscape" : "") + " margins " +
           Text(section.Margins().Left()) + "," + Text(section.Margins().Top()) + "," +
           Text(section.Margins().Right()) + "," + Text(section.Margins().Bottom()) + " columns " +
           Text(section.Columns().ColumnCount()) + " space " + Text(section.Columns().Space()) +
           " start " + Text(section.GeneralSettings().StartType()));
      // The kind number is both the enum value to look up and the number in the story's name. A
      // kind the section does not have comes back as null and leaves no line. A story that an
      // earlier section already reached leaves none here either.
      for (int kind = 0; kind < kRichEditHeaderFooterTypeCount; ++kind) {
        const auto type = static_cast<RichEditHeaderFooterType>(kind);
        const SectionHeaderFooterBase* header = section.Headers().GetObjectCore(type);
        const SectionHeaderFooterBase* footer = section.Footers().GetObjectCore(type);
        if (header)
          DumpStory(name + " header " + std::to_string(kind), DocumentModel::PieceTableOf(*header));
        if (footer)
          DumpStory(name + " footer " + std::to_string(kind), DocumentModel::PieceTableOf(*footer));
      }
    }
  }

  // Each story once: a note's own story holds the reference mark of that very note, so following
  // every mark would dump the note inside itself without end.
  void DumpStory(const std::string& name, PieceTable& story) {
    // The story is entered in the set before its content is walked, because DumpObjects can come
    // back here while this story is still being dumped.
    if (!dumped_.insert(&story).second) return;
    Line("story " + name);
    for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) DumpParagraph(story, p);
    DumpTables(story);
    DumpFields(story);
    DumpMarks(story);
    // Objects come last because they can open further stories. StoryNamedDumpLines names a line
    // after the latest "story" line, so paragraphs or tables dumped after them could get the name
    // of a note or text box.
    DumpObjects(story);
  }

  void DumpParagraph(PieceTable& story, int32_t index) {
    const Paragraph& paragraph = *story.Paragraphs()[index];
    // The style goes in by name, so two models that hold the same styles in a different order
    // still give equal lines.
    Line("p style=" +
         StyleName(model_.ParagraphStyles().GetItemBase(paragraph.ParagraphStyleIndex())) +
         " list=" + Text(paragraph.GetNumberingListIndex()) + "." +
         Text(paragraph.GetListLevelIndex()) + " shows=" + Text(paragraph.GetNumberingListText()) +
         ParagraphFormatting(paragraph));
    // The text in pieces of one formatting, whatever runs hold it.
    std::string piece_format;
    std::u16string piece_text;
    // Prints the collected text with the format it was collected under, so it must run before
    // piece_format is replaced. With no text it prints nothing, which covers the first run and
    // paragraphs whose runs give no text.
    auto flush = [&] {
      if (!piece_text.empty()) Line("  t " + Text(piece_text) + piece_format);
      piece_text.clear();
    };
    // LastRunIndex is inclusive. Runs "ab" and "cd" in bold followed by "e" in regular give two
    // lines, "abcd" and "e", just as a single bold run "abcd" would.
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *story.Run(r);
      const std::string format = CharacterFormatting(run);
      if (format != piece_format) {
        flush();
        piece_format = format;
      }
      piece_text += run.GetPlainText(story.TextBuffer());
    }
    flush();
  }

  void DumpTables(PieceTable& story) {
    // Leaves early when the lookup finds nothing, so TablesOf is asked only for a story that has
    // table data.
    if (!FindStoryTables(story)) return;
    TablesOf(story).ForEach([&](Table& table) {
      Line("table level=" + Text(table.NestedLevel()) +
           " style=" + StyleName(TableStylesOf(model_).GetItemBase(table.StyleIndex())) +
           " rows=" + Text(table.Rows().Count()) + " first=" + Text(table.StartParagraphIndex()));
      table.ForEachRow([&](TableRow& row) {
        // One line per row: the cells are appended to it as they are visited, and it is stored
        // after the last one.
        std::string line =
            "  row before=" + Text(row.GridBefore()) + " after=" + Text(row.GridAfter()) +
            " height=" + Text(row.Height().Value()) + "/" + Text(row.Height().Type()) + ":";
        row.ForEachCell([&](TableCell& cell) {
          // Both paragraph indexes are inclusive, hence the + 1: a cell from paragraph 4 to 6
          // prints as 3p.
          line += " [" + Text(cell.EndParagraphIndex() - cell.StartParagraphIndex() + 1) +
                  "p span=" + Text(cell.ColumnSpan()) + " merge=" + Text(cell.VerticalMerging()) +
                  " width=" + Text(cell.Properties().PreferredWidth().Value()) + "/" +
                  Text(cell.Properties().PreferredWidth().Type()) + "]";
        });
        Line(std::move(line));
      });
    });
  }

  void DumpFields(PieceTable& story) {
    const FieldCollection& fields = story.Fields();
    // Here end is exclusive, unlike a paragraph's last run: 5 to 8 joins runs 5, 6 and 7. The
    // second condition stops at the story's last run if the range reaches further.
    auto runs_text = [&](int32_t first, int32_t end) {
      std::u16string text;
      for (int32_t r = first; r < end && r < story.Runs().Count(); ++r)
        text += story.Run(r)->GetPlainText(story.TextBuffer());
      return text;
    };
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const Field& field = *fields.GetItem(i);
      // The link entry is printed for every field, whatever its kind, so these lines have the same
      // shape throughout.
      Line("field code=" + Text(runs_text(field.Code().Start(), field.Code().End())) +
           " result=" + Text(runs_text(field.Result().Start(), field.Result().End())) +
           " link=" + Text(story.GetHyperlinkInfo(field).navigate_uri));
    }
  }

  void DumpMarks(PieceTable& story) {
    const BookmarkCollection& bookmarks = story.Marks().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) {
      const Bookmark& bookmark = *bookmarks.GetItem(i);
      // Prints the covered text rather than its position, so a shift in the text before a bookmark
      // does not make its line differ. The second argument is a length, end minus start.
      Line("bookmark " + Text(bookmark.Name()) + " " +
           Text(story.GetPlainText(bookmark.NormalizedStart(),
                                   bookmark.NormalizedEnd() - bookmark.NormalizedStart())));
    }
    const RangePermissionCollection& permissions = story.Marks().RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      const RangePermission& permission = *permissions.GetItem(i);
      // Only the length of the range is printed, so a permission that moved without changing size
      // gives the same line.
      Line("permission " + Text(permission.UserName()) + " " + Text(permission.Group()) + " " +
           Text(permission.NormalizedEnd() - permission.NormalizedStart()));
    }
  }

  void DumpObjects(PieceTable& story) {
    // Goes over the runs of the whole story rather than paragraph by paragraph. Runs of other
    // kinds print nothing here; their text is already in the paragraph pieces.
    for (int32_t i = 0; i < story.Runs().Count(); ++i) {
      const TextRunBase* run = story.Run(i);
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(run)) {
        Line("picture " + DescribeImage(picture->Image()) + " scale " + Text(picture->ScaleX()) +
             "x" + Text(picture->ScaleY()));
      } else if (const auto* note = dynamic_cast<const FootNoteRunBase*>(run)) {
        // A negative index skips the note before Note() is dereferenced.
        if (note->NoteIndex() >= 0)
          DumpStory("note " + std::to_string(note->NoteIndex()),
                    DocumentModel::PieceTableOf(*note->Note()));
      } else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(run)) {
        const FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
        Line("floating " + Text(properties.ActualWidth()) + "x" + Text(properties.ActualHeight()) +
             " wrap " + Text(properties.TextWrapType()));
        // Null when the floating object holds no text box; then its size and wrapping are all that
        // is printed.
        if (TextBoxContentType* box = anchor->Content().TextBox())
          DumpStory("text box", box->PieceTable());
      }
    }
  }

  // The checksum stands in for the image bytes, with 0 as the starting value zlib expects.
  // Pictures with equal pixels but differently encoded bytes get different lines.
  static std::string DescribeImage(const OfficeImageReference& image) {
    const auto data = image.SharedImage()->Data();
    const uLong crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
    return "format=" + Text(image.RawFormat()) + " pixels=" + Text(image.SizeInPixels().cx) + "x" +
           Text(image.SizeInPixels().cy) + " crc=" + std::to_string(crc);
  }

  void DumpLists() {
    const NumberingListCollection& lists = model_.Numbering().NumberingLists();
    for (int32_t i = 0; i < lists.Count(); ++i) {
      const NumberingList& list = *lists[i];
      for (int32_t level = 0; level < list.Levels().Count(); ++level) {
        const AbstractListLevel& l = list.Levels()[level];
        const ListLevelProperties& properties = l.ListLevelProperties();
        // The "index.level" form matches the list entry of a paragraph line, so the two can be
        // looked up against each other.
        Line("list " + Text(i) + "." + Text(level) +
             " format=" + Text(properties.DisplayFormatString()) +
             " start=" + Text(properties.Start()) + " type=" + Text(properties.Format()));
      }
    }
  }

  // Held by reference, so the model must outlive the dumper.
  DocumentModel& model_;
  std::vector<std::string> lines_;
  // Stories are told apart by address, not by name or content, so two stories with equal text are
  // both dumped.
  std::unordered_set<const PieceTable*> dumped_;
};

}  // namespace

std::vector<std::string> ModelDumpLines(DocumentModel& model) { return Dumper(model).Run(); }

std::vector<std::string> StoryNamedDumpLines(std::vector<std::string> lines) {
  std::string story;
  // Edits the by-value copy in place, so the number and order of lines stay the same. After "story
  // main", the line "p style=A" becomes "main: p style=A", while the "story main" line itself is
  // unchanged. A new kind of dump line must not begin with "story ", "section " or "list ", or it
  // would be taken for one of these.
  for (std::string& line : lines) {
    if (line.starts_with("story ")) {
      // 6 is the length of "story ", which leaves just the name.
      story = line.substr(6);
    } else if (line.starts_with("section ") || line.starts_with("list ")) {
      continue;  // a section's line comes before its stories, the list levels after all stories
    } else if (!story.empty()) {
      line = story + ": " + line;
    }
  }
  return lines;
}

std::vector<std::string> DifferingDumpLines(std::vector<std::string> a,
                                            std::vector<std::string> b) {
  // std::set_difference needs sorted input and works on counts: three equal lines in a against one
  // in b leave two in only_a. Sorting also means that a line which only moved is not reported.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string> only_a;
  std::vector<std::string> only_b;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only_a));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(only_b));
  std::vector<std::string> lines;
  lines.reserve(only_a.size() + only_b.size());
  for (const auto& line : only_a) lines.push_back("- " + line);
  for (const auto& line : only_b) lines.push_back("+ " + line);
  return lines;
}

}  // namespace qw::corpus
