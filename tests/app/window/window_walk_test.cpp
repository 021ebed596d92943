// A seeded random walk through the assembled window: keys, shortcuts, clicks, double and triple
// clicks and drags in the page, the Home tab's commands and the clipboard, each step undone and
// redone. After every step no exception has left an event handler and no dialog is left open;
// every paragraph and run shows the formatting its properties, styles and table give it now (what
// layout reads is worked out once and kept); the redo gives back the state the step made; at the
// end, undoing everything gives back the opening document.
//
// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS choose the walks (a bounded slice by
// default); QW_RANDOM_TRACE=1 prints each step. A failure names its seed and step.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "support/model_dump.h"
#include "support/round_trip_support.h"
#include "support/walk_environment.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

// Documents with tables, lists, notes, fields and pictures, and a new one.
const char* const kDocuments[] = {"docx/pandoc-golden-tables.docx", "docx/pandoc-golden-lists.docx",
                                  "", "rtf/pandoc-bookmark.rtf", "doc/poi-footnote.doc"};

const char* const kKeys[] = {"Return",
                             "BackSpace",
                             "Delete",
                             "Left",
                             "Right",
                             "Up",
                             "Down",
                             "Home",
                             "End",
                             "shift+Left",
                             "shift+Right",
                             "shift+Down",
                             "shift+Up",
                             "shift+End",
                             "ctrl+shift+End",
                             "Page_Down",
                             "Page_Up",
                             "shift+Page_Down",
                             "ctrl+Home",
                             "ctrl+End",
                             "Tab",
                             "shift+Tab",
                             "ctrl+b",
                             "ctrl+i",
                             "ctrl+u",
                             "ctrl+e",
                             "ctrl+r",
                             "ctrl+l",
                             "ctrl+j",
                             "ctrl+c",
                             "ctrl+x",
                             "ctrl+v",
                             "ctrl+a",
                             "ctrl+Left",
                             "ctrl+shift+Right",
                             "ctrl+BackSpace",
                             "ctrl+Delete",
                             "shift+Return",
                             "ctrl+bracketright",
                             "ctrl+bracketleft"};

// The Home tab's commands that open no dialog.
const char* const kRibbonItems[] = {
    "bVyjmout",        "bKopirovat",           "bDomuZvetsitPismo",    "bDomuZmensitPismo",
    "bDomuTucne",      "bDomuKurziva",         "bDomuPodtrzene",       "bDomuPreskrtnute",
    "bDomuDolniIndex", "bDomuHorniIndex",      "bDomuOdrazky",         "bDomuCislovani",
    "bDomuViceUrovni", "bDomuZmensitOdsazeni", "bDomuZvetsitOdsazeni", "bDomuVlevo",
    "bDomuNaStred",    "bDomuVpravo",          "bDomuDoBloku",         "bVybratVse"};

const char* const kWords[] = {"a", "Quobrant", "two words", "x1", "(teh)", "Wort", "12.5"};

template <typename T, size_t N>
const T& Pick(std::mt19937& random, const T (&items)[N]) {
  return items[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

class WindowWalk : public WindowTest {
 protected:
  std::string DocumentDump() { return Dump(Model()); }

  // The first paragraph or run of the main story whose kept formatting differs from what its
  // properties, styles and table give it now; empty when none does.
  std::string StaleFormatting() {
    const PieceTable& main = MainStory();
    for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
      const Paragraph& paragraph = *main.Paragraphs().GetItem(p);
      const ParagraphFormattingInfo paragraph_now = paragraph.GetMergedParagraphProperties().Info();
      if (!(paragraph.MergedParagraphFormatting() == paragraph_now)) {
        const auto describe = [](const ParagraphFormattingInfo& f) {
          return " align=" + std::to_string(static_cast<int>(f.alignment)) +
                 " left=" + std::to_string(f.left_indent) +
                 " right=" + std::to_string(f.right_indent) +
                 " first=" + std::to_string(f.first_line_indent) +
                 " before=" + std::to_string(f.spacing_before) +
                 " after=" + std::to_string(f.spacing_after) +
                 " line=" + std::to_string(static_cast<int>(f.line_spacing_type)) + "/" +
                 std::to_string(f.line_spacing);
        };
        std::string text;
        for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
          text += Utf16ToUtf8(main.Run(r)->GetPlainText(main.TextBuffer()));
        return "paragraph " + std::to_string(p) + " '" + text + "' kept" +
               describe(paragraph.MergedParagraphFormatting()) + ", now" + describe(paragraph_now);
      }
      for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
        const TextRunBase& run = *main.Run(r);
        const CharacterFormattingInfo now = run.GetMergedCharacterProperties().Info();
        if (run.MergedCharacterFormatting() == now) continue;
        return "run " + std::to_string(r) + " '" +
               Utf16ToUtf8(run.GetPlainText(main.TextBuffer())) + "' of paragraph " +
               std::to_string(p) + " kept" +
               DescribeRunFormatting(run.MergedCharacterFormatting()) + ", now" +
               DescribeRunFormatting(now);
      }
    }
    return {};
  }
  void CheckFormattingCurrent(const std::string& where) {
    EXPECT_EQ(StaleFormatting(), "") << where << ": the text shows formatting it no longer has";
  }

  // One step: what it did, for the trace and a failure's message.
  std::string RandomStep(std::mt19937& random) {
    QWidget& page = *Window().EditingControl()->Widget();
    // In the view, clear of the rulers along its top and left edges: a double click on a ruler
    // opens the tabs dialog, which is no step of the walk.
    const auto anywhere = [&] {
      return QPoint(std::uniform_int_distribution<int>(40, page.width() - 30)(random),
                    std::uniform_int_distribution<int>(40, page.height() - 30)(random));
    };
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 30) {
      const std::string word = Pick(random, kWords);
      TypeText(word);
      return "type " + word;
    }
    if (kind < 70) {
      const std::string chord = Pick(random, kKeys);
      PressKeys(chord);
      return "key " + chord;
    }
    if (kind < 85) {
      const QPoint at = anywhere();
      const int clicks = std::uniform_int_distribution<int>(1, 3)(random);
      Click(page, at, clicks);
      return "click x" + std::to_string(clicks) + " at " + std::to_string(at.x()) + "," +
             std::to_string(at.y());
    }
    if (kind < 92) {
      const QPoint from = anywhere();
      const QPoint to = anywhere();
      const QPoint a = page.mapToGlobal(from);
      const QPoint b = page.mapToGlobal(to);
      Xdotool({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1",
               "sleep", "0.05", "mousemove", QString::number((a.x() + b.x()) / 2),
               QString::number((a.y() + b.y()) / 2), "sleep", "0.05", "mousemove",
               QString::number(b.x()), QString::number(b.y()), "sleep", "0.05", "mouseup", "1"});
      return "drag " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " to " +
             std::to_string(to.x()) + "," + std::to_string(to.y());
    }
    const std::string item = Pick(random, kRibbonItems);
    ClickRibbon(item);
    return "ribbon " + item;
  }

  void Walk(uint32_t seed, int steps, bool trace) {
    std::mt19937 random(seed);
    const std::string document = kDocuments[seed % std::size(kDocuments)];
    ASSERT_TRUE(Start(document.empty() ? std::filesystem::path()
                                       : std::filesystem::path(QW_CORPUS_DIR) / document));
    Click(*Window().EditingControl()->Widget(), {300, 200});
    Settle();
    const std::string opening = DocumentDump();
    for (int step = 1; step <= steps; ++step) {
      const std::string done = RandomStep(random);
      Settle();
      const std::string where =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + done + ")";
      if (trace) std::printf("%s\n", where.c_str());
      CheckNothingEscaped(where);
      CheckFormattingCurrent(where);
      if (HasFailure()) return;
      // The step undone and redone gives back what it made.
      if (Control().DocumentServer().CanUndo() &&
          std::uniform_int_distribution<int>(0, 2)(random) == 0) {
        const std::string after = DocumentDump();
        PressKeys("ctrl+z");
        Settle();
        PressKeys("ctrl+y");
        Settle();
        CheckNothingEscaped(where + ", undo and redo");
        CheckFormattingCurrent(where + ", undo and redo");
        EXPECT_EQ(DocumentDump(), after) << where << ": the redo did not give back the step";
        if (HasFailure()) return;
      }
    }
    for (int undo = 0; undo < 10 * steps && Control().DocumentServer().CanUndo(); ++undo) {
      PressKeys("ctrl+z");
      Settle(50);
    }
    Settle();
    CheckNothingEscaped("seed " + std::to_string(seed) + ", undoing everything");
    CheckFormattingCurrent("seed " + std::to_string(seed) + ", undoing everything");
    EXPECT_EQ(DocumentDump(), opening) << "seed " << seed << ": undoing every step";
  }
};

TEST_F(WindowWalk, NothingEndsTheProgramAndUndoGivesBackTheDocument) {
  const WalkRange range = WalkFromEnvironment(1, 1, 40);
  for (const uint32_t seed : range.Seeds()) {
    if (HasFailure()) break;
    Walk(seed, static_cast<int>(range.steps), range.trace != 0);
    Restart();
  }
}

}  // namespace
}  // namespace qw::testing
