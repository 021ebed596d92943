// The clipboard and drag formats by name, their 16-bit numbers, how their bytes read as text, and
// the MIME types under which they travel on this desktop.
//
// Names are what the editor asks for ("Rich Text Format", "UnicodeText", "FileDrop"); numbers are
// what the data transfers between programs index by. The standard formats keep the numbers the
// clipboard protocol gives them; every other name gets a number from our registry (0xC000 and up,
// the same number for the same name, compared without regard to ASCII case). The table is built
// on first use; RegisterNamedClipboardFormat adds or replaces entries later.
//
// On the desktop a format travels under MIME types: "Rich Text Format" as text/rtf (also
// application/rtf), "UnicodeText" as text/plain;charset=utf-8, "HTML Format" as text/html,
// "Bitmap" as image/png, "FileDrop" as text/uri-list, and our own formats as
// application/x-quobrant-<name in lower case, spaces as '-'>. The bytes a format holds are the
// protocol's: "UnicodeText" is UTF-16LE ending in a zero character, "Text" bytes in the ANSI code
// page ending in a zero byte, "FileDrop" a dropped-files block (MakeFileDropBlock).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// How the bytes of a format read as text: ANSI in the system ANSI code page, Unicode as UTF-16LE.
enum class DataObjectItemKind : uint8_t { Ansi, Unicode };

inline constexpr uint16_t kClipboardFormatText = 1;
inline constexpr uint16_t kClipboardFormatBitmap = 2;
inline constexpr uint16_t kClipboardFormatOemText = 7;
inline constexpr uint16_t kClipboardFormatUnicodeText = 13;
inline constexpr uint16_t kClipboardFormatEnhancedMetafile = 14;
inline constexpr uint16_t kClipboardFormatFileDrop = 15;
// Registered names get numbers from here on.
inline constexpr uint16_t kFirstRegisteredClipboardFormat = 0xC000;

// The number of a name; 0 when the name has none.
uint16_t ClipboardFormatNumber(std::u16string_view name);
// The first name in the table with that number; empty for a number without a name.
std::u16string ClipboardFormatName(uint16_t number);
// Unicode for a name the table does not list.
DataObjectItemKind ClipboardFormatItemKind(std::u16string_view name);
// Registers the name and, when `kind` is given, sets its kind; returns its number (0 when the
// registry is full or the name is empty).
uint16_t RegisterNamedClipboardFormat(std::u16string_view name,
                                      std::optional<DataObjectItemKind> kind = std::nullopt);

// The MIME types a format is offered under, the preferred one first; never empty for a name.
std::vector<std::string> ClipboardFormatMimeTypes(std::u16string_view name);
// The format a MIME type carries; 0 for a type no format uses.
uint16_t ClipboardFormatOfMimeType(std::string_view mime_type);

// Outside data may claim any size: blocks beyond this are not read.
inline constexpr size_t kMaxClipboardDataSize = size_t{256} << 20;
// At most this many names are taken from a file list.
inline constexpr size_t kMaxDroppedFiles = 4096;

// A dropped-files block: a 32-bit offset (20, the size of the header), then each name as UTF-16LE
// with a terminating zero, and an empty name at the end.
std::vector<uint8_t> MakeFileDropBlock(const std::vector<std::u16string>& paths);
// The names of a dropped-files block. The offset and every name are checked against the block:
// a name that runs past its end is dropped, and reading stops at the empty name or the end.
std::vector<std::u16string> ReadFileDropList(std::span<const uint8_t> block);
// The local paths of a text/uri-list (RFC 2483): file:// URIs with an empty host or "localhost",
// percent-decoded as UTF-8; other schemes, remote hosts, comments and paths holding a zero are
// skipped.
std::vector<std::u16string> LocalPathsOfUriList(std::string_view uri_list);
// file:// URIs of absolute paths, each line ending in CR LF.
std::string UriListOfPaths(const std::vector<std::u16string>& paths);

// UTF-16LE text as a format holds it, ending in a zero character.
std::vector<uint8_t> ZeroTerminatedUtf16(std::u16string_view text);
// The text of UTF-16LE bytes up to the first zero character (an odd last byte is ignored).
std::u16string Utf16UpToZero(std::span<const uint8_t> bytes);

}  // namespace qw
