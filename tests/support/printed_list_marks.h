// The list marks of a page's text as pdftotext reads it: rows that start with a bullet (• or ·)
// and rows that start with Wingdings' square (▪).
#pragma once

#include <QString>
#include <QStringList>

namespace qw::testing {

struct PrintedListMarks {
  int bullets = 0;
  int squares = 0;
};

inline PrintedListMarks CountPrintedListMarks(const QString& text) {
  PrintedListMarks marks;
  for (const QString& row : text.split('\n')) {
    const QString item = row.trimmed();
    if (item.startsWith(QChar(0x2022)) || item.startsWith(QChar(0xB7))) ++marks.bullets;
    if (item.startsWith(QChar(0x25AA))) ++marks.squares;
  }
  return marks;
}

}  // namespace qw::testing
