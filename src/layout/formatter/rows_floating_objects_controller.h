// The rows controller's share for objects outside the text flow: floating objects met in rows are
// placed, put into the page's objects layout and given their text box content; paragraph frames
// met at their paragraph's start are placed, put into the page's frames layout and laid out; an
// object or frame that lands on text already laid out asks for that text to be formatted again,
// at most a bounded number of times a page.
//
// It reads the row being built from its rows controller, which owns it and asks it for each anchor
// and frame box; it answers the placement of objects (IFloatingObjectPlacementSource) from there.
#pragma once

#include <cstdint>

#include "base/ref_counted.h"
#include "layout/floating/floating_object_size_controller.h"
#include "model/core/document_model_position.h"
#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

class Box;
class BoxInfo;
class FloatingObjectAnchorBox;
class FloatingObjectAnchorRun;
class FloatingObjectBox;
class FloatingObjectContent;
class FloatingObjectProperties;
class FloatingObjectsLayout;
class Page;
class PageController;
class ParagraphFrameBox;
class ParagraphFramesLayout;
class RowsController;

class RowsFloatingObjectsController final : public IFloatingObjectPlacementSource {
 public:
  explicit RowsFloatingObjectsController(RowsController& rows_controller);
  RowsFloatingObjectsController(const RowsFloatingObjectsController&) = delete;
  RowsFloatingObjectsController& operator=(const RowsFloatingObjectsController&) = delete;

  RowsController& GetRowsController() const { return rows_controller_; }
  // The page controller's layouts of the page being laid out.
  FloatingObjectsLayout* GetFloatingObjectsLayout() const { return floating_objects_layout_; }
  ParagraphFramesLayout* GetParagraphFramesLayout() const { return paragraph_frames_layout_; }
  void OnFloatingObjectsLayoutChanged();
  void OnParagraphFramesLayoutChanged();
  // The paragraph a frame's content formatter reached last; -1 before any frame.
  int32_t FrameParagraphIndex() const { return frame_paragraph_index_; }
  void SetFrameParagraphIndex(int32_t value) { frame_paragraph_index_ = value; }
  const DocumentModelPosition& LastRestartDueToFloatingObjectModelPosition() const {
    return last_restart_due_to_floating_object_model_position_;
  }

  // --- the placement of objects, from the rows controller's state ---
  PieceTable& GetPieceTable() const override;
  FloatingObjectTargetPlacementInfo CreatePlacementInfo(bool layout_in_table_cell) const override;
  const Row* CurrentRow() const override;

  // --- floating objects ---
  enum class FloatingObjectAnchorProcessResult : uint8_t { NothingToDo, Restart, Placed };
  FloatingObjectAnchorProcessResult ProcessFloatingObjectAnchorBox(
      FloatingObjectAnchorBox& anchor_box, const BoxInfo& box_info, bool is_page_empty);
  // A restart goes back at most to the start of the page being laid out, and never past the
  // anchor: the text before the page stays where it is.
  bool IsRestartOnCurrentPage(const DocumentModelPosition& restart, const BoxInfo& box_info) const;
  // Counts a restart of the page being laid out; false once the page has had too many.
  bool CanRestartOnCurrentPage();
  // True: the object is new in the page's layout (and placed there).
  bool AddFloatingObjectToLayout(FloatingObjectAnchorBox& anchor_box, const BoxInfo& box_info);
  Ref<FloatingObjectBox> CreateFloatingObjectBox(FloatingObjectAnchorBox& anchor_box,
                                                 FloatingObjectAnchorRun& object_anchor_run);
  bool ShouldChangeExistingFloatingObjectBounds(const FloatingObjectBox& box,
                                                const FloatingObjectAnchorBox& anchor_box) const;
  void RefreshFloatingObjectBox(FloatingObjectAnchorBox& anchor_box, FloatingObjectAnchorRun& run,
                                FloatingObjectBox& box);
  // Copies the wrap sides and the story of the object's properties into its box.
  void ApplyFloatingObjectBoxProperties(FloatingObjectBox& box,
                                        const FloatingObjectProperties& properties);
  // The box takes the rectangles the anchor box was placed at.
  static void ApplyFloatingObjectBoxBounds(FloatingObjectBox& box,
                                           FloatingObjectAnchorBox& anchor_box);
  // A wrapping object grows the current table cell down to its bottom.
  void UpdateCurrentTableCellBottom(FloatingObjectBox& box);
  // Lays the text box's story out into the box's content bounds.
  void FormatFloatingObjectTextBox(FloatingObjectBox& box, FloatingObjectContent& content,
                                   FloatingObjectAnchorBox& anchor_box);
  // Width and height of the column a text box's story is laid into; kUnboundedHeight where the
  // text decides.
  Size CalculateTextBoxColumnSize(const FloatingObjectAnchorBox& anchor_box,
                                  const FloatingObjectContent& content, const Rect& bounds,
                                  bool use_bounds) const;
  // The box (and its anchor) grow or shrink by the difference between the text's height and the
  // room inside its margins (`text_room`, below 1 for a box lower than its margins); the model
  // keeps the fitted height.
  void ResizeFloatingObjectBoxToFitText(FloatingObjectBox& box, FloatingObjectAnchorBox& anchor_box,
                                        int64_t text_room, int32_t actual_size);
  // After a growth of `delta`, a box aligned at its centre or bottom moves up by half or all of
  // it (its content layout with it).
  void UpdateFloatingObjectBoxVerticalPosition(FloatingObjectBox& box,
                                               FloatingObjectAnchorBox& anchor_box, int32_t delta);

  // --- paragraph frames ---
  // True: go on with the row; false: the frame restarts the text laid out under it.
  bool ProcessParagraphFrameBox(const BoxInfo& box_info, bool is_first);
  // True: the frame is new in the page's frames layout (and placed there). The box info's box is
  // the frame box that was placed for the paragraph.
  bool AddParagraphFrameToLayout(ParagraphFrameBox& frame_box, const BoxInfo& box_info);
  void AddParagraphFrameToLayoutCore(ParagraphFrameBox& frame_box, const BoxInfo& box_info);
  static void ApplyParagraphFrameBoxBounds(ParagraphFrameBox& frame_box,
                                           const ParagraphFrameBox& new_frame_box);
  // Lays the frame's paragraphs out into its content bounds and sizes the frame to them.
  void FormatParagraphFrameTextBox(ParagraphFrameBox& frame_box);
  // Width and height of the column a frame's paragraphs are laid into.
  Size CalculateParagraphFrameColumnSize(const ParagraphFrameBox& frame_box) const;
  void SetParagraphFrameBoxHeight(ParagraphFrameBox& frame_box, int32_t height) const;
  // The frame becomes `width` wide and moves left by the share its alignment gives; answers
  // the move.
  static int32_t AlignParagraphFrameBoxHorizontally(
      ParagraphFrameBox& frame_box, ParagraphFrameHorizontalPositionAlignment alignment,
      int32_t width);

  // --- restart positions ---
  // Where the text already laid out must be formatted again because the object (or frame) now
  // stands there; an invalid position when nothing must be.
  DocumentModelPosition CalculateRestartPositionDueFloatingObject(
      FloatingObjectAnchorBox& anchor_box);
  DocumentModelPosition CalculateRestartPositionDueParagraphFrame(ParagraphFrameBox& frame_box);
  DocumentModelPosition CalculateRestartPositionDueFloatingObject(const Box& box,
                                                                  const Rect& bounds,
                                                                  bool is_contains,
                                                                  Point current_position);
  // From paragraph `paragraph_index` on, the first with visible text; the last paragraph at most.
  int32_t GetNextVisibleParagraphIndex(int32_t paragraph_index) const;

 private:
  // The page controller of the rows controller's current columns.
  PageController& GetPageController() const;

  RowsController& rows_controller_;
  PieceTable& piece_table_;
  FloatingObjectsLayout* floating_objects_layout_ = nullptr;  // the page controller's
  ParagraphFramesLayout* paragraph_frames_layout_ = nullptr;  // the page controller's
  DocumentModelPosition last_restart_due_to_floating_object_model_position_;
  // Restarts for objects on the page being laid out: a bound against files whose objects would
  // push text back and forth without end.
  const Page* restart_page_ = nullptr;  // not owned
  int32_t restart_page_index_ = -1;
  int32_t restarts_on_page_ = 0;
  int32_t frame_paragraph_index_ = -1;
};

}  // namespace qw
