// Paragraph properties through the paragraph bracket of the document object: whole paragraphs
// read as their shared direct formatting, line spacing under its rules, the indent and its type
// under one flag, and the defaults that cannot be reset.
#include "api/paragraph_properties.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/paragraphs.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/story/simple_paragraph.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;

// Loads the RTF as the document's content, then clears the history so that loading leaves no step
// for a test to undo by mistake.
std::unique_ptr<ApiDocument> FromRtf(std::u16string_view rtf) {
  auto doc = std::make_unique<ApiDocument>();
  doc->Api().SetRtfText(rtf);
  doc->Model().History().Clear();
  return doc;
}

// Reads a paragraph's own formatting straight from the model. The values are in the model's units,
// twips for lengths, so a check made here does not depend on the unit set on the API.
const ParagraphFormattingInfo& Own(ApiDocument& doc, int32_t index) {
  return doc.Story().Paragraphs()[index]->ParagraphPropertiesInfo().Info();
}

TEST(DocumentApiParagraphProperties, LineSpacingFollowsItsRule) {
  auto doc = std::make_unique<ApiDocument>(u"one");
  IRichEditDocument& api = doc->Api();
  api.SetUnit(RichEditDocumentUnit::Point);
  auto multiple = api.BeginUpdateParagraphs(api.Range());
  multiple->SetLineSpacingMultiplier(1.5f);
  api.EndUpdateParagraphs(multiple);
  auto props = api.BeginUpdateParagraphs(api.Range());
  ASSERT_EQ(props->LineSpacingRule(), ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(props->LineSpacingMultiplier().value(), 1.5f);
  // Under the multiple rule the spacing reads as a length, with single spacing at 12 points: 1.5
  // times 12 is 18.
  EXPECT_FLOAT_EQ(props->LineSpacing().value(), 18.0f);
  // Writing a length keeps the rule and is turned back into a factor: 24 / 12 = 2.0. The new
  // factor can be read before the bracket is closed.
  props->SetLineSpacing(24.0f);
  EXPECT_FLOAT_EQ(props->LineSpacingMultiplier().value(), 2.0f);
  api.EndUpdateParagraphs(props);
  EXPECT_FLOAT_EQ(Own(*doc, 0).line_spacing, 2.0f);

  auto exactly = api.BeginUpdateParagraphs(api.Range());
  exactly->SetLineSpacingRule(ParagraphLineSpacing::Exactly);
  // A multiplier only makes sense under the multiple rule, so writing it overrides the exact rule
  // set just before. The order of these two writes decides the result.
  exactly->SetLineSpacingMultiplier(2.0f);
  EXPECT_EQ(exactly->LineSpacingRule(), ParagraphLineSpacing::Multiple);
  api.EndUpdateParagraphs(exactly);
  EXPECT_EQ(Own(*doc, 0).line_spacing_type, ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(Own(*doc, 0).line_spacing, 2.0f);
}

TEST(DocumentApiParagraphProperties, OnlyDirectFormattingIsShared) {
  auto doc = FromRtf(
      u"{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\qc Centred;}}"
      u"\\pard\\qc direct\\par\\pard\\s1 styled\\par\\pard\\qc\\li720 third\\par}");
  IRichEditDocument& api = doc->Api();
  auto both = api.BeginUpdateParagraphs(api.CreateRange(0, 10));
  // Both paragraphs look centred, but the second gets that from its style. Only direct formatting
  // is compared, so there is no shared value to answer.
  EXPECT_EQ(both->Alignment(), std::nullopt);
  api.EndUpdateParagraphs(both);
  // Ending where the third paragraph starts leaves it out.
  auto first = api.BeginUpdateParagraphs(api.CreateRange(0, 7));
  // "direct" and its mark take positions 0 to 6, so a range of seven characters reaches the first
  // paragraph alone.
  EXPECT_EQ(first->Alignment(), ParagraphAlignment::Center);
  EXPECT_EQ(first->LeftIndent(), std::nullopt);
  api.EndUpdateParagraphs(first);
  EXPECT_FALSE(doc->Model().IsUpdateLocked());
}

TEST(DocumentApiParagraphProperties, TheIndentAndItsTypeResetTogether) {
  // The indent and its type share one flag in the model, so clearing either must clear both. Each
  // pass starts from a new document and clears through the other setter.
  for (const bool through_type : {false, true}) {
    auto doc = FromRtf(u"{\\rtf1\\ansi\\fi360 one\\par}");
    IRichEditDocument& api = doc->Api();
    auto props = api.BeginUpdateParagraphs(api.Range());
    ASSERT_EQ(props->FirstLineIndentType(), ParagraphFirstLineIndent::Indented);
    if (through_type)
      props->SetFirstLineIndentType(std::nullopt);
    else
      props->SetFirstLineIndent(std::nullopt);
    EXPECT_EQ(props->FirstLineIndent(), std::nullopt);
    EXPECT_EQ(props->FirstLineIndentType(), std::nullopt);
    api.EndUpdateParagraphs(props);
    // The flag itself must be off. A stored indent of zero would still be direct formatting and
    // would hide the style's value.
    EXPECT_FALSE(doc->Story().Paragraphs()[0]->ParagraphPropertiesInfo().Options().GetValue(
        UsedParagraphFormattingOption::UseFirstLineIndent));
  }
}

TEST(DocumentApiParagraphProperties, LengthsAreInTheDocumentsUnit) {
  ApiDocument doc(u"one");
  IRichEditDocument& api = doc.Api();
  api.SetUnit(RichEditDocumentUnit::Inch);
  auto props = api.BeginUpdateParagraphs(api.Range());
  props->SetLeftIndent(0.5f);
  props->SetSpacingAfter(0.25f);
  api.EndUpdateParagraphs(props);
  // An inch is 1440 twips: 0.5 gives 720, and the 0.25 below gives 360.
  EXPECT_EQ(Own(doc, 0).left_indent, 720);
  EXPECT_EQ(Own(doc, 0).spacing_after, 360);
  // The left indent was the first of the two writes, yet one undo takes it back, so the whole
  // bracket is a single step.
  doc.Model().History().Undo();
  EXPECT_EQ(Own(doc, 0).left_indent, 0);
}

TEST(DocumentApiParagraphProperties, DefaultsCannotBeReset) {
  ApiDocument doc(u"abc");
  const auto defaults = doc.Api().DefaultParagraphProperties();
  const std::u16string message = u"Can not reset default style settings.";
  // Resetting everything and clearing one value are refused alike, with one message; writing an
  // actual value still works.
  EXPECT_EQ(testing_support::MessageOf<InvalidOperation>([&] { defaults->Reset(); }), message);
  EXPECT_EQ(
      testing_support::MessageOf<InvalidOperation>([&] { defaults->SetAlignment(std::nullopt); }),
      message);
  defaults->SetAlignment(ParagraphAlignment::Justify);
  EXPECT_EQ(defaults->Alignment(), ParagraphAlignment::Justify);
}

// The own stops of each paragraph, as positions.
std::vector<std::vector<int32_t>> OwnTabs(ApiDocument& doc) {
  std::vector<std::vector<int32_t>> result;
  const auto& paragraphs = doc.Story().Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    // A paragraph without stops still gets an empty entry, so an index here is also the
    // paragraph's index. The reference is used only until the next entry is added, which may move
    // the entries.
    std::vector<int32_t>& positions = result.emplace_back();
    // GetOwnTabs() hands over ownership, so the result is kept in a variable that outlives the
    // loop over its list.
    const std::unique_ptr<TabFormattingInfo> own = paragraphs[i]->GetOwnTabs();
    for (const TabInfo& tab : own->List()) positions.push_back(tab.position);
  }
  return result;
}

TEST(DocumentApiParagraphProperties, TabStopsOfMixedParagraphsSurviveBeingGivenBack) {
  auto doc = FromRtf(u"{\\rtf1\\ansi\\pard\\tx720 one\\par\\pard\\tx1440 two\\par}");
  IRichEditDocument& api = doc->Api();
  api.SetUnit(RichEditDocumentUnit::Inch);
  const auto before = OwnTabs(*doc);
  ASSERT_EQ(before[0], std::vector<int32_t>{720});
  auto both = api.BeginUpdateParagraphs(api.Range());
  auto mixed = both->BeginUpdateTabs(true);
  ASSERT_NE(mixed, nullptr);
  // The paragraphs have different stops, so the list comes back empty rather than null or merged.
  EXPECT_EQ(mixed->Count(), 0);
  const int32_t steps = doc->Model().History().CurrentIndex();
  // Taken literally, an empty list would wipe the stops of both paragraphs. Given back untouched
  // it must write nothing and add no step.
  both->EndUpdateTabs(mixed);
  EXPECT_EQ(doc->Model().History().CurrentIndex(), steps);
  api.EndUpdateParagraphs(both);
  EXPECT_EQ(OwnTabs(*doc), before) << "an untouched mixed list writes nothing";

  auto first = api.BeginUpdateParagraphs(api.Paragraphs()->GetItem(0)->Range());
  auto tabs = first->BeginUpdateTabs(true);
  ASSERT_EQ(tabs->Count(), 1);
  // 720 twips are half an inch.
  EXPECT_EQ(tabs->GetItem(0)->Position(), 0.5f);
  auto added = tabs->CreateNew();
  added->SetPosition(2.0f);
  // A stop made by CreateNew() is not in the list until it is added. Its 2.0 inches become 2880
  // twips, after the 720 already there.
  tabs->Add(added);
  // The tab bracket sits inside the paragraph bracket, so it is closed first.
  first->EndUpdateTabs(tabs);
  api.EndUpdateParagraphs(first);
  EXPECT_EQ(OwnTabs(*doc)[0], (std::vector<int32_t>{720, 2880}));
  EXPECT_EQ(OwnTabs(*doc)[1], before[1]);

  // A list written over both paragraphs replaces the stops of each.
  auto all = api.BeginUpdateParagraphs(api.Range());
  auto one = all->BeginUpdateTabs(true);
  auto only = one->CreateNew();
  only->SetPosition(1.0f);
  // Adding a stop marks the mixed list as changed, so this time it is written: the first paragraph
  // loses 720 and 2880, and both end with 1440 alone.
  one->Add(only);
  all->EndUpdateTabs(one);
  api.EndUpdateParagraphs(all);
  EXPECT_EQ(OwnTabs(*doc), (std::vector<std::vector<int32_t>>{{1440}, {1440}}));
}

}  // namespace
}  // namespace qw
