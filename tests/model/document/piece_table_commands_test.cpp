/*
 * Runs insertion commands against a small two-paragraph document and compares dumps of its runs
 * with the expected ones. The fixture splits off a bold "a" and then clears the history, so an
 * undo step found later comes from the command under test. A command checks its arguments when
 * constructed and edits the model in Execute, after which ExpectOneUndoStep compares against a
 * dump taken beforehand. Log positions count one per character and one per paragraph mark: a=0,
 * b=1, mark=2, c=3, d=4, final mark=5. Run indexes count the pieces between bars in a dump,
 * starting at 0.
 */
#include "model/story/piece_table_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/text_runs.h"
#include "model_dump.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

using testing_dump::Dump;
using testing_dump::DumpWithStructure;

// "ab¶cd¶" with "a" bold.
class PieceTableCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"ab\r\ncd", DocumentModelChangeType::LoadNewDocument);
    // Cuts run 0 after one character, so "ab" becomes the runs "a" and "b" and bold can be set on
    // "a" alone.
    Main().SplitTextRun(0, 0, 1);
    Main().Run(0)->CharacterProperties().SetFontBold(true);
    model_->History().Clear();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // `before` must be dumped before the edit. The document is left with the edit redone, so a test
  // can go on checking or editing the changed text.
  void ExpectOneUndoStep(const std::u16string& before) {
    testing_dump::ExpectOneUndoStep(*model_, before);
  }

  // GoogleTest builds a new fixture object for each test, so every test starts on its own document
  // and no edit carries over.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(PieceTableCommandsTest, PlainTextLinesBecomeParagraphsWithTheFirstLinesFormatting) {
  ASSERT_EQ(Dump(*model_), u"a|b|\u00B6|cd|\u00B6 paragraphs=2");
  const std::u16string before = DumpWithStructure(*model_);
  // CRLF, a lone CR and a lone LF each end one line. The text therefore brings three marks, taking
  // the count from 2 paragraphs to 5, and the final LF leaves "b" in a paragraph of its own.
  PieceTableInsertPlainTextAtLogPositionCommand(Main(), 1, u"x\r\ny\rz\n", false).Execute();
  EXPECT_EQ(Dump(*model_), u"a|x|\u00B6|y|\u00B6|z|\u00B6|b|\u00B6|cd|\u00B6 paragraphs=5");
  // "x" follows the bold "a"; "y" and "z" take x's look although "b" is their neighbour.
  for (int32_t run : {1, 3, 5}) EXPECT_TRUE(Main().Run(run)->FontBold()) << run;
  // Run 7 is the old "b", pushed from index 1 by six new runs: three texts and three marks. It
  // must not pick up the bold of the inserted lines.
  EXPECT_FALSE(Main().Run(7)->FontBold());
  const std::u16string formatting = testing_dump::DumpFormatting(*model_);
  ExpectOneUndoStep(before);
  // The redo gives the later lines x's look again, not their neighbour's.
  EXPECT_EQ(testing_dump::DumpFormatting(*model_), formatting);
}

TEST_F(PieceTableCommandsTest, ALineBreakAloneInsertsOneParagraphAndNoText) {
  const int32_t runs = Main().Runs().Count();
  PieceTableInsertPlainTextAtLogPositionCommand(Main(), 2, u"\r\n", false).Execute();
  EXPECT_EQ(Dump(*model_), u"a|b|\u00B6|\u00B6|cd|\u00B6 paragraphs=3");
  // The one extra run is the mark itself; an empty text run for the empty line would make the
  // difference 2.
  EXPECT_EQ(Main().Runs().Count(), runs + 1);
}

TEST_F(PieceTableCommandsTest, BadArgumentsAreRefusedBeforeAnythingChanges) {
  const std::u16string before = DumpWithStructure(*model_);
  // The text buffer is compared separately from the dump, to show that a refused command has not
  // already appended its characters there.
  const int32_t buffer = Main().TextBuffer().Length();
  // The end position is that of the final mark, 5, which is still a valid place to insert; 6 is
  // the first one refused.
  const int32_t past_end = Main().DocumentEndLogPosition() + 1;
  struct Case {
    const char* name;
    std::function<void()> make;
    const char16_t* message;
  };
  InputPosition position(&Main());
  // Each lambda constructs a command and drops it without calling Execute, so the exception has to
  // come from the constructor.
  const std::vector<Case> cases = {
      {"negative", [&] { PieceTableInsertTextAtLogPositionCommand(Main(), -1, u"x", false); },
       u"'-1' is not a valid value for 'logPosition'"},
      {"past the end",
       [&] { PieceTableInsertParagraphAtLogPositionCommand(Main(), past_end, false); },
       u"'6' is not a valid value for 'logPosition'"},
      {"empty text", [&] { PieceTableInsertPlainTextAtLogPositionCommand(Main(), 0, u"", false); },
       u"'' is not a valid value for 'text'"},
      {"empty text at a position",
       [&] { PieceTableInsertTextAtInputPositionCommand(Main(), position, u"", false); },
       u"'' is not a valid value for 'text'"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const RichEditException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
  }
  EXPECT_EQ(DumpWithStructure(*model_), before);
  EXPECT_EQ(Main().TextBuffer().Length(), buffer);
  EXPECT_FALSE(model_->History().CanUndo());
}

// Inserts its text and then fails, as a command whose edit breaks half-way would.
class FailingTextCommand : public PieceTableInsertTextAtLogPositionCommand {
 public:
  using PieceTableInsertTextAtLogPositionCommand::PieceTableInsertTextAtLogPositionCommand;

 protected:
  void ExecuteCore() override {
    // The base edit has to run before the throw; otherwise there would be no change to take back
    // and the test would prove nothing about rollback.
    PieceTableInsertTextAtLogPositionCommand::ExecuteCore();
    throw std::runtime_error("broken");
  }
};

TEST_F(PieceTableCommandsTest, AFailedCommandStillClosesItsUpdateAndTransaction) {
  const std::u16string before = DumpWithStructure(*model_);
  // The command is a named object, unlike in the other text tests, because its Transaction() is
  // read after Execute has thrown.
  FailingTextCommand command(Main(), 4, u"zz", false);
  EXPECT_THROW(command.Execute(), std::runtime_error);
  EXPECT_FALSE(model_->IsUpdateLocked());
  EXPECT_EQ(command.Transaction(), nullptr);
  // What it did before failing is taken back, and leaves no undo step behind.
  EXPECT_EQ(DumpWithStructure(*model_), before);
  EXPECT_FALSE(model_->History().CanUndo());
  // The rolled-back insertion must not turn up as a redo step either, or a redo could bring back
  // half an edit.
  EXPECT_FALSE(model_->History().CanRedo());
  // The model takes the next edit as usual.
  PieceTableInsertTextAtLogPositionCommand(Main(), 4, u"zz", false).Execute();
  // Position 4 lies between "c" and "d", so the run "cd" is split around the new text.
  EXPECT_EQ(Dump(*model_), u"a|b|\u00B6|c|zz|d|\u00B6 paragraphs=2");
  ExpectOneUndoStep(before);
}

TEST_F(PieceTableCommandsTest, InputPositionCommandsInsertWithThePositionsFormattingAndMoveIt) {
  InputPosition position(&Main());
  position.SetLogPosition(3);
  // Log position 3 is the "c", the first character of paragraph 1, so the paragraph index is set
  // to match it.
  position.SetParagraphIndex(1);
  position.CharacterFormatting().SetFontItalic(true);
  position.CharacterFormatting().SetOptions(CharacterFormattingOptions(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontItalic)));
  const std::u16string before = DumpWithStructure(*model_);
  // The command's force-visible flag plays no part for plain text at a position.
  PieceTableInsertPlainTextAtInputPositionCommand(Main(), position, u"p\nq", true).Execute();
  EXPECT_EQ(Dump(*model_), u"a|b|\u00B6|p|\u00B6|q|cd|\u00B6 paragraphs=3");
  // "p", the mark and "q" move the position by three, 3 to 6, and the one new mark moves the
  // paragraph index from 1 to 2.
  EXPECT_EQ(position.LogPosition(), 6);
  EXPECT_EQ(position.ParagraphIndex(), 2);
  // Runs 3 to 5 are "p", the mark and "q": the mark takes the position's italic as well as the
  // text. Run 6 is the old "cd".
  for (int32_t run : {3, 4, 5}) EXPECT_TRUE(Main().Run(run)->FontItalic()) << run;
  EXPECT_FALSE(Main().Run(6)->FontItalic());
  ExpectOneUndoStep(before);
}

TEST_F(PieceTableCommandsTest, TextAtAnInputPositionMergesWithTheTextTypedBefore) {
  InputPosition position(&Main());
  position.SetLogPosition(3);
  position.SetParagraphIndex(1);
  PieceTableInsertTextAtInputPositionCommand(Main(), position, u"x", false).Execute();
  // Reuses the position that the first command moved from 3 to 4, so "y" lands right after "x" and
  // both end up in one run.
  PieceTableInsertTextAtInputPositionCommand(Main(), position, u"y", false).Execute();
  EXPECT_EQ(Dump(*model_), u"a|b|\u00B6|xy|cd|\u00B6 paragraphs=2");
  EXPECT_EQ(position.LogPosition(), 5);
}

TEST_F(PieceTableCommandsTest, ParagraphMarkAtAnInputPositionTakesItsFormatting) {
  InputPosition position(&Main());
  position.CharacterFormatting().SetFontItalic(true);
  position.CharacterFormatting().SetOptions(CharacterFormattingOptions(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontItalic)));
  const std::u16string before = DumpWithStructure(*model_);
  // The place comes from the explicit argument 4; the input position, whose log position is not
  // set here, supplies the italic.
  PieceTableInsertParagraphAtInputPositionCommand(Main(), 4, false, position).Execute();
  EXPECT_EQ(Dump(*model_), u"a|b|\u00B6|c|\u00B6|d|\u00B6 paragraphs=3");
  // Run 4 is the new mark between "c" and "d", while run 6 is the old final mark, which keeps its
  // own look.
  EXPECT_TRUE(Main().Run(4)->FontItalic());
  EXPECT_FALSE(Main().Run(6)->FontItalic());
  ExpectOneUndoStep(before);
}

TEST_F(PieceTableCommandsTest, PictureAndSeparatorCommandsInsertTheirRuns) {
  Bitmap bitmap = Bitmap::Create(2, 2, PixelFormat::Rgb24);
  auto image = model_->CreateImage(EncodePng(bitmap));
  const std::u16string before = DumpWithStructure(*model_);
  PieceTableInsertInlinePictureAtLogPositionCommand picture(Main(), 1, *image, 50, 60, false);
  picture.Execute();
  ASSERT_NE(picture.Result(), nullptr);
  // Result() points at the run held by the piece table, not at a separate object describing the
  // picture.
  EXPECT_EQ(picture.Result(), Main().Run(1));
  EXPECT_EQ(picture.Result()->ScaleX(), 50);
  EXPECT_EQ(picture.Result()->ScaleY(), 60);
  ExpectOneUndoStep(before);
  model_->History().Clear();
  PieceTableInsertSeparatorAtLogPositionCommand(Main(), 4, false).Execute();
  // The picture took position 1, so "cd" now starts at 4 and the separator becomes run 4, just
  // before it. The dump shows a separator as a bar, hence three bars in a row.
  EXPECT_NE(dynamic_cast<SeparatorTextRun*>(Main().Run(4)), nullptr);
  EXPECT_EQ(Dump(*model_), u"a|\uFFFC|b|\u00B6|||cd|\u00B6 paragraphs=2");
}

}  // namespace
}  // namespace qw
