#include "model/document/document_table_defaults.h"

#include <memory>
#include <new>
#include <utility>

#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_info.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/story_tables_base.h"

namespace qw {

DocumentTableDefaults::DocumentTableDefaults() = default;

DocumentTableDefaults::~DocumentTableDefaults() = default;

std::unique_ptr<IndexChangedHistoryItemCore>
DocumentTableDefaults::CreateCellPropertiesChangedHistoryItem(TableCellProperties& properties,
                                                              const IndexChange& change) {
  return std::make_unique<IndexChangedHistoryItem>(properties.PieceTable(), properties.Handle(),
                                                   change);
}

namespace {

// Makes `slot` hold a newly constructed T. A slot that already holds one (every clear after the
// first) gets it built anew in the same storage: the defaults are about 1 KB each, and a clear
// would otherwise free and allocate them again for each document loaded into the model. The
// slot's object was made by this function, so T is its complete type. When the construction
// throws, the storage is freed and the slot stays empty.
template <typename T, typename... Args>
void ConstructAnew(std::unique_ptr<T>& slot, Args&&... args) {
  if (!slot) {
    slot = std::make_unique<T>(std::forward<Args>(args)...);
    return;
  }
  T* storage = slot.release();
  std::destroy_at(storage);
  try {
    std::construct_at(storage, std::forward<Args>(args)...);
  } catch (...) {
    ::operator delete(storage);
    throw;
  }
  slot.reset(storage);
}

}  // namespace

void DocumentTableDefaults::CreateDefaultProperties(PieceTable& main_piece_table) {
  ConstructAnew(default_table_properties_, &main_piece_table);
  ConstructAnew(default_table_row_properties_, &main_piece_table);
  ConstructAnew(default_table_cell_properties_, &main_piece_table, this);
}

void DocumentTableDefaults::InitializeDefaultProperties() {
  default_table_properties_->SetIndexInitial(1);
  default_table_row_properties_->SetIndexInitial(1);
  default_table_cell_properties_->SetIndexInitial(1);
}

void DocumentTableDefaults::DisposeDefaultProperties() {
  default_table_cell_properties_.reset();
  default_table_row_properties_.reset();
  default_table_properties_.reset();
}

void DocumentTableDefaults::CreateBorderInfoRepositories(
    const std::function<int32_t(int32_t)>& twips_to_model_units) {
  table_border_info_repository_ = std::make_unique<BorderInfoRepository>(twips_to_model_units);
  floating_object_border_info_repository_ =
      std::make_unique<BorderInfoRepository>(twips_to_model_units);
}

TopBorder& DocumentTableDefaults::EmptyTopBorder() const { ThrowNotImplementedException(); }

BottomBorder& DocumentTableDefaults::EmptyBottomBorder() const { ThrowNotImplementedException(); }

void DocumentTableDefaults::ResetAllTablesConditionalStyles() {
  if (table_styles_) table_styles_->ResetAllTablesConditionalStyles();
}

void DocumentTableDefaults::InstallTableStyles(std::unique_ptr<DocumentTableStylesBase> value) {
  table_styles_ = std::move(value);
}

void DocumentTableDefaults::ResetTableStyles() { table_styles_.reset(); }

}  // namespace qw
