// The clipboard data object on Qt: the formats set between Open and Close go to the system
// clipboard together, at Close. "Rich Text Format" is offered as RTF, "UnicodeText" as text; any
// other named format travels under Qt's MIME form of a named clipboard format, which Qt maps to
// the platform's format of that name where there is one.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/input/data_object.h"

class QMimeData;

namespace qw::qt {

class ClipboardDataObject final : public DataObject {
 public:
  ClipboardDataObject();
  ~ClipboardDataObject() override;
  ClipboardDataObject(const ClipboardDataObject&) = delete;
  ClipboardDataObject& operator=(const ClipboardDataObject&) = delete;

  void Open() override;
  void SetData(std::u16string_view format, std::vector<uint8_t> data) override;
  // Hands the formats to the clipboard; nothing when nothing was set.
  void Close() override;

 private:
  std::unique_ptr<QMimeData> data_;
};

}  // namespace qw::qt
