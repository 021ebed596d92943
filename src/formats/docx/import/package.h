// The parts of a ZIP package, read when asked for: names match without case and with either
// slash, and the archive limits (entries, total size, compression ratio) are checked before
// anything is extracted, so a ZIP bomb is refused and no part is held twice.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qw::docx {

struct PackageLimits {
  int64_t max_entries = 20000;
  uint64_t max_total_size = uint64_t{1} << 30;
  // Only entries above 1 MiB are held to the ratio: small parts compress very well.
  uint64_t max_ratio = 1000;
};

class Package {
 public:
  // None when the bytes are no ZIP archive or break the limits. The bytes must outlive it.
  static std::unique_ptr<Package> Open(std::span<const uint8_t> bytes, PackageLimits limits = {});
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // The number of entries whose names contain ".rels" or "document.xml" (the format's mark).
  int32_t CountPackageEntries() const;
  bool HasPart(std::string_view name) const;
  // The bytes of a part; none when absent or unreadable.
  std::optional<std::vector<uint8_t>> ReadPart(std::string_view name) const;

  // "/a/./b/../c" from a source part's folder: OPC resolution of a relationship target; none
  // when it leaves the package root.
  static std::optional<std::string> ResolveTarget(std::string_view base_folder,
                                                  std::string_view target);

 private:
  Package() = default;
  static std::string Key(std::string_view name);
  void* archive_ = nullptr;  // zip_t
  std::map<std::string, uint64_t> index_;
  std::vector<std::string> names_;
};

}  // namespace qw::docx
