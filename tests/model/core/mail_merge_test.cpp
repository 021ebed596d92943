/*
 * Checks when the mail merge settings and field map data announce a change, how registered map
 * data is found by name, and how merge field names compare and display. A small helper subscribes
 * to one event, counts its raises and checks the sender; the tests then set values and read the
 * count. The settings and the map data raise only when a value really changes, whereas setting the
 * table name of a data source raises nothing.
 */
#include "model/core/mail_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace qw {
namespace {

// Counts the raises of one event and checks that the sender is the object itself.
class RaiseCounter {
 public:
  // The handler keeps the counter's address and is not removed, so the counter must stay where it
  // is, and the event must not be raised after the counter is gone.
  template <typename Sender>
  RaiseCounter(Event<Sender>& event, const Sender* sender) {
    event.Add([this, sender](Sender* actual, const EventArgs&) {
      EXPECT_EQ(actual, sender);
      ++count;
    });
  }
  int count = 0;
};

// One row for each tested property. The setter must store something other than the default,
// because the test runs it twice and expects a raise from the first call only.
struct PropertyCase {
  const char* name;
  std::function<Event<MailMergeProperties>&(MailMergeProperties&)> event;
  std::function<void(MailMergeProperties&)> set_non_default;
};

TEST(MailMergeProperties, RaisesOnlyWhenTheValueChanges) {
  // The events are given as pointers to member functions, which std::function calls on the object
  // it is handed.
  const PropertyCase cases[] = {
      {"Destination", &MailMergeProperties::DestinationChanged,
       [](auto& p) { p.SetDestination(MailMergeDestination::Printer); }},
      {"DataSource", &MailMergeProperties::DataSourceChanged,
       [](auto& p) { p.SetDataSource(u"contacts"); }},
      {"ConnectionString", &MailMergeProperties::ConnectionStringChanged,
       [](auto& p) { p.SetConnectionString(u"DSN=Contacts"); }},
      {"Query", &MailMergeProperties::QueryChanged, [](auto& p) { p.SetQuery(u"SELECT *"); }},
      {"LeaveBlankLines", &MailMergeProperties::LeaveBlankLinesChanged,
       [](auto& p) { p.SetLeaveBlankLines(true); }},
      {"DataType", &MailMergeProperties::DataTypeChanged,
       [](auto& p) { p.SetDataType(MailMergeDataType::Odbc); }},
      {"ViewMergedData", &MailMergeProperties::ViewMergedDataChanged,
       [](auto& p) { p.SetViewMergedData(true); }},
      {"EMailAddressColumnName", &MailMergeProperties::EMailAddressColumnNameChanged,
       [](auto& p) { p.SetEMailAddressColumnName(u"Mail"); }},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so that the property still has its default and earlier rows
    // cannot affect the count.
    MailMergeProperties properties;
    RaiseCounter counter(c.event(properties), &properties);
    c.set_non_default(properties);
    EXPECT_EQ(counter.count, 1);
    c.set_non_default(properties);  // the same value again
    EXPECT_EQ(counter.count, 1);
  }
}

TEST(MailMergeProperties, UnchangedDefaultRaisesNothing) {
  MailMergeProperties properties;
  RaiseCounter view(properties.ViewMergedDataChanged(), &properties);
  RaiseCounter destination(properties.DestinationChanged(), &properties);
  // Writes back the value just read, so the test holds whatever the default is; a first set that
  // raised regardless of the value would fail here.
  properties.SetViewMergedData(properties.ViewMergedData());
  properties.SetDestination(properties.Destination());
  EXPECT_EQ(view.count, 0);
  EXPECT_EQ(destination.count, 0);
}

TEST(MailMergeProperties, ConnectionStringComparesLetterCase) {
  MailMergeProperties properties;
  properties.SetConnectionString(u"Provider=Text;Data Source=a.csv");
  // Subscribes after the first set, so only the second is counted. The two strings differ in
  // letter case alone, which must count as a change and replace the stored text.
  RaiseCounter counter(properties.ConnectionStringChanged(), &properties);
  properties.SetConnectionString(u"provider=text;data source=A.CSV");
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(properties.ConnectionString(), u"provider=text;data source=A.CSV");
}

TEST(FieldMapData, RaisesChangedOnlyForANewValue) {
  FieldMapData data;
  RaiseCounter counter(data.Changed(), &data);
  // These three values are the defaults, so setting them is no change. The six setters further
  // down each store something new and raise once, which gives 6.
  data.SetColumnIndex(0);
  data.SetMappedName(u"");
  data.SetFieldType(MailMergeFieldType::Null);
  EXPECT_EQ(counter.count, 0);
  data.SetColumnIndex(3);
  data.SetDynamicAddress(true);
  data.SetMappedName(u"First Name");
  data.SetColumnName(u"fname");
  data.SetFieldType(MailMergeFieldType::DbColumn);
  data.SetMergeFieldNameLanguageId(1033);
  EXPECT_EQ(counter.count, 6);
  data.SetMappedName(u"First Name");
  EXPECT_EQ(counter.count, 6);
}

TEST(DataSourceObjectProperties, FindsRegisteredMapDataByEitherName) {
  DataSourceObjectProperties source;
  RaiseCounter table_changed(source.TableNameChanged(), &source);
  source.SetTableName(u"Sheet1$");
  EXPECT_EQ(table_changed.count, 0);  // setters only store

  auto data = std::make_shared<FieldMapData>();
  data->SetColumnName(u"fname");
  data->SetMappedName(u"First Name");
  source.FieldsMapData().Add(data);
  EXPECT_EQ(source.FindMapDataByColumnName(u"fname"), nullptr);  // not registered yet
  source.RegisterMapData(data);
  EXPECT_EQ(source.FindMapDataByColumnName(u"fname"), data.get());
  EXPECT_EQ(source.FindMapDataByMapName(u"First Name"), data.get());
  // The two names are looked up apart: a column name is not found as a mapped name.
  EXPECT_EQ(source.FindMapDataByMapName(u"fname"), nullptr);
  // Clearing the list leaves the registered entries valid.
  source.FieldsMapData().Clear();
  EXPECT_EQ(source.FindMapDataByColumnName(u"fname")->MappedName(), u"First Name");
}

// The hooks do nothing here; a kind of properties that listens to its map data subscribes in its
// own constructor (the base's call reaches only the base's hook) and unsubscribes when it ends.
TEST(DataSourceObjectProperties, FieldsMapDataHooksAreForSubclasses) {
  struct Listening final : DataSourceObjectProperties {
    int subscriptions = 0;
    Listening() { SubscribeFieldsMapDataEvents(); }
    ~Listening() override { UnsubscribeFieldsMapDataEvents(); }
    void SubscribeFieldsMapDataEvents() override { ++subscriptions; }
    void UnsubscribeFieldsMapDataEvents() override { --subscriptions; }
  };
  Listening listening;
  EXPECT_EQ(listening.subscriptions, 1);
  DataSourceObjectProperties plain;
  // There is nothing to compare; on the plain class the two calls only have to return.
  plain.SubscribeFieldsMapDataEvents();
  plain.UnsubscribeFieldsMapDataEvents();
}

TEST(MergeFieldName, ComparesDisplayNamesIgnoringAsciiCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  // Zip against address shows that case is folded before comparing: by raw code, Z (90) would come
  // before a (97), but the row expects it after. Name against Names shows that a prefix sorts
  // before the longer name.
  const Case cases[] = {
      {u"FirstName", u"FIRSTNAME", 0}, {u"city", u"City", 0},   {u"Apple", u"banana", -1},
      {u"Zip", u"address", 1},         {u"Name", u"Names", -1}, {u"", u"", 0},
  };
  for (const Case& c : cases) {
    // The names a and b always differ, so the rows that expect 0 also show that only the display
    // names are compared.
    const MergeFieldName a(u"a", c.a);
    const MergeFieldName b(u"b", c.b);
    const int result = a.CompareTo(b);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1: a result of 5
    // becomes 1 - 0 = 1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign)
        << std::u16string(c.a).size() << " vs " << std::u16string(c.b).size();
    // Swapping the operands must flip the sign, as sorting needs.
    EXPECT_EQ(-((b.CompareTo(a) > 0) - (b.CompareTo(a) < 0)), c.sign);
  }
}

TEST(MergeFieldName, NameServesAsDisplayNameByDefault) {
  MergeFieldName name(u"LastName");
  EXPECT_EQ(name.DisplayName(), u"LastName");
  EXPECT_EQ(name.ToString(), u"LastName");
  // Replaces only the text that is shown; the name itself, which until now stood in for it, stays
  // as it was.
  name.SetDisplayName(u"Last name");
  EXPECT_EQ(name.Name(), u"LastName");
  EXPECT_EQ(name.ToString(), u"Last name");
}

}  // namespace
}  // namespace qw
