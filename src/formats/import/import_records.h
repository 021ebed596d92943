// What a reader collects while it reads, until it can enter the document model: the input
// position with the formatting of the paragraph being read, bookmarks and range permissions
// whose ends arrive separately, fields being built, the stack of open tables, and the shading
// colour rule shared by the readers.
//
// A reader keeps one ImportPieceTableInfo per story it fills.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/named_containers.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/table_infos.h"
#include "model/story/input_position.h"

namespace qw {

class CharacterFormattingBase;
class Field;
class ParagraphFormattingBase;
class ParagraphFrameFormattingBase;
class PieceTable;
class SimplePieceTable;
class TabFormattingInfo;
class Table;

// A page side read from a file, in twips, is at least a tenth of an inch (the least word
// processors accept): a page of a twip or two has no size on any device, and layout and printing
// need one to fill.
inline constexpr int32_t kMinPageLengthTwips = 144;
inline int32_t AtLeastMinPageLength(int32_t twips) {
  return twips < kMinPageLengthTwips ? kMinPageLengthTwips : twips;
}

// Positions are log positions, -1 until the reader sets them.
class ImportBookmarkInfoCore {
 public:
  ImportBookmarkInfoCore() = default;
  virtual ~ImportBookmarkInfoCore() = default;
  ImportBookmarkInfoCore(const ImportBookmarkInfoCore&) = delete;
  ImportBookmarkInfoCore& operator=(const ImportBookmarkInfoCore&) = delete;

  int32_t End() const { return end_; }
  void SetEnd(int32_t value) { end_ = value; }
  int32_t Start() const { return start_; }
  void SetStart(int32_t value) { start_ = value; }
  // The start of a start mark, the end of an end mark.
  void SetStartOrEnd(bool start, int32_t value) { (start ? start_ : end_) = value; }

  // False (and nothing changes) while either end is missing; otherwise the ends are put in order
  // and clamped to the story's end plus one.
  [[nodiscard]] virtual bool Validate(const SimplePieceTable& piece_table);

 private:
  int32_t end_ = -1;
  int32_t start_ = -1;
};

class ImportBookmarkInfo : public ImportBookmarkInfoCore {
 public:
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string value) { name_ = std::move(value); }
  // Also refuses an empty name and a name the story has a bookmark of already.
  [[nodiscard]] bool Validate(const SimplePieceTable& piece_table) override;

 private:
  std::u16string name_;
};

class ImportRangePermissionInfo : public ImportBookmarkInfoCore {
 public:
  RangePermissionInfo& PermissionInfo() { return permission_info_; }
  const RangePermissionInfo& PermissionInfo() const { return permission_info_; }
  // Also refuses a permission without user and group, and an empty or reversed range.
  [[nodiscard]] bool Validate(const SimplePieceTable& piece_table) override;

 private:
  RangePermissionInfo permission_info_;
};

// A field being built from its code and result. The record owns its field until the field is
// used (put into the story).
class ImportFieldInfo {
 public:
  explicit ImportFieldInfo(SimplePieceTable* piece_table);
  ~ImportFieldInfo();
  ImportFieldInfo(const ImportFieldInfo&) = delete;
  ImportFieldInfo& operator=(const ImportFieldInfo&) = delete;

  int32_t CodeEndIndex() const { return code_end_index_; }
  void SetCodeEndIndex(int32_t value) { code_end_index_ = value; }
  int32_t CodeStartIndex() const { return code_start_index_; }
  void SetCodeStartIndex(int32_t value) { code_start_index_ = value; }
  bool DisableUpdate() const { return disable_update_; }
  void SetDisableUpdate(bool value) { disable_update_ = value; }
  qw::Field* Field() const { return field_; }
  // The same field again changes nothing. Otherwise the current field is freed unless it is
  // used, and the new one, owned elsewhere, counts as used.
  void SetField(qw::Field* value);
  bool HideByParent() const { return hide_by_parent_; }
  void SetHideByParent(bool value) { hide_by_parent_ = value; }
  bool IsFieldUsed() const { return is_field_used_; }
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }
  int32_t ResultEndIndex() const { return result_end_index_; }
  void SetResultEndIndex(int32_t value) { result_end_index_ = value; }

  // Hands the field over to the story that takes it; it counts as used from then on. Null when
  // the field is used already.
  std::unique_ptr<qw::Field> TakeField();

 private:
  int32_t code_end_index_ = 0;
  int32_t code_start_index_ = 0;
  bool disable_update_ = false;
  qw::Field* field_;
  std::unique_ptr<qw::Field> owned_field_;  // the field while it is not used
  bool hide_by_parent_ = false;
  bool is_field_used_ = false;
  bool locked_ = false;
  int32_t result_end_index_ = 0;
};

// The input position of a story with the formatting of the paragraph being read.
class ImportInputPosition : public InputPosition {
 public:
  explicit ImportInputPosition(qw::PieceTable* piece_table);
  ~ImportInputPosition();

  bool IsContainsParagraphFrame() const { return is_contains_paragraph_frame_; }
  void SetIsContainsParagraphFrame(bool value) { is_contains_paragraph_frame_ = value; }
  CharacterFormattingBase& ParagraphMarkCharacterFormatting() const {
    return *paragraph_mark_character_formatting_;
  }
  ParagraphFormattingBase& ParagraphFormatting() const { return *paragraph_formatting_; }
  ParagraphFrameFormattingBase& ParagraphFrameFormatting() const {
    return *paragraph_frame_formatting_;
  }
  TabFormattingInfo& ParagraphTabs() const { return *paragraph_tabs_; }
  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  void SetParagraphStyleIndex(int32_t value) { paragraph_style_index_ = value; }
  int32_t ParagraphMarkCharacterStyleIndex() const { return paragraph_mark_character_style_index_; }
  void SetParagraphMarkCharacterStyleIndex(int32_t value) {
    paragraph_mark_character_style_index_ = value;
  }
  int32_t TableCellStyleIndex() const { return table_cell_style_index_; }
  void SetTableCellStyleIndex(int32_t value) { table_cell_style_index_ = value; }

 private:
  bool is_contains_paragraph_frame_ = false;
  std::unique_ptr<CharacterFormattingBase> paragraph_mark_character_formatting_;
  std::unique_ptr<ParagraphFormattingBase> paragraph_formatting_;
  std::unique_ptr<ParagraphFrameFormattingBase> paragraph_frame_formatting_;
  std::unique_ptr<TabFormattingInfo> paragraph_tabs_;
  int32_t paragraph_style_index_ = 0;
  int32_t paragraph_mark_character_style_index_ = 0;
  int32_t table_cell_style_index_ = 0;
};

class ImportPieceTableInfoBase {
 public:
  explicit ImportPieceTableInfoBase(qw::PieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~ImportPieceTableInfoBase() = default;
  ImportPieceTableInfoBase(const ImportPieceTableInfoBase&) = delete;
  ImportPieceTableInfoBase& operator=(const ImportPieceTableInfoBase&) = delete;

  qw::PieceTable* PieceTable() const { return piece_table_; }
  NamedObjectDictionary<ImportBookmarkInfo>& Bookmarks() { return bookmarks_; }
  NamedObjectDictionary<ImportRangePermissionInfo>& RangePermissions() {
    return range_permissions_;
  }

 private:
  qw::PieceTable* piece_table_;  // not owned
  NamedObjectDictionary<ImportBookmarkInfo> bookmarks_;
  NamedObjectDictionary<ImportRangePermissionInfo> range_permissions_;
};

class ImportPieceTableInfo : public ImportPieceTableInfoBase {
 public:
  explicit ImportPieceTableInfo(qw::PieceTable* piece_table);
  ~ImportPieceTableInfo() override;

  // The open tables, not owned.
  ObjectStack<Table, false>& TableStack() { return table_stack_; }
  // The open fields, owned.
  ObjectStack<ImportFieldInfo, true>& FieldInfoStack() { return field_info_stack_; }
  ImportInputPosition& Position() const { return *position_; }

 private:
  ObjectStack<Table, false> table_stack_;
  ObjectStack<ImportFieldInfo, true> field_info_stack_;
  std::unique_ptr<ImportInputPosition> position_;
};

// The background of a shaded table, cell or paragraph: colours are ARGB, and 0 and 0x00FFFFFF
// count as empty.
uint32_t CalculateShadingBackColor(uint32_t fill_color, uint32_t pattern_color,
                                   ShadingPattern pattern);
// The shade of a pattern in tenths of a percent; -1 for the line and cross patterns.
int32_t ShadingPatternShade(ShadingPattern pattern);

}  // namespace qw
