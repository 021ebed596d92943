// The window's drag events handed to the mouse controller: the data another program drags in is
// read through its MIME data (sizes checked, local files only), the pointer goes as a screen
// point, and the effect the states answer decides whether Qt may drop there.
#pragma once

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace qw {

class CustomMouseController;

void SendDragEnter(CustomMouseController& controller, const QWidget& widget,
                   QDragEnterEvent& event);
void SendDragMove(CustomMouseController& controller, const QWidget& widget, QDragMoveEvent& event);
void SendDrop(CustomMouseController& controller, const QWidget& widget, QDropEvent& event);

}  // namespace qw
