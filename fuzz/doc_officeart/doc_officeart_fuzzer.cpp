// Reads arbitrary bytes as the drawing data of a Word 97-2003 document: when they form a DOC
// file, its drawing group, drawings, shape addresses and the inline pictures its "Data" stream
// might hold; otherwise the bytes themselves as a table stream with the drawing data at its start
// (blips delayed into the same bytes), as a shape address plex and as a picture descriptor. A
// damaged input ends in "Invalid OfficeArt content!" or gives fewer pictures, never a read past
// the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/file_shape_addresses.h"
#include "formats/doc/structures/office_art.h"
#include "formats/doc/structures/picture_descriptor.h"

namespace {

void ReadDrawingData(std::span<const uint8_t> table_bytes, std::span<const uint8_t> embedded_bytes,
                     int64_t offset, int64_t size) {
  qw::ByteReader table(table_bytes);
  qw::ByteReader embedded(embedded_bytes);
  try {
    (void)qw::doc::OfficeArtContent::FromStream(table, embedded, offset, size);
  } catch (const qw::Exception&) {
  }
}

void ReadFile(std::span<const uint8_t> bytes) {
  using namespace qw::doc;
  const DocumentStreams streams = ReadDocumentStreams(bytes);
  const FileInformationBlock& fib = streams.fib;
  ReadDrawingData(streams.table, streams.word_document, fib.drawing_object_table.offset,
                  fib.drawing_object_table.size);
  qw::ByteReader table(streams.table);
  (void)FileShapeAddressTable::FromStream(table, fib.main_document_file_shape_table.offset,
                                          fib.main_document_file_shape_table.size);
  (void)FileShapeAddressTable::FromStream(table, fib.headers_footers_file_shape_table.offset,
                                          fib.headers_footers_file_shape_table.size);
  // Picture descriptors at the first offsets of "Data".
  qw::ByteReader data(streams.data);
  for (int64_t offset = 0; offset < 64 && offset < static_cast<int64_t>(streams.data.size());
       offset += 4) {
    try {
      (void)PictureDescriptor::FromStream(data, offset);
    } catch (const qw::Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    ReadFile(bytes);
  } catch (const qw::Exception&) {
  }
  ReadDrawingData(bytes, bytes, 0, static_cast<int64_t>(size));
  qw::ByteReader reader(bytes);
  (void)qw::doc::FileShapeAddressTable::FromStream(reader, 0, static_cast<int64_t>(size));
  try {
    (void)qw::doc::PictureDescriptor::FromStream(reader, 0);
  } catch (const qw::Exception&) {
  }
  return 0;
}
