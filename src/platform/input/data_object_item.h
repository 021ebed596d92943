// One format's value in a data object: its bytes, and how they read as text. ANSI items hold
// text in the system ANSI code page, Unicode items as UTF-16LE; neither adds a terminating zero.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/data_object.h"

namespace qw {

class DataObjectItem {
 public:
  virtual ~DataObjectItem() = default;

  // A new item of the kind the format table gives the name.
  static std::unique_ptr<DataObjectItem> CreateDataObjectItem(std::u16string_view format);

  const std::vector<uint8_t>& Data() const { return data_; }
  // A copy of the value: bytes unchanged, text as bytes of this item's kind.
  void SetData(const DataObjectValue& value) { data_ = BytesOf(value); }
  void CopyData(std::span<const uint8_t> bytes) { data_.assign(bytes.begin(), bytes.end()); }
  // The byte length the value takes in this item.
  virtual size_t GetDataSize(const DataObjectValue& value) const { return BytesOf(value).size(); }
  virtual std::u16string AsString() const = 0;

 protected:
  virtual std::vector<uint8_t> TextBytes(std::u16string_view text) const = 0;

 private:
  std::vector<uint8_t> BytesOf(const DataObjectValue& value) const;

  std::vector<uint8_t> data_;
};

class DataObjectAnsiItem final : public DataObjectItem {
 public:
  std::u16string AsString() const override;

 protected:
  std::vector<uint8_t> TextBytes(std::u16string_view text) const override;
};

class DataObjectUnicodeItem final : public DataObjectItem {
 public:
  // Every character of the bytes; an odd last byte is dropped.
  std::u16string AsString() const override;
  size_t GetDataSize(const DataObjectValue& value) const override;

 protected:
  std::vector<uint8_t> TextBytes(std::u16string_view text) const override;
};

}  // namespace qw
