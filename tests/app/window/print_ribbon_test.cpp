// The ribbon at the window's first size, a space typed at the start of a paragraph in the body and
// in a header, and a list document printed to a file from the window.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>

#include "app/ribbon.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "support/printed_list_marks.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

const std::string kEnglish = "[Settings]\nUsageReport=0\nSelectedRadio=en\n";

// Every tab, the contextual ones shown for it, made current: each of its groups lies whole inside
// the ribbon and no scroll bar of the ribbon is shown.
void ExpectEveryGroupInside(WindowTest& test, const std::string& shot) {
  qw::Ribbon& ribbon = test.Window().RibbonBar();
  const QRect inside = ribbon.rect();
  for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
    const QString name = ribbon.TabName(tab);
    ribbon.SetTabVisible(name, true);
    ribbon.SetActiveTab(name);
    test.Settle(100);
    if (name == QStringLiteral("ZalozkaDomu")) test.Screenshot(shot);
    for (const QScrollBar* bar : ribbon.findChildren<QScrollBar*>()) {
      EXPECT_FALSE(bar->isVisible()) << name.toStdString() << ": a scroll bar under the ribbon";
    }
    const QWidget& page = *ribbon.TabPage(name);
    for (const RibbonGroup* group : page.findChildren<RibbonGroup*>()) {
      const QRect shown(group->mapTo(&ribbon, QPoint(0, 0)), group->size());
      EXPECT_TRUE(group->isVisible() && inside.contains(shown))
          << name.toStdString() << ": group " << group->objectName().toStdString() << " at "
          << shown.x() << "+" << shown.width() << " of " << inside.width();
    }
  }
}

// The text of the page header of the first section, paragraphs ended by '\n'.
std::u16string HeaderText(WindowTest& test) {
  Section& section = *test.Model().Sections().First();
  SectionHeader* header = section.Headers().GetObject(RichEditHeaderFooterType::Odd);
  if (header == nullptr) return u"(no header)";
  return StoryText(static_cast<PieceTable&>(*header->PieceTable()));
}

class PrintRibbon : public WindowScenarioTest {};

TEST_P(PrintRibbon, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kPrintRibbon[] = {
    {"EveryRibbonGroupFitsTheFirstWindowInCzech",
     "",
     {},
     [](WindowTest& test) { ExpectEveryGroupInside(test, "ribbon-home-cs"); }},
    {"EveryRibbonGroupFitsTheFirstWindowInEnglish",
     "",
     {},
     [](WindowTest& test) { ExpectEveryGroupInside(test, "ribbon-home-en"); },
     kEnglish},
    // The first word of a story takes a sentence capital as the spell checker's autocorrect does.
    {"LeadingSpaceStaysInTheBody",
     "",
     {ClickPage({400, 200}), Type(" abc"), Keys("Return"), Type(" def"), Keys("Return"),
      Type("ghi"), Keys("Home"), Type(" ")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u" Abc\n def\n ghi\n"); }},
    // The keys typed after a click on the ribbon reach the page (the ribbon took the focus).
    {"LeadingSpaceStaysInAHeaderOpenedFromTheRibbon",
     "",
     {ClickPage({400, 200}), Ribbon("bZalozkaVlozitZahlavi"), Type(" abc"), Keys("Return"),
      Type(" def")},
     [](WindowTest& test) {
       EXPECT_EQ(HeaderText(test), u" Abc\n def\n");
       EXPECT_EQ(test.MainText(), u"\n");
     }},
    {"LeadingSpaceStaysInAHeaderOpenedByADoubleClick",
     "",
     {ClickPage({400, 200}), Ribbon("bZalozkaVlozitZahlavi"), Type("Head"),
      Ribbon("bZahlaviZapatiZavrit"), ClickPage({500, 80}, 2), Keys("ctrl+End"), Keys("Return"),
      Type(" abc")},
     [](WindowTest& test) {
       EXPECT_EQ(HeaderText(test), u"Head\n abc\n");
       EXPECT_EQ(test.MainText(), u"\n");
     }},
    {"PrintedListKeepsItsBullets",
     "docx/pandoc-golden-lists.docx",
     {PrintToFileNamed("printed.pdf"), Ribbon("bSouborTisk"), Wait(500)},
     [](WindowTest& test) {
       const QString printed = QString::fromStdString(ToolOutput(
           "pdftotext",
           {"-layout", QString::fromStdString(test.TempFile("printed.pdf").string()), "-"}));
       const PrintedListMarks marks = CountPrintedListMarks(printed);
       EXPECT_EQ(marks.bullets, 4) << printed.toStdString();
       EXPECT_EQ(marks.squares, 1) << printed.toStdString();
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, PrintRibbon, ::testing::ValuesIn(kPrintRibbon), ScenarioName);

}  // namespace
}  // namespace qw::testing
