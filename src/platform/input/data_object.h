// Content exchanged under named formats ("Rich Text Format", "UnicodeText" and the like) by the
// clipboard and by drag and drop.
//
// IDataObject is the editor's side: formats by name, values as bytes or text. IDataTransfer is
// what travels between programs: formats by number (clipboard_formats.h), answers as our own
// result values. A drag offers both sides of one object; a drop from another program is an
// IDataTransfer that the editor wraps (drag_data_objects.h); the clipboard object writes the
// system clipboard (clipboard.h). UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qw {

// Bytes as they are, or text that an item of the format's kind turns into bytes.
using DataObjectValue = std::variant<std::vector<uint8_t>, std::u16string>;

class IDataObject {
 public:
  virtual ~IDataObject() = default;
  virtual bool ContainsData(std::u16string_view format, bool auto_convert) const = 0;
  // Empty when the format is absent.
  virtual std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const = 0;
  virtual void SetData(std::u16string_view format, bool auto_convert,
                       const DataObjectValue& data) = 0;
  void SetData(std::u16string_view format, const DataObjectValue& data) {
    SetData(format, true, data);
  }
  virtual std::vector<std::u16string> GetFormats(bool auto_convert) const = 0;
  // Within an open-close bracket the formats set accumulate.
  virtual void Open() = 0;
  virtual void Close() = 0;
};

// Answers of a transfer. Ok and False are both answers; Unexpected refuses a request that cannot
// be served, NotImplemented one the object does not offer.
enum class DataObjectResult : uint8_t { Ok, False, Unexpected, NotImplemented };

enum class DataDirection : uint8_t { Get = 1, Set = 2 };

class EnumFormatEtc;

struct TransferData {
  DataObjectResult result = DataObjectResult::False;
  std::vector<uint8_t> data;
};

// The data of one drag as programs see it, by format number.
class IDataTransfer {
 public:
  virtual ~IDataTransfer() = default;
  virtual DataObjectResult QueryGetData(uint16_t format) const = 0;
  // The data as a copy that the caller owns.
  virtual TransferData GetData(uint16_t format) const = 0;
  virtual DataObjectResult SetData(uint16_t format, std::vector<uint8_t> data) = 0;
  // Null with NotImplemented where the direction is not offered.
  virtual std::unique_ptr<EnumFormatEtc> EnumFormats(DataDirection direction) const = 0;
};

// The formats of a data object that have a number, in its order, walked with a position.
class EnumFormatEtc {
 public:
  // Reads the object's formats once; the object must outlive the enumerator.
  explicit EnumFormatEtc(const IDataObject& data_object);
  // Up to `count` numbers from the position on, which moves past them; Ok when all were there.
  DataObjectResult Next(uint32_t count, std::vector<uint16_t>& formats);
  // False, with the position at the end, when fewer than `count` remain.
  DataObjectResult Skip(uint32_t count);
  DataObjectResult Reset();
  // A new enumerator over the same object, at the start.
  std::unique_ptr<EnumFormatEtc> Clone() const;
  size_t Count() const { return formats_.size(); }

 private:
  const IDataObject& data_object_;
  std::vector<uint16_t> formats_;
  size_t index_ = 0;
};

}  // namespace qw
