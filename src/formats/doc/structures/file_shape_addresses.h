// Where the floating shapes of a story are anchored: a plex of character positions and, for each,
// the shape's identifier, rectangle in twips, what it is measured from and how text wraps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/formatting/floating_object_properties.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

class FileShapeAddress {
 public:
  static constexpr size_t kSize = 26;

  static FileShapeAddress FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;

  int32_t shape_identifier = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  RichEditShapeRelativeHorizontalPosition horizontal_position_type =
      RichEditShapeRelativeHorizontalPosition::Margin;
  RichEditShapeRelativeVerticalPosition vertical_position_type =
      RichEditShapeRelativeVerticalPosition::Margin;
  // The model's wrap types, plus 255 for a shape in front of or behind the text.
  DrawingObjectTextWrapType text_wrap_type = DrawingObjectTextWrapType::None;
  DrawingObjectTextWrapSide text_wrap_side = DrawingObjectTextWrapSide::Both;
  bool is_behind_doc = false;
  // The record decided IsBehindDoc (only a shape that no text wraps round does).
  bool use_is_behind_doc = false;
  bool locked = false;
  int32_t text_box_count = 0;

  int32_t WidthInTwips() const { return right - left; }
  int32_t HeightInTwips() const { return bottom - top; }
};

class FileShapeAddressTable {
 public:
  // Empty for a size of 0 or a table that does not lie inside the stream.
  static FileShapeAddressTable FromStream(ByteReader& reader, int64_t offset, int64_t size);
  void AddEntry(int32_t character_position, const FileShapeAddress& address);
  void Finish(int32_t last_character_position);
  // Nothing when no position was added.
  void Write(ByteWriter& writer) const;

  // One address per anchor position; a second anchor at a position is ignored.
  const std::map<int32_t, const FileShapeAddress*>& TranslationTable() const {
    return translation_table_;
  }
  size_t AddressesCount() const { return addresses_.size(); }
  const std::vector<int32_t>& CharacterPositions() const { return character_positions_; }
  const FileShapeAddress& Address(size_t index) const { return *addresses_[index]; }

 private:
  std::vector<int32_t> character_positions_;
  std::vector<std::unique_ptr<FileShapeAddress>> addresses_;
  std::map<int32_t, const FileShapeAddress*> translation_table_;
};

}  // namespace qw::doc
