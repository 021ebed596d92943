// Groups of property modifiers (grpprl): the walk that turns their bytes into modifiers and a
// property container, and the bytes of one modifier for the writer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {

// The opcode whose table properties lie in the "Data" stream: the walk ends after it.
inline constexpr uint16_t kTablePropertiesInDataOpcode = 0x646B;

// The modifiers of a group in the order of its bytes. A modifier that runs past the group ends the
// walk (the ones before it are kept), as does a table definition whose length word is 0.
[[nodiscard]] std::vector<ParsedModifier> ParsePropertyModifiers(std::span<const uint8_t> grpprl);
// The change actions of the modifiers together.
[[nodiscard]] ChangeActionTypes UniteChangeActions(const std::vector<ParsedModifier>& modifiers);
// A new container with every modifier of the group applied to it in order.
[[nodiscard]] std::unique_ptr<PropertyContainer> ReadPropertyContainer(
    std::span<const uint8_t> grpprl, const PropertyContainerFactoryBase& factory,
    ByteReader* data_stream);
// The group executed on an existing container (records it needs are added).
void UpdatePropertyContainerFromModifiers(std::span<const uint8_t> grpprl,
                                          PropertyContainer& container, ByteReader* data_stream);
// The whole modifiers of a group that fit in `limit` bytes, in their order: one that would pass the
// limit is left out (a list level stores its group sizes in one byte each, and a modifier cut in
// two would spoil the ones after it), as is anything after a modifier that runs past the group.
[[nodiscard]] std::vector<uint8_t> FitPropertyModifiers(std::span<const uint8_t> grpprl,
                                                        size_t limit);
// Opcode, the size byte of variable-size opcodes, operand.
[[nodiscard]] std::vector<uint8_t> BuildPropertyModifier(uint16_t opcode,
                                                         std::span<const uint8_t> operand);

}  // namespace qw::doc
