#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/utf.h"
#include "commands/editing/insert_commands.h"
#include "control/spelling/rich_edit_auto_correct_service.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/editors/spell_checker.h"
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

TEST_F(AutoCorrectTyping, AnAddressTypedInsideAFieldsResultStaysText) {
  Load(u"go see it now");
  DetectUrls(true);
  HyperlinkInfo link;
  link.navigate_uri = u"https://field.example";
  // Inside the result, after its first word and space, so that the typed address is a word of
  // its own. The story is changed and read with the formatter's token, as the control does.
  int32_t inside = -1;
  int32_t field_at_caret = -1;
  Formatter().BeginDocumentUpdate();
  FieldHyperlinkOperations(Main()).CreateHyperlink(3, 6, link);
  for (int32_t at = 0; at + 4 <= Main().DocumentEndLogPosition() && inside < 0; ++at)
    if (Main().GetPlainText(at, 4) == u"see ") inside = at + 4;
  if (inside >= 0)
    field_at_caret = Main().FindFieldIndexByRunIndex(
        DocumentModelPosition::FromLogPosition(&Main(), inside).RunIndex());
  Formatter().EndDocumentUpdate();
  ASSERT_EQ(Links(), (std::vector<std::u16string>{u"https://field.example"}));
  ASSERT_GE(inside, 0);
  ASSERT_GE(field_at_caret, 0);
  Model().Selections().Full()->SetStart(inside);
  Model().Selections().Full()->SetEnd(inside);
  Type(u"www.example.com ");
  EXPECT_EQ(Links(), (std::vector<std::u16string>{u"https://field.example"}));
  EXPECT_NE(Inner().Text().find(u"see www.example.com it"), std::u16string::npos);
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
  Model().Selections().Full()->SetStart(second);
  Model().Selections().Full()->SetEnd(second);
  Type(u"www.example.com ");
  EXPECT_EQ(Links(), (std::vector<std::u16string>{u"www.example.com"}));
  EXPECT_EQ(Main().Paragraphs().Count(), 2);
}

// The program's checker, remembering each word its autocorrect rules are asked about.
class AskingChecker final : public CustomSpellChecker {
 public:
  using CustomSpellChecker::CustomSpellChecker;
  bool AutoCorrect(Control* control, const SpellCheckTextControllerPtr& controller,
                   SpellCheckerAutoCorrectWordInfo& word_info) override {
    asked.push_back(word_info.word);
    return CustomSpellChecker::AutoCorrect(control, controller, word_info);
  }
  std::vector<std::u16string> asked;
};

// The checker's rules on, with one replacement ("teh" -> "the") and nothing else that would
// change a word on its own: no suggestions taken, no capital at a sentence start.
class RuleTyping : public AutoCorrectTyping {
 protected:
  std::unique_ptr<CustomSpellChecker> MakeChecker() override {
    return std::make_unique<AskingChecker>(dispatcher_);
  }
  void SetUp() override {
    AutoCorrectTyping::SetUp();
    SpellCheckerAutoCorrectOptions& options = checker_->AutoCorrectOptions();
    options.SetAutomaticallyUseSuggestions(false);
    options.SetCorrectSentenceCaps(false);
    options.Replacements().Add(u"teh", u"the");
    options.SetActive(true);
    DetectUrls(false);
  }
  std::vector<std::u16string>& Asked() { return static_cast<AskingChecker&>(*checker_).asked; }
};

// The word is what the white space before it and the trigger enclose, less the punctuation at
// its ends: a word closed by a comma, a parenthesis or quotes is corrected; marks inside it stay.
TEST_F(RuleTyping, TheRulesAreAskedAboutTheWordWithoutThePunctuationThatEnclosesIt) {
  struct Case {
    const char* what;
    std::u16string typed;
    std::vector<std::u16string> asked;
    std::u16string text;
    bool sentence_caps = false;
  };
  const Case cases[] = {
      {"a word", u"teh ", {u"teh"}, u"the "},
      {"closed by a comma", u"teh, ", {u"teh"}, u"the, "},
      {"in parentheses", u"see (teh) now", {u"see", u"teh"}, u"see (the) now"},
      {"after a parenthesis", u"(teh ", {u"teh"}, u"(the "},
      {"in quotes, then a full stop", u"\u201Cteh\u201D. ", {u"teh"}, u"\u201Cthe\u201D. "},
      {"closed by several marks", u"teh?!) ", {u"teh"}, u"the?!) "},
      {"a tab ends it too", u"teh;\t", {u"teh"}, u"the;\t"},
      {"marks alone", u"(), ", {}, u"(), "},
      {"an inner mark keeps the word whole", u"x(teh) ", {u"x(teh"}, u"x(teh) "},
      {"an address, not looked for",
       u"www.example.com ",
       {u"www.example.com"},
       u"www.example.com "},
      {"a sentence's first word after its closing mark",
       u"Done. teh, ",
       {u"Done", u"teh"},
       u"Done. The, ",
       true},
      {"no capital after an inner full stop",
       u"readme.txt ",
       {u"readme.txt"},
       u"readme.txt ",
       true},
  };
  for (const Case& c : cases) {
    Load(u"");
    checker_->AutoCorrectOptions().SetCorrectSentenceCaps(c.sentence_caps);
    Asked().clear();
    Type(c.typed);
    EXPECT_EQ(Asked(), c.asked) << c.what;
    EXPECT_EQ(Inner().Text(), c.text) << c.what;
  }
}

TEST_F(RuleTyping, UndoingACorrectionRestoresTheWordAndTheRuleKeepsItAsAnException) {
  Load(u"");
  Type(u"THe ");
  ASSERT_EQ(Inner().Text(), u"The ");
  SpellCheckerAutoCorrectExceptions& exceptions =
      checker_->AutoCorrectOptions().InitialCapsExceptions();
  ASSERT_LT(exceptions.Find(u"THe"), 0);
  Model().History().Undo();
  EXPECT_EQ(Inner().Text(), u"THe ");
  // The two-capitals rule learnt the word from the undo and leaves it alone from now on.
  EXPECT_GE(exceptions.Find(u"THe"), 0);
  Type(u"THe ");
  EXPECT_EQ(Inner().Text(), u"THe THe ");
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

// What pcre2test answers for each subject with the expression: whether its first match is the
// whole subject. Empty when the tool could not run.
std::vector<bool> Pcre2TestWholeMatches(const std::u16string& pattern, char delimiter,
                                        const std::vector<std::u16string>& subjects) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string stem = "qw_address_expressions_" + std::to_string(::getpid());
  const std::filesystem::path input = folder / (stem + ".in");
  const std::filesystem::path output = folder / (stem + ".out");
  {
    std::ofstream file(input, std::ios::binary);
    // As the program compiles it: caseless, UTF, any CR/LF newline, invalid UTF matched.
    file << delimiter << Utf16ToUtf8(pattern) << delimiter
         << "i,utf,newline=anycrlf,match_invalid_utf\n";
    for (const std::u16string& subject : subjects) file << Utf16ToUtf8(subject) << '\n';
  }
  std::vector<bool> answers;
  const std::string command =
      "pcre2test -16 -q '" + input.string() + "' '" + output.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(output, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The pattern, then for each subject its echo, " 0: " and the match (characters above
    // U+007F written as \x{...}) or "No match", and a line for each capture group.
    size_t at = 1;
    for (const std::u16string& subject : subjects) {
      if (at + 1 >= lines.size() || lines[at] != Utf16ToUtf8(subject)) {
        answers.clear();  // not the output expected: no answers at all
        break;
      }
      const std::string& line = lines[at + 1];
      at += 2;
      while (at < lines.size() && lines[at].size() > 3 && lines[at][0] == ' ' &&
             lines[at][1] >= '1' && lines[at][1] <= '9' && lines[at][2] == ':')
        ++at;
      std::string match;
      if (line.rfind(" 0: ", 0) == 0) {
        for (size_t i = 4; i < line.size(); ++i) {
          if (line.compare(i, 3, "\\x{") == 0) {
            const size_t close = line.find('}', i);
            const auto code =
                static_cast<char32_t>(std::stoul(line.substr(i + 3, close - i - 3), nullptr, 16));
            match += Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
            i = close;
          } else {
            match += line[i];
          }
        }
      }
      answers.push_back(!match.empty() && match == Utf16ToUtf8(subject));
    }
  }
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  return answers;
}

TEST(AddressExpressionsTest, WholeMatchesAgreeWithPcre2Test) {
  const std::vector<std::u16string> subjects = {
      u"www.example.com",
      u"WWW.Example.COM",
      u"www1.example.com",
      u"ftp.example.org",
      u"http://example.com/path?q=1",
      u"https://user:secret@example.com/",
      u"https://en.example.org/wiki/Word_(program)",
      u"example.com/page",
      u"example.com",
      u"www.example.com.",
      u"www.example.com)",
      u"(www.example.com",
      u"www.example.com\u201D",
      u"example.org/\u00ABx\u00BB",
      u"http://example.com/a\u0060",
      u"user@example.com",
      u"mailto:user@example.com",
      u"first.last+tag@mail.example.org",
      u"o\u0060neil@example.com",
      u"a@b",
      u"user@",
      u"@example.com",
      u"user@exa_mple.com",
      u"plain",
  };
  const std::u16string& web = UrlAutoCorrectProvider::WebAddressPattern();
  const std::u16string& mail = UrlAutoCorrectProvider::EmailAddressPattern();
  // Delimiters the expressions do not hold, so both go to the tool as written.
  ASSERT_EQ(web.find(u'~'), std::u16string::npos);
  ASSERT_EQ(mail.find(u'"'), std::u16string::npos);
  const std::vector<bool> web_answers = Pcre2TestWholeMatches(web, '~', subjects);
  const std::vector<bool> mail_answers = Pcre2TestWholeMatches(mail, '"', subjects);
  ASSERT_EQ(web_answers.size(), subjects.size()) << "pcre2test (pcre2-utils) did not run";
  ASSERT_EQ(mail_answers.size(), subjects.size()) << "pcre2test (pcre2-utils) did not run";
  const Regex web_regex(web, RegexOptions{.ignore_case = true});
  const Regex mail_regex(mail, RegexOptions{.ignore_case = true});
  const auto whole = [](const Regex& regex, const std::u16string& text) {
    const RegexMatch match = regex.Match(text);
    return match.Success() && match.Index() == 0 &&
           match.Length() == static_cast<int32_t>(text.size());
  };
  int32_t valid = 0;
  for (size_t i = 0; i < subjects.size(); ++i) {
    const std::string what = Utf16ToUtf8(subjects[i]);
    EXPECT_EQ(whole(web_regex, subjects[i]), web_answers[i]) << "web: " << what;
    EXPECT_EQ(whole(mail_regex, subjects[i]), mail_answers[i]) << "mail: " << what;
    EXPECT_EQ(UrlAutoCorrectProvider::IsValidUrl(subjects[i]), web_answers[i] || mail_answers[i])
        << what;
    valid += web_answers[i] || mail_answers[i] ? 1 : 0;
  }
  // Both answers occur, so the table tells the expressions apart from ones that always fail.
  EXPECT_GT(valid, 5);
  EXPECT_LT(valid, static_cast<int32_t>(subjects.size()) - 5);
}

}  // namespace
}  // namespace qw
