// Paragraph properties through the paragraph bracket of the document object: whole paragraphs
// read as their shared direct formatting, line spacing under its rules, the indent and its type
// under one flag, and the defaults that cannot be reset.
#include "api/paragraph_properties.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "model/story/simple_paragraph.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;

std::unique_ptr<ApiDocument> FromRtf(std::u16string_view rtf) {
  auto doc = std::make_unique<ApiDocument>();
  doc->Api().SetRtfText(rtf);
  doc->Model().History().Clear();
  return doc;
}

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
  EXPECT_FLOAT_EQ(props->LineSpacing().value(), 18.0f);
  props->SetLineSpacing(24.0f);
  EXPECT_FLOAT_EQ(props->LineSpacingMultiplier().value(), 2.0f);
  api.EndUpdateParagraphs(props);
  EXPECT_FLOAT_EQ(Own(*doc, 0).line_spacing, 2.0f);

  auto exactly = api.BeginUpdateParagraphs(api.Range());
  exactly->SetLineSpacingRule(ParagraphLineSpacing::Exactly);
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
  EXPECT_EQ(both->Alignment(), std::nullopt);
  api.EndUpdateParagraphs(both);
  // Ending where the third paragraph starts leaves it out.
  auto first = api.BeginUpdateParagraphs(api.CreateRange(0, 7));
  EXPECT_EQ(first->Alignment(), ParagraphAlignment::Center);
  EXPECT_EQ(first->LeftIndent(), std::nullopt);
  api.EndUpdateParagraphs(first);
  EXPECT_FALSE(doc->Model().IsUpdateLocked());
}

TEST(DocumentApiParagraphProperties, TheIndentAndItsTypeResetTogether) {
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
  EXPECT_EQ(Own(doc, 0).left_indent, 720);
  EXPECT_EQ(Own(doc, 0).spacing_after, 360);
  doc.Model().History().Undo();
  EXPECT_EQ(Own(doc, 0).left_indent, 0);
}

TEST(DocumentApiParagraphProperties, DefaultsCannotBeReset) {
  ApiDocument doc(u"abc");
  const auto defaults = doc.Api().DefaultParagraphProperties();
  const std::u16string message = u"Can not reset default style settings.";
  EXPECT_EQ(testing_support::MessageOf<InvalidOperation>([&] { defaults->Reset(); }), message);
  EXPECT_EQ(
      testing_support::MessageOf<InvalidOperation>([&] { defaults->SetAlignment(std::nullopt); }),
      message);
  defaults->SetAlignment(ParagraphAlignment::Justify);
  EXPECT_EQ(defaults->Alignment(), ParagraphAlignment::Justify);
}

}  // namespace
}  // namespace qw
