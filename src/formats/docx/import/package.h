// The parts of a DOCX package over the ZIP layer, each extracted when it is read: names match
// without case and with either slash, and the archive limits (entries, total size, compression
// ratio) are checked before anything is extracted, so a ZIP bomb is refused and the package is
// never held twice.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_reader.h"

namespace qw::docx {

class Package {
 public:
  // None when the bytes are no ZIP archive, break the limits or hold two entries of one name
  // (which of them is the part differs between programs); `reason`, when given, receives the
  // sentence that says which.
  static std::unique_ptr<Package> Open(std::vector<uint8_t> bytes, const ZipLimits& limits = {},
                                       std::u16string* reason = nullptr);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // The number of entries whose names contain ".rels" or "document.xml" (the format's mark).
  int32_t CountPackageEntries() const;
  bool HasPart(std::string_view name) const;
  // The bytes of a part; none when absent or damaged (`damage`, when given, then receives the
  // sentence that says how; it stays empty for an absent part).
  [[nodiscard]] std::optional<std::vector<uint8_t>> ReadPart(
      std::string_view name, std::u16string* damage = nullptr) const;

  // "/a/./b/../c" from a source part's folder: OPC resolution of a relationship target; none
  // when it leaves the package root.
  [[nodiscard]] static std::optional<std::string> ResolveTarget(std::string_view base_folder,
                                                                std::string_view target);

 private:
  explicit Package(std::unique_ptr<ZipReader> archive);
  static std::string Key(std::string_view name);
  std::unique_ptr<ZipReader> archive_;
  std::map<std::string, int32_t> index_;
};

}  // namespace qw::docx
