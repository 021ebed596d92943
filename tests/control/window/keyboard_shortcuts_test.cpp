// The keyboard's shortcuts on the published control: every one names a command the control can
// make, and pressing one does to the document, the selection and the control's modes what its
// command does when a ribbon button runs it. Offscreen, synthetic Qt key events.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/server/command_table.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "support/model_dump.h"
#include "view/core/page_view_info_generator.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

using Id = RichEditCommandId;
using testing::Pump;
using testing::PumpUntil;

const std::filesystem::path kLists =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-lists.docx";

// In the lists document: "tw" of the list item "two".
constexpr int32_t kSelectionStart = 22;
constexpr int32_t kSelectionEnd = 24;

class KeyboardShortcutsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  // The lists document laid out, focused, with `start`..`end` selected.
  void Open(int32_t start, int32_t end) {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(kLists.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_));
    Select(start, end);
    Pump();
  }
  void Select(int32_t start, int32_t end) {
    Selection& selection = *Inner().GetDocumentModel().Selections().Full();
    selection.BeginUpdate();
    selection.SetStart(start);
    selection.SetEnd(end);
    selection.EndUpdate();
  }
  InnerRichEditControl& Inner() { return *control_.GetInnerControl(); }
  // The document with the runs' and paragraphs' formatting, the selection and the modes the
  // keyboard toggles.
  std::string State() {
    const Selection& selection = *Inner().GetDocumentModel().Selections().Full();
    return testing::Dump(Inner().GetDocumentModel()) +
           "selection=" + std::to_string(selection.Start()) + "-" +
           std::to_string(selection.End()) + " overtype=" + std::to_string(Inner().Overtype()) +
           " hidden=" + std::to_string(Inner().Options().ShowHiddenText());
  }

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

// A shortcut whose command class the control does not have would take its key and do nothing:
// every command the keyboard's tables name is a class the control can make (a command still to
// be built keeps its own name in the control's table).
TEST_F(KeyboardShortcutsTest, EveryShortcutNamesACommandClassOfTheControl) {
  const RichEditKeyboardDefaultHandler& handler = *control_.Typing().DefaultKeyboardHandler();
  ASSERT_GT(handler.ShortCuts().size(), 90U);
  for (const auto& [short_cut, id] : handler.ShortCuts()) {
    SCOPED_TRACE(::testing::Message() << "shortcut 0x" << std::hex << short_cut);
    const RichEditCommandClass* found = Inner().CommandTable().TryGetValue(id);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->name, "PlaceholderCommand") << static_cast<int>(id);
    EXPECT_NE(Inner().CreateCommand(id), nullptr);
  }
}

// Each shortcut of the editing, formatting and navigation tables does exactly what its command
// does over the same document and selection; those that edit change something. The clipboard's,
// the dialogs' and the file shortcuts have tests of their own.
TEST_F(KeyboardShortcutsTest, EachShortcutDoesWhatItsCommandDoes) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Id command;
    bool changes;             // the state differs afterwards
    bool after_bold = false;  // the selection is made bold first (for undo and redo)
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers alt = Qt::AltModifier;
  const Qt::KeyboardModifiers ctrl_shift = ctrl | shift;
  const Qt::KeyboardModifiers ctrl_alt = ctrl | alt;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  const std::vector<Case> cases = {
      {Qt::Key_B, ctrl, Id::ToggleFontBold, true},
      {Qt::Key_I, ctrl, Id::ToggleFontItalic, true},
      {Qt::Key_U, ctrl, Id::ToggleFontUnderline, true},
      {Qt::Key_D, ctrl_shift, Id::ToggleFontDoubleUnderline, true},
      {Qt::Key_Greater, ctrl_shift, Id::IncreaseFontSize, true},
      {Qt::Key_Less, ctrl_shift, Id::DecreaseFontSize, true},
      {Qt::Key_BracketRight, ctrl, Id::IncrementFontSize, true},
      {Qt::Key_BracketLeft, ctrl, Id::DecrementFontSize, true},
      {Qt::Key_Plus, ctrl_shift, Id::ToggleFontSuperscript, true},
      {Qt::Key_Equal, ctrl, Id::ToggleFontSubscript, true},
      {Qt::Key_E, ctrl, Id::ToggleParagraphAlignmentCenter, true},
      {Qt::Key_R, ctrl, Id::ToggleParagraphAlignmentRight, true},
      {Qt::Key_J, ctrl, Id::ToggleParagraphAlignmentJustify, true},
      {Qt::Key_L, ctrl, Id::ToggleParagraphAlignmentLeft, true},  // left already: justified
      {Qt::Key_2, ctrl, Id::SetDoubleParagraphSpacing, true},
      {Qt::Key_3, ctrl, Id::SetSesquialteralParagraphSpacing, true},
      {Qt::Key_1, ctrl, Id::SetSingleParagraphSpacing, false},  // single already
      {Qt::Key_Asterisk, ctrl_shift, Id::ToggleShowWhitespace, true},
      {Qt::Key_Z, ctrl, Id::Undo, true, true},
      {Qt::Key_Y, ctrl, Id::Redo, false, true},  // nothing to redo
      {Qt::Key_Backspace, alt, Id::Undo, true, true},
      {Qt::Key_Return, none, Id::EnterKey, true},
      {Qt::Key_Return, shift, Id::InsertLineBreak, true},
      {Qt::Key_Return, ctrl, Id::InsertPageBreak, true},
      {Qt::Key_Return, ctrl_shift, Id::InsertColumnBreak, true},
      {Qt::Key_Insert, none, Id::ToggleOvertype, true},
      {Qt::Key_Tab, none, Id::TabKey, true},
      {Qt::Key_Backtab, shift, Id::ShiftTabKey, true},
      // Alone in its window the control keeps Ctrl+Tab: there is no other control to move to.
      {Qt::Key_Tab, ctrl, Id::InsertTab, true},
      {Qt::Key_Space, ctrl_shift, Id::InsertNonBreakingSpace, true},
      {Qt::Key_Minus, ctrl | keypad, Id::InsertEnDash, true},
      {Qt::Key_Minus, ctrl_alt | keypad, Id::InsertEmDash, true},
      {Qt::Key_C, ctrl_alt, Id::InsertCopyrightSymbol, true},
      {Qt::Key_R, ctrl_alt, Id::InsertRegisteredTrademarkSymbol, true},
      {Qt::Key_T, ctrl_alt, Id::InsertTrademarkSymbol, true},
      {Qt::Key_Period, ctrl_alt, Id::InsertEllipsis, true},
      {Qt::Key_Delete, none, Id::Delete, true},
      {Qt::Key_Backspace, none, Id::BackSpaceKey, true},
      {Qt::Key_Backspace, shift, Id::BackSpaceKey, true},
      {Qt::Key_Delete, ctrl, Id::DeleteWord, true},
      {Qt::Key_Backspace, ctrl, Id::DeleteWordBack, true},
      {Qt::Key_I, alt, Id::IncrementNumerationFromParagraph, true},
      {Qt::Key_I, ctrl_alt, Id::DecrementNumerationFromParagraph, false},  // at the first level
      {Qt::Key_Escape, none, Id::SelectUpperLevelObject, false},
      {Qt::Key_Left, none, Id::PreviousCharacter, true},
      {Qt::Key_Right, shift, Id::ExtendNextCharacter, true},
      {Qt::Key_Left, ctrl, Id::PreviousWord, true},
      {Qt::Key_Right, ctrl_shift, Id::ExtendNextWord, true},
      {Qt::Key_Home, none, Id::StartOfLine, true},
      {Qt::Key_End, shift, Id::ExtendEndOfLine, true},
      {Qt::Key_Up, none, Id::PreviousLine, true},
      {Qt::Key_Down, shift, Id::ExtendNextLine, true},
      {Qt::Key_Up, ctrl, Id::PreviousParagraph, true},
      {Qt::Key_Down, ctrl_shift, Id::ExtendNextParagraph, true},
      {Qt::Key_PageDown, none, Id::NextScreen, true},
      {Qt::Key_PageUp, ctrl, Id::PreviousPage, true},
      {Qt::Key_Home, ctrl, Id::StartOfDocument, true},
      {Qt::Key_End, ctrl_shift, Id::ExtendEndOfDocument, true},
      {Qt::Key_A, ctrl, Id::SelectAll, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt()
                 << std::dec << " command " << static_cast<int>(c.command));
    // By the command, as a button runs it.
    Open(kSelectionStart, kSelectionEnd);
    if (c.after_bold) Inner().CreateCommand(Id::ToggleFontBold)->Execute();
    const std::string before = State();
    std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(c.command);
    ASSERT_NE(command, nullptr);
    command->Execute();
    Pump();
    const std::string by_command = State();
    EXPECT_EQ(by_command != before, c.changes);
    if (Inner().Overtype()) Inner().SetOvertype(false);
    if (Inner().Options().ShowHiddenText()) Inner().Options().SetShowHiddenText(false);
    // By the key, over the same document and selection.
    Open(kSelectionStart, kSelectionEnd);
    if (c.after_bold) Inner().CreateCommand(Id::ToggleFontBold)->Execute();
    ASSERT_EQ(State(), before);
    QTest::keyClick(&control_, c.key, c.modifiers);
    Pump();
    EXPECT_EQ(State(), by_command);
    if (Inner().Overtype()) Inner().SetOvertype(false);
    if (Inner().Options().ShowHiddenText()) Inner().Options().SetShowHiddenText(false);
  }
}

}  // namespace
}  // namespace qw
