// The spell checker's view of a Qt widget. Each widget it asks about gets one wrapper, made on
// first use and destroyed with the widget, so the checker's per-control lists (ignore-once lists,
// the managers' edit) can key on it and learn when the widget goes.
//
// Class look-up walks QMetaObject::superClass(); a widget that the program's edit-box factory
// made carries a marker property, and its chain starts with the marker's class so that the
// factory-made boxes get their own adapters before the plain widget classes are tried.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"

namespace qw::qt {

// The marker property and the classes it puts first in the chain.
inline constexpr char kEditBoxKindProperty[] = "qwEditBoxKind";
inline constexpr char kEditBoxKindText[] = "text";
inline constexpr char kEditBoxKindRich[] = "rich";
inline constexpr char kTextEditBoxClass[] = "qw::TextEditBox";
inline constexpr char kRichEditBoxClass[] = "qw::RichEditBox";
// The child that draws check-as-you-type underlines over a box.
inline constexpr char kUnderlineOverlayName[] = "qwSpellingUnderlines";
// A widget with this property set to false turns spelling off for itself and everything in it.
inline constexpr char kSpellCheckingProperty[] = "qwSpellChecking";

// Marks `widget` as made by the program's edit-box factory (`kind` is one of the kinds above).
void MarkEditBox(QWidget& widget, const char* kind);

class QtSpellingControl final : public Control {
 public:
  // The widget's wrapper, made on first use; null for a null widget.
  static QtSpellingControl* For(QWidget* widget);
  // The widget behind a control; null for a control that is not a widget's or whose widget is
  // gone.
  static QWidget* WidgetOf(Control* control);

  ~QtSpellingControl() override;

  QWidget* Widget() const { return widget_.data(); }

  Control* Parent() const override;
  // A factory-made box's inner edit (its focus proxy) answers the box.
  Control* OuterContainer() const override;
  // Qt makes a widget's window when the widget (or its window) is first shown.
  bool HandleAllocated() const override;
  uintptr_t Handle() const override;
  bool CanFocus() const override;
  bool Focused() const override;
  std::vector<Control*> TabOrderList() const override;
  std::vector<std::string> ClassChain() const override;
  ISpellCheckerObject* SpellingInterfaces() override;
  void Invalidate() override;
  ScreenPoint ScreenToClient(ScreenPoint point) const override;
  ScreenPoint ClientToScreen(ScreenPoint point) const override;

 private:
  class Owner;
  class DisabledSpelling final : public IDisabledSpellChecking {};

  explicit QtSpellingControl(QWidget* widget) : widget_(widget) {}

  QPointer<QWidget> widget_;
  DisabledSpelling disabled_;
};

}  // namespace qw::qt
