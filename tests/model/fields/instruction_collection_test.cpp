/*
 * These tests turn the code of one field into a collection of switches and arguments and check how
 * each accessor reads it. Parse lays the text out as a document story, walks it with an iterator
 * and a scanner, and hands the scanner to ParseInstructions together with the switches the field
 * type declares. The same token can be a flag, a switch's argument or a plain argument, depending
 * on those declarations. The expected intervals are start and length, counted in story positions
 * where the opening brace is 0.
 */
#include "model/fields/instruction_collection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/culture.h"
#include "field_story.h"
#include "model/core/value.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_scanner.h"

namespace qw {
namespace {

using testing_support::FieldStory;

// A field type that declares the given switches (names with the backslash).
class Declarations final : public IFieldSwitchDeclarations {
 public:
  Declarations(std::set<std::u16string> with_argument, std::set<std::u16string> without = {})
      : with_argument_(std::move(with_argument)), without_(std::move(without)) {}
  bool IsSwitchWithArgument(std::u16string_view s) const override {
    return with_argument_.contains(std::u16string(s));
  }
  bool CanUseSwitchWithoutArgument(std::u16string_view s) const override {
    return without_.contains(std::u16string(s));
  }
  bool IsSwitchArgumentField(std::u16string_view) const override { return false; }

 private:
  std::set<std::u16string> with_argument_;
  std::set<std::u16string> without_;
};

class InstructionCollectionTest : public ::testing::Test {
 protected:
  // The instructions of the story's first field, parsed after its type name.
  InstructionCollection Parse(std::u16string_view text, const Declarations& field) {
    // The story is replaced first because the new iterator is built from its text and code bounds.
    // Both are members, so they outlast this call and stay alive while a test queries the returned
    // collection.
    story_ = std::make_unique<FieldStory>(text);
    iterator_ = std::make_unique<DocumentFieldIterator>(story_->Story(), story_->FirstCodeStart(),
                                                        story_->FirstCodeEnd());
    FieldScanner scanner(*iterator_);
    // This scan consumes the type name, so in "{PAGEREF bm" the next token ParseInstructions meets
    // is "bm".
    scanner.Scan();
    return ParseInstructions(scanner, field);
  }

  // As the first member, the culture is in force before a story exists and is released after the
  // story and iterator are destroyed.
  ScopedCulture culture_{"en-US"};
  std::unique_ptr<FieldStory> story_;
  std::unique_ptr<DocumentFieldIterator> iterator_;
};

TEST_F(InstructionCollectionTest, SwitchesWithoutArgumentsAreFlags) {
  InstructionCollection instructions = Parse(u"{PAGEREF bm \\h \\p|}", Declarations({}));
  ASSERT_EQ(instructions.Arguments().Count(), 1);
  EXPECT_EQ(instructions.GetArgumentAsString(0), u"bm");
  EXPECT_TRUE(instructions.GetBool(u"h"));
  EXPECT_TRUE(instructions.GetBool(u"p"));
  EXPECT_FALSE(instructions.GetBool(u"x"));
  // A flag is present but has no text, so the string accessor gives no value for it.
  EXPECT_FALSE(instructions.GetString(u"h").has_value());
  // '{' 0, "PAGEREF" 1..7, ' ' 8, "bm" 9..10, ' ' 11, "\h" 12..13, ' ' 14, "\p" 15..16.
  EXPECT_EQ(instructions.GetSwitchDocumentInterval(u"h"), (DocumentLogInterval{12, 3}));
}

TEST_F(InstructionCollectionTest, ARepeatedSwitchKeepsEveryOccurrenceAndDefaultsToTheLast) {
  InstructionCollection instructions =
      Parse(u"{TC \"Entry\" \\l 2 \\l 3|}", Declarations({u"\\l"}));
  EXPECT_EQ(instructions.GetString(u"l"), u"3");
  EXPECT_EQ(instructions.GetStringArray(u"l"), (std::vector<std::u16string>{u"2", u"3"}));
  EXPECT_EQ(instructions.GetInt(u"l"), 3);
  EXPECT_EQ(instructions.GetArgumentAsString(0), u"Entry");
}

TEST_F(InstructionCollectionTest, FormattingSwitchesTakeTheFollowingText) {
  InstructionCollection instructions =
      Parse(u"{DATE \\@ \"d.M.yyyy\" \\* MERGEFORMAT|}", Declarations({}));
  // Neither switch is declared here, yet both take an argument, and the quotes are stripped from
  // the picture text.
  EXPECT_EQ(instructions.GetString(u"@"), u"d.M.yyyy");
  EXPECT_EQ(instructions.GetStringArray(u"*"), (std::vector<std::u16string>{u"MERGEFORMAT"}));
  EXPECT_EQ(instructions.Arguments().Count(), 0);
}

TEST_F(InstructionCollectionTest, ASwitchMissingItsArgumentIsDroppedUnlessAllowed) {
  // Nothing follows "\@", which needs an argument, so the switch is left out. Naming it in the
  // second declaration set keeps it as a flag.
  EXPECT_FALSE(Parse(u"{DATE \\@|}", Declarations({})).GetBool(u"@"));
  EXPECT_TRUE(Parse(u"{DATE \\@|}", Declarations({}, {u"\\@"})).GetBool(u"@"));
  // The token after a dropped switch is read on its own.
  InstructionCollection instructions = Parse(u"{SEQ \\n \\h x|}", Declarations({u"\\n"}));
  // "\n" needs an argument, but the next token is itself a switch and cannot serve as one. So "\n"
  // is dropped, "\h" is still a flag and "x" is the first argument.
  EXPECT_FALSE(instructions.GetBool(u"n"));
  EXPECT_TRUE(instructions.GetBool(u"h"));
  EXPECT_EQ(instructions.GetArgumentAsString(0), u"x");
}

TEST_F(InstructionCollectionTest, ArgumentAccessorsOutOfRange) {
  InstructionCollection instructions = Parse(u"{REF a b|}", Declarations({}));
  // With two arguments the valid indexes are 0 and 1. The string and interval accessors tolerate a
  // larger index, while GetArgument throws below 0 and from 2 on.
  EXPECT_EQ(instructions.GetArgumentAsString(5), u"");
  EXPECT_EQ(instructions.GetArgumentAsDocumentInterval(5), DocumentLogInterval::Null());
  EXPECT_TRUE(instructions.GetArgumentAsDocumentInterval(5).IsNull());
  EXPECT_EQ(instructions.GetArgumentAsDocumentInterval(1), (DocumentLogInterval{7, 1}));
  EXPECT_THROW(instructions.GetArgument(2), ListIndexError);
  EXPECT_THROW(instructions.GetArgument(-1), ListIndexError);
}

TEST_F(InstructionCollectionTest, QuotedSwitchArgumentIntervalCanTakeInTheQuotes) {
  // '{' 0, "HYPERLINK" 1..9, ' ' 10, "\o" 11..12, ' ' 13, '"' 14, "tip" 15..17, '"' 18.
  InstructionCollection instructions = Parse(u"{HYPERLINK \\o \"tip\"|}", Declarations({u"\\o"}));
  EXPECT_EQ(instructions.GetSwitchArgumentDocumentInterval(u"o"), (DocumentLogInterval{15, 3}));
  EXPECT_EQ(instructions.GetSwitchArgumentDocumentInterval(u"o", true),
            (DocumentLogInterval{14, 5}));
  // The switch's interval ends where its argument's text begins: 11 to 14 covers "\o", the space
  // and the opening quote.
  EXPECT_EQ(instructions.GetSwitchDocumentInterval(u"o"), (DocumentLogInterval{11, 4}));
  EXPECT_EQ(instructions.GetSwitchArgumentDocumentInterval(u"x"), (DocumentLogInterval{0, 0}));
}

TEST_F(InstructionCollectionTest, IntegersMustBeDecimal) {
  EXPECT_EQ(Parse(u"{SEQ \\s -4|}", Declarations({u"\\s"})).GetNullableInt(u"s"), -4);
  EXPECT_FALSE(Parse(u"{SEQ|}", Declarations({u"\\s"})).GetNullableInt(u"s").has_value());
  // An absent switch reads as 0 here, so GetNullableInt is the way to tell absence from a written
  // 0.
  EXPECT_EQ(Parse(u"{SEQ|}", Declarations({u"\\s"})).GetInt(u"s"), 0);
  // The first text does not start with a digit, and the second exceeds 2147483647. Both throw when
  // the value is read, not when the field is parsed.
  for (std::u16string_view text : {u"{SEQ \\s x1|}", u"{SEQ \\s 99999999999|}"}) {
    InstructionCollection instructions = Parse(text, Declarations({u"\\s"}));
    EXPECT_THROW((void)instructions.GetInt(u"s"), ConvertError);
  }
}

}  // namespace
}  // namespace qw
