// The WordprocessingML spellings of the model's enumerated values, one table per enumeration,
// shared by the DOCX reader and writer so that the two directions can never drift apart. Every
// value has its OpenXML form (the one DOCX uses) and its WordML form (the older dialect, which
// spells multi-word values in lower case with hyphens). The writer looks values up by key, the
// readers keys by value. The tables are built on first use and read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/exception.h"

namespace qw {
enum class UnderlineType : uint8_t;
enum class ParagraphAlignment : uint8_t;
enum class ParagraphLineSpacing : uint8_t;
enum class TabAlignmentType : uint8_t;
enum class TabLeaderType : uint8_t;
enum class TextDirection : uint8_t;
enum class VerticalAlignment : uint8_t;
enum class ShadingPattern : uint8_t;
enum class RichEditSectionStartType : uint8_t;
enum class RichEditLineNumberingRestart : uint8_t;
enum class FootNotePosition : uint8_t;
enum class NumberingFormat : uint8_t;
enum class NumberingType : uint8_t;
enum class ListNumberAlignment : uint8_t;
enum class WidthUnitType : uint8_t;
enum class RichEditTableLayoutType : uint8_t;
enum class HeightUnitType : uint8_t;
enum class MergingState : uint8_t;
enum class RichEditTableRowAlignment : uint8_t;
enum class HorizontalAlignMode : uint8_t;
enum class VerticalAlignMode : uint8_t;
enum class HorizontalAnchorTypes : uint8_t;
enum class VerticalAnchorTypes : uint8_t;
enum class RichEditConditionalTableStyleFormattingType : uint8_t;
enum class BorderLineStyle : uint8_t;
enum class RichEditShapeHorizontalAlignment : uint8_t;
enum class RichEditShapeVerticalAlignment : uint8_t;
enum class RichEditShapeRelativeHorizontalPosition : uint8_t;
enum class RichEditShapeRelativeVerticalPosition : uint8_t;
enum class DrawingObjectRelativeFromHorizontal : uint8_t;
enum class DrawingObjectRelativeFromVertical : uint8_t;
enum class DrawingObjectTextWrapSide : uint8_t;
enum class DrawingObjectTextWrapType : uint8_t;
}  // namespace qw

namespace qw::docx {

// "emDash" → "em-dash": every upper-case letter becomes a hyphen and its lower-case letter.
std::string HyphenatedWordMLForm(std::string_view open_xml_value);

struct WordProcessingMLValue {
  std::string open_xml_value;
  bool values_are_equal = true;
  std::string word_ml_value;

  static WordProcessingMLValue Create(std::string_view open_xml_value,
                                      std::string_view word_ml_value) {
    return {std::string(open_xml_value), open_xml_value == word_ml_value,
            std::string(word_ml_value)};
  }
  static WordProcessingMLValue Create(std::string_view open_xml_value) {
    return Create(open_xml_value, HyphenatedWordMLForm(open_xml_value));
  }
};

// One slot per ordinal of the enumeration, each empty or holding a value.
template <typename Key>
class EnumeratedDictionary {
 public:
  void Add(Key key, WordProcessingMLValue value) { AddOrSetValue(key, std::move(value)); }
  void AddOrSetValue(Key key, WordProcessingMLValue value) {
    const size_t slot = Slot(key);
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = std::move(value);
  }
  [[nodiscard]] const WordProcessingMLValue* TryGetValue(Key key) const {
    const size_t slot = Slot(key);
    return slot < slots_.size() && slots_[slot] ? &*slots_[slot] : nullptr;
  }
  bool ContainsKey(Key key) const { return TryGetValue(key) != nullptr; }
  void Remove(Key key) {
    if (Slot(key) < slots_.size()) slots_[Slot(key)].reset();
  }
  // Throws for a key without an entry.
  const WordProcessingMLValue& operator[](Key key) const {
    const WordProcessingMLValue* value = TryGetValue(key);
    if (value == nullptr) throw Exception(u"Item not found");
    return *value;
  }
  // The present keys in ordinal order.
  std::vector<Key> Keys() const {
    std::vector<Key> keys;
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
      if (slots_[slot]) keys.push_back(static_cast<Key>(slot));
    }
    return keys;
  }

 protected:
  static size_t Slot(Key key) { return static_cast<size_t>(key); }
  std::vector<std::optional<WordProcessingMLValue>> slots_;
};

template <typename Key>
class MLDictionary : public EnumeratedDictionary<Key> {
 public:
  void AddValue(Key key, std::string_view open_xml_value) {
    this->Add(key, WordProcessingMLValue::Create(open_xml_value));
  }
  void AddValue(Key key, std::string_view open_xml_value, std::string_view word_ml_value) {
    this->Add(key, WordProcessingMLValue::Create(open_xml_value, word_ml_value));
  }

  // The lowest key whose OpenXML form is `text`, else `default_key`.
  Key GetKeyByOpenXmlStringDef(std::string_view text, Key default_key) const {
    for (size_t slot = 0; slot < this->slots_.size(); ++slot) {
      if (this->slots_[slot] && this->slots_[slot]->open_xml_value == text)
        return static_cast<Key>(slot);
    }
    return default_key;
  }
  Key GetKeyByWordMLStringDef(std::string_view text, Key default_key) const {
    for (size_t slot = 0; slot < this->slots_.size(); ++slot) {
      if (this->slots_[slot] && this->slots_[slot]->word_ml_value == text)
        return static_cast<Key>(slot);
    }
    return default_key;
  }
  // The highest key whose OpenXML form is `text`.
  [[nodiscard]] std::optional<Key> TryGetKeyByOpenXmlString(std::string_view text) const {
    for (size_t slot = this->slots_.size(); slot-- > 0;) {
      if (this->slots_[slot] && this->slots_[slot]->open_xml_value == text)
        return static_cast<Key>(slot);
    }
    return std::nullopt;
  }
  [[nodiscard]] std::optional<Key> TryGetKeyByWordMLString(std::string_view text) const {
    for (size_t slot = this->slots_.size(); slot-- > 0;) {
      if (this->slots_[slot] && this->slots_[slot]->word_ml_value == text)
        return static_cast<Key>(slot);
    }
    return std::nullopt;
  }
  // Either form: an OpenXML match wins over a WordML one (the later of each kind), and a key
  // whose two forms are equal is taken at once.
  Key GetKeyByStringDef(std::string_view text, Key default_key) const {
    std::optional<Key> open_xml_match;
    std::optional<Key> word_ml_match;
    for (size_t slot = 0; slot < this->slots_.size(); ++slot) {
      if (!this->slots_[slot]) continue;
      const WordProcessingMLValue& value = *this->slots_[slot];
      if (value.open_xml_value == text) {
        if (value.values_are_equal) return static_cast<Key>(slot);
        open_xml_match = static_cast<Key>(slot);
      } else if (value.word_ml_value == text) {
        word_ml_match = static_cast<Key>(slot);
      }
    }
    if (open_xml_match) return *open_xml_match;
    if (word_ml_match) return *word_ml_match;
    return default_key;
  }

  // The writer's form: the key's OpenXML form, or that of `default_key` without an entry.
  std::string_view ToOpenXml(Key key, Key default_key) const {
    const WordProcessingMLValue* value = this->TryGetValue(key);
    if (value == nullptr) value = this->TryGetValue(default_key);
    return value != nullptr ? std::string_view(value->open_xml_value) : std::string_view();
  }
  // The WordML form of the key, or empty without an entry.
  std::string_view ToWordML(Key key) const {
    const WordProcessingMLValue* value = this->TryGetValue(key);
    return value != nullptr ? std::string_view(value->word_ml_value) : std::string_view();
  }
};

// Text and paragraph properties.
const MLDictionary<UnderlineType>& UnderlineTable();
const MLDictionary<ParagraphAlignment>& ParagraphAlignmentTable();
const MLDictionary<ParagraphLineSpacing>& LineSpacingTable();
const MLDictionary<TabAlignmentType>& TabAlignmentTable();
const MLDictionary<TabLeaderType>& TabLeaderTable();
const MLDictionary<TextDirection>& TextDirectionTable();
const MLDictionary<VerticalAlignment>& VerticalAlignmentTable();
const MLDictionary<ShadingPattern>& ShadingPatternTable();
// Sections and notes.
const MLDictionary<RichEditSectionStartType>& SectionStartTypeTable();
const MLDictionary<RichEditLineNumberingRestart>& LineNumberingRestartTable();
const MLDictionary<FootNotePosition>& FootNotePositionTable();
const MLDictionary<NumberingFormat>& NumberingFormatTable();
const std::unordered_map<char16_t, WordProcessingMLValue>& ChapterSeparatorTable();
// Numbering.
const MLDictionary<NumberingType>& NumberingListTypeTable();
const MLDictionary<ListNumberAlignment>& ListNumberAlignmentTable();
const std::unordered_map<char16_t, WordProcessingMLValue>& LevelSeparatorTable();
// Tables.
const MLDictionary<WidthUnitType>& WidthUnitTypeTable();
const MLDictionary<RichEditTableLayoutType>& TableLayoutTypeTable();
const MLDictionary<HeightUnitType>& HeightUnitTypeTable();
const MLDictionary<MergingState>& MergingStateTable();
const MLDictionary<RichEditTableRowAlignment>& TableRowAlignmentTable();
const MLDictionary<HorizontalAlignMode>& HorizontalAlignModeTable();
const MLDictionary<VerticalAlignMode>& VerticalAlignModeTable();
const MLDictionary<HorizontalAnchorTypes>& HorizontalAnchorTypeTable();
const MLDictionary<VerticalAnchorTypes>& VerticalAnchorTypeTable();
const MLDictionary<RichEditConditionalTableStyleFormattingType>&
ConditionalTableStyleFormattingTypeTable();
const MLDictionary<BorderLineStyle>& BorderLineStyleTable();
// Drawing objects.
const MLDictionary<RichEditShapeHorizontalAlignment>& ShapeHorizontalAlignmentTable();
const MLDictionary<RichEditShapeVerticalAlignment>& ShapeVerticalAlignmentTable();
const MLDictionary<RichEditShapeRelativeHorizontalPosition>& ShapeRelativeHorizontalPositionTable();
const MLDictionary<RichEditShapeRelativeVerticalPosition>& ShapeRelativeVerticalPositionTable();
const MLDictionary<DrawingObjectRelativeFromHorizontal>& DrawingObjectRelativeFromHorizontalTable();
const MLDictionary<DrawingObjectRelativeFromVertical>& DrawingObjectRelativeFromVerticalTable();
const MLDictionary<DrawingObjectRelativeFromHorizontal>& VmlRelativeFromHorizontalTable();
const MLDictionary<DrawingObjectRelativeFromVertical>& VmlRelativeFromVerticalTable();
// The bases VML position styles name (mso-position-horizontal-relative and -vertical-relative).
const MLDictionary<RichEditShapeRelativeHorizontalPosition>& VmlShapeHorizontalPositionTable();
const MLDictionary<RichEditShapeRelativeVerticalPosition>& VmlShapeVerticalPositionTable();
const MLDictionary<DrawingObjectTextWrapSide>& TextWrapSideTable();
const MLDictionary<DrawingObjectTextWrapType>& TextWrapTypeTable();
const MLDictionary<VerticalAlignment>& TextBoxVerticalAlignmentTable();
// Colours, breaks and names.
const std::unordered_map<uint32_t, WordProcessingMLValue>& HighlightColorTable();
const std::unordered_map<char16_t, WordProcessingMLValue>& RunBreakTable();
const std::unordered_map<std::u16string, std::u16string>& RangePermissionGroupTable();
// A DrawingML preset colour by name (alpha 255), none for an unknown name.
[[nodiscard]] std::optional<uint32_t> PresetColor(std::string_view name);
const std::unordered_map<std::string, uint32_t>& PresetColorTable();

}  // namespace qw::docx
