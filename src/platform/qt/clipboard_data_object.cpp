/*
 * Converts between byte blocks keyed by a format number and Qt's MIME data, and serves the
 * clipboard, outgoing drags and incoming drops with the same conversions. MimeHasFormat decides
 * whether a format is present, FormatFromMime reads it and FormatToMime writes it. Clipboard
 * writes inside a bracket gather in one pending QMimeData that goes to the desktop at the
 * outermost Close. Reads go straight to the desktop's current content, so they do not see writes
 * still pending.
 */
#include "platform/qt/clipboard_data_object.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/code_page.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/drag_data_objects.h"

namespace qw::qt {
namespace {

// The length is passed on, so the view needs no terminator and zeros inside it are kept.
QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QByteArray ToByteArray(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// The size is checked before the copy. An oversized block comes back empty, just as an absent one
// does.
std::vector<uint8_t> ToBytes(const QByteArray& bytes) {
  if (static_cast<size_t>(bytes.size()) > kMaxClipboardDataSize) return {};
  return {bytes.begin(), bytes.end()};
}

bool IsTextFormat(uint16_t format) {
  return format == kClipboardFormatUnicodeText || format == kClipboardFormatText ||
         format == kClipboardFormatOemText;
}

// An oversized list yields no paths, so MimeHasFormat then reports the file drop as absent.
std::vector<std::u16string> LocalPaths(const QMimeData& mime) {
  if (!mime.hasFormat(QStringLiteral("text/uri-list"))) return {};
  const QByteArray list = mime.data(QStringLiteral("text/uri-list"));
  if (static_cast<size_t>(list.size()) > kMaxClipboardDataSize) return {};
  return LocalPathsOfUriList(std::string_view(list.constData(), static_cast<size_t>(list.size())));
}

std::vector<QString> MimeTypesOf(uint16_t format) {
  std::vector<QString> types;
  const std::u16string name = ClipboardFormatName(format);
  if (name.empty()) return types;
  for (const std::string& type : ClipboardFormatMimeTypes(name))
    types.push_back(QString::fromStdString(type));
  return types;
}

}  // namespace

// Text formats and file drops are decided by their content, not by a MIME type of their own: a
// uri-list without a single local path does not count as a file drop. A bitmap is present either
// as an image Qt can hand out or under one of its MIME types.
bool MimeHasFormat(const QMimeData& mime, uint16_t format) {
  if (IsTextFormat(format)) return mime.hasText();
  if (format == kClipboardFormatFileDrop) return !LocalPaths(mime).empty();
  if (format == kClipboardFormatBitmap && mime.hasImage()) return true;
  for (const QString& type : MimeTypesOf(format))
    if (mime.hasFormat(type)) return true;
  return false;
}

std::vector<uint8_t> FormatFromMime(const QMimeData& mime, uint16_t format) {
  if (!MimeHasFormat(mime, format)) return {};
  if (format == kClipboardFormatUnicodeText) return ZeroTerminatedUtf16(ToU16(mime.text()));
  if (IsTextFormat(format)) {
    // The terminating zero is part of the block, so even empty text yields one byte.
    std::vector<uint8_t> bytes = EncodeCodePage(SystemAnsiCodePage(), ToU16(mime.text())).bytes;
    bytes.push_back(0);
    return bytes;
  }
  if (format == kClipboardFormatFileDrop) return MakeFileDropBlock(LocalPaths(mime));
  // When the source offers PNG itself, this branch is skipped and the loop below passes its bytes
  // on without decoding them.
  if (format == kClipboardFormatBitmap && !mime.hasFormat(QStringLiteral("image/png"))) {
    // Another program's image in a form of its own: offered to us as PNG.
    const QImage image = qvariant_cast<QImage>(mime.imageData());
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
      return {};
    return ToBytes(png);
  }
  // The first type in the list that the source offers wins, so the order of the format's MIME
  // types is a preference.
  for (const QString& type : MimeTypesOf(format))
    if (mime.hasFormat(type)) return ToBytes(mime.data(type));
  return {};
}

// UnicodeText replaces text already there, while the 8-bit text formats give way to it. Of the
// two, the Unicode text therefore survives whichever is written first.
void FormatToMime(QMimeData& mime, uint16_t format, const std::vector<uint8_t>& data) {
  if (format == kClipboardFormatUnicodeText) {
    mime.setText(ToQString(Utf16UpToZero(data)));
    return;
  }
  if (IsTextFormat(format)) {
    if (mime.hasText()) return;
    // The text ends at the first zero byte, or at the end of the block if there is none: 41 42 00
    // 43 gives "AB".
    std::vector<uint8_t> ansi(data.begin(), std::find(data.begin(), data.end(), 0));
    mime.setText(ToQString(DecodeCodePage(SystemAnsiCodePage(), ansi).text));
    return;
  }
  if (format == kClipboardFormatFileDrop) {
    mime.setData(QStringLiteral("text/uri-list"),
                 QByteArray::fromStdString(UriListOfPaths(ReadFileDropList(data))));
    return;
  }
  for (const QString& type : MimeTypesOf(format)) mime.setData(type, ToByteArray(data));
}

SystemClipboard& SystemClipboard::Instance() {
  static SystemClipboard clipboard;
  return clipboard;
}

std::shared_ptr<IClipboard> SystemClipboard::Service() {
  // Sharing ownership with an empty pointer gives a non-null pointer that owns nothing, so
  // releasing the last copy does not try to delete the static object.
  return {std::shared_ptr<void>(), &Instance()};
}

// Only the outermost Open resets the flag. A bracket that writes nothing leaves it false.
void SystemClipboard::Open() {
  if (open_count_++ == 0) delivered_ = false;
}

void SystemClipboard::HandOver(std::unique_ptr<QMimeData> mime) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The address is kept because release() gives the object away. Afterwards it is only compared,
  // never dereferenced.
  const QMimeData* offered = mime.get();
  clipboard->setMimeData(mime.release());
  // Where the desktop would not let the program own the clipboard, what it answers is another
  // program's content.
  delivered_ = clipboard->mimeData() == offered;
}

// The count is tested before it is lowered, so an unmatched Close cannot make it negative. After
// Open, Open, SetData, the first Close brings the count from 2 to 1 and the second hands over.
// Moving pending_ out leaves it null, so the next bracket starts empty.
void SystemClipboard::Close() {
  if (open_count_ == 0 || --open_count_ > 0 || !pending_) return;
  HandOver(std::move(pending_));
}

// Inside a bracket this drops what was written so far and leaves an empty object pending, so
// closing without another write still empties the clipboard.
void SystemClipboard::Clear() {
  if (open_count_ > 0) {
    pending_ = std::make_unique<QMimeData>();
    return;
  }
  QGuiApplication::clipboard()->clear();
}

bool SystemClipboard::HasFormat(uint16_t format) const {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime != nullptr && MimeHasFormat(*mime, format);
}

std::vector<uint8_t> SystemClipboard::GetData(uint16_t format) const {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime != nullptr ? FormatFromMime(*mime, format) : std::vector<uint8_t>();
}

void SystemClipboard::SetData(uint16_t format, std::vector<uint8_t> data) {
  // Outside a bracket each write replaces the whole clipboard. Formats that belong together must
  // be written inside one bracket.
  if (open_count_ == 0) {
    auto mime = std::make_unique<QMimeData>();
    FormatToMime(*mime, format, data);
    HandOver(std::move(mime));
    return;
  }
  // The first write of a bracket starts the clipboard afresh.
  if (!pending_) pending_ = std::make_unique<QMimeData>();
  FormatToMime(*pending_, format, data);
}

DragMimeData::DragMimeData(std::shared_ptr<DragAndDropDataObject> data_object)
    : data_object_(std::move(data_object)) {}

DragMimeData::~DragMimeData() = default;

// The text formats merge into a single "text/plain" entry, and a MIME type shared by several
// formats is listed once.
QStringList DragMimeData::formats() const {
  QStringList types;
  for (const std::u16string& name : data_object_->GetFormats(true)) {
    const uint16_t number = ClipboardFormatNumber(name);
    if (IsTextFormat(number)) {
      if (!types.contains(QStringLiteral("text/plain"))) types << QStringLiteral("text/plain");
      continue;
    }
    for (const QString& type : MimeTypesOf(number))
      if (!types.contains(type)) types << type;
  }
  return types;
}

// Nothing is stored in the base class, so the answer has to come from the same list that formats()
// builds.
bool DragMimeData::hasFormat(const QString& mime_type) const {
  return formats().contains(mime_type);
}

// A temporary QMimeData does the conversion: FormatToMime fills it from the data object, and the
// requested type is read back out of it.
QVariant DragMimeData::retrieveData(const QString& mime_type, QMetaType type) const {
  const std::string type_name = mime_type.toStdString();
  // A type with parameters counts as text too, such as "text/plain;charset=utf-8".
  if (type_name == "text/plain" || type_name.starts_with("text/plain;")) {
    // Unicode is tried first, as the 8-bit text can only hold the characters of its code page.
    for (uint16_t format : {kClipboardFormatUnicodeText, kClipboardFormatText}) {
      if (data_object_->QueryGetData(format) != DataObjectResult::Ok) continue;
      QMimeData converted;
      FormatToMime(converted, format, data_object_->GetData(format).data);
      return converted.text();
    }
    return {};
  }
  const uint16_t format = ClipboardFormatOfMimeType(type_name);
  if (format == 0 || data_object_->QueryGetData(format) != DataObjectResult::Ok)
    return QMimeData::retrieveData(mime_type, type);
  QMimeData converted;
  FormatToMime(converted, format, data_object_->GetData(format).data);
  return converted.data(mime_type);
}

DataObjectResult MimeDataTransfer::QueryGetData(uint16_t format) const {
  return MimeHasFormat(mime_, format) ? DataObjectResult::Ok : DataObjectResult::False;
}

// Ok says that the format is offered, not that bytes came with it: data above the size limit gives
// Ok with an empty block.
TransferData MimeDataTransfer::GetData(uint16_t format) const {
  if (!MimeHasFormat(mime_, format)) return {};
  return {DataObjectResult::Ok, FormatFromMime(mime_, format)};
}

DragDropEffect StartDrag(QObject* source, std::shared_ptr<DragAndDropDataObject> data_object,
                         DragDropEffects allowed) {
  auto* drag = new QDrag(source);  // Qt frees the drag with its source
  // The drag owns the MIME object, which in turn shares the data object and keeps it alive while
  // targets read from it.
  drag->setMimeData(new DragMimeData(std::move(data_object)));
  Qt::DropActions actions;
  if (allowed.Contains(DragDropEffect::Copy)) actions |= Qt::CopyAction;
  if (allowed.Contains(DragDropEffect::Move)) actions |= Qt::MoveAction;
  if (allowed.Contains(DragDropEffect::Link)) actions |= Qt::LinkAction;
  // exec() returns only when the drag has ended, so the effect is final here.
  switch (drag->exec(actions)) {
    case Qt::CopyAction:
      return DragDropEffect::Copy;
    case Qt::MoveAction:
      return DragDropEffect::Move;
    case Qt::LinkAction:
      return DragDropEffect::Link;
    default:
      return DragDropEffect::None;
  }
}

}  // namespace qw::qt
