// The controller the merge code and the fields read a tabular source through, and the merge
// options that refer to the source.
#include "model/document/mail_merge_data_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/display_options.h"

namespace qw {
namespace {

MemoryTabularDataSource People() {
  return MemoryTabularDataSource({u"Name", u"City"}, {{u"Ann", u"Oslo"}, {u"Bob", u"Rome"}});
}

TEST(RichEditDataControllerAdapter, SelectedRecordsMergeOnlyTheCurrentOne) {
  MemoryTabularDataSource source = People();
  RichEditDataControllerAdapter adapter;
  adapter.SetDataSource(&source);
  ASSERT_TRUE(adapter.IsReady());
  EXPECT_TRUE(adapter.Next());
  EXPECT_EQ(adapter.ActiveRecord(), 1);
  adapter.SetMergeRecords(RichEditMergeRecords::Selected);
  EXPECT_TRUE(adapter.First());
  EXPECT_FALSE(adapter.Next());
  EXPECT_EQ(source.CurrentRecord(), 1);
  adapter.SetMergeRecords(RichEditMergeRecords::All);
  EXPECT_TRUE(adapter.First());
  EXPECT_EQ(adapter.ActiveRecord(), 0);
  EXPECT_TRUE(adapter.Next());
  EXPECT_FALSE(adapter.Next());  // at the end, the last record stays current
  EXPECT_EQ(adapter.GetCurrentRowValue(0), u"Bob");
}

TEST(RichEditDataControllerAdapter, UnknownNamesAndIndexesReadNothing) {
  MemoryTabularDataSource source = People();
  RichEditDataControllerAdapter adapter;
  adapter.SetDataSource(&source);
  EXPECT_EQ(adapter.GetColumnIndex(u"City"), 1);
  EXPECT_EQ(adapter.GetColumnIndex(u"Zip"), -1);
  EXPECT_EQ(adapter.GetColumnIndex(u"Zip"), -1);
  EXPECT_EQ(adapter.ComplexColumnNames().size(), 1u);
  EXPECT_TRUE(adapter.ComplexColumnNames().contains(u"Zip"));
  for (int32_t index : {-1, 2}) EXPECT_EQ(adapter.GetCurrentRowValue(index), std::nullopt);
  EXPECT_EQ(adapter.IsRowFit(0, true), std::nullopt);
  EXPECT_TRUE(adapter.CanUseFastProperties());
  EXPECT_FALSE(adapter.HasUserFilter());

  RichEditDataControllerAdapter unbound;
  EXPECT_EQ(unbound.GetColumnIndex(u"Name"), -1);
  EXPECT_EQ(unbound.GetCurrentRowValue(0), std::nullopt);
  EXPECT_TRUE(unbound.GetColumnNames().empty());
}

TEST(RichEditDataControllerAdapter, AnInactiveSourceHasNoRecordAndItsChangesAreReported) {
  MemoryTabularDataSource source = People();
  RichEditDataControllerAdapter adapter;
  int changes = 0;
  adapter.DataSourceChanged().Add([&] { ++changes; });
  adapter.SetDataSource(&source);
  EXPECT_EQ(changes, 1);
  source.SetActive(false);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(adapter.IsReady());
  EXPECT_EQ(adapter.ActiveRecord(), -1);
  EXPECT_EQ(adapter.RecordCount(), 0);
  EXPECT_FALSE(adapter.First());
  int row_changes = 0;
  adapter.CurrentRowChanged().Add([&] { ++row_changes; });
  adapter.CurrentControllerRowChanged(CurrentRowEventArgs());
  adapter.CurrentControllerRowObjectChanged(CurrentRowChangedEventArgs(0, 1));
  EXPECT_EQ(row_changes, 2);
}

TEST(RichEditDataControllerAdapter, ColumnNamesListOrdinaryFieldsBeforeAggregateOnes) {
  MemoryTabularDataSource source = People();
  source.SetAggregateFields({{u"Total", u"Sum of all"}});
  RichEditDataControllerAdapter adapter;
  adapter.SetDataSource(&source);
  std::vector<std::u16string> names;
  for (const MergeFieldName& name : adapter.GetColumnNames())
    names.push_back(name.Name() + u"/" + name.DisplayName());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Name/Name", u"City/City", u"Total/Sum of all"}));
}

TEST(RichEditMailMergeOptions, ADestroyedSourceIsLetGoAndReported) {
  RichEditMailMergeOptions options;
  RichEditDataControllerAdapter adapter;
  std::vector<RichEditOptionsActions> events;
  options.Changed().Add(
      [&](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        events.push_back(args.Actions());
      });
  {
    auto source = std::make_unique<MemoryTabularDataSource>(
        std::vector<std::u16string>{u"Name"}, std::vector<std::vector<std::u16string>>{{u"Ann"}});
    options.SetDataSource(source.get());
    adapter.SetDataSource(source.get());
    events.clear();
  }
  EXPECT_EQ(options.DataSource(), nullptr);
  EXPECT_EQ(adapter.DataSource(), nullptr);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], RichEditOptionsActions{RichEditOptionsAction::DataSource});
}

TEST(MailMergeCustomSeparators, ResetsQueriesAndCopies) {
  MailMergeCustomSeparators separators(u" ", u",", u".", u";");
  EXPECT_EQ(separators.MaskGroupSeparator(), u" ");
  EXPECT_EQ(separators.MaskDecimalSeparator(), u",");
  EXPECT_EQ(separators.FieldResultGroupSeparator(), u".");
  EXPECT_EQ(separators.FieldResultDecimalSeparator(), u";");
  EXPECT_TRUE(separators.ShouldSerializeMaskGroupSeparator());
  separators.ResetMaskGroupSeparator();
  separators.ResetFieldResultDecimalSeparator();
  EXPECT_FALSE(separators.ShouldSerializeMaskGroupSeparator());
  EXPECT_FALSE(separators.ShouldSerializeFieldResultDecimalSeparator());
  EXPECT_TRUE(separators.ShouldSerializeFieldResultGroupSeparator());
  EXPECT_TRUE(separators.ShouldSerializeMaskDecimalSeparator());
  separators.Assign(nullptr);
  EXPECT_EQ(separators.MaskDecimalSeparator(), u",");
  MailMergeCustomSeparators copy;
  copy.Assign(&separators);
  EXPECT_EQ(copy.FieldResultGroupSeparator(), u".");
  EXPECT_FALSE(copy.IsEmpty());
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());

  RichEditMailMergeOptions options;
  options.SetCustomSeparators(separators);
  RichEditMailMergeOptions other;
  other.Assign(options);
  EXPECT_EQ(other.CustomSeparators().MaskDecimalSeparator(), u",");
  other.Reset();
  EXPECT_TRUE(other.CustomSeparators().IsEmpty());
}

}  // namespace
}  // namespace qw
