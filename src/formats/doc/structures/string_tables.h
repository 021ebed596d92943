// String tables of a Word 97-2003 file: a count, an optional marker that the strings are UTF-16,
// the size of the extra data after each string, and the strings with their extra data. The
// document variables are a table of names followed by one value per name; the revision-mark
// threading block the writer emits is six empty tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
class DocumentSettings;
class DocumentVariableCollection;
}  // namespace qw

namespace qw::doc {

// Characters below 0x20 other than tab, line feed and carriage return, and 0xFFFF, are dropped
// from the text of string tables.
[[nodiscard]] bool IsKeptStringCharacter(char16_t c);

// The reading and writing frame of every string table; subclasses read and write the strings
// and their extra data.
class DocStringTableBase {
 public:
  virtual ~DocStringTableBase() = default;
  // Nothing is read for a size of 0 or an offset past the stream; a table reaching past the end
  // of the stream, or counting more entries than its bytes hold, ends the import.
  void Read(ByteReader& reader, int32_t offset, int32_t size);
  void Write(ByteWriter& writer);

  bool is_extended = false;
  int32_t count = 0;
  int32_t extra_data_size = 0;

 protected:
  virtual void ReadStrings(ByteReader& reader);
  // True when the 16 bits are 0xFFFF.
  virtual bool ReadIsExtended(ByteReader& reader);
  virtual int32_t ReadCount(ByteReader& reader);
  virtual int32_t ReadExtraDataSize(ByteReader& reader);
  virtual void WriteStrings(ByteWriter& writer);
  virtual void WriteIsExtended(ByteWriter& writer);
  virtual void WriteCount(ByteWriter& writer);
  virtual void WriteExtraDataSize(ByteWriter& writer);
  virtual void ReadString(ByteReader&) {}
  virtual void ReadExtraData(ByteReader&) {}
  virtual void WriteString(ByteWriter&, int32_t) {}
  // Zeros.
  virtual void WriteExtraData(ByteWriter& writer, int32_t index);
  // The fewest bytes one entry takes (its length field), against which the count is checked.
  virtual int32_t MinEntrySize() const { return 0; }
};

// Strings kept in a list; extra data skipped on reading and zero-filled on writing.
class DocStringTable : public DocStringTableBase {
 public:
  static DocStringTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  // Nothing is written for an empty table unless `should_write_empty_table` says so.
  void WriteTable(ByteWriter& writer);

  bool should_write_empty_table = false;
  std::vector<std::u16string> data;

 protected:
  // A table without the marker starts with its count.
  bool ReadIsExtended(ByteReader& reader) override;
  // UTF-16 for an extended table, else one-byte lengths and 7-bit ASCII; control characters
  // other than tab, line feed and carriage return, and 0xFFFF, are dropped.
  void ReadString(ByteReader& reader) override;
  void ReadExtraData(ByteReader& reader) override;
  void WriteString(ByteWriter& writer, int32_t index) override;
  int32_t MinEntrySize() const override { return (is_extended ? 2 : 1) + extra_data_size; }
};

class DocumentVariables {
 public:
  static inline constexpr const char16_t* kUpdateDocVariableName = u"__dx_updateDocVarBeforePrint";

  static DocumentVariables FromStream(ByteReader& reader, int32_t offset, int32_t size);
  // The reserved name sets when fields are updated before printing; every other name becomes a
  // variable of the document.
  void SetVariables(DocumentVariableCollection& variables, DocumentSettings& settings) const;
  static DocumentVariables FromVariablesCollection(DocumentVariableCollection& variables,
                                                   const DocumentSettings& settings);
  // Nothing when there are no names.
  void Write(ByteWriter& writer) const;

  std::vector<std::u16string> names;
  std::vector<std::u16string> values;
};

// Six empty tables (message, style, author attribute, author value, message attribute, message
// value): 36 bytes.
class RmdThreading {
 public:
  void Write(ByteWriter& writer) const;
};

}  // namespace qw::doc
