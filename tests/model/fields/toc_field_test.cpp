// The table of contents: which paragraphs and TC fields become entries, how each entry is laid
// out (page number, separator, tab, style, link), the bookmarks it points at and the result when
// there is nothing to list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/utf.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/toc_field.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Each paragraph of the story is a page of its own: page n + 1 for paragraph n.
class PagePerParagraph final : public IDocumentLayoutService {
 public:
  void CreateService(DocumentModel&) override {}
  void RemoveService(DocumentModel&) override {}
  void ResetLayout() override {}
  int32_t GetPageOrdinal(const PieceTable& piece_table, int32_t log_position) override {
    return piece_table.FindParagraphIndex(log_position) + 1;
  }
};

// Always the same number: every random name after the first is taken.
class StuckRandom final : public RandomSource {
 public:
  uint64_t NextUInt64() override { return 0; }
};

class TocFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFieldServices(*model_);
    model_->Services()->AddService<IDocumentLayoutService>(std::make_shared<PagePerParagraph>());
  }

  PieceTable& Story() { return *model_->MainPieceTable(); }
  int32_t End() { return Story().DocumentEndLogPosition(); }

  // A paragraph at the end with the text; a level above 0 gives it that heading style.
  Paragraph& AddParagraph(std::u16string_view text, int32_t heading_level = 0) {
    Story().InsertText(End(), text);
    Story().InsertParagraph(End());
    Paragraph& paragraph = *Story().Paragraphs().GetItem(Story().Paragraphs().Count() - 2);
    if (heading_level > 0)
      paragraph.SetParagraphStyleIndex(
          model_->ParagraphStyles().GetHeadingParagraphStyle(heading_level));
    return paragraph;
  }
  // A field with this code at the end of the story, in a paragraph of its own.
  Field& AddField(std::u16string_view code) {
    const int32_t start = End();
    Story().InsertText(start, code);
    Field& field = *Story().CreateField(start, static_cast<int32_t>(code.size()));
    Story().InsertParagraph(End());
    return field;
  }
  // A TOC field at the start of the story, in a paragraph of its own.
  Field& AddToc(std::u16string_view code) {
    Story().InsertParagraph(0);
    Story().InsertText(0, code);
    return *Story().CreateField(0, static_cast<int32_t>(code.size()));
  }
  void UpdateAll() { FieldUpdater(Story()).UpdateFields(UpdateFieldOperationType::Normal); }

  // The entries as shown: field codes left out, one line per paragraph.
  std::vector<std::u16string> Entries(const Field& toc) {
    std::vector<std::u16string> lines(1);
    int32_t open_codes = 0;
    for (int32_t i = toc.Result().Start(); i < toc.Result().End(); ++i) {
      const TextRunBase* run = Story().Run(i);
      if (dynamic_cast<const FieldCodeStartRun*>(run)) {
        ++open_codes;
      } else if (dynamic_cast<const FieldCodeEndRun*>(run)) {
        --open_codes;
      } else if (dynamic_cast<const ParagraphRun*>(run)) {
        lines.emplace_back();
      } else if (open_codes == 0 && !dynamic_cast<const FieldResultEndRun*>(run)) {
        lines.back() += Story().GetRunText(i);
      }
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
  }
  // The paragraph of the story where the TOC's n-th entry stands.
  Paragraph& EntryParagraph(const Field& toc, int32_t n) {
    const int32_t first =
        Story().FindParagraphIndex(Story().GetRunLogPosition(toc.Result().Start()));
    return *Story().Paragraphs().GetItem(first + n);
  }
  std::u16string StyleName(const Paragraph& paragraph) {
    return model_->ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex())->StyleName();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(TocFieldTest, HeadingsOfTheChosenLevelsBecomeEntriesWithTheirPages) {
  struct Case {
    std::u16string code;
    std::vector<std::u16string> expected;
  };
  // The story: the TOC (paragraph 0), then these paragraphs from paragraph 1 on.
  const std::vector<Case> cases = {
      {u"TOC", {u"One\t2", u"Two\t3", u"Four\t5", u"Nine\t6"}},
      {u"TOC \\o 1-3", {u"One\t2", u"Two\t3"}},
      {u"TOC \\o 3-1", {u"One\t2", u"Two\t3", u"Four\t5", u"Nine\t6"}},  // no range: 1-9
      {u"TOC \\o 1-9 \\n 2-2", {u"One\t2", u"Two", u"Four\t5", u"Nine\t6"}},
      {u"TOC \\o 1-2 \\n", {u"One", u"Two"}},
      {u"TOC \\o 1-2 \\p \"-\"", {u"One-2", u"Two-3"}},
      {u"TOC \\t \"Heading 4,1\" \\o 1-1", {u"One\t2", u"Four\t5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.code));
    model_ = DocumentModel::Create();
    SetUp();
    AddParagraph(u"One", 1);
    AddParagraph(u"  Two", 2);
    AddParagraph(u"Body");
    AddParagraph(u"Four", 4);
    AddParagraph(u"Nine", 9);
    Field& toc = AddToc(c.code);
    UpdateAll();
    EXPECT_EQ(Entries(toc), c.expected);
    Story().CheckInvariants();
  }
}

TEST_F(TocFieldTest, AnEntryTakesTheTocStyleOfItsLevelAndADottedTabAtTheTextWidth) {
  AddParagraph(u"One", 1);
  AddParagraph(u"Two", 2);
  Field& toc = AddToc(u"TOC \\o 1-3");
  UpdateAll();
  const Section& section = *model_->Sections().GetItem(0);
  const int32_t width =
      section.Page().Width() - section.Margins().Left() - section.Margins().Right();
  for (int32_t n : {0, 1}) {
    Paragraph& entry = EntryParagraph(toc, n);
    EXPECT_EQ(StyleName(entry), n == 0 ? u"TOC 1" : u"TOC 2");
    std::unique_ptr<TabFormattingInfo> tabs = entry.GetOwnTabs();
    ASSERT_EQ(tabs->Count(), 1);
    EXPECT_EQ(tabs->GetItem(0).position, width);
    EXPECT_EQ(tabs->GetItem(0).alignment, TabAlignmentType::Right);
    EXPECT_EQ(tabs->GetItem(0).leader, TabLeaderType::Dots);
  }
  // With a separator of its own the entry has no tab.
  Field& dashed = AddToc(u"TOC \\o 1-3 \\p \"-\"");
  UpdateAll();
  EXPECT_EQ(EntryParagraph(dashed, 0).GetOwnTabs()->Count(), 0);
}

TEST_F(TocFieldTest, EntriesPointAtBookmarksOnTheHeadingsAndLinkToThemWithH) {
  AddParagraph(u"  One", 1);
  Field& toc = AddToc(u"TOC \\o 1-1 \\h");
  UpdateAll();
  ASSERT_EQ(Story().Marks().Bookmarks().Count(), 1);
  const Bookmark& bookmark = *Story().Marks().Bookmarks().GetItem(0);
  EXPECT_EQ(bookmark.Name().substr(0, 4), u"_Toc");
  // The bookmark covers the heading's text without its leading blanks.
  EXPECT_EQ(Story().GetPlainText(bookmark.NormalizedStart(),
                                 bookmark.NormalizedEnd() - bookmark.NormalizedStart()),
            u"One");
  EXPECT_EQ(Entries(toc), std::vector<std::u16string>{u"One\t2"});
  int32_t links = 0;
  for (int32_t i = 0; i < Story().Fields().Count(); ++i) {
    const Field& field = *Story().Fields().GetItem(i);
    if (field.Code().Start() < toc.Result().Start() || field.Code().Start() > toc.Result().End())
      continue;
    if (const HyperlinkInfo* info = Story().HyperlinkInfos().TryGetHyperlinkInfo(field.Index())) {
      EXPECT_EQ(info->anchor, bookmark.Name());
      ++links;
    }
  }
  EXPECT_EQ(links, 1);
  // A second update finds the bookmark again and makes no new one; the heading is a paragraph
  // further down now, below the entry.
  UpdateAll();
  EXPECT_EQ(Story().Marks().Bookmarks().Count(), 1);
  EXPECT_EQ(Entries(toc), std::vector<std::u16string>{u"One\t3"});
  Story().CheckInvariants();
}

TEST_F(TocFieldTest, TcFieldsAndCaptionsBecomeEntriesByTheirSwitches) {
  struct Case {
    std::u16string code;
    std::vector<std::u16string> expected;
  };
  const std::vector<Case> cases = {
      {u"TOC \\l 1-2", {u"Alpha\t2", u"Beta\t3"}},
      {u"TOC \\f X", {u"Beta\t3", u"Gamma\t4"}},
      {u"TOC \\c Figure", {u"Figure 1: a cat\t6"}},
      {u"TOC \\c figure", {u"No table of contents entries found."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.code));
    model_ = DocumentModel::Create();
    SetUp();
    AddField(u"TC \"Alpha\" \\l 1");
    AddField(u"TC \"Beta\" \\l 2 \\f X");
    AddField(u"TC \"Gamma\" \\l 3 \\f X");
    AddParagraph(u"Heading", 1);
    Story().InsertText(End(), u"Figure ");
    AddField(u"SEQ Figure");
    Story().InsertText(Story().Paragraphs().GetItem(4)->EndLogPosition(), u": a cat");
    UpdateAll();  // the caption's number, before the TOC reads it
    Field& toc = AddToc(c.code);
    UpdateAll();
    EXPECT_EQ(Entries(toc), c.expected);
    Story().CheckInvariants();
  }
}

TEST_F(TocFieldTest, WithoutHeadingsTheResultSaysThereAreNoEntries) {
  AddParagraph(u"Just text");
  Field& toc = AddToc(u"TOC");
  UpdateAll();
  EXPECT_EQ(Entries(toc), std::vector<std::u16string>{u"No table of contents entries found."});
  EXPECT_EQ(Story().Marks().Bookmarks().Count(), 0);
}

TEST_F(TocFieldTest, AnUnknownRangeBookmarkSearchesTheWholeStoryAndAKnownOneOnlyItsRange) {
  const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> cases = {
      {u"TOC \\b nothing", {u"One\t2", u"Two\t3"}}, {u"TOC \\b part", {u"Two\t3"}}};
  for (const auto& [code, expected] : cases) {
    model_ = DocumentModel::Create();
    SetUp();
    AddParagraph(u"One", 1);
    Paragraph& two = AddParagraph(u"Two", 1);
    Story().Marks().CreateBookmark(two.LogPosition(), 3, u"part");
    Field& toc = AddToc(code);
    UpdateAll();
    EXPECT_EQ(Entries(toc), expected) << Utf16ToUtf8(code);
  }
}

TEST_F(TocFieldTest, TakenRandomNamesEndInACountedName) {
  model_->Services()->AddService<RandomSource>(std::make_shared<StuckRandom>());
  AddParagraph(u"One", 1);
  AddParagraph(u"Two", 1);
  Field& toc = AddToc(u"TOC");
  UpdateAll();
  ASSERT_EQ(Story().Marks().Bookmarks().Count(), 2);
  EXPECT_EQ(Story().Marks().Bookmarks().FindByName(u"_Toc0") != nullptr, true);
  EXPECT_EQ(Story().Marks().Bookmarks().FindByName(u"_Toc1") != nullptr, true);
  EXPECT_EQ(Entries(toc).size(), 2u);
}

TEST_F(TocFieldTest, ALockedTocKeepsItsResultAndLetsGoOfWhatItPrepared) {
  AddParagraph(u"One", 1);
  Field& toc = AddToc(u"TOC");
  UpdateAll();
  toc.SetLocked(true);
  AddParagraph(u"Two", 1);
  UpdateAll();
  EXPECT_EQ(Entries(toc), std::vector<std::u16string>{u"One\t2"});
  EXPECT_EQ(toc.PreparedCalculatedField(), nullptr);
}

TEST_F(TocFieldTest, LevelsAreReadFromRangesOnly) {
  using Levels = std::vector<int32_t>;
  EXPECT_EQ(TocField::ParseLevels(u"2-4", std::nullopt), (Levels{2, 3, 4}));
  EXPECT_EQ(TocField::ParseLevels(u"4-2", u"1-2"), (Levels{1, 2}));
  EXPECT_EQ(TocField::ParseLevels(u"1-2-3", std::nullopt), Levels{});
  EXPECT_EQ(TocField::ParseLevels(u"x-3", std::nullopt), Levels{});
  EXPECT_EQ(TocField::ParseLevels(u"0-2147483647", std::nullopt),
            (Levels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(TocField::ParseLevels(std::nullopt, std::nullopt), Levels{});
}

}  // namespace
}  // namespace qw
