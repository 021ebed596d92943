// What tables of a document fall back on: the default table, row and cell properties (what a
// table, row or cell takes when neither it nor a style sets a value), the table and table cell
// styles, and the preset borders of tables and floating objects.
//
// One object per document model, made with it. The default properties are made anew with the
// document's default properties (at creation and at every clear), on the main story; the preset
// border repositories with the document objects, in the model's units; the styles on first use
// (model/tables installs them) and dropped with the styles' caches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "model/formatting/border_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties_base.h"

namespace qw {

class BorderInfoRepository;
class DocumentModel;
class DocumentTableStylesBase;
class PieceTable;
class TableProperties;
class TableRowProperties;

class DocumentTableDefaults final : public IDefaultTablePropertiesContainer,
                                    public ICellPropertiesOwner {
 public:
  DocumentTableDefaults();
  ~DocumentTableDefaults();
  DocumentTableDefaults(const DocumentTableDefaults&) = delete;
  DocumentTableDefaults& operator=(const DocumentTableDefaults&) = delete;

  TableProperties& DefaultTableProperties() override { return *default_table_properties_; }
  TableCellProperties& DefaultTableCellProperties() override {
    return *default_table_cell_properties_;
  }
  TableRowProperties& DefaultTableRowProperties() override {
    return *default_table_row_properties_;
  }
  // The default cell properties' use-mask changes are undone through their own handle.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) override;
  // The default properties on `main_piece_table`, then their first index; Dispose drops them.
  void CreateDefaultProperties(PieceTable& main_piece_table);
  void InitializeDefaultProperties();
  void DisposeDefaultProperties();

  // The preset borders of tables and of floating objects, in the model's units.
  BorderInfoRepository& TableBorderInfoRepository() const { return *table_border_info_repository_; }
  BorderInfoRepository& FloatingObjectBorderInfoRepository() const {
    return *floating_object_border_info_repository_;
  }
  void CreateBorderInfoRepositories(const std::function<int32_t(int32_t)>& twips_to_model_units);
  // Never made: asking for them raises the not-implemented error.
  [[noreturn]] TopBorder& EmptyTopBorder() const;
  [[noreturn]] BottomBorder& EmptyBottomBorder() const;

  // Tables recompute their conditional styles at the end of setting content.
  void ResetAllTablesConditionalStyles();
  // The table and table cell styles. Null until installed and after Reset.
  DocumentTableStylesBase* InstalledTableStyles() const { return table_styles_.get(); }
  void InstallTableStyles(std::unique_ptr<DocumentTableStylesBase> value);
  void ResetTableStyles();

 private:
  std::unique_ptr<TableProperties> default_table_properties_;
  std::unique_ptr<TableRowProperties> default_table_row_properties_;
  std::unique_ptr<TableCellProperties> default_table_cell_properties_;
  std::unique_ptr<BorderInfoRepository> table_border_info_repository_;
  std::unique_ptr<BorderInfoRepository> floating_object_border_info_repository_;
  std::unique_ptr<DocumentTableStylesBase> table_styles_;
};

}  // namespace qw
