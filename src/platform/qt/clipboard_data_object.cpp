#include "platform/qt/clipboard_data_object.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace qw::qt {

ClipboardDataObject::ClipboardDataObject() = default;

ClipboardDataObject::~ClipboardDataObject() = default;

void ClipboardDataObject::Open() { data_ = std::make_unique<QMimeData>(); }

void ClipboardDataObject::SetData(std::u16string_view format, std::vector<uint8_t> data) {
  if (!data_) Open();
  const QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                         static_cast<qsizetype>(data.size()));
  const QString name = QString::fromUtf16(format.data(), static_cast<qsizetype>(format.size()));
  if (name == QStringLiteral("UnicodeText")) {
    // UTF-16LE, as the format holds it.
    data_->setText(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
    return;
  }
  if (name == QStringLiteral("Rich Text Format")) {
    data_->setData(QStringLiteral("text/rtf"), bytes);
    data_->setData(QStringLiteral("application/rtf"), bytes);
  }
  data_->setData(QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name), bytes);
}

void ClipboardDataObject::Close() {
  if (!data_ || data_->formats().isEmpty()) {
    data_.reset();
    return;
  }
  // The clipboard owns what it is given.
  QGuiApplication::clipboard()->setMimeData(data_.release());
}

}  // namespace qw::qt
