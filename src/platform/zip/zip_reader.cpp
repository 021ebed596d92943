/*
 * Opens a ZIP archive held in memory, copies the details of its entries into a list and tests that
 * list against the limits, all before the constructor returns. Lookups are then answered from the
 * list, while ReadEntry goes back to libzip with the same index, so the list must keep libzip's
 * order. The libzip handle reads straight from the reader's own buffer, which therefore has to
 * stay unchanged as long as the handle lives.
 */
#include "platform/zip/zip_reader.h"

#include <zip.h>

#include <algorithm>

#include "base/format.h"
#include "base/stream.h"

namespace qw {

namespace {

// Messages name what is wrong in the user's terms; the reader above turns them into its
// format's own error.
constexpr std::u16string_view kDamaged = u"The archive is damaged or is not a ZIP archive.";

[[noreturn]] void Fail(std::u16string_view message) { throw ZipException(std::u16string(message)); }

std::string ToSlashes(std::string_view name) {
  std::string result(name);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

}  // namespace

struct ZipReader::Archive {
  zip_t* handle = nullptr;
  // Discarding closes the archive without writing. The reader declares this after its buffer, so
  // the handle goes first, also when the constructor throws halfway.
  ~Archive() {
    if (handle) zip_discard(handle);
  }
};

ZipReader::ZipReader(std::vector<uint8_t> data, const ZipLimits& limits)
    : data_(std::move(data)), archive_(std::make_unique<Archive>()) {
  zip_error_t error;
  zip_error_init(&error);
  // An empty buffer is no archive; libzip would take it as a new, empty one.
  if (data_.empty()) Fail(kDamaged);
  // The 0 leaves the buffer in our ownership: libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer_create(data_.data(), data_.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    Fail(kDamaged);
  }
  archive_->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  // A successful open hands the source to the archive; after a failed one it is still ours to
  // free.
  if (!archive_->handle) {
    zip_source_free(source);
    Fail(kDamaged);
  }
  const zip_int64_t count = zip_get_num_entries(archive_->handle, 0);
  if (count < 0) Fail(kDamaged);
  // Tested before the reserve below, so an inflated count cannot cause a large allocation.
  if (count > limits.max_entry_count) {
    Fail(Format(u"The archive holds more than %d entries.", limits.max_entry_count));
  }
  entries_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_->handle, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &stat) !=
            0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
      Fail(kDamaged);
    }
    ZipEntryInfo entry;
    entry.name = stat.name;
    entry.size = stat.size;
    // Without a known compressed size the full size stands in, which the ratio check then accepts.
    entry.compressed_size = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : stat.size;
    entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
    entry.is_directory = !entry.name.empty() && entry.name.back() == '/';
    entries_.push_back(std::move(entry));
  }
  CheckLimits(limits);
}

std::unique_ptr<ZipReader> ZipReader::Open(Stream& stream, const ZipLimits& limits) {
  stream.SetPosition(0);
  return std::make_unique<ZipReader>(stream.ReadToEnd(), limits);
}

ZipReader::~ZipReader() = default;

void ZipReader::CheckLimits(const ZipLimits& limits) const {
  uint64_t total = 0;
  for (const ZipEntryInfo& entry : entries_) {
    // The total never exceeds the limit, so the subtraction cannot wrap, whereas adding first
    // could. With a limit of 1024 MiB and 600 used, an entry of 500 is refused because 424 are
    // left.
    if (entry.size > limits.max_total_uncompressed_size - total) {
      Fail(u"The archive would unpack to more data than is allowed.");
    }
    total += entry.size;
    // By default an entry of 2,097,152 bytes gives 2097 after the division, so it is refused at
    // 2000 compressed bytes and accepted at 2097.
    if (entry.size > limits.ratio_check_minimum_size) {
      // Divided, not multiplied, so that nothing overflows; a compressed size of 0 fails.
      if (entry.size / std::max<uint64_t>(limits.max_compression_ratio, 1) >
          entry.compressed_size) {
        Fail(u"An entry of the archive is compressed suspiciously well.");
      }
    }
  }
}

const ZipEntryInfo& ZipReader::Entry(int32_t index) const { return CheckedItem(entries_, index); }

std::optional<int32_t> ZipReader::FindEntry(std::string_view name) const {
  const std::string wanted = ToSlashes(name);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name || ToSlashes(entries_[i].name) == wanted) {
      return static_cast<int32_t>(i);
    }
  }
  return std::nullopt;
}

std::vector<uint8_t> ZipReader::ReadEntry(int32_t index) const {
  const ZipEntryInfo& entry = Entry(index);
  zip_file_t* file = zip_fopen_index(archive_->handle, static_cast<zip_uint64_t>(index), 0);
  if (!file) Fail(kDamaged);
  std::vector<uint8_t> bytes(entry.size);
  zip_int64_t read = 0;
  uint64_t done = 0;
  // zip_fread may return less than was asked for, so reading goes on until the buffer is full, the
  // data ends or an error comes.
  while (done < bytes.size()) {
    read = zip_fread(file, bytes.data() + done, bytes.size() - done);
    if (read <= 0) break;
    done += static_cast<uint64_t>(read);
  }
  // One byte more must not be there: an entry is never read beyond what it declared.
  uint8_t extra = 0;
  // This read also takes libzip to the end of the data, where it compares the checksum.
  const zip_int64_t beyond = read < 0 ? -1 : zip_fread(file, &extra, 1);
  const int closed = zip_fclose(file);
  if (read < 0 || beyond != 0 || closed != 0 || done != bytes.size()) Fail(kDamaged);
  return bytes;
}

}  // namespace qw
