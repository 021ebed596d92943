/*
 * Checks the defaults given to a new document, the picture made from text, and the clipboard and
 * formatting handlers of the main window. The defaults are applied straight to a fake control,
 * whose public fields serve both as the starting state and as the record of what was done. The
 * handler tests install such a fake in a real window, set its selection, run a handler by name or
 * trigger the ribbon's action, and then read the record. Because that record accumulates, loops
 * clear it before each case.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMimeData>
#include <stdexcept>

#include "app/main_window.h"
#include "app/new_document_defaults.h"
#include "app/ribbon.h"
#include "base/culture.h"
#include "fake_editing_control.h"

namespace qw {
namespace {

using testing::FakeEditingControl;

// The country decides, not the language: "fr-CA" gets the same inches and Letter paper as "en-US",
// while "en-GB" gets centimeters and A4.
TEST(NewDocumentDefaultsTest, PageSetupByCountry) {
  struct Case {
    std::string culture;
    RichEditDocumentUnit unit;
    RichEditPaperKind paper;
    double margin;
  };
  for (const Case& c :
       {Case{"en-US", RichEditDocumentUnit::Inch, RichEditPaperKind::Letter, 1.0},
        Case{"fr-CA", RichEditDocumentUnit::Inch, RichEditPaperKind::Letter, 1.0},
        Case{"en-PH", RichEditDocumentUnit::Inch, RichEditPaperKind::Letter, 1.0},
        Case{"cs-CZ", RichEditDocumentUnit::Centimeter, RichEditPaperKind::A4, 2.5},
        Case{"de-DE", RichEditDocumentUnit::Centimeter, RichEditPaperKind::A4, 2.5},
        Case{"en-GB", RichEditDocumentUnit::Centimeter, RichEditPaperKind::A4, 2.5}}) {
    FakeEditingControl document;
    // The starting values differ from the expected ones, Millimeter being neither Inch nor
    // Centimeter, so a call that changed nothing would fail in each row.
    document.unit = RichEditDocumentUnit::Millimeter;
    document.modified = true;
    NastavitVychoziRozlozeniNovehoDokumentu(document, IsoCountry(*Culture::Create(c.culture)));
    EXPECT_EQ(document.unit, c.unit) << c.culture;
    EXPECT_EQ(document.paper, c.paper) << c.culture;
    // Comparing doubles exactly is fine here, as 1.0 and 2.5 both have an exact binary form.
    EXPECT_EQ(document.margin, c.margin) << c.culture;
    EXPECT_FALSE(document.modified) << c.culture;
    EXPECT_TRUE(document.undo_cleared) << c.culture;
  }
  // The country code may be in lower case, and an empty one counts as metric.
  EXPECT_TRUE(UsesInchUnits("us"));
  EXPECT_FALSE(UsesInchUnits(""));
}

TEST(NewDocumentDefaultsTest, TheSevenStylesExistingOrCreated) {
  FakeEditingControl document;
  // This style exists beforehand with other values in all three fields. It has to end as Calibri
  // 11 without bold, so an existing style is overwritten, and the other six are created.
  document.styles[u"Normal"] = {u"Arial", 9, true};
  NastavitVychoziRozlozeniNovehoDokumentu(document, "CZ");
  // The rows stand in the order in which the control's styles are walked, by name, because the
  // loop below pairs them by position.
  const std::vector<std::tuple<std::u16string, float, bool>> expected = {
      {u"Heading 1", 16, true}, {u"Heading 2", 14, true}, {u"Heading 3", 12, true},
      {u"Normal", 11, false},   {u"Quote", 11, false},    {u"Subtitle", 14, false},
      {u"Title", 20, true}};
  // A fatal check, since a surplus style would make the loop index past the end of the expected
  // rows.
  ASSERT_EQ(document.styles.size(), expected.size());
  size_t i = 0;
  for (const auto& [name, style] : document.styles) {
    EXPECT_EQ(name, std::get<0>(expected[i]));
    EXPECT_EQ(style.size, std::get<1>(expected[i]));
    EXPECT_EQ(style.bold, std::get<2>(expected[i]));
    EXPECT_EQ(style.font, u"Calibri");
    ++i;
  }
}

// Without sections the function leaves before it opens an update: no call is recorded and the
// modified flag stays set. With sections, an exception thrown while a style is being added still
// reaches the caller, but only after EndUpdate has been called, so the control isn't left inside
// an open update.
TEST(NewDocumentDefaultsTest, NoSectionsLeftAloneAndTheBracketClosesOnFailure) {
  FakeEditingControl empty;
  empty.sections = 0;
  empty.modified = true;
  NastavitVychoziRozlozeniNovehoDokumentu(empty, "US");
  EXPECT_TRUE(empty.modified);
  EXPECT_EQ(empty.paper, RichEditPaperKind::Custom);
  EXPECT_TRUE(empty.calls.empty());

  struct Failing final : FakeEditingControl {
    void AddParagraphStyle(std::u16string_view) override { throw std::runtime_error("locked"); }
  } failing;
  EXPECT_THROW(NastavitVychoziRozlozeniNovehoDokumentu(failing, "CZ"), std::runtime_error);
  EXPECT_EQ(failing.calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
}

// The picture is the text's size plus 10 pixels on the left and right and 5 at the top and bottom,
// hence 20 by 10 more. For the limit at the end, 20,000 letters go past 32,767 pixels as soon as
// each is wider than about 1.64 pixels.
TEST(TextPictureTest, WhiteWithTheTextInsideAMargin) {
  const QString text = QStringLiteral("Hello");
  const QImage picture = TextPicture(text);
  // Has to match the font TextPicture draws with, or the measured size and the picture's size
  // differ.
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(12);
  const QSize size = QFontMetrics(font).size(Qt::TextSingleLine, text);
  EXPECT_EQ(picture.size(), size + QSize(20, 10));
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(Qt::white));
  // The text starts at (10, 5): nothing dark above or left of it.
  bool dark_inside = false;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Lightness runs from 0 to 255, so light gray edge pixels from smoothing don't count as
      // text.
      const bool dark = picture.pixelColor(x, y).lightness() < 128;
      if (dark && (x < 10 || y < 5)) ADD_FAILURE() << x << "," << y;
      dark_inside = dark_inside || dark;
    }
  }
  EXPECT_TRUE(dark_inside);
  // A picture that would pass 32,767 pixels is none.
  EXPECT_TRUE(TextPicture(QString(20000, QLatin1Char('W'))).isNull());
}

// The window owns the fake control, and control_ only points into it, so it must not be used once
// the window is gone or has been given another control. prompts_ is declared first to outlive the
// window that holds its address.
class HelpersTest : public ::testing::Test {
 protected:
  HelpersTest() {
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.prompts = &prompts_;
    window_ = std::make_unique<MainWindow>(std::move(options));
    auto owner = std::make_unique<FakeEditingControl>();
    control_ = owner.get();
    window_->InstallEditingControl(std::move(owner));
  }
  QAction* Painter() {
    return window_->RibbonBar().Item(QStringLiteral("bZalozkaDomuSchrankaKopirovatFormat"));
  }
  // Triggering a checkable action toggles it as a mouse click would, so the tests can read the
  // painter's state from isChecked.
  void ClickPainter() { Painter()->trigger(); }

  testing::RecordingPrompts prompts_;
  std::unique_ptr<MainWindow> window_;
  FakeEditingControl* control_ = nullptr;
};

TEST_F(HelpersTest, PasteAsPlainTextReplacesTheSelectionOrInsertsAtTheCaret) {
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
  // With 4 characters selected one call on the control is recorded besides the insertion; with
  // only a caret there is none.
  for (int selection : {4, 0}) {
    control_->calls.clear();
    control_->inserted_text.clear();
    control_->selection_length = selection;
    window_->RunHandler("bSouborSchrankaJakoProstyTextClick");
    EXPECT_EQ(control_->calls.size(), selection > 0 ? 1U : 0U);
    ASSERT_EQ(control_->inserted_text.size(), 1U);
    EXPECT_EQ(control_->inserted_text[0], u"plain");
  }
  // With an empty clipboard both handlers insert nothing, neither an empty text nor an empty
  // picture.
  QGuiApplication::clipboard()->clear();
  control_->inserted_text.clear();
  window_->RunHandler("bSouborSchrankaJakoProstyTextClick");
  window_->RunHandler("bDomuSchrankaVlozitJakoObrazekClick");
  EXPECT_TRUE(control_->inserted_text.empty());
  EXPECT_TRUE(control_->inserted_images.empty());
  QGuiApplication::clipboard()->setText(QStringLiteral("picture"));
  window_->RunHandler("bDomuSchrankaVlozitJakoObrazekClick");
  ASSERT_EQ(control_->inserted_images.size(), 1U);
  EXPECT_EQ(control_->inserted_images[0].size(), TextPicture(QStringLiteral("picture")).size());
}

TEST_F(HelpersTest, TheFormatPainterCapturesAppliesAndReleases) {
  PainterCharacterProperties bold_red;
  bold_red.bold = true;
  bold_red.fore_color = 0xFFFF0000;
  control_->selection_properties = bold_red;
  control_->selection_length = 3;
  ClickPainter();
  EXPECT_TRUE(Painter()->isChecked());
  ASSERT_TRUE(window_->CapturedCharacterProperties().has_value());
  // A capture applies nothing.
  EXPECT_TRUE(control_->applied.empty());
  EXPECT_FALSE(control_->modified);

  // The selection's own properties are emptied first, so the bold red applied on mouse up can only
  // come from the capture.
  control_->selection_properties = {};
  control_->selection_length = 5;
  control_->on_mouse_up();
  ASSERT_EQ(control_->applied.size(), 1U);
  EXPECT_EQ(control_->applied[0], bold_red);
  EXPECT_FALSE(Painter()->isChecked());

  // Pressed without a selection, the next selection takes the earlier capture.
  control_->selection_length = 0;
  ClickPainter();
  EXPECT_TRUE(Painter()->isChecked());
  // Releasing the mouse with nothing selected applies nothing and leaves the button pressed, still
  // waiting for a selection.
  control_->on_mouse_up();
  EXPECT_EQ(control_->applied.size(), 1U);
  EXPECT_TRUE(Painter()->isChecked());
  control_->selection_length = 2;
  control_->on_mouse_up();
  EXPECT_EQ(control_->applied.size(), 2U);
  EXPECT_EQ(control_->applied[1], bold_red);

  // A key releases the button and keeps the capture.
  control_->selection_length = 0;
  ClickPainter();
  control_->on_key_down();
  EXPECT_FALSE(Painter()->isChecked());
  EXPECT_TRUE(window_->CapturedCharacterProperties().has_value());

  // A half-bold capture carries no bold, which resets bold where it is applied.
  PainterCharacterProperties half_bold;
  half_bold.fore_color = 0xFF000000;
  control_->selection_properties = half_bold;
  // Pressing with a selection captures anew and replaces the bold red one, so the last applied
  // entry has no bold value.
  control_->selection_length = 4;
  ClickPainter();
  control_->on_mouse_up();
  EXPECT_FALSE(control_->applied.back().bold.has_value());
}

// Formatting is cleared only in the first row, with a selection, an editable unprotected control
// and the base styles present. No selection, read-only and protected each end silently; missing
// base styles are the one case that shows a message.
TEST_F(HelpersTest, ClearFormatting) {
  struct Case {
    int selection;
    bool read_only;
    bool is_protected;
    bool base_styles;
    bool cleared;
    bool message;
  };
  for (const Case& c :
       {Case{3, false, false, true, true, false}, Case{0, false, false, true, false, false},
        Case{3, true, false, true, false, false}, Case{3, false, true, true, false, false},
        Case{3, false, false, false, false, true}}) {
    control_->calls.clear();
    prompts_.messages.clear();
    control_->selection_length = c.selection;
    control_->read_only = c.read_only;
    control_->is_protected = c.is_protected;
    control_->has_base_styles = c.base_styles;
    window_->RunHandler("bDomuPismoSmazatFormatClick");
    // The whole list is compared, so an additional recorded call would fail the first row too.
    EXPECT_EQ(control_->calls == std::vector<std::string>{"ClearSelectionFormatting"}, c.cleared);
    ASSERT_EQ(prompts_.messages.size(), c.message ? 1U : 0U);
    if (c.message) {
      EXPECT_EQ(prompts_.messages[0],
                u"V dokumentu nebyly nalezeny potřebné základní styly. "
                u"Formátování nebylo změněno.");
    }
  }
}

}  // namespace
}  // namespace qw
