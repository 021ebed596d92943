// UTF-16 text between the checker's strings and Qt's: both count UTF-16 code units, so a
// character index means the same on either side.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qw::qt {

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace qw::qt
