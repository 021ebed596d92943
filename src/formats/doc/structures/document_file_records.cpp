#include "formats/doc/structures/document_file_records.h"

#include <cstdlib>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace qw::doc {
namespace {

constexpr uint8_t kListStylesRecordType = 6;
constexpr uint16_t kStyleIndexMask = 0x0FFF;
constexpr uint16_t kStyleDefinitionBit = 0x1000;
constexpr size_t kEntrySize = 4;

}  // namespace

DocumentFileRecords DocumentFileRecords::FromStream(ByteReader& reader, int32_t offset,
                                                    int32_t size) {
  DocumentFileRecords records;
  records.Read(reader, offset, size);
  return records;
}

void DocumentFileRecords::Read(ByteReader& reader, int32_t offset, int32_t size) {
  if (size <= 0 || offset < 0 || static_cast<size_t>(offset) > reader.Size()) return;
  size_t position = static_cast<size_t>(offset);
  int64_t remaining = size;
  while (remaining > 0) {
    if (!reader.Contains(position, 8)) return;
    const int32_t record_size = reader.I32At(position);
    const uint32_t type = reader.U32At(position + 4);
    if (record_size <= 0 || !reader.Contains(position, static_cast<size_t>(record_size))) return;
    if ((type & 0xFF) == kListStylesRecordType && record_size >= 12) {
      const int32_t count = reader.I32At(position + 8);
      const size_t room = (static_cast<size_t>(record_size) - 12) / kEntrySize;
      for (size_t k = 0; count > 0 && k < static_cast<size_t>(count) && k < room; ++k) {
        const size_t entry = position + 12 + kEntrySize * k;
        const uint16_t style = reader.U16At(entry + 2);
        list_styles.push_back(
            {reader.I16At(entry), style & kStyleIndexMask, (style & kStyleDefinitionBit) != 0});
      }
    }
    position += static_cast<size_t>(record_size);
    remaining -= record_size;
  }
}

std::vector<uint8_t> DocumentFileRecords::ExportListStyles() const {
  ByteWriter writer;
  writer.WriteUInt32Le(kListStylesRecordType);
  writer.WriteUInt32Le(static_cast<uint32_t>(list_styles.size()));
  for (const ListStylesRecordItem& item : list_styles) {
    writer.WriteUInt16Le(static_cast<uint16_t>(item.list_index));
    writer.WriteUInt16Le(static_cast<uint16_t>((item.style_index & kStyleIndexMask) |
                                               (item.style_definition ? kStyleDefinitionBit : 0)));
  }
  return writer.TakeData();
}

void DocumentFileRecords::Write(ByteWriter& writer) const {
  const std::vector<uint8_t> body = ExportListStyles();
  writer.WriteUInt32Le(static_cast<uint32_t>(body.size() + 4));
  writer.WriteBytes(body);
}

}  // namespace qw::doc
