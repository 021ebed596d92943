/*
 * Checks the adapters through which the spell checker reads, selects, replaces and measures text
 * in Qt edit boxes. A box is built, usually by MakeBox, and put on screen with Show;
 * QtSpellingControl::For wraps it as a control, and the adapter comes either from the
 * SpellCheckerAdapters registry or is constructed directly for that control. Results are read back
 * from the widget itself, so a change that reached only the adapter would fail. Text positions are
 * character indexes with an exclusive end, held in position objects that Replace updates.
 */
#include "control/dialogs/spelling/spell_checker_edit_adapters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <memory>
#include <string>

#include "control/dialogs/spelling/qt_spelling_fixture.h"
#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker_managers.h"

namespace qw::testing {
namespace {

using qt::QtSpellingControl;

// MarkedLine is an ordinary QLineEdit that has gone through MarkEditBox, and OwnPlain is a
// subclass; both show that the adapter is not picked by the exact widget class alone.
enum class BoxKind { Line, Plain, Rich, Browser, MarkedLine, OwnPlain };

// A box class of the program's own over QPlainTextEdit.
class OwnPlainEdit final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
};

// The caller owns the box until it hands it on, here to Show. The null at the end is reached only
// by a value outside the enum.
std::unique_ptr<QWidget> MakeBox(BoxKind kind, const QString& text) {
  switch (kind) {
    case BoxKind::Line:
      return std::make_unique<QLineEdit>(text);
    case BoxKind::MarkedLine: {
      auto box = std::make_unique<QLineEdit>(text);
      // The mark is the sole difference from BoxKind::Line, and it is what makes the registry
      // supply an adapter with auto-correct.
      qt::MarkEditBox(*box, qt::kEditBoxKindText);
      return box;
    }
    case BoxKind::Plain:
      return std::make_unique<QPlainTextEdit>(text);
    case BoxKind::OwnPlain:
      return std::make_unique<OwnPlainEdit>(text);
    case BoxKind::Rich: {
      // The text is set separately because the QTextEdit constructor would read it as HTML.
      auto box = std::make_unique<QTextEdit>();
      box->setPlainText(text);
      return box;
    }
    case BoxKind::Browser: {
      auto box = std::make_unique<QTextBrowser>();
      // A QTextBrowser is read-only by default, and the check has to be able to change its text.
      box->setReadOnly(false);
      box->setPlainText(text);
      return box;
    }
  }
  return nullptr;
}

// Casting to the base classes covers subclasses too: the browser is read as a QTextEdit,
// OwnPlainEdit as a QPlainTextEdit. The last cast is not tested, so the box must be one of these
// three families.
QString TextOf(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
  return qobject_cast<QTextEdit*>(box)->toPlainText();
}

using SpellCheckerEditAdapters = QtSpellingTest;

TEST_F(SpellCheckerEditAdapters, EachBoxKindGetsItsAdapterAndADialogCheckChangesItsText) {
  struct Row {
    BoxKind kind;
    bool rich;  // the rich adapter (or a descendant)
    bool autocorrect;
  };
  const Row kRows[] = {
      {BoxKind::Line, false, false},
      {BoxKind::Plain, false, false},
      {BoxKind::Rich, true, false},
      {BoxKind::Browser, true, false},  // a QTextEdit subclass finds its base's factory
      {BoxKind::MarkedLine, false, true},
      {BoxKind::OwnPlain, false, false},  // a QPlainTextEdit subclass
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    QWidget* box = Show(MakeBox(row.kind, "Ths is a tst."));
    Control* control = QtSpellingControl::For(box);
    const SpellCheckerAdapterPtr adapter = SpellCheckerAdapters::CreateAdapter(control);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(dynamic_cast<qt::SpellCheckerRichEditAdapter*>(adapter.get()) != nullptr, row.rich);
    EXPECT_EQ(dynamic_cast<ISpellCheckerAutoCorrectAdapter*>(adapter.get()) != nullptr,
              row.autocorrect);

    // Each misspelling is replaced in the box itself; the caret goes back where it was.
    std::vector<std::u16string> seen;
    // Plays the dialog: take the current word, change it, move on, and return OK when no word is
    // left. The lambda refers to this row's seen, so it is assigned anew for each row before the
    // check runs.
    dialog_ = [&seen](SpellCheckerDialogCheckMode& mode) {
      while (true) {
        seen.push_back(mode.MisspelledWord());
        mode.Change(seen.back() == u"Ths" ? u"This" : u"test");
        if (!mode.GetNextMisspelledWord()) return kModalResultOk;
      }
    };
    checker_->Ui().show_outlook_spelling_dialog = [this](CustomSpellChecker& checker) {
      return dialog_(*checker.DialogCheckMode());
    };
    checker_->Check(control);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Ths", u"tst"}));
    EXPECT_EQ(TextOf(box), "This is a test.");
    delete box;
  }
}

TEST_F(SpellCheckerEditAdapters, WithoutAWindowTheSelectionIsEmptyAndTheBoxUnsupported) {
  QLineEdit box("some text");  // never shown: Qt has made no window for it
  // The box does hold a selection from 2 to 5, so the zeros below come from the missing window and
  // not from an empty selection.
  box.setSelection(2, 3);
  Control* control = QtSpellingControl::For(&box);
  EXPECT_FALSE(control->HandleAllocated());
  EXPECT_FALSE(SpellCheckerAdapters::IsSupported(control));
  qt::SpellCheckerEditAdapter adapter(control);
  SpellCheckerPositionPtr start;
  SpellCheckerPositionPtr finish;
  adapter.GetSelection(start, finish);
  // Both pointers start out null; GetSelection has to fill them with positions even when there is
  // no window to ask.
  EXPECT_EQ(start->ToInteger(), 0);
  EXPECT_EQ(finish->ToInteger(), 0);
  EXPECT_EQ(adapter.GetEditorHandle(), 0u);
}

TEST_F(SpellCheckerEditAdapters, OnlyAnAdapterMadeForAnUnfocusedBoxPostsAtOnce) {
  auto* focused = Show(std::make_unique<QLineEdit>("one"));
  // The second argument keeps this box from taking the focus, which the assertion below confirms
  // before the two adapters are compared.
  auto* other = Show(std::make_unique<QLineEdit>("two"), false);
  ASSERT_TRUE(focused->hasFocus());
  EXPECT_FALSE(qt::SpellCheckerEditAdapter(QtSpellingControl::For(focused)).NeedImmediatePost());
  EXPECT_TRUE(qt::SpellCheckerEditAdapter(QtSpellingControl::For(other)).NeedImmediatePost());
}

TEST_F(SpellCheckerEditAdapters, SelectionAndReplacementGoThroughTheBox) {
  for (BoxKind kind : {BoxKind::Line, BoxKind::Plain, BoxKind::Rich}) {
    SCOPED_TRACE(static_cast<int>(kind));
    QWidget* box = Show(MakeBox(kind, "alpha beta gamma"));
    qt::SpellCheckerEditAdapter adapter(QtSpellingControl::For(box));
    adapter.SetSelection(SpellCheckerIntegerPosition::Make(6),
                         SpellCheckerIntegerPosition::Make(10));
    EXPECT_EQ(adapter.SelText(), u"beta");
    // "beta" covers 6 to 10 of 16 characters. Its replacement has 7 letters, 3 more, so the word's
    // end moves to 13 and the checked range's end to 19, while the start at 0 stays.
    SpellCheckerPositionPtr start = SpellCheckerIntegerPosition::Make(6);
    SpellCheckerPositionPtr finish = SpellCheckerIntegerPosition::Make(10);
    SpellCheckerPositionPtr spelling_start = SpellCheckerIntegerPosition::Make(0);
    SpellCheckerPositionPtr spelling_finish = SpellCheckerIntegerPosition::Make(16);
    adapter.Replace(start, finish, u"betamax", spelling_start, spelling_finish);
    EXPECT_EQ(TextOf(box), "alpha betamax gamma");
    EXPECT_EQ(finish->ToInteger(), 13);
    EXPECT_EQ(spelling_start->ToInteger(), 0);
    EXPECT_EQ(spelling_finish->ToInteger(), 19);
    SpellCheckerPositionPtr bounds_start;
    SpellCheckerPositionPtr bounds_finish;
    // Asked afresh, the adapter gives the new text length, 19, which agrees with the end position
    // that Replace moved.
    adapter.GetSpellingBounds(bounds_start, bounds_finish);
    EXPECT_EQ(bounds_finish->ToInteger(), 19);
    delete box;
  }
}

TEST_F(SpellCheckerEditAdapters, GeometryOfAFactoryBoxFindsItsOwnCharacters) {
  auto plain = std::make_unique<QPlainTextEdit>("first line\nsecond line");
  qt::MarkEditBox(*plain, qt::kEditBoxKindText);
  plain->resize(300, 200);
  auto* box = Show(std::move(plain));
  qt::SpellCheckerCxTextEditAdapter adapter(QtSpellingControl::For(box));
  EXPECT_TRUE(adapter.IsMultiLine());
  // The first line has 10 characters and its break is index 10, so the second line starts at 11,
  // is 11 long, and holds index 12.
  EXPECT_EQ(adapter.LineIndex(1), 11);
  EXPECT_EQ(adapter.LineLength(1), 11);
  EXPECT_EQ(adapter.LineFromChar(12), 1);
  for (int32_t index : {0, 3, 11, 15}) {
    // The small offset moves the point from the character's corner to just inside it, so the way
    // back from point to index does not depend on an edge.
    const QPoint at = adapter.PointFromChar(index) + QPoint(1, 2);
    EXPECT_EQ(adapter.CharFromPoint(at), index) << index;
  }
  EXPECT_EQ(adapter.CharFromPoint(QPoint(-5, -5)), -1);
  std::vector<QRect> rects;
  // The range 6 to 17 runs across the line break and comes back as one rectangle for each row it
  // touches.
  adapter.GetWordRects(6, 17, [&rects](const QRect& rect) { rects.push_back(rect); });
  ASSERT_EQ(rects.size(), 2u);  // "line" on the first row, "second" on the next
  EXPECT_LT(rects[0].top(), rects[1].top());
  rects.clear();
  adapter.GetWordRects(0, 5, [&rects](const QRect& rect) { rects.push_back(rect); });
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_GT(rects[0].width(), 0);
  int32_t first = -1;
  int32_t last = -1;
  adapter.GetVisibleRange(first, last);
  EXPECT_EQ(first, 0);
  // The box is large enough for both lines, so the visible range is the whole text: 0 up to its
  // length, 22.
  EXPECT_EQ(last, 22);
  EXPECT_FALSE(adapter.UpdateMetrics());  // a tall box keeps the wavy line

  // A one-line box too low for a wavy line.
  auto line = std::make_unique<QLineEdit>("short");
  qt::MarkEditBox(*line, qt::kEditBoxKindText);
  // The height is that of one text line in the box's own font, which leaves no room below the
  // letters.
  line->setFixedHeight(line->fontMetrics().height());
  auto* low = Show(std::move(line));
  qt::SpellCheckerCxTextEditAdapter low_adapter(QtSpellingControl::For(low));
  EXPECT_FALSE(low_adapter.IsMultiLine());
  EXPECT_TRUE(low_adapter.UpdateMetrics());
  EXPECT_TRUE(low_adapter.IsLineDrawStyleNeeded());
}

}  // namespace
}  // namespace qw::testing
