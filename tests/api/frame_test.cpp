// The document API's frame through the document object: ranges as given and normalized, the
// story's range and length, live positions, validity and ownership checks, and the units.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

// Pins down the rules that positions and ranges obey before an operation touches the story. Ranges
// keep the direction they were given, while comparison and containment work on their normalized
// ends. Operations check first that the document is valid and then that their arguments belong to
// its story; a refusal is an InvalidOperation with one of the two messages here and leaves the
// text as it was. Conversions between API units and model units read the unit set at the time of
// the call.
constexpr char16_t kNotValid[] = u"Error: this document is no longer valid";
// Null positions and ranges are refused with this message too.
constexpr char16_t kOtherDocument[] =
    u"Error: specified document position or range belongs to other document or subdocument";

// Asks for InvalidOperation by type, so comparing the returned text checks both the kind of
// exception and its message.
std::u16string InvalidOperationOf(const std::function<void()>& f) {
  return testing_support::MessageOf<InvalidOperation>(f);
}

TEST(DocumentApiFrame, RangesKeepTheirEndsAsGiven) {
  ApiDocument doc(u"0123456789abcdef");
  IRichEditDocument& api = doc.Api();
  const DocumentRangePtr empty = api.CreateRange(5, 0);
  EXPECT_EQ(empty->Length(), 0);
  // Compares pointers: an empty range has two separate position objects, although both stand at 5.
  EXPECT_NE(empty->Start(), empty->End());
  EXPECT_EQ(empty->Start()->ToInt(), 5);
  EXPECT_EQ(empty->End()->ToInt(), 5);
  // Ranges are half open, so an empty one does not contain even its own start.
  EXPECT_FALSE(empty->Contains(*api.CreatePosition(5)));

  const DocumentRangePtr backward = api.CreateRange(10, -3);
  EXPECT_EQ(backward->Start()->ToInt(), 10);
  EXPECT_EQ(backward->End()->ToInt(), 7);
  EXPECT_EQ(backward->Length(), 3);
  const auto& native = NativeSubDocument::AsNativeRange(*backward);
  // Normalizing swaps the two existing position objects and makes no new ones: the start in story
  // order is the object given as the end.
  EXPECT_EQ(native.NormalizedStart(), backward->End());
  EXPECT_EQ(native.NormalizedEnd(), backward->Start());
  EXPECT_TRUE(backward->Contains(*api.CreatePosition(7)));
  // The range covers 7, 8 and 9; its upper end, 10, lies outside although it was given as the
  // start.
  EXPECT_FALSE(backward->Contains(*api.CreatePosition(10)));
  // The comparer looks at the normalized start alone: 7 to 10 and 7 to 16 compare equal despite
  // lengths of 3 and 9.
  EXPECT_EQ(RangeComparer().Compare(*backward, *api.CreateRange(7, 9)), 0);
}

TEST(DocumentApiFrame, TheStoryReachesOnePastItsFinalMark) {
  ApiDocument doc(u"ab");
  NativeDocument& api = doc.Native();
  // Two characters and the final mark make 3, so the end position lies one past the mark, which
  // stands at 2.
  EXPECT_EQ(api.Length(), 3);
  EXPECT_EQ(SpanOf(api.Range()), (Span{0, 3}));
  EXPECT_EQ(api.EndPosition()->ToInt(), 3);
  struct Case {
    int32_t in, out;
  };
  // Normalizing stops at the final mark: the results stay within 0 to 2, so even the story's own
  // end position, 3, becomes 2.
  for (const Case c : {Case{3, 2}, Case{-4, 0}, Case{1, 1}, Case{INT32_MAX, 2}, Case{INT32_MIN, 0}})
    EXPECT_EQ(api.NormalizeLogPosition(c.in), c.out) << c.in;
}

TEST(DocumentApiFrame, PositionsFollowTheContentBeforeThem) {
  ApiDocument doc(u"0123456789abcdef");
  IRichEditDocument& api = doc.Api();
  const DocumentPositionPtr at10 = api.CreatePosition(10);
  api.InsertText(api.CreatePosition(4), u"xyz");
  // Three characters inserted at 4, before the position, move it from 10 to 13. The next
  // insertion, at 15, lies behind it and changes nothing.
  EXPECT_EQ(at10->ToInt(), 13);
  api.InsertText(api.CreatePosition(15), u"xyz");
  EXPECT_EQ(at10->ToInt(), 13);
  api.Delete(api.CreateRange(0, 2));
  // Removing two characters ahead of the position takes it from 13 to 11.
  EXPECT_EQ(at10->ToInt(), 11);
  // The story is shorter than 42 by now: creating a position does not bring it into the story.
  EXPECT_EQ(api.CreatePosition(42)->ToString(), u"42");
  EXPECT_EQ(api.CreatePosition(7)->GetHashCode(), 7);
}

TEST(DocumentApiFrame, PositionsOfTwoStoriesCompareByLogPositionAlone) {
  ApiDocument one(u"0123456789");
  ApiDocument other(u"0123456789");
  const DocumentPositionPtr a = one.Api().CreatePosition(7);
  const DocumentPositionPtr b = other.Api().CreatePosition(7);
  // Equality says nothing about ownership. Code that needs to know whether a position belongs to a
  // story cannot rely on Equals or CompareTo.
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_EQ(a->CompareTo(*b), 0);
  EXPECT_FALSE(a->Equals(nullptr));
  EXPECT_LT(one.Api().CreatePosition(2)->CompareTo(*b), 0);
}

TEST(DocumentApiFrame, AFinalizedDocumentRefusesEveryOperationUntilReinitialized) {
  ApiDocument doc(u"abc");
  NativeDocument& api = doc.Native();
  api.Finalize();
  // Reads, object creation and edits are mixed, because each entry point has to make the validity
  // check itself.
  const std::vector<std::function<void()>> operations = {
      [&] { api.CreateRange(0, 1); }, [&] { (void)api.Unit(); },     [&] { api.CreatePosition(0); },
      [&] { (void)api.Range(); },     [&] { api.AppendText(u"x"); }, [&] { (void)api.Text(); },
  };
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(InvalidOperationOf(operations[i]), kNotValid) << i;
  // The refused AppendText must not have reached the story.
  EXPECT_EQ(doc.Text(), u"abc");
  api.Reinitialize();
  EXPECT_EQ(api.CreateRange(0, 1)->Length(), 1);
  EXPECT_EQ(api.Unit(), RichEditDocumentUnit::Document);
}

TEST(DocumentApiFrame, PositionsAndRangesOfAnotherStoryAreRefusedBeforeAnyChange) {
  ApiDocument doc(u"abcdef");
  ApiDocument other(u"uvwxyz");
  IRichEditDocument& api = doc.Api();
  const DocumentPositionPtr foreign = other.Api().CreatePosition(1);
  // The end of another story is refused as the start is.
  const DocumentRangePtr mixed =
      std::make_shared<NativeDocumentRange>(api.CreatePosition(1), other.Api().CreatePosition(3));
  const DocumentRangePtr foreign_range = other.Api().CreateRange(0, 2);
  // Covers insertions, deletions, reads and searches. The mixed range, whose start is in this
  // story, catches an operation that checks only the start.
  const std::vector<std::function<void()>> operations = {
      [&] { api.InsertText(foreign, u"x"); },
      [&] { api.InsertSingleLineText(foreign, u"x"); },
      [&] { api.InsertParagraph(foreign); },
      [&] { api.InsertRtfText(foreign, u"{\\rtf1 x}"); },
      [&] { api.Delete(foreign_range); },
      [&] { api.Delete(mixed); },
      [&] { api.Replace(mixed, u"x"); },
      [&] { (void)api.GetText(mixed); },
      [&] { (void)api.FindAll(u"a", {}, foreign_range); },
      [&] { (void)api.ReplaceAll(u"a", u"b", {}, mixed); },
      [&] { api.Delete(nullptr); },
      [&] { api.InsertText(nullptr, u"x"); },
  };
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(InvalidOperationOf(operations[i]), kOtherDocument) << i;
  EXPECT_EQ(doc.Text(), u"abcdef");
  EXPECT_EQ(other.Text(), u"uvwxyz");
  // Equal text alone would not reveal an empty undo step; this shows that the refusal comes before
  // any change is recorded.
  EXPECT_FALSE(doc.Model().History().CanUndo());
}

TEST(DocumentApiFrame, UnitsConvertInTheUnitCurrentNow) {
  ApiDocument doc;
  NativeDocument& api = doc.Native();
  struct Case {
    RichEditDocumentUnit unit;
    float value;
    int32_t model_units;
  };
  // All rows follow from 1440 model units to the inch: a point is 1440 / 72 = 20, half a point is
  // 10, and 2.54 centimeters are one inch.
  for (const Case c :
       {Case{RichEditDocumentUnit::Inch, 1.0f, 1440}, Case{RichEditDocumentUnit::Point, 0.5f, 10},
        Case{RichEditDocumentUnit::Point, 1.0f, 20},
        Case{RichEditDocumentUnit::Centimeter, 2.54f, 1440}}) {
    // The same object is switched from row to row, so a conversion factor kept from the previous
    // unit would fail here.
    api.SetUnit(c.unit);
    EXPECT_EQ(api.Unit(), c.unit);
    EXPECT_EQ(api.UnitsToModelUnits(c.value), c.model_units) << c.value;
    EXPECT_FLOAT_EQ(api.ModelUnitsToUnits(c.model_units), c.value);
  }
  api.SetUnit(RichEditDocumentUnit::Point);
  // A missing value stays missing and does not turn into zero.
  EXPECT_EQ(api.ModelUnitsToUnits(std::optional<int32_t>()), std::nullopt);
  EXPECT_FLOAT_EQ(api.PointsToModelUnitsF(1.0f), 20.0f);
}

}  // namespace
}  // namespace qw
