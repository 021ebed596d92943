// The text keywords applied to a whole story that a field shows as its result.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/culture.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/fields/general_field_formatter.h"

namespace qw {
namespace {

TEST(DocumentModelStringFormatter, ChangesTheCaseOfTheStoryInPlace) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"caps", u"Don'T Stop-Now 2x"},  {u"FirstCap", u"Don't stop-Now 2x"},
      {u"UPPER", u"DON'T STOP-NOW 2X"}, {u"lower", u"don't stop-now 2x"},
      {u"roman", u"don't stop-Now 2x"},  // not a text keyword: nothing changes
  };
  const GeneralFieldFormatter formatter(Culture::Create("en-US"));
  for (const auto& [keyword, expected] : cases) {
    auto model = DocumentModel::Create();
    PieceTable& story = *model->MainPieceTable();
    story.InsertText(0, u"don't stop-");
    story.InsertText(11, u"Now 2x");
    const int32_t runs = story.Runs().Count();
    formatter.FormatPieceTable(story, keyword);
    EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), expected);
    EXPECT_EQ(story.Runs().Count(), runs);
    EXPECT_TRUE(formatter.IsGeneralDocumentModelStringFormatter(u"Caps"));
  }
}

}  // namespace
}  // namespace qw
