// The ZIP writer: entries in the order given, read back by our reader (libzip), and the same
// bytes for the same entries.
#include "platform/zip/zip_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exception.h"
#include "platform/zip/zip_reader.h"

namespace qw {
namespace {

std::vector<uint8_t> TwoEntries() {
  ZipWriter writer;
  writer.AddEntry("word\\document.xml", std::string(10000, 'a'));
  writer.AddEntry("[Content_Types].xml", std::string_view("<Types/>"));
  return writer.Finish();
}

TEST(ZipWriter, WritesEntriesInOrderThatReadBack) {
  const std::vector<uint8_t> archive = TwoEntries();
  ZipReader reader(archive);
  ASSERT_EQ(reader.EntryCount(), 2);
  EXPECT_EQ(reader.Entry(0).name, "word/document.xml");
  EXPECT_EQ(reader.Entry(1).name, "[Content_Types].xml");
  const std::vector<uint8_t> first = reader.ReadEntry(0);
  EXPECT_EQ(std::string(first.begin(), first.end()), std::string(10000, 'a'));
  // Deflated: the repeated text takes far less room than it holds.
  EXPECT_LT(archive.size(), 1000u);
  // A fixed time stamp: equal entries give equal bytes.
  EXPECT_EQ(TwoEntries(), archive);
}

TEST(ZipWriter, RefusesEmptyAndRepeatedNames) {
  ZipWriter writer;
  EXPECT_THROW(writer.AddEntry("", std::string_view("x")), Exception);
  writer.AddEntry("a/b", std::string_view("x"));
  EXPECT_THROW(writer.AddEntry("a\\b", std::string_view("y")), Exception);
  EXPECT_EQ(writer.EntryCount(), 1u);
}

}  // namespace
}  // namespace qw
