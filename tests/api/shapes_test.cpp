// The floating objects of a story: insertion of text boxes and pictures, the unit conversions of
// position, size, scale, rotation and outline, wrapping, range queries and look-up by name, the
// text box's own story, and objects that check their anchor on every call.
#include "api/shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

// Encodes a 2 by 2 bitmap as PNG and loads it back, so a test has a real image without a file on
// disk.
std::shared_ptr<OfficeImage> SmallPicture() {
  return OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
}

// Each test gets a fresh fixture, so undo steps and shapes of one test don't reach another. The
// helpers look at the model behind the API objects, which lets a test compare what it wrote with
// what is stored.
class DocumentApiShapes : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  // Undo steps since the history was last cleared.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex() + 1; }
  // Takes the start of the shape's range, maps that log position to a run index in the main story
  // and reads the run as the anchor. It therefore suits shapes of the main story, not those of a
  // note.
  FloatingObjectAnchorRun& Anchor(const ShapePtr& shape) const {
    const int32_t at = shape->Range()->Start()->ToInt();
    return *RunAs<FloatingObjectAnchorRun>(
        doc_.Story().Runs()[DocumentModelPosition::FromLogPosition(&doc_.Story(), at).RunIndex()]);
  }

  ApiDocument doc_{u"abcdef"};
};

TEST_F(DocumentApiShapes, InsertedTextBoxAndPicture) {
  const ShapePtr box = Api().Shapes()->InsertTextBox(Api().CreatePosition(1));
  ASSERT_NE(box, nullptr);
  // The whole insertion is one step: the history index goes from -1 to 0, and Steps() adds one.
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Anchor(box).FloatingObjectProperties().ActualSize(), (Size{4320, 2880}));
  EXPECT_EQ(box->Picture(), nullptr);
  EXPECT_EQ(box->PictureUri(), u"");
  const auto text_box = box->TextBox();
  ASSERT_NE(text_box, nullptr);
  EXPECT_EQ(box->TextBox(), text_box);
  ASSERT_NE(text_box->Document(), nullptr);
  EXPECT_EQ(text_box->Document()->GetSubDocumentType(), RichEditSubDocumentType::TextBox);

  const std::u16string text = doc_.Text();
  // A null picture is answered with null, and neither the text nor the history moves.
  EXPECT_EQ(Api().Shapes()->InsertPicture(Api().CreatePosition(2), nullptr), nullptr);
  EXPECT_EQ(doc_.Text(), text);
  EXPECT_EQ(Steps(), 1);

  // The box's anchor at 1 counts as a character, so position 3 lies between "b" and "c".
  const ShapePtr picture = Api().Shapes()->InsertPicture(Api().CreatePosition(3), SmallPicture());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Steps(), 2);
  EXPECT_NE(picture->Picture(), nullptr);
  EXPECT_EQ(picture->TextBox(), nullptr);
  EXPECT_EQ(Api().Shapes()->Count(), 2);
  EXPECT_EQ(Api().Images()->Count(), 1);
  // Takes back the picture alone, as each insertion is a step of its own; the box stays.
  doc_.Model().History().Undo();
  EXPECT_EQ(Api().Shapes()->Count(), 1);
}

TEST_F(DocumentApiShapes, UnitConversionsOfTheWrites) {
  const ShapePtr shape = Api().Shapes()->InsertPicture(Api().CreatePosition(1), SmallPicture());
  ASSERT_NE(shape, nullptr);
  // The unit changes after the shape was handed out, yet its later calls follow it: the conversion
  // is made at each call, not fixed when the object is created.
  Api().SetUnit(RichEditDocumentUnit::Point);
  FloatingObjectAnchorRun& run = Anchor(shape);

  // A point is 20 model units, so -2 becomes -40. A zero offset is stored as 1, not 0.
  shape->SetOffset({0, -2});
  EXPECT_EQ(run.FloatingObjectProperties().Offset(), (Point{1, -40}));
  // A zero size is raised to one model unit each way.
  shape->SetSize({0, 0});
  EXPECT_EQ(run.FloatingObjectProperties().ActualSize(), (Size{1, 1}));
  shape->SetSize({72, 36});
  EXPECT_EQ(run.FloatingObjectProperties().ActualSize(), (Size{1440, 720}));
  EXPECT_FLOAT_EQ(shape->Size().cx, 72);

  // The run holds the scale in percent, the API as a factor: 150 reads as 1.5, and 0.5 is stored
  // as 50. Each direction is checked against the run, since a round trip alone would pass with the
  // same mistake in both.
  run.SetScaleX(150);
  EXPECT_FLOAT_EQ(shape->ScaleX(), 1.5F);
  shape->SetScaleX(0.5F);
  EXPECT_FLOAT_EQ(run.ScaleX(), 50);

  // One degree is 60000 model units, so 45 gives 2700000.
  shape->SetRotationAngle(45);
  EXPECT_EQ(run.Shape().Rotation(), 2700000);
  EXPECT_FLOAT_EQ(shape->RotationAngle(), 45);

  shape->Line()->SetThickness(1.5F);
  EXPECT_EQ(run.Shape().OutlineWidth(), 30);
  EXPECT_FLOAT_EQ(shape->Line()->Thickness(), 1.5F);
  shape->Line()->SetColor(0xFF112233);
  shape->Fill()->SetColor(0xFF445566);
  EXPECT_EQ(run.Shape().OutlineColor(), 0xFF112233U);
  EXPECT_EQ(run.Shape().FillColor(), 0xFF445566U);

  shape->SetMarginLeft(3);
  EXPECT_EQ(run.FloatingObjectProperties().LeftDistance(), 60);
  EXPECT_FLOAT_EQ(shape->MarginLeft(), 3);

  // Each write its own undo step, the name's too.
  const int32_t before = Steps();
  const int32_t z_order = shape->ZOrder();
  shape->SetZOrder(z_order + 7);
  EXPECT_EQ(Steps(), before + 1);
  const std::u16string name = shape->Name();
  shape->SetName(u"Logo");
  EXPECT_EQ(Steps(), before + 2);
  EXPECT_EQ(shape->Name(), u"Logo");
  // With N steps before, the z-order write made N + 1 and the name N + 2. One undo restores the
  // name and leaves the new z-order; after the redo it takes two undos to reach the old z-order.
  doc_.Model().History().Undo();
  EXPECT_EQ(shape->Name(), name);
  EXPECT_EQ(shape->ZOrder(), z_order + 7);
  doc_.Model().History().Redo();
  EXPECT_EQ(shape->Name(), u"Logo");
  doc_.Model().History().Undo();
  doc_.Model().History().Undo();
  EXPECT_EQ(shape->ZOrder(), z_order);
}

TEST_F(DocumentApiShapes, WrappingReadsWhatWasWritten) {
  const ShapePtr shape = Api().Shapes()->InsertTextBox(Api().CreatePosition(1));
  ASSERT_NE(shape, nullptr);
  FloatingObjectProperties& properties = Anchor(shape).FloatingObjectProperties();
  // BehindText comes twice, followed once by Square and once by InFrontOfText, so a behind-text
  // flag left over from the previous value would show in either case.
  for (const RichEditTextWrappingType wrapping :
       {RichEditTextWrappingType::BehindText, RichEditTextWrappingType::Square,
        RichEditTextWrappingType::Tight, RichEditTextWrappingType::Through,
        RichEditTextWrappingType::TopAndBottom, RichEditTextWrappingType::InFrontOfText,
        RichEditTextWrappingType::BehindText, RichEditTextWrappingType::InFrontOfText}) {
    shape->SetTextWrapping(wrapping);
    EXPECT_EQ(shape->TextWrapping(), wrapping) << static_cast<int>(wrapping);
    EXPECT_EQ(properties.IsBehindDoc(), wrapping == RichEditTextWrappingType::BehindText);
  }
  // A model object laid out inline reads as in front of the text.
  properties.SetTextWrapType(DrawingObjectTextWrapType::Inline);
  EXPECT_EQ(shape->TextWrapping(), RichEditTextWrappingType::InFrontOfText);
}

TEST_F(DocumentApiShapes, RangeQueriesAndNames) {
  // Each box adds one anchor character, so the ascending positions leave the anchors before "b",
  // "c" and "d" of the original text.
  for (const int32_t at : {1, 3, 5}) Api().Shapes()->InsertTextBox(Api().CreatePosition(at));
  // Anchors at 1, 3 and 5: each insertion lies before the later positions.
  const auto shapes = Api().Shapes();
  ASSERT_EQ(shapes->Count(), 3);
  // The two names differ only in case, so the look-ups by name below would find the wrong box if
  // case were ignored.
  shapes->GetItem(1)->SetName(u"Middle");
  shapes->GetItem(2)->SetName(u"middle");

  // Start 2 and length 2 cover positions 2 and 3, so the anchor at 3 is found and those at 1 and 5
  // are not.
  const auto middle = shapes->Get(Api().CreateRange(2, 2));
  ASSERT_EQ(middle->Count(), 1);
  EXPECT_EQ(middle->GetItem(0)->Name(), u"Middle");
  // An index outside the collection, negative ones included, gives null rather than an exception,
  // as an unknown name does.
  EXPECT_EQ(middle->GetItem(1), nullptr);
  EXPECT_EQ(shapes->GetItem(3), nullptr);
  EXPECT_EQ(shapes->GetItem(-1), nullptr);
  EXPECT_EQ(shapes->GetItem(u"middle")->Range()->Start()->ToInt(), 5);
  EXPECT_EQ(shapes->GetItem(u"Middle")->Range()->Start()->ToInt(), 3);
  EXPECT_EQ(shapes->GetItem(u"none"), nullptr);
}

TEST_F(DocumentApiShapes, TextBoxStory) {
  const ShapePtr shape = Api().Shapes()->InsertTextBox(Api().CreatePosition(1));
  ASSERT_NE(shape, nullptr);
  const auto text_box = shape->TextBox();
  const auto inner = text_box->Document();
  inner->AppendText(u"inside");
  EXPECT_EQ(inner->GetText(inner->Range()).substr(0, 6), u"inside");
  EXPECT_EQ(doc_.Text().find(u"inside"), std::u16string::npos);

  // No floating object inside a text box, and nothing changes trying.
  const int32_t before = Steps();
  // The element type is spelled out because the two lambdas have different types, from which a
  // bare braced list could not deduce one.
  for (const auto& call : std::initializer_list<std::function<void()>>{
           [&] { (void)inner->Shapes()->InsertTextBox(inner->CreatePosition(0)); },
           [&] { (void)inner->Shapes()->InsertPicture(inner->CreatePosition(0), SmallPicture()); }})
    EXPECT_EQ(MessageOf<InvalidOperation>(call), u"Shape can't be inserted into TextBox.Document.");
  EXPECT_EQ(Steps(), before);

  // The cast checks nothing at run time; it holds because InsertTextBox gave this anchor its
  // content.
  TextBoxProperties& properties =
      static_cast<TextBoxFloatingObjectContent&>(Anchor(shape).Content()).TextBoxProperties();
  text_box->SetHeightRule(RichEditTextBoxSizeRule::Auto);
  EXPECT_TRUE(properties.ResizeShapeToFitText());
  text_box->SetHeightRule(RichEditTextBoxSizeRule::Exact);
  EXPECT_FALSE(properties.ResizeShapeToFitText());
  EXPECT_EQ(text_box->HeightRule(), RichEditTextBoxSizeRule::Exact);
  Api().SetUnit(RichEditDocumentUnit::Point);
  text_box->SetMarginTop(7.2F);
  EXPECT_EQ(properties.TopMargin(), 144);
}

// The story of a note, which the document hands out as the active one, takes shapes as the main
// story does; only asking its kind raises, as the kinds name none for notes.
TEST_F(DocumentApiShapes, ANoteStoryTakesShapes) {
  auto& note = static_cast<PieceTable&>(*doc_.Model().Stories().CreateFootNote()->PieceTable());
  // Gives the note some text, so that position 1 exists for the picture.
  note.InsertText(0, u"note");
  doc_.Model().SetActivePieceTable(&note);
  // Cleared once the note is set up, so that the picture's insertion is the one step counted
  // below.
  doc_.Model().History().Clear();
  const std::shared_ptr<IRichEditSubDocument> active = Api().ActiveSubDocument();
  EXPECT_EQ(MessageOf<NotImplemented>([&] { (void)active->GetSubDocumentType(); }),
            u"Not implemented!");
  const ShapePtr picture =
      active->Shapes()->InsertPicture(active->CreatePosition(1), SmallPicture());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(active->Shapes()->Count(), 1);
  // Api().Shapes() lists the main story even while the note is the active one.
  EXPECT_EQ(Api().Shapes()->Count(), 0);
}

TEST_F(DocumentApiShapes, AGoneAnchorRaises) {
  const ShapePtr shape = Api().Shapes()->InsertTextBox(Api().CreatePosition(1));
  ASSERT_NE(shape, nullptr);
  // Taken while the shape still exists, to show that a part handed out earlier looks for the
  // anchor again when used.
  const auto fill = shape->Fill();
  Api().Delete(shape->Range());
  EXPECT_EQ(Api().Shapes()->Count(), 0);
  for (const auto& call : std::initializer_list<std::function<void()>>{
           [&] { (void)shape->Size(); }, [&] { shape->SetName(u"x"); }, [&] { fill->SetColor(1); },
           [&] { (void)shape->TextBox(); }})
    EXPECT_EQ(MessageOf<InvalidOperation>(call), u"Error: using deleted shape");
}

TEST_F(DocumentApiShapes, ATextBoxDocumentKeptPastItsShapeAndTrimmedHistoryStillAnswers) {
  const ShapePtr shape = Api().Shapes()->InsertTextBox(Api().CreatePosition(1));
  ASSERT_NE(shape, nullptr);
  const auto inner = shape->TextBox()->Document();
  inner->AppendText(u"inside");
  // The shape goes and the history that could bring it back is dropped: the object keeps the
  // story it writes into alive, and nothing reaches the main story.
  Api().Delete(shape->Range());
  // An undo step could otherwise still hold the removed shape and its story, and the test would
  // not show that the inner document keeps the story alive by itself.
  doc_.Model().History().Clear();
  Api().InsertText(Api().CreatePosition(0), u"x");
  inner->AppendText(u"more");
  EXPECT_EQ(inner->GetText(inner->Range()).substr(0, 10), u"insidemore");
  EXPECT_EQ(doc_.Text(), u"xabcdef");
}

}  // namespace
}  // namespace qw
