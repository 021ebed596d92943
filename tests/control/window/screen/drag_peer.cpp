// A second small program for the on-screen drag tests: a plain window at a given place that
// either offers text to drag out of it or takes a drop and reports what it was offered. It
// writes one line per event on standard output:
//   ready                   the window shows
//   done <copy|move|none>   (offer) its drag ended with that action; it runs on until stopped
//   format <mime type>      (accept) a format the drop offered, one line each
//   text <plain text>       (accept) the dropped plain text
//   dropped                 (accept) the drop is over; the program then ends
// Usage: qw_drag_peer offer <text> <x> <y> <w> <h> | qw_drag_peer accept <x> <y> <w> <h>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

void Report(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

QString ActionName(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction:
      return QStringLiteral("copy");
    case Qt::MoveAction:
      return QStringLiteral("move");
    default:
      return QStringLiteral("none");
  }
}

class PeerWindow final : public QWidget {
 public:
  // An empty `offer` makes the window take drops.
  explicit PeerWindow(QString offer) : offer_(std::move(offer)) {
    setAcceptDrops(offer_.isEmpty());
    setWindowTitle(offer_.isEmpty() ? QStringLiteral("drop here") : QStringLiteral("drag me"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { press_ = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (offer_.isEmpty() || dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - press_).manhattanLength() <
        QGuiApplication::styleHints()->startDragDistance())
      return;
    dragging_ = true;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(offer_);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // The target may still ask for the data after the drag loop returns: the program stays
    // until it is stopped.
    Report(QStringLiteral("done ") + ActionName(action));
  }
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override {
    const QMimeData* mime = event->mimeData();
    for (const QString& format : mime->formats()) Report(QStringLiteral("format ") + format);
    if (mime->hasText()) Report(QStringLiteral("text ") + mime->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Report(QStringLiteral("dropped"));
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }

 private:
  QString offer_;
  QPoint press_;
  bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const bool offer = args.size() == 7 && args[1] == QStringLiteral("offer");
  const bool accept = args.size() == 6 && args[1] == QStringLiteral("accept");
  if (!offer && !accept) {
    std::fputs("usage: qw_drag_peer offer <text> <x> <y> <w> <h> | accept <x> <y> <w> <h>\n",
               stderr);
    return 2;
  }
  const int first = offer ? 3 : 2;
  PeerWindow window(offer ? args[2] : QString());
  window.setGeometry(args[first].toInt(), args[first + 1].toInt(), args[first + 2].toInt(),
                     args[first + 3].toInt());
  window.show();
  // Ready once the display shows the window where it was asked to be.
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, [&window, poll] {
    if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
    poll->stop();
    Report(QStringLiteral("ready"));
  });
  poll->start(10);
  return QApplication::exec();
}
