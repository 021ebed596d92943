/*
 * Serves drag data both by format name and by format number. The drag object stores items under
 * names, and its number requests are translated to a name and answered by the name lookups; the
 * external wrapper goes the other way, turning names into numbers for the transfer it holds. The
 * auto_convert flag changes no result in either.
 */
#include "platform/input/drag_data_objects.h"

#include "platform/input/clipboard_formats.h"

namespace qw {
namespace {

bool IsEmptyValue(const DataObjectValue& value) {
  return std::visit([](const auto& v) { return v.empty(); }, value);
}

}  // namespace

bool DragAndDropDataObject::ContainsData(std::u16string_view format, bool) const {
  return data_objects_.find(format) != data_objects_.end();
}

std::vector<uint8_t> DragAndDropDataObject::GetData(std::u16string_view format, bool) const {
  const auto found = data_objects_.find(format);
  return found != data_objects_.end() ? found->second->Data() : std::vector<uint8_t>();
}

void DragAndDropDataObject::SetData(std::u16string_view format, bool, const DataObjectValue& data) {
  // Returning before the clear means an empty value leaves the formats already held in place, even
  // outside a bracket.
  if (IsEmptyValue(data)) return;
  // Open itself clears nothing, so formats held before the bracket stay and those set inside it
  // join them.
  if (lock_count_ == 0) data_objects_.clear();
  std::unique_ptr<DataObjectItem> item = DataObjectItem::CreateDataObjectItem(format);
  item->SetData(data);
  data_objects_.insert_or_assign(std::u16string(format), std::move(item));
}

std::vector<std::u16string> DragAndDropDataObject::GetFormats(bool) const {
  std::vector<std::u16string> formats;
  // The map yields names in sorted order, not the order they were set, and EnumFormatEtc passes
  // that order on.
  for (const auto& [name, item] : data_objects_) formats.push_back(name);
  return formats;
}

DataObjectResult DragAndDropDataObject::QueryGetData(uint16_t format) const {
  const std::u16string name = ClipboardFormatName(format);
  return !name.empty() && ContainsData(name, true) ? DataObjectResult::Ok : DataObjectResult::False;
}

TransferData DragAndDropDataObject::GetData(uint16_t format) const {
  // A default TransferData carries False and no bytes.
  if (QueryGetData(format) != DataObjectResult::Ok) return {};
  return {DataObjectResult::Ok, GetData(ClipboardFormatName(format), true)};
}

DataObjectResult DragAndDropDataObject::SetData(uint16_t format, std::vector<uint8_t>) {
  return ClipboardFormatName(format).empty() ? DataObjectResult::Unexpected : DataObjectResult::Ok;
}

std::unique_ptr<EnumFormatEtc> DragAndDropDataObject::EnumFormats(DataDirection direction) const {
  if (direction != DataDirection::Get) return nullptr;
  return std::make_unique<EnumFormatEtc>(*this);
}

bool DragAndDropExternalDataObject::ContainsData(std::u16string_view format, bool) const {
  const uint16_t number = ClipboardFormatNumber(format);
  // 0 means the name has no number, so the transfer is not asked.
  return number != 0 && data_object_->QueryGetData(number) == DataObjectResult::Ok;
}

std::vector<uint8_t> DragAndDropExternalDataObject::GetData(std::u16string_view format,
                                                            bool auto_convert) const {
  if (!ContainsData(format, auto_convert)) return {};
  TransferData data = data_object_->GetData(ClipboardFormatNumber(format));
  if (data.result != DataObjectResult::Ok || data.data.size() > kMaxClipboardDataSize) return {};
  // A member of a local is not moved implicitly on return; without std::move the block would be
  // copied.
  return std::move(data.data);
}

}  // namespace qw
