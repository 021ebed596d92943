/*
 * Checks that zip entries become package parts, that a part's bytes are copied to a memory stream
 * on demand, and that streams are found by identifier. GetMemoryStream adds the new stream to the
 * list its caller passes in and hands out the same one on later calls.
 */
#include "formats/import/package_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/zip_test_archive.h"

namespace qw {
namespace {

std::string Text(Stream& stream) {
  auto bytes = stream.ReadToEnd();
  return {bytes.begin(), bytes.end()};
}

TEST(PackageFile, MemoryStreamIsMadeOnceFromTheStartAndListedOnce) {
  auto bytes = std::make_unique<MemoryStream>(std::string_view("part bytes"));
  bytes->SetPosition(5);  // read before: the copy still holds the whole part
  PackageFile file(u"word/document.xml", std::move(bytes), 10);
  PackageStreamList owner;
  MemoryStream& first = file.GetMemoryStream(owner);
  MemoryStream& second = file.GetMemoryStream(owner);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(owner.size(), 1u);
  EXPECT_EQ(first.Position(), 0);
  EXPECT_EQ(Text(first), "part bytes");
  // Copying leaves the part's own stream where its last reader stopped, at 5, although the copy
  // begins at 0 and holds all 10 bytes.
  EXPECT_EQ(file.Stream().Position(), 5);

  PackageFile empty(u"empty", std::make_unique<MemoryStream>(), 0);
  EXPECT_EQ(empty.GetMemoryStream(owner).Size(), 0);
  EXPECT_EQ(owner.size(), 2u);
}

TEST(PackageFile, ReadsEveryPartWithSlashesAndRefusesOversizedArchives) {
  MemoryStream archive(testing::MakeZip({{"[Content_Types].xml", "<Types/>"},
                                         {"word\\media\\image1.png", "PNG"},
                                         {"word/", ""},
                                         {"word/document.xml", std::string(3000, 'd')}}));
  PackageFileList files = ReadPackageFiles(archive);
  // Four entries give three files, because the folder entry word/ is left out. The indexes used
  // below need all three, hence ASSERT.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1]->FileName(), u"word/media/image1.png");
  PackageFile* image = FindPackageFile(files, u"word\\media\\image1.png");
  ASSERT_EQ(image, files[1].get());
  PackageStreamList owner;
  EXPECT_EQ(Text(image->GetMemoryStream(owner)), "PNG");
  EXPECT_EQ(FindPackageFile(files, u"word/Document.xml"), nullptr);
  EXPECT_EQ(files[2]->StreamLength(), 3000);

  // The entries unpack to 8 + 3 + 3000 = 3011 bytes, over the total of 2000 allowed here.
  EXPECT_THROW(ReadPackageFiles(archive, ZipLimits{.max_total_uncompressed_size = 2000}),
               ZipException);
  MemoryStream not_zip(std::string_view("not an archive at all"));
  EXPECT_THROW(ReadPackageFiles(not_zip), ZipException);
}

TEST(PackageStreamTable, LooksUpByExactIdentifier) {
  MemoryStream a;
  MemoryStream b;
  PackageStreamTable table;
  table.Add(u"rId1", &a);
  EXPECT_THROW(table.Add(u"rId1", &b), ListIndexError);
  table.AddOrSetValue(u"rId2", &b);
  EXPECT_EQ(table.GetItem(u"rId2"), &b);
  EXPECT_THROW((void)table.GetItem(u"RID2"), ListIndexError);
  // For a missing identifier GetItem throws, TryGetValue gives nullopt and GetValueDef gives the
  // caller's fallback.
  EXPECT_EQ(table.TryGetValue(u"rId3"), std::nullopt);
  EXPECT_EQ(table.TryGetValue(u"rId2"), &b);
  EXPECT_EQ(table.GetValueDef(u"rId3", &a), &a);
  EXPECT_TRUE(table.ContainsValue(&b));
}

}  // namespace
}  // namespace qw
