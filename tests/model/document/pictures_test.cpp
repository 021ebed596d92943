#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/object_measurer.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/images/office_image.h"
#include "model/story/copy_manager.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

std::vector<uint8_t> SolidPng(int32_t width, int32_t height, uint8_t red) {
  Bitmap bitmap = Bitmap::Create(width, height, PixelFormat::Rgb24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap.Row(y)[static_cast<size_t>(x) * 3] = red;
  return EncodePng(bitmap);
}

uint32_t Crc(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Appends four bytes that bring the CRC-32 of `bytes` to `target` (the CRC is linear, so the
// register can be walked back from the target through the table).
void ForceCrc(std::vector<uint8_t>& bytes, uint32_t target) {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  uint32_t reg = ~target;
  for (int step = 0; step < 4; ++step) {
    uint32_t k = 0;
    while ((table[k] >> 24) != (reg >> 24)) ++k;
    reg = ((reg ^ table[k]) << 8) | k;
  }
  uint32_t fill = reg ^ ~Crc(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(fill >> (8 * i)));
}

InlinePictureRun* PictureAt(PieceTable& pt, int32_t run_index) {
  return dynamic_cast<InlinePictureRun*>(pt.Run(run_index));
}

TEST(DocumentModelImages, EqualPicturesShareOneImageButACrcCollisionDoesNot) {
  auto model = DocumentModel::Create();
  std::vector<uint8_t> red = SolidPng(3, 2, 255);
  std::vector<uint8_t> dark = SolidPng(3, 2, 10);
  ForceCrc(dark, Crc(red));
  ASSERT_EQ(Crc(dark), Crc(red));
  ASSERT_NE(dark, red);

  auto first = model->CreateImage(red);
  auto second = model->CreateImage(red);
  auto colliding = model->CreateImage(dark);
  EXPECT_EQ(&first->Image(), &second->Image());
  EXPECT_NE(&first->Image(), &colliding->Image());
  EXPECT_EQ(colliding->NativeImage()->Pixels().Row(0)[0], 10);
  EXPECT_EQ(model->ImageCache().Count(), 2u);

  std::vector<uint8_t> garbage{1, 2, 3, 4};
  EXPECT_THROW(model->CreateImage(garbage), RichEditException);

  model->ClearDocument();
  EXPECT_EQ(model->ImageCache().Count(), 0u);
  // References outlive the cache's entries.
  EXPECT_EQ(first->SizeInPixels(), (Size{3, 2}));
}

TEST(DocumentModelImages, InsertedPictureIsOneUndoStepAndSharesItsImage) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"ab");
  auto image = model->CreateImage(SolidPng(4, 4, 200));
  int32_t count = model->History().Count();
  InlinePictureRun* run = InsertInlinePicture(pt, 1, *image, 50, 200);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(model->History().Count(), count + 1);
  EXPECT_EQ(&run->Image().Image(), &image->Image());
  EXPECT_EQ(run->ScaleX(), 50);
  EXPECT_EQ(run->ScaleY(), 200);
  Size original = run->OriginalSize();
  EXPECT_EQ(original, image->CalculateImageSizeInModelUnits(model->UnitConverter()));
  EXPECT_EQ(run->ActualSize(), (Size{original.cx / 2, original.cy * 2}));
  EXPECT_EQ(pt.GetPlainText(0, 3), u"ab");
  // Inserting the decoded image itself finds the cached equal one.
  InlinePictureRun* second =
      InsertInlinePicture(pt, 0, OfficeImage::CreateImage(SolidPng(4, 4, 200)));
  EXPECT_EQ(&second->Image().Image(), &image->Image());
  EXPECT_EQ(model->ImageCache().Count(), 1u);
  model->History().Undo();

  model->History().Undo();
  EXPECT_EQ(pt.Runs().Count(), 2);
  model->History().Redo();
  ASSERT_NE(PictureAt(pt, 1), nullptr);
  EXPECT_EQ(&PictureAt(pt, 1)->Image().Image(), &image->Image());
  EXPECT_EQ(PictureAt(pt, 1)->ScaleX(), 50);

  // Setting the actual size goes through the scales; (0, 0) means 100 %.
  PictureAt(pt, 1)->SetActualSize({0, 0});
  EXPECT_EQ(PictureAt(pt, 1)->ScaleX(), 100);
  EXPECT_EQ(PictureAt(pt, 1)->ScaleY(), 100);
  EXPECT_THROW(PictureAt(pt, 1)->SetOriginalSize({0, 5}), RichEditException);
}

TEST(DocumentModelImages, CopyingAPictureHonoursTheTargetCapabilities) {
  auto source = DocumentModel::Create();
  PieceTable& from = *source->MainPieceTable();
  auto image = source->CreateImage(SolidPng(2, 2, 1));
  InsertInlinePicture(from, 0, *image, 70, 70);
  int32_t accent = source->CharacterStyles().Add(
      std::make_unique<CharacterStyle>(source.get(), nullptr, u"Accent"));
  from.Run(0)->SetCharacterStyleIndex(accent);
  for (bool allowed : {true, false}) {
    auto target = DocumentModel::Create();
    if (!allowed)
      dynamic_cast<DocumentCapabilitiesOptions&>(target->DocumentCapabilities())
          .Set(DocumentCapabilityOption::InlinePictures, DocumentCapability::Disabled);
    PieceTable& to = *target->MainPieceTable();
    SimpleDocumentModelCopyManager manager(&from, &to, ParagraphNumerationCopyOptions::CopyAlways,
                                           FormattingCopyOptions::KeepSourceFormatting);
    TextRunBase* run = from.Run(0)->Copy(manager);
    auto* picture = dynamic_cast<InlinePictureRun*>(run);
    SCOPED_TRACE(allowed);
    EXPECT_EQ(picture != nullptr, allowed);
    if (picture) {
      EXPECT_EQ(picture->ScaleX(), 70);
      EXPECT_EQ(target->ImageCache().Count(), 1u);
      EXPECT_EQ(target->CharacterStyles().GetItem(picture->CharacterStyleIndex())->StyleName(),
                u"Accent");
    } else {
      EXPECT_EQ(to.GetRunText(0), u" ");
    }
  }
}

TEST(InlinePictureRun, ExportsCharacterFormattingOnlyWhenItShowsOnThePicture) {
  using Option = UsedCharacterFormattingOption;
  struct Case {
    Option option;
    void (*set)(CharacterFormattingInfo&);
    bool expected;
  };
  const Case cases[] = {
      {Option::UseHidden, [](CharacterFormattingInfo& i) { i.hidden = true; }, true},
      {Option::UseHidden, [](CharacterFormattingInfo& i) { i.hidden = false; }, false},
      {Option::UseFontUnderlineType,
       [](CharacterFormattingInfo& i) { i.SetFontUnderlineType(UnderlineType::Single); }, true},
      {Option::UseFontStrikeoutType,
       [](CharacterFormattingInfo& i) { i.SetFontStrikeoutType(StrikeoutType::Double); }, true},
      {Option::UseBackColor, [](CharacterFormattingInfo& i) { i.back_color = 0xFF00FF00; }, true},
      {Option::UseBackColor, [](CharacterFormattingInfo& i) { i.back_color = 0; }, false},
      {Option::UseBackColor, [](CharacterFormattingInfo& i) { i.back_color = 0x00FFFFFF; }, false},
      // A value that is set but not used does not count.
      {Option::UseFontBold, [](CharacterFormattingInfo& i) { i.hidden = true; }, false},
  };
  for (const Case& c : cases) {
    CharacterFormattingInfo info;
    c.set(info);
    CharacterFormattingOptions options;
    options.SetValue(c.option, true);
    SCOPED_TRACE(static_cast<int>(c.option));
    EXPECT_EQ(InlinePictureRun::ShouldExportInlinePictureRunCharacterProperties(info, options),
              c.expected);
  }
}

// The layout measures what a run offers as a rectangular object; here it answers the actual
// size, doubled so that the answer is plainly the measurer's.
class DoublingMeasurer : public IObjectMeasurer {
 public:
  Size MeasureRectangularObject(const IRectangularObject& object) override {
    Size size = object.ActualSize();
    return {size.cx * 2, size.cy * 2};
  }
  void MeasureText(BoxInfo&, std::u16string_view, const FontInfo&) override {}
  void BeginTextMeasure() override {}
  void EndTextMeasure() override {}
  std::optional<FormatterPosition> TryAdjustEndPositionToFit(const BoxInfo&, std::u16string_view,
                                                             const FontInfo&, int32_t) override {
    return std::nullopt;
  }
};

TEST(InlinePictureRun, SizesScalesAndMeasuringGoThroughThePicture) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"a");
  auto image = model->CreateImage(SolidPng(4, 4, 9));
  InlinePictureRun* run = InsertInlinePicture(pt, 1, *image, 50, 50);
  run->InitOriginalSize({3, 5});
  EXPECT_EQ(run->GetPictureContent().OriginalSize(), (Size{3, 5}));
  // Halves round to even in the actual size; the unrounded size keeps them.
  EXPECT_EQ(run->ActualSizeF(), (SizeF{1.5f, 2.5f}));
  EXPECT_EQ(run->ActualSize(), (Size{2, 2}));

  // Writing the scale it already has is no edit.
  int32_t count = model->History().Count();
  run->SetScaleX(50);
  EXPECT_EQ(model->History().Count(), count);
  run->SetScaleX(200);
  EXPECT_EQ(model->History().Count(), count + 1);
  EXPECT_EQ(run->ActualSize(), (Size{6, 2}));

  DoublingMeasurer measurer;
  EXPECT_EQ(run->MeasureRun(measurer), (Size{12, 4}));
  IRectangularObject* object = run->GetRectangularObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(measurer.MeasureRectangularObject(*object), (Size{12, 4}));
  EXPECT_EQ(pt.Run(0)->GetRectangularObject(), nullptr);  // text has no box of its own

  const CustomObjectContent& content = run->GetPictureContent();
  EXPECT_EQ(&content.Run(), run);
  EXPECT_EQ(content.RunPieceTable(), &pt);
  EXPECT_EQ(&content.DocumentModel(), model.get());
}

class LoadingPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pt_->InsertText(0, u"x");
    reference_ = model_->CreateImage(std::make_shared<OfficeImage>());
    InsertInlinePicture(*pt_, 1, *reference_);
  }
  InlinePictureRun& Run() { return *PictureAt(*pt_, 1); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PieceTable* pt_ = model_->MainPieceTable();
  std::unique_ptr<OfficeImageReference> reference_;
};

TEST(DocumentModelImages, ArrivingPictureResizesWithoutTouchingUndoOrModified) {
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    auto model = DocumentModel::Create();
    PieceTable& pt = *model->MainPieceTable();
    pt.InsertText(0, u"x");
    auto reference = model->CreateImage(std::make_shared<OfficeImage>());
    EXPECT_EQ(model->ImageCache().Count(), 0u);  // nothing to compare yet
    InsertInlinePicture(pt, 1, *reference);
    if (saved) model->History().SetModified(false);
    int32_t count = model->History().Count();
    int32_t current = model->History().CurrentIndex();

    auto picture = Picture::Decode(SolidPng(40, 20, 9));
    reference->Image().CompleteLoad(picture);

    InlinePictureRun& run = *PictureAt(pt, 1);
    Size expected = reference->CalculateImageSizeInModelUnits(model->UnitConverter());
    EXPECT_EQ(run.OriginalSize(), expected);
    EXPECT_EQ(run.ActualSize(), expected);
    EXPECT_EQ(model->History().Count(), count);
    EXPECT_EQ(model->History().CurrentIndex(), current);
    EXPECT_EQ(model->History().Modified(), !saved);
    EXPECT_FALSE(model->IsUpdateLocked());
    // The user's steps are still there to undo.
    model->History().Undo();
    EXPECT_EQ(pt.Runs().Count(), 2);
  }
}

TEST_F(LoadingPictureTest, SizeChosenWhileLoadingIsAppliedOnArrival) {
  Run().SetActualSize({300, 150});
  EXPECT_TRUE(Run().Image().ShouldSetDesiredSizeAfterLoad());
  reference_->Image().CompleteLoad(Picture::Decode(SolidPng(10, 10, 1)));
  EXPECT_EQ(Run().ActualSize(), (Size{300, 150}));
}

TEST_F(LoadingPictureTest, PictureUndoneWhileLoadingTakesTheArrivedSizeOnRedo) {
  model_->History().Undo();
  ASSERT_EQ(pt_->Runs().Count(), 2);
  int32_t count = model_->History().Count();
  reference_->Image().CompleteLoad(Picture::Decode(SolidPng(30, 10, 1)));
  EXPECT_EQ(model_->History().Count(), count);
  EXPECT_TRUE(model_->History().CanRedo());
  model_->History().Redo();
  EXPECT_EQ(Run().OriginalSize(),
            reference_->CalculateImageSizeInModelUnits(model_->UnitConverter()));
}

TEST_F(LoadingPictureTest, EmptyPictureWithOneDesiredSideDoesNotDivideByZero) {
  Bitmap empty;
  reference_->Image().CompleteLoad(Picture::FromBitmap(empty), Size{0, 600});
  Size size = Run().ActualSize();
  EXPECT_GE(Run().OriginalSize().cx, 1);
  EXPECT_GE(size.cx, 1);
  EXPECT_EQ(size.cy, model_->UnitConverter().TwipsToModelUnits(600));
}

TEST_F(LoadingPictureTest, WaitingForAPictureThatNeverArrivesIsBounded) {
  int32_t previous = OfficeImage::MaxLoadWaitMilliseconds();
  OfficeImage::SetMaxLoadWaitMilliseconds(5);
  EXPECT_FALSE(EnsureImagesLoadComplete(*pt_));
  EXPECT_TRUE(EnsureImageLoadComplete(*pt_, 0));  // not a picture
  OfficeImage::SetMaxLoadWaitMilliseconds(previous);
  reference_->Image().CompleteLoad(Picture::Decode(SolidPng(1, 1, 1)));
  EXPECT_TRUE(EnsureImagesLoadComplete(*pt_));
}

}  // namespace
}  // namespace qw
