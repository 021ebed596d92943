/*
 * Writes compound files in memory and reads them back, then damages them to see where the reader
 * refuses. SampleFile supplies the common input: a few small streams and one large one, some
 * inside nested storages. The reader is used in two steps, Find to turn a path into an entry index
 * and ReadStream to follow that entry's sectors, so damage can surface either on opening or on
 * reading. A last test hands a file to a separate Python reader, which catches mistakes that
 * writer and reader might share.
 */
#include "platform/cfb/compound_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qw {
namespace {

// The term i * 7 repeats after 256 bytes, so by itself it would make 512-byte sectors identical.
// Adding i >> 9 makes neighbouring sectors differ, and a reader that swaps them is caught.
std::vector<uint8_t> Filled(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return bytes;
}

// Overwrites four bytes in place, lowest byte first. The caller must pass an offset with four
// bytes left behind it.
void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> SampleFile() {
  CompoundFileWriter writer;
  writer.AddStream(u"EncryptionInfo", Filled(300, 1));
  writer.AddStream(u"EncryptedPackage", Filled(70000, 2));
  // The literal is split after the escape because a hexadecimal escape takes in as many digits as
  // follow, and the D and a of DataSpaces are hexadecimal digits. Before Primary no split is
  // needed, since P is not one.
  writer.AddStream(
      u"\x0006"
      u"DataSpaces/Version",
      Filled(76, 3));
  writer.AddStream(
      u"\x0006"
      u"DataSpaces/TransformInfo/StrongEncryptionTransform/\x0006Primary",
      Filled(200, 4));
  return writer.Save();
}

TEST(CompoundFile, WrittenStreamsReadBack) {
  const std::vector<uint8_t> file = SampleFile();
  CompoundFileReader reader(file);
  struct Case {
    std::u16string path;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {u"EncryptionInfo", Filled(300, 1)},
      {u"encryptedpackage", Filled(70000, 2)},
      {u"\x0006"
       u"DataSpaces/Version",
       Filled(76, 3)},
      {u"\x0006"
       u"DataSpaces/TransformInfo/StrongEncryptionTransform/\x0006Primary",
       Filled(200, 4)},
  };
  // The second path is in lower case while the stream was added in mixed case, so the lookup has
  // to ignore case.
  for (const Case& c : cases) {
    const std::optional<uint32_t> entry = reader.Find(c.path);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(reader.ReadStream(*entry), c.bytes);
  }
  EXPECT_FALSE(reader.Find(u"Missing").has_value());
  // DataSpaces was never added by itself; the writer made the storage from the path of the streams
  // below it.
  EXPECT_TRUE(reader
                  .Entries()[*reader.Find(u"\x0006"
                                          u"DataSpaces")]
                  .is_storage);
}

TEST(CompoundFile, ManyFatSectorsUseTheDifat) {
  // 130 FAT sectors cover 8 MB: more than the header's 109 slots.
  CompoundFileWriter writer;
  // The stream fills 8 MB / 512 = 16384 sectors. A FAT sector holds 128 entries, so the data alone
  // needs 128 FAT sectors.
  writer.AddStream(u"Big", Filled(8 * 1024 * 1024, 9));
  const std::vector<uint8_t> file = writer.Save();
  CompoundFileReader reader(file);
  EXPECT_EQ(reader.ReadStream(*reader.Find(u"Big")), Filled(8 * 1024 * 1024, 9));
}

TEST(CompoundFile, NamesCompareAsTheFormatSays) {
  // Length decides first, so the two-letter name sorts before the three-letter one. Names of equal
  // length are then compared without regard to case.
  EXPECT_LT(CompareCompoundFileNames(u"Zz", u"aaa"), 0);
  EXPECT_EQ(CompareCompoundFileNames(u"Root", u"ROOT"), 0);
  EXPECT_GT(CompareCompoundFileNames(u"b", u"A"), 0);
}

TEST(CompoundFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = SampleFile();
  CompoundFileReader reader(good);
  const uint32_t package = *reader.Find(u"EncryptedPackage");
  const uint32_t start = reader.Entries()[package].start_sector;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool on_open;
  };
  // Reads the number of the first FAT sector from the header, lowest byte first.
  const uint32_t fat_sector = good[76] | (good[77] << 8) | (good[78] << 16) | (good[79] << 24);
  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512.
  const size_t fat_offset = (static_cast<size_t>(fat_sector) + 1) * 512;
  // The flag on_open tells which step must fail. The two cases with false rewrite the FAT entry at
  // start + 3, either back to start or to a sector far outside the file. That harms just the
  // package's chain, so the file still opens and the error comes from ReadStream.
  const Case cases[] = {
      {"short", [](std::vector<uint8_t>& f) { f.resize(100); }, true},
      {"signature", [](std::vector<uint8_t>& f) { f[0] = 0; }, true},
      {"sector shift", [](std::vector<uint8_t>& f) { f[30] = 20; }, true},
      {"fat count", [](std::vector<uint8_t>& f) { Put32(f, 44, 0x7FFFFFFF); }, true},
      {"directory start", [](std::vector<uint8_t>& f) { Put32(f, 48, 0xFFFFFF00); }, true},
      {"loop", [&](std::vector<uint8_t>& f) { Put32(f, fat_offset + 4 * (start + 3), start); },
       false},
      {"out of range",
       [&](std::vector<uint8_t>& f) { Put32(f, fat_offset + 4 * (start + 3), 0x00FFFFFF); }, false},
      {"cut", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, true},
  };
  for (const Case& c : cases) {
    // Works on a copy, so damage from one case does not reach the next.
    std::vector<uint8_t> file = good;
    c.damage(file);
    if (c.on_open) {
      EXPECT_THROW(CompoundFileReader{file}, CompoundFileException) << c.name;
      continue;
    }
    CompoundFileReader damaged(file);
    EXPECT_THROW(damaged.ReadStream(package), CompoundFileException) << c.name;
  }
}

// Our writer puts the FAT (and after it the DIFAT) last, so the file's last field is a FAT or
// DIFAT entry: it is read when it ends exactly at the end of the data, and a file one byte short
// of it is refused.
TEST(CompoundFile, TheLastFieldMayEndTheFileButNotRunPastIt) {
  CompoundFileWriter big;
  big.AddStream(u"Big", Filled(8 * 1024 * 1024, 9));
  // The sample is small enough to end in its FAT, while the big file needs a DIFAT and ends in
  // that.
  for (const std::vector<uint8_t>& file : {SampleFile(), big.Save()}) {
    EXPECT_NO_THROW(CompoundFileReader{file});
    const std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    EXPECT_THROW(CompoundFileReader{cut}, CompoundFileException) << file.size();
  }
}

// python3-olefile, a reader we did not write, lists our storages and streams with their sizes.
TEST(CompoundFile, AnIndependentReaderListsOurStreams) {
  if (std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-olefile is not installed";
  }
  // The process id in the name keeps test runs at the same time from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qw_cfb_" + std::to_string(::getpid()) + ".cfb");
  const std::vector<uint8_t> file = SampleFile();
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before Python opens the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The control character 6 is printed as ^ to keep the output readable. Sorting happens after
  // that replacement, which puts the ^ names behind those starting with E.
  const std::string command =
      "/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
      "print(';'.join(sorted('/'.join(p).replace(chr(6),'^')+'='+str(o.get_size('/'.join(p))) "
      "for p in o.listdir())))\" " +
      path.string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  std::filesystem::remove(path);
  EXPECT_EQ(output,
            "EncryptedPackage=70000;EncryptionInfo=300;^DataSpaces/TransformInfo/"
            "StrongEncryptionTransform/^Primary=200;^DataSpaces/Version=76\n");
}

}  // namespace
}  // namespace qw
