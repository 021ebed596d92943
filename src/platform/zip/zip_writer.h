// Writes a ZIP archive into memory, one entry at a time in the order given: each entry is
// deflated as it is added, so the caller need not hold all of them at once. Names are UTF-8 (the
// language-encoding flag is set) with backslashes turned into slashes; every entry carries the
// same fixed time stamp (1980-01-01 00:00), so equal content gives equal bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class ZipWriter {
 public:
  ZipWriter() = default;

  // Throws when the name is empty or already used, or the archive would outgrow the classic
  // ZIP limits (65535 entries, 4 GB).
  void AddEntry(std::string_view name, std::span<const uint8_t> data);
  void AddEntry(std::string_view name, std::string_view data);
  // Writes the central directory and hands the archive over; the writer is empty afterwards.
  [[nodiscard]] std::vector<uint8_t> Finish();

  size_t EntryCount() const { return entries_.size(); }
  const std::string& EntryName(size_t index) const { return entries_[index].name; }

 private:
  struct Entry {
    std::string name;
    uint32_t crc;
    uint32_t compressed_size;
    uint32_t size;
    uint32_t offset;
  };
  std::vector<uint8_t> out_;
  std::vector<Entry> entries_;
};

}  // namespace qw
