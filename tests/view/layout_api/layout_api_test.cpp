// The layout API over pages laid out by the printer: the element tree, ranges, the visit order,
// the searcher and text collector, the page cache of the document layout, and the page painter's
// walk over the elements, which must draw what the exporter's own walk of the page draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/shape_properties.h"
#include "model/tables/table.h"
#include "platform/qt/qt_canvas.h"
#include "printing/link/document_printer.h"
#include "support/rtf_document.h"
#include "view/layout_api/rich_edit_document_layout.h"
#include "view/painting/graphics_exporter.h"
#include "view/painting/page_painter.h"

namespace qw {
namespace {

// Gives only the body text; the caller adds the RTF header and the closing brace.
std::string Paragraphs(int count) {
  std::string rtf;
  for (int i = 0; i < count; ++i) rtf += "Paragraph number " + std::to_string(i) + "\\par ";
  return rtf;
}

// A document laid out by the printer, with the layout API over it.
class Laid {
 public:
  // The order matters: Format() must run before the layout is handed to the provider, and the
  // provider must exist before the API that reads from it. The members are declared in the same
  // order, so they are destroyed from the API back to the model.
  explicit Laid(std::unique_ptr<DocumentModel> model)
      : model_(std::move(model)), printer_(*model_) {
    printer_.Format();
    provider_ = std::make_unique<StaticDocumentLayoutProvider>(printer_.GetDocumentLayout());
    api_ = std::make_unique<RichEditDocumentLayout>(*provider_);
  }
  explicit Laid(std::string_view rtf) : Laid(ReadRtfDocument(rtf)) {}

  DocumentModel& Model() { return *model_; }
  DocumentLayout& Layout() { return *printer_.GetDocumentLayout(); }
  StaticDocumentLayoutProvider& Provider() { return *provider_; }
  RichEditDocumentLayout& Api() { return *api_; }
  // Dereferences the answer of GetPage, which is null past the last page, so the index must be
  // that of an existing page.
  RichEditLayoutPage& Page(int32_t index) { return *api_->GetPage(index); }

 private:
  std::unique_ptr<DocumentModel> model_;
  BrickDocumentPrinter printer_;
  std::unique_ptr<StaticDocumentLayoutProvider> provider_;
  std::unique_ptr<RichEditDocumentLayout> api_;
};

std::string Text(RichEditDocumentLayout& api, IRichEditLayoutElement& element) {
  return Utf16ToUtf8(api.GetText(element));
}

TEST(RichEditFixedRange, EndsContainsIntersectsAndPrints) {
  const RichEditFixedRange one(5, 1);
  // The end is inclusive: start + length - 1, here 5 + 1 - 1 = 5.
  EXPECT_EQ(one.End(), 5);
  EXPECT_TRUE(one.Contains(5));
  const RichEditFixedRange empty(5, 0);
  // An empty range ends one before its start, 5 + 0 - 1 = 4, and so contains neither position.
  EXPECT_EQ(empty.End(), 4);
  EXPECT_FALSE(empty.Contains(5));
  EXPECT_FALSE(empty.Contains(4));
  EXPECT_EQ(Utf16ToUtf8(RichEditFixedRange(5, 3).ToString()), "5, 3");
  // A length of 7 from 3 ends at 9, the last position of the outer range; a length of 8 ends at
  // 10, one past it.
  EXPECT_TRUE(RichEditFixedRange(0, 10).Contains(RichEditFixedRange(3, 7)));
  EXPECT_FALSE(RichEditFixedRange(0, 10).Contains(RichEditFixedRange(3, 8)));
  // The first pair covers 5 to 14 and 0 to 5 and shares only position 5. The last pair covers 5 to
  // 6 and 7 to 9: neighbours that touch but share nothing.
  EXPECT_TRUE(RichEditFixedRange(5, 10).Intersect(RichEditFixedRange(0, 6)));
  EXPECT_TRUE(RichEditFixedRange(5, 2).Intersect(RichEditFixedRange(0, 100)));
  EXPECT_FALSE(RichEditFixedRange(5, 2).Intersect(RichEditFixedRange(7, 3)));
  EXPECT_EQ(RichEditFixedRange(5, 3), RichEditFixedRange(5, 3));
  EXPECT_FALSE(RichEditFixedRange(5, 3) == RichEditFixedRange(5, 4));
  // The numeric values are pinned at compile time, so inserting or reordering an enumerator before
  // one of these breaks the build.
  static_assert(static_cast<int>(RichEditLayoutType::Page) == 0);
  static_assert(static_cast<int>(RichEditLayoutType::Row) == 11);
  static_assert(static_cast<int>(RichEditLayoutType::CharacterBox) == 42);
  static_assert(static_cast<int>(RichEditLayoutType::ParagraphFrameBox) == 44);
}

TEST(RichEditDocumentLayout, BuildsPagesUpToTheIndexAndDropsThemFromAnInvalidatedPage) {
  Laid laid("{\\rtf1\\ansi\\paperw12240\\paperh15840 " + Paragraphs(300) + "}");
  RichEditDocumentLayout& api = laid.Api();
  ASSERT_GE(laid.Layout().Pages().Count(), 5);
  RichEditLayoutPage* third = api.GetPage(3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Index(), 3);
  RichEditLayoutPage* first = api.GetPage(1);
  RichEditLayoutPage* zero = api.GetPage(0);
  // Asking again must return the same object, not an equal copy: callers may hold page pointers
  // while the page stays cached.
  EXPECT_EQ(api.GetPage(1), first);
  // One past the last page answers null, whereas a negative index throws.
  EXPECT_EQ(api.GetPage(laid.Layout().Pages().Count()), nullptr);
  try {
    api.GetPage(-1);
    FAIL();
  } catch (const ListIndexError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }

  // Sets the completed flag, so that the invalidation below has something to clear.
  laid.Provider().RaiseDocumentFormatted();
  EXPECT_TRUE(api.IsDocumentFormattingCompleted());
  EXPECT_EQ(api.GetPageCount(), laid.Layout().Pages().Count());
  int invalidations = 0;
  // The handler writes to a local of this test, so its token is kept and the handler removed once
  // the counting is over.
  const EventToken token = api.DocumentLayoutInvalidated().Add(
      [&](RichEditDocumentLayout&, const PageFormattedEventArgs&) { ++invalidations; });
  // Drops pages 2 and up from the cache and keeps 0 and 1. The pointer to page 3 taken above is
  // stale from here on and is not used again.
  laid.Provider().RaiseLayoutInvalidated(2);
  EXPECT_FALSE(api.IsDocumentFormattingCompleted());
  EXPECT_EQ(invalidations, 1);
  EXPECT_EQ(api.GetPage(0), zero);
  EXPECT_EQ(api.GetPage(1), first);
  // Page 2 is built anew, so only its index is compared and not its address.
  EXPECT_EQ(api.GetPage(2)->Index(), 2);
  // From beyond the cache: nothing goes, the flag still clears.
  laid.Provider().RaiseDocumentFormatted();
  laid.Provider().RaiseLayoutInvalidated(1000);
  EXPECT_FALSE(api.IsDocumentFormattingCompleted());
  EXPECT_EQ(api.GetPage(1), first);
  api.DocumentLayoutInvalidated().Remove(token);

  // Manual mode answers at once, formatted or not.
  laid.Provider().SetLayoutCalculationMode(CalculationModeType::Manual);
  EXPECT_EQ(api.GetPageCount(), laid.Layout().Pages().Count());

  // A page whose primary formatting is not done is not built.
  qw::Page& last = *laid.Layout().Pages().Last();
  // Pages from 2 on were dropped and only page 2 was fetched again, so with at least five pages
  // the last one has to be built when it is asked for here.
  last.SetPrimaryFormattingComplete(false);
  EXPECT_EQ(api.TryGetPageAsyncSynchronously(last.PageIndex()), nullptr);
  last.SetPrimaryFormattingComplete(true);
  // The earlier null was not remembered: once the formatting flag is back, the same call builds
  // the page.
  EXPECT_NE(api.TryGetPageAsyncSynchronously(last.PageIndex()), nullptr);

  EXPECT_TRUE(RichEditDocumentLayout::IsRangeSupported(RichEditLayoutType::TableCell));
  EXPECT_FALSE(RichEditDocumentLayout::IsRangeSupported(RichEditLayoutType::LineNumberBox));
  EXPECT_FALSE(RichEditDocumentLayout::IsRangeSupported(RichEditLayoutType::Page));
}

TEST(RichEditLayoutPage, HeaderFooterThenBodyWithExactParentsAndRanges) {
  Laid laid(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\header Top line\\par}{\\footer Bottom "
      "line\\par}First body line\\par Second body line\\par}");
  RichEditDocumentLayout& api = laid.Api();
  RichEditLayoutPage& page = laid.Page(0);
  ASSERT_NE(page.Header(), nullptr);
  ASSERT_NE(page.Footer(), nullptr);
  const std::string text = Text(api, page);
  // The page's text runs header, footer, body, so the footer comes before the body although it
  // stands below it on the page.
  EXPECT_EQ(text.find("Top line"), 0u) << text;
  EXPECT_LT(text.find("Bottom line"), text.find("First body line")) << text;
  EXPECT_LT(text.find("First body line"), text.find("Second body line")) << text;

  RichEditLayoutPageArea& area = *page.PageAreas().First();
  RichEditLayoutColumn& column = *area.Columns().First();
  // The parent search compares exact classes: the column's parent is a RichEditLayoutPageArea, and
  // asking for the base class finds nothing. The search also starts above the element, so a page
  // is not its own parent.
  EXPECT_EQ(column.GetParentByType<RichEditLayoutPageAreaBase>(), nullptr);
  EXPECT_EQ(column.GetParentByType<RichEditLayoutPageArea>(), &area);
  EXPECT_EQ(column.GetParentByType<RichEditLayoutPage>(), &page);
  EXPECT_EQ(page.GetParentByType<RichEditLayoutPage>(), nullptr);
  RichEditLayoutColumn& header_column = *page.Header()->Columns().First();
  EXPECT_TRUE(header_column.LineNumbers().IsEmpty());
  // Header text lives in a piece table of its own. Its positions start again there, so a position
  // means something only together with its piece table.
  EXPECT_EQ(FindPieceTable(header_column), page.Header()->GetPieceTable());
  EXPECT_NE(FindPieceTable(header_column), laid.Model().MainPieceTable());

  // Ranges: the first row from the story's start, the column over its rows.
  ASSERT_EQ(column.Rows().Count(), 2);
  RichEditLayoutRow& row = *column.Rows().First();
  EXPECT_EQ(row.Range().Start(), 0);
  EXPECT_EQ(Utf16ToUtf8(api.GetText(row)), "First body line\r");
  // "First body line" has 15 characters at positions 0 to 14, which puts the mark at 15; the
  // inclusive end counts it as part of the row.
  EXPECT_EQ(row.Range().End(), 15);  // the paragraph mark
  EXPECT_EQ(column.Range().Start(), 0);
  EXPECT_EQ(column.Range().End(), column.Rows().Last()->Range().End());
  EXPECT_EQ(page.MainContentRange(), column.Range());
  // Relative bounds move the origin to the given element's corner and leave the size alone.
  const Rect relative = row.GetRelativeBounds(column);
  EXPECT_EQ(relative.left, row.Bounds().left - column.Bounds().left);
  EXPECT_EQ(relative.Width(), row.Bounds().Width());

  // The searcher answers the element of the class, or of a class derived from it.
  PieceTable* main = laid.Model().MainPieceTable();
  // Two is added to this start below, so that the search is for a position inside the row's first
  // word and not on a row boundary.
  const int32_t second_start = column.Rows().Last()->Range().Start();
  EXPECT_EQ(api.GetElementFromPage<RichEditLayoutRow>(second_start + 2, main, page),
            column.Rows().Last());
  // RichEditBox is a base class here, so the box that answers is of some derived class; its range
  // and its parent show that it is the right one.
  RichEditBox* box = api.GetElementFromPage<RichEditBox>(second_start + 2, main, page);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Range().Contains(second_start + 2));
  EXPECT_EQ(box->Parent(), column.Rows().Last());
  // A header's position is not found in the main story's areas.
  EXPECT_EQ(api.GetElementFromPage<RichEditLayoutPageArea>(1, main, page), &area);
  // A position past the end of the story gives null and does not throw.
  EXPECT_EQ(api.GetElementFromPage<RichEditLayoutRow>(100000, main, page), nullptr);
  EXPECT_EQ(api.GetPageIndex(*box), 0);
}

TEST(RichEditLayoutTable, RowsOfThisPageAndCellsWithTheirText) {
  std::string rtf = "{\\rtf1\\ansi\\paperw12240\\paperh15840 Before\\par ";
  // Enough rows to carry the table over to a second page; each has two cells, ending at 3000 and
  // 6000 twips.
  for (int r = 0; r < 120; ++r) {
    rtf += "\\trowd\\cellx3000\\cellx6000\\intbl r" + std::to_string(r) + "a\\cell r" +
           std::to_string(r) + "b\\cell\\row ";
  }
  rtf += "After\\par}";
  Laid laid(rtf);
  RichEditDocumentLayout& api = laid.Api();
  ASSERT_GE(laid.Layout().Pages().Count(), 2);
  for (int32_t p = 0; p < 2; ++p) {
    RichEditLayoutColumn& column = *laid.Page(p).PageAreas().First()->Columns().First();
    ASSERT_EQ(column.Tables().Count(), 1) << p;
    RichEditLayoutTable& table = *column.Tables().First();
    // Only this page's rows, and the cells' rows are not the column's.
    EXPECT_EQ(table.TableRows().Count(), table.ModelTable().Rows().Count());
    // At most the paragraph before or after the table is a row of the column itself; rows inside
    // cells are reached through the table.
    EXPECT_LE(column.Rows().Count(), 1);
    RichEditLayoutTableRow& row = *table.TableRows().First();
    ASSERT_EQ(row.TableCells().Count(), 2);
    const std::string first = Text(api, *row.TableCells().First());
    // The row number differs from page to page, so the digit is taken from the text itself and
    // only the leading "r" is fixed.
    EXPECT_EQ(first.substr(0, 2), "r" + std::string(1, first[1]));
    EXPECT_NE(first.find('a'), std::string::npos) << first;
    // A cell has no text apart from its rows, so its range starts where its first row's does.
    EXPECT_EQ(row.TableCells().First()->Range().Start(),
              row.TableCells().First()->Rows().First()->Range().Start());
    EXPECT_LE(table.Range().Start(), row.Range().Start());
    EXPECT_GE(table.Borders().left.thickness, 0);
  }
  // The table starts on page 0 after a paragraph: the column's range spans both.
  RichEditLayoutColumn& first_column = *laid.Page(0).PageAreas().First()->Columns().First();
  EXPECT_EQ(first_column.Range().Start(), 0);
  // The page ends inside the table, so the column ends where the table's part on this page ends.
  EXPECT_EQ(first_column.Range().End(), first_column.Tables().First()->Range().End());
}

TEST(RichEditLayoutPage, ARowWithoutBoxesShowsAnEmptyRangeAndTheSearchesGoOn) {
  Laid laid("{\\rtf1\\ansi First line\\par Second line\\par}");
  qw::Column& model_column = *laid.Layout().Pages().First()->Areas().First()->Columns().First();
  auto empty = MakeRef<Row>();
  empty->SetBounds({0, 0, 10, 10});
  // Must come before the page is asked for from the API: its elements are built from the layout's
  // rows at that moment and then kept.
  model_column.Rows().Insert(0, empty.Get());
  RichEditDocumentLayout& api = laid.Api();
  RichEditLayoutPage& page = laid.Page(0);
  RichEditLayoutColumn& column = *page.PageAreas().First()->Columns().First();
  // The inserted row and the two lines of text.
  ASSERT_EQ(column.Rows().Count(), 3);
  // A length of 0 keeps the row from claiming position 0, which belongs to the first line of text.
  EXPECT_EQ(column.Rows().First()->Range().Length(), 0);
  EXPECT_FALSE(column.Rows().First()->Range().Contains(0));
  EXPECT_EQ(column.Range().Start(), 0);  // from the first row that shows text
  EXPECT_EQ(column.Range().End(), column.Rows().Last()->Range().End());
  EXPECT_EQ(Text(api, page), "First line\rSecond line\r");
  // Position 2 lies in "First line", now the second row. The search must step over the empty row
  // and not stop at it.
  EXPECT_EQ(api.GetElementFromPage<RichEditLayoutRow>(2, laid.Model().MainPieceTable(), page),
            column.Rows().GetItem(1));
  // Takes the inserted row out again, so that the column is as the printer laid it out before
  // everything is destroyed.
  model_column.Rows().Delete(0);
}

// A provider whose formatter runs on another thread: the count waits for it.
class WorkerProvider final : public IRichEditDocumentLayoutProvider {
 public:
  explicit WorkerProvider(DocumentLayout& layout) : layout(layout) {}
  IRichEditDocument* GetDocument() override { return nullptr; }
  CalculationModeType GetLayoutCalculationMode() override { return CalculationModeType::Automatic; }
  DocumentLayout* GetDocumentLayout() override { return &layout; }
  DocumentLayout* GetDocumentLayoutAsync() override { return &layout; }
  EventToken AddDocumentLayoutInvalidatedHandler(PageFormattedHandler) override { return 1; }
  EventToken AddPageFormattedHandler(PageFormattedHandler) override { return 2; }
  // Keeps the handler, so that the test can announce the end of formatting from a thread of its
  // choice.
  EventToken AddDocumentFormattedHandler(DocumentFormattedHandler handler) override {
    formatted = std::move(handler);
    return 3;
  }
  // The handlers are not really removed: the tokens are constants and the stored handler stays.
  // The test must therefore not call it once the API that registered it is gone.
  void RemoveDocumentLayoutInvalidatedHandler(EventToken) override {}
  void RemovePageFormattedHandler(EventToken) override {}
  void RemoveDocumentFormattedHandler(EventToken) override {}
  void PerformPageSecondaryFormatting(Page&) override {}
  // The field stands for a caller that already holds the formatter. Waiting would then be waiting
  // for itself, so the API must count without the notification.
  bool FormatRestOnCallingThread() override { return holds_formatter; }

  DocumentLayout& layout;
  DocumentFormattedHandler formatted;
  bool holds_formatter = false;
};

TEST(RichEditDocumentLayout, PageCountWaitsForTheWorkerUnlessTheCallerHoldsTheFormatter) {
  Laid laid("{\\rtf1\\ansi " + Paragraphs(100) + "}");
  const int32_t pages = laid.Layout().Pages().Count();
  // A complete layout counts at once, notified or not.
  EXPECT_FALSE(laid.Api().IsDocumentFormattingCompleted());
  EXPECT_EQ(laid.Api().GetPageCount(), pages);

  WorkerProvider provider(laid.Layout());
  // A second API over the same finished layout, so both must arrive at the same number of pages.
  RichEditDocumentLayout api(provider);
  provider.holds_formatter = true;  // laid out on the caller's thread: no wait
  EXPECT_EQ(api.GetPageCount(), pages);
  provider.holds_formatter = false;
  // The delay gives the main thread time to reach the wait in GetPageCount before the event comes.
  // The lambda uses the provider by reference, so the thread is joined before the provider goes
  // out of scope.
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    provider.formatted();
  });
  // Blocks until the worker has called the handler; if the notification did not wake it, the test
  // would hang here.
  EXPECT_EQ(api.GetPageCount(), pages);
  worker.join();
  EXPECT_TRUE(api.IsDocumentFormattingCompleted());
}

TEST(RichEditLayoutTable, BordersAreAtLeastOneUnitUnlessTheyHaveNoWidth) {
  // The top border is 1 twip wide and the bottom one 60 twips, or 3 points; the left border is not
  // given at all.
  Laid laid(
      "{\\rtf1\\ansi\\trowd\\clbrdrt\\brdrs\\brdrw1\\clbrdrb\\brdrs\\brdrw60\\cellx3000"
      "\\intbl a\\cell\\row After\\par}");
  RichEditLayoutTableCell& cell = *laid.Page(0)
                                       .PageAreas()
                                       .First()
                                       ->Columns()
                                       .First()
                                       ->Tables()
                                       .First()
                                       ->TableRows()
                                       .First()
                                       ->TableCells()
                                       .First();
  EXPECT_EQ(cell.Borders().top.thickness, 1);  // a twentieth of a point is less than a unit
  EXPECT_GT(cell.Borders().bottom.thickness, 1);
  // The minimum of one unit applies only to a border that has a width; a missing one stays at 0
  // and does not become a hairline.
  EXPECT_EQ(cell.Borders().left.thickness, 0);
  EXPECT_EQ(cell.Borders().top.style, BorderLineStyle::Single);
}

TEST(RichEditLayoutFloatingObject, RotationIsInDegreesOfTheShape) {
  RegisterOpenXmlImportFormat();
  RegisterTextBoxContentPrinter();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // The document must be loaded before the model moves into Laid, whose constructor formats it at
  // once.
  LoadDocument(*model, std::filesystem::path(QW_CORPUS_DIR) / "docx/tika-testHoverAndVml.docx",
               RichEditDocumentFormat::Undefined);
  Laid laid(std::move(model));
  RichEditLayoutFloatingObject* object = nullptr;
  // Stops after the first page that has a floating object. Within that page a later non-empty list
  // replaces the object found in an earlier one; any of them serves this test.
  for (int32_t p = 0; p < laid.Layout().Pages().Count() && !object; ++p) {
    RichEditLayoutPage& page = laid.Page(p);
    for (auto* list : {&page.FloatingObjects(), &page.BackgroundFloatingObjects(),
                       &page.ForegroundFloatingObjects()}) {
      if (!list->IsEmpty()) object = list->First();
    }
  }
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->AnchorRun(), nullptr);
  object->AnchorRun()->Shape().SetRotation(90 * RichEditLayoutFloatingObject::kUnitsPerDegree);
  EXPECT_DOUBLE_EQ(object->RotationAngle(), 90.0);
  // A degree is 60000 units, so 30000 is half a degree. The angle is read from the shape at each
  // call, so the change shows without laying the page out again.
  object->AnchorRun()->Shape().SetRotation(30000);
  EXPECT_DOUBLE_EQ(object->RotationAngle(), 0.5);
  // The anchor box on the page leads back to its object.
  if (RichEditFloatingObjectAnchorBox* anchor = object->AnchorBox()) {
    EXPECT_EQ(anchor->FloatingObjectBox(), object);
  }
}

TEST(RichEditLayoutVisitor, AnEmptyRowStillRunsItsDecorationVisits) {
  Laid laid("{\\rtf1\\ansi Plain\\par}");
  // Writes down the visits in order. The first two overrides also call the base class to go on
  // into their boxes; the other three only log.
  struct Counting : RichEditLayoutVisitor {
    void VisitRowBackground(RichEditRowExtendedBoxes& boxes) override {
      log += "background ";
      RichEditLayoutVisitor::VisitRowBackground(boxes);
    }
    void VisitUnderlineBoxes(RichEditUnderlineBoxCollection& boxes) override {
      log += "underlines ";
      RichEditLayoutVisitor::VisitUnderlineBoxes(boxes);
    }
    void VisitStrikeoutBoxes(RichEditStrikeoutBoxCollection& /*boxes*/) override {
      log += "strikeouts ";
    }
    void VisitErrorBoxes(RichEditErrorBoxCollection& /*boxes*/) override { log += "errors "; }
    void VisitBookmarkBoxes(RichEditBookmarkBoxCollection& /*boxes*/) override {
      log += "bookmarks";
    }
    std::string log;
  } visitor;
  visitor.Visit(*laid.Page(0).PageAreas().First()->Columns().First()->Rows().First());
  // The text has no decorations, yet each collection is visited once, in this fixed order. A
  // visitor that draws can thus rely on the background coming first.
  EXPECT_EQ(visitor.log, "background underlines strikeouts errors bookmarks");
}

// A continuous section goes on on the page in an area of its own: the page's frame is visited once,
// after both areas, as the page's own walk draws it.
TEST(RichEditLayoutVisitor, APageOfTwoSectionsVisitsItsFrameOnce) {
  // \sbknone starts the second section on the same page, which gives it two areas. The paragraph
  // in the second one is positioned relative to the page and becomes the frame.
  Laid laid(
      "{\\rtf1\\ansi first\\par\\sect\\sectd\\sbknone "
      "\\pard\\phpg\\posx2000\\pvpg\\posy9000\\absw3000 framed\\par\\pard second\\par}");
  ASSERT_EQ(laid.Layout().Pages().Count(), 1);
  RichEditLayoutPage& page = laid.Page(0);
  ASSERT_EQ(page.PageAreas().Count(), 2);
  ASSERT_EQ(page.Frames().Count(), 1);
  struct Counting : RichEditLayoutVisitor {
    void VisitPageArea(RichEditLayoutPageArea& area) override {
      log += "area ";
      // The base call goes down into the area. Without it a frame visited from inside an area
      // would be missed, and the single count below would prove nothing.
      RichEditLayoutVisitor::VisitPageArea(area);
    }
    void VisitFrame(RichEditLayoutFrame& /*frame*/) override { log += "frame "; }
    std::string log;
  } visitor;
  visitor.Visit(page);
  // Both areas come first and the frame once after them; if each area visited it, the log would
  // show it twice.
  EXPECT_EQ(visitor.log, "area area frame ");
}

// Paints a page through the page painter: with the API page (the element walk) or without (the
// exporter's own walk of the layout page).
QImage PaintPage(DocumentModel& model, qw::Page& page, RichEditLayoutPage* api_page,
                 BoxMeasurer* measurer, const BeforePagePaintEvent& handlers = {}) {
  // A tenth of the layout size keeps the images small; the two extra pixels make up for rounding
  // the size down.
  const double scale = 0.1;
  const Rect& bounds = page.Bounds();
  QImage image(static_cast<int>(bounds.Width() * scale) + 2,
               static_cast<int>(bounds.Height() * scale) + 2, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be filled before two images can be compared.
  image.fill(Qt::white);
  QPainter painter(&image);
  qt::QtCanvas canvas(painter);
  // The canvas restores the painter's state when it goes, before the painter ends.
  CanvasPainter layout_painter(canvas, {scale, scale, -bounds.left * scale, -bounds.top * scale},
                               measurer);
  // The offset in the painter above brings the page's corner to the image's origin, but the
  // exporter still works in layout units. Its rectangle therefore reaches to the page's right and
  // bottom edges in the layout.
  GraphicsDocumentLayoutExporter exporter(
      model, layout_painter, Rect{0, 0, bounds.right, bounds.bottom}, DefaultTextColors());
  // A null api_page selects the exporter's own walk; otherwise the elements of the API page are
  // visited.
  PaintPageContent(handlers, exporter, page, page.PageIndex(), api_page);
  return image;
}

// Qt needs an application object before text can be drawn with its fonts. QGuiApplication keeps
// references to argc and argv for its whole life, so they are members declared before app_ and
// outlive it.
class PagePainterTest : public ::testing::Test {
 protected:
  int argc_ = 1;
  char name_[24] = "view_layout_api_tests";
  // The argument list ends with a null pointer, as for main; argc_ does not count it.
  char* argv_[2] = {name_, nullptr};
  QGuiApplication app_{argc_, argv_};
};

TEST_F(PagePainterTest, TheElementWalkDrawsWhatTheExporterWalkDraws) {
  // The formats must be registered before the first model asks for its format services, or the
  // files below could not be read.
  RegisterPlainTextFileFormats();
  RegisterOpenXmlImportFormat();
  RegisterRtfImportFileFormat();
  RegisterTextBoxContentPrinter();
  const std::filesystem::path corpus(QW_CORPUS_DIR);
  int32_t pages_compared = 0;
  for (const char* folder : {"rtf", "docx"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus / folder)) {
      const std::string name = entry.path().filename().string();
      auto model = DocumentModel::Create();
      AddDocumentFormatServices(*model);
      try {
        LoadDocument(*model, entry.path(), RichEditDocumentFormat::Undefined);
      } catch (const Exception&) {
        continue;  // files the readers refuse are not this test's business
      }
      Laid laid(std::move(model));
      // The reader builds a damaged table for this file: a nested table whose cell is in no row is
      // drawn by the exporter's walk of the column but not reached through the cells.
      const bool damaged = name == "lo-tika-testWORD_embedded_pics.rtf";
      // At most two pages of a document are painted, so the count after the loops passes 100 only
      // if at least 51 documents were laid out.
      for (int32_t p = 0; p < laid.Layout().Pages().Count() && p < 2; ++p) {
        qw::Page& page = *laid.Layout().Pages().GetItem(p);
        const QImage visited =
            PaintPage(laid.Model(), page, &laid.Page(p), laid.Layout().Measurer());
        if (!damaged) {
          // Both images come from the same layout and measurer, so a difference can only come from
          // the walk. QImage compares the pixels exactly, with no tolerance.
          const QImage walked = PaintPage(laid.Model(), page, nullptr, laid.Layout().Measurer());
          EXPECT_EQ(visited, walked) << name << " page " << p;
        }
        // Painting again, from the elements kept, gives the same pixels.
        if (p == 0) {
          // The API returns its cached page again, so this fails if the first painting changed the
          // elements or used them up.
          EXPECT_EQ(PaintPage(laid.Model(), page, &laid.Page(p), laid.Layout().Measurer()), visited)
              << name;
        }
        ++pages_compared;
      }
    }
  }
  // Guards against a test that passes by skipping: if the corpus were absent or its files refused,
  // there would be too few pages.
  EXPECT_GT(pages_compared, 100);
}

TEST_F(PagePainterTest, AHandlerThatClearsThePainterLeavesThePageBlank) {
  Laid laid("{\\rtf1\\ansi{\\header Head\\par}Body text\\par}");
  qw::Page& page = *laid.Layout().Pages().First();
  BeforePagePaintEvent handlers;
  bool saw_nothing_bound = false;
  // Runs before anything is drawn. At that point the arguments carry neither page nor canvas, and
  // taking the painter away cancels the drawing.
  handlers.Add([&](RichEditBeforePagePaintEventArgs& args) {
    saw_nothing_bound = args.GetPage() == nullptr && args.Canvas() == nullptr;
    args.SetPainter(nullptr);
  });
  QImage blank(PaintPage(laid.Model(), page, &laid.Page(0), laid.Layout().Measurer(), handlers));
  EXPECT_TRUE(saw_nothing_bound);
  // Images are equal only with the same size and format, so the reference takes both from the
  // painted image.
  QImage white(blank.size(), blank.format());
  white.fill(Qt::white);
  EXPECT_EQ(blank, white);
  // The same page without the handler does leave ink, so the blank image above is the handler's
  // doing.
  EXPECT_NE(PaintPage(laid.Model(), page, &laid.Page(0), laid.Layout().Measurer()), white);
}

// Arabic in a font without Arabic letters is drawn on screen in a face that has them: it leaves
// about the ink the same words leave in that face, not the font's missing-glyph marks.
TEST_F(PagePainterTest, ArabicInAFontWithoutArabicLettersLeavesTheInkOfItsLetters) {
  const auto document = [](const char* font) {
    return std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ") + font +
           ";}}\\pard\\fs96 \\u1607?\\u1584?\\u1575? \\u1606?\\u1589? "
           "\\u1593?\\u1585?\\u1576?\\u1610?\\par}";
  };
  // Counts the pixels darker than grey 160, which leaves out the white paper and the faint edges
  // that smoothing adds.
  const auto ink = [](const QImage& image) {
    int64_t dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return dark;
  };
  Laid serif(document("Times New Roman"));
  Laid sans(document("DejaVu Sans"));
  const int64_t serif_ink = ink(PaintPage(serif.Model(), *serif.Layout().Pages().First(),
                                          &serif.Page(0), serif.Layout().Measurer()));
  const int64_t sans_ink = ink(PaintPage(sans.Model(), *sans.Layout().Pages().First(),
                                         &sans.Page(0), sans.Layout().Measurer()));
  // Without real ink in the reference the ratios below would say nothing; two blank pages must not
  // count as a match.
  ASSERT_GT(sans_ink, 20);
  // The ink may differ by about a quarter either way: for a reference of 1000 pixels, 801 to 1249
  // pass. An exact match is not asked for, since the faces chosen for the two documents need not
  // be the same.
  EXPECT_GT(serif_ink, sans_ink * 4 / 5);
  EXPECT_LT(serif_ink, sans_ink * 5 / 4);
}

}  // namespace
}  // namespace qw
