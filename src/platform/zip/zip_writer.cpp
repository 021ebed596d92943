/*
 * Builds a ZIP archive in one growing byte vector. Adding an entry appends its local header, name
 * and deflated data, and records the checksum, sizes and starting offset; Finish repeats those
 * records as the central directory and closes with the end record. The offsets are positions in
 * that vector, so nothing may be inserted ahead of an entry once it is written. An entry's
 * arguments and sizes are checked before its first byte is appended, so a refused one leaves the
 * archive as it was.
 */
#include "platform/zip/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "base/exception.h"

namespace qw {
namespace {

constexpr uint16_t kVersion = 20;
constexpr uint16_t kUtf8NameFlag = 0x0800;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kDosTime = 0;                        // 00:00:00
// A DOS date holds the years since 1980 from bit 9, the month from bit 5 and the day below, so
// this comes to 33.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr size_t kMaxEntries = 0xFFFF;

// Low byte first, as ZIP requires. Bits above the sixteenth are dropped, so the caller keeps the
// value in range.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

[[noreturn]] void ThrowTooLarge() {
  throw Exception(std::string_view("The package is too large to be written"));
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> data) {
  z_stream stream{};
  // The negative window size asks for a raw deflate stream without zlib's header and trailer,
  // which is the form ZIP stores.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw Exception(std::string_view("The compressor could not be started"));
  // deflateBound gives the worst case, so a single call with Z_FINISH has room to complete; any
  // status but Z_STREAM_END is a failure.
  std::vector<uint8_t> result(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = result.data();
  stream.avail_out = static_cast<uInt>(result.size());
  const int status = deflate(&stream, Z_FINISH);
  result.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw Exception(std::string_view("The compressor failed"));
  return result;
}

}  // namespace

void ZipWriter::AddEntry(std::string_view name, std::string_view data) {
  AddEntry(name, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

void ZipWriter::AddEntry(std::string_view name, std::span<const uint8_t> data) {
  std::string entry_name(name);
  std::replace(entry_name.begin(), entry_name.end(), '\\', '/');
  if (entry_name.empty() || entry_name.size() > 0xFFFF)
    throw ArgumentException(std::string_view("The entry name is not valid"));
  // Compared after the slashes are turned, so "a\b" and "a/b" count as the same name.
  for (const Entry& entry : entries_) {
    if (entry.name == entry_name)
      throw ArgumentException(std::string_view("The entry name is used twice"));
  }
  constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
  if (entries_.size() >= kMaxEntries || data.size() >= kLimit) ThrowTooLarge();
  // zlib counts in 32 bits; the size check above keeps the input within it.
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
  const std::vector<uint8_t> packed = Deflate(data);
  const uint64_t offset = out_.size();
  // The fixed part of a local header takes 30 bytes. The sum is made in 64 bits, so it cannot wrap
  // before it is compared, and the offset and packed size then fit their 32-bit fields.
  if (offset + 30 + entry_name.size() + packed.size() >= kLimit) ThrowTooLarge();

  Put32(out_, 0x04034b50);
  Put16(out_, kVersion);
  Put16(out_, kUtf8NameFlag);
  Put16(out_, kDeflated);
  Put16(out_, kDosTime);
  Put16(out_, kDosDate);
  Put32(out_, crc);
  Put32(out_, static_cast<uint32_t>(packed.size()));
  Put32(out_, static_cast<uint32_t>(data.size()));
  Put16(out_, static_cast<uint32_t>(entry_name.size()));
  Put16(out_, 0);
  out_.insert(out_.end(), entry_name.begin(), entry_name.end());
  out_.insert(out_.end(), packed.begin(), packed.end());
  entries_.push_back({std::move(entry_name), crc, static_cast<uint32_t>(packed.size()),
                      static_cast<uint32_t>(data.size()), static_cast<uint32_t>(offset)});
}

std::vector<uint8_t> ZipWriter::Finish() {
  const uint64_t directory_offset = out_.size();
  for (const Entry& entry : entries_) {
    Put32(out_, 0x02014b50);
    // The version stands twice in a directory record: the one that made the entry and the one
    // needed to read it.
    Put16(out_, kVersion);
    Put16(out_, kVersion);
    Put16(out_, kUtf8NameFlag);
    Put16(out_, kDeflated);
    Put16(out_, kDosTime);
    Put16(out_, kDosDate);
    Put32(out_, entry.crc);
    Put32(out_, entry.compressed_size);
    Put32(out_, entry.size);
    Put16(out_, static_cast<uint32_t>(entry.name.size()));
    Put16(out_, 0);  // extra field
    Put16(out_, 0);  // comment
    Put16(out_, 0);  // disk
    Put16(out_, 0);  // internal attributes
    Put32(out_, 0);  // external attributes
    Put32(out_, entry.offset);
    out_.insert(out_.end(), entry.name.begin(), entry.name.end());
  }
  const uint64_t directory_size = out_.size() - directory_offset;
  // The directory itself may push the archive over the limit, so the size is tested again before
  // it is narrowed to 32 bits.
  if (out_.size() >= std::numeric_limits<uint32_t>::max()) ThrowTooLarge();
  Put32(out_, 0x06054b50);
  Put16(out_, 0);
  Put16(out_, 0);
  // The entries on this disk and the entries in total, which are equal because the archive is a
  // single disk.
  Put16(out_, static_cast<uint32_t>(entries_.size()));
  Put16(out_, static_cast<uint32_t>(entries_.size()));
  Put32(out_, static_cast<uint32_t>(directory_size));
  Put32(out_, static_cast<uint32_t>(directory_offset));
  Put16(out_, 0);
  // With the records and the bytes both gone, the next entry starts a new archive at offset 0.
  entries_.clear();
  return std::exchange(out_, {});
}

}  // namespace qw
