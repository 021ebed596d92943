/*
 * Reads and changes the text, selection and read-only state of Qt edit widgets for the spell
 * checker, and works out where characters, lines and words are drawn. Box() finds the actual
 * widget, and the methods then branch on its type by qobject_cast; a null or unknown widget drops
 * through to the base class or a neutral result. The geometry is layered: CharFromPoint and
 * PointFromChar ask the widget, the line methods ask the document's layout, and GetWordRects and
 * GetVisibleRange combine them. Corrections made while typing are queued and end in
 * ReplaceBoxText.
 */
#include "control/dialogs/spelling/spell_checker_edit_adapters.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVariant>
#include <algorithm>
#include <memory>

#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/dialogs/spelling/qt_strings.h"
#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_registries.h"

namespace qw::qt {
namespace {

// QPlainTextEdit and QTextEdit share the document calls but no base class that has them.
QTextDocument* DocumentOf(QWidget* box) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->document();
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->document();
  return nullptr;
}

// Returns a copy of the widget's cursor: moving it shows nothing until SetCursorOf hands it back.
QTextCursor CursorOf(QWidget* box) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->textCursor();
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->textCursor();
  return {};
}

void SetCursorOf(QWidget* box, const QTextCursor& cursor) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->setTextCursor(cursor);
  if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->setTextCursor(cursor);
}

// Text in a scroll area is drawn in its viewport, and cursorRect and cursorForPosition use
// viewport coordinates. Callers add or subtract the viewport's position to convert to and from the
// box's own coordinates.
QWidget* ViewportOf(QWidget* box) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) return area->viewport();
  return box;
}

QRect CursorRectOf(QWidget* box, const QTextCursor& cursor) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->cursorRect(cursor);
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->cursorRect(cursor);
  return {};
}

// For "ab", a break and "cd" the document counts 6 characters and this gives 5, the length of
// toPlainText(). A null or unknown widget gives 0, so clamping to this length then leaves just 0.
int32_t TextLength(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return static_cast<int32_t>(line->text().size());
  // The document counts a final paragraph break the plain text does not have.
  if (QTextDocument* document = DocumentOf(box)) return document->characterCount() - 1;
  return 0;
}

bool g_registered = false;

}  // namespace

SpellCheckerEditAdapter::SpellCheckerEditAdapter(Control* edit)
    : SpellCheckerCustomEditAdapter(edit) {
  // Virtual calls made in a constructor stop at the class being built, so this runs GetText of
  // this class even when the object is a derived adapter.
  if (HasWindow()) SetTextCopy(GetText());
}

QWidget* SpellCheckerEditAdapter::Box() const {
  QWidget* widget =
      QtSpellingControl::WidgetOf(const_cast<SpellCheckerEditAdapter*>(this)->GetEdit());
  if (widget == nullptr) return nullptr;
  // A factory-made container works through its inner edit.
  if (widget->property(kEditBoxKindProperty).isValid() && widget->focusProxy() != nullptr) {
    return widget->focusProxy();
  }
  return widget;
}

std::u16string SpellCheckerEditAdapter::GetText() {
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) return FromQString(line->text());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return FromQString(plain->toPlainText());
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return FromQString(rich->toPlainText());
  return SpellCheckerCustomEditAdapter::GetText();
}

int32_t SpellCheckerEditAdapter::GetTextLength() {
  QWidget* box = Box();
  return box != nullptr ? TextLength(box) : SpellCheckerCustomEditAdapter::GetTextLength();
}

bool SpellCheckerEditAdapter::GetReadOnly() {
  if (!HasWindow()) return SpellCheckerCustomEditAdapter::GetReadOnly();
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->isReadOnly();
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->isReadOnly();
  return false;
}

int32_t SpellCheckerEditAdapter::SelStart() {
  if (!HasWindow()) return SpellCheckerCustomEditAdapter::SelStart();
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    // selectionStart() is -1 in a line edit with no selection, so the caret position stands in for
    // an empty selection.
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  }
  if (DocumentOf(box) != nullptr) return CursorOf(box).selectionStart();
  return SpellCheckerCustomEditAdapter::SelStart();
}

int32_t SpellCheckerEditAdapter::SelLength() {
  if (!HasWindow()) return SpellCheckerCustomEditAdapter::SelLength();
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->selectionLength();
  if (DocumentOf(box) != nullptr) {
    const QTextCursor cursor = CursorOf(box);
    return cursor.selectionEnd() - cursor.selectionStart();
  }
  return SpellCheckerCustomEditAdapter::SelLength();
}

// Collapses the selection to a caret at the new position. Set the start before the length: the
// other way round, this call drops the selection that SetSelLength made.
void SpellCheckerEditAdapter::SetSelStart(int32_t value) {
  SpellCheckerCustomEditAdapter::SetSelStart(value);
  if (!HasWindow()) return;
  QWidget* box = Box();
  const int32_t position = std::clamp(value, 0, TextLength(box));
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->setCursorPosition(position);
  } else if (DocumentOf(box) != nullptr) {
    QTextCursor cursor = CursorOf(box);
    cursor.setPosition(position);
    SetCursorOf(box, cursor);
  }
}

// Selects from the current SelStart(), so the result depends on a start set earlier. In a box of
// 10 characters with start 7, a length of 5 gives finish 10 and selects 3 characters.
void SpellCheckerEditAdapter::SetSelLength(int32_t value) {
  SpellCheckerCustomEditAdapter::SetSelLength(value);
  if (!HasWindow()) return;
  QWidget* box = Box();
  const int32_t start = SelStart();
  const int32_t finish = std::clamp(start + value, 0, TextLength(box));
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->setSelection(start, finish - start);
  } else if (DocumentOf(box) != nullptr) {
    QTextCursor cursor = CursorOf(box);
    cursor.setPosition(start);
    cursor.setPosition(finish, QTextCursor::KeepAnchor);
    SetCursorOf(box, cursor);
  }
}

// Cuts the selection out of GetText() instead of asking the cursor, whose selectedText() has
// U+2029 where the plain text has line breaks.
std::u16string SpellCheckerEditAdapter::SelText() {
  if (!HasWindow()) return SpellCheckerCustomEditAdapter::SelText();
  const std::u16string text = GetText();
  const auto size = static_cast<int32_t>(text.size());
  const int32_t first = std::clamp(SelStart(), 0, size);
  const int32_t last = std::clamp(first + SelLength(), first, size);
  return text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

void SpellCheckerEditAdapter::SetSelText(const std::u16string& value) {
  SpellCheckerCustomEditAdapter::SetSelText(value);
  if (!HasWindow()) return;
  // A container that implements ISpellCheckerControl is handed the replacement, and the widget is
  // not touched here; otherwise the text goes straight into the box, in place of the selection.
  if (auto* control = QueryControl<ISpellCheckerControl>(ContainerOf(GetEdit()))) {
    control->SetSelText(value, NeedImmediatePost());
    return;
  }
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->insert(ToQString(value));
  } else if (DocumentOf(box) != nullptr) {
    QTextCursor cursor = CursorOf(box);
    cursor.insertText(ToQString(value));
    SetCursorOf(box, cursor);
  }
}

SpellCheckerCxTextEditAdapter::SpellCheckerCxTextEditAdapter(Control* edit)
    : SpellCheckerEditAdapter(edit) {}

// Takes a point in the box's own coordinates. Points outside GetFormattingRect, such as those in
// the frame, give -1; inside it the widgets return the nearest caret position, so a point to the
// right of a short line gives that line's end, not -1.
int32_t SpellCheckerCxTextEditAdapter::CharFromPoint(QPoint point) {
  QWidget* box = Box();
  if (box == nullptr || !GetFormattingRect().contains(point)) return -1;
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->cursorPositionAt(point);
  QWidget* viewport = ViewportOf(box);
  const QPoint inside = point - viewport->pos();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
    return plain->cursorForPosition(inside).position();
  }
  if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->cursorForPosition(inside).position();
  return -1;
}

QPoint SpellCheckerCxTextEditAdapter::PointFromChar(int32_t index) {
  QWidget* box = Box();
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    // The box tells where its caret is; other characters are measured from there, so that
    // the box's scrolling and margins count.
    const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QString text = line->displayText();
    const int caret_index = line->cursorPosition();
    const int target = std::clamp<int>(index, 0, static_cast<int>(text.size()));
    const QFontMetrics metrics(line->font());
    // With the caret at 5, index 8 adds the width of characters 5 to 7 to the caret's x, and index
    // 2 subtracts the width of characters 2 to 4.
    const int offset = target >= caret_index
                           ? metrics.horizontalAdvance(text.mid(caret_index, target - caret_index))
                           : -metrics.horizontalAdvance(text.mid(target, caret_index - target));
    return {caret.left() + offset, caret.top()};
  }
  if (QTextDocument* document = DocumentOf(box)) {
    QTextCursor cursor(document);
    cursor.setPosition(std::clamp(index, 0, TextLength(box)));
    return CursorRectOf(box, cursor).topLeft() + ViewportOf(box)->pos();
  }
  return {};
}

int32_t SpellCheckerCxTextEditAdapter::LineIndex(int32_t line) {
  QTextDocument* document = DocumentOf(Box());
  if (document == nullptr) return line == 0 ? 0 : -1;
  const QTextBlock block = document->findBlockByLineNumber(line);
  if (!block.isValid()) return -1;
  const int in_block = line - block.firstLineNumber();
  const QTextLayout* layout = block.layout();
  if (layout == nullptr || in_block <= 0 || in_block >= layout->lineCount()) {
    return block.position();
  }
  return block.position() + layout->lineAt(in_block).textStart();
}

int32_t SpellCheckerCxTextEditAdapter::FirstVisibleLine() {
  const QRect area = GetFormattingRect();
  const int32_t first = CharFromPoint(area.topLeft() + QPoint(1, 1));
  return first < 0 ? 0 : LineFromChar(first);
}

int32_t SpellCheckerCxTextEditAdapter::LineFromChar(int32_t index) {
  QWidget* box = Box();
  QTextDocument* document = DocumentOf(box);
  if (document == nullptr) return 0;
  const QTextBlock block = document->findBlock(std::clamp(index, 0, TextLength(box)));
  if (!block.isValid()) return 0;
  const QTextLayout* layout = block.layout();
  // Layout positions count from the block's start, hence the subtraction. A block without layout
  // lines counts as one line.
  const int in_block =
      layout != nullptr && layout->lineCount() > 0
          ? std::max(0, layout->lineForTextPosition(index - block.position()).lineNumber())
          : 0;
  return block.firstLineNumber() + in_block;
}

int32_t SpellCheckerCxTextEditAdapter::LineLength(int32_t line) {
  const int32_t start = LineIndex(line);
  if (start < 0) return 0;
  QWidget* box = Box();
  QTextDocument* document = DocumentOf(box);
  if (document == nullptr) return TextLength(box);
  const QTextBlock block = document->findBlock(start);
  const QTextLayout* layout = block.layout();
  // block.length() includes the paragraph separator, which is not part of the line's text.
  if (layout == nullptr || layout->lineCount() == 0) return block.length() - 1;
  return layout->lineForTextPosition(start - block.position()).textLength();
}

QRect SpellCheckerCxTextEditAdapter::GetFormattingRect() {
  QWidget* box = Box();
  if (box == nullptr) return {};
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    return line->contentsRect().marginsRemoved(line->textMargins());
  }
  QWidget* viewport = ViewportOf(box);
  return QRect(viewport->pos(), viewport->size());
}

QRect SpellCheckerCxTextEditAdapter::GetTextRect(int32_t index, int32_t length) {
  QWidget* box = Box();
  if (box == nullptr) return {};
  // The height is taken on first use and then kept; after a font change UpdateMetrics must run, or
  // the rectangles keep the old height.
  if (line_height_ <= 0) UpdateMetrics();
  const QPoint top_left = PointFromChar(index);
  const std::u16string text = GetText();
  const auto first =
      static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(text.size())));
  const QString part = ToQString(text.substr(first, static_cast<size_t>(std::max(0, length))));
  const int width = QFontMetrics(box->font()).horizontalAdvance(part);
  return {top_left.x(), top_left.y(), width, std::max(0, line_height_)};
}

// end is exclusive, so the last line is found from end - 1; otherwise a word that ends exactly
// where a line wraps would claim the next line too.
void SpellCheckerCxTextEditAdapter::GetWordRects(int32_t start, int32_t end,
                                                 const RectConsumer& consumer) {
  if (end <= start) return;
  const int32_t first_line = LineFromChar(start);
  const int32_t last_line = LineFromChar(end - 1);
  if (first_line == last_line) {
    consumer(GetTextRect(start, end - start));
    return;
  }
  // Say the first line holds characters 0 to 13 and the word has start 10 and end 18: the first
  // pass reports 10 up to 14 and the second 14 up to 18, ends excluded.
  for (int32_t line = first_line; line <= last_line; ++line) {
    const int32_t line_start = line == first_line ? start : LineIndex(line);
    const int32_t line_end = line == last_line ? end : LineIndex(line) + LineLength(line);
    if (line_start >= 0 && line_end > line_start) {
      consumer(GetTextRect(line_start, line_end - line_start));
    }
  }
}

// The area shrinks by one pixel so that the corners tested lie inside it. first falls back to 0,
// but last may come out as -1, which the overload with positions turns into an empty range.
void SpellCheckerCxTextEditAdapter::GetVisibleRange(int32_t& first, int32_t& last) {
  const QRect area = GetFormattingRect().adjusted(1, 1, -1, -1);
  first = std::max(0, CharFromPoint(area.topLeft()));
  last = CharFromPoint(area.bottomRight());
}

void SpellCheckerCxTextEditAdapter::GetWordRects(
    const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish,
    const ISpellCheckerCheckAsYouTypeAdapter::RectConsumer& consumer) {
  if (!start || !finish) return;
  GetWordRects(start->ToInteger(), finish->ToInteger(), [&consumer](const QRect& rect) {
    // The right and bottom passed on lie just past the rectangle; QRect::right() is left + width -
    // 1 and would be a pixel short.
    consumer({rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
  });
}

void SpellCheckerCxTextEditAdapter::GetVisibleRange(SpellCheckerPositionPtr& first,
                                                    SpellCheckerPositionPtr& last) {
  int32_t first_index = 0;
  int32_t last_index = 0;
  GetVisibleRange(first_index, last_index);
  // A box too small to show a character shows none.
  if (last_index < 0) last_index = first_index;
  first = SpellCheckerIntegerPosition::Make(first_index);
  last = SpellCheckerIntegerPosition::Make(last_index);
}

int32_t SpellCheckerCxTextEditAdapter::GetLineHeight(int32_t /*line*/) {
  QWidget* box = Box();
  if (box == nullptr) return -1;
  return QFontMetrics(box->font()).boundingRect(QStringLiteral("Zq")).height();
}

// Counts layout lines, so one long paragraph that wraps is already multi-line.
bool SpellCheckerCxTextEditAdapter::IsMultiLine() {
  QTextDocument* document = DocumentOf(Box());
  return document != nullptr && document->lineCount() > 1;
}

bool SpellCheckerCxTextEditAdapter::UpdateMetrics() {
  line_height_ = GetLineHeight(0);
  // A 16 pixel line in a 16 pixel area gives true, in a 120 pixel area false. Without a box this
  // compares -1 with an empty rectangle's height of 0 and gives false.
  line_draw_style_ = line_height_ >= GetFormattingRect().height();
  return line_draw_style_;
}

SpellCheckerPositionPtr SpellCheckerCxTextEditAdapter::GetCaretPosition() {
  return SpellCheckerIntegerPosition::Make(SelStart());
}

// True means that the replacement was queued, not that it was made; the range is checked against
// the text when the queued call runs.
bool SpellCheckerCxTextEditAdapter::ApplyCorrection(const SpellCheckerAutoCorrectWordInfo& info) {
  QWidget* box = Box();
  if (box == nullptr) return false;
  SpellCheckerAutoCorrectWordRange range;
  info.ToWordRange(range);
  QPointer<QWidget> target(box);
  QMetaObject::invokeMethod(
      box,
      [target, range] {
        if (target != nullptr) {
          ReplaceBoxText(*target, range.sel_start, range.sel_length, range.replacement, -1);
        }
      },
      Qt::QueuedConnection);
  return true;
}

// A caret of 0 or more is the position to set after the change; a negative one keeps the user's
// caret, moved along with the text behind the replaced range.
bool ReplaceBoxText(QWidget& box, int32_t start, int32_t length, const std::u16string& text,
                    int32_t caret) {
  const int32_t size = TextLength(&box);
  if (start < 0 || length < 0 || start + length > size) return false;
  const auto delta = static_cast<int32_t>(text.size()) - length;
  if (auto* line = qobject_cast<QLineEdit*>(&box)) {
    int32_t position = caret >= 0 ? caret : line->cursorPosition();
    // Replacing the 4 characters of "dont" at 0 with "don't" gives a delta of 1, so a caret at 5,
    // after a typed space, moves to 6. A caret before the end of the range keeps its index.
    if (caret < 0 && position >= start + length) position += delta;
    line->setSelection(start, length);
    line->insert(ToQString(text));
    line->setCursorPosition(position);
    return true;
  }
  QTextDocument* document = DocumentOf(&box);
  if (document == nullptr) return false;
  QTextCursor edit = CursorOf(&box);
  int32_t position = caret >= 0 ? caret : edit.position();
  if (caret < 0 && position >= start + length) position += delta;
  edit.beginEditBlock();
  edit.setPosition(start);
  edit.setPosition(start + length, QTextCursor::KeepAnchor);
  edit.insertText(ToQString(text));
  edit.endEditBlock();
  // The length is measured again because the text has changed, and the clamp also covers a caret
  // that the caller set too far.
  edit.setPosition(std::clamp(position, 0, TextLength(&box)));
  SetCursorOf(&box, edit);
  return true;
}

void RegisterEditAdapters() {
  if (g_registered) return;
  g_registered = true;
  auto edit = [](Control& control) -> SpellCheckerAdapterPtr {
    return std::make_shared<SpellCheckerEditAdapter>(&control);
  };
  SpellCheckerAdapters::Register("QLineEdit", edit);
  SpellCheckerAdapters::Register("QPlainTextEdit", edit);
  SpellCheckerAdapters::Register("QTextEdit", [](Control& control) -> SpellCheckerAdapterPtr {
    return std::make_shared<SpellCheckerRichEditAdapter>(&control);
  });
  SpellCheckerAdapters::Register(kTextEditBoxClass, [](Control& control) -> SpellCheckerAdapterPtr {
    return std::make_shared<SpellCheckerCxTextEditAdapter>(&control);
  });
  SpellCheckerAdapters::Register(kRichEditBoxClass, [](Control& control) -> SpellCheckerAdapterPtr {
    return std::make_shared<SpellCheckerCxRichEditAdapter>(&control);
  });
}

void UnregisterEditAdapters() {
  if (!g_registered) return;
  g_registered = false;
  // These names must match those registered above, or an adapter would stay in the registry.
  for (const char* name :
       {"QLineEdit", "QPlainTextEdit", "QTextEdit", kTextEditBoxClass, kRichEditBoxClass}) {
    SpellCheckerAdapters::Unregister(name);
  }
}

}  // namespace qw::qt
