/*
 * Exercises the spell checker as a whole: word queries and suggestions, dictionary management,
 * dialog checks of strings and containers, range checks of a control, and ignore lists. Each test
 * configures the fixture's checker, installs event handlers or a dialog_ callback, makes the call,
 * then inspects what came back. Dialog checks hand control to dialog_ and leave their trace in
 * dialogs_ and messages_, while range checks return word and error pairs through Errors.
 * Dictionary types and adapters registered by a test live outside the checker, so that test also
 * unregisters them. The last two tests compare results with the hunspell command and with calls
 * made from two threads.
 */
#include "spelling/editors/spell_checker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "checker_fixture.h"
#include "spelling/core/spell_checker_strings.h"
#include "support/docx_paragraph_text.h"

namespace qw::testing {
namespace {

using SpellCheckerComponent = CheckerTest;

// The constructor has to throw before it replaces the registered instance, and its failure must
// not clear that instance: the fixture's checker is still the one returned afterwards.
TEST_F(SpellCheckerComponent, SecondCheckerIsRefusedWithTheSingleInstanceMessageAndTheFirstStays) {
  try {
    SpellChecker second(dispatcher_);
    FAIL() << "a second checker was made";
  } catch (const SpellCheckerException& error) {
    EXPECT_EQ(error.Message(), u"An application should contain only a single SpellChecker");
  }
  EXPECT_EQ(SpellCheckerInstance::SpellChecker3(), checker_.get());
}

TEST_F(SpellCheckerComponent, SuggestionsOfValidWordsAreEmptyAndUnknownOnesFireFromTheCache) {
  AddHunspell("en_US");
  int events = 0;
  checker_->GetEvents().on_get_suggestions = [&](const std::u16string&,
                                                 SpellCheckerSuggestionList&) { ++events; };
  EXPECT_TRUE(checker_->GetSuggestions(u"house").empty());
  EXPECT_EQ(events, 0);
  const auto first = checker_->GetSuggestions(u"hous");
  const auto cached = checker_->GetSuggestions(u"hous");
  // Both requests for "hous" fire the event, including the one answered from the cache, whereas
  // the valid word "house" fired none. The handler leaves the list alone, so the two answers must
  // be equal.
  EXPECT_EQ(events, 2);
  EXPECT_EQ(first, cached);
  EXPECT_NE(std::find(first.begin(), first.end(), u"house"), first.end());
}

TEST_F(SpellCheckerComponent, AddWordNeedsAnEnabledUserDictionary) {
  int events = 0;
  checker_->GetEvents().on_add_word = [&](UserSpellCheckerDictionary&, const std::u16string&,
                                          bool& handled) {
    ++events;
    // Setting `handled` makes the call report success without storing the word, which is why the
    // dictionary still lacks it below. Once the handler is removed, the same call stores it.
    handled = true;
  };
  EXPECT_FALSE(checker_->AddWordToUserDictionary(u"quobrant"));
  EXPECT_EQ(events, 0);
  UserSpellCheckerDictionary& user = AddUser();
  EXPECT_TRUE(checker_->AddWordToUserDictionary(u"quobrant"));
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(user.HasWord(u"quobrant"));  // the handler took it
  checker_->GetEvents().on_add_word = nullptr;
  EXPECT_TRUE(checker_->AddWordToUserDictionary(u"quobrant"));
  EXPECT_TRUE(checker_->IsValidWord(u"quobrant"));
  EXPECT_TRUE(checker_->RemoveWordFromUserDictionary(u"quobrant"));
  EXPECT_FALSE(checker_->IsValidWord(u"quobrant"));
}

TEST_F(SpellCheckerComponent, MetaphoneDistanceIsClamped) {
  // Each pair is the value given and the value stored. The range is 1 to 5, so 0 and -4 become 1,
  // 9 becomes 5, and 4 is kept.
  for (auto [given, stored] : {std::pair{0, 1}, {9, 5}, {-4, 1}, {4, 4}}) {
    checker_->SetMetaphoneDistance(given);
    EXPECT_EQ(checker_->MetaphoneDistance(), stored);
  }
  // Case does not count towards the distance. For different words the result is half of what
  // Similarity gives for the upper-case forms, by integer division.
  EXPECT_EQ(checker_->GetTwoWordsDistance(u"house", u"HOUSE"), 0);
  EXPECT_EQ(checker_->GetTwoWordsDistance(u"house", u"mouse"),
            checker_->Similarity().GetDistance(u"HOUSE", u"MOUSE") / 2);
}

// A dictionary that counts how often the checker asks it to follow the metaphone distance.
class CountingDictionaryBase : public CustomSpellCheckerDictionary {
 public:
  using CustomSpellCheckerDictionary::CustomSpellCheckerDictionary;
  std::string ClassName() const override { return "CountingDictionary"; }
  void UpdateUseDoubleMetaphone() override { ++updates; }
  int updates = 0;

 protected:
  // A protected destructor keeps this class from being created and destroyed on its own; the
  // registration below makes a CompleteDictionary around it instead.
  ~CountingDictionaryBase() override = default;
  bool DoLoad() override { return true; }
  bool DoUnload() override { return true; }
  bool HasWordLocked(std::u16string_view) override { return false; }
};

TEST_F(SpellCheckerComponent, MetaphoneDistanceSetAgainLeavesTheDictionariesAlone) {
  RegisterSpellCheckerDictionaryType(
      {"CountingDictionary", SpellCheckerStringId::SpellCheckerHunspellDictionary,
       [](ISpellCheckerDictionaryHost* host) -> std::unique_ptr<CustomSpellCheckerDictionary> {
         return std::make_unique<CompleteDictionary<CountingDictionaryBase>>(host);
       }});
  SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
  item.SetDictionaryTypeClassName("CountingDictionary");
  auto& counting = dynamic_cast<CountingDictionaryBase&>(*item.DictionaryType());
  // Picks a value that differs from the current one, 4 if that is 2 and otherwise 2, so the first
  // call is a real change whatever the default is.
  const int32_t other = checker_->MetaphoneDistance() == 2 ? 4 : 2;
  checker_->SetMetaphoneDistance(other);
  EXPECT_EQ(counting.updates, 1);
  for (int32_t value : {other, other}) checker_->SetMetaphoneDistance(value);
  // Changes are judged by the stored value, not the given one. 7 is stored as 5 and differs from
  // `other`, which brings the count to 2; 9 is also stored as 5, so the count stays.
  checker_->SetMetaphoneDistance(7);  // stored as 5: a change
  checker_->SetMetaphoneDistance(9);  // stored as 5 again: none
  EXPECT_EQ(counting.updates, 2);
  // The item owns the dictionary, so `counting` must not be read after this. It goes before its
  // type is unregistered.
  checker_->DictionaryItems().Delete(0);
  UnregisterSpellCheckerDictionaryType("CountingDictionary");
}

TEST_F(SpellCheckerComponent, PopulateLanguagesListsEachLanguageOnceAndNeverTheUserList) {
  // 1033 appears twice and must be listed once, at its first place. 1031 belongs to a user
  // dictionary, so "German" must not appear although the name callback below could supply it.
  const std::pair<const char*, uint32_t> kRows[] = {{"Hunspell", 1033},
                                                    {"Hunspell", 1029},
                                                    {"Hunspell", 1033},
                                                    {"UserSpellCheckerDictionary", 1031}};
  for (const auto& [type, language] : kRows) {
    SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
    item.SetDictionaryTypeClassName(type);
    item.DictionaryType()->SetLanguage(language);
  }
  std::vector<std::pair<std::u16string, uint32_t>> languages;
  checker_->PopulateLanguages(languages, [](uint32_t id) {
    return id == 1033   ? std::u16string(u"English")
           : id == 1029 ? std::u16string(u"Czech")
                        : std::u16string(u"German");
  });
  EXPECT_EQ(languages, (std::vector<std::pair<std::u16string, uint32_t>>{{u"English", 1033},
                                                                         {u"Czech", 1029}}));
}

TEST_F(SpellCheckerComponent, WordsOfEitherLanguageAndSuggestionsMergeByDistance) {
  // The order of adding matters: English comes before Czech, and the tie check on suggestions
  // below relies on it.
  auto& english = AddHunspell("en_US");
  auto& czech = AddHunspell("cs_CZ");
  UserSpellCheckerDictionary& user = AddUser();
  user.AddWord(u"quobrant");
  EXPECT_EQ(checker_->ActiveDictionaryCount(), 3);
  EXPECT_TRUE(checker_->IsValidWord(u"house"));
  EXPECT_TRUE(checker_->IsValidWord(u"žluťoučký"));
  EXPECT_TRUE(checker_->IsValidWord(u"quobrant"));
  EXPECT_FALSE(checker_->IsValidWord(u"xqzvw"));
  EXPECT_EQ(checker_->FindDictionaryByWord(u"house"), &english);
  EXPECT_EQ(checker_->FindDictionaryByWord(u"kůň"), &czech);

  auto list = checker_->GetSuggestionList(u"domy");
  list = checker_->GetSuggestionList(u"hause");
  ASSERT_FALSE(list->Empty());
  for (int32_t i = 1; i < list->Count(); ++i) {
    const auto& a = (*list)[i - 1];
    const auto& b = (*list)[i];
    ASSERT_LE(a.distance, b.distance);
    // Distances may not fall along the list. Where neighbours from different dictionaries have
    // equal distances, the earlier dictionary goes first, so a Czech suggestion directly before an
    // English one at the same distance is an error.
    if (a.distance == b.distance && a.dictionary != b.dictionary) {
      EXPECT_FALSE(a.dictionary == &czech && b.dictionary == &english) << i;
    }
  }

  std::vector<std::pair<std::u16string, uint32_t>> languages;
  english.SetLanguage(1033);
  czech.SetLanguage(1029);
  checker_->PopulateLanguages(languages, [](uint32_t id) {
    return id == 1033 ? std::u16string(u"English") : std::u16string(u"Czech");
  });
  EXPECT_EQ(languages, (std::vector<std::pair<std::u16string, uint32_t>>{{u"English", 1033},
                                                                         {u"Czech", 1029}}));
}

TEST_F(SpellCheckerComponent, DialogCheckWithoutDictionariesRaisesAndFiresBothEvents) {
  std::vector<std::string> log;
  checker_->GetEvents().on_before_check = [&] { log.push_back("before"); };
  checker_->GetEvents().on_after_check = [&] { log.push_back("after"); };
  std::u16string text = u"hello";
  try {
    checker_->Check(text);
    FAIL();
  } catch (const SpellCheckerException& error) {
    EXPECT_EQ(error.Message(), u"Dictionaries are not available");
  }
  // The after event fires even though the check throws, so handlers that pair the two stay
  // balanced. The manual check count must return to 0 as well, or as-you-type checking would stay
  // suspended.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(checker_->CheckAsYouTypeManager().ManualCheckCount(), 0);
}

TEST_F(SpellCheckerComponent, CheckOfAValidStringShowsTheCompletionOnce) {
  AddHunspell("en_US");
  std::u16string text = u"The house is green.";
  checker_->Check(text);
  EXPECT_EQ(text, u"The house is green.");
  EXPECT_EQ(messages_, (std::vector<std::u16string>{u"The spelling check is complete."}));
  EXPECT_EQ(dialogs_, 0);
  // No dialog was opened, yet the result reads as OK, so a text without errors counts as a
  // completed check and not as a cancelled one.
  EXPECT_EQ(checker_->LastDialogResult(), kModalResultOk);
}

TEST_F(SpellCheckerComponent, DialogActionsChangeTheTextAndUndoRestoresIt) {
  AddHunspell("en_US");
  checker_->SetSpellingFormType(SpellCheckerSpellingFormType::Word);
  std::vector<std::u16string> seen;
  std::u16string sentence;
  dialog_ = [&](SpellCheckerDialogCheckMode& mode) {
    seen.push_back(mode.MisspelledWord());
    // The sentence is read before any replacement, so it still holds "hous". The cast needs the
    // Word form type set above; with another mode it would throw.
    sentence = dynamic_cast<SpellCheckerWordCheckMode&>(mode).MisspelledSentence().text;
    mode.ChangeAll(u"house");
    EXPECT_TRUE(mode.CanUndo());
    // ChangeAll also records "hous" in the change list, and undoing it must take that entry out
    // again. The second ChangeAll puts it back, so the "hous" in the next sentence is replaced
    // without a stop and the dialog next sees "qzxw".
    mode.UndoLast();
    EXPECT_EQ(checker_->ChangeList().FindReplacement(u"hous"), nullptr);
    mode.ChangeAll(u"house");
    while (mode.GetNextMisspelledWord()) {
      seen.push_back(mode.MisspelledWord());
      mode.IgnoreAll();
    }
    return kModalResultOk;
  };
  std::u16string text = u"A hous. Big hous and a qzxw.";
  checker_->Check(text);
  EXPECT_EQ(text, u"A house. Big house and a qzxw.");
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"hous", u"qzxw"}));
  EXPECT_EQ(sentence, u"A hous.");
  EXPECT_TRUE(checker_->IsInIgnoreAllList(u"QZXW"));
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(SpellCheckerComponent, CancelledDialogShowsNoCompletion) {
  AddHunspell("en_US");
  std::u16string text = u"hous";
  checker_->Check(text);
  EXPECT_EQ(dialogs_, 1);
  // The cancelled result is what suppresses the completion message: a dialog did open, but the log
  // stays empty.
  EXPECT_EQ(checker_->LastDialogResult(), kModalResultCancel);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SpellCheckerComponent, ContainerCheckStopsAtACancelledDialogAndCanSkipPanels) {
  AddHunspell("en_US");
  // Edit boxes over fixed strings, made by the adapter registry.
  SpellCheckerAdapters::Register("TestEdit", [](Control& control) -> SpellCheckerAdapterPtr {
    // Each control gets its own adapter over the same misspelled text, so each one that is checked
    // opens a dialog.
    auto adapter = std::make_shared<SpellCheckerTextAdapter>(u"hous");
    (void)control;
    return adapter;
  });
  TestControl form(nullptr, {"Form"});
  TestControl first(&form), second(&form), third(&form);
  TestControl panel(&form, {"Panel"});
  TestControl inner(&panel);
  for (Control* c : {static_cast<Control*>(&first), static_cast<Control*>(&second),
                     static_cast<Control*>(&third), static_cast<Control*>(&panel),
                     static_cast<Control*>(&inner)}) {
    form.AddChild(c);
  }
  std::vector<Control*> checked;
  checker_->GetEvents().on_check_control_in_container = [&](Control* c, bool&, bool&) {
    checked.push_back(c);
  };
  dialog_ = [&](SpellCheckerDialogCheckMode&) {
    // dialogs_ already includes the dialog being shown, so the second one is cancelled. That ends
    // the whole container check: the third box is not visited and no completion appears.
    return dialogs_ == 2 ? kModalResultCancel : kModalResultOk;
  };
  checker_->CheckContainer(&form, true);
  EXPECT_EQ(checked, (std::vector<Control*>{&first, &second}));
  EXPECT_TRUE(messages_.empty());

  checked.clear();
  dialog_ = [](SpellCheckerDialogCheckMode&) { return kModalResultOk; };
  // With false, `inner` is left out because its parent is the panel, although it is among the
  // form's children. The three boxes directly on the form share one completion message.
  checker_->CheckContainer(&form, false);
  EXPECT_EQ(checked, (std::vector<Control*>{&first, &second, &third}));
  EXPECT_EQ(messages_.size(), 1u);
  SpellCheckerAdapters::Unregister("TestEdit");
}

TEST_F(SpellCheckerComponent, CheckRangeReportsThroughTheCallback) {
  AddHunspell("en_US");
  TestControl edit;
  int starts = 0;
  int finishes = 0;
  checker_->GetEvents().on_check_as_you_type_start = [&](Control*, bool&) { ++starts; };
  checker_->GetEvents().on_check_as_you_type_finish = [&](Control*) { ++finishes; };
  const std::u16string text = u"Thiss is a tesst of wordz.";
  bool result = false;
  // With the last argument true the check ends after the first error and the result is false. Run
  // to the end, it gives all three errors and true.
  EXPECT_EQ(Errors(&edit, text, {}, &result, true).size(), 1u);
  EXPECT_FALSE(result);
  const auto all = Errors(&edit, text, {}, &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(all, (std::vector<std::pair<std::u16string, SpellingError>>{
                     {u"Thiss", SpellingError::Misspelling},
                     {u"tesst", SpellingError::Misspelling},
                     {u"wordz", SpellingError::Misspelling}}));
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(finishes, 2);
  // Without a control there is nothing to check: no errors, a false result, and neither the start
  // nor the finish event, so both counters stay at 2.
  EXPECT_TRUE(Errors(nullptr, text, {}, &result).empty());
  EXPECT_FALSE(result);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(finishes, 2);
}

TEST_F(SpellCheckerComponent, RepeatedWordsAndTrimming) {
  AddHunspell("en_US");
  TestControl edit;
  using ErrorList = std::vector<std::pair<std::u16string, SpellingError>>;
  EXPECT_EQ(Errors(&edit, u"the the end"), (ErrorList{{u"the", SpellingError::Repeating}}));
  EXPECT_TRUE(Errors(&edit, u"the, the end").empty());
  // Not across a paragraph's end (a table's cells end their paragraphs too).
  EXPECT_TRUE(Errors(&edit, u"the\rthe end").empty());
  EXPECT_TRUE(Errors(&edit, u"12\r12\r\n12").empty());
  // The third argument is the word standing before the checked range, so the range's first word
  // can itself be a repeat.
  EXPECT_EQ(Errors(&edit, u"the end", u"the"), (ErrorList{{u"the", SpellingError::Repeating}}));
  EXPECT_EQ(Errors(&edit, u"see (qzxw) -- !!"), (ErrorList{{u"qzxw", SpellingError::Misspelling}}));
  checker_->SpellingOptions().SetIgnoreRepeatedWords(true);
  EXPECT_TRUE(Errors(&edit, u"the the end").empty());
}

TEST_F(SpellCheckerComponent, IgnoreOnceIsPerControlAndListsGoWithTheirControls) {
  AddHunspell("en_US");
  TestControl first, second;
  checker_->IgnoreOnce(&first, u"qzxw", nullptr, nullptr);
  EXPECT_TRUE(Errors(&first, u"a QZXW").empty());
  EXPECT_EQ(Errors(&second, u"a qzxw").size(), 1u);
  // The first IgnoreOnce already gave this control a list, and a control may have just one, so
  // registering another throws.
  EXPECT_THROW(checker_->RegisterIgnoreList(&first, std::make_shared<SpellCheckerIgnoreList>()),
               SpellCheckerException);
  {
    TestControl third;
    checker_->IgnoreOnce(&third, u"x", nullptr, nullptr);
    // The third list belongs to `second`, which was merely checked, so a range check is enough to
    // create one. When `third` leaves its scope its list goes too, and the count falls to 2.
    EXPECT_EQ(checker_->IgnoreOnceLists().Count(), 3);
  }
  EXPECT_EQ(checker_->IgnoreOnceLists().Count(), 2);
  checker_->IgnoreOnceLists().UnregisterAll();
  EXPECT_EQ(checker_->IgnoreOnceLists().Count(), 0);
  // Unregistering must also withdraw the notification from the control, or its destruction would
  // still call back about a list that is gone.
  EXPECT_FALSE(first.HasFreeNotifications());
  checker_->IgnoreAll(&second, u"qzxw");
  EXPECT_TRUE(Errors(&second, u"a qzxw").empty());
}

TEST_F(SpellCheckerComponent, UnregisterAllOfThreeControlsLeavesNoList) {
  TestControl first, second, third;
  // Several entries are used because a removal loop that skips one after each deletion would pass
  // with a single list and fail with three.
  for (TestControl* control : {&first, &second, &third}) {
    checker_->RegisterIgnoreList(control, std::make_shared<SpellCheckerIgnoreList>());
    EXPECT_TRUE(control->HasFreeNotifications());
  }
  EXPECT_EQ(checker_->IgnoreOnceLists().Count(), 3);
  checker_->IgnoreOnceLists().UnregisterAll();
  EXPECT_EQ(checker_->IgnoreOnceLists().Count(), 0);
  for (TestControl* control : {&first, &second, &third}) {
    EXPECT_FALSE(control->HasFreeNotifications());
  }
}

// The words reported agree with the hunspell command on the same text and dictionary.
TEST_F(SpellCheckerComponent, CheckedWordsAgreeWithHunspell) {
  AddHunspell("en_US");
  // The command lists misspelled words and not repeats, so repeat reporting is switched off to
  // make the two results comparable.
  checker_->SpellingOptions().SetIgnoreRepeatedWords(true);
  const std::string text =
      "Ther are meny wayes to write a documant. Some peple like it; others recieve it "
      "gladly, and the commitee agreed on a definate plan.";
  const std::filesystem::path file = folder_ / "text.txt";
  {
    // The file is closed before the command starts, so the buffered text has reached the disk when
    // hunspell reads it.
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  const std::string command = "hunspell -l -d /usr/share/hunspell/en_US " + file.string();
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // Sets drop duplicates and order, so the comparison is about which words are reported, not how
  // often or where.
  std::set<std::u16string> expected;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string word(line);
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
    // Widening byte by byte is correct for ASCII alone, which the sample text is. A text with
    // accented letters would need a real UTF-8 conversion here and in the call below.
    expected.insert(std::u16string(word.begin(), word.end()));
  }
  pclose(pipe);
  TestControl edit;
  std::set<std::u16string> reported;
  for (const auto& [word, kind] : Errors(&edit, std::u16string(text.begin(), text.end()))) {
    reported.insert(word);
  }
  EXPECT_EQ(reported, expected);
}

// The text of a document's paragraphs, one line each.
std::u16string DocumentText(const std::string& corpus_file) {
  std::ifstream file(std::string(QW_CORPUS_DIR) + "/" + corpus_file, std::ios::binary);
  // The extra parentheses around the first argument stop this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  // A document that cannot be decoded becomes an empty string, which the caller has to rule out.
  return DocxParagraphText(std::move(bytes)).value_or(std::u16string());
}

// A worker checks the text while the interface thread asks for words and suggestions and changes
// the word lists: every answer is the one the same call gives alone. Run it under ThreadSanitizer
// too (QW_TSAN).
TEST_F(SpellCheckerComponent, ConcurrentCallsGiveTheAnswersOfCallsMadeAlone) {
  AddHunspell("en_US");
  AddUser();
  std::u16string generated;
  for (int i = 0; i < 60; ++i) {
    generated +=
        u"The quick brown foxx jumpes over the lazzy dog while the commitee recieves "
        u"definate answers about the documant. ";
  }
  const std::u16string document = DocumentText("docx/poi-integration-stress008.docx");
  // An empty or short text would make the comparison below pass without testing anything, so the
  // test stops here.
  ASSERT_GT(document.size(), 100000u);
  struct Row {
    const char* name;
    // A reference, so the strings must outlive the rows; both are locals declared before the
    // table.
    const std::u16string& text;
    int passes;
  };
  const Row kRows[] = {{"generated", generated, 3}, {"stress008", document, 1}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    TestControl edit;
    // The expected answers are taken before the worker exists, so nothing else is using the
    // checker.
    const auto alone = Errors(&edit, row.text);
    const bool valid_alone = checker_->IsValidWord(u"house");
    const auto suggestions_alone = checker_->GetSuggestions(u"hous");
    std::vector<std::pair<std::u16string, SpellingError>> concurrent;
    std::thread worker([&] {
      // Each pass overwrites the last, so the final pass is the one compared. `concurrent` belongs
      // to the worker until join, and the main thread must not read it earlier.
      for (int i = 0; i < row.passes; ++i) concurrent = Errors(&edit, row.text);
    });
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(checker_->IsValidWord(u"house"), valid_alone);
      EXPECT_EQ(checker_->GetSuggestions(u"hous"), suggestions_alone);
      // These changes disturb the word lists during the check without altering its expected
      // result, so the words used must not occur in the checked texts. The added word is removed
      // again in each round.
      checker_->IgnoreAll(nullptr, u"zzqqx");
      checker_->AddWordToUserDictionary(u"quobrantx");
      checker_->RemoveWordFromUserDictionary(u"quobrantx");
    }
    worker.join();
    EXPECT_EQ(concurrent, alone);
  }
}

}  // namespace
}  // namespace qw::testing
