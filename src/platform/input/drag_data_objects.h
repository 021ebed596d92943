// The data of a drag: the object a drag from the editor offers to drop targets, and the wrapper
// around data that another program drops on the editor.
//
// DragAndDropDataObject keeps one item per format name. Outside an open-close bracket each value
// set replaces everything (only the last format remains); inside one the formats accumulate.
// DragAndDropExternalDataObject reads the dropped transfer by number and writes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/data_object.h"
#include "platform/input/data_object_item.h"

namespace qw {

class DragAndDropDataObject final : public IDataObject, public IDataTransfer {
 public:
  using IDataObject::SetData;
  bool ContainsData(std::u16string_view format, bool auto_convert) const override;
  std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const override;
  // An empty value is ignored.
  void SetData(std::u16string_view format, bool auto_convert, const DataObjectValue& data) override;
  std::vector<std::u16string> GetFormats(bool auto_convert) const override;
  void Open() override { ++lock_count_; }
  void Close() override { --lock_count_; }

  // Ok when the number has a name that an item holds.
  DataObjectResult QueryGetData(uint16_t format) const override;
  TransferData GetData(uint16_t format) const override;
  // Stores nothing: Ok for a number with a name, else Unexpected.
  DataObjectResult SetData(uint16_t format, std::vector<uint8_t> data) override;
  std::unique_ptr<EnumFormatEtc> EnumFormats(DataDirection direction) const override;

 private:
  int32_t lock_count_ = 0;
  std::map<std::u16string, std::unique_ptr<DataObjectItem>, std::less<>> data_objects_;
};

class DragAndDropExternalDataObject final : public IDataObject, public IDataTransfer {
 public:
  explicit DragAndDropExternalDataObject(std::shared_ptr<IDataTransfer> data_object)
      : data_object_(std::move(data_object)) {}

  using IDataObject::SetData;
  bool ContainsData(std::u16string_view format, bool auto_convert) const override;
  // At most kMaxClipboardDataSize bytes are taken; a larger block reads as absent.
  std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const override;
  void SetData(std::u16string_view, bool, const DataObjectValue&) override {}
  std::vector<std::u16string> GetFormats(bool) const override { return {}; }
  void Open() override {}
  void Close() override {}

  // Passed to the dropped object.
  DataObjectResult QueryGetData(uint16_t format) const override {
    return data_object_->QueryGetData(format);
  }
  TransferData GetData(uint16_t format) const override { return data_object_->GetData(format); }
  DataObjectResult SetData(uint16_t format, std::vector<uint8_t> data) override {
    return data_object_->SetData(format, std::move(data));
  }
  std::unique_ptr<EnumFormatEtc> EnumFormats(DataDirection direction) const override {
    return data_object_->EnumFormats(direction);
  }

 private:
  std::shared_ptr<IDataTransfer> data_object_;
};

}  // namespace qw
