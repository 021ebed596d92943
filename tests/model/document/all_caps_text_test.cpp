// All-caps runs show upper-case text in the current culture without moving any character.
#include <gtest/gtest.h>

#include <string>

#include "base/culture.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/all_caps_text.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

TEST(AllCapsText, UpperCasesPerCodePointKeepingEveryOffset) {
  struct Case {
    const char* culture;
    std::u16string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"en-US", u"abc xyz", u"ABC XYZ"},
      {"tr-TR", u"istanbul", u"\u0130STANBUL"},     // the culture's dotted capital I
      {"en-US", u"Stra\u00dfe", u"STRA\u00dfE"},    // "SS" would move the following characters
      {"en-US", u"a\U00010428b", u"A\U00010400B"},  // a letter outside the BMP, as a pair
      {"en-US",
       u"\xDC28"
       u"a\xD801",
       u"\xDC28"
       u"A\xD801"},  // a cut range: lone halves stay
  };
  for (const Case& c : cases) {
    ScopedCulture culture(c.culture);
    const std::u16string upper = ToAllCapsText(c.text, *CurrentCulture());
    EXPECT_EQ(upper, c.expected) << c.culture;
    EXPECT_EQ(upper.size(), c.text.size());
  }
}

TEST(AllCapsText, AnAllCapsRunShowsUpperCaseButStoresWhatWasTyped) {
  ScopedCulture culture("en-US");
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"ab\U00010428c");
  TextRunBase* run = pt.Run(0);
  ASSERT_EQ(run->Length(), 5);
  EXPECT_EQ(run->GetText(pt.TextBuffer(), 0, 4), u"ab\U00010428c");
  run->CharacterProperties().SetAllCaps(true);
  EXPECT_EQ(run->GetText(pt.TextBuffer(), 0, 4), u"AB\U00010400C");
  // A range that ends inside the pair keeps its half.
  EXPECT_EQ(run->GetText(pt.TextBuffer(), 1, 2), u"B\xD801");
  EXPECT_EQ(run->Text(), u"ab\U00010428c");
}

}  // namespace
}  // namespace qw
