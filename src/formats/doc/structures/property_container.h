// The records the property modifiers of a Word 97-2003 document apply to: a property container
// holds one default record per kind of formatting its group of modifiers touches (the modifiers
// themselves are the entries of modifier_table.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/enum_set.h"
#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/property_operands.h"
#include "model/core/character_formatting_script.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {
class ByteReader;
class ByteWriter;
class CustomDocumentModel;
class DocumentTableDefaults;
class IDocumentModelUnitConverter;
class TableProperties;
class TableRowProperties;
class TableCellProperties;
}  // namespace qw

namespace qw::doc {

class PropertyContainer;
struct DocumentProperties;

enum class ChangeActionType : uint8_t {
  None,
  Character,
  Paragraph,
  Section,
  TableCell,
  TableRow,
  Table,
  Frame,
};
using ChangeActionTypes = EnumSet<ChangeActionType, 8>;

// A character formatting record as the file gives it: toggles keep their four states (off, on,
// the style's value, its opposite) until the run's style is known.
class CharacterFormattingInfo {
 public:
  static constexpr uint8_t kToggleOff = 0;
  static constexpr uint8_t kToggleOn = 1;
  static constexpr uint8_t kToggleStyleValue = 0x80;
  static constexpr uint8_t kToggleInvertedStyleValue = 0x81;

  CharacterFormattingInfo() = default;
  // Times New Roman, 12 points, normal script.
  static CharacterFormattingInfo CreateDefault();

  // Equal values, font names compared without case.
  bool Equals(const CharacterFormattingInfo& other) const;
  // True when a toggle asks for the opposite of the style's value: such a run can only be
  // resolved once its style-merged formatting is known.
  bool ContainsInvertedProperties() const;
  // The model formatting of a run: the style-merged `info` with this record's values over it.
  [[nodiscard]] qw::CharacterFormattingInfo MergeWithCharacterFormattingInfo(
      const qw::CharacterFormattingInfo& info) const;

  int32_t DoubleFontSize() const { return double_font_size_; }
  // Throws the argument error for 0 or less.
  void SetDoubleFontSize(int32_t value);

  std::u16string font_name;
  uint8_t font_bold = kToggleOff;
  uint8_t font_italic = kToggleOff;
  uint8_t strike = kToggleOff;
  uint8_t double_strike = kToggleOff;
  UnderlineType font_underline_type = UnderlineType::None;
  uint8_t all_caps = kToggleOff;
  bool underline_words_only = false;
  bool strikeout_words_only = false;
  CharacterFormattingScript script = CharacterFormattingScript::Normal;
  AlphaColor fore_color = 0;
  AlphaColor back_color = 0x00FFFFFF;
  AlphaColor underline_color = 0;
  AlphaColor strikeout_color = 0;
  uint8_t hidden = kToggleOff;
  uint8_t no_proof = kToggleOff;
  int32_t style_index = 10;

 private:
  int32_t double_font_size_ = 0;
};

// The picture of a picture bullet: where its character lies and how it is drawn.
struct PictureBulletInformation {
  int32_t picture_character_position = 0;
  bool picture_bullet = false;
  bool suppress_bullet_resize = false;
  bool default_picture = false;
};

struct CharacterInfo {
  static std::unique_ptr<CharacterInfo> CreateDefault(CustomDocumentModel& model);

  CharacterFormattingInfo formatting_info;
  CharacterFormattingOptions formatting_options;
  bool special = false;
  bool binary_data = false;
  bool embedded_object = false;
  bool ole2_object = false;
  char16_t symbol = 0;
  // The font the symbol modifier names; none where no symbol modifier came (a picture, a note
  // reference or a field mark is special too, and is written in the run's own font).
  std::optional<int16_t> special_characters_font_family_name_index;
  PictureBulletInformation picture_bullet_information;

  // The font index of the run's characters: the symbol's font for a special character that names
  // one, else the run's own.
  int16_t FontFamilyNameIndex(int16_t run_font_family_name_index) const {
    return special && special_characters_font_family_name_index
               ? *special_characters_font_family_name_index
               : run_font_family_name_index;
  }
};

struct ParagraphInfo {
  static std::unique_ptr<ParagraphInfo> CreateDefault(CustomDocumentModel& model);

  // At least 1 while the paragraph is in a table.
  int32_t TableDepth() const { return in_table ? std::max(1, table_depth) : table_depth; }
  void SetTableDepth(int32_t value) { table_depth = value; }

  ParagraphFormattingInfo formatting_info;
  ParagraphFormattingOptions formatting_options;
  TabFormattingInfo tabs;
  int32_t paragraph_style_index = 0;
  uint8_t list_level = 0;
  // -1 until a list modifier sets it.
  int32_t list_info_index = -1;
  bool in_table = false;
  bool inner_table_cell = false;
  bool nested_table_trailer = false;
  bool table_trailer = false;
  int32_t table_depth = 0;
  // The alignment as seen on the page (the older alignment modifier's), which a right-to-left
  // paragraph holds mirrored: the model's alignment runs from the paragraph's start. None once
  // the alignment modifier from the start sets it.
  std::optional<ParagraphAlignment> physical_alignment;
};

struct FrameInfo {
  static std::unique_ptr<FrameInfo> CreateDefault(CustomDocumentModel& model);

  ParagraphFrameFormattingInfo formatting_info;
  ParagraphFrameFormattingOptions formatting_options;
};

struct SectionInfo {
  static std::unique_ptr<SectionInfo> CreateDefault(CustomDocumentModel& model);

  ColumnsInfo section_columns;
  MarginsInfo section_margins;
  PageInfo section_page;
  GeneralSectionInfo section_general_settings;
  PageNumberingInfo section_page_numbering;
  LineNumberingInfo section_line_numbering;
  FootNoteInfo foot_note;
  FootNoteInfo end_note;
};

struct TableInfo {
  static std::unique_ptr<TableInfo> CreateDefault(CustomDocumentModel& model);
  TableInfo();
  ~TableInfo();

  // -1 until a table style modifier sets it; the file's index until the importer replaces it by
  // the model's (and says so).
  int32_t table_style_index = -1;
  bool is_model_style_index = false;
  std::unique_ptr<TableProperties> table_properties;
  // The cell boundaries and cell descriptors of the row, when the row gives them.
  std::optional<TableDefinitionOperand> table_definition;
};

struct TableRowInfo {
  static std::unique_ptr<TableRowInfo> CreateDefault(CustomDocumentModel& model);
  TableRowInfo();
  ~TableRowInfo();

  bool width_before_assign = false;
  int32_t row_left = 0;
  bool row_left_assigned = false;
  int32_t row_left_offset = 0;
  bool row_left_offset_assigned = false;
  // One colour per cell, by edge.
  TableBorderColorReferenceList top_borders;
  TableBorderColorReferenceList left_borders;
  TableBorderColorReferenceList right_borders;
  TableBorderColorReferenceList bottom_borders;
  std::vector<AlphaColor> cell_shading1;
  std::vector<AlphaColor> cell_shading2;
  std::vector<AlphaColor> cell_shading3;
  std::vector<AlphaColor> default_cells_shading;
  std::unique_ptr<TableRowProperties> table_row_properties;
  // The per-cell modifiers, replayed on the row's cells when the row ends.
  std::vector<HorizontalMergeInfo> horizontal_merging;
  std::vector<VerticalMergeInfo> vertical_merging;
  std::vector<TableCellWidthOperand> preferred_cell_widths;
  std::vector<ColumnWidthOperand> column_width_actions;
  std::vector<InsertOperand> insert_actions;
  std::vector<CellSpacingOperand> cell_margins_actions;
  std::vector<TableBordersOverrideOperand> override_cell_borders_actions;
  std::vector<CellRangeVerticalAlignmentOperand> cell_range_vertical_alignment_actions;
  std::vector<CellHideMarkOperand> cell_hide_mark_actions;
  std::optional<TLP> table_auto_format_look_specifier;
};

struct TableCellInfo {
  static std::unique_ptr<TableCellInfo> CreateDefault(CustomDocumentModel& model,
                                                      DocumentTableDefaults& table_defaults);
  TableCellInfo();
  ~TableCellInfo();

  std::unique_ptr<TableCellProperties> table_cell_properties;
  std::vector<AlphaColor> cell_colors;
};

class PropertyContainerFactoryBase {
 public:
  // The records' defaults come from the model's caches and main story, and from its table
  // defaults, which live as long as the model.
  PropertyContainerFactoryBase(CustomDocumentModel& model, DocumentTableDefaults& table_defaults)
      : model_(model), table_defaults_(table_defaults) {}
  virtual ~PropertyContainerFactoryBase() = default;
  PropertyContainerFactoryBase(const PropertyContainerFactoryBase&) = delete;
  PropertyContainerFactoryBase& operator=(const PropertyContainerFactoryBase&) = delete;

  // Creates in the container every record the set needs that it does not have yet.
  virtual void UpdatePropertyContainer(PropertyContainer& container,
                                       ChangeActionTypes change_actions) const = 0;

  [[nodiscard]] std::unique_ptr<PropertyContainer> CreatePropertyContainer(
      ChangeActionTypes change_actions) const;

  CustomDocumentModel& Model() const { return model_; }
  DocumentTableDefaults& TableDefaults() const { return table_defaults_; }
  // The document's properties once read; none before.
  const doc::DocumentProperties* DocumentProperties() const { return document_properties_; }
  void SetDocumentProperties(const doc::DocumentProperties* value) { document_properties_ = value; }
  // The file's format version (nFib).
  int32_t Version() const { return version_; }
  void SetVersion(int32_t value) { version_ = value; }

 private:
  CustomDocumentModel& model_;
  DocumentTableDefaults& table_defaults_;
  const doc::DocumentProperties* document_properties_ = nullptr;
  int32_t version_ = 0;
};

// The formatting one group of modifiers (or several, applied in turn) gives: a record of each kind
// it touches, null for the others.
class PropertyContainer {
 public:
  PropertyContainer(const PropertyContainerFactoryBase& factory,
                    const IDocumentModelUnitConverter& unit_converter);
  ~PropertyContainer();
  PropertyContainer(const PropertyContainer&) = delete;
  PropertyContainer& operator=(const PropertyContainer&) = delete;

  // Adds the records a further group needs.
  void Update(ChangeActionTypes change_actions) {
    factory_.UpdatePropertyContainer(*this, change_actions);
  }

  const PropertyContainerFactoryBase& Factory() const { return factory_; }
  const IDocumentModelUnitConverter& UnitConverter() const { return unit_converter_; }

  bool is_deleted = false;
  int16_t font_family_name_index = 0;
  int32_t data_stream_offset = 0;
  // How many groups from the "Data" stream are being applied to the container, one inside the
  // other.
  int32_t data_stream_group_depth = 0;
  std::unique_ptr<CharacterInfo> character_info;
  std::unique_ptr<ParagraphInfo> paragraph_info;
  std::unique_ptr<FrameInfo> frame_info;
  std::unique_ptr<SectionInfo> section_info;
  std::unique_ptr<TableInfo> table_info;
  std::unique_ptr<TableRowInfo> table_row_info;
  std::unique_ptr<TableCellInfo> table_cell_info;

 private:
  const PropertyContainerFactoryBase& factory_;
  const IDocumentModelUnitConverter& unit_converter_;
};

// The container's record of one kind of formatting, made when it has none.
template <auto Record, ChangeActionType Kind>
auto& RecordOf(PropertyContainer& container) {
  if (!(container.*Record)) container.Update(ChangeActionTypes{Kind});
  return *(container.*Record);
}

// Marks a value of a record as the file's, so that it goes over the style's.
template <typename Record, typename Option>
void MarkUsed(Record& record, Option option) {
  record.formatting_options.SetValue(option, true);
}

}  // namespace qw::doc
