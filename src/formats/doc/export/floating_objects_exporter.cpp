/*
 * Collects the floating pictures and text boxes met while the document is walked and turns them
 * into the address tables, text box tables and drawing content that the file information block
 * points to. While the state is the main text or the headers, registering an anchor takes a shape
 * identifier, records the anchor's address and adds a shape under that identifier. Once the state
 * moves to a text box story, the boxes registered earlier can be fetched by identifier and their
 * text positions recorded. The identifier is what ties address, shape and text together. The
 * tables have to be closed with their last positions before the export, which adds no closing
 * entries itself.
 */
#include "formats/doc/export/floating_objects_exporter.h"

#include <utility>

#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/office_art.h"
#include "model/core/unit_converters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"

namespace qw::doc {
namespace {

// Identifiers count up from these bases by the addresses already recorded: the main text gets
// 1026, 1027 and so on, the headers 2049, 2050 and so on.
constexpr int32_t kFirstMainDocumentShapeIdentifier = 1026;
constexpr int32_t kFirstHeaderShapeIdentifier = 2049;

// Runs the callback and records where its bytes landed. A callback that starts at 400 and leaves
// the writer at 444 gives offset 400 and size 44; one that writes nothing still sets the offset,
// with size 0.
void PlaceAt(TablePlace& target, ByteWriter& writer, auto&& write) {
  target.offset = static_cast<int32_t>(writer.Position());
  write();
  target.size = static_cast<int32_t>(writer.Position()) - target.offset;
}

// The alignments count alike in the model and the file.
MsoPosH GetPosH(RichEditShapeHorizontalAlignment value) { return static_cast<MsoPosH>(value); }
MsoPosV GetPosV(RichEditShapeVerticalAlignment value) { return static_cast<MsoPosV>(value); }

// Fills in size, alignment and percent position, touching just the fields whose use flags are set
// in the model. The order matters: the percent offsets come last because they may replace the
// position that the alignment step has stored.
void ApplyFloatingObjectDistancesProperties(OfficeArtTertiaryProperties& tertiary,
                                            const FloatingObjectProperties& properties) {
  if (properties.UseRelativeHorizontalSize()) {
    tertiary.use_relative_width = true;
    // The cast relies on the model's enumerators having the same numbers as the file's; reordering
    // the model's enum would change the saved reference frame without a compile error.
    tertiary.size_rel_h = static_cast<uint8_t>(properties.RelativeHorizontalSize().from);
    // The model counts a hundred times finer than the file: 50000 is stored as 500.
    tertiary.pct_horiz = properties.RelativeHorizontalSize().width / 100;
  }
  if (properties.UseRelativeVerticalSize()) {
    tertiary.use_relative_height = true;
    tertiary.size_rel_v = static_cast<uint8_t>(properties.RelativeVerticalSize().from);
    tertiary.pct_vert = properties.RelativeVerticalSize().height / 100;
  }
  if (properties.UseHorizontalPositionAlignment()) {
    tertiary.pos_rel_h = ShapeHorizontalPositionTypeToDoc(properties.HorizontalPositionType());
    tertiary.pos_h = GetPosH(properties.HorizontalPositionAlignment());
    tertiary.use_pos_h = true;
  }
  if (properties.UseVerticalPositionAlignment()) {
    tertiary.pos_rel_v = ShapeVerticalPositionTypeToDoc(properties.VerticalPositionType());
    tertiary.pos_v = GetPosV(properties.VerticalPositionAlignment());
    tertiary.use_pos_v = true;
  }
  if (!properties.UsePercentOffset()) return;
  // An alignment wins over a percent offset.
  const Point percent = properties.PercentOffset();
  // Zero counts as no percent offset. An alignment of None does not block the offset, so the None
  // stored above is overwritten with Abs here; a real alignment such as centred stays as it is.
  if (percent.x != 0 &&
      (!properties.UseHorizontalPositionAlignment() ||
       properties.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::None)) {
    tertiary.pct_horiz_pos = percent.x / 100;
    tertiary.pos_rel_h = ShapeHorizontalPositionTypeToDoc(properties.HorizontalPositionType());
    tertiary.pos_h = MsoPosH::Abs;
    tertiary.use_pos_h = true;
  }
  if (percent.y != 0 &&
      (!properties.UseVerticalPositionAlignment() ||
       properties.VerticalPositionAlignment() == RichEditShapeVerticalAlignment::None)) {
    tertiary.pct_vert_pos = percent.y / 100;
    tertiary.pos_rel_v = ShapeVerticalPositionTypeToDoc(properties.VerticalPositionType());
    tertiary.pos_v = MsoPosV::Abs;
    tertiary.use_pos_v = true;
  }
}

// The stories whose anchors can own a shape. The text box stories are states too, but in them the
// boxes' text is written and no new shape is accepted.
bool IsDrawingStory(FloatingObjectsStory state) {
  return state == FloatingObjectsStory::MainDocument || state == FloatingObjectsStory::Headers;
}

}  // namespace

// --- text boxes -------------------------------------------------------------------------------

FileTextBoxIdentifier FileTextBoxIdentifier::Create(int32_t shape_identifier, bool last_in_chain) {
  FileTextBoxIdentifier identifier;
  identifier.shape_identifier = shape_identifier;
  identifier.reusable_info =
      last_in_chain ? TextBoxReusableInfo::LastInfoInChain() : TextBoxReusableInfo::NonReusable();
  return identifier;
}

// A fixed record of 22 bytes: five 32-bit fields and one of 16 bits. Field order and widths are
// the file layout, so a change here shifts every record after the first.
void FileTextBoxIdentifier::Write(ByteWriter& writer) const {
  writer.WriteUInt32Le(static_cast<uint32_t>(reusable_info.next_item));
  writer.WriteUInt32Le(static_cast<uint32_t>(reusable_info.reusable_chain_length));
  writer.WriteUInt16Le(is_reusable ? 1 : 0);
  writer.WriteUInt32Le(0xFFFFFFFF);
  writer.WriteUInt32Le(static_cast<uint32_t>(shape_identifier));
  writer.WriteUInt32Le(0);
}

// Returns the number of boxes registered so far, this one included, so the first box gets 1 and
// the second 2; the shape stores it as its text index. A second box under the same identifier is
// an internal error. The content is kept by pointer, so it must outlive this state.
int32_t TextBoxesExporterState::RegisterTextBoxFloatingObject(TextBoxContentType& content,
                                                              int32_t shape_identifier) {
  if (!text_boxes_.emplace(shape_identifier, &content).second) ThrowInternalException();
  return static_cast<int32_t>(text_boxes_.size());
}

// Positions, identifiers and break descriptors are parallel lists: entry n of each describes the
// same box. Add to them together, or later boxes are matched with the wrong text.
void TextBoxesExporterState::AddTextBoxTableEntry(int32_t cp, int32_t shape_identifier,
                                                  bool last_in_chain) {
  AddTextBoxPosition(cp);
  AddTextBoxReusableInfo(shape_identifier, last_in_chain);
  AddBreakDescriptor(cp);
}

void TextBoxesExporterState::AddTextBoxPosition(int32_t cp) { positions_.push_back(cp); }

void TextBoxesExporterState::AddTextBoxReusableInfo(int32_t shape_identifier, bool last_in_chain) {
  text_boxes_identifiers_.push_back(FileTextBoxIdentifier::Create(shape_identifier, last_in_chain));
}

void TextBoxesExporterState::AddBreakDescriptor(int32_t cp) { break_descriptors_.AddEntry(cp); }

// Closes the list with one more entry, which belongs to no shape and therefore has identifier 0.
// Call it after the last box's entry and before FinishDocument.
void TextBoxesExporterState::FinishState(int32_t cp) {
  AddTextBoxPosition(cp);
  AddTextBoxReusableInfo(0, true);
  break_descriptors_.Finish(cp);
}

// Adds the end position that has no identifier of its own, so there is one more position than
// identifiers. Boxes at 0 and 10, FinishState(25) and FinishDocument(27) give the positions 0, 10,
// 25, 27 and three identifiers. With no positions nothing is added, and the table stays empty.
void TextBoxesExporterState::FinishDocument(int32_t last_cp) {
  if (positions_.empty()) return;
  positions_.push_back(last_cp);
  break_descriptors_.character_positions.push_back(last_cp);
}

// All positions come first, then all identifiers, not pairs of them.
void TextBoxesExporterState::Write(ByteWriter& writer, TablePlace& text_boxes,
                                   TablePlace& breaks) const {
  PlaceAt(text_boxes, writer, [&] {
    for (const int32_t position : positions_) writer.WriteUInt32Le(static_cast<uint32_t>(position));
    for (const FileTextBoxIdentifier& identifier : text_boxes_identifiers_)
      identifier.Write(writer);
  });
  PlaceAt(breaks, writer, [&] {
    // Without positions the break table is left empty too, so both places get size 0.
    if (!positions_.empty()) break_descriptors_.Write(writer);
  });
}

// Selects whose boxes the text-writing calls work on. In the main text and the headers there is no
// active state: boxes are registered there, but their text is not being written, so the entry and
// finish calls below do nothing.
void TextBoxesExporter::SetState(FloatingObjectsStory state) {
  state_ = state;
  if (state == FloatingObjectsStory::TextBoxes)
    active_state_ = &main_document_;
  else if (state == FloatingObjectsStory::HeaderTextBoxes)
    active_state_ = &header_document_;
  else
    active_state_ = nullptr;
}

// Goes by the story and not by the active state, which is null while anchors are registered. A box
// from the main text is thus found again in the text box story, and one from a header in the
// header text box story. In another story this throws.
int32_t TextBoxesExporter::RegisterTextBoxFloatingObject(TextBoxContentType& content,
                                                         int32_t shape_identifier) {
  if (state_ == FloatingObjectsStory::MainDocument)
    return main_document_.RegisterTextBoxFloatingObject(content, shape_identifier);
  if (state_ == FloatingObjectsStory::Headers)
    return header_document_.RegisterTextBoxFloatingObject(content, shape_identifier);
  ThrowInternalException();
}

// Null outside the two text box stories, so callers have to check. The map is ordered by shape
// identifier, and identifiers rise as anchors are met, so walking it yields the boxes in the order
// of their text indexes.
const std::map<int32_t, TextBoxContentType*>* TextBoxesExporter::GetCurrentTextBoxes() const {
  return active_state_ ? &active_state_->TextBoxes() : nullptr;
}

bool TextBoxesExporter::ShouldInsertEmptyParagraph() const {
  return active_state_ != nullptr && !active_state_->TextBoxes().empty();
}

void TextBoxesExporter::AddTextBoxTableEntry(int32_t cp, int32_t shape_identifier,
                                             bool last_in_chain) {
  if (active_state_) active_state_->AddTextBoxTableEntry(cp, shape_identifier, last_in_chain);
}

void TextBoxesExporter::FinishCurrentState(int32_t cp) {
  if (active_state_) active_state_->FinishState(cp);
}

void TextBoxesExporter::FinishCurrentDocument(int32_t last_cp) {
  if (active_state_) active_state_->FinishDocument(last_cp);
}

void TextBoxesExporter::ExportTextBoxesTables(FileInformationBlock& fib, ByteWriter& writer) const {
  ExportMainDocumentTextBoxesTable(fib, writer);
  ExportHeaderTextBoxesTable(fib, writer);
}

void TextBoxesExporter::ExportMainDocumentTextBoxesTable(FileInformationBlock& fib,
                                                         ByteWriter& writer) const {
  main_document_.Write(writer, fib.main_document_text_boxes_text, fib.main_text_box_break_table);
}

void TextBoxesExporter::ExportHeaderTextBoxesTable(FileInformationBlock& fib,
                                                   ByteWriter& writer) const {
  header_document_.Write(writer, fib.header_text_boxes_text,
                         fib.headers_footers_text_box_break_table);
}

// --- shape addresses --------------------------------------------------------------------------

FileShapeAddressesExporter::FileShapeAddressesExporter(
    const DocumentModelUnitConverter& unit_converter)
    : unit_converter_(unit_converter) {}

// States other than the main text fall through to the header numbering; RegisterFloatingObject
// turns away the stories that have no drawing before it gets here.
int32_t FileShapeAddressesExporter::CalcShapeIdentifier() const {
  if (state_ == FloatingObjectsStory::MainDocument)
    return kFirstMainDocumentShapeIdentifier +
           static_cast<int32_t>(main_document_addresses_.AddressesCount());
  return kFirstHeaderShapeIdentifier + static_cast<int32_t>(header_addresses_.AddressesCount());
}

// Records the anchor's address at the given position and returns the identifier it was filed
// under. Properties without a use flag keep the defaults of the address record.
int32_t FileShapeAddressesExporter::CreateShapeIdentifier(const FloatingObjectAnchorRun& run,
                                                          int32_t cp) {
  // Must come before AddEntry below: the number is derived from the count of addresses, which that
  // call raises.
  const int32_t identifier = CalcShapeIdentifier();
  const FloatingObjectProperties& properties = run.FloatingObjectProperties();
  FileShapeAddress address;
  address.shape_identifier = identifier;
  if (properties.UseLocked()) address.locked = properties.Locked();
  if (properties.UseHorizontalPositionType())
    address.horizontal_position_type = properties.HorizontalPositionType();
  if (properties.UseVerticalPositionType())
    address.vertical_position_type = properties.VerticalPositionType();
  if (properties.UseTextWrapSide()) address.text_wrap_side = properties.TextWrapSide();
  // No wrapping is stored as the file's in-front-or-behind value, cast into the model's enum just
  // to be carried through; the flag set next tells which of the two is meant.
  address.text_wrap_type = properties.TextWrapType() == DrawingObjectTextWrapType::None
                               ? static_cast<DrawingObjectTextWrapType>(kWrapInFrontOrBehind)
                               : properties.TextWrapType();
  address.is_behind_doc = properties.IsBehindDoc();
  const Point offset = properties.Offset();
  const Size size = properties.ActualSize();
  address.left = unit_converter_.ModelUnitsToTwips(offset.x);
  address.top = unit_converter_.ModelUnitsToTwips(offset.y);
  // Each far edge is converted from the sum in model units, so it is rounded once; adding two
  // converted values could drift from the true edge.
  address.right = unit_converter_.ModelUnitsToTwips(offset.x + size.cx);
  address.bottom = unit_converter_.ModelUnitsToTwips(offset.y + size.cy);
  if (state_ == FloatingObjectsStory::MainDocument)
    main_document_addresses_.AddEntry(cp, address);
  else if (state_ == FloatingObjectsStory::Headers)
    header_addresses_.AddEntry(cp, address);
  return identifier;
}

// A list without addresses gets no closing position, matching WriteTables, which skips it.
void FileShapeAddressesExporter::Finish(int32_t last_cp) {
  if (main_document_addresses_.AddressesCount() > 0) main_document_addresses_.Finish(last_cp);
  if (header_addresses_.AddressesCount() > 0) header_addresses_.Finish(last_cp);
}

// An empty list leaves its place in the file information block untouched, unlike the text box
// tables, whose places are set even when empty.
void FileShapeAddressesExporter::WriteTables(FileInformationBlock& fib, ByteWriter& writer) const {
  if (main_document_addresses_.AddressesCount() > 0)
    PlaceAt(fib.main_document_file_shape_table, writer,
            [&] { main_document_addresses_.Write(writer); });
  if (header_addresses_.AddressesCount() > 0)
    PlaceAt(fib.headers_footers_file_shape_table, writer, [&] { header_addresses_.Write(writer); });
}

// --- the whole ---------------------------------------------------------------------------------

FloatingObjectsExporter::FloatingObjectsExporter(const DocumentModelUnitConverter& unit_converter,
                                                 uint32_t page_back_color)
    : unit_converter_(unit_converter),
      shape_addresses_exporter_(unit_converter),
      art_content_(std::make_unique<OfficeArtContentWriter>()) {
  art_content_->SetPageBackColor(page_back_color);
}

FloatingObjectsExporter::~FloatingObjectsExporter() = default;

// Both helpers must see the same story as this object, or a shape would be numbered in one story
// and its text filed in another.
void FloatingObjectsExporter::SetState(FloatingObjectsStory state) {
  state_ = state;
  shape_addresses_exporter_.SetState(state);
  text_boxes_exporter_.SetState(state);
}

// Returns true when a shape was registered for the anchor and false when it was left out.
bool FloatingObjectsExporter::RegisterFloatingObject(const FloatingObjectAnchorRun& run,
                                                     int32_t cp) {
  // Pictures and text boxes of the main text and the headers are written. Other anchors (in a
  // note, a comment or a text box) have no drawing to go to: they are left out, their text kept,
  // and the save goes on.
  if (!IsDrawingStory(state_)) return false;
  const FloatingObjectPictureContent* picture = run.PictureContent();
  if (picture == nullptr && run.Content().TextBox() == nullptr) return false;
  // The refusals all stand before the identifier is created. Creating it records an address, and
  // an address without a shape would make the counts passed to the drawing writer wrong.
  if (picture != nullptr && picture->Image().Image().SuppressStore()) return false;
  const int32_t shape_identifier = shape_addresses_exporter_.CreateShapeIdentifier(run, cp);
  RegisterFloatingObjectCore(run, shape_identifier);
  return true;
}

// A picture takes precedence; the text box is looked at when the anchor has no picture.
void FloatingObjectsExporter::RegisterFloatingObjectCore(const FloatingObjectAnchorRun& run,
                                                         int32_t shape_identifier) {
  if (const FloatingObjectPictureContent* picture = run.PictureContent())
    RegisterPictureFloatingObject(*picture, shape_identifier, run);
  else if (TextBoxContentType* text_box = run.Content().TextBox())
    RegisterTextBoxFloatingObject(*text_box, shape_identifier, run);
}

void FloatingObjectsExporter::RegisterPictureFloatingObject(
    const FloatingObjectPictureContent& picture, int32_t shape_identifier,
    const FloatingObjectAnchorRun& run) {
  OfficeArtShape& shape = art_content_->AddFloatingShape(
      state_ == FloatingObjectsStory::Headers, shape_identifier, picture.Image().SharedImage());
  ApplyShapeProperties(shape, run, {});
}

void FloatingObjectsExporter::RegisterTextBoxFloatingObject(TextBoxContentType& text_box,
                                                            int32_t shape_identifier,
                                                            const FloatingObjectAnchorRun& run) {
  OfficeArtShape& shape = art_content_->AddFloatingShape(state_ == FloatingObjectsStory::Headers,
                                                         shape_identifier, nullptr);
  // Readers take a picture frame for a picture and leave its text out: the box is a text box.
  shape.record.shape_type = office_art::kTextBoxShapeType;
  // The link from the shape to its text: the index is the box's place in its story's list, counted
  // from 1.
  shape.properties.text_index =
      text_boxes_exporter_.RegisterTextBoxFloatingObject(text_box, shape_identifier);
  ShapePropertySource source;
  source.has_text_box = true;
  // The kind check makes the cast below valid. Other content that carries a text box keeps the
  // default margins and fitting of the property source.
  if (run.Content().ContentKind() == FloatingObjectContent::Kind::TextBox) {
    const TextBoxProperties& box =
        static_cast<const TextBoxFloatingObjectContent&>(run.Content()).TextBoxProperties();
    const DocumentModelUnitConverter& converter = unit_converter_;
    // Margins go from model units to EMU, and one that is not set in the model leaves the source's
    // default in place.
    if (box.UseLeftMargin()) source.text_left_emu = converter.ModelUnitsToEmu(box.LeftMargin());
    if (box.UseTopMargin()) source.text_top_emu = converter.ModelUnitsToEmu(box.TopMargin());
    if (box.UseRightMargin()) source.text_right_emu = converter.ModelUnitsToEmu(box.RightMargin());
    if (box.UseBottomMargin())
      source.text_bottom_emu = converter.ModelUnitsToEmu(box.BottomMargin());
    if (box.UseResizeShapeToFitText()) source.fit_shape_to_text = box.ResizeShapeToFitText();
  }
  ApplyShapeProperties(shape, run, source);
}

// Shared by pictures and text boxes. The source is taken by value: the caller fills in what
// concerns the text box, and the copy is completed here with rotation, colours, outline and
// placement.
void FloatingObjectsExporter::ApplyShapeProperties(OfficeArtShape& shape,
                                                   const FloatingObjectAnchorRun& run,
                                                   ShapePropertySource source) const {
  shape.properties.name = run.Name();
  const FloatingObjectProperties& properties = run.FloatingObjectProperties();
  const Shape& model_shape = run.Shape();
  if (model_shape.UseRotation())
    source.rotation_degrees = unit_converter_.ModelUnitsToDegree(model_shape.Rotation());
  if (model_shape.UseFillColor()) source.fill_color = model_shape.FillColor();
  if (model_shape.UseOutlineColor()) source.outline_color = model_shape.OutlineColor();
  if (model_shape.UseOutlineWidth())
    source.outline_width_emu = unit_converter_.ModelUnitsToEmu(model_shape.OutlineWidth());
  source.has_floating_object = true;
  source.is_behind_doc = properties.IsBehindDoc();
  source.layout_in_cell = properties.LayoutInTableCell();
  source.use_layout_in_cell = properties.UseLayoutInTableCell();
  // Has to precede CreateTertiaryProperties, which receives nothing but this object and so depends
  // on the placement already being in it.
  ApplyFloatingObjectDistancesProperties(shape.tertiary_properties, properties);
  CreatePrimaryProperties(shape.properties, source);
  CreateTertiaryProperties(shape.tertiary_properties);
}

// Closes just the address lists; the text box tables are closed by the text box exporter's own
// finish calls, as their last positions belong to other stories.
void FloatingObjectsExporter::Finish(int32_t last_cp) { shape_addresses_exporter_.Finish(last_cp); }

// Expects the address lists and text box tables to be closed already. Each part records its own
// place in the file information block as it is written.
void FloatingObjectsExporter::ExportFloatingObjectsInfo(FileInformationBlock& fib,
                                                        ByteWriter& writer,
                                                        ByteWriter& embedded_writer) const {
  shape_addresses_exporter_.WriteTables(fib, writer);
  text_boxes_exporter_.ExportTextBoxesTables(fib, writer);
  // The drawing writer gets the numbers of recorded addresses, which equal the numbers of shapes
  // because each accepted anchor adds one of both.
  const auto main_count =
      static_cast<int32_t>(shape_addresses_exporter_.MainDocumentAddresses().AddressesCount());
  const auto header_count =
      static_cast<int32_t>(shape_addresses_exporter_.HeaderAddresses().AddressesCount());
  PlaceAt(fib.drawing_object_table, writer,
          [&] { art_content_->Write(writer, embedded_writer, main_count, header_count); });
}

}  // namespace qw::doc
