// The floating objects of one story as the document API hands them out: pictures and text boxes
// anchored in the text, with their position, size, wrapping, margins, rotation, scale, name, fill
// and outline; a text box's content is a sub-document of its own. Look-ups make new objects over
// the anchor runs; an object checks on every call that the run at its range is still its anchor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "api/document_api.h"
#include "api/images.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {

class FloatingObjectAnchorRun;
class NativeSubDocument;
class OfficeImage;
class TextBoxProperties;

// A point in the API's unit.
struct ApiPointF {
  float x = 0;
  float y = 0;
  friend constexpr bool operator==(const ApiPointF&, const ApiPointF&) = default;
};

enum class RichEditTextWrappingType : uint8_t {
  Square,
  Tight,
  Through,
  TopAndBottom,
  BehindText,
  InFrontOfText
};

enum class RichEditTextBoxSizeRule : uint8_t { Auto, Exact };

class IRichEditShapeFill {
 public:
  virtual ~IRichEditShapeFill() = default;
  virtual AlphaColor Color() const = 0;
  virtual void SetColor(AlphaColor value) = 0;
};

class IRichEditShapeLine {
 public:
  virtual ~IRichEditShapeLine() = default;
  virtual AlphaColor Color() const = 0;
  // In points.
  virtual float Thickness() const = 0;
  virtual void SetColor(AlphaColor value) = 0;
  virtual void SetThickness(float value) = 0;
};

class IRichEditTextBox {
 public:
  virtual ~IRichEditTextBox() = default;
  // The text box's own story; floating objects cannot be placed in it.
  virtual std::shared_ptr<IRichEditSubDocument> Document() const = 0;
  virtual RichEditTextBoxSizeRule HeightRule() const = 0;
  virtual float MarginBottom() const = 0;
  virtual float MarginLeft() const = 0;
  virtual float MarginRight() const = 0;
  virtual float MarginTop() const = 0;
  virtual void SetHeightRule(RichEditTextBoxSizeRule value) = 0;
  virtual void SetMarginBottom(float value) = 0;
  virtual void SetMarginLeft(float value) = 0;
  virtual void SetMarginRight(float value) = 0;
  virtual void SetMarginTop(float value) = 0;
};

class IRichEditShape {
 public:
  virtual ~IRichEditShape() = default;
  virtual std::shared_ptr<IRichEditShapeFill> Fill() = 0;
  virtual std::shared_ptr<IRichEditShapeLine> Line() = 0;
  virtual RichEditShapeHorizontalAlignment HorizontalAlignment() const = 0;
  virtual bool LockAspectRatio() const = 0;
  virtual float MarginBottom() const = 0;
  virtual float MarginLeft() const = 0;
  virtual float MarginRight() const = 0;
  virtual float MarginTop() const = 0;
  virtual std::u16string Name() const = 0;
  virtual ApiPointF Offset() const = 0;
  virtual SizeF OriginalSize() const = 0;
  // The picture of a picture shape (waited for as an image's is), none for a text box.
  virtual std::shared_ptr<OfficeImage> Picture() const = 0;
  virtual std::u16string PictureUri() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  virtual RichEditShapeRelativeHorizontalPosition RelativeHorizontalPosition() const = 0;
  virtual RichEditShapeRelativeVerticalPosition RelativeVerticalPosition() const = 0;
  // In degrees.
  virtual float RotationAngle() const = 0;
  virtual float ScaleX() const = 0;
  virtual float ScaleY() const = 0;
  virtual SizeF Size() const = 0;
  // The same object on every read while it is held; none for a picture.
  virtual std::shared_ptr<IRichEditTextBox> TextBox() = 0;
  virtual RichEditTextWrappingType TextWrapping() const = 0;
  virtual RichEditShapeVerticalAlignment VerticalAlignment() const = 0;
  virtual int32_t ZOrder() const = 0;

  virtual void SetHorizontalAlignment(RichEditShapeHorizontalAlignment value) = 0;
  virtual void SetLockAspectRatio(bool value) = 0;
  virtual void SetMarginBottom(float value) = 0;
  virtual void SetMarginLeft(float value) = 0;
  virtual void SetMarginRight(float value) = 0;
  virtual void SetMarginTop(float value) = 0;
  virtual void SetName(std::u16string_view value) = 0;
  // A coordinate that comes to 0 model units is stored as 1.
  virtual void SetOffset(ApiPointF value) = 0;
  // Nothing for a text box.
  virtual void SetPictureUri(std::u16string_view value) = 0;
  virtual void SetRelativeHorizontalPosition(RichEditShapeRelativeHorizontalPosition value) = 0;
  virtual void SetRelativeVerticalPosition(RichEditShapeRelativeVerticalPosition value) = 0;
  virtual void SetRotationAngle(float value) = 0;
  virtual void SetScaleX(float value) = 0;
  virtual void SetScaleY(float value) = 0;
  // Each way at least one model unit.
  virtual void SetSize(SizeF value) = 0;
  virtual void SetTextWrapping(RichEditTextWrappingType value) = 0;
  virtual void SetVerticalAlignment(RichEditShapeVerticalAlignment value) = 0;
  virtual void SetZOrder(int32_t value) = 0;
};

using ShapePtr = std::shared_ptr<IRichEditShape>;

class IRichEditReadOnlyShapeCollection {
 public:
  virtual ~IRichEditReadOnlyShapeCollection() = default;
  virtual int32_t Count() const = 0;
  // None for an index outside 0 .. Count - 1.
  virtual ShapePtr GetItem(int32_t index) const = 0;
  // The floating objects whose anchor lies inside the range.
  virtual std::shared_ptr<IRichEditReadOnlyShapeCollection> Get(
      const DocumentRangePtr& range) const = 0;
};

class IRichEditShapeCollection : public virtual IRichEditReadOnlyShapeCollection {
 public:
  using IRichEditReadOnlyShapeCollection::GetItem;
  // The first with exactly that name; none when there is none.
  virtual ShapePtr GetItem(std::u16string_view name) const = 0;
  // A 3 × 2 inch text box anchored at the position, as one undo step.
  virtual ShapePtr InsertTextBox(const DocumentPositionPtr& position) = 0;
  // A floating picture of the image's own size, as one undo step; none without an image.
  virtual ShapePtr InsertPicture(const DocumentPositionPtr& position,
                                 const std::shared_ptr<OfficeImage>& image) = 0;
};

class NativeShape final : public IRichEditShape, public std::enable_shared_from_this<NativeShape> {
 public:
  NativeShape(const std::shared_ptr<NativeSubDocument>& document, int32_t run_index)
      : run_(document, run_index) {}

  // Raises "Error: using deleted shape" unless the run at the range is still the anchor.
  FloatingObjectAnchorRun& AnchorRun() const;
  NativeSubDocument& Document() const { return run_.Document(); }
  // Each write as one undo step.
  template <typename F>
  void Change(F&& change);

  std::shared_ptr<IRichEditShapeFill> Fill() override;
  std::shared_ptr<IRichEditShapeLine> Line() override;
  RichEditShapeHorizontalAlignment HorizontalAlignment() const override;
  bool LockAspectRatio() const override;
  float MarginBottom() const override;
  float MarginLeft() const override;
  float MarginRight() const override;
  float MarginTop() const override;
  std::u16string Name() const override;
  ApiPointF Offset() const override;
  SizeF OriginalSize() const override;
  std::shared_ptr<OfficeImage> Picture() const override;
  std::u16string PictureUri() const override;
  DocumentRangePtr Range() const override { return run_.Range(); }
  RichEditShapeRelativeHorizontalPosition RelativeHorizontalPosition() const override;
  RichEditShapeRelativeVerticalPosition RelativeVerticalPosition() const override;
  float RotationAngle() const override;
  float ScaleX() const override;
  float ScaleY() const override;
  SizeF Size() const override;
  std::shared_ptr<IRichEditTextBox> TextBox() override;
  RichEditTextWrappingType TextWrapping() const override;
  RichEditShapeVerticalAlignment VerticalAlignment() const override;
  int32_t ZOrder() const override;

  void SetHorizontalAlignment(RichEditShapeHorizontalAlignment value) override;
  void SetLockAspectRatio(bool value) override;
  void SetMarginBottom(float value) override;
  void SetMarginLeft(float value) override;
  void SetMarginRight(float value) override;
  void SetMarginTop(float value) override;
  void SetName(std::u16string_view value) override;
  void SetOffset(ApiPointF value) override;
  void SetPictureUri(std::u16string_view value) override;
  void SetRelativeHorizontalPosition(RichEditShapeRelativeHorizontalPosition value) override;
  void SetRelativeVerticalPosition(RichEditShapeRelativeVerticalPosition value) override;
  void SetRotationAngle(float value) override;
  void SetScaleX(float value) override;
  void SetScaleY(float value) override;
  void SetSize(SizeF value) override;
  void SetTextWrapping(RichEditTextWrappingType value) override;
  void SetVerticalAlignment(RichEditShapeVerticalAlignment value) override;
  void SetZOrder(int32_t value) override;

 private:
  FloatingObjectProperties& Properties() const;
  float Distance(int32_t model_value) const;
  int32_t ModelDistance(float value) const;

  NativeRunObject run_;
  std::weak_ptr<IRichEditShapeFill> fill_;
  std::weak_ptr<IRichEditShapeLine> line_;
  std::weak_ptr<IRichEditTextBox> text_box_;
};

// The story's floating objects, or those of a range of it.
class NativeShapeCollection final : public IRichEditShapeCollection {
 public:
  NativeShapeCollection(std::shared_ptr<NativeSubDocument> document,
                        DocumentRangePtr range = nullptr)
      : document_(std::move(document)), range_(std::move(range)) {}

  int32_t Count() const override;
  ShapePtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyShapeCollection> Get(
      const DocumentRangePtr& range) const override;
  ShapePtr GetItem(std::u16string_view name) const override;
  ShapePtr InsertTextBox(const DocumentPositionPtr& position) override;
  ShapePtr InsertPicture(const DocumentPositionPtr& position,
                         const std::shared_ptr<OfficeImage>& image) override;

 private:
  // Calls `visit` with each anchor run in range and its index until it answers false.
  template <typename F>
  void Walk(F&& visit) const;
  // The checks of an insertion; the insertion point.
  int32_t CheckInsertion(const DocumentPositionPtr& position) const;
  // Inserts an anchor at the position in one undo step and has `fill(run, model)` give it its
  // content; the new shape, or null when no anchor could be inserted.
  template <typename F>
  ShapePtr InsertFloatingObject(const DocumentPositionPtr& position, F&& fill);

  std::shared_ptr<NativeSubDocument> document_;
  DocumentRangePtr range_;  // none: the whole story
};

}  // namespace qw
