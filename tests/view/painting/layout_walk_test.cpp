// The order and the clipping of the walk over a page, and the page painter's event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/page_painter.h"

namespace qw {
namespace {

// Logs which story each row and object is exported in; the clip is whatever the test sets.
class LoggingExporter : public DocumentLayoutExporter {
 public:
  // The log is borrowed, not owned: it has to outlive the exporter, and the tests read it after
  // the walk has written to it.
  LoggingExporter(CustomDocumentModel& model, std::vector<std::string>& log)
      : DocumentLayoutExporter(model), log_(log) {}
  // Throwing here makes a walk that asks for a painter end its test with an exception.
  Painter& GetPainter() override { throw NotImplementedException(); }
  RectF GetClipBounds() override { return clip; }
  // Keeps the new clip as well as logging it, so GetClipBounds answers whatever the walk set last.
  void SetClipBounds(const RectF& bounds) override {
    clip = bounds;
    log_.push_back("clip");
  }
  void ExportRowContent() override { log_.push_back("row " + Story()); }
  void ExportFloatingObjectBox(FloatingObjectBox& /*box*/) override {
    // The object's own story is switched to when it is drawn, not here.
    log_.push_back("object");
  }
  // Compares piece tables by address. Any story but the main one is "other", so a header's story
  // is told from the body's but not from a second header's.
  std::string Story() const {
    return PieceTable() == DocumentModel().MainPieceTable() ? "main" : "other";
  }

  RectF clip = InfiniteClipBounds();

 private:
  std::vector<std::string>& log_;
};

class WalkFixture : public ::testing::Test {
 protected:
  WalkFixture() {
    page_ = MakeRef<Page>();
    page_->Areas().Add(AreaWithRow(MakeRef<PageArea>(nullptr, nullptr)).Get());
  }

  // Hands back the same area type it was given, so AddHeader can still call SetContentBounds on
  // the result.
  template <typename Area>
  Ref<Area> AreaWithRow(Ref<Area> area) {
    auto column = MakeRef<Column>();
    auto row = MakeRef<Row>();
    row->SetBounds({0, 0, 100, 20});
    column->Rows().Add(row.Get());
    area->Columns().Add(column.Get());
    return area;
  }

  // The story belongs to the model; the raw pointer is kept so that a test can bind an object to
  // the header's piece table.
  void AddHeader(const Rect& content_bounds) {
    header_story_ = TextBoxContentType::Create(*model_);
    auto header = AreaWithRow(MakeRef<HeaderPageArea>(header_story_, nullptr));
    header->SetContentBounds(content_bounds);
    page_->SetHeader(header.Get());
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Ref<Page> page_;
  TextBoxContentType* header_story_ = nullptr;
  std::vector<std::string> log_;
};

// Comparing the whole list also fixes the order: the body's row is exported before the first clip
// change.
TEST_F(WalkFixture, PageWithoutHeaderOrFooterHasOnlyTheMainPass) {
  LoggingExporter exporter(*model_, log_);
  page_->ExportTo(exporter);
  EXPECT_EQ(log_, (std::vector<std::string>{"row main", "clip", "clip", "clip"}));
}

TEST_F(WalkFixture, HeaderComesFirstInItsOwnStoryAndItsObjectsOnlyThere) {
  AddHeader({0, 0, 100, 50});
  auto object = MakeRef<FloatingObjectBox>();
  // Binding the object to the header's story is what places it in the header's pass. Were it drawn
  // in the body's pass too, "object" would stand in the list twice.
  object->SetPieceTable(&header_story_->PieceTable());
  page_->FloatingObjects().Add(object.Get());
  LoggingExporter exporter(*model_, log_);
  page_->ExportTo(exporter);
  std::vector<std::string> rows_and_objects;
  for (const std::string& line : log_) {
    // Clip changes are dropped because this test is about the order of rows and objects.
    if (line != "clip") rows_and_objects.push_back(line);
  }
  EXPECT_EQ(rows_and_objects, (std::vector<std::string>{"row other", "object", "row main"}));
  // The header's pass switches the piece table, so the walk has to put the main one back before it
  // ends.
  EXPECT_EQ(exporter.PieceTable(), model_->MainPieceTable());
}

TEST_F(WalkFixture, HeaderWhoseClipComesToNothingIsSkipped) {
  AddHeader({0, -10, 100, 0});
  LoggingExporter exporter(*model_, log_);
  // An empty clip leaves the header no visible height, and its content ends at 0 as well. The
  // body's row is still exported under the same clip.
  exporter.clip = RectF{};
  page_->ExportTo(exporter);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "row other"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "row main"), 1);
}

TEST_F(WalkFixture, AFailingRowLeavesTheStoryAndTheRowPutBack) {
  AddHeader({0, 0, 100, 50});
  // The header is walked first, so the throw comes while its story and its row are current. That
  // is the state the walk has to undo on the way out.
  struct Failing : LoggingExporter {
    using LoggingExporter::LoggingExporter;
    void ExportRowContent() override { throw Exception(std::u16string(u"broken row")); }
  } exporter(*model_, log_);
  EXPECT_THROW(page_->ExportTo(exporter), Exception);
  EXPECT_EQ(exporter.PieceTable(), model_->MainPieceTable());
  EXPECT_EQ(exporter.CurrentRow(), nullptr);
}

TEST_F(WalkFixture, PagePainterDrawsUnlessAHandlerTakesThePainterAway) {
  LoggingExporter exporter(*model_, log_);
  BeforePagePaintEvent event;
  PaintPageContent(event, exporter, *page_, 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "row main"), 1);

  // Emptied so that the later checks for an empty log speak of the second and third paint alone.
  log_.clear();
  int32_t seen_index = -1;
  bool page_and_canvas_nil = false;
  // The token is kept so that this handler can be removed again; left in place, it would run
  // beside the one added further down.
  const EventToken token = event.Add([&](RichEditBeforePagePaintEventArgs& args) {
    seen_index = args.PageIndex();
    page_and_canvas_nil = args.GetPage() == nullptr && args.Canvas() == nullptr;
    args.SetPainter(nullptr);
  });
  PaintPageContent(event, exporter, *page_, 7);
  EXPECT_EQ(seen_index, 7);
  EXPECT_TRUE(page_and_canvas_nil);
  EXPECT_TRUE(log_.empty());
  event.Remove(token);

  // A painter of the handler's own draws instead.
  struct Counting : RichEditPagePainter {
    int draws = 0;
    void Draw() override { ++draws; }
  } own;
  // The handler captures the painter by reference and the event stores no copy of it, so it must
  // live until the paint is done. The page is handed to it before Draw, as ModelPage shows.
  event.Add([&](RichEditBeforePagePaintEventArgs& args) { args.SetPainter(&own); });
  PaintPageContent(event, exporter, *page_, 0);
  EXPECT_EQ(own.draws, 1);
  EXPECT_EQ(own.ModelPage(), page_.Get());
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace qw
