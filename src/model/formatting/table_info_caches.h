// The document-wide caches of table formatting: the three use-mask caches and the caches of the
// floating position and of the table, row and cell general settings, each with its default
// record at index 0.
#pragma once

#include "model/formatting/table_infos.h"
#include "model/formatting/table_options.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

// Info has to offer a static CreateDefaultItem besides what UniqueItemsCache itself asks of a
// record.
template <typename Info>
class TableInfoCache : public UniqueItemsCache<Info> {
 public:
  // Runs on a still empty cache, which is how the default record gets index 0; nothing may be
  // added before it. The this-> is needed because the base class depends on Info.
  TableInfoCache() { this->AppendDefaultItem(Info::CreateDefaultItem()); }
};

using TableFloatingPositionInfoCache = TableInfoCache<TableFloatingPositionInfo>;
using TableGeneralSettingsInfoCache = TableInfoCache<TableGeneralSettingsInfo>;
using TableRowGeneralSettingsInfoCache = TableInfoCache<TableRowGeneralSettingsInfo>;
using TableCellGeneralSettingsInfoCache = TableInfoCache<TableCellGeneralSettingsInfo>;

class TableInfoCaches {
 public:
  TableInfoCaches() = default;
  // Records are referred to by their index in one particular cache, so a copy could drift apart
  // from the indexes in use. Deleting the copy operations also leaves the class without a move.
  TableInfoCaches(const TableInfoCaches&) = delete;
  TableInfoCaches& operator=(const TableInfoCaches&) = delete;

  // Each accessor has the name of its return type and hides it inside the class, hence the qw:: in
  // front of the types.
  qw::TableFloatingPositionInfoCache& TableFloatingPositionInfoCache() { return floating_; }
  qw::TableGeneralSettingsInfoCache& TableGeneralSettingsInfoCache() { return table_general_; }
  qw::TablePropertiesOptionsCache& TablePropertiesOptionsCache() { return table_options_; }
  qw::TableRowPropertiesOptionsCache& TableRowPropertiesOptionsCache() { return row_options_; }
  qw::TableRowGeneralSettingsInfoCache& TableRowGeneralSettingsInfoCache() { return row_general_; }
  qw::TableCellPropertiesOptionsCache& TableCellPropertiesOptionsCache() { return cell_options_; }
  qw::TableCellGeneralSettingsInfoCache& TableCellGeneralSettingsInfoCache() {
    return cell_general_;
  }

 private:
  qw::TableFloatingPositionInfoCache floating_;
  qw::TableGeneralSettingsInfoCache table_general_;
  qw::TablePropertiesOptionsCache table_options_;
  qw::TableRowPropertiesOptionsCache row_options_;
  qw::TableRowGeneralSettingsInfoCache row_general_;
  qw::TableCellPropertiesOptionsCache cell_options_;
  qw::TableCellGeneralSettingsInfoCache cell_general_;
};

}  // namespace qw
