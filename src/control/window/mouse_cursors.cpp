/*
 * Maps a cursor value to a QCursor in two steps. ToQCursor answers directly where Qt has a
 * matching shape; otherwise it looks in a map that lives as long as the process and, on a miss,
 * has MakeProgramCursor draw the picture. The drawings share one square grid of kSide pixels with
 * y growing downwards, and each gives its hot spot in the same coordinates.
 */
#include "control/window/mouse_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace qw {

namespace {

constexpr int kSide = 32;

// A white-edged black drawing, as the platform's cursors are: legible on any background.
QCursor DrawnCursor(const std::function<void(QPainterPath&)>& shape, int hot_x, int hot_y) {
  QPixmap pixmap(kSide, kSide);
  // A new pixmap's content is undefined, so it has to be cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  shape(path);
  painter.setPen(QPen(Qt::white, 3));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawPath(path);
  // Painting has to be finished before the pixmap is handed on.
  painter.end();
  return QCursor(pixmap, hot_x, hot_y);
}

// An open head of two strokes meeting at the tip; moveTo starts a new subpath, so it is not joined
// to what was drawn before.
void Arrow(QPainterPath& p, QPointF tip, QPointF a, QPointF b) {
  p.moveTo(a);
  p.lineTo(tip);
  p.lineTo(b);
}

QCursor MakeProgramCursor(RichEditCursor cursor) {
  switch (cursor) {
    case RichEditCursor::BeginRotate:
    case RichEditCursor::Rotate:
      return DrawnCursor(
          [](QPainterPath& p) {
            // The circle has its centre at (16, 16) and radius 10. Its start at 30 degrees is (16
            // + 8.7, 16 - 5) = (24.7, 11), which is the arrow's tip below; the sweep of 300
            // degrees leaves a gap at the right. Without arcMoveTo, arcTo would add a line from
            // the path's origin.
            p.arcMoveTo(6, 6, 20, 20, 30);
            p.arcTo(6, 6, 20, 20, 30, 300);
            Arrow(p, {24.7, 11}, {20, 9}, {26, 5});
          },
          16, 16);
    case RichEditCursor::IBeamItalic:
      return DrawnCursor(
          [](QPainterPath& p) {
            // The slanted stroke's midpoint is ((19 + 13) / 2, (6 + 26) / 2) = (16, 16), the hot
            // spot, so the click falls on the stroke itself.
            p.moveTo(19, 6);
            p.lineTo(13, 26);
            p.moveTo(16, 6);
            p.lineTo(23, 6);
            p.moveTo(9, 26);
            p.lineTo(16, 26);
          },
          16, 16);
    case RichEditCursor::ResizeTableColumn:
      return DrawnCursor(
          [](QPainterPath& p) {
            // The hot spot at x 16 lies midway between the bars at 14 and 18.
            p.moveTo(14, 6);
            p.lineTo(14, 26);
            p.moveTo(18, 6);
            p.lineTo(18, 26);
            p.moveTo(6, 16);
            p.lineTo(26, 16);
            Arrow(p, {5, 16}, {9, 12}, {9, 20});
            Arrow(p, {27, 16}, {23, 12}, {23, 20});
          },
          16, 16);
    case RichEditCursor::ResizeTableRow:
      return DrawnCursor(
          [](QPainterPath& p) {
            p.moveTo(6, 14);
            p.lineTo(26, 14);
            p.moveTo(6, 18);
            p.lineTo(26, 18);
            p.moveTo(16, 6);
            p.lineTo(16, 26);
            Arrow(p, {16, 5}, {12, 9}, {20, 9});
            Arrow(p, {16, 27}, {12, 23}, {20, 23});
          },
          16, 16);
    case RichEditCursor::SelectRow:
    case RichEditCursor::SelectTableCell:
      // The arrow turned to point up and right, at the text it selects.
      return DrawnCursor(
          [](QPainterPath& p) {
            // The first point is the tip and must stay equal to the hot spot (20, 2) given below.
            p.moveTo(20, 2);
            p.lineTo(8, 8);
            p.lineTo(12, 10);
            p.lineTo(6, 18);
            p.lineTo(10, 20);
            p.lineTo(15, 13);
            p.lineTo(18, 16);
            p.closeSubpath();
          },
          20, 2);
    case RichEditCursor::SelectTableColumn:
      return DrawnCursor(
          [](QPainterPath& p) {
            // Points down; the tip (16, 26) is the hot spot, so moving one means moving the other.
            p.moveTo(16, 26);
            p.lineTo(10, 16);
            p.lineTo(14, 16);
            p.lineTo(14, 4);
            p.lineTo(18, 4);
            p.lineTo(18, 16);
            p.lineTo(22, 16);
            p.closeSubpath();
          },
          16, 26);
    default:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace

QCursor ToQCursor(RichEditCursor cursor) {
  switch (cursor) {
    case RichEditCursor::Default:
      return QCursor(Qt::ArrowCursor);
    case RichEditCursor::Cross:
      return QCursor(Qt::CrossCursor);
    case RichEditCursor::IBeam:
      return QCursor(Qt::IBeamCursor);
    case RichEditCursor::SizeNESW:
      // The B diagonal runs from bottom left to top right, the F diagonal from top left to bottom
      // right.
      return QCursor(Qt::SizeBDiagCursor);
    case RichEditCursor::SizeNS:
      return QCursor(Qt::SizeVerCursor);
    case RichEditCursor::SizeNWSE:
      return QCursor(Qt::SizeFDiagCursor);
    case RichEditCursor::SizeWE:
      return QCursor(Qt::SizeHorCursor);
    case RichEditCursor::WaitCursor:
      return QCursor(Qt::WaitCursor);
    case RichEditCursor::Hand:
      return QCursor(Qt::PointingHandCursor);
    case RichEditCursor::SizeAll:
      return QCursor(Qt::SizeAllCursor);
    default:
      break;
  }
  // Drawn once per shape; the interface thread alone asks.
  static std::map<RichEditCursor, QCursor> drawn;
  auto it = drawn.find(cursor);
  // A value with no drawing is stored as the arrow, so it too is resolved once.
  if (it == drawn.end()) it = drawn.emplace(cursor, MakeProgramCursor(cursor)).first;
  return it->second;
}

}  // namespace qw
