// Pages drawn by the Qt canvas into images: the measured glyphs land on the base line, ink stays
// within the boxes that were drawn, and the same page gives the same pixels twice.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <memory>

#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "layout/fonts/text_measurer.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "platform/fonts/font_face.h"
#include "platform/qt/qt_canvas.h"
#include "view/painting/graphics_exporter.h"

namespace qw {
namespace {

const FontInfo& PixelFont(std::u16string_view name) {
  // One layout unit per pixel at 96 dpi: 16 units per em at 12 pt.
  FontCache& cache = FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 96);
  return cache.GetItem(cache.CalcFontIndex(name, 24, {}, CharacterFormattingScript::Normal));
}

class QtPageTest : public ::testing::Test {
 protected:
  QImage Blank() const {
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
  }
  int argc_ = 1;
  char name_[24] = "view_painting_tests";
  char* argv_[2] = {name_, nullptr};
  // One application object per process: the print tests keep theirs for the whole run.
  std::unique_ptr<QGuiApplication> app_ =
      QGuiApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(argc_, argv_);
};

TEST_F(QtPageTest, TextIsTheMeasuredGlyphRunOnTheBaseLine) {
  const FontInfo& font = PixelFont(u"Carlito");
  CustomBoxMeasurer measurer;
  const TextViewInfo& info = measurer.GetTextViewInfo(u"office", font);
  // What hb-shape answers for Carlito: the "ffi" ligature.
  ASSERT_EQ(info.Glyphs(), (std::vector<uint32_t>{111, 76, 49, 59}));
  const Rect rect{10, 20, 150, 60};

  QImage drawn = Blank();
  {
    QPainter painter(&drawn);
    qt::QtCanvas canvas(painter);
    CanvasPainter layout_painter(canvas, {1, 1, 0, 0}, &measurer);
    layout_painter.DrawString(u"office", font, 0xFF000000, rect);
  }
  // The same glyphs and advances drawn straight through Qt.
  QImage expected = Blank();
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const std::span<const uint8_t> program = font.Face()->FontProgram();
    QRawFont raw(QByteArray(reinterpret_cast<const char*>(program.data()),
                            static_cast<qsizetype>(program.size())),
                 font.EmHeight());
    QGlyphRun run;
    run.setRawFont(raw);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double x = 0;
    for (int32_t i = 0; i < info.GlyphCount(); ++i) {
      glyphs.append(info.Glyphs()[i]);
      positions.append(QPointF(x, 0));
      x += info.CharacterWidths()[i];
    }
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(rect.left, rect.top + font.AscentAndFree()), run);
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_NE(drawn, Blank());
}

TEST_F(QtPageTest, APageGivesTheSamePixelsTwiceAndInkStaysNearItsBoxes) {
  auto model = DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, u"Hello world");
  model->SetFontCache(&CurrentFontCache(*model->MainPieceTable()));
  auto page = MakeRef<Page>();
  auto area = MakeRef<PageArea>(nullptr, nullptr);
  auto column = MakeRef<Column>();
  area->Columns().Add(column.Get());
  page->Areas().Add(area.Get());
  auto row = MakeRef<Row>();
  row->SetBounds({0, 0, 600, 60});
  auto text = MakeRef<TextBox>();
  text->SetStartPos(FormatterPosition(0, 0, 0));
  text->SetEndPos(FormatterPosition(0, 10, 0));
  text->SetBounds({30, 0, 560, 60});
  row->Boxes().Add(text.Get());
  column->Rows().Add(row.Get());
  CustomBoxMeasurer measurer;
  // Document units (1/300 inch) at zoom 1 on a 96 dpi image.
  const double scale = 96.0 / 300.0;

  const auto paint = [&] {
    QImage image = Blank();
    QPainter painter(&image);
    qt::QtCanvas canvas(painter);
    CanvasPainter layout_painter(canvas, {scale, scale, 0, 0}, &measurer);
    GraphicsDocumentLayoutExporter exporter(*model, layout_painter, Rect{0, 0, 600, 240},
                                            DefaultTextColors());
    page->ExportTo(exporter);
    return image;
  };
  const QImage first = paint();
  const QImage second = paint();
  EXPECT_EQ(first, second);
  // The box spans 9.6..179.2 by 0..19.2 pixels; a glyph may overhang by a quarter of its size.
  const int slack = 2 + 4;
  int inked = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      if (first.pixel(x, y) == 0xFFFFFFFFU) continue;
      ++inked;
      EXPECT_TRUE(x >= 9 - slack && x <= 180 + slack && y <= 20 + slack) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 50);
}

}  // namespace
}  // namespace qw
