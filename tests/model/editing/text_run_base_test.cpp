#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/utf.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/chunked_string_builder_writer.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_cache.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_document_model_exporter.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

template <typename Type>
void ExpectKindAgreesWithClassOf(const RunBase* run, int32_t run_index) {
  EXPECT_EQ(RunIs<Type>(run), dynamic_cast<const Type*>(run) != nullptr)
      << typeid(Type).name() << " at run " << run_index;
}

template <typename... Types>
void ExpectKindAgreesWithClass(const RunBase* run, int32_t run_index) {
  (ExpectKindAgreesWithClassOf<Types>(run, run_index), ...);
}

// The kind query stands in for casts all over the model, so every run of a story holding each
// kind of mark must answer it exactly as its class does, for the families as for single kinds.
TEST(TextRunBase, KindAgreesWithTheClassOfEveryRun) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"abcdef");
  ASSERT_NE(pt.CreateFieldWithResult(0, 1, 2), nullptr);
  pt.InsertFieldSymbolResult(pt.DocumentEndLogPosition(), u'x');
  pt.InsertSeparator(1);
  InsertFloatingObjectAnchor(pt, 1);
  InModelUpdate(*model, [&] {
    InsertLayoutDependentTextRun(pt, 0, 1, FootNoteNumberResultFormatting::Shared());
  });
  pt.InsertParagraph(2);
  model->InsertSection(3);
  std::set<RunKind> seen;
  for (int32_t i = 0; i < pt.Runs().Count(); ++i) {
    const RunBase* run = pt.Run(i);
    seen.insert(run->Kind());
    ExpectKindAgreesWithClass<TextRunBase, TextRun, SeparatorTextRun, FieldSymbolRun,
                              FieldResultEndRun, FieldCodeRunBase, FieldCodeStartRun,
                              FieldCodeEndRun, LayoutDependentTextRun, FootNoteRunBase,
                              ParagraphRun, SectionRun, LineNumberCommonRun, InlineObjectRun,
                              InlinePictureRun, FloatingObjectAnchorRun>(run, i);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(RunAs<TextRun>(static_cast<RunBase*>(nullptr)), nullptr);
}

TEST(TextRunBase, DebugDataNamesTheRunAndItsLook) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab");
  pt->Run(0)->CharacterProperties().SetForeColor(0xFF102030);
  pt->Run(0)->CharacterProperties().SetHidden(true);
  ChunkedStringBuilder out;
  ChunkedStringBuilderWriter writer(&out);
  pt->Run(0)->WriteDebugVisualizerData(writer);
  pt->Run(1)->WriteDebugVisualizerData(writer);
  const std::u16string font = pt->Run(0)->FontName();
  // The story began with its paragraph mark, so the typed text follows it in the buffer; an
  // unset background is transparent white.
  const std::u16string transparent = u"A:0;R:255;G:255;B:255";
  EXPECT_EQ(out.ToString(), u"TextRun\r\n1\r\n2\r\n" + font + u"\r\nA:255;R:16;G:32;B:48\r\n" +
                                transparent + u"\r\nTrue\r\nab\r\nParagraphRun\r\n0\r\n1\r\n" +
                                font + u"\r\nA:0;R:0;G:0;B:0\r\n" + transparent +
                                u"\r\nFalse\r\n\r\n");
}

TEST(TextRunBase, TheStoryWritesEveryRunsDebugDataIntoAFileOfItsOwn) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab\u00e9");
  ChunkedStringBuilder expected;
  ChunkedStringBuilderWriter writer(&expected);
  for (int32_t i = 0; i < pt->Runs().Count(); ++i) pt->Run(i)->WriteDebugVisualizerData(writer);
  const std::string first = pt->WriteDebugVisualizerFile();
  const std::string second = pt->WriteDebugVisualizerFile();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  std::ifstream file(first, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(written, Utf16ToUtf8(expected.ToString()));
  const auto permissions = std::filesystem::status(first).permissions();
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  std::filesystem::remove(first);
  std::filesystem::remove(second);
}

// Runs resolved one after another through one shared result: equal runs reuse the merge, and a
// run with other properties or in another paragraph never takes a merge that is not its own.
TEST(TextRunBase, SharedMergeResultIsReusedOnlyWhereItHolds) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"abcd");
  model->BeginUpdate();
  pt->SplitTextRun(0, 0, 2);
  model->EndUpdate();
  pt->InsertParagraph(4);
  pt->InsertText(5, u"ef");
  pt->Run(1)->CharacterProperties().SetFontBold(true);
  pt->Run(3)->CharacterProperties().SetFontItalic(true);
  ASSERT_EQ(pt->Runs().Count(), 5);

  RunMergedCharacterPropertiesCachedResult shared;
  for (int32_t i : {0, 1, 3})
    pt->Run(i)->EnsureMergedCharacterFormattingCacheIndexCalculated(shared);
  const auto& cache = model->Cache().MergedCharacterFormattingInfoCache();
  const CharacterFormattingInfo& first =
      cache.GetItem(pt->Run(0)->MergedCharacterFormattingCacheIndex());
  const CharacterFormattingInfo& second =
      cache.GetItem(pt->Run(1)->MergedCharacterFormattingCacheIndex());
  const CharacterFormattingInfo& third =
      cache.GetItem(pt->Run(3)->MergedCharacterFormattingCacheIndex());
  EXPECT_FALSE(first.font_bold);
  EXPECT_TRUE(second.font_bold);
  EXPECT_TRUE(third.font_italic);
  EXPECT_FALSE(third.font_bold);
  // Each answer is what the run resolves on its own.
  for (int32_t i : {0, 1, 3}) {
    int32_t index = pt->Run(i)->MergedCharacterFormattingCacheIndex();
    pt->Run(i)->ResetMergedCharacterFormattingIndex();
    pt->Run(i)->MergedCharacterFormatting();
    EXPECT_EQ(pt->Run(i)->MergedCharacterFormattingCacheIndex(), index) << i;
  }
}

class RecordingExporter : public ISimpleDocumentModelExporter {
 public:
  void Export(const TextRunBase& run) override { exported.push_back(&run); }
  std::vector<const TextRunBase*> exported;
};

TEST(TextRunBase, EveryRunButALineNumberHandsItselfToTheWriter) {
  auto model = DocumentModel::Create();
  PieceTable* pt = model->MainPieceTable();
  pt->InsertText(0, u"ab");
  model->BeginUpdate();
  pt->InsertFieldCodeStartRunCore(0, 2, false);
  model->EndUpdate();
  RecordingExporter exporter;
  for (int32_t i = 0; i < pt->Runs().Count(); ++i) pt->Run(i)->Export(exporter);
  EXPECT_EQ(exporter.exported,
            (std::vector<const TextRunBase*>{pt->Run(0), pt->Run(1), pt->Run(2)}));
  LineNumberCommonRun line_number(pt->Paragraphs()[0], 0, 1);
  line_number.Export(exporter);
  EXPECT_EQ(exporter.exported.size(), 3u);
}

// Text typed visibly next to hidden text takes the neighbour's look without the hidden flag, as
// part of its insertion: on a redo the run is back in the run list before its paragraph counts
// it, and a change of its own reported there named positions the paragraphs did not hold yet.
TEST(TextRunBase, VisibleTextBesideHiddenTextIsRedoneAtItsPlace) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"first");
  pt.InsertParagraph(5);
  pt.InsertText(6, u"second");
  pt.InsertParagraph(12);
  pt.InsertText(13, u"third");
  const auto run_at = [&](int32_t log_position) {
    int32_t index = pt.Runs().Count() - 1;
    while (index > 0 && pt.GetRunLogPosition(index) > log_position) --index;
    return static_cast<const TextRunBase*>(pt.Run(index));
  };
  ASSERT_EQ(pt.GetRunLogPosition(2), 6);
  pt.Run(2)->CharacterProperties().SetHidden(true);
  const std::u16string before = pt.GetPlainText(0, 100);
  for (int32_t round = 0; round < 3; ++round) {
    pt.InsertText(12, u"xy", /*force_visible=*/true);
    EXPECT_EQ(pt.GetPlainText(0, 100).size(), before.size() + 2);
    EXPECT_FALSE(run_at(12)->Hidden()) << "round " << round;
    EXPECT_TRUE(run_at(6)->Hidden());
    model->Undo();
    EXPECT_EQ(pt.GetPlainText(0, 100), before);
    model->Redo();
    EXPECT_FALSE(run_at(12)->Hidden()) << "round " << round;
    EXPECT_EQ(pt.GetPlainText(12, 2), u"xy");
    model->Undo();
  }
  EXPECT_EQ(pt.GetPlainText(0, 100), before);
}

}  // namespace
}  // namespace qw
