/*
 * Connects Qt edit boxes to check as you type. A watcher attached to a box turns its signals,
 * scrolling and resizing into spell checker notifications, and a transparent child of the box asks
 * the checker's manager to draw the underlines whenever it is painted. Watcher and overlay are
 * children of the box and go with it. The same code supplies the checker's timer and its popup
 * menu, whose chosen entry is carried back as a tag in the action's data.
 */
#include "control/dialogs/spelling/check_as_you_type_boxes.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPolygon>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/dialogs/spelling/qt_strings.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker_managers.h"

namespace qw::qt {
namespace {

constexpr char kWatcherName[] = "qwSpellingWatcher";

// The colour has red in its low byte and blue in its third: 0xFF8000 gives red 0, green 128, blue
// 255. Bits above the third byte are ignored.
QColor ColorOf(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// Turns the checker's drawing calls into QPainter calls. It only borrows the painter, so it must
// not outlive it.
class PainterCanvas final : public ISpellCheckerUnderlineCanvas {
 public:
  explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
  void FillRect(const SpellCheckerRect& rect, uint32_t color) override {
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ColorOf(color));
  }
  void Polyline(std::span<const ScreenPoint> points, uint32_t color,
                const SpellCheckerRect& clip) override {
    // The clip and pen belong to this line alone; without save and restore they would carry over
    // to whatever is drawn next.
    painter_.save();
    painter_.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
    painter_.setPen(QPen(ColorOf(color), 1));
    QPolygon polygon;
    for (const ScreenPoint& point : points) polygon << QPoint(point.x, point.y);
    painter_.drawPolyline(polygon);
    painter_.restore();
  }

 private:
  QPainter& painter_;
};

// Looked up afresh for each painting, so a checker that was replaced or removed in the meantime is
// respected. Null when there is no checker or when it or its manager is of another type; nothing
// is drawn then.
SpellCheckerCheckAsYouTypeManager* Manager() {
  auto* checker = dynamic_cast<CustomSpellChecker*>(SpellCheckerInstance::SpellChecker());
  if (checker == nullptr) return nullptr;
  return dynamic_cast<SpellCheckerCheckAsYouTypeManager*>(&checker->CheckAsYouTypeManager());
}

// Drawn over the whole box, after it; clicks and keys go through to the box.
class UnderlineOverlay final : public QWidget {
 public:
  explicit UnderlineOverlay(QWidget& box) : QWidget(&box), box_(&box) {
    setObjectName(QLatin1String(kUnderlineOverlayName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // The overlay covers the box exactly from its top left corner, so a point in the box's
    // coordinates is the same point for the painter.
    setGeometry(box.rect());
    // A child added to a widget that is already visible stays hidden until it is shown, and a box
    // is usually on screen by the time it is watched. Raising puts the overlay above siblings such
    // as a scroll area's viewport.
    show();
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    SpellCheckerCheckAsYouTypeManager* manager = Manager();
    if (manager == nullptr || box_ == nullptr) return;
    QPainter painter(this);
    PainterCanvas canvas(painter);
    manager->DrawMisspellingsOn(QtSpellingControl::For(box_), canvas);
  }

 private:
  QPointer<QWidget> box_;
};

class BoxWatcher final : public QObject {
 public:
  // The box is the parent of both the watcher and the overlay, so neither is deleted by hand.
  explicit BoxWatcher(QWidget& box)
      : QObject(&box), box_(&box), overlay_(new UnderlineOverlay(box)) {
    setObjectName(QLatin1String(kWatcherName));
    box.installEventFilter(this);
    // The slots take no arguments, which Qt allows for signals that carry some, so one lambda
    // serves all three box classes. With the watcher as context, the connections end when it is
    // destroyed.
    auto text = [this] { Report(&SpellCheckerInstance::TextChanged); };
    auto selection = [this] { Report(&SpellCheckerInstance::SelectionChanged); };
    auto layout = [this] { Report(&SpellCheckerInstance::LayoutChanged); };
    if (auto* line = qobject_cast<QLineEdit*>(&box)) {
      connect(line, &QLineEdit::textChanged, this, text);
      connect(line, &QLineEdit::cursorPositionChanged, this, selection);
      connect(line, &QLineEdit::selectionChanged, this, selection);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&box)) {
      connect(plain, &QPlainTextEdit::textChanged, this, text);
      connect(plain, &QPlainTextEdit::cursorPositionChanged, this, selection);
      connect(plain, &QPlainTextEdit::selectionChanged, this, selection);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&box)) {
      connect(rich, &QTextEdit::textChanged, this, text);
      connect(rich, &QTextEdit::cursorPositionChanged, this, selection);
      connect(rich, &QTextEdit::selectionChanged, this, selection);
    }
    // Scrolling moves the words without changing text or caret, so it has to be reported
    // separately. QLineEdit is not a scroll area and skips this.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&box)) {
      connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, layout);
      connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, layout);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A child does not follow its parent's size by itself; without this the overlay would keep its
    // old area and cut off underlines in a box that has grown. The event still goes on to the box.
    if (watched == box_ && event->type() == QEvent::Resize) {
      overlay_->setGeometry(box_->rect());
      overlay_->raise();
      Report(&SpellCheckerInstance::LayoutChanged);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Report(void (*notify)(Control*)) {
    if (box_ != nullptr) notify(QtSpellingControl::For(box_));
  }

  QPointer<QWidget> box_;
  UnderlineOverlay* overlay_;
};

class QtTimer final : public ISpellCheckerTimer {
 public:
  QtTimer(int32_t interval_ms, std::function<void()> on_tick) {
    timer_.setInterval(interval_ms);
    // The callback is owned by the connection and lives as long as the timer. It must not be
    // empty, since calling an empty std::function throws.
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(on_tick)] { tick(); });
  }
  void SetEnabled(bool value) override {
    // Enabling a running timer does not restart it: with an interval of 500 ms, a second enable at
    // 300 ms still ticks at 500. Disable it first to begin a new wait. It repeats until it is
    // disabled.
    if (value && !timer_.isActive()) timer_.start();
    if (!value) timer_.stop();
  }
  bool Enabled() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

// Inserts the entries in front of `before`, or at the end when it is null, and calls itself for
// submenus. Submenus and actions have the menu as parent, because inserting them does not pass on
// ownership.
void AddEntries(QMenu& menu, const std::vector<SpellCheckerMenuEntry>& entries, QAction* before) {
  for (const SpellCheckerMenuEntry& entry : entries) {
    if (entry.separator) {
      menu.insertSeparator(before);
      continue;
    }
    // The autocorrect entry becomes a submenu even when it has no entries; any other entry without
    // children becomes a plain action.
    if (!entry.entries.empty() || entry.tag == spell_menu_tag::kAutoCorrectMenu) {
      auto* sub = new QMenu(ToQString(entry.caption), &menu);
      AddEntries(*sub, entry.entries, nullptr);
      menu.insertMenu(before, sub);
      continue;
    }
    auto* action = new QAction(ToQString(entry.caption), &menu);
    // The tag is the only link back from the chosen action to its entry. Submenus get none.
    action->setData(entry.tag);
    menu.insertAction(before, action);
  }
}

}  // namespace

void WatchEditBoxForSpelling(QWidget& box) {
  if (qobject_cast<QLineEdit*>(&box) == nullptr && qobject_cast<QPlainTextEdit*>(&box) == nullptr &&
      qobject_cast<QTextEdit*>(&box) == nullptr) {
    return;
  }
  // The watcher's object name is the mark of a box already watched. This runs at every focus, and
  // a second watcher would report each change twice and draw a second overlay.
  if (box.findChild<QObject*>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly) != nullptr) {
    return;
  }
  new BoxWatcher(box);
}

std::unique_ptr<ISpellCheckerTimer> MakeQtSpellCheckerTimer(int32_t interval_ms,
                                                            std::function<void()> on_tick) {
  return std::make_unique<QtTimer>(interval_ms, std::move(on_tick));
}

std::optional<int32_t> ShowQtSpellingMenu(PopupMenu* /*control_menu*/,
                                          const std::vector<SpellCheckerMenuEntry>& entries,
                                          ScreenPoint at) {
  // The boxes' own menus are not handed over here: the entries always make a menu of their own.
  QMenu menu;
  AddEntries(menu, entries, nullptr);
  // An empty list, or one of separators only, shows no menu.
  if (menu.isEmpty()) return std::nullopt;
  // Blocks until the menu closes and also returns actions chosen in a submenu. The tag must be
  // read before the local menu is destroyed, as the actions go with it.
  QAction* chosen = menu.exec(QPoint(at.x, at.y));
  // Validity is tested rather than the value, so a tag of 0 is still a choice and differs from a
  // dismissed menu.
  if (chosen == nullptr || !chosen->data().isValid()) return std::nullopt;
  return chosen->data().toInt();
}

}  // namespace qw::qt
