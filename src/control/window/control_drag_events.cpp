#include "control/window/control_drag_events.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>
#include <memory>

#include "control/controllers/mouse_controller.h"
#include "platform/input/drag_data_objects.h"
#include "platform/qt/clipboard_data_object.h"
#include "platform/qt/input_events.h"

namespace qw {

namespace {

DragDropEffects EffectsFromQt(Qt::DropActions actions) {
  DragDropEffects effects;
  if (actions.testFlag(Qt::CopyAction)) effects.Include(DragDropEffect::Copy);
  if (actions.testFlag(Qt::MoveAction)) effects.Include(DragDropEffect::Move);
  if (actions.testFlag(Qt::LinkAction)) effects.Include(DragDropEffect::Link);
  return effects;
}

// The MIME data lives as long as the event: the arguments are made anew for each one.
DragEventArgs ArgsFromQt(const QWidget& widget, const QDropEvent& event) {
  DragEventArgs args;
  if (const QMimeData* mime = event.mimeData()) {
    args.data = std::make_shared<DragAndDropExternalDataObject>(
        std::make_shared<qt::MimeDataTransfer>(*mime));
  }
  args.allowed_effect = EffectsFromQt(event.possibleActions());
  args.key_state = qt::ShiftStateFromQt(event.modifiers(), event.buttons());
  const QPoint screen = widget.mapToGlobal(event.position().toPoint());
  args.SetLocation({screen.x(), screen.y()});
  return args;
}

// Qt drops only where the last move was accepted.
void Answer(QDropEvent& event, const DragEventArgs& args) {
  if (args.effect.Contains(DragDropEffect::Copy)) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
  } else {
    event.ignore();
  }
}

}  // namespace

void SendDragEnter(CustomMouseController& controller, const QWidget& widget,
                   QDragEnterEvent& event) {
  DragEventArgs args = ArgsFromQt(widget, event);
  controller.DoDragEnter(args);
  // The enter only picks the state; the first answer is that of the pointer's place.
  DragEventArgs over = ArgsFromQt(widget, event);
  controller.DoDragOver(over);
  Answer(event, over);
}

void SendDragMove(CustomMouseController& controller, const QWidget& widget, QDragMoveEvent& event) {
  DragEventArgs args = ArgsFromQt(widget, event);
  controller.DoDragOver(args);
  Answer(event, args);
}

void SendDrop(CustomMouseController& controller, const QWidget& widget, QDropEvent& event) {
  DragEventArgs args = ArgsFromQt(widget, event);
  controller.DoDragDrop(args);
  Answer(event, args);
}

}  // namespace qw
