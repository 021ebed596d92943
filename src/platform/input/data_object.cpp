/*
 * Walks a data object's numbered formats with a position kept between calls. The list is taken at
 * construction, so formats set later show up only in a new enumerator, such as one from Clone.
 */
#include "platform/input/data_object.h"

#include "platform/input/clipboard_formats.h"

namespace qw {

EnumFormatEtc::EnumFormatEtc(const IDataObject& data_object) : data_object_(data_object) {
  for (const std::u16string& name : data_object.GetFormats(true))
    if (const uint16_t number = ClipboardFormatNumber(name); number != 0)
      formats_.push_back(number);
}

DataObjectResult EnumFormatEtc::Next(uint32_t count, std::vector<uint16_t>& formats) {
  // With three formats, Next(2) gives two and Ok; a second Next(2) gives one and False.
  formats.clear();
  while (formats.size() < count && index_ < formats_.size()) formats.push_back(formats_[index_++]);
  return formats.size() == count ? DataObjectResult::Ok : DataObjectResult::False;
}

DataObjectResult EnumFormatEtc::Skip(uint32_t count) {
  // index_ never passes the size, so this difference cannot wrap.
  if (formats_.size() - index_ < count) {
    index_ = formats_.size();
    return DataObjectResult::False;
  }
  index_ += count;
  return DataObjectResult::Ok;
}

DataObjectResult EnumFormatEtc::Reset() {
  index_ = 0;
  return DataObjectResult::Ok;
}

std::unique_ptr<EnumFormatEtc> EnumFormatEtc::Clone() const {
  return std::make_unique<EnumFormatEtc>(data_object_);
}

}  // namespace qw
