/*
 * Draws hand-built page layouts through the graphics exporters onto a recording canvas and checks
 * the recorded glyph runs, rectangles and lines. The base fixture nests a column in an area in a
 * page; tests add rows, create an exporter with the page's bounds and let the page walk its boxes
 * into it. Other tests call the exporter's colour, bounds and border methods directly. A derived
 * fixture adds a row made only of formatting marks. Model, canvas and painter are shared within a
 * test, so recordings pile up over repeated exports unless they are cleared or the canvas is
 * replaced.
 */
#include "view/painting/graphics_exporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "layout/tables/table_border_view_infos.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/text_colors.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/border_info.h"
#include "platform/fonts/font_face.h"
#include "platform/painting/recording_canvas.h"

namespace qw {
namespace {

using painting::RecordingCanvas;

// Builds a text box over part of one run. The end offset is inclusive: 0 to 4 covers the five
// letters of "Hello".
Ref<Box> TextOf(int32_t run, int32_t start, int32_t end, const Rect& bounds) {
  auto box = MakeRef<TextBox>();
  box->SetStartPos(FormatterPosition(run, start, 0));
  box->SetEndPos(FormatterPosition(run, end, 0));
  box->SetBounds(bounds);
  return Ref<Box>(box.Get());
}

// A hand-built page of "Hello world" rows in one column, drawn on a recording canvas at one
// device pixel per layout unit.
class PageFixture : public ::testing::Test {
 protected:
  PageFixture() {
    model_->MainPieceTable()->InsertText(0, u"Hello world");
    model_->SetFontCache(&CurrentFontCache(*model_->MainPieceTable()));
    page_ = MakeRef<Page>();
    // After this constructor the area is reachable only through the page. The column is kept as a
    // member so that rows can still be added to it later.
    auto area = MakeRef<PageArea>(nullptr, nullptr);
    column_ = MakeRef<Column>();
    area->Columns().Add(column_.Get());
    page_->Areas().Add(area.Get());
  }

  // Adds a row with a single "Hello" box, 50 units wide, at its top left corner. The text height
  // is separate from the row height so that a test can put tiny text in a tall row. The returned
  // reference stays valid while the column holds the row.
  Row& AddRow(const Rect& bounds, int32_t text_height) {
    auto row = MakeRef<Row>();
    row->SetBounds(bounds);
    row->Boxes().Add(
        TextOf(0, 0, 4, {bounds.left, bounds.top, bounds.left + 50, bounds.top + text_height})
            .Get());
    column_->Rows().Add(row.Get());
    return *row;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Ref<Page> page_;
  Ref<Column> column_;
  RecordingCanvas canvas_;
  CustomBoxMeasurer measurer_;
  // Works with the canvas and the measurer declared above it, so both must be destroyed after it.
  CanvasPainter painter_{canvas_, {1, 1, 0, 0}, &measurer_};
};

TEST_F(PageFixture, TextIsDrawnAsItsGlyphsAtThePageOffset) {
  AddRow({0, 0, 200, 40}, 40);
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{100, 10, 1100, 1010},
                                          DefaultTextColors());
  page_->ExportTo(exporter);
  ASSERT_EQ(canvas_.Runs().size(), 1U);
  EXPECT_EQ(canvas_.Runs()[0].glyphs.size(), 5U);  // "Hello"
  // The row starts at 0 and the page bounds at 100, so the run begins at 0 + 100.
  EXPECT_FLOAT_EQ(canvas_.Runs()[0].origin.x, 100);
  // Each saved canvas state must have been restored; a leftover one would carry its clip or
  // transform into later drawing.
  EXPECT_EQ(canvas_.SaveDepth(), 0);
  EXPECT_EQ(exporter.RowsDrawn(), 1);
}

TEST_F(PageFixture, UnreadablySmallTextBecomesAHatchedBarAtTheOffset) {
  // The box is 10 units high in a row of 40. It is the height of the text box, not of the row,
  // that falls below the limit of 11 set next.
  AddRow({0, 0, 200, 40}, 10);
  ScreenOptimizedGraphicsDocumentLayoutExporter exporter(
      *model_, painter_, Rect{100, 10, 1100, 1010}, DefaultTextColors(), 1);
  exporter.SetMinReadableTextHeight(11);
  page_->ExportTo(exporter);
  EXPECT_TRUE(canvas_.Runs().empty());
  const std::vector<std::string> drawn = canvas_.Drawn();
  ASSERT_EQ(drawn.size(), 1U);
  // Two pixels off the top and bottom (pixel is two device pixels in layout units, rounded up).
  const int32_t pixel = exporter.Pixel();
  // The bar starts one pixel below the text's top at 10 and loses a pixel at each end, but is
  // never thinner than 1. With a pixel of 1 it is 8 high from 11; with a pixel of 5 the rest would
  // be 0 and becomes 1.
  EXPECT_EQ(drawn[0], "FillRect 100 " + std::to_string(10 + pixel) + " 50 " +
                          std::to_string(10 - 2 * pixel > 0 ? 10 - 2 * pixel : 1) +
                          " #ff000000 hatch");
  // Exactly the readable height is drawn as text.
  canvas_.ClearLog();
  exporter.SetMinReadableTextHeight(10);
  page_->ExportTo(exporter);
  EXPECT_EQ(canvas_.Runs().size(), 1U);
}

TEST_F(PageFixture, MisspellingsTakeTheCheckersColourAndAStraightLineOnlyWhenItAsksForOne) {
  struct Case {
    std::optional<SpellingUnderlineSettings> settings;
    // Either a bare colour, which is appended to the wave text to form the expected entry, or a
    // complete entry for the straight line. The first character, '#', tells them apart.
    const char* drawn;
  };
  // Eight points 6.25 units apart, from 0 to 43.75, alternate between 30 and 36, the top and
  // bottom of the error box's clip bounds.
  const char* const kWave =
      "DrawLines 0,30 6.25,36 12.5,30 18.75,36 25,30 31.25,36 37.5,30 43.75,36 pen 1 ";
  const Case cases[] = {
      {std::nullopt, "#ffff0000"},  // no checker: a red wave
      {SpellingUnderlineSettings{0xFF00FF00, false}, "#ff00ff00"},
      // Straight across the band's middle.
      {SpellingUnderlineSettings{0xFF0000FF, true}, "DrawLines 0,32.5 50,32.5 pen 1 #ff0000ff"},
  };
  Row& row = AddRow({0, 0, 200, 40}, 40);
  auto error = MakeRef<ErrorBox>();
  error->SetClipBounds({0, 30, 50, 36});
  row.Errors().Add(error.Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    const std::optional<SpellingUnderlineSettings> settings = c.settings;
    // The source has to be in place before the exporter is created and used. The lambda holds its
    // own copy of the settings, so it does not depend on the loop variable staying alive.
    SetSpellingUnderlineSettingsSource([settings] { return settings; });
    canvas_.ClearLog();
    {
      // The inner scope ends the exporter before the log is read, so nothing it might still do on
      // destruction is missed.
      ScreenOptimizedGraphicsDocumentLayoutExporter exporter(
          *model_, painter_, Rect{0, 0, 1000, 1000}, DefaultTextColors(), 1);
      page_->ExportTo(exporter);
    }
    const std::vector<std::string> drawn = canvas_.Drawn();
    ASSERT_FALSE(drawn.empty());
    const std::string expected = c.drawn[0] == '#' ? kWave + std::string(c.drawn) : c.drawn;
    // The underline is expected last, after the row's text; earlier entries are not compared.
    EXPECT_EQ(drawn.back(), expected);
  }
  // The source is set through a free function and not on the fixture, so without this call the
  // last case's settings would remain for tests that run later.
  SetSpellingUnderlineSettingsSource(nullptr);
}

TEST_F(PageFixture, RowsOutsideTheVisibleBandAreSkippedBeforeTheirBoxes) {
  for (int32_t i = 0; i < 10; ++i) AddRow({0, i * 40, 200, i * 40 + 40}, 40);
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 1000, 1000},
                                          DefaultTextColors());
  // The page bounds start at 0, so the band and the rows share coordinates. Row 2 covers 80 to 120
  // and row 4 covers 160 to 200, while row 1 ends at 80 and row 5 starts at 200.
  exporter.SetVisibleBounds({0, 100, 1000, 170});
  page_->ExportTo(exporter);
  // Rows 2, 3 and 4 meet the band 100..170 (touching counts).
  EXPECT_EQ(exporter.RowsDrawn(), 3);
  EXPECT_EQ(exporter.RowsSkipped(), 7);
  // Each row has one text box, so three runs confirm that the skipped rows drew nothing.
  EXPECT_EQ(canvas_.Runs().size(), 3U);
}

TEST_F(PageFixture, BoundsValidityFollowsThePageAndTheTransform) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 100, 100},
                                          DefaultTextColors());
  EmptyPainter empty;
  // Minimal concrete exporter that supplies the painter and the two line painters the base class
  // asks for.
  struct Bounded : BoundedDocumentLayoutExporter {
    Bounded(CustomDocumentModel& model, Painter& painter)
        : BoundedDocumentLayoutExporter(model, Rect{0, 0, 100, 100}, DefaultTextColors()),
          painter_(painter) {
      // Called here and not left to the base constructor: virtual calls made during base
      // construction would not reach the overrides below, and painter_ would not be set yet.
      CreateLinePainters(painter);
    }
    Painter& GetPainter() override { return painter_; }
    std::unique_ptr<RichEditPatternLinePainter> CreateHorizontalLinePainter(
        IPatternLinePaintingSupport& support) override {
      return std::make_unique<RichEditHorizontalPatternLinePainter>(
          support, DocumentModel().LayoutUnitConverter());
    }
    std::unique_ptr<RichEditPatternLinePainter> CreateVerticalLinePainter(
        IPatternLinePaintingSupport& support) override {
      return std::make_unique<RichEditVerticalPatternLinePainter>(
          support, DocumentModel().LayoutUnitConverter());
    }

   private:
    Painter& painter_;
  } bounded(*model_, painter_);
  EXPECT_FALSE(bounded.IsValidBounds({10, 10, 10, 20}));    // no width
  EXPECT_TRUE(bounded.IsValidBounds({100, 10, 120, 20}));   // touching the page
  EXPECT_FALSE(bounded.IsValidBounds({200, 10, 220, 20}));  // outside
  // The same rectangle that was just refused as outside the page is accepted while a rotation is
  // active, since its unrotated position no longer tells where it will appear. ASSERT is used
  // because the pop below needs a successful push.
  ASSERT_TRUE(painter_.TryPushRotationTransform({0, 0}, 30));
  EXPECT_TRUE(bounded.IsValidBounds({200, 10, 220, 20}));
  painter_.PopTransform();
  // The page bounds begin at 0,0, so no offset is added and the rectangle comes back unchanged.
  EXPECT_EQ(bounded.GetDrawingBounds({1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
}

TEST_F(PageFixture, UnsupportedMembersRaiseNotImplemented) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 100, 100},
                                          DefaultTextColors());
  SimpleRow row;
  // These members throw instead of silently drawing nothing, so a caller that reaches them notices
  // at once.
  EXPECT_THROW(exporter.ExportSimpleRow(row), NotImplemented);
  EXPECT_THROW(exporter.ExportComment(), NotImplemented);
}

TEST_F(PageFixture, InactiveStoryIsBlendedHalfWithWhite) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 100, 100},
                                          DefaultTextColors());
  // Until another piece table is set the exporter works on the active one, and colours pass
  // through as they are.
  EXPECT_EQ(exporter.GetDisplayColor(0xFF000000), 0xFF000000U);
  TextBoxContentType* text_box = TextBoxContentType::Create(*model_);
  exporter.SetPieceTable(&text_box->PieceTable());
  EXPECT_TRUE(exporter.IsDrawingInactivePieceTable());
  // Each channel is averaged with white and rounded down: (0 + 255) / 2 gives 127, or 7F, while
  // the alpha stays FF. White averaged with white remains white.
  EXPECT_EQ(exporter.GetDisplayColor(0xFF000000), 0xFF7F7F7FU);
  EXPECT_EQ(exporter.GetDisplayColor(0xFFFFFFFF), 0xFFFFFFFFU);
  // The text box's piece table is still set at this point; turning the option off is enough to get
  // the plain colour back.
  exporter.SetDrawInactivePieceTableWithDifferentColor(false);
  EXPECT_EQ(exporter.GetDisplayColor(0xFF000000), 0xFF000000U);
}

TEST_F(PageFixture, BackgroundLayersAnswerTheColourBehindAndTheCellColourWins) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 100, 100},
                                          DefaultTextColors());
  exporter.SetBackColor(0xFF0000FF, {0, 0, 50, 50});
  // Opens a layer above the one that holds blue. Lookups start at the newest layer and go down
  // until a rectangle covers the area asked for.
  exporter.PushBackgroundLayer();
  exporter.SetBackColor(0xFF00FF00, {40, 40, 60, 60});
  // This area lies in both rectangles, 0 to 50 and 40 to 60, and the newer layer wins. The next
  // one is covered only by the lower layer, and the third by neither, which gives 0.
  EXPECT_EQ(exporter.GetBackgroundLayersColor({45, 45, 46, 46}), 0xFF00FF00U);
  EXPECT_EQ(exporter.GetBackgroundLayersColor({0, 0, 10, 10}), 0xFF0000FFU);
  EXPECT_EQ(exporter.GetBackgroundLayersColor({80, 80, 90, 90}), 0U);
  // A cell colour with zero alpha counts as no colour even when its other bytes are set, so the
  // answer still comes from the layers.
  for (uint32_t none : {0U, 0x00FFFFFFU}) {
    exporter.SetCurrentCellBackColor(none);
    EXPECT_EQ(exporter.GetActualBackColor({0, 0, 10, 10}), 0xFF0000FFU);
  }
  exporter.SetCurrentCellBackColor(0xFFFF0000);
  EXPECT_EQ(exporter.GetActualBackColor({0, 0, 10, 10}), 0xFFFF0000U);
  // Popping discards the green layer, so the area that answered green before now shows the blue
  // below it.
  exporter.PopBackgroundLayer();
  EXPECT_EQ(exporter.GetBackgroundLayersColor({45, 45, 46, 46}), 0xFF0000FFU);
}

// A border's style picks its painter: nothing for none, a bar for single, two bars for double,
// a dotted line for dotted; a colour of 0 is black.
TEST_F(PageFixture, TableBordersAreDrawnByTheirStylesPainter) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 2000, 2000},
                                          DefaultTextColors());
  const DocumentModelUnitToLayoutUnitConverter& converter = model_->ToDocumentLayoutUnitConverter();
  const struct {
    BorderLineStyle style;
    int bars;
    int lines;
  } cases[] = {{BorderLineStyle::None, 0, 0},
               {BorderLineStyle::Single, 1, 0},
               {BorderLineStyle::Double, 2, 0},
               {BorderLineStyle::Dotted, 0, 1}};
  for (const auto& c : cases) {
    canvas_.ClearLog();
    // The colour field is 0, which has no alpha, yet the bars counted below must come out as
    // opaque black.
    const BorderInfo info{c.style, 0, 20};
    ParagraphHorizontalBorderViewInfo border(info, converter, nullptr, nullptr);
    exporter.ExportTableBorder(border, Rect{100, 100, 500, 300});
    // Bars are counted from FillRect entries and lines from DrawLines entries, so a style drawn by
    // the wrong painter shows up in both counts.
    int bars = 0;
    int lines = 0;
    for (const std::string& line : canvas_.Drawn()) {
      if (line.starts_with("FillRect")) {
        ++bars;
        EXPECT_NE(line.find("#ff000000"), std::string::npos) << line;
      }
      if (line.starts_with("DrawLines")) ++lines;
    }
    EXPECT_EQ(bars, c.bars) << static_cast<int>(c.style);
    EXPECT_EQ(lines, c.lines) << static_cast<int>(c.style);
  }
}

// A row of "a b<tab>" with its space, tab and paragraph mark boxes.
class MarksFixture : public PageFixture {
 protected:
  MarksFixture() {
    // Inserted ahead of the base fixture's text, which puts the space at offset 1 and the tab at
    // offset 3. No boxes are built for the letters, so anything drawn from this row is a mark.
    model_->MainPieceTable()->InsertText(0, u"a b\tc");
    // Set again because the text has changed since the base constructor set the font cache.
    model_->SetFontCache(&CurrentFontCache(*model_->MainPieceTable()));
    row_ = MakeRef<Row>();
    row_->SetBounds({0, 0, 400, 40});
    auto space = MakeRef<SpaceBoxa>();
    space->SetStartPos(FormatterPosition(0, 1, 0));
    space->SetEndPos(FormatterPosition(0, 1, 0));
    space->SetBounds({20, 0, 30, 40});
    auto tab = MakeRef<TabSpaceBox>();
    tab->SetStartPos(FormatterPosition(0, 3, 0));
    tab->SetBounds({40, 0, 90, 40});
    auto mark = MakeRef<ParagraphMarkBox>();
    // The text is run 0; the paragraph mark belongs to the run after it.
    mark->SetStartPos(FormatterPosition(1, 0, 0));
    mark->SetBounds({100, 0, 110, 40});
    row_->Boxes().Add(space.Get());
    row_->Boxes().Add(tab.Get());
    row_->Boxes().Add(mark.Get());
    column_->Rows().Add(row_.Get());
  }

  // The characters drawn, by glyph, in the font of the text.
  std::u16string Drawn() {
    const FontFace* face = row_->Boxes().GetItem(0)->GetFontInfo(*model_->MainPieceTable()).Face();
    std::u16string text;
    for (const RecordingCanvas::RecordedRun& run : canvas_.Runs()) {
      for (uint32_t glyph : run.glyphs) {
        for (char16_t c : {u'\u00B7', u'\u00B6', u'\u00A4', u'\u2192'}) {
          if (face->GlyphIndex(c) == glyph) text += c;
        }
      }
    }
    return text;
  }

  Ref<Row> row_;
};

TEST_F(MarksFixture, ShownMarksAreDotsArrowsAndPilcrows) {
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 1000, 1000},
                                          DefaultTextColors());
  exporter.SetShowWhitespace(true);
  page_->ExportTo(exporter);
  EXPECT_EQ(Drawn(), u"\u00B7\u2192\u00B6");
}

TEST_F(MarksFixture, HiddenMarksShowOnlyWhatTheOptionsMakeVisible) {
  // A static_cast makes no check at run time; it holds only while the model's object really is of
  // this type.
  auto& options =
      static_cast<FormattingMarkVisibilityOptions&>(model_->FormattingMarkVisibilityOptions());
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 1000, 1000},
                                          DefaultTextColors());
  // With the default options this export draws no mark, so the canvas needs no clearing before the
  // next one.
  page_->ExportTo(exporter);
  EXPECT_EQ(Drawn(), u"");
  options.SetSpace(RichEditFormattingMarkVisibility::Visible);
  page_->ExportTo(exporter);
  EXPECT_EQ(Drawn(), u"\u00B7");
  // Replaces the recorded runs; otherwise the dot from the previous export would appear in front
  // of the new marks. The assignment changes canvas_ in place, so painter_ goes on drawing to the
  // same object.
  canvas_ = RecordingCanvas();
  options.SetTabCharacter(RichEditFormattingMarkVisibility::Visible);
  options.SetParagraphMark(RichEditFormattingMarkVisibility::Visible);
  page_->ExportTo(exporter);
  EXPECT_EQ(Drawn(), u"\u00B7\u2192\u00B6");
}

TEST_F(MarksFixture, PageBreakNarrowerThanItsCaptionShowsOnlyTheLine) {
  auto narrow = MakeRef<PageBreakBox>();
  narrow->SetStartPos(FormatterPosition(0, 5, 0));
  narrow->SetEndPos(FormatterPosition(0, 5, 0));
  // Only 10 units wide, too little for the caption. The single line then spans the full width, 120
  // to 130, at half the height of 40.
  narrow->SetBounds({120, 0, 130, 40});
  row_->Boxes().Add(narrow.Get());
  GraphicsDocumentLayoutExporter exporter(*model_, painter_, Rect{0, 0, 1000, 1000},
                                          DefaultTextColors());
  exporter.SetShowWhitespace(true);
  // Exports inside the lambda so that the count can be const; it serves as the base for the
  // comparison at the end.
  const size_t runs_before = [&] {
    page_->ExportTo(exporter);
    return canvas_.Runs().size();
  }();
  EXPECT_EQ(runs_before, 3U);  // the three marks, no caption
  std::vector<std::string> lines;
  for (const std::string& line : canvas_.Drawn()) {
    if (line.starts_with("DrawLines")) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_TRUE(lines[0].starts_with("DrawLines 120,20 130,20")) << lines[0];
  // Wide enough, the caption sits between two lines.
  narrow->SetBounds({120, 0, 900, 40});
  canvas_.ClearLog();
  page_->ExportTo(exporter);
  // The three marks again, and now the caption.
  EXPECT_EQ(canvas_.Runs().size(), runs_before + 4);
}

}  // namespace
}  // namespace qw
