#include "formats/doc/export/exporter.h"

#include <algorithm>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/property_actions.h"
#include "formats/doc/export/styles_exporter.h"
#include "formats/doc/export/table_actions.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/font_family_name.h"
#include "formats/doc/structures/paragraph_commands.h"
#include "formats/doc/structures/picture_descriptor.h"
#include "formats/doc/structures/piece_table.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "platform/cfb/compound_file.h"

namespace qw::doc {
namespace {

constexpr char16_t kParagraphMark = u'\r';
constexpr char16_t kSectionMark = 0x0C;
constexpr char16_t kCellMark = 0x07;
constexpr char16_t kNoteReference = 0x02;
constexpr char16_t kInlinePicture = 0x01;
constexpr char16_t kFloatingObject = 0x08;
constexpr uint16_t kPictureOffsetOpcode = 0x6A03;
// Inline shapes are numbered after the identifiers the drawings use.
constexpr int32_t kFirstInlineShapeId = 0x1000;
constexpr uint8_t kFieldBegin = 0x13;
constexpr uint8_t kFieldSeparator = 0x14;
constexpr uint8_t kFieldEnd = 0x15;
constexpr int32_t kSectorSize = 512;
// Streams below this size go to the compound file's mini stream.
constexpr size_t kMinimumMainStreamSize = 4096;
constexpr uint16_t kTablePropertiesOpcode = 0x646B;
constexpr uint16_t kHugePapxOpcode = 0x6645;

// What ends a cell or a row: the cell mark in a table of the main level, a paragraph mark in a
// nested one (its cell and row ends are told by their modifiers).
char16_t GetTableUnitMark(int32_t depth) { return depth == 1 ? kCellMark : kParagraphMark; }

int32_t FileOffset(int32_t cp) { return FkpWriter::kTextStart + 2 * cp; }

void AppendModifier(std::vector<uint8_t>& grpprl, uint16_t opcode,
                    std::span<const uint8_t> operand) {
  const std::vector<uint8_t> bytes = BuildPropertyModifier(opcode, operand);
  grpprl.insert(grpprl.end(), bytes.begin(), bytes.end());
}

void AppendInt(std::vector<uint8_t>& grpprl, uint16_t opcode, int32_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  AppendModifier(grpprl, opcode, bytes);
}

std::vector<uint8_t> WithDataOffset(uint16_t opcode, size_t offset) {
  std::vector<uint8_t> grpprl;
  AppendInt(grpprl, opcode, static_cast<int32_t>(offset));
  return grpprl;
}

void WriteLengthPrefixed(ByteWriter& writer, std::span<const uint8_t> grpprl) {
  writer.WriteUInt16Le(static_cast<uint16_t>(grpprl.size()));
  writer.WriteBytes(grpprl);
}

// Symbol-encoded fonts are written with the symbol character set (2), others with the Western
// one (0).
uint8_t FontCharset(std::u16string_view name) {
  for (std::u16string_view symbol : {u"Symbol", u"Wingdings", u"Webdings", u"Marlett"})
    if (name.size() >= symbol.size() && std::equal(symbol.begin(), symbol.end(), name.begin()))
      return 2;
  return 0;
}

void WritePlc(ByteWriter& writer, const std::vector<int32_t>& positions) {
  for (const int32_t position : positions) writer.WriteUInt32Le(static_cast<uint32_t>(position));
}

}  // namespace

FkpWriter::FkpWriter(ByteWriter& data_stream)
    : data_stream_(data_stream),
      character_page_(std::make_unique<CHPXFormattedDiskPage>()),
      paragraph_page_(std::make_unique<PAPXFormattedDiskPage>()) {}

void FkpWriter::WriteTextRun(int32_t cp, std::span<const uint8_t> grpprl) {
  const int32_t fc = FileOffset(cp);
  if (character_page_->TryToAddGrpprlAndPosition(fc, grpprl)) return;
  CloseCharacterPage(fc);
  if (!character_page_->TryToAddGrpprlAndPosition(fc, grpprl)) ThrowInternalException();
}

void FkpWriter::WriteParagraph(int32_t cp, int32_t style_index, std::span<const uint8_t> grpprl) {
  AddParagraph(FileOffset(cp), style_index, grpprl);
}

void FkpWriter::AddParagraph(int32_t fc, int32_t style_index, std::span<const uint8_t> grpprl) {
  if (paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, grpprl)) return;
  std::span<const uint8_t> entry = grpprl;
  std::vector<uint8_t> place;
  if (PAPXFormattedDiskPage empty; !empty.TryToAddGrpprlAndPosition(fc, style_index, grpprl)) {
    // Too large for any page: the group goes to "Data" and the page keeps where, in the page
    // being filled when there is room.
    place = WithDataOffset(kHugePapxOpcode, data_stream_.Position());
    WriteLengthPrefixed(data_stream_, grpprl);
    if (paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, place)) return;
    entry = place;
  }
  CloseParagraphPage(fc);
  if (!paragraph_page_->TryToAddGrpprlAndPosition(fc, style_index, entry)) ThrowInternalException();
}

void FkpWriter::WriteTableProperties(int32_t cp, int32_t style_index,
                                     std::span<const uint8_t> grpprl) {
  const std::vector<uint8_t> place =
      WithDataOffset(kTablePropertiesOpcode, data_stream_.Position());
  WriteLengthPrefixed(data_stream_, grpprl);
  AddParagraph(FileOffset(cp), style_index, place);
}

void FkpWriter::CloseCharacterPage(int32_t last_fc) {
  const auto offset = static_cast<int32_t>(pages_.Position());
  const int32_t first = character_page_->GetFirstOffset();
  character_page_->AddLastPosition(last_fc);
  character_page_->Write(pages_);
  characters_.AddEntry(first, offset);
  character_page_ = std::make_unique<CHPXFormattedDiskPage>();
}

void FkpWriter::CloseParagraphPage(int32_t last_fc) {
  const auto offset = static_cast<int32_t>(pages_.Position());
  const int32_t first = paragraph_page_->GetFirstOffset();
  paragraph_page_->AddLastPosition(last_fc);
  paragraph_page_->Write(pages_);
  paragraphs_.AddEntry(first, offset);
  paragraph_page_ = std::make_unique<PAPXFormattedDiskPage>();
}

void FkpWriter::Finish(int32_t last_cp) {
  const int32_t last = FileOffset(last_cp);
  CloseCharacterPage(last);
  CloseParagraphPage(last);
  characters_.AddLastPosition(last);
  paragraphs_.AddLastPosition(last);
  const int32_t sectors = (last + kSectorSize - 1) / kSectorSize;
  characters_.UpdateSectorsOffsets(sectors);
  paragraphs_.UpdateSectorsOffsets(sectors);
}

Exporter::Exporter(qw::DocumentModel& document_model, std::shared_ptr<IExporterOptions> options)
    : DocumentModelExporter(&document_model, std::move(options)) {}

Exporter::~Exporter() = default;

void Exporter::Export(Stream& stream) {
  output_ = &stream;
  ExportToOutput();
}

void Exporter::WriteCharacters(const TextRunBase* run, std::u16string_view text, bool special,
                               std::span<const uint8_t> extra_modifiers) {
  if (text.empty()) return;
  // The first word of a code is all its type needs.
  constexpr size_t kCodeKept = 64;
  if (!special && !open_fields_.empty() && open_fields_.back().in_code &&
      open_fields_.back().code.size() < kCodeKept)
    open_fields_.back().code.append(text.substr(0, kCodeKept - open_fields_.back().code.size()));
  for (const char16_t ch : text) main_.WriteUInt16Le(ch);
  std::vector<uint8_t> grpprl = styles_->GetCharacterGroupPropertyModifiers(run, special);
  grpprl.insert(grpprl.end(), extra_modifiers.begin(), extra_modifiers.end());
  fkp_->WriteTextRun(cp_, grpprl);
  cp_ += static_cast<int32_t>(text.size());
}

void Exporter::WriteDefaultParagraphEntry() { fkp_->WriteParagraph(cp_, kNormalStyleIndex, {}); }

void Exporter::WriteFinalParagraphMark() {
  WriteDefaultParagraphEntry();
  main_.WriteUInt16Le(kParagraphMark);
  ++cp_;
}

void Exporter::WriteEmptyParagraph() {
  WriteDefaultParagraphEntry();
  const char16_t mark[] = {kParagraphMark};
  WriteCharacters(nullptr, std::u16string_view(mark, 1), false);
}

void Exporter::BeginStory(Story story) {
  story_ = story;
  story_start_ = cp_;
}

void Exporter::ExportStory(qw::PieceTable& piece_table) {
  PerformExportPieceTable(piece_table, [this] { ExportPieceTableContent(); });
}

void Exporter::ExportSection(Section& section) {
  const std::vector<uint8_t> modifiers = CreateSectionPropertiesModifiers(section);
  if (modifiers.empty()) {
    sections_.AddEntry(cp_, -1);
  } else {
    sections_.AddEntry(cp_, static_cast<int32_t>(section_properties_.Position()));
    WriteLengthPrefixed(section_properties_, modifiers);
  }
  DocumentModelExporter::ExportSection(section);
}

int32_t Exporter::ExportParagraph(const Paragraph& paragraph) {
  const int32_t istd = styles_->GetParagraphStyleIndex(paragraph.ParagraphStyleIndex());
  if (cells_.empty()) {
    fkp_->WriteParagraph(cp_, istd, styles_->GetParagraphGroupPropertyModifiers(paragraph));
  } else {
    const auto depth = static_cast<int32_t>(cells_.size());
    const TableCell& cell = *cells_.back();
    std::vector<uint8_t> grpprl = styles_->GetTableParagraphGroupPropertyModifiers(paragraph, cell);
    const std::vector<uint8_t> in_cell = TableCellActions(cell).CreateTableCellPropertyModifiers(
        depth, paragraph.Index() == cell.EndParagraphIndex());
    grpprl.insert(grpprl.end(), in_cell.begin(), in_cell.end());
    fkp_->WriteParagraph(cp_, istd, grpprl);
  }
  const int32_t list = paragraph.GetOwnNumberingListIndex();
  if (list >= 0) lists_->RecordListCharacterPosition(list, cp_);
  return DocumentModelExporter::ExportParagraph(paragraph);
}

void Exporter::ExportParagraphRun(const ParagraphRun& run) {
  char16_t mark = kParagraphMark;
  if (!cells_.empty() && run.Paragraph()->Index() == cells_.back()->EndParagraphIndex())
    mark = GetTableUnitMark(static_cast<int32_t>(cells_.size()));
  WriteCharacters(&run, std::u16string_view(&mark, 1), false);
}

void Exporter::ExportSectionRun(const SectionRun& run) {
  const char16_t mark[] = {kSectionMark};
  WriteCharacters(&run, std::u16string_view(mark, 1), false);
}

void Exporter::ExportTextRun(const TextRun& run) {
  WriteCharacters(&run, run.GetPlainText(PieceTable().TextBuffer()), false);
}

void Exporter::ExportSeparatorTextRun(const SeparatorTextRun& run) {
  WriteCharacters(&run, run.GetPlainText(PieceTable().TextBuffer()), false);
}

void Exporter::AddField(uint8_t kind, uint8_t properties) {
  FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  table.positions.push_back(StoryPosition());
  table.descriptors.emplace_back(kind, properties);
}

void Exporter::CloseFieldCode() {
  if (open_fields_.empty() || !open_fields_.back().in_code) return;
  OpenField& field = open_fields_.back();
  field.in_code = false;
  FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  if (field.begin_index < table.descriptors.size())
    table.descriptors[field.begin_index].second =
        FieldTypeCodeFromToken(FirstFieldCodeWord(field.code));
}

void Exporter::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  DocumentModelExporter::ExportFieldCodeStartRun(run);
  ++code_level_;
  const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  const FieldTable& table = field_tables_[static_cast<size_t>(story_)];
  open_fields_.push_back({field != nullptr && field->Locked(), table.descriptors.size(), {}, true});
  AddField(kFieldBegin, FieldTypeCodeFromToken(u""));
  const char16_t mark[] = {kFieldBegin};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportFieldCodeEndRun(const FieldCodeEndRun& run) {
  DocumentModelExporter::ExportFieldCodeEndRun(run);
  --code_level_;
  CloseFieldCode();
  AddField(kFieldSeparator, 0);
  const char16_t mark[] = {kFieldSeparator};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportFieldResultEndRun(const FieldResultEndRun& run) {
  DocumentModelExporter::ExportFieldResultEndRun(run);
  bool locked = false;
  if (!open_fields_.empty()) {
    // A field without a separator gets its type here.
    CloseFieldCode();
    locked = open_fields_.back().locked;
    open_fields_.pop_back();
  }
  // A field that ends inside another field's code says so; a field in a result does not.
  uint8_t properties = 0x80;
  if (code_level_ > 0) properties |= 0x40;
  if (locked) properties |= 0x10;
  AddField(kFieldEnd, properties);
  const char16_t mark[] = {kFieldEnd};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportBookmarkStart(const Bookmark& bookmark) {
  bookmarks_.AddBookmarkStart(bookmark.Name(), cp_);
}

void Exporter::ExportBookmarkEnd(const Bookmark& bookmark) {
  bookmarks_.AddBookmarkEnd(bookmark.Name(), cp_);
}

void Exporter::ExportRangePermissionStart(const RangePermission& permission) {
  permissions_.AddPermissionStart(permission, cp_);
}

void Exporter::ExportRangePermissionEnd(const RangePermission& permission) {
  permissions_.AddPermissionEnd(permission, cp_);
}

void Exporter::ExportFootNoteRun(const FootNoteRun& run) {
  // Forbidden notes leave neither a reference nor a story.
  if (!DocumentModel().DocumentCapabilities().FootNotesAllowed()) return;
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportFootNoteRun(run);
    foot_note_references_.push_back(StoryPosition());
  }
  const char16_t mark[] = {kNoteReference};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportEndNoteRun(const EndNoteRun& run) {
  if (!DocumentModel().DocumentCapabilities().EndNotesAllowed()) return;
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportEndNoteRun(run);
    end_note_references_.push_back(StoryPosition());
  }
  const char16_t mark[] = {kNoteReference};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportInlinePictureRun(const InlinePictureRun& run) {
  const OfficeImageReference& image = run.Image();
  // A picture that is not stored with the document leaves no character.
  if (image.Image().SuppressStore()) return;
  const Size actual = DocumentModel().UnitConverter().ModelUnitsToTwips(run.ActualSize());
  const Size natural = image.SizeInTwips();
  const auto offset = static_cast<int32_t>(data_.Position());
  ++inline_pictures_;
  PictureDescriptor::Create(image.SharedImage(), actual.cx, actual.cy, natural.cx, natural.cy,
                            run.ScaleX(), run.ScaleY(), kFirstInlineShapeId + inline_pictures_,
                            inline_pictures_)
      .Write(data_);
  const std::vector<uint8_t> place = WithDataOffset(kPictureOffsetOpcode, offset);
  const char16_t mark[] = {kInlinePicture};
  WriteCharacters(&run, std::u16string_view(mark, 1), true, place);
}

namespace {

MsoPosRelH GetPosRelH(RichEditShapeRelativeHorizontalPosition value) {
  using P = RichEditShapeRelativeHorizontalPosition;
  if (value == P::Page) return MsoPosRelH::Page;
  if (value == P::Character) return MsoPosRelH::Char;
  if (value == P::Margin) return MsoPosRelH::Margin;
  return MsoPosRelH::Text;
}

MsoPosRelV GetPosRelV(RichEditShapeRelativeVerticalPosition value) {
  using P = RichEditShapeRelativeVerticalPosition;
  if (value == P::Page) return MsoPosRelV::Page;
  if (value == P::Line) return MsoPosRelV::Line;
  if (value == P::Margin) return MsoPosRelV::Margin;
  return MsoPosRelV::Text;
}

// The alignments count alike in the model and the file.
MsoPosH GetPosH(RichEditShapeHorizontalAlignment value) { return static_cast<MsoPosH>(value); }
MsoPosV GetPosV(RichEditShapeVerticalAlignment value) { return static_cast<MsoPosV>(value); }

void ApplyFloatingObjectDistancesProperties(OfficeArtTertiaryProperties& tertiary,
                                            const FloatingObjectProperties& properties) {
  if (properties.UseRelativeHorizontalSize()) {
    tertiary.use_relative_width = true;
    tertiary.size_rel_h = static_cast<uint8_t>(properties.RelativeHorizontalSize().from);
    tertiary.pct_horiz = properties.RelativeHorizontalSize().width / 100;
  }
  if (properties.UseRelativeVerticalSize()) {
    tertiary.use_relative_height = true;
    tertiary.size_rel_v = static_cast<uint8_t>(properties.RelativeVerticalSize().from);
    tertiary.pct_vert = properties.RelativeVerticalSize().height / 100;
  }
  if (properties.UseHorizontalPositionAlignment()) {
    tertiary.pos_rel_h = GetPosRelH(properties.HorizontalPositionType());
    tertiary.pos_h = GetPosH(properties.HorizontalPositionAlignment());
    tertiary.use_pos_h = true;
  }
  if (properties.UseVerticalPositionAlignment()) {
    tertiary.pos_rel_v = GetPosRelV(properties.VerticalPositionType());
    tertiary.pos_v = GetPosV(properties.VerticalPositionAlignment());
    tertiary.use_pos_v = true;
  }
  if (!properties.UsePercentOffset()) return;
  // An alignment wins over a percent offset.
  const Point percent = properties.PercentOffset();
  if (percent.x != 0 &&
      (!properties.UseHorizontalPositionAlignment() ||
       properties.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::None)) {
    tertiary.pct_horiz_pos = percent.x / 100;
    tertiary.pos_rel_h = GetPosRelH(properties.HorizontalPositionType());
    tertiary.pos_h = MsoPosH::Abs;
    tertiary.use_pos_h = true;
  }
  if (percent.y != 0 &&
      (!properties.UseVerticalPositionAlignment() ||
       properties.VerticalPositionAlignment() == RichEditShapeVerticalAlignment::None)) {
    tertiary.pct_vert_pos = percent.y / 100;
    tertiary.pos_rel_v = GetPosRelV(properties.VerticalPositionType());
    tertiary.pos_v = MsoPosV::Abs;
    tertiary.use_pos_v = true;
  }
}

}  // namespace

void Exporter::ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) {
  // Pictures of the main text and the headers and text boxes of the main text are written; other
  // anchors (a text box in a header, a note or another text box) are left out, their text kept,
  // and the save goes on.
  const FloatingObjectPictureContent* picture = run.PictureContent();
  TextBoxContentType* text_box = run.Content().TextBox();
  const bool header = story_ == Story::HeadersFooters;
  if (picture == nullptr && (text_box == nullptr || story_ != Story::Main)) return;
  if (story_ != Story::Main && !header) return;
  if (picture != nullptr && picture->Image().Image().SuppressStore()) return;
  const DocumentModelUnitConverter& converter = DocumentModel().UnitConverter();
  const FloatingObjectProperties& properties = run.FloatingObjectProperties();
  FileShapeAddressTable& addresses = header ? header_shape_addresses_ : main_shape_addresses_;
  const int32_t shape_id =
      (header ? 2049 : 1026) + static_cast<int32_t>(addresses.AddressesCount());
  FileShapeAddress address;
  address.shape_identifier = shape_id;
  if (properties.UseLocked()) address.locked = properties.Locked();
  if (properties.UseHorizontalPositionType())
    address.horizontal_position_type = properties.HorizontalPositionType();
  if (properties.UseVerticalPositionType())
    address.vertical_position_type = properties.VerticalPositionType();
  if (properties.UseTextWrapSide()) address.text_wrap_side = properties.TextWrapSide();
  address.text_wrap_type = properties.TextWrapType() == DrawingObjectTextWrapType::None
                               ? static_cast<DrawingObjectTextWrapType>(kWrapInFrontOrBehind)
                               : properties.TextWrapType();
  address.is_behind_doc = properties.IsBehindDoc();
  const Point offset = properties.Offset();
  const Size size = properties.ActualSize();
  address.left = converter.ModelUnitsToTwips(offset.x);
  address.top = converter.ModelUnitsToTwips(offset.y);
  address.right = converter.ModelUnitsToTwips(offset.x + size.cx);
  address.bottom = converter.ModelUnitsToTwips(offset.y + size.cy);
  addresses.AddEntry(StoryPosition(), address);

  if (!art_content_) art_content_ = std::make_unique<OfficeArtContentWriter>();
  OfficeArtShape& shape = art_content_->AddFloatingShape(
      header, shape_id, picture ? picture->Image().SharedImage() : nullptr);
  shape.properties.name = run.Name();
  ShapePropertySource source;
  if (text_box != nullptr) {
    text_boxes_.emplace_back(shape_id, text_box);
    shape.properties.text_index = static_cast<int32_t>(text_boxes_.size());
    const auto* content = dynamic_cast<const TextBoxFloatingObjectContent*>(&run.Content());
    if (content != nullptr) {
      const TextBoxProperties& box = content->TextBoxProperties();
      source.has_text_box = true;
      if (box.UseLeftMargin()) source.text_left_emu = converter.ModelUnitsToEmu(box.LeftMargin());
      if (box.UseTopMargin()) source.text_top_emu = converter.ModelUnitsToEmu(box.TopMargin());
      if (box.UseRightMargin())
        source.text_right_emu = converter.ModelUnitsToEmu(box.RightMargin());
      if (box.UseBottomMargin())
        source.text_bottom_emu = converter.ModelUnitsToEmu(box.BottomMargin());
      if (box.UseResizeShapeToFitText()) source.fit_shape_to_text = box.ResizeShapeToFitText();
    }
  }
  const Shape& model_shape = run.Shape();
  if (model_shape.UseRotation())
    source.rotation_degrees = converter.ModelUnitsToDegree(model_shape.Rotation());
  if (model_shape.UseFillColor()) source.fill_color = model_shape.FillColor();
  if (model_shape.UseOutlineColor()) source.outline_color = model_shape.OutlineColor();
  if (model_shape.UseOutlineWidth())
    source.outline_width_emu = converter.ModelUnitsToEmu(model_shape.OutlineWidth());
  source.has_floating_object = true;
  source.is_behind_doc = properties.IsBehindDoc();
  source.layout_in_cell = properties.LayoutInTableCell();
  source.use_layout_in_cell = properties.UseLayoutInTableCell();
  ApplyFloatingObjectDistancesProperties(shape.tertiary_properties, properties);
  CreatePrimaryProperties(shape.properties, source);
  CreateTertiaryProperties(shape.tertiary_properties);
  const char16_t mark[] = {kFloatingObject};
  WriteCharacters(&run, std::u16string_view(mark, 1), true);
}

void Exporter::ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) {
  cells_.push_back(&cell);
  try {
    DocumentModelExporter::ExportTableCell(cell, table_info);
  } catch (...) {
    cells_.pop_back();
    throw;
  }
  cells_.pop_back();
}

int32_t Exporter::ExportTable(const TableExportInfo& table_info) {
  grids_.push_back(CalculateDocTableGrid(table_info.Table()));
  try {
    const int32_t result = DocumentModelExporter::ExportTable(table_info);
    grids_.pop_back();
    return result;
  } catch (...) {
    grids_.pop_back();
    throw;
  }
}

void Exporter::ExportTableRow(const TableRow& row, const TableExportInfo& table_info) {
  DocumentModelExporter::ExportTableRow(row, table_info);
  const int32_t depth = table_info.Table().NestedLevel() + 1;
  // The row names its table's style; what the style gives the table goes out merged into the
  // row's own modifiers too, for readers that do not take table properties from styles.
  const int32_t style = styles_->GetTableStyleIndex(table_info.Table().StyleIndex());
  std::vector<uint8_t> grpprl =
      TableRowActions(row, *grids_.back()).CreateTableRowPropertyModifiers(depth, style);
  const std::vector<uint8_t> table = TableActions(row).CreateTablePropertyModifiers();
  grpprl.insert(grpprl.end(), table.begin(), table.end());
  fkp_->WriteTableProperties(cp_, kNormalStyleIndex, grpprl);
  const char16_t mark[] = {GetTableUnitMark(depth)};
  WriteCharacters(nullptr, std::u16string_view(mark, 1), false);
}

void Exporter::WriteNotes(Story story) {
  const bool foot = story == Story::FootNotes;
  const FootNoteBaseCollection& notes =
      foot ? static_cast<const FootNoteBaseCollection&>(DocumentModel().FootNotes())
           : static_cast<const FootNoteBaseCollection&>(DocumentModel().EndNotes());
  const CustomDocumentCapabilitiesOptions& capabilities = DocumentModel().DocumentCapabilities();
  if (notes.Count() == 0 ||
      !(foot ? capabilities.FootNotesAllowed() : capabilities.EndNotesAllowed()))
    return;
  std::vector<int32_t>& texts = foot ? foot_note_texts_ : end_note_texts_;
  BeginStory(story);
  WriteDefaultParagraphEntry();
  for (int32_t i = 0; i < notes.Count(); ++i) {
    FootNoteBase* note = notes.GetItem(i);
    if (!note->GetIsReferenced()) continue;
    texts.push_back(StoryPosition());
    ExportStory(*AsPieceTable(note->PieceTable()));
  }
  WriteEmptyParagraph();
  const int32_t length = StoryPosition();
  texts.push_back(length - 1);
  texts.push_back(length);
  (foot ? foot_notes_length_ : end_notes_length_) = length;
}

void Exporter::WriteHeaderStory() {
  BeginStory(Story::HeadersFooters);
  header_positions_.push_back(0);
  for (int note_kind = 0; note_kind < 2; ++note_kind) {
    for (const char16_t separator : {u'\x03', u'\x04'}) {
      WriteDefaultParagraphEntry();
      WriteCharacters(nullptr, std::u16string_view(&separator, 1), true);
      const char16_t mark = kParagraphMark;
      WriteCharacters(nullptr, std::u16string_view(&mark, 1), false);
      WriteFinalParagraphMark();
      header_positions_.push_back(StoryPosition());
    }
    header_positions_.push_back(StoryPosition());
  }
  const SectionCollection& sections = DocumentModel().Sections();
  const bool allowed = DocumentModel().DocumentCapabilities().HeadersFootersAllowed();
  for (int32_t i = 0; i < sections.Count(); ++i) {
    const Section& section = *sections.GetItem(i);
    const SectionHeaderFooterBase* stories[] = {
        section.InnerEvenPageHeader(),  section.InnerOddPageHeader(),
        section.InnerEvenPageFooter(),  section.InnerOddPageFooter(),
        section.InnerFirstPageHeader(), section.InnerFirstPageFooter()};
    for (const SectionHeaderFooterBase* story : stories) {
      if (allowed && story != nullptr) {
        ExportStory(*AsPieceTable(story->PieceTable()));
        WriteEmptyParagraph();
      }
      header_positions_.push_back(StoryPosition());
    }
  }
  WriteFinalParagraphMark();
  headers_length_ = StoryPosition();
  header_positions_.push_back(headers_length_ + 2);
}

void Exporter::WriteTextBoxStory() {
  if (text_boxes_.empty()) return;
  BeginStory(Story::TextBoxes);
  // Each text box ends with its own paragraph mark, which the reader drops again.
  for (const auto& [shape_id, text_box] : text_boxes_) {
    text_box_positions_.push_back(StoryPosition());
    ExportStory(text_box->PieceTable());
  }
  text_box_positions_.push_back(StoryPosition());
  WriteEmptyParagraph();
  text_boxes_length_ = StoryPosition();
  text_box_positions_.push_back(text_boxes_length_);
}

DocumentProperties Exporter::CreateDocumentProperties() const {
  DocumentProperties dop = DocumentProperties::CreateDefault();
  qw::DocumentModel& model = DocumentModel();
  const SectionCollection& sections = model.Sections();
  if (sections.Count() > 0) {
    const Section& first = *sections.GetItem(0);
    if (first.Margins().Info().gutter_alignment == SectionGutterAlignment::Top)
      dop.gutter_position = DocumentProperties::kGutterAtTop;
    const FootNoteInfo& foot = first.FootNote().Info();
    dop.footnote_initial_number = foot.starting_number;
    dop.foot_note_numbering_restart_type = foot.numbering_restart_type;
    dop.foot_note_position = foot.position;
    const FootNoteInfo& end = first.EndNote().Info();
    dop.endnote_initial_number = end.starting_number;
    dop.end_note_numbering_restart_type = end.numbering_restart_type;
    dop.end_note_position = end.position;
  }
  const qw::DocumentSettings& settings = model.DocumentSettings();
  dop.different_odd_and_even_pages = settings.DifferentOddAndEvenPages();
  dop.display_background_shape = settings.DisplayBackgroundShape();
  dop.default_tab_width = static_cast<int16_t>(settings.DefaultTabWidth());
  const DocumentProtectionProperties& protection = model.Protection().ProtectionProperties();
  dop.enforce_protection = protection.EnforceProtection();
  dop.protection_type = protection.ProtectionType();
  std::vector<uint8_t> hash = protection.Word2003PasswordHash();
  std::reverse(hash.begin(), hash.end());
  dop.password_hash = hash;
  return dop;
}

void Exporter::WriteTables(FileInformationBlock& fib) {
  auto place = [this](TablePlace& target, auto&& write) {
    target.offset = static_cast<int32_t>(table_.Position());
    write();
    target.size = static_cast<int32_t>(table_.Position()) - target.offset;
  };
  place(fib.style_sheet, [&] { styles_->WriteStyleSheet(table_); });
  auto write_notes = [&](TablePlace& references, TablePlace& texts,
                         const std::vector<int32_t>& reference_positions,
                         const std::vector<int32_t>& text_positions) {
    if (reference_positions.empty() && text_positions.empty()) return;
    place(references, [&] {
      WritePlc(table_, reference_positions);
      table_.WriteUInt32Le(static_cast<uint32_t>(main_length_));
      for (size_t i = 0; i < reference_positions.size(); ++i)
        table_.WriteUInt16Le(static_cast<uint16_t>(i + 1));
    });
    place(texts, [&] { WritePlc(table_, text_positions); });
  };
  write_notes(fib.foot_notes_reference, fib.foot_notes_text, foot_note_references_,
              foot_note_texts_);
  place(fib.section_table, [&] { sections_.Write(table_); });
  fib.paragraph_heights.offset = static_cast<int32_t>(table_.Position());
  write_notes(fib.end_notes_reference, fib.endnotes_text, end_note_references_, end_note_texts_);
  place(fib.document_properties, [&] { CreateDocumentProperties().Write(table_); });
  place(fib.font_table, [&] {
    const std::vector<std::u16string>& names = styles_->Fonts().Names();
    table_.WriteUInt16Le(static_cast<uint16_t>(names.size()));
    table_.WriteUInt16Le(0);
    for (const std::u16string& name : names) {
      DocFontFamilyName font;
      font.SetFontName(name);
      font.SetCharsetIdentifier(FontCharset(font.FontName()));
      font.Write(table_);
    }
  });
  place(fib.complex_file_information, [&] {
    ComplexFileInformation::FromPieceTable(
        PieceTable::CreateDefault(FkpWriter::kTextStart, cp_).ToByteArray())
        .Write(table_);
  });
  place(fib.character_table, [&] { fkp_->CharactersBinTable().Write(table_); });
  place(fib.paragraph_table, [&] { fkp_->ParagraphsBinTable().Write(table_); });
  if (!header_positions_.empty())
    place(fib.headers_footers_positions, [&] { WritePlc(table_, header_positions_); });
  const auto* doc_options = dynamic_cast<const DocDocumentExporterOptions*>(Options());
  const bool allow_non_linked =
      doc_options != nullptr && doc_options->Compatibility().AllowNonLinkedListDefinitions();
  if (lists_->HasLists()) {
    place(fib.list_format_information, [&] { lists_->WriteListFormatInformation(table_); });
    place(fib.list_format_override_information,
          [&] { lists_->WriteListOverrideFormatInformation(table_, allow_non_linked); });
  } else if (DocumentModel().Numbering().NumberingLists().Count() > 0) {
    place(fib.list_format_override_information,
          [&] { lists_->WriteListOverrideFormatInformation(table_, allow_non_linked); });
  }
  if (!lists_->ListStyles().empty()) {
    place(fib.document_file_records, [&] {
      DocumentFileRecords records;
      records.list_styles = lists_->ListStyles();
      records.Write(table_);
    });
  }
  // Floating pictures: the anchors of both stories, then the drawing, whose blips go to
  // "WordDocument".
  if (main_shape_addresses_.AddressesCount() > 0)
    place(fib.main_document_file_shape_table, [&] { main_shape_addresses_.Write(table_); });
  if (header_shape_addresses_.AddressesCount() > 0)
    place(fib.headers_footers_file_shape_table, [&] { header_shape_addresses_.Write(table_); });
  if (!text_box_positions_.empty()) {
    // The story's boundaries and one FTXBXS a text box (next item 1, the shape), then the
    // closing one (next item -1); the break table has one entry a text box and the closing one.
    place(fib.main_document_text_boxes_text, [&] {
      WritePlc(table_, text_box_positions_);
      auto write_entry = [&](int32_t next, int32_t shape_id) {
        table_.WriteUInt32Le(static_cast<uint32_t>(next));
        table_.WriteUInt32Le(0);
        table_.WriteUInt16Le(0);
        table_.WriteUInt32Le(0xFFFFFFFF);
        table_.WriteUInt32Le(static_cast<uint32_t>(shape_id));
        table_.WriteUInt32Le(0);
      };
      for (const auto& [shape_id, text_box] : text_boxes_) write_entry(1, shape_id);
      write_entry(-1, 0);
    });
    place(fib.main_text_box_break_table, [&] {
      BreakDescriptorTable breaks;
      const size_t count = text_boxes_.size();
      for (size_t i = 0; i < count; ++i) breaks.AddEntry(text_box_positions_[i]);
      breaks.Finish(text_box_positions_[count]);
      breaks.character_positions.push_back(text_box_positions_.back());
      breaks.Write(table_);
    });
  }
  if (art_content_) {
    place(fib.drawing_object_table, [&] {
      art_content_->Write(table_, main_,
                          static_cast<int32_t>(main_shape_addresses_.AddressesCount()),
                          static_cast<int32_t>(header_shape_addresses_.AddressesCount()));
    });
  }
  TablePlace* field_places[] = {&fib.main_document_field_table, &fib.foot_notes_field_table,
                                &fib.headers_footers_field_table, &fib.end_notes_field_table,
                                &fib.main_document_text_boxes_field_table};
  const int32_t lengths[] = {main_length_, foot_notes_length_, headers_length_, end_notes_length_,
                             text_boxes_length_};
  for (size_t story = 0; story < std::size(field_places); ++story) {
    const FieldTable& fields = field_tables_[story];
    if (fields.positions.empty()) continue;
    DocFieldTable table;
    for (size_t i = 0; i < fields.positions.size() && i < fields.descriptors.size(); ++i) {
      const auto [kind, data] = fields.descriptors[i];
      std::unique_ptr<IDocFieldDescriptor> descriptor;
      if (kind == kFieldBegin)
        descriptor = std::make_unique<DocFieldBeginDescriptor>(data);
      else if (kind == kFieldSeparator)
        descriptor = std::make_unique<DocFieldSeparatorDescriptor>();
      else
        descriptor = std::make_unique<DocFieldEndDescriptor>(data);
      table.AddEntry(fields.positions[i], std::move(descriptor));
    }
    table.Finish(lengths[story]);
    place(*field_places[story], [&] { table.Write(table_); });
  }
}

void Exporter::WriteMarks(FileInformationBlock& fib) {
  bookmarks_.Finish(cp_);
  bookmarks_.Write(fib, table_);
  permissions_.Finish(cp_);
  permissions_.Write(fib, table_);
}

void Exporter::ExportToOutput() {
  if (output_ == nullptr) ThrowInternalException();
  qw::DocumentModel& model = DocumentModel();
  main_.Seek(FkpWriter::kTextStart);
  styles_ = std::make_unique<StylesExporter>(model);
  styles_->CreateStyleSheet();
  lists_ = std::make_unique<ListsExporter>(model, *styles_);
  lists_->CreateLists();
  fkp_ = std::make_unique<FkpWriter>(data_);

  BeginStory(Story::Main);
  DocumentModelExporter::Export();
  main_length_ = cp_;
  sections_.AddLastPosition(main_length_);
  WriteNotes(Story::FootNotes);
  bool has_headers = model.FootNotes().Count() > 0 || model.EndNotes().Count() > 0;
  for (int32_t i = 0; i < model.Sections().Count() && !has_headers; ++i) {
    const Section& section = *model.Sections().GetItem(i);
    has_headers = section.InnerEvenPageHeader() || section.InnerOddPageHeader() ||
                  section.InnerEvenPageFooter() || section.InnerOddPageFooter() ||
                  section.InnerFirstPageHeader() || section.InnerFirstPageFooter();
  }
  if (has_headers) WriteHeaderStory();
  WriteNotes(Story::EndNotes);
  WriteTextBoxStory();
  // Word ends the text after the last story with one more paragraph mark.
  if (foot_notes_length_ != 0 || headers_length_ != 0 || end_notes_length_ != 0 ||
      text_boxes_length_ != 0) {
    fkp_->WriteParagraph(cp_, kNormalStyleIndex, {});
    main_.WriteUInt16Le(kParagraphMark);
    fkp_->WriteTextRun(cp_, styles_->GetCharacterGroupPropertyModifiers(nullptr, false));
    ++cp_;
  }

  fkp_->Finish(cp_);
  if (main_shape_addresses_.AddressesCount() > 0) main_shape_addresses_.Finish(cp_);
  if (header_shape_addresses_.AddressesCount() > 0) header_shape_addresses_.Finish(cp_);
  auto align = [this] {
    const size_t position = main_.Position();
    const size_t aligned = (position + kSectorSize - 1) / kSectorSize * kSectorSize;
    if (aligned != position) {
      main_.Seek(aligned - 1);
      main_.WriteUInt8(0);
    }
  };
  align();
  main_.WriteBytes(fkp_->Pages());
  align();
  sections_.UpdateOffsets(static_cast<int32_t>(main_.Position()));
  main_.WriteBytes(section_properties_.Data());
  const auto last_byte = static_cast<int32_t>(main_.Size());
  // Other readers take "WordDocument" from the compound file's regular sectors only, where a
  // stream of 4096 bytes or more lies: a shorter one is padded.
  if (main_.Size() < kMinimumMainStreamSize) {
    main_.Seek(kMinimumMainStreamSize - 1);
    main_.WriteUInt8(0);
  }

  FileInformationBlock fib;
  fib.version = FileInformationBlock::kWord97Version;
  fib.flags = {FileInformationFlag::QuickSaves, FileInformationFlag::TableStreamType,
               FileInformationFlag::ExtendedCharset};
  WriteTables(fib);
  WriteMarks(fib);
  fib.first_character_file_offset = FkpWriter::kTextStart;
  fib.last_character_file_offset = FileOffset(cp_);
  fib.last_byte_file_offset = last_byte;
  fib.main_document_length = main_length_;
  fib.foot_notes_length = foot_notes_length_;
  fib.headers_footers_length = headers_length_;
  fib.end_notes_length = end_notes_length_;
  fib.main_document_text_boxes_length = text_boxes_length_;
  main_.Seek(0);
  fib.Write(main_);

  CompoundFileWriter compound;
  compound.AddStream(u"1Table", table_.TakeData());
  compound.AddStream(u"WordDocument", main_.TakeData());
  if (data_.Size() > 0) compound.AddStream(u"Data", data_.TakeData());
  const std::vector<uint8_t> bytes = compound.Save();
  output_->Write(bytes);
}

}  // namespace qw::doc
