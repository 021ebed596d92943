#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/editing/insert_commands.h"
#include "control/spelling/rich_edit_auto_correct_service.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_options.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/selection.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

using AutoCorrectTest = testing::SpellingControlTest;

class AutoCorrectTyping : public AutoCorrectTest {
 protected:
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      InsertTextCommand command(*control_, std::u16string(1, c));
      command.SetCommandSourceType(CommandSourceType::Keyboard);
      command.Execute();
    }
    control_->Pump();
  }
  // The address of each hyperlink of the main story.
  std::vector<std::u16string> Links() {
    std::vector<std::u16string> links;
    FieldCollection& fields = Main().Fields();
    for (int32_t i = 0; i < fields.Count(); ++i)
      if (const HyperlinkInfo* info = Main().HyperlinkInfos().TryGetHyperlinkInfo(i))
        links.push_back(info->navigate_uri);
    return links;
  }
  void DetectUrls(bool value) { Model().Options().AutoCorrectOptions().SetDetectUrls(value); }
};

TEST_F(AutoCorrectTyping, TypedAddressesBecomeHyperlinksOnlyWhereLinksMayBe) {
  struct Case {
    const char* what;
    std::u16string typed;
    bool detect;
    DocumentCapability hyperlinks;
    std::vector<std::u16string> links;
  };
  const Case cases[] = {
      {"web", u"see www.example.com ", true, DocumentCapability::Default, {u"www.example.com"}},
      {"mail",
       u"user@example.com ",
       true,
       DocumentCapability::Default,
       {u"mailto:user@example.com"}},
      {"at the story start",
       u"www.example.com ",
       true,
       DocumentCapability::Enabled,
       {u"www.example.com"}},
      {"after a parenthesis the address takes it",
       u"(www.example.com ",
       true,
       DocumentCapability::Default,
       {}},
      {"detection off", u"www.example.com ", false, DocumentCapability::Default, {}},
      {"links disabled", u"www.example.com ", true, DocumentCapability::Disabled, {}},
      {"links hidden", u"www.example.com ", true, DocumentCapability::Hidden, {}},
      {"no address", u"plain words ", true, DocumentCapability::Default, {}},
  };
  for (const Case& c : cases) {
    Load(u"");
    DetectUrls(c.detect);
    static_cast<DocumentCapabilitiesOptions&>(Model().DocumentCapabilities())
        .SetHyperlinks(c.hyperlinks);
    Type(c.typed);
    EXPECT_EQ(Links(), c.links) << c.what;
  }
}

TEST_F(AutoCorrectTyping, ASecondSpaceTriggersNothingAndUndoRestoresTheTypedWord) {
  Load(u"");
  DetectUrls(true);
  Type(u"www.example.com ");
  ASSERT_EQ(Links().size(), 1U);
  Type(u" ");
  EXPECT_EQ(Links().size(), 1U);
  Model().History().Undo();  // the second space
  Model().History().Undo();  // the hyperlink
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(Inner().Text(), u"www.example.com ");
}

TEST_F(AutoCorrectTyping, AThrowingProviderIsSkippedAndARegisteredOneComesFirst) {
  struct Throwing final : IAutoCorrectProvider {
    int asked = 0;
    std::unique_ptr<RichEditAutoCorrectInfo> CalculateAutoCorrectInfo() override {
      ++asked;
      throw RichEditException(u"provider failed");
    }
  };
  auto throwing = std::make_shared<Throwing>();
  auto service = std::dynamic_pointer_cast<AutoCorrectService>(
      Model().Services()->GetService<IAutoCorrectService>());
  ASSERT_NE(service, nullptr);
  service->RegisterProvider(throwing);
  Load(u"");
  DetectUrls(true);
  Type(u"www.example.com ");
  EXPECT_GT(throwing->asked, 0);
  EXPECT_EQ(Links().size(), 1U);
  service->UnregisterProvider(throwing);
}

TEST_F(AutoCorrectTyping, AParagraphMarkEndsTheWordBeforeTheCaret) {
  Load(u"www.first.com\r");
  DetectUrls(true);
  const int32_t second = Main().DocumentEndLogPosition();
  Model().FullSelection()->SetStart(second);
  Model().FullSelection()->SetEnd(second);
  Type(u"www.example.com ");
  EXPECT_EQ(Links(), (std::vector<std::u16string>{u"www.example.com"}));
  EXPECT_EQ(Main().Paragraphs().Count(), 2);
}

TEST(AddressExpressionsTest, WholeMatchesOfTheWebAndMailExpressions) {
  const std::u16string& web = UrlAutoCorrectProvider::WebAddressPattern();
  EXPECT_NE(web.find(u"[^\\s\u0060!()"), std::u16string::npos);
  const std::u16string& mail = UrlAutoCorrectProvider::EmailAddressPattern();
  EXPECT_NE(mail.find(u"^_\u0060{|}~]+(?:"), std::u16string::npos);
  struct Case {
    std::u16string text;
    bool valid;
  };
  const Case cases[] = {
      {u"www.example.com", true},
      {u"WWW.Example.COM", true},
      {u"http://example.com/path?q=1", true},
      {u"example.com/page", true},
      {u"user@example.com", true},
      {u"mailto:user@example.com", true},
      {u"first.last+tag@mail.example.org", true},
      {u"example.com", false},
      {u"www.example.com.", false},
      {u"(www.example.com", false},
      {u"plain", false},
      {u"user@", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UrlAutoCorrectProvider::IsValidUrl(c.text), c.valid)
        << std::string(c.text.begin(), c.text.end());
}

}  // namespace
}  // namespace qw
