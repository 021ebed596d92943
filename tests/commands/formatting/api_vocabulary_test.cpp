// The ordinals of the enumerations the formatting commands share with the document API, the
// editing control's load and save calls and the shell: they cross those boundaries as plain
// integers, so a member moved or added in the middle breaks them.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "model/copy/copy_selection_manager.h"
#include "model/core/api_enums.h"
#include "model/core/border_line_style.h"
#include "model/core/document_format.h"
#include "model/formatting/table_infos.h"
#include "model/number_formats/numbering_format.h"

namespace qw {
namespace {

template <typename E>
constexpr int Ordinal(E value) {
  return static_cast<int>(value);
}

TEST(ApiVocabulary, EnumerationsKeepTheirCountsAndOrdinals) {
  struct Case {
    const char* name;
    int ordinal;
    int expected;
  };
  using F = RichEditDocumentFormat;
  using K = RichEditPaperKind;
  using N = NumberingFormat;
  using B = BorderLineStyle;
  const Case cases[] = {
      {"format Undefined", Ordinal(F::Undefined), 0},
      {"format PlainText", Ordinal(F::PlainText), 1},
      {"format Rtf", Ordinal(F::Rtf), 2},
      {"format Html", Ordinal(F::Html), 3},
      {"format OpenXml", Ordinal(F::OpenXml), 4},
      {"format Doc (the last)", Ordinal(F::Doc), 5},
      {"paper Custom", Ordinal(K::Custom), 0},
      {"paper Letter", Ordinal(K::Letter), 1},
      {"paper A3", Ordinal(K::A3), 8},
      {"paper A4", Ordinal(K::A4), 9},
      {"paper A5", Ordinal(K::A5), 11},
      {"paper Reserved_48", Ordinal(K::Reserved_48), 48},
      {"paper Reserved_49", Ordinal(K::Reserved_49), 49},
      {"paper PrcEnvelopeNumber10Rotated (the last)", Ordinal(K::PrcEnvelopeNumber10Rotated), 118},
      {"paper count", kRichEditPaperKindCount, 119},
      {"numbering Decimal", Ordinal(N::Decimal), 0},
      {"numbering Bullet", Ordinal(N::Bullet), 5},
      {"numbering LowerRoman", Ordinal(N::LowerRoman), 44},
      {"numbering None", Ordinal(N::None), 45},
      {"numbering UpperRoman", Ordinal(N::UpperRoman), 58},
      {"numbering VietnameseDescriptive (the last)", Ordinal(N::VietnameseDescriptive), 59},
      {"numbering count", kNumberingFormatCount, 60},
      {"border Nil", Ordinal(B::Nil), 0},
      {"border None", Ordinal(B::None), 1},
      {"border Single", Ordinal(B::Single), 2},
      {"border Inset", Ordinal(B::Inset), 26},
      {"line numbering NewPage", Ordinal(RichEditLineNumberingRestart::NewPage), 0},
      {"line numbering NewSection", Ordinal(RichEditLineNumberingRestart::NewSection), 1},
      {"line numbering Continuous", Ordinal(RichEditLineNumberingRestart::Continuous), 2},
      {"unit Point (the last)", Ordinal(RichEditDocumentUnit::Point), 4},
      {"unit count", kRichEditDocumentUnitCount, 5},
      {"cell option UseNoWrap", Ordinal(RichEditUsedTableCellFormattingOption::UseNoWrap), 1},
      {"cell option UseVerticalAlignment",
       Ordinal(RichEditUsedTableCellFormattingOption::UseVerticalAlignment), 6},
      {"cell option UseBackgroundColor (the last)",
       Ordinal(RichEditUsedTableCellFormattingOption::UseBackgroundColor), 15},
      {"table option UseCellSpacing", Ordinal(RichEditUsedTableFormattingOption::UseCellSpacing),
       4},
      {"table option UseTableStyleRowBandSize",
       Ordinal(RichEditUsedTableFormattingOption::UseTableStyleRowBandSize), 10},
      {"table option UseBorders (the last)", Ordinal(RichEditUsedTableFormattingOption::UseBorders),
       19},
      {"autofit FixedColumnWidth", Ordinal(RichEditAutoFitBehaviorType::FixedColumnWidth), 0},
      {"autofit AutoFitToWindow", Ordinal(RichEditAutoFitBehaviorType::AutoFitToWindow), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ordinal, c.expected) << c.name;
}

TEST(ApiVocabulary, TheTableMasksHoldEveryOption) {
  RichEditTableCellPropertiesMask cells;
  cells.Include(RichEditUsedTableCellFormattingOption::UseBackgroundColor);
  EXPECT_TRUE(cells.Contains(RichEditUsedTableCellFormattingOption::UseBackgroundColor));
  RichEditTablePropertiesMask table;
  table.Include(RichEditUsedTableFormattingOption::UseBorders);
  EXPECT_TRUE(table.Contains(RichEditUsedTableFormattingOption::UseBorders));
  EXPECT_FALSE(table.Contains(RichEditUsedTableFormattingOption::UseLeftPadding));
}

TEST(ApiVocabulary, LineNumberingRestartHoldsTheNoNumbersValue) {
  // The line-numbering choice stores 255 for "no numbers" in the restart kind's type.
  static_assert(std::is_same_v<std::underlying_type_t<RichEditLineNumberingRestart>, uint8_t>);
  constexpr auto none = static_cast<RichEditLineNumberingRestart>(255);
  EXPECT_EQ(static_cast<int>(none), 255);
}

TEST(ApiVocabulary, DefaultTextFragmentOptionsExtendTheRangeAndRenumberLists) {
  const RichEditTextFragmentOptions options;
  EXPECT_TRUE(options.allow_extending_document_range);
  EXPECT_FALSE(options.preserve_original_numbering);
}

}  // namespace
}  // namespace qw
