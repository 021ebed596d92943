/*
 * Applies the paragraph modifiers of a Word binary document to a PropertyContainer and turns
 * several of them back into bytes. Read decodes a command's operand into the command, Execute
 * copies the value into the container's ParagraphInfo, and Write emits the opcode and operand. The
 * commands share that one ParagraphInfo, which is created on first use, so a later command sees
 * what earlier ones stored; alignment, shading and table depth depend on this. Formatting values
 * are paired with a "used" flag, while list, style and table state is stored without one. The
 * opcode table at the end ties the command classes to the factory.
 */
#include "formats/doc/structures/paragraph_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/core/unit_converters.h"

namespace qw::doc {
namespace {

// An index past the end reads as 0, so a truncated operand decodes as if it were padded with zeros
// and needs no length check in the callers.
uint8_t ByteAt(std::span<const uint8_t> bytes, size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}

// Low byte first: the bytes 68 01 give 0x0168 = 360. With only the low byte present the high one
// counts as 0.
uint16_t WordAt(std::span<const uint8_t> bytes, size_t index) {
  return static_cast<uint16_t>(ByteAt(bytes, index) | ByteAt(bytes, index + 1) << 8);
}

// Marks a formatting value as set explicitly. CommandParagraphShading2 also reads such a flag to
// decide whether it may act, so a value stored without its flag changes more than its own field.
void Use(ParagraphInfo& info, UsedParagraphFormattingOption option) {
  info.formatting_options.SetValue(option, true);
}

}  // namespace

// Gives the container's paragraph info, asking the container to create it when it has none. The
// dereference relies on Update having filled paragraph_info for a Paragraph change. Even a command
// that ends up changing nothing leaves an info behind once it has called this.
ParagraphInfo& ParagraphInfoOf(PropertyContainer& container) {
  if (!container.paragraph_info) container.Update(ChangeActionTypes{ChangeActionType::Paragraph});
  return *container.paragraph_info;
}

namespace {

// The side is passed as a pointer to member together with its matching option, so one function
// serves all borders. Caller and option must agree: a mismatched pair would store one side and
// flag another.
void StoreBorder(PropertyContainer& container, BorderInfo ParagraphFormattingInfo::*border,
                 UsedParagraphFormattingOption option, const BorderInfo& value) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.*border = value;
  Use(info, option);
}

}  // namespace

namespace {

// The alignment from the paragraph's start of an alignment on the page.
ParagraphAlignment FromStart(ParagraphAlignment physical, bool right_to_left) {
  // Only Left and Right trade places, and only in a right-to-left paragraph; other alignments read
  // the same from both sides.
  if (!right_to_left) return physical;
  if (physical == ParagraphAlignment::Left) return ParagraphAlignment::Right;
  if (physical == ParagraphAlignment::Right) return ParagraphAlignment::Left;
  return physical;
}

}  // namespace

// The operand names a side of the page, while the model counts from the paragraph's start. The
// physical value is kept beside the converted one so that CommandRightToLeft can convert it again;
// Left followed by right-to-left therefore ends as Right, the same as in the opposite order.
void CommandAlignment::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.physical_alignment = DocToParagraphAlignment(Value());
  info.formatting_info.alignment =
      FromStart(*info.physical_alignment, info.formatting_info.right_to_left);
  Use(info, UsedParagraphFormattingOption::UseAlignment);
}

void CommandAlignmentNew::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // This operand already counts from the paragraph's start. Dropping the physical value keeps a
  // later CommandRightToLeft from overwriting the alignment with one derived from an older
  // CommandAlignment.
  info.physical_alignment.reset();
  info.formatting_info.alignment = DocToParagraphAlignment(Value());
  Use(info, UsedParagraphFormattingOption::UseAlignment);
}

void CommandRightToLeft::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.right_to_left = Value();
  info.formatting_options.SetValue(UsedParagraphFormattingOption::UseRightToLeft, true);
  // Converts from the stored physical side, not from the current alignment, so repeated direction
  // changes never mirror twice. The alignment's flag needs no setting here, as CommandAlignment
  // sets it along with the physical value.
  if (info.physical_alignment)
    info.formatting_info.alignment = FromStart(*info.physical_alignment, Value());
}

void CommandFirstLineIndent::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  const int32_t value = Value();
  // The model keeps size and direction apart: -360 becomes an indent of 360 of type Hanging, 360
  // becomes Indented, and 0 becomes None.
  info.formatting_info.SetFirstLineIndent(std::abs(value));
  info.formatting_info.SetFirstLineIndentType(value == 0  ? ParagraphFirstLineIndent::None
                                              : value > 0 ? ParagraphFirstLineIndent::Indented
                                                          : ParagraphFirstLineIndent::Hanging);
  Use(info, UsedParagraphFormattingOption::UseFirstLineIndent);
}

void CommandLogicalLeftIndent::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.left_indent = Value();
  Use(info, UsedParagraphFormattingOption::UseLeftIndent);
}

void CommandLogicalRightIndent::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.right_indent = Value();
  Use(info, UsedParagraphFormattingOption::UseRightIndent);
}

// The word is read unsigned, so only the upper bound needs enforcing here; a larger value is cut
// to kMaxParagraphSpacing, not rejected.
void CommandSpacingBase::Read(std::span<const uint8_t> operand) {
  value_ = std::min<int32_t>(WordAt(operand, 0), kMaxParagraphSpacing);
}

void CommandSpacingBase::Write(ByteWriter& writer) {
  // Clamped at both ends, unlike in Read, because value_ may not have come from a file: a negative
  // number would otherwise wrap to a large spacing in the unsigned cast.
  const auto value = static_cast<uint16_t>(std::clamp(value_, 0, kMaxParagraphSpacing));
  const uint8_t operand[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  WriteModifier(writer, operand);
}

void CommandSpacingBefore::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.SetSpacingBefore(Value());
  Use(info, UsedParagraphFormattingOption::UseSpacingBefore);
}

void CommandSpacingAfter::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.SetSpacingAfter(Value());
  Use(info, UsedParagraphFormattingOption::UseSpacingAfter);
}

void CommandLineSpacing::Read(std::span<const uint8_t> operand) {
  // The height is signed because its sign selects between the two absolute modes in Execute; the
  // type word stays unsigned. An operand of only two bytes yields type 0.
  line_spacing = static_cast<int16_t>(WordAt(operand, 0));
  line_spacing_type = WordAt(operand, 2);
}

// Type 0 means an absolute height in twips: 300 is at least 300, -300 is exactly 300. Any other
// type means a multiple in 240ths of a line, so 276 gives 276 / 240 = 1.15 lines.
void CommandLineSpacing::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  ParagraphFormattingInfo& formatting = info.formatting_info;
  if (line_spacing_type == 0) {
    formatting.SetLineSpacingType(line_spacing >= 0 ? ParagraphLineSpacing::AtLeast
                                                    : ParagraphLineSpacing::Exactly);
    // Widened to 32 bits before the sign is dropped, since the absolute value of -32768 does not
    // fit in 16 bits.
    formatting.SetLineSpacing(static_cast<float>(
        container.UnitConverter().TwipsToModelUnits(std::abs(int32_t{line_spacing}))));
  } else {
    // The three common multiples have line spacing types of their own and must match exactly. A
    // negative value becomes a large unsigned one and lands in the default case: -240 is stored as
    // Multiple with 1.0, not as Single.
    switch (static_cast<uint16_t>(line_spacing)) {
      case 240:
        formatting.SetLineSpacingType(ParagraphLineSpacing::Single);
        formatting.SetLineSpacing(1.0f);
        break;
      case 360:
        formatting.SetLineSpacingType(ParagraphLineSpacing::Sesquialteral);
        formatting.SetLineSpacing(1.5f);
        break;
      case 480:
        formatting.SetLineSpacingType(ParagraphLineSpacing::Double);
        formatting.SetLineSpacing(2.0f);
        break;
      default:
        formatting.SetLineSpacingType(ParagraphLineSpacing::Multiple);
        formatting.SetLineSpacing(std::fabs(static_cast<float>(line_spacing) / 240.0f));
        break;
    }
  }
  Use(info, UsedParagraphFormattingOption::UseLineSpacing);
}

void CommandLineSpacing::Write(ByteWriter& writer) {
  // The cast keeps the two's complement bits, so the sign that tells exact from minimum height
  // survives: -300 is written as D4 FE and read back as -300.
  const auto height = static_cast<uint16_t>(line_spacing);
  const uint8_t operand[] = {static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),
                             static_cast<uint8_t>(line_spacing_type),
                             static_cast<uint8_t>(line_spacing_type >> 8)};
  WriteModifier(writer, operand);
}

void CommandOutlineLevel::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The file counts heading levels from 0 and the model from 1, with 0 for body text: 0 to 8
  // become 1 to 9, and 9 or anything above becomes 0.
  info.formatting_info.SetOutlineLevel(Value() > 8 ? 0 : Value() + 1);
  Use(info, UsedParagraphFormattingOption::UseOutlineLevel);
}

// The inverse of the mapping in Execute; here Value() holds the model's level. 0 is written as 9,
// 1 as 0 and 9 as 8.
uint8_t CommandOutlineLevel::ValueToWrite() const {
  return Value() == 0 ? 9 : static_cast<uint8_t>(Value() - 1);
}

// Stores its colour unconditionally, so it replaces one that CommandParagraphShading2 set before
// it.
void CommandParagraphShading::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.back_color = ShadingDescriptor().BackgroundColor();
  Use(info, UsedParagraphFormattingOption::UseBackColor);
}

void CommandParagraphShading2::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // Yields to a back colour that is already flagged. Together with the unconditional store in
  // CommandParagraphShading, this makes that command win whichever of the two comes first.
  if (info.formatting_options.GetValue(UsedParagraphFormattingOption::UseBackColor)) return;
  const AlphaColor background = ShadingDescriptor().BackgroundColor();
  // A background of 0 counts as no colour given. The pattern then decides: a nonzero one stores
  // 0xFF000000, pattern 0 stores 0.
  if (background != 0)
    info.formatting_info.back_color = background;
  else
    info.formatting_info.back_color = ShadingDescriptor().ShadingPattern() != 0 ? 0xFF000000 : 0;
  Use(info, UsedParagraphFormattingOption::UseBackColor);
}

void CommandChangeParagraphStyle::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).paragraph_style_index = Value();
}

void CommandListInfoIndex::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // kKeepList is a marker, not an index: the list set by an earlier command stays in force.
  if (Value() != kKeepList) info.list_info_index = Value();
}

void CommandListLevel::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).list_level = Value();
}

void CommandInTable::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).in_table = Value();
}

void CommandTableTrailer::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).table_trailer = Value();
}

void CommandInnerTableCell::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).inner_table_cell = Value();
}

void CommandInnerTableTrailer::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).nested_table_trailer = Value();
}

void CommandTableDepth::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfoOf(container).SetTableDepth(Value());
}

void CommandTableDepthIncrement::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The operand is a signed change to the current depth, so the result depends on the table
  // commands run before it. It stops at 0: depth 1 changed by -3 asks for 0, not -2.
  info.SetTableDepth(std::max(info.TableDepth() + Value(), 0));
  // Leaving the outermost table also takes the paragraph out of any table; otherwise in_table
  // would contradict a depth of 0.
  if (info.table_depth == 0) info.in_table = false;
}

void CommandTableDepthIncrement::Write(ByteWriter& writer) {
  // Shifting the unsigned copy gives the bytes of a negative change without depending on signed
  // shifts: -1 is written as FF FF FF FF.
  const auto bits = static_cast<uint32_t>(Value());
  const uint8_t operand[] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  WriteModifier(writer, operand);
}

// The derived class picks the operand format through CreateOperandFromBytes; the rest of the tab
// handling is shared by both tab commands.
void CommandChangeParagraphTabsBase::Read(std::span<const uint8_t> operand) {
  operand_ = CreateOperandFromBytes(operand);
}

void CommandChangeParagraphTabsBase::Execute(PropertyContainer& container, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // Without an operand the paragraph's tabs stay as they are. AddTabs works on the tabs gathered
  // so far, so the order of tab commands matters.
  if (operand_) operand_->AddTabs(info.tabs, container.UnitConverter());
}

void CommandChangeParagraphTabsBase::Write(ByteWriter& writer) {
  // Tabs from the model take precedence and replace an operand read earlier; both the tabs and the
  // converter are needed for that. Otherwise the operand from Read is written back.
  if (tabs && unit_converter) {
    operand_ = CreateOperand();
    operand_->ConvertFromFormattingTabInfo(*tabs, *unit_converter);
  }
  // Must come before the opcode is written: an opcode without an operand would make a reader take
  // the following bytes for its operand.
  if (!operand_) return;
  writer.WriteUInt16Le(OwnOpcode());
  operand_->Write(writer);
}

std::unique_ptr<TabsOperandBase> CommandChangeParagraphTabs::CreateOperand() const {
  return std::make_unique<TabsOperand>();
}

std::unique_ptr<TabsOperandBase> CommandChangeParagraphTabs::CreateOperandFromBytes(
    std::span<const uint8_t> bytes) const {
  return TabsOperand::FromByteArray(bytes);
}

std::unique_ptr<TabsOperandBase> CommandChangeParagraphTabsClose::CreateOperand() const {
  return std::make_unique<TabsOperandClose>();
}

std::unique_ptr<TabsOperandBase> CommandChangeParagraphTabsClose::CreateOperandFromBytes(
    std::span<const uint8_t> bytes) const {
  return TabsOperandClose::FromByteArray(bytes);
}

// The operand is an offset into the data stream, where a 2-byte length and then a group of
// modifiers lie. The group is run on the same container, as if its modifiers stood in place of
// this command. A missing stream or an unusable offset leaves the container unchanged.
void CommandReadTableProperties::Execute(PropertyContainer& container, ByteReader* data_stream) {
  if (!data_stream || Value() < 0) return;
  // Groups may name further groups; a deep or looping chain stops at the bound.
  if (container.data_stream_group_depth >= kMaxDataStreamGroupDepth) return;
  const std::span<const uint8_t> data = data_stream->Data();
  const auto offset = static_cast<size_t>(Value());
  // The offset is compared first because the subtraction is unsigned and would wrap for an offset
  // past the end. Two bytes must remain for the length word.
  if (offset > data.size() || data.size() - offset < 2) return;
  const size_t length = WordAt(data, offset);
  // A length beyond the stream is cut to what is left: with 100 bytes, offset 90 and length 20,
  // the group is the last 8 bytes.
  const std::span<const uint8_t> group =
      data.subspan(offset + 2, std::min(length, data.size() - offset - 2));
  // The counter lives in the container because nested groups run through new command objects that
  // share only the container. It is lowered afterwards, so it measures nesting and groups that
  // follow one another do not add up to the bound.
  ++container.data_stream_group_depth;
  UpdatePropertyContainerFromModifiers(group, container, data_stream);
  --container.data_stream_group_depth;
}

void CommandParagraphBorder97::Read(std::span<const uint8_t> operand) {
  current_border_ = BorderDescriptor97::FromByteArray(operand, 0);
}

void CommandParagraphBorder97::ConvertToBorderInfo(
    BorderInfo& info, const IDocumentModelUnitConverter& converter) const {
  // The stored width is scaled by 2.5 to get twips: 4 gives 20 / 2 = 10. The multiplication must
  // come first, since 5 / 2 alone is 2 in integer arithmetic. The distance below is passed on
  // without conversion.
  info.width = converter.TwipsToModelUnits(current_border_.width * 5 / 2);
  info.style = DocToBorderLineStyle(current_border_.style);
  info.color = current_border_.border_color;
  info.offset = current_border_.distance;
}

void CommandParagraphBorder97::Store(PropertyContainer& container,
                                     BorderInfo ParagraphFormattingInfo::*border,
                                     UsedParagraphFormattingOption option) const {
  // Starts from a fresh BorderInfo, so the whole side is replaced and nothing of an earlier border
  // on it is merged in.
  BorderInfo value;
  ConvertToBorderInfo(value, container.UnitConverter());
  StoreBorder(container, border, option, value);
}

void CommandParagraphBorder::Read(std::span<const uint8_t> operand) {
  current_border_ = BorderDescriptor::FromByteArray(operand, 0);
}

void CommandParagraphBorder::ConvertToBorderInfo(
    BorderInfo& info, const IDocumentModelUnitConverter& converter) const {
  // Same scaling as for the older descriptor; only the source of colour and offset differs between
  // the two forms.
  info.width = converter.TwipsToModelUnits(current_border_.width * 5 / 2);
  info.style = DocToBorderLineStyle(current_border_.style);
  info.color = current_border_.Color();
  info.offset = current_border_.offset;
}

void CommandParagraphBorder::Store(PropertyContainer& container,
                                   BorderInfo ParagraphFormattingInfo::*border,
                                   UsedParagraphFormattingOption option) const {
  BorderInfo value;
  ConvertToBorderInfo(value, container.UnitConverter());
  StoreBorder(container, border, option, value);
}

void CommandParagraphBorder::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  // The operand is preceded by its length in one byte, which must equal the number of bytes the
  // descriptor writes, or a reader would lose its place in the modifiers that follow.
  writer.WriteUInt8(static_cast<uint8_t>(BorderDescriptor::kSize));
  current_border_.Write(writer);
}

// Ties each opcode to the class that handles it; a new paragraph command needs an entry here.
// Several properties have two opcodes with different classes, such as 0x2403 for alignment on the
// page and 0x2461 for alignment from the paragraph's start, and these must not be swapped.
void RegisterParagraphCommands() {
  // Static storage keeps the table valid after this function returns.
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandAlignment>(0x2403),
      CommandClassOf<CommandAlignmentNew>(0x2461),
      CommandClassOf<CommandFirstLineIndent>(0x8411),
      CommandClassOf<CommandFirstLineIndentNew>(0x8460),
      CommandClassOf<CommandLogicalLeftIndent>(0x845E),
      CommandClassOf<CommandPhysicalLeftIndent>(0x840F),
      CommandClassOf<CommandLogicalRightIndent>(0x845D),
      CommandClassOf<CommandPhysicalRightIndent>(0x840E),
      CommandClassOf<CommandSpacingBefore>(0xA413),
      CommandClassOf<CommandSpacingAfter>(0xA414),
      CommandClassOf<CommandLineSpacing>(0x6412),
      CommandClassOf<CommandSuppressHyphenation>(0x242A),
      CommandClassOf<CommandSuppressLineNumbers>(0x240C),
      CommandClassOf<CommandContextualSpacing>(0x246D),
      CommandClassOf<CommandPageBreakBefore>(0x2407),
      CommandClassOf<CommandBeforeAutoSpacing>(0x245B),
      CommandClassOf<CommandAfterAutoSpacing>(0x245C),
      CommandClassOf<CommandKeepWithNext>(0x2406),
      CommandClassOf<CommandKeepLinesTogether>(0x2405),
      CommandClassOf<CommandWidowOrphanControl>(0x2431),
      CommandClassOf<CommandRightToLeft>(0x2441),
      CommandClassOf<CommandOutlineLevel>(0x2640),
      CommandClassOf<CommandParagraphShading>(0xC64D),
      CommandClassOf<CommandParagraphShading2>(0x442D),
      CommandClassOf<CommandChangeParagraphStyle>(0x4600),
      CommandClassOf<CommandListInfoIndex>(0x460B),
      CommandClassOf<CommandListLevel>(0x260A),
      CommandClassOf<CommandInTable>(0x2416),
      CommandClassOf<CommandTableTrailer>(0x2417),
      CommandClassOf<CommandInnerTableCell>(0x244B),
      CommandClassOf<CommandInnerTableTrailer>(0x244C),
      CommandClassOf<CommandTableDepth>(0x6649),
      CommandClassOf<CommandTableDepthIncrement>(0x664A),
      CommandClassOf<CommandChangeParagraphTabs>(0xC60D),
      CommandClassOf<CommandChangeParagraphTabsClose>(0xC615),
      CommandClassOf<CommandReadTableProperties>(0x646B),
      CommandClassOf<CommandReadExtendedPropertyModifiers>(0x6645),
      CommandClassOf<CommandReadExtendedPropertyModifiersNew>(0x6646),
      CommandClassOf<CommandParagraphFormattingRsid>(0x6467),
      CommandClassOf<CommandParagraphTopBorder>(0x6424),
      CommandClassOf<CommandParagraphLeftBorder>(0x6425),
      CommandClassOf<CommandParagraphBottomBorder>(0x6426),
      CommandClassOf<CommandParagraphRightBorder>(0x6427),
      CommandClassOf<CommandParagraphTopBorderNew>(0xC64E),
      CommandClassOf<CommandParagraphLeftBorderNew>(0xC64F),
      CommandClassOf<CommandParagraphBottomBorderNew>(0xC650),
      CommandClassOf<CommandParagraphRightBorderNew>(0xC651),
  };
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
