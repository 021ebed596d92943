// The hyperlinks of a story: writes that rewrite the field's code, the range of the whole field,
// removal that keeps the text, and objects that check their field on every call.
#include "api/hyperlinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/story/field.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

class DocumentApiHyperlinks : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditHyperlinkCollection> Hyperlinks() { return Api().Hyperlinks(); }
  int32_t Steps() const { return doc_.Model().History().CurrentIndex(); }
  std::u16string Code(int32_t field_index) const {
    return doc_.Story().Fields()[field_index]->Code().GetText(doc_.Story());
  }

  ApiDocument doc_{u"hello world"};
};

TEST_F(DocumentApiHyperlinks, WritesRewriteTheFieldCode) {
  const HyperlinkPtr link = Hyperlinks()->CreateHyperlink(Api().CreatePosition(0), 5);
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(Hyperlinks()->Count(), 1);
  EXPECT_EQ(Hyperlinks()->GetItem(0), link);
  const int32_t created = Steps();

  link->SetNavigateUri(u"http://example.com/a");
  EXPECT_EQ(link->NavigateUri(), u"http://example.com/a");
  EXPECT_NE(Code(0).find(u"http://example.com/a"), std::u16string::npos) << Code(0).size();
  EXPECT_EQ(Steps(), created + 1);
  // The range is the whole field: more than the five characters of its result.
  const DocumentRangePtr range = link->Range();
  EXPECT_EQ(range->Start()->ToInt(), 0);
  EXPECT_GT(range->Length(), 5);
  // A write of the value read still rewrites, as one undo step.
  link->SetVisited(link->Visited());
  EXPECT_EQ(Steps(), created + 2);
  link->SetToolTip(u"tip");
  EXPECT_EQ(link->ToolTip(), u"tip");
  doc_.Model().History().Undo();
  EXPECT_EQ(link->ToolTip(), u"");
  EXPECT_EQ(link->NavigateUri(), u"http://example.com/a");

  HyperlinkPtr found;
  EXPECT_TRUE(Hyperlinks()->FindByFieldIndex(0, found));
  EXPECT_EQ(found, link);
  for (const int32_t index : {-1, 1, 99}) {
    EXPECT_FALSE(Hyperlinks()->FindByFieldIndex(index, found)) << index;
    EXPECT_EQ(found, nullptr) << index;
  }
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)Hyperlinks()->GetItem(1); }),
            u"Argument out of range");

  // A range query makes objects of its own, over the hyperlinks that start inside the range.
  const auto inside = Hyperlinks()->Get(Api().CreateRange(0, 1));
  ASSERT_EQ(inside->Count(), 1);
  EXPECT_NE(inside->GetItem(0), link);
  EXPECT_EQ(inside->GetItem(0)->NavigateUri(), link->NavigateUri());
  EXPECT_EQ(Hyperlinks()->Get(Api().CreateRange(1, 3))->Count(), 0);
}

TEST_F(DocumentApiHyperlinks, RemovalKeepsTheText) {
  const HyperlinkPtr link = Hyperlinks()->CreateHyperlink(Api().CreateRange(11, -5));
  ASSERT_NE(link, nullptr);
  link->SetNavigateUri(u"http://example.com");
  Hyperlinks()->RemoveHyperlink(link);
  EXPECT_EQ(doc_.Text(), u"hello world");
  EXPECT_EQ(Hyperlinks()->Count(), 0);
  const std::function<void()> kUses[] = {
      [&] { (void)link->NavigateUri(); },
      [&] { (void)link->Range(); },
      [&] { link->SetVisited(true); },
      [&] { Hyperlinks()->RemoveHyperlink(link); },
  };
  for (const auto& use : kUses)
    EXPECT_EQ(MessageOf<InvalidOperation>(use), u"Error: using deleted hyperlink");

  // A span past the story is brought into it; a new content lets the objects go.
  const HyperlinkPtr clamped = Hyperlinks()->CreateHyperlink(Api().CreatePosition(6), 100);
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(clamped->Range()->Start()->ToInt(), 6);
  Api().SetText(u"new");
  EXPECT_THROW((void)clamped->NavigateUri(), InvalidOperation);
  EXPECT_EQ(Hyperlinks()->Count(), 0);
}

}  // namespace
}  // namespace qw
