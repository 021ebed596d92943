// A control over a real model (with or without an active laid-out view), the keys of the
// editing commands by name, and dumps of the story for tables of document, caret and key.
//
// Documents are written as text: "\r" splits paragraphs, other characters stay in them. The
// selection is given as start and end. Keys are the names the keyboard binds ("Delete",
// "Backspace", "Ctrl+Delete", "Enter", "Tab", ...) or "Type:abc" for typing "abc".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commands/core/command.h"
#include "fake_control.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "view_fixture.h"

namespace qw::testing {

using CommandFactory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;

// The editing key's command, made for the control; raises for an unknown key name.
std::unique_ptr<Command> MakeKeyCommand(IRichEditControl& control, const std::string& key);

// The story's text with "¶" for every paragraph mark (the final one included).
std::u16string StoryText(const PieceTable& story);
// Runs separated by "|", a "*" before each bold run, marks as "¶".
std::u16string RunsWithBold(const PieceTable& story);
// Bolds [start, start + length) through the history.
void MakeBold(PieceTable& story, int32_t start, int32_t length);
// Each paragraph as its text and "¶", after its marks: "|" in a table cell, "#" in a list, ">"
// with a left indent, "~" with an indented first line; a field's code and result between "{",
// "|" and "}", a picture as "P".
std::u16string Describe(const PieceTable& story);
// A new list of nine default levels, added with undo; its index.
int32_t AddList(DocumentModel& model);
// A paragraph style "Heading 1" whose next style is the default one; its index.
int32_t AddHeadingStyle(DocumentModel& model);

// A model without a view.
class EditingTest : public ::testing::Test {
 protected:
  EditingTest() : control_(std::make_unique<FakeControl>(DocumentModel::Create())) {}

  void SetText(std::u16string_view text);
  DocumentModel& Model() const { return control_->GetDocumentModel(); }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  Selection& GetSelection() const { return *Model().Selections().Full(); }
  void Select(int32_t start, int32_t end);
  // The key's command, run as the keyboard runs it (source Keyboard) through Execute.
  void Press(const std::string& key);
  // "start" for a caret, "start-end" for a selection.
  std::string SelectionText() const;
  // Runs the keys separated by ";" and checks that every key that changed the document is one
  // undo step: undoing them all gives back the document before, redoing them all the one after.
  // Answers the selection (SelectionText) right after the keys; the document stays as the keys
  // left it.
  std::string PressAndCheckUndo(const std::string& keys);

  std::unique_ptr<FakeControl> control_;
};

// The same over a laid-out print layout view: the caret, its input position and the columns.
class EditingViewTest : public ::testing::Test {
 protected:
  // A new control and view over the text, laid out. The layout does not follow later edits by
  // itself: the editing control that tells its views what an edit changed comes later, so tests
  // that edit and then ask the layout call Relayout.
  void Open(std::u16string_view text, RichEditViewType type = RichEditViewType::PrintLayout);
  FakeControl& Control() { return fixture_->Control(); }
  DocumentModel& Model() const { return fixture_->Model(); }
  PieceTable& Story() const { return fixture_->Story(); }
  Selection& GetSelection() const { return *Model().Selections().Full(); }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  // The key's command as the keyboard runs it.
  void Press(const std::string& key);
  // Lays the whole document out again after an edit (the caret's input position goes too).
  void Relayout();

  std::unique_ptr<ViewFixture> fixture_;
};

}  // namespace qw::testing
