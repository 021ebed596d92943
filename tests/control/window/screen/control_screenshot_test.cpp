// The published control on a real X display (run under xvfb-run), both rulers hidden: a corpus
// document in print layout with the first line selected, then with the caret at its end. The grabs
// are written to the test's output folder as PNG files.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <functional>

#include "../qt_application_environment.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/selection_layout_items.h"
#include "model/core/ruler_options.h"
#include "model/document/document_model.h"
#include "model/story/selection.h"
#include "view/core/page_view_info_generator.h"

namespace qw {
namespace {

using testing::Grab;
using testing::OutputFolder;
using testing::PumpUntilShown;
using testing::Settle;

// The page colour under the selection's half-transparent blue.
QRgb Blended(QRgb page) {
  // The weights 128 and 127 add up to 255, so the result stays within 0 to 255. For a white page,
  // red gives (255 * 128 + 80 * 127) / 255 = 167, green 203 and blue 241, with the fractions cut
  // off.
  const auto mix = [](int under, int over) { return (under * 128 + over * 127) / 255; };
  return qRgb(mix(qRed(page), 80), mix(qGreen(page), 151), mix(qBlue(page), 227));
}

// Allows a difference of 3 in each channel for rounding and ignores alpha. White and its blend are
// 88 apart in red, so no pixel can count as both.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
         std::abs(qBlue(a) - qBlue(b)) <= 3;
}

int CountNear(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Near(image.pixel(x, y), colour)) ++count;
  return count;
}

TEST(ControlOnScreen, ShowsTheDocumentWithItsSelectionAndCaret) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(900, 700);
  control.Options()->HorizontalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  control.Options()->VerticalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  control.DocumentServer().LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx").string()));
  control.show();
  control.activateWindow();
  control.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  // The first page view is read further down by index, so the test waits until the view has at
  // least one.
  ASSERT_TRUE(PumpUntilShown([&control] {
    RichEditView* view = control.ViewHost().ActiveView();
    return view != nullptr && view->PageViewInfos().Count() > 0;
  }));
  Settle();

  // Ctrl+Home must come first: Shift+End then extends from the start of the document to the end of
  // its first line, which keeps the selection on the first page.
  QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&control, Qt::Key_End, Qt::ShiftModifier);
  Settle();
  // Stops early if the keys selected nothing; the colour counts below would otherwise fail without
  // showing the cause.
  ASSERT_GT(control.DocumentServer().GetDocumentModelOrNull()->Selection().Length(), 0);
  const QImage selected = Grab(control);
  selected.save(QString::fromStdString((OutputFolder() / "control_selected.png").string()));
  const QRgb page = qRgb(255, 255, 255);
  EXPECT_GT(CountNear(selected, Blended(page)), 100) << "the selected line shows the blue";
  EXPECT_GT(CountNear(selected, page), 10000) << "the page shows";
  // Inside each rectangle of the selection layout every pixel without glyph ink is the blend,
  // none is the bare page; just beside the rectangle the page shows unblended.
  RichEditView& view = *control.ViewHost().ActiveView();
  const PageViewInfo& first = *view.PageViewInfos().GetItem(0);
  std::unique_ptr<SelectionLayoutItemList> items =
      view.SelectionLayout().GetPageSelection(*first.GetPage());
  ASSERT_NE(items, nullptr);
  int rows = 0;
  for (int32_t i = 0; i < items->Count(); ++i) {
    // Items that are not rows have no row rectangle to test and are passed over. The count of rows
    // is checked after the loop, so a list without any row cannot pass unnoticed.
    const auto* row = dynamic_cast<const RowSelectionLayoutBase*>(&items->GetItem(i));
    if (row == nullptr) continue;
    ++rows;
    // Turns the layout rectangle into pixels of the control, the coordinates in which the grabbed
    // image is read. Both sides must exceed 2 because the scan drops one pixel at each edge; a
    // width of 3 still leaves one column.
    const Rect r = control.GetPixelPhysicalBounds(&first, row->Bounds());
    ASSERT_GT(r.Width(), 2);
    ASSERT_GT(r.Height(), 2);
    int blended = 0;
    int bare = 0;
    // One pixel in from each edge: the rounding of the edges may go either way.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + 1; x < r.right - 1; ++x) {
        if (Near(selected.pixel(x, y), Blended(page))) ++blended;
        if (Near(selected.pixel(x, y), page)) ++bare;
      }
    // Glyphs cover part of the row, so just over a third of the inner pixels must be the blend. A
    // row of 100 by 20 has 98 * 18 = 1764 inner pixels and needs more than 588.
    EXPECT_GT(blended, (r.Width() - 2) * (r.Height() - 2) / 3) << "row " << i;
    EXPECT_EQ(bare, 0) << "row " << i;
    int outside_page = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      // Column r.right + 1 leaves a spare column for edges that round outwards. No pixel there may
      // be blended, but a single bare page pixel is enough, as other things may be drawn beside
      // the row.
      EXPECT_FALSE(Near(selected.pixel(r.right + 1, y), Blended(page)))
          << "row " << i << " y " << y;
      if (Near(selected.pixel(r.right + 1, y), page)) ++outside_page;
    }
    EXPECT_GT(outside_page, 0) << "row " << i;
  }
  EXPECT_GT(rows, 0);

  // End without Shift drops the selection and leaves the caret at the end of the line, so the
  // blend must be gone from the next grabs.
  QTest::keyClick(&control, Qt::Key_End);
  Settle();
  // The caret is switched explicitly for each of two grabs with nothing else changed between them,
  // so a pixel that differs belongs to the caret.
  control.Carets().SetHiddenForTest(false);
  const QImage with_caret = Grab(control);
  control.Carets().SetHiddenForTest(true);
  const QImage without_caret = Grab(control);
  with_caret.save(QString::fromStdString((OutputFolder() / "control_caret.png").string()));
  EXPECT_EQ(CountNear(with_caret, Blended(page)), 0) << "no selection after End";
  const Rect caret = control.Carets().Main().Bounds();
  ASSERT_GT(caret.Height(), 0);
  EXPECT_EQ(caret.Width(), 1);
  int differing = 0;
  // The bottom is exclusive, so the loop visits exactly Height() rows, and equality below means
  // that every pixel of the column changed.
  for (int y = caret.top; y < caret.bottom; ++y)
    if (with_caret.pixel(caret.left, y) != without_caret.pixel(caret.left, y)) ++differing;
  EXPECT_EQ(differing, caret.Height()) << "the caret is a column of inverted pixels";
  // The column to the right must be the same in both grabs, which shows that the drawn caret is no
  // wider than its bounds say.
  for (int y = caret.top; y < caret.bottom; ++y) {
    EXPECT_EQ(with_caret.pixel(caret.left + 1, y), without_caret.pixel(caret.left + 1, y));
  }
}

}  // namespace
}  // namespace qw
