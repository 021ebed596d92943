/*
 * Checks memory and file streams, then an atomic save that takes a target path and a callback
 * writing the content. Tests that touch files work in their own TempFolder, and the save tests
 * often inspect the folder's entries too, since a leftover temporary is a failure even when the
 * document is right. Some tests call the detail version to run the same save with an unnamed and a
 * named temporary. Crashes and concurrent saves are imitated with a killed child process and a
 * held file lock.
 */
#include "base/stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qw {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates a fresh folder and deletes it with all its content at the end of the scope. The process
// id keeps parallel test processes apart, and the shared counter separates folders made within one
// process.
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
  // Writing at 4 replaces the o of hello with X and appends YZ, which makes 7 bytes.
  stream.SetPosition(4);
  stream.Write(std::string_view("XYZ"));  // overwrites and grows
  EXPECT_EQ(stream.Size(), 7);
  // Seeking past the end is allowed and leaves the size alone; a negative position throws.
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
  // ReadToEnd starts at the current position, so three of the ten bytes remain.
  in.SetPosition(7);
  const std::vector<uint8_t> tail = in.ReadToEnd();
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");

  try {
    FileStream missing(folder.Path() / "missing.txt", FileStream::Mode::Read);
    FAIL() << "opened a missing file";
  } catch (const StreamException& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
  // Opening a folder for reading succeeds on Linux, so the refusal needs a check of the file type.
  EXPECT_THROW(FileStream(folder.Path(), FileStream::Mode::Read), StreamException);
  // Devices and pipes are no documents: reading /dev/zero would never end.
  EXPECT_THROW(FileStream("/dev/zero", FileStream::Mode::Read), StreamException);
  // No process writes to this pipe, and a plain blocking open for reading would wait for one, so
  // the constructor has to refuse it without hanging.
  const fs::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(FileStream(fifo, FileStream::Mode::Read), StreamException);
}

TEST(Stream, AtomicSaveReplacesOnlyWhenComplete) {
  TempFolder folder;
  const fs::path name = folder.Path() / "doc.txt";
  { std::ofstream(name, std::ios::binary) << "old"; }
  ::chmod(name.c_str(), 0640);

  // The callback fails after writing some bytes; its exception must reach the caller while the old
  // content stays untouched.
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
  // One entry means that doc.txt is alone: the failed save of new.txt left neither a document nor
  // a temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
      << "the temporary file was left behind";

  SaveFileAtomically(name, [](Stream& stream) { stream.Write(std::string_view("new")); });
  EXPECT_EQ(ReadFile(name), "new");
  // The mode set before the save, 0640, must carry over to the replaced content.
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
      << "a temporary file stayed beside the saved one";

  // Missing parent folders are reported as an error, not created.
  EXPECT_THROW(SaveFileAtomically(folder.Path() / "no" / "such" / "folder.txt", [](Stream&) {}),
               StreamException);
}

TEST(Stream, AtomicSaveWritesThroughSymbolicLinks) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "real");
  const fs::path real = folder.Path() / "real" / "doc.txt";
  { std::ofstream(real, std::ios::binary) << "old"; }
  const fs::path link = folder.Path() / "link.txt";
  // The target is relative, so it must be resolved against the folder holding the link, not the
  // working directory.
  fs::create_symlink(fs::path("real") / "doc.txt", link);
  const fs::path link_to_link = folder.Path() / "link2.txt";
  fs::create_symlink("link.txt", link_to_link);

  // Both links have to be followed to the real file; replacing the outer name would turn a link
  // into a plain file.
  SaveFileAtomically(link_to_link, [](Stream& stream) { stream.Write(std::string_view("new")); });
  EXPECT_TRUE(fs::is_symlink(link_to_link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");

  const fs::path loop = folder.Path() / "loop.txt";
  // A link to itself never reaches a file, so following links must end in an error.
  fs::create_symlink("loop.txt", loop);
  EXPECT_THROW(SaveFileAtomically(loop, [](Stream&) {}), StreamException);
}

TEST(Stream, AtomicSaveRemovesTemporariesOfKilledSaves) {
  TempFolder folder;
  const fs::path name = folder.Path() / "doc.txt";
  // What a save killed halfway leaves, and names that only look alike.
  const std::vector<std::string> leftovers = {".doc.txt.a1B2c3"};
  // In turn: a suffix one character short, one character long, another document's name, and no
  // leading dot. Only a dot, this document's name, a dot and six characters count as a leftover
  // here.
  const std::vector<std::string> kept = {".doc.txt.a1B2c", ".doc.txt.a1B2c3x", ".other.txt.a1B2c3",
                                         "doc.txt.a1B2c3"};
  for (const auto& file : leftovers) std::ofstream(folder.Path() / file) << "half";
  for (const auto& file : kept) std::ofstream(folder.Path() / file) << "keep";

  SaveFileAtomically(name, [](Stream& stream) { stream.Write(std::string_view("new")); });
  for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(folder.Path() / file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(folder.Path() / file)) << file;
  EXPECT_EQ(ReadFile(name), "new");
}

// Returns a set, so comparisons do not depend on the order in which the folder lists its entries.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Pairs each way of making the temporary with a label that failed expectations print.
struct TemporaryKind {
  const char* what;
  detail::SaveTemporary temporary;
};
const TemporaryKind kTemporaryKinds[] = {{"unnamed", detail::SaveTemporary::Unnamed},
                                         {"named", detail::SaveTemporary::Named}};

// The temporary's name does not grow with the document's: a name of the longest length the file
// system takes is saved in place, new and over an existing file.
TEST(Stream, AtomicSaveOfTheLongestNameSavesInPlace) {
  for (const TemporaryKind& kind : kTemporaryKinds) {
    TempFolder folder;
    // 251 plus the 4 of the extension gives 255, so a temporary named by adding anything to this
    // name would be refused.
    const std::string long_name = std::string(251, 'n') + ".txt";
    ASSERT_EQ(long_name.size(), 255U);
    const fs::path name = folder.Path() / long_name;
    detail::SaveFileAtomically(
        name, [](Stream& stream) { stream.Write(std::string_view("first")); }, kind.temporary);
    EXPECT_EQ(ReadFile(name), "first") << kind.what;
    ::chmod(name.c_str(), 0640);
    detail::SaveFileAtomically(
        name, [](Stream& stream) { stream.Write(std::string_view("second")); }, kind.temporary);
    EXPECT_EQ(ReadFile(name), "second") << kind.what;
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << kind.what;
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{long_name}) << kind.what;
  }
}

// A save killed while it writes (a process ended by SIGKILL) leaves the old file as it was, and
// its temporary is either never seen or gone after the next save of any document of the folder.
TEST(Stream, AtomicSaveKilledMidwayLeavesNothingAfterTheNextSave) {
  for (const TemporaryKind& kind : kTemporaryKinds) {
    TempFolder folder;
    const fs::path name = folder.Path() / "doc.txt";
    { std::ofstream(name, std::ios::binary) << "old"; }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child dies inside the callback, so no destructor or cleanup code runs. Should it
    // survive, it leaves through _exit, which keeps it from running the remaining tests or
    // deleting the folder it shares with the parent.
    if (child == 0) {
      detail::SaveFileAtomically(
          name,
          [](Stream& stream) {
            stream.Write(std::string(1 << 20, 'x'));
            ::raise(SIGKILL);
          },
          kind.temporary);
      ::_exit(0);
    }
    int status = 0;
    // Waiting first ensures the child is gone, along with any lock it held, before the folder is
    // examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << kind.what;
    EXPECT_EQ(ReadFile(name), "old") << kind.what;
    if (kind.temporary == detail::SaveTemporary::Unnamed) {
      EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"doc.txt"}) << "never seen";
    }
    // Saving a different document shows that the cleanup is not tied to the name of the
    // interrupted one.
    SaveFileAtomically(folder.Path() / "other.txt",
                       [](Stream& stream) { stream.Write(std::string_view("other")); });
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"doc.txt", "other.txt"})) << kind.what;
    EXPECT_EQ(ReadFile(name), "old") << kind.what;
  }
}

// The short temporaries are removed by a save of any name; names that only look alike, a
// temporary that another save still holds, and links are left alone.
TEST(Stream, AtomicSaveRemovesShortTemporariesOfEveryNameButNoneInUse) {
  TempFolder folder;
  const std::string prefix(kSaveTemporaryPrefix);
  const std::vector<std::string> leftovers = {prefix + "a1B2c3", prefix + "ZZZZZZ"};
  const std::vector<std::string> kept = {prefix + "a1B2c", prefix + "a1B2c3x",
                                         prefix.substr(1) + "a1B2c3", ".qw-sav-a1B2c3"};
  for (const auto& file : leftovers) std::ofstream(folder.Path() / file) << "half";
  for (const auto& file : kept) std::ofstream(folder.Path() / file) << "keep";
  // The name fits the pattern with its six characters, so the lock alone marks this file as in
  // use. A flock belongs to the open file description, so it also conflicts with a second open in
  // this same process.
  const fs::path in_use = folder.Path() / (prefix + "inUse1");
  std::ofstream(in_use) << "being written";
  const int lock = ::open(in_use.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const fs::path outside = folder.Path() / "outside.txt";
  std::ofstream(outside) << "linked";
  // The link and the folder below also have matching names; their type must spare them, and the
  // link's target must stay intact.
  const fs::path link = folder.Path() / (prefix + "link01");
  fs::create_symlink(outside, link);
  const fs::path sub_folder = folder.Path() / (prefix + "dir001");
  fs::create_directory(sub_folder);

  SaveFileAtomically(folder.Path() / "doc.txt",
                     [](Stream& stream) { stream.Write(std::string_view("new")); });
  for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(folder.Path() / file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(folder.Path() / file)) << file;
  EXPECT_TRUE(fs::exists(in_use));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(outside), "linked");
  EXPECT_TRUE(fs::is_directory(sub_folder));
  ::close(lock);
}

TEST(Stream, AtomicSaveErrorsNameTheDocument) {
  TempFolder folder;
  const fs::path name = folder.Path() / "missing" / "doc.txt";
  try {
    SaveFileAtomically(name, [](Stream&) {});
    FAIL() << "a missing folder took a new file";
  } catch (const StreamException& e) {
    const std::string message = e.what();
    // The message must quote the path the caller asked for, not that of the temporary.
    EXPECT_NE(message.find("\"" + name.string() + "\""), std::string::npos) << message;
    EXPECT_EQ(message.find(".doc.txt."), std::string::npos) << message;
  }
  try {
    // The third argument is the name to report in place of the path being opened.
    FileStream(folder.Path() / "missing" / ".doc.txt.x1y2z3", FileStream::Mode::Create, name);
    FAIL() << "opened a file in a missing folder";
  } catch (const StreamException& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + name.string() + "\""), std::string::npos);
  }
}

}  // namespace
}  // namespace qw
