#include "platform/data/csv_data_source.h"

#include <fstream>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/text_encoding.h"
#include "base/utf.h"

namespace qw {
namespace {

[[noreturn]] void Fail(size_t line, std::string_view what) {
  throw CsvDataSourceError("CSV line " + std::to_string(line) + ": " + std::string(what));
}

// Splits the text into records of raw UTF-8 fields, checking quoting and the limits.
std::vector<std::vector<std::string>> Parse(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  size_t line = 1;
  size_t record_line = 1;
  size_t i = 0;
  bool field_started = false;  // anything read since the last separator
  const auto end_field = [&] {
    if (record.size() >= CsvDataSource::kMaxFieldCount) Fail(record_line, "more than 1000 fields");
    record.push_back(std::move(field));
    field.clear();
    field_started = false;
  };
  const auto end_record = [&] {
    end_field();
    // A blank line holds no record.
    if (!(record.size() == 1 && record[0].empty())) records.push_back(std::move(record));
    record.clear();
  };
  const auto append = [&](char c) {
    if (field.size() >= CsvDataSource::kMaxFieldLength)
      Fail(record_line, "a field is longer than 1 MiB");
    field.push_back(c);
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      if (field_started) Fail(line, "a quote inside an unquoted field");
      const size_t opened_at = line;
      ++i;
      for (;;) {
        if (i >= text.size()) Fail(opened_at, "a quoted field is not closed");
        const char q = text[i];
        if (q == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            append('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (q == '\n') ++line;
        append(q);
        ++i;
      }
      if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
        Fail(line, "text after a closing quote");
      field_started = true;
      continue;
    }
    if (c == ',') {
      end_field();
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      end_record();
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      ++line;
      record_line = line;
      continue;
    }
    append(c);
    field_started = true;
    ++i;
  }
  if (field_started || !record.empty()) end_record();
  return records;
}

std::vector<std::u16string> ToUtf16(std::vector<std::string>& fields) {
  std::vector<std::u16string> out;
  out.reserve(fields.size());
  for (const std::string& f : fields) out.push_back(Utf8ToUtf16(f));
  return out;
}

}  // namespace

std::unique_ptr<CsvDataSource> CsvDataSource::FromText(std::string_view utf8) {
  if (utf8.size() > kMaxFileSize) throw CsvDataSourceError("CSV file larger than 256 MiB");
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  if (!IsValidUtf8(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size())))
    throw CsvDataSourceError("CSV file is not valid UTF-8");
  std::vector<std::vector<std::string>> rows = Parse(utf8);
  if (rows.empty()) throw CsvDataSourceError("CSV file has no field names");
  const size_t field_count = rows[0].size();
  std::vector<std::vector<std::u16string>> records;
  records.reserve(rows.size() - 1);
  for (size_t r = 1; r < rows.size(); ++r) {
    // Values past the named fields would be dropped without a word.
    if (rows[r].size() > field_count)
      throw CsvDataSourceError("CSV record " + std::to_string(r) + " has more fields than names");
    records.push_back(ToUtf16(rows[r]));
  }
  auto source = std::unique_ptr<CsvDataSource>(new CsvDataSource());
  source->Load(ToUtf16(rows[0]), std::move(records));
  return source;
}

std::unique_ptr<CsvDataSource> CsvDataSource::Open(const std::filesystem::path& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw CsvDataSourceError("CSV file cannot be read: " + path.string());
  if (size > kMaxFileSize) throw CsvDataSourceError("CSV file larger than 256 MiB");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw CsvDataSourceError("CSV file cannot be read: " + path.string());
  std::string bytes(static_cast<size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<uintmax_t>(file.gcount()) != size)
    throw CsvDataSourceError("CSV file cannot be read: " + path.string());
  return FromText(bytes);
}

}  // namespace qw
