// Hyperlink fields: the instruction written from an info, the targets people type, the
// calculator the layout exporter asks, and creating and deleting links in a story.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/field.h"
#include "model/document/field_hyperlink.h"
#include "model/document/field_hyperlink_info.h"

namespace qw {
namespace {

HyperlinkInfo Info(std::u16string uri, std::u16string anchor = {}, std::u16string tool_tip = {},
                   std::u16string target = {}) {
  HyperlinkInfo info;
  info.SetNavigateUri(std::move(uri));
  info.SetAnchor(std::move(anchor));
  info.SetToolTip(std::move(tool_tip));
  info.SetTarget(std::move(target));
  return info;
}

struct InstructionCase {
  HyperlinkInfo info;
  std::u16string expected;
};

TEST(HyperlinkInstructionBuilder, WritesTheUriAndTheSwitchesThatHaveValues) {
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
  EXPECT_EQ(PathToFileUri(u"C:\\dir\\a.doc"), u"file:///C:/dir/a.doc");
  EXPECT_EQ(PathToFileUri(u"\\\\srv\\share\\a"), u"file://srv/share/a");
  EXPECT_EQ(PathToFileUri(u"http://x/y"), u"http://x/y");
}

TEST(HyperlinkRoutines, RelativePathsResolveAgainstTheDocumentAndNeverLoseTheDrive) {
  const std::u16string base = u"C:\\a\\b\\f.doc";
  EXPECT_EQ(ResolveRelativeHyperlinkPath(u"..\\..\\x.doc", base), u"C:\\x.doc");
  EXPECT_EQ(ResolveRelativeHyperlinkPath(u".\\x.doc", base), u"C:\\a\\b\\x.doc");
  EXPECT_EQ(ResolveRelativeHyperlinkPath(u"..\\..\\..\\..\\x.doc", base), u"C:\\x.doc");
  EXPECT_EQ(ResolveRelativeHyperlinkPath(u"x.doc", u"  "), u"x.doc");
  EXPECT_TRUE(IsRelativePath(u"..\\x.doc"));
  EXPECT_FALSE(IsRelativePath(u"C:\\x.doc"));
  EXPECT_EQ(ReplaceDoubleBackslashes(u"C:\\\\a\\\\b"), u"C:\\a\\b");
}

TEST(HyperlinkRoutines, ToolTipTextPrefersTheToolTipThenTheTarget) {
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x", u"a", u"tip")), u"tip");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"", u"_Toc1")), u"Current Document");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x")), u"http://x");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"", u"part")), u"part");
  EXPECT_EQ(GetHyperlinkToolTipText(Info(u"http://x", u"part")), u"http://x#part");
  EXPECT_EQ(Info(u"", u"part").CreateUrl(), u"");
}

class HyperlinkStoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Story().InsertText(0, u"01234abcde"); }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  std::u16string Text() {
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition());
    std::erase_if(text, [](char16_t c) { return c < u' ' || c == u'\u203A'; });
    return text;
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(HyperlinkStoryTest, CreateHyperlinkWritesTheInstructionAndShowsTheResult) {
  const HyperlinkInfo info = Info(u"http://example.com", u"", u"tip");
  Story().CreateHyperlink(5, 3, info);
  const std::u16string instruction = HyperlinkInstructionBuilder(info).GetFieldInstruction();
  EXPECT_EQ(Text(), u"01234" + instruction + u"abcde");
  ASSERT_EQ(Story().Fields().Count(), 1);
  Field& field = *Story().Fields().GetItem(0);
  EXPECT_EQ(Story().GetRunLogPosition(field.Code().Start()), 5);
  EXPECT_EQ(field.GetResultLength(Story()), 3);
  EXPECT_FALSE(field.IsCodeView());  // toggled once after creation
  EXPECT_EQ(Story().GetHyperlinkInfo(field).NavigateUri(), u"http://example.com");
  Story().CheckInvariants();

  Story().DeleteHyperlink(field);
  EXPECT_EQ(Text(), u"01234abcde");
  EXPECT_EQ(Story().Fields().Count(), 0);
  model_->Undo();
  EXPECT_EQ(Text(), u"01234" + instruction + u"abcde");
  EXPECT_TRUE(Story().IsHyperlinkField(*Story().Fields().GetItem(0)));
  Story().CheckInvariants();
}

TEST_F(HyperlinkStoryTest, DeletingAPlainFieldAsAHyperlinkIsRefused) {
  Field* field = Story().CreateField(1, 2);
  const std::u16string text = Text();
  EXPECT_THROW(Story().DeleteHyperlink(*field), RichEditException);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Story().Fields().Count(), 1);
}

TEST_F(HyperlinkStoryTest, CalculatorAnswersTheSameInAnyOrder) {
  Story().CreateHyperlinkField(0, 2, Info(u"C:\\a.doc"));
  Field* second =
      Story().CreateHyperlinkField(Story().DocumentEndLogPosition() - 2, 1, Info(u"", u"mark"));
  HyperlinkCalculator in_order(Story());
  std::vector<std::u16string> expected;
  for (int32_t run = 0; run < Story().Runs().Count(); ++run)
    expected.push_back(in_order.GetUrl(run) + u"|" + in_order.GetAnchor(run));
  EXPECT_EQ(expected[0], u"file:///C:/a.doc|");
  EXPECT_EQ(expected[static_cast<size_t>(second->LastRunIndex())], u"|mark");
  EXPECT_EQ(expected.back(), u"|");
  HyperlinkCalculator jumping(Story());
  for (int32_t run : {second->LastRunIndex(), 0, 3, second->FirstRunIndex(), 1}) {
    EXPECT_EQ(jumping.GetUrl(run) + u"|" + jumping.GetAnchor(run),
              expected[static_cast<size_t>(run)])
        << run;
  }
}

}  // namespace
}  // namespace qw
