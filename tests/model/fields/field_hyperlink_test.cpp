// Hyperlink fields: the instruction written from an info, the targets people type, the
// calculator the layout exporter asks, and creating and deleting links in a story.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/exception.h"
#include "base/regex.h"
#include "base/utf.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/field_updater.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story_fields/field_calculator_service_interface.h"
#include "outside_tool.h"

namespace qw {
namespace {

// Checks links at two levels. The string routines are run over tables of input and expected
// output, with Info building the hyperlink data, and the target patterns are compared with an
// outside tool through temporary files. The story tests go through FieldHyperlinkOperations, which
// turns a range into a field with an instruction as its code and the range as its result, then
// look at text, info, events, styles and undo. The calculator and the updater are run last, on
// links made the same way.
HyperlinkInfo Info(std::u16string uri, std::u16string anchor = {}, std::u16string tool_tip = {},
                   std::u16string target = {}) {
  HyperlinkInfo info;
  info.navigate_uri = std::move(uri);
  info.anchor = std::move(anchor);
  info.tool_tip = std::move(tool_tip);
  info.target = std::move(target);
  return info;
}

struct InstructionCase {
  HyperlinkInfo info;
  std::u16string expected;
};

TEST(HyperlinkInstructionBuilder, WritesTheUriAndTheSwitchesThatHaveValues) {
  // An empty part leaves out its switch, so an empty info gives the bare keyword. Backslashes in
  // the uri are doubled. In the last row the quotes of the uri become %22 and those of the tool
  // tip become curly ones, while the backslash in the tool tip stays single.
  const InstructionCase cases[] = {
      {Info(u""), u"HYPERLINK"},
      {Info(u"C:\\dir\\a.doc"), u"HYPERLINK \"C:\\\\dir\\\\a.doc\""},
      {Info(u"http://x", u"top", u"tip"), u"HYPERLINK \"http://x\" \\l \"top\" \\o \"tip\""},
      {Info(u"", u"", u"", u"_blank"), u"HYPERLINK \\t \"_blank\""},
      // A quote cannot end an argument early and smuggle in switches of its own.
      {Info(u"http://x\" \\t \"y", u"", u"a\" \\l \"b"),
       u"HYPERLINK \"http://x%22 \\\\t %22y\" \\o \"a\u201D \\l \u201Db\""},
  };
  for (const InstructionCase& c : cases)
    EXPECT_EQ(HyperlinkInstructionBuilder(c.info).GetFieldInstruction(), c.expected)
        << Utf16ToUtf8(c.expected);
}

TEST(HyperlinkRoutines, NormaliseTypedTargets) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"file:///C:/dir/a.doc", u"C:\\dir\\a.doc"},
      {u"file://server/share/a", u"\\\\server\\share\\a"},
      {u"ftp:host", u"ftp://host"},
      {u"http:\\\\host\\a\\b", u"http://host/a/b"},
      {u"https://example.com:8080/x?y=1", u"https://example.com:8080/x?y=1"},
      {u"C:/dir//x.doc", u"C:\\dir\\x.doc"},
      {u"\\\\srv//share", u"\\\\srv\\share"},
      {u"mailto:someone@example.com", u"mailto:someone@example.com"},
      {u"./a/./b.doc", u"a\\b.doc"},
      {u"www.example.com", u"www.example.com"},
      {u"a:b:c", u"a:b:c"},
  };
  for (const auto& [source, expected] : cases)
    EXPECT_EQ(NormalizeHyperlinkUri(source), expected) << Utf16ToUtf8(source);
}

TEST(HyperlinkRoutines, PathsBecomeFileUris) {
  // A drive path gets three slashes after the scheme, as its host part is empty; a server path
  // puts the server there after two. What is already a web address passes through.
  EXPECT_EQ(PathToFileUri(u"C:\\dir\\a.doc"), u"file:///C:/dir/a.doc");
  EXPECT_EQ(PathToFileUri(u"\\\\srv\\share\\a"), u"file://srv/share/a");
  EXPECT_EQ(PathToFileUri(u"http://x/y"), u"http://x/y");
}

TEST(HyperlinkRoutines, RelativePathsResolveAgainstTheDocumentAndNeverLoseTheDrive) {
  const std::u16string drive = u"C:\\a\\b\\f.doc";
  const std::u16string home = u"/home/ann/docs/f.docx";
  // The file name of the base is dropped first: C:\a\b\f.doc gives the folder C:\a\b, and two
  // steps up from there reach C:\. Further steps up stop at the root instead of removing it. A
  // blank base leaves the relative path as it was. Both kinds of slash are understood in the
  // relative part, and the result uses those of the base.
  const std::tuple<const char16_t*, std::u16string, const char16_t*> cases[] = {
      {u"..\\..\\x.doc", drive, u"C:\\x.doc"},
      {u".\\x.doc", drive, u"C:\\a\\b\\x.doc"},
      {u"..\\..\\..\\..\\x.doc", drive, u"C:\\x.doc"},
      {u"x.doc", u"  ", u"x.doc"},
      // A path of this system keeps its root and its separators.
      {u"x.doc", home, u"/home/ann/docs/x.doc"},
      {u"..\\plans/./c.odt", home, u"/home/ann/plans/c.odt"},
      {u"../../../../x.doc", home, u"/x.doc"},
      {u"../../..", home, u"/"},
  };
  for (const auto& [relative, base, expected] : cases)
    EXPECT_EQ(ResolveRelativeHyperlinkPath(relative, base), expected)
        << Utf16ToUtf8(relative) << " in " << Utf16ToUtf8(base);
  EXPECT_TRUE(IsRelativePath(u"..\\x.doc"));
  EXPECT_FALSE(IsRelativePath(u"C:\\x.doc"));
  EXPECT_EQ(ReplaceDoubleBackslashes(u"C:\\\\a\\\\b"), u"C:\\a\\b");
}

// The order is tool tip, then uri with any anchor joined by #, then the anchor alone. The anchor
// _Toc1 is not shown as such but gives a general text for a place in the same document.
TEST(HyperlinkRoutines, ToolTipTextPrefersTheToolTipThenTheTarget) {
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x", u"a", u"tip")), u"tip");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"", u"_Toc1")), u"Current Document");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x")), u"http://x");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"", u"part")), u"part");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x", u"part")), u"http://x#part");
  // Without a uri there is no url, even when an anchor is set.
  EXPECT_EQ(Info(u"", u"part").CreateUrl(), u"");
}

// pcre2grep, PCRE2's own command-line tool, decides the same targets as the routines' patterns
// do under the program's regular-expression wrapper.
TEST(HyperlinkRoutines, TargetPatternsMatchWhatPcre2grepMatches) {
  namespace patterns = hyperlink_patterns;
  const std::vector<std::u16string_view> all = {patterns::kFileUri, patterns::kWebUrl,
                                                patterns::kMail,    patterns::kDrivePath,
                                                patterns::kUncPath, patterns::kRelativePath};
  // Near misses stand beside good targets, such as C: and c:/ or mailto: with and without an
  // address, since a difference between the two engines is likeliest at such edges. No input holds
  // a line break, as the tool reads one per line.
  const std::vector<std::string> inputs = {"file:///C:/dir/a.doc",
                                           "file://server/share/x",
                                           "file:C:\\a",
                                           "file:///C:/a?b",
                                           "http://example.com",
                                           "https://example.com:8080/a/b?c=d",
                                           "ftp:host",
                                           "news:\\\\x.org",
                                           "http://ex ample.com",
                                           "http:/x.com/\\y",
                                           "gopher://x",
                                           "mailto:someone@example.com",
                                           "mailto:",
                                           "mailto:a b",
                                           "C:\\dir\\a.doc",
                                           "c:/",
                                           "C:",
                                           "C:dir",
                                           "\\\\server\\share",
                                           "\\\\",
                                           "\\\\a:b",
                                           "..\\..\\x.doc",
                                           "./a",
                                           "a.doc",
                                           ".hidden",
                                           "../",
                                           "a|b",
                                           "dir/sub/file.txt",
                                           "",
                                           "ab:cd",
                                           "\\a"};
  // Named for this process: test programs of other builds may run beside this one.
  const std::string folder = ::testing::TempDir() + "qw_" + std::to_string(getpid()) + "_";
  {
    // The inner block closes the stream, so all lines are on disk before the tool opens the file.
    std::ofstream lines(folder + "qw_targets.txt", std::ios::binary);
    for (const std::string& input : inputs) lines << input << '\n';
  }
  for (std::u16string_view pattern : all) {
    {
      std::ofstream file(folder + "qw_pattern.txt", std::ios::binary);
      // Passing the pattern in a file keeps its backslashes and quotes away from the shell.
      file << Utf16ToUtf8(pattern) << '\n';
    }
    // The tool exits with 1 when no line matches, which is a valid answer here, so test lets 0 and
    // 1 pass as success. A higher code, such as the shell's 127 for a missing command, still
    // counts as failure.
    const auto output =
        testing_support::RunTool("pcre2grep -u -f '" + folder + "qw_pattern.txt' '" + folder +
                                 "qw_targets.txt'; test $? -le 1");
    if (!output) GTEST_SKIP() << "pcre2grep is not installed";
    const std::vector<std::string> matched = testing_support::Lines(*output);
    const Regex regex(pattern);
    for (const std::string& input : inputs) {
      // The tool prints each matching line whole, and the inputs are all different, so finding an
      // input in the output means that it matched.
      const bool by_tool = std::find(matched.begin(), matched.end(), input) != matched.end();
      EXPECT_EQ(regex.IsMatch(Utf8ToUtf16(input)), by_tool)
          << Utf16ToUtf8(pattern) << " on " << input;
    }
  }
  std::remove((folder + "qw_targets.txt").c_str());
  std::remove((folder + "qw_pattern.txt").c_str());
}

class HyperlinkStoryTest : public ::testing::Test {
 protected:
  // The letters start at position 5, so a link made there with length 3 has abc as its result.
  void SetUp() override { Story().InsertText(0, u"01234abcde"); }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  std::u16string Text() {
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition());
    // Control characters and U+203A are dropped, so the text of a field reads as its instruction
    // followed directly by its result, with no marks between.
    std::erase_if(text, [](char16_t c) { return c < u' ' || c == u'\u203A'; });
    return text;
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(HyperlinkStoryTest, CreateHyperlinkWritesTheInstructionAndShowsTheResult) {
  const HyperlinkInfo info = Info(u"http://example.com", u"", u"tip");
  FieldHyperlinkOperations(Story()).CreateHyperlink(5, 3, info);
  const std::u16string instruction = HyperlinkInstructionBuilder(info).GetFieldInstruction();
  // The instruction goes in before the linked text: abc is now the result, and de follows the
  // field.
  EXPECT_EQ(Text(), u"01234" + instruction + u"abcde");
  ASSERT_EQ(Story().Fields().Count(), 1);
  Field& field = *Story().Fields().GetItem(0);
  EXPECT_EQ(Story().GetRunLogPosition(field.Code().Start()), 5);
  EXPECT_EQ(field.GetResultLength(Story()), 3);
  EXPECT_FALSE(field.IsCodeView());  // toggled once after creation
  EXPECT_EQ(Story().GetHyperlinkInfo(field).navigate_uri, u"http://example.com");
  Story().CheckInvariants();

  // Deleting the link removes the instruction and its marks but keeps the result text, so the
  // story reads as it did before the link was made.
  FieldHyperlinkOperations(Story()).DeleteHyperlink(field);
  EXPECT_EQ(Text(), u"01234abcde");
  EXPECT_EQ(Story().Fields().Count(), 0);
  model_->Undo();
  EXPECT_EQ(Text(), u"01234" + instruction + u"abcde");
  EXPECT_TRUE(Story().IsHyperlinkField(*Story().Fields().GetItem(0)));
  Story().CheckInvariants();
}

// The document tells of each hyperlink info given to or taken from a field, naming the story and
// the field; undo tells of the reverse.
TEST_F(HyperlinkStoryTest, TheDocumentTellsOfHyperlinkInfosWithTheirStoryAndField) {
  std::vector<std::string> heard;
  auto listen = [&heard, this](const char* what) {
    // The handler checks sender and story on every call and records the field index, so the list
    // compared at the end also fixes the order and number of events.
    return [&heard, this, what](SimpleDocumentModel* sender, const HyperlinkInfoEventArgs& args) {
      EXPECT_EQ(sender, model_.get());
      EXPECT_EQ(args.PieceTable(), &Story());
      heard.push_back(std::string(what) + " " + std::to_string(args.FieldIndex()));
    };
  };
  model_->HyperlinkInfoInserted().Add(listen("inserted"));
  model_->HyperlinkInfoDeleted().Add(listen("deleted"));
  FieldHyperlinkOperations(Story()).CreateHyperlink(5, 2, Info(u"http://example.com", u"", u""));
  FieldHyperlinkOperations(Story()).DeleteHyperlink(*Story().Fields().GetItem(0));
  // Undoing the deletion gives the info back and so is heard as an insertion; Redo takes it away
  // again.
  model_->Undo();
  model_->Redo();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"inserted 0", "deleted 0", "inserted 0", "deleted 0"}));
}

// The result runs, and only they, take the "Hyperlink" character style; deleting the link
// gives the text back its own look, and undo brings the style back.
TEST_F(HyperlinkStoryTest, TheResultTakesTheHyperlinkStyleUntilTheLinkGoes) {
  const int32_t hyperlink_style = model_->CharacterStyles().GetStyleIndexByName(u"Hyperlink");
  // The style has to exist in a new model. Without it the comparison of run styles below would
  // mean nothing.
  ASSERT_GE(hyperlink_style, 0);
  FieldHyperlinkOperations(Story()).CreateHyperlink(5, 3, Info(u"http://example.com"));
  const Field& field = *Story().Fields().GetItem(0);
  auto styled_runs = [&] {
    std::u16string styled;
    for (int32_t run = 0; run < Story().Runs().Count(); ++run) {
      if (Story().GetCharacterStyleIndex(run) == hyperlink_style)
        styled += Story().GetRunNonEmptyText(run);
    }
    return styled;
  };
  EXPECT_EQ(styled_runs(), u"abc");
  // The two marks of the code keep style index 0, so the style starts after the instruction.
  EXPECT_EQ(Story().GetCharacterStyleIndex(field.Code().Start()), 0);
  EXPECT_EQ(Story().GetCharacterStyleIndex(field.Code().End()), 0);

  FieldHyperlinkOperations(Story()).DeleteHyperlink(*Story().Fields().GetItem(0));
  EXPECT_EQ(styled_runs(), u"");
  model_->Undo();
  EXPECT_EQ(styled_runs(), u"abc");
  // The first Undo took back the deletion; this one takes back the creation, and with it both the
  // style and the instruction. Creating a link is therefore a single step, though it changes text,
  // field and style.
  model_->Undo();
  EXPECT_EQ(styled_runs(), u"");
  EXPECT_EQ(Text(), u"01234abcde");
  Story().CheckInvariants();
}

TEST_F(HyperlinkStoryTest, DeletingAPlainFieldAsAHyperlinkIsRefused) {
  Field* field = Story().CreateField(1, 2);
  const std::u16string text = Text();
  // The field has no hyperlink info, and the refusal comes before its code or marks are touched.
  EXPECT_THROW(FieldHyperlinkOperations(Story()).DeleteHyperlink(*field), RichEditException);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Story().Fields().Count(), 1);
}

TEST_F(HyperlinkStoryTest, CalculatorAnswersTheSameInAnyOrder) {
  FieldHyperlinkOperations(Story()).CreateHyperlinkField(0, 2, Info(u"C:\\a.doc"));
  // The position is counted from the end because the first link's instruction and marks have
  // already moved everything after them.
  Field* second = FieldHyperlinkOperations(Story()).CreateHyperlinkField(
      Story().DocumentEndLogPosition() - 2, 1, Info(u"", u"mark"));
  HyperlinkCalculator in_order(Story());
  std::vector<std::u16string> expected;
  for (int32_t run = 0; run < Story().Runs().Count(); ++run)
    expected.push_back(in_order.GetUrl(run) + u"|" + in_order.GetAnchor(run));
  // Answers are written as url, a bar, then anchor. The path of the first link comes back as a
  // file uri, and a run outside any link gives just the bar.
  EXPECT_EQ(expected[0], u"file:///C:/a.doc|");
  EXPECT_EQ(expected[static_cast<size_t>(second->LastRunIndex())], u"|mark");
  EXPECT_EQ(expected.back(), u"|");
  HyperlinkCalculator jumping(Story());
  // The runs are asked for out of order, backwards as well as forwards, so an answer that depended
  // on the question before it would differ from the list made in order.
  for (int32_t run : {second->LastRunIndex(), 0, 3, second->FirstRunIndex(), 1}) {
    EXPECT_EQ(jumping.GetUrl(run) + u"|" + jumping.GetAnchor(run),
              expected[static_cast<size_t>(run)])
        << run;
  }
}

// A document without the field services (one made by code) can calculate nothing: updating its
// fields leaves every result as it is and every link a link.
TEST_F(HyperlinkStoryTest, UpdatingWithoutACalculatorKeepsEveryResultAndLink) {
  // Makes sure of the precondition: with a calculator service present, the update below could
  // write new results and the checks would test something else.
  ASSERT_TRUE(!model_->Services() || !model_->Services()->GetService<IFieldCalculatorService>());
  FieldHyperlinkOperations(Story()).CreateHyperlink(5, 3, Info(u"http://example.com"));
  const std::u16string text = Text();
  FieldUpdater(Story()).UpdateFields(UpdateFieldOperationType::Normal);
  EXPECT_EQ(Text(), text);
  ASSERT_EQ(Story().Fields().Count(), 1);
  const Field& field = *Story().Fields().GetItem(0);
  ASSERT_TRUE(Story().IsHyperlinkField(field));
  EXPECT_EQ(Story().GetHyperlinkInfo(field).navigate_uri, u"http://example.com");
  // The result still holds its three characters, so a field that cannot be calculated is not
  // emptied.
  EXPECT_EQ(field.GetResultLength(Story()), 3);
  Story().CheckInvariants();
}

}  // namespace
}  // namespace qw
