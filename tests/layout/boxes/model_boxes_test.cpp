// Boxes that read the document they lay out: numbers drawn in their list level's formatting, and
// paragraph frames that follow or keep their place when the text above them moves.
#include <gtest/gtest.h>

#include <memory>

#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/character_box_exporter.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "model/core/history.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/frame_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

// Shared ground for the tests that need a document. The test framework builds a new fixture object
// for each test, so a run inserted or a list added in one test never shows up in another.
class ModelBoxesTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // Looks paragraph 0 up anew at each call, so it follows edits to the story; a reference kept
  // across an edit may belong to a paragraph that has left the list.
  Paragraph& First() { return *Main().Paragraphs()[0]; }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(ModelBoxesTest, NumbersTakeTheLevelsFormattingOverTheParagraphMark) {
  // The abstract list goes in first, because the list instance added next names it by index 0.
  model_->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model_->Numbering()));
  model_->Numbering().AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(model_->Numbering(), 0));
  // Level and mark set different properties: colour and bold here, font name and underline on the
  // mark. Each value expected below therefore shows which of the two it came from.
  CharacterProperties& level =
      model_->Numbering().AbstractNumberingLists()[0]->Level(0).CharacterProperties();
  level.SetForeColor(0x000000FF);
  level.SetFontBold(true);
  CharacterProperties& mark = Main().Run(0)->CharacterProperties();
  mark.SetFontName(u"Carlito");
  mark.SetFontUnderlineType(UnderlineType::Double);
  mark.SetUnderlineColor(0x0000FF00);
  First().SetNumberingListIndex(0);
  First().SetListLevelIndex(0);

  // Both boxes start at the same run and offset, so a difference in their answers can come only
  // from the kind of box.
  NumberingListBox number;
  TextBox text;
  number.SetStartPos(FormatterPosition(0, 0, 0));
  text.SetStartPos(FormatterPosition(0, 0, 0));
  const TextColors& colors = DefaultTextColors();
  // The mark's underline stays with the mark; its font and underline colour come through.
  EXPECT_EQ(text.GetFontUnderlineType(Main()), UnderlineType::Double);
  EXPECT_EQ(number.GetFontUnderlineType(Main()), UnderlineType::None);
  EXPECT_EQ(number.GetUnderlineColorCore(Main()), 0x0000FF00u);
  EXPECT_EQ(number.GetFontStrikeoutType(Main()), StrikeoutType::None);
  EXPECT_EQ(number.GetActualForeColor(Main(), colors, 0x00FFFFFF), 0x000000FFu);
  const FontInfo& font = number.GetFontInfo(Main());
  EXPECT_EQ(font.Name(), u"Carlito");
  EXPECT_TRUE(font.Bold());
  // The paragraph finds the same font in the document's font cache.
  model_->SetFontCache(&CurrentFontCache(Main()));
  // Compares addresses, not contents: box and paragraph must arrive at one and the same cache
  // entry. The model has to be given the cache first, since the paragraph has no box to go
  // through.
  EXPECT_EQ(&First().GetNumerationFontInfo(), &font);
  // The size is read from the paragraph's merged number properties, as neither the level nor the
  // mark sets one in this test.
  EXPECT_EQ(First().GetNumerationFontCacheIndex(),
            CurrentFontCache(Main()).CalcFontIndex(
                u"Carlito", First().GetNumerationCharacterProperties().Info().double_font_size,
                FontStyles{FontStyle::Bold}, CharacterFormattingScript::Normal));
  // A level's own font, also when asked through the list instance's reference level.
  const CharacterFormattingInfo& level_formatting =
      model_->Numbering().AbstractNumberingLists()[0]->Level(0).MergedCharacterFormatting();
  // This index is built from the level's merged formatting alone, so the mark's Carlito takes no
  // part in it. Bold is passed because it was set on the level above.
  const int32_t level_font = CurrentFontCache(Main()).CalcFontIndex(
      level_formatting.font_name, level_formatting.double_font_size, FontStyles{FontStyle::Bold},
      CharacterFormattingScript::Normal);
  EXPECT_EQ(model_->Numbering().AbstractNumberingLists()[0]->Level(0).FontCacheIndex(), level_font);
  EXPECT_EQ(model_->Numbering().NumberingLists()[0]->Levels().GetItem(0).FontCacheIndex(),
            level_font);
}

TEST_F(ModelBoxesTest, FramesFollowTheTextOnlyWhenPlacedByTheirParagraph) {
  using Type = ParagraphFrameVerticalPositionType;
  using Alignment = ParagraphFrameVerticalPositionAlignment;
  // The two flags are separate because a paragraph without a frame moves its bounds but leaves the
  // extended bounds behind. Top alignment appears twice: with an offset of 120 the frame follows
  // the text, with an offset of 0 it keeps its place.
  const struct {
    const char* what;
    bool framed;
    Type type;
    int32_t y;
    Alignment alignment;
    bool bounds_move, frame_moves;
  } cases[] = {
      {"no frame", false, Type::Paragraph, 0, Alignment::None, true, false},
      {"offset from the paragraph", true, Type::Paragraph, 120, Alignment::Top, true, true},
      {"at the paragraph", true, Type::Paragraph, 0, Alignment::None, true, true},
      {"inline", true, Type::Paragraph, 0, Alignment::Inline, true, true},
      {"aligned to the paragraph's top", true, Type::Paragraph, 0, Alignment::Top, false, false},
      {"on the page", true, Type::Page, 120, Alignment::None, false, false},
      {"in the margin", true, Type::Margin, 0, Alignment::None, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one paragraph, so the frame of the case before has to go before the next one
    // is set up.
    First().SetFrameProperties(nullptr);
    if (c.framed) {
      FrameProperties& frame = First().CreateFrameProperties();
      frame.SetVerticalPositionType(c.type);
      frame.SetY(c.y);
      frame.SetVerticalPositionAlignment(c.alignment);
    }
    // The box is given just the story and paragraph index 0, and finds the frame properties
    // through them. That is why the frame is set up before the box is asked to move.
    auto box = MakeRef<ParagraphFrameBox>(&Main(), 0);
    box->SetBounds({0, 100, 50, 150});
    // Differs from the bounds at the top, right and bottom, so mixing up the two rectangles would
    // show.
    box->SetExtendedBounds({0, 90, 60, 160});
    box->MoveVertically(10);
    EXPECT_EQ(box->Bounds().top, c.bounds_move ? 110 : 100);
    // A move by 10 takes the extended bounds from 90..160 to 100..170: both edges shift and the
    // height stays 70.
    EXPECT_EQ(box->ExtendedBounds(),
              (Rect{0, c.frame_moves ? 100 : 90, 60, c.frame_moves ? 170 : 160}));
    EXPECT_EQ(box->GetFrameProperties() != nullptr, c.framed);
  }
}

TEST(ParagraphFrameBoxList, SortsByParagraphKeepingEqualsInOrder) {
  ParagraphFrameBoxList list;
  std::vector<Ref<ParagraphFrameBox>> boxes;
  for (int32_t paragraph : {5, 2, 9, 2}) {
    // The story is null, so the sort has nothing but the stored paragraph index to go by. The
    // vector keeps the boxes in the order they were made, for comparing pointers afterwards.
    boxes.push_back(MakeRef<ParagraphFrameBox>(nullptr, paragraph));
    list.Add(boxes.back().Get());
  }
  // Indices 5, 2, 9, 2 become 2, 2, 5, 9. The two boxes of paragraph 2 were made as numbers 1 and
  // 3 and must stay in that order, which needs a stable sort.
  list.SortByParagraphIndex();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetItem(0), boxes[1].Get());
  EXPECT_EQ(list.GetItem(1), boxes[3].Get());
  EXPECT_EQ(list.GetItem(2), boxes[0].Get());
  EXPECT_EQ(list.GetItem(3), boxes[2].Get());
}

// A picture box answers from its picture run, and the defaults for a box over any other run.
TEST_F(ModelBoxesTest, PictureBoxesAskTheirRunForTheImage) {
  // The letter takes run 0 and pushes the picture to run 1. The two boxes below use these run
  // indices to reach a picture run and a text run.
  Main().InsertText(0, u"a");
  Bitmap bitmap = Bitmap::Create(96, 48, PixelFormat::Rgb24);
  InlinePictureRun* run =
      InsertInlinePicture(Main(), 1, OfficeImage::CreateImage(EncodePng(bitmap)));
  // Both settings are moved away from the defaults expected of the box over text below; otherwise
  // a box that never asked its run would pass too.
  run->SetSizing(ImageSizeMode::ZoomImage);
  run->SetResizingShadowDisplayMode(ResizingShadowDisplayMode::WireFrame);
  // The sizes below hold for this unit alone, at 300 to the inch: 96 pixels at 96 dpi are one
  // inch, so 300, and 48 pixels are 150.
  ASSERT_EQ(model_->LayoutUnit(), DocumentLayoutUnit::Document);

  InlinePictureBox picture;
  picture.SetStartPos(FormatterPosition(1, 0, 0));
  EXPECT_EQ(picture.GetImage(Main()), &run->Image());
  EXPECT_EQ(picture.GetImageActualSizeInLayoutUnits(Main()), (Size{300, 150}));
  EXPECT_EQ(picture.GetSizing(Main()), ImageSizeMode::ZoomImage);
  EXPECT_EQ(picture.GetResizingShadowDisplayMode(Main()), ResizingShadowDisplayMode::WireFrame);

  // The same kind of box over the letter's run. It must answer with no image, an empty size and
  // default modes instead of treating the run as a picture.
  InlinePictureBox over_text;
  over_text.SetStartPos(FormatterPosition(0, 0, 0));
  EXPECT_EQ(over_text.GetImage(Main()), nullptr);
  EXPECT_EQ(over_text.GetImageActualSizeInLayoutUnits(Main()), Size{});
  EXPECT_EQ(over_text.GetSizing(Main()), ImageSizeMode::StretchImage);
  EXPECT_EQ(over_text.GetResizingShadowDisplayMode(Main()), ResizingShadowDisplayMode::Content);
}

// Each axis at the picture's own resolution: at 192 dpi the same pixels are half as large.
TEST_F(ModelBoxesTest, PictureBoxesMeasureAtThePicturesResolution) {
  std::vector<uint8_t> png = EncodePng(Bitmap::Create(96, 48, PixelFormat::Rgb24));
  const uint8_t phys[] = {
      0,    0, 0, 9,    'p',  'H', 'Y', 's', 0, 0, 0x1D,
      0x87, 0, 0, 0x1D, 0x87, 1,   0,   0,   0, 0};  // 7559 per metre, CRC unchecked
  // Offset 33 is just past the 8-byte PNG signature and the 25-byte header chunk. The resolution
  // chunk has to come before the image data to count.
  png.insert(png.begin() + 33, std::begin(phys), std::end(phys));
  Main().InsertText(0, u"a");
  InsertInlinePicture(Main(), 1, OfficeImage::CreateImage(png));
  InlinePictureBox picture;
  picture.SetStartPos(FormatterPosition(1, 0, 0));
  // 7559 pixels per metre times 0.0254 is about 192 dpi, so 96 pixels are half an inch, or 150
  // units, and 48 pixels are 75.
  EXPECT_EQ(picture.GetImageActualSizeInLayoutUnits(Main()), (Size{150, 75}));
}

TEST_F(ModelBoxesTest, APictureRunNamesTheBoxItIsShownWith) {
  Main().InsertText(0, u"a");
  InlinePictureRun* run = InsertInlinePicture(
      Main(), 1, OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
  // Goes the whole way from the run's class value through the factory to a box, so the two sides
  // have to agree on what the value means.
  EXPECT_TRUE(CreateBoxOfClass(run->GetBoxClassType())->IsInlinePicture());
}

// A paragraph keeps its boxes in the layout's cache, made when first asked for; a full paragraph
// gets the full kind, which never trusts boxes of layout-dependent text.
TEST_F(ModelBoxesTest, AParagraphKeepsItsBoxesInTheLayoutsCache) {
  // Has to run before the first request for boxes, because that request is what makes the
  // collection.
  RegisterParagraphBoxCollections();
  Main().InsertText(0, u"ab");
  SimpleParagraphBoxCollection* boxes = BoxCollectionOf(First());
  ASSERT_NE(boxes, nullptr);
  // The second request must give the same object; a new collection each time would lose the boxes
  // stored in the first.
  EXPECT_EQ(BoxCollectionOf(First()), boxes);
  // A new collection is not valid until it is told the run its paragraph starts at.
  EXPECT_FALSE(boxes->IsValid());
  boxes->SetParagraphStartRunIndex(0);
  EXPECT_TRUE(boxes->IsValid());
  // Invalidates through the paragraph's own accessor, which must reach the same object as the
  // layout's pointer.
  First().BoxCollection()->InvalidateBoxes();
  EXPECT_FALSE(boxes->IsValid());
  boxes->SetParagraphStartRunIndex(0);
  // The start run index is set again just before, so the added box alone is what makes the
  // collection invalid here.
  boxes->Add(MakeRef<LayoutDependentTextBox>().Get());
  EXPECT_FALSE(boxes->IsValid());
}

// A paragraph that leaves the story (its mark joined to the one before, kept for undo) keeps no
// boxes: a long paragraph joined and split again would otherwise hold its boxes in the history
// with every Backspace.
TEST_F(ModelBoxesTest, AParagraphTheStoryLetsGoKeepsNoBoxes) {
  RegisterParagraphBoxCollections();
  Main().InsertText(0, u"abcd");
  // Splits "abcd" at position 2 into "ab" and "cd", with the new paragraph mark at position 2.
  Main().InsertParagraphs(2, 1);
  ASSERT_EQ(Main().Paragraphs().Count(), 2);
  Paragraph* second = Main().Paragraphs()[1];
  SimpleParagraphBoxCollection* boxes = BoxCollectionOf(*second);
  // Gives the second paragraph a valid collection with one box. Without this, finding it empty and
  // invalid after the join would prove nothing.
  boxes->SetParagraphStartRunIndex(second->FirstRunIndex());
  boxes->Add(MakeRef<TextBox>().Get());
  ASSERT_EQ(BoxCollectionOf(*second)->Count(), 1);

  // Position 2 is the mark between the halves, so deleting one character there joins them into the
  // first paragraph.
  Main().DeleteContent(2, 1);
  ASSERT_EQ(Main().Paragraphs().Count(), 1);
  ASSERT_NE(Main().Paragraphs()[0], second);  // the second paragraph is out, kept for undo
  // The pointer can still be followed because the history holds on to the removed paragraph.
  EXPECT_EQ(BoxCollectionOf(*second)->Count(), 0);
  EXPECT_FALSE(BoxCollectionOf(*second)->IsValid());

  // Undo must bring back the very same paragraph object, not an equal copy, so pointers taken
  // before the join are good again.
  model_->History().Undo();
  ASSERT_EQ(Main().Paragraphs().Count(), 2);
  EXPECT_EQ(Main().Paragraphs()[1], second);
}

// A detail row splits a text box at the measured character bounds, one box per character and
// offset, spanning the box exactly; a box that is no text (here the paragraph mark) stays whole.
TEST_F(ModelBoxesTest, DetailRowsSplitTextIntoCharacters) {
  model_->SetFontCache(&CurrentFontCache(Main()));
  // The word contains "ffi", which a font may draw as a single ligature, so one box per letter
  // does not follow from the glyphs.
  Main().InsertText(0, u"office");
  Main().Run(0)->CharacterProperties().SetFontName(u"Carlito");
  Ref<Row> row = MakeRef<Row>();
  row->SetParagraph(&First());
  row->SetBounds({100, 10, 400, 40});
  Ref<TextBox> text = MakeRef<TextBox>();
  text->SetStartPos(FormatterPosition(0, 0, 0));
  // End positions are inclusive: six letters run from offset 0 to 5.
  text->SetEndPos(FormatterPosition(0, 5, 0));
  BoxMeasurer measurer(model_.get());
  // The qualified name looks the method up in the base class, so it is found even if the derived
  // class has others of that name, and it is called without virtual dispatch.
  const int32_t width =
      measurer.CustomBoxMeasurer::MeasureText(u"office", text->GetFontInfo(Main())).cx;
  // The box is exactly as wide as the measured word, so the character boxes can fill it with
  // nothing left over.
  text->SetBounds({100, 10, 100 + width, 40});
  Ref<ParagraphMarkBox> mark = MakeRef<ParagraphMarkBox>();
  mark->SetStartPos(FormatterPosition(1, 0, 0));
  mark->SetBounds({100 + width, 10, 110 + width, 40});
  row->Boxes().Add(text.Get());
  row->Boxes().Add(mark.Get());

  CharacterBoxCollection characters;
  CharacterBoxLevelDocumentLayoutExporter(characters, measurer).ExportRow(*row);

  ASSERT_EQ(characters.Count(), 7);
  // Carries the right edge of one character to the left edge of the next, so a gap or an overlap
  // fails at the character where it occurs.
  int32_t left = 100;
  for (int32_t i = 0; i < 6; ++i) {
    const CharacterBox& character = *characters.GetItem(i);
    EXPECT_EQ(character.StartPos(), FormatterPosition(0, i, 0)) << i;
    EXPECT_EQ(character.Bounds().left, left) << i;
    EXPECT_EQ(character.Bounds().top, 10);
    EXPECT_EQ(character.Bounds().bottom, 40);
    left = character.Bounds().right;
  }
  EXPECT_EQ(left, 100 + width);
  EXPECT_EQ(characters.GetItem(6)->Bounds(), mark->Bounds());
  EXPECT_EQ(characters.GetItem(6)->StartPos(), FormatterPosition(1, 0, 0));
}

// Spaces share their box 3, 3 and 4; a page number is one character however long; the list
// number comes first; every character spans the row while its tight bounds are its own.
TEST_F(ModelBoxesTest, DetailRowsSplitSpacesEvenlyAndPutTheNumberFirst) {
  model_->SetFontCache(&CurrentFontCache(Main()));
  Main().InsertText(0, u"a   b");
  // Row 0..50, boxes 10..40: the heights differ on purpose, so that the full bounds and the tight
  // bounds of a character can be told apart.
  Ref<Row> row = MakeRef<Row>();
  row->SetParagraph(&First());
  row->SetBounds({0, 0, 500, 50});
  Ref<NumberingListBox> number = MakeRef<NumberingListBox>();
  number->SetStartPos(FormatterPosition(0, 0, 0));
  number->SetEndPos(FormatterPosition(0, 0, 0));
  number->SetBounds({0, 10, 20, 40});
  row->SetNumberingListBox(number.Get());
  Ref<SpaceBoxa> spaces = MakeRef<SpaceBoxa>();
  // In "a   b" the spaces are at offsets 1 to 3, both ends included, and the page number box is
  // placed over offset 4.
  spaces->SetStartPos(FormatterPosition(0, 1, 0));
  spaces->SetEndPos(FormatterPosition(0, 3, 0));
  spaces->SetBounds({20, 10, 30, 40});
  Ref<LayoutDependentTextBox> page_number = MakeRef<LayoutDependentTextBox>();
  page_number->SetStartPos(FormatterPosition(0, 4, 0));
  page_number->SetEndPos(FormatterPosition(0, 4, 0));
  // Four digits shown for a range of one offset: splitting goes by the document range, not by the
  // text on display.
  page_number->SetCalculatedText(u"1234");
  page_number->SetBounds({30, 10, 70, 40});
  row->Boxes().Add(spaces.Get());
  row->Boxes().Add(page_number.Get());
  BoxMeasurer measurer(model_.get());

  CharacterBoxCollection characters;
  CharacterBoxLevelDocumentLayoutExporter(characters, measurer).ExportRow(*row);

  // One for the list number, three spaces and one page number make five.
  ASSERT_EQ(characters.Count(), 5);
  // The list number is not among the row's boxes but set on the row separately, and still has to
  // come out at index 0.
  EXPECT_EQ(characters.GetItem(0)->TightBounds(), number->Bounds());
  // A width of 10 does not divide by three; edges at 3, 6 and 10 give these widths and lose
  // nothing to rounding.
  const int32_t widths[] = {3, 3, 4};
  for (int32_t i = 0; i < 3; ++i) {
    const CharacterBox& space = *characters.GetItem(1 + i);
    EXPECT_EQ(space.TightBounds().Width(), widths[i]) << i;
    EXPECT_EQ(space.StartPos(), FormatterPosition(0, 1 + i, 0)) << i;
    EXPECT_EQ(space.Bounds().top, 0);
    EXPECT_EQ(space.Bounds().bottom, 50);
  }
  EXPECT_EQ(characters.GetItem(4)->TightBounds(), page_number->Bounds());
}

}  // namespace
}  // namespace qw
