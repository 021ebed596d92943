/*
 * Presents Qt widgets to the spell checker as controls, with one wrapper per widget kept in a map.
 * For() creates the wrapper on first request and gives it to a small child object of the widget,
 * whose destruction deletes the wrapper, notifies the listeners and removes the map entry. The
 * wrapper holds its widget through a guarded pointer, so its queries give a neutral answer once
 * the widget is gone. Navigation to parents and children goes through For() as well, so wrappers
 * can be compared by address.
 */
#include "control/dialogs/spelling/qt_spelling_control.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace qw::qt {
namespace {

// Wrappers by widget; the interface thread alone makes and drops them.
std::unordered_map<const QWidget*, QtSpellingControl*>& Wrappers() {
  static std::unordered_map<const QWidget*, QtSpellingControl*> wrappers;
  return wrappers;
}

// Gives the class name that a marked box puts first in its chain; null for a widget without the
// marker or with an unknown kind.
const char* EditBoxKind(const QWidget& widget) {
  const QVariant kind = widget.property(kEditBoxKindProperty);
  if (!kind.isValid()) return nullptr;
  const QByteArray name = kind.toByteArray();
  if (name == kEditBoxKindText) return kTextEditBoxClass;
  if (name == kEditBoxKindRich) return kRichEditBoxClass;
  return nullptr;
}

}  // namespace

void MarkEditBox(QWidget& widget, const char* kind) {
  // Stored as a byte array, so the kind is later compared by content and the caller's string need
  // not outlive the call.
  widget.setProperty(kEditBoxKindProperty, QByteArray(kind));
}

// Lives as the widget's child, so the wrapper goes while the widget is being destroyed.
class QtSpellingControl::Owner final : public QObject {
 public:
  Owner(QWidget* widget, QtSpellingControl* control) : QObject(widget), control_(control) {}
  ~Owner() override = default;

 private:
  std::unique_ptr<QtSpellingControl> control_;
};

QtSpellingControl* QtSpellingControl::For(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  auto& wrappers = Wrappers();
  if (auto found = wrappers.find(widget); found != wrappers.end()) return found->second;
  auto* control = new QtSpellingControl(widget);
  // Entered in the map before the owner exists, because the owner's deletion of the wrapper is
  // what takes the entry out again.
  wrappers.emplace(widget, control);
  new Owner(widget, control);  // owned by the widget from here on
  return control;
}

QWidget* QtSpellingControl::WidgetOf(Control* control) {
  // The cast also accepts null, so a null control and one of another class both give null.
  auto* ours = dynamic_cast<QtSpellingControl*>(control);
  return ours != nullptr ? ours->Widget() : nullptr;
}

QtSpellingControl::~QtSpellingControl() {
  // Listeners still find the wrapper by its widget while they drop what they keep for it.
  NotifyDestroying();
  // Removed only after the notification: with the entry gone, a listener calling For() would
  // create a second wrapper for a widget that is being destroyed. The search is by wrapper, so it
  // does not depend on widget_ still being set.
  auto& wrappers = Wrappers();
  for (auto it = wrappers.begin(); it != wrappers.end(); ++it) {
    if (it->second == this) {
      wrappers.erase(it);
      break;
    }
  }
}

Control* QtSpellingControl::Parent() const {
  return widget_ != nullptr ? For(widget_->parentWidget()) : nullptr;
}

Control* QtSpellingControl::OuterContainer() const {
  if (widget_ == nullptr) return nullptr;
  QWidget* parent = widget_->parentWidget();
  if (parent == nullptr || EditBoxKind(*parent) == nullptr) return nullptr;
  // Being inside a marked box is not enough; only the child that takes the focus for the box
  // answers it. A scroll bar in the same box gets null.
  return parent->focusProxy() == widget_ ? For(parent) : nullptr;
}

bool QtSpellingControl::HandleAllocated() const {
  return widget_ != nullptr && widget_->testAttribute(Qt::WA_WState_Created);
}

uintptr_t QtSpellingControl::Handle() const {
  // A widget without a native window of its own gives the window of its nearest native ancestor,
  // so several widgets can share a handle and it does not identify one. Zero means no window yet.
  return HandleAllocated() ? static_cast<uintptr_t>(widget_->effectiveWinId()) : 0;
}

bool QtSpellingControl::CanFocus() const {
  return widget_ != nullptr && widget_->isEnabled() && widget_->focusPolicy() != Qt::NoFocus;
}

bool QtSpellingControl::Focused() const { return widget_ != nullptr && widget_->hasFocus(); }

std::vector<Control*> QtSpellingControl::TabOrderList() const {
  std::vector<Control*> list;
  if (widget_ == nullptr) return list;
  // The focus chain is circular and passes through every widget of the window once.
  for (QWidget* next = widget_->nextInFocusChain(); next != nullptr && next != widget_.data();
       next = next->nextInFocusChain()) {
    // Keeps only widgets inside this one, at any depth, in tab order. Those that cannot take the
    // focus are included, and each gets a wrapper by being listed.
    if (widget_->isAncestorOf(next)) list.push_back(For(next));
  }
  return list;
}

std::vector<std::string> QtSpellingControl::ClassChain() const {
  std::vector<std::string> chain;
  if (widget_ == nullptr) return chain;
  // The marker comes first and the Qt classes follow from the most derived down. A QTextEdit
  // marked "rich" gives qw::RichEditBox, QTextEdit, QAbstractScrollArea, QFrame, QWidget, QObject.
  if (const char* box = EditBoxKind(*widget_)) chain.emplace_back(box);
  for (const QMetaObject* meta = widget_->metaObject(); meta != nullptr;
       meta = meta->superClass()) {
    chain.emplace_back(meta->className());
  }
  return chain;
}

ISpellCheckerObject* QtSpellingControl::SpellingInterfaces() {
  if (widget_ == nullptr) return nullptr;
  const QVariant spelling = widget_->property(kSpellCheckingProperty);
  // An unset property is an invalid variant that also converts to false, so without the validity
  // test every unmarked widget would count as switched off. The object returned belongs to the
  // wrapper and must not be deleted.
  if (spelling.isValid() && !spelling.toBool()) return &disabled_;
  return nullptr;
}

void QtSpellingControl::Invalidate() {
  if (widget_ == nullptr) return;
  widget_->update();
  // The underlines are drawn by a child over the box; it repaints with the box.
  for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->objectName() == QLatin1String(kUnderlineOverlayName)) child->update();
  }
}

ScreenPoint QtSpellingControl::ScreenToClient(ScreenPoint point) const {
  // Without a widget there is nothing to map by, and the point comes back unchanged; the same
  // holds for ClientToScreen.
  if (widget_ == nullptr) return point;
  const QPoint client = widget_->mapFromGlobal(QPoint(point.x, point.y));
  return {client.x(), client.y()};
}

ScreenPoint QtSpellingControl::ClientToScreen(ScreenPoint point) const {
  if (widget_ == nullptr) return point;
  const QPoint screen = widget_->mapToGlobal(QPoint(point.x, point.y));
  return {screen.x(), screen.y()};
}

}  // namespace qw::qt
