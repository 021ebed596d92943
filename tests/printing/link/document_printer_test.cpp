#include "printing/link/document_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/document_settings.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "printed_pages.h"
#include "printing/link/printing_document_exporter.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/export_flow.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

std::unique_ptr<DocumentModel> ReadRtf(std::string_view rtf) { return ReadRtfDocument(rtf); }

std::string Paragraphs(int count) {
  std::string rtf = "{\\rtf1\\ansi\\paperw12240\\paperh15840 ";
  for (int i = 0; i < count; ++i) rtf += "Paragraph number " + std::to_string(i) + "\\par ";
  return rtf + "}";
}

// The items of a cell of a given kind, at any depth.
template <typename T>
std::vector<const T*> Find(const OfficeBrick& cell) {
  std::vector<const T*> found;
  for (const auto& item : cell.Items()) {
    if (const auto* t = dynamic_cast<const T*>(item.get())) found.push_back(t);
    if (const auto* inner = dynamic_cast<const OfficeBrick*>(item.get())) {
      for (const T* t : Find<T>(*inner)) found.push_back(t);
    }
  }
  return found;
}

TEST(BrickDocumentPrinter, FormatsTheWholeDocumentAndHandsOverLayoutAndMeasurer) {
  struct Case {
    int paragraphs;
    bool several_pages;
  };
  for (const Case c : {Case{1, false}, Case{200, true}}) {
    auto model = ReadRtf(Paragraphs(c.paragraphs));
    BrickDocumentPrinter printer(*model);
    EXPECT_EQ(printer.Pages(), nullptr);
    printer.Format();
    ASSERT_NE(printer.Pages(), nullptr);
    const int32_t pages = printer.Pages()->Count();
    EXPECT_EQ(pages > 1, c.several_pages) << c.paragraphs;
    for (int32_t i = 0; i < pages; ++i) {
      EXPECT_TRUE(printer.Pages()->GetItem(i)->PrimaryFormattingComplete());
      EXPECT_TRUE(printer.Pages()->GetItem(i)->SecondaryFormattingComplete());
    }
    std::unique_ptr<BoxMeasurer> measurer = printer.ReleaseMeasurer();
    std::unique_ptr<DocumentLayout> layout = printer.ReleaseDocumentLayout();
    ASSERT_NE(measurer, nullptr);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Pages().Count(), pages);
    EXPECT_EQ(layout->Measurer(), measurer.get());
    layout.reset();
  }
}

TEST(BrickDocumentPrinter, TakesTheFormattingControllerFromTheFactory) {
  auto model = ReadRtf(Paragraphs(3));
  int made = 0;
  BrickDocumentPrinter printer(*model, [&](DocumentLayout& layout, PieceTable& piece_table) {
    ++made;
    return std::unique_ptr<DocumentFormattingController>(
        DocumentFormattingController::Create<PrintLayoutDocumentFormattingController>(layout,
                                                                                      piece_table));
  });
  printer.Format();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(printer.Pages()->Count(), 1);
}

class TextBoxPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = ReadRtf("{\\rtf1\\ansi Body\\par}");
    text_box_ = TextBoxContentType::Create(*model_);
    measurer_ = std::make_unique<BoxMeasurer>(model_.get());
  }
  void Fill(int paragraphs) {
    PieceTable& story = text_box_->PieceTable();
    int32_t position = 0;
    for (int i = 0; i < paragraphs; ++i) {
      const std::u16string text = u"Line of the text box";
      story.InsertText(position, text);
      position += static_cast<int32_t>(text.size());
      if (i + 1 < paragraphs) {
        story.InsertParagraph(position);
        ++position;
      }
    }
  }
  std::unique_ptr<DocumentModel> model_;
  TextBoxContentType* text_box_ = nullptr;  // the model's
  std::unique_ptr<BoxMeasurer> measurer_;
};

TEST_F(TextBoxPrinting, AnEmptyStoryHasNoHeight) {
  TextBoxFloatingObjectContentPrinter printer(*text_box_, nullptr, *measurer_);
  EXPECT_EQ(printer.Pages(), nullptr);
  EXPECT_EQ(printer.Columns(), nullptr);
  printer.SetColumnLocation({100, 200});
  printer.SetColumnSize({1000, 500});
  CustomPieceTable* before = measurer_->PieceTable();
  printer.Format(INT32_MAX);
  EXPECT_EQ(measurer_->PieceTable(), before);
  ASSERT_NE(printer.Columns(), nullptr);
  EXPECT_EQ(printer.GetEffectiveHeight(), 0);
}

TEST_F(TextBoxPrinting, ColumnsContinueBelowEachOtherOnOnePage) {
  Fill(40);
  TextBoxFloatingObjectContentPrinter printer(*text_box_, nullptr, *measurer_);
  printer.SetColumnLocation({100, 200});
  printer.SetColumnSize({1500, 300});
  const int32_t reached = printer.Format(INT32_MAX);
  ASSERT_NE(printer.Pages(), nullptr);
  EXPECT_EQ(printer.Pages()->Count(), 1);
  ColumnCollection& columns = *printer.Columns();
  ASSERT_GT(columns.Count(), 1);
  EXPECT_EQ(columns.First()->Bounds().top, 200);
  for (int32_t i = 1; i < columns.Count(); ++i) {
    const Column& previous = *columns.GetItem(i - 1);
    ASSERT_FALSE(previous.Rows().IsEmpty());
    EXPECT_EQ(columns.GetItem(i)->Bounds().top, previous.Rows().Last()->Bounds().bottom);
    EXPECT_EQ(columns.GetItem(i)->Bounds().left, 100);
  }
  EXPECT_GT(printer.GetEffectiveHeight(), 500);
  EXPECT_EQ(reached, printer.GetEffectiveHeight());
}

TEST_F(TextBoxPrinting, AMaximumHeightStopsFormatting) {
  Fill(40);
  TextBoxFloatingObjectContentPrinter printer(*text_box_, nullptr, *measurer_);
  printer.SetColumnLocation({0, 0});
  printer.SetColumnSize({1500, 100000});
  EXPECT_LE(printer.Format(400), 400);
  int32_t rows = 0;
  for (int32_t i = 0; i < printer.Columns()->Count(); ++i)
    rows += printer.Columns()->GetItem(i)->Rows().Count();
  EXPECT_LT(rows, 40);
}

// A measurer whose text measuring fails, as a broken font would make it.
class FailingMeasurer : public BoxMeasurer {
 public:
  using BoxMeasurer::BoxMeasurer;
  void MeasureText(BoxInfo&, std::u16string_view, const FontInfo&) override {
    throw Exception(u"The font cannot be measured");
  }
};

// When formatting raises, the measurer measures the story it measured before, and everything the
// formatting made is freed (the sanitizer build finds what is not).
TEST_F(TextBoxPrinting, AFailedFormatRestoresTheMeasurersStory) {
  Fill(3);
  FailingMeasurer failing(model_.get());
  CustomPieceTable* before = failing.PieceTable();
  {
    TextBoxFloatingObjectContentPrinter printer(*text_box_, nullptr, failing);
    printer.SetColumnLocation({0, 0});
    printer.SetColumnSize({1500, 3000});
    EXPECT_THROW(printer.Format(INT32_MAX), Exception);
    EXPECT_EQ(failing.PieceTable(), before);
  }
  EXPECT_EQ(failing.PieceTable(), before);
}

// --- the printers of the link and the exporter ---

class FormattedReport {
 public:
  explicit FormattedReport(std::string_view rtf)
      : model(ReadRtf(rtf)), control(*model, false), link(control) {
    link.BuildReport();
  }
  std::unique_ptr<DocumentModel> model;
  DocumentModelPrintingControl control;
  RichEditControlReportLink link;
};

TEST(RichEditPrinter, PageCountIsOneWithoutALayout) {
  auto model = ReadRtf(Paragraphs(200));
  DocumentModelPrintingControl control(*model, false);
  RichEditControlReportLink link(control);
  std::unique_ptr<IRichEditPrinter> printer = control.CreatePrinter();
  EXPECT_EQ(printer->PageCount(), 1);
  printer->Initialize(link);
  EXPECT_GT(printer->PageCount(), 1);
  EXPECT_EQ(printer->DocumentDPI(), 300);
  printer->Finalize(link);
  EXPECT_EQ(printer->PageCount(), 1);
}

TEST(RichEditPrinter, EveryPageKeepsItsOwnPaperAndOrientation) {
  FormattedReport report(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440 Portrait\\sect\\sectd"
      "\\lndscpsxn\\pgwsxn15840\\pghsxn12240 Landscape\\par}");
  const auto& pages = report.link.Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(pages[0].landscape);
  EXPECT_EQ(pages[0].width, 2550);
  EXPECT_EQ(pages[0].height, 3300);
  // Landscape paper is kept as for portrait, turned by the orientation.
  EXPECT_TRUE(pages[1].landscape);
  EXPECT_EQ(pages[1].width, 2550);
  EXPECT_EQ(pages[1].height, 3300);
  EXPECT_EQ(pages[0].margins.left, 300);
  // The pages stack without gaps.
  const auto& root = report.link.RootCell().Items();
  EXPECT_EQ(root[0]->BoundsRect().bottom, root[1]->BoundsRect().top);
  EXPECT_EQ(root[1]->BoundsRect().Width(), 3300);
  EXPECT_EQ(report.link.Progress(), 100);
}

TEST(PrintingDocumentExporter, TextBricksCarryTheMeasuredGlyphsAndNoBlanks) {
  FormattedReport report("{\\rtf1\\ansi\\fs21 Hello world\\tab again\\line end\\par}");
  ASSERT_EQ(report.link.PageCount(), 1);
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  std::vector<std::u16string> texts;
  for (const OfficeTextBrick* text : Find<OfficeTextBrick>(page)) {
    texts.push_back(text->Text());
    ASSERT_TRUE(text->HasText());
    int64_t width = 0;
    for (int32_t w : text->GlyphWidths()) width += w;
    // Glyph advances and bounds in the same units.
    EXPECT_NEAR(static_cast<double>(width), text->BoundsRect().Width(), 2.0);
    // 10.5 points stay 10.5 (10.5 / 72 x 300 layout units), not 10 or 11.
    EXPECT_NEAR(text->Font().em_height, 43.75, 0.3);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Hello", u"world", u"again", u"end"}));
  EXPECT_EQ(page.ItemCount(), 4u);
}

TEST(PrintingDocumentExporter, UnderlinesBecomeLineBricksOfTheirKind) {
  FormattedReport report("{\\rtf1\\ansi Plain {\\ul single} {\\uldb double} {\\ulwave wave}\\par}");
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  const auto solid = Find<SolidLineBrick>(page);
  ASSERT_EQ(solid.size(), 2u);
  EXPECT_EQ(solid[0]->LineCount(), 1);
  EXPECT_EQ(solid[1]->LineCount(), 2);
  ASSERT_EQ(Find<WavyLineBrick>(page).size(), 1u);
  for (const SolidLineBrick* line : solid) {
    EXPECT_GT(line->BoundsRect().Width(), 0);
    EXPECT_GT(line->BoundsRect().Height(), 0);
  }
}

// A table row: a cell with text becomes a container that clips to the cell and holds the text
// relative to it; an empty cell leaves an empty transparent container; a shaded cell prints its
// shading (in both rows, which share the cell formats), and no white fill is printed. A table
// nested in a cell makes a brick of its text.
TEST(PrintingDocumentExporter, TableCellsBecomeClippingContainers) {
  FormattedReport report(
      "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\trowd\\cellx2000\\cellx4000\\clcbpat1\\cellx6000"
      "\\pard\\intbl Text\\cell\\cell Shaded\\cell\\row"
      "\\pard\\intbl Outer\\par"
      "\\pard\\intbl\\itap2 Inner\\nestcell{\\*\\nesttableprops\\trowd\\clcbpat2\\cellx1500"
      "\\nestrow}\\cell\\cell\\cell\\row\\pard After\\par}");
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  std::vector<const OfficeBrick*> clipping, empty;
  for (const OfficeBrick* cell : Find<OfficeBrick>(page)) {
    if (cell->ClipsItems()) clipping.push_back(cell);
    if (cell->ItemCount() == 0) empty.push_back(cell);
  }
  ASSERT_FALSE(clipping.empty());
  ASSERT_FALSE(empty.empty());
  std::vector<std::u16string> texts;
  for (const OfficeTextBrick* t : Find<OfficeTextBrick>(page)) texts.push_back(t->Text());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Text", u"Shaded", u"Outer", u"Inner", u"After"}));
  for (const OfficeBrick* cell : clipping) {
    EXPECT_GT(cell->BoundsRect().Width(), 0);
    for (const auto& item : cell->Items()) {
      // Relative to the cell, inside it.
      EXPECT_GE(item->BoundsRect().left, -1);
      EXPECT_LE(item->BoundsRect().right, cell->BoundsRect().Width() + 1);
    }
  }
  for (const OfficeBrick* cell : empty) {
    EXPECT_EQ(cell->BoundsRect(), painting::Rect{});
    EXPECT_EQ(cell->Color(), painting::kCanvasColorNone);
    EXPECT_FALSE(cell->ClipsItems());
  }
  std::vector<painting::CanvasColor> fills;
  for (const OfficeRectBrick* rect : Find<OfficeRectBrick>(page)) fills.push_back(rect->Color());
  // Red (0x0000FF as the canvas keeps colours) in the third cell of both rows.
  EXPECT_EQ(std::count(fills.begin(), fills.end(), 0x0000FFu), 2);
  // The nested table takes its background from its cell: blue behind "Inner".
  EXPECT_EQ(std::count(fills.begin(), fills.end(), 0xFF0000u), 1);
  for (painting::CanvasColor c : fills) EXPECT_NE(c, painting::kCanvasColorWhite);
}

TEST(PrintingDocumentExporter, AskingForThePainterIsNotImplemented) {
  auto model = ReadRtf(Paragraphs(1));
  PrintingDocumentExporter exporter(*model, &model->DocumentSettings(), DefaultTextColors());
  try {
    exporter.GetPainter();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Painter");
  }
}

TEST(PrintingDocumentExporter, ConvertsLayoutColours) {
  EXPECT_EQ(PrintingDocumentExporter::ConvertColor(0x00FFFFFF), painting::kCanvasColorNone);
  EXPECT_EQ(PrintingDocumentExporter::ConvertColor(0xFF112233), 0x332211u);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(PrintingDocumentExporter, PoolsFontsAndSetsThePageBackground) {
  FormattedReport report("{\\rtf1\\ansi one {\\b two} three {\\b four}\\par}");
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  const auto texts = Find<OfficeTextBrick>(page);
  ASSERT_EQ(texts.size(), 4u);
  // Plain and bold: two fonts, each met twice.
  EXPECT_EQ(report.link.FontPool().size(), 2u);
  EXPECT_EQ(texts[0]->FontIndex(), texts[2]->FontIndex());
  EXPECT_EQ(texts[1]->FontIndex(), texts[3]->FontIndex());
  EXPECT_NE(texts[0]->FontIndex(), texts[1]->FontIndex());
  // The control does not ask for the page colour: no background brush.
  EXPECT_EQ(report.link.PrinterPage().background.mode, PrinterPageBackground::Mode::None);
  EXPECT_EQ(report.link.PrinterPage().background.color, painting::kCanvasColorWhite);
}

// A control that asks for the document's page colour on the printed pages.
class PageBackgroundPrintingControl final : public IPrintingControl {
 public:
  PageBackgroundPrintingControl(DocumentModel& model, bool copy) : inner_(model, copy) {}
  std::unique_ptr<IRichEditPrinter> CreatePrinter() override { return inner_.CreatePrinter(); }
  bool IsPageBasedView() const override { return true; }
  bool EnablePageBackgroundOnPrint() const override { return true; }

 private:
  DocumentModelPrintingControl inner_;
};

// The page colour reaches the page whether the document itself or its copy is laid out.
TEST(PrintingDocumentExporter, ThePageColourFillsThePageWhenTheControlAsksForIt) {
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "the document itself");
    auto model = ReadRtf("{\\rtf1\\ansi one\\par}");
    model->DocumentSettings().SetPageBackColor(0xFF112233);
    PageBackgroundPrintingControl control(*model, copy);
    RichEditControlReportLink link(control);
    link.BuildReport();
    EXPECT_EQ(link.PrinterPage().background.mode, PrinterPageBackground::Mode::Brush);
    EXPECT_EQ(link.PrinterPage().background.color, 0x332211u);
  }
}

// With the document's "print page background" option on, the page colour fills the printed
// page under the text, in the PDF as on paper; with it off the page stays white. The record was
// made and nothing drew it.
TEST(PrintingDocumentExporter, ThePageColourPrintsWhenTheDocumentsOptionIsOn) {
  pdf::testing::TempDir dir;
  for (const bool option : {true, false}) {
    for (const bool copy : {false, true}) {
      SCOPED_TRACE(std::string(option ? "on" : "off") + (copy ? ", copy" : ", the document"));
      auto model = ReadRtf("{\\rtf1\\ansi one\\par}");
      model->DocumentSettings().SetPageBackColor(0xFF3366CC);
      model->Options().PrintingOptions().SetEnablePageBackgroundOnPrint(option);
      DocumentModelPrintingControl control(*model, copy);
      RichEditControlReportLink link(control);
      const auto pdf = dir.File("colour.pdf");
      pdf::ExportEnvironment env;
      env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
      ASSERT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
      // The page's top-left pixel, far from the text, at 10 pixels an inch.
      const auto pixel =
          pdf::testing::RunTool({"pdftoppm", "-r", "10", "-x", "0", "-y", "0", "-W", "1", "-H", "1",
                                 pdf.string(), dir.File("corner").string()});
      ASSERT_EQ(pixel.exit_code, 0) << pixel.output;
      const std::string ppm = pdf::testing::ReadFileBytes(dir.File("corner-1.ppm"));
      ASSERT_GE(ppm.size(), 3u);
      const std::string rgb = ppm.substr(ppm.size() - 3);
      EXPECT_EQ(rgb, option ? std::string("\x33\x66\xCC") : std::string("\xFF\xFF\xFF"));
    }
  }
}

TEST(PrintingDocumentExporter, ARotatedObjectOfNoSizeStillGetsAPixel) {
  auto model = ReadRtf(Paragraphs(1));
  PrintingDocumentExporter exporter(*model, &model->DocumentSettings(), DefaultTextColors());
  std::vector<qw::Size> asked;
  exporter.SetRotatedObjectRasterizer([&](const RotatedObjectImageRequest& request) {
    asked.push_back(request.pixels);
    return std::shared_ptr<const Picture>();
  });
  RotatedObjectImageRequest request;
  request.bounds = {100, 100, 100, 100};
  exporter.CreateRotatedFloatingObjectBoxImage(request);
  request.bounds = {0, 0, 300, 150};
  exporter.CreateRotatedFloatingObjectBoxImage(request);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (qw::Size{1, 1}));
  // Layout units are documents already: one pixel each at 300 per inch.
  EXPECT_EQ(asked[1], (qw::Size{300, 150}));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The printer lays out a copy of the document: a section with a header and a footer copies
// without failing, each with its own stories.
TEST(RichEditPrinter, CopiesSectionsWithHeadersAndFooters) {
  auto model = ReadRtf(
      "{\\rtf1\\ansi{\\header Head text\\par}{\\footer Foot text\\par}Body\\sect\\sectd "
      "Second\\par}");
  DocumentModelPrintingControl control(*model, true);
  RichEditControlReportLink link(control);
  std::unique_ptr<IRichEditPrinter> printer = control.CreatePrinter();
  ASSERT_NO_THROW(printer->Initialize(link));
  auto& base = static_cast<RichEditPrinterBase&>(*printer);
  DocumentModel& copy = *base.ExportDocumentModel();
  ASSERT_GE(copy.Sections().Count(), 1);
  const Section& first = *copy.Sections().GetItem(0);
  const SectionHeaderFooterBase* header =
      first.Headers().GetObjectCore(RichEditHeaderFooterType::Odd);
  const SectionHeaderFooterBase* footer =
      first.Footers().GetObjectCore(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(&header->GetDocumentModel(), &copy);
  printer->CreateArea(link);
  printer->Finalize(link);
  EXPECT_GE(link.PageCount(), 1);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The copy printed carries what the document holds besides its text.
TEST(RichEditPrinter, TheCopyKeepsTablesFieldsAndBookmarks) {
  struct Case {
    const char* kind;
    const char* rtf;
  };
  const Case cases[] = {
      {"table",
       "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
       "\\pard After\\par}"},
      {"field", "{\\rtf1\\ansi {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} x\\par}"},
      {"bookmark", "{\\rtf1\\ansi {\\*\\bkmkstart mark}a{\\*\\bkmkend mark} x\\par}"},
  };
  const auto counts = [](const DocumentModel& model) {
    const PieceTable& story = *model.MainPieceTable();
    int32_t cells = 0;
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
      cells += story.Paragraphs()[i]->GetCellCore() != nullptr ? 1 : 0;
    return std::vector<int32_t>{cells, story.Fields().Count(), story.Marks().Bookmarks().Count(),
                                story.Runs().Count()};
  };
  for (const Case& c : cases) {
    auto model = ReadRtf(c.rtf);
    DocumentModelPrintingControl control(*model, true);
    RichEditControlReportLink link(control);
    std::unique_ptr<IRichEditPrinter> printer = control.CreatePrinter();
    printer->Initialize(link);
    const DocumentModel* copy = static_cast<RichEditPrinterBase&>(*printer).ExportDocumentModel();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model.get());
    EXPECT_EQ(copy->LayoutUnit(), DocumentLayoutUnit::Document);
    EXPECT_EQ(counts(*copy), counts(*model)) << c.kind;
    printer->Finalize(link);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A field prints its result; its code stays hidden, also inside another field's result.
TEST(PrintingDocumentExporter, FieldsPrintTheirResults) {
  struct Case {
    const char* rtf;
    const char16_t* text;
  };
  const Case cases[] = {
      {"{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}"
       "{\\fldrslt example}} here\\par}",
       u"See example here "},
      {"{\\rtf1\\ansi A {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt B {\\field{\\*\\fldinst "
       "PAGEREF mark}{\\fldrslt 3}}}} C\\par}",
       u"A B 3 C "},
  };
  for (const Case& c : cases) {
    FormattedReport report(c.rtf);
    const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
    std::u16string text;
    for (const OfficeTextBrick* brick : Find<OfficeTextBrick>(page)) text += brick->Text() + u" ";
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The printer works on a bare model, as the document's layout service uses it: the page of a
// position is the page whose first and last positions enclose it, and pages follow each other.
TEST(BrickDocumentPrinter, ABareModelsPositionsFindTheirPages) {
  auto model = ReadRtf(Paragraphs(200));
  BrickDocumentPrinter printer(*model);
  printer.Format();
  PageCollection& pages = *printer.Pages();
  ASSERT_GT(pages.Count(), 2);
  PieceTable& story = *model->MainPieceTable();
  int32_t previous_last = -1;
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const int32_t first = pages.GetItem(i)->GetFirstPosition(story).LogPosition();
    const int32_t last = pages.GetItem(i)->GetLastPosition(story).LogPosition();
    EXPECT_LE(first, last);
    EXPECT_GT(first, previous_last) << "page " << i;
    previous_last = last;
  }
  // The story's last position is on the last page.
  const int32_t end = story.DocumentEndLogPosition();
  EXPECT_GE(pages.Last()->GetLastPosition(story).LogPosition(), end - 1);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

std::u16string PageText(const OfficeBrick& page) {
  std::u16string text;
  for (const OfficeTextBrick* brick : Find<OfficeTextBrick>(page)) text += brick->Text() + u" ";
  return text;
}

// Every printed page carries its header and its footer; the first also its text box's text.
TEST(PrintingDocumentExporter, PagesPrintTheirHeadersFootersAndTextBoxes) {
  std::string rtf =
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\header Head\\par}{\\footer Foot\\par}"
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright3000\\shpbottom1000\\shpwr2"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt Boxed\\par}}}";
  for (int i = 0; i < 80; ++i) rtf += "Paragraph number " + std::to_string(i) + "\\par ";
  rtf += "}";
  FormattedReport report(rtf);
  const auto& items = report.link.RootCell().Items();
  ASSERT_GE(items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::u16string text = PageText(static_cast<const OfficeBrick&>(*items[i]));
    SCOPED_TRACE(i);
    EXPECT_EQ(text.rfind(u"Head ", 0), 0u) << Utf16ToUtf8(text.substr(0, 40));
    EXPECT_NE(text.find(u"Foot "), std::u16string::npos);
  }
  EXPECT_NE(PageText(static_cast<const OfficeBrick&>(*items[0])).find(u"Boxed "),
            std::u16string::npos)
      << Utf16ToUtf8(PageText(static_cast<const OfficeBrick&>(*items[0])));
}

// A Symbol bullet kept at its private-use code (as DOCX files give it) prints at the glyph its
// stand-in face has for it, with that face's character as its text.
TEST(PrintingDocumentExporter, SymbolFontBulletsPrintAtARealGlyph) {
  FormattedReport report(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Symbol;}}"
      "{\\f1 X}\\tab Item\\par}");
  PieceTable& story = *report.model->MainPieceTable();
  story.InsertText(1, u"\uF0B7");
  story.DeleteContent(0, 1);
  report.link.BuildReport();
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  const std::vector<const OfficeTextBrick*> texts = Find<OfficeTextBrick>(page);
  ASSERT_FALSE(texts.empty());
  const OfficeTextBrick& bullet = *texts[0];
  ASSERT_EQ(bullet.Text().size(), 1u);
  ASSERT_EQ(bullet.Glyphs().size(), 1u);
  EXPECT_NE(bullet.Glyphs()[0], 0);
}

// A framed paragraph prints its shading over the frame, its borders along the frame's edges and
// the corners where they meet.
TEST(PrintingDocumentExporter, AFrameShowsItsParagraphsShadingBordersAndCorners) {
  std::string border;
  for (const char* side : {"t", "b", "l", "r"})
    border += std::string("\\brdr") + side + "\\brdrs\\brdrw30\\brdrcf2";
  FormattedReport report(
      "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\pard\\posx1440\\posy1440\\phpg\\pvpg\\absw2880\\cbpat1" +
      border + " Framed\\par\\pard Body\\par}");
  const auto& page = static_cast<const OfficeBrick&>(*report.link.RootCell().Items()[0]);
  EXPECT_NE(PageText(page).find(u"Framed "), std::u16string::npos);
  const std::vector<const OfficeRectBrick*> rects = Find<OfficeRectBrick>(page);
  ASSERT_EQ(rects.size(), 9u);
  // The shading first, then the four borders and the four corners: thin, of their own colour,
  // inside the shading.
  const painting::Rect shading = rects[0]->BoundsRect();
  for (size_t i = 1; i < rects.size(); ++i) {
    const painting::Rect side = rects[i]->BoundsRect();
    SCOPED_TRACE(i);
    EXPECT_LT(std::min(side.Width(), side.Height()), shading.Height() / 2);
    EXPECT_NE(rects[i]->Color(), rects[0]->Color());
    EXPECT_GE(side.left, shading.left);
    EXPECT_LE(side.right, shading.right);
    EXPECT_GE(side.top, shading.top);
    EXPECT_LE(side.bottom, shading.bottom);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A brick and what it holds, one line each: kind, bounds (relative to its container) and text.
void DumpBricks(const OfficeBrick& cell, std::string& out) {
  for (const auto& item : cell.Items()) {
    const ReportItem& brick = *item;
    const auto& b = brick.BoundsRect();
    out += std::string(typeid(brick).name()) + " " + std::to_string(b.left) + "," +
           std::to_string(b.top) + "," + std::to_string(b.right) + "," + std::to_string(b.bottom);
    if (const auto* text = dynamic_cast<const OfficeTextBrick*>(item.get()))
      out += " " + Utf16ToUtf8(text->Text());
    out += "\n";
    if (const auto* inner = dynamic_cast<const OfficeBrick*>(item.get())) DumpBricks(*inner, out);
  }
}

// Built page by page, the link holds one page at a time, and each is the page the whole build
// makes; the PDF written that way says what the whole report's says.
TEST(RichEditControlReportLink, PageByPageBuildsEachPageAsTheWholeReportDoes) {
  std::string rtf =
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\header Head\\par}{\\footer Foot\\par}"
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright3000\\shpbottom1000\\shpwr2"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt Boxed\\par}}}";
  for (int i = 0; i < 120; ++i) rtf += "Paragraph {\\b number} " + std::to_string(i) + "\\par ";
  rtf += "\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 Landscape\\par}";
  auto model = ReadRtf(rtf);
  // Laid out twice, and (the document being short) once.
  for (const int32_t once : {0, RichEditPrinter::kPagesLaidOutOnce}) {
    SCOPED_TRACE(once);
    DocumentModelPrintingControl control(*model, true);
    control.SetPagesLaidOutOnce(once);

    RichEditControlReportLink whole(control);
    whole.RebuildReport();
    const int32_t pages = whole.PageCount();
    ASSERT_GE(pages, 4);
    ASSERT_LE(pages, RichEditPrinter::kPagesLaidOutOnce);
    std::vector<std::string> expected;
    for (const auto& page : whole.RootCell().Items()) {
      std::string dump;
      DumpBricks(static_cast<const OfficeBrick&>(*page), dump);
      expected.push_back(dump);
    }

    RichEditControlReportLink paged(control);
    paged.BeginPageByPage();
    EXPECT_TRUE(paged.IsBuildingPageByPage());
    ASSERT_EQ(paged.PageCount(), pages);
    EXPECT_EQ(paged.UnitsPerInch(), whole.UnitsPerInch());
    for (int32_t i = 0; i < pages; ++i) {
      SCOPED_TRACE(i);
      paged.PreparePage(i);
      ASSERT_EQ(paged.RootCell().ItemCount(), 1u);
      EXPECT_EQ(paged.PageSize(i), whole.PageSize(i));
      // Another page than the one prepared has no size: it is not held.
      EXPECT_EQ(paged.PageSize((i + 1) % pages), painting::Size{});
      std::string dump;
      DumpBricks(static_cast<const OfficeBrick&>(*paged.RootCell().Items()[0]), dump);
      EXPECT_EQ(dump, expected[static_cast<size_t>(i)]);
    }
    paged.EndPageByPage();
    EXPECT_FALSE(paged.IsBuildingPageByPage());
    EXPECT_EQ(paged.PageCount(), 0);
    EXPECT_EQ(paged.Printable(), nullptr);

    pdf::testing::TempDir dir;
    pdf::ReportExportProvider whole_export(whole);
    whole_export.PDFFile().SetFontFactory(pdf::PDFFontFactory());
    whole_export.SetOptions(whole.PDFExportOptions());
    whole_export.Build();
    whole_export.SaveToFile(dir.File("whole.pdf"));
    ASSERT_TRUE(pdf::ExportToPDF(paged, dir.File("paged.pdf"), false, nullptr, {}));
    const std::string normal = pdf::testing::QpdfNormalForm(dir.File("whole.pdf"), dir);
    EXPECT_FALSE(normal.empty());
    EXPECT_EQ(pdf::testing::FirstDifference(
                  normal, pdf::testing::QpdfNormalForm(dir.File("paged.pdf"), dir)),
              "");
    EXPECT_EQ(pdf::testing::RunTool({"qpdf", "--check", dir.File("paged.pdf").string()}).exit_code,
              0);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The rows every page holds, and the most one column of them holds.
struct HeldRows {
  int32_t total = 0;
  int32_t most_in_a_column = 0;
};

HeldRows CountHeldRows(const PageCollection& pages) {
  HeldRows held;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    const Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      const PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        const int32_t rows = area.Columns().GetItem(c)->Rows().Count();
        held.total += rows;
        held.most_in_a_column = std::max(held.most_in_a_column, rows);
      }
    }
  }
  return held;
}

// The pass that counts pages keeps of each page only its first and last rows, which say where
// it starts and ends, and finds the pages one pass over the whole document makes.
TEST(PagedPrintLayout, TheCountingPassKeepsTwoRowsAPageAndFindsThePagesOfAWholeLayout) {
  auto model = ReadRtf(Paragraphs(600));
  BrickDocumentPrinter whole(*model);
  whole.Format();
  const int32_t pages = whole.Pages()->Count();
  ASSERT_GE(pages, 10);
  const HeldRows whole_rows = CountHeldRows(*whole.Pages());
  EXPECT_GT(whole_rows.most_in_a_column, 20);

  BrickDocumentPrinter counting(*model);
  counting.PrepareFormat();
  PagedPrintLayout pass(counting);
  pass.FormatToEndReleasing();
  EXPECT_TRUE(pass.Finished());
  EXPECT_FALSE(pass.WentBack());
  EXPECT_EQ(pass.PageCount(), pages);
  EXPECT_EQ(pass.SettledPageCount(), pages);
  const HeldRows held = CountHeldRows(*counting.Pages());
  EXPECT_EQ(held.most_in_a_column, 2);
  EXPECT_LE(held.total, 2 * pages);
  for (int32_t i = 0; i < pages; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counting.Pages()->GetItem(i)->GetFirstFormatterPosition(),
              whole.Pages()->GetItem(i)->GetFirstFormatterPosition());
    EXPECT_EQ(counting.Pages()->GetItem(i)->GetLastFormatterPosition(),
              whole.Pages()->GetItem(i)->GetLastFormatterPosition());
  }
}

// Laid out a page at a time, the formatter goes no further than two pages past the page asked
// for, and the pages released before it hold two rows each.
TEST(PagedPrintLayout, LaysOutOnlyAsFarAsThePageAskedForNeeds) {
  auto model = ReadRtf(Paragraphs(600));
  BrickDocumentPrinter printer(*model);
  printer.PrepareFormat();
  PagedPrintLayout layout(printer);
  ASSERT_TRUE(layout.FormatThrough(0));
  EXPECT_FALSE(layout.Finished());
  EXPECT_LE(printer.Pages()->Count(), 4);
  for (int32_t i = 0; layout.FormatThrough(i); ++i) {
    layout.FinishPage(i, 0);
    EXPECT_TRUE(printer.Pages()->GetItem(i)->SecondaryFormattingComplete());
    layout.ReleasePage(i);
    if (!layout.Finished()) {
      EXPECT_LE(printer.Pages()->Count(), i + 5) << i;
    }
  }
  EXPECT_TRUE(layout.Finished());
  EXPECT_FALSE(layout.WentBack());
  EXPECT_EQ(CountHeldRows(*printer.Pages()).most_in_a_column, 2);
}

// The pass that counts pages holds them all while the document has no more pages than it may
// hold, and is then the whole layout; one page more and it releases them as it counts. Either
// way the pages begin and end where one pass over the whole document has them.
TEST(PagedPrintLayout, HoldsTheWholeLayoutOnlyWhileThePagesFitWhatItMayHold) {
  auto model = ReadRtf(Paragraphs(600));
  BrickDocumentPrinter whole(*model);
  whole.Format();
  const int32_t pages = whole.Pages()->Count();
  ASSERT_GE(pages, 10);
  const HeldRows whole_rows = CountHeldRows(*whole.Pages());
  struct Case {
    int32_t pages_held;
    bool held;
  };
  for (const Case c : {Case{pages + 100, true}, Case{pages, true}, Case{pages - 1, false},
                       Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(c.pages_held);
    BrickDocumentPrinter counting(*model);
    counting.PrepareFormat();
    PagedPrintLayout pass(counting);
    EXPECT_EQ(pass.FormatToEnd(c.pages_held), c.held);
    EXPECT_TRUE(pass.Finished());
    EXPECT_FALSE(pass.WentBack());
    ASSERT_EQ(pass.PageCount(), pages);
    const HeldRows held = CountHeldRows(*counting.Pages());
    if (c.held) {
      EXPECT_EQ(held.total, whole_rows.total);
      EXPECT_EQ(held.most_in_a_column, whole_rows.most_in_a_column);
    } else {
      EXPECT_EQ(held.most_in_a_column, 2);
    }
    for (int32_t i = 0; i < pages; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(counting.Pages()->GetItem(i)->GetFirstFormatterPosition(),
                whole.Pages()->GetItem(i)->GetFirstFormatterPosition());
      EXPECT_EQ(counting.Pages()->GetItem(i)->GetLastFormatterPosition(),
                whole.Pages()->GetItem(i)->GetLastFormatterPosition());
    }
  }
}

// Page by page the report is laid out twice, neither pass holding the whole document, or a short
// document once: the pages still come out as the whole report's, with tables across pages,
// notes, sections and the fields that count pages (in the text and in a footer) showing the
// whole document's count.
TEST(RichEditControlReportLink, PageByPageMakesTheWholeReportsPagesWithTablesNotesAndPageCounts) {
  std::string row = "\\trowd\\cellx3000\\cellx6000 A\\cell B\\cell\\row ";
  std::string table = "{\\rtf1\\ansi\\paperw12240\\paperh15840 Before the table\\par ";
  for (int i = 0; i < 150; ++i) table += row;
  table += "\\pard After\\par}";
  std::string fields =
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\footer Page {\\field{\\*\\fldinst PAGE}"
      "{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
      "Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par ";
  for (int i = 0; i < 150; ++i) {
    fields += "Text " + std::to_string(i);
    if (i % 20 == 0)
      fields += "{\\super\\chftn}{\\footnote \\chftn Note " + std::to_string(i) + "}";
    fields += "\\par ";
    if (i == 80) fields += "\\sect ";
  }
  fields += "}";
  for (const std::string& rtf : {table, fields}) {
    for (const int32_t once : {0, RichEditPrinter::kPagesLaidOutOnce}) {
      SCOPED_TRACE(once);
      auto model = ReadRtf(rtf);
      DocumentModelPrintingControl control(*model, true);
      control.SetPagesLaidOutOnce(once);
      RichEditControlReportLink whole(control);
      whole.RebuildReport();
      const int32_t pages = whole.PageCount();
      ASSERT_GE(pages, 3);
      RichEditControlReportLink paged(control);
      paged.BeginPageByPage();
      ASSERT_EQ(paged.PageCount(), pages);
      for (int32_t i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        paged.PreparePage(i);
        ASSERT_EQ(paged.RootCell().ItemCount(), 1u);
        std::string expected;
        std::string dump;
        DumpBricks(
            static_cast<const OfficeBrick&>(*whole.RootCell().Items()[static_cast<size_t>(i)]),
            expected);
        DumpBricks(static_cast<const OfficeBrick&>(*paged.RootCell().Items()[0]), dump);
        EXPECT_EQ(dump, expected);
      }
      paged.EndPageByPage();
    }
  }
}

// Page by page, a document of no more pages than the printer may hold is laid out once, and one
// whose own page count (as the editor's layout keeps it) says it has more is laid out twice
// however long it is; either way each page is the whole report's.
TEST(RichEditControlReportLink, PageByPageLaysOutOnceOnlyWhatItMayHold) {
  auto model = ReadRtf(Paragraphs(200));
  DocumentModelPrintingControl control(*model, true);
  RichEditControlReportLink whole(control);
  whole.RebuildReport();
  const int32_t pages = whole.PageCount();
  ASSERT_GE(pages, 4);
  struct Case {
    int32_t pages_held;
    int32_t stored_pages;
    bool once;
  };
  const int32_t held = RichEditPrinter::kPagesLaidOutOnce;
  for (const Case c : {Case{held, 0, true}, Case{pages, 0, true}, Case{pages - 1, 0, false},
                       Case{0, 0, false}, Case{held, pages, true}, Case{held, held + 1, false}}) {
    SCOPED_TRACE(::testing::Message() << c.pages_held << " " << c.stored_pages);
    model->ExtendedDocumentProperties().pages = c.stored_pages;
    control.SetPagesLaidOutOnce(c.pages_held);
    RichEditControlReportLink paged(control);
    paged.BeginPageByPage();
    const auto* printer = dynamic_cast<const RichEditPrinter*>(paged.Printable());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->LaidOutOnce(), c.once);
    ASSERT_EQ(paged.PageCount(), pages);
    for (int32_t i = 0; i < pages; ++i) {
      SCOPED_TRACE(i);
      paged.PreparePage(i);
      ASSERT_EQ(paged.RootCell().ItemCount(), 1u);
      std::string expected;
      std::string dump;
      DumpBricks(static_cast<const OfficeBrick&>(*whole.RootCell().Items()[static_cast<size_t>(i)]),
                 expected);
      DumpBricks(static_cast<const OfficeBrick&>(*paged.RootCell().Items()[0]), dump);
      EXPECT_EQ(dump, expected);
    }
    paged.EndPageByPage();
  }
}

// Laid out in two passes, the second starts from the model as the first did: tables lay out
// again from nothing rather than from the measures the first pass left in them, so that pages
// of tables sized to their page or their content are the whole report's.
TEST(RichEditControlReportLink, TheSecondPassLaysTablesOutAsTheFirst) {
  InitializeDocumentEngine();
  for (const char* name :
       {"html/tika-resume.html", "html/tika-big-preamble.html", "doc/poi-Bug51890.doc"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<DocumentModel> model =
        testing::LoadedForPrinting(std::filesystem::path(QW_CORPUS_DIR) / name);
    DocumentModelPrintingControl control(*model, true);
    control.SetPagesLaidOutOnce(0);
    RichEditControlReportLink whole(control);
    whole.RebuildReport();
    const int32_t pages = whole.PageCount();
    ASSERT_GE(pages, 1);
    RichEditControlReportLink paged(control);
    paged.BeginPageByPage();
    ASSERT_EQ(paged.PageCount(), pages);
    for (int32_t i = 0; i < pages; ++i) {
      SCOPED_TRACE(i);
      paged.PreparePage(i);
      ASSERT_EQ(paged.RootCell().ItemCount(), 1u);
      std::string expected;
      std::string dump;
      DumpBricks(static_cast<const OfficeBrick&>(*whole.RootCell().Items()[static_cast<size_t>(i)]),
                 expected);
      DumpBricks(static_cast<const OfficeBrick&>(*paged.RootCell().Items()[0]), dump);
      EXPECT_EQ(dump, expected);
    }
    paged.EndPageByPage();
  }
}

// A footer's SECTIONPAGES prints each page's section's count, in the whole report and page by
// page, where the second pass has not laid out the section's later pages when a page is printed.
// The printed copy's footers are copied as the program copies them, fields and all (the engine
// started), so only the fields' results print.
TEST(RichEditControlReportLink, FooterSectionPagesPrintsOnlyTheCountOfEachPagesSection) {
  InitializeDocumentEngine();
  const std::string footer =
      "{\\footer \\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}} of "
      "{\\field{\\*\\fldinst SECTIONPAGES}{\\fldrslt 9}}\\par}";
  const std::string rtf = "{\\rtf1\\ansi\\paperw12240\\paperh15840" + footer +
                          "\\pard one\\page two\\page three\\sect\\sectd" + footer +
                          "\\pard four\\page five\\par}";
  auto model = ReadRtf(rtf);
  AddFieldServices(*model);
  model->Stories().UpdateFields(UpdateFieldOperationType::Load, nullptr);
  for (const int32_t once : {0, RichEditPrinter::kPagesLaidOutOnce}) {
    SCOPED_TRACE(once);
    DocumentModelPrintingControl control(*model, true);
    control.SetPagesLaidOutOnce(once);
    // The words of a page's bricks, one after another.
    const auto page_text = [](const ReportItem& page) {
      std::string dump;
      DumpBricks(static_cast<const OfficeBrick&>(page), dump);
      std::string words;
      for (size_t start = 0, end; start < dump.size(); start = end + 1) {
        end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        const size_t text = line.find(' ', line.find(' ') + 1);
        if (line.find("TextBrick") != std::string::npos && text != std::string::npos)
          words += line.substr(text + 1) + "|";
      }
      return words;
    };
    // The footer's bricks come first.
    const auto expected = [](int32_t page, int32_t section_pages, const std::string& word) {
      return "Page|" + std::to_string(page) + "|of|" + std::to_string(section_pages) + "|" + word +
             "|";
    };
    const int32_t section_pages[] = {3, 3, 3, 2, 2};
    const char* words[] = {"one", "two", "three", "four", "five"};
    RichEditControlReportLink whole(control);
    whole.RebuildReport();
    ASSERT_EQ(whole.PageCount(), 5);
    RichEditControlReportLink paged(control);
    paged.BeginPageByPage();
    ASSERT_EQ(paged.PageCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      paged.PreparePage(i);
      const std::string page = expected(i + 1, section_pages[i], words[i]);
      EXPECT_EQ(page_text(*whole.RootCell().Items()[static_cast<size_t>(i)]), page);
      EXPECT_EQ(page_text(*paged.RootCell().Items()[0]), page);
    }
    paged.EndPageByPage();
  }
}

// Printing the document itself twice (as the editor does, its own layout having written the
// heights of the text boxes that fit their text into the model) gives the same pages: a box's
// fitted height came back a unit short of the box, and every layout made it taller.
TEST(RichEditControlReportLink, PrintingTwiceGivesTheSameTextBoxes) {
  InitializeDocumentEngine();
  for (const char* name :
       {"docx/pandoc-image_with_textbox_caption.docx", "docx/pandoc-textbox_image.docx",
        "docx/tika-testWORD_sdtInTextBox.docx"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<DocumentModel> model =
        testing::LoadedForPrinting(std::filesystem::path(QW_CORPUS_DIR) / name);
    DocumentModelPrintingControl control(*model, false);
    std::string pages[3];
    for (std::string& dump : pages) {
      RichEditControlReportLink link(control);
      link.RebuildReport();
      ASSERT_GE(link.PageCount(), 1);
      for (const auto& page : link.RootCell().Items())
        DumpBricks(static_cast<const OfficeBrick&>(*page), dump);
    }
    EXPECT_EQ(pages[1], pages[0]);
    EXPECT_EQ(pages[2], pages[0]);
  }
}

// Layout taking out a page already released is going back to it.
TEST(PagedPrintLayout, TakingOutAReleasedPageIsGoingBack) {
  auto model = ReadRtf(Paragraphs(600));
  BrickDocumentPrinter printer(*model);
  printer.PrepareFormat();
  PagedPrintLayout layout(printer);
  ASSERT_TRUE(layout.FormatThrough(1));
  layout.ReleasePage(0);
  EXPECT_FALSE(layout.WentBack());
  printer.Controller()->PageController().ReleasePagesAfter(1);
  EXPECT_FALSE(layout.WentBack());
  printer.Controller()->PageController().ReleasePagesAfter(-1);
  EXPECT_TRUE(layout.WentBack());
}

}  // namespace
}  // namespace qw
