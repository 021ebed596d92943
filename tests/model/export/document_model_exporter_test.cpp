// The walk writers build on: runs, bookmark ends between and inside runs (the runs split for the
// walk are whole again afterwards, also when the writer fails), hidden sections, headers, tables
// with nested tables and their background colours.
#include "model/export/document_model_exporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"

namespace qw {
namespace {

// Narrows each UTF-16 unit to one char, so it keeps the text intact only for ASCII, which is what
// these tests feed it.
std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Writes what the walk reports: "text@colour" for text runs, "¶<index>" for paragraph marks,
// "[name" and "name]" for bookmark ends, "{header" and "}" around a header's story.
class Recorder : public DocumentModelExporter {
 public:
  explicit Recorder(qw::DocumentModel& model) : DocumentModelExporter(&model, nullptr) {}

  std::vector<std::string> events;
  bool skip_empty_paragraph_after_nested_table = false;
  // Called with each run's text before its event is stored, so a hook that throws ends the walk
  // with that run unrecorded.
  std::function<void(const std::string&)> on_text;

  // The stream is ignored because events are the only output. Overriding this overload would hide
  // the base class's Export without arguments, hence the using declaration after it.
  void Export(Stream&) override { Export(); }
  using DocumentModelExporter::Export;
  using DocumentModelExporter::ExportedParagraphCount;

 protected:
  std::u16string ClassName() const override { return u"Recorder"; }
  void ExportTextRun(const TextRun& run) override {
    std::string text = Ascii(run.GetPlainText(PieceTable().TextBuffer()));
    if (on_text) on_text(text);
    // Zero stands for no background, and such text is stored without a suffix. Otherwise the
    // colour is appended in decimal: 0xFF0000FF becomes "@4278190335".
    const AlphaColor colour = GetCurrentTableBackgroundColor();
    if (colour != 0) text += "@" + std::to_string(colour);
    events.push_back(text);
  }
  // The base call walks the paragraph's runs, so a list number ("#...") comes before the text and
  // the mark ("P0") after it. The base result is passed on unchanged.
  int32_t ExportParagraph(const Paragraph& paragraph) override {
    if (paragraph.GetAbstractNumberingList())
      events.push_back("#" + Ascii(GetParagraphListText(paragraph)));
    const int32_t result = DocumentModelExporter::ExportParagraph(paragraph);
    events.push_back("P" + std::to_string(paragraph.Index()));
    return result;
  }
  void ExportBookmarkStart(const Bookmark& bookmark) override {
    events.push_back("[" + Ascii(bookmark.Name()));
  }
  void ExportBookmarkEnd(const Bookmark& bookmark) override {
    events.push_back(Ascii(bookmark.Name()) + "]");
  }
  void ExportOddPageHeader(SectionHeader& header, bool linked) override {
    events.push_back("{header");
    // The base call walks the header's story, so its events land between the braces.
    DocumentModelExporter::ExportOddPageHeader(header, linked);
    events.push_back("}");
  }
  bool SkipEmptyParagraphAfterNestedTable() const override {
    return skip_empty_paragraph_after_nested_table;
  }
};

class DocumentModelExporterTest : public ::testing::Test {
 protected:
  void Load(std::u16string_view text) {
    SetDocumentPlainText(*model_, text, DocumentModelChangeType::LoadNewDocument);
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // Events pile up in the recorder, so a second walk needs a new one to be compared on its own.
  std::vector<std::string> Walk(Recorder& recorder) {
    recorder.Export();
    return recorder.events;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(DocumentModelExporterTest, BookmarksAreReportedBetweenTheHalvesOfTheirRuns) {
  Load(u"abcdef");
  // Covers "cd", so both ends fall inside the run "abcdef" and it has to be split at 2 and at 4.
  // The empty bookmark that follows sits at 6, just before the paragraph mark, where no split of
  // the text is needed.
  Main().Marks().CreateBookmark(2, 2, u"mid");
  Main().Marks().CreateBookmark(6, 0, u"end");
  // Without this the bookmark creation could count as undoable work, and the checks after the walk
  // would say nothing about the walk.
  model_->History().Clear();
  const int32_t runs = Main().Runs().Count();
  Recorder recorder(*model_);
  EXPECT_EQ(Walk(recorder),
            (std::vector<std::string>{"ab", "[mid", "cd", "mid]", "ef", "[end", "end]", "P0"}));
  // The run is whole again and the walk left nothing to undo.
  EXPECT_EQ(Main().Runs().Count(), runs);
  EXPECT_EQ(model_->History().Count(), 0);
  EXPECT_FALSE(model_->History().CanUndo());
}

TEST_F(DocumentModelExporterTest, AFailingWriterLeavesTheRunsWholeAndTheStoryRestored) {
  Load(u"abcdef");
  Main().Marks().CreateBookmark(2, 2, u"mid");
  model_->History().Clear();
  const int32_t runs = Main().Runs().Count();
  Recorder recorder(*model_);
  recorder.on_text = [](const std::string& text) {
    // Text equal to "cd" means the run is already split at this point, so the failure comes while
    // the pieces are still apart.
    if (text == "cd") throw InvalidOperation(u"disk full");
  };
  EXPECT_THROW(recorder.Export(), InvalidOperation);
  // An equal count shows that the pieces were joined again although the walk never reached its
  // normal end.
  EXPECT_EQ(Main().Runs().Count(), runs);
  EXPECT_EQ(Main().GetPlainText(0, 6), u"abcdef");
  EXPECT_EQ(model_->History().Count(), 0);
  EXPECT_EQ(&recorder.PieceTable(), &Main());
}

TEST_F(DocumentModelExporterTest, AHiddenSectionIsSkippedAndCountedWithItsHeaders) {
  Load(u"abcd");
  // Puts "ab" in the first section and "cd" in the second.
  Main().InsertSectionParagraph(2);
  ASSERT_EQ(model_->Sections().Count(), 2);
  Section& first = *model_->Sections().GetItem(0);
  // The header has to be added before its object can be fetched and filled.
  first.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*first.Headers().GetObject(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"h");
  Recorder visible(*model_);
  // The header comes before its section's text. P0 appears twice because paragraph indices start
  // afresh in each story.
  EXPECT_EQ(Walk(visible),
            (std::vector<std::string>{"{header", "h", "P0", "}", "ab", "P0", "cd", "P1"}));
  // Hides every run of the paragraph, its mark included, so nothing visible is left in the first
  // section.
  for (int32_t r = Main().Paragraphs().GetItem(0)->FirstRunIndex();
       r <= Main().Paragraphs().GetItem(0)->LastRunIndex(); ++r)
    static_cast<TextRunBase&>(*Main().Runs().GetItem(r)).CharacterProperties().SetHidden(true);
  Recorder hidden(*model_);
  EXPECT_EQ(Walk(hidden), (std::vector<std::string>{"cd", "P1"}));
  // The hidden section's paragraph and its header's paragraph, then the visible paragraph.
  EXPECT_EQ(hidden.ExportedParagraphCount(), 3);
}

// Paragraph 1 and the empty paragraph 2 form cell A, paragraph 3 cell B of a blue table; a
// one-cell table over paragraph 1 is nested in cell A.
TEST_F(DocumentModelExporterTest, TablesAreWalkedWholeWithTheirColours) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    // A fresh document for each pass, so the tables built for the first do not carry over into the
    // second.
    model_ = DocumentModel::Create();
    // Gives five paragraphs: "0", "n", an empty one, "c" and "z", with indices 0 to 4.
    Load(u"0\r\nn\r\n\r\nc\r\nz");
    TableCellsManager& manager = TableCellsManagerOf(Main());
    auto outer = std::make_unique<Table>(&Main(), nullptr, 1, 2);
    // Taken before ownership moves to the manager. Moving the unique_ptr leaves the table itself
    // where it is, so the reference stays valid; inner_cell below relies on the same rule.
    Table& table = *outer;
    manager.InsertTable(std::move(outer));
    TableCell& cell_a = *table.FirstRow()->GetCell(0);
    // The two numbers are the first and last paragraph of the cell, both included.
    manager.InitializeTableCell(cell_a, 1, 2);
    manager.InitializeTableCell(*table.FirstRow()->GetCell(1), 3, 3);
    auto inner = std::make_unique<Table>(&Main(), &cell_a, 1, 1);
    TableCell& inner_cell = *inner->FirstRow()->FirstCell();
    manager.InsertTable(std::move(inner));
    manager.InitializeTableCell(inner_cell, 1, 1);
    // Only the outer table gets a colour, yet "n" in the nested one is expected with it too, so
    // the background shows through from the enclosing cell.
    table.TableProperties().SetBackgroundColor(0xFF0000FF);
    Recorder recorder(*model_);
    recorder.skip_empty_paragraph_after_nested_table = skip;
    std::vector<std::string> expected{"0", "P0", "n@4278190335", "P1"};
    // Paragraph 2 is the empty one closing cell A after the nested table, and the flag decides
    // whether it is reported.
    if (!skip) expected.push_back("P2");
    expected.insert(expected.end(), {"c@4278190335", "P3", "z", "P4"});
    EXPECT_EQ(Walk(recorder), expected);
    // Top-level paragraphs and whole top tables move the progress on.
    EXPECT_EQ(recorder.ExportedParagraphCount(), 3);
  }
}

TEST_F(DocumentModelExporterTest, ASeparatorIsReportedAsText) {
  Load(u"ab");
  Main().InsertSeparator(1);
  Recorder recorder(*model_);
  const std::vector<std::string> events = Walk(recorder);
  // An assertion, since the indexing below needs the entries. The four are "a", the separator, "b"
  // and P0.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], "a");
  EXPECT_EQ(events[2], "b");
}

TEST_F(DocumentModelExporterTest, AHeadersListCountsOnItsOwn) {
  Load(u"ab");
  Main().InsertParagraph(1);
  // Comes first because the numbering list added next refers to this abstract list by its index,
  // 0.
  model_->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model_->Numbering()));
  model_->Numbering().AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(model_->Numbering(), 0));
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  // All three paragraphs share one list and level, so equal numbers can only come from counting
  // each story separately.
  for (Paragraph* paragraph :
       {Main().Paragraphs()[0], Main().Paragraphs()[1], header.Paragraphs()[0]}) {
    paragraph->SetNumberingListIndex(0);
    paragraph->SetListLevelIndex(0);
  }
  Recorder recorder(*model_);
  std::vector<std::string> numbers;
  // Keeps the list numbers and drops text, paragraph marks and header braces.
  for (const std::string& event : Walk(recorder))
    if (event.starts_with("#")) numbers.push_back(event);
  ASSERT_EQ(numbers.size(), 3u);
  // The header first, then the two main paragraphs: the header starts from one, as the main
  // story does.
  EXPECT_EQ(numbers[0], numbers[1]);
  // Within the main story the count goes on, so its second paragraph gets a different number from
  // the first.
  EXPECT_NE(numbers[1], numbers[2]);
}

}  // namespace
}  // namespace qw
