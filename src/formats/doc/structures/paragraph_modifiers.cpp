/*
 * Turns decoded paragraph modifiers into values of the container's paragraph info. A constexpr
 * table pairs an opcode with the kind of its operand, a change action and a small function; the
 * function takes the decoded value, finds the record through ParagraphInfoOf and writes there.
 * Most formatting functions also mark a use flag, which tells a value that was given from one left
 * at its default. The functions share state through that record, so the order of modifiers
 * matters: alignment works with the text direction, and the older shading yields to one already
 * stored. Groups in the "Data" stream feed further modifiers into the same container, with a depth
 * counter held there to end loops.
 */
#include "formats/doc/structures/paragraph_modifiers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/byte_reader.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/core/unit_converters.h"

namespace qw::doc {

// The reference points into the container, so changes made through it need no storing back. A
// caller that returns early after this call, as ApplyShading80 can, may still leave a new record
// behind.
ParagraphInfo& ParagraphInfoOf(PropertyContainer& container) {
  return RecordOf<&PropertyContainer::paragraph_info, ChangeActionType::Paragraph>(container);
}

namespace {

using P = UsedParagraphFormattingOption;

// The alignment from the paragraph's start of an alignment on the page.
ParagraphAlignment FromStart(ParagraphAlignment physical, bool right_to_left) {
  // Only left and right swap; other alignments do not depend on direction. The swap is its own
  // inverse, so applying it twice to the same value would undo it.
  if (!right_to_left) return physical;
  if (physical == ParagraphAlignment::Left) return ParagraphAlignment::Right;
  if (physical == ParagraphAlignment::Right) return ParagraphAlignment::Left;
  return physical;
}

// The older modifier gives the alignment on the page, left meaning left also in a right-to-left
// paragraph; the newer one gives it from the paragraph's start, as the model holds it.
void ApplyAlignment(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The alignment on the page is kept beside the computed one because the direction may come later
  // in the group. Left followed by right-to-left is first stored as Left, then ApplyRightToLeft
  // turns it into Right.
  info.physical_alignment = DocToParagraphAlignment(static_cast<uint8_t>(IntValue(value)));
  info.formatting_info.alignment =
      FromStart(*info.physical_alignment, info.formatting_info.right_to_left);
  MarkUsed(info, P::UseAlignment);
}

void ApplyAlignmentFromStart(PropertyContainer& container, const ModifierValue& value,
                             ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // Without this reset, a later right-to-left modifier would recompute the alignment from an older
  // modifier's value and overwrite the one set here.
  info.physical_alignment.reset();
  info.formatting_info.alignment = DocToParagraphAlignment(static_cast<uint8_t>(IntValue(value)));
  MarkUsed(info, P::UseAlignment);
}

// Right to left; a paragraph aligned on the page by the older modifier keeps that side.
void ApplyRightToLeft(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  const bool right_to_left = IntValue(value) != 0;
  info.formatting_info.right_to_left = right_to_left;
  MarkUsed(info, P::UseRightToLeft);
  // Computed from the kept page alignment, not from the model's current value, so a repeated
  // right-to-left modifier does not flip the side back. With no page alignment the model's value
  // stands, since it already counts from the paragraph's start.
  if (info.physical_alignment)
    info.formatting_info.alignment = FromStart(*info.physical_alignment, right_to_left);
}

// Stored as its size, the sign giving the kind: negative hangs.
void ApplyFirstLineIndent(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // For example, -360 is stored as size 360 with type Hanging, 360 as the same size with type
  // Indented, and 0 as size 0 with type None.
  const int32_t indent = IntValue(value);
  info.formatting_info.SetFirstLineIndent(std::abs(indent));
  info.formatting_info.SetFirstLineIndentType(indent == 0  ? ParagraphFirstLineIndent::None
                                              : indent > 0 ? ParagraphFirstLineIndent::Indented
                                                           : ParagraphFirstLineIndent::Hanging);
  MarkUsed(info, P::UseFirstLineIndent);
}

// Writes a length straight into its field. The logical and physical indent opcodes use the same
// instance, so whichever is applied last sets the indent, and the text direction is not consulted.
template <int32_t ParagraphFormattingInfo::*Field, UsedParagraphFormattingOption Option>
void ApplyLength(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.*Field = IntValue(value);
  MarkUsed(info, Option);
}

void ApplySpacingBefore(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The value comes with the Spacing operand kind, which the table relies on for the range;
  // nothing is clamped here.
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.SetSpacingBefore(IntValue(value));
  MarkUsed(info, P::UseSpacingBefore);
}

void ApplySpacingAfter(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.SetSpacingAfter(IntValue(value));
  MarkUsed(info, P::UseSpacingAfter);
}

void ApplyLineSpacing(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // std::get throws when the value holds another type, so the table entry must keep the
  // LineSpacing operand kind together with this function.
  const LineSpacingOperand& spacing = std::get<LineSpacingOperand>(value);
  ParagraphInfo& info = ParagraphInfoOf(container);
  ParagraphFormattingInfo& formatting = info.formatting_info;
  // Type 0 means a height in twips, with the sign choosing the rule: 240 is at least 240 twips,
  // -240 exactly 240 twips. The sign must be read before std::abs drops it.
  if (spacing.line_spacing_type == 0) {
    formatting.SetLineSpacingType(spacing.line_spacing >= 0 ? ParagraphLineSpacing::AtLeast
                                                            : ParagraphLineSpacing::Exactly);
    formatting.SetLineSpacing(static_cast<float>(
        container.UnitConverter().TwipsToModelUnits(std::abs(int32_t{spacing.line_spacing}))));
  } else {
    // Here the number counts 240ths of a single line. The three common multiples get their own
    // type; 276 falls to the default and becomes Multiple 1.15. The unsigned cast keeps negative
    // numbers away from the named cases: -240 becomes 65296, goes to the default and is stored as
    // Multiple 1.0.
    switch (static_cast<uint16_t>(spacing.line_spacing)) {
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
        formatting.SetLineSpacing(std::fabs(static_cast<float>(spacing.line_spacing) / 240.0f));
        break;
    }
  }
  MarkUsed(info, P::UseLineSpacing);
}

// The boolean paragraph switches, each with its field and use flag.
template <bool ParagraphFormattingInfo::*Field, UsedParagraphFormattingOption Option>
void ApplySwitch(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // Any nonzero value switches on. An explicit zero is stored and marked used too, so it stays
  // distinct from a switch that was not given.
  info.formatting_info.*Field = IntValue(value) != 0;
  MarkUsed(info, Option);
}

// Bytes 0-8 are heading levels 1-9; 9 and above body text.
void ApplyOutlineLevel(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  const int32_t code = IntValue(value);
  // The model uses 0 for body text, so the levels shift by one: byte 0 gives 1, byte 8 gives 9,
  // and 9 or 255 gives 0.
  info.formatting_info.SetOutlineLevel(code > 8 ? 0 : code + 1);
  MarkUsed(info, P::UseOutlineLevel);
}

void ApplyShading(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // Overwrites without looking at the use flag, so a full SHD also replaces an SHD80 applied
  // before it.
  info.formatting_info.back_color = std::get<ShadingDescriptor>(value).FillColor();
  MarkUsed(info, P::UseBackColor);
}

// SHD80: a full SHD given earlier in the group wins.
void ApplyShading80(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const ShadingDescriptor80& shading = std::get<ShadingDescriptor80>(value);
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The flag does not tell which kind set the colour, so among several SHD80 modifiers the first
  // one wins as well.
  if (info.formatting_options.GetValue(P::UseBackColor)) return;
  info.formatting_info.back_color = shading.FillColor();
  MarkUsed(info, P::UseBackColor);
}

void ApplyParagraphStyle(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The style index, list index, list level and table marks have no use flag set here; their
  // values alone carry the information.
  ParagraphInfoOf(container).paragraph_style_index = IntValue(value);
}

void ApplyListInfoIndex(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The special index means no change, so an index stored by an earlier modifier survives it. Any
  // other value, 0 included, replaces the stored one.
  if (IntValue(value) != kKeepListInfoIndex) info.list_info_index = IntValue(value);
}

void ApplyListLevel(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfoOf(container).list_level = static_cast<uint8_t>(IntValue(value));
}

// The marks that place a paragraph in a table.
template <bool ParagraphInfo::*Field>
void ApplyTableMark(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfoOf(container).*Field = IntValue(value) != 0;
}

void ApplyTableDepth(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  ParagraphInfoOf(container).SetTableDepth(IntValue(value));
}

// Adds to the depth; a depth of 0 leaves the table.
void ApplyTableDepthIncrement(PropertyContainer& container, const ModifierValue& value,
                              ByteReader*) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  // The clamp stops a large negative step from giving a negative depth: depth 1 with a step of -3
  // gives 0.
  info.SetTableDepth(std::max(info.TableDepth() + IntValue(value), 0));
  // Depth and the in-table mark must agree once the table is left. A depth above 0 does not touch
  // the mark here.
  if (info.table_depth == 0) info.in_table = false;
}

void ApplyTabs(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Serves both tab opcodes, whose operand kinds both yield a TabsOperand. The changes go into the
  // tabs already in the record, so several tab modifiers build on each other.
  std::get<TabsOperand>(value).AddTabs(ParagraphInfoOf(container).tabs, container.UnitConverter());
}

// A group of modifiers in the "Data" stream at the operand's offset, applied to the same
// container: a 16-bit length, then the group.
void ApplyDataStreamGroup(PropertyContainer& container, const ModifierValue& value,
                          ByteReader* data_stream) {
  const int32_t offset_value = IntValue(value);
  // Without a stream, or with a negative offset, the modifier is ignored. The sign is tested
  // before the cast to size_t, which would turn -1 into a huge offset.
  if (!data_stream || offset_value < 0) return;
  // Groups may name further groups; a deep or looping chain stops at the bound.
  if (container.data_stream_group_depth >= kMaxDataStreamGroupDepth) return;
  const std::span<const uint8_t> data = data_stream->Data();
  const auto offset = static_cast<size_t>(offset_value);
  // The first test keeps the subtraction in the second from wrapping below zero. At least 2 bytes
  // must remain for the length.
  if (offset > data.size() || data.size() - offset < 2) return;
  // Low byte first: bytes 0x34 0x12 give 0x1234.
  const size_t length = data[offset] | data[offset + 1] << 8;
  // A length running past the stream is cut to what is there. With 100 bytes of data, offset 90
  // and length 50, the group gets the 8 bytes from 92 on.
  const std::span<const uint8_t> group =
      data.subspan(offset + 2, std::min(length, data.size() - offset - 2));
  // The counter lives in the container because nested groups come back here through
  // UpdatePropertyContainerFromModifiers with that same container. It is lowered afterwards, so
  // groups standing side by side do not add up; only nesting counts.
  ++container.data_stream_group_depth;
  UpdatePropertyContainerFromModifiers(group, container, data_stream);
  --container.data_stream_group_depth;
}

// Replaces the whole border of one side. Unlike shading, neither kind yields to the other: the
// border applied last wins.
void StoreBorder(PropertyContainer& container, BorderInfo ParagraphFormattingInfo::*field,
                 UsedParagraphFormattingOption option, const BorderInfo& border) {
  ParagraphInfo& info = ParagraphInfoOf(container);
  info.formatting_info.*field = border;
  MarkUsed(info, option);
}

// One side of the paragraph's borders, of the 4-byte kind.
template <BorderInfo ParagraphFormattingInfo::*Field, UsedParagraphFormattingOption Option>
void ApplyBorder80(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const BorderDescriptor97& descriptor = std::get<BorderDescriptor97>(value);
  BorderInfo border;
  // A unit of width is 2.5 twips, an eighth of a point, so width 4 gives 10 twips. Multiplying
  // before the integer division keeps the half: width 3 gives 7, where dividing first would give 3
  // × 2 = 6. The offset below is taken over without conversion.
  border.width = container.UnitConverter().TwipsToModelUnits(descriptor.width * 5 / 2);
  border.style = DocToBorderLineStyle(descriptor.style);
  border.color = descriptor.border_color;
  border.offset = descriptor.distance;
  StoreBorder(container, Field, Option, border);
}

// One side of the paragraph's borders, of the 8-byte kind (the only kind written).
template <BorderInfo ParagraphFormattingInfo::*Field, UsedParagraphFormattingOption Option>
void ApplyBorder(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Must be paired with the Border operand kind, as ApplyBorder80 is with Border80; the two
  // descriptors are separate types and std::get does not convert between them.
  const BorderDescriptor& descriptor = std::get<BorderDescriptor>(value);
  BorderInfo border;
  border.width = container.UnitConverter().TwipsToModelUnits(descriptor.width * 5 / 2);
  border.style = DocToBorderLineStyle(descriptor.style);
  border.color = descriptor.Color();
  border.offset = descriptor.offset;
  StoreBorder(container, Field, Option, border);
}

using F = ParagraphFormattingInfo;
using K = OperandKind;
namespace op = paragraph_opcodes;
constexpr ChangeActionType kParagraph = ChangeActionType::Paragraph;
constexpr ChangeActionType kNone = ChangeActionType::None;

// The operand kind must produce the type its function reads, since the compiler cannot check that
// pairing. Old and new opcodes of one property share a function where their meaning is the same.
// The entries for groups in the "Data" stream carry no change action of their own, and
// kFormattingRsid has no function because its value is not kept.
constexpr ModifierEntry kParagraphModifiers[] = {
    {op::kAlignment, K::Byte, kParagraph, ApplyAlignment},
    {op::kAlignmentFromStart, K::Byte, kParagraph, ApplyAlignmentFromStart},
    {op::kFirstLineIndent, K::Twips, kParagraph, ApplyFirstLineIndent},
    {op::kFirstLineIndentNew, K::Twips, kParagraph, ApplyFirstLineIndent},
    {op::kLeftIndent, K::Twips, kParagraph, ApplyLength<&F::left_indent, P::UseLeftIndent>},
    {op::kPhysicalLeftIndent, K::Twips, kParagraph, ApplyLength<&F::left_indent, P::UseLeftIndent>},
    {op::kRightIndent, K::Twips, kParagraph, ApplyLength<&F::right_indent, P::UseRightIndent>},
    {op::kPhysicalRightIndent, K::Twips, kParagraph,
     ApplyLength<&F::right_indent, P::UseRightIndent>},
    // Spacing is unsigned in the file and kept within 0..31680 twips: a damaged value must not
    // reach the model's setter as a negative length.
    {op::kSpacingBefore, K::Spacing, kParagraph, ApplySpacingBefore},
    {op::kSpacingAfter, K::Spacing, kParagraph, ApplySpacingAfter},
    {op::kLineSpacing, K::LineSpacing, kParagraph, ApplyLineSpacing},
    {op::kSuppressHyphenation, K::Bool, kParagraph,
     ApplySwitch<&F::suppress_hyphenation, P::UseSuppressHyphenation>},
    {op::kSuppressLineNumbers, K::Bool, kParagraph,
     ApplySwitch<&F::suppress_line_numbers, P::UseSuppressLineNumbers>},
    {op::kContextualSpacing, K::Bool, kParagraph,
     ApplySwitch<&F::contextual_spacing, P::UseContextualSpacing>},
    {op::kPageBreakBefore, K::Bool, kParagraph,
     ApplySwitch<&F::page_break_before, P::UsePageBreakBefore>},
    {op::kBeforeAutoSpacing, K::Bool, kParagraph,
     ApplySwitch<&F::before_auto_spacing, P::UseBeforeAutoSpacing>},
    {op::kAfterAutoSpacing, K::Bool, kParagraph,
     ApplySwitch<&F::after_auto_spacing, P::UseAfterAutoSpacing>},
    {op::kKeepWithNext, K::Bool, kParagraph, ApplySwitch<&F::keep_with_next, P::UseKeepWithNext>},
    {op::kKeepLinesTogether, K::Bool, kParagraph,
     ApplySwitch<&F::keep_lines_together, P::UseKeepLinesTogether>},
    {op::kWidowOrphanControl, K::Bool, kParagraph,
     ApplySwitch<&F::widow_orphan_control, P::UseWidowOrphanControl>},
    {op::kRightToLeft, K::Bool, kParagraph, ApplyRightToLeft},
    {op::kOutlineLevel, K::Byte, kParagraph, ApplyOutlineLevel},
    {op::kShading, K::Shading, kParagraph, ApplyShading},
    {op::kShading80, K::Shading80, kParagraph, ApplyShading80},
    {op::kParagraphStyle, K::Short, kParagraph, ApplyParagraphStyle},
    {op::kListInfoIndex, K::Short, kParagraph, ApplyListInfoIndex},
    {op::kListLevel, K::Byte, kParagraph, ApplyListLevel},
    {op::kInTable, K::Bool, kParagraph, ApplyTableMark<&ParagraphInfo::in_table>},
    {op::kTableTrailer, K::Bool, kParagraph, ApplyTableMark<&ParagraphInfo::table_trailer>},
    {op::kInnerTableCell, K::Bool, kParagraph, ApplyTableMark<&ParagraphInfo::inner_table_cell>},
    {op::kInnerTableTrailer, K::Bool, kParagraph,
     ApplyTableMark<&ParagraphInfo::nested_table_trailer>},
    {op::kTableDepth, K::Int, kParagraph, ApplyTableDepth},
    {op::kTableDepthIncrement, K::ShortInLong, kParagraph, ApplyTableDepthIncrement},
    {op::kTabs, K::Tabs, kParagraph, ApplyTabs},
    {op::kTabsClose, K::TabsClose, kParagraph, ApplyTabs},
    {op::kTablePropertiesInData, K::Int, kNone, ApplyDataStreamGroup},
    {op::kExtendedModifiers, K::Int, kNone, ApplyDataStreamGroup},
    {op::kExtendedModifiersNew, K::Int, kNone, ApplyDataStreamGroup},
    {op::kFormattingRsid, K::Int, kNone, nullptr},
    {op::kTopBorder80, K::Border80, kParagraph, ApplyBorder80<&F::top_border, P::UseTopBorder>},
    {op::kLeftBorder80, K::Border80, kParagraph, ApplyBorder80<&F::left_border, P::UseLeftBorder>},
    {op::kBottomBorder80, K::Border80, kParagraph,
     ApplyBorder80<&F::bottom_border, P::UseBottomBorder>},
    {op::kRightBorder80, K::Border80, kParagraph,
     ApplyBorder80<&F::right_border, P::UseRightBorder>},
    {op::kTopBorder, K::Border, kParagraph, ApplyBorder<&F::top_border, P::UseTopBorder>},
    {op::kLeftBorder, K::Border, kParagraph, ApplyBorder<&F::left_border, P::UseLeftBorder>},
    {op::kBottomBorder, K::Border, kParagraph, ApplyBorder<&F::bottom_border, P::UseBottomBorder>},
    {op::kRightBorder, K::Border, kParagraph, ApplyBorder<&F::right_border, P::UseRightBorder>},
};

}  // namespace

// The span views a constant table with static storage, so it stays valid for the whole run and
// callers need not copy it.
std::span<const ModifierEntry> ParagraphModifierEntries() { return kParagraphModifiers; }

}  // namespace qw::doc
