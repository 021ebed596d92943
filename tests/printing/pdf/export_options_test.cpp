/*
 * Sets export options, hands them to a File or a settings store, and checks what arrives on the
 * other side. A text that was never set yields its default, as does a stored key that is missing
 * or unreadable, and AssignTo writes the choices over what the File held before. The round trips
 * save into a temporary folder and read back into a second options object, so nothing can pass by
 * staying in memory.
 */
#include "printing/pdf/export_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "pdf_test_support.h"
#include "platform/ini/ini_file.h"
#include "printing/pdf/document.h"

namespace qw::pdf {
namespace {

TEST(ReportExportOptions, FreshOptionsHaveTheDefaults) {
  ReportExportOptions o;
  EXPECT_TRUE(o.EmbedFonts());
  EXPECT_TRUE(o.UseCIDFonts());
  EXPECT_TRUE(o.UseJPEGCompression());
  EXPECT_FALSE(o.CompressStreams());
  EXPECT_EQ(o.JPEGQuality(), 90);
  EXPECT_EQ(o.SecurityOptions().KeyLength(), EncryptKeyLength::Bits128);
  EXPECT_EQ(o.SecurityOptions().AllowActions(), kAllDocumentActions);
  EXPECT_EQ(o.Title(), u"NewReport");
  EXPECT_EQ(o.DefaultFileName(), u"NewReport");
}

TEST(ReportExportOptions, AssignedFlagsFollowTheDefaults) {
  ReportExportOptions o;
  // Storing the default creator does not count as assigning one: the flag tells whether the value
  // differs from the default, not whether the setter ran.
  o.SetCreator(ReportExportOptions::DefaultCreator());
  EXPECT_FALSE(o.IsCreatorAssigned());
  o.SetTitle(u"Výkaz");
  EXPECT_TRUE(o.IsTitleAssigned());
  EXPECT_EQ(o.DefaultFileName(), u"Výkaz");
  // Until a file name is set, the title stands in for it. Once "out" is set, a later title no
  // longer changes the name.
  o.SetDefaultFileName(u"out");
  o.SetTitle(u"Other");
  EXPECT_EQ(o.DefaultFileName(), u"out");

  ReportExportOptions copy;
  copy.Assign(o);
  EXPECT_EQ(copy.Title(), u"Other");
  EXPECT_TRUE(copy.DefaultFileNameAssigned());
}

TEST(ReportExportOptions, LoadsMissingKeysWithDefaultsAndRoundTrips) {
  IniFile ini;
  // AllowPrint=0 takes Print out, while permissions without a key stay granted. KeyLength=0
  // selects 40 bits, and "abc" is no number, so the quality falls back to 90. The section is in
  // lower case here and in mixed case in the saved file below; loading finds both.
  ini.Parse("[pdfsettings]\nAllowPrint=0\nKeyLength=0\nJPEGQuality=abc\n");
  ReportExportOptions o;
  o.LoadFromIniFile(ini, kPDFSettingsSection);
  DocumentActions expected = kAllDocumentActions;
  expected.Exclude(DocumentAction::Print);
  EXPECT_EQ(o.SecurityOptions().AllowActions(), expected);
  EXPECT_EQ(o.SecurityOptions().KeyLength(), EncryptKeyLength::Bits40);
  EXPECT_EQ(o.JPEGQuality(), 90);

  testing::TempDir dir;
  const auto path = dir.File("settings.ini");
  o.SetCompressStreams(true);
  o.SecurityOptions().SetUserPassword(SecretText(u"never stored"));
  o.SaveToIniFile(path);
  const std::string text = testing::ReadFileBytes(path);
  EXPECT_NE(text.find("[PDFSettings]\nCompressStreams=1\nEmbedFonts=1\n"), std::string::npos);
  EXPECT_EQ(text.find("never stored"), std::string::npos);
  // The constructor loads from the store it is given, so no separate load call is needed.
  ReportExportOptions back({OptionsStore::Kind::IniFile, path, {}});
  EXPECT_TRUE(back.CompressStreams());
  EXPECT_EQ(back.SecurityOptions().AllowActions(), expected);
}

TEST(ReportExportOptions, AssignToHandsEveryChoiceToTheFile) {
  ReportExportOptions o;
  o.SetEmbedFonts(false);
  o.SetUseCIDFonts(false);
  o.SetJPEGQuality(40);
  o.SetCompressStreams(true);
  o.SetUseJPEGCompression(false);
  o.SetAuthor(u"Eva");
  o.SetCreator(u"Writer");
  o.SetKeywords(u"a, b");
  o.SetSubject(u"Plan");
  o.SetTitle(u"Výkaz");
  o.SecurityOptions().SetEnabled(true);
  o.SecurityOptions().SetAllowActions({DocumentAction::Print});
  o.SignatureOptions().SetReason(u"approved");
  File file;
  // These start as the opposite of the options, so a false read back below can only come from
  // AssignTo.
  file.SetEmbedFonts(true);
  file.SetUseCIDFonts(true);
  file.SetUseJPEGCompression(true);
  o.AssignTo(file);
  EXPECT_FALSE(file.EmbedFonts());
  EXPECT_FALSE(file.UseCIDFonts());
  EXPECT_EQ(file.JPEGQuality(), 40);
  EXPECT_TRUE(file.CompressStreams());
  EXPECT_FALSE(file.UseJPEGCompression());
  const DocumentInfo& info = file.DocumentInfo();
  EXPECT_EQ(info.author, u"Eva");
  EXPECT_EQ(info.creator, u"Writer");
  EXPECT_EQ(info.keywords, u"a, b");
  EXPECT_EQ(info.subject, u"Plan");
  EXPECT_EQ(info.title, u"Výkaz");
  EXPECT_TRUE(file.SecurityOptions().Enabled());
  EXPECT_EQ(file.SecurityOptions().AllowActions(), DocumentActions{DocumentAction::Print});
  EXPECT_EQ(file.SignatureOptions().Reason(), u"approved");
  // The file keeps copies: later changes of the options do not reach it.
  o.SecurityOptions().SetEnabled(false);
  EXPECT_TRUE(file.SecurityOptions().Enabled());
}

TEST(ReportExportOptions, AssignToGivesUnsetTextsTheirDefaults) {
  ReportExportOptions o;
  File file;
  file.DocumentInfo().title = u"old";
  o.AssignTo(file);
  EXPECT_EQ(file.DocumentInfo().title, u"NewReport");
  EXPECT_EQ(file.DocumentInfo().creator, ReportExportOptions::DefaultCreator());
  EXPECT_EQ(file.JPEGQuality(), 90);
  EXPECT_TRUE(file.EmbedFonts());
}

TEST(ReportExportOptions, RegistryViewIsAnIniFileInTheConfigFolder) {
  testing::TempDir dir;
  const char* old = getenv("XDG_CONFIG_HOME");
  // Copied, because setenv may invalidate the pointer getenv returned. After that, old only tells
  // whether the variable was set at all.
  const std::string saved = old != nullptr ? old : "";
  // Must come before the first save: the registry file is created below this folder, and without
  // the redirect the test would write into the user's own configuration.
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  {
    ReportExportOptions o;
    o.SetJPEGQuality(55);
    o.SaveToRegistry("Software\\Quobrant\\Export");
    o.SaveToRegistry("");  // nothing for an empty key
    ReportExportOptions back;
    back.LoadFromRegistry("Software\\Quobrant\\Export");
    EXPECT_EQ(back.JPEGQuality(), 55);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "Quobrant Writer" / "registry.ini"));
  if (old != nullptr) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    // Restoring an empty string instead would leave the variable set where it was not before.
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace qw::pdf
