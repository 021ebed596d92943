/*
 * Builds the objects read from a DOC story and turns its field marks into model fields. Simple
 * marks and text runs come from the factory by kind, while a floating object is constructed with
 * its image or shape id and then filled from its shape address, art properties and tertiary
 * properties. Those three steps write to one shared formatting record, so where two of them give
 * the same value the later call wins. Open fields are kept on a stack, so field marks must be
 * passed in text order.
 */
#include "formats/doc/import/doc_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/file_shape_addresses.h"
#include "formats/doc/structures/office_art.h"
#include "formats/doc/structures/property_container.h"
#include "formats/import/import_records.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/fields/conditional_fields.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"

namespace qw::doc {

DocFieldSeparator::DocFieldSeparator(const DocObjectInfo& info, PropertyContainer* container)
    : DocObject(info, container) {
  // The flag is settled at construction, so the character info must already be in the container.
  // With no container or no character info the separator counts as an ordinary one.
  const CharacterInfo* character = container ? container->character_info.get() : nullptr;
  ole_object_ = character && (character->embedded_object || character->ole2_object);
}

DocFloatingObject::DocFloatingObject(const DocObjectInfo& info, PropertyContainer* container,
                                     std::shared_ptr<OfficeImage> image, int32_t shape_id)
    : DocObject(info, container), image_(std::move(image)), shape_id_(shape_id) {}

void DocFloatingObject::ApplyFileShapeAddress(const FileShapeAddress& address,
                                              const DocumentModelUnitConverter& converter) {
  // Minus 2^30, in model units, because it is compared with the converted edges. Only the negative
  // side is tested.
  constexpr int32_t kFarOff = -1073741824;
  formatting_.locked = address.locked;
  const int32_t left = converter.TwipsToModelUnits(address.left);
  const int32_t top = converter.TwipsToModelUnits(address.top);
  const int32_t right = converter.TwipsToModelUnits(address.right);
  const int32_t bottom = converter.TwipsToModelUnits(address.bottom);
  // A shape placed far off the page is put at the edge; its size stays.
  formatting_.offset = {left < kFarOff ? 0 : left, top < kFarOff ? 0 : top};
  // The subtraction is done in 64 bits because two int32 edges can lie further apart than int32
  // holds: -2000000000 to 2000000000 gives 4000000000, cut to INT32_MAX. Reversed edges, such as
  // 1300 to 300, give 0.
  const auto extent = [](int32_t from, int32_t to) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, 0, INT32_MAX));
  };
  // Measured from the edges as read, not from the corrected offset: left -1100000000 and right
  // -1099999000 give offset 0 but still a width of 1000.
  formatting_.actual_size = {extent(left, right), extent(top, bottom)};
  formatting_.horizontal_position_type = address.horizontal_position_type;
  formatting_.vertical_position_type = address.vertical_position_type;
  formatting_.text_wrap_side = address.text_wrap_side;
  formatting_.text_wrap_type = address.text_wrap_type;
  if (address.use_is_behind_doc) formatting_.is_behind_doc = address.is_behind_doc;
}

// Line and fill are built up in layers: defaults and on/off flags first, then an explicit width or
// colour over them. Changing that order would let the defaults overwrite the shape's own values.
void DocFloatingObject::SetOfficeArtProperties(const OfficeArtProperties& properties,
                                               const DocumentModelUnitConverter& converter) {
  name_ = properties.name;
  // Zero counts as not given, so the optional keeps what it had.
  if (properties.z_order != 0) formatting_.z_order = properties.z_order;
  if (properties.use_is_behind_doc) formatting_.is_behind_doc = properties.is_behind_doc;
  // The fraction is dropped towards zero before conversion: 45.9 degrees becomes 45, and -45.9
  // becomes -45.
  rotation_ = converter.DegreeToModelUnits(static_cast<float>(std::trunc(properties.rotation)));
  // A text box has a thin black line unless its shape says otherwise; a picture has none.
  const bool default_line = IsTextBox() && !properties.use_line;
  if (default_line || (properties.use_line && properties.line)) {
    // 9525 EMU is 0.75 point, at 12700 EMU to the point.
    line_width_ = converter.EmuToModelUnits(9525);
    line_color_ = 0xFF000000;
  }
  // A filled shape starts out white and an unfilled one gets 0. A shape that says nothing about
  // filling keeps its current colour.
  if (properties.use_filled) fill_color_ = properties.filled ? 0xFFFFFFFF : 0;
  // Clamped before the cast, since converting a double outside the int32 range is undefined
  // behaviour.
  const double width = std::clamp(std::trunc(properties.line_width), -2.0e9, 2.0e9);
  // A width that converts to 0 leaves the line chosen above in place.
  if (const int32_t line = converter.EmuToModelUnits(static_cast<int32_t>(width)); line != 0)
    line_width_ = line;
  const auto distance = [&](bool use, int32_t value, int32_t fallback) {
    return converter.EmuToModelUnits(use ? value : fallback);
  };
  // The distances are written on each call, given or not. The fallback at the sides is 114300 EMU,
  // which is 9 points or an eighth of an inch; above and below it is 0.
  formatting_.left_distance =
      distance(properties.use_wrap_left_distance, properties.wrap_left_distance, 114300);
  formatting_.right_distance =
      distance(properties.use_wrap_right_distance, properties.wrap_right_distance, 114300);
  formatting_.top_distance =
      distance(properties.use_wrap_top_distance, properties.wrap_top_distance, 0);
  formatting_.bottom_distance =
      distance(properties.use_wrap_bottom_distance, properties.wrap_bottom_distance, 0);
  if (properties.line_color != 0) line_color_ = properties.line_color;
  // The stored colour counts only for a shape explicitly marked as filled; otherwise it would make
  // an unfilled shape visible.
  if (properties.fill_color != 0 && properties.use_filled && properties.filled)
    fill_color_ = properties.fill_color;
  if (properties.use_layout_in_cell) formatting_.layout_in_table_cell = properties.layout_in_cell;
  // What follows concerns text inside the shape, so a picture's margins and fit stay unset.
  if (!IsTextBox()) return;
  if (properties.use_text_top) text_top_ = converter.EmuToModelUnits(properties.text_top);
  if (properties.use_text_bottom) text_bottom_ = converter.EmuToModelUnits(properties.text_bottom);
  if (properties.use_text_left) text_left_ = converter.EmuToModelUnits(properties.text_left);
  if (properties.use_text_right) text_right_ = converter.EmuToModelUnits(properties.text_right);
  if (properties.use_fit_shape_to_text) fit_shape_to_text_ = properties.fit_shape_to_text;
}

void DocFloatingObject::SetOfficeArtTertiaryProperties(
    const OfficeArtTertiaryProperties& properties) {
  // Scales by 100 in 64 bits and clamps: 50 becomes 5000, while 30000000 would give 3000000000 and
  // is held at INT32_MAX.
  const auto percent = [](int32_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} * 100, INT32_MIN, INT32_MAX));
  };
  // Without the flag the optional stays empty and the absolute size stands alone. A reference
  // value above 5 is lowered to 5 before the cast.
  if (properties.use_relative_width) {
    formatting_.relative_width = DrawingObjectRelativeHorizontalSize{
        percent(properties.pct_horiz), static_cast<DrawingObjectRelativeFromHorizontal>(
                                           std::min<uint8_t>(properties.size_rel_h, 5))};
  }
  if (properties.use_relative_height) {
    formatting_.relative_height = DrawingObjectRelativeVerticalSize{
        percent(properties.pct_vert), static_cast<DrawingObjectRelativeFromVertical>(
                                          std::min<uint8_t>(properties.size_rel_v, 5))};
  }
  // An invalid percentage becomes 0, and either value is used only if its axis has a position
  // below.
  const int32_t h = properties.PctHorizPosValid() ? percent(properties.pct_horiz_pos) : 0;
  const int32_t v = properties.PctVertPosValid() ? percent(properties.pct_vert_pos) : 0;
  if (properties.use_pos_h) {
    using A = RichEditShapeHorizontalAlignment;
    const auto pos = static_cast<uint8_t>(properties.pos_h);
    // Values outside 1 to 5 become None, which is still stored, so the optional counts as set.
    formatting_.horizontal_alignment = pos >= 1 && pos <= 5 ? static_cast<A>(pos) : A::None;
    // Replaces the position type taken from the shape address when that was applied earlier.
    formatting_.horizontal_position_type = DocToShapeHorizontalPositionType(properties.pos_rel_h);
    formatting_.percent_offset.x = h;
    // One flag serves both axes; if only one axis is given, the other percent offset keeps its
    // earlier value.
    formatting_.use_percent_offset = true;
  }
  if (properties.use_pos_v) {
    using A = RichEditShapeVerticalAlignment;
    const auto pos = static_cast<uint8_t>(properties.pos_v);
    formatting_.vertical_alignment = pos >= 1 && pos <= 5 ? static_cast<A>(pos) : A::None;
    formatting_.vertical_position_type = DocToShapeVerticalPositionType(properties.pos_rel_v);
    formatting_.percent_offset.y = v;
    formatting_.use_percent_offset = true;
  }
}

// Only text runs and the expected field marks keep the info's text; the other kinds take just the
// position. A field end starts with flags of 0, to be filled in through SetFieldProperties.
std::unique_ptr<DocObject> DocObjectFactory::CreateDocObject(DocObjectType type,
                                                             const DocObjectInfo& info,
                                                             PropertyContainer* container) {
  using T = DocObjectType;
  switch (type) {
    case T::AutoNumberedFootnoteReference:
      return std::make_unique<DocAutoNumberedFootnoteReference>(info, container);
    case T::NoteNumber:
      return std::make_unique<DocNoteNumber>(info, container);
    case T::AnnotationReference:
      return std::make_unique<DocAnnotationReference>(info, container);
    case T::EndnoteReference:
      return std::make_unique<DocEndnoteReference>(info, container);
    case T::FieldBegin:
      return std::make_unique<DocFieldBegin>(info, container);
    case T::FieldSeparator:
      return std::make_unique<DocFieldSeparator>(info, container);
    case T::FieldEnd:
      return std::make_unique<DocFieldEnd>(info, container);
    case T::TextRun:
      return std::make_unique<DocTextRun>(info, container);
    case T::TableCell:
      return std::make_unique<DocTableCell>(info, container);
    case T::TableRow:
      return std::make_unique<DocTableRow>(info, container);
    case T::Paragraph:
      return std::make_unique<DocParagraph>(info, container);
    case T::Section:
      return std::make_unique<DocSection>(info, container);
    case T::ExpectedFieldBegin:
      return std::make_unique<ExpectedFieldBegin>(info, container);
    case T::ExpectedFieldSeparator:
      return std::make_unique<ExpectedFieldSeparator>(info, container);
    case T::ExpectedFieldEnd:
      return std::make_unique<ExpectedFieldEnd>(info, container);
    // Pictures, floating objects, hyperlink data and unsupported objects are made by their own
    // constructors, which take more than the info.
    default:
      return nullptr;
  }
}

// The importer and its helper work on the same piece table, which is not owned and must outlive
// them.
DocFieldsImporter::DocFieldsImporter(qw::PieceTable& piece_table)
    : piece_table_(piece_table), helper_(&piece_table) {}

// Defined here because the header only forward-declares ImportFieldInfo, and destroying the stack
// needs the complete type.
DocFieldsImporter::~DocFieldsImporter() = default;

int32_t DocFieldsImporter::ProcessFieldBegin(InputPosition& position) {
  auto info = std::make_unique<ImportFieldInfo>(&piece_table_);
  helper_.ProcessFieldBegin(*info, position);
  // Read before the move below, which leaves the local pointer null.
  const int32_t run = info->CodeStartIndex();
  field_infos_.push_back(std::move(info));
  return run;
}

int32_t DocFieldsImporter::ProcessFieldSeparator(InputPosition& position) {
  if (field_infos_.empty()) return -1;
  // The innermost open field owns the separator. With a code start of 5 and a code end of 9, a
  // further separator gets -1 and changes nothing.
  ImportFieldInfo& info = *field_infos_.back();
  // A second separator of one field adds no second code end.
  if (info.CodeEndIndex() > info.CodeStartIndex()) return -1;
  helper_.ProcessFieldSeparator(info, position);
  return info.CodeEndIndex();
}

int32_t DocFieldsImporter::ProcessFieldEnd(InputPosition& position, uint8_t field_properties) {
  if (field_infos_.empty()) return -1;
  // Taken off the stack first, so that the top is then the enclosing field. For begin A, begin B,
  // end B, the top is A, which becomes the parent of B.
  const std::unique_ptr<ImportFieldInfo> info = std::move(field_infos_.back());
  field_infos_.pop_back();
  constexpr uint8_t kLocked = 0x10;
  // Only this bit matters: flags 0x90 lock the field, 0x80 do not.
  info->SetLocked((field_properties & kLocked) != 0);
  // The helper may return no field; the parent and link steps are then skipped, but the result end
  // is still returned.
  Field* field = helper_.ProcessFieldEnd(*info, position);
  if (field && !field_infos_.empty()) field->SetParent(field_infos_.back()->Field());
  // Done after the end mark is processed, when the field's code is complete and can be read.
  if (field) LinkHyperlink(*field);
  return info->ResultEndIndex();
}

void DocFieldsImporter::LinkHyperlink(Field& field) {
  // The file keeps a link only as the code of its HYPERLINK field: the story gets the link's info
  // from the code, so that the link works whether or not the fields are updated after loading.
  if (std::optional<HyperlinkInfo> link = UnlinkedHyperlinkOf(piece_table_, field))
    piece_table_.HyperlinkInfos().Add(field.Index(), std::make_unique<HyperlinkInfo>(*link));
}

}  // namespace qw::doc
