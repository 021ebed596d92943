// Model formatting as groups of property modifiers: each action looks at one property and, when
// the record uses it, writes the modifier the reader turns back into it. Lists hold only what the
// record itself sets, except sections, whose every property is written.
#pragma once

#include <cstdint>
#include <vector>

#include "model/formatting/character_formatting_info.h"
#include "model/formatting/paragraph_formatting_info.h"

namespace qw {
class ByteWriter;
class CustomDocumentModel;
class FrameProperties;
class Section;
class TabFormattingInfo;
}  // namespace qw

namespace qw::doc {

// The DOC index of the default paragraph font and of the normal paragraph style.
inline constexpr int32_t kDefaultCharacterStyleIndex = 10;
inline constexpr int32_t kNormalStyleIndex = 0;

struct PictureBulletInformation;

class CharacterPropertiesActions {
 public:
  // Without a record only the style, special and picture modifiers are written.
  CharacterPropertiesActions(const CustomDocumentModel& model,
                             const qw::CharacterFormattingInfo* info,
                             CharacterFormattingOptions options, int32_t font_index);

  // The run's list: its style (none for 10), then its own properties; a style-10 run of a
  // normal-style paragraph always carries its size.
  [[nodiscard]] std::vector<uint8_t> CreateCharacterPropertiesModifiers(
      int32_t character_style_index = kDefaultCharacterStyleIndex,
      int32_t paragraph_style_index = kNormalStyleIndex, bool special_symbol = false);
  // A list level's character list: no style, the two picture-bullet modifiers at the end.
  [[nodiscard]] std::vector<uint8_t> CreateListLevelModifiers(bool suppress_bullet_resize);
  [[nodiscard]] std::vector<uint8_t> CreateInlinePicturePropertiesModifiers(
      int32_t character_style_index, int32_t data_stream_offset);

 private:
  void WriteProperties(ByteWriter& writer, bool default_font_size);
  int32_t DefaultDoubleFontSize() const;

  const CustomDocumentModel& model_;
  const qw::CharacterFormattingInfo* info_;
  CharacterFormattingOptions options_;
  int32_t font_index_;
};

// What a paragraph, a paragraph style or a list level carries besides its formatting.
struct ParagraphModifierSource {
  const ParagraphFormattingInfo* info = nullptr;
  ParagraphFormattingOptions options;
  const TabFormattingInfo* tabs = nullptr;
  // -1: no list of its own; -2: numbering removed; otherwise the model's list index.
  int32_t numbering_list_index = -1;
  int32_t list_level_index = 0;
  const FrameProperties* frame = nullptr;
};

class ParagraphPropertiesActions {
 public:
  ParagraphPropertiesActions(const CustomDocumentModel& model,
                             const ParagraphModifierSource& source)
      : model_(model), source_(source) {}
  [[nodiscard]] std::vector<uint8_t> CreateParagraphPropertyModifiers();

 private:
  void WriteProperties(ByteWriter& writer);

  const CustomDocumentModel& model_;
  ParagraphModifierSource source_;
};

// The SEPX of a section: every property, defaults included.
[[nodiscard]] std::vector<uint8_t> CreateSectionPropertiesModifiers(const Section& section);

}  // namespace qw::doc
