/*
 * Checks the INI reader and writer in memory and through a file: names match without regard to
 * case, bad numbers fall back to the caller's default, and saved text reads back the same.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qw {
namespace {

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  IniFile ini;
  ini.Parse(
      "\xEF\xBB\xBF"
      "orphan=1\n"
      "; comment\n"
      "[ Main ]\r\n"
      "  Name = Value with spaces \r\n"
      "no equals sign\n"
      "name=second\n"
      "[other]\n"
      "x=\n"
      "[MAIN]\n"
      "Extra=3\n");
  // The later value replaces the earlier one but keeps its place in the text written below.
  EXPECT_EQ(ini.ReadString("main", "NAME", "-"), "second");
  EXPECT_EQ(ini.ReadString("Main", "extra", "-"), "3");
  EXPECT_TRUE(ini.ValueExists("OTHER", "X"));
  EXPECT_EQ(ini.ReadString("other", "x", "-"), "");
  // A key ahead of the first section header belongs to no section and is dropped.
  EXPECT_FALSE(ini.ValueExists("main", "orphan"));
  EXPECT_FALSE(ini.SectionExists("missing"));
  // Sections named twice merge, and the text keeps the first spelling and order.
  EXPECT_EQ(ini.ToText(), "[Main]\nName=second\nExtra=3\n\n[other]\nx=\n\n");
}

TEST(IniFile, ReadsOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // -99 is the default passed in, so it marks text that was refused. 2147483648 is one more than
  // an int32_t can hold and must not wrap.
  const Case cases[] = {{"12", 12},    {"+7", 7},           {"-3", -3},   {"", -99}, {"12a", -99},
                        {"0x10", -99}, {"2147483648", -99}, {"+-1", -99}, {" ", -99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IniFile ini;
    ini.WriteString("s", "k", c.text);
    EXPECT_EQ(ini.ReadInteger("s", "k", -99), c.expected);
  }
  IniFile ini;
  ini.WriteBool("s", "on", true);
  ini.WriteInteger("s", "two", 2);
  // Any number other than zero should count as true, not just 1.
  EXPECT_TRUE(ini.ReadBool("s", "two", false));
  EXPECT_TRUE(ini.ReadBool("s", "on", false));
  EXPECT_FALSE(ini.ReadBool("s", "missing", false));
}

TEST(IniFile, SavesAndReadsBackAFile) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("qw_ini_test_" + std::to_string(::getpid())) / "nested";
  const auto path = folder / "settings.ini";
  {
    IniFile ini(path);  // missing: empty
    EXPECT_FALSE(ini.SectionExists("s"));
    ini.WriteString("s", "k", "v");
    // Neither folder exists yet, so Save has to create both levels.
    ini.Save();
  }
  const IniFile back(path);
  EXPECT_EQ(back.ReadString("S", "K", ""), "v");
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace qw
