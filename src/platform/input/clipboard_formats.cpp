/*
 * Keeps one process-wide table that ties format names to 16-bit numbers and text kinds, and maps
 * names to MIME types and back. The table is reached through its mutex; lookups by name are exact
 * in case, while registration ignores ASCII case. The MIME bindings are constant and are tried
 * before the private type derived from a name. The remaining functions share no state and convert
 * between bytes and text: dropped-files blocks, URI lists and zero-terminated UTF-16LE.
 */
#include "platform/input/clipboard_formats.h"

#include <array>
#include <mutex>

#include "base/utf.h"

namespace qw {
namespace {

// Owns its name, since names registered at run time arrive as views of the caller's text.
struct FormatEntry {
  std::u16string name;
  uint16_t number = 0;
  DataObjectItemKind kind = DataObjectItemKind::Unicode;
};

// Names without a fixed number are registered when the table is built, in this order.
constexpr uint16_t kRegister = 0;

struct StandardFormat {
  std::u16string_view name;
  uint16_t number;
  DataObjectItemKind kind;
};

constexpr DataObjectItemKind kAnsi = DataObjectItemKind::Ansi;
constexpr DataObjectItemKind kUnicode = DataObjectItemKind::Unicode;

// The order sets the registered numbers: "SuppressStoreImageSize" gets 0xC000, "HTML Format"
// 0xC001, "Rich Text Format" 0xC002, and so on. Inserting a kRegister entry shifts the numbers of
// those after it.
constexpr std::array kStandardFormats = {
    StandardFormat{u"Text", kClipboardFormatText, kAnsi},
    StandardFormat{u"UnicodeText", kClipboardFormatUnicodeText, kUnicode},
    StandardFormat{u"DeviceIndependentBitmap", 8, kUnicode},
    StandardFormat{u"Bitmap", kClipboardFormatBitmap, kUnicode},
    StandardFormat{u"EnhancedMetafile", kClipboardFormatEnhancedMetafile, kUnicode},
    StandardFormat{u"MetaFilePict", 3, kUnicode},
    StandardFormat{u"SuppressStoreImageSize", kRegister, kAnsi},
    StandardFormat{u"DataInterchangeFormat", 5, kUnicode},
    StandardFormat{u"TaggedImageFileFormat", 6, kUnicode},
    StandardFormat{u"OEMText", kClipboardFormatOemText, kUnicode},
    StandardFormat{u"Palette", 9, kUnicode},
    StandardFormat{u"PenData", 10, kUnicode},
    StandardFormat{u"RiffAudio", 11, kUnicode},
    StandardFormat{u"WaveAudio", 12, kUnicode},
    StandardFormat{u"FileDrop", kClipboardFormatFileDrop, kUnicode},
    StandardFormat{u"Locale", 16, kUnicode},
    // The HTML reader reads this format itself; it is listed so that text/html is recognised.
    StandardFormat{u"HTML Format", kRegister, kUnicode},
    StandardFormat{u"Rich Text Format", kRegister, kAnsi},
    StandardFormat{u"Rich Text Format Without Objects", kRegister, kAnsi},
    StandardFormat{u"XML Spreadsheet", kRegister, kUnicode},
    StandardFormat{u"msSourceUrl", kRegister, kUnicode},
};

// Up to two types for a name, the preferred one first; an empty slot is skipped by both lookups.
struct MimeBinding {
  std::u16string_view name;
  std::array<std::string_view, 2> mime_types;
};

// The desktop's own types; every other name travels under our private type.
constexpr std::array kMimeBindings = {
    MimeBinding{u"Rich Text Format", {"text/rtf", "application/rtf"}},
    MimeBinding{u"UnicodeText", {"text/plain;charset=utf-8", "text/plain"}},
    MimeBinding{u"HTML Format", {"text/html", ""}},
    MimeBinding{u"Bitmap", {"image/png", ""}},
    MimeBinding{u"EnhancedMetafile", {"image/emf", "image/x-emf"}},
    MimeBinding{u"FileDrop", {"text/uri-list", ""}},
};

constexpr std::string_view kPrivateMimePrefix = "application/x-quobrant-";

// The numbers that names were registered under, as the desktop's registry of format names does:
// one number per name, without regard to case, never given back.
class FormatTable {
 public:
  FormatTable() {
    for (const StandardFormat& format : kStandardFormats) {
      const uint16_t number = format.number != kRegister ? format.number : Register(format.name);
      entries_.push_back({std::u16string(format.name), number, format.kind});
    }
  }

  // Find, Register and Entries do not lock, so callers hold this mutex for as long as they use an
  // entry or a pointer to one.
  std::mutex& Mutex() { return mutex_; }
  std::vector<FormatEntry>& Entries() { return entries_; }

  // The pointer is good only until entries_ next grows.
  const FormatEntry* Find(std::u16string_view name) const {
    for (const FormatEntry& entry : entries_)
      if (entry.name == name) return &entry;
    return nullptr;
  }

  // The number is 0xC000 plus the name's index in registered_, so names must never be removed or
  // reordered.
  uint16_t Register(std::u16string_view name) {
    for (size_t i = 0; i < registered_.size(); ++i)
      if (EqualsIgnoringAsciiCase(registered_[i], name))
        return static_cast<uint16_t>(kFirstRegisteredClipboardFormat + i);
    // The 16-bit range leaves room for 0x10000 - 0xC000 = 16384 names; one more would wrap to a
    // small number, so 0 is returned.
    if (registered_.size() >= size_t{0x10000} - kFirstRegisteredClipboardFormat) return 0;
    registered_.emplace_back(name);
    return static_cast<uint16_t>(kFirstRegisteredClipboardFormat + registered_.size() - 1);
  }

 private:
  std::mutex mutex_;
  std::vector<FormatEntry> entries_;
  std::vector<std::u16string> registered_;
};

FormatTable& Table() {
  // The language guarantees a single construction even when threads make the first call together,
  // so the constructor registers without the lock.
  static FormatTable table;
  return table;
}

// "XML Spreadsheet" becomes "application/x-quobrant-xml-spreadsheet". The name cannot be recovered
// from the type, as case is lost and different characters become '-'.
std::string PrivateMimeType(std::u16string_view name) {
  std::string type(kPrivateMimePrefix);
  for (char16_t c : name) {
    const char16_t lower = AsciiLower(c);
    const bool keep = (lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9');
    type += keep ? static_cast<char>(lower) : '-';
  }
  return type;
}

// Writes the low byte first whatever the host's byte order.
void AppendUtf16(std::vector<uint8_t>& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

// Needs at least four bytes; the caller checks. The casts keep the shifts unsigned, as a high byte
// shifted by 24 would not fit a signed int.
uint32_t ReadUint32(std::span<const uint8_t> bytes) {
  return bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
         (uint32_t{bytes[3]} << 24);
}

constexpr uint32_t kFileDropHeaderSize = 20;

// The value of "%XY", or -1.
int PercentEscape(std::string_view text, size_t index) {
  // Both digits must be inside the text: "%4" at the end is broken.
  if (index + 2 >= text.size()) return -1;
  const int high = HexDigit(static_cast<char16_t>(text[index + 1]));
  const int low = HexDigit(static_cast<char16_t>(text[index + 2]));
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The path of one file URI, or nothing.
[[nodiscard]] std::optional<std::u16string> LocalPathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() ||
      !EqualsIgnoringAsciiCase(AsciiToUtf16(uri.substr(0, kScheme.size())), u"file://"))
    return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !EqualsIgnoringAsciiCase(AsciiToUtf16(host), u"localhost"))
    return std::nullopt;
  rest = rest.substr(slash);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Tested before decoding, so a '?' or '#' that belongs to the name survives when it is written
    // as "%3F" or "%23".
    if (rest[i] == '?' || rest[i] == '#') break;
    // A URI holds no control characters; a zero would cut the name short where it is used.
    if (static_cast<unsigned char>(rest[i]) < 0x20) return std::nullopt;
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int value = PercentEscape(rest, i);
    if (value < 0x20) return std::nullopt;  // a broken escape, or a control character
    path += static_cast<char>(value);
    // With the loop's own step this passes all three characters of the escape.
    i += 2;
  }
  // Converted only once complete, because one character may span several escapes: "%C3%A9" gives
  // two bytes that form a single letter.
  return Utf8ToUtf16(path);
}

}  // namespace

uint16_t ClipboardFormatNumber(std::u16string_view name) {
  FormatTable& table = Table();
  const std::lock_guard lock(table.Mutex());
  const FormatEntry* entry = table.Find(name);
  return entry ? entry->number : 0;
}

// Spellings that differ only in case share a number, and the one listed first is returned.
std::u16string ClipboardFormatName(uint16_t number) {
  if (number == 0) return {};
  FormatTable& table = Table();
  const std::lock_guard lock(table.Mutex());
  for (const FormatEntry& entry : table.Entries())
    if (entry.number == number) return entry.name;
  return {};
}

DataObjectItemKind ClipboardFormatItemKind(std::u16string_view name) {
  FormatTable& table = Table();
  const std::lock_guard lock(table.Mutex());
  const FormatEntry* entry = table.Find(name);
  return entry ? entry->kind : DataObjectItemKind::Unicode;
}

uint16_t RegisterNamedClipboardFormat(std::u16string_view name,
                                      std::optional<DataObjectItemKind> kind) {
  if (name.empty()) return 0;
  FormatTable& table = Table();
  const std::lock_guard lock(table.Mutex());
  // Register ignores case but Find does not: "rich text format" gets the number of "Rich Text
  // Format" and then an entry of its own, so both spellings can be looked up.
  const uint16_t number = table.Register(name);
  if (number == 0) return 0;
  auto* entry = const_cast<FormatEntry*>(table.Find(name));
  if (entry == nullptr) {
    table.Entries().push_back({std::u16string(name), number, DataObjectItemKind::Unicode});
    // Taken after the push, which may have moved the entries.
    entry = &table.Entries().back();
  }
  // A listed name with a fixed number takes the registered one instead.
  entry->number = number;
  // Registering again without a kind keeps the kind set earlier.
  if (kind) entry->kind = *kind;
  return number;
}

std::vector<std::string> ClipboardFormatMimeTypes(std::u16string_view name) {
  for (const MimeBinding& binding : kMimeBindings) {
    if (binding.name != name) continue;
    std::vector<std::string> types;
    for (std::string_view type : binding.mime_types)
      if (!type.empty()) types.emplace_back(type);
    return types;
  }
  return {PrivateMimeType(name)};
}

uint16_t ClipboardFormatOfMimeType(std::string_view mime_type) {
  // Done before locking: ClipboardFormatNumber takes the same mutex, which is not recursive, so
  // calling it under the lock would deadlock.
  for (const MimeBinding& binding : kMimeBindings)
    for (std::string_view type : binding.mime_types)
      if (!type.empty() && type == mime_type) return ClipboardFormatNumber(binding.name);
  if (!mime_type.starts_with(kPrivateMimePrefix)) return 0;
  FormatTable& table = Table();
  const std::lock_guard lock(table.Mutex());
  // The private type cannot be turned back into a name, so each entry's type is built and
  // compared. If two names give the same type, the earlier entry wins.
  for (const FormatEntry& entry : table.Entries())
    if (PrivateMimeType(entry.name) == mime_type) return entry.number;
  return 0;
}

std::vector<uint8_t> MakeFileDropBlock(const std::vector<std::u16string>& paths) {
  std::vector<uint8_t> block(kFileDropHeaderSize, 0);
  block[0] = static_cast<uint8_t>(kFileDropHeaderSize);
  block[16] = 1;  // the names are wide characters
  for (const std::u16string& path : paths) {
    // An empty name marks the end of the list, so writing one here would hide the paths after it.
    if (path.empty()) continue;
    AppendUtf16(block, path);
    // The length is given explicitly because a view made from the bare literal would stop at the
    // zero and append nothing.
    AppendUtf16(block, std::u16string_view(u"\0", 1));
  }
  // The closing empty name. For the single path "/a" the block is 20 + 4 + 2 + 2 = 28 bytes; with
  // no paths it is 22.
  AppendUtf16(block, std::u16string_view(u"\0", 1));
  return block;
}

std::vector<std::u16string> ReadFileDropList(std::span<const uint8_t> block) {
  std::vector<std::u16string> names;
  if (block.size() < 4) return names;
  const uint32_t offset = ReadUint32(block);
  // The names cannot start inside the offset field itself. An offset equal to the block's size
  // passes and yields no names.
  if (offset < 4 || offset > block.size()) return names;
  std::u16string name;
  for (size_t i = offset; i + 1 < block.size() && names.size() < kMaxDroppedFiles; i += 2) {
    const auto c = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
    if (c != 0) {
      name += c;
      continue;
    }
    if (name.empty()) break;
    names.push_back(std::move(name));
    // A moved-from string has no specified content, so it is emptied before the next name.
    name.clear();
  }
  // A name without its terminating zero ran past the block's end and is not taken.
  return names;
}

std::vector<std::u16string> LocalPathsOfUriList(std::string_view uri_list) {
  std::vector<std::u16string> paths;
  size_t start = 0;
  while (start < uri_list.size() && paths.size() < kMaxDroppedFiles) {
    size_t end = uri_list.find('\n', start);
    if (end == std::string_view::npos) end = uri_list.size();
    std::string_view line = uri_list.substr(start, end - start);
    // After a last line without a newline this is one past the size, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<std::u16string> path = LocalPathOfUri(line); path && !path->empty())
      paths.push_back(std::move(*path));
  }
  return paths;
}

std::string UriListOfPaths(const std::vector<std::u16string>& paths) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string list;
  for (const std::u16string& path : paths) {
    // Relative paths have no file URI form and are left out, so the list may be shorter than the
    // input.
    if (path.empty() || path.front() != u'/') continue;
    list += "file://";
    // Escapes work on UTF-8 bytes: a space becomes "%20" and an accented e "%C3%A9". The slash
    // stays plain to keep the path's separators. The unsigned type keeps both indexes into kHex
    // within 0 to 15.
    for (unsigned char c : Utf16ToUtf8(path)) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') ||
                         std::string_view("/-._~").find(c) != std::string_view::npos;
      if (plain) {
        list += static_cast<char>(c);
      } else {
        list += '%';
        list += kHex[c >> 4];
        list += kHex[c & 0xF];
      }
    }
    list += "\r\n";
  }
  return list;
}

std::vector<uint8_t> ZeroTerminatedUtf16(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(2 * text.size() + 2);
  AppendUtf16(bytes, text);
  // Added for empty text too, which gives two zero bytes. "Hi" becomes 48 00 69 00 00 00.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::u16string Utf16UpToZero(std::span<const uint8_t> bytes) {
  std::u16string text;
  // A missing terminator is accepted: the text then runs to the last whole pair of bytes.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace qw
