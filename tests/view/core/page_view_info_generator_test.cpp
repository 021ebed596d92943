/*
 * Places pages of known sizes in rows through a page view generator and checks the bounds,
 * heights, widths and visible pages that result. Most tests fill the layout, make a generator for
 * a viewport, scale and hidden height, feed it the pages in index order and read the rows back
 * from its active generator. The anchor has to be set before the reset that starts a strategy, and
 * pages are fed after it. The generators the fixture makes share one view, layout and collection
 * of shown pages. The longest test instead gives two generators a collection each and compares
 * feeding every laid-out page with a single ProcessPages call.
 */
#include "view/core/page_view_info_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "layout/boxes/document_layout.h"

namespace qw {
namespace {

struct FixedView : IPageGeneratorView {
  Rect bounds;
  float scale = 1.0F;
  Rect Bounds() const override { return bounds; }
  float ScaleFactor() const override { return scale; }
};

// Pages of 100 x 200 layout units with a gap of 20: 120 x 220 on screen at scale 1.
class PageRowsTest : public ::testing::Test {
 protected:
  static constexpr int32_t kGap = 20;

  void AddPages(int32_t count, int32_t width = 100, int32_t height = 200) {
    for (int32_t i = 0; i < count; ++i) {
      Ref<Page> page = MakeRef<Page>();
      page->SetBounds({0, 0, width, height});
      // The index is the count before the page is added, so a second call goes on where the first
      // ended: two pages and then eight get the indices 0 to 9.
      page->SetPageIndex(layout_.Pages().Count());
      layout_.Pages().Add(page.Get());
    }
  }

  std::unique_ptr<PageViewInfoGenerator> MakeGenerator(int32_t view_width, int32_t view_height,
                                                       float scale = 1.0F,
                                                       int64_t top_invisible_height = 0) {
    // This overwrites the view shared with earlier generators, so tests read the results of one
    // generator before they make the next.
    view_.bounds = {0, 0, view_width, view_height};
    view_.scale = scale;
    auto generator = std::make_unique<PageViewInfoGenerator>(view_, layout_, pages_, kGap);
    generator->SetTopInvisibleHeight(top_invisible_height);
    generator->Reset(PageGenerationStrategyType::RunningHeight);
    return generator;
  }

  // Feeds every page; answers the index of the page that completed the visible set, or -1.
  int32_t Feed(PageViewInfoGenerator& generator) {
    int32_t completed_at = -1;
    // Feeding goes on after the set is complete, because pages below the viewport still count
    // towards the total height. The first completion is the one kept; -1 stands for none, as 0 is
    // a valid page.
    for (int32_t i = 0; i < layout_.Pages().Count(); ++i) {
      if (generator.ProcessPage(*layout_.Pages().GetItem(i), i) ==
              ProcessPageResult::VisiblePagesGenerationComplete &&
          completed_at < 0)
        completed_at = i;
    }
    return completed_at;
  }

  static std::vector<int32_t> PageIndices(const PageViewInfoRow& row) {
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < row.Count(); ++i) indices.push_back(row.GetItem(i)->Index());
    return indices;
  }

  // Declared before the collection below, which is built with its address.
  DocumentLayout layout_{nullptr, nullptr};
  RichEditViewPageViewInfoCollection pages_{&layout_};
  FixedView view_;
};

TEST_F(PageRowsTest, PagesShareRowsCentredInTheViewport) {
  AddPages(3);
  auto generator = MakeGenerator(300, 1000);
  EXPECT_EQ(Feed(*generator), -1);  // three pages do not fill the viewport
  const PageViewInfoRowCollection& rows = generator->ActiveGenerator().PageRows();
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(PageIndices(*rows.GetItem(0)), (std::vector<int32_t>{0, 1}));
  // Two pages take 2 * 120 = 240 of the 300 pixels, and a third would need 360. Centring leaves
  // (300 - 240) / 2 = 30 on the left; the single page of the second row gets (300 - 120) / 2 = 90.
  EXPECT_EQ(rows.GetItem(0)->Bounds(), (Rect{30, 0, 270, 220}));
  EXPECT_EQ(rows.GetItem(0)->First()->Bounds(), (Rect{30, 0, 150, 220}));
  EXPECT_EQ(rows.GetItem(1)->Bounds(), (Rect{90, 220, 210, 440}));
  // Heights are summed by page, not by row: 3 * 220 = 660, although the two rows are 440 high
  // together.
  EXPECT_EQ(generator->VisibleHeight(), 660);
  EXPECT_EQ(generator->TotalHeight(), 660);
  EXPECT_EQ(pages_.Count(), 3);
  EXPECT_EQ(layout_.FirstVisiblePageIndex(), 0);
  EXPECT_EQ(layout_.LastVisiblePageIndex(), 2);
}

TEST_F(PageRowsTest, APageWiderThanTheViewportTakesAnEmptyRowClampedToTheLeft) {
  AddPages(3, 400, 200);
  auto generator = MakeGenerator(300, 1000);
  Feed(*generator);
  const PageViewInfoRowCollection& rows = generator->ActiveGenerator().PageRows();
  ASSERT_EQ(rows.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(PageIndices(*rows.GetItem(i)), std::vector<int32_t>{i});
    // Each page is 420 wide with its gap. Plain centring would put it at (300 - 420) / 2 = -60,
    // out of reach on the left, so the row starts at 0.
    EXPECT_EQ(rows.GetItem(i)->Bounds().left, 0);
    EXPECT_EQ(rows.GetItem(i)->Bounds().top, 220 * i);
  }
}

TEST_F(PageRowsTest, ClientBoundsAreInsetByHalfTheScaledGapRoundedDown) {
  struct Case {
    int32_t gap;
    float scale;
    int32_t scaled_gap;
  };
  // The last two cases have a fraction to drop: 30 * 0.75 = 22.5 gives 22 and 19 * 1.5 = 28.5
  // gives 28.
  for (const Case& c : {Case{20, 1.0F, 20}, Case{19, 1.0F, 19}, Case{60, 0.5F, 30},
                        Case{30, 0.75F, 22}, Case{19, 1.5F, 28}}) {
    PageGeneratorLayoutManager manager(c.gap);
    manager.SetScaleFactor(c.scale);
    PageViewInfo info(nullptr);
    info.SetBounds({10, 20, 210, 420});
    manager.UpdatePageClientBounds(info);
    // The width shrinks by the whole scaled gap while the left edge moves by half of it rounded
    // down, so an odd gap leaves the extra unit on the right. A gap of 19 moves the left edge by
    // 9, to 19, and the right edge by 10, to 200.
    const Rect expected{10 + c.scaled_gap / 2, 20 + c.scaled_gap / 2,
                        10 + c.scaled_gap / 2 + 200 - c.scaled_gap,
                        20 + c.scaled_gap / 2 + 400 - c.scaled_gap};
    EXPECT_EQ(info.ClientBounds(), expected) << c.gap << " x " << c.scale;
  }
}

TEST_F(PageRowsTest, TopInvisibleHeightOfWholePagesPutsTheNextPageAtTheTop) {
  AddPages(6);
  // The viewport fits one page a row, so 440 hides exactly pages 0 and 1.
  auto generator = MakeGenerator(150, 500, 1.0F, 2 * 220);
  Feed(*generator);
  const PageViewInfoRow& first = *generator->ActiveGenerator().PageRows().First();
  EXPECT_EQ(PageIndices(first), std::vector<int32_t>{2});
  EXPECT_EQ(first.Bounds().top, 0);
}

TEST_F(PageRowsTest, TopInvisibleHeightInMidPageMovesTheRowUpByTheRest) {
  struct Case {
    float scale;
    int32_t expected_top;
  };
  // The hidden height is in unscaled units and the row's top in scaled ones: the 100 left after
  // two pages becomes 50 at scale 0.5 and 200 at scale 2.
  for (const Case& c : {Case{1.0F, -100}, Case{0.5F, -50}, Case{2.0F, -200}}) {
    // Page indices come from the count, so the pages of the previous case must go for the
    // numbering to start at 0 again.
    layout_.Pages().Clear();
    AddPages(6);
    // Wide enough for one page per row at every scale.
    auto generator =
        MakeGenerator(static_cast<int32_t>(120 * c.scale) + 10, 500, c.scale, 2 * 220 + 100);
    Feed(*generator);
    const PageViewInfoRow& first = *generator->ActiveGenerator().PageRows().First();
    EXPECT_EQ(PageIndices(first), std::vector<int32_t>{2}) << c.scale;
    EXPECT_EQ(first.Bounds().top, c.expected_top) << c.scale;
    EXPECT_EQ(first.First()->Bounds().top, c.expected_top) << c.scale;
  }
}

TEST_F(PageRowsTest, APartlyVisibleRowOfTwoPagesHidesTheRestOfTheHeightAcrossBoth) {
  AddPages(6);
  // Both pages of the first row count towards the running height: hiding 320 of it hides 160
  // pixels of each.
  auto generator = MakeGenerator(300, 500, 1.0F, 320);
  Feed(*generator);
  const PageViewInfoRow& first = *generator->ActiveGenerator().PageRows().First();
  // The row is 220 high, yet hiding 320 does not scroll past it, because its two pages count as
  // 440. The row moves up by 220 * 320 / 440 = 160.
  EXPECT_EQ(PageIndices(first), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(first.Bounds().top, -160);
}

TEST_F(PageRowsTest, VisibleSetCompletesOnlyWhenThePagesFillTheViewport) {
  AddPages(2);
  auto few = MakeGenerator(150, 500);
  // Two rows end at 440, short of the 500 pixels, so the set stays open for pages that may still
  // come.
  EXPECT_EQ(Feed(*few), -1);
  EXPECT_NE(few->ActiveGenerator().State(),
            PageViewInfoGeneratorState::VisiblePagesGenerationComplete);

  // These join the two pages already there, which makes ten.
  AddPages(8);
  auto many = MakeGenerator(150, 500);
  // Rows at 0, 220 and 440 fill 500 pixels; page 3 would start below and completes the set.
  EXPECT_EQ(Feed(*many), 3);
  EXPECT_EQ(many->ActiveGenerator().PageRows().Count(), 3);
  EXPECT_EQ(many->TotalHeight(), 10 * 220);
  // The third row starts at 440 and shows 60 of its 220 pixels.
  EXPECT_EQ(many->VisibleHeight(), 220 + 220 + 60);
}

TEST_F(PageRowsTest, WidthParametersComeFromSinglePageRowsOnly) {
  AddPages(4);
  auto pairs = MakeGenerator(300, 1000);
  Feed(*pairs);
  pairs->CalculateWidthParameters();
  // Four pages make two rows of two, so no row holds a single page; the answer is 100 and not the
  // 240 of a row. With one page a row it is 120, the page and its gap.
  EXPECT_EQ(pairs->TotalWidth(), 100);
  EXPECT_EQ(pairs->VisibleWidth(), 100);

  auto singles = MakeGenerator(150, 1000);
  Feed(*singles);
  singles->CalculateWidthParameters();
  EXPECT_EQ(singles->TotalWidth(), 120);
  EXPECT_EQ(singles->VisibleWidth(), 120);
}

TEST_F(PageRowsTest, RowAndPageLookupByPoint) {
  AddPages(4);
  auto generator = MakeGenerator(300, 1000);
  Feed(*generator);
  const PageViewInfoRowCollection& rows = generator->ActiveGenerator().PageRows();
  // The rows span 0 to 220 and 220 to 440. With true, a point outside gives null; with false, it
  // gives the nearest row, and the page lookup below does the same sideways.
  EXPECT_EQ(rows.GetRowAtPoint({100, 230}, true), rows.GetItem(1));
  EXPECT_EQ(rows.GetRowAtPoint({100, -5}, true), nullptr);
  EXPECT_EQ(rows.GetRowAtPoint({100, -5}, false), rows.GetItem(0));
  EXPECT_EQ(rows.GetRowAtPoint({100, 5000}, false), rows.GetItem(1));
  const PageViewInfoRow& row = *rows.GetItem(0);
  EXPECT_EQ(row.GetPageAtPoint({40, 10}, true), row.GetItem(0));
  EXPECT_EQ(row.GetPageAtPoint({160, 10}, true), row.GetItem(1));
  EXPECT_EQ(row.GetPageAtPoint({10, 10}, true), nullptr);
  EXPECT_EQ(row.GetPageAtPoint({290, 10}, false), row.GetItem(1));
  // A line on the row's bottom edge counts as crossing it, a line on its top edge does not.
  EXPECT_TRUE(row.IntersectsWithHorizontalLine(220));
  EXPECT_FALSE(row.IntersectsWithHorizontalLine(0));
}

TEST_F(PageRowsTest, FirstPageOffsetAnchorSurvivesASwitchOfStrategy) {
  AddPages(6);
  auto generator = MakeGenerator(150, 500, 1.0F, 2 * 220 + 50);
  Feed(*generator);
  // The reset carries the position over to the other anchor: 490 is two pages of 220 and 50 more.
  // The new strategy starts without rows, so the pages are fed again before the rows are read.
  generator->Reset(PageGenerationStrategyType::FirstPageOffset);
  EXPECT_EQ(generator->FirstPageOffsetAnchor().page_index, 2);
  EXPECT_EQ(generator->FirstPageOffsetAnchor().vertical_offset, 50);
  Feed(*generator);
  const PageViewInfoRow& first = *generator->ActiveGenerator().PageRows().First();
  EXPECT_EQ(PageIndices(first), std::vector<int32_t>{2});
  EXPECT_EQ(first.First()->Bounds().top, -50);
  // The running-height anchor follows the active first-page-offset generator.
  EXPECT_EQ(generator->TopInvisibleHeight(), 2 * 220 + 50);
}

// Counts the pages offered to it.
class CountingGenerator final : public PageViewInfoGenerator {
 public:
  using PageViewInfoGenerator::PageViewInfoGenerator;
  ProcessPageResult ProcessPage(Page& page, int32_t page_index) override {
    // Counted before the base class decides, so a page that ends up outside the viewport counts
    // too.
    ++offered;
    return PageViewInfoGenerator::ProcessPage(page, page_index);
  }
  int32_t offered = 0;
};

struct PlacedPage {
  int32_t index;
  Rect bounds;
  Rect client_bounds;
  bool operator==(const PlacedPage&) const = default;
};
// A copy of what a generator placed. Because it holds values and no pointers, the defaulted
// comparison sets two generators side by side field by field, with rows and pages in order.
struct Placement {
  std::vector<std::vector<PlacedPage>> rows;
  std::vector<Rect> row_bounds;
  std::vector<int32_t> shown;
  int64_t total_height;
  int64_t visible_height;
  int64_t top_invisible_height;
  PageViewInfoGeneratorState state;
  bool operator==(const Placement&) const = default;
};

Placement Snapshot(const PageViewInfoGenerator& generator, const PageViewInfoCollection& shown) {
  // The values go in by position, so they must follow the order of the fields in Placement. The
  // three empty lists are filled below.
  Placement placement{{},
                      {},
                      {},
                      generator.TotalHeight(),
                      generator.VisibleHeight(),
                      generator.TopInvisibleHeight(),
                      generator.ActiveGenerator().State()};
  const PageViewInfoRowCollection& rows = generator.ActiveGenerator().PageRows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const PageViewInfoRow& row = *rows.GetItem(r);
    placement.row_bounds.push_back(row.Bounds());
    placement.rows.emplace_back();
    for (int32_t i = 0; i < row.Count(); ++i) {
      const PageViewInfo& info = *row.GetItem(i);
      placement.rows.back().push_back({info.Index(), info.Bounds(), info.ClientBounds()});
    }
  }
  for (int32_t i = 0; i < shown.Count(); ++i) placement.shown.push_back(shown.GetItem(i)->Index());
  return placement;
}

// Pages of every size, some not laid out yet; the viewport anywhere, by either anchor, at several
// scales and widths (one page a row, pages sharing rows, rows of one wide page between).
TEST_F(PageRowsTest, ProcessPagesPlacesWhatOfferingEveryPagePlacesFromTheRowAtTheAnchor) {
  struct Case {
    const char* name;
    int32_t view_width;
    float scale;
    // Chooses the anchor that the reset uses: the height below if true, the page and offset if
    // false. The fields of the other stay 0.
    bool by_height;
    int64_t top_invisible_height;  // by height
    int32_t page_index;            // by first page and offset
    int32_t vertical_offset;
    std::vector<int32_t> not_laid_out;
  };
  constexpr int64_t kRow = 220;
  const Case cases[] = {
      {"the top", 150, 1.0F, true, 0, 0, 0, {}},
      {"a page's top", 150, 1.0F, true, 40 * kRow, 0, 0, {}},
      {"inside a page", 150, 1.0F, true, 40 * kRow + 100, 0, 0, {}},
      {"a page's last unit", 150, 1.0F, true, 41 * kRow - 1, 0, 0, {}},
      {"pages sharing rows", 300, 1.0F, true, 40 * kRow + 320, 0, 0, {}},
      {"the second page of a row", 300, 1.0F, true, 41 * kRow + 10, 0, 0, {}},
      {"five pages a row", 300, 0.5F, true, 40 * kRow + 30, 0, 0, {}},
      {"beyond the last page", 150, 1.0F, true, 500 * kRow, 0, 0, {}},
      {"pages not laid out", 150, 1.0F, true, 20 * kRow + 5, 0, 0, {3, 10, 59}},
      {"pages not laid out in shared rows", 300, 1.0F, true, 20 * kRow + 5, 0, 0, {3, 10, 59}},
      {"a first page and offset", 150, 1.0F, false, 0, 40, 50, {}},
      {"a first page in a shared row", 300, 1.0F, false, 0, 41, 0, {}},
      {"a first page after pages not laid out", 300, 1.0F, false, 0, 30, 20, {5, 6}},
      {"a first page beyond the last", 150, 1.0F, false, 0, 90, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout_.Pages().Clear();
    // Mostly 100 x 200, every seventh page wide and every fifth tall.
    for (int32_t i = 0; i < 60; ++i) {
      // Page 17 is both wide and tall. A wide page takes 270 with its gap: more than the 150
      // viewport, and in the 300 one too much to share a row with a page of 120.
      AddPages(1, i % 7 == 3 ? 250 : 100, i % 5 == 2 ? 300 : 200);
      const bool laid_out =
          std::find(c.not_laid_out.begin(), c.not_laid_out.end(), i) == c.not_laid_out.end();
      layout_.Pages().Last()->SetPrimaryFormattingComplete(laid_out);
    }
    view_.bounds = {0, 0, c.view_width, 500};
    view_.scale = c.scale;
    const auto strategy = c.by_height ? PageGenerationStrategyType::RunningHeight
                                      : PageGenerationStrategyType::FirstPageOffset;
    // Both anchors are set before the reset, the same way for both generators, so that they differ
    // only in how the pages reach them.
    auto place = [&](PageViewInfoGenerator& generator) {
      generator.SetTopInvisibleHeight(c.top_invisible_height);
      generator.FirstPageOffsetAnchor() = {c.page_index, c.vertical_offset};
      generator.Reset(strategy);
    };
    RichEditViewPageViewInfoCollection every_shown{&layout_};
    CountingGenerator every(view_, layout_, every_shown, kGap);
    place(every);
    std::optional<ProcessPageResult> every_answer;
    for (int32_t i = 0; i < layout_.Pages().Count(); ++i) {
      Page& page = *layout_.Pages().GetItem(i);
      // Pages not laid out are skipped by hand here, while ProcessPages gets the whole collection
      // and has to pass over them itself. The answer kept is that of the last page offered, and it
      // stays empty if none was.
      if (page.PrimaryFormattingComplete()) every_answer = every.ProcessPage(page, i);
    }
    RichEditViewPageViewInfoCollection around_shown{&layout_};
    CountingGenerator around(view_, layout_, around_shown, kGap);
    place(around);
    const std::optional<ProcessPageResult> around_answer = around.ProcessPages(layout_.Pages());

    EXPECT_EQ(around_answer, every_answer);
    // The snapshot includes the total height, so ProcessPages must also account for the pages it
    // places nowhere.
    EXPECT_EQ(Snapshot(around, around_shown), Snapshot(every, every_shown));
    // The shown pages, the page that ends the set and pages of a row that fall outside.
    EXPECT_LE(around.offered, around_shown.Count() + 6);
    EXPECT_EQ(every.offered, 60 - static_cast<int32_t>(c.not_laid_out.size()));
  }
}

TEST_F(PageRowsTest, InvisibleRowsComeForwardsOrBackwardsAndEndWithNil) {
  AddPages(5);
  PageGeneratorLayoutManager manager(kGap);
  manager.SetViewPortBounds({0, 0, 150, 500});
  InvisiblePageRowsGenerator rows(layout_.Pages(), manager);
  rows.SetFirstPageIndex(2);
  // Start and end are the same page, so the range is empty and the first call already gives null.
  rows.SetFirstInvalidPageIndex(2);
  EXPECT_EQ(rows.GenerateNextRow().Get(), nullptr);

  rows.SetFirstPageIndex(4);
  // An end below the start makes the rows come backwards. Page -1 is not included, so the last row
  // is page 0.
  rows.SetFirstInvalidPageIndex(-1);
  std::vector<int32_t> order;
  // The null reference after the last row ends the loop. In a viewport of 150 each row holds one
  // page.
  while (Ref<PageViewInfoRow> row = rows.GenerateNextRow()) {
    ASSERT_EQ(row->Count(), 1);
    order.push_back(row->First()->Index());
  }
  EXPECT_EQ(order, (std::vector<int32_t>{4, 3, 2, 1, 0}));
}

}  // namespace
}  // namespace qw
