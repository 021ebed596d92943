// Reading ZIP archives (document packages) through libzip, within limits.
//
// A package comes from outside, so the archive is checked before anything is extracted: the
// number of entries, the total of the sizes the entries declare, and, for entries above a
// minimum size, the ratio of that size to the compressed size. Extraction then never yields more
// bytes than an entry declared, so the checks made up front hold for what is read.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

namespace qw {

class Stream;

// The archive is damaged, is no archive, or is beyond a limit. The message is for the user.
class ZipException : public Exception {
 public:
  using Exception::Exception;
};

struct ZipLimits {
  int64_t max_entry_count = 20000;
  uint64_t max_total_uncompressed_size = uint64_t{1} << 30;  // 1 GiB
  uint64_t max_compression_ratio = 1000;
  // The ratio is only checked for entries larger than this: tiny parts compress very well.
  uint64_t ratio_check_minimum_size = uint64_t{1} << 20;  // 1 MiB
};

struct ZipEntryInfo {
  std::string name;  // UTF-8, as stored (backslashes kept)
  uint64_t size = 0;
  uint64_t compressed_size = 0;
  uint32_t crc = 0;
  bool is_directory = false;
};

class ZipReader {
 public:
  // Opens the archive held in `data` and checks the limits; throws ZipException.
  explicit ZipReader(std::vector<uint8_t> data, const ZipLimits& limits = {});
  // Reads the whole stream from position 0 first.
  static std::unique_ptr<ZipReader> Open(Stream& stream, const ZipLimits& limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  // Raises the list index error outside the archive.
  const ZipEntryInfo& Entry(int32_t index) const;
  const std::vector<ZipEntryInfo>& Entries() const { return entries_; }
  // The entry of that name, compared exactly; a name stored with backslashes is also found with
  // slashes.
  [[nodiscard]] std::optional<int32_t> FindEntry(std::string_view name) const;
  // The entry's bytes; throws ZipException for a damaged entry (bad data, wrong checksum, or
  // more or fewer bytes than declared).
  std::vector<uint8_t> ReadEntry(int32_t index) const;

 private:
  struct Archive;
  void CheckLimits(const ZipLimits& limits) const;

  std::vector<uint8_t> data_;
  std::unique_ptr<Archive> archive_;
  std::vector<ZipEntryInfo> entries_;
};

}  // namespace qw
