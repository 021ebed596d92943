#include "model/fields/mail_merge_data_service.h"

#include <algorithm>

#include "base/exception.h"
#include "base/format.h"
#include "model/document/document_mail_merge.h"

namespace qw {

std::shared_ptr<InMemoryMailMergeDataSource> InMemoryMailMergeDataSource::FromCsv(
    std::u16string_view text, char16_t delimiter) {
  std::vector<std::vector<std::u16string>> lines(1);
  std::u16string cell;
  bool quoted = false;
  bool line_has_content = false;
  auto end_cell = [&] {
    lines.back().push_back(std::move(cell));
    cell.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quoted) {
      if (c != u'"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        cell += u'"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == u'"') {
      quoted = true;
      line_has_content = true;
    } else if (c == delimiter) {
      end_cell();
      line_has_content = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      if (line_has_content || !cell.empty()) end_cell();
      if (!lines.back().empty()) lines.emplace_back();
      line_has_content = false;
    } else {
      cell += c;
      line_has_content = true;
    }
  }
  if (quoted) ThrowArgumentException(u"text", Format(u"%s", std::u16string(text.substr(0, 32))));
  if (line_has_content || !cell.empty()) end_cell();
  if (lines.back().empty()) lines.pop_back();
  if (lines.empty())
    return std::make_shared<InMemoryMailMergeDataSource>(
        std::vector<std::u16string>(), std::vector<std::vector<std::u16string>>());
  std::vector<std::u16string> columns = std::move(lines.front());
  lines.erase(lines.begin());
  return std::make_shared<InMemoryMailMergeDataSource>(std::move(columns), std::move(lines));
}

Value MailMergeDataService::GetFieldValue(const std::u16string& data_field_name, bool mapped_field,
                                          MailMergeDataMode mail_merge_data_mode) {
  if (!BoundMode()) ThrowInternalException();
  if (mail_merge_data_mode == MailMergeDataMode::None) return Format(u"<<%s>>", data_field_name);
  int32_t column = GetMappedColumnIndex(data_field_name, mapped_field);
  if (column < 0) column = data_controller_->GetColumnIndex(data_field_name);
  // A column the source lacks reads blank, so an unknown name never reads outside the row.
  return data_controller_->GetCurrentRowValue(column).value_or(std::u16string());
}

int32_t MailMergeDataService::GetMappedColumnIndex(std::u16string_view field_name,
                                                   bool mapped_field) const {
  if (!mail_merge_properties_) return -1;
  qw::DataSourceObjectProperties& properties = mail_merge_properties_->DataSourceObjectProperties();
  const std::u16string name(field_name);
  const FieldMapData* data = mapped_field ? properties.FindMapDataByMapName(name)
                                          : properties.FindMapDataByColumnName(name);
  return data ? data->ColumnIndex() : -1;
}

std::shared_ptr<IMailMergeDataService> MailMergeDataService::StartMailMerge(
    const IMailMergeOptions& options) {
  std::shared_ptr<RichEditDataControllerAdapterBase> controller = CreateDataController();
  controller->SetMergeRecords(options.MergeRecords());
  controller->SetDataSource(options.DataSource() ? options.DataSource()
                                                 : data_controller_->DataSource());
  if (!controller->IsReady()) return nullptr;
  auto service = std::make_shared<MailMergeDataService>(std::move(controller));
  service->SetMailMergeProperties(mail_merge_properties_);
  if (!service->MoveFirstRecord()) return nullptr;
  return service;
}

void MailMergeDataService::EndMailMerge(IMailMergeDataService& field_data_service) {
  // Only this class starts merge runs, so the service ended is one of its own.
  auto& service = static_cast<MailMergeDataService&>(field_data_service);
  if (service.data_controller_ != data_controller_) service.DestroyDataController();
}

std::vector<MergeFieldName> GetDatabaseFieldNames(const DocumentMailMerge& mail_merge) {
  const RichEditDataControllerAdapterBase& controller = *mail_merge.MailMergeDataController();
  if (!controller.IsReady()) return {};
  return controller.GetColumnNames();
}

}  // namespace qw
