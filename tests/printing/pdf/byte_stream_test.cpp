/*
 * Checks that saving bytes replaces a file whole and reports a missing folder, and that the memory
 * stream keeps one position for reading and writing.
 */
#include "printing/pdf/byte_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pdf_test_support.h"

namespace qw::pdf {
namespace {

TEST(SaveBytesToFile, ReplacesTheFileAndKeepsItsPermissions) {
  testing::TempDir dir;
  const auto path = dir.File("out.pdf");
  const std::vector<uint8_t> first = {'a'};
  SaveBytesToFile(path, first);
  // A mode narrower than the usual default, so a replacement that did not carry the old mode over
  // would show.
  chmod(path.c_str(), 0600);
  const std::vector<uint8_t> second = {'b', 'c'};
  SaveBytesToFile(path, second);
  EXPECT_EQ(testing::ReadFileBytes(path), "bc");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Only the target is left in the folder: no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(SaveBytesToFile, MissingFolderIsAnError) {
  testing::TempDir dir;
  const auto missing = dir.File("no-such-folder") / "out.pdf";
  EXPECT_THROW(SaveBytesToFile(missing, std::vector<uint8_t>{'x'}), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(MemoryStream, WritesReadsAndSeeks) {
  MemoryStream s;
  s.Write(std::string_view("hello"));
  s.Seek(1);
  // Overwrites one byte in place: the length stays 5 and the position moves from 1 to 2.
  s.Write(std::string_view("E"));
  EXPECT_EQ(s.Position(), 2);
  s.Seek(0);
  uint8_t buffer[8] = {};
  EXPECT_EQ(s.Read(buffer), 5u);
  EXPECT_EQ(std::string(buffer, buffer + 5), "hEllo");
  // Seeking past the end is allowed; the read there just gives nothing.
  s.Seek(10);
  EXPECT_EQ(s.Read(buffer), 0u);
}

}  // namespace
}  // namespace qw::pdf
