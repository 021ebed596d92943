// The section table of a Word 97-2003 document (PlcfSed): where each section starts and where its
// section modifiers (SEPX) lie in "WordDocument". The reader applies them section by section as
// it meets the section marks; the writer collects the same table and writes it.
#pragma once

#include <cstdint>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

class PropertyContainer;

class SectionPropertiesHelper {
 public:
  // The size of one section descriptor (SED).
  static constexpr int32_t kDescriptorSize = 12;

  SectionPropertiesHelper() = default;
  // The table of `size` bytes at `offset` of the table stream. The count is cut to what the
  // stream holds; a place outside it gives no sections.
  static SectionPropertiesHelper FromStream(ByteReader& table_stream, int32_t offset, int32_t size);

  // Applies the next section's modifiers to the container; after the last one nothing changes.
  void UpdateCurrentSectionProperties(ByteReader& main_stream, ByteReader* data_stream,
                                      PropertyContainer& container);

  void AddEntry(int32_t section_start_position, int32_t offset);
  void AddLastPosition(int32_t position);
  // Moves every offset but -1 by the place of the modifier buffer in the main stream.
  void UpdateOffsets(int32_t offset);
  void Write(ByteWriter& writer) const;

  const std::vector<int32_t>& SectionStartPositions() const { return section_start_positions_; }
  const std::vector<int32_t>& SectionPropertyDescriptorOffsets() const {
    return section_property_descriptor_offsets_;
  }
  int32_t CurrentSectionIndex() const { return current_section_index_; }

 private:
  int32_t current_section_index_ = 0;
  std::vector<int32_t> section_start_positions_;
  // -1: the section has no modifiers.
  std::vector<int32_t> section_property_descriptor_offsets_;
};

}  // namespace qw::doc
