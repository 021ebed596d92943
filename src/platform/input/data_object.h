// Content written to the clipboard under named formats ("Rich Text Format", "UnicodeText" and
// the like): the writer opens the object, sets each format's bytes, and closes it, which hands
// the whole set over at once. The Qt implementation puts it on the system clipboard; tests
// record it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qw {

class DataObject {
 public:
  virtual ~DataObject() = default;
  virtual void Open() = 0;
  // The bytes of one format; "UnicodeText" holds UTF-16LE. Readers may convert between formats
  // they know (text to Unicode text and back).
  virtual void SetData(std::u16string_view format, std::vector<uint8_t> data) = 0;
  virtual void Close() = 0;
};

}  // namespace qw
