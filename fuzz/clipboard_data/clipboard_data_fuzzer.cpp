// Decodes arbitrary bytes the ways clipboard and drag data from other programs are read: as a
// dropped-files block, as a text/uri-list, as zero-terminated UTF-16 text, and through a paste
// source over a clipboard holding the bytes under every format the paste commands ask for.
// Checks what every caller relies on: no name holds a zero, no list passes its limit, and the
// rich text read back holds no zeros at its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/paste_source.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::vector<std::u16string> names = qw::ReadFileDropList(bytes);
  Check(names.size() <= qw::kMaxDroppedFiles);
  for (const std::u16string& name : names) Check(!name.empty());

  const std::vector<std::u16string> paths =
      qw::LocalPathsOfUriList(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(paths.size() <= qw::kMaxDroppedFiles);
  for (const std::u16string& path : paths) Check(path.find(u'\0') == std::u16string::npos);
  Check(qw::Utf16UpToZero(bytes).find(u'\0') == std::u16string::npos);

  qw::MemoryClipboard clipboard;
  clipboard.Open();
  for (const char16_t* format : {u"UnicodeText", u"Text", u"Rich Text Format", u"FileDrop",
                                 u"Bitmap", u"SuppressStoreImageSize"})
    clipboard.SetData(qw::ClipboardFormatNumber(format), {bytes.begin(), bytes.end()});
  clipboard.Close();
  const qw::ClipboardPasteSource source(clipboard);
  const std::u16string rtf = source.GetDataAsText(u"Rich Text Format", false);
  Check(rtf.empty() || rtf.back() != u'\0');
  Check(source.GetDataAsText(u"UnicodeText", false).find(u'\0') == std::u16string::npos);
  Check(qw::ReadFileDropList(source.GetData(u"FileDrop", true)) == names);
  return 0;
}
