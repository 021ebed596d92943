#include "formats/doc/structures/property_modifiers.h"

#include <optional>

#include "base/byte_reader.h"

namespace qw::doc {
namespace {

constexpr uint16_t kTableDefinitionOpcode = 0xD608;
constexpr uint16_t kOldTableDefinitionOpcode = 0xD606;
constexpr uint16_t kCloseTabsOpcode = 0xC615;
constexpr uint8_t kComputedLength = 255;
constexpr int kVariableSpra = 6;

int Spra(uint16_t opcode) { return opcode >> 13; }

struct Operand {
  size_t start;
  size_t size;
};

// Where the operand of the modifier whose opcode ends before `pos` lies; none when the group ends
// first.
std::optional<Operand> FindOperand(std::span<const uint8_t> grpprl, uint16_t opcode, size_t pos) {
  static constexpr size_t kFixedSizes[] = {1, 1, 2, 4, 2, 2, 0, 3};
  const size_t length = grpprl.size();
  if (Spra(opcode) != kVariableSpra) return Operand{pos, kFixedSizes[Spra(opcode)]};
  if (opcode == kTableDefinitionOpcode || opcode == kOldTableDefinitionOpcode) {
    if (pos + 2 > length) return std::nullopt;
    const size_t word = grpprl[pos] | grpprl[pos + 1] << 8;
    // The word counts itself minus one byte; 0 leaves no operand to take.
    if (word == 0) return std::nullopt;
    return Operand{pos + 2, word - 1};
  }
  if (pos >= length) return std::nullopt;
  const uint8_t cb = grpprl[pos];
  if (opcode == kCloseTabsOpcode && cb == kComputedLength) {
    // Deleted tabs (n, then 4n bytes), added tabs (m, then 3m bytes).
    const size_t start = pos + 1;
    if (start >= length) return std::nullopt;
    const size_t deleted = grpprl[start];
    const size_t added_at = start + 1 + 4 * deleted;
    if (added_at >= length) return std::nullopt;
    const size_t added = grpprl[added_at];
    return Operand{start, 4 * deleted + 3 * added + 2};
  }
  return Operand{pos + 1, cb};
}

void ApplyAll(const std::vector<ParsedModifier>& modifiers, PropertyContainer& container,
              ByteReader* data_stream) {
  for (const ParsedModifier& modifier : modifiers)
    if (modifier.entry->apply) modifier.entry->apply(container, modifier.value, data_stream);
}

ParsedModifier ParseModifier(uint16_t opcode, std::span<const uint8_t> operand) {
  if (const ModifierEntry* entry = FindModifierEntry(opcode))
    return {entry, DecodeOperand(entry->kind, operand)};
  return {&UnknownModifierEntry(), int32_t{0}};
}

// The modifiers of the group from `pos` on, up to and with a reference to properties kept in the
// "Data" stream; `pos` ends where the walk stopped.
std::vector<ParsedModifier> ParseFrom(std::span<const uint8_t> grpprl, size_t& pos) {
  std::vector<ParsedModifier> modifiers;
  while (pos + 2 < grpprl.size()) {
    const auto opcode = static_cast<uint16_t>(grpprl[pos] | grpprl[pos + 1] << 8);
    pos += 2;
    const std::optional<Operand> operand = FindOperand(grpprl, opcode, pos);
    if (!operand || operand->size > grpprl.size() - operand->start) break;
    modifiers.push_back(ParseModifier(opcode, grpprl.subspan(operand->start, operand->size)));
    pos = operand->start + operand->size;
    if (opcode == kTablePropertiesInDataOpcode) break;
  }
  return modifiers;
}

// True when the reference to properties in the "Data" stream that ends at `pos` finds a group
// there with at least one byte.
bool NamesDataGroup(std::span<const uint8_t> grpprl, size_t pos, const ByteReader* data_stream) {
  if (!data_stream || pos < 4) return false;
  const auto offset = static_cast<int32_t>(
      static_cast<uint32_t>(grpprl[pos - 4] | grpprl[pos - 3] << 8 | grpprl[pos - 2] << 16) |
      static_cast<uint32_t>(grpprl[pos - 1]) << 24);
  const std::span<const uint8_t> data = data_stream->Data();
  if (offset < 0 || static_cast<size_t>(offset) > data.size() ||
      data.size() - static_cast<size_t>(offset) < 2)
    return false;
  return (data[static_cast<size_t>(offset)] | data[static_cast<size_t>(offset) + 1] << 8) != 0;
}

// The modifiers to apply: the walk stops at a reference to properties kept in the "Data"
// stream, whose group stands for what follows it; when the stream holds no such group, what
// follows is all the properties there are, and it is read on.
std::vector<ParsedModifier> ParseForExecution(std::span<const uint8_t> grpprl,
                                              const ByteReader* data_stream) {
  size_t pos = 0;
  std::vector<ParsedModifier> modifiers = ParseFrom(grpprl, pos);
  while (pos + 2 < grpprl.size() && !NamesDataGroup(grpprl, pos, data_stream)) {
    std::vector<ParsedModifier> rest = ParseFrom(grpprl, pos);
    if (rest.empty()) break;
    for (auto& modifier : rest) modifiers.push_back(std::move(modifier));
  }
  return modifiers;
}

}  // namespace

std::vector<ParsedModifier> ParsePropertyModifiers(std::span<const uint8_t> grpprl) {
  size_t pos = 0;
  return ParseFrom(grpprl, pos);
}

std::vector<uint8_t> FitPropertyModifiers(std::span<const uint8_t> grpprl, size_t limit) {
  if (grpprl.size() <= limit) return {grpprl.begin(), grpprl.end()};
  std::vector<uint8_t> fitted;
  size_t pos = 0;
  while (pos + 2 < grpprl.size()) {
    const auto opcode = static_cast<uint16_t>(grpprl[pos] | grpprl[pos + 1] << 8);
    const std::optional<Operand> operand = FindOperand(grpprl, opcode, pos + 2);
    if (!operand || operand->size > grpprl.size() - operand->start) break;
    const size_t end = operand->start + operand->size;
    if (fitted.size() + (end - pos) <= limit)
      fitted.insert(fitted.end(), grpprl.begin() + static_cast<std::ptrdiff_t>(pos),
                    grpprl.begin() + static_cast<std::ptrdiff_t>(end));
    pos = end;
  }
  return fitted;
}

ChangeActionTypes UniteChangeActions(const std::vector<ParsedModifier>& modifiers) {
  ChangeActionTypes change_actions;
  for (const ParsedModifier& modifier : modifiers) change_actions.Include(modifier.entry->target);
  return change_actions;
}

std::unique_ptr<PropertyContainer> ReadPropertyContainer(
    std::span<const uint8_t> grpprl, const PropertyContainerFactoryBase& factory,
    ByteReader* data_stream) {
  const std::vector<ParsedModifier> modifiers = ParseForExecution(grpprl, data_stream);
  std::unique_ptr<PropertyContainer> container =
      factory.CreatePropertyContainer(UniteChangeActions(modifiers));
  ApplyAll(modifiers, *container, data_stream);
  return container;
}

void UpdatePropertyContainerFromModifiers(std::span<const uint8_t> grpprl,
                                          PropertyContainer& container, ByteReader* data_stream) {
  const std::vector<ParsedModifier> modifiers = ParseForExecution(grpprl, data_stream);
  container.Update(UniteChangeActions(modifiers));
  ApplyAll(modifiers, container, data_stream);
}

std::vector<uint8_t> BuildPropertyModifier(uint16_t opcode, std::span<const uint8_t> operand) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8)};
  if (Spra(opcode) == kVariableSpra) bytes.push_back(static_cast<uint8_t>(operand.size()));
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}

}  // namespace qw::doc
