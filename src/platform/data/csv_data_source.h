// A tabular source over a CSV file the user chose: UTF-8, fields quoted as RFC 4180 has it
// (a quoted field may hold commas, line breaks and doubled quotes), the first line the field
// names. The whole file is checked before any record is kept, so a bad file never gives a
// partial merge: it raises CsvDataSourceError, naming the line where it can.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/exception.h"
#include "platform/data/tabular_data_source.h"

namespace qw {

class CsvDataSourceError : public Exception {
 public:
  using Exception::Exception;
};

class CsvDataSource final : public MemoryTabularDataSource {
 public:
  // What a file may hold; beyond these it is refused.
  static constexpr uintmax_t kMaxFileSize = uintmax_t{256} << 20;
  static constexpr size_t kMaxFieldCount = 1000;
  static constexpr size_t kMaxFieldLength = size_t{1} << 20;  // bytes of one value

  static std::unique_ptr<CsvDataSource> Open(const std::filesystem::path& path);
  static std::unique_ptr<CsvDataSource> FromText(std::string_view utf8);

 private:
  CsvDataSource() = default;
};

}  // namespace qw
