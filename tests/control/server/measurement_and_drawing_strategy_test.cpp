#include "control/server/measurement_and_drawing_strategy.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/utf.h"
#include "control/server/recording_owner.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/story/text_runs.h"
#include "platform/painting/recording_canvas.h"

namespace qw {
namespace {

using painting::PageUnit;

// "office" in Carlito in the main story, measured by the strategy's measurer in the font of its
// first run.
int32_t MeasureOffice(MeasurementAndDrawingStrategy& strategy) {
  BoxMeasurer& measurer = *strategy.Measurer();
  const FontInfo& font = measurer.GetFontInfo(FormatterPosition(0, 0, 0));
  return measurer.CustomBoxMeasurer::MeasureText(u"office", font).cx;
}

// Starts the server on a document of "office" in Carlito in the main story.
void StartWithOfficeInCarlito(InnerRichEditDocumentServer& server) {
  server.BeginInitialize();
  server.EndInitialize();
  DocumentModel& model = server.GetDocumentModel();
  model.MainPieceTable()->InsertText(0, u"office");
  model.MainPieceTable()->Run(0)->CharacterProperties().SetFontName(u"Carlito");
}

std::unique_ptr<DocumentModel> OfficeModel(DocumentLayoutUnit unit) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  model->SetLayoutUnit(unit);
  model->MainPieceTable()->InsertText(0, u"office");
  model->MainPieceTable()->Run(0)->CharacterProperties().SetFontName(u"Carlito");
  return model;
}

PageUnit PageUnitOf(const DocumentModel& model) {
  return static_cast<PageUnit>(model.LayoutUnitConverter().GetGraphicsPageUnit());
}

TEST(DrawingStrategyTest, TheServersStrategyPaintsNothingAndMeasuresAsTheControls) {
  for (DocumentLayoutUnit unit :
       {DocumentLayoutUnit::Document, DocumentLayoutUnit::Twip, DocumentLayoutUnit::Pixel}) {
    SCOPED_TRACE(static_cast<int>(unit));
    std::unique_ptr<DocumentModel> model = OfficeModel(unit);
    ServerGdiMeasurementAndDrawingStrategy server(*model);
    GdiMeasurementAndDrawingStrategy control(*model);
    server.Initialize();
    control.Initialize();
    EXPECT_EQ(model->FontCache(), &CurrentFontCache(*model->MainPieceTable()));
    const int32_t width = MeasureOffice(server);
    EXPECT_GT(width, 0);
    EXPECT_EQ(MeasureOffice(control), width);
    EXPECT_EQ(server.MeasureGraphics()->Painter().GetPageUnit(), PageUnitOf(*model));

    painting::RecordingCanvas server_canvas;
    painting::RecordingCanvas control_canvas;
    const Rect bounds{10, 10, 100, 50};
    server.CreateDocumentPainter(server_canvas, {})->FillRectangle(0xff0000ffU, bounds);
    control.CreateDocumentPainter(control_canvas, {})->FillRectangle(0xff0000ffU, bounds);
    EXPECT_TRUE(server_canvas.Drawn().empty());
    EXPECT_FALSE(control_canvas.Drawn().empty());
  }
}

TEST(DrawingStrategyTest, ALayoutUnitChangeSetsUpBothMeasureGraphicsBeforeTheNextMeasurement) {
  InitializeDocumentEngine();
  testing::RecordingOwner owner;
  InnerRichEditDocumentServer server(owner);
  StartWithOfficeInCarlito(server);
  DocumentModel& model = server.GetDocumentModel();
  for (DocumentLayoutUnit unit :
       {DocumentLayoutUnit::Pixel, DocumentLayoutUnit::Twip, DocumentLayoutUnit::Document}) {
    SCOPED_TRACE(static_cast<int>(unit));
    server.SetLayoutUnit(unit);
    auto* strategy = dynamic_cast<GdiMeasurementAndDrawingStrategyBase*>(
        server.GetMeasurementAndDrawingStrategy());
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->MeasureGraphics()->Painter().GetPageUnit(), PageUnitOf(model));
    EXPECT_EQ(strategy->HdcMeasureGraphics()->Painter().GetPageUnit(), PageUnitOf(model));
    EXPECT_EQ(strategy->HdcMeasureGraphics()->DpiX(), 96.0F);
    EXPECT_EQ(model.FontCache(), &CurrentFontCache(*model.MainPieceTable()));
    std::unique_ptr<DocumentModel> fresh = OfficeModel(unit);
    ServerGdiMeasurementAndDrawingStrategy reference(*fresh);
    reference.Initialize();
    EXPECT_EQ(MeasureOffice(*strategy), MeasureOffice(reference));
  }
}

// A run keeps the number of its font in the cache of the unit it was measured in; in another
// unit's cache that number names another font, so a unit change has the runs look their fonts up
// again. The caches are the program's, filled by whatever ran before: a size no other test asks
// for, and other fonts put ahead of it in the new unit's cache, make the two numbers differ.
TEST(DrawingStrategyTest, ALayoutUnitChangeLooksTheRunsFontsUpInTheNewUnitsCache) {
  InitializeDocumentEngine();
  testing::RecordingOwner owner;
  InnerRichEditDocumentServer server(owner);
  StartWithOfficeInCarlito(server);
  DocumentModel& model = server.GetDocumentModel();
  model.MainPieceTable()->Run(0)->CharacterProperties().SetDoubleFontSize(73);
  server.SetLayoutUnit(DocumentLayoutUnit::Pixel);
  const int32_t pixel_index = model.MainPieceTable()->Run(0)->FontCacheIndex();
  FontCache& document_fonts = FontCacheManager::GetFontCache(DocumentLayoutUnit::Document,
                                                             CustomDocumentModel::DefaultDpi());
  for (int32_t size = 3; document_fonts.Count() <= pixel_index + 1; size += 2)
    document_fonts.CalcFontIndex(u"Caladea", size, FontStyles(), CharacterFormattingScript::Normal);

  server.SetLayoutUnit(DocumentLayoutUnit::Document);
  auto* strategy = dynamic_cast<GdiMeasurementAndDrawingStrategyBase*>(
      server.GetMeasurementAndDrawingStrategy());
  ASSERT_NE(strategy, nullptr);
  const FontInfo& font = strategy->Measurer()->GetFontInfo(FormatterPosition(0, 0, 0));
  EXPECT_EQ(Utf16ToUtf8(font.Name()), "Carlito");
  std::unique_ptr<DocumentModel> fresh = OfficeModel(DocumentLayoutUnit::Document);
  fresh->MainPieceTable()->Run(0)->CharacterProperties().SetDoubleFontSize(73);
  ServerGdiMeasurementAndDrawingStrategy reference(*fresh);
  reference.Initialize();
  EXPECT_EQ(MeasureOffice(*strategy), MeasureOffice(reference));
}

}  // namespace
}  // namespace qw
