// Laying out again after edits gives what a fresh layout gives; sections and paragraphs from
// files with any values lay out to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "../bench/layout/synthetic_document.h"
#include "base/exception.h"
#include "base/format.h"
#include "formatter_support.h"
#include "layout/boxes/row_bidi.h"
#include "layout/formatter/table_cell_column_controller.h"
#include "layout/formatter/table_state.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/history.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_styles.h"
#include "plain_controllers.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

std::string Describe(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string Describe(const FormatterPosition& p) {
  return std::to_string(p.run_index) + ":" + std::to_string(p.offset);
}

// The index of the paragraph a row names, or "none" for a paragraph out of the story.
std::string ParagraphOf(const Row& row) {
  if (!row.Paragraph()) return "none";
  try {
    return std::to_string(row.Paragraph()->Index());
  } catch (const Exception&) {
    return "none";
  }
}

// Pages, areas, columns and rows with their bounds, paragraphs and box ranges, and the line each
// row outside tables counts (a table row's count is never shown).
void DumpPage(Page& page, std::vector<std::string>& lines) {
  lines.push_back("page " + Describe(page.Bounds()) + " #" + std::to_string(page.PageOrdinal()));
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    PageArea& area = *page.Areas().GetItem(a);
    lines.push_back(" area " + Describe(area.Bounds()));
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      Column& column = *area.Columns().GetItem(c);
      lines.push_back("  column " + Describe(column.Bounds()));
      for (int32_t r = 0; r < column.Rows().Count(); ++r) {
        Row& row = *column.Rows().GetItem(r);
        std::string line = "   row " + Describe(row.Bounds()) + " of " + ParagraphOf(row);
        if (!row.IsTableCellRow()) line += " line " + std::to_string(row.LineNumber());
        for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
          const Box& box = *row.Boxes().GetItem(b);
          line += " [" + Describe(box.StartPos()) + "-" + Describe(box.EndPos()) + " " +
                  std::to_string(box.Bounds().left) + "+" + std::to_string(box.Bounds().Width()) +
                  "]";
        }
        lines.push_back(line);
      }
    }
  }
}

std::vector<std::string> Dump(PageCollection& pages) {
  std::vector<std::string> lines;
  for (int32_t p = 0; p < pages.Count(); ++p) DumpPage(*pages.GetItem(p), lines);
  return lines;
}

// The table pieces of every column: their rows, separators and cells.
std::vector<std::string> DumpTables(PageCollection& pages) {
  std::vector<std::string> lines;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        TableViewInfoCollection* tables = InnerTables(*area.Columns().GetItem(c));
        if (!tables) continue;
        for (const Ref<TableViewInfo>& table : *tables) {
          std::string line = "table on page " + std::to_string(p) + ", rows " +
                             std::to_string(table->TopRowIndex()) + "+" +
                             std::to_string(table->RowCount()) + " anchors";
          for (int32_t i = 0; i < table->Anchors().Count(); ++i)
            if (const TableCellVerticalAnchor* anchor = table->Anchors().GetItem(i))
              line += " " + std::to_string(anchor->VerticalPosition());
          lines.push_back(line);
          for (const Ref<TableCellViewInfo>& cell : table->Cells())
            lines.push_back("  cell " + std::to_string(cell->Cell().StartParagraphIndex()) + " " +
                            Describe(cell->GetBounds()));
        }
      }
    }
  }
  return lines;
}

void InvalidateAll(PlainLayout& layout, int32_t paragraph_count) {
  for (int32_t i = 0; i < paragraph_count; ++i) layout.DropParagraphBoxes(i);
}

std::u16string Words(std::mt19937& random, int32_t count) {
  static const char16_t* const kWords[] = {u"alpha", u"be",  u"gamma", u"delta", u"epsilon",
                                           u"zeta",  u"eta", u"theta", u"iota"};
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u' ';
    text += kWords[random() % 9];
  }
  return text;
}

void WalkAfterRandomEditsTheLayoutEqualsAFreshOneAndKeepsEarlierPages(uint32_t seed,
                                                                      uint32_t steps) {
  std::mt19937 random(seed);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < 1200; ++i) {
    if (i > 0) text += u'\r';
    text += Words(random, 3 + static_cast<int32_t>(random() % 30));
  }
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 40);

  for (int32_t edit = 0; edit < static_cast<int32_t>(steps); ++edit) {
    SCOPED_TRACE(edit);
    const int32_t paragraph_count = story.Paragraphs().Count();
    // The first edits go to the second half, so that earlier pages stay; the later ones anywhere,
    // the first and the last paragraph included (a restart there has no page before it to keep).
    const int32_t paragraph = [&]() -> int32_t {
      if (edit < 8)
        return paragraph_count / 2 + static_cast<int32_t>(random() % (paragraph_count / 2));
      if (edit % 4 == 0) return 0;
      if (edit % 4 == 1) return paragraph_count - 1;
      return static_cast<int32_t>(random() % paragraph_count);
    }();
    const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
    const int32_t length = story.Paragraphs()[paragraph]->Length();
    const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
    switch (edit % 6) {
      case 0:
        story.InsertText(at, u"typed words ");
        break;
      case 1:
        story.DeleteContent(at, std::min(5, start + length - 1 - at));
        break;
      case 2:
        story.InsertParagraph(at);
        break;
      case 3:
        story.InsertText(at, u"\f");
        break;
      case 4:
        model->InsertSection(start);
        break;
      default:
        if (auto* run = dynamic_cast<TextRunBase*>(
                story.Runs()[story.Paragraphs()[paragraph]->FirstRunIndex()]))
          run->CharacterProperties().SetHidden(true);
        break;
    }
    // What a change notification does: the changed paragraphs lose their boxes.
    for (int32_t i = paragraph - 1; i <= paragraph + 2; ++i) layout.InvalidateParagraph(i);
    const int32_t page_of_edit = [&] {
      for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
        const Page& page = *layout.Pages().GetItem(p);
        if (page.GetLastFormatterPosition().run_index >=
            story.Paragraphs()[std::max(0, paragraph - 1)]->FirstRunIndex())
          return p;
      }
      return layout.Pages().Count();
    }();
    std::vector<const Page*> before;
    for (int32_t p = 0; p + 1 < page_of_edit; ++p) before.push_back(layout.Pages().GetItem(p));

    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, std::max(0, paragraph - 1)));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    for (size_t p = 0; p < before.size(); ++p)
      EXPECT_EQ(layout.Pages().GetItem(static_cast<int32_t>(p)), before[p]);

    PlainLayout fresh(*model);
    InvalidateAll(fresh, story.Paragraphs().Count());
    fresh.FormatToEnd();
    ASSERT_EQ(Dump(layout.Pages()), Dump(fresh.Pages()));
    layout.FormatToEnd();
  }
}

TEST(Relayout, AfterRandomEditsTheLayoutEqualsAFreshOneAndKeepsEarlierPages) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(2024, 1, 16);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkAfterRandomEditsTheLayoutEqualsAFreshOneAndKeepsEarlierPages(seed, range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A story of `paragraphs` paragraphs of random words.
std::u16string RandomStory(std::mt19937& random, int32_t paragraphs) {
  std::u16string text;
  for (int32_t i = 0; i < paragraphs; ++i) {
    if (i > 0) text += u'\r';
    text += Words(random, 3 + static_cast<int32_t>(random() % 30));
  }
  return text;
}

// The log positions the pages start at.
std::vector<int32_t> PageStarts(PlainLayout& layout, PieceTable& story) {
  std::vector<int32_t> starts;
  for (int32_t p = 0; p < layout.Pages().Count(); ++p)
    starts.push_back(layout.Pages().GetItem(p)->GetFirstPosition(story).LogPosition());
  return starts;
}

// The story's length, its last paragraph's mark included.
int32_t StoryLength(PieceTable& story) {
  const Paragraph& last = *story.Paragraphs()[story.Paragraphs().Count() - 1];
  return last.LogPosition() + last.Length();
}

// The first page after an edit that starts where a page started before it, the text after the
// edit moved by `delta` (`before` and `after` the pages' starts, `edit_end` where the edited text
// ends after the edit): from there on the pages can be those laid out before. -1 where none
// comes back.
int32_t FirstPageBack(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                      int32_t edit_end, int32_t delta) {
  for (size_t p = 0; p < after.size(); ++p) {
    if (after[p] <= edit_end) continue;
    if (std::ranges::find(before, after[p] - delta) != before.end()) return static_cast<int32_t>(p);
  }
  return -1;
}

// Pages started while laying out until the story is done.
int32_t PagesLaidOut(PlainLayout& layout) {
  int32_t pages = 0;
  const auto token = layout.Controller().PageFormattingStarted().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) { ++pages; });
  layout.FormatToEnd();
  layout.Controller().PageFormattingStarted().Remove(token);
  return pages;
}

// The pages equal those of a fresh layout of `model`. After edits that keep boxes, `model` is a
// second model edited alike: a fresh layout of the same model would drop the paragraphs' cached
// boxes, which the kept rows hold. `with_tables`: the table pieces are compared too.
// The tables' records of the grids and content widths the layout measured are set aside while
// a fresh layout measures every cell again, and then put back for the layout compared.
class TableRecordsSetAside {
 public:
  explicit TableRecordsSetAside(DocumentModel& model) {
    // A story without tables is left without them (asked for them, it would make them).
    StoryTables* tables = FindStoryTables(*model.MainPieceTable());
    if (!tables) return;
    tables->Tables().ForEach([this](Table& table) {
      const TableLayoutInfo* info = table.CachedTableLayoutInfo();
      kept_.push_back({&table, info ? std::make_unique<TableLayoutInfo>(*info) : nullptr});
      table.ResetCachedLayoutInfo();
    });
  }
  ~TableRecordsSetAside() {
    for (auto& [table, info] : kept_) table->SetCachedTableLayoutInfo(std::move(info));
  }
  TableRecordsSetAside(const TableRecordsSetAside&) = delete;
  TableRecordsSetAside& operator=(const TableRecordsSetAside&) = delete;

 private:
  std::vector<std::pair<Table*, std::unique_ptr<TableLayoutInfo>>> kept_;
};

void ExpectLayoutOfAFreshOne(PlainLayout& layout, DocumentModel& model, bool with_tables = false) {
  PlainLayout fresh(model);
  InvalidateAll(fresh, model.MainPieceTable()->Paragraphs().Count());
  {
    const TableRecordsSetAside set_aside(model);
    fresh.FormatToEnd();
  }
  std::vector<std::string> got = Dump(layout.Pages());
  std::vector<std::string> want = Dump(fresh.Pages());
  if (with_tables) {
    std::ranges::copy(DumpTables(layout.Pages()), std::back_inserter(got));
    std::ranges::copy(DumpTables(fresh.Pages()), std::back_inserter(want));
  }
  // The first line that differs, with the page it is on.
  size_t line = 0;
  int32_t page = -1;
  while (line < got.size() && line < want.size() && got[line] == want[line])
    if (got[line++].starts_with("page ")) ++page;
  if (line == got.size() && line == want.size()) return;
  ADD_FAILURE() << "page " << page << ", line " << line << " of " << got.size() << "/"
                << want.size() << ":\n  " << (line < got.size() ? got[line].substr(0, 300) : "-")
                << "\n  " << (line < want.size() ? want[line].substr(0, 300) : "-");
}

// Words typed after the first letter of the paragraph, the paragraph laid out again from its
// start, the layout finished: it equals a fresh one.
void TypeWordsAndExpectAFreshLayout(PlainLayout& layout, DocumentModel& model, int32_t paragraph) {
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(story.Paragraphs()[paragraph]->LogPosition() + 1, u"typed words ");
  layout.InvalidateParagraph(paragraph);
  layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, paragraph),
                   DocumentModelPosition::FromParagraphEnd(&story, paragraph));
  layout.FormatToEnd();
  ASSERT_TRUE(layout.Finished());
  ExpectLayoutOfAFreshOne(layout, model);
}

// A letter typed over the paragraph's second one, the paragraph laid out again from its start:
// the rows stay as they were (a row more would move every later page break).
void TypeALetterOver(PlainLayout& layout, PieceTable& story, int32_t paragraph) {
  story.DeleteContent(story.Paragraphs()[paragraph]->LogPosition() + 1, 1);
  story.InsertText(story.Paragraphs()[paragraph]->LogPosition() + 1, u"x");
  layout.InvalidateParagraph(paragraph);
  layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, paragraph),
                   DocumentModelPosition::FromParagraphEnd(&story, paragraph));
}

TEST(Relayout, AWordTypedNearTheStartLaysOutAFewPagesAndKeepsTheRest) {
  std::mt19937 random(72);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 600));
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 20);
  // Paragraph 0 restarts the whole layout, paragraph 1 the first page.
  for (const int32_t paragraph : {1, 0, 40}) {
    SCOPED_TRACE(paragraph);
    const Page* middle = layout.Pages().GetItem(page_count / 2);
    TypeALetterOver(layout, story, paragraph);
    EXPECT_LE(PagesLaidOut(layout), 5);
    ASSERT_EQ(layout.Pages().Count(), page_count);
    // The page is the one laid out before the edits, not a new one.
    EXPECT_EQ(layout.Pages().GetItem(page_count / 2), middle);
    ExpectLayoutOfAFreshOne(layout, *model);
  }
}

// A page laid out again after an edit that keeps the page count shows the counts it showed
// (the document's pages, its section's pages) from the start, not the pages laid out so far; so
// once the layout is done no page finished before has to be finished again (which, in a view,
// finishes every page a take-back left unfinished on the next paint).
TEST(Relayout, PagesLaidOutAgainAfterALetterShowTheCountsAsTheyWereAndStayFinished) {
  struct Case {
    const char* name;
    int32_t section_at;  // paragraph a second section begins at, or -1
    int32_t typed_in;    // paragraph the letter is typed in
  };
  for (const Case& c : {Case{"one section", -1, 400}, Case{"second section", 150, 400},
                        Case{"first of two sections", 450, 200}}) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(1077);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, RandomStory(random, 600));
    PieceTable& story = *model->MainPieceTable();
    if (c.section_at >= 0) model->InsertSection(story.Paragraphs()[c.section_at]->LogPosition());
    PlainLayout layout(*model);
    layout.FormatToEnd();
    const int32_t page_count = layout.Pages().Count();
    ASSERT_GE(page_count, 20);
    std::vector<std::pair<int32_t, int32_t>> counts;
    for (int32_t i = 0; i < page_count; ++i) {
      Page& page = *layout.Pages().GetItem(i);
      page.SetSecondaryFormattingComplete(true);
      counts.emplace_back(page.NumPages(), page.NumSectionPages());
    }
    ASSERT_EQ(counts.front().first, page_count);
    int32_t resets = 0;
    const auto token = layout.Controller().ResetSecondaryFormattingForPage().Add(
        [&](DocumentFormattingController*, const ResetSecondaryFormattingForPageArgs&) {
          ++resets;
        });
    TypeALetterOver(layout, story, c.typed_in);
    // The pages laid out again up to the one after the restart, as a paint during layout finds
    // them.
    layout.FormatUntilPageComplete(layout.Pages().Count());
    for (int32_t i = 0; i < layout.Pages().Count(); ++i) {
      const Page& page = *layout.Pages().GetItem(i);
      EXPECT_EQ(page.NumPages(), counts[static_cast<size_t>(i)].first) << "page " << i;
      EXPECT_EQ(page.NumSectionPages(), counts[static_cast<size_t>(i)].second) << "page " << i;
    }
    layout.FormatToEnd();
    ASSERT_EQ(layout.Pages().Count(), page_count);
    EXPECT_EQ(resets, 0);
    layout.Controller().ResetSecondaryFormattingForPage().Remove(token);
  }
}

// Pages of a later section taken back leave layout at the end of that section: the take-back
// lays the last page out again, and so does an edit on it, and neither may take the restart in
// that section for one in a section layout has not reached yet (which cleared the last page and
// lost it).
TEST(Relayout, PagesOfALaterSectionTakenBackAreLaidOutAgainAtTheirLastPage) {
  std::mt19937 random(1072);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 300));
  PieceTable& story = *model->MainPieceTable();
  model->InsertSection(story.Paragraphs()[150]->LogPosition());
  model->Sections().GetItem(1)->Columns().SetColumnCount(2);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 8);

  // A letter typed over another in section 0: the pages settle there, section 1's come back.
  TypeALetterOver(layout, story, 20);
  EXPECT_LE(PagesLaidOut(layout), page_count / 2);
  ASSERT_EQ(layout.Pages().Count(), page_count);
  ExpectLayoutOfAFreshOne(layout, *model);

  // Words typed in the first paragraph of the last page.
  const int32_t paragraph =
      std::min(layout.Pages().Last()->GetFirstPosition(story).ParagraphIndex() + 1,
               story.Paragraphs().Count() - 1);
  TypeWordsAndExpectAFreshLayout(layout, *model, paragraph);
}

// Edits that come faster than layout: each keeps the pages laid out since the one before, the
// last of them a page layout had just begun and left empty (here at a page break). Taken back,
// layout goes on from the last page with rows, not from the story's start.
TEST(Relayout, PagesTakenBackAfterAnEmptyBegunPageGoOnFromTheLastPageWithRows) {
  std::mt19937 random(3072);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 300));
  PieceTable& story = *model->MainPieceTable();
  for (int32_t p = 290; p > 0; p -= 7)
    story.InsertText(story.Paragraphs()[p]->LogPosition() + 1, u"\f");
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 20);
  const int32_t edit_page = page_count / 2;
  const int32_t paragraph =
      layout.Pages().GetItem(edit_page)->GetFirstPosition(story).ParagraphIndex() + 1;
  // The second edit before any layout: the pages the first kept are given up.
  TypeALetterOver(layout, story, paragraph);
  TypeALetterOver(layout, story, paragraph);
  int32_t calls = 0;
  while (!(layout.Pages().Count() > edit_page + 3 && layout.Pages().Last()->IsEmpty())) {
    ASSERT_LT(++calls, 100000) << "no page was begun empty";
    ASSERT_NE(layout.Formatter().FormatNextRow().formatting_process, FormattingProcess::Finish);
  }
  TypeALetterOver(layout, story, paragraph);
  EXPECT_LE(PagesLaidOut(layout), page_count - edit_page);
  ASSERT_EQ(layout.Pages().Count(), page_count);
  ExpectLayoutOfAFreshOne(layout, *model);
}

// An edit that adds a run moves the run indices of everything after it. The pages taken back
// are moved once, with the cached boxes of their paragraphs (rows hold those boxes themselves):
// a later edit among them lays out as a fresh layout does.
TEST(Relayout, PagesTakenBackAfterARunWasAddedMoveWithTheirParagraphsOnce) {
  std::mt19937 random(2072);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 400));
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 12);
  const Page* middle = layout.Pages().GetItem(page_count / 2);

  // The text stays; paragraph 1's run becomes two.
  const Paragraph& first = *story.Paragraphs()[1];
  story.SplitTextRun(1, first.FirstRunIndex(), 2);
  layout.InvalidateParagraph(1);
  layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 1),
                   DocumentModelPosition::FromParagraphEnd(&story, 1));
  EXPECT_LE(PagesLaidOut(layout), 5);
  ASSERT_EQ(layout.Pages().Count(), page_count);
  EXPECT_EQ(layout.Pages().GetItem(page_count / 2), middle);
  ExpectLayoutOfAFreshOne(layout, *model);

  // Words typed on the middle page, which came back.
  const int32_t paragraph = std::min(middle->GetFirstPosition(story).ParagraphIndex() + 1,
                                     story.Paragraphs().Count() - 1);
  TypeWordsAndExpectAFreshLayout(layout, *model, paragraph);
}

// The rows' line numbers, page by page: counted even where none is shown.
std::vector<std::vector<int32_t>> RowLineNumbers(PageCollection& pages) {
  std::vector<std::vector<int32_t>> numbers(static_cast<size_t>(pages.Count()));
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        const RowCollection& rows = area.Columns().GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r)
          numbers[static_cast<size_t>(p)].push_back(rows.GetItem(r)->LineNumber());
      }
    }
  }
  return numbers;
}

// The numbers shown in the margin of each page, in order.
std::vector<std::vector<std::u16string>> MarginNumbers(PageCollection& pages) {
  std::vector<std::vector<std::u16string>> numbers(static_cast<size_t>(pages.Count()));
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      LineNumberBoxCollection& boxes = page.Areas().GetItem(a)->LineNumbers();
      for (int32_t b = 0; b < boxes.Count(); ++b)
        numbers[static_cast<size_t>(p)].push_back(boxes.GetItem(b)->Text());
    }
  }
  return numbers;
}

// An Enter in paragraph 81 of the measuring tools' synthetic document, on page 7, which a table
// going on from page 6 opens. Rows count lines even where no line number is shown; the count
// restarts as a page completes, and a page ending inside a table completes with the table, so
// page 7 counts its lines from 1 below the table, whose rows there still count those of page 6.
// Layout restarts below that table: page 7 counts as in a fresh layout, page 8 (a table going on
// from page 7, starting one character later now) counts as before, and layout stops at its end.
TEST(Relayout, AnEnterBelowATableFromThePageBeforeCountsTheLinesOfAFreshLayoutAndSettlesSoon) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  bench::FillSynthetic(*model, 14);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  constexpr int32_t kPage = 8;
  ASSERT_GT(layout.Pages().Count(), kPage + 2);
  const int32_t page_start = layout.Pages().GetItem(kPage)->GetFirstPosition(story).LogPosition();
  const std::vector<int32_t> page_lines = RowLineNumbers(layout.Pages())[kPage];

  constexpr int32_t kParagraph = 81;
  ASSERT_FALSE(story.Paragraphs()[kParagraph]->IsInCell());
  story.InsertParagraph(story.Paragraphs()[kParagraph]->LogPosition() + 40);
  layout.InvalidateParagraph(kParagraph);
  layout.InvalidateParagraph(kParagraph + 1);
  layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, kParagraph),
                   DocumentModelPosition::FromParagraphEnd(&story, kParagraph + 1));
  EXPECT_LE(PagesLaidOut(layout), 3);
  ASSERT_TRUE(layout.Finished());
  // What the fixture is for: page 7 opens with rows of a table, page 8 starts one character later.
  ASSERT_TRUE(layout.Pages()
                  .GetItem(kPage - 1)
                  ->Areas()
                  .First()
                  ->Columns()
                  .First()
                  ->Rows()
                  .First()
                  ->IsTableCellRow());
  ASSERT_EQ(layout.Pages().GetItem(kPage)->GetFirstPosition(story).LogPosition(), page_start + 1);
  EXPECT_EQ(RowLineNumbers(layout.Pages())[kPage], page_lines);
  ExpectLayoutOfAFreshOne(layout, *model);
  PlainLayout fresh(*model);
  InvalidateAll(fresh, story.Paragraphs().Count());
  fresh.FormatToEnd();
  const std::vector<std::vector<int32_t>> lines = RowLineNumbers(layout.Pages());
  const std::vector<std::vector<int32_t>> fresh_lines = RowLineNumbers(fresh.Pages());
  ASSERT_EQ(lines.size(), fresh_lines.size());
  for (size_t p = 0; p < lines.size(); ++p) EXPECT_EQ(lines[p], fresh_lines[p]) << p;
}

// The same Enter with line numbers shown: the numbers in the margins are those of a fresh layout
// whether the count restarts on each page, in each section or runs on.
TEST(Relayout, AnEnterBelowATableFromThePageBeforeShowsTheLineNumbersOfAFreshLayout) {
  for (const RichEditLineNumberingRestart restart :
       {RichEditLineNumberingRestart::NewPage, RichEditLineNumberingRestart::NewSection,
        RichEditLineNumberingRestart::Continuous}) {
    SCOPED_TRACE(static_cast<int>(restart));
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    bench::FillSynthetic(*model, 14);
    SectionLineNumbering& numbering = model->Sections().First()->LineNumbering();
    numbering.SetStep(1);
    numbering.SetStartingLineNumber(1);
    numbering.SetNumberingRestartType(restart);
    PieceTable& story = *model->MainPieceTable();
    PlainLayout layout(*model);
    layout.FormatToEnd();

    constexpr int32_t kParagraph = 81;
    story.InsertParagraph(story.Paragraphs()[kParagraph]->LogPosition() + 40);
    layout.InvalidateParagraph(kParagraph);
    layout.InvalidateParagraph(kParagraph + 1);
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, kParagraph),
                     DocumentModelPosition::FromParagraphEnd(&story, kParagraph + 1));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model);
    PlainLayout fresh(*model);
    InvalidateAll(fresh, story.Paragraphs().Count());
    fresh.FormatToEnd();
    const std::vector<std::vector<std::u16string>> numbers = MarginNumbers(layout.Pages());
    const std::vector<std::vector<std::u16string>> fresh_numbers = MarginNumbers(fresh.Pages());
    ASSERT_EQ(numbers.size(), fresh_numbers.size());
    ASSERT_FALSE(fresh_numbers.front().empty());
    for (size_t p = 0; p < numbers.size(); ++p) EXPECT_EQ(numbers[p], fresh_numbers[p]) << p;
  }
}

void WalkAfterRandomEditsTheLayoutThatStopsWherePagesSettleEqualsAFreshOne(uint32_t seed,
                                                                           uint32_t steps) {
  std::mt19937 random(seed);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 1000));
  PieceTable& story = *model->MainPieceTable();
  // A table, a note, a page break, and a section of two columns among the text.
  ConvertParagraphsToTable(story, 200, 4, 3);
  InModelUpdate(*model, [&] {
    model->Stories().CreateFootNote();
    InsertFootNoteRun(story, 420, story.Paragraphs()[420]->LogPosition() + 2, -1);
  });
  story.InsertText(story.Paragraphs()[300]->LogPosition() + 1, u"\f");
  model->InsertSection(story.Paragraphs()[600]->LogPosition());
  model->Sections().GetItem(1)->Columns().SetColumnCount(2);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 30);

  int32_t settled = 0;
  for (int32_t edit = 0; edit < static_cast<int32_t>(steps); ++edit) {
    SCOPED_TRACE(edit);
    const int32_t paragraph_count = story.Paragraphs().Count();
    const int32_t paragraph = edit % 8 == 7 ? 0 : static_cast<int32_t>(random() % paragraph_count);
    const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
    const int32_t length = story.Paragraphs()[paragraph]->Length();
    const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
    // Mostly typing and deleting, which leave the runs as they are; now and then more.
    switch (edit % 8) {
      case 3:
        story.InsertParagraph(at);
        break;
      case 5:
        story.InsertText(at, u"\f");
        break;
      case 6:
        if (auto* run = dynamic_cast<TextRunBase*>(
                story.Runs()[story.Paragraphs()[paragraph]->FirstRunIndex()]))
          run->CharacterProperties().SetHidden(true);
        break;
      case 1:
      case 4:
        story.DeleteContent(at, std::min(5, start + length - 1 - at));
        break;
      default:
        story.InsertText(at, u"typed words ");
        break;
    }
    const int32_t last_changed = std::min(paragraph + 2, story.Paragraphs().Count() - 1);
    for (int32_t i = paragraph - 1; i <= last_changed; ++i) layout.InvalidateParagraph(i);
    const DocumentModelPosition from = EnsureTopLevelParagraph(
        DocumentModelPosition::FromParagraphStart(&story, std::max(0, paragraph - 1)));
    layout.ResetFrom(from, DocumentModelPosition::FromParagraphEnd(&story, last_changed));
    const int32_t laid_out = PagesLaidOut(layout);
    ASSERT_TRUE(layout.Finished());
    if (laid_out < layout.Pages().Count() / 2) ++settled;
    ExpectLayoutOfAFreshOne(layout, *model);
  }
  // Most edits come back to the pages as they were long before the end.
  EXPECT_GE(settled, 8);
}

TEST(Relayout, AfterRandomEditsTheLayoutThatStopsWherePagesSettleEqualsAFreshOne) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(4072, 1, 24);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkAfterRandomEditsTheLayoutThatStopsWherePagesSettleEqualsAFreshOne(seed, range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Paragraphs of several rows, so that most pages start inside one: the layout that stops where
// the pages settle takes back pages starting inside a paragraph too, and equals a fresh one.
void WalkAfterRandomEditsPagesStartingInsideParagraphsSettleAndEqualAFreshLayout(uint32_t seed,
                                                                                 uint32_t steps) {
  std::mt19937 random(seed);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < 70; ++i) {
    if (i > 0) text += u'\r';
    text += Words(random, 200 + static_cast<int32_t>(random() % 100));
  }
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  // A paragraph kept on one page among them.
  story.Paragraphs()[30]->ParagraphProperties().SetKeepLinesTogether(true);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 20);

  for (int32_t edit = 0; edit < static_cast<int32_t>(steps); ++edit) {
    SCOPED_TRACE(edit);
    const int32_t paragraph_count = story.Paragraphs().Count();
    const int32_t paragraph = edit == 0 ? 0 : static_cast<int32_t>(random() % paragraph_count);
    const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
    const int32_t length = story.Paragraphs()[paragraph]->Length();
    const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
    const std::vector<int32_t> starts_before = PageStarts(layout, story);
    const int32_t length_before = StoryLength(story);
    // Typing, deleting, and a run split as formatting typed text makes.
    if (edit % 3 == 1) {
      story.DeleteContent(at, std::min(5, start + length - 1 - at));
    } else if (edit % 3 == 2) {
      // A paragraph whose first run was split after its first letter already keeps it.
      const int32_t first_run = story.Paragraphs()[paragraph]->FirstRunIndex();
      if (story.Runs()[first_run]->Length() > 1) story.SplitTextRun(paragraph, first_run, 1);
    } else {
      story.InsertText(at, u"typed words ");
    }
    layout.InvalidateParagraph(paragraph);
    const DocumentModelPosition from =
        DocumentModelPosition::FromParagraphStart(&story, std::max(0, paragraph - 1));
    layout.ResetFrom(from, DocumentModelPosition::FromParagraphEnd(&story, paragraph));
    // The page the layout resumes: the one holding the text before the paragraph laid out again.
    int32_t resumed = 0;
    while (resumed + 1 < static_cast<int32_t>(starts_before.size()) &&
           starts_before[static_cast<size_t>(resumed) + 1] < from.LogPosition())
      ++resumed;
    const int32_t laid_out = PagesLaidOut(layout);
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model);
    // Where a page after the edited paragraph starts where it did, the pages from there on are
    // those laid out before: the layout begins the pages after the one it resumed up to two past
    // that page, and takes the rest back. (An edit that moves every later page break lays out to
    // the end, and the fresh layout's equal pages are all it can be held to.)
    const Paragraph& edited = *story.Paragraphs()[paragraph];
    const int32_t back = FirstPageBack(starts_before, PageStarts(layout, story),
                                       edited.LogPosition() + edited.Length() - 1,
                                       StoryLength(story) - length_before);
    if (back >= 0) {
      EXPECT_LE(laid_out, back - resumed + 2) << "page " << back << " came back";
    }
  }
}

TEST(Relayout, AfterRandomEditsPagesStartingInsideParagraphsSettleAndEqualAFreshLayout) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(5072, 1, 12);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkAfterRandomEditsPagesStartingInsideParagraphsSettleAndEqualAFreshLayout(seed, range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Paragraphs of many pages: an edit inside one restarts at the first row of the page that holds
// the row before the change, keeps the pages before, and lays out what a fresh layout does. Edits
// go anywhere, at the start of a page's first row too (a word may move up to the page before),
// an Enter too; a run split at a row's start and a paragraph kept on one page go back to the
// paragraph's start.
void WalkAfterRandomEditsInsideLongParagraphsTheRowRestartEqualsAFreshLayout(uint32_t seed,
                                                                             uint32_t steps) {
  std::mt19937 random(seed);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < 6; ++i) {
    if (i > 0) text += u'\r';
    text += Words(random, 600 + static_cast<int32_t>(random() % 400));
  }
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  story.Paragraphs()[2]->ParagraphProperties().SetKeepLinesTogether(true);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 6);

  for (int32_t edit = 0; edit < static_cast<int32_t>(steps); ++edit) {
    SCOPED_TRACE(edit);
    // Half the edits in the first rows of a page, the others anywhere.
    int32_t at = 0;
    if (edit % 2 == 0) {
      const Page& page = *layout.Pages().GetItem(
          1 + static_cast<int32_t>(random() % (layout.Pages().Count() - 1)));
      at = page.GetFirstPosition(story).LogPosition() +
           static_cast<int32_t>(edit % 4 == 0 ? random() % 4 : 100 + random() % 400);
      // Inside the story, its last paragraph's mark left out, where the last page is short.
      at = std::min(at, StoryLength(story) - 2);
    } else {
      const Paragraph& last = *story.Paragraphs()[story.Paragraphs().Count() - 1];
      at = static_cast<int32_t>(random() % (last.LogPosition() + last.Length() - 1));
    }
    const DocumentModelPosition where = DocumentModelPosition::FromLogPosition(&story, at);
    const int32_t paragraph = where.ParagraphIndex();
    const int32_t end =
        story.Paragraphs()[paragraph]->LogPosition() + story.Paragraphs()[paragraph]->Length() - 1;
    // The page of the edit, as laid out before it.
    int32_t edit_page = 0;
    while (edit_page + 1 < layout.Pages().Count() &&
           layout.Pages().GetItem(edit_page + 1)->GetFirstPosition(story).LogPosition() <= at)
      ++edit_page;
    const Page& page_of_edit = *layout.Pages().GetItem(edit_page);
    const int32_t page_start = page_of_edit.GetFirstPosition(story).LogPosition();
    // Past the page's first rows the row before the change is on the same page, and a page that
    // starts inside the paragraph and inside a run is one a row restart begins at (one that
    // starts at a run's start may leave an empty box to its row, and goes back to the paragraph's
    // start): an edit there restarts at a row, whatever else the walk's seed makes of the pages.
    const bool restarts_at_a_row =
        !story.Paragraphs()[paragraph]->ParagraphProperties().KeepLinesTogether() &&
        page_start > story.Paragraphs()[paragraph]->LogPosition() &&
        page_of_edit.GetFirstFormatterPosition().offset > 0 && at - page_start >= 300;
    switch (edit % 6) {
      case 1:
        story.DeleteContent(at, std::min(4, end - at));
        break;
      case 2:
        story.InsertText(at, u" ");
        break;
      case 3:
        // A run of one letter, or a paragraph's mark, is left whole.
        if (dynamic_cast<TextRun*>(story.Runs()[where.RunIndex()]) &&
            std::max(1, where.GetRunOffset()) < story.Runs()[where.RunIndex()]->Length())
          story.SplitTextRun(paragraph, where.RunIndex(), std::max(1, where.GetRunOffset()));
        break;
      case 5:
        story.InsertParagraph(at);
        break;
      default:
        story.InsertText(at, edit % 4 == 0 ? u"x" : u"typed words ");
        break;
    }
    const int32_t last_changed = std::min(paragraph + 1, story.Paragraphs().Count() - 1);
    for (int32_t i = paragraph; i <= last_changed; ++i) layout.InvalidateParagraph(i);
    std::vector<const Page*> before;
    for (int32_t p = 0; p < layout.Pages().Count(); ++p)
      before.push_back(layout.Pages().GetItem(p));
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, last_changed));
    // A row restart keeps pages of the paragraph, and like a restart at a later paragraph's
    // start the pages before the last one stay as they were (paragraph 0's start lays out
    // everything anew).
    const int32_t kept = layout.Pages().Count();
    const bool row_restart = kept > 0 && !layout.Pages().Last()->IsEmpty() &&
                             layout.Pages().Last()->GetLastPosition(story).LogPosition() >=
                                 story.Paragraphs()[paragraph]->LogPosition();
    if (restarts_at_a_row) {
      EXPECT_TRUE(row_restart) << at - page_start << " into page " << edit_page;
    }
    if (row_restart || paragraph > 0) {
      for (int32_t p = 0; p + 1 < kept; ++p)
        ASSERT_EQ(layout.Pages().GetItem(p), before[static_cast<size_t>(p)]) << p;
    }
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model);
  }
}

TEST(Relayout, AfterRandomEditsInsideLongParagraphsTheRowRestartEqualsAFreshLayout) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(6072, 1, 18);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkAfterRandomEditsInsideLongParagraphsTheRowRestartEqualsAFreshLayout(seed, range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Long paragraphs of words, dashes and tabs, with a bold run: typing, deleting, bold, upper case,
// hidden text and run splits in the middle of one, undone and redone now and then (each undo and
// redo reporting for layout a range that holds its place), each laid out from the row before the
// change. After each step the layout equals a fresh layout of a second
// model edited alike, and most steps keep the boxes of the text on both sides of the change. Runs
// added and removed before a paragraph whose boxes stay move them with their source.
TEST(Relayout, EditsInsideLongParagraphsWithUndoAndRedoKeepTheBoxesAwayFromTheChange) {
  std::mt19937 random(12);
  static const char16_t* const kGaps[] = {u"-", u"---", u"\t", u"  ", u" - ", u" -- "};
  std::u16string text;
  for (int32_t p = 0; p < 4; ++p) {
    if (p > 0) text += u'\r';
    const int32_t words = p % 2 == 0 ? 12 : 700 + static_cast<int32_t>(random() % 300);
    for (int32_t w = 0; w < words; ++w)
      text += Words(random, 1) + (random() % 5 == 0 ? kGaps[random() % 6] : u" ");
  }
  std::array<std::unique_ptr<DocumentModel>, 2> models{MakeLayoutModel(), MakeLayoutModel()};
  const auto on_both = [&models](const auto& edit) {
    for (const std::unique_ptr<DocumentModel>& model : models) edit(*model->MainPieceTable());
  };
  for (const std::unique_ptr<DocumentModel>& model : models) {
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    story.Formatting().ApplyCharacterFormatting(story.Paragraphs()[1]->LogPosition() + 500, 300,
                                                *CreateRunFontBoldModifier(true));
    model->History().Clear();
  }
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 3);

  // Where each step done (and each undone) changed the text.
  std::vector<int32_t> done;
  std::vector<int32_t> undone;
  int32_t kept_both_sides = 0;
  int32_t plain_steps = 0;
  bool hidden = false;
  // Undone or done again on both models: the range each reports for layout holds its place.
  const auto undo_or_redo = [&models](bool undo, int32_t at) {
    for (const std::unique_ptr<DocumentModel>& model : models) {
      DocumentModelUpdateScope update(*model);
      undo ? model->Undo() : model->Redo();
      const DocumentModelDeferredChanges& changes = *model->DeferredChanges();
      EXPECT_LE(changes.ChangeStart().LogPosition(), at) << undo;
      EXPECT_GE(changes.ChangeEnd().LogPosition(), at) << undo;
    }
  };
  for (int32_t step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    int32_t paragraph = 1 + 2 * static_cast<int32_t>(random() % 2);
    const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
    const int32_t end = start + story.Paragraphs()[paragraph]->Length() - 1;
    int32_t at = start + static_cast<int32_t>(random() % (end - start));
    const int32_t count = 1 + static_cast<int32_t>(random() % 6);
    // Hidden text is undone in the step after.
    const uint32_t kind = hidden ? 8 : random() % 10;
    hidden = false;
    if (kind == 8 && !done.empty()) {
      at = done.back();
      done.pop_back();
      undone.push_back(at);
      undo_or_redo(true, at);
    } else if (kind == 9 && !undone.empty()) {
      at = undone.back();
      undone.pop_back();
      done.push_back(at);
      undo_or_redo(false, at);
    } else {
      static const char16_t* const kTyped[] = {u"x",  u"-", u"--", u" ", u"\t", u"typed words ",
                                               u"a-b"};
      // Now and then in a run of dashes, whose boxes follow from the dashes before.
      if (kind == 1) {
        const std::u16string typed_in = story.GetPlainText(start, end - start);
        const size_t dashes = typed_in.find(u"---", static_cast<size_t>(at - start));
        if (dashes != std::u16string::npos) at = start + static_cast<int32_t>(dashes) + 2;
      }
      const char16_t* typed = kTyped[random() % 7];
      const int32_t length = std::min(count, end - at);
      const DocumentModelPosition where = DocumentModelPosition::FromLogPosition(&story, at);
      if (kind == 5 && where.GetRunOffset() == 0) continue;
      const int32_t undo_index = models[0]->History().CurrentIndex();
      on_both([&](PieceTable& edited) {
        switch (kind) {
          case 2:
          case 3:
            edited.DeleteContent(at, length);
            break;
          case 4:
            edited.Formatting().ApplyCharacterFormatting(at, length,
                                                         *CreateRunMakeUpperCaseModifier());
            break;
          case 5:
            edited.SplitTextRun(paragraph, where.RunIndex(), where.GetRunOffset());
            break;
          case 6:
            edited.Formatting().ApplyCharacterFormatting(at, length,
                                                         *CreateRunFontBoldModifier(true));
            break;
          case 7:
            if (auto* run = dynamic_cast<TextRunBase*>(edited.Runs()[where.RunIndex()]))
              run->CharacterProperties().SetHidden(true);
            break;
          default:
            edited.InsertText(at, typed);
            break;
        }
      });
      // Hidden from the start of the run on.
      if (kind == 7) at = where.RunStartLogPosition();
      // A step that changed nothing (a hidden run hidden again) leaves nothing to undo: the next
      // undo takes back the step before, at its own place. Typing that extends the step before
      // is undone with it, from the earlier place.
      if (models[0]->History().CurrentIndex() != undo_index) {
        hidden = kind == 7;
        done.push_back(at);
        undone.clear();
      }
    }
    // The paragraph's cached boxes before the change, to count those it keeps.
    paragraph = DocumentModelPosition::FromLogPosition(&story, at).ParagraphIndex();
    const SimpleParagraphBoxCollection& cache = *BoxCollectionOf(*story.Paragraphs()[paragraph]);
    std::vector<const Box*> before;
    for (int32_t b = 0; b < cache.Count(); ++b) before.push_back(cache.GetItem(b));
    layout.InvalidateParagraph(paragraph);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, paragraph));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    // Hidden text is measured again whole.
    const Paragraph& edited = *story.Paragraphs()[paragraph];
    bool visible = true;
    for (int32_t run = edited.FirstRunIndex(); run <= edited.LastRunIndex(); ++run)
      if (const auto* text_run = dynamic_cast<const TextRunBase*>(story.Runs()[run]))
        visible = visible && !text_run->Hidden();
    const int32_t after = cache.Count();
    if (visible) ++plain_steps;
    if (visible && !before.empty() && after > 2 && cache.GetItem(0) == before.front() &&
        cache.GetItem(after - 1) == before.back())
      ++kept_both_sides;

    PlainLayout fresh(*models[1]);
    InvalidateAll(fresh, models[1]->MainPieceTable()->Paragraphs().Count());
    fresh.FormatToEnd();
    const std::vector<std::string> got = Dump(layout.Pages());
    const std::vector<std::string> want = Dump(fresh.Pages());
    size_t line = 0;
    while (line < got.size() && line < want.size() && got[line] == want[line]) ++line;
    ASSERT_TRUE(line == got.size() && line == want.size())
        << "kind " << kind << " at " << at << ", line " << line << " of " << got.size() << "/"
        << want.size() << ":\n  " << (line < got.size() ? got[line].substr(0, 400) : "-") << "\n  "
        << (line < want.size() ? want[line].substr(0, 400) : "-");
  }
  EXPECT_GE(kept_both_sides, plain_steps * 3 / 4) << plain_steps;
}

// A section of two columns that starts on a new page: an edit at its start lays out the page
// before again, and that page keeps its own section's column (full width), not the next
// section's first column; so does an edit at the end of the section before.
TEST(Relayout, AnEditAtTheStartOfASectionOnANewPageLeavesThePageBeforeItsOwnColumn) {
  for (const int32_t shift : {0, -1}) {
    SCOPED_TRACE(shift);
    std::mt19937 random(8072);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, RandomStory(random, 160));
    PieceTable& story = *model->MainPieceTable();
    model->InsertSection(story.Paragraphs()[90]->LogPosition());
    Section& second = *model->Sections().GetItem(1);
    second.Columns().SetColumnCount(2);
    second.GeneralSettings().SetStartType(RichEditSectionStartType::NextPage);
    PlainLayout layout(*model);
    layout.FormatToEnd();
    ASSERT_GE(layout.Pages().Count(), 4);
    const int32_t paragraph = second.FirstParagraphIndex() + shift;
    TypeWordsAndExpectAFreshLayout(layout, *model, paragraph);
  }
}

// Layout begun again at the paragraph after a table goes on below the table's lowest cell, as a
// layout through the table does: the cell laid out last (the row's last) is not the tallest here,
// and its rows are the last the column holds. So does a key typed in that paragraph.
TEST(Relayout, LaidOutAgainAfterATableTheNextParagraphGoesOnBelowItsTallestCell) {
  std::mt19937 random(7172);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 40));
  PieceTable& story = *model->MainPieceTable();
  Table* table = ConvertParagraphsToTable(story, 4, 3, 3);
  const TableRow& last_row = *table->Rows().Last();
  story.InsertText(story.Paragraphs()[last_row.FirstCell()->StartParagraphIndex()]->LogPosition(),
                   Words(random, 80));
  const int32_t after = last_row.LastCell()->EndParagraphIndex() + 1;
  PlainLayout layout(*model);
  layout.FormatToEnd();
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    if (typed) {
      story.InsertText(story.Paragraphs()[after]->LogPosition() + 1, u"x");
      layout.InvalidateParagraph(after);
    }
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, after));
    layout.FormatToEnd();
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
}

// How many tables deep the rows controller is laying out: the cell column controllers between its
// column controller and the body's.
int32_t TablesDeep(PlainLayout& layout) {
  int32_t depth = 0;
  for (const CustomColumnController* columns =
           &layout.Controller().GetRowsController().ColumnController();
       dynamic_cast<const TableCellColumnController*>(columns) != nullptr;
       columns = columns->Parent())
    ++depth;
  return depth;
}

// A layout stopped while a table nested in a cell (once or twice) is laid out, then cleared from
// a paragraph above the tables, as the layout worker is when an edit comes between two of its
// rows: the cell columns of the tables left go with them, the rows controller goes back to the
// body's columns, and the layout goes on to what a fresh layout gives.
TEST(Relayout, ALayoutStoppedInsideANestedTableLaysOutAgainFromAboveAsAFreshLayout) {
  static constexpr struct {
    int32_t depth;   // tables deep where the layout stops
    bool by_change;  // cleared as after a change in one paragraph, else from its start
  } kCases[] = {{1, false}, {2, false}, {2, true}, {3, false}, {3, true}};
  for (const auto& stop : kCases) {
    SCOPED_TRACE(std::to_string(stop.depth) + " tables deep" +
                 (stop.by_change ? ", a change above" : ", from a paragraph above"));
    std::mt19937 random(4412);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, RandomStory(random, 30));
    PieceTable& story = *model->MainPieceTable();
    Table* outer = ConvertParagraphsToTable(story, 6, 3, 2);
    const auto cell_start = [&story](const Table& table, int32_t row) {
      return story.Paragraphs()[table.Rows().GetItem(row)->FirstCell()->StartParagraphIndex()]
          ->LogPosition();
    };
    Table* nested = InsertTable(story, cell_start(*outer, 1), 6, 2);
    if (stop.depth > 2) InsertTable(story, cell_start(*nested, 2), 4, 2);
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
      if (story.Paragraphs()[i]->IsInCell())
        story.InsertText(story.Paragraphs()[i]->LogPosition(), Words(random, 4));
    PlainLayout layout(*model);
    int64_t calls = 0;
    while (TablesDeep(layout) < stop.depth && calls < 10000 && !layout.Finished())
      calls += layout.FormatToEnd(1);
    ASSERT_EQ(TablesDeep(layout), stop.depth) << "after " << calls << " rows";

    const int32_t above = 3;
    if (stop.by_change) {
      const int32_t at = story.Paragraphs()[above]->LogPosition() + 1;
      story.InsertText(at, u"typed words ");
      layout.InvalidateParagraph(above);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, above));
    } else {
      layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, above));
    }
    EXPECT_EQ(TablesDeep(layout), 0);
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
}

// A long table whose row on its second page holds a nested table in its second cell, with less
// than a line of that page left for the row: the row goes to the next page whole, and the nested
// table with all its rows. (Whether the nested table's first row fits is decided by the cut of
// the outer table's own piece, not by the piece of the nested table's index.)
TEST(Relayout, ANestedTableInARowMovedToTheNextPageShowsAllItsRows) {
  std::mt19937 random(1);
  std::u16string text;
  const auto add = [&](const std::u16string& paragraph) {
    if (!text.empty()) text += u'\r';
    text += paragraph;
  };
  constexpr int32_t kIntro = 8;
  constexpr int32_t kHostRow = 30;
  for (int32_t i = 0; i < kIntro; ++i) add(Words(random, 2));
  // The first rows' last cells of two rows put the host row at a page's last half line.
  for (int32_t r = 0; r < 40; ++r)
    for (int32_t c = 0; c < 3; ++c)
      add(Words(random, (r == kHostRow && c == 0) || (r < 26 && c == 2) ? 12 : 2));
  add(u"end");
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  ConvertParagraphsToTable(story, kIntro, 40, 3);
  const int32_t host = kIntro + kHostRow * 3 + 1;
  const Table* nested = InsertTable(story, story.Paragraphs()[host]->LogPosition(), 3, 2);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_TRUE(layout.Finished());
  std::vector<int32_t> shown;
  for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
    const Page& page = *layout.Pages().GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c)
        if (TableViewInfoCollection* tables = InnerTables(*area.Columns().GetItem(c)))
          for (const Ref<TableViewInfo>& piece : *tables)
            if (&piece->GetTable() == nested)
              for (int32_t r = piece->TopRowIndex(); r < piece->TopRowIndex() + piece->RowCount();
                   ++r)
                shown.push_back(r);
    }
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2}));
}

// Edits in the cells of tables of many pages (rows that grow and move to the next page, a nested
// table, merged cells) lay out what a fresh layout does, table pieces included; the page of an
// edit near a long table's start completes long before the table is laid out to its end, and
// every page completes in order, and once, or again only as it was.
void WalkAfterRandomEditsInTableCellsTheLayoutEqualsAFreshOne(uint32_t seed, uint32_t steps) {
  std::mt19937 random(seed);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 330));
  PieceTable& story = *model->MainPieceTable();
  // From the end back, so that the paragraph indices before stay: a table of merged cells, then
  // a long table of three cells a row with a table nested in one of its cells.
  Table* merged = ConvertParagraphsToTable(story, 280, 12, 3);
  MergeTableCellsVertically(story, *merged->Rows().GetItem(2)->FirstCell(), 3);
  Table* long_table = ConvertParagraphsToTable(story, 20, 80, 3);
  const int32_t nested_at = story.Paragraphs()[20 + 3 * 40 + 1]->LogPosition();
  Table* nested = InsertTable(story, nested_at, 3, 2);
  const std::array<const Table*, 3> tables{long_table, nested, merged};
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 12);

  // The pages completed, each with its rows as they were when it completed.
  std::vector<std::pair<const Page*, std::vector<std::string>>> completed;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs& e) {
        std::vector<std::string> rows;
        DumpPage(*e.page, rows);
        completed.emplace_back(e.page, std::move(rows));
      });
  const auto page_of_run = [&](int32_t run) {
    int32_t page = 0;
    while (page + 1 < layout.Pages().Count() &&
           layout.Pages().GetItem(page)->GetLastFormatterPosition().run_index < run)
      ++page;
    return page;
  };
  for (int32_t edit = 0; edit < static_cast<int32_t>(steps); ++edit) {
    SCOPED_TRACE(edit);
    // The long table begins among the rows of a page or, where the paragraph before it ends a
    // page, on the next one: then it was begun at the end of the page before, where its first
    // piece was left without cells. Such a piece is taken out only when the table is left, and
    // its page and the table's pages wait till then.
    const int32_t table_start =
        story.Paragraphs()[long_table->StartParagraphIndex()]->FirstRunIndex();
    const int32_t table_page = page_of_run(table_start);
    const bool table_among_rows = table_page == page_of_run(table_start - 1);
    // Cells of the long table, its second row now and then; the nested and the merged table.
    const Table& table = edit % 6 == 0 ? *long_table : *tables[random() % tables.size()];
    const int32_t row = edit % 6 == 0 ? 1 : static_cast<int32_t>(random() % table.Rows().Count());
    const TableRow& table_row = *table.Rows().GetItem(row);
    const TableCell& cell =
        *table_row.GetCell(static_cast<int32_t>(random() % table_row.CellCount()));
    const int32_t paragraph = cell.EndParagraphIndex();
    const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
    const int32_t length = story.Paragraphs()[paragraph]->Length();
    const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
    // Typing, a long text that makes the row move on, deleting, a new paragraph, and a word
    // longer than any other, which widens its column in every row (the columns follow their
    // content).
    switch (edit % 5) {
      case 1:
        story.InsertText(at, Words(random, 150));
        break;
      case 3:
        story.InsertText(at, u"Pneumonoultramicroscopicsilicovolcanoconiosis ");
        break;
      case 2:
        story.DeleteContent(at, std::min(5, start + length - 1 - at));
        break;
      case 4:
        story.InsertParagraph(at);
        break;
      default:
        story.InsertText(at, u"typed words ");
        break;
    }
    layout.InvalidateParagraph(paragraph);
    layout.InvalidateParagraph(paragraph + 1);
    completed.clear();
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, paragraph + 1));
    if (edit % 6 == 0 && table_among_rows) {
      // The long table begins on one of the first pages; that page is complete once the rows of
      // the next page are placed.
      layout.FormatUntilPageComplete(table_page);
      EXPECT_LE(layout.Pages().Count(), table_page + 4);
    }
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    // Each page up to the table of merged cells completes once, in the order of the pages.
    // Pages the layout goes back over (it lays a table out again from the page it begins on
    // once the pages the table held were completed) complete again, after the pages between:
    // the view takes the second event as the first, so it must find the page as the first
    // showed it.
    const int32_t merged_page =
        page_of_run(story.Paragraphs()[merged->StartParagraphIndex()]->FirstRunIndex());
    std::vector<const std::vector<std::string>*> first_rows(static_cast<size_t>(merged_page));
    int32_t last_new = -1;
    int32_t previous = -1;
    for (const auto& [page, rows] : completed) {
      int32_t index = layout.Pages().Count() - 1;
      while (index >= 0 && layout.Pages().GetItem(index) != page) --index;
      if (index < 0 || index >= merged_page) {
        previous = index;
        continue;
      }
      const std::vector<std::string>*& first = first_rows[static_cast<size_t>(index)];
      if (first) {
        ASSERT_NE(previous, index) << "page " << index << " completed twice over";
        ASSERT_EQ(rows, *first) << "page " << index << " completed again with other rows";
      } else {
        ASSERT_LT(last_new, index) << "page " << index << " completed after page " << last_new;
        first = &rows;
        last_new = index;
      }
      previous = index;
    }
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
}

TEST(Relayout, AfterRandomEditsInTableCellsTheLayoutEqualsAFreshOne) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(7072, 1, 18);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkAfterRandomEditsInTableCellsTheLayoutEqualsAFreshOne(seed, range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The grid the table's record holds, or null.
std::shared_ptr<const TableGrid> ModelGrid(const Table& table) {
  const TableLayoutInfo* info = table.CachedTableLayoutInfo();
  return info ? info->table_grid : nullptr;
}

// A seeded walk of edits in table cells (typed and deleted text), of edits of the tables' rows
// (a row inserted or deleted, cells merged down or across, a row's alignment) and of undo and
// redo, each reset over the rows it changed as the editing control resets it: after each step
// the layout equals a fresh one. The long table's grid and border positions are set up once and
// kept through the edits of its text that leave its columns as they were, and set up again after
// an edit of its rows or of text that widens or narrows a column.
TEST(Relayout, EditsOfCellsAndRowsWithUndoAndRedoKeepTheTableSetupOnlyWhileRowsAndColumnsStay) {
  std::mt19937 random(9072);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, RandomStory(random, 140));
  PieceTable& story = *model->MainPieceTable();
  Table* merged = ConvertParagraphsToTable(story, 110, 8, 3);
  MergeTableCellsVertically(story, *merged->Rows().GetItem(3)->GetCell(1), 3);
  Table* long_table = ConvertParagraphsToTable(story, 10, 30, 3);
  Table* nested = InsertTable(story, story.Paragraphs()[10 + 3 * 12 + 1]->LogPosition(), 2, 2);
  const std::array<Table*, 3> tables{long_table, nested, merged};
  model->History().Clear();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  TablesController& controller = layout.Controller().GetRowsController().GetTablesController();

  // What a step changed: the rows `first_row` to `last_row` of the table.
  struct Change {
    Table* table;
    int32_t first_row;
    int32_t last_row;
  };
  std::vector<Change> done;
  std::vector<Change> undone;
  int32_t kept = 0;
  int32_t made_again = 0;
  int32_t widened = 0;
  for (int32_t step = 0; step < 36; ++step) {
    SCOPED_TRACE(step);
    const TableSetup* setup = controller.FindTableSetup(*long_table);
    const std::shared_ptr<TableLayoutGrid> grid_before = setup ? setup->grid : nullptr;
    const std::shared_ptr<const TableGrid> columns_before = ModelGrid(*long_table);
    const int32_t kind = static_cast<int32_t>(random() % 8);
    Change change{long_table, 0, 0};
    bool rows_changed = false;
    if (kind == 5 && !done.empty()) {
      change = done.back();
      done.pop_back();
      model->Undo();
      undone.push_back(change);
      rows_changed = true;
    } else if (kind == 6 && !undone.empty()) {
      change = undone.back();
      undone.pop_back();
      model->Redo();
      done.push_back(change);
      rows_changed = true;
    } else if (kind == 7) {
      // An edit of the long table's rows, away from its last rows.
      const int32_t row_index = static_cast<int32_t>(random() % (long_table->Rows().Count() - 4));
      TableRow& row = *long_table->Rows().GetItem(row_index);
      change = {long_table, row_index, row_index + 1};
      switch (random() % 5) {
        case 0:
          InsertTableRowBelow(story, row, false);
          break;
        case 1:
          MergeTableCellsVertically(story, *row.LastCell(), 2);
          break;
        case 2:
          if (row.CellCount() < 2) continue;
          MergeTableCellsHorizontally(story, *row.FirstCell(), 2);
          change.last_row = row_index;
          break;
        case 3:
          DeleteTableRowWithContent(story, row);
          change.last_row = row_index;
          break;
        default:
          row.Properties().SetTableRowAlignment(random() % 2 == 0
                                                    ? RichEditTableRowAlignment::Center
                                                    : RichEditTableRowAlignment::Right);
          change.last_row = row_index;
          break;
      }
      done.push_back(change);
      undone.clear();
      rows_changed = true;
    } else {
      // Text typed or deleted in a cell.
      Table& table = *tables[random() % tables.size()];
      const int32_t row_index = static_cast<int32_t>(random() % table.Rows().Count());
      const TableRow& row = *table.Rows().GetItem(row_index);
      const TableCell& cell = *row.GetCell(static_cast<int32_t>(random() % row.CellCount()));
      const int32_t paragraph = cell.EndParagraphIndex();
      const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
      const int32_t length = story.Paragraphs()[paragraph]->Length();
      const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
      if (kind == 4 && length > 6)
        story.DeleteContent(at, std::min(5, start + length - 1 - at));
      else
        story.InsertText(at, kind == 3 ? Words(random, 120) : u"typed words ");
      change = {&table, row_index, row_index};
      done.push_back(change);
      undone.clear();
    }
    // The paragraphs of the rows changed, as the model reports them.
    Table& table = *change.table;
    const int32_t last_row = std::min(change.last_row, table.Rows().Count() - 1);
    const int32_t first_row = std::min(change.first_row, last_row);
    const int32_t first = table.Rows().GetItem(first_row)->FirstCell()->StartParagraphIndex();
    const int32_t last = table.Rows().GetItem(last_row)->LastCell()->EndParagraphIndex();
    for (int32_t p = first; p <= last; ++p) layout.InvalidateParagraph(p);
    layout.ResetFromChange(DocumentModelPosition::FromParagraphStart(&story, first),
                           DocumentModelPosition::FromParagraphEnd(&story, last));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
    setup = controller.FindTableSetup(*long_table);
    ASSERT_NE(setup, nullptr);
    if (!grid_before) continue;
    if (rows_changed) {
      if (setup->grid != grid_before) ++made_again;
    } else if (ModelGrid(*long_table) == columns_before) {
      EXPECT_EQ(setup->grid, grid_before);
      ++kept;
    } else {
      // Text that changed the widths of the columns.
      EXPECT_NE(setup->grid, grid_before);
      ++widened;
    }
  }
  EXPECT_GE(kept, 10) << made_again << " " << widened;
  EXPECT_GE(made_again, 3) << kept << " " << widened;
  EXPECT_GE(widened, 3) << kept << " " << made_again;
}

// A letter typed in a cell of a table of many pages, laid out again from the change as the
// editing control resets a key: layout stops a few pages on, inside the table, where a page
// begins with a whole row as before, and the rows after it are kept. In the second row, the
// table is laid out from its start; in a middle row, from the first row of the page of the key.
// A letter added splits the cell's run (the kept pages' run indices move), one typed over it
// replaces a run.
TEST(Relayout, ALetterTypedInALongTableLaysOutAFewPagesAndEqualsAFreshLayout) {
  constexpr int32_t kRows = 300;
  constexpr int32_t kCells = 4;
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  // The first row's text makes the columns wide: a letter more still fits on a cell's row.
  std::u16string text = u"before the table";
  for (int32_t i = 0; i < kRows * kCells; ++i)
    text += i < kCells ? u"\ra wider first row" : u"\rab";
  text += u"\rafter the table";
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  ConvertParagraphsToTable(story, 1, kRows, kCells);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 10);
  for (const bool over : {false, true}) {
    for (const int32_t row : {1, kRows / 2}) {
      SCOPED_TRACE(::testing::Message() << "row " << row << (over ? ", over" : ""));
      const Page* kept = layout.Pages().GetItem(page_count - 3);
      const int32_t paragraph = 1 + row * kCells + 1;
      const int32_t at = story.Paragraphs()[paragraph]->LogPosition() + 2;
      if (over) story.DeleteContent(at, 1);
      story.InsertText(at, over ? u"y" : u"x");
      layout.InvalidateParagraph(paragraph);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, paragraph));
      EXPECT_LE(PagesLaidOut(layout), 4);
      ASSERT_TRUE(layout.Finished());
      ASSERT_EQ(layout.Pages().Count(), page_count);
      // A page of the table's end is the one laid out before the key.
      EXPECT_EQ(layout.Pages().GetItem(page_count - 3), kept);
      ExpectLayoutOfAFreshOne(layout, *model, true);
    }
  }
}

// A long word typed into a cell of an automatic table widens the cell's column, in the rows
// above the change too. Where every row keeps its height (each cell of a column that changes
// width shows its paragraphs on one row each, begun at the left, in both widths), the rows laid
// out move across to the new column edges and layout resumes at a row above the change: it
// stops a few pages on. A word that takes the table to its width limit narrows the other columns
// (their text wraps), and a column with a centred cell would move that cell's text apart from
// its edges: the table is laid out from its first row. A letter that leaves every column as wide
// as before keeps the grid. Each time the layout is the fresh one.
TEST(Relayout, AWordThatWidensAnAutomaticColumnMovesTheRowsLaidOutWhereNoRowChangesItsHeight) {
  constexpr int32_t kRows = 300;
  constexpr int32_t kCells = 4;
  constexpr int32_t kCentredRow = 40;
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text = u"before the table";
  for (int32_t i = 0; i < kRows * kCells; ++i)
    text += i < kCells ? u"\ra wider first row" : u"\rab";
  text += u"\rafter the table";
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  const Table& table = *ConvertParagraphsToTable(story, 1, kRows, kCells);
  story.Paragraphs()[1 + kCentredRow * kCells + 1]->ParagraphProperties().SetAlignment(
      ParagraphAlignment::Center);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 10);
  constexpr std::u16string_view kLong = u"Pneumonoultramicroscopicsilicovolcanoconiosis";
  const std::u16string too_long =
      std::u16string(kLong) + std::u16string(kLong) + std::u16string(kLong) + std::u16string(kLong);
  constexpr std::u16string_view kLonger = u"Pneumonoultramicroscopicsilico";
  constexpr std::u16string_view kLongest = u"Pneumonoultramicroscopicsilicovolcano";
  enum class Outcome { Kept, Moved, FromTheStart };
  struct Case {
    const char* what;
    int32_t row;
    int32_t cell;
    std::u16string_view typed;  // empty: `erased` characters are deleted
    int32_t erased;
    Outcome outcome;
  };
  const Case cases[] = {
      {"a letter", kRows / 2, 2, u"c", 0, Outcome::Kept},
      {"a long word", kRows / 2, 2, u"Pneumonoultramicroscopic", 0, Outcome::Moved},
      {"a letter in the column widened", kRows / 2 + 7, 2, u"d", 0, Outcome::Kept},
      {"a longer word in the same column", kRows / 2 + 9, 2, kLonger, 0, Outcome::Moved},
      {"two letters of it taken out again", kRows / 2 + 9, 2, u"", 2, Outcome::Moved},
      {"a longer word in a row many pages above", kRows / 5, 2, kLongest, 0, Outcome::Moved},
      {"a word in the column of a centred cell", kRows / 2, 1, u"Pneumonoultramicro", 0,
       Outcome::FromTheStart},
      {"a word wider than the table can be", kRows / 2 + 20, 3, too_long, 0, Outcome::FromTheStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<const TableGrid> grid = table.CachedTableLayoutInfo()->table_grid;
    const int32_t paragraph = 1 + c.row * kCells + c.cell;
    const int32_t at = story.Paragraphs()[paragraph]->LogPosition() + 1;
    if (c.typed.empty())
      story.DeleteContent(at, c.erased);
    else
      story.InsertText(at, c.typed);
    layout.InvalidateParagraph(paragraph);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, paragraph));
    const int32_t pages = PagesLaidOut(layout);
    ASSERT_TRUE(layout.Finished());
    EXPECT_EQ(table.CachedTableLayoutInfo()->table_grid != grid, c.outcome != Outcome::Kept);
    if (c.outcome == Outcome::FromTheStart)  // every page the table is on
      EXPECT_GE(pages, layout.Pages().Count() - 1);
    else
      EXPECT_LE(pages, 4);
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
}

// The rows moved across by a widened column are moved when their column is next read: after a
// key the pages nobody read since still owe the move, and the keys after it take it on. Keys in
// a row run with no page read between them (a wider word, a longer one, letters taken out, one in
// a row whose page owes the move), then the layout equals a fresh one. A column that owes a move
// answers a later one from what it showed when first walked: a cell with a tab in the last column
// moves with it while that column only moves, and the table is laid out from its first row once
// a word widens that column.
TEST(Relayout, KeysThatWidenAnAutomaticColumnLeaveTheMoveToThePagesNotReadAndEqualAFreshLayout) {
  constexpr int32_t kRows = 300;
  constexpr int32_t kCells = 4;
  constexpr int32_t kTabRow = 20;
  enum class Outcome { Moved, FromTheStart };
  struct Key {
    const char* what;
    int32_t row;
    int32_t cell;
    std::u16string_view typed;  // empty: `erased` characters are deleted
    int32_t erased;
    Outcome outcome;
  };
  struct Run {
    const char* what;
    std::vector<Key> keys;
  };
  const Run runs[] = {
      {"moves taken on",
       {{"a wide word", kRows / 2, 1, u"Pneumonoultramicroscopic", 0, Outcome::Moved},
        {"a wider one", kRows / 2 + 3, 1, u"Pneumonoultramicroscopicsilico", 0, Outcome::Moved},
        {"letters of it taken out", kRows / 2 + 3, 1, u"", 4, Outcome::Moved},
        {"a wider one on a page that owes the move", kRows - 10, 1,
         u"Pneumonoultramicroscopicsilicovolcano", 0, Outcome::Moved}}},
      {"a column holding a tab widened",
       {{"a word moving the column", kRows / 2, 2, u"Pneumonoultramicroscopic", 0, Outcome::Moved},
        {"a word widening it", kRows / 2 + 2, 3, u"Pneumonoultramicroscopic", 0,
         Outcome::FromTheStart}}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    std::u16string text = u"before the table";
    for (int32_t i = 0; i < kRows * kCells; ++i)
      text += i < kCells ? u"\ra wider first row" : i == kTabRow * kCells + 3 ? u"\ra\tb" : u"\rab";
    text += u"\rafter the table";
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    const Table& table = *ConvertParagraphsToTable(story, 1, kRows, kCells);
    PlainLayout layout(*model);
    layout.FormatToEnd();
    ASSERT_GE(layout.Pages().Count(), 10);
    // The pages before the one a key lays out again owe its move.
    const auto pages_owing = [&] {
      int32_t owing = 0;
      for (int32_t p = 0; p < layout.Pages().Count(); ++p)
        if (layout.Pages().GetItem(p)->Areas().First()->Columns().First()->OwedWork()) ++owing;
      return owing;
    };
    for (const Key& key : run.keys) {
      SCOPED_TRACE(key.what);
      const std::shared_ptr<const TableGrid> grid = table.CachedTableLayoutInfo()->table_grid;
      const int32_t paragraph = 1 + key.row * kCells + key.cell;
      const int32_t at = story.Paragraphs()[paragraph]->LogPosition() + 1;
      if (key.typed.empty())
        story.DeleteContent(at, key.erased);
      else
        story.InsertText(at, key.typed);
      layout.InvalidateParagraph(paragraph);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, paragraph));
      const int32_t pages = PagesLaidOut(layout);
      ASSERT_TRUE(layout.Finished());
      EXPECT_NE(table.CachedTableLayoutInfo()->table_grid, grid);
      if (key.outcome == Outcome::FromTheStart) {
        EXPECT_GE(pages, layout.Pages().Count() - 1);
        EXPECT_EQ(pages_owing(), 0);
      } else {
        EXPECT_LE(pages, 4);
        EXPECT_GE(pages_owing(), 3);
      }
    }
    ExpectLayoutOfAFreshOne(layout, *model, true);
    EXPECT_EQ(pages_owing(), 0);
  }
}

// An Enter in a middle row of a long table, and the Backspace that takes it back, reset as the
// editing control resets them (the change ends in the next paragraph of the cell), lay the table
// out again from a row of the page before the change, not from the table's start: the page of the
// change is complete after a few pages begun, and the layout equals a fresh one.
TEST(Relayout, AnEnterInAMiddleRowOfALongTableLaysOutFromTheRowsOfItsPageAndEqualsAFreshLayout) {
  constexpr int32_t kRows = 300;
  constexpr int32_t kCells = 4;
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text = u"before the table";
  for (int32_t i = 0; i < kRows * kCells; ++i) text += u"\rcell text";
  text += u"\rafter the table";
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  ConvertParagraphsToTable(story, 1, kRows, kCells);
  PlainLayout layout(*model);
  layout.FormatToEnd();
  int32_t pages_begun = 0;
  layout.Controller().PageFormattingStarted().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
        ++pages_begun;
      });
  const int32_t paragraph = 1 + kRows / 2 * kCells + 1;
  const int32_t at = story.Paragraphs()[paragraph]->LogPosition() + 4;
  int32_t page = 0;
  while (page + 1 < layout.Pages().Count() &&
         layout.Pages().GetItem(page + 1)->GetFirstPosition(story).LogPosition() <= at)
    ++page;
  ASSERT_GE(page, 4);
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Backspace");
    if (enter) {
      story.InsertParagraph(at);
    } else {
      story.DeleteContent(at, 1);
    }
    layout.InvalidateParagraph(paragraph);
    layout.InvalidateParagraph(paragraph + 1);
    pages_begun = 0;
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, paragraph + 1));
    layout.FormatUntilPageComplete(page);
    EXPECT_LE(pages_begun, 5);
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
}

// Keys typed in the paragraph before a table of merged cells that begins on the same page and
// goes on to the next over a row split between the two pages, then ends there with text after it
// (as the tables of the control's measuring document do): each laid out again from the change as
// the editing control resets a key equals a fresh layout, table pieces included. A letter added,
// taken out or typed over leaves the table's part on the next page as it was: the kept pages come
// back where the table ends, after two pages were begun (the next page and the last, laid out
// again), where the pages used to come back only at the next page that begins outside a table.
// Words typed, or an Enter, move the table's rows: its part on the next page is laid out anew.
TEST(Relayout, KeysBeforeATableGoingOnOverAPageEndTakeThePagesBackWhereTheTableEnds) {
  std::mt19937 random(7707);
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  // Blocks of 18 paragraphs: 9 of text, then the 9 cells of a table of 3 by 3 whose middle
  // column is merged down its first two rows.
  constexpr int32_t kBlocks = 10;
  std::u16string text;
  for (int32_t i = 0; i < kBlocks * 18 + 4; ++i) {
    if (i > 0) text += u'\r';
    text += Words(random, i % 18 < 9 ? 15 + static_cast<int32_t>(random() % 40)
                                     : 40 + static_cast<int32_t>(random() % 25));
  }
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  std::vector<Table*> tables;
  for (int32_t block = kBlocks - 1; block >= 0; --block) {
    Table* table = ConvertParagraphsToTable(story, block * 18 + 9, 3, 3);
    ASSERT_NE(table, nullptr);
    MergeTableCellsVertically(story, *table->Rows().GetItem(0)->GetCell(1), 2);
    tables.push_back(table);
  }
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 8);

  // The tables that begin on a page and end on the next one, where their first piece there
  // begins inside the last row of the piece before it.
  const auto split_over_a_page_end = [&](const Table& table) {
    PageCollection& pages = layout.Pages();
    for (int32_t p = 0; p + 1 < pages.Count(); ++p) {
      const TableViewInfo* piece = nullptr;
      const TableViewInfo* next = nullptr;
      for (const int32_t index : {p, p + 1}) {
        const Page& page = *pages.GetItem(index);
        TableViewInfoCollection* pieces =
            page.Areas().Count() == 1 ? InnerTables(*page.Areas().First()->Columns().First())
                                      : nullptr;
        for (int32_t i = 0; pieces && i < pieces->Count(); ++i) {
          if (&pieces->GetItem(i)->GetTable() != &table) continue;
          (index == p ? piece : next) = pieces->GetItem(i);
        }
      }
      if (piece && next && !piece->PrevTableViewInfo() && piece->NextTableViewInfo() == next &&
          !next->NextTableViewInfo() &&
          next->TopRowIndex() == piece->TopRowIndex() + piece->RowCount() - 1)
        return true;
    }
    return false;
  };
  struct Key {
    const char* name;
    bool keeps_the_rows;
  };
  const std::array<Key, 5> keys{{{"a letter", true},
                                 {"a letter taken out", true},
                                 {"a letter typed over", true},
                                 {"words", false},
                                 {"an Enter", false}}};
  int32_t split = 0;
  int32_t letters = 0;
  int32_t taken_back_at_the_table_end = 0;
  for (Table* table : tables) {
    if (!split_over_a_page_end(*table)) continue;
    ++split;
    for (const Key& key : keys) {
      SCOPED_TRACE(::testing::Message()
                   << "table at " << table->StartParagraphIndex() << ", " << key.name);
      const int32_t paragraph = table->StartParagraphIndex() - 1;
      const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
      const int32_t at = start + story.Paragraphs()[paragraph]->Length() / 2;
      const std::string_view name = key.name;
      if (name == "a letter") {
        story.InsertText(at, u"x");
      } else if (name == "a letter taken out") {
        story.DeleteContent(at, 1);
      } else if (name == "a letter typed over") {
        story.DeleteContent(at, 1);
        story.InsertText(at, u"y");
      } else if (name == "words") {
        story.InsertText(at, Words(random, 30) + u" ");
      } else {
        story.InsertParagraph(at);
      }
      const int32_t last = name == "an Enter" ? paragraph + 1 : paragraph;
      for (int32_t p = paragraph; p <= last; ++p) layout.InvalidateParagraph(p);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, last));
      const int32_t begun = PagesLaidOut(layout);
      ASSERT_TRUE(layout.Finished());
      if (key.keeps_the_rows) {
        ++letters;
        if (begun <= 2) ++taken_back_at_the_table_end;
      }
      ExpectLayoutOfAFreshOne(layout, *model, true);
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GE(split, 3);
  // A letter may move a word to the paragraph's next row, and with it the table.
  EXPECT_GE(taken_back_at_the_table_end, letters * 2 / 3) << letters;
}

// A seeded walk of edits in the middle rows of long tables, each followed by its undo and its
// redo, every step laid out from the change as the editing control resets it and compared with
// a fresh layout, table pieces included. The first table starts in the middle of a page, has rows
// that cross pages and a table nested in a middle row; the second has cells merged down, and
// now and then two rows of the first are merged down too (and the merge undone). A key in a
// middle row of the first table lays out from the first row of its page (or of a page shortly
// before), not from the table's start: the walk counts the keys whose page completed after at
// most two pages were begun, and those after which the worker laid out a few pages in all (it
// stops inside the table, where a page begins with a whole row as before). With `headers`, the
// long table's first two rows are header rows and one middle row runs over several pages.
void WalkEditsInTheMiddleRowsOfLongTables(uint32_t seed, int32_t steps, bool headers = false) {
  SCOPED_TRACE(::testing::Message() << seed << (headers ? ", headers" : ""));
  std::mt19937 random(seed);
  constexpr int32_t kIntro = 6;
  constexpr int32_t kRows = 130;
  constexpr int32_t kMergedRows = 24;
  std::u16string text;
  const auto add = [&](const std::u16string& paragraph) {
    if (!text.empty()) text += u'\r';
    text += paragraph;
  };
  for (int32_t i = 0; i < kIntro; ++i) add(Words(random, 8));
  // Most cells hold a few words; now and then a row is long enough to cross a page.
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < 3; ++c)
      add(Words(random, headers && r == 90 && c == 2 ? 1200
                        : r % 37 == 20 && c == 1     ? 260
                                                     : 1 + static_cast<int32_t>(random() % 4)));
  for (int32_t i = 0; i < 3; ++i) add(Words(random, 8));
  for (int32_t i = 0; i < kMergedRows * 2; ++i) add(Words(random, 1 + random() % 6));
  add(Words(random, 8));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  Table* merged = ConvertParagraphsToTable(story, kIntro + kRows * 3 + 3, kMergedRows, 2);
  MergeTableCellsVertically(story, *merged->Rows().GetItem(9)->LastCell(), 3);
  Table* long_table = ConvertParagraphsToTable(story, kIntro, kRows, 3);
  Table* nested = InsertTable(story, story.Paragraphs()[kIntro + 3 * 70 + 1]->LogPosition(), 3, 2);
  for (int32_t r = 0; headers && r < 2; ++r)
    long_table->Rows().GetItem(r)->Properties().SetHeader(true);
  const std::array<Table*, 3> tables{long_table, nested, merged};
  model->History().Clear();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 6);
  int32_t pages_begun = 0;
  layout.Controller().PageFormattingStarted().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
        ++pages_begun;
      });
  const auto page_of = [&](int32_t paragraph) {
    const int32_t run = story.Paragraphs()[paragraph]->FirstRunIndex();
    int32_t page = 0;
    while (page + 1 < layout.Pages().Count() &&
           layout.Pages().GetItem(page)->GetLastFormatterPosition().run_index < run)
      ++page;
    return page;
  };
  // Lays out from a change over the rows `first_row` to `last_row` of the table, the page of
  // the change first; answers the pages begun until that page was complete.
  const auto relayout = [&](const Table& table, int32_t first_row, int32_t last_row) {
    last_row = std::min(last_row, table.Rows().Count() - 1);
    first_row = std::min(first_row, last_row);
    const int32_t first = table.Rows().GetItem(first_row)->FirstCell()->StartParagraphIndex();
    const int32_t last = table.Rows().GetItem(last_row)->LastCell()->EndParagraphIndex();
    const int32_t page = page_of(first);
    for (int32_t p = first; p <= last; ++p) layout.InvalidateParagraph(p);
    pages_begun = 0;
    layout.ResetFromChange(DocumentModelPosition::FromParagraphStart(&story, first),
                           DocumentModelPosition::FromParagraphEnd(&story, last));
    layout.FormatUntilPageComplete(page);
    const int32_t begun = pages_begun;
    layout.FormatToEnd();
    return begun;
  };
  int32_t resumed = 0;
  int32_t settled = 0;
  for (int32_t step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    const int32_t kind = static_cast<int32_t>(random() % 10);
    Table& table = kind == 9 ? *long_table : *tables[random() % 5 == 0 ? 1 + random() % 2 : 0];
    // Middle rows: away from the first two and the last.
    const int32_t rows = table.Rows().Count();
    const int32_t row_index = rows > 4 ? 2 + static_cast<int32_t>(random() % (rows - 3)) : rows - 1;
    int32_t last_row = row_index;
    TableRow& row = *table.Rows().GetItem(row_index);
    int32_t begun = 0;
    if (kind == 9) {
      if (row_index + 1 >= rows) continue;
      MergeTableCellsVertically(story, *row.FirstCell(), 2);
      last_row = row_index + 1;
      begun = relayout(table, row_index, last_row);
    } else {
      const TableCell& cell = *row.GetCell(static_cast<int32_t>(random() % row.CellCount()));
      const int32_t paragraph = cell.EndParagraphIndex();
      const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
      const int32_t length = story.Paragraphs()[paragraph]->Length();
      const int32_t at = start + static_cast<int32_t>(random() % std::max(1, length - 1));
      const int32_t page = page_of(paragraph);
      switch (kind) {
        case 6:
          story.InsertText(at, Words(random, 90));
          break;
        case 7:
          if (length <= 3) continue;
          story.DeleteContent(at, std::min(5, start + length - 1 - at));
          break;
        case 8:
          story.InsertParagraph(at);
          break;
        default:
          story.InsertText(at, u"x");
          break;
      }
      // As the control resets a key: the edited paragraph from the change on.
      layout.InvalidateParagraph(paragraph);
      layout.InvalidateParagraph(paragraph + 1);
      pages_begun = 0;
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, paragraph + 1));
      layout.FormatUntilPageComplete(page);
      begun = pages_begun;
      if (&table == long_table && kind < 6 && page >= 3 && begun <= 2) ++resumed;
      layout.FormatToEnd();
      if (&table == long_table && kind < 6 && pages_begun <= 6) ++settled;
    }
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
    if (::testing::Test::HasFailure()) return;
    model->Undo();
    relayout(table, row_index, last_row + 1);
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
    if (::testing::Test::HasFailure()) return;
    model->Redo();
    relayout(table, row_index, last_row + 1);
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
    if (::testing::Test::HasFailure()) return;
    if (kind != 9) continue;
    // The merge goes again: the rows stay on their pages again.
    model->Undo();
    relayout(table, row_index, last_row + 1);
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *model, true);
  }
  EXPECT_GE(resumed, steps / 8);
  EXPECT_GE(settled, steps / 8);
}

// The seeds and steps the environment names (QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS,
// QW_RANDOM_STEPS), or none when it names no first seed and the walk runs its own.
testing::WalkRange WalkOfTheEnvironment() { return testing::WalkFromEnvironment(0, 1, 30); }

TEST(Relayout, EditsInTheMiddleRowsOfLongTablesWithUndoAndRedoLayOutAsAFreshLayout) {
  if (const testing::WalkRange range = WalkOfTheEnvironment(); range.first != 0) {
    // Even seeds with header rows and a middle row over several pages.
    for (const uint32_t seed : range.Seeds()) {
      WalkEditsInTheMiddleRowsOfLongTables(seed, static_cast<int32_t>(range.steps), seed % 2 == 0);
    }
    return;
  }
  // With the columns following their content, 3072's rows of many words cross more pages than
  // its keys can resume after: 3073 walks the same kinds of edits.
  for (const uint32_t seed : {2072u, 3073u}) WalkEditsInTheMiddleRowsOfLongTables(seed, 12);
  WalkEditsInTheMiddleRowsOfLongTables(4072u, 12, true);
  // Rows taken out moved the kept pages' run indices back past a page that ended at no run (an
  // overflow of the index the page's end is kept by).
  WalkEditsInTheMiddleRowsOfLongTables(90u, 12, true);
}

// The formatting of a long table changed after it was laid out (the table's style, a cell's border
// or margins, the table look that applies the style's first row, the style's own rule below its
// first row), undone and done again: each time layout is told the range the model reports, as the
// editing control tells it, and equals a fresh layout. What the table's cells and row separators
// resolve to is kept between layouts; a change must reach it where it may change it, in the rows
// changed and around them.
TEST(Relayout, FormattingChangesOfALaidOutLongTableLayOutAsAFreshLayout) {
  struct Tables {
    std::unique_ptr<DocumentModel> model;
    Table* table;
    // With inside rules, a top margin and a rule below the first row; the table takes it in
    // most cases.
    TableStyle* style;
    TableCell& Cell(int32_t row, int32_t column) const {
      return *table->Rows().GetItem(row)->GetCell(column);
    }
  };
  struct Change {
    const char* what;
    bool styled;     // the table has the style before the change
    bool first_row;  // and its look takes the style's first row
    std::function<void(Tables&)> make;
  };
  const Change changes[] = {
      {"the table's style", false, false,
       [](Tables& t) { t.table->SetStyleIndex(TableStylesOf(*t.model).IndexOf(t.style)); }},
      {"a cell's bottom border", true, true,
       [](Tables& t) {
         BorderBase& border = t.Cell(40, 1).Properties().Borders().BottomBorder();
         DocumentModelUpdateScope update(*t.model);
         HistoryTransaction transaction(&t.model->History());
         border.SetStyle(BorderLineStyle::Single);
         border.SetWidth(90);
       }},
      {"a cell's top border", true, true,
       [](Tables& t) {
         BorderBase& border = t.Cell(2, 2).Properties().Borders().TopBorder();
         DocumentModelUpdateScope update(*t.model);
         HistoryTransaction transaction(&t.model->History());
         border.SetStyle(BorderLineStyle::Double);
         border.SetWidth(60);
       }},
      {"a cell's top and left margins", true, true,
       [](Tables& t) {
         CellMargins& margins = t.Cell(60, 0).Properties().CellMargins();
         DocumentModelUpdateScope update(*t.model);
         HistoryTransaction transaction(&t.model->History());
         margins.Top().SetType(WidthUnitType::ModelUnits);
         margins.Top().SetValue(300);
         margins.Left().SetType(WidthUnitType::ModelUnits);
         margins.Left().SetValue(400);
       }},
      {"the table look", true, false,
       [](Tables& t) {
         t.table->TableProperties().SetTableLook(
             RichEditTableLookTypes{RichEditTableLookType::ApplyFirstRow});
       }},
      {"the style's rule below the first row", true, true,
       [](Tables& t) {
         BorderBase& border = t.style->ConditionalStyleProperties()
                                  .GetStyleSafe(ConditionalTableStyleType::FirstRow)
                                  .TableCellProperties()
                                  .Borders()
                                  .BottomBorder();
         DocumentModelUpdateScope update(*t.model);
         HistoryTransaction transaction(&t.model->History());
         border.SetStyle(BorderLineStyle::Double);
         border.SetWidth(200);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    constexpr int32_t kRows = 90;
    constexpr int32_t kCells = 3;
    std::mt19937 random(5072);
    std::u16string text = u"intro";
    for (int32_t i = 0; i < kRows * kCells; ++i) text += u"\r" + Words(random, 1 + random() % 3);
    text += u"\rafter";
    Tables t{MakeLayoutModel(), nullptr, nullptr};
    DocumentModel& model = *t.model;
    SetStoryText(model, text);
    PieceTable& story = *model.MainPieceTable();
    t.table = ConvertParagraphsToTable(story, 1, kRows, kCells);
    auto owned = std::make_unique<TableStyle>(&model, nullptr, u"Ruled");
    t.style = owned.get();
    TableStylesOf(model).AddNewStyle(std::move(owned));
    TableBorders& rules = t.style->TableProperties().Borders();
    rules.InsideHorizontalBorder().SetStyle(BorderLineStyle::Single);
    rules.InsideHorizontalBorder().SetWidth(20);
    t.style->TableProperties().CellMargins().Top().SetType(WidthUnitType::ModelUnits);
    t.style->TableProperties().CellMargins().Top().SetValue(30);
    TableCellProperties& first_row = t.style->ConditionalStyleProperties()
                                         .GetStyleSafe(ConditionalTableStyleType::FirstRow)
                                         .TableCellProperties();
    first_row.Borders().BottomBorder().SetStyle(BorderLineStyle::Single);
    first_row.Borders().BottomBorder().SetWidth(120);
    if (change.styled) t.table->SetStyleIndex(TableStylesOf(model).IndexOf(t.style));
    if (change.first_row)
      t.table->TableProperties().SetTableLook(
          RichEditTableLookTypes{RichEditTableLookType::ApplyFirstRow});
    model.History().Clear();
    PlainLayout layout(model);
    layout.FormatToEnd();
    ASSERT_GE(layout.Pages().Count(), 3);
    // What the update that ends reports: the control lays out again from there.
    DocumentModelPosition change_start;
    DocumentModelPosition change_end;
    bool reset_all = false;
    model.Events().EndDocumentUpdate().Add(
        [&](DocumentModel*, const DocumentUpdateCompleteEventArgs& e) {
          auto* deferred = static_cast<DocumentModelDeferredChanges*>(e.DeferredChanges());
          change_start = deferred->ChangeStart();
          change_end = deferred->ChangeEnd();
          reset_all =
              deferred->ChangeActions().Contains(DocumentModelChangeAction::ResetAllPrimaryLayout);
        });
    const auto lay_out_as_told = [&] {
      if (reset_all) {
        layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 0));
      } else {
        for (int32_t p = change_start.ParagraphIndex(); p <= change_end.ParagraphIndex(); ++p)
          layout.InvalidateParagraph(p);
        layout.ResetFromChange(change_start, change_end);
      }
      layout.FormatToEnd();
      ASSERT_TRUE(layout.Finished());
      ExpectLayoutOfAFreshOne(layout, model, true);
    };
    change.make(t);
    lay_out_as_told();
    if (::testing::Test::HasFailure()) return;
    model.Undo();
    lay_out_as_told();
    if (::testing::Test::HasFailure()) return;
    model.Redo();
    lay_out_as_told();
    if (::testing::Test::HasFailure()) return;
  }
}

// ---- Page ends inside a long paragraph after a key in it

// An intro, a paragraph of many pages of words (now and then a dash or a tab), a few paragraphs
// after it, in two models alike.
std::array<std::unique_ptr<DocumentModel>, 2> ModelsWithALongParagraph(uint32_t seed,
                                                                       int32_t words) {
  std::mt19937 random(seed);
  static const char16_t* const kGaps[] = {u"-", u"\t", u" - "};
  std::u16string text = Words(random, 30) + u"\r";
  for (int32_t w = 0; w < words; ++w) {
    // The gap is drawn before the word: the walks' seeds were chosen on the documents this order
    // makes (the operands of + have no set order, and compilers take them in different ones).
    const char16_t* const gap = random() % 9 == 0 ? kGaps[random() % 3] : u" ";
    text += Words(random, 1) + gap;
  }
  for (int32_t p = 0; p < 12; ++p) text += u"\r" + Words(random, 40);
  std::array<std::unique_ptr<DocumentModel>, 2> models{MakeLayoutModel(), MakeLayoutModel()};
  for (const std::unique_ptr<DocumentModel>& model : models) {
    SetStoryText(*model, text);
    model->History().Clear();
  }
  return models;
}

// Keys at a caret in the middle of a paragraph of many pages, laid out again from the row before
// the change as the editing control resets a key: layout stops a page or two on, where a page
// begins at the row it began at before (moved by the edit), and keeps the paragraph's later pages
// and those after it. The first key at a caret splits the run it falls in; the keys after it go
// into the typed run, or take a letter out before or after the caret, and leave the rows after
// their own as they were.
TEST(Relayout, KeysAtACaretInTheMiddleOfALongParagraphLayOutAFewPagesAndEqualAFreshLayout) {
  std::array<std::unique_ptr<DocumentModel>, 2> models = ModelsWithALongParagraph(1072, 9000);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 12);
  enum class Key { First, Letter, Space, Backspace, Delete };
  for (const int32_t percent : {50, 30, 70}) {
    const Paragraph& paragraph = *story.Paragraphs()[1];
    int32_t caret = paragraph.LogPosition() + paragraph.Length() * percent / 100;
    for (const Key key : {Key::First, Key::Letter, Key::Space, Key::Letter, Key::Backspace,
                          Key::Delete, Key::Letter}) {
      SCOPED_TRACE(::testing::Message() << percent << "%, key " << static_cast<int>(key));
      const Page* kept = layout.Pages().GetItem(page_count - 2);
      int32_t at = caret;
      for (const std::unique_ptr<DocumentModel>& model : models) {
        PieceTable& edited = *model->MainPieceTable();
        if (key == Key::Backspace)
          edited.DeleteContent(caret - 1, 1);
        else if (key == Key::Delete)
          edited.DeleteContent(caret, 1);
        else
          edited.InsertText(caret, key == Key::Space ? u" " : u"x");
      }
      if (key == Key::Backspace) at = --caret;
      if (key != Key::Backspace && key != Key::Delete) ++caret;
      layout.InvalidateParagraph(1);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             DocumentModelPosition::FromParagraphEnd(&story, 1));
      const int32_t laid_out = PagesLaidOut(layout);
      ASSERT_TRUE(layout.Finished());
      ASSERT_EQ(layout.Pages().Count(), page_count);
      ExpectLayoutOfAFreshOne(layout, *models[1]);
      if (key == Key::First) continue;
      EXPECT_LE(laid_out, 4);
      // A page the paragraph's end is on is the one laid out before the key.
      EXPECT_EQ(layout.Pages().GetItem(page_count - 2), kept);
    }
  }
}

// An Enter in a paragraph of many pages, and the Backspace that joins the two parts again, laid
// out as the editing control resets them: from the first row of the page that holds the row
// before the change (the page before where the change is in a page's first row), not from the
// paragraph's start. The pages before stay, their rows name the part they show, and the layout
// equals a fresh one. Places: the paragraph's middle, near its start and end, a page's first
// row's start and a character into it, and the first part's end one word on.
TEST(Relayout, AnEnterAndTheBackspaceJoiningItInALongParagraphRestartAtTheRowBefore) {
  std::array<std::unique_ptr<DocumentModel>, 2> models = ModelsWithALongParagraph(3072, 9000);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 12);
  // The last page that begins at or before the position.
  const auto page_of = [&](int32_t log_position) {
    int32_t page = 0;
    while (page + 1 < layout.Pages().Count() &&
           layout.Pages().GetItem(page + 1)->GetFirstPosition(story).LogPosition() <= log_position)
      ++page;
    return page;
  };
  const auto page_start = [&](int32_t page) {
    return layout.Pages().GetItem(page)->GetFirstPosition(story).LogPosition();
  };
  struct Place {
    const char* name;
    std::function<int32_t()> at;
  };
  // The long paragraph as it is now (an Enter gives its first part a paragraph of its own).
  const auto percent = [&](int32_t value) {
    const Paragraph& long_one = *story.Paragraphs()[1];
    return long_one.LogPosition() + long_one.Length() * value / 100;
  };
  const std::vector<Place> places{
      {"middle", [&] { return percent(50); }},
      {"near the start", [&] { return percent(12); }},
      {"near the end", [&] { return percent(93); }},
      {"a page's first row's start", [&] { return page_start(page_of(percent(30))); }},
      {"a character into a page", [&] { return page_start(page_of(percent(75))) + 1; }},
      {"a word after the last", [&] { return percent(50) + 6; }},
  };
  int32_t row_restarts = 0;
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const int32_t at = place.at();
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(enter ? "Enter" : "Backspace");
      const int32_t key_page = page_of(at);
      std::vector<const Page*> before;
      for (int32_t p = 0; p + 1 < key_page; ++p) before.push_back(layout.Pages().GetItem(p));
      for (const std::unique_ptr<DocumentModel>& model : models) {
        if (enter)
          model->MainPieceTable()->InsertParagraph(at);
        else
          model->MainPieceTable()->DeleteContent(at, 1);
      }
      ASSERT_EQ(story.Paragraphs().Count(), enter ? 15 : 14);
      // As the change handler tells it: from the mark put in or taken out to the first run of
      // the second part, or the end of the paragraph joined.
      for (int32_t i = 1; i <= 2; ++i) layout.InvalidateParagraph(i);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                             enter ? DocumentModelPosition::FromLogPosition(&story, at + 1)
                                   : DocumentModelPosition::FromParagraphEnd(&story, 1));
      const bool row_restart = !layout.Pages().IsEmpty() && !layout.Pages().Last()->IsEmpty() &&
                               layout.Pages().Last()->GetLastPosition(story).LogPosition() >
                                   story.Paragraphs()[1]->LogPosition();
      if (row_restart) ++row_restarts;
      EXPECT_TRUE(row_restart || key_page < 2);
      for (size_t p = 0; p < before.size(); ++p)
        ASSERT_EQ(layout.Pages().GetItem(static_cast<int32_t>(p)), before[p]) << p;
      layout.FormatToEnd();
      ASSERT_TRUE(layout.Finished());
      ExpectLayoutOfAFreshOne(layout, *models[1]);
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GE(row_restarts, 10);
}

// The boxes a paragraph's cache holds, held, so that no box made later takes the place of one
// let go of.
using Boxes = std::vector<Ref<Box>>;
Boxes CachedBoxes(PieceTable& story, int32_t paragraph) {
  const SimpleParagraphBoxCollection& cache = *BoxCollectionOf(*story.Paragraphs()[paragraph]);
  Boxes boxes;
  for (int32_t i = 0; i < cache.Count(); ++i) boxes.emplace_back(cache.GetItem(i));
  return boxes;
}

// An Enter in a paragraph of many pages cuts its boxes in two: each part keeps those of its text,
// the first part too (a paragraph of its own now), and the Backspace or the undo that joins them
// again keeps the boxes of both. Only the boxes about the change are made again, and the layout
// equals a fresh one.
TEST(Relayout, AnEnterInALongParagraphAndTheJoinAfterItKeepTheBoxesOfBothParts) {
  std::array<std::unique_ptr<DocumentModel>, 2> models = ModelsWithALongParagraph(4072, 9000);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  const auto boxes_of = [&story](int32_t paragraph) { return CachedBoxes(story, paragraph); };
  // How many of the boxes were not among those before.
  const auto made_again = [](const Boxes& boxes, const Boxes& before) {
    std::unordered_set<const Box*> old;
    for (const Ref<Box>& box : before) old.insert(box.Get());
    return std::count_if(boxes.begin(), boxes.end(),
                         [&old](const Ref<Box>& box) { return !old.contains(box.Get()); });
  };
  struct Case {
    const char* name;
    int32_t percent;
    int32_t into_word;  // characters after the start of a word
    bool undo;          // joined by undoing the Enter, else by a Backspace
  };
  const Case cases[] = {{"middle, between words", 50, 0, false},
                        {"middle, in a word", 50, 2, true},
                        {"near the start", 15, 1, false},
                        {"near the end", 90, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Boxes before = boxes_of(1);
    const int32_t start = story.Paragraphs()[1]->LogPosition();
    const int32_t length = story.Paragraphs()[1]->Length();
    const std::u16string text = story.GetPlainText(start, length);
    const size_t word = text.find(u' ', static_cast<size_t>(length * c.percent / 100));
    const int32_t at = start + static_cast<int32_t>(word) + 1 + c.into_word;
    for (const std::unique_ptr<DocumentModel>& model : models)
      model->MainPieceTable()->InsertParagraph(at);
    for (int32_t i = 1; i <= 2; ++i) layout.InvalidateParagraph(i);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromLogPosition(&story, at + 1));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    const Boxes head = boxes_of(1);
    const Boxes tail = boxes_of(2);
    // One box more for the mark, and one where the Enter cut a word in two.
    EXPECT_EQ(head.size() + tail.size(), before.size() + (c.into_word > 0 ? 2 : 1));
    EXPECT_LE(made_again(head, before), 3);
    EXPECT_LE(made_again(tail, before), 3);
    // The character pass of each part found that no right-to-left character came in: the pages'
    // final passes need not read the parts whole to find that out.
    for (int32_t i = 1; i <= 2; ++i)
      EXPECT_EQ(BoxCollectionOf(*story.Paragraphs()[i])->KnownRightToLeftText(),
                std::optional<bool>(false))
          << i;

    for (const std::unique_ptr<DocumentModel>& model : models) {
      if (c.undo) {
        DocumentModelUpdateScope update(*model);
        model->Undo();
      } else {
        model->MainPieceTable()->DeleteContent(at, 1);
      }
    }
    ASSERT_EQ(story.Paragraphs()[1]->Length(), length);
    for (int32_t i = 1; i <= 2; ++i) layout.InvalidateParagraph(i);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, 1));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    // (A word the Enter cut stays in two runs after a Backspace, in two boxes.)
    EXPECT_LE(made_again(boxes_of(1), before), 6);
    if (::testing::Test::HasFailure()) return;
  }
}

// Enter and Backspace pairs at one caret in a paragraph of many pages, with a letter typed and
// taken back at the start of the second part, and the last join undone and redone: after the
// first pair each part and the joined paragraph keep their boxes in the storage of the whole, and
// every step lays out as a fresh layout does. Only the boxes about the cut are made again, pair
// after pair. The longer paragraph's parts take blocks the heap maps on their own, which a join
// keeps for the next cut.
TEST(Relayout, EnterAndBackspacePairsAtOneCaretInALongParagraphKeepTheBoxesAndEqualAFreshLayout) {
  const struct {
    int32_t words;
    std::vector<int32_t> percents;
  } sizes[] = {{9000, {50, 90}}, {45000, {50}}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.words << " words");
    std::array<std::unique_ptr<DocumentModel>, 2> models =
        ModelsWithALongParagraph(5072, size.words);
    PieceTable& story = *models[0]->MainPieceTable();
    PlainLayout layout(*models[0]);
    layout.FormatToEnd();
    const auto boxes_of = [&story](int32_t paragraph) { return CachedBoxes(story, paragraph); };
    // The middle, where the parts are about as long, and near the end, where the first part is
    // the longer and keeps the storage of the whole at the Enter.
    for (const int32_t percent : size.percents) {
      SCOPED_TRACE(::testing::Message() << percent << "%");
      const Boxes before = boxes_of(1);
      const int32_t length = story.Paragraphs()[1]->Length();
      const int32_t start = story.Paragraphs()[1]->LogPosition();
      const std::u16string text = story.GetPlainText(start, length);
      const int32_t at =
          start +
          static_cast<int32_t>(text.find(u' ', static_cast<size_t>(length * percent / 100))) + 1;
      enum class Step { Enter, Letter, Backspace, Join, Undo, Redo };
      const auto apply = [&](Step step) {
        for (const std::unique_ptr<DocumentModel>& model : models) {
          PieceTable& edited = *model->MainPieceTable();
          switch (step) {
            case Step::Enter:
              edited.InsertParagraph(at);
              break;
            case Step::Letter:
              edited.InsertText(at + 1, u"x");
              break;
            case Step::Backspace:
              edited.DeleteContent(at + 1, 1);
              break;
            case Step::Join:
              edited.DeleteContent(at, 1);
              break;
            case Step::Undo:
            case Step::Redo: {
              DocumentModelUpdateScope update(*model);
              step == Step::Undo ? model->Undo() : model->Redo();
              break;
            }
          }
        }
        const bool split = story.Paragraphs().Count() == 15;
        // As the change handler tells it: a letter in the second part to its end, a split from the
        // mark to the second part's first run, a join to the joined paragraph's end.
        if (step == Step::Letter || step == Step::Backspace) {
          layout.InvalidateParagraph(2);
          layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at + 1),
                                 DocumentModelPosition::FromParagraphEnd(&story, 2));
        } else {
          for (int32_t i = 1; i <= 2; ++i) layout.InvalidateParagraph(i);
          layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                                 split ? DocumentModelPosition::FromLogPosition(&story, at + 1)
                                       : DocumentModelPosition::FromParagraphEnd(&story, 1));
        }
        layout.FormatToEnd();
        ASSERT_TRUE(layout.Finished());
        ExpectLayoutOfAFreshOne(layout, *models[1]);
      };
      const auto made_again = [](const Boxes& boxes, const Boxes& old) {
        std::unordered_set<const Box*> kept;
        for (const Ref<Box>& box : old) kept.insert(box.Get());
        return std::count_if(boxes.begin(), boxes.end(),
                             [&kept](const Ref<Box>& box) { return !kept.contains(box.Get()); });
      };
      for (int32_t pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE(::testing::Message() << "pair " << pair);
        for (const Step step : {Step::Enter, Step::Letter, Step::Backspace, Step::Join}) {
          SCOPED_TRACE(static_cast<int>(step));
          apply(step);
          if (::testing::Test::HasFailure()) return;
        }
        ASSERT_EQ(story.Paragraphs()[1]->Length(), length);
        EXPECT_LE(made_again(boxes_of(1), before), 6);
      }
      for (const Step step : {Step::Undo, Step::Redo, Step::Undo, Step::Join}) {
        SCOPED_TRACE(static_cast<int>(step));
        apply(step);
        if (::testing::Test::HasFailure()) return;
      }
      ASSERT_EQ(story.Paragraphs()[1]->Length(), length);
      EXPECT_LE(made_again(boxes_of(1), before), 8);
    }
  }
}

// Keys at a caret in the middle of a paragraph of many pages add runs before the boxes after the
// caret, which move together; runs added in the paragraph before it move all of its boxes, those
// after the caret too, and the next key at the caret finds them where they now are.
TEST(Relayout, KeysAtACaretAndRunsAddedBeforeALongParagraphLayOutAsAFreshLayout) {
  std::array<std::unique_ptr<DocumentModel>, 2> models = ModelsWithALongParagraph(2072, 9000);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  const int32_t page_count = layout.Pages().Count();
  ASSERT_GE(page_count, 12);
  int32_t caret = story.Paragraphs()[1]->LogPosition() + story.Paragraphs()[1]->Length() / 2;
  enum class Step { Key, RunBefore };
  int32_t index = 0;
  for (const Step step :
       {Step::Key, Step::Key, Step::RunBefore, Step::Key, Step::Key, Step::RunBefore, Step::Key}) {
    SCOPED_TRACE(index++);
    if (step == Step::Key) {
      for (const std::unique_ptr<DocumentModel>& model : models)
        model->MainPieceTable()->InsertText(caret, u"x");
      layout.InvalidateParagraph(1);
      layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, caret++),
                             DocumentModelPosition::FromParagraphEnd(&story, 1));
    } else {
      // The first paragraph's last run is cut after its first letter.
      const int32_t run = story.Paragraphs()[0]->LastRunIndex() - 1;
      for (const std::unique_ptr<DocumentModel>& model : models)
        model->MainPieceTable()->SplitTextRun(0, run, 1);
      layout.InvalidateParagraph(0);
      layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 0),
                       DocumentModelPosition::FromParagraphEnd(&story, 0));
    }
    PagesLaidOut(layout);
    ASSERT_TRUE(layout.Finished());
    ASSERT_EQ(layout.Pages().Count(), page_count);
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    if (::testing::Test::HasFailure()) return;
  }
}

// A seeded walk of edits in a paragraph of many pages, each laid out from the row before it as the
// editing control resets it and compared with a fresh layout: at a caret that now and then moves
// to a random place, letters, words, dashes, tabs and spaces typed, text deleted before and after
// it, made bold or upper case, runs split, words typed at two places at once, and undo and redo.
// Rows after an edit may break otherwise for a while (a word typed moves the next ones up or down)
// until a row begins where it began before; a page that begins there, with all the paragraph's rows
// after it as they were, is kept. The walk counts the steps after which the worker laid out a few
// pages where more pages of the paragraph followed the edit's.
void WalkEditsInALongParagraph(uint32_t seed, int32_t steps) {
  SCOPED_TRACE(seed);
  std::array<std::unique_ptr<DocumentModel>, 2> models = ModelsWithALongParagraph(seed, 8000);
  std::mt19937 random(seed);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 11);
  std::vector<int32_t> done;
  std::vector<int32_t> undone;
  int32_t caret = -1;
  int32_t far = 0;
  int32_t settled = 0;
  // The last page that begins at or before the position.
  const auto page_of = [&](int32_t log_position) {
    int32_t page = 0;
    while (page + 1 < layout.Pages().Count() &&
           layout.Pages().GetItem(page + 1)->GetFirstPosition(story).LogPosition() <= log_position)
      ++page;
    return page;
  };
  for (int32_t step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    const Paragraph& paragraph = *story.Paragraphs()[1];
    const int32_t start = paragraph.LogPosition();
    const int32_t end = start + paragraph.Length() - 1;
    if (caret <= start + 1 || caret >= end - 8 || random() % 10 == 0)
      caret = start + 2 + static_cast<int32_t>(random() % (end - start - 12));
    int32_t at = caret;
    const int32_t length = 1 + static_cast<int32_t>(random() % 6);
    const uint32_t kind = random() % 14;
    if (kind == 12 && !done.empty()) {
      at = caret = done.back();
      done.pop_back();
      undone.push_back(at);
      for (const std::unique_ptr<DocumentModel>& model : models) model->Undo();
    } else if (kind == 13 && !undone.empty()) {
      at = caret = undone.back();
      undone.pop_back();
      done.push_back(at);
      for (const std::unique_ptr<DocumentModel>& model : models) model->Redo();
    } else {
      static const char16_t* const kTyped[] = {u"x", u"typed words ", u"-", u"\t", u" ", u"y"};
      const DocumentModelPosition where = DocumentModelPosition::FromLogPosition(&story, at);
      if (kind == 10 && where.GetRunOffset() == 0) continue;
      if (kind == 7) at = caret - 1;
      const int32_t undo_index = models[0]->History().CurrentIndex();
      for (const std::unique_ptr<DocumentModel>& model : models) {
        PieceTable& edited = *model->MainPieceTable();
        switch (kind) {
          case 6:
            edited.DeleteContent(at, length);
            break;
          case 7:
            edited.DeleteContent(at, 1);
            break;
          case 8:
            edited.Formatting().ApplyCharacterFormatting(at, length,
                                                         *CreateRunFontBoldModifier(true));
            break;
          case 9:
            edited.Formatting().ApplyCharacterFormatting(at, length,
                                                         *CreateRunMakeUpperCaseModifier());
            break;
          case 10:
            edited.SplitTextRun(1, where.RunIndex(), where.GetRunOffset());
            break;
          case 11:
            // Two places in one change (as a replacement of every match does): the text after
            // the first is not all as it was.
            edited.InsertText(at, u"x");
            if (at < end - 60) edited.InsertText(end - 40, u"typed far on ");
            break;
          default:
            edited.InsertText(at, kTyped[kind % 6]);
            break;
        }
      }
      if (kind < 6 || kind == 11)
        caret += kind == 11 ? 1 : static_cast<int32_t>(std::u16string_view(kTyped[kind]).size());
      if (kind == 7) caret = at;
      if (models[0]->History().CurrentIndex() != undo_index) {
        done.push_back(at);
        undone.clear();
      }
    }
    // Counted on the pages laid out before the edit.
    const bool far_from_the_end = page_of(end) - page_of(at) >= 4;
    layout.InvalidateParagraph(1);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, 1));
    // A row restart leaves the rows of the paragraph before the change.
    const bool row_restart = !layout.Pages().IsEmpty() && !layout.Pages().Last()->IsEmpty() &&
                             layout.Pages().Last()->GetLastPosition(story).LogPosition() >= start;
    const int32_t laid_out = PagesLaidOut(layout);
    if (far_from_the_end && row_restart) {
      ++far;
      if (laid_out <= 4) ++settled;
    }
    ASSERT_TRUE(layout.Finished());
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GE(far, steps / 8);
  EXPECT_GE(settled, far / 2) << far;
}

TEST(Relayout, EditsAtRandomPlacesInALongParagraphWithUndoAndRedoLayOutAsAFreshLayout) {
  if (const testing::WalkRange range = WalkOfTheEnvironment(); range.first != 0) {
    for (const uint32_t seed : range.Seeds())
      WalkEditsInALongParagraph(seed, static_cast<int32_t>(range.steps));
    return;
  }
  for (const uint32_t seed : {5072u, 6072u}) WalkEditsInALongParagraph(seed, 30);
  // A long walk.
  WalkEditsInALongParagraph(7072u, 100);
}

// The model refuses some values outright; a file can give only what it accepts.
template <typename F>
void Try(F&& set) {
  try {
    set();
  } catch (const Exception&) {
  }
}

TEST(Relayout, SectionsAndParagraphsWithAnyValuesLayOutToTheEnd) {
  std::mt19937 random(99);
  const int32_t extremes[] = {0,     -1,      1,         -1440,     720,
                              12240, 1 << 20, INT32_MAX, INT32_MIN, INT32_MAX / 2};
  const auto any = [&] { return extremes[random() % std::size(extremes)]; };
  for (int32_t trial = 0; trial < 24; ++trial) {
    SCOPED_TRACE(trial);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    std::u16string text;
    for (int32_t i = 0; i < 12; ++i) {
      if (i > 0) text += u'\r';
      text += Words(random, static_cast<int32_t>(random() % 40));
      if (random() % 4 == 0) text += u"\t\f\v";
    }
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    for (int32_t s = 0; s < 3; ++s)
      model->InsertSection(story.Paragraphs()[3 + s * 3]->LogPosition());
    for (int32_t s = 0; s < model->Sections().Count(); ++s) {
      Section& section = *model->Sections().GetItem(s);
      Try([&] { section.Page().SetWidth(any()); });
      Try([&] { section.Page().SetHeight(any()); });
      Try([&] { section.Margins().SetLeft(any()); });
      Try([&] { section.Margins().SetRight(any()); });
      Try([&] { section.Margins().SetTop(any()); });
      Try([&] { section.Margins().SetBottom(any()); });
      Try([&] { section.Columns().SetEqualWidthColumns(random() % 2 == 0); });
      Try([&] {
        section.Columns().SetColumnCount(
            std::array<int32_t, 5>{0, 1, 3, 10000, INT32_MAX}[random() % 5]);
      });
      Try([&] { section.Columns().SetSpace(any()); });
      Try([&] {
        section.GeneralSettings().SetStartType(static_cast<RichEditSectionStartType>(random() % 5));
      });
      Try([&] { section.PageNumbering().SetFirstPageNumber(any()); });
    }
    for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
      ParagraphProperties& properties = story.Paragraphs()[p]->ParagraphProperties();
      Try([&] { properties.SetLeftIndent(any()); });
      Try([&] { properties.SetRightIndent(any()); });
      Try([&] { properties.SetFirstLineIndent(any()); });
      Try([&] { properties.SetSpacingBefore(any()); });
      Try([&] { properties.SetSpacingAfter(any()); });
    }
    PlainLayout layout(*model);
    const int64_t calls = layout.FormatToEnd(2'000'000);
    EXPECT_TRUE(layout.Finished()) << calls << " calls";
    EXPECT_LE(layout.Pages().Count(), 10'000);
  }
}

// ---- Right-to-left text typed into a long paragraph whose boxes are kept through edits

// Steps in a long paragraph of several runs (a bold one in its middle), each laid out from the
// row before the change and compared with a fresh layout of a second model edited alike. Text
// without a right-to-left character keeps its boxes away from the change without the paragraph's
// direction being resolved over its whole text; right-to-left text typed into it (a Hebrew word,
// an Arabic digit, a letter outside the first plane) cuts its boxes where the direction
// changes, as a fresh layout does. Runs split and joined again move the boxes after them.
TEST(Relayout, RightToLeftTextTypedIntoALongParagraphAndRunsSplitAndJoinedLayOutAsAFreshLayout) {
  std::mt19937 random(7207);
  const std::u16string text = Words(random, 12) + u"\r" + Words(random, 1500) + u" 1. " +
                              Words(random, 100) + u"\r" + Words(random, 12);
  std::array<std::unique_ptr<DocumentModel>, 2> models{MakeLayoutModel(), MakeLayoutModel()};
  for (const std::unique_ptr<DocumentModel>& model : models) {
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    story.Formatting().ApplyCharacterFormatting(story.Paragraphs()[1]->LogPosition() + 2500, 300,
                                                *CreateRunFontBoldModifier(true));
  }
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 2);

  const auto type = [](const char16_t* typed) {
    return [typed](PieceTable& edited, int32_t at) { edited.InsertText(at, typed); };
  };
  const auto remove = [](int32_t length) {
    return [length](PieceTable& edited, int32_t at) { edited.DeleteContent(at, length); };
  };
  const auto split = [](PieceTable& edited, int32_t at) {
    const DocumentModelPosition where = DocumentModelPosition::FromLogPosition(&edited, at);
    edited.SplitTextRun(1, where.RunIndex(), where.GetRunOffset());
  };
  const auto join = [](PieceTable& edited, int32_t at) {
    edited.JoinTextRuns(1, DocumentModelPosition::FromLogPosition(&edited, at).RunIndex() - 1);
  };
  const auto bold = [](PieceTable& edited, int32_t at) {
    edited.Formatting().ApplyCharacterFormatting(at, 40, *CreateRunFontBoldModifier(true));
  };
  struct Step {
    const char* what;
    int32_t offset;  // in the long paragraph; below 0 back from the number near its end (-1 at it)
    std::function<void(PieceTable&, int32_t)> edit;
    bool keeps_boxes;  // the first and the last box of the paragraph stay those laid out before
  };
  const Step steps[] = {
      {"a letter", 1500, type(u"x"), true},
      {"a Hebrew word", 1501, type(u"\u05E9\u05DC\u05D5\u05DD "), false},
      {"a letter beside right-to-left text", 3200, type(u"y"), false},
      {"the Hebrew word taken out", 1501, remove(5), false},
      {"a letter in text left to right again", 1200, type(u"z"), true},
      {"an Arabic digit", 2000, type(u"\u0661"), false},
      {"the digit taken out", 2000, remove(1), false},
      {"a letter", 2001, type(u"w"), true},
      {"a Phoenician letter, a pair of surrogates", 1700, type(u"\xD802\xDD00"), false},
      {"the pair taken out", 1700, remove(2), false},
      {"half of a pair", 1600, type(u"\xD802"), true},
      {"its other half after it", 1601, type(u"\xDD00"), false},
      {"the pair taken out again", 1600, remove(2), false},
      {"two halves of a pair apart", 1600,
       type(u"\xD802"
            u"a"
            u"\xDD00"),
       true},
      {"what kept them apart taken out", 1601, remove(1), false},
      {"that pair taken out", 1600, remove(2), false},
      {"a run split", 1800, split, true},
      {"the runs joined again", 1800, join, true},
      {"bold before the bold run", 1900, bold, true},
      {"a letter after the bold runs", 3300, type(u"v"), true},
      // A number after right-to-left text reads at another level than the full stop after it.
      {"a Hebrew word before a number", -1, type(u"\u05E9\u05DC\u05D5\u05DD "), false},
      {"the word taken out", -6, remove(5), false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int32_t start = story.Paragraphs()[1]->LogPosition();
    const auto number = static_cast<int32_t>(
        story.GetPlainText(start, story.Paragraphs()[1]->Length()).find(u"1."));
    const int32_t at = start + (step.offset >= 0 ? step.offset : number + step.offset + 1);
    const SimpleParagraphBoxCollection& cache = *BoxCollectionOf(*story.Paragraphs()[1]);
    const Box* first = cache.Count() > 0 ? cache.GetItem(0) : nullptr;
    const Box* last = cache.Count() > 0 ? cache.GetItem(cache.Count() - 1) : nullptr;
    for (const std::unique_ptr<DocumentModel>& model : models)
      step.edit(*model->MainPieceTable(), at);
    layout.InvalidateParagraph(1);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, 1));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    if (step.keeps_boxes) {
      ASSERT_GT(cache.Count(), 2);
      EXPECT_EQ(cache.GetItem(0), first);
      EXPECT_EQ(cache.GetItem(cache.Count() - 1), last);
    }
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
}

// A seeded walk of edits at random places in a long paragraph: letters and words typed (halves
// of surrogate pairs too, which may meet), right-to-left text typed (Hebrew, an Arabic digit, a
// pair of surrogates, an embedding mark) and taken out again in the step after, text deleted,
// runs split and joined again, bold; each laid out from the row before the change. After each
// step the layout equals a fresh layout of a second model edited alike; most steps in text
// without right-to-left characters keep the boxes on both sides of the change.
void WalkASeededWalkOfEditsWithRightToLeftTextInALongParagraphLaysOutAsAFreshLayout(
    uint32_t seed, uint32_t steps) {
  std::mt19937 random(seed);
  const std::u16string text =
      Words(random, 12) + u"\r" + Words(random, 1000) + u"\r" + Words(random, 12);
  std::array<std::unique_ptr<DocumentModel>, 2> models{MakeLayoutModel(), MakeLayoutModel()};
  for (const std::unique_ptr<DocumentModel>& model : models) SetStoryText(*model, text);
  PieceTable& story = *models[0]->MainPieceTable();
  PlainLayout layout(*models[0]);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 2);

  static const char16_t* const kLeftToRight[] = {u"x", u"typed ", u"\xD802", u"\xDD00", u"y"};
  static const char16_t* const kRightToLeft[] = {u"\u05E9\u05DC\u05D5\u05DD", u"\u0661",
                                                 u"\xD802\xDD00", u"\u202B"};
  enum class Kind : uint8_t { Type, TypeRightToLeft, Delete, Split, Join, Bold, TakeOut };
  using enum Kind;
  static constexpr Kind kKinds[] = {Type,  Type, Type, TypeRightToLeft, Delete, Delete,
                                    Split, Join, Bold};
  int32_t split_at = -1;       // where a run was split last: the runs there are joined again
  int32_t right_to_left = -1;  // where right-to-left text was typed in the step before
  int32_t right_to_left_length = 0;
  int32_t plain_steps = 0;
  int32_t kept_both_sides = 0;
  for (int32_t step = 0; step < static_cast<int32_t>(steps); ++step) {
    SCOPED_TRACE(step);
    const Paragraph& paragraph = *story.Paragraphs()[1];
    const int32_t start = paragraph.LogPosition();
    const int32_t end = start + paragraph.Length() - 1;
    int32_t at = start + 1 + static_cast<int32_t>(random() % (end - start - 1));
    Kind kind = kKinds[random() % std::size(kKinds)];
    const int32_t count = std::min(1 + static_cast<int32_t>(random() % 8), end - at);
    const char16_t* typed = kind == TypeRightToLeft
                                ? kRightToLeft[random() % std::size(kRightToLeft)]
                                : kLeftToRight[random() % std::size(kLeftToRight)];
    if (right_to_left >= 0) {
      kind = TakeOut;
      at = right_to_left;
    }
    const DocumentModelPosition where = DocumentModelPosition::FromLogPosition(&story, at);
    if (kind == Split && where.GetRunOffset() == 0) continue;
    if (kind == Join) {
      // Only runs that still follow each other in the buffer join.
      if (split_at < 0) continue;
      at = split_at;
      split_at = -1;
      const int32_t run = DocumentModelPosition::FromLogPosition(&story, at).RunIndex();
      const auto* before = dynamic_cast<const TextRunBase*>(story.Runs()[run - 1]);
      if (!before || !before->CanJoinWith(dynamic_cast<const TextRunBase*>(story.Runs()[run])))
        continue;
    }
    const SimpleParagraphBoxCollection& cache = *BoxCollectionOf(paragraph);
    const Box* first = cache.Count() > 0 ? cache.GetItem(0) : nullptr;
    const Box* last = cache.Count() > 0 ? cache.GetItem(cache.Count() - 1) : nullptr;
    for (const std::unique_ptr<DocumentModel>& model : models) {
      PieceTable& edited = *model->MainPieceTable();
      switch (kind) {
        case Delete:
          edited.DeleteContent(at, count);
          break;
        case TakeOut:
          edited.DeleteContent(at, right_to_left_length);
          break;
        case Split:
          edited.SplitTextRun(1, where.RunIndex(), where.GetRunOffset());
          break;
        case Join:
          edited.JoinTextRuns(1,
                              DocumentModelPosition::FromLogPosition(&edited, at).RunIndex() - 1);
          break;
        case Bold:
          edited.Formatting().ApplyCharacterFormatting(at, std::min(count * 4, end - at),
                                                       *CreateRunFontBoldModifier(true));
          break;
        default:
          edited.InsertText(at, typed);
      }
    }
    if (kind == Split) split_at = at;
    right_to_left = kind == TypeRightToLeft ? at : -1;
    right_to_left_length = static_cast<int32_t>(std::u16string_view(typed).size());
    layout.InvalidateParagraph(1);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, 1));
    layout.FormatToEnd();
    ASSERT_TRUE(layout.Finished());
    if (kind != TypeRightToLeft && kind != TakeOut) {
      ++plain_steps;
      if (first && cache.Count() > 2 && cache.GetItem(0) == first &&
          cache.GetItem(cache.Count() - 1) == last)
        ++kept_both_sides;
    }
    ExpectLayoutOfAFreshOne(layout, *models[1]);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "kind " << static_cast<int>(kind);
  }
  EXPECT_GE(plain_steps, 30);
  EXPECT_GE(kept_both_sides, plain_steps * 3 / 4) << plain_steps;
}

TEST(Relayout, ASeededWalkOfEditsWithRightToLeftTextInALongParagraphLaysOutAsAFreshLayout) {
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
  const testing::WalkRange range = testing::WalkFromEnvironment(7208, 1, 60);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    WalkASeededWalkOfEditsWithRightToLeftTextInALongParagraphLaysOutAsAFreshLayout(seed,
                                                                                   range.steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace qw
