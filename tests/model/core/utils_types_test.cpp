#include "model/core/utils_types.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/culture.h"
#include "model/core/interface_list.h"
#include "model/core/value.h"

namespace qw {
namespace {

// Ordinals are stored and compared, so the last member of each enumeration pins its order.
static_assert(static_cast<int>(DocumentCapability::Hidden) == 3);
static_assert(static_cast<int>(DocumentModelChangeType::Fields) == 15);
static_assert(static_cast<int>(CornerViewInfoType::InnerNormal) == 13);
static_assert(static_cast<int>(RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable) == 9);
static_assert(static_cast<int>(CanFitCurrentRowToColumnResult::RestartDueFloatingObject) == 4);
static_assert(static_cast<int>(ProgressIndicationState::Forbidden) == 2);

TEST(BorderTypes, SharesASideWhenTheBitsMeet) {
  const BorderTypes vertical(12);
  EXPECT_NE(vertical & BorderTypes(4), 0);
  EXPECT_NE(vertical & BorderTypes(8), 0);
  EXPECT_EQ(vertical & BorderTypes(1), 0);
  EXPECT_EQ(vertical & BorderTypes(2), 0);
  EXPECT_EQ(BorderTypes(0x10C), vertical);  // only the low byte is kept
}

TEST(IUnknownList, AddInsertRemoveAndExtract) {
  IUnknownList<int> list;
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  list.Add(a);
  list.Insert(0, b);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list.Extract(b), b);
  EXPECT_EQ(list.Extract(b), nullptr);
  EXPECT_EQ(list.Remove(a), 0);
  EXPECT_EQ(list.Remove(a), -1);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(Value, KindsAndNumbers) {
  EXPECT_TRUE(ValueIsFloat(Value(2.5)));
  EXPECT_TRUE(ValueIsFloat(Value(DateTimeValue{45000.5})));
  EXPECT_TRUE(ValueIsDateTime(Value(DateTimeValue{1})));
  EXPECT_FALSE(ValueIsDateTime(Value(2.5)));
  EXPECT_TRUE(ValueIsString(Value(std::u16string(u"x"))));
  EXPECT_TRUE(ValueIsString(Value(u'x')));
  EXPECT_TRUE(ValueIsInterface(Value(InterfaceValue(std::make_shared<int>(0)))));
  EXPECT_FALSE(ValueIsString(Value(int32_t{1})));

  auto en_us = Culture::Create("en-US");
  EXPECT_EQ(ValueToDouble(Value(int32_t{-7}), *en_us), -7.0);
  EXPECT_EQ(ValueToDouble(Value(int64_t{1} << 40), *en_us), 1099511627776.0);
  EXPECT_EQ(ValueToDouble(Value(DateTimeValue{45000.25}), *en_us), 45000.25);
  EXPECT_THROW(ValueToDouble(Value(true), *en_us), InvalidCast);
  EXPECT_THROW(ValueToDouble(Value(), *en_us), InvalidCast);
}

TEST(Value, TextReadsWithTheCulturesDecimalSeparator) {
  auto en_us = Culture::Create("en-US");
  auto cs_cz = Culture::Create("cs-CZ");
  EXPECT_EQ(ValueToDouble(Value(std::u16string(u"1.5")), *en_us), 1.5);
  EXPECT_THROW(ValueToDouble(Value(std::u16string(u"1.5")), *cs_cz), ConvertError);
  EXPECT_EQ(ValueToDouble(Value(std::u16string(u"1,5")), *cs_cz), 1.5);
  EXPECT_THROW(ValueToDouble(Value(std::u16string(u"abc")), *en_us), ConvertError);
}

}  // namespace
}  // namespace qw
