#include "formats/doc/structures/break_descriptors.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace qw::doc {
namespace {

// A position and a descriptor: 4 + 6 bytes.
constexpr int32_t kEntrySize = 10;
constexpr int32_t kDescriptorTailSize = 4;

}  // namespace

BreakDescriptor BreakDescriptor::FromStream(ByteReader& reader) {
  BreakDescriptor descriptor;
  descriptor.index = reader.I16();
  reader.Skip(kDescriptorTailSize);
  return descriptor;
}

void BreakDescriptor::Write(ByteWriter& writer) const {
  writer.WriteUInt16Le(static_cast<uint16_t>(index));
  writer.WriteUInt32Le(0);
}

BreakDescriptorTable BreakDescriptorTable::FromStream(ByteReader& reader, int32_t offset,
                                                      int32_t size) {
  BreakDescriptorTable table;
  if (size <= 0 || offset < 0 ||
      !reader.Contains(static_cast<size_t>(offset), static_cast<size_t>(size)) ||
      !reader.Seek(static_cast<size_t>(offset)))
    return table;
  const int32_t count = (size - 4) / kEntrySize;
  if (count < 0) return table;
  for (int32_t i = 0; i <= count; ++i) table.character_positions.push_back(reader.I32());
  for (int32_t i = 0; i < count; ++i)
    table.break_descriptors.push_back(BreakDescriptor::FromStream(reader));
  return table;
}

void BreakDescriptorTable::AddEntry(int32_t character_position) {
  character_positions.push_back(character_position);
  break_descriptors.push_back({current_index_++});
}

void BreakDescriptorTable::Finish(int32_t last_character_position) {
  character_positions.push_back(last_character_position);
  break_descriptors.push_back(BreakDescriptor::CreateLastDescriptor());
}

void BreakDescriptorTable::Write(ByteWriter& writer) const {
  for (int32_t position : character_positions)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
  for (const BreakDescriptor& descriptor : break_descriptors) descriptor.Write(writer);
}

}  // namespace qw::doc
