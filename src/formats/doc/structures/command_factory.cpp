/*
 * Keeps one table that maps opcodes to command classes and back, creates commands from it, and
 * implements the shared bases that turn operand bytes into values and values into bytes. A command
 * is made by CreateCommand, filled by Read, applied by Execute and put out again by Write.
 * UpdatePropertyContainer supplies the default records that a set of change actions asks for.
 * Registration has to come before lookups, because an unknown opcode or class quietly falls back
 * to the empty command or to 0.
 */
#include "formats/doc/structures/command_factory.h"

#include <algorithm>
#include <unordered_map>

#include "base/byte_writer.h"
#include "formats/doc/structures/character_modifiers.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {
namespace {

// Opcode to class and class to opcode, filled at start-up and only read afterwards.
struct OpcodeTable {
  // The two maps mirror each other: an entry goes into both or into neither.
  std::unordered_map<uint16_t, CommandCreator> creators;
  std::unordered_map<std::type_index, uint16_t> opcodes;
};

OpcodeTable& Table() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  // The language guards only this construction; later insertions take no lock and must be finished
  // before other threads look anything up.
  static OpcodeTable table = [] {
    OpcodeTable initial;
    // Opcode 0 is taken from the start, so a family that tries to register a class under 0 is
    // passed over.
    initial.creators.emplace(0,
                             [] { return std::unique_ptr<IPropertyModifier>(new CommandEmpty()); });
    initial.opcodes.emplace(std::type_index(typeid(CommandEmpty)), 0);
    return initial;
  }();
  return table;
}

// An index past the end reads as 0, so a short operand still decodes: the single byte 0x34 read as
// a 16-bit value gives 0x0034.
uint8_t ByteAt(std::span<const uint8_t> bytes, size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}

}  // namespace

void CommandFactory::RegisterCommandClasses(std::span<const CommandClass> classes) {
  OpcodeTable& table = Table();
  for (const CommandClass& entry : classes) {
    // Skips the entry when either half is known. Adding just the missing half would let an opcode
    // create a class that maps back to a different opcode. Registering a family twice therefore
    // changes nothing.
    if (table.creators.contains(entry.opcode) || table.opcodes.contains(entry.type)) continue;
    table.creators.emplace(entry.opcode, entry.create);
    table.opcodes.emplace(entry.type, entry.opcode);
  }
}

// Matches the exact class, so a class derived from a registered one needs an entry of its own. A
// result of 0 can also mean CommandEmpty itself.
uint16_t CommandFactory::GetOpcodeByType(const std::type_info& type) {
  const OpcodeTable& table = Table();
  const auto found = table.opcodes.find(std::type_index(type));
  return found == table.opcodes.end() ? 0 : found->second;
}

std::unique_ptr<IPropertyModifier> CommandFactory::CreateCommand(uint16_t opcode) const {
  const OpcodeTable& table = Table();
  const auto found = table.creators.find(opcode);
  // Callers can read and execute the result without a special case for unknown opcodes. Its Write
  // puts out nothing, so such a modifier is not carried over.
  if (found == table.creators.end()) return std::make_unique<CommandEmpty>();
  return found->second();
}

// A record that already exists is left alone, which keeps the values earlier modifiers put in it.
// For an empty container the Table action alone creates a frame record and a table record, but no
// row or cell.
void CommandFactory::UpdatePropertyContainer(PropertyContainer& container,
                                             ChangeActionTypes change_actions) const {
  using A = ChangeActionType;
  CustomDocumentModel& model = Model();
  if (change_actions.Contains(A::Character) && !container.character_info)
    container.character_info = CharacterInfo::CreateDefault(model);
  if (change_actions.Contains(A::Paragraph) && !container.paragraph_info)
    container.paragraph_info = ParagraphInfo::CreateDefault(model);
  if ((change_actions.Contains(A::Table) || change_actions.Contains(A::Frame)) &&
      !container.frame_info)
    container.frame_info = FrameInfo::CreateDefault(model);
  if (change_actions.Contains(A::Section) && !container.section_info) {
    container.section_info = SectionInfo::CreateDefault(model);
    // Done only for a section record created just now; repeating it on later calls would overwrite
    // note settings changed since. Without document properties the defaults stay.
    if (DocumentProperties()) ApplyDocumentProperties(*container.section_info);
  }
  if (change_actions.Contains(A::TableCell) && !container.table_cell_info)
    container.table_cell_info = TableCellInfo::CreateDefault(model, TableDefaults());
  if (change_actions.Contains(A::TableRow) && !container.table_row_info)
    container.table_row_info = TableRowInfo::CreateDefault(model);
  if (change_actions.Contains(A::Table) && !container.table_info)
    container.table_info = TableInfo::CreateDefault(model);
}

void CommandFactory::ApplyDocumentProperties(SectionInfo& section_info) const {
  // The document properties must be present here, which the caller above checks first. The doc::
  // prefix is needed because the member function of the same name hides the type.
  const doc::DocumentProperties& properties = *DocumentProperties();
  section_info.foot_note.numbering_restart_type = properties.foot_note_numbering_restart_type;
  section_info.foot_note.starting_number = properties.footnote_initial_number;
  section_info.foot_note.position = properties.foot_note_position;
  section_info.end_note.numbering_restart_type = properties.end_note_numbering_restart_type;
  section_info.end_note.starting_number = properties.endnote_initial_number;
  section_info.end_note.position = properties.end_note_position;
}

void RegisterDocCommands() {
  // The families of commands join the table here as they are built.
  (void)Table();
}

void CommandBoolWrapperPropertyValueBase::Read(std::span<const uint8_t> operand) {
  raw_value_ = ByteAt(operand, 0);
}

void CommandBoolWrapperPropertyValueBase::Execute(PropertyContainer& container, ByteReader*) {
  // The value is applied first and the use flag follows. Derived classes decide which field and
  // flag are meant.
  switch (raw_value_) {
    case CharacterFormattingInfo::kToggleOff:
      ApplyFalse(container);
      MarkUsed(container);
      break;
    case CharacterFormattingInfo::kToggleOn:
      ApplyTrue(container);
      MarkUsed(container);
      break;
    case CharacterFormattingInfo::kToggleStyleValue:
      ApplyStyleValue(container);
      MarkUnused(container);
      break;
    case CharacterFormattingInfo::kToggleInvertedStyleValue:
      ApplyInvertedStyleValue(container);
      MarkUsed(container);
      break;
    default:
      break;
  }
}

void CommandBoolWrapperPropertyValueBase::Write(ByteWriter& writer) {
  // Writes the raw byte and not Value(), so 0x80 and 0x81 survive reading and writing; through
  // Value() both would come out as 0.
  const uint8_t operand[] = {raw_value_};
  WriteModifier(writer, operand);
}

void CommandBoolPropertyValueBase::Read(std::span<const uint8_t> operand) {
  // The raw byte is not kept, so 0x81 reads as false and is written back as 0.
  value_ = ByteAt(operand, 0) == 1;
}

void CommandBoolPropertyValueBase::Write(ByteWriter& writer) {
  const uint8_t operand[] = {static_cast<uint8_t>(value_ ? 1 : 0)};
  WriteModifier(writer, operand);
}

void CommandBytePropertyValueBase::Read(std::span<const uint8_t> operand) {
  value_ = ByteAt(operand, 0);
}

void CommandBytePropertyValueBase::Write(ByteWriter& writer) {
  // Goes through the virtual ValueToWrite, so a derived class can write another byte than the one
  // Value() reports.
  const uint8_t operand[] = {ValueToWrite()};
  WriteModifier(writer, operand);
}

void CommandShortPropertyValueBase::Read(std::span<const uint8_t> operand) {
  // Low byte first; the cast to int16_t brings in the sign, so the bytes FE FF give -2.
  value_ = static_cast<int16_t>(ByteAt(operand, 0) | ByteAt(operand, 1) << 8);
}

void CommandShortPropertyValueBase::Write(ByteWriter& writer) {
  // Only the low 16 bits are written: values from -32768 to 32767 come back unchanged, while 70000
  // would come back as 4464.
  const auto bits = static_cast<uint16_t>(value_);
  const uint8_t operand[] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
  WriteModifier(writer, operand);
}

void CommandXASPropertyValueBase::Write(ByteWriter& writer) {
  // Lowers the stored value itself, so Value() reports the limit after writing. Unlimited, 40000
  // would not fit 16 signed bits and would read back as -25536. Negative lengths pass unchanged.
  SetValue(std::min(Value(), kMaxValue));
  CommandShortPropertyValueBase::Write(writer);
}

void CommandIntPropertyValueBase::Read(std::span<const uint8_t> operand) {
  uint32_t bits = 0;
  // Each byte is widened to unsigned before the shift, so a high top byte does not run into the
  // sign bit of an int. 01 00 00 80 gives 0x80000001, which becomes -2147483647.
  for (size_t i = 0; i < 4; ++i) bits |= uint32_t{ByteAt(operand, i)} << (8 * i);
  value_ = static_cast<int32_t>(bits);
}

void CommandIntPropertyValueBase::Write(ByteWriter& writer) {
  const auto bits = static_cast<uint32_t>(value_);
  const uint8_t operand[] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  WriteModifier(writer, operand);
}

void CommandColorBase::Read(std::span<const uint8_t> operand) {
  color_ = ColorReference::FromByteArray(operand, 0);
}

void CommandColorBase::Write(ByteWriter& writer) { WriteModifier(writer, color_.GetBytes()); }

void CommandIcoPropertyValueBase::Read(std::span<const uint8_t> operand) {
  const uint8_t index = ByteAt(operand, 0);
  // The check keeps an index from the file inside the colour table.
  color_ = index < kDocColorCount ? DocColors()[index] : 0;
}

void CommandIcoPropertyValueBase::Write(ByteWriter& writer) {
  const int32_t index = FindDocColorIndex(color_);
  // A negative index means the colour was not found; cast as it is, -1 would be written as 255.
  const uint8_t operand[] = {static_cast<uint8_t>(index < 0 ? 0 : index)};
  WriteModifier(writer, operand);
}

void CommandShadingPropertyValueBase::Read(std::span<const uint8_t> operand) {
  descriptor_ = doc::ShadingDescriptor::FromByteArray(operand, 0);
}

void CommandShadingPropertyValueBase::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  // The size byte stands between opcode and descriptor and counts the descriptor alone, so these
  // three writes must keep their order.
  writer.WriteUInt8(static_cast<uint8_t>(doc::ShadingDescriptor::kSize));
  descriptor_.Write(writer);
}

void CommandShading80PropertyValueBase::Read(std::span<const uint8_t> operand) {
  descriptor_ = doc::ShadingDescriptor80::FromByteArray(operand, 0);
}

void CommandShading80PropertyValueBase::Write(ByteWriter& writer) {
  // No size byte here: the descriptor follows the opcode directly.
  writer.WriteUInt16Le(OwnOpcode());
  descriptor_.Write(writer);
}

}  // namespace qw::doc
