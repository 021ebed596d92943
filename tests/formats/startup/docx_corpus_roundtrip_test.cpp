// Every corpus document that loads (DOCX and RTF) is written as DOCX and read again: the second
// reading gives the first one's dump of text and formatting, and saving twice gives equal bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/zip/zip_reader.h"
#include "support/round_trip_support.h"
#include "support/run_tool.h"

namespace qw::docx {
namespace {

namespace fs = std::filesystem;

// Reads the whole file unformatted, so bytes that look like white space are kept. A file that
// can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 0 and transparent white are both no colour.
uint32_t Colour(uint32_t color) { return color == 0x00FFFFFF ? 0 : color; }

// The style goes through uint8_t to int so that it prints as a number and not as a character. A
// border of style 1, width 2 and colour 0 gives "1/2/0,", one of style None only its number and
// the comma. The closing comma keeps neighbouring borders apart.
std::string Describe(const BorderInfo& border) {
  // A border that draws no line has no width or colour to show.
  std::string text = std::to_string(int{static_cast<uint8_t>(border.style)});
  if (border.style != BorderLineStyle::None && border.style != BorderLineStyle::Nil)
    text += "/" + std::to_string(border.width) + "/" + std::to_string(border.color);
  return text + ",";
}

// Type and value are both shown, since the same number means another width under another type:
// type 2 with value 50 gives "2:50".
std::string Describe(const WidthUnit& width) {
  return std::to_string(int{static_cast<uint8_t>(width.Type())}) + ":" +
         std::to_string(width.Value());
}

// The text of runs first..last, marks and all.
std::string RunsText(const PieceTable& story, int32_t first, int32_t last) {
  // Both ends are inclusive. A negative first is raised to 0 and a last beyond the story stops at
  // its final run, so 3..2 gives an empty string and -1..1 gives runs 0 and 1. The pieces are
  // joined as UTF-16 and converted once at the end, so a surrogate pair split between two runs
  // still converts as one character.
  std::u16string text;
  for (int32_t r = std::max(first, 0); r <= last && r < story.Runs().Count(); ++r)
    text += story.Run(r)->GetPlainText(story.TextBuffer());
  return Utf16ToUtf8(text);
}

void DumpStory(const PieceTable& story, std::ostringstream& out, int depth);

// A story's tables: nesting, widths, layout, look and alignment, and each row's cells with their
// spans, merging, widths and shading.
void DumpTables(const PieceTable& story, std::ostringstream& out, const std::string& indent) {
  // The cast is there because TablesOf takes a story that is not const; the code below only reads
  // from the tables.
  const TableCollection& tables = TablesOf(const_cast<PieceTable&>(story));
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    const TableProperties& tp = table.TableProperties();
    // Paragraph indices are part of the line, so a table that comes back with the same cells but
    // one paragraph further on counts as a difference.
    out << indent << "T level=" << table.NestedLevel()
        << " paragraphs=" << table.StartParagraphIndex() << "-" << table.EndParagraphIndex()
        << " width=" << Describe(tp.PreferredWidth())
        << " layout=" << int{static_cast<uint8_t>(table.TableLayout())} << " look=";
    // The flags that are set are written one after another without a separator, in the order
    // ForEach visits them.
    table.TableLook().ForEach(
        [&](RichEditTableLookType type) { out << int{static_cast<uint8_t>(type)}; });
    // The style is compared by name, and a table without one shows an empty name. The background
    // goes through Colour, so 0 and 0x00FFFFFF read the same here, as they do for the cells.
    out << " align=" << int{static_cast<uint8_t>(tp.TableAlignment())}
        << " indent=" << Describe(tp.TableIndent()) << " back=" << Colour(table.BackgroundColor())
        << " style="
        << (DocumentTableStyle(table) != nullptr
                ? Utf16ToUtf8(DocumentTableStyle(table)->StyleName())
                : std::string())
        << "\n";
    // A row is one line with one bracket for each cell, so a lost, added or split cell shows up in
    // the line of its row.
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      out << indent << "  row";
      for (int32_t c = 0; c < row.Cells().Count(); ++c) {
        const TableCell& cell = *row.Cells().GetItem(c);
        out << " [" << cell.StartParagraphIndex() << "-" << cell.EndParagraphIndex()
            << " span=" << cell.ColumnSpan()
            << " merge=" << int{static_cast<uint8_t>(cell.VerticalMerging())}
            << " width=" << Describe(cell.PreferredWidth())
            << " back=" << Colour(cell.BackgroundColor()) << "]";
      }
      out << "\n";
    }
  }
}

// A story's fields: code, result, nesting and whether they may be updated.
void DumpFields(const PieceTable& story, std::ostringstream& out, const std::string& indent) {
  // Fields are listed in the order of the story's collection. The parent is given by its index in
  // that collection, with -1 for a field that has none, so both the order and the nesting must
  // survive the round trip.
  for (int32_t f = 0; f < story.Fields().Count(); ++f) {
    const Field& field = *story.Fields().GetItem(f);
    out << indent << "D code='" << RunsText(story, field.Code().Start(), field.Code().End())
        << "' result='" << RunsText(story, field.Result().Start(), field.Result().End())
        << "' parent=" << (field.Parent() != nullptr ? field.Parent()->Index() : -1)
        << " locked=" << field.DisableUpdate() << "\n";
  }
}

// A story's bookmarks and range permissions with where they stand.
void DumpMarks(const PieceTable& story, std::ostringstream& out, const std::string& indent) {
  // Positions are compared along with names, so a bookmark that moves by a single character is a
  // difference. Range permissions below are treated the same way, with user and group in place of
  // the name.
  for (int32_t b = 0; b < story.Marks().Bookmarks().Count(); ++b) {
    const Bookmark& bookmark = *story.Marks().Bookmarks().GetItem(b);
    out << indent << "B " << Utf16ToUtf8(bookmark.Name()) << " "
        << bookmark.Interval().NormalizedStart().LogPosition() << "-"
        << bookmark.Interval().NormalizedEnd().LogPosition() << "\n";
  }
  for (int32_t p = 0; p < story.Marks().RangePermissions().Count(); ++p) {
    const RangePermission& permission = *story.Marks().RangePermissions().GetItem(p);
    out << indent << "M user='" << Utf16ToUtf8(permission.UserName()) << "' group='"
        << Utf16ToUtf8(permission.Group()) << "' "
        << permission.Interval().NormalizedStart().LogPosition() << "-"
        << permission.Interval().NormalizedEnd().LogPosition() << "\n";
  }
}

// What the reader brings back of a story: paragraphs with their formatting, runs with their text
// and character formatting, pictures with their sizes, and floating objects with their placement
// and, for text boxes, their own story. Paragraphs show their shading, borders, tab stops, frame,
// list level and label, and the formatting of their mark; then come the story's tables, fields,
// bookmarks and range permissions.
void DumpStory(const PieceTable& story, std::ostringstream& out, int depth) {
  const ChunkedStringBuilder& buffer = story.TextBuffer();
  // Each level of nesting adds four spaces: the main story stands at depth 0, a text box in it at
  // depth 1, and a note inside that text box at depth 2 with eight spaces.
  const std::string indent(static_cast<size_t>(depth) * 4, ' ');
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
    // The merged formatting is what gets compared. The name of the paragraph's style is not in the
    // dump, so a change of that name alone goes unseen.
    const ParagraphFormattingInfo& pf = paragraph.MergedParagraphFormatting();
    // For a line spacing type below Multiple, a stored value of 240 prints as 0, so a reader that
    // leaves the value out still matches.
    out << indent << "P align=" << int{static_cast<uint8_t>(pf.alignment)}
        << " left=" << pf.left_indent << " right=" << pf.right_indent
        << " first=" << int{static_cast<uint8_t>(pf.first_line_indent_type)} << "/"
        << pf.first_line_indent << " before=" << pf.spacing_before << " after=" << pf.spacing_after
        << " line=" << int{static_cast<uint8_t>(pf.line_spacing_type)}
        << "/"
        // Single, one and a half and double lines ignore the stored value.
        << (pf.line_spacing_type >= ParagraphLineSpacing::Multiple ? pf.line_spacing : 0.0f)
        << " keep=" << pf.keep_with_next << pf.keep_lines_together << pf.page_break_before
        << " outline=" << pf.outline_level << " back=" << Colour(pf.back_color) << " borders=";
    // The order top, left, bottom, right is fixed and all four are written even when they draw
    // nothing, so a border that changes sides is noticed.
    for (const BorderInfo* border :
         {&pf.top_border, &pf.left_border, &pf.bottom_border, &pf.right_border})
      out << Describe(*border);
    // A list is judged by its level and the label the reader would see, not by any identity of the
    // list, which may be numbered differently after writing.
    if (paragraph.IsInList()) {
      out << " list=" << paragraph.GetListLevelIndex() << " number='"
          << Utf16ToUtf8(paragraph.GetNumberingListText()) << "'";
    }
    out << " tabs=";
    // The tab collection belongs to this pointer, which has to stay in scope while the loop walks
    // its list.
    const std::unique_ptr<TabFormattingInfo> tabs = paragraph.GetTabs();
    for (const TabInfo& tab : tabs->List()) {
      out << tab.position << ":" << int{static_cast<uint8_t>(tab.alignment)}
          << int{static_cast<uint8_t>(tab.leader)} << tab.deleted << ",";
    }
    // A paragraph without a frame gets no "frame=" part at all, so gaining or losing a frame
    // changes the line even when its values would be zero.
    if (const std::unique_ptr<MergedFrameProperties> frame = paragraph.GetMergedFrameProperties()) {
      const ParagraphFrameFormattingInfo& f = frame->Info();
      out << " frame=" << f.width << "x" << f.height << "@" << f.x << "," << f.y << "/"
          << int{static_cast<uint8_t>(f.horizontal_position_type)}
          << int{static_cast<uint8_t>(f.vertical_position_type)}
          << int{static_cast<uint8_t>(f.text_wrap_type)};
    }
    // The paragraph's last run is its mark. It is described here and left out of the run loop
    // below, so an empty paragraph still shows the formatting of its mark.
    out << " mark"
        << testing::DescribeRunFormatting(
               story.Run(paragraph.LastRunIndex())->MergedCharacterFormatting())
        << "\n";
    // Neighbouring runs of equal formatting are one stretch: readers split and join runs freely.
    std::string text;
    // The format of the stretch being collected. It is empty at the start of a paragraph and after
    // a picture, object or note, which means that no stretch is open.
    std::string format;
    // Writes the open stretch, if there is one. Runs "ab" and "cd" in bold followed by a plain
    // "ef" give two lines: 'abcd' is written when "ef" brings another format, and 'ef' by the last
    // call after the loop.
    auto flush = [&] {
      if (!text.empty() || !format.empty())
        out << indent << "  R '" << text << "'" << format << "\n";
      // Only the text is cleared. The caller sets or clears the format itself, depending on what
      // comes next.
      text.clear();
    };
    // The bound is exclusive because the last run, the paragraph mark, is already in the
    // paragraph's line.
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *story.Run(r);
      if (run.Kind() == RunKind::InlinePicture) {
        // The text before the picture has to be written first to keep the order of the content.
        // Clearing the format then closes the stretch; otherwise a picture at the end of a
        // paragraph would be followed by an empty text line from the final flush.
        flush();
        format.clear();
        const Size size = static_cast<const InlinePictureRun&>(run).ActualSize();
        out << indent << "  I " << size.cx << "x" << size.cy << "\n";
        continue;
      }
      if (run.Kind() == RunKind::FloatingObjectAnchor) {
        flush();
        format.clear();
        const auto& anchor = static_cast<const FloatingObjectAnchorRun&>(run);
        // Fill, outline colour and rotation count only when the shape uses them. An unused one
        // prints as 0, whatever value is stored, and so equals one explicitly set to 0.
        const FloatingObjectProperties& fp = anchor.FloatingObjectProperties();
        const Shape& shape = anchor.Shape();
        out << indent << "  F kind=" << int{static_cast<uint8_t>(anchor.Content().ContentKind())}
            << " size=" << fp.ActualSize().cx << "x" << fp.ActualSize().cy
            << " at=" << fp.Offset().x << "," << fp.Offset().y
            << " from=" << int{static_cast<uint8_t>(fp.HorizontalPositionType())} << ","
            << int{static_cast<uint8_t>(fp.VerticalPositionType())}
            << " align=" << int{static_cast<uint8_t>(fp.HorizontalPositionAlignment())} << ","
            << int{static_cast<uint8_t>(fp.VerticalPositionAlignment())}
            << " wrap=" << int{static_cast<uint8_t>(fp.TextWrapType())}
            << " behind=" << fp.IsBehindDoc() << " z=" << fp.ZOrder()
            << " fill=" << (shape.UseFillColor() ? shape.FillColor() : 0)
            << " line=" << (shape.UseOutlineColor() ? shape.OutlineColor() : 0)
            << " rot=" << (shape.UseRotation() ? shape.Rotation() : 0) << "\n";
        // Only content that is a text box has a story to go into. Its lines follow directly under
        // the object's own line, one level deeper.
        if (const TextBoxContentType* box = anchor.Content().TextBox())
          DumpStory(box->PieceTable(), out, depth + 1);
        continue;
      }
      if (run.Kind() == RunKind::FootNote || run.Kind() == RunKind::EndNote) {
        // A note is shown where it is referenced (notes nobody references are not written);
        // its own reference mark inside it only as the mark.
        flush();
        format.clear();
        const auto& reference = static_cast<const FootNoteRunBase&>(run);
        out << indent << "  N " << (run.Kind() == RunKind::FootNote ? "footnote" : "endnote")
            << testing::DescribeRunFormatting(run.MergedCharacterFormatting()) << "\n";
        // A story may have no content type, hence the null check. Notes are not entered from a
        // note's own story, which keeps the reference mark inside a note from starting the dump of
        // that note over again.
        const bool in_note = story.ContentType() != nullptr && (story.ContentType()->IsFootNote() ||
                                                                story.ContentType()->IsEndNote());
        if (!in_note && reference.Note() != nullptr)
          DumpStory(DocumentModel::PieceTableOf(*reference.Note()), out, depth + 1);
        continue;
      }
      const CharacterFormattingInfo& cf = run.MergedCharacterFormatting();
      // This string is both what is printed and the key that joins runs. As colours are normalised
      // before they go in, a run with background 0 and its neighbour with 0x00FFFFFF are one
      // stretch if all else is equal.
      const std::string run_format = testing::DescribeRunFormatting(cf) +
                                     " back=" + std::to_string(Colour(cf.back_color)) +
                                     " ucolor=" + std::to_string(Colour(cf.underline_color));
      // The old stretch must be written before the format is replaced and the new text added, or
      // the text would be shown under the wrong formatting. When no stretch is open, the flush
      // writes nothing.
      if (run_format != format) {
        flush();
        format = run_format;
      }
      text += Utf16ToUtf8(run.GetPlainText(buffer));
    }
    // Writes the stretch still open at the end of the paragraph, since within the loop text is
    // written only when something different follows.
    flush();
  }
  // These belong to this story alone. Text boxes and notes have already written their own tables,
  // fields and marks inside the nested calls above.
  DumpTables(story, out, indent);
  DumpFields(story, out, indent);
  DumpMarks(story, out, indent);
}

// A section's page, margins, columns, numbering, note settings and its own headers and footers.
void DumpSection(DocumentModel& model, const Section& section, std::ostringstream& out) {
  const SectionPage& page = section.Page();
  const SectionMargins& m = section.Margins();
  const SectionColumns& columns = section.Columns();
  const SectionGeneralSettings& general = section.GeneralSettings();
  const SectionPageNumbering& pages = section.PageNumbering();
  const SectionLineNumbering& lines = section.LineNumbering();
  out << "S page=" << page.Width() << "x" << page.Height() << " landscape=" << page.Landscape()
      << " margins=" << m.Left() << "," << m.Top() << "," << m.Right() << "," << m.Bottom() << ","
      << m.HeaderOffset() << "," << m.FooterOffset() << "," << m.Gutter()
      << " columns=" << columns.ColumnCount() << "/" << columns.EqualWidthColumns() << "/"
      << columns.Space() << "/" << columns.DrawVerticalSeparator() << ":";
  // Single columns are listed only when they differ in width. For equal columns the count and the
  // common space above already say everything, and stored single widths are left out of the
  // comparison.
  if (!columns.EqualWidthColumns()) {
    for (const ColumnInfo* column : columns.GetColumns())
      out << column->width << "+" << column->space << ",";
  }
  out << " start=" << int{static_cast<uint8_t>(general.StartType())}
      << " first=" << general.DifferentFirstPage()
      << " valign=" << int{static_cast<uint8_t>(general.VerticalTextAlignment())}
      << " direction=" << int{static_cast<uint8_t>(general.TextDirection())}
      << " pages=" << pages.FirstPageNumber() << "/" << pages.ContinueNumbering() << "/"
      << int{static_cast<uint8_t>(pages.NumberingFormat())} << " lines=" << lines.Step() << "/"
      << lines.StartingLineNumber() << "/" << lines.Distance() << "/"
      << int{static_cast<uint8_t>(lines.NumberingRestartType())};
  // Footnote settings come first and endnote settings second. Both parts have the same label, so
  // only this order tells them apart.
  for (const SectionFootNote* notes : {&section.FootNote(), &section.EndNote()}) {
    out << " notes=" << int{static_cast<uint8_t>(notes->Position())} << "/"
        << int{static_cast<uint8_t>(notes->NumberingFormat())} << "/"
        << int{static_cast<uint8_t>(notes->NumberingRestartType())} << "/"
        << notes->StartingNumber();
  }
  out << "\n";
  // Each story carries its name into the dump, so a header that returns as the odd one instead of
  // the first one is a difference even if its text is the same.
  const std::pair<const char*, const SectionHeaderFooterBase*> stories[] = {
      {"first header", section.InnerFirstPageHeader()},
      {"odd header", section.InnerOddPageHeader()},
      {"even header", section.InnerEvenPageHeader()},
      {"first footer", section.InnerFirstPageFooter()},
      {"odd footer", section.InnerOddPageFooter()},
      {"even footer", section.InnerEvenPageFooter()}};
  // A null entry is a header or footer this section doesn't have itself. It is skipped without a
  // line, so one that appears or vanishes in the round trip shows as an "H" line too many or too
  // few.
  for (const auto& [name, story] : stories) {
    if (story == nullptr) continue;
    out << "  H " << name << "\n";
    DumpStory(DocumentModel::PieceTableOf(*story), out, 1);
  }
  (void)model;
}

std::string Dump(DocumentModel& model) {
  std::ostringstream out;
  DumpStory(*model.MainPieceTable(), out, 0);
  for (int32_t s = 0; s < model.Sections().Count(); ++s)
    DumpSection(model, *model.Sections().GetItem(s), out);
  // The model's own list of bookmarks is added by name only; the positions are already in the dump
  // of each story above.
  for (const Bookmark* bookmark : model.Stories().GetBookmarks(true))
    out << "B " << Utf16ToUtf8(bookmark->Name()) << "\n";
  return out.str();
}

// file -> what our DOCX reader does not read back yet, from the list beside this test.
std::map<std::string, std::string> Exceptions() {
  // The keys must have the form that RoundTripFolder builds, folder and file name joined by a
  // slash, such as "rtf/a.rtf".
  return testing::ReadRoundTripExceptions(fs::path(QW_SOURCE_DIR) /
                                          "tests/formats/docx/export/roundtrip_exceptions.tsv");
}

// Sets up formats and clock for both tests and holds the round trip they share; the tests differ
// only in the corpus folder they pass.
class DocxRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterOpenXmlExportFormat();
    // The clock stands still, so any time the writer takes from it is the same in both saves. With
    // a running clock the comparison of bytes could fail merely because time has passed.
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  void TearDown() override {
    // Undoes SetUp in reverse order, so that neither the fixed clock nor the formats stay behind
    // for tests that run later in the same process.
    SetCurrentClock(nullptr);
    UnregisterOpenXmlExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  static std::unique_ptr<DocumentModel> NewModel() {
    // Each reading gets a model of its own, so nothing of the first document can show up in the
    // second except through the written package.
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    return model;
  }
  static std::vector<uint8_t> Save(DocumentModel& model) {
    MemoryStream stream;
    SaveDocument(model, stream, RichEditDocumentFormat::OpenXml, u"");
    return stream.TakeData();
  }

  // Programs we did not write read the packages: xmllint parses every XML part, python3-docx
  // opens the package. Each check runs where its tool is installed.
  static void CheckWithOtherPrograms(const std::vector<fs::path>& packages) {
    // An empty list would make the checks below meaningless. ASSERT leaves only this function, not
    // the test that called it.
    ASSERT_FALSE(packages.empty());
    // The version call merely finds out whether the tool can be run. If it can't, the check is
    // passed over without a failure.
    if (qw::testing::RunTool({"xmllint", "--version"}).exit_code == 0) {
      for (const fs::path& package : packages) {
        ZipReader zip(ReadBytes(package));
        // Parts are unpacked beside the package into folders numbered by entry: entry 3 of a.docx
        // goes to a.docx.parts/3/part.xml. That way the entry names, with their slashes and
        // brackets, needn't be turned into file paths.
        const fs::path parts = package.string() + ".parts";
        std::vector<std::string> args = {"xmllint", "--noout"};
        for (int32_t i = 0; i < zip.EntryCount(); ++i) {
          const std::string& name = zip.Entry(i).name;
          if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
          const fs::path target = parts / std::to_string(i);
          fs::create_directories(target);
          const std::vector<uint8_t> bytes = zip.ReadEntry(i);
          // The stream is a temporary, closed at the end of this statement, so the part is
          // completely on disk before xmllint is started.
          std::ofstream(target / "part.xml", std::ios::binary)
              .write(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
          args.push_back((target / "part.xml").string());
        }
        // One call checks all parts of a package, and the number in a reported path is the index
        // of the entry at fault.
        const qw::testing::ToolResult result = qw::testing::RunTool(args);
        EXPECT_EQ(result.exit_code, 0) << package.filename() << ": " << result.output;
      }
    }
    if (qw::testing::RunTool({"/usr/bin/python3", "-c", "import docx"}).exit_code == 0) {
      // The script catches the exception of each package and goes on, so a single run names every
      // package that fails. The exit code is 1 if there was at least one.
      std::vector<std::string> args = {"/usr/bin/python3", "-c",
                                       "import sys, docx\n"
                                       "bad = 0\n"
                                       "for name in sys.argv[1:]:\n"
                                       "    try:\n"
                                       "        docx.Document(name).paragraphs\n"
                                       "    except Exception as e:\n"
                                       "        print(name, e); bad = 1\n"
                                       "sys.exit(bad)\n"};
      for (const fs::path& package : packages) args.push_back(package.string());
      const qw::testing::ToolResult result = qw::testing::RunTool(args);
      EXPECT_EQ(result.exit_code, 0) << result.output;
    }
  }

  // Reads every loadable file of the folder, writes it, reads it back and compares the dumps.
  void RoundTripFolder(const std::string& folder) {
    const std::map<std::string, std::string> exceptions = Exceptions();
    // The process id keeps test processes that run side by side out of each other's files.
    const fs::path written =
        fs::temp_directory_path() / ("qw_docx_roundtrip_" + std::to_string(::getpid())) / folder;
    fs::create_directories(written);
    std::vector<fs::path> packages;
    int compared = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder)) {
      const std::string name = folder + "/" + entry.path().filename().string();
      const auto first = NewModel();
      try {
        // The format is left undefined here for LoadDocument to settle, while the second reading
        // names OpenXml because the package was just written as that.
        MemoryStream in(ReadBytes(entry.path()));
        LoadDocument(*first, in, RichEditDocumentFormat::Undefined, u"");
      } catch (const Exception&) {
        continue;  // what does not load is the readers' business
      }
      const std::vector<uint8_t> package = Save(*first);
      // QW_ROUNDTRIP_OUT=folder keeps every written package there, to look into a difference.
      if (const char* out = std::getenv("QW_ROUNDTRIP_OUT")) {
        // The folder must exist already, as ofstream creates no directories. The extension is
        // added to the full name, so a.rtf becomes a.rtf.docx and stays apart from a.docx, which
        // becomes a.docx.docx.
        std::ofstream(fs::path(out) / (entry.path().filename().string() + ".docx"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(package.data()),
                   static_cast<std::streamsize>(package.size()));
      }
      // Saves the same model once more. This catches a save that changes the model in a way the
      // next one shows, and output that varies from run to run. The test goes on after a
      // difference.
      EXPECT_EQ(Save(*first), package) << name << ": a second save differs";
      packages.push_back(written / (entry.path().filename().string() + ".docx"));
      std::ofstream(packages.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(package.data()),
                 static_cast<std::streamsize>(package.size()));
      const auto second = NewModel();
      MemoryStream in(package);
      // A package that can't be read back ends the test here, because there is no second model to
      // compare.
      ASSERT_NO_THROW(LoadDocument(*second, in, RichEditDocumentFormat::OpenXml, u"")) << name;
      // The second reading is passed first and the original reading after it. An empty result
      // means that both dumps agree.
      const std::string difference = testing::FirstDifference(Dump(*second), Dump(*first));
      if (const char* out = std::getenv("QW_ROUNDTRIP_OUT")) {
        const std::string base = (fs::path(out) / entry.path().filename()).string();
        std::ofstream(base + ".first.txt") << Dump(*first);
        std::ofstream(base + ".second.txt") << Dump(*second);
      }
      // The list is enforced both ways: an unlisted file must come back without a difference, and
      // a listed one must still show one. An entry therefore can't stay behind unnoticed once its
      // file round-trips.
      if (exceptions.count(name) == 0) {
        EXPECT_EQ(difference, "") << name;
      } else {
        // A listed file that now comes back whole is taken off the list.
        EXPECT_NE(difference, "") << name << " comes back whole: take it off the exceptions";
      }
      ++compared;
    }
    // Files that don't load are skipped silently, so without this a folder in which nothing loads
    // would pass.
    EXPECT_GT(compared, 0);
    // The other programs open the packages from disk, so this has to come before the folder is
    // removed. The parent is the folder named after the process, which takes the unpacked parts
    // with it.
    CheckWithOtherPrograms(packages);
    fs::remove_all(written.parent_path());
  }
};

TEST_F(DocxRoundTrip, EveryDocxOfTheCorpusComesBackAsItWasRead) { RoundTripFolder("docx"); }

// Here the two dumps come from different readers, the first from the RTF reader and the second
// from the DOCX reader, so both must build the same model for the same content.
TEST_F(DocxRoundTrip, EveryRtfOfTheCorpusComesBackThroughDocx) { RoundTripFolder("rtf"); }

}  // namespace
}  // namespace qw::docx
