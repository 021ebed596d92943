// After an edit of the text the control paints again only the band of the window the edit
// changed. What the window shows once those paints are done must be what a paint of the whole
// window shows: the test keeps an image of the window, paints into it every region the control
// asked to paint (as the window's backing store would), and compares it with a whole paint.
// Offscreen, synthetic Qt events, the control's clock set by hand.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::Pump;
using testing::PumpUntil;

// Paragraphs that wrap, a numbered list, a table whose cell grows, shading and a border, the
// page count in the header.
constexpr char kDocument[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green230\\blue120;}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\paperw8000\\paperh9000\\margl700\\margr700\\margt700\\margb700\\f0\\fs22 "
    "{\\header\\pard Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
    "First paragraph with enough words in it to wrap over two or three rows of the narrow "
    "page, so that a letter typed in its middle rows moves the words after it.\\par "
    "Second paragraph, short.\\par "
    "{\\ls1\\ilvl0 item one of the list\\par}"
    "{\\ls1\\ilvl0 item two of the list\\par}"
    "{\\ls1\\ilvl0 item three of the list\\par}"
    "\\trowd\\trgaph100\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\clvertalc\\cellx6500"
    "\\intbl cell one\\cell middle cell\\cell\\row "
    "\\pard\\cbpat1\\shading10000 Shaded paragraph below the table, with more words that "
    "wrap onto a second row of the page.\\par "
    "\\pard\\brdrb\\brdrs\\brdrw20 Paragraph with a border below.\\par "
    "Last paragraph.\\par}";

class ControlPartialPaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void SetUp() override {
    control_.resize(640, 520);
    control_.Typing().SetTickSource([this] { return now_; });
    MemoryStream rtf(std::vector<uint8_t>(kDocument, kDocument + sizeof(kDocument) - 1));
    control_.DocumentServer().LoadDocument(rtf, RichEditDocumentFormat::Rtf);
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_));
    Settle();
    // A caret that stays shown: no blinking in between.
    control_.Carets().BlinkTimer()->Stop();
    control_.Carets().SetHiddenForTest(false);
    control_.installEventFilter(&paints_);
  }

  // Until the worker laid the document out and nothing is left to paint.
  void Settle() {
    control_.ViewHost().ActiveView()->Formatter()->WaitForPrimaryLayoutComplete();
    Pump();
    control_.ViewHost().ActiveView()->Formatter()->WaitForPrimaryLayoutComplete();
    Pump();
  }

  // The control's own pixels: the rulers are widgets of their own, painted on their own.
  QImage PaintWhole() {
    QImage image(control_.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    control_.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  }

  // Puts the caret at the start of the text `marker` (which must be in the document).
  void PlaceCaretAt(const std::u16string& marker, int32_t offset) {
    // The model's text: without the list numbers the control's text shows.
    DocumentModel& model = *control_.DocumentServer().GetDocumentModelOrNull();
    SimpleParagraphCollection& paragraphs = model.MainPieceTable()->Paragraphs();
    int32_t at = -1;
    for (int32_t i = 0; i < paragraphs.Count() && at < 0; ++i) {
      const SimpleParagraph& paragraph = *paragraphs[i];
      const size_t found = model.MainPieceTable()
                               ->GetPlainText(paragraph.LogPosition(), paragraph.Length())
                               .find(marker);
      if (found != std::u16string::npos) at = paragraph.LogPosition() + static_cast<int32_t>(found);
    }
    ASSERT_GE(at, 0) << Utf16ToUtf8(marker);
    Selection& selection = *model.Selections().Full();
    selection.BeginUpdate();
    selection.SetStart(at + offset);
    selection.SetEnd(at + offset);
    selection.EndUpdate();
    Settle();
  }

  // The regions of the paint events the control got.
  class PaintLog final : public QObject {
   public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
    QRegion region;
  };

  uint32_t now_ = 5000;
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  PaintLog paints_;
};

// Each edit, then the window as its paints left it against a paint of the whole window. A
// letter repaints no more than a few rows.
TEST_F(ControlPartialPaintTest, AfterEachEditThePaintedBandsMatchAWholePaint) {
  struct Case {
    const char* name;
    std::u16string marker;
    int32_t offset;
    std::vector<Qt::Key> keys;
    bool few_rows;  // the paints cover less than a third of the window
  };
  const std::vector<Case> cases = {
      {"a letter in the middle row of a wrapping paragraph", u"three rows", 0, {Qt::Key_X}, true},
      {"letters until the paragraph wraps once more", u"narrow", 0,
       std::vector<Qt::Key>(40, Qt::Key_W), false},
      {"a Backspace in a short paragraph", u"short", 3, {Qt::Key_Backspace}, true},
      {"Enter in a list item", u"item two", 4, {Qt::Key_Return}, false},
      {"a Backspace at a list item's start", u"item three", 0, {Qt::Key_Backspace}, false},
      {"a letter in a cell", u"cell one", 5, {Qt::Key_Z}, true},
      {"letters until the vertically centred cell grows", u"middle cell", 6,
       std::vector<Qt::Key>(30, Qt::Key_M), false},
      {"a letter in the shaded paragraph", u"Shaded", 6, {Qt::Key_S}, true},
      {"Enter in the paragraph with a border", u"with a border", 4, {Qt::Key_Return}, false},
      {"a Backspace that joins the last paragraph to the one before",
       u"Last paragraph",
       0,
       {Qt::Key_Backspace},
       false},
      {"Enter until a second page begins (the page count in the header)", u"Last paragraph", 0,
       std::vector<Qt::Key>(25, Qt::Key_Return), false},
  };

  for (const Case& c : cases) {
    PlaceCaretAt(c.marker, c.offset);
    QImage shown = PaintWhole();
    paints_.region = QRegion();
    for (Qt::Key key : c.keys) {
      now_ += 1000;  // a typed key is inserted at once
      QTest::keyClick(&control_, key);
      Pump();
    }
    Settle();
    const QRegion painted = paints_.region;
    // What the window's backing store holds now: the image before, painted over where the
    // control painted.
    for (const QRect& rect : painted)
      control_.render(&shown, rect.topLeft(), QRegion(rect), QWidget::DrawWindowBackground);
    const QImage whole = PaintWhole();
    EXPECT_TRUE(shown == whole) << c.name;
    if (c.few_rows) {
      EXPECT_LT(painted.boundingRect().height(), control_.height() / 3) << c.name;
    }
  }
}

}  // namespace
}  // namespace qw
