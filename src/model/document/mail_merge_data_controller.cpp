#include "model/document/mail_merge_data_controller.h"

#include <algorithm>

namespace qw {

void RichEditDataControllerAdapterBase::SetDataSource(IMailMergeDataSource* value) {
  data_source_ = value;
  active_record_ = 0;
}

bool RichEditDataControllerAdapterBase::First() {
  if (RecordCount() == 0) return false;
  active_record_ = 0;
  return true;
}

bool RichEditDataControllerAdapterBase::Next() {
  if (active_record_ + 1 >= RecordCount()) return false;
  ++active_record_;
  return true;
}

int32_t RichEditDataControllerAdapterBase::GetColumnIndex(std::u16string_view name) const {
  if (!data_source_) return -1;
  const std::vector<std::u16string>& columns = data_source_->ColumnNames();
  const auto it = std::find(columns.begin(), columns.end(), name);
  return it == columns.end() ? -1 : static_cast<int32_t>(it - columns.begin());
}

std::u16string RichEditDataControllerAdapterBase::GetCurrentRowValue(int32_t column_index) const {
  if (!data_source_ || column_index < 0) return {};
  return data_source_->GetValue(active_record_, column_index);
}

std::vector<std::u16string> RichEditDataControllerAdapter::GetColumnNames() const {
  return DataSource() ? DataSource()->ColumnNames() : std::vector<std::u16string>();
}

}  // namespace qw
