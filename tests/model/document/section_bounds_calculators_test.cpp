// The page and column rectangles of a section.
#include "model/document/section_bounds_calculators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"

namespace qw {
namespace {

// Layout units a third of model units, cut down: shows that each value is converted on its own.
class ThirdsConverter final : public DocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t value) const override { return value / 3; }
  float ToLayoutUnits(float value) const override { return value / 3; }
  int32_t ToModelUnits(int32_t value) const override { return value * 3; }
  float ToModelUnits(float value) const override { return value * 3; }
};

std::vector<std::pair<int32_t, int32_t>> Edges(const RectList& rects) {
  std::vector<std::pair<int32_t, int32_t>> result;
  for (const Rect& rect : rects) result.emplace_back(rect.left, rect.right);
  return result;
}

struct EqualCase {
  std::string name;
  Rect bounds;
  int32_t count;
  int32_t space;
  std::vector<std::pair<int32_t, int32_t>> expected;
};

TEST(ColumnsBoundsCalculator, EqualWidthColumnsShareTheWidthLeftBetweenTheSpaces) {
  const std::vector<EqualCase> cases = {
      {"three", {0, 0, 1000, 50}, 3, 50, {{0, 300}, {350, 650}, {700, 1000}}},
      {"first takes the remainder", {0, 0, 1001, 50}, 3, 50, {{0, 301}, {351, 651}, {701, 1001}}},
      {"one", {20, 0, 500, 50}, 1, 50, {{20, 500}}},
      {"none asked", {0, 0, 1000, 50}, 0, 50, {{0, 1050}}},
      {"more columns than units",
       {0, 0, 3, 50},
       std::numeric_limits<int32_t>::max(),
       0,
       {{0, 1}, {1, 2}, {2, 3}}},
  };
  SameUnitToLayoutUnitConverter converter;
  const ColumnsBoundsCalculator calculator(converter);
  for (const EqualCase& c : cases) {
    RectList rects;
    calculator.PopulateEqualWidthColumnsBounds(rects, c.bounds, c.count, c.space);
    EXPECT_EQ(Edges(rects), c.expected) << c.name;
    for (const Rect& rect : rects) EXPECT_EQ(rect.bottom, c.bounds.bottom) << c.name;
  }
}

TEST(ColumnsBoundsCalculator, ColumnsOfTheirOwnWidthsGoFromTheLeftUnclipped) {
  ThirdsConverter converter;
  const ColumnsBoundsCalculator calculator(converter);
  RectList rects;
  calculator.PopulateColumnsBounds(rects, {100, 0, 400, 10},
                                   {ColumnInfo{300, 150}, ColumnInfo{900, 0}});
  EXPECT_EQ(Edges(rects), (std::vector<std::pair<int32_t, int32_t>>{{100, 200}, {250, 550}}));
  rects.clear();
  calculator.PopulateColumnsBounds(rects, {100, 0, 400, 10}, {});
  EXPECT_EQ(Edges(rects), (std::vector<std::pair<int32_t, int32_t>>{{100, 400}}));
}

TEST(SectionBoundsCalculators, ASectionsColumnsLieWithinItsPageLessItsMargins) {
  auto model = DocumentModel::Create();
  Section& section = *model->Sections().GetItem(0);
  section.Page().SetWidth(1000);
  section.Page().SetHeight(2000);
  section.Margins().SetLeft(2);
  section.Margins().SetRight(2);
  // A negative margin counts by its size.
  section.Margins().SetTop(-300);
  section.Margins().SetBottom(300);
  section.Columns().SetColumnCount(2);
  section.Columns().SetSpace(60);

  ThirdsConverter converter;
  const PageBoundsCalculator pages(converter);
  EXPECT_EQ(pages.CalculatePageBounds(section), (Rect{0, 0, 333, 666}));
  // 1000 / 3 - 2 / 3, not (1000 - 2) / 3.
  const Rect client = pages.CalculatePageClientBounds(section);
  EXPECT_EQ(client, (Rect{0, 100, 333, 566}));

  const ColumnsBoundsCalculator columns(converter);
  EXPECT_EQ(Edges(columns.Calculate(section, client)),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 157}, {177, 333}}));
  section.Columns().SetEqualWidthColumns(false);
  std::vector<std::unique_ptr<ColumnInfo>> infos;
  infos.push_back(std::make_unique<ColumnInfo>(ColumnInfo{600, 30}));
  infos.push_back(std::make_unique<ColumnInfo>(ColumnInfo{300, 0}));
  section.Columns().SetColumns(std::move(infos));
  EXPECT_EQ(Edges(columns.Calculate(section, client)),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 200}, {210, 310}}));
}

}  // namespace
}  // namespace qw
