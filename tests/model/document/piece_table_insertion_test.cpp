/*
 * Exercises the piece table's own insertion, replacement and query methods on a document of two
 * paragraphs, "abc" and "def". Tests that edit dump the story first, call the method, check the
 * result and hand the dump to ExpectOneUndoStep; rejected calls must leave the dump unchanged.
 * Queries take positions or run ranges built by fresh lookups from log positions, and several of
 * them treat the run at the range's end differently from those before it. Log positions are a=0 to
 * c=2, mark=3, d=4 to f=6 and final mark=7. The last test compares loading a text in bulk with
 * inserting it line by line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model_dump.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

using testing_dump::Dump;
using testing_dump::DumpWithStructure;

class PieceTableInsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"abc\r\ndef", DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // The caller owns the returned reference and keeps it in a local while passing it on by
  // reference.
  std::unique_ptr<OfficeImageReference> Image() {
    return model_->CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
  }
  DocumentModelPosition At(int32_t log_position) {
    return DocumentModelPosition::FromLogPosition(&Main(), log_position);
  }
  void ExpectOneUndoStep(const std::u16string& before) {
    testing_dump::ExpectOneUndoStep(*model_, before);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(PieceTableInsertionTest, InsertParagraphsLeavesCountMarksInARowAsOneStep) {
  const std::u16string before = DumpWithStructure(*model_);
  // A count of zero or less is accepted as nothing to do, rather than refused with an exception.
  for (int32_t count : {0, -2}) Main().InsertParagraphs(1, count);
  EXPECT_EQ(DumpWithStructure(*model_), before);
  Main().InsertParagraphs(1, 3);
  // Three marks at position 1 end the paragraph of "a" and add two empty ones, so 2 paragraphs
  // become 5 and "bc" starts the fourth.
  EXPECT_EQ(Dump(*model_), u"a|\u00B6|\u00B6|\u00B6|bc|\u00B6|def|\u00B6 paragraphs=5");
  ExpectOneUndoStep(before);
}

TEST_F(PieceTableInsertionTest, InsertSeparatorIsOneStep) {
  const std::u16string before = DumpWithStructure(*model_);
  Main().InsertSeparator(2);
  // The middle bar of the three is the separator itself, between the two that divide runs.
  EXPECT_EQ(Dump(*model_), u"ab|||c|\u00B6|def|\u00B6 paragraphs=2");
  EXPECT_NE(dynamic_cast<SeparatorTextRun*>(Main().Run(1)), nullptr);
  ExpectOneUndoStep(before);
  EXPECT_THROW(Main().InsertSeparator(-1), RichEditException);
}

TEST_F(PieceTableInsertionTest, ReplaceTextWithMultilineTextAndWithAPicture) {
  const std::u16string before = DumpWithStructure(*model_);
  // Removes positions 1 to 4, which are "b", "c", the mark and "d". One mark goes and one comes
  // with the new text, so the paragraph count stays at 2.
  Main().ReplaceTextWithMultilineText(1, 4, u"X\r\nY");
  EXPECT_EQ(Main().GetPlainText(0, Main().DocumentEndLogPosition()), u"aX\r\nYef");
  EXPECT_EQ(Main().Paragraphs().Count(), 2);
  ExpectOneUndoStep(before);
  // Clears the text replacement from the history, so the next undo check sees the picture
  // replacement alone.
  model_->History().Clear();
  const std::u16string text_replaced = DumpWithStructure(*model_);
  auto image = Image();
  // The story is now "aX", a mark and "Yef", so positions 1 to 3 are "X", the mark and "Y".
  // Removing that mark joins the two paragraphs into one.
  Main().ReplaceTextWithPicture(1, 3, *image);
  auto* picture = dynamic_cast<InlinePictureRun*>(Main().Run(1));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ScaleX(), 100);
  EXPECT_EQ(picture->ScaleY(), 100);
  // A picture has no plain text of its own.
  EXPECT_EQ(Main().GetPlainText(0, Main().DocumentEndLogPosition()), u"aef");
  EXPECT_EQ(Main().Paragraphs().Count(), 1);
  ExpectOneUndoStep(text_replaced);
}

// Deleting exactly a field's visible result would take the whole field, and with it the place
// where the range began: the new content goes into the result instead, in one undo step.
TEST_F(PieceTableInsertionTest, ReplacingAFieldsWholeResultKeepsTheFieldAroundTheNewContent) {
  auto image = Image();
  // Both lambdas replace the same range, 13 with length 3, which is exactly the visible result.
  // They capture by reference and run later, against whatever the loop has loaded.
  const std::function<void()> replacements[] = {
      [&] { Main().ReplaceTextWithMultilineText(13, 3, u"X\r\nY"); },
      [&] { Main().ReplaceTextWithPicture(13, 3, *image); },
  };
  for (const auto& replace : replacements) {
    // Loads the story again for each replacement, because the previous one has already used up the
    // result "res".
    SetDocumentPlainText(*model_, u"abc\r\ndefCODEres", DocumentModelChangeType::LoadNewDocument);
    // "abc¶def{CODE}res|¶": the result "res" lies at 13 to 15.
    Main().CreateFieldWithResult(7, 11, 3)->SetIsCodeView(false);
    // Creating the field is part of the setup, so its history is dropped before the replacement is
    // measured.
    model_->History().Clear();
    const std::u16string before = DumpWithStructure(*model_);
    replace();
    ASSERT_EQ(Main().Fields().Count(), 1);
    const std::u16string text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
    EXPECT_EQ(text.find(u"res"), std::u16string::npos) << Utf16ToUtf8(text);
    // The code text must survive together with the field: a count of 1 alone would not show that
    // its contents were kept.
    EXPECT_NE(text.find(u"CODE"), std::u16string::npos) << Utf16ToUtf8(text);
    ExpectOneUndoStep(before);
  }
}

TEST_F(PieceTableInsertionTest, ReplacementsOutsideTheStoryChangeNothing) {
  const std::u16string before = DumpWithStructure(*model_);
  auto image = Image();
  const int32_t end = Main().DocumentEndLogPosition();
  struct Case {
    int32_t log_position;
    int32_t length;
  };
  // The final mark never goes: a replacement keeps the story's last paragraph.
  for (Case c : {Case{-1, 1}, Case{0, -1}, Case{end + 1, 0}, Case{end, 1}, Case{2, INT32_MAX}}) {
    EXPECT_THROW(Main().ReplaceTextWithMultilineText(c.log_position, c.length, u"x"),
                 RichEditException)
        << c.log_position << "+" << c.length;
    EXPECT_THROW(Main().ReplaceTextWithPicture(c.log_position, c.length, *image), RichEditException)
        << c.log_position << "+" << c.length;
  }
  EXPECT_EQ(DumpWithStructure(*model_), before);
  // A refused replacement must fail before opening an undo step, not just restore the text
  // afterwards.
  EXPECT_FALSE(model_->History().CanUndo());
}

TEST_F(PieceTableInsertionTest, FilteredPlainTextTakesOnlyTheAcceptedRuns) {
  Main().SplitTextRun(0, 0, 1);  // a|bc|¶|def|¶
  auto all = [](int32_t) { return true; };
  // The filter receives a run index, not a position. Marks are runs of their own, so rejecting
  // them drops the line breaks and joins "abc" with "def".
  auto no_marks = [this](int32_t run) {
    return dynamic_cast<const ParagraphRun*>(Main().Run(run)) == nullptr;
  };
  auto not_run_1 = [](int32_t run) { return run != 1; };
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    std::function<bool(int32_t)> accepts;
    const char16_t* text;
  };
  // The end position is exclusive: 2 to 6 gives "c", the line break and "de", without the "f" at
  // 6. With run 1 rejected, 0 to 2 keeps "a" and loses "b", so the filter applies to a partly
  // covered end run too. Empty and reversed ranges give an empty string.
  const std::vector<Case> cases = {
      {"everything", 0, 7, all, u"abc\r\ndef"},
      {"without line breaks", 0, 7, no_marks, u"abcdef"},
      {"partial ends", 2, 6, all, u"c\r\nde"},
      {"one run accepted", 1, 2, all, u"b"},
      {"one run rejected", 1, 2, not_run_1, u""},
      {"the end run's rejected part", 0, 2, not_run_1, u"a"},
      {"an empty range", 3, 3, all, u""},
      {"a reversed range", 4, 2, all, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Main().GetFilteredPlainText(At(c.start), At(c.end), c.accepts), c.text) << c.name;
}

TEST_F(PieceTableInsertionTest, HasInlinePictureLooksUpToTheEndRun) {
  auto image = Image();
  InsertInlinePicture(Main(), 1, *image);  // a|picture|bc|¶|def|¶
  // Sets both ends exactly as given, without sorting them, so that a reversed pair reaches
  // HasInlinePicture unchanged.
  auto range = [this](int32_t start, int32_t end) {
    RunInfo info(&Main());
    info.Start().CopyFrom(DocumentModelPosition::FromLogPosition(&Main(), start));
    info.End().CopyFrom(DocumentModelPosition::FromLogPosition(&Main(), end));
    return info;
  };
  // Position 2 is in the run "bc", so the runs before the end run include the picture at index 1.
  EXPECT_TRUE(Main().HasInlinePicture(range(0, 2)));
  EXPECT_TRUE(Main().HasInlinePicture(range(2, 0)));  // normalised
  EXPECT_TRUE(Main().HasInlinePicture(range(1, 2)));
  EXPECT_FALSE(Main().HasInlinePicture(range(0, 1)));  // stops at the picture
  // Starts at "bc", after the picture, and runs to the final mark at 8.
  EXPECT_FALSE(Main().HasInlinePicture(range(2, 8)));
}

TEST_F(PieceTableInsertionTest, ShouldCheckWordUnlessEveryRunBeforeTheEndRunIsNoProof) {
  Main().SplitTextRun(0, 0, 1);
  Main().SplitTextRun(0, 1, 1);  // a|b|c|¶|def|¶
  // Resets the three letter runs before marking the listed ones, so no case inherits flags from
  // the one before it.
  auto no_proof = [this](std::vector<int32_t> runs) {
    for (int32_t i = 0; i < 3; ++i) Main().Run(i)->CharacterProperties().SetNoProof(false);
    for (int32_t i : runs) Main().Run(i)->CharacterProperties().SetNoProof(true);
  };
  no_proof({0, 1, 2});
  EXPECT_FALSE(Main().ShouldCheckWord(At(0), At(2)));
  EXPECT_FALSE(Main().ShouldCheckWord(At(0), At(0)));
  no_proof({0, 1});
  EXPECT_FALSE(Main().ShouldCheckWord(At(0), At(2)));  // the end run is not consulted
  EXPECT_TRUE(Main().ShouldCheckWord(At(2), At(2)));   // unless it is the start run
  no_proof({0, 2});
  // Run 1 still wants proofing and lies before the end run, so one such run is enough to have the
  // word checked.
  EXPECT_TRUE(Main().ShouldCheckWord(At(0), At(2)));
  no_proof({1, 2});
  // Here it is the start run that wants proofing; the end run's flag makes no difference.
  EXPECT_TRUE(Main().ShouldCheckWord(At(0), At(1)));
}

// A loaded text goes in all at once, without undo items; the story must come out as typing the
// same lines makes it: runs, paragraphs, positions, sections and formatting.
TEST_F(PieceTableInsertionTest, PlainTextSetInBulkIsTheStoryTypingMakes) {
  // Lines enough for a paragraph tree of several levels too.
  std::u16string many;
  // Every third line is empty and ends in LF, the others end in CRLF, giving 700 line ends of both
  // kinds in one text.
  for (int i = 0; i < 700; ++i) many += i % 3 == 0 ? u"\n" : u"line\r\n";
  // These are views, so `many` must be complete before this line and stay alive through the loop;
  // appending to it later could leave its view dangling. The short texts cover no text at all,
  // leading, doubled and trailing breaks, and a lone CR.
  const std::u16string_view texts[] = {
      u"",          u"a",       u"\n",         u"one\ntwo", u"a\r\n\r\nb\n",
      u"\n\n\nx\r", u"x\n\n\n", u"\u00A0a\rb", many};
  for (std::u16string_view text : texts) {
    auto bulk = DocumentModel::Create();
    TextManipulatorHelper::SetText(*bulk->MainPieceTable(), text);
    // Both stories start from newly created documents, so a difference between the dumps can come
    // only from the way the text went in.
    auto typed = DocumentModel::Create();
    TextManipulatorHelper::SetTextLines(*typed->MainPieceTable(),
                                        TextManipulatorHelper::GetPlainTextLines(text));
    const std::string name(text.begin(), text.end());
    EXPECT_EQ(DumpWithStructure(*bulk), DumpWithStructure(*typed)) << name;
    EXPECT_EQ(testing_dump::DumpFormatting(*bulk), testing_dump::DumpFormatting(*typed)) << name;
    // Matching dumps describe the content; this also checks the bulk-built table's internal
    // consistency.
    EXPECT_NO_THROW(bulk->MainPieceTable()->CheckInvariants()) << name;
    EXPECT_EQ(bulk->History().Count(), 0) << name;
  }
}

}  // namespace
}  // namespace qw
