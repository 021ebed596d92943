// Table styles and table cell styles, the two style collections of a document that tables use,
// and the conditional styles that format regions of a table (first row, bands, corners ...).
//
// A table style answers, for a cell of a given row and column region, which property object
// supplies a value: a conditional style of the region (strongest region first, up the parent
// chain), then the style's own object, then its parent's. Parent chains come from files: every
// walk up a chain stops after kMaxStyleChainDepth steps, and a chain that closes a cycle is cut
// when the styles are loaded (BreakParentCycles).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_merged_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/story_tables_base.h"
#include "model/tables/table.h"

namespace qw {

class DocumentModel;
class TableStyle;

using ConditionalTableStyleType = RichEditConditionalTableStyleFormattingType;

// Deeper than this a parent chain read from a file is not followed.
inline constexpr int32_t kMaxStyleChainDepth = 256;

// The formatting of one region of a table style. The whole-table style shares the owner's
// character, paragraph, cell and table properties; its row properties and tabs are its own.
class TableConditionalStyle final : public IPropertiesOwner<qw::ParagraphProperties>,
                                    public IPropertiesOwner<qw::CharacterProperties>,
                                    public ICellPropertiesOwner {
 public:
  TableConditionalStyle(TableStyle& owner, ConditionalTableStyleType condition_type);
  ~TableConditionalStyle();
  TableConditionalStyle(const TableConditionalStyle&) = delete;
  TableConditionalStyle& operator=(const TableConditionalStyle&) = delete;

  ConditionalTableStyleType ConditionType() const { return condition_type_; }
  TableStyle& Owner() const { return *owner_; }
  TableStyle* Parent() const;
  qw::DocumentModel* DocumentModel() const;

  // Made on first read.
  qw::TableProperties& TableProperties();
  qw::TableRowProperties& TableRowProperties();
  qw::TableCellProperties& TableCellProperties();
  qw::ParagraphProperties& ParagraphProperties();
  TabProperties& Tabs();
  qw::CharacterProperties& CharacterProperties();

  // The object of that kind, null until something wrote it. Readers of merged formatting (the
  // layout among them) use these, so reading never makes an object.
  const qw::CharacterProperties* FindCharacterProperties() const;
  const qw::ParagraphProperties* FindParagraphProperties() const;
  const qw::TableRowProperties* FindTableRowProperties() const {
    return table_row_properties_.get();
  }
  const qw::TableCellProperties* FindTableCellProperties() const;

  // The object of that kind when it exists and uses the mask, else null.
  const qw::TableProperties* GetTableProperties(int32_t mask) const;
  const qw::TableRowProperties* GetTableRowProperties(int32_t mask) const;
  const qw::TableCellProperties* GetTableCellProperties(int32_t mask) const;

  // Own object first, then the owner's parent's for this region.
  MergedCharacterProperties GetMergedCharacterProperties();
  MergedParagraphProperties GetMergedParagraphProperties();
  MergedTableCellProperties GetMergedTableCellProperties();
  MergedTableRowProperties GetMergedTableRowProperties();
  MergedTableProperties GetMergedTableProperties();
  MergedCharacterProperties GetMergedWithDefaultCharacterProperties();
  MergedParagraphProperties GetMergedWithDefaultParagraphProperties();

  // Table, row and cell properties by value; paragraph and character formatting too.
  void CopyFrom(TableConditionalStyle& condition);

  CustomPieceTable* GetPieceTable() const override;
  void OnPropertiesChanged(qw::ParagraphProperties& properties) override;
  void OnPropertiesChanged(qw::CharacterProperties& properties) override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      qw::TableCellProperties& properties, const IndexChange& change) override;

 private:
  bool IsWholeTable() const { return condition_type_ == ConditionalTableStyleType::WholeTable; }

  ConditionalTableStyleType condition_type_;
  TableStyle* owner_;  // not owned
  std::unique_ptr<qw::TableProperties> table_properties_;
  std::unique_ptr<qw::TableRowProperties> table_row_properties_;
  std::unique_ptr<qw::TableCellProperties> table_cell_properties_;
  std::unique_ptr<qw::ParagraphProperties> paragraph_properties_;
  std::unique_ptr<TabProperties> tabs_;
  std::unique_ptr<qw::CharacterProperties> character_properties_;
};

// The thirteen region slots of a table style, indexed by the region's ordinal; owns its styles.
class TableConditionalStyleProperties {
 public:
  static constexpr int32_t kCount = 13;
  explicit TableConditionalStyleProperties(TableStyle& owner) : owner_(&owner) {}

  TableStyle& Owner() const { return *owner_; }
  TableConditionalStyle* GetItem(ConditionalTableStyleType condition) const {
    return items_[static_cast<size_t>(condition)].get();
  }
  bool ContainsStyle(ConditionalTableStyleType condition) const {
    return GetItem(condition) != nullptr;
  }
  // The slot's style, made when the slot is empty, outside the history: for readers of files and
  // for copies that are not the document's yet. An edit of a document's style makes a region
  // with GetOrAddStyle or AddStyle, which undo takes back.
  TableConditionalStyle& GetStyleSafe(ConditionalTableStyleType condition);
  // Puts the style into its slot as an undoable step (undo gives back what the slot held), sets
  // an unset band size to 1 for a band style, and makes every table of every story compute its
  // regions again.
  void AddStyle(std::unique_ptr<TableConditionalStyle> style);
  // The slot's style; an empty slot is given a new one as AddStyle gives it.
  TableConditionalStyle& GetOrAddStyle(ConditionalTableStyleType condition);
  // Swaps the slot's style (null for none) with `style`, with no history: the step that AddStyle
  // records, undone and redone by swapping again.
  void ExchangeStyleCore(ConditionalTableStyleType condition,
                         std::unique_ptr<TableConditionalStyle>& style);
  void CopyFrom(TableConditionalStyleProperties& source);
  bool HasNonNullStyle() const;
  // Every slot in ordinal order, null for an empty one.
  void ForEachStyle(const std::function<void(TableConditionalStyle*)>& action) const;

 private:
  TableStyle* owner_;  // not owned
  std::array<std::unique_ptr<TableConditionalStyle>, kCount> items_;
};

// What table styles and table cell styles share: a chain of paragraph, character and cell
// formatting, with the undo of character and cell changes made on the style.
class TableCellFormattingStyleBase : public ParagraphPropertiesBasedStyle,
                                     public IPropertiesOwner<qw::CharacterProperties>,
                                     public ICellPropertiesOwner {
 public:
  TableCellFormattingStyleBase(qw::DocumentModel* document_model,
                               TableCellFormattingStyleBase* parent, std::u16string style_name);
  ~TableCellFormattingStyleBase() override;
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }

  qw::DocumentModel* DocumentModel() const;
  // Made on first read, under the style's lock: the layout thread may read a style the first
  // time.
  qw::TableCellProperties& TableCellProperties();
  bool HasTableCellProperties() const { return table_cell_properties_ != nullptr; }
  qw::CharacterProperties& CharacterProperties() { return *character_properties_; }

  CustomPieceTable* GetPieceTable() const override { return PieceTable(); }
  using ParagraphPropertiesBasedStyle::OnPropertiesChanged;
  void OnPropertiesChanged(qw::CharacterProperties& properties) override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      qw::TableCellProperties& properties, const IndexChange& change) override;

 protected:
  void CheckNotDeleted() const;

  mutable std::unique_ptr<qw::TableCellProperties> table_cell_properties_;
  std::unique_ptr<qw::CharacterProperties> character_properties_;

 private:
  mutable std::mutex cell_properties_lock_;
};

class TableStyle : public TableCellFormattingStyleBase, public ITableStyle {
 public:
  // Accepts a conditional style or passes on to the next one up the chain.
  using MaskPredicate = std::function<bool(TableConditionalStyle&)>;

  TableStyle(qw::DocumentModel* document_model, TableStyle* parent, std::u16string style_name);
  ~TableStyle() override;

  StyleType GetStyleType() const override { return StyleType::TableStyle; }
  TableStyle* Parent() const { return static_cast<TableStyle*>(StyleBase::Parent()); }
  // Made on first read.
  qw::TableProperties& TableProperties();
  qw::TableRowProperties& TableRowProperties();
  TableConditionalStyleProperties& ConditionalStyleProperties();
  bool HasConditionalStyleProperties() const { return conditional_style_properties_ != nullptr; }
  bool HasRowBandingStyleProperties() const;
  bool HasColumnBandingStyleProperties() const;

  // ITableStyle: the regions and the objects that supply a masked value.
  bool HasRowStyle(ConditionalRowType type) const override;
  bool HasColumnStyle(ConditionalColumnType type) const override;
  const qw::TableProperties* GetTableProperties(int32_t mask, ConditionalRowType row_type,
                                                ConditionalColumnType column_type,
                                                bool is_border_cell,
                                                bool& inside_border) const override;
  const qw::TableProperties* GetTableProperties(int32_t mask, ConditionalRowType row_type,
                                                ConditionalColumnType column_type) const;
  const qw::TableRowProperties* GetTableRowProperties(int32_t mask,
                                                      ConditionalRowType row_type) const override;
  const qw::TableCellProperties* GetTableCellProperties(
      int32_t mask, ConditionalRowType row_type, ConditionalColumnType column_type) const override;
  const qw::CharacterProperties* GetCharacterProperties(UsedCharacterFormattingOption option,
                                                        ConditionalRowType row_type,
                                                        ConditionalColumnType column_type) const;
  const qw::ParagraphProperties* GetParagraphProperties(UsedParagraphFormattingOption option,
                                                        ConditionalRowType row_type,
                                                        ConditionalColumnType column_type) const;

  RichEditConditionalTableStyleFormattingTypes GetConditionalPropertiesMask(
      ConditionalRowType row_type, ConditionalColumnType column_type) const override;
  TableConditionalStyle* GetConditionalPropertiesSource(ConditionalRowType row_type,
                                                        ConditionalColumnType column_type,
                                                        const MaskPredicate& predicate) const;
  TableConditionalStyle* GetConditionalPropertiesSource(ConditionalRowType row_type,
                                                        ConditionalColumnType column_type,
                                                        int32_t mask, bool is_border_cell,
                                                        bool& inside_border) const;
  // The first style up the chain that the predicate accepts, or none.
  TableConditionalStyle* TryGetConditionalStyle(ConditionalTableStyleType type,
                                                const MaskPredicate& predicate) const;
  TableConditionalStyle* TryGetConditionalStyle(ConditionalTableStyleType type, int32_t mask) const;

  MergedCharacterProperties GetMergedCharacterProperties(ConditionalRowType row_type,
                                                         ConditionalColumnType column_type) const;
  MergedCharacterProperties GetMergedCharacterProperties(ConditionalTableStyleType type) const;
  MergedParagraphProperties GetMergedParagraphProperties(ConditionalRowType row_type,
                                                         ConditionalColumnType column_type) const;
  MergedParagraphProperties GetMergedParagraphProperties(ConditionalTableStyleType type) const;
  MergedTableCellProperties GetMergedTableCellProperties(ConditionalRowType row_type,
                                                         ConditionalColumnType column_type) const;
  MergedTableCellProperties GetMergedTableCellProperties(ConditionalTableStyleType type) const;
  MergedTableRowProperties GetMergedTableRowProperties(ConditionalRowType row_type) const;
  MergedTableRowProperties GetMergedTableRowProperties(ConditionalTableStyleType type) const;
  MergedTableProperties GetMergedTableProperties() const;
  MergedCharacterProperties GetMergedWithDefaultCharacterProperties(
      ConditionalRowType row_type, ConditionalColumnType column_type) const;
  MergedTableProperties GetMergedWithDefaultTableProperties() const;
  MergedTableRowProperties GetMergedWithDefaultTableRowProperties() const;
  MergedTableCellProperties GetMergedWithDefaultTableCellProperties() const;
  // The character properties of the cell's regions that this style's own set holds.
  void MergeConditionalProperties(MergedCharacterProperties& merged, ConditionalRowType row_type,
                                  ConditionalColumnType column_type) const;

  void MergePropertiesWithParent() override;
  // The index of a style of this name in the target, copied there first when it has none.
  int32_t Copy(CustomDocumentModel& target) override;
  std::unique_ptr<TableStyle> CopyTo(qw::DocumentModel& target);
  void CopyProperties(const StyleBase& source) override;
  // Sets into the style's own properties every effective value of this style it lacks.
  void ApplyPropertiesDiff(TableStyle& style);

 private:
  const qw::TableProperties* OwnTableProperties() const { return table_properties_.get(); }

  // Made on first read by const lookups too.
  mutable std::unique_ptr<qw::TableProperties> table_properties_;
  mutable std::unique_ptr<qw::TableRowProperties> table_row_properties_;
  mutable std::unique_ptr<TableConditionalStyleProperties> conditional_style_properties_;
};

// The simple sibling of a table style: cell, character and paragraph formatting in a chain.
class TableCellStyle : public TableCellFormattingStyleBase, public ITableCellStyle {
 public:
  TableCellStyle(qw::DocumentModel* document_model, TableCellStyle* parent,
                 std::u16string style_name);
  ~TableCellStyle() override;

  StyleType GetStyleType() const override { return StyleType::TableCellStyle; }
  TableCellStyle* Parent() const override {
    return static_cast<TableCellStyle*>(StyleBase::Parent());
  }
  using TableCellFormattingStyleBase::CharacterProperties;
  using TableCellFormattingStyleBase::ParagraphProperties;
  using TableCellFormattingStyleBase::TableCellProperties;
  qw::TableCellProperties& TableCellProperties() override {
    return TableCellFormattingStyleBase::TableCellProperties();
  }
  qw::CharacterProperties& CharacterProperties() override {
    return TableCellFormattingStyleBase::CharacterProperties();
  }
  qw::ParagraphProperties& ParagraphProperties() override {
    return TableCellFormattingStyleBase::ParagraphProperties();
  }

  // The row and column regions are accepted and not used.
  const qw::CharacterProperties* GetCharacterProperties(UsedCharacterFormattingOption option,
                                                        ConditionalRowType row_type,
                                                        ConditionalColumnType column_type) const;
  const qw::ParagraphProperties* GetParagraphProperties(UsedParagraphFormattingOption option,
                                                        ConditionalRowType row_type,
                                                        ConditionalColumnType column_type) const;
  const qw::TableCellProperties* GetTableCellProperties(int32_t mask) const override;
  MergedCharacterProperties GetMergedCharacterProperties() const override;
  MergedParagraphProperties GetMergedParagraphProperties() const override;
  MergedTableCellProperties GetMergedTableCellProperties() const override;
  MergedCharacterProperties GetMergedWithDefaultCharacterProperties() const;
  MergedTableCellProperties GetMergedWithDefaultTableCellProperties() const;

  void MergePropertiesWithParent() override;
  int32_t Copy(CustomDocumentModel& target) override;
  std::unique_ptr<TableCellStyle> CopyTo(qw::DocumentModel& target);
  void CopyProperties(const StyleBase& source) override;
  void ApplyPropertiesDiff(TableCellStyle& style);
};

class TableStyleCollection : public StyleCollectionBase, public ITableStyleProvider {
 public:
  static constexpr const char16_t* kDefaultTableStyleName = u"Normal Table";
  static constexpr const char16_t* kTableSimpleStyleName = u"Table Simple 1";
  TableStyleCollection(qw::DocumentModel* document_model, bool change_default_table_style);

  TableStyle* GetItem(int32_t index) const { return static_cast<TableStyle*>(GetItemBase(index)); }
  // Null for an index the collection does not hold.
  const ITableStyle* GetTableStyle(int32_t index) const override;
  // The document's cell style at the index, for the cells of this document's tables.
  ITableCellStyle* GetTableCellStyle(int32_t index) const override;
  // -1 when "Table Simple 1" is missing or deleted.
  int32_t GetTableSimpleStyle() const;
  virtual std::unique_ptr<TableStyle> CreateNormalTableStyle(bool change_default_table_style);
  virtual std::unique_ptr<TableStyle> CreateTableSimpleStyle();
  // Every table of the story that uses the style falls back on style 0, undoably.
  void NotifyPieceTableStyleDeleting(PieceTable& piece_table, const TableStyle& style);

 protected:
  std::unique_ptr<StyleBase> CreateDefaultItem() override { return nullptr; }
  void RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                         StyleBase* deleted) override;
};

class TableCellStyleCollection : public StyleCollectionBase {
 public:
  static constexpr const char16_t* kDefaultTableCellStyleName = u"Normal Table Cell";
  static constexpr const char16_t* kTableCellSimpleStyleName = u"Table Cell Simple 1";
  TableCellStyleCollection(qw::DocumentModel* document_model, bool change_default_table_cell_style);

  TableCellStyle* GetItem(int32_t index) const {
    return static_cast<TableCellStyle*>(GetItemBase(index));
  }
  // Null for an index the collection does not hold.
  TableCellStyle* GetTableCellStyle(int32_t index) const;
  std::unique_ptr<TableCellStyle> CreateNormalTableCellStyle(bool change_default_table_cell_style);
  std::unique_ptr<TableCellStyle> CreateTableCellSimpleStyle();
  // Every cell of the story that uses the style falls back on style 0, undoably.
  void NotifyPieceTableStyleDeleting(PieceTable& piece_table, const TableCellStyle& style);

 protected:
  std::unique_ptr<StyleBase> CreateDefaultItem() override { return nullptr; }
  void RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                         StyleBase* deleted) override;
};

// What a document offers of its table styles.
class ITableStylesContainer {
 public:
  virtual TableStyleCollection& TableStyles() = 0;
  virtual TableCellStyleCollection& TableCellStyles() = 0;

 protected:
  ~ITableStylesContainer() = default;
};

// The document's two collections, kept by the document model (DocumentTableStylesBase).
class DocumentTableStyles final : public DocumentTableStylesBase, public ITableStylesContainer {
 public:
  explicit DocumentTableStyles(qw::DocumentModel& document_model);
  TableStyleCollection& TableStyles() override { return table_styles_; }
  TableCellStyleCollection& TableCellStyles() override { return table_cell_styles_; }
  // Every table of every story computes its regions and formats its paragraphs again.
  void ResetAllTablesConditionalStyles() override;

 private:
  qw::DocumentModel* document_model_;  // not owned
  TableStyleCollection table_styles_;
  TableCellStyleCollection table_cell_styles_;
};

// The model's table styles, made with their built-in styles on first use.
DocumentTableStyles& GetTableStylesContainer(DocumentModel& document_model);
inline TableStyleCollection& TableStylesOf(DocumentModel& document_model) {
  return GetTableStylesContainer(document_model).TableStyles();
}
inline TableCellStyleCollection& TableCellStylesOf(DocumentModel& document_model) {
  return GetTableStylesContainer(document_model).TableCellStyles();
}
// The table's style among the document's own styles, null for an index it does not hold. Merged
// formatting needs the whole style, not only what a table asks of it through its provider.
TableStyle* DocumentTableStyle(const Table& table);
// Before a table takes a table style, it keeps of its own formatting only its look and its
// preferred width, and its cells only their preferred widths; the story re-lays-out the table.
void ResetTableAllUse(PieceTable& piece_table, Table& table);
// Each table, in order, drops its own formatting and takes the style: one undo step.
void ApplyTableStyleCore(PieceTable& piece_table, const std::vector<Table*>& tables,
                         int32_t style_index);

// A chain read from a file may close a cycle: the style whose parent closes it loses its parent.
void BreakParentCycles(StyleCollectionBase& styles);

}  // namespace qw
