// Compound files (the structured storage container of MS-CFB): a reader over bytes in memory and
// a writer that builds a whole file. The reader trusts nothing: every sector number is checked
// against the file, every chain is bounded by the number of sectors the file can hold and checked
// for loops, and the directory tree is walked with a depth limit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/exception.h"

namespace qw {

class Stream;

// A compound file is damaged or is none.
class CompoundFileException : public Exception {
 public:
  using Exception::Exception;
};

struct CompoundFileEntry {
  std::u16string name;
  bool is_storage = false;
  uint64_t size = 0;
  uint32_t start_sector = 0;
  // Directory indexes of the entry's children (storages only), in tree order.
  std::vector<uint32_t> children;
};

class CompoundFileReader {
 public:
  // True when the bytes begin with the compound-file signature.
  static bool HasSignature(std::span<const uint8_t> data);

  // Reads the header, the FAT (through the DIFAT), the mini FAT and the directory; throws
  // CompoundFileException when any of them is damaged. The bytes must outlive the reader.
  explicit CompoundFileReader(std::span<const uint8_t> data);

  const std::vector<CompoundFileEntry>& Entries() const { return entries_; }
  const CompoundFileEntry& Root() const { return entries_[0]; }
  // The child of a storage with this name, compared as MS-CFB says (upper-cased code units);
  // none when absent.
  [[nodiscard]] std::optional<uint32_t> FindChild(uint32_t storage, std::u16string_view name) const;
  // A path of names from the root ("a/b/c"); none when any step is absent.
  [[nodiscard]] std::optional<uint32_t> Find(std::u16string_view path) const;
  // The bytes of a stream entry (bounded by what the file holds).
  std::vector<uint8_t> ReadStream(uint32_t entry) const;

 private:
  std::vector<uint32_t> Chain(const std::vector<uint32_t>& table, uint32_t start,
                              uint64_t limit) const;
  std::span<const uint8_t> Sector(uint32_t index) const;
  void ReadDirectory();

  std::span<const uint8_t> data_;
  uint32_t sector_size_ = 512;
  uint32_t mini_sector_size_ = 64;
  uint32_t mini_stream_cutoff_ = 4096;
  uint32_t sector_count_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> mini_fat_;
  std::vector<uint32_t> mini_stream_sectors_;
  std::vector<CompoundFileEntry> entries_;
  std::vector<uint32_t> left_, right_, child_;
};

// Builds a version 3 compound file (512-byte sectors) from storages and streams given by path.
class CompoundFileWriter {
 public:
  CompoundFileWriter();
  // Adds a stream at a path of storages separated by "/"; missing storages are made.
  void AddStream(std::u16string_view path, std::vector<uint8_t> data);
  // The whole file.
  std::vector<uint8_t> Save() const;
  // Writes the whole file at the output's position.
  void Save(Stream& output) const;

 private:
  struct Node {
    std::u16string name;
    bool is_storage = false;
    std::vector<uint8_t> data;
    std::vector<size_t> children;
  };
  size_t StorageAt(std::u16string_view path, bool create_last);
  size_t ChildNamed(size_t parent, std::u16string_view name, bool is_storage);
  std::vector<Node> nodes_;
};

// The MS-CFB ordering of sibling names: shorter first, then code unit by code unit upper-cased.
int32_t CompareCompoundFileNames(std::u16string_view a, std::u16string_view b);

}  // namespace qw
