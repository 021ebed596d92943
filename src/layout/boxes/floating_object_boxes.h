// Floating objects and paragraph frames as boxes.
//
// The anchor box stands in the row where the anchor run is; the floating-object box is placed on
// the page and carries the object's rectangles (its outer, content and rotated-size bounds); a
// paragraph frame box lays framed paragraphs out as a rectangle of their own. None of them is hit
// tested through a manager: the control tests floating objects and frames by their rectangles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "layout/boxes/box_lists.h"
#include "layout/fonts/transformed_bounds.h"
#include "model/core/widths_info.h"

namespace qw {

class CustomPieceTable;
class DocumentLayout;
class MergedFrameProperties;
class SimplePieceTable;
class FloatingObjectBox;
class Row;
class RowCollection;
class SimpleParagraph;

class FloatingObjectAnchorBox : public BoxOfKind<SinglePositionBox, kContentBoxKind> {
 public:
  ~FloatingObjectAnchorBox() override;
  bool IsFloatingObjectAnchorBox() const override { return true; }

  const Rect& ActualBounds() const { return actual_bounds_; }
  void SetActualBounds(const Rect& value) { actual_bounds_ = value; }
  const Rect& ShapeBounds() const { return shape_bounds_; }
  void SetShapeBounds(const Rect& value) { shape_bounds_ = value; }
  const Rect& ContentBounds() const { return content_bounds_; }
  void SetContentBounds(const Rect& value) { content_bounds_ = value; }
  void SetActualSizeBounds(const Rect& value) { actual_size_bounds_ = value; }
  // The anchor run, looked up once and kept.
  RunBase* GetFloatingObjectRun(CustomPieceTable& piece_table);
  void SetFloatingObjectRun(RunBase* anchor_run) { anchor_run_ = anchor_run; }
  FloatingObjectBox* GetFloatingObjectBox() const { return floating_object_box_.Get(); }
  void SetFloatingObjectBox(FloatingObjectBox* value);
  // Grows every rectangle downwards, tops kept.
  void IncreaseHeight(int32_t delta);

  Rect ActualSizeBounds() const override { return actual_size_bounds_; }
  int32_t CalcAscentAndFree(CustomPieceTable& /*piece_table*/) const override {
    return Bounds().Height();
  }
  int32_t CalcBaseAscentAndFree(CustomPieceTable& /*piece_table*/) const override {
    return Bounds().Height();
  }
  int32_t CalcDescent(CustomPieceTable& /*piece_table*/) const override { return 0; }
  int32_t CalcBaseDescent(CustomPieceTable& /*piece_table*/) const override { return 0; }
  void ExportTo(ISimpleDocumentLayoutExporter& /*exporter*/) override {}
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& /*calculator*/) override {
    return nullptr;
  }
  Ref<Box> CreateBox() const override;

 private:
  Rect actual_bounds_;
  Rect shape_bounds_;
  Rect content_bounds_;
  Rect actual_size_bounds_;
  RunBase* anchor_run_ = nullptr;  // not owned
  Ref<FloatingObjectBox> floating_object_box_;
};

// The inner margins of a text box, already in layout units.
struct TextBoxMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Whether a floating object follows the text that anchors it when that text moves: only an object
// placed by an offset does; one aligned to a page part stays.
enum class FloatingObjectVerticalPlacement : uint8_t { Offset, Aligned };

class FloatingObjectBox : public BoxOfKind<SinglePositionBox, kContentBoxKind> {
 public:
  FloatingObjectBox();
  ~FloatingObjectBox() override;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  void SetPieceTable(CustomPieceTable* value) { piece_table_ = value; }
  bool LockPosition() const { return lock_position_; }
  void SetLockPosition(bool value) { lock_position_ = value; }
  bool WasRestart() const { return was_restart_; }
  void SetWasRestart(bool value) { was_restart_ = value; }
  bool CanPutTextAtLeft() const { return can_put_text_at_left_; }
  void SetCanPutTextAtLeft(bool value) { can_put_text_at_left_ = value; }
  bool CanPutTextAtRight() const { return can_put_text_at_right_; }
  void SetCanPutTextAtRight(bool value) { can_put_text_at_right_ = value; }
  bool PutTextAtLargestSide() const { return put_text_at_largest_side_; }
  void SetPutTextAtLargestSide(bool value) { put_text_at_largest_side_ = value; }
  const Rect& ExtendedBounds() const { return extended_bounds_; }
  void SetExtendedBounds(const Rect& value) { extended_bounds_ = value; }
  const Rect& ContentBounds() const { return content_bounds_; }
  void SetContentBounds(const Rect& value) { content_bounds_ = value; }
  void SetActualSizeBounds(const Rect& value) { actual_size_bounds_ = value; }
  void SetVerticalPlacement(FloatingObjectVerticalPlacement value) { vertical_placement_ = value; }
  // The layout of a text box's content; owned.
  DocumentLayout* GetDocumentLayout() const { return document_layout_.get(); }
  void SetDocumentLayout(std::unique_ptr<DocumentLayout> value);
  int32_t X() const { return extended_bounds_.left; }
  int32_t Y() const { return extended_bounds_.top; }
  void SetX(int32_t value);
  void SetY(int32_t value);
  void IncreaseHeight(int32_t delta);
  // Where a text box's text goes: the content bounds less the margins, at least 4 by 1; the
  // content bounds themselves for an object that is not a text box (no margins).
  Rect GetTextBoxContentBounds(const std::optional<TextBoxMargins>& margins) const;
  // The z-order of the anchor run's object; 0 when the run keeps none.
  int32_t ZOrder() const;
  // The rotation the object is drawn with, in model units (1/60000 degree): its shape's, except
  // that a text box whose story is being edited shows upright; 0 when the run is no anchor.
  int32_t GetBoxEffectiveRotationAngle() const;
  float GetBoxEffectiveRotationAngleInDegrees() const;
  // The object's effective rotation in degrees, clockwise.
  float RotationAngle() const { return rotation_angle_; }
  void SetRotationAngle(float value) { rotation_angle_ = value; }
  [[nodiscard]] std::optional<TransformMatrix> CreateTransformUnsafe() const;
  [[nodiscard]] std::optional<TransformMatrix> CreateBackwardTransformUnsafe() const;
  // A point on the page in the unrotated object's coordinates.
  Point TransformPointBackward(Point point) const;

  RunBase* GetRun(CustomPieceTable& piece_table) const override;
  Rect ActualSizeBounds() const override { return actual_size_bounds_; }
  int32_t CalcAscentAndFree(CustomPieceTable& /*piece_table*/) const override {
    return Bounds().Height();
  }
  int32_t CalcDescent(CustomPieceTable& /*piece_table*/) const override { return 0; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportFloatingObjectBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& /*calculator*/) override {
    return nullptr;
  }
  Ref<Box> CreateBox() const override;
  void MoveVertically(int32_t delta_y) override;
  // Moves the object whatever its placement (a header or footer moving its margin objects).
  void MoveVerticallyCore(int32_t delta_y);

 private:
  CustomPieceTable* piece_table_ = nullptr;  // the anchor run's story, not owned
  bool lock_position_ = false;
  bool was_restart_ = false;
  bool can_put_text_at_left_ = false;
  bool can_put_text_at_right_ = false;
  bool put_text_at_largest_side_ = false;
  Rect extended_bounds_;
  Rect content_bounds_;
  Rect actual_size_bounds_;
  FloatingObjectVerticalPlacement vertical_placement_ = FloatingObjectVerticalPlacement::Offset;
  float rotation_angle_ = 0;
  std::unique_ptr<DocumentLayout> document_layout_;
};

class ParagraphFrameBox : public BoxOfKind<SinglePositionBox, kContentBoxKind> {
 public:
  ParagraphFrameBox(SimplePieceTable* piece_table, int32_t paragraph_index);
  ~ParagraphFrameBox() override;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  SimpleParagraph* GetParagraph() const;
  // The paragraph's merged frame properties; nullptr when it has none.
  std::unique_ptr<MergedFrameProperties> GetFrameProperties() const;
  bool HasFrameProperties() const;
  bool IsInCell() const;
  // The layout of the frame's content; owned.
  DocumentLayout* GetDocumentLayout() const { return document_layout_.get(); }
  void SetDocumentLayout(std::unique_ptr<DocumentLayout> value);
  int32_t ParagraphIndex() const { return paragraph_index_; }
  int32_t LastParagraphIndex() const { return last_paragraph_index_; }
  void SetLastParagraphIndex(int32_t value) { last_paragraph_index_ = value; }
  bool WasRestart() const { return was_restart_; }
  void SetWasRestart(bool value) { was_restart_ = value; }
  bool LockPosition() const { return lock_position_; }
  void SetLockPosition(bool value) { lock_position_ = value; }
  const Rect& ExtendedBounds() const { return extended_bounds_; }
  void SetExtendedBounds(const Rect& value) { extended_bounds_ = value; }
  const Rect& ContentBounds() const { return content_bounds_; }
  void SetContentBounds(const Rect& value) { content_bounds_ = value; }
  void SetActualSizeBounds(const Rect& value) { actual_size_bounds_ = value; }
  RowCollection& GetRowCollection() const { return *row_collection_; }
  // The frame's first row in the column that shows it, set by the final formatting pass; the
  // frame is drawn with that row (its clipping in a table cell), and not at all without one.
  Row* FirstRow() const { return first_row_.Get(); }
  void SetFirstRow(Row* row);

  Rect ActualSizeBounds() const override { return actual_size_bounds_; }
  bool IsParagraphFrameBox() const override { return true; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportParagraphFrameBox(*this);
  }
  // Frames are hit tested by their rectangles, like floating objects: no manager.
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& /*calculator*/) override {
    return nullptr;
  }
  Ref<Box> CreateBox() const override;
  // A frame placed relative to its paragraph by an offset follows the text; one placed on the
  // page or the margin, or aligned there, stays.
  void MoveVertically(int32_t delta_y) override;

 private:
  SimplePieceTable* piece_table_;  // not owned
  std::unique_ptr<DocumentLayout> document_layout_;
  int32_t paragraph_index_;
  int32_t last_paragraph_index_;
  bool was_restart_ = false;
  bool lock_position_ = false;
  Rect extended_bounds_;
  Rect content_bounds_;
  Rect actual_size_bounds_;
  std::unique_ptr<RowCollection> row_collection_;
  Ref<Row> first_row_;
};

// Floating objects by the z-order of their anchor runs' objects.
class ZOrderComparer final : public BoxBaseComparer {
 public:
  int32_t Compare(const BoxBase& left, const BoxBase& right) const override;
  static const ZOrderComparer& Instance();
};

// Paragraph frames by their first paragraph.
class IndexComparer final : public BoxBaseComparer {
 public:
  int32_t Compare(const BoxBase& left, const BoxBase& right) const override;
  static const IndexComparer& Instance();
};

class FloatingObjectBoxList : public BoxList {
 public:
  FloatingObjectBox* GetItem(int32_t index) const {
    return static_cast<FloatingObjectBox*>(BoxList::GetItem(index));
  }
  void SortByZOrder();
};

// Where a paragraph frame stands against a paragraph index, for searching frames ordered by it.
struct ParagraphIndexComparer {
  int32_t paragraph_index;
  // Negative when the frame's paragraph comes before the index, 0 at it, positive after it.
  int32_t CompareTo(const BoxBase& frame) const;
};

class ParagraphFrameBoxList : public BoxList {
 public:
  ParagraphFrameBox* GetItem(int32_t index) const {
    return static_cast<ParagraphFrameBox*>(BoxList::GetItem(index));
  }
  void SortByParagraphIndex();
};

// The frames of a column, ordered by paragraph index.
class ParagraphFrameBoxCollection : public ParagraphFrameBoxList {
 public:
  void ExportTo(IDocumentLayoutExporter& exporter);
  void MoveVertically(int32_t delta_y);
  // Drops the frames of paragraphs from..to; to = INT32_MAX drops everything from `from` on.
  void ClearInvalidatedParagraphFrames(int32_t from, int32_t to);
};

// The rotation by `angle` degrees about the centre of `bounds`; none for a whole number of turns.
[[nodiscard]] std::optional<TransformMatrix> CreateTransformUnsafe(float angle, const Rect& bounds);

}  // namespace qw
