// The spell checker's adapters for Qt's edit boxes: QLineEdit and QPlainTextEdit through the
// standard edit adapter, QTextEdit through the rich one, and the boxes the program's edit-box
// factory made (the same widgets, marked) through the text-box adapters, which add the geometry
// that underlines need and take autocorrections as the user types.
//
// Character indexes count from 0 in the widget's plain text: a QTextDocument position and an
// index into toPlainText() are the same number (a paragraph break is one character in both).
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

#include "spelling/editors/spell_checker_adapters.h"

class QWidget;

namespace qw::qt {

class SpellCheckerEditAdapter : public SpellCheckerCustomEditAdapter {
 public:
  explicit SpellCheckerEditAdapter(Control* edit);

  // Qt's boxes have no hide-selection setting: the adapter keeps what it was told.
  bool GetHideSelection() override { return hide_selection_; }
  void SetHideSelection(bool value) override { hide_selection_ = value; }
  bool GetReadOnly() override;
  int32_t SelStart() override;
  void SetSelStart(int32_t value) override;
  int32_t SelLength() override;
  void SetSelLength(int32_t value) override;
  std::u16string SelText() override;
  void SetSelText(const std::u16string& value) override;

 protected:
  // The edit box itself: the control's widget, or the inner edit of a factory-made box.
  QWidget* Box() const;
  std::u16string GetText() override;
  int32_t GetTextLength() override;

 private:
  bool hide_selection_ = false;
};

// QTextEdit: its plain text already counts characters as the document does, so the text needs
// no conversion to the box's numbering.
class SpellCheckerRichEditAdapter : public SpellCheckerEditAdapter {
 public:
  using SpellCheckerEditAdapter::SpellCheckerEditAdapter;
};

// A box of the program's edit-box factory.
class SpellCheckerCxTextEditAdapter : public SpellCheckerEditAdapter,
                                      public ISpellCheckerAutoCorrectAdapter,
                                      public ISpellCheckerCheckAsYouTypeAdapter {
 public:
  using RectConsumer = std::function<void(const QRect& rect)>;

  explicit SpellCheckerCxTextEditAdapter(Control* edit);

  // Underline rectangles of the characters start .. end - 1, one per line.
  virtual void GetWordRects(int32_t start, int32_t end, const RectConsumer& consumer);
  // The character under the point (widget coordinates), -1 when none.
  virtual int32_t CharFromPoint(QPoint point);
  virtual QPoint PointFromChar(int32_t index);
  virtual int32_t LineIndex(int32_t line);
  virtual int32_t FirstVisibleLine();
  virtual int32_t LineFromChar(int32_t index);
  virtual int32_t LineLength(int32_t line);
  // Where the text is drawn, in widget coordinates.
  virtual QRect GetFormattingRect();
  virtual QRect GetTextRect(int32_t index, int32_t length);
  virtual void GetVisibleRange(int32_t& first, int32_t& last);
  // The height of "Zq" in the box's font; -1 without a box.
  virtual int32_t GetLineHeight(int32_t line);
  bool IgnoreCaretReturn() override { return false; }
  bool IsLineDrawStyleNeeded() override { return line_draw_style_; }
  bool IsMultiLine() override;
  // Takes the box's font; true when a line is as high as the box (a straight underline then).
  bool UpdateMetrics() override;

  // ISpellCheckerCheckAsYouTypeAdapter, over the index forms above.
  void GetWordRects(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish,
                    const ISpellCheckerCheckAsYouTypeAdapter::RectConsumer& consumer) override;
  void GetVisibleRange(SpellCheckerPositionPtr& first, SpellCheckerPositionPtr& last) override;

  // ISpellCheckerAutoCorrectAdapter.
  SpellCheckerPositionPtr GetCaretPosition() override;
  // Queued to the box: the key that triggered the correction is typed first, then the word
  // range is replaced as one undo step (dropped when the box went or the range left its text).
  bool ApplyCorrection(const SpellCheckerAutoCorrectWordInfo& info) override;

  int32_t LineHeight() const { return line_height_; }

 private:
  int32_t line_height_ = 0;
  bool line_draw_style_ = false;
};

class SpellCheckerCxRichEditAdapter final : public SpellCheckerCxTextEditAdapter {
 public:
  using SpellCheckerCxTextEditAdapter::SpellCheckerCxTextEditAdapter;
  bool IgnoreCaretReturn() override { return true; }
  // The document's layout generation; Qt's rich text has one.
  int32_t RichVersion() const { return 200; }
};

// Replaces one range of a box's text as a single undo step and moves the caret after the
// change; false when the range is not inside the text.
bool ReplaceBoxText(QWidget& box, int32_t start, int32_t length, const std::u16string& text,
                    int32_t caret);

// Registers the adapters by widget class (and the factory's marker classes) with the
// checker's adapter registry, once; UnregisterEditAdapters takes them out again.
void RegisterEditAdapters();
void UnregisterEditAdapters();

}  // namespace qw::qt
