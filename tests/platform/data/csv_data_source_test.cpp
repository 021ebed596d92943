// A CSV file the user picked as merge data: read back exactly, or refused whole with the line.
#include "platform/data/csv_data_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/utf.h"

namespace qw {
namespace {

std::vector<std::vector<std::u16string>> AllRecords(ITabularDataSource& source) {
  std::vector<std::vector<std::u16string>> records;
  for (source.First(); !source.Eof(); source.Next()) {
    records.emplace_back();
    for (int32_t f = 0; f < static_cast<int32_t>(source.Fields().size()); ++f)
      records.back().push_back(source.Value(f).value_or(u"<none>"));
  }
  return records;
}

TEST(CsvDataSource, QuotedFieldsReadBackExactly) {
  auto source = CsvDataSource::FromText(
      "\xEF\xBB\xBFName,Address,Note\r\n"
      "Ann,\"1 Main St, Oslo\",\"two\nlines\"\r\n"
      "\"Bob \"\"B\"\"\",,\xC3\xA9t\xC3\xA9\n"
      "Cy,Rome,\n");
  ASSERT_EQ(source->Fields().size(), 3u);
  EXPECT_EQ(source->Fields()[1].name, u"Address");
  EXPECT_EQ(source->Fields()[1].display_label, u"Address");
  // The line of names is not counted, and the line break inside the quoted field does not start a
  // new record. Records may end in CR LF or in LF alone.
  EXPECT_EQ(source->RecordCount(), 3);
  EXPECT_EQ(AllRecords(*source),
            (std::vector<std::vector<std::u16string>>{{u"Ann", u"1 Main St, Oslo", u"two\nlines"},
                                                      {u"Bob \"B\"", u"", u"\u00E9t\u00E9"},
                                                      {u"Cy", u"Rome", u""}}));
  // The last step keeps the last record current.
  EXPECT_EQ(source->CurrentRecord(), 2);
  // An index outside the fields gives no value instead of an error.
  EXPECT_EQ(source->Value(3), std::nullopt);
  EXPECT_EQ(source->Value(-1), std::nullopt);
}

TEST(CsvDataSource, BadFilesAreRefusedNamingTheLine) {
  struct Case {
    std::string text;
    std::string message;  // a part of the error
  };
  const Case cases[] = {
      {"a,b\n1,\"open\n2,3\n", "line 2: a quoted field is not closed"},
      {"a,b\n1,x\"y\n", "line 2: a quote inside an unquoted field"},
      {"a,b\n\"1\"x,2\n", "line 2: text after a closing quote"},
      {"a\n1,2\n", "more fields than names"},
      {"a,b\n\xC3\x28,1\n", "not valid UTF-8"},
      {"", "no field names"},
      {std::string(1001, ','), "more than 1000 fields"},
      {"a\n" + std::string((size_t{1} << 20) + 1, 'x'), "longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      CsvDataSource::FromText(c.text);
      // Reached when nothing was thrown. It records the failure and lets the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const CsvDataSourceError& e) {
      EXPECT_NE(Utf16ToUtf8(e.Message()).find(c.message), std::string::npos)
          << Utf16ToUtf8(e.Message());
    }
  }
}

TEST(CsvDataSource, OpensAFileAndRefusesAMissingOne) {
  const std::string path = testing::TempDir() + "/merge.csv";
  {
    // The inner block closes the stream, so the text is written out before Open reads the file.
    std::ofstream out(path, std::ios::binary);
    out << "Name\nAnn\n";
  }
  EXPECT_EQ(CsvDataSource::Open(path)->RecordCount(), 1);
  EXPECT_THROW(CsvDataSource::Open(path + ".missing"), CsvDataSourceError);
}

TEST(MemoryTabularDataSource, AnInactiveSourceHasNoFieldsNorRecordsAndReportsTheChange) {
  MemoryTabularDataSource source({u"Name", u"City"}, {{u"Ann", u"Oslo"}, {u"Bob"}});
  int changes = 0;
  // Counts the notifications, to show that switching the source off reports exactly one change.
  source.Changed().Add([&] { ++changes; });
  EXPECT_EQ(source.FieldIndex(u"City"), 1);
  // Field names are matched with letter case, and an unknown name gives -1.
  EXPECT_EQ(source.FieldIndex(u"city"), -1);
  source.Next();
  EXPECT_EQ(source.Value(1), u"");  // a short record
  // Switching off hides fields, records and values together, even though a record was current.
  source.SetActive(false);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(source.Fields().empty());
  EXPECT_EQ(source.RecordCount(), 0);
  EXPECT_EQ(source.FieldIndex(u"City"), -1);
  EXPECT_EQ(source.Value(0), std::nullopt);
}

}  // namespace
}  // namespace qw
