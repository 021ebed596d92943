// Page Down and Page Up over a long document: the view places only the pages around the viewport
// whatever page it scrolls to, and shows exactly what placing every page in turn shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/navigation/caret_navigation_commands.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/print_layout.h"
#include "view/core/view_test_support.h"
#include "view_harness.h"

namespace qw {
namespace {

using testing::ViewHarness;

// Counts the pages offered to the placement; `every_page` has every laid-out page offered in
// turn, as the placement did before it passed over the rows above the viewport.
class CountingPageViewInfoGenerator final : public PageViewInfoGenerator {
 public:
  CountingPageViewInfoGenerator(const IPageGeneratorView& view, DocumentLayout& layout,
                                PageViewInfoCollection& pages, int32_t gap, bool every_page)
      : PageViewInfoGenerator(view, layout, pages, gap), every_page_(every_page) {}
  ProcessPageResult ProcessPage(Page& page, int32_t page_index) override {
    ++offered;
    return PageViewInfoGenerator::ProcessPage(page, page_index);
  }
  bool OffersEveryPage() const override { return every_page_; }
  int32_t offered = 0;

 private:
  bool every_page_;
};

class PagingView final : public PageBasedRichEditView {
 public:
  RichEditViewType Type() const override { return RichEditViewType::PrintLayout; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return true; }
  bool MatchHorizontalTableIndentsToTextEdge() const override { return false; }
  CountingPageViewInfoGenerator& Generator() const {
    return static_cast<CountingPageViewInfoGenerator&>(PageViewInfoGenerator());
  }

 protected:
  friend class qw::RichEditView;
  PagingView(IRichEditControl& control, bool every_page)
      : PageBasedRichEditView(control), every_page_(every_page) {}
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override {
    return DocumentFormattingController::Create<PlainDocumentFormattingController>(
        DocumentLayout(), *DocumentModel().MainPieceTable());
  }
  std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator() override {
    const int32_t gap = DocumentModel().LayoutUnitConverter().DocumentsToLayoutUnits(60);
    return std::make_unique<CountingPageViewInfoGenerator>(*this, DocumentLayout(), PageViewInfos(),
                                                           gap, every_page_);
  }

 private:
  bool every_page_;
};

// One control over `text`, laid out to the end in a window of 800 x 600.
class Paging : private ViewHarness<PagingView> {
 public:
  Paging(std::u16string_view text, bool every_page) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
    control_->SetScrollBars(&vertical_bar_, &horizontal_bar_);
    AttachView(RichEditView::Create<PagingView>(*control_, every_page));
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    Settle();
  }
  // The view goes while the scroll bars it drives are still there.
  ~Paging() { DropView(); }
  PagingView& View() const { return *view_; }
  Selection& GetSelection() const { return *Model().Selections().Full(); }
  int32_t PageCount() const { return view_->DocumentLayout().Pages().Count(); }
  // The caret at the start of the page, scrolled to it.
  void GoToPage(int32_t page_index) {
    const int32_t position = view_->DocumentLayout()
                                 .Pages()
                                 .GetItem(page_index)
                                 ->GetFirstPosition(*Model().MainPieceTable())
                                 .LogPosition();
    GetSelection().SetStart(position);
    GetSelection().SetEnd(position);
    view_->ScrollToPage(page_index);
    Render();
  }
  // Presses the key; answers how many pages the placement was offered meanwhile.
  template <class Command>
  int32_t Press() {
    view_->Generator().offered = 0;
    Command(*control_).Execute();
    Render();
    return view_->Generator().offered;
  }

  struct Shown {
    int32_t index;
    Rect bounds;
    Rect client_bounds;
    bool operator==(const Shown&) const = default;
  };
  // What the view shows and where it stands.
  struct State {
    std::vector<Shown> pages;
    int64_t top_invisible_height;
    int64_t total_height;
    int64_t visible_height;
    int32_t caret;
    bool operator==(const State&) const = default;
  };
  State Snapshot() const {
    State state{{},
                view_->PageViewInfoGenerator().TopInvisibleHeight(),
                view_->PageViewInfoGenerator().TotalHeight(),
                view_->PageViewInfoGenerator().VisibleHeight(),
                GetSelection().End()};
    const PageViewInfoCollection& infos = view_->PageViewInfos();
    for (int32_t i = 0; i < infos.Count(); ++i) {
      const PageViewInfo& info = *infos.GetItem(i);
      state.pages.push_back({info.Index(), info.Bounds(), info.ClientBounds()});
    }
    return state;
  }

 private:
  testing::FakeScrollbar vertical_bar_;
  testing::FakeScrollbar horizontal_bar_;
};

std::string Describe(const Paging::State& state) {
  std::string text = "caret " + std::to_string(state.caret) + ", top " +
                     std::to_string(state.top_invisible_height) + " of " +
                     std::to_string(state.total_height) + ", pages";
  for (const Paging::Shown& shown : state.pages)
    text += " " + std::to_string(shown.index) + "@" + std::to_string(shown.bounds.top);
  return text;
}

// About 27 of these paragraphs fill a page of the plain layout.
constexpr int32_t kParagraphs = 1400;

TEST(PageDownTest, PageDownAndUpPlaceOnlyThePagesAroundTheViewportAndShowWhatEveryPageWouldShow) {
  const std::u16string text = testing::Paragraphs(kParagraphs);
  Paging fast(text, false);
  Paging full(text, true);
  const int32_t pages = fast.PageCount();
  ASSERT_GE(pages, 40);
  ASSERT_EQ(full.PageCount(), pages);
  // A few pages around an 600-pixel window: the row above it, the rows in it, the one after.
  constexpr int32_t kAround = 6;
  constexpr int32_t kKeys = 8;
  struct Case {
    const char* name;
    int32_t from_page;
  };
  for (const Case& c : {Case{"from the first page", 0}, Case{"from a far page", pages - 8}}) {
    SCOPED_TRACE(c.name);
    fast.GoToPage(c.from_page);
    full.GoToPage(c.from_page);
    ASSERT_EQ(fast.Snapshot(), full.Snapshot()) << Describe(fast.Snapshot());
    const int32_t first_shown = fast.Snapshot().pages.front().index;
    EXPECT_EQ(first_shown, c.from_page);
    for (int32_t key = 0; key < kKeys; ++key) {
      const int32_t before = fast.GetSelection().End();
      const int32_t offered = fast.Press<NextScreenCommand>();
      full.Press<NextScreenCommand>();
      ASSERT_EQ(fast.Snapshot(), full.Snapshot())
          << "Page Down " << key << ": " << Describe(fast.Snapshot()) << " against "
          << Describe(full.Snapshot());
      EXPECT_GT(fast.GetSelection().End(), before) << key;
      EXPECT_LE(offered, 3 * kAround) << key;  // every key places a few pages, and again
    }
    // Eight windows of 600 pixels: past the page of about 3,400 it started on, not the next.
    const int32_t reached = fast.Snapshot().pages.front().index;
    EXPECT_EQ(reached, c.from_page + 1);
    for (int32_t key = 0; key < kKeys; ++key) {
      const int32_t offered = fast.Press<PreviousScreenCommand>();
      full.Press<PreviousScreenCommand>();
      ASSERT_EQ(fast.Snapshot(), full.Snapshot())
          << "Page Up " << key << ": " << Describe(fast.Snapshot()) << " against "
          << Describe(full.Snapshot());
      EXPECT_LE(offered, 3 * kAround) << key;
    }
    // Back where it started, give or take the rounding of the steps.
    EXPECT_LE(std::abs(fast.Snapshot().pages.front().index - c.from_page), 1);
  }
  // Placing every page costs the whole document each time.
  EXPECT_GE(full.Press<NextScreenCommand>(), pages);
}

}  // namespace
}  // namespace qw
