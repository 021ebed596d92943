/*
 * Reads and writes string tables through a fixed frame: the base class handles the marker, the
 * count, the extra-data size and the loop over entries, while virtual hooks supply the strings.
 * Reading leaves the header in fields that the hooks then use, so the header has to come first.
 * The document variables depend on the reader's position, as their values start right where the
 * name table ends. On writing, the count is taken from the list of strings just before the frame
 * runs.
 */
#include "formats/doc/structures/string_tables.h"

#include <variant>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/doc_errors.h"
#include "model/document/field_document_variables.h"
#include "model/formatting/document_settings.h"

namespace qw::doc {
namespace {

constexpr uint16_t kExtendedMarker = 0xFFFF;
// The extra data of a document variable name.
constexpr int32_t kVariableExtraDataSize = 4;

// The length prefix counts UTF-16 code units, not bytes: "abc" goes out as 3 followed by six
// bytes.
void WriteUtf16(ByteWriter& writer, std::u16string_view text) {
  writer.WriteUInt16Le(static_cast<uint16_t>(text.size()));
  for (char16_t c : text) writer.WriteUInt16Le(c);
}

}  // namespace

bool IsKeptStringCharacter(char16_t c) {
  if (c == 0xFFFF) return false;
  return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
}

void DocStringTableBase::Read(ByteReader& reader, int32_t offset, int32_t size) {
  if (size <= 0 || offset < 0 || static_cast<size_t>(offset) >= reader.Size()) return;
  if (!reader.Seek(static_cast<size_t>(offset))) return;
  // The order is that of the stream, and MinEntrySize() below needs is_extended and
  // extra_data_size already set.
  is_extended = ReadIsExtended(reader);
  count = ReadCount(reader);
  extra_data_size = ReadExtraDataSize(reader);
  ThrowIfFailed(reader);
  // Checked before the strings are read, so a damaged count cannot start a long loop. A table
  // without the marker, with a count of 10 and 4 extra bytes, needs at least 10 * (1 + 4) = 50
  // bytes left.
  if (count < 0 || extra_data_size < 0 ||
      int64_t{count} * MinEntrySize() > static_cast<int64_t>(reader.Remaining()))
    ThrowInvalidDocFile();
  ReadStrings(reader);
  ThrowIfFailed(reader);
}

void DocStringTableBase::Write(ByteWriter& writer) {
  WriteIsExtended(writer);
  WriteCount(writer);
  WriteExtraDataSize(writer);
  WriteStrings(writer);
}

void DocStringTableBase::ReadStrings(ByteReader& reader) {
  for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
    ReadString(reader);
    ReadExtraData(reader);
  }
}

bool DocStringTableBase::ReadIsExtended(ByteReader& reader) {
  return reader.U16() == kExtendedMarker;
}

int32_t DocStringTableBase::ReadCount(ByteReader& reader) { return reader.I16(); }

int32_t DocStringTableBase::ReadExtraDataSize(ByteReader& reader) { return reader.I16(); }

void DocStringTableBase::WriteStrings(ByteWriter& writer) {
  for (int32_t i = 0; i < count; ++i) {
    WriteString(writer, i);
    WriteExtraData(writer, i);
  }
}

// The marker is written whatever is_extended says, which fits the UTF-16 strings that
// DocStringTable::WriteString puts out.
void DocStringTableBase::WriteIsExtended(ByteWriter& writer) {
  writer.WriteUInt16Le(kExtendedMarker);
}

void DocStringTableBase::WriteCount(ByteWriter& writer) {
  writer.WriteUInt16Le(static_cast<uint16_t>(count));
}

void DocStringTableBase::WriteExtraDataSize(ByteWriter& writer) {
  writer.WriteUInt16Le(static_cast<uint16_t>(extra_data_size));
}

void DocStringTableBase::WriteExtraData(ByteWriter& writer, int32_t) {
  for (int32_t i = 0; i < extra_data_size; ++i) writer.WriteUInt8(0);
}

DocStringTable DocStringTable::FromStream(ByteReader& reader, int32_t offset, int32_t size) {
  DocStringTable table;
  table.Read(reader, offset, size);
  return table;
}

void DocStringTable::WriteTable(ByteWriter& writer) {
  // WriteStrings loops up to `count`, so it is refreshed from the list here; calling Write
  // directly would use whatever count was left.
  count = static_cast<int32_t>(data.size());
  if (count > 0 || should_write_empty_table) Write(writer);
}

bool DocStringTable::ReadIsExtended(ByteReader& reader) {
  const size_t start = reader.Position();
  if (reader.U16() == kExtendedMarker) return true;
  // Without the marker these two bytes are already the count, so they are given back to ReadCount:
  // a table starting 05 00 is not extended and has 5 strings.
  reader.Seek(start);
  return false;
}

void DocStringTable::ReadString(ByteReader& reader) {
  std::u16string text;
  if (is_extended) {
    const int32_t length = reader.I16();
    // A dropped character still consumes its bytes, so the next entry is found even when the kept
    // text is shorter than `length`.
    if (length < 0 || !reader.Has(2 * static_cast<size_t>(length))) ThrowInvalidDocFile();
    for (int32_t i = 0; i < length; ++i) {
      const char16_t c = reader.U16();
      if (IsKeptStringCharacter(c)) text.push_back(c);
    }
  } else {
    const uint8_t length = reader.U8();
    if (!reader.Has(length)) ThrowInvalidDocFile();
    for (int32_t i = 0; i < length; ++i) {
      // The top bit is cleared: a byte 0xC1 becomes 0x41, 'A'.
      const auto c = static_cast<char16_t>(reader.U8() & 0x7F);
      if (IsKeptStringCharacter(c)) text.push_back(c);
    }
  }
  data.push_back(std::move(text));
}

void DocStringTable::ReadExtraData(ByteReader& reader) {
  if (!reader.Skip(static_cast<size_t>(extra_data_size))) ThrowInvalidDocFile();
}

void DocStringTable::WriteString(ByteWriter& writer, int32_t index) {
  WriteUtf16(writer, data[static_cast<size_t>(index)]);
}

DocumentVariables DocumentVariables::FromStream(ByteReader& reader, int32_t offset, int32_t size) {
  DocumentVariables variables;
  DocStringTable names = DocStringTable::FromStream(reader, offset, size);
  // FromStream leaves the reader just past the names, where the values begin. Without names there
  // are no values to look for, and the reader may not even have been moved to `offset`.
  if (names.data.empty()) return variables;
  variables.names = std::move(names.data);
  for (size_t i = 0; i < variables.names.size(); ++i) {
    const int32_t length = reader.U16();
    ThrowIfFailed(reader);
    if (!reader.Has(2 * static_cast<size_t>(length))) ThrowInvalidDocFile();
    std::u16string value;
    // Values keep all their characters, unlike the names, which pass through
    // IsKeptStringCharacter.
    for (int32_t k = 0; k < length; ++k) value.push_back(reader.U16());
    variables.values.push_back(std::move(value));
  }
  return variables;
}

void DocumentVariables::SetVariables(DocumentVariableCollection& variables,
                                     DocumentSettings& settings) const {
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (names[i] == kUpdateDocVariableName) {
      settings.SetUpdateFieldsBeforePrintFromDocVar(values[i]);
      continue;
    }
    variables.Add(names[i], Value(values[i]));
  }
}

DocumentVariables DocumentVariables::FromVariablesCollection(DocumentVariableCollection& variables,
                                                             const DocumentSettings& settings) {
  DocumentVariables result;
  for (const std::u16string& name : variables.GetVariableNames()) {
    result.names.push_back(name);
    // An empty value stays empty: read back it is what the user wrote.
    result.values.push_back(DocumentVariableText(variables.GetItem(name)));
  }
  // Auto is not written: without the reserved name, SetVariables leaves the setting alone.
  if (settings.UpdateDocVariablesBeforePrint() != UpdateDocVariablesBeforePrint::Auto) {
    result.names.emplace_back(kUpdateDocVariableName);
    result.values.push_back(settings.GetUpdateFieldsBeforePrintDocVarValue());
  }
  return result;
}

// Names and values go out as two separate runs, so both lists need the same length: the reader
// expects one value for each name.
void DocumentVariables::Write(ByteWriter& writer) const {
  DocStringTable table;
  table.data = names;
  table.extra_data_size = kVariableExtraDataSize;
  table.WriteTable(writer);
  if (names.empty()) return;
  for (const std::u16string& value : values) WriteUtf16(writer, value);
}

void RmdThreading::Write(ByteWriter& writer) const {
  const int32_t sizes[] = {8, 0, 2, 0, 2, 0};
  for (int32_t size : sizes) {
    DocStringTable table;
    table.should_write_empty_table = true;
    table.extra_data_size = size;
    table.WriteTable(writer);
  }
}

}  // namespace qw::doc
