// The clipboard and drag data on Qt. Formats travel under the MIME types of
// platform/input/clipboard_formats.h; the bytes our formats hold are converted at this edge:
// "UnicodeText" and "Text" to and from the MIME data's text, "FileDrop" to and from a
// text/uri-list (local files only), "Bitmap" to and from image/png.
//
// SystemClipboard is the desktop's clipboard: writes inside an Open-Close bracket are collected and
// handed over together when the bracket closes. ClipboardDataObject is the data object a copy
// writes through. DragMimeData offers a drag's data object to drop targets; MimeDataTransfer reads
// the data another program dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QMimeData>

#include "platform/input/clipboard.h"
#include "platform/input/data_object.h"
#include "platform/input/drag_drop.h"

class QObject;

namespace qw {
class DragAndDropDataObject;
}

namespace qw::qt {

// Whether the MIME data holds the format, and its bytes as our format holds them (empty when
// absent or larger than kMaxClipboardDataSize).
bool MimeHasFormat(const QMimeData& mime, uint16_t format);
std::vector<uint8_t> FormatFromMime(const QMimeData& mime, uint16_t format);
// Adds the format under its MIME types; a format without a name is left out.
void FormatToMime(QMimeData& mime, uint16_t format, const std::vector<uint8_t>& data);

class SystemClipboard final : public IClipboard {
 public:
  // The one clipboard of the process; it needs the application object.
  static SystemClipboard& Instance();

  // The same clipboard, as a service registered with a document's services (never freed).
  static std::shared_ptr<IClipboard> Service();

  void Open() override;
  // The outermost close hands over what was written inside the bracket.
  void Close() override;
  void Clear() override;
  bool HasFormat(uint16_t format) const override;
  std::vector<uint8_t> GetData(uint16_t format) const override;
  void SetData(uint16_t format, std::vector<uint8_t> data) override;
  // The desktop took the content when the clipboard offers it back as ours.
  bool LastWriteDelivered() const override { return delivered_; }

 private:
  SystemClipboard() = default;
  // Gives the content to the desktop's clipboard, which owns it from then on.
  void HandOver(std::unique_ptr<QMimeData> mime);

  int open_count_ = 0;
  std::unique_ptr<QMimeData> pending_;
  bool delivered_ = false;
};

class ClipboardDataObject final : public DataObject {
 public:
  ClipboardDataObject() : DataObject(SystemClipboard::Instance()) {}
};

// Answers drop targets from the drag's data object, converting on request.
class DragMimeData final : public QMimeData {
 public:
  explicit DragMimeData(std::shared_ptr<DragAndDropDataObject> data_object);
  ~DragMimeData() override;
  QStringList formats() const override;
  bool hasFormat(const QString& mime_type) const override;

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

 private:
  std::shared_ptr<DragAndDropDataObject> data_object_;
};

// The data another program dropped; the MIME data must outlive the transfer (a drop event's does
// while the event is handled).
class MimeDataTransfer final : public IDataTransfer {
 public:
  explicit MimeDataTransfer(const QMimeData& mime) : mime_(mime) {}
  DataObjectResult QueryGetData(uint16_t format) const override;
  TransferData GetData(uint16_t format) const override;
  DataObjectResult SetData(uint16_t, std::vector<uint8_t>) override {
    return DataObjectResult::Unexpected;
  }
  std::unique_ptr<EnumFormatEtc> EnumFormats(DataDirection) const override { return nullptr; }

 private:
  const QMimeData& mime_;
};

// Runs a drag of the data object from `source` (a widget) and answers the effect the target chose;
// None when the drag was cancelled.
DragDropEffect StartDrag(QObject* source, std::shared_ptr<DragAndDropDataObject> data_object,
                         DragDropEffects allowed);

}  // namespace qw::qt
