/*
 * Presents the floating objects anchored in a story as API shapes. A shape object keeps no values
 * of its own: it finds its anchor run again on each call, reads or writes the properties there,
 * and converts between model units and the units callers use. Setters that go through Change check
 * the anchor first and then make one undo step. Fill, line and text box objects hold their shape
 * and work through it in the same way. The collection walks the story's anchor runs afresh for
 * each count or lookup and hands out a new shape object per result; insertion checks its position
 * before a step is opened.
 */
#include "api/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/api_errors.h"
#include "api/model_update.h"
#include "api/native_document.h"
#include "api/native_sub_document.h"
#include "base/exception.h"
#include "model/core/run_base.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/simple_document_model.h"
#include "model/story/text_run_collection.h"

namespace qw {
namespace {

// Thrown both when the shape's run can't be had as an anchor run and when a text box object finds
// that its shape holds other content.
constexpr std::u16string_view kDeletedShape = u"Error: using deleted shape";
constexpr std::u16string_view kNoShapeInTextBox = u"Shape can't be inserted into TextBox.Document.";

// A part of a shape (its fill, its line) read and written through the anchor's shape properties.
template <typename Interface>
class NativeShapePart : public Interface {
 public:
  // The part owns a share of the shape, so a caller may drop the shape object and go on using its
  // fill or line.
  explicit NativeShapePart(std::shared_ptr<NativeShape> shape) : shape_(std::move(shape)) {}

 protected:
  NativeShape& Shape() const { return *shape_; }
  // Looked up through the anchor on each call and not kept, so a part used after its shape was
  // deleted throws instead of reading freed properties.
  const qw::Shape& Properties() const { return shape_->AnchorRun().Shape(); }
  // One undo step.
  template <typename F>
  void Write(F&& set) {
    NativeShape& shape = Shape();
    // The properties are fetched inside the step, after Change has made sure the anchor is still
    // there.
    shape.Change([&] { set(shape.AnchorRun().Shape()); });
  }

 private:
  std::shared_ptr<NativeShape> shape_;
};

class NativeShapeFill final : public NativeShapePart<IRichEditShapeFill> {
 public:
  using NativeShapePart::NativeShapePart;
  AlphaColor Color() const override { return Properties().FillColor(); }
  void SetColor(AlphaColor value) override {
    Write([&](qw::Shape& shape) { shape.SetFillColor(value); });
  }
};

class NativeShapeLine final : public NativeShapePart<IRichEditShapeLine> {
 public:
  using NativeShapePart::NativeShapePart;
  AlphaColor Color() const override { return Properties().OutlineColor(); }
  float Thickness() const override {
    // In points, unlike the margins and sizes, which are in the document's own unit.
    return Shape().Document().ModelUnitsToPointsF(static_cast<float>(Properties().OutlineWidth()));
  }
  void SetColor(AlphaColor value) override {
    Write([&](qw::Shape& shape) { shape.SetOutlineColor(value); });
  }
  void SetThickness(float value) override {
    // Rounded to the nearest whole model unit, halves away from zero: 2.4 is stored as 2 and 2.5
    // as 3. The thickness read back can therefore differ a little from the one set.
    const auto width =
        static_cast<int32_t>(std::lround(Shape().Document().PointsToModelUnitsF(value)));
    Write([&](qw::Shape& shape) { shape.SetOutlineWidth(width); });
  }
};

// The text box's properties are found again through its shape on every call: the content object
// goes with its anchor run.
class NativeTextBox final : public IRichEditTextBox {
 public:
  NativeTextBox(std::shared_ptr<NativeShape> shape, std::shared_ptr<NativeSubDocument> content)
      : shape_(std::move(shape)), content_(std::move(content)) {}

  std::shared_ptr<IRichEditSubDocument> Document() const override { return content_; }
  RichEditTextBoxSizeRule HeightRule() const override {
    return Properties().ResizeShapeToFitText() ? RichEditTextBoxSizeRule::Auto
                                               : RichEditTextBoxSizeRule::Exact;
  }
  float MarginBottom() const override { return Margin(Properties().BottomMargin()); }
  float MarginLeft() const override { return Margin(Properties().LeftMargin()); }
  float MarginRight() const override { return Margin(Properties().RightMargin()); }
  float MarginTop() const override { return Margin(Properties().TopMargin()); }
  void SetHeightRule(RichEditTextBoxSizeRule value) override {
    Write([&](TextBoxProperties& p) {
      // The model has one flag for two rules, so whatever isn't Auto clears it and reads back as
      // Exact.
      p.SetResizeShapeToFitText(value == RichEditTextBoxSizeRule::Auto);
    });
  }
  void SetMarginBottom(float value) override {
    // Converted outside the step, so that the step holds nothing but the store.
    const int32_t margin = ModelMargin(value);
    Write([&](TextBoxProperties& p) { p.SetBottomMargin(margin); });
  }
  void SetMarginLeft(float value) override {
    const int32_t margin = ModelMargin(value);
    Write([&](TextBoxProperties& p) { p.SetLeftMargin(margin); });
  }
  void SetMarginRight(float value) override {
    const int32_t margin = ModelMargin(value);
    Write([&](TextBoxProperties& p) { p.SetRightMargin(margin); });
  }
  void SetMarginTop(float value) override {
    const int32_t margin = ModelMargin(value);
    Write([&](TextBoxProperties& p) { p.SetTopMargin(margin); });
  }

 private:
  NativeShape& Shape() const { return *shape_; }
  // Finds the content through the anchor each time. The kind has to be tested before the
  // static_cast, which checks nothing itself; a shape whose content is no longer a text box gets
  // the same error as a deleted one.
  TextBoxProperties& Properties() const {
    FloatingObjectContent& content = Shape().AnchorRun().Content();
    if (content.ContentKind() != FloatingObjectContent::Kind::TextBox)
      ThrowInvalidOperationException(kDeletedShape);
    return static_cast<TextBoxFloatingObjectContent&>(content).TextBoxProperties();
  }
  float Margin(int32_t value) const { return Shape().Document().ModelUnitsToUnitsF(value); }
  int32_t ModelMargin(float value) const { return Shape().Document().UnitsToModelUnits(value); }
  template <typename F>
  void Write(F&& change) {
    // Fetched before Change, so wrong content throws before an undo step is opened. The reference
    // is used within this call only and must not be stored.
    TextBoxProperties& properties = Properties();
    Shape().Change([&] { change(properties); });
  }

  std::shared_ptr<NativeShape> shape_;
  std::shared_ptr<NativeSubDocument> content_;
};

}  // namespace

// --- the shape ---

FloatingObjectAnchorRun& NativeShape::AnchorRun() const {
  // Two ways to fail, one message: it is passed to the run lookup, and it is thrown below when the
  // run found is of another kind, for which RunAs gives null.
  auto* anchor = RunAs<FloatingObjectAnchorRun>(&run_.Run(kDeletedShape));
  if (anchor == nullptr) ThrowInvalidOperationException(kDeletedShape);
  return *anchor;
}

FloatingObjectProperties& NativeShape::Properties() const {
  return AnchorRun().FloatingObjectProperties();
}

// Runs a change to the shape as one undo step. Whatever the callable writes is undone together, so
// properties that belong together should be set in one call, as SetTextWrapping does.
template <typename F>
void NativeShape::Change(F&& change) {
  // Called only for its check: it throws for a deleted shape before the undo step begins.
  AnchorRun();
  InUndoStep(Document().SimpleModel(), std::forward<F>(change));
}

float NativeShape::Distance(int32_t model_value) const {
  return Document().ModelUnitsToUnitsF(static_cast<float>(model_value));
}
// The model holds whole units, so a margin read back may differ slightly from the value that was
// set.
int32_t NativeShape::ModelDistance(float value) const {
  return Document().UnitsToModelUnits(value);
}

// The part objects hold their shape; the shape keeps them only while somebody does, so that
// neither keeps the other alive.
std::shared_ptr<IRichEditShapeFill> NativeShape::Fill() {
  // Empty before the first call and again once the last holder has let go. While somebody holds
  // the fill, every call returns that same object.
  std::shared_ptr<IRichEditShapeFill> fill = fill_.lock();
  // The strong pointer is assigned first and the weak one from it; stored in the weak pointer
  // alone, the new object would die at once. shared_from_this needs a shape owned by a shared_ptr,
  // which is how the collection creates them.
  if (!fill) fill_ = fill = std::make_shared<NativeShapeFill>(shared_from_this());
  return fill;
}

std::shared_ptr<IRichEditShapeLine> NativeShape::Line() {
  std::shared_ptr<IRichEditShapeLine> line = line_.lock();
  if (!line) line_ = line = std::make_shared<NativeShapeLine>(shared_from_this());
  return line;
}

RichEditShapeHorizontalAlignment NativeShape::HorizontalAlignment() const {
  return Properties().HorizontalPositionAlignment();
}
RichEditShapeVerticalAlignment NativeShape::VerticalAlignment() const {
  return Properties().VerticalPositionAlignment();
}
RichEditShapeRelativeHorizontalPosition NativeShape::RelativeHorizontalPosition() const {
  return Properties().HorizontalPositionType();
}
RichEditShapeRelativeVerticalPosition NativeShape::RelativeVerticalPosition() const {
  return Properties().VerticalPositionType();
}
bool NativeShape::LockAspectRatio() const { return Properties().LockAspectRatio(); }
int32_t NativeShape::ZOrder() const { return Properties().ZOrder(); }
float NativeShape::MarginBottom() const { return Distance(Properties().BottomDistance()); }
float NativeShape::MarginLeft() const { return Distance(Properties().LeftDistance()); }
float NativeShape::MarginRight() const { return Distance(Properties().RightDistance()); }
float NativeShape::MarginTop() const { return Distance(Properties().TopDistance()); }
std::u16string NativeShape::Name() const { return AnchorRun().Name(); }

ApiPointF NativeShape::Offset() const {
  const Point offset = Properties().Offset();
  return {Document().ModelUnitsToUnits(offset.x), Document().ModelUnitsToUnits(offset.y)};
}

SizeF NativeShape::OriginalSize() const {
  const qw::Size size = AnchorRun().OriginalSize();
  return {Document().ModelUnitsToUnits(size.cx), Document().ModelUnitsToUnits(size.cy)};
}

SizeF NativeShape::Size() const {
  const qw::Size size = Properties().ActualSize();
  return {Document().ModelUnitsToUnitsF(static_cast<float>(size.cx)),
          Document().ModelUnitsToUnitsF(static_cast<float>(size.cy))};
}

float NativeShape::ScaleX() const {
  // The model keeps the scale in percent and the API as a factor: 150 reads as 1.5. The division
  // is done in double, so rounding to float happens once, at the end.
  return static_cast<float>(static_cast<double>(AnchorRun().ScaleX()) / 100);
}
float NativeShape::ScaleY() const {
  return static_cast<float>(static_cast<double>(AnchorRun().ScaleY()) / 100);
}

float NativeShape::RotationAngle() const {
  // One unit of the API angle is 60000 in the model, so a stored 5400000 reads as 90.
  return static_cast<float>(static_cast<double>(AnchorRun().Shape().Rotation()) / 60000);
}

std::shared_ptr<OfficeImage> NativeShape::Picture() const {
  FloatingObjectPictureContent* picture = AnchorRun().PictureContent();
  // A shape with other content, such as a text box, has no picture; that is an answer, not an
  // error.
  if (picture == nullptr) return nullptr;
  const std::shared_ptr<OfficeImage>& image = picture->Image().SharedImage();
  // Bounded: a picture that has not arrived in time is its placeholder.
  image->EnsureLoadComplete(-1);
  // The image held by the model's reference is handed out itself, not a copy of it.
  return image;
}

std::u16string NativeShape::PictureUri() const {
  FloatingObjectPictureContent* picture = AnchorRun().PictureContent();
  // An empty string also stands for a shape that holds no picture.
  return picture != nullptr ? picture->Image().Image().Uri() : std::u16string();
}

std::shared_ptr<IRichEditTextBox> NativeShape::TextBox() {
  FloatingObjectContent& content = AnchorRun().Content();
  // The box pointer is tested as well as the kind, because its piece table is needed below to open
  // the story.
  if (content.ContentKind() != FloatingObjectContent::Kind::TextBox || content.TextBox() == nullptr)
    return nullptr;
  std::shared_ptr<IRichEditTextBox> text_box = text_box_.lock();
  if (!text_box) {
    // The box's text is a story of its own, and stories are opened through the main document, even
    // when this shape is anchored in another one. Without a main document the call fails as it
    // does for an invalid document.
    NativeDocument* main = Document().MainDocument();
    if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
    // The new object holds both the shape and the opened story, while the shape keeps only a weak
    // pointer back, so the two form no ownership cycle.
    text_box_ = text_box = std::make_shared<NativeTextBox>(
        shared_from_this(), main->OpenSubDocument(content.TextBox()->PieceTable()));
  }
  return text_box;
}

RichEditTextWrappingType NativeShape::TextWrapping() const {
  const FloatingObjectProperties& properties = Properties();
  switch (properties.TextWrapType()) {
    case DrawingObjectTextWrapType::Square:
      return RichEditTextWrappingType::Square;
    case DrawingObjectTextWrapType::Tight:
      return RichEditTextWrappingType::Tight;
    case DrawingObjectTextWrapType::Through:
      return RichEditTextWrappingType::Through;
    case DrawingObjectTextWrapType::TopAndBottom:
      return RichEditTextWrappingType::TopAndBottom;
    // One model type stands for two API values; the behind-document flag tells them apart.
    case DrawingObjectTextWrapType::None:
      if (properties.IsBehindDoc()) return RichEditTextWrappingType::BehindText;
      return RichEditTextWrappingType::InFrontOfText;
    // Inline has no counterpart in the API enum and is reported as InFrontOfText by the return
    // after the switch.
    case DrawingObjectTextWrapType::Inline:
      break;
  }
  return RichEditTextWrappingType::InFrontOfText;
}

void NativeShape::SetTextWrapping(RichEditTextWrappingType value) {
  // Type and flag change in one step, so undo can't bring back one without the other.
  Change([&] {
    FloatingObjectProperties& properties = Properties();
    // Cleared first for every value and set again only for BehindText. Otherwise a shape going
    // from BehindText to InFrontOfText would keep the flag, with type None, and still read back as
    // BehindText.
    properties.SetIsBehindDoc(false);
    switch (value) {
      case RichEditTextWrappingType::Square:
        properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
        break;
      case RichEditTextWrappingType::Tight:
        properties.SetTextWrapType(DrawingObjectTextWrapType::Tight);
        break;
      case RichEditTextWrappingType::Through:
        properties.SetTextWrapType(DrawingObjectTextWrapType::Through);
        break;
      case RichEditTextWrappingType::TopAndBottom:
        properties.SetTextWrapType(DrawingObjectTextWrapType::TopAndBottom);
        break;
      case RichEditTextWrappingType::BehindText:
        properties.SetTextWrapType(DrawingObjectTextWrapType::None);
        properties.SetIsBehindDoc(true);
        break;
      case RichEditTextWrappingType::InFrontOfText:
        properties.SetTextWrapType(DrawingObjectTextWrapType::None);
        break;
    }
  });
}

void NativeShape::SetHorizontalAlignment(RichEditShapeHorizontalAlignment value) {
  Change([&] { Properties().SetHorizontalPositionAlignment(value); });
}
void NativeShape::SetVerticalAlignment(RichEditShapeVerticalAlignment value) {
  Change([&] { Properties().SetVerticalPositionAlignment(value); });
}
void NativeShape::SetRelativeHorizontalPosition(RichEditShapeRelativeHorizontalPosition value) {
  Change([&] { Properties().SetHorizontalPositionType(value); });
}
void NativeShape::SetRelativeVerticalPosition(RichEditShapeRelativeVerticalPosition value) {
  Change([&] { Properties().SetVerticalPositionType(value); });
}
void NativeShape::SetLockAspectRatio(bool value) {
  Change([&] { Properties().SetLockAspectRatio(value); });
}
void NativeShape::SetZOrder(int32_t value) {
  Change([&] { Properties().SetZOrder(value); });
}
void NativeShape::SetMarginBottom(float value) {
  // As in the other margin setters, the value is converted first and the step only stores it.
  const int32_t distance = ModelDistance(value);
  Change([&] { Properties().SetBottomDistance(distance); });
}
void NativeShape::SetMarginLeft(float value) {
  const int32_t distance = ModelDistance(value);
  Change([&] { Properties().SetLeftDistance(distance); });
}
void NativeShape::SetMarginRight(float value) {
  const int32_t distance = ModelDistance(value);
  Change([&] { Properties().SetRightDistance(distance); });
}
void NativeShape::SetMarginTop(float value) {
  const int32_t distance = ModelDistance(value);
  Change([&] { Properties().SetTopDistance(distance); });
}
void NativeShape::SetName(std::u16string_view value) {
  Change([&] { AnchorRun().ChangeName(std::u16string(value)); });
}

void NativeShape::SetOffset(ApiPointF value) {
  const auto model = [&](float coordinate) {
    const int32_t converted = Document().UnitsToModelUnits(coordinate);
    // A coordinate that converts to zero is stored as 1, each axis on its own: (0, 0) becomes (1,
    // 1) in model units, and a value too small to reach one unit ends up the same way. Negative
    // coordinates are kept. An offset of zero therefore doesn't read back as exactly zero.
    return converted == 0 ? 1 : converted;
  };
  const Point offset{model(value.x), model(value.y)};
  Change([&] { Properties().SetOffset(offset); });
}

void NativeShape::SetSize(SizeF value) {
  // Neither side goes below one model unit, so a zero or negative width or height is stored as 1
  // and not refused.
  const qw::Size size{std::max(1, Document().UnitsToModelUnits(value.cx)),
                      std::max(1, Document().UnitsToModelUnits(value.cy))};
  Change([&] { Properties().SetActualSize(size); });
}

void NativeShape::SetScaleX(float value) {
  // The inverse of ScaleX: a factor of 1.5 is stored as 150.
  Change([&] { AnchorRun().SetScaleX(static_cast<float>(static_cast<double>(value) * 100)); });
}
void NativeShape::SetScaleY(float value) {
  Change([&] { AnchorRun().SetScaleY(static_cast<float>(static_cast<double>(value) * 100)); });
}

void NativeShape::SetRotationAngle(float value) {
  // Rounded to the nearest model unit and not reduced to one turn: 45.5 becomes 2730000, and 450
  // becomes 27000000 and reads back as 450.
  const auto rotation = static_cast<int32_t>(std::lround(static_cast<double>(value) * 60000));
  Change([&] { AnchorRun().Shape().SetRotation(rotation); });
}

void NativeShape::SetPictureUri(std::u16string_view value) {
  FloatingObjectPictureContent* picture = AnchorRun().PictureContent();
  // On a shape without a picture the call does nothing.
  if (picture != nullptr) picture->Image().Image().SetUri(std::u16string(value));
}

// --- the collection ---

template <typename F>
void NativeShapeCollection::Walk(F&& visit) const {
  // Passes each anchor run in the collection's range to the visitor, with its run index, until the
  // visitor returns false. The visitor must not add or remove runs: the indexes point into the run
  // list and would no longer match it.
  document_->CheckValid();
  const TextRunCollection& runs = document_->PieceTable().Runs();
  for (const int32_t i : document_->RunsInRange(range_.get(), [](const TextRunBase& run) {
         return RunIs<FloatingObjectAnchorRun>(&run);
       })) {
    if (!visit(*RunAs<FloatingObjectAnchorRun>(runs[i]), i)) return;
  }
}

int32_t NativeShapeCollection::Count() const {
  // Counted by a full walk on every call, as nothing is cached. A loop over Count and GetItem
  // walks the runs again for each item.
  int32_t count = 0;
  Walk([&](const FloatingObjectAnchorRun&, int32_t) {
    ++count;
    return true;
  });
  return count;
}

ShapePtr NativeShapeCollection::GetItem(int32_t index) const {
  ShapePtr found;
  int32_t count = 0;
  // Needed because the test in the walk would take the first shape for a negative index: with -1,
  // 0 < -1 is false at once.
  if (index < 0) return found;
  Walk([&](const FloatingObjectAnchorRun&, int32_t run_index) {
    // Skips as many shapes as the index says. For index 2 the count is 0 and 1 at the first two
    // anchors, and at the third 2 < 2 is false, so that one is taken. An index past the end never
    // gets there and the result stays null.
    if (count++ < index) return true;
    // A new object each time: two lookups of one shape give different objects, each with its own
    // fill, line and text box, over the same anchor run.
    found = std::make_shared<NativeShape>(document_, run_index);
    return false;
  });
  return found;
}

ShapePtr NativeShapeCollection::GetItem(std::u16string_view name) const {
  ShapePtr found;
  Walk([&](const FloatingObjectAnchorRun& run, int32_t run_index) {
    // An exact comparison, case included. When several shapes share a name, the first one met in
    // the walk wins; with no match the result is null.
    if (run.Name() != name) return true;
    found = std::make_shared<NativeShape>(document_, run_index);
    return false;
  });
  return found;
}

std::shared_ptr<IRichEditReadOnlyShapeCollection> NativeShapeCollection::Get(
    const DocumentRangePtr& range) const {
  document_->CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentRange(*range);
  // Nothing is gathered here. The new collection keeps the range and walks it whenever it is
  // asked.
  return std::make_shared<NativeShapeCollection>(document_, range);
}

// Gathers the checks an insertion needs and returns the log position to insert at. It is called
// before the undo step opens, so a refused insertion leaves no step behind. The null test must
// precede the dereference in the next check.
int32_t NativeShapeCollection::CheckInsertion(const DocumentPositionPtr& position) const {
  document_->CheckValid();
  // The story's own kind: the sub-document kinds name none for a note's story.
  if (document_->PieceTable().ContentType()->IsTextBox())
    ThrowInvalidOperationException(kNoShapeInTextBox);
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  document_->CheckDocumentPosition(*position);
  return document_->NormalizeLogPosition(position->ToInt());
}

template <typename F>
ShapePtr NativeShapeCollection::InsertFloatingObject(const DocumentPositionPtr& position,
                                                     F&& fill) {
  // Turned into a plain number before the story changes, and used both to insert the anchor and to
  // find it again.
  const int32_t at = CheckInsertion(position);
  qw::PieceTable& story = document_->PieceTable();
  SimpleDocumentModel& model = document_->SimpleModel();
  // Stays -1 when no anchor could be inserted, which the caller sees as a null shape.
  int32_t run_index = -1;
  InUndoStep(model, [&] {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(story, at);
    if (run == nullptr) return;
    // Asked for only after the insertion, since adding the anchor changes the run list and an
    // index taken earlier could name another run.
    run_index = DocumentModelPosition::FromLogPosition(&story, at).RunIndex();
    // Filled in the same step as the insertion, so one undo takes away the anchor together with
    // its content and size.
    fill(*run, model);
  });
  if (run_index < 0) return nullptr;
  return std::make_shared<NativeShape>(document_, run_index);
}

ShapePtr NativeShapeCollection::InsertTextBox(const DocumentPositionPtr& position) {
  return InsertFloatingObject(
      position, [&](FloatingObjectAnchorRun& run, SimpleDocumentModel& model) {
        TextBoxContentType* box = TextBoxContentType::Create(document_->DocumentModel());
        run.SetContent(std::make_unique<TextBoxFloatingObjectContent>(run, box));
        // The starting size, 3 by 2 inches at 1440 twips to the inch.
        run.FloatingObjectProperties().SetActualSize(
            model.UnitConverter().TwipsToModelUnits(qw::Size{4320, 2880}));
      });
}

ShapePtr NativeShapeCollection::InsertPicture(const DocumentPositionPtr& position,
                                              const std::shared_ptr<OfficeImage>& image) {
  // Comes before the position checks, so a null image gives a null shape even when the position is
  // one that would be refused.
  if (!image) return nullptr;
  return InsertFloatingObject(
      position, [&](FloatingObjectAnchorRun& run, SimpleDocumentModel& model) {
        // The model shares an image equal to one it already holds.
        const std::unique_ptr<OfficeImageReference> reference = model.CreateImage(image);
        auto content = std::make_unique<FloatingObjectPictureContent>(run, *reference);
        // The image's own size serves as both the original and the actual size, so the picture
        // starts out unscaled.
        const qw::Size size = model.UnitConverter().TwipsToModelUnits(reference->SizeInTwips());
        content->SetOriginalSize(size);
        // The original size has to be set before this move, which leaves the local pointer empty.
        run.SetContent(std::move(content));
        run.FloatingObjectProperties().SetActualSize(size);
      });
}

}  // namespace qw
