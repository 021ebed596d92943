#include "base/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qw {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("qw_stream_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(Stream, MemoryStreamReadsWritesAndSeeks) {
  MemoryStream stream(std::string_view("hello"));
  uint8_t buffer[3];
  EXPECT_EQ(stream.Read(buffer), 3u);
  EXPECT_EQ(stream.Position(), 3);
  stream.SetPosition(4);
  stream.Write(std::string_view("XYZ"));  // overwrites and grows
  EXPECT_EQ(stream.Size(), 7);
  stream.SetPosition(10);
  EXPECT_EQ(stream.Read(buffer), 0u);  // past the end reads nothing
  stream.SetPosition(0);
  const std::vector<uint8_t> all = stream.ReadToEnd();
  EXPECT_EQ(std::string(all.begin(), all.end()), "hellXYZ");
  EXPECT_THROW(stream.SetPosition(-1), StreamException);
}

TEST(Stream, FileStreamReadsWhatWasWrittenAndNamesMissingFiles) {
  TempFolder folder;
  const fs::path name = folder.Path() / "a.bin";
  {
    FileStream out(name, FileStream::Mode::Create);
    out.Write(std::string_view("0123456789"));
  }
  FileStream in(name, FileStream::Mode::Read);
  EXPECT_EQ(in.Size(), 10);
  in.SetPosition(7);
  const std::vector<uint8_t> tail = in.ReadToEnd();
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");

  try {
    FileStream missing(folder.Path() / "missing.txt", FileStream::Mode::Read);
    FAIL() << "opened a missing file";
  } catch (const StreamException& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
  EXPECT_THROW(FileStream(folder.Path(), FileStream::Mode::Read), StreamException);
  // Devices and pipes are no documents: reading /dev/zero would never end.
  EXPECT_THROW(FileStream("/dev/zero", FileStream::Mode::Read), StreamException);
  const fs::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(FileStream(fifo, FileStream::Mode::Read), StreamException);
}

TEST(Stream, AtomicSaveReplacesOnlyWhenComplete) {
  TempFolder folder;
  const fs::path name = folder.Path() / "doc.txt";
  { std::ofstream(name, std::ios::binary) << "old"; }
  ::chmod(name.c_str(), 0640);

  EXPECT_THROW(SaveFileAtomically(name,
                                  [](Stream& stream) {
                                    stream.Write(std::string_view("half"));
                                    throw StreamException("disk full");
                                  }),
               StreamException);
  EXPECT_EQ(ReadFile(name), "old");
  EXPECT_THROW(SaveFileAtomically(folder.Path() / "new.txt",
                                  [](Stream&) { throw StreamException("disk full"); }),
               StreamException);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
      << "the temporary file was left behind";

  SaveFileAtomically(name, [](Stream& stream) { stream.Write(std::string_view("new")); });
  EXPECT_EQ(ReadFile(name), "new");
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
      << "a temporary file stayed beside the saved one";

  EXPECT_THROW(SaveFileAtomically(folder.Path() / "no" / "such" / "folder.txt", [](Stream&) {}),
               StreamException);
}

}  // namespace
}  // namespace qw
