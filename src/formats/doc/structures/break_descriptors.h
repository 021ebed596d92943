// Where each text box's text begins in its text-box story: the break descriptor table (one for
// the main document's text boxes, one for the header document's). The writer fills one table per
// story while it writes the text boxes; reading keeps the entries as they are.
#pragma once

#include <cstdint>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// The number of the text box whose text starts at the entry's position; -1 in the closing entry.
struct BreakDescriptor {
  static BreakDescriptor FromStream(ByteReader& reader);
  static BreakDescriptor CreateLastDescriptor() { return {-1}; }
  // The index, then 4 zero bytes.
  void Write(ByteWriter& writer) const;

  int16_t index = 0;
};

class BreakDescriptorTable {
 public:
  // Empty for a size of 0 or a table reaching past the stream.
  static BreakDescriptorTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  // The next text box starts at the position.
  void AddEntry(int32_t character_position);
  // The closing entry at the end of the story.
  void Finish(int32_t last_character_position);
  void Write(ByteWriter& writer) const;

  std::vector<int32_t> character_positions;
  std::vector<BreakDescriptor> break_descriptors;

 private:
  int16_t current_index_ = 0;
};

}  // namespace qw::doc
