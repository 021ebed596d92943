// The pictures of a story: inline and floating pictures counted in story order (text boxes not),
// range queries, scales and sizes, insertion, and objects that check their run on every call.
#include "api/images.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/shapes.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

std::shared_ptr<OfficeImage> SmallPicture() {
  return OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
}

class DocumentApiImages : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  // Undo steps since the history was last cleared.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex() + 1; }
  const InlinePictureRun& InlineRun(int32_t run_index) const {
    return *RunAs<InlinePictureRun>(doc_.Story().Runs()[run_index]);
  }

  ApiDocument doc_{u"abcd"};
};

TEST_F(DocumentApiImages, InlineAndFloatingPicturesInStoryOrder) {
  // An inline picture at 1, then a text box at 3 and a floating picture at 5.
  ASSERT_NE(Api().Images()->Insert(Api().CreatePosition(1), SmallPicture()), nullptr);
  ASSERT_NE(Api().Shapes()->InsertTextBox(Api().CreatePosition(3)), nullptr);
  ASSERT_NE(Api().Shapes()->InsertPicture(Api().CreatePosition(5), SmallPicture()), nullptr);
  const auto images = Api().Images();
  EXPECT_EQ(images->Count(), 2);
  for (const int32_t index : {-1, 2, 7}) EXPECT_EQ(images->GetItem(index), nullptr) << index;
  EXPECT_EQ(images->GetItem(0)->Range()->Start()->ToInt(), 1);
  EXPECT_EQ(images->GetItem(1)->Range()->Start()->ToInt(), 5);
  EXPECT_EQ(images->GetItem(0)->Range()->Length(), 1);
  // New objects on every look-up.
  EXPECT_NE(images->GetItem(0), images->GetItem(0));

  const auto second = images->Get(Api().CreateRange(4, 2));
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(second->GetItem(0)->Range()->Start()->ToInt(), 5);
  EXPECT_EQ(second->GetItem(1), nullptr);
  EXPECT_EQ(images->Get(Api().CreateRange(2, 3))->Count(), 0);
}

TEST_F(DocumentApiImages, ScalesAndSizes) {
  const DocumentImagePtr image = Api().Images()->Insert(Api().CreatePosition(2), SmallPicture());
  ASSERT_NE(image, nullptr);
  const int32_t run_index = 1;
  EXPECT_FLOAT_EQ(image->ScaleX(), 1);

  const int32_t before = Steps();
  image->SetScaleX(1.5F);
  EXPECT_FLOAT_EQ(InlineRun(run_index).ScaleX(), 150);
  EXPECT_FLOAT_EQ(image->ScaleX(), 1.5F);
  image->SetScaleY(0.5F);
  EXPECT_FLOAT_EQ(InlineRun(run_index).ScaleY(), 50);
  EXPECT_EQ(Steps(), before + 2);

  image->SetSize({0, 0});
  EXPECT_EQ(InlineRun(run_index).ActualSize(), (Size{1, 1}));
  image->SetLockAspectRatio(!image->LockAspectRatio());
  EXPECT_EQ(InlineRun(run_index).LockAspectRatio(), image->LockAspectRatio());
  EXPECT_NE(image->Image(), nullptr);
  image->SetUri(u"http://example.com/p.png");
  EXPECT_EQ(Api().Images()->GetItem(0)->Uri(), u"http://example.com/p.png");
}

TEST_F(DocumentApiImages, InsertionAndAppend) {
  const std::u16string text = doc_.Text();
  EXPECT_EQ(Api().Images()->Insert(Api().CreatePosition(1), nullptr), nullptr);
  EXPECT_EQ(Api().Images()->Append(nullptr), nullptr);
  EXPECT_EQ(doc_.Text(), text);
  EXPECT_EQ(Steps(), 0);

  // Appended before the final mark, as one undo step.
  const DocumentImagePtr appended = Api().Images()->Append(SmallPicture());
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(appended->Range()->Start()->ToInt(), 4);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(doc_.Story().DocumentEndLogPosition(), 5);
  EXPECT_EQ(Api().Images()->Count(), 1);
}

TEST_F(DocumentApiImages, AGonePictureRaisesInsteadOfReadingAnotherRun) {
  const DocumentImagePtr first = Api().Images()->Insert(Api().CreatePosition(1), SmallPicture());
  ASSERT_NE(first, nullptr);
  Api().Delete(first->Range());
  // Another picture where the first one was: the old object still does not stand on it.
  ASSERT_NE(Api().Images()->Insert(Api().CreatePosition(1), SmallPicture()), nullptr);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)first->ScaleX(); }),
            u"Error: using deleted image");
  EXPECT_EQ(MessageOf<InvalidOperation>([&] {
              first->SetSize({5, 5});
            }),
            u"Error: using deleted image");
  EXPECT_FLOAT_EQ(Api().Images()->GetItem(0)->ScaleX(), 1);
}

}  // namespace
}  // namespace qw
