// The document file records: typed records in the table stream, of which the list-styles record
// (which list each list style defines or refers to) is read and written; others are skipped.
#pragma once

#include <cstdint>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

struct ListStylesRecordItem {
  int32_t list_index = 0;
  int32_t style_index = 0;
  // The style defines the list (else it refers to it).
  bool style_definition = false;
  bool operator==(const ListStylesRecordItem&) const = default;
};

using ListStylesRecordItemList = std::vector<ListStylesRecordItem>;

class DocumentFileRecords {
 public:
  static DocumentFileRecords FromStream(ByteReader& reader, int32_t offset, int32_t size);
  // Records up to one of size 0, a negative size or one past the stream; the entries read before
  // it stay.
  void Read(ByteReader& reader, int32_t offset, int32_t size);
  // One list-styles record for all entries.
  void Write(ByteWriter& writer) const;
  // The list-styles record without its size: type, count, entries.
  std::vector<uint8_t> ExportListStyles() const;

  ListStylesRecordItemList list_styles;
};

}  // namespace qw::doc
