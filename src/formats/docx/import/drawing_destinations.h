// Pictures and text boxes of a run: DrawingML `drawing` (inline and anchored pictures, shapes
// with a text box) and VML `pict` and `object` (image data, text boxes), gathered into one
// description and inserted when the element closes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/docx/import/destination.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/section_infos.h"

namespace qw {
class TextBoxContentType;
}

namespace qw::docx {

// A VML group being read: its coordinate space (`coordorigin`, `coordsize`) and its place, in
// twips from the corner of the outermost group.
struct VmlGroupFrame {
  int64_t origin_x = 0;
  int64_t origin_y = 0;
  int64_t size_x = 1000;
  int64_t size_y = 1000;
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
};

// One shape of a VML group: its place in twips from the corner of the outermost group, and its
// own fill and outline.
struct VmlGroupShape {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
  std::optional<uint32_t> fill_color;
  std::optional<uint32_t> outline_color;
  std::optional<int32_t> outline_width;
  bool filled = true;
  bool stroked = true;
};

struct DrawingObject {
  bool vml = false;
  bool floating = false;
  bool behind_document = false;
  // A chart or diagram (SmartArt), which this program does not draw.
  bool chart = false;
  // The size in EMU (DrawingML) or twips (VML); negative until given.
  int64_t width = -1;
  int64_t height = -1;
  std::string picture_relation;
  std::u16string name;
  int32_t z_order = 0;
  bool has_wrap = false;
  DrawingObjectTextWrapType wrap = DrawingObjectTextWrapType::None;
  // The position element being read ("positionH" or "positionV"), and what it gave.
  std::string position_axis;
  bool has_horizontal = false;
  RichEditShapeRelativeHorizontalPosition horizontal_from =
      RichEditShapeRelativeHorizontalPosition::Column;
  RichEditShapeHorizontalAlignment horizontal_alignment = RichEditShapeHorizontalAlignment::None;
  int64_t horizontal_offset = 0;
  bool has_vertical = false;
  RichEditShapeRelativeVerticalPosition vertical_from =
      RichEditShapeRelativeVerticalPosition::Paragraph;
  RichEditShapeVerticalAlignment vertical_alignment = RichEditShapeVerticalAlignment::None;
  int64_t vertical_offset = 0;
  // The text boxes of the object (a group holds several), owned by the model.
  std::vector<TextBoxContentType*> text_boxes;
  // Placement details of an anchor, each only when the file gives it.
  std::optional<bool> allow_overlap;
  std::optional<bool> layout_in_cell;
  std::optional<bool> locked;
  std::optional<bool> hidden;
  std::optional<bool> lock_aspect_ratio;
  std::optional<DrawingObjectTextWrapSide> wrap_side;
  // Wrap distances in EMU (DrawingML) or twips (VML): left, top, right, bottom.
  std::array<std::optional<int64_t>, 4> distances;
  std::optional<int32_t> percent_horizontal_offset;
  std::optional<int32_t> percent_vertical_offset;
  std::optional<DrawingObjectRelativeHorizontalSize> relative_width;
  std::optional<DrawingObjectRelativeVerticalSize> relative_height;
  // The shape: fill and outline colours (0 is none), outline width in twips, rotation in
  // sixty-thousandths of a degree.
  std::optional<uint32_t> fill_color;
  std::optional<uint32_t> outline_color;
  std::optional<int32_t> outline_width;
  // A VML shape is outlined unless it says stroked="f", and filled (white when it gives no
  // colour) unless it says filled="f".
  bool vml_stroked = true;
  bool vml_filled = true;
  // The VML groups open around the element being read, outermost first; the group shape being
  // read; and, for each text box, the group shape it belongs to (none outside a group).
  std::vector<VmlGroupFrame> vml_groups;
  std::optional<VmlGroupShape> vml_group_shape;
  std::vector<std::optional<VmlGroupShape>> text_box_places;
  std::optional<int32_t> rotation;
  // The text box: insets in twips (left, top, right, bottom), autofit, wrapping, anchoring.
  std::array<std::optional<int32_t>, 4> insets;
  std::optional<bool> resize_to_fit_text;
  std::optional<bool> wrap_text;
  std::optional<bool> upright;
  std::optional<VerticalAlignment> text_anchor;
};

// `drawing`, `pict` and `object`: the object is inserted at the input position on close.
class DrawingDestination final : public LeafElementDestination {
 public:
  DrawingDestination(Importer& importer, bool vml);
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 private:
  std::shared_ptr<DrawingObject> object_;
};

DestinationPtr OnDrawing(Importer& importer, XmlReader& reader);
DestinationPtr OnVmlPicture(Importer& importer, XmlReader& reader);

// A VML length ("72pt", "1in", "2.5cm", "10mm", "96px", "5pc", a bare number in pixels) in
// twips; none for an unknown unit or a value out of range.
[[nodiscard]] std::optional<int64_t> ParseVmlLength(std::string_view text);

// An inset list of a VML text box ("0.1in,0.05in,0.1in,0.05in") in twips, left, top, right and
// bottom; a missing, unreadable or negative item takes the default (0.1 in left and right,
// 0.05 in top and bottom).
std::array<int32_t, 4> ParseVmlInset(std::string_view text);

}  // namespace qw::docx
