// The field table of a story (PLCFFLD): the story positions of its field characters (begin 0x13,
// separator 0x14, end 0x15) and a two-byte descriptor for each, plus the data a HYPERLINK field
// keeps in the "Data" stream.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// The kinds of fields the reader treats apart from others.
enum class FieldType : uint8_t { None, Ref, NoteRef, Hyperlink, FormDropdown };

// The field type code (flt) of a field name; 1 (unknown) for a name the table lacks. Field names
// are not case-sensitive.
[[nodiscard]] uint8_t LookupFieldTypeCode(std::u16string_view name);
// The code a field gets from the first word of its code: 34 for "=", 1 for EQ.
[[nodiscard]] uint8_t FieldTypeCodeFromToken(std::u16string_view token);
// The first word of a field code ("=" alone when the code starts with it).
[[nodiscard]] std::u16string_view FirstFieldCodeWord(std::u16string_view code);

enum class FieldBoundaryType : uint16_t { Begin = 19, Separator = 20, End = 21 };

class IDocFieldDescriptor {
 public:
  virtual ~IDocFieldDescriptor() = default;
  virtual FieldBoundaryType BoundaryType() const = 0;
  virtual void Write(ByteWriter& writer) const = 0;
};

class DocFieldBeginDescriptor final : public IDocFieldDescriptor {
 public:
  explicit DocFieldBeginDescriptor(uint8_t field_type) : field_type_(field_type) {}
  FieldBoundaryType BoundaryType() const override { return FieldBoundaryType::Begin; }
  void Write(ByteWriter& writer) const override;
  uint8_t FieldTypeCode() const { return field_type_; }
  FieldType CalcFieldType() const;

 private:
  uint8_t field_type_;
};

class DocFieldSeparatorDescriptor final : public IDocFieldDescriptor {
 public:
  FieldBoundaryType BoundaryType() const override { return FieldBoundaryType::Separator; }
  void Write(ByteWriter& writer) const override;
};

class DocFieldEndDescriptor final : public IDocFieldDescriptor {
 public:
  static constexpr uint8_t kHasSeparator = 0x80;
  static constexpr uint8_t kNested = 0x40;
  static constexpr uint8_t kLocked = 0x10;

  explicit DocFieldEndDescriptor(uint8_t properties = kHasSeparator) : properties_(properties) {}
  FieldBoundaryType BoundaryType() const override { return FieldBoundaryType::End; }
  void Write(ByteWriter& writer) const override;
  uint8_t Properties() const { return properties_; }

 private:
  uint8_t properties_;
};

// A descriptor as stored: the low three bits of the first byte give its kind; any other kind
// ends the import as an invalid file.
[[nodiscard]] std::unique_ptr<IDocFieldDescriptor> ReadFieldDescriptor(ByteReader& reader);

// The entry a drop-down form field shows, from its form field data at `offset` of the "Data"
// stream (a 68-byte header, then the data: the kind, the chosen entry, the texts, the entries).
// None when the data there is no drop-down's or is cut short.
[[nodiscard]] std::optional<std::u16string> ReadDropDownResult(std::span<const uint8_t> data,
                                                               int32_t offset);

class DocFieldTable {
 public:
  // (size - 4) / 6 descriptors after one position more; nothing for a table outside the stream.
  static DocFieldTable FromStream(ByteReader& reader, int32_t offset, int32_t size);

  // Null past the end.
  const IDocFieldDescriptor* GetFieldDescriptorByIndex(size_t index) const;
  size_t DescriptorCount() const { return field_descriptors_.size(); }
  const std::vector<int32_t>& CharacterPositions() const { return character_positions_; }

  void AddEntry(int32_t character_position, std::unique_ptr<IDocFieldDescriptor> descriptor);
  void Finish(int32_t last_character_position);
  bool IsEmpty() const { return character_positions_.empty(); }
  // Nothing when the table holds no positions.
  void Write(ByteWriter& writer) const;

 private:
  std::vector<int32_t> character_positions_;
  std::vector<std::unique_ptr<IDocFieldDescriptor>> field_descriptors_;
};

// The data of a HYPERLINK field's 0x01 character in "Data": a picture header of 68 bytes, then
// the link's flags and its optional display and target frame names.
class DocHyperlinkInfo {
 public:
  static constexpr uint32_t kHasDisplayName = 0x10;
  static constexpr uint32_t kHasTargetFrameName = 0x80;

  // An invalid file for another header size or data past the stream.
  DocHyperlinkInfo(ByteReader& data_stream, int32_t offset);

  uint8_t hyperlink_information_flags = 0;
  uint32_t hyperlink_object_flags = 0;
  std::u16string display_name;
  std::u16string target_frame_name;
};

}  // namespace qw::doc
