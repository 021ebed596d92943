#include "formats/doc/structures/section_properties_helper.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {

SectionPropertiesHelper SectionPropertiesHelper::FromStream(ByteReader& table_stream,
                                                            int32_t offset, int32_t size) {
  SectionPropertiesHelper helper;
  if (offset < 0 || size < 4 + 16 || !table_stream.Contains(static_cast<size_t>(offset), 4))
    return helper;
  // Only the sections whose bytes the stream holds: a size from a damaged file cannot make the
  // lists larger than the stream.
  const size_t available = table_stream.Size() - static_cast<size_t>(offset);
  const size_t bytes = std::min<size_t>(static_cast<size_t>(size), available);
  if (bytes < 4 + 16) return helper;
  const size_t count = (bytes - 4) / 16;
  ByteReader reader = table_stream.SubReaderAt(static_cast<size_t>(offset), bytes);
  helper.section_start_positions_.reserve(count + 1);
  for (size_t i = 0; i <= count; ++i) helper.section_start_positions_.push_back(reader.I32());
  for (size_t i = 0; i < count; ++i) {
    // An empty section has no mark in the text: its descriptor is passed over.
    if (helper.section_start_positions_[i] == helper.section_start_positions_[i + 1]) {
      reader.Skip(kDescriptorSize);
      continue;
    }
    reader.Skip(2);
    helper.section_property_descriptor_offsets_.push_back(reader.I32());
    reader.Skip(6);
  }
  return helper;
}

void SectionPropertiesHelper::UpdateCurrentSectionProperties(ByteReader& main_stream,
                                                             ByteReader* data_stream,
                                                             PropertyContainer& container) {
  if (current_section_index_ >= static_cast<int32_t>(section_property_descriptor_offsets_.size()))
    return;
  const int32_t offset =
      section_property_descriptor_offsets_[static_cast<size_t>(current_section_index_)];
  ++current_section_index_;
  if (offset < 0 || !main_stream.Contains(static_cast<size_t>(offset), 2)) return;
  const uint16_t count = main_stream.U16At(static_cast<size_t>(offset));
  // A count past the stream keeps the modifiers the stream holds.
  const size_t start = static_cast<size_t>(offset) + 2;
  const size_t length = std::min<size_t>(count, main_stream.Size() - start);
  UpdatePropertyContainerFromModifiers(main_stream.Data().subspan(start, length), container,
                                       data_stream);
}

void SectionPropertiesHelper::AddEntry(int32_t section_start_position, int32_t offset) {
  section_start_positions_.push_back(section_start_position);
  section_property_descriptor_offsets_.push_back(offset);
}

void SectionPropertiesHelper::AddLastPosition(int32_t position) {
  section_start_positions_.push_back(position);
}

void SectionPropertiesHelper::UpdateOffsets(int32_t offset) {
  for (int32_t& value : section_property_descriptor_offsets_)
    if (value != -1) value += offset;
}

void SectionPropertiesHelper::Write(ByteWriter& writer) const {
  // An empty section (its start is the next one's) is left out with its descriptor: the
  // descriptors of the sections after it stay with their own starts.
  const std::vector<int32_t>& starts = section_start_positions_;
  const std::vector<int32_t>& offsets = section_property_descriptor_offsets_;
  const auto empty = [&](size_t i) { return i + 1 < starts.size() && starts[i] == starts[i + 1]; };
  for (size_t i = 0; i < starts.size(); ++i)
    if (!empty(i) || i + 1 == starts.size()) writer.WriteUInt32Le(static_cast<uint32_t>(starts[i]));
  // The descriptor's other fields are written too (skipping them would leave the last descriptor
  // short when nothing follows the table): no revision modifiers, their place -1 as Word writes.
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (empty(i)) continue;
    writer.WriteUInt16Le(0);
    writer.WriteUInt32Le(static_cast<uint32_t>(offsets[i]));
    writer.WriteUInt16Le(0);
    writer.WriteUInt32Le(0xFFFFFFFFu);
  }
}

}  // namespace qw::doc
