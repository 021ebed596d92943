// Builds small ZIP archives in memory for tests, with libzip's writer.
#pragma once
#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qw::testing {

// Names one file to pack; MakeZip adds the entries in order to an archive held in a memory buffer
// and returns its finished bytes.
struct ZipTestEntry {
  std::string name;
  std::string data;
  bool store = false;  // kept uncompressed
};

inline std::vector<uint8_t> MakeZip(const std::vector<ZipTestEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive releases its reference to the buffer, so this extra one keeps the result
  // readable until the zip_source_free below.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot make a test archive");
  for (const ZipTestEntry& entry : entries) {
    // The final 0 leaves the data with the caller: libzip reads it as late as zip_close, so the
    // entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write a test archive");
  zip_source_open(target);
  // Seeking to the end gives the size to allocate; the rewind makes the read start at byte 0.
  zip_source_seek(target, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace qw::testing
